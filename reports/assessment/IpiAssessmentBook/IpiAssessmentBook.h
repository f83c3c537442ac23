// The IPI assessment book ("Registro de Apuração do IPI", book type 5): per establishment and assessed IPI
// period, the entries and exits by CFOP from the IPI listing facade, the assessment summary read from TOTALIPI
// with its computed totals, the other debits and credits of the period and the book's observations.
#pragma once

#include <memory>
#include <vector>

#include "reports/assessment/common/AssessmentBook.h"

class TnDMPowerParam;
class TnFisListarMovimentoIPI;

class TIpiAssessmentBook : public assessment::TAssessmentBook {
 public:
  explicit TIpiAssessmentBook(TnrwReport* rep);
  ~TIpiAssessmentBook() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;

 private:
  void CriarModulos() override;
  void LiberarModulos() override;
  void PrepararPassagem() override;
  void ImprimirEstabelecimento() override;
  void ImprimirPeriodo() override;
  void LiberarPassagem() override;

  // Movement by CFOP: no account column and bands that are not wrapped.
  void ListarMovimento(const String& origem) override;
  void LimparParametros() override;
  void ValidarBandaIPI(const String& codigo, const String& descricao, const assessment::TRecTotal& valor);
  void ImprimirBandaIPI(const String& codigo, const String& descricao, const assessment::TRecTotal& valor);

  // Summary from TOTALIPI, renumbered and with the debit and credit totals computed.
  void ListarResumo();
  // Other debits and credits, then the observations, in one frame.
  void ImprimirObservacao();
  void ImprimirOutrasOperacoes(const std::vector<int>& codigos);
  void CriarCurOutrasOperacoes(int codigo);

  bool FImprimiuEstorno = false;
  std::unique_ptr<TStringList> FStrObs;
  double FTotal = 0;
  bool FTemCreditos = false, FTemDebitos = false, FCredito = false, FDebito = false;
  bool FTemCreditosCompl = false, FTemDebitosCompl = false;
  bool FQuebra = true;
  int FSeq = 1;
  TnDMPowerParam* FDMObs = nullptr;
  std::unique_ptr<TnFisListarMovimentoIPI> FGerarMovimentoIPI;
  std::unique_ptr<TnClientDataSet> curTotalIPI;
  std::unique_ptr<TnClientDataSet> curObsEstIPI;
  String FSqlObsEstIPI;
};
