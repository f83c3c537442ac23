// The ICMS assessment book of PE (book type 6, third generation): per establishment and assessed period, the CFOP
// movement of the module of the establishment's assessment model ("TnFisDPGerarICMSPE" SEF I, or
// "TnFisDPGerarICMSPESEFII" SEF II) with the account of each CFOP, its credit and debit quadros with the other
// operations typed under "Outros Créditos" and "Outros Débitos", "Apuração dos Saldos", "Obrigações" and the
// state debits.
#pragma once

#include <memory>

#include "reports/assessment/common/AssessmentBookThird.h"

class TIcmsAssessmentBookPE : public assessment::TAssessmentBookThird {
 public:
  explicit TIcmsAssessmentBookPE(TnrwReport* rep);
  ~TIcmsAssessmentBookPE() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }

  static String GetSQLOutraOperacao(const String& filtro);

 protected:
  // The module comes with each establishment, by its model.
  void CriarModulosLivro() override;
  void LiberarObjetosLivro() override;
  std::vector<TnClientDataSet**> CursoresLivro() override { return {&cdsObrigacoes, &cdsContrib, &cdsDebitosEst}; }
  void GetDMsLivro() override;
  // An establishment whose option names no model of these modules is warned and left out.
  void ImprimirEstabelecimento() override;
  void ValoresLado(bool entradas) override;
  void LinhaMovimento(const String& cfop, const String& natureza) override;
  void ImprimirDebitoCredito(TnClientDataSet* ds, int tipo) override;
  void ImprimirApuracao() override;
  void ImprimirDebitosEstaduais() override;

 private:
  bool CriarDMApuracao();
  String GetFiltroOutrosCreditos() const;
  String GetFiltroOutrosDebitos() const;
  void CriarCurOutraOperacao(const String& filtro);
  void ImprimirOutrasOperacoes();

  int FTipoApuracao = 0;
  TnClientDataSet *cdsObrigacoes = nullptr, *cdsContrib = nullptr, *cdsDebitosEst = nullptr;
  std::unique_ptr<TnClientDataSet> curOutraOperacaoPE;
};
