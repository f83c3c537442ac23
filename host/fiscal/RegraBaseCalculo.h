// TnDMRegraBaseCalculo: the user formulas of the declarations, one small expression language over numbers and
// named values: + - * / with the usual precedence, parentheses, unary minus, comparisons (= <> < <= > >=, true
// is 1), SE(condition; then; else) and CTB('account'). Division by zero gives 0. Variables are case-insensitive.
// The parser knows nothing of where values come from: a mode supplies the variables and the functions (CTB: the
// current balance of an account of the balances cursor); a formula that does not parse raises
// "Fórmula inválida: <text>", a variable the mode does not know "Variável desconhecida na fórmula: <name>".
#pragma once

#include <functional>
#include <memory>

#include "host/rtl/Classes.h"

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

 private:
  bool FCtb = false;
  TnClientDataSet* FPlano = nullptr;
};
