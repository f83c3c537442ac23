// Lexer of the report SQL dialect.
#include "host/data/SqlTokenizer.h"

#include <algorithm>
#include <cctype>

namespace {

// Cuts SQL text into tokens in one left-to-right pass and joins such a list back into text.
// TokenizeSql picks a kind from one or two characters, moves j to the end of the run and copies
// that slice as it stands, with QuotedEnd finding the end for both quote styles. Malformed text
// raises no error here: it still yields tokens, and Unterminated judges afterwards, from a token's
// text alone, whether it was closed.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// Reads a quoted run starting at sql[i] == q, where a doubled quote stands for itself; returns the end.
size_t QuotedEnd(const String& sql, size_t i, char q) {
  size_t j = i + 1;
  while (j < sql.size()) {
    if (sql[j] == q) {
      if (j + 1 < sql.size() && sql[j + 1] == q) {
        // Steps over both quotes of a pair: in 'a''b' j goes from 2 to 4, and the quote at 5 ends
        // the run at 6.
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return sql.size();
}

}  // namespace

bool SqlToken::Is(const char* s) const {
  if (Kind == SqlTokenKind::Symbol) return Text == s;
  if (Kind == SqlTokenKind::Word) return SameText(Text, s);
  // Literals and quoted names never match, so a column quoted as "select" is not taken for the
  // keyword.
  return false;
}

bool SqlToken::Unterminated() const {
  if (Kind == SqlTokenKind::Comment) return Text.rfind("/*", 0) == 0 && (Text.size() < 4 || !Text.ends_with("*/"));
  if (Kind != SqlTokenKind::String && Kind != SqlTokenKind::QuotedIdent) return false;
  // Inside, the quote only comes doubled: a closed one has an even count and ends with it.
  const char q = Text[0];
  // For example 'a'' ends with a quote but holds three, so it is still open.
  return Text.size() < 2 || Text.back() != q || std::count(Text.begin(), Text.end(), q) % 2 != 0;
}

std::vector<SqlToken> TokenizeSql(const String& sql) {
  std::vector<SqlToken> out;
  size_t i = 0;
  const size_t n = sql.size();
  auto push = [&](SqlTokenKind k, size_t from, size_t to) { out.push_back({k, sql.substr(from, to - from)}); };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(sql[i]);
    size_t j = i + 1;
    if (std::isspace(c)) {
      while (j < n && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
      push(SqlTokenKind::Space, i, j);
    } else if (c == '-' && j < n && sql[j] == '-') {
      while (j < n && sql[j] != '\n') ++j;
      push(SqlTokenKind::Comment, i, j);
    } else if (c == '/' && j < n && sql[j] == '*') {
      size_t e = sql.find("*/", j + 1);
      j = e == String::npos ? n : e + 2;
      push(SqlTokenKind::Comment, i, j);
    } else if (c == '\'') {
      j = QuotedEnd(sql, i, '\'');
      push(SqlTokenKind::String, i, j);
    } else if (c == '"') {
      j = QuotedEnd(sql, i, '"');
      push(SqlTokenKind::QuotedIdent, i, j);
    } else if (std::isdigit(c) || (c == '.' && j < n && std::isdigit(static_cast<unsigned char>(sql[j])))) {
      while (j < n && (std::isdigit(static_cast<unsigned char>(sql[j])) || sql[j] == '.')) ++j;
      if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
        // The exponent counts only with a digit in it: 1e3 is one number, while 1e gives the
        // number 1 and the word e.
        if (k < n && std::isdigit(static_cast<unsigned char>(sql[k]))) {
          j = k;
          while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
        }
      }
      push(SqlTokenKind::Number, i, j);
    } else if (IsWordStart(c)) {
      while (j < n && IsWordChar(static_cast<unsigned char>(sql[j]))) ++j;
      push(SqlTokenKind::Word, i, j);
    } else if (c == ':' && j < n && sql[j] == ':') {
      // Kept as one symbol, since the second colon of a::date would otherwise start a parameter
      // named date.
      push(SqlTokenKind::Symbol, i, j + 1);
      j = i + 2;
    } else if (c == ':' && j < n && IsWordStart(static_cast<unsigned char>(sql[j]))) {
      while (j < n && IsWordChar(static_cast<unsigned char>(sql[j]))) ++j;
      push(SqlTokenKind::Param, i + 1, j);
    } else {
      static const char* const twoChar[] = {"<=", ">=", "<>", "!=", "||"};
      for (const char* t : twoChar)
        if (j < n && sql[i] == t[0] && sql[j] == t[1]) {
          ++j;
          break;
        }
      // A colon before a digit also ends here, so :1 is a symbol and a number, not a parameter.
      push(SqlTokenKind::Symbol, i, j);
    }
    // Each branch leaves j beyond i, which guarantees that the loop ends.
    i = j;
  }
  return out;
}

// Puts nothing between tokens, so a caller that inserts words must supply the Space tokens too.
String JoinSqlTokens(const std::vector<SqlToken>& tokens) {
  String s;
  for (const SqlToken& t : tokens) {
    if (t.Kind == SqlTokenKind::Param) s += ':';
    s += t.Text;
  }
  return s;
}
