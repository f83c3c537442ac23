// The real-estate development special-regime (RET) statement: the register 1800 rows of the main data set, ordered
// by a grouping and a sorting column, with a totals line per group and the grand totals.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

struct TMapDadosImob : nFieldMap {
  NFIELD(CODIGOEMPRESA);
  NFIELD(CODIGOESTAB);
  NFIELD(INSCRFEDERAL);
  NFIELD(NOMEESTAB);
  NFIELD(CNPJINCIMOB);
  NFIELD(INCIMOB);
  NFIELD(RECRECEBRET);
  NFIELD(RECFINRET);
  NFIELD(BCRET);
  NFIELD(ALIQRET);
  NFIELD(VLRECUNI);
  NFIELD(DATALCTOFIS);
  NFIELD(CODIGOIMPOSTO);
};

struct TRecordTotal {
  double RecRecebidas = 0, RecFinanceiras = 0, BsCalculo = 0, VlrImposto = 0;
};

class TRealEstateDevelopment : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  void CarregarParametros();
  void LimparParams();
  void Totalizar();
  void TotalizarRelatorio();
  void ImprimirTotais();
  void ImprimirTotaisGerais();
  void IniciarTotais() { FTotal = TRecordTotal(); }
  void IniciarTotaisGeral() { FTotalGeral = TRecordTotal(); }
  void ImprimirTotal(const TRecordTotal& t);

  std::unique_ptr<TMapDadosImob> FDadosImob;
  TRecordTotal FTotal, FTotalGeral;
  String FFieldAgrupar, FOrdenar;
};
