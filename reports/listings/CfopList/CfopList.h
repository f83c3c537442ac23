// The CFOP register listing: the main data set holds one row per CFOP of each establishment with its settings.
// The short template ("pCompleto" 2) prints a line per CFOP saying whether it has complementary operations; the
// complete one prints per CFOP the grid of its taxes, the exclusion of the value added and its complementary
// operations.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnClientDataSet;

class TCfopList : public TnrwBaseDll {
 public:
  explicit TCfopList(TnrwReport* rep);
  ~TCfopList() override;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;

  // The column heading after each page header: section 8 in the short template, 14 in the complete one.
  void DoAdd(TObject* Sender, int Section);
  // "pRegraBase" := label + the column's text (the reason for a code of ExvalorAdicional); false, and
  // "pRegraBase" empty, for a null column or the code 0.
  bool ExisteValor(const String& campo, const String& rotulo);
  // "pCol<n>" := label + "Sim"/"Não" of the flag column, with the rate " (0,00)" after a "Sim" when it has one.
  void ExibirImposto(const String& _ACampo, const String& _ARotulo, const String& _AAliq, int _ACol);

 private:
  void ImprimirCompleto(int cfop);
  void CarregarComplementos(int empresa, int estab);

  int FTipo = 0;
  std::unique_ptr<TnClientDataSet> curCompl;
};
