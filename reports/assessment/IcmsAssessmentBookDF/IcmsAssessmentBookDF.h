// The ICMS assessment book of the Federal District (book type 6, second generation): per establishment and
// assessed period, the CFOP movement, the four DF assessment quadros with the adjustment lines under the items
// that total them, the state debits, and the ST and DIFAL/FCP pages of every state involved.
#pragma once

#include <memory>

#include "reports/assessment/common/AssessmentBookLater.h"

class TIcmsAssessmentBookDF : public assessment::TAssessmentBookLater {
 public:
  explicit TIcmsAssessmentBookDF(TnrwReport* rep);
  ~TIcmsAssessmentBookDF() override;
  static String Versao() { return "[versao: 1.1.101.0]"; }

  // The adjustment query (exposed for its tests): branch 4, the ICMS totals, under regimes 2 and 3 only.
  static String MontarSQLAjuste(bool comTotais);
  static String MontarCaseOperacaoTotalizadora();

 protected:
  void CriarModulosLivro() override;
  void LiberarObjetosLivro() override;
  void ConfigurarPeriodoLivro() override;
  void ExecutarDMsLivro() override;
  void GetDMsLivro() override;
  void ImprimirApuracao() override;
  void DepoisDaLinhaQuadro(TnClientDataSet* ds) override;

 private:
  // The adjustment lines of the period.
  struct TMapAjuste {
    TField *OPETOTALIZADORA = nullptr, *CODIGOOPERACAOFIS = nullptr, *DESCROPERACAOFIS = nullptr,
           *CLASSIFOPERACAOFIS = nullptr, *CODIGOAJUSTE = nullptr, *VALORPERACAOFIS = nullptr;
    void Bind(TnClientDataSet* ds);
  };

  void CriarCurAjuste();
  void ImprimirQuadro(TnClientDataSet* ds, const String& titulo);
  void ImprimirAjustes(int codigoOperacao);
  String GetDescricaoAjuste();

  TnDMPowerParam* FDM = nullptr;
  TnClientDataSet *cdsDebito = nullptr, *cdsCredito = nullptr, *cdsApuracao = nullptr, *cdsObrigacao = nullptr,
                  *cdsDebitoEst = nullptr;
  std::unique_ptr<TnClientDataSet> curAjuste;
  bool FAjusteComTotais = false;  // the query of curAjuste has the ICMS totals' branch
  TMapAjuste FMapAjuste;
};
