// The asset credit preview: per establishment, the ICMS credit on fixed assets the preview module works out for
// each month of a period (a summary of the month's exits, factor and credit, then the assets), and a total per
// company of its months.
#pragma once

#include <memory>

#include "reports/assetcredit/common/AssetCredit.h"

class TAssetCreditPreview : public assetcredit::TAssetCreditReport {
 public:
  explicit TAssetCreditPreview(TnrwReport* rep);
  ~TAssetCreditPreview() override;
  static String Versao() { return "[versao: 1.1.38.5]"; }
  void ImprimirInterno() override;

 protected:
  void ReleaseRun() override;

 private:
  bool ImprimirEstab();
  bool UltimoDaEmpresa() const;
  void ImprimirTotalEmpresa();
  static String FormatarCampo(const TField* field);

  TDateTime FDataInicial, FDataFinal;
  std::unique_ptr<TComponent> FModulo;
  TnClientDataSet* cdsDados = nullptr;  // the module's
  int FUltimaEmpresa = 0;
  bool FEmpresaComLinhas = false;
  double FTotalVendas = 0, FTotalIsentas = 0, FTotalCredito = 0, FTotalNCredito = 0;
};
