// The acquisitions of rural production recorded with the fiscal entries of a period, per company: accounting value,
// gross value (the contribution's base), social-security contribution, RAT and SENAR, grouped by supplier and
// establishment, split by the producer's tax option (1 commercialisation of production, 2 payroll) and, on
// request, by acquisition indicator; model 1 lists the documents, model 2 only the totals. Printed with the group
// and total lines of the tax totals' frame.
#pragma once

#include <map>
#include <memory>

#include "host/report/BaseDll.h"
#include "reports/totals/common/TotaisPorChave.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

class TRuralProduceAcquisition : public TnrwBaseDll {
 public:
  explicit TRuralProduceAcquisition(TnrwReport* rep);
  ~TRuralProduceAcquisition() override;
  static String Versao() { return "[versao: 21.4.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  struct TRecTotal {
    double ValorContabil = 0, BaseFunRural = 0, ContribPrevid = 0, Rat = 0, Senar = 0;
  };
  struct TRecPessoa {
    int Codigo = 0;
    String NomePessoa, SiglaEstado;
    int ProdutRural = 0, TipoInsc = -1;
    String InscrFederal, InscrProd, InscrEstad;
  };

 private:
  void LerParametros();
  void ConfigurarLabels();
  String MontarIndiceTotal() const;
  void AbrirCursores();
  String BuscarNomePessoa(int codigo);
  void CarregarPessoa(int codigo);
  void CarregarIndices();
  void ImprimirModelo1();
  void ImprimirModelo2();
  void FiltrarOpcao(int opcao);
  void IniciarPeriodo();
  void ImprimirQuebra();
  String ValorQuebra() const;
  void ImprimirSubQuebra();
  void ImprimirDocumentos(int indicativo);
  void ImprimirIndicativos();
  void ImprimirSubTotal();
  void ImprimirTotalQuebra();
  void ImprimirTotalOpcao(int opcao);
  void AcumularTotalGrupo(TRecTotal& total) const;
  void FinalizarPeriodo();
  void ImprimirTotalPeriodo();
  void ImprimirTotal(TnClientDataSet* ds, const TRecTotal& registro, const String& legenda, int nivel);
  static void SomarTotal(TRecTotal& total, TnClientDataSet* ds);
  static void IniciarTotal(TRecTotal& total) { total = TRecTotal{}; }
  void ImprimirQuebraVazia();
  int CalcularRecuo(int nivel) const { return totais::RecuoNivel(nivel, FMultiplaSelecaoFilial); }
  totais::TRecFilial BuscarFilial(const String& codigo) const { return totais::LocalizarFilial(cdsFilial, codigo); }
  void DoAfterSection(TObject*, int section);
  void Liberar();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  bool FDetalharValoresIndicativo = false, FMultiplaSelecaoFilial = false;
  int ixFIL_APELIDOESTAB = -1, ixFIL_NOMEESTAB = -1;
  int ixTOT_CODIGOESTAB = -1, ixTOT_CODIGOPESSOA = -1, ixTOT_VALORCONTABIL = -1, ixTOT_VALORBRUTO = -1,
      ixTOT_CONTRIBPREVID = -1, ixTOT_RAT = -1, ixTOT_SENAR = -1, ixTOT_OPCAOTRIBPRODUTORRURAL = -1;
  int ixDOC_DATALCTOFIS = -1, ixDOC_NUMERONF = -1, ixDOC_ESPECIENF = -1, ixDOC_SERIENF = -1, ixDOC_CODIGOPESSOA = -1,
      ixDOC_CHAVELCTOFISENT = -1, ixDOC_VALORCONTABIL = -1, ixDOC_VALORBRUTO = -1, ixDOC_CONTRIBPREVID = -1,
      ixDOC_RAT = -1, ixDOC_SENAR = -1;
  int FCodigoEmpresa = 0, FModelo = 0, FQuebra = 0;
  String FOldValor, FDescPessoa;
  String FDescrQuebra, FDescrQuebraTotal, FDescrSubQuebra, FDescrTotal, FDescrSubTotal;
  TDateTime FDataInicial, FDataFinal;
  TnClientDataSet *cdsFilial = nullptr, *cdsTotal = nullptr, *cdsTotalIndAquisicao = nullptr, *cdsDocFiscal = nullptr;
  std::map<int, TRecPessoa> FDicPessoa;
  TRecTotal FTotalQuebra, FTotalPeriodo, FTotalNulo, FTotalGrupo;
};
