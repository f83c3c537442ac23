// The fiscal document protocol: per establishment, a recipient block (name, registration, address, phone), then
// month by month the entry and the exit documents, two per line, each list closed by its count and total.
#pragma once

#include <memory>

#include "reports/conference/common/Conference.h"

class TnFisDPListarLctoFisTotal;

class TFiscalDocumentProtocol : public listings::TListing {
 public:
  explicit TFiscalDocumentProtocol(TnrwReport* rep);
  ~TFiscalDocumentProtocol() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  static String DescricaoMes(int mes);

 protected:
  void ReleaseRun() override;

 private:
  void GerarPeriodos();
  bool ImprimirEstab();
  void ImprimirDestinatario();
  void ListarProtocoloFiscal(const String& origem);
  void Texto(const String& texto);
  void Documento(int slot, bool vazio, double& soma);

  std::unique_ptr<TnFisDPListarLctoFisTotal> ADM;
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  TnClientDataSet *cdsDados = nullptr, *cdsPessoa = nullptr, *cdsFilial = nullptr, *cdsMunicipio = nullptr;
  TDateTime FDataInicial, FDataFinal;
};
