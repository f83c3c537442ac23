// The ICMS tax-substitution statement over a range of months of one year: per establishment and destination state
// (a page each, numbered from 01), the items of "TnFisDPGerarSubTribut" with one amount per period column, the
// amounts right-aligned four to a line and the description column as wide as the empty slots leave it.
#pragma once

#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnDMPowerParam;

class TIcmsTaxSubstitutionStatement : public TnrwBaseDll {
 public:
  explicit TIcmsTaxSubstitutionStatement(TnrwReport* rep);
  ~TIcmsTaxSubstitutionStatement() override;
  static String Versao() { return "[versao: 1.1.20.0]"; }
  void ImprimirInterno() override;
  void DoAfterSection(TObject* Sender, int Section);
  void ImprimirSubstituicaoTributaria();
  void ImprimeCabecalho();
  void CriarCurEstado();

 private:
  struct TColunaPeriodo {
    String ACampo;
    String ADisplay;
  };
  bool IgnorarRegistro() const;
  void LimparLinha(const char* prefixo);
  void Liberar();

  std::vector<TColunaPeriodo> FPeriodos;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TDateTime FCompetIni;
  TDateTime FCompetFim;
  int FCodigoEstab = 0;
  int FCodigoEmpresa = 0;
  TnClientDataSet* curEstado = nullptr;
  TnClientDataSet* cdsSubstTrib = nullptr;
  TnDMPowerParam* FDM = nullptr;
};
