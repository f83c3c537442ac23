// The ICMS assessment book of Espírito Santo (book type 6, second generation): per establishment and assessed
// period, the CFOP movement of the stored totals as lines without descriptions closed by a "SUB TOTAIS" block, the
// items of "TnFisDPGerarICMSES" titled by their code ranges in an auxiliary and a sums column with the other
// operations under their lines, the module's ICMS to pay and the ST and DIFAL/FCP pages.
#pragma once

#include "reports/assessment/common/AssessmentBookTotalCFOP.h"

class TIcmsAssessmentBookES : public assessment::TAssessmentBookTotalCFOP {
 public:
  explicit TIcmsAssessmentBookES(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.118.0]"; }
  String GetSQLCFOP() const override;
  String GetSQLMovimento() const override;
  String GetSQLOutraOperacao() override;

 protected:
  void GetDMsLivro() override;
  // Only with entries and exits on the same pages; with separate pages each list announces its own emptiness.
  void VerificarPeriodoSemMovimento() override;
  void ListarEntradas() override;
  void ListarSaidas() override;
  void LimparParametros() override;
  void ImprimirApuracao() override;

 private:
  // The group totals of a list, every line whatever its amounts.
  void ImprimirSubTotais(bool entradas);
  // The quadros: "DÉBITO DO IMPOSTO", "CRÉDITO DO IMPOSTO" and "APURAÇÃO DO SALDO" before the first item of their
  // ranges, an item of no range under the last title.
  void ImprimirQuadro();
  // The line that says the other side has no movement, and a rule.
  void ImprimirSemMovimentoDoOutroLado(const char* texto);

  TnClientDataSet* cdsICMSRecolher = nullptr;
};
