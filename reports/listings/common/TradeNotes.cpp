/*
 * Words the balance and history lines of trade notes for customers or suppliers, and creates the
 * calculation module by class name. The text functions depend on their arguments alone.
 */
#include "reports/listings/common/TradeNotes.h"

#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace listings::tradenotes {

String TextoSaldo(LinhaSaldo linha, bool clientes) {
  switch (linha) {
    case LinhaSaldo::SaldoAnterior:
      return "(+) Saldo Anterior";
    case LinhaSaldo::Duplicatas:
      return clientes ? "(+) Duplicatas a Receber" : "(+) Duplicatas a Pagar";
    case LinhaSaldo::Recebimentos:
      return clientes ? "(-) Recebimentos" : "(-) Pagamentos ";
    case LinhaSaldo::Descontos:
      return clientes ? "(-) Descontos Concedidos" : "(-) Descontos Obtidos";
    // The closing balance reads the same for both sides and takes the return after the switch.
    case LinhaSaldo::SaldoDevedor:
      break;
  }
  return "(=) Saldo Devedor";
}

String Historico(int tipo, bool clientes, const String& numero) {
  // An unknown kind leaves the prefix null and yields an empty text. Kind 2 for a supplier with "
  // 123 " gives "Pagamento Duplicata ref. 123".
  const char* prefixo = tipo == kParcela     ? (clientes ? "Duplicata a Receber " : "Duplicata a Pagar ")
                        : tipo == kPagamento ? (clientes ? "Recebimento Duplicata " : "Pagamento Duplicata ")
                        : tipo == kDesconto
                            ? (clientes ? "Desconto Concedido Duplicata " : "Desconto Obtido Duplicata ")
                            : nullptr;
  return prefixo ? String(prefixo) + "ref. " + Trim(numero) : String();
}

TnDMPowerParam* CriarModulo(const String& classe) {
  TComponent* c = Nutilform::CriarDMNovo(classe, nullptr);
  auto* m = dynamic_cast<TnDMPowerParam*>(c);
  if (!m) {
    // The component is destroyed before the throw because the caller never receives a pointer to
    // free.
    Nutilform::DestruirDMDefinitivo(c);
    throw Exception("Módulo " + classe + " não é um módulo de cálculo");
  }
  return m;
}

}  // namespace listings::tradenotes
