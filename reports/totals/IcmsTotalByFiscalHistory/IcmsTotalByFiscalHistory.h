// The ICMS of the fiscal entries of a period totalled by fiscal history, per company, entries and exits apart and,
// with several establishments, per establishment: beside the five ICMS amounts the ICMS of tax substitution and
// the value excluded from the value added, a key's ICMS and ST on one line; the lines of special operations left out.
#pragma once

#include "reports/totals/common/TotaisPorChave.h"

class TIcmsTotalByFiscalHistory : public totais::TotaisPorChave {
 public:
  explicit TIcmsTotalByFiscalHistory(TnrwReport* rep) : TotaisPorChave(rep) {}
  static String Versao() { return "[versao: 1.1.22.0]"; }

  // The seven amounts of a line of this report.
  struct TRecTotal {
    double ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, IsentasImposto = 0, OutrasImposto = 0,
           ValorSubTribut = 0, ValorExValorAdicional = 0;
  };

 protected:
  const char* CodigoChave() const override { return "6"; }
  const char* CampoChave() const override { return "CODIGOHISTFIS"; }
  bool ExigeTipoImposto() const override { return false; }
  void ParametrosChave(TnpqPowerParam* p) override;
  void CursoresChave(TnDMPowerParam& dm) override;
  void LegendasChave(bool) override {}
  std::vector<const char*> FiltroImpostos() const override { return {"ORIGEM", "CODIGOHISTFIS", "CODIGOESTAB"}; }
  String MontarIndiceTotal() const override;
  String MontarIndiceImposto() const override;
  void ConfigurarLabelsChave() override;
  void TituloMovimento() override;
  int CalcularRecuo(int nivel) const override;
  void ImprimirModelo1() override;
  void ImprimirModelo2() override;

 private:
  // The row's amounts, and those of the ST row of the same key that follows it (the cursor left on it).
  void LerTotalImposto(TRecTotal& total);
  static void AcumularTotal(TRecTotal& destino, const TRecTotal& origem);
  String DescricaoHistorico(const String& codigo) const;
  String TextoHistorico() const;
  void ImprimirGrupo();
  void ImprimirSubGrupo();
  void ImprimirDocumentosHistorico();
  void ImprimirTotal7(const TRecTotal& t, const String& legenda, int nivel);
  void FimGrupo();
  void FimMovimento();

  TnClientDataSet* cdsHistorico = nullptr;  // the module's
  TRecTotal FTotalQuebra7, FTotalSubQuebra7, FTotalPeriodo7;
};
