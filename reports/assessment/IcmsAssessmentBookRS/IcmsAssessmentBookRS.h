// The ICMS assessment book of Rio Grande do Sul (book type 6): per establishment and assessed period under
// the normal regime, the entries and exits by CFOP paged as asked, the credit, debit and balance summaries,
// the annex of the amounts to pay per due date, the observations and the ST and DIFAL/FCP blocks.
#pragma once

#include <memory>
#include <vector>

#include "reports/assessment/common/AssessmentBookICMS.h"

class TnDMPowerParam;

class TIcmsAssessmentBookRS : public assessment::TAssessmentBookICMS {
 public:
  explicit TIcmsAssessmentBookRS(TnrwReport* rep);
  ~TIcmsAssessmentBookRS() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 protected:
  void DoAfterSection(TObject* Sender, int Section) override;
  void ListarMovimento(const String& origem) override;
  assessment::TRecTotal LerLinhaMovimento(bool entradas) override;
  String ContaDaBanda(const String& cfop, const String& contaDaLinha) override;
  void ImprimirSubstituicaoTributaria(TnDMPowerParam* st, const String& uf) override;

 private:
  // One row of the annex of the period.
  struct LinhaAnexo {
    int Seq = 0;
    int Codigo = 0;
    String Texto;
    double Valor = 0;
  };

  void CriarModulos() override;
  void LiberarPassagem() override;
  void AbrirCursoresEstabelecimento() override;
  // Only a period under the normal regime prints; any other is passed over with a warning.
  bool PeriodoImprimivel() override;
  void ImprimirPeriodo() override;

  void ListarResumo(int primeiro, int ultimo, bool novaPagina);

  void CriarCurAnexoX();
  void ImprimirAnexoX();
  std::vector<LinhaAnexo> LinhasAnexoDoPeriodo();
  TDateTime CalcularVencimentoICMS();
  bool ValidarSubTribut();
  double BuscarValorSubTribut(int codigo);
  void ImprimirSubTributEDifalFCP();

  bool FExVlrAdicionado = true;
  bool FImpSemMov = true;

  std::unique_ptr<TnClientDataSet> curAnexoX;
};
