// The formula language: a recursive-descent parser into a small tree, evaluated against a mode's sources.
#include "host/fiscal/RegraBaseCalculo.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "host/data/ClientDataSet.h"

namespace regra {

// One node of a parsed formula. Numero uses valor; Variavel, Texto and Ctb use nome for the name,
// the text and the account; Unario has one child and Binario two, with the operator in nome; Se
// has three, in the order condition, then, else. The parser guarantees these counts, and the
// evaluation indexes filhos without checking them.
struct No {
  enum Tipo { Numero, Texto, Variavel, Unario, Binario, Se, Ctb } tipo;
  double valor = 0;
  String nome;  // variable, operator or text
  std::vector<std::unique_ptr<No>> filhos;
};

namespace {

// Each precedence level is one method that calls the next tighter one: Comparacao, Soma, Produto,
// Unario, Primario. All advance the shared position i and never go back. The text is held by
// reference, so it must outlive the parser.
class Parser {
 public:
  explicit Parser(const String& texto) : s(texto) {}

  std::unique_ptr<No> Tudo() {
    auto n = Comparacao();
    Espacos();
    // Leftover text is an error, which rejects "2 3" and also "1 < 2 < 3", since a comparison is
    // parsed only once per level.
    if (i != s.size()) Falha();
    return n;
  }

 private:
  [[noreturn]] void Falha() const { throw Exception("Fórmula inválida: " + s); }
  void Espacos() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  // Consumes the operator only when it matches; on a mismatch just the spaces before it are
  // skipped, so alternatives can be tried in turn.
  bool Ver(const char* op) {
    Espacos();
    const String o(op);
    if (s.compare(i, o.size(), o) != 0) return false;
    i += o.size();
    return true;
  }
  static std::unique_ptr<No> Novo(No::Tipo t, const String& nome = "") {
    auto n = std::make_unique<No>();
    n->tipo = t;
    n->nome = nome;
    return n;
  }
  std::unique_ptr<No> Binario(const String& op, std::unique_ptr<No> a, std::unique_ptr<No> b) {
    auto n = Novo(No::Binario, op);
    n->filhos.push_back(std::move(a));
    n->filhos.push_back(std::move(b));
    return n;
  }

  std::unique_ptr<No> Comparacao() {
    auto a = Soma();
    // Two-character operators come first. With "<" ahead of "<=", the text "a <= b" would match
    // "<" and then fail on "=".
    for (const char* op : {"<=", ">=", "<>", "=", "<", ">"})
      if (Ver(op)) return Binario(op, std::move(a), Soma());
    return a;
  }
  // The loop makes equal operators group from the left: 10 - 4 - 3 becomes (10 - 4) - 3 = 3.
  std::unique_ptr<No> Soma() {
    auto a = Produto();
    for (;;) {
      if (Ver("+"))
        a = Binario("+", std::move(a), Produto());
      else if (Ver("-"))
        a = Binario("-", std::move(a), Produto());
      else
        return a;
    }
  }
  // Groups from the left like Soma, so 12 / 6 * 2 is 4, not 1.
  std::unique_ptr<No> Produto() {
    auto a = Unario();
    for (;;) {
      if (Ver("*"))
        a = Binario("*", std::move(a), Unario());
      else if (Ver("/"))
        a = Binario("/", std::move(a), Unario());
      else
        return a;
    }
  }
  // Calls itself, so signs may be repeated: --2 is 2. A unary plus leaves no node in the tree.
  std::unique_ptr<No> Unario() {
    if (Ver("-")) {
      auto n = Novo(No::Unario, "-");
      n->filhos.push_back(Unario());
      return n;
    }
    if (Ver("+")) return Unario();
    return Primario();
  }
  std::unique_ptr<No> Primario() {
    Espacos();
    if (i >= s.size()) Falha();
    const char c = s[i];
    // Parentheses restart at the loosest level, so a comparison can be used as a number: (1 < 2) *
    // 5 is 5.
    if (Ver("(")) {
      auto n = Comparacao();
      if (!Ver(")")) Falha();
      return n;
    }
    // A text runs to the next quote; there is no escape for a quote inside it. It parses anywhere,
    // but Avaliar raises when it meets one outside CTB.
    if (c == '\'') {
      const size_t fim = s.find('\'', i + 1);
      if (fim == String::npos) Falha();
      auto n = Novo(No::Texto, s.substr(i + 1, fim - i - 1));
      i = fim + 1;
      return n;
    }
    // Point and comma both serve as the decimal separator, so 1,5 is 1.5, and this is why function
    // arguments are separated by semicolons. A second separator ends the number: 1.234,56 reads
    // 1.234, and the leftover ",56" makes the formula invalid. Thousands separators are therefore
    // not accepted.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',') {
      String num;
      bool ponto = false;
      while (i < s.size()) {
        const char d = s[i];
        if (std::isdigit(static_cast<unsigned char>(d))) {
          num += d;
        } else if ((d == '.' || d == ',') && !ponto) {
          ponto = true;
          num += '.';
        } else {
          break;
        }
        ++i;
      }
      if (num == ".") Falha();
      auto n = Novo(No::Numero);
      n->valor = std::strtod(num.c_str(), nullptr);
      return n;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      String nome;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) nome += s[i++];
      nome = UpperCase(nome);
      // A name without a parenthesis is a variable; whether it exists is not known here, only when
      // the mode resolves it.
      if (!Ver("(")) return Novo(No::Variavel, nome);
      std::vector<std::unique_ptr<No>> args;
      if (!Ver(")")) {
        do {
          args.push_back(Comparacao());
        } while (Ver(";"));
        if (!Ver(")")) Falha();
      }
      // Another function name, or a wrong number of arguments, falls through to the failure below.
      if (nome == "SE" && args.size() == 3) {
        auto n = Novo(No::Se);
        n->filhos = std::move(args);
        return n;
      }
      // The account moves into the node's own nome, so a Ctb node has no children and its argument
      // must be a literal text, not an expression.
      if (nome == "CTB" && args.size() == 1 && args[0]->tipo == No::Texto) return Novo(No::Ctb, args[0]->nome);
      Falha();
    }
    Falha();
  }

  const String& s;
  size_t i = 0;
};

// Walks the tree recursively. Comparisons yield 1 or 0, and any nonzero value counts as true in
// SE. A source left empty in Fontes raises only when a node needs it.
double Avaliar(const No& n, const Formula::Fontes& f) {
  switch (n.tipo) {
    case No::Numero:
      return n.valor;
    case No::Texto:
      throw Exception("Fórmula inválida: texto '" + n.nome + "' fora de CTB");
    case No::Variavel:
      if (!f.Variavel) throw Exception("Variável desconhecida na fórmula: " + n.nome);
      return f.Variavel(n.nome);
    case No::Ctb:
      if (!f.Ctb) throw Exception("Função CTB não disponível nesta fórmula");
      return f.Ctb(n.nome);
    case No::Unario:
      return -Avaliar(*n.filhos[0], f);
    case No::Se:
      // Only the chosen branch is evaluated, so SE(1; 2; X) gives 2 without asking for X.
      return Avaliar(*n.filhos[0], f) != 0 ? Avaliar(*n.filhos[1], f) : Avaliar(*n.filhos[2], f);
    case No::Binario:
      break;
  }
  const double a = Avaliar(*n.filhos[0], f), b = Avaliar(*n.filhos[1], f);
  const String& op = n.nome;
  if (op == "+") return a + b;
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  // Checked before dividing, so a formula such as a rate over an empty base gives 0 instead of
  // infinity or NaN.
  if (op == "/") return b == 0 ? 0.0 : a / b;
  if (op == "=") return a == b;
  if (op == "<>") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  // The parser produces no other binary operator, so what remains is ">=". A new operator needs
  // its own test above this line.
  return a >= b;
}

// Visits the whole tree, both branches of SE included, so it may list variables that a given
// evaluation never reads.
void Coletar(const No& n, std::vector<String>& out) {
  if (n.tipo == No::Variavel) {
    bool visto = false;
    for (const String& v : out) visto = visto || v == n.nome;
    if (!visto) out.push_back(n.nome);
  }
  for (const auto& c : n.filhos) Coletar(*c, out);
}

}  // namespace

// A blank text is an error here, whereas the module's Executar methods answer 0 for it before
// building a Formula. Parsing happens once, in the constructor, so an existing object holds a
// complete tree unless it has been moved from.
Formula::Formula(const String& texto) : FTexto(texto) {
  if (Trim(texto).empty()) throw Exception("Fórmula inválida: " + texto);
  FRaiz = Parser(FTexto).Tudo();
}
// Defined here and not in the header because destroying the unique_ptr needs the complete type No,
// which the header only declares.
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

double Formula::Avaliar(const Fontes& fontes) const { return regra::Avaliar(*FRaiz, fontes); }

std::vector<String> Formula::Variaveis() const {
  std::vector<String> out;
  Coletar(*FRaiz, out);
  return out;
}

}  // namespace regra

namespace {
const char* const kVariaveisFISItem[] = {"VALORTOTAL", "VALORPRODUTO", "BASECALCULOICMS", "VALORIPI",
                                         "VALORSUBTRIBUT", "VALORDESCONTO", "VLRFRETE", "VLRSEGURO",
                                         "VALORDESPESA", "VLRPEDAGIO"};
}  // namespace

TnDMRegraBaseCalculo::TnDMRegraBaseCalculo(TComponent* owner) : TComponent(owner) {}
TnDMRegraBaseCalculo::~TnDMRegraBaseCalculo() = default;

void TnDMRegraBaseCalculo::RegistrarCTB() { FCtb = true; }
void TnDMRegraBaseCalculo::SetcdsPlano(TnClientDataSet* balances) { FPlano = balances; }

// Unlike the fiscal formulas, the text is parsed anew on every call.
double TnDMRegraBaseCalculo::ExecutarFormulaCTB(const String& formula) {
  if (Trim(formula).empty()) return 0.0;
  if (!FCtb) throw Exception("Modo contábil não registrado no avaliador de fórmulas");
  const regra::Formula f(formula);
  regra::Formula::Fontes fontes;
  // Locate moves the balances cursor to the account's row, so a caller walking that cursor cannot
  // count on its position afterwards. With no cursor set, each account is 0.
  fontes.Ctb = [this](const String& conta) {
    if (!FPlano) return 0.0;
    if (!FPlano->Locate("ContaCtb", {Variant(Trim(conta))})) return 0.0;
    TField* saldo = FPlano->FieldByName("SaldoAtual");
    return saldo->IsNull() ? 0.0 : saldo->AsFloat();
  };
  return f.Avaliar(fontes);
}

// RegistrarFIS builds its columns from this list too, so a name added here becomes a known
// variable as well as one that callers set to zero.
const std::vector<String>& TnDMRegraBaseCalculo::VariaveisFISZeradas() {
  static const std::vector<String> v = {"VALORICMS",        "ALIQICMS",       "BASECALCULOIPI",   "ALIQIPI",
                                        "BASECALCULOSUBTRIBUT", "ALIQSUBTRIBUT", "VALORISENTASICMS", "VALOROUTRASICMS",
                                        "VALORISENTASIPI",  "VALOROUTRASIPI", "BASECALCULOPISCOFINS", "VALORPIS",
                                        "VALORCOFINS",      "ABATNAOTRIB",    "QUANTIDADE",       "VALORUNITARIO",
                                        "VALORCONTABIL"};
  return v;
}

// Registering again replaces the record, so a pointer taken earlier from cdsVariaveisFIS no longer
// holds. The parsed formulas survive, as they refer to variables by name only.
void TnDMRegraBaseCalculo::RegistrarFIS() {
  FVariaveis = std::make_unique<TnClientDataSet>();
  for (const char* nome : kVariaveisFISItem) FVariaveis->FieldDefs().Add(nome, ftFloat);
  for (const String& nome : VariaveisFISZeradas()) FVariaveis->FieldDefs().Add(nome, ftFloat);
  FVariaveis->CreateDataSet();
  FVariaveis->Append();
  // Starting at 0 lets a caller write only the amounts it has; the others read as 0.
  for (int i = 0; i < FVariaveis->FieldCount(); ++i) FVariaveis->Fields(i)->SetAsFloat(0);
  FVariaveis->Post();
}

void TnDMRegraBaseCalculo::UnRegistrarFIS() {
  FVariaveis.reset();
  FFormulas.clear();
}

void TnDMRegraBaseCalculo::RegistrarFields(TnClientDataSet* ds) {
  FCampos = ds;
  // The compiled formulas hold field pointers of the previous cursor, so they cannot outlive its
  // registration. For the same reason the cursor and its fields must stay alive until it is
  // unregistered.
  FCompiladas.clear();
}

void TnDMRegraBaseCalculo::UnRegistrarFields(TnClientDataSet* ds) {
  // Ignoring a cursor that is not the current one keeps a late call from ending a newer
  // registration.
  if (ds != FCampos) return;
  FCampos = nullptr;
  FCompiladas.clear();
}

// Works only in the fields mode; ExecutarFormulaFIS also takes that mode but falls back to the
// variables record.
double TnDMRegraBaseCalculo::ExecutarFormulaFISProd(const String& formula) {
  if (Trim(formula).empty()) return 0.0;
  if (!FCampos) throw Exception("Campos não registrados no avaliador de fórmulas");
  return ExecutarFields(formula);
}

double TnDMRegraBaseCalculo::ExecutarFields(const String& formula) {
  auto it = FCompiladas.find(formula);
  if (it == FCompiladas.end()) {
    Compilada c{regra::Formula(formula), {}};
    // All names are resolved before the entry is stored, so a formula with an unknown name is
    // never kept and raises again on the next call. A name in an SE branch that is not taken must
    // exist too.
    for (const String& nome : c.Formula.Variaveis()) {
      TField* f = FCampos->FindField(nome);
      if (!f) throw Exception("Fórmula inválida: " + formula);
      c.Campos.emplace_back(nome, f);
    }
    it = FCompiladas.emplace(formula, std::move(c)).first;
  }
  const Compilada& c = it->second;
  regra::Formula::Fontes fontes;
  fontes.Variavel = [&c](const String& nome) {
    for (const auto& [n, f] : c.Campos)
      if (n == nome) return f->IsNull() ? 0.0 : f->AsFloat();
    // Not reached in practice: each variable of the formula was bound when it was compiled.
    return 0.0;
  };
  return c.Formula.Avaliar(fontes);
}

double TnDMRegraBaseCalculo::ExecutarFormulaFIS(const String& formula) {
  if (Trim(formula).empty()) return 0.0;
  // A registered cursor takes precedence even when the variables record exists too.
  if (FCampos) return ExecutarFields(formula);
  if (!FVariaveis) throw Exception("Modo fiscal não registrado no avaliador de fórmulas");
  // The key is the exact text, so two spellings that differ only in spaces are parsed and kept
  // separately.
  auto it = FFormulas.find(formula);
  if (it == FFormulas.end()) it = FFormulas.emplace(formula, regra::Formula(formula)).first;
  regra::Formula::Fontes fontes;
  // The field is looked up at each evaluation, which lets a kept formula work on a record created
  // later. An unknown name raises only if its node is evaluated.
  fontes.Variavel = [this](const String& nome) {
    TField* f = FVariaveis->FindField(nome);
    if (!f) throw Exception("Variável desconhecida na fórmula: " + nome);
    return f->IsNull() ? 0.0 : f->AsFloat();
  };
  return it->second.Avaliar(fontes);
}
