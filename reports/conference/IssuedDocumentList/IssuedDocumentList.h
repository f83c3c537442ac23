// The issued document list: per establishment, the numbers it issued in a period (exits, the coupons cancelled
// within CF-e exits, entries it issued itself) grouped by species, series and subseries, and for each group with
// a gap its span and the numbers missing from it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reports/conference/common/Conference.h"

class TIssuedDocumentList : public listings::TListing {
 public:
  explicit TIssuedDocumentList(TnrwReport* rep);
  ~TIssuedDocumentList() override;
  static String Versao() { return "[versao: 1.1.18.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  // A run of missing numbers, both ends included.
  struct Faixa {
    int64_t De, Ate;
  };

 protected:
  void ReleaseRun() override;
  void DoAfterSection(TObject* Sender, int Section) override;

 private:
  void ValidarParametros();
  String GetSqlNotas() const;
  bool ImprimirNotas();
  void ImprimirGrupo(std::vector<Faixa>& faltas, int64_t primeiro, int64_t ultimo);
  void ImprimirPedaco(const String& pedaco);
  void linhaBranco();

  std::unique_ptr<TnClientDataSet> curNotas;
  TDateTime FDataInicial, FDataFinal;
  int64_t FNumeroDocIni = 0, FNumeroDocFim = 0;
  String FEspecie, FSerie, FSubserie;
  bool FPrimeiroGrupo = true;
};
