// The SP tax-substitution statement of Simples Nacional companies: for each SP establishment, three month grids
// of the competence's year (A: complements 17105 and 17130 by supplier state; B: ST paid to SP on interstate
// entries; C: the ST debit of the month), and the panel's "Preencher Planilha" button, which hands the panel's
// company, establishment and competence to the worksheet export and shows its form.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"
#include "host/report/CabecalhoRelatorio.h"

class TnClientDataSet;
class TAction;

class TStDasStatementSP : public TnrwBaseDll {
 public:
  explicit TStDasStatementSP(TnrwReport* rep);
  ~TStDasStatementSP() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DepoisConfigurar(TObject* AParent) override;
  void DoAfterSection(TObject* Sender, int Section);
  void DoPreencherPlanilha(TObject* Sender);

 private:
  void CriarDados(bool comUF);
  void GradeA();
  void GradeB();
  void GradeC();
  void GradeMensal(const String& sql, const char* valor, bool somar, const String& titulo);
  void ImprimirGradeBC(const String& titulo);
  void ValoresMeses(double* totais = nullptr);
  // Prints the row's section; when the pair (section, 2) no longer fit before it, the page ends after it.
  void ImprimirLinha(int secao);

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  int FCodigoEstab = 0;
  int FCodigoEmpresa = 0;
  TDateTime FCompetencia;
  std::unique_ptr<TnClientDataSet> CdsDados;
  TAction* FAction = nullptr;
};
