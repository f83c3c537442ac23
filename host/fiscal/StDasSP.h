// The SP tax-substitution statement of Simples Nacional companies (ST-DAS): the queries of its three month grids,
// shared by the statement and by the worksheet export, so that the file holds the figures the grids print.
// A: the complements 17105 and 17130 of the entries by supplier state; B: the ST paid to SP on entries (11471)
// and the GNRE in favour of SP, added up by month; C: the ST debit, exits (11402) less entries (11404, 11407) less
// the credit balance the previous month left (1014), never below zero.
#pragma once

#include <array>
#include <vector>

#include "host/rtl/Variant.h"

namespace stdassp {

// "17105, 17130": the operation codes of grid A as one text.
FISHOST_API String CodigosComplemento();
// The queries; their values are company, establishment and year (ValoresConsulta). A: state, COMPETENCIA, VALOR;
// B: COMPETENCIA and VALOR, one row per part and month; C: COMPETENCIA, ANO, VALORSAIDAS, VALORENTRADAS,
// CREDITOANTERIOR, VALORDEBITO.
FISHOST_API String SqlGradeA();
FISHOST_API String SqlGradeB();
FISHOST_API String SqlGradeC();
FISHOST_API Variant ValoresConsulta(int empresa, int estab, int ano);

FISHOST_API extern const char* const kTituloB;
FISHOST_API extern const char* const kTituloC;

// The worksheet: grid A's rows by state and its "Total", then grids B and C; a grid without data has no rows.
struct Linha {
  String Grade;  // "A", "B", "C"
  String Titulo;  // the state, "Total", or the grid's title
  std::array<double, 12> Meses{};
};
FISHOST_API std::vector<Linha> Planilha(int empresa, int estab, int ano);

}  // namespace stdassp
