// The LALUR accounting rule list: per company the fiscal operations of the Lucro Real fichas in the order of the
// form version of the calendar year, each with the rule the company configured for its value columns, under the
// ficha's heading. The ficha chosen on the panel rewrites the value-column choices.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

class TLalurAccountingRuleList : public TnrwBaseDll {
 public:
  explicit TLalurAccountingRuleList(TnrwReport* rep) : TnrwBaseDll(rep) {}
  ~TLalurAccountingRuleList() override;
  static String Versao() { return "[versao: 1.1.37.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

  // The caption of a value-column code ("" for any other).
  static String TituloColuna(int tipo);
  // The ficha's heading ("" for a number outside the forms).
  static String TituloFicha(int ficha);

 private:
  void ImprimirFicha(int ficha);
  void Limpar();

  bool FImpCabecalho = false;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TDateTime FAnoCalendario;
  String FVersaoValidador;
};
