// A company's exits of a period for one tax totalled by client (and establishment), each total line with the
// accounting value and the credit it transfers at the rate the user enters.
#pragma once

#include "reports/totals/common/TotaisPorChave.h"

class TCreditTransfer : public totais::TotaisPorChave {
 public:
  explicit TCreditTransfer(TnrwReport* rep) : TotaisPorChave(rep) {}
  static String Versao() { return "[versao: 1.1.22.0]"; }

 protected:
  const char* CodigoChave() const override { return "5"; }
  const char* CampoChave() const override { return "CODIGOPESSOA"; }
  void ParametrosChave(TnpqPowerParam* p) override;
  void LerParametrosChave() override;
  String Movimentos() const override { return "2"; }
  void CursoresChave(TnDMPowerParam& dm) override;
  void LegendasChave(bool grupo) override;
  std::vector<const char*> FiltroImpostos() const override { return {"ORIGEM", "CODIGOPESSOA", "CODIGOESTAB"}; }
  String MontarIndiceImposto() const override;
  void ConfigurarLabelsChave() override;
  void TituloMovimento() override { FDescPessoa = "Cliente: "; }
  String LegendaSubTotal() const override { return "Total " + FDescrSubTotal; }
  void EscreverTotal(const totais::TRecTotal& total) override;

 private:
  // The client's name; in document detail, unless only the name is asked for, with its registrations.
  String DescrPessoa(const String& codigo, bool somenteNome) const;

  TnClientDataSet* cdsPessoa = nullptr;  // the module's
  double FAliquota = 0;
  String FDescPessoa, FDescrQuebraTotal;
};
