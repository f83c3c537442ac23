// The walk of the register listings over their main data set.
#include "reports/listings/common/RegisterList.h"

#include "host/data/ClientDataSet.h"
#include "reports/listings/common/Listing.h"

namespace listings {

// Walks the main data set once, in its own order, and prints a section for each row the
// description filter accepts. The constructor stores both name pointers without copying the text,
// so the strings must outlive the object, as literals do.
TRegisterList::TRegisterList(TnrwReport* rep, const char* filterParam, const char* descriptionColumn)
    : TnrwBaseDll(rep), FFilterParam(filterParam), FDescriptionColumn(descriptionColumn) {}

void TRegisterList::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  const int total = main->RecordCount();
  const DescriptionFilter filtro(RepParam(FFilterParam));
  const TField* descricao = FDescriptionColumn ? main->FieldByName(FDescriptionColumn) : main->Fields(1);
  int feitos = 0;
  for (; !main->Eof(); main->Next()) {
    if (filtro.Matches(descricao->AsString())) RepPrintSection(8);
    // Filtered rows count as well, so the progress can reach total.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

}  // namespace listings
