// The Simples Federal statement by month: per company the lines of "TnFisDPGerarSimplesFederal" over a range of
// months of one year, one sheet per month or four months side by side; a title group whose first line is zero is
// left out, and under the titles 15, 35 and 45 the zeros print as blanks when the title's own value is zero.
#pragma once

#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

class TSimplesStatement : public TnrwBaseDll {
 public:
  explicit TSimplesStatement(TnrwReport* rep);
  ~TSimplesStatement() override;
  static String Versao() { return "[versao: 1.1.19.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  void DoAfterSection(TObject* Sender, int Section);
  void ImprimirCabecalhoMeses();

 private:
  bool EhLinhaTitulo() const;
  bool ExibirValorZerado(TDateTime mes, bool atual) const;
  bool PularGrupoZerado(const TDateTime* mes);
  void ImprimirFichas();
  void ImprimirMeses();
  void Negrito(std::initializer_list<const char*> rotulos, bool negrito);

  int FIntervalo = 0;
  std::vector<String> FIntervaloDatas;
  bool FImpFichaIndiv = false;
  bool FDetalharItems = false;
  bool FZerado = true;  // Z: the zeros print as "0,00"
  TDateTime FCompetIni, FCompetFim;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TnClientDataSet* cdsDados = nullptr;
  std::unique_ptr<TnClientDataSet> FCopia;
};
