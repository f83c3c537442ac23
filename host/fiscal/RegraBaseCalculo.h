// TnDMRegraBaseCalculo: the user formulas of the declarations, one small expression language over numbers and
// named values: + - * / with the usual precedence, parentheses, unary minus, comparisons (= <> < <= > >=, true
// is 1), SE(condition; then; else) and CTB('account'). Division by zero gives 0. Variables are case-insensitive.
// The parser knows nothing of where values come from: a mode supplies the variables and the functions (CTB: the
// current balance of an account of the balances cursor; FIS: the amounts of a document's item, written by the
// caller into the variables record before each evaluation); a formula that does not parse raises
// "Fórmula inválida: <text>", a variable the mode does not know "Variável desconhecida na fórmula: <name>".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host/rtl/Classes.h"

class TField;

class TnClientDataSet;

namespace regra {

struct No;

// A parsed formula, evaluated any number of times against the values of a source.
class FISHOST_API Formula {
 public:
  explicit Formula(const String& texto);
  ~Formula();
  Formula(Formula&&) noexcept;
  Formula& operator=(Formula&&) noexcept;

  struct Fontes {
    // The value of a variable (upper-cased name); nullptr: no variable is known.
    std::function<double(const String& nome)> Variavel;
    // CTB('account'); nullptr: the function is not available.
    std::function<double(const String& conta)> Ctb;
  };
  double Avaliar(const Fontes& fontes) const;
  // The variables the formula reads (upper-cased, in order of first appearance).
  std::vector<String> Variaveis() const;

 private:
  String FTexto;
  std::unique_ptr<No> FRaiz;
};

}  // namespace regra

class FISHOST_API TnDMRegraBaseCalculo : public TComponent {
 public:
  explicit TnDMRegraBaseCalculo(TComponent* owner = nullptr);
  ~TnDMRegraBaseCalculo() override;
  // The accounting mode: CTB('account') reads SaldoAtual of the account's row (column ContaCtb) in the balances
  // cursor given to SetcdsPlano; an account without a row is 0.
  void RegistrarCTB();
  void SetcdsPlano(TnClientDataSet* balances);  // borrowed
  // The value of the formula; an empty formula is 0.
  double ExecutarFormulaCTB(const String& formula);

  // The fiscal mode: the variables of an item, one record of float columns, all 0 when registered. The caller
  // puts the record in Edit, writes the item's amounts with SetAsFloat and Posts it before evaluating. Columns:
  // VALORTOTAL and VALORPRODUTO (both the item's total), BASECALCULOICMS, VALORIPI, VALORSUBTRIBUT,
  // VALORDESCONTO, VLRFRETE, VLRSEGURO, VALORDESPESA, VLRPEDAGIO, and the seventeen of VariaveisFISZeradas.
  void RegistrarFIS();
  void UnRegistrarFIS();
  TnClientDataSet* cdsVariaveisFIS() const { return FVariaveis.get(); }  // nullptr unless registered
  // The variables a caller without those amounts writes 0 into.
  static const std::vector<String>& VariaveisFISZeradas();
  // The value of the formula over the variables record; an empty formula is 0. A formula's text is parsed once
  // per module and kept.
  double ExecutarFormulaFIS(const String& formula);

  // The fields mode: the columns of the cursor's current row are the variables (case-insensitive, Null reads 0),
  // used by ExecutarFormulaFIS and ExecutarFormulaFISProd instead of the variables record while registered. A name
  // the cursor lacks, like a formula that does not parse, raises "Fórmula inválida: <text>". Each formula is
  // parsed and its names resolved once per registration; evaluating a row reads the bound fields only.
  void RegistrarFields(TnClientDataSet* ds);  // borrowed
  void UnRegistrarFields(TnClientDataSet* ds);
  double ExecutarFormulaFISProd(const String& formula);

 private:
  struct Compilada {
    regra::Formula Formula;
    std::vector<std::pair<String, TField*>> Campos;
  };
  double ExecutarFields(const String& formula);
  TnClientDataSet* FCampos = nullptr;
  std::map<String, Compilada> FCompiladas;
  bool FCtb = false;
  TnClientDataSet* FPlano = nullptr;
  std::unique_ptr<TnClientDataSet> FVariaveis;
  std::map<String, regra::Formula> FFormulas;
};
