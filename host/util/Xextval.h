// An amount in Portuguese words, upper case, as requests and receipts write it beside the figures:
// "MIL E DUZENTOS REAIS", "UM REAL E DEZ CENTAVOS", "DOIS MILHÕES DE REAIS".
#pragma once

#include "host/rtl/SysUtils.h"

namespace Xextval {

// The amount rounded to cents, in words, followed by the currency: plural (e.g. "REAIS") for any whole part
// other than one, singular for one; "CENTAVO"/"CENTAVOS" for the cents. An empty singular is taken from the
// plural ("REAIS" gives "REAL"; otherwise the plural without its final S). A whole part of exact millions or
// billions takes "DE" before the currency. A negative amount starts with "MENOS". Up to 999 billions.
FISHOST_API String ValorPorExtenso(double valor, const String& moedaSingular, const String& moedaPlural);

}  // namespace Xextval
