// The walk of the registers' period summaries (by state, by CFOP, by operation): the rows of a totals cursor
// dated in the period, summed while their key stays the same.
#pragma once

#include <functional>
#include <vector>

#include "host/rtl/Variant.h"

class TnClientDataSet;

namespace RegistersCommon {

// "DataLctoFis >= <first> and DataLctoFis <= <last>", the dates as filter literals.
String FiltroPeriodo(TDateTime inicio, TDateTime fim);

// The class of a CFOP code: its first digit (1 in the state, 2 other states, 3 abroad for entries; 5, 6, 7
// for exits).
int ClasseCFOP(int codigo);

// Walks the cursor from its first row in its current order, summing the amount columns while the key columns
// keep their values. At the last row of each key, with the cursor still on it, calls fim with the sums (in the
// order of the amount columns) and the key values of the next row (empty after the last row).
using FimChave = std::function<void(const std::vector<double>& somas, const std::vector<Variant>& proxima)>;
void PercorrerPorChave(TnClientDataSet& cursor, const std::vector<String>& chaves, const std::vector<String>& valores,
                       const FimChave& fim);

}  // namespace RegistersCommon
