// The simplified ICMS assessment book of Rio Grande do Sul (book type 8): for each assessed period under a
// simplified regime, the entries and exits registers printed inline on the book's own sheets, then the
// results of the simplified-regime module (summary, ICMS to pay by due date, overdue own debits).
#pragma once

#include "reports/assessment/common/AssessmentBook.h"

class TnDMPowerParam;
class TnDMReport;

class TIcmsAssessmentBookRSSimplified : public assessment::TAssessmentBook {
 public:
  explicit TIcmsAssessmentBookRSSimplified(TnrwReport* rep);
  ~TIcmsAssessmentBookRSSimplified() override;
  static String Versao() { return "[versao: 1.1.40.9]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 private:
  // What the book reads beyond the family's parameters.
  void LerParametrosSimples();
  // The inline registers and the simplified-regime module, and the terms.
  void CriarModulos() override;
  void LiberarModulos() override;
  void LiberarPassagem() override;
  void InstalarEventosSimples();
  void DoAfterPageSimples(TObject* Sender);
  bool RenovarNumeracao();
  void ImprimirTermoEncerramento();

  void ImprimirEstabelecimento() override;
  void CalcularPeriodoSimples(bool primeiro);
  // One period, the period cursor moved to the next one.
  void ImprimirPeriodo() override;

  // --- Inline registers ---
  TnDMReport* CriarSubRelatorio(const String& nome);
  void ConfigurarParametroLivro(TnDMReport* sub, const String& origem);

  // --- Results of the simplified-regime module ---
  void ImprimirApuracaoICMS();
  void ListarResumo();
  void ListarICMS();
  void ListarFator();
  void AjustarDetalhe1(bool mostrarValores);
  void LinhaVerticalResumo(bool visivel);

  bool FImprimirApuracaoICMS = false;
  bool FImprimiuTermoEncer = false;
  bool FPrimeiroPeriodo = false;
  bool FAberturaPendente = false;  // the establishment's opening term waits for its first printed period
  String FTitulo;

  TnDMPowerParam* FDMICMSRSSimples = nullptr;
  TnDMReport* FDMRepEntrada = nullptr;
  TnDMReport* FDMRepSaida = nullptr;

  // The module's cursors (the module's own).
  TnClientDataSet* cdsICMS = nullptr;
  TnClientDataSet* cdsFator = nullptr;
};
