// The product register listing over the main data set.
#include "reports/listings/ProductList/ProductList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {
// Prints one line per product and compares each row with the one before to decide which headings
// come next. DoAdd, bound to the report's section event for the length of the run, adds the
// establishment's heading after section 1, so ImprimirInterno prints that heading itself only when
// the establishment changes within a page.
constexpr int kEstab = 8, kTitulos = 9, kProduto = 10;
}  // namespace

void TProductList::DoAdd(TObject*, int Section) {
  if (Section == 1) RepPrintSection(kEstab);
}

void TProductList::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  const int total = main->RecordCount();
  Rep()->OnAfterSection.Bind(this, &TProductList::DoAdd);
  // Unbinds DoAdd on every way out, an exception included, so the report keeps no handler to this
  // object.
  struct Limpeza {
    TnrwReport* rep;
    ~Limpeza() { rep->OnAfterSection.Clear(); }
  } limpeza{Rep()};
  const TField* empresa = main->FieldByName("CodigoEmpresa");
  const TField* estab = main->FieldByName("CodigoEstab");
  RepPrintSection(kTitulos);
  int feitos = 0;
  while (!main->Eof()) {
    RepPrintSection(kProduto);
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    // Copied before Next, because the field objects then read the new row.
    const int empresaAnterior = empresa->AsInteger(), estabAnterior = estab->AsInteger();
    main->Next();
    if (main->Eof()) break;
    if (empresa->AsInteger() != empresaAnterior) {
      // A new company always starts a page, continuous print or not.
      Rep()->SetCSLIsPageEnd(true);
      // No kEstab here: DoAdd prints it under the new page's header.
      RepPrintSection(kTitulos);
    } else if (estab->AsInteger() != estabAnterior) {
      RepPrintSection(kEstab);
      RepPrintSection(kTitulos);
    }
  }
}

FISREP_REPORT_CLASS(TProductList)
