// Due dates of a tax: the date the tax's due-date table gives for the assessed period, moved off weekends
// and the holidays of the establishment's holiday table.
#pragma once

#include "host/rtl/SysUtils.h"

namespace Xorbfuncoes_u {

// IMPOSTOVENCIMENTO.DATAVENCIMENTO of (taxCode, variation) for the period that contains refDate (quota 1,
// the only quota the table holds; another quota raises), moved to the next working day, or to the previous
// one when back is true, past Saturdays, Sundays and the dates of FERIADO for holidayTable (0: weekends
// only). 0 when the tax has no due date for that period.
FISHOST_API TDateTime CalcularDataVencimento(int holidayTable, int taxCode, int variation, TDateTime refDate, bool back,
                                             int quota);

// True for Saturday, Sunday and a holiday of the table.
FISHOST_API bool EhDiaNaoUtil(int holidayTable, TDateTime date);

}  // namespace Xorbfuncoes_u
