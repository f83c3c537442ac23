// The fiscal entries of a period for one tax totalled by nature of operation (CFOP), per company, entries and exits
// apart: the documents of each CFOP (model 1) or one line per CFOP (model 2, regrouped to four digits or with
// totalization rows, classification totals, detail per origin state and rate), with the ICMS-ST extras (own ICMS,
// duplicated ST lines removed, totals per operation) and the IPI not credited of SP.
//
// It prints with the sections of the totals frame (8 group line, 9 document line, 10 total line, 11 and 12 the
// header) and reads the frame's totals module, key "4" (or "9" with the state detail) with the nature columns
// ("pColunasNatureza"); its eleven amounts, four levels and operation grouping keep its run and lines here.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "host/report/BaseDll.h"
#include "reports/totals/TaxTotalByNature/OperacoesST.h"

class TnCabecalhoRelatorio;
class TnDMPowerParam;
class TnFisDPListarLctoFisTotal;
class TField;

class TTaxTotalByNature : public TnrwBaseDll {
 public:
  explicit TTaxTotalByNature(TnrwReport* rep);
  ~TTaxTotalByNature() override;
  static String Versao() { return "[versao: 1.1.22.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DepoisConfigurar(TObject* parent) override;
  // The display form of a CFOP of the company's list (its four digits when the list lacks the code).
  String GambiFormatarCFOP(const String& cfop);
  // The picker of pOperacaoFiscal: narrows its list's condition to the ST operations of the chosen states.
  void FiltrarOperacaoFiscal(TObject* Sender, String& condicao);

  struct TRecTotal {
    double ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, ValorSTDeduzido = 0, IsentasImposto = 0,
           OutrasImposto = 0, BaseCalculoSubTribut = 0, ValorExAdicional = 0, ValorSubTribut = 0,
           ValorIpiNaoCreditado = 0, ValorFCPST = 0;
  };
  struct TRecFilial {
    String ApelidoEstab, NomeEstab;
  };

 private:
  // Run and parameters.
  void LerParametros();
  void ConfigurarLabels();
  void ParametrosModulo();
  void AgregarTotal(TnClientDataSet* total);
  String MontarIndiceTotal() const;
  void MontarIndiceImposto();
  void Liberar();
  // Copies of the module's lists (a table of a work file is copied as a file).
  TnClientDataSet* ClonarDataSet(TnClientDataSet* ds, const String& sufixo);
  // Totals and lines.
  void SomarTotal(TRecTotal& t, TnClientDataSet* ds, bool primeira);
  static void IniciarTotal(TRecTotal& t) { t = TRecTotal{}; }
  static bool TotalPreenchido(const TRecTotal& t);
  void ImprimirTotal(TnClientDataSet* ds, TRecTotal t, const String& legenda, int nivel, bool comValores);
  void EscreverValores(const TRecTotal& t);
  int CalcularRecuo(int nivel) const;
  void ImprimirQuebraVazia();
  void ImprimirLinhaQuebra(int nivel, const String& texto);
  void DoAfterSection(TObject* Sender, int section);
  void ImprimirCabecalhoMovimento();
  void FinalizarMovimento();
  bool MudouMovimento() const;
  void ImprimirQuebraOperacao();
  void ImprimirTotalOperacao();
  void ImprimirQuebra();
  void ImprimirSubQuebra();
  void ImprimirSubTotal();
  void ImprimirTotalQuebra();
  void ImprimirTotalPeriodo();
  String ValorQuebra() const;
  TRecFilial BuscarFilial(const String& codigo) const;
  String DescricaoCFOP(String cfop);
  String DescricaoOperacao(const String& op);
  bool ListaIsentasOutras() const { return FTipoImposto == 1 || FTipoImposto == 2 || FTipoImposto == 10; }
  // Model 1.
  void ImprimirModelo1();
  void ImprimirDocumentos();
  String BuscarNomePessoa(const String& codigo);
  // Model 2.
  void ImprimirModelo2();
  void AgruparCFOP();
  void CompletarCFOP();
  void ImprimirTotalClassificacao();
  void ImprimirDetalheEstado();
  // ST and IPI.
  void RemoverSTDuplicada(TnClientDataSet* impostos);
  void DescontarTotalST(int cfop, TnClientDataSet* linha);
  void BuscarICMSProprio(bool primeira);
  void ImprimirTotaisOperacao(const String& movimento);
  void ImprimirTotalST(const TRecTotal& t, const String& legenda, int nivel);
  void CriarTotalIPISP();
  bool CFOPSemApuracaoIPI(TnClientDataSet* ds);
  void CarregarIPINaoCreditado();
  void CarregarApuraIpi();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnDMPowerParam> ADM;
  TnFisDPListarLctoFisTotal* FModulo = nullptr;
  natureza::FiltroOperacoesST FFiltroST;
  bool FLinhaEmBranco = false;
  double FAliqCFOP = 0, FChaveLcto = 0, FBaseICMS = 0, FValorICMS = 0;
  int FDetalharOrigem = 0;
  bool FEhIpiSP = false, FQuebraPorMovimento = false, FDetalharNoEstado = false, FDetalharNoMunicipio = false,
       FDetalharOperacao = false, FMultiplaSelecaoFilial = false, FQuebraInicialPorOperacao = false,
       FExisteExValorAdicionado = false;
  // Owned by the report: its copies and tables of a company.
  std::unique_ptr<TnClientDataSet> cdsNatureza, cdsTotal, cdsImpostoICMS, cdsTotalOperacao, cdsLcto, cdsPeriodo;
  // The module's.
  TnClientDataSet *cdsFilial = nullptr, *cdsOperacao = nullptr, *cdsPessoa = nullptr, *cdsImposto = nullptr,
                  *cdsDocFiscal = nullptr;
  TRecTotal FTotalQuebra, FTotalClassif, FTotalPeriodo, FTotalOperacao, FTotalizar, FTotalNulo;
  int FCodigoEmpresa = 0, FModelo = 0, FQuebra = 0, FOrdenar = 0, FTipoImposto = 0, FTipoTotal = 0, FDetalhar = 0;
  String FFiltro, FClassif, FDescrQuebra, FDescrSubQuebra, FDescrTotal, FTipo, FOldValor, FOldCodigoOperacaoFis,
      FOldDescricaoOperacaoFis;
  TDateTime FDataInicial, FDataFinal;
  std::set<String> FLstChave;
  // ApuraIpi per (establishment, CFOP) of the company.
  std::map<std::pair<int, int>, int> FApuraIpi;
  // Files of the copies made in this run, removed with the report.
  std::vector<String> FCopias;
};
