// The annex printer: heading from the display labels, the lines, the sums.
#include "reports/statements/common/AnnexPrinter.h"

#include "host/data/ClientDataSet.h"

namespace statements {

// Prints one cursor as a table through a single section: the same output values are filled with
// headings, then with each row, then with the totals, and the section is printed after every
// refill. Column order ties everything together, since the fields, second fields and sums share
// the index of colunas.
void ImprimirAnexo(TnrwBaseDll& dll, TnClientDataSet* ds, int secao, const std::vector<ColunaAnexo>& colunas,
                   const std::function<void()>& titulo) {
  if (!ds || ds->IsEmpty()) return;
  std::vector<TField*> campos, campos2;
  for (const ColunaAnexo& c : colunas) {
    campos.push_back(ds->FieldByName(c.Campo));
    campos2.push_back(c.Campo2 ? ds->FieldByName(c.Campo2) : nullptr);
  }
  if (titulo) titulo();
  for (size_t i = 0; i < colunas.size(); ++i)
    dll.RepParam(colunas[i].Saida, colunas[i].Cabecalho ? String(colunas[i].Cabecalho) : campos[i]->DisplayLabel());
  dll.RepPrintSection(secao);
  std::vector<double> somas(colunas.size(), 0.0);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    for (size_t i = 0; i < colunas.size(); ++i) {
      if (colunas[i].Soma) {
        // A null amount prints and adds as zero, so amounts of 10, null and 5 leave 15 for the
        // last line.
        const double v = campos[i]->IsNull() ? 0.0 : campos[i]->AsFloat();
        somas[i] += v;
        dll.RepParam(colunas[i].Saida, FormatFloat("#,##0.00", v));
      } else {
        dll.RepParam(colunas[i].Saida,
                     campos[i]->AsString() + (campos2[i] ? " - " + campos2[i]->AsString() : String()));
      }
    }
    dll.RepPrintSection(secao);
  }
  for (size_t i = 0; i < colunas.size(); ++i)
    dll.RepParam(colunas[i].Saida,
                 colunas[i].Soma ? FormatFloat("#,##0.00", somas[i]) : String(i == 0 ? "TOTAL:" : ""));
  dll.RepPrintSection(secao);
}

}  // namespace statements
