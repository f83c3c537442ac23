// Fuzz target: the SQL tokenizer and the dialect adapter of both engines. Tokens must join back to the
// exact text, and translation either succeeds, keeping the text's tokens apart, or raises the clear
// EDatabaseError.
#include <set>

#include "fuzz/FuzzCommon.h"
#include "host/data/Dialect.h"
#include "host/data/SchemaCatalog.h"

namespace {

const SchemaCatalog& Catalog() {
  static const SchemaCatalog catalog = [] {
    SchemaCatalog c;
    c.AddColumn("LCTOFIS", "CODIGOEMPRESA", "INTEGER");
    c.AddColumn("LCTOFIS", "DATALCTOFIS", "DATE");
    c.AddColumn("LCTOFIS", "CHAVELCTOFIS", "BIGINT");
    c.AddColumn("LCTOFIS", "VALORCONTABIL", "DOUBLE PRECISION");
    c.AddColumn("LCTOFIS", "ESPECIENF", "VARCHAR(5)");
    c.AddColumn("PESSOA", "PRODUTRURAL", "VARCHAR(1)");
    c.AddColumn("CFOP", "CODIGOCFOP", "VARCHAR(4)");
    return c;
  }();
  return catalog;
}

// The translation only moves, copies or drops the text's own comments and literals, and writes a few of its
// own: a literal or comment it did not have means two tokens ran together (as "5 -{-1}" would give "5 --1").
// Every parameter name gets a placeholder numbered within the names.
void CheckTokensKept(const String& sql, const std::vector<SqlToken>& in, const TranslatedSql& out) {
  std::set<String> comments, literals = {"'%Y'", "'%m'", "'%d'"};
  for (const auto& t : in) {
    if (t.Kind == SqlTokenKind::Comment) comments.insert(t.Text);
    if (t.Kind == SqlTokenKind::String) literals.insert(t.Text);
    if (t.Kind == SqlTokenKind::Number) literals.insert("'" + t.Text + "'");  // a number PostgreSQL compares as text
  }
  const auto tokens = TokenizeSql(out.Text);
  std::vector<bool> placed(out.Params.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    const SqlToken& t = tokens[i];
    if (t.Kind == SqlTokenKind::Comment && !comments.count(t.Text)) fuzzutil::Fail("comment made by translation", sql);
    if (t.Kind == SqlTokenKind::String && !literals.count(t.Text)) fuzzutil::Fail("literal made by translation", sql);
    if ((t.Is("?") || t.Is("$")) && i + 1 < tokens.size() && tokens[i + 1].Kind == SqlTokenKind::Number) {
      const String& n = tokens[i + 1].Text;
      size_t k = n.find_first_not_of("0123456789") == String::npos && n.size() < 6 ? std::stoul(n) : 0;
      if (k < 1 || k > placed.size()) fuzzutil::Fail("placeholder out of range", sql);
      placed[k - 1] = true;
    }
  }
  for (bool p : placed)
    if (!p) fuzzutil::Fail("parameter without a placeholder", sql);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const String sql = fuzzutil::Text(data, size);
  const auto tokens = TokenizeSql(sql);
  if (JoinSqlTokens(tokens) != sql) fuzzutil::Fail("tokens do not join back to the text", sql);
  for (const auto& t : tokens)
    if (t.Text.empty() && t.Kind != SqlTokenKind::Param) fuzzutil::Fail("empty token", sql);
  for (SqlEngine engine : {SqlEngine::SQLite, SqlEngine::PostgreSQL}) {
    try {
      TranslatedSql out = TranslateSql(sql, engine, &Catalog());
      // The engine text must not carry a named parameter any more: every one became a placeholder.
      for (const auto& t : TokenizeSql(out.Text))
        if (t.Kind == SqlTokenKind::Param) fuzzutil::Fail("named parameter left after translation", sql);
      CheckTokensKept(sql, tokens, out);
    } catch (const EDatabaseError&) {
    }
  }
  try {
    SplitSqlScript(sql);
  } catch (const EDatabaseError&) {
  }
  return 0;
}
