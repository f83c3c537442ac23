// The ICMS assessment book of Rio Grande do Sul (book type 6): per establishment and assessed period under
// the normal regime, the entries and exits by CFOP paged as asked, the credit, debit and balance summaries,
// the annex of the amounts to pay per due date, the observations and the ST and DIFAL/FCP blocks.
#pragma once

#include <memory>
#include <vector>

#include "reports/assessment/common/AssessmentBook.h"

class TnDMPowerParam;

class TIcmsAssessmentBookRS : public assessment::TAssessmentBook {
 public:
  explicit TIcmsAssessmentBookRS(TnrwReport* rep);
  ~TIcmsAssessmentBookRS() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 protected:
  void DoAfterSection(TObject* Sender, int Section) override;
  void ListarMovimento(const String& origem) override;
  void ImprimirSubstituicaoTributaria(TnDMPowerParam* st, const String& uf) override;

 private:
  // One row of the annex of the period.
  struct LinhaAnexo {
    int Seq = 0;
    int Codigo = 0;
    String Texto;
    double Valor = 0;
  };

  void LerParametrosRS();
  void CriarModulos();
  void LiberarModulos();
  void LiberarPassagem();
  void ImprimirEstabelecimento();
  void ImprimirPeriodosRS();
  void ImprimirPeriodo() override;

  void CriarCurOpcaoICMS();
  int BuscarRegimeApuracao();
  void ListarResumo(int primeiro, int ultimo, bool novaPagina);

  void CriarCurAnexoX();
  void ImprimirAnexoX();
  std::vector<LinhaAnexo> LinhasAnexoDoPeriodo();
  TDateTime CalcularVencimentoICMS();
  bool ValidarSubTribut();
  double BuscarValorSubTribut(int codigo);
  void ImprimirSubTributEDifalFCP();

  int FImpMovimento = 0;
  bool FExVlrAdicionado = true;
  bool FImpLinha = true;
  bool FImpCab = false;
  bool FImpSemMov = true;

  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  TnDMPowerParam* FDMSubstTrib = nullptr;
  TnDMPowerParam* FDMDifalFCP = nullptr;
  TnDMPowerParam* FDMTotalICMS = nullptr;

  std::unique_ptr<TnClientDataSet> curOpcaoICMS;
  std::unique_ptr<TnClientDataSet> curAnexoX;
};
