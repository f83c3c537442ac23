// The product movement of a period for one tax (ICMS, ISS, IPI, ICMS-ST or PIS/COFINS), entries and exits apart,
// per company: the analytic listing (each product with its entry lines, model 1) or the synthetic one (one line
// per product, model 2, or per NCM, model 3). The figures come from "TnFisDPListarLctoFisProdutoTotal".
#pragma once

#include <map>
#include <memory>

#include "host/report/BaseDll.h"
#include "reports/totals/common/PainelProduto.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;

// The print methods take few arguments and work on shared members instead: the cursors, the column
// positions, the last establishment and product, and the running sums. The order in which they run
// therefore matters. Entries print before exits, and each movement ends with its total, followed
// by its summaries.
class TTaxTotalByProduct : public TnrwBaseDll {
 public:
  explicit TTaxTotalByProduct(TnrwReport* rep);
  // Defined outside the header because FCabecalho is a unique_ptr to a class that is only declared
  // here. Deleting it needs the full type, so an inline default would not compile for includers
  // that lack it.
  ~TTaxTotalByProduct() override;
  static String Versao() { return "[versao: 1.1.92.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DepoisConfigurar(TObject* parent) override;

  // The zero initializers make a new record ready to add to. Sums keep their sign, so a return
  // lowers them: exits of 2000 and -300 total 1700, with quantity 20 - 3 = 17.
  struct TRecTotal {
    double Quantidade = 0, ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, IsentasImposto = 0,
           OutrasImposto = 0, ValorPIS = 0, ValorCOFINS = 0, ValorTotal = 0;
  };

 private:
  void DoAfterSection(TObject*, int section);
  void CarregarParametros();
  void CarregarAgrupamento();
  void ConfigurarEtiquetas();
  void ConfigurarEtiquetasCst();
  void ConfigurarDP();
  void CarregarIndices();
  void CriarCursorFilial();
  String OrdenarCampos() const;
  bool ProdutoComValor() const;
  bool LancamentoComValor() const;
  bool ImprimirZerado(double pis, double cofins, double base, double receita) const;
  void Liberar();

  // An entry line with zero amounts is not printed, yet its product still gets a total line. Such
  // a product with quantity 5 shows 5,00 there but stays out of the movement total, which reads
  // 10,00; the synthetic listing gives 15,00 for the same data.
  void ImprimirAnalitico();
  void ImprimirSintetico();
  void IniciarMovimento();
  void ImprimirTotalMovimento();
  void ImprimirQuebraFilialProduto();
  void ImprimirCabecalhoProduto();
  void ImprimirLancamentos();
  void ImprimirLancamentoCst();
  // The record is passed by value, so nothing done to it here reaches the caller's sums; clearing
  // them is a separate step.
  void ImprimirTotal(TnClientDataSet* ds, TRecTotal total, const String& caption, int nivel, bool linhaDepois,
                     bool comQuantidade);
  // Being const, it can change only the record passed as t, so the caller decides which sum grows.
  void Somar(TRecTotal& t, TnClientDataSet* ds, bool detalhe) const;
  bool SomenteAgrupamentoCST() const;
  bool Agrupa(int codigo) const;

  // The grouped listing: product lines summed from the entry lines under up to seven grouping levels.
  struct TRecChave {
    String Chave, Dados;
    int Tipo = 0, Indice = -1, Indice2 = -1, Grau = 0;
    bool Imprimir = true;
  };
  struct TRecImposto {
    String Cst;
    double Aliq = 0, Valor = 0;
  };
  struct TRecProduto {
    int Itens = 0;
    String Produto, Descricao, Referencia, NCM, CFOP, TabSped;
    double Quantidade = 0, Receita = 0, BaseCalc = 0, VlrIsentas = 0, VlrOutras = 0;
    TRecImposto Pis, Cofins, Icms, Iss, Ipi, SubTrib;
  };
  // With CST and CFOP as levels, a new CST repeats the CFOP heading below it. A group total
  // appears only when the group has more than one product line: 360 + 18 - 54 = 324. Products that
  // share a reference keep separate lines.
  void ListarAgrupamento();
  void DescreverNivel(TRecChave& nivel);
  String TextoDet(int ix) const;
  String ChaveNivelAtual() const;
  String ChaveNivelRegistro() const;
  void AcumularLancamento(TRecProduto& linha);
  void ImprimirProdutoAgrupamento(const TRecProduto& linha, bool total);
  void DefinirNegrito(bool negrito);
  String DescricaoCFOP();
  // Totalizations: sums of the listed entry lines per kind and key, printed and emptied when a movement ends.
  struct TRecTotalizacao {
    int Empresa = 0, Estab = 0;
    double Receita = 0, BaseCalculo = 0, Pis = 0, Cofins = 0, Quantidade = 0, ValorIcms = 0, IsentasIcms = 0,
           OutrasIcms = 0, ValorIss = 0, IsentasIss = 0, OutrasIss = 0, ValorSubsTrib = 0, ValorIpi = 0,
           IsentasIpi = 0, OutrasIpi = 0;
  };
  enum class Grupo { PisCofins, Pis, Cofins, Icms, Iss, Ipi, SubTrib };
  bool Totaliza(int codigo) const;
  // Zero-amount lines count here even though the analytic listing skips them: quantities 10 and 5
  // give a CFOP summary of 15,00.
  void GerarTotalizacao();
  void GerarTotalizacaoCds(int tipo, const String& chave, Grupo grupo);
  void ImprimirTotalizacao();
  void ListarTotalizacaoAliquota();
  void ImprimirTotalTotalizacao(const TRecTotalizacao& r, Grupo grupo);
  // The kind is part of the key so that one CFOP can be summed for PIS/COFINS and for ICMS without
  // mixing. Iteration runs by kind, then by key in text order, which is numeric order only for
  // keys of equal width.
  std::map<std::pair<int, String>, TRecTotalizacao> cdsTotalizacao;
  bool FGerarTotalizacao = false;
  TnClientDataSet* cdsTotalAliq = nullptr;
  TRecChave FNiveis[7];
  // Must stay between 0 and 7, the size of FNiveis; another level needs a larger array too.
  int FNiveisUsados = 0;
  bool MudouFilial() const;
  bool FimMovimento() const;
  bool MudouMovimento() const;
  double Tot(int ix) const;
  double Det(int ix) const;

  produto::PainelProduto FPainel;
  produto::UsaReferenciaProduto FUsaReferencia;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TnDMPowerParam* FDP = nullptr;
  bool FModuloCriado = false;
  // Plain pointers: destroying the report does not free what they point to, unlike FCabecalho, so
  // any release has to be explicit or left to another owner.
  TnClientDataSet *cdsTotal = nullptr, *cdsDetalhe = nullptr, *curFilial = nullptr, *cdsTabelaSped = nullptr,
                  *cdsCFOP = nullptr;

  String FImposto, FSiglaEstado, FCstIcms, FAliqIcms, FCfop, FTipoCredito, FTipoDebito, FCodigoCstISS,
      FCodigoSubTribut, FCodigoCstIPI, FCodigoServico, FAgrupar, FTotalizacao, FMaskQtdeCasaDecimal, FDescrFilial,
      FOldOrigem;
  bool FQuebraPorMovimento = false, FControle = false, FMultiplaSelecaoFilial = false, FListarICMS = false,
       FListarISS = false, FListarIPI = false, FListarSubTribut = false, FListarPISCOFINS = false, FValor = false,
       FDetalharProdutos = false, FUsarReferenciaProduto = false, FPaisagem = false, FICMSProdPaissagem = false,
       FAgruparRegistros = false;
  // The CST layout (its "pCst" parameter) prints the analytic listing with product and CST columns.
  TnpqParamItem* FParam = nullptr;
  bool FImprimeNovo = false;
  int FCodigoEmpresa = 0, FModelo = 0, FOrdenar = 0, FOldCodEstab = -1, FDetalharLancamento = 0;
  // Starts at -1, like FOldCodEstab, so the first row with a non-negative code already counts as a
  // change.
  double FOldCodProduto = -1;
  TDateTime FDataInicial = 0, FDataFinal = 0;
  TRecTotal FTotalPeriodo, FTotalNulo;
  String FTotOrigemAux;
  double FTotCodigoProdutoAux = 0;
  int FTotCodigoEstabAux = 0;

  // In all these index groups -1 means no column yet. They must be set from the open cursors
  // before a row is read through them, and a new column needs its own entry.
  int ixFIL_CODIGOESTAB = -1, ixFIL_NOMEESTAB = -1, ixFIL_APELIDOESTAB = -1;
  int ixTOT_ORIGEM = -1, ixTOT_CODIGOESTAB = -1, ixTOT_BASECALCULO = -1, ixTOT_DESCRPRODUTO = -1,
      ixTOT_CODIGONCM = -1, ixTOT_CODIGOPRODUTO = -1, ixTOT_VALORTOTAL = -1, ixTOT_REFERENPRODUTO = -1,
      ixTOT_DACONCODIGOESPEC = -1, ixTOT_VALOR = -1, ixTOT_QUANTIDADE = -1, ixTOT_ISENTAS = -1, ixTOT_OUTRAS = -1,
      ixTOT_RECEITAPISCOFINS = -1, ixTOT_VALORPIS = -1, ixTOT_VALORCOFINS = -1;
  // Series and subseries are separate columns joined only in print: series 1 with subseries A
  // shows as 1/A, and without a subseries as 1.
  int ixDET_ORIGEM = -1, ixDET_CODIGOESTAB = -1, ixDET_CODIGOPRODUTO = -1, ixDET_CHAVELCTOFIS = -1,
      ixDET_DATALCTOFIS = -1, ixDET_CODIGOPESSOA = -1, ixDET_NUMERONF = -1, ixDET_ESPECIENF = -1, ixDET_SERIENF = -1,
      ixDET_SUBSERIENF = -1, ixDET_CODIGOCFOP = -1, ixDET_BASECALCULO = -1, ixDET_VALORTOTAL = -1,
      ixDET_ALIQICMS = -1, ixDET_CODIGOSITUACAOTRIBUT = -1, ixDET_VALOR = -1, ixDET_QUANTIDADE = -1,
      ixDET_ISENTAS = -1, ixDET_OUTRAS = -1, ixDET_RECEITAPISCOFINS = -1, ixDET_ALIQPIS = -1, ixDET_VALORPIS = -1,
      ixDET_ALIQCOFINS = -1, ixDET_VALORCOFINS = -1, ixDET_CSTPIS = -1, ixDET_CSTCOFINS = -1,
      ixDET_TABELASPED = -1, ixDET_CODLST = -1, ixDET_CODIGONCM = -1, ixDET_SIGLAESTADO = -1,
      ixDET_REFERENCIAPRODUTO = -1, ixDET_DESCRPRODUTO = -1, ixDET_CSTISS = -1, ixDET_ALIQISS = -1,
      ixDET_CSTSTICMS = -1, ixDET_CSTIPI = -1, ixDET_ALIQIPI = -1;
};
