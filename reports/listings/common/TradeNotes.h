// What the trade-note reports share: whose notes a run lists (one rule for columns, balances and texts: 2 the
// customers, any other value the suppliers), the kinds of the parcel rows and the lines of a balance block.
#pragma once

#include "host/rtl/SysUtils.h"

class TnDMPowerParam;

namespace listings::tradenotes {

// TIPO of the modules' parcel rows.
constexpr int kParcela = 1, kPagamento = 2, kDesconto = 3;

inline bool Clientes(int tipoPessoa) { return tipoPessoa == 2; }

enum class LinhaSaldo { SaldoAnterior, Duplicatas, Recebimentos, Descontos, SaldoDevedor };
// "(+) Saldo Anterior", "(+) Duplicatas a Receber" / "a Pagar", "(-) Recebimentos" / "(-) Pagamentos ",
// "(-) Descontos Concedidos" / "Obtidos", "(=) Saldo Devedor".
String TextoSaldo(LinhaSaldo linha, bool clientes);

// A parcel row's history: "Duplicata a Receber ref. 123/A", "Pagamento Duplicata ref. 123"...; "" for another kind.
String Historico(int tipo, bool clientes, const String& numero);

// A new trade-note module of that class (the caller frees it); raises when the class is not a calculation module.
TnDMPowerParam* CriarModulo(const String& classe);

}  // namespace listings::tradenotes
