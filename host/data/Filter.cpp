// Filter texts: a tokenizer and recursive-descent parser for
//   expr := term {or term}; term := factor {and factor}; factor := "(" expr ")" | not factor | comparison
//   comparison := operand op operand | operand is [not] null | operand [not] in (literal, ...)
//   operand := field | number | 'text' | null | true | false | upper(operand) | lower(operand)
// Literals compared with date fields are read as dates when compiling; text compared with numbers is read
// as a number per row, and text that is no number makes every comparison but "<>" false.
#include "host/data/Filter.h"

#include <cctype>
#include <cmath>

namespace hostdata {

namespace {

// Compiles a filter text into a tree of nodes and tests single rows of a store against it. Compile
// runs the Parser once: Advance keeps one token of lookahead in FTok, and the Parse methods
// consume it, resolve field names to column numbers and build the nodes. Coerce converts text
// literals at that point, so the work is not repeated per row. Match then walks the tree for one
// row, where comparison nodes let their operands fill a Val and compare the results. A null
// operand makes a comparison or an in list false, and the logical nodes work on plain true and
// false.
enum class Tok { End, Ident, Number, Text, LParen, RParen, Comma, Op };
enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// Number tokens keep their digits in text as well as the value in num, because LongDigitRun has to
// see the digits.
struct Token {
  Tok kind = Tok::End;
  String text;  // identifier, text literal or operator
  double num = 0;
};

// The type known at compile time, which steers Coerce. Date exists at this level alone: at run
// time a date is a Num holding its day count.
enum class SType { Num, Text, Date, Null };

// k tells which member counts: d for Num, s for Text. The view s may point into the store, into a
// literal or into own, so use a Val while its row is unchanged, and do not copy or move it once
// own is in use.
struct Val {
  enum K : uint8_t { Null, Num, Text } k = Null;
  double d = 0;
  std::string_view s;
  String own;
};

}  // namespace

// Base of the boolean nodes. Test answers a plain yes or no, with no third state for "unknown", so
// a node that meets a null must settle on one of the two. The virtual destructor lets a parent
// delete its children through this type.
struct CompiledFilter::Node {
  virtual ~Node() = default;
  virtual bool Test(const RowStore& st, uint32_t r) const = 0;
};

namespace {

// Base of the value nodes. Eval fills out for one row; Type is fixed at compile time and may
// differ from what Eval yields, as a text field can be null in a row.
struct Operand {
  virtual ~Operand() = default;
  virtual void Eval(const RowStore& st, uint32_t r, Val& out) const = 0;
  virtual SType Type() const = 0;
};

struct FieldOperand : Operand {
  int col;
  SType type;
  FieldOperand(int c, SType t) : col(c), type(t) {}
  void Eval(const RowStore& st, uint32_t r, Val& out) const override {
    // A null cell sets the kind and leaves d and s alone, so callers must look at k first.
    if (st.IsNull(col, r)) {
      out.k = Val::Null;
      return;
    }
    const Column& c = st.Col(col);
    const Cell& cell = st.At(col, r);
    switch (c.kind) {
      case CellKind::Int:
        out.k = Val::Num;
        out.d = static_cast<double>(cell.i);
        return;
      case CellKind::Currency:
        out.k = Val::Num;
        // Brings ten-thousandths to the scale of the literals: a stored 25000 compares as 2.5.
        out.d = static_cast<double>(cell.i) / 10000.0;
        return;
      case CellKind::Float:
        out.k = Val::Num;
        out.d = cell.d;
        return;
      case CellKind::Text:
        out.k = Val::Text;
        out.s = st.Text(col, r);
        return;
    }
  }
  SType Type() const override { return type; }
};

struct LiteralOperand : Operand {
  SType type;
  double d = 0;
  String s;
  void Eval(const RowStore&, uint32_t, Val& out) const override {
    if (type == SType::Null) {
      out.k = Val::Null;
    } else if (type == SType::Text) {
      out.k = Val::Text;
      out.s = s;
    } else {
      out.k = Val::Num;
      out.d = d;
    }
  }
  SType Type() const override { return type; }
};

struct CaseOperand : Operand {
  std::unique_ptr<Operand> inner;
  bool upper;
  void Eval(const RowStore& st, uint32_t r, Val& out) const override {
    inner->Eval(st, r, out);
    if (out.k == Val::Null) return;
    // Copies the inner text before own is overwritten, which matters for nested calls: in
    // upper(lower(X)) out.s already points into out.own. Numbers are turned into text first, so
    // the result is text in both cases.
    String t = out.k == Val::Text ? String(out.s) : FloatToStr(out.d);
    out.own = upper ? AnsiUpperCase(t) : AnsiLowerCase(t);
    out.k = Val::Text;
    out.s = out.own;
  }
  SType Type() const override { return SType::Text; }
};

// Digits only, more of them (leading zeros aside) than a double holds exactly.
bool LongDigitRun(const String& t) {
  if (t.empty() || t.find_first_not_of("0123456789") != String::npos) return false;
  size_t first = t.find_first_not_of('0');
  // The count starts at the first digit other than zero. "1234567890123456" has 16 and is long;
  // "0000000000000012" has 2 and is not. All zeros are not long either.
  return first != String::npos && t.size() - first > 15;
}

// sign is the order of the left value against the right one: negative, zero or positive.
bool TestOp(Op op, int sign) {
  switch (op) {
    case Op::Eq:
      return sign == 0;
    case Op::Ne:
      return sign != 0;
    case Op::Lt:
      return sign < 0;
    case Op::Gt:
      return sign > 0;
    case Op::Le:
      return sign <= 0;
    case Op::Ge:
      return sign >= 0;
  }
  return false;
}

// Compares two non-null values; false when a text does not read as the number it is compared with.
bool CompareVals(const Val& a, const Val& b, int& sign) {
  if (a.k == Val::Text && b.k == Val::Text) {
    // Two texts compare byte by byte, so case matters unless the filter wraps the field in upper
    // or lower.
    int c = a.s.compare(b.s);
    sign = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return true;
  }
  // At least one side is a number here, so a text side is parsed: '10' against 10 gives sign 0,
  // 'abc' against 10 gives false.
  double x = a.d, y = b.d;
  if (a.k == Val::Text && !ParseNumber(a.s, x)) return false;
  if (b.k == Val::Text && !ParseNumber(b.s, y)) return false;
  sign = x < y ? -1 : (x > y ? 1 : 0);
  return true;
}

struct CompareNode : CompiledFilter::Node {
  Op op;
  std::unique_ptr<Operand> lhs, rhs;
  bool Test(const RowStore& st, uint32_t r) const override {
    Val a, b;
    lhs->Eval(st, r, a);
    // A null on either side fails the row for all operators, "<>" included: X <> 5 does not hold
    // where X is null.
    if (a.k == Val::Null) return false;
    rhs->Eval(st, r, b);
    if (b.k == Val::Null) return false;
    int sign = 0;
    if (!CompareVals(a, b, sign)) return op == Op::Ne;
    return TestOp(op, sign);
  }
};

struct IsNullNode : CompiledFilter::Node {
  std::unique_ptr<Operand> operand;
  bool negate = false;
  bool Test(const RowStore& st, uint32_t r) const override {
    Val a;
    operand->Eval(st, r, a);
    // The inequality acts as an exclusive or: a null value with negate set gives true != true,
    // which is false, as "is not null" needs.
    return (a.k == Val::Null) != negate;
  }
};

struct InNode : CompiledFilter::Node {
  std::unique_ptr<Operand> operand;
  std::vector<std::unique_ptr<LiteralOperand>> items;
  bool negate = false;
  bool Test(const RowStore& st, uint32_t r) const override {
    Val a;
    operand->Eval(st, r, a);
    // Null fails both "in" and "not in", so this test stands before negate is used.
    if (a.k == Val::Null) return false;
    for (const auto& item : items) {
      Val b;
      item->Eval(st, r, b);
      int sign = 1;
      // Null items and items that cannot be compared count as no match. X = 2 therefore passes "X
      // not in (1, null)", and the text 'abc' passes "not in (1, 2)".
      if (b.k != Val::Null && CompareVals(a, b, sign) && sign == 0) return !negate;
    }
    return negate;
  }
};

struct BoolNode : CompiledFilter::Node {
  bool isAnd;
  std::unique_ptr<Node> a, b;
  bool Test(const RowStore& st, uint32_t r) const override {
    return isAnd ? (a->Test(st, r) && b->Test(st, r)) : (a->Test(st, r) || b->Test(st, r));
  }
};

// Stands for an ordering comparison against null, which holds for no row.
struct ConstNode : CompiledFilter::Node {
  bool Test(const RowStore&, uint32_t) const override { return false; }
};

// Flips the plain result, so a comparison that failed because of a null turns true. "not X in (1)"
// holds where X is null, while "X not in (1)" does not.
struct NotNode : CompiledFilter::Node {
  std::unique_ptr<Node> a;
  bool Test(const RowStore& st, uint32_t r) const override { return !a->Test(st, r); }
};

// Bytes from 0x80 up are accepted so that accented names pass. The unsigned parameter matters too,
// as isalpha is undefined for negative values.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// The dot is allowed inside a name, so a dotted column such as "OperacaoImposto.BaseCalculo" is
// one token.
bool IsIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80; }

class Parser {
 public:
  // Reads the first token at once, since the Parse methods expect FTok to be filled. Text and
  // definitions are held by reference and must outlive the parser.
  Parser(const String& text, const TFieldDefs& defs) : FText(text), FDefs(defs) { Advance(); }

  std::unique_ptr<CompiledFilter::Node> ParseAll() {
    auto node = ParseExpr();
    // Rejects leftovers: "A = 1 B" parses as a comparison and then stops at B.
    if (FTok.kind != Tok::End) Fail();
    return node;
  }

 private:
  [[noreturn]] void Fail() const { throw EDatabaseError("Filtro inválido: " + FText); }

  // A name in brackets is not taken as a keyword, so [in] can name a column.
  bool IsKeyword(const char* kw) const {
    return FTok.kind == Tok::Ident && !FTok.text.empty() && !FQuotedIdent && SameText(FTok.text, kw);
  }

  void Advance() {
    const String& s = FText;
    FQuotedIdent = false;
    while (FAt < s.size() && (s[FAt] == ' ' || s[FAt] == '\t' || s[FAt] == '\r' || s[FAt] == '\n')) ++FAt;
    FTok = Token{};
    // At the end of the text the fresh token stays as End, and further calls give End again.
    if (FAt >= s.size()) return;
    unsigned char c = static_cast<unsigned char>(s[FAt]);
    if (c == '(' || c == ')' || c == ',') {
      FTok.kind = c == '(' ? Tok::LParen : (c == ')' ? Tok::RParen : Tok::Comma);
      ++FAt;
      return;
    }
    if (c == '=' || c == '<' || c == '>' || c == '!') {
      FTok.kind = Tok::Op;
      FTok.text = String(1, static_cast<char>(c));
      ++FAt;
      // Joins "<=", ">=", "<>" and "!=". It also accepts "==", which ParseComparison then rejects.
      if (FAt < s.size() && (s[FAt] == '=' || (c == '<' && s[FAt] == '>'))) FTok.text += s[FAt++];
      if (FTok.text == "!") Fail();
      return;
    }
    if (c == '\'') {
      ++FAt;
      String v;
      for (;;) {
        if (FAt >= s.size()) Fail();
        if (s[FAt] == '\'') {
          // A doubled quote stands for one quote: 'D''Avila' reads as D'Avila.
          if (FAt + 1 < s.size() && s[FAt + 1] == '\'') {
            v += '\'';
            FAt += 2;
            continue;
          }
          ++FAt;
          break;
        }
        v += s[FAt++];
      }
      FTok.kind = Tok::Text;
      FTok.text = std::move(v);
      return;
    }
    if (c == '[') {
      size_t end = s.find(']', FAt);
      if (end == String::npos) Fail();
      FTok.kind = Tok::Ident;
      // Takes everything up to the next bracket, spaces included, so a name cannot contain "]"
      // itself.
      FTok.text = s.substr(FAt + 1, end - FAt - 1);
      FQuotedIdent = true;
      FAt = end + 1;
      return;
    }
    if (std::isdigit(c) || (c == '.' && FAt + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[FAt + 1])))) {
      size_t start = FAt;
      while (FAt < s.size() && std::isdigit(static_cast<unsigned char>(s[FAt]))) ++FAt;
      if (FAt < s.size() && s[FAt] == '.') {
        ++FAt;
        while (FAt < s.size() && std::isdigit(static_cast<unsigned char>(s[FAt]))) ++FAt;
      }
      if (FAt < s.size() && (s[FAt] == 'e' || s[FAt] == 'E')) {
        size_t save = FAt++;
        if (FAt < s.size() && (s[FAt] == '+' || s[FAt] == '-')) ++FAt;
        if (FAt < s.size() && std::isdigit(static_cast<unsigned char>(s[FAt]))) {
          while (FAt < s.size() && std::isdigit(static_cast<unsigned char>(s[FAt]))) ++FAt;
        } else {
          // An "e" without digits after it is handed back, and the check below then rejects it:
          // "1e5" is a number, "1e" is an error.
          FAt = save;
        }
      }
      // "17a" is not a number followed by a name.
      if (FAt < s.size() && IsIdentStart(static_cast<unsigned char>(s[FAt]))) Fail();
      FTok.kind = Tok::Number;
      FTok.text = s.substr(start, FAt - start);
      if (!ParseNumber(FTok.text, FTok.num)) Fail();
      return;
    }
    // The minus is a token of its own; ParseLiteral joins it to the number after it.
    if (c == '-') {
      FTok.kind = Tok::Op;
      FTok.text.assign(1, '-');
      ++FAt;
      return;
    }
    if (IsIdentStart(c)) {
      size_t start = FAt;
      while (FAt < s.size() && IsIdentChar(static_cast<unsigned char>(s[FAt]))) ++FAt;
      FTok.kind = Tok::Ident;
      FTok.text = s.substr(start, FAt - start);
      return;
    }
    Fail();
  }

  std::unique_ptr<CompiledFilter::Node> ParseExpr() {
    auto left = ParseTerm();
    while (IsKeyword("or")) {
      Advance();
      auto node = std::make_unique<BoolNode>();
      node->isAnd = false;
      // Folds to the left: "a or b or c" becomes ((a or b) or c). ParseTerm takes in the "and"
      // chains first, so "and" binds tighter.
      node->a = std::move(left);
      node->b = ParseTerm();
      left = std::move(node);
    }
    return left;
  }

  std::unique_ptr<CompiledFilter::Node> ParseTerm() {
    auto left = ParseFactor();
    while (IsKeyword("and")) {
      Advance();
      auto node = std::make_unique<BoolNode>();
      node->isAnd = true;
      node->a = std::move(left);
      node->b = ParseFactor();
      left = std::move(node);
    }
    return left;
  }

  std::unique_ptr<CompiledFilter::Node> ParseFactor() {
    if (IsKeyword("not")) {
      Advance();
      auto node = std::make_unique<NotNode>();
      // Recurses into a factor and not an expression, so "not a and b" means (not a) and b.
      node->a = ParseFactor();
      return node;
    }
    if (FTok.kind == Tok::LParen) {
      Advance();
      // Parentheses group conditions and not operands: "(X) = 1" fails, since X alone is no
      // comparison.
      auto node = ParseExpr();
      if (FTok.kind != Tok::RParen) Fail();
      Advance();
      return node;
    }
    return ParseComparison();
  }

  std::unique_ptr<CompiledFilter::Node> ParseComparison() {
    auto lhs = ParseOperand();
    if (IsKeyword("is")) {
      Advance();
      auto node = std::make_unique<IsNullNode>();
      if (IsKeyword("not")) {
        node->negate = true;
        Advance();
      }
      if (!IsKeyword("null")) Fail();
      Advance();
      node->operand = std::move(lhs);
      return node;
    }
    bool negate = false;
    if (IsKeyword("not")) {
      negate = true;
      Advance();
      if (!IsKeyword("in")) Fail();
    }
    if (IsKeyword("in")) {
      Advance();
      if (FTok.kind != Tok::LParen) Fail();
      Advance();
      auto node = std::make_unique<InNode>();
      node->negate = negate;
      for (;;) {
        auto lit = ParseLiteral();
        if (!lit) Fail();
        // Uses the type of lhs, so this has to happen before lhs is moved into the node below.
        Coerce(*lit, lhs->Type());
        node->items.push_back(std::move(lit));
        if (FTok.kind == Tok::Comma) {
          Advance();
          continue;
        }
        if (FTok.kind != Tok::RParen) Fail();
        Advance();
        break;
      }
      node->operand = std::move(lhs);
      return node;
    }
    if (FTok.kind != Tok::Op || FTok.text == "-") Fail();
    Op op;
    const String& t = FTok.text;
    if (t == "=")
      op = Op::Eq;
    else if (t == "<>" || t == "!=")
      op = Op::Ne;
    else if (t == "<")
      op = Op::Lt;
    else if (t == ">")
      op = Op::Gt;
    else if (t == "<=")
      op = Op::Le;
    else if (t == ">=")
      op = Op::Ge;
    else
      Fail();
    // t refers into FTok, so the operator must be chosen before this call replaces the token.
    Advance();
    auto rhs = ParseOperand();
    // "= null" and "<> null" mean "is null" and "is not null".
    bool lnull = lhs->Type() == SType::Null, rnull = rhs->Type() == SType::Null;
    if (lnull || rnull) {
      // Ordering against null holds for no row, as in SQL.
      if (op != Op::Eq && op != Op::Ne) return std::make_unique<ConstNode>();
      auto node = std::make_unique<IsNullNode>();
      node->negate = op == Op::Ne;
      // Keeps the side that is not the null literal. If both are null, the remaining literal is
      // null for all rows and "null = null" holds.
      node->operand = lnull ? std::move(rhs) : std::move(lhs);
      return node;
    }
    // Both sides are tried, so '10' = Valor works like Valor = '10'.
    if (auto* lit = dynamic_cast<LiteralOperand*>(rhs.get())) Coerce(*lit, lhs->Type());
    if (auto* lit = dynamic_cast<LiteralOperand*>(lhs.get())) Coerce(*lit, rhs->Type());
    auto node = std::make_unique<CompareNode>();
    node->op = op;
    node->lhs = std::move(lhs);
    node->rhs = std::move(rhs);
    return node;
  }

  // A text literal against a date reads as a date (an error when it is none); against a number it reads
  // as a number when it can.
  void Coerce(LiteralOperand& lit, SType other) {
    if (lit.type != SType::Text) return;
    if (other == SType::Date) {
      TDateTime d;
      if (!ParseDate(lit.s, d)) Fail();
      lit.type = SType::Date;
      lit.d = d.Value;
    } else if (other == SType::Num) {
      double d;
      // Text that is no number stays text without an error; against a number, CompareVals then
      // fails and "<>" alone holds.
      if (ParseNumber(lit.s, d)) {
        lit.type = SType::Num;
        lit.d = d;
      }
    }
  }

  std::unique_ptr<LiteralOperand> ParseLiteral() {
    auto lit = std::make_unique<LiteralOperand>();
    if (FTok.kind == Tok::Op && FTok.text == "-") {
      Advance();
      if (FTok.kind != Tok::Number) Fail();
      lit->type = SType::Num;
      lit->d = -FTok.num;
    } else if (FTok.kind == Tok::Number && LongDigitRun(FTok.text)) {
      // Read as a double, a key of 44 digits would equal its neighbours: it stays its digits, compared as
      // text with a text field and read as a number (as any text) against a number.
      lit->type = SType::Text;
      lit->s = FTok.text;
    } else if (FTok.kind == Tok::Number) {
      lit->type = SType::Num;
      lit->d = FTok.num;
    } else if (FTok.kind == Tok::Text) {
      lit->type = SType::Text;
      lit->s = FTok.text;
    } else if (IsKeyword("null")) {
      lit->type = SType::Null;
    } else if (IsKeyword("true") || IsKeyword("false")) {
      lit->type = SType::Num;
      lit->d = IsKeyword("true") ? 1 : 0;
    } else {
      // No token has been consumed at this point, so ParseOperand can go on to try the same token
      // as a field or function.
      return nullptr;
    }
    Advance();
    return lit;
  }

  std::unique_ptr<Operand> ParseOperand() {
    if (auto lit = ParseLiteral()) return lit;
    if (FTok.kind != Tok::Ident) Fail();
    if (IsKeyword("upper") || IsKeyword("lower")) {
      bool upper = IsKeyword("upper");
      Advance();
      if (FTok.kind != Tok::LParen) Fail();
      Advance();
      auto node = std::make_unique<CaseOperand>();
      node->upper = upper;
      node->inner = ParseOperand();
      if (FTok.kind != Tok::RParen) Fail();
      Advance();
      return node;
    }
    static const char* const reserved[] = {"and", "or", "not", "is", "in"};
    // A bare reserved word is a syntax error here, while a bracketed one is looked up as a column.
    if (!FQuotedIdent)
      for (const char* kw : reserved)
        if (SameText(FTok.text, kw)) Fail();
    int col = FDefs.IndexOf(FTok.text);
    if (col < 0) throw EDatabaseError("Field '" + FTok.text + "' not found");
    TFieldType t = FDefs[col].DataType();
    SType st = KindOf(t) == CellKind::Text                       ? SType::Text
               : (t == ftDate || t == ftTime || t == ftDateTime) ? SType::Date
                                                                 : SType::Num;
    Advance();
    // Stores the column number and not the name, so the tree fits stores whose columns are in the
    // order of the definitions used to compile.
    return std::make_unique<FieldOperand>(col, st);
  }

  const String& FText;
  const TFieldDefs& FDefs;
  size_t FAt = 0;
  Token FTok;
  bool FQuotedIdent = false;
};

}  // namespace

// Placed after the definition of Node, whose destructor is needed to delete the tree.
CompiledFilter::~CompiledFilter() = default;

std::unique_ptr<CompiledFilter> CompiledFilter::Compile(const String& text, const TFieldDefs& defs) {
  // A blank text gives no filter object at all, so callers must check for nullptr before calling
  // Match.
  if (Trim(text).empty()) return nullptr;
  auto f = std::make_unique<CompiledFilter>();
  Parser p(text, defs);
  f->FRoot = p.ParseAll();
  return f;
}

bool CompiledFilter::Match(const RowStore& store, uint32_t row) const { return FRoot->Test(store, row); }

}  // namespace hostdata
