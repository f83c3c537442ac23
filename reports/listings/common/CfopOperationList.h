// The CFOP complement and rule lists: per establishment, each CFOP with the fiscal operations one table attaches
// to it and the third column of that table. The two plug-ins differ in the table, that column and how its value
// prints.
#pragma once

#include <memory>

#include "reports/listings/common/Listing.h"

namespace listings {

struct CfopOperationTable {
  const char* Table;   // "CFOPCOMPL"
  const char* Alias;   // "CC"
  const char* Column;  // the third column: "CODIGOTABCTBFIS"
};

class TCfopOperationList : public TListing {
 public:
  TCfopOperationList(TnrwReport* rep, CfopOperationTable table);
  ~TCfopOperationList() override;
  void ImprimirInterno() override;

 protected:
  // Before the first line of an establishment with lines.
  virtual void AntesDasLinhas() {}
  // Sets the layout value of the third column from its text.
  virtual void TerceiraColuna(const String& text) = 0;
  void ReleaseRun() override;

 private:
  bool ImprimirEstab();
  void Carregar();

  CfopOperationTable FTable;
  String FFiltros;
  DescriptionFilter FDescricao;
  std::unique_ptr<TnClientDataSet> curOperacoes;
  int ixDescrCFOP = -1, ixCodigoCFOP = -1, ixCodigoOperacaoFis = -1, ixDescrOperacaoFis = -1, ixTerceira = -1;
};

}  // namespace listings
