// The monthly ISSQN information form of RS (GIA-ISSQN): for every establishment row of the main data set, the
// month's ISSQN exits (accounting value, base, tax, and the base and ISSQN its customers withheld), the employees
// and the payroll of the month computed by the payroll modules into the report's work table, and the kind of
// federal registration.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

class TnDMPowerParam;

namespace gia_rs {
struct TMapISSQN : nFieldMap {
  NFIELD(ValorContabil);
  NFIELD(ValorBaseCalculo);
  NFIELD(ValorImposto);
  NFIELD(ValorBaseCalculoRetido);
  NFIELD(ValorImpostoRetido);
};
}  // namespace gia_rs

class TIssqnGiaRS : public TnrwBaseDll {
 public:
  explicit TIssqnGiaRS(TnrwReport* rep);
  ~TIssqnGiaRS() override;
  static String Versao() { return "[versao: 1.1.88.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  void LerParametros();
  void CriarTotalFunc();
  void ImprimirTipoInscricao();
  void ImprimirValoresISSQN();
  void ImprimirFuncionarios();
  double ApurarNumeroFuncionarios();
  double ApurarTotalFolha();
  double Apurar(const char* classe, bool quantidade);

  int FCodigoEstab = 0;
  int FCodigoEmpresa = 0;
  int FOrdenacao = 0;
  int ixTipoInscrContador = -1;
  TDateTime FData;
  std::unique_ptr<TnClientDataSet> FcdsTotalFunc;
  TnDMPowerParam* FDMFunc = nullptr;
};
