// The accounting entry conference: per establishment the postings the host's posting generator would make from the
// fiscal movement of a period (nothing is recorded), each with its origin type and document, its accounts and
// history and whether the accounting already holds it; a posting repeated within an establishment is listed once;
// each company closed with its counts and sums.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "reports/conference/common/Conference.h"
#include "reports/conference/common/Postings.h"

class TField;
class TnDMPowerParam;

class TAccountingEntryCheck : public listings::TListing {
 public:
  explicit TAccountingEntryCheck(TnrwReport* rep);
  ~TAccountingEntryCheck() override;
  static String Versao() { return "[versao: 1.1.22.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 protected:
  void ReleaseRun() override;

 private:
  bool VerificarOpcao(const String& codigo) const;
  void CarregarPlanoEspec(int empresa);
  bool Gerar(const String& nomeEstab);
  void ImprimirLancamentos();
  String Historico(const TField* codigo, const String& complemento);
  String DescrConta(const TField* conta) const;

  std::unique_ptr<TnDMPowerParam> FDM;
  std::map<int64_t, String> curPlanoEspec;
  std::unique_ptr<std::map<int, String>> curHistorico;
  std::set<std::vector<String>> curVerifExiste;
  conference::TotaisEmpresa FTotais;
  bool FConferencia = false;
  TDateTime FDataInicial, FDataFinal;
};
