// PIS and COFINS of a company's entries and exits of a period, product by product, read with the report's own SQL:
// an analytic listing (model 1: a line per product line of a document, optional columns chosen in pGerarDados),
// a synthetic one (model 2 per product, 3 by NCM) or, with pAgrupar, a listing grouped under CST, CFOP,
// credit/debit type and rate; each movement closed by the totalizations chosen in pGerarTotalizacao.
#pragma once

#include <map>
#include <memory>

#include "host/report/BaseDll.h"
#include "reports/totals/common/PainelProduto.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TField;

namespace piscofins {

// The amounts a listing adds up; ValorContabil holds the PIS/COFINS revenue.
struct TRecTotal {
  double Quantidade = 0, ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, ValorPIS = 0, ValorCOFINS = 0,
         ValorTotal = 0, Frete = 0, Despesas = 0, Desconto = 0, ValorIPI = 0, ValorST = 0;
};

// One row of the totalization table: kind (TIPO 0-6) and key (CHAVE), in key text order within a kind.
struct LinhaTotalizacao {
  int Empresa = 0, Estab = 0;
  double Quantidade = 0, ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, ValorPIS = 0, ValorCOFINS = 0,
         ValorTotal = 0;
};
class TTotalizacao {
 public:
  TTotalizacao() { ++FVivas; }
  ~TTotalizacao() { --FVivas; }
  TTotalizacao(const TTotalizacao&) = delete;
  TTotalizacao& operator=(const TTotalizacao&) = delete;
  std::map<std::pair<int, String>, LinhaTotalizacao> Linhas;
  static int Vivas() { return FVivas; }

 private:
  static inline int FVivas = 0;
};

// Where the optional columns of the analytic model go: each visible column 4 units after the previous one, the
// first at 30. Widths and lefts of the 28 header columns in, lefts out; -1 for hidden ones.
std::vector<int> FluxoColunas(const std::vector<int>& larguras, const std::vector<bool>& visiveis);

}  // namespace piscofins

struct TMapLcto;

class TPisCofinsTotalByProduct : public TnrwBaseDll {
 public:
  explicit TPisCofinsTotalByProduct(TnrwReport* rep);
  ~TPisCofinsTotalByProduct() override;
  static String Versao() { return "[versao: 1.1.129.0]"; }
  void ImprimirInterno() override;
  void DepoisConfigurar(TObject* parent) override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  using TRecTotal = piscofins::TRecTotal;
  void DoAfterSection(TObject*, int section);
  void Liberar();
  void CarregarParametros();
  void DeterminarAgrupamento();
  void AjustarColunas();
  void AjustarTitulos();
  void PosicionarColunas();
  void ConfigurarCabecalho();
  void CriarCursorFilial();
  void CriarCdsCFOP();
  void CriarCdsTabelaSped();
  void CriarCursorLctoInvalido();
  void CriarCDSTotalizacao();
  String Filtro() const;
  String OrdenarCampos() const;
  String OrdenarCamposAgrupamento() const;
  void CarregarDados2();
  void CarregarDadosAgrupamento();
  void AbrirLinhas(const String& sql);
  bool VerificarMovimento() const;
  void ListarMovimento(int movimento);
  void QuebrarPagina();
  void ImprimirTipoMovimento();
  bool ImprimirZerado() const;
  void ImprimirDadosAnalitico();
  void ImprimirTotalProduto(const String& legenda);
  void ImprimirTotalMovimento();
  void EscreverTotais(const TRecTotal& t, bool arredondar);
  void DestacarTotais(bool negrito);
  void ImprimirSintetico();
  void ImprimirTotalProdutoSintetico();
  void ImprimirQuebraFilial();
  void ImprimirAgrupamento();
  void ImprimirTotalizacaoAgrupamento(const String& recuo, TRecTotal& total);
  void Totalizar(TRecTotal& t, bool comValorTotal) const;
  void GerarTotalizacao();
  void GerarTotalizacaoCds(int tipo, const String& chave, bool pis, bool cofins, bool porAliquota);
  void ImprimirTotalizacao();
  void ListarTotalizacao(int tipo, const String& imposto);
  void ListarTotalizacaoALIQ();
  void ImprimirTituloTotalizacao();
  void LinhaEmBranco();
  String DescricaoCFOP(int estab, const String& cfop) const;
  String DescricaoSped(const String& codigo) const;
  String TipoDebCred(bool pis) const;

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<piscofins::TTotalizacao> FCdsTotalizacao;
  std::unique_ptr<TnClientDataSet> curFilial, cdsCFOP, cdsTabelaSped, CurLctoInvalido, curLctoProduto;
  std::unique_ptr<TMapLcto> FMapLctos;
  produto::PainelProduto FPainel;
  produto::UsaReferenciaProduto FUsaReferencia;

  String FCodigoEstab, FCodigoProduto, FClassificacaoFiscal, FCFOP, FTipoCredito, FTipoDebito, FCodigoCST,
      FParametroMov, FAgrupar, FDescrFilial, FDescricao, FMaskQtde;
  TDateTime FDataInicial, FDataFinal;
  int FOrdenar = 0, FModelo = 0, FCodigoEmpresa = 0, FTipoMovimento = 0, FOldCodEstab = 0;
  bool FPaisagem = false, FMultiplaSelecaoFilial = false, FQuebraPorMovimento = false, FDetalharProdutos = true,
       FValorZerado = false, FUsarReferenciaProduto = false;
  bool FTotalizarCST = false, FTotalizarCFOP = false, FTotalizarDebCred = false, FTotalizarAliq = false;
  bool FGerar[16] = {};
  bool FAgruparRegistrosCst = false, FAgruparRegistrosNat = false, FAgruparRegistrosCredDeb = false,
       FAgruparRegistrosAlq = false, FAgruparRegistros = false;
  TRecTotal FTotalProduto, FTotalMovimento, FTotalProdutoSintetico, FTotalizacaoCST, FTotalizacaoCFOP,
      FTotalizacaoDebCred, FTotalizacaoAliquota;
};
