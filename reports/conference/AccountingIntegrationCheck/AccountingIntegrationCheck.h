// The accounting integration check: per establishment the accounting postings carried from the fiscal entries of
// one kind (entries, withheld entries or exits) of a period, by the CFOP of their fiscal entry, each CFOP and the
// establishment closed by the account totals on both sides and the difference of each account moved on both.
#pragma once

#include <map>
#include <memory>

#include "reports/conference/common/Conference.h"

class TField;

class TAccountingIntegrationCheck : public listings::TListing {
 public:
  explicit TAccountingIntegrationCheck(TnrwReport* rep);
  ~TAccountingIntegrationCheck() override;
  static String Versao() { return "[versao: 1.1.147.10]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  // The postings query of an origin (1 entries, 2 withheld entries, 3 exits) with its filters.
  static String SqlLancamentos(int origem, const String& filtros);

 protected:
  void ReleaseRun() override;

 private:
  struct Conta {
    String Classif, Descr;
    double Debito = 0, Credito = 0;
  };
  using Totais = std::map<int64_t, Conta>;

  bool ImprimirEstab();
  void BlocoCFOP(Totais& totais);
  void Somar(Totais& totais, int64_t conta, const String& classif, const String& descr, double debito, double credito);
  String Historico(const TField* codigo, const TField* complemento);

  std::unique_ptr<TnClientDataSet> curLCTOCTB, FCurHistorico;
  Totais FCdsTotalCFOP, FCdsTotalGeralCFOP;
  int FOrigem = 1;
  int FCFOP = 0;
  TDateTime FDataInicial, FDataFinal;
  String FFiltros;
};
