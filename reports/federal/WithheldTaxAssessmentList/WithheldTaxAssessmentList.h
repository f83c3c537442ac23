// The list of federal taxes withheld on entries (services taken): IRRF, PIS, COFINS, CSLL and IRPJ of each
// establishment row of the main data set in a period, in four models: the withheld lines not yet assessed (0) or
// assessed (1) grouped by revenue code, the assessed lines grouped per generated DARF (2), one summary line per code
// (3).
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;

class TWithheldTaxAssessmentList : public TnrwBaseDll {
 public:
  explicit TWithheldTaxAssessmentList(TnrwReport* rep);
  ~TWithheldTaxAssessmentList() override;
  static String Versao() { return "[versao: 1.1.24.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

  struct TTotal {
    double Contabil = 0, Base = 0, Valor = 0;
  };

 private:
  void ListarLancamentos();
  void ListarDARF();
  void BlocoDARF(int tipo, const String& sigla, const String& grupo);
  void Resumo();
  void Detalhe(TnClientDataSet* ds, int tipo, const String& base, const String& aliq, const String& valor);
  void Somar(TTotal& t, TnClientDataSet* ds, const String& base, const String& valor) const;
  void LinhaTotal(const String& texto, const TTotal& t);
  void LinhaEmBranco();
  void Banner();
  void CarregarPessoasDARF();
  String TextoImposto(int codigo, int variacao);

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  int FModelo = 0, FLctoFisRetido = 0, FCodigoEstab = 0, FCodigoEmpresa = 0, FOrdenar = 0, FImposto = 0;
  int FOldCodigo = -1, FOldVariacao = -1;
  TTotal FTotalGeral;
  std::vector<String> FTipoImposto;
  String FCodigoPessoa;
  TDateTime FDataInicial, FDataFinal;
  bool FMultiplaSelecaoFilial = false;
  TnClientDataSet* curPessoa = nullptr;  // the module's, or curPessoaDARF
  std::unique_ptr<TnClientDataSet> curPessoaDARF, curImposto, curDARF;
  TnClientDataSet* cdsDados = nullptr;
  std::set<int64_t> cdsBase;  // the entry keys the listings walked
};
