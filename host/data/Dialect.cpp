// The dialect adapter for SQLite and PostgreSQL.
#include "host/data/Dialect.h"

#include <algorithm>
#include <cctype>

#include "host/data/Binder.h"
#include "host/data/SchemaCatalog.h"

namespace {

// Other is any other term (a literal, a parameter, a call, a parenthesised group); Operator joins two terms
// into one operand (arithmetic, concatenation, a qualifier's dot, a cast's ::); Predicate is a rewritten
// CONTAINING or STARTING WITH; Punct is every other symbol.
enum class UnitKind { Blank, Column, Number, Compare, Operator, Predicate, Punct, Other };

struct Unit {
  UnitKind Kind;
  String Text;
  String Column;  // for a column reference: the unqualified name
};

// Words that end an operand: an expression never has them as a term.
bool EndsOperand(const SqlToken& w) {
  static const char* const words[] = {"AND",     "OR",     "NOT",    "SELECT", "FROM",     "WHERE",      "GROUP",
                                      "ORDER",   "BY",     "HAVING", "UNION",  "ALL",      "DISTINCT",   "AS",
                                      "ON",      "JOIN",   "INNER",  "OUTER",  "FULL",     "CROSS",      "CASE",
                                      "WHEN",    "THEN",   "ELSE",   "END",    "IS",       "IN",         "LIKE",
                                      "BETWEEN", "EXISTS", "ESCAPE", "WITH",   "STARTING", "CONTAINING", "COLLATE",
                                      "ASC",     "DESC",   "LIMIT",  "OFFSET", "EXCEPT",   "INTERSECT",  "SIMILAR"};
  if (w.Kind != SqlTokenKind::Word) return false;
  for (const char* k : words)
    if (w.Is(k)) return true;
  return false;
}

bool IsTerm(const Unit& u) {
  if (u.Kind == UnitKind::Column) return !EndsOperand({SqlTokenKind::Word, u.Text});
  return u.Kind == UnitKind::Number || u.Kind == UnitKind::Other;
}

bool IsOperator(const SqlToken& tk) {
  static const char* const ops[] = {"||", "+", "-", "*", "/", "%", ".", "::"};
  for (const char* o : ops)
    if (tk.Is(o)) return true;
  return false;
}

bool IsWordChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u == '_' || u == '$' || u >= 0x80;
}

// Whether writing b right after a would lex differently from a and b apart: "-" then "-1" is a comment,
// "'a'" then "'b'" one literal, "?1" then "2" another parameter, "E" then "'x'" an escaped literal.
bool WouldJoin(const String& a, const String& b) {
  if (a.empty() || b.empty()) return false;
  char x = a.back(), y = b.front();
  if (IsWordChar(x) && (IsWordChar(y) || y == '\'' || y == '"')) return true;
  // a ending in a quote ends a literal or a quoted name, which only the same quote would extend
  if (x == '\'' || x == '"') return y == x;
  return !std::isspace(static_cast<unsigned char>(x)) && TokenizeSql(String{x, y}).size() == 1;
}

// Appends text, with a space where the two would otherwise run together into other tokens.
void Append(String& s, const String& text) {
  if (WouldJoin(s, text)) s += ' ';
  s += text;
}

class Translator {
 public:
  Translator(const std::vector<SqlToken>& tokens, SqlEngine engine, const SchemaCatalog* catalog)
      : t(tokens), eng(engine), cat(catalog), scan(ScanSqlParams(tokens)) {}

  String Run() { return Range(0, t.size()); }
  const std::vector<String>& Names() const { return scan.Names; }

 private:
  const std::vector<SqlToken>& t;
  SqlEngine eng;
  const SchemaCatalog* cat;
  SqlParamScan scan;

  bool Sqlite() const { return eng == SqlEngine::SQLite; }

  size_t NextSolid(size_t i, size_t e) const {
    while (i < e && t[i].Blank()) ++i;
    return i;
  }

  // Index of the ")" matching the "(" at i, or e when unbalanced.
  size_t Match(size_t i, size_t e, const char* open = "(", const char* close = ")") const {
    int depth = 0;
    for (size_t j = i; j < e; ++j) {
      if (t[j].Is(open)) ++depth;
      if (t[j].Is(close) && --depth == 0) return j;
    }
    return e;
  }

  // Splits [b, e) at top-level occurrences of a word or symbol.
  std::vector<std::pair<size_t, size_t>> SplitAt(size_t b, size_t e, const char* sep) const {
    std::vector<std::pair<size_t, size_t>> parts;
    int depth = 0;
    size_t start = b;
    for (size_t j = b; j < e; ++j) {
      if (t[j].Is("(")) ++depth;
      if (t[j].Is(")")) --depth;
      if (depth == 0 && t[j].Is(sep)) {
        parts.push_back({start, j});
        start = j + 1;
      }
    }
    parts.push_back({start, e});
    return parts;
  }

  // [b, e) without the blanks and comments at its ends: a line comment left at the end of an operand would
  // swallow whatever the rewrite writes after it.
  String Trimmed(size_t b, size_t e) {
    b = NextSolid(b, e);
    while (e > b && t[e - 1].Blank()) --e;
    return Range(b, e);
  }

  // One primary starting at i (a name, a call, a parenthesised group, a literal, a parameter, a symbol).
  Unit ParseUnit(size_t& i, size_t e) {
    const SqlToken& tk = t[i];
    switch (tk.Kind) {
      case SqlTokenKind::Space:
      case SqlTokenKind::Comment:
        ++i;
        return {UnitKind::Blank, tk.Text, ""};
      case SqlTokenKind::Param:
        ++i;
        return {UnitKind::Other, (Sqlite() ? "?" : "$") + std::to_string(scan.Slot[i - 1] + 1), ""};
      case SqlTokenKind::Number:
        ++i;
        return {UnitKind::Number, tk.Text, ""};
      case SqlTokenKind::String:
      case SqlTokenKind::QuotedIdent:
        ++i;
        return {UnitKind::Other, tk.Text, ""};
      case SqlTokenKind::Word:
        return ParseWord(i, e);
      case SqlTokenKind::Symbol:
        break;
    }
    if (tk.Is("(")) {
      size_t m = Match(i, e);
      String s = "(" + Range(i + 1, m) + (m < e ? ")" : "");
      i = m < e ? m + 1 : e;
      return {UnitKind::Other, s, ""};
    }
    if (tk.Is("{")) return ParseEscape(i, e);
    ++i;
    static const char* const cmp[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
    for (const char* c : cmp)
      if (tk.Text == c) return {UnitKind::Compare, tk.Text, ""};
    return {IsOperator(tk) ? UnitKind::Operator : UnitKind::Punct, tk.Text, ""};
  }

  Unit ParseWord(size_t& i, size_t e) {
    const SqlToken& w = t[i];
    size_t p = NextSolid(i + 1, e);
    if (p < e && t[p].Is("(") && !EndsOperand(w)) {
      size_t m = Match(p, e);
      if (m < e) {
        String s;
        if (RewriteCall(w, p + 1, m, s)) {
          i = m + 1;
          return {UnitKind::Other, s, ""};
        }
        // A call written name( stays one unit, so that an infix rewrite takes it whole.
        if (p == i + 1) {
          s = w.Text + "(" + Range(p + 1, m) + ")";
          i = m + 1;
          return {UnitKind::Other, s, ""};
        }
      }
    }
    // A possibly qualified name: a.b, a.*, "a".b
    String text = w.Text;
    String last = w.Text;
    size_t j = i + 1;
    while (j + 1 < e && t[j].Is(".") &&
           (t[j + 1].Kind == SqlTokenKind::Word || t[j + 1].Kind == SqlTokenKind::QuotedIdent || t[j + 1].Is("*"))) {
      text += "." + t[j + 1].Text;
      last = t[j + 1].Text;
      j += 2;
    }
    i = j;
    return {UnitKind::Column, text, last};
  }

  // Calls the engine lacks; args are the tokens inside the parentheses [b, m).
  bool RewriteCall(const SqlToken& name, size_t b, size_t m, String& out) {
    if (name.Is("EXTRACT")) {
      size_t f = NextSolid(b, m);
      if (f >= m || t[f].Kind != SqlTokenKind::Word) return false;
      size_t from = NextSolid(f + 1, m);
      if (from >= m || !t[from].Is("FROM")) return false;
      const char* fmt = t[f].Is("YEAR") ? "%Y" : t[f].Is("MONTH") ? "%m" : t[f].Is("DAY") ? "%d" : nullptr;
      if (!fmt) return false;
      String x = Trimmed(from + 1, m);
      if (Sqlite())
        out = String("CAST(strftime('") + fmt + "', " + x + ") AS INTEGER)";
      else
        out = "CAST(EXTRACT(" + UpperCase(t[f].Text) + " FROM " + x + ") AS INTEGER)";
      return true;
    }
    if (name.Is("SUBSTRING")) {
      auto byFrom = SplitAt(b, m, "FROM");
      if (byFrom.size() != 2) {
        out = (Sqlite() ? "substr(" : name.Text + "(") + Range(b, m) + ")";
        return true;
      }
      auto byFor = SplitAt(byFrom[1].first, byFrom[1].second, "FOR");
      if (byFor.size() > 2) return false;  // left to the engine rather than losing the third part
      String x = Trimmed(byFrom[0].first, byFrom[0].second);
      String a = Trimmed(byFor[0].first, byFor[0].second);
      String len = byFor.size() == 2 ? Trimmed(byFor[1].first, byFor[1].second) : "";
      if (Sqlite())
        out = "substr(" + x + ", " + a + (len.empty() ? "" : ", " + len) + ")";
      else
        out = "substring(" + x + " from " + a + (len.empty() ? "" : " for " + len) + ")";
      return true;
    }
    if (name.Is("STRLEN") || name.Is("CHARACTER_LENGTH") || name.Is("CHAR_LENGTH")) {
      out = String(Sqlite() ? "length(" : "char_length(") + Range(b, m) + ")";
      return true;
    }
    if (name.Is("CAST") && Sqlite()) {
      // CAST(x AS NUMERIC(p,s)): SQLite would keep a float with every digit where PostgreSQL rounds.
      auto parts = SplitAt(b, m, "AS");
      if (parts.size() != 2) return false;
      size_t ty = NextSolid(parts[1].first, parts[1].second);
      if (ty >= m || !(t[ty].Is("NUMERIC") || t[ty].Is("DECIMAL"))) return false;
      size_t p = NextSolid(ty + 1, m);
      if (p >= m || !t[p].Is("(")) return false;
      // Only the plain type is rewritten, NUMERIC(p) or NUMERIC(p,s): nothing of another form is dropped.
      size_t close = Match(p, m);
      if (close >= m || NextSolid(close + 1, m) < m) return false;
      auto args = SplitAt(p + 1, close, ",");
      if (args.size() > 2) return false;
      for (auto [x, y] : args) {
        size_t n = NextSolid(x, y);
        if (n >= y || t[n].Kind != SqlTokenKind::Number || NextSolid(n + 1, y) < y) return false;
      }
      String scale = args.size() == 2 ? Trimmed(args[1].first, args[1].second) : "0";
      out = "ROUND(CAST(" + Trimmed(parts[0].first, parts[0].second) + " AS REAL), " + scale + ")";
      return true;
    }
    return false;
  }

  // ODBC escapes: {CHARACTER_LENGTH(x)}, {CONCAT(a, b)}, {fn ...}.
  Unit ParseEscape(size_t& i, size_t e) {
    size_t close = Match(i, e, "{", "}");
    size_t b = NextSolid(i + 1, close);
    if (b < close && t[b].Is("fn")) b = NextSolid(b + 1, close);
    String s;
    if (b < close && t[b].Kind == SqlTokenKind::Word) {
      size_t p = NextSolid(b + 1, close);
      if (p < close && t[p].Is("(") && t[b].Is("CONCAT")) {
        size_t m = Match(p, close);
        String joined;
        for (auto [x, y] : SplitAt(p + 1, m, ",")) joined += (joined.empty() ? "" : " || ") + Trimmed(x, y);
        s = "(" + joined + ")";
        size_t rest = m < close ? m + 1 : close;
        Append(s, Range(rest, close));
        i = close < e ? close + 1 : e;
        return {UnitKind::Other, s, ""};
      }
    }
    s = Range(b, close);
    i = close < e ? close + 1 : e;
    return {UnitKind::Other, s, ""};
  }

  // One past the last solid unit before k; 0 when none.
  static size_t SolidBefore(const std::vector<Unit>& u, size_t k) {
    while (k > 0 && u[k - 1].Kind == UnitKind::Blank) --k;
    return k;
  }
  static size_t LastSolid(const std::vector<Unit>& u) { return SolidBefore(u, u.size()); }

  static String Joined(const std::vector<Unit>& u, size_t b, size_t e) {
    String s;
    for (size_t k = b; k < e; ++k) Append(s, u[k].Text);
    return s;
  }

  bool TextColumn(const Unit& u) const {
    return cat && u.Kind == UnitKind::Column && !u.Column.empty() && cat->IsTextColumn(u.Column);
  }

  // The operand left of CONTAINING or STARTING WITH: the terms and operators before it back to anything else
  // (a comparison, a boolean word, a comma, the start of the group). Its units are taken out of u.
  String TakeLeftOperand(std::vector<Unit>& u, const SqlToken& at) {
    size_t end = LastSolid(u);
    size_t start = end;
    bool wantTerm = true;
    for (size_t k = end; (k = SolidBefore(u, k)) > 0; --k) {
      const Unit& x = u[k - 1];
      if (wantTerm ? !IsTerm(x) : x.Kind != UnitKind::Operator) break;
      start = k - 1;
      wantTerm = !wantTerm;
    }
    // An operator with no term before it is a sign, or a fault.
    if (start == end || (wantTerm && u[start].Text != "-" && u[start].Text != "+"))
      throw EDatabaseError("SQL inválido perto de " + at.Text + ": o operando à esquerda não é uma expressão");
    String a = Joined(u, start, end);
    u.resize(start);
    return a;
  }

  // The operand right of CONTAINING or STARTING WITH from token j: signs, terms and operators up to anything
  // else, which must be able to follow a condition. j moves past it.
  String TakeRightOperand(size_t& j, size_t e, const SqlToken& at) {
    std::vector<Unit> u;
    bool wantTerm = true;
    j = NextSolid(j, e);
    auto refuse = [&](const char* why) { throw EDatabaseError("SQL inválido perto de " + at.Text + ": " + why); };
    for (;;) {
      size_t p = NextSolid(j, e);
      if (p >= e) break;
      if (wantTerm && (t[p].Is("-") || t[p].Is("+"))) {
        while (j <= p) u.push_back(ParseUnit(j, e));
        continue;
      }
      if (wantTerm) {
        if (EndsOperand(t[p])) break;
        while (j < p) u.push_back(ParseUnit(j, e));
        Unit x = ParseUnit(j, e);
        if (!IsTerm(x)) refuse("o operando à direita não é uma expressão");
        u.push_back(std::move(x));
        wantTerm = false;
        continue;
      }
      if (!IsOperator(t[p])) break;
      while (j <= p) u.push_back(ParseUnit(j, e));
      wantTerm = true;
    }
    if (wantTerm) refuse("falta o operando à direita");
    // What follows is a word (a boolean operator, a clause, an alias) or closes the list or the group. A
    // collation would apply to the condition's result instead of its operand.
    size_t p = NextSolid(j, e);
    bool follows = p >= e || (t[p].Kind == SqlTokenKind::Word && !t[p].Is("COLLATE")) ||
                   t[p].Kind == SqlTokenKind::QuotedIdent || t[p].Is(",") || t[p].Is(")") || t[p].Is("}") ||
                   t[p].Is(";");
    if (!follows) refuse("o operando à direita não é uma expressão");
    return Joined(u, 0, u.size());
  }

  String Range(size_t b, size_t e) {
    std::vector<Unit> u;
    size_t i = b;
    while (i < e) {
      const SqlToken& tk = t[i];
      bool containing = tk.Is("CONTAINING");
      bool starting = tk.Is("STARTING");
      if (containing || starting) {
        size_t j = i + 1;
        if (starting) {
          size_t w = NextSolid(j, e);
          if (w < e && t[w].Is("WITH")) j = w + 1;
        }
        size_t k = LastSolid(u);
        bool negate = false;
        if (k > 0 && u[k - 1].Kind == UnitKind::Column && SameText(u[k - 1].Text, "NOT")) {
          negate = true;
          u.resize(k - 1);
        }
        // Both operands whole: the right one is written twice for STARTING WITH, which is sound for its named
        // parameters (numbered placeholders bind by number).
        String a = TakeLeftOperand(u, tk);
        String rb = TakeRightOperand(j, e, tk);
        String expr;
        if (containing)
          expr = Sqlite() ? "instr(upper(" + a + "), upper(" + rb + ")) > 0"
                          : "position(upper(" + rb + ") in upper(" + a + ")) > 0";
        else
          expr = "substr(" + a + ", 1, " + (Sqlite() ? "length(" : "char_length(") + rb + ")) = " + rb;
        u.push_back({UnitKind::Predicate, (negate ? "NOT (" : "(") + expr + ")", ""});
        i = j;
        continue;
      }
      Unit next = ParseUnit(i, e);
      if (!Sqlite() && cat) QuoteNumberAgainstText(u, next);
      u.push_back(std::move(next));
    }
    return Joined(u, 0, u.size());
  }

  // PostgreSQL refuses text = integer: a number compared with a text column becomes a text literal.
  void QuoteNumberAgainstText(std::vector<Unit>& u, Unit& next) {
    size_t k = LastSolid(u);
    if (k < 2 || u[k - 1].Kind != UnitKind::Compare) return;
    size_t k2 = SolidBefore(u, k - 1);
    if (k2 == 0) return;
    Unit& left = u[k2 - 1];
    if (next.Kind == UnitKind::Number && TextColumn(left)) next.Text = "'" + next.Text + "'";
    if (left.Kind == UnitKind::Number && TextColumn(next)) left.Text = "'" + left.Text + "'";
  }
};

std::vector<String> ExtractOrderBy(const std::vector<SqlToken>& t) {
  int depth = 0;
  size_t at = t.size();
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].Is("(")) ++depth;
    if (t[i].Is(")")) --depth;
    if (depth == 0 && t[i].Is("ORDER")) at = i;
  }
  std::vector<String> out;
  if (at == t.size()) return out;
  size_t i = at + 1;
  while (i < t.size() && t[i].Blank()) ++i;
  if (i >= t.size() || !t[i].Is("BY")) return out;
  ++i;
  // Items separated by top-level commas; each must be a plain (qualified) name or a position.
  std::vector<std::vector<const SqlToken*>> items(1);
  depth = 0;
  for (; i < t.size(); ++i) {
    if (t[i].Blank()) continue;
    if (t[i].Is("(")) ++depth;
    if (t[i].Is(")")) --depth;
    if (depth == 0 && t[i].Is(",")) {
      items.emplace_back();
      continue;
    }
    if (depth == 0 && t[i].Is(";")) break;
    items.back().push_back(&t[i]);
  }
  for (auto& item : items) {
    bool desc = false;
    if (!item.empty() && (item.back()->Is("ASC") || item.back()->Is("DESC"))) {
      desc = item.back()->Is("DESC");
      item.pop_back();
    }
    if (item.empty()) break;
    if (item.size() == 1 && item[0]->Kind == SqlTokenKind::Number) {
      out.push_back("#" + item[0]->Text + (desc ? " DESC" : ""));
      continue;
    }
    // name or a.name
    bool plain = item.size() == 1 || (item.size() == 3 && item[1]->Is("."));
    if (!plain || item.back()->Kind != SqlTokenKind::Word) break;
    out.push_back(item.back()->Text + (desc ? " DESC" : ""));
  }
  return out;
}

std::vector<String> ExtractTextCasts(const std::vector<SqlToken>& all) {
  std::vector<const SqlToken*> t;
  for (const SqlToken& tk : all)
    if (!tk.Blank()) t.push_back(&tk);
  size_t i = 0;
  while (i < t.size() && !t[i]->Is("SELECT")) ++i;
  if (i + 1 < t.size() && (t[i + 1]->Is("DISTINCT") || t[i + 1]->Is("ALL"))) ++i;
  // The items of the first select list, up to its top-level FROM.
  std::vector<std::vector<const SqlToken*>> items(1);
  int depth = 0;
  for (++i; i < t.size(); ++i) {
    if (depth == 0 && t[i]->Is("FROM")) break;
    if (t[i]->Is("(")) ++depth;
    if (t[i]->Is(")")) --depth;
    if (depth == 0 && t[i]->Is(",")) {
      items.emplace_back();
      continue;
    }
    items.back().push_back(t[i]);
  }
  std::vector<String> out;
  for (const auto& item : items) {
    if (item.size() < 4 || !item[0]->Is("CAST") || !item[1]->Is("(")) continue;
    size_t k = 1, type = 0;
    for (depth = 0; k < item.size(); ++k) {
      if (item[k]->Is("(")) ++depth;
      if (item[k]->Is(")") && --depth == 0) break;
      if (depth == 1 && item[k]->Is("AS") && k + 1 < item.size()) type = k + 1;
    }
    if (!type || k >= item.size()) continue;
    if (!item[type]->Is("VARCHAR") && !item[type]->Is("CHAR") && !item[type]->Is("CHARACTER")) continue;
    size_t alias = k + 1;
    if (alias < item.size() && item[alias]->Is("AS")) ++alias;
    if (alias + 1 != item.size()) continue;
    const SqlToken& a = *item[alias];
    if (a.Kind == SqlTokenKind::Word) out.push_back(UpperCase(a.Text));
    if (a.Kind == SqlTokenKind::QuotedIdent && a.Text.size() >= 2)
      out.push_back(UpperCase(a.Text.substr(1, a.Text.size() - 2)));
  }
  return out;
}

// Only ":name" parameters are counted and bound. Anything else an engine takes for a placeholder ("?", "?2",
// "@x", "$x", "$1", ":2", or ":x" once an escape's braces go) would reach it unbound or bound to another name.
void RefuseForeignPlaceholders(const std::vector<SqlToken>& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].Kind != SqlTokenKind::Symbol) continue;
    const SqlToken* next = i + 1 < t.size() ? &t[i + 1] : nullptr;
    bool foreign = t[i].Is("?") || t[i].Is(":");
    if (!foreign && (t[i].Is("@") || t[i].Is("$") || t[i].Is("#")) && next)
      foreign = next->Kind == SqlTokenKind::Word || next->Kind == SqlTokenKind::Number ||
                next->Kind == SqlTokenKind::Param || next->Is("{") || next->Is("$") || next->Is(":");
    if (foreign)
      throw EDatabaseError("SQL inválido perto de " + t[i].Text + (next && !next->Blank() ? next->Text : ""));
  }
}

// SQLite reads an ORDER BY name as an expression over the joined tables, so a name two of them have is ambiguous
// there even when the select list has it once, as the qualified column "X.NAME"; PostgreSQL takes the output column.
// Such a name becomes the position of that output column.
void OrderByOutputColumns(std::vector<SqlToken>& t) {
  const size_t none = t.size();
  size_t select = none, from = none, order = none;
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].Is("(")) ++depth;
    if (t[i].Is(")")) --depth;
    if (depth != 0) continue;
    if (select == none && t[i].Is("SELECT")) select = i;
    if (select != none && from == none && t[i].Is("FROM")) from = i;
    if (t[i].Is("ORDER")) order = i;
  }
  if (select == none || from == none || order == none || order < from) return;
  // The solid tokens of each top-level item between b and e, split at commas.
  auto items = [&](size_t b, size_t e) {
    std::vector<std::vector<size_t>> out(1);
    int d = 0;
    for (size_t i = b; i < e; ++i) {
      if (t[i].Blank()) continue;
      if (t[i].Is("(")) ++d;
      if (t[i].Is(")")) --d;
      if (d == 0 && t[i].Is(",")) {
        out.emplace_back();
        continue;
      }
      out.back().push_back(i);
    }
    return out;
  };
  std::vector<String> names;  // the output column's name when it is a qualified column without an alias
  for (const std::vector<size_t>& item : items(select + 1, from)) {
    const bool qualified = item.size() == 3 && t[item[0]].Kind == SqlTokenKind::Word && t[item[1]].Is(".") &&
                           t[item[2]].Kind == SqlTokenKind::Word;
    names.push_back(qualified ? t[item[2]].Text : String());
  }
  size_t by = order + 1;
  while (by < t.size() && t[by].Blank()) ++by;
  if (by >= t.size() || !t[by].Is("BY")) return;
  for (const std::vector<size_t>& item : items(by + 1, t.size())) {
    if (item.empty() || item.size() > 2 || t[item[0]].Kind != SqlTokenKind::Word) continue;
    if (item.size() == 2 && !t[item[1]].Is("ASC") && !t[item[1]].Is("DESC")) continue;
    size_t position = 0, matches = 0;
    for (size_t k = 0; k < names.size(); ++k)
      if (!names[k].empty() && SameText(names[k], t[item[0]].Text)) {
        position = k + 1;
        ++matches;
      }
    if (matches != 1) continue;
    t[item[0]].Kind = SqlTokenKind::Number;
    t[item[0]].Text = std::to_string(position);
  }
}

// SQLite sorts nulls before every value and PostgreSQL after them: each ORDER BY item (of the query, a sub-query,
// a window or an aggregate) that does not say where its nulls go gets SQLite's place on PostgreSQL, first when
// ascending and last when descending, so that both engines give the rows in one order.
void NullsAsOnSqlite(std::vector<SqlToken>& t) {
  const size_t none = t.size();
  std::vector<std::pair<size_t, bool>> ends;  // the last token of an item, descending
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].Is("ORDER")) continue;
    size_t j = i + 1;
    while (j < t.size() && t[j].Blank()) ++j;
    if (j >= t.size() || !t[j].Is("BY")) continue;
    size_t last = none;
    bool desc = false, placed = false;
    auto close = [&] {
      if (last != none && !placed) ends.emplace_back(last, desc);
      last = none;
      desc = placed = false;
    };
    int depth = 0;
    for (++j; j < t.size(); ++j) {
      const SqlToken& tk = t[j];
      if (tk.Blank()) continue;
      if (tk.Is("(")) {
        ++depth;
      } else if (tk.Is(")")) {
        if (depth-- == 0) break;
      } else if (depth == 0) {
        if (tk.Is(",")) {
          close();
          continue;
        }
        static const char* const after[] = {";",     "LIMIT",  "OFFSET", "FETCH",  "FOR",      "ROWS",
                                            "RANGE", "GROUPS", "UNION",  "EXCEPT", "INTERSECT"};
        if (std::any_of(std::begin(after), std::end(after), [&](const char* w) { return tk.Is(w); })) break;
        if (tk.Is("DESC")) desc = true;
        if (tk.Is("NULLS")) placed = true;
      }
      last = j;
    }
    close();
  }
  std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [at, desc] : ends) {
    const SqlToken add[] = {{SqlTokenKind::Space, " "},
                            {SqlTokenKind::Word, "NULLS"},
                            {SqlTokenKind::Space, " "},
                            {SqlTokenKind::Word, desc ? "LAST" : "FIRST"}};
    t.insert(t.begin() + static_cast<long>(at) + 1, std::begin(add), std::end(add));
  }
}

}  // namespace

TranslatedSql TranslateSql(const String& sql, SqlEngine engine, const SchemaCatalog* catalog) {
  std::vector<SqlToken> tokens = TokenizeSql(sql);
  // A trailing ';' ends the text for the original engine; ours take one statement without it.
  size_t last = tokens.size();
  while (last > 0 && tokens[last - 1].Blank()) --last;
  if (last > 0 && tokens[last - 1].Is(";")) tokens.erase(tokens.begin() + static_cast<long>(last - 1));
  RefuseForeignPlaceholders(tokens);
  // A rewrite writes after its operands, and STARTING WITH writes one twice: an open literal would close on
  // text the rewrite wrote.
  if (!tokens.empty() && tokens.back().Unterminated())
    throw EDatabaseError("SQL inválido: literal, nome entre aspas ou comentário sem fechamento");
  // Nor may a line comment that ends the text take in what a rewrite writes after it (in an open group).
  if (!tokens.empty() && tokens.back().Kind == SqlTokenKind::Comment && tokens.back().Text.starts_with("--"))
    tokens.push_back({SqlTokenKind::Space, "\n"});
  TranslatedSql out;
  out.OrderBy = ExtractOrderBy(tokens);
  if (engine == SqlEngine::SQLite) OrderByOutputColumns(tokens);
  if (engine == SqlEngine::PostgreSQL) NullsAsOnSqlite(tokens);
  Translator tr(tokens, engine, catalog);
  out.Text = tr.Run();
  out.Params = tr.Names();
  out.TextCasts = ExtractTextCasts(tokens);
  return out;
}

std::vector<String> SplitSqlScript(const String& sql) {
  std::vector<String> out;
  String cur;
  bool solid = false;
  for (const SqlToken& tk : TokenizeSql(sql)) {
    if (tk.Is(";")) {
      if (solid) out.push_back(Trim(cur));
      cur.clear();
      solid = false;
      continue;
    }
    if (tk.Kind == SqlTokenKind::Param) cur += ':';
    cur += tk.Text;
    if (!tk.Blank()) solid = true;
  }
  if (solid) out.push_back(Trim(cur));
  return out;
}
