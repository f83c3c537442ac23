// The DF collection documents (DAR) of a month for ICMS or ISS: one document per debt the export module of the tax
// gives, in the copies asked for, two to a page; and the panel's "Exportar DAR" button, which runs the same module
// with its form for the values of the last print that found debts.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/fiscal/ControleImposto.h"
#include "host/report/BaseDll.h"

class TAction;

namespace dar_df {
struct TMapDebito : nFieldMap {
  NFIELD(NOMEESTAB);
  NFIELD(DESCRTIPOLOGRAD);
  NFIELD(ENDERECOESTAB);
  NFIELD(NUMENDERESTAB);
  NFIELD(COMPLENDERESTAB);
  NFIELD(BAIRROENDERESTAB);
  NFIELD(INSCRESTAD);
  NFIELD(CODIGOIMPOSTO);
  NFIELD(VARIACAOIMPOSTO);
  NFIELD(DESCRIMPOSTO);
  NFIELD(DATAFINAL);
  NFIELD(DATAVENCIMENTO);
  NFIELD(VALORDEBITO);
  NFIELD(PREVVALORMULTA);
  NFIELD(PREVVALORJUROS);
};
}  // namespace dar_df

class TDarStatementDF : public TnrwBaseDll {
 public:
  explicit TDarStatementDF(TnrwReport* rep);
  ~TDarStatementDF() override;
  static String Versao() { return "[versao: 1.1.131.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DepoisConfigurar(TObject* AParent) override;
  void DoExportarDAR(TObject* Sender);

 private:
  String Modulo() const;

  TAction* FAction = nullptr;
  TDateTime FDataInicial, FDataFinal;
  String FCodigoEmpresa, FCodigoEstab, FCodigoImposto, FVariacaoImposto;
  int FQtdVias = 0;
  int FTipoImposto = 1;
  dar_df::TMapDebito* FMapDebito = nullptr;
  std::unique_ptr<TnControleImposto> FControleImposto;
};
