// The annex tables of a statement whose provider labels its columns: a title, a heading line of the columns'
// display labels, one line per row and a "TOTAL:" line with the sums of the amount columns, all in one section.
#pragma once

#include <functional>
#include <vector>

#include "host/report/BaseDll.h"

namespace statements {

// A value of the annex's section and what it shows.
struct ColunaAnexo {
  const char* Saida;                // the layout value
  const char* Campo;                // the cursor column
  bool Soma = false;                // an amount: "#,##0.00", summed into the TOTAL: line
  const char* Cabecalho = nullptr;  // a literal heading instead of the column's display label
  const char* Campo2 = nullptr;     // a second column the line joins with " - " (a code and its description)
};

// Walks the cursor from its first row and prints its lines in the section, after the title (called first) and the
// heading; nothing at all for an empty cursor. The first value of the TOTAL: line is "TOTAL:", the other text
// values are empty.
void ImprimirAnexo(TnrwBaseDll& dll, TnClientDataSet* ds, int secao, const std::vector<ColunaAnexo>& colunas,
                   const std::function<void()>& titulo);

}  // namespace statements
