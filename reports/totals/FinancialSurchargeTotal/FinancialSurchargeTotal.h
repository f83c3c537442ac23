// The exits of a period that carry a financial surcharge, one line per document with its accounting value and
// surcharge, and a total of both per establishment.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

class TFinancialSurchargeTotal : public TnrwBaseDll {
 public:
  explicit TFinancialSurchargeTotal(TnrwReport* rep);
  ~TFinancialSurchargeTotal() override;
  static String Versao() { return "[versao: 1.1.26.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  void DoAfterSection(TObject*, int section);
  void CarregarLancamentos();
  void ImprimirLancamentos(const String& apelido);
  void ImprimirTexto(const String& texto);
  void ImprimirTextoVazio();
  void Liberar();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnClientDataSet> curLctoFisSai;
  int ixChaveLctoFisSai = -1, ixNumeroNF = -1, ixNumeroNFFinal = -1, ixEspecieNF = -1, ixSerieNF = -1,
      ixSubSerieNF = -1, ixDataLctoFis = -1, ixValorContabil = -1, ixAcrescimoFinanceiro = -1, ixCodigoPessoa = -1,
      ixNomePessoa = -1;
  int FCodigoEstab = 0, FCodigoEmpresa = 0;
  TDateTime FDataInicial, FDataFinal;
  bool FMultiplaSelecaoFilial = false;
};
