// The export exit check summary: per establishment, the exits with export data of a period (level 1), their export
// records (declaration, registration, bill of lading, country; level 2) and under each record either the entries
// bought for export the exit is linked to or, for an exit without links, its own product lines (level 3).
#pragma once

#include <cstdint>
#include <memory>

#include "reports/conference/common/Conference.h"

struct TMapLctoFis;
struct TMapLctoExport;
struct TMapLctoDetalhe;

class TExportExitCheckSummary : public listings::TListing {
 public:
  explicit TExportExitCheckSummary(TnrwReport* rep);
  ~TExportExitCheckSummary() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  std::vector<int> CriarListaSectionsParaZebrar() override;
  std::vector<int> CriarListaSectionsTrocaCor() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  // The captions of an export nature and of a bill of lading type; "" for a code without one.
  static String DescricaoNatureza(int codigo);
  static String DescricaoConhecimento(int codigo);

 protected:
  void ReleaseRun() override;

 private:
  String Filtros(const String& chave, bool natureza) const;
  bool ImprimirEstab();
  void ImprimirDocumento();
  void ImprimirDetalhe(const Variant& chave, const Variant& seqExport);
  void linhaBranco();
  void R(int n, const String& valor);

  std::unique_ptr<TnClientDataSet> cdsLctoFis, cdsLctoExport, cdsLctoDetalhe;
  std::unique_ptr<TMapLctoFis> FMaplctoFis;
  std::unique_ptr<TMapLctoExport> FMapLctoExport;
  std::unique_ptr<TMapLctoDetalhe> FMapLctoDetalhe;
  TDateTime FDataInicial, FDataFinal;
  String FNaturezaExportacao;
  int64_t FLancInicial = 0, FLancFinal = 0;
  int FOrdenacao = 1;
};
