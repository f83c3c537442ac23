// Interest and fine of a late SP ICMS payment (GARE), over the monthly rates the office keeps in
// TAXAJUROSGARE (MESREFERENCIA the first day of the month, PERCENTUAL the month's rate in percent).
//
// The rules, written down here because no law text travels with the data:
// - paid on or before the due date: no interest, no fine;
// - fine: 0.33 % of the amount per calendar day after the due date, at most 20 %;
// - interest: the sum of the monthly rates of the months after the due month and before the payment month,
//   plus 1 % for the payment month (a payment late within the due month pays that 1 % alone);
// - both rounded to cents, half away from zero.
// A missing monthly rate or a date left empty (the zero date) raises, naming what is missing.
#pragma once

#include "host/rtl/SysUtils.h"

struct TGareSPAcrescimos {
  double Juros = 0;
  double Multa = 0;
};

class FISHOST_API TCalculadoraGareSP {
 public:
  static TGareSPAcrescimos Calcular(double valorDebito, TDateTime vencimento, TDateTime pagamento);
};
