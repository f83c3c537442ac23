// Fuzz target: the list and range parser of FilterInterval and CheckInInclusion. The input is
// "<fieldType>|<kind>|<text>"; the text either becomes a condition made only of the column, numbers,
// quoted literals and the fixed keywords, or raises "Lista ou intervalo inválido para ...".
#include "fuzz/FuzzCommon.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SqlTokenizer.h"

namespace {

// Numbers and quoted literals pass whatever they hold, but a word must be one half of the column
// L.CODIGO used below or a listed keyword. Token kinds not named here are refused.
bool AllowedToken(const SqlToken& t) {
  switch (t.Kind) {
    case SqlTokenKind::Space:
    case SqlTokenKind::Number:
    case SqlTokenKind::String:
      return true;
    case SqlTokenKind::Word:
      for (const char* w : {"L", "CODIGO", "and", "or", "in", "between", "like", "substr"})
        if (t.Is(w)) return true;
      return false;
    case SqlTokenKind::Symbol:
      for (const char* s : {"(", ")", ",", ".", "=", "<", ">", "<=", ">=", "-"})
        if (t.Is(s)) return true;
      return false;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  String input = fuzzutil::Text(data, size);
  int fieldType = 0, kind = 1;
  size_t bar = input.find('|');
  // A prefix counts only when its bar is among the first four characters; otherwise the text stays
  // whole and the defaults hold. "12|1|5" gives type 12, kind 1 and text "5".
  if (bar != String::npos && bar <= 3) {
    fieldType = StrToIntDef(input.substr(0, bar), 0);
    input.erase(0, bar + 1);
    bar = input.find('|');
    if (bar != String::npos && bar <= 3) {
      kind = StrToIntDef(input.substr(0, bar), 1);
      input.erase(0, bar + 1);
    }
  }
  String sql;
  try {
    sql = Nutilinclusao::FilterInterval("L.CODIGO", input, kind, true, fieldType);
  } catch (const Exception& e) {
    // Only these two messages are accepted, the first with the column's name in it; another
    // message aborts the run.
    if (!fuzzutil::StartsWith(e.Message(), "Lista ou intervalo inválido para L.CODIGO: '") &&
        !fuzzutil::StartsWith(e.Message(), "Tipo de campo não suportado"))
      fuzzutil::Fail("unexpected list error", e.Message());
    return 0;
  }
  // An empty result is accepted as no condition.
  if (!sql.empty()) {
    if (!fuzzutil::StartsWith(sql, " and ")) fuzzutil::Fail("condition without its leading conjunction", sql);
    int depth = 0;
    for (const auto& t : TokenizeSql(sql)) {
      if (!AllowedToken(t)) fuzzutil::Fail("unexpected token in the condition", sql + " <- " + t.Text);
      if (t.Is("(")) ++depth;
      // Checking at each closing parenthesis catches ")(", whose final depth would be zero.
      if (t.Is(")") && --depth < 0) fuzzutil::Fail("unbalanced parentheses", sql);
    }
    if (depth != 0) fuzzutil::Fail("unbalanced parentheses", sql);
  }
  // Reached only with text FilterInterval accepted. The answer is dropped, since only the errors
  // matter for an integer, a text with a leading zero, a fraction and a null.
  for (const Variant& v : {Variant(5), Variant(String("0105")), Variant(17.5), Variant()}) {
    try {
      Nutilinclusao::CheckInInclusion(v, input, kind);
    } catch (const Exception& e) {
      if (!fuzzutil::StartsWith(e.Message(), "Lista ou intervalo inválido") &&
          !fuzzutil::StartsWith(e.Message(), "Tipo de campo não suportado"))
        fuzzutil::Fail("unexpected inclusion error", e.Message());
    }
  }
  return 0;
}
