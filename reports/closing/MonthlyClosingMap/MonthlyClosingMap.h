// The monthly closing map: for every establishment of the selection and every month of a range of competences,
// each month on a page of its own, the tax options in force, the billing, purchase and CIAP-factor statements, the
// CIAP credits, the value-added exclusions, the federal and state blocks and the totals by nature of operation.
// One class; its source is split by block group (run and gates, lines, options, statements, totals and other
// operations). Blocks are protected so that the map's own tests reach them.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;
class TnFisDPListarLctoFisTotal;
class TField;

// Five amounts: the unit of every total line of the map, whose meaning each block gives.
struct TRecTotalMapa {
  double A1 = 0, A2 = 0, A3 = 0, A4 = 0, A5 = 0;
};

// Basis of the IRPJ/CSLL blocks.
enum TTipoApuIRPJCSLL { tApuDIPJ = 0, tApuECF = 1 };

// How a state module's cursor lists in the map: the fields of its description and value, the form (the common
// one, SE's with a blank title first, RN's with zero rows and the plain title) and when the closing line prints.
enum class FormaLista { Comum, SE, RN };
struct CamposLista {
  const char* Descricao = "Descricao";
  const char* Valor = "Valor";
  FormaLista Forma = FormaLista::Comum;
  bool Fechar = true;        // RN: the closing line, printed even for an empty cursor
  int MinimoParaFechar = 1;  // lines needed for the closing line (common and SE forms)
};

class TMonthlyClosingMap : public TnrwBaseDll {
 public:
  explicit TMonthlyClosingMap(TnrwReport* rep);
  ~TMonthlyClosingMap() override;
  static String Versao() { return "[versao: 1.1.118.0]"; }
  void ImprimirInterno() override;
  // The panel always opens with the credits per period of the EFD statements switched off.
  void DepoisConfigurar(TObject* parent) override;

 protected:
  // One statement of the assessment totals (TOTALCFOP): its codes, title and column captions, and what its fifth
  // column shows (a code's own amount, the sum of the two before it, or the CIAP factor of the two before it).
  enum class Quinta { Codigo, Soma, Fator };
  struct Demonstrativo {
    const char* Codigos;
    const char* Titulo;
    const char* Colunas[4];
    Quinta R5;
  };
  // Switches a cursor's filter off when it leaves its scope, also on an exception.
  struct FiltroDesligado {
    TnClientDataSet* Cursor;
    ~FiltroDesligado();
  };
  // A TOTALCFOP cursor and whether it was opened for the whole company (no establishment condition).
  struct CursorTotalCFOP {
    std::unique_ptr<TnClientDataSet> Cursor;
    bool Empresa = false;
  };

  // --- Run (MonthlyClosingMap.cpp) ---
  void DoAfterSection(TObject* sender, int section);
  void LerParametrosMapa();
  void ValidarParametros();
  void InicializarObjetos();
  void LiberarObjetos();
  void CriarTabelaPeriodos();
  void CarregarFiliais();
  String CodigoEstabSCP(int codigoEstab);
  bool ApuraPisCofinsNoPeriodo();
  void ImprimirMes();
  // A module created by its registered name, owned by the map.
  static std::unique_ptr<TnDMPowerParam> CriarModulo(const String& classe);
  // A result cursor of a module; one the module has not ends the run.
  static TnClientDataSet* Resultado(TnDMPowerParam& modulo, const String& nome);
  // The option row of the code in the register, made current; false when the month has none.
  bool LocalizarOpcao(int codigo);
  // March, June, September or December.
  static bool MesDeTrimestre(TDateTime data);
  // What most federal modules take before a run: the detail level, "pOcultar" 1, the range under the module's
  // names for it and the company as text.
  void DefinirParametros(TnDMPowerParam& modulo, const char* inicio, const char* fim, TDateTime dataInicial,
                         TDateTime dataFinal);

  // --- Assessment gates (MonthlyClosingMap.cpp) ---
  // An assessed period of the tax kind starts within the dates (the month in progress when either is 0).
  bool ExistePeriodoApurado(int tipoImposto, TDateTime dataInicial = TDateTime(), TDateTime dataFinal = TDateTime());
  bool VerificarPeriodoICMS();
  bool EhApuracaoICMSAutomatica();

  // --- Lines (MonthlyClosingMapLines.cpp) ---
  void LimparParametros();
  void IniciarBloco();
  void FinalizarBloco();
  void ImprimirLinhaSeparadora(bool tracejada);
  void ImprimirTituloVazio();
  void IniciarBlocoColunas38();
  // A block titled, its column captions cleared.
  void IniciarBlocoTitulo(const String& titulo);
  void ImprimirLinhaValor(const String& texto, double valor, bool formatar);
  void ImprimirLinhaTotais(const String& texto, int secao, const TRecTotalMapa& total);
  void ImprimirLinhaTotaisImposto(const String& texto, int secao, const TRecTotalMapa& total);
  void ImprimirLinhaTotaisBase(const String& texto, int secao, const TRecTotalMapa& total);
  // "R1" the text, "R2".."R6" the five texts given; prints the section.
  void ImprimirLinhaCinco(const String& texto, int secao, const String (&valores)[5]);
  void ImprimirTotalGeral(const String& texto, const TRecTotalMapa& total, int secao, const String& formato);
  void ZerarLinhaTotais();
  static void LimparTotal(TRecTotalMapa& total);
  static void SomarTotal(TRecTotalMapa& destino, const TRecTotalMapa& origem);
  void ImprimirDadosProvedor(const String& titulo, const String& tituloColuna, TnClientDataSet* cursor,
                             bool somentePositivos, bool finalizar, const String& filtro, int tipoImposto);
  // The next section opens a page, whose header prints the title and heading of the block in progress.
  bool PaginaPendente() const;
  // A block's column heading, unless the page header is about to print it.
  void ImprimirCabecalhoColunas(int secao);
  static String Valor(double v);

  // --- Tax options (MonthlyClosingMapOptions.cpp) ---
  void ImprimirOpcaoTributaria();
  void CarregarOpcoesTributarias();
  bool CarregarOpcao(int codigo, const String& estado, const String& descricao, const String& tabela,
                     const String& campos, const String& campoData, bool porEstab);
  void CarregarOpcaoEFD(int codigo, const String& descricao);
  void CarregarOpcaoECF(int codigo, const String& descricao);
  void CarregarOpcaoECFLucroReal(int codigo, const String& descricao, int forma);
  void CarregarOpcaoECFLucroPresumido(int codigo, const String& descricao, int forma);
  // The row of the ECF option: its form, date and period, and the tax codes of the form (column, value).
  void AcrescentarOpcaoECF(int codigo, const String& descricao, int forma, int periodo,
                           std::initializer_list<std::pair<int, int>> codigos);
  static String DescricaoTipoEstabelecimento(const Variant& tipo);
  static String DescricaoPeriodoECF(int periodo);
  static String DescricaoIncidenciaEFD(int indicador);
  // The option's detail text (regime, size, period and tax codes) as the options block prints it.
  String DetalheOpcao();
  TField* Opc(int coluna) const;

  // --- Statements (MonthlyClosingMapDemonstratives.cpp) ---
  void AbrirTotalCFOP(CursorTotalCFOP& cursor, const String& codigos);
  void ImprimirDemonstrativoFaturamento();
  void ImprimirDemonstrativoCompras();
  void ImprimirDemonstrativoFatorCIAP();
  void ImprimirDemonstrativo(CursorTotalCFOP& cursor, const Demonstrativo& d);
  void ImprimirDemonstrativoMesAno(TnClientDataSet* cursor, int secao, const Demonstrativo& d);
  static double CalcularFator(double base, double isentas);
  void GerarCreditosCIAP();
  void ImprimirCreditosCIAP();
  void ImprimirExclusoesValorAdicionado();
  // Prints the establishment's line when the module has rows for it; false when it has none.
  bool ImprimirExclusaoValorAdicionado(int codigoEstab, TRecTotalMapa& linha);
  // "0001  NICKNAME" of an establishment of the company.
  String RotuloEstab(int codigoEstab);

  // --- Totals by nature and other operations (MonthlyClosingMapTotals.cpp) ---
  void ImprimirTotaisPorNatureza();
  static void CompletarCFOP(TnClientDataSet* cursor);
  String DescricaoImposto(int codigo, int variacao);
  static String DescricaoPeriodoIPI(TDateTime dataInicial, TDateTime dataFinal);
  void ImprimirIPIPorPeriodo(TnClientDataSet* cursor);
  void AbrirOutrasOperacoes(int codInicial, int codFinal, std::unique_ptr<TnClientDataSet>& cursor,
                            const String& tabela, const String& colunasExtras);
  void AbrirOperacoesComplementares(int codInicial, int codFinal);
  String DescricaoOperacao(int codigo, const String& texto, bool comCodigo);
  void ImprimirOutrasOperacoes(int codInicial, int codFinal, std::unique_ptr<TnClientDataSet>& cursor,
                               const String& tabela, const String& colunasExtras);
  void ImprimirOperacoesComplementares(int codInicial, int codFinal);

  // --- Federal blocks (MonthlyClosingMapFederal.cpp) ---
  void ImprimirImpostosFederais();
  void ImprimirSimples();
  void ImprimirSuperSimples();
  void ImprimirECF();
  void ImprimirECFLucroReal();
  void ImprimirECFLucroPresumido();
  void ImprimirECFImunesIsentas();
  // Runs the ECF module of a form of taxation and prints its registers (cursor and title pairs).
  void ImprimirRegistrosECF(std::unique_ptr<TnDMPowerParam>& modulo, const char* classe,
                            std::initializer_list<std::pair<const char*, const char*>> registros);
  TDateTime InicioPeriodoECF();
  void ImprimirRegistroECF(TnClientDataSet* cursor, const String& titulo);
  void ImprimirLucroPresumido(int tipoImposto, const String& titulo, std::unique_ptr<TnDMPowerParam>& modulo);
  void ImprimirIPI();
  void AbrirVencimentosImposto(int codigoImposto, int variacaoImposto);
  void AbrirTotaisDiarios(int codInicial, int codFinal, std::unique_ptr<TnClientDataSet>& cursor, const String& tabela);
  void ImprimirContribuicaoPrevidenciaria();
  void ImprimirLinhasContribuicao();
  // The cursor a module hands over as a data-set handle in an output ("0": none); an unknown handle ends the run.
  static TnClientDataSet* CursorDoHandle(const String& texto);
  // A copy of a module's withheld-at-source cursor, owned by the map until the EFD withholdings print it.
  static std::unique_ptr<TnClientDataSet> CopiarRetencoes(TnDMPowerParam& modulo);

  // --- DACON, LALUR and DIPJ sheets (MonthlyClosingMapSheets.cpp) ---
  void ImprimirLucroRealDACON();
  void ImprimirSubtituloLucroReal();
  static String NomeColunaMes(TDateTime data);
  void ObterRegimeLALUR();
  void ImprimirLALUR();
  void ImprimirSubtituloLALUR();
  void ImprimirFichaDIPJ(TnClientDataSet* cursor, int ficha);
  // The five-column labels in place for a sheet with a sequence column (true) or back (false).
  void PosicionarColunaSequencia(bool sequencia);
  // A sheet's heading section, or a page end whose header repeats the block's heading when it no longer fits.
  void ImprimirCabecalhoFicha(int secao, int secaoAjuste = 11);

  // --- EFD-Contribuições (MonthlyClosingMapEfd.cpp) ---
  void ImprimirEFDContribuicoes();
  void IniciarBlocoEFD(const String& titulo);
  void ImprimirConsolidacaoEFD();
  void ImprimirProporcaoCredito();
  void ImprimirCreditoApuradoPeriodo();
  void ImprimirOperacoesCSTEFD();
  void ImprimirTotaisCST(TnClientDataSet* cursor, const String& rotulo);
  void FormatarLinhaCST(int alinhamento, bool negrito);

  // --- Withholdings, REFIS and the EFD withholdings (MonthlyClosingMapRetentions.cpp) ---
  // Column indexes of a federal debits cursor.
  struct IndicesDebito {
    int DataLctoCtr = -1, DataFinal = -1, CodigoImposto = -1, VariacaoImposto = -1, DataVencimento = -1,
        ValorDebito = -1;
  };
  void AbrirImpostoRetido(bool lctoFisRetido);
  void ImprimirEntradasRetidasNaoApuradas();
  void ImprimirRetencoesApuradasEntradas();
  void ImprimirSaidasRetidasNaoCreditadas();
  void ImprimirREFISPAES();
  void AbrirRetencoesApuradasEntradas();
  void AbrirDebitosREFIS();
  void AbrirDebitoFederal(std::unique_ptr<TnClientDataSet>& cursor, const String& sql, IndicesDebito& ix);
  void ImprimirDebitosFederais(TnClientDataSet* cursor, const IndicesDebito& ix, const String& subtitulo);
  void AbrirSaidasRetidasNaoCreditadas();
  void ImprimirRetencoesEFD();
  static void CarregarNaturezasRetencao(TnClientDataSet* cursor, std::map<String, String>& dicionario);

  // --- State section (MonthlyClosingMapState.cpp) ---
  // Every state block follows one protocol: it applies by the row's own state (EstadoDoBloco) or by the ICMS
  // option row of the month (OpcaoICMSDoEstado), passes the assessment gate, runs its module (kept in its member
  // for the run, ExecutarModuloEstado) and prints through the line protocol, starting with IniciarBlocoSecao.
  void ImprimirImpostosEstaduais();
  void ImprimirISSQN();
  // The row's own state is the block's and an ICMS period of the month is assessed.
  bool EstadoDoBloco(const char* estado);
  // The ICMS option row (CODIGO 1) exists and names the state ("OT" for the other states); made current.
  bool OpcaoICMSDoEstado(const char* estado);
  // The regime text of the current option row.
  String RegimeOpcao() const;
  // The block's module, created on first use and kept; with the three parameters most state modules take
  // (company and establishment as integers, the month's first day as a date) set, when dados is true, and run.
  TnDMPowerParam& ExecutarModuloEstado(std::unique_ptr<TnDMPowerParam>& modulo, const String& classe,
                                       bool dados = true);
  // A block start with the heading section given: a page end when the block no longer fits, else a blank title
  // and the heading when the block's title is on the page, else the block's title and heading.
  void IniciarBlocoSecao(int secao);
  void ImprimirDemonstrativoSPEDPadrao();
  void ImprimirRegistroSPED(const String& titulo, TnClientDataSet* cursor, int registro);
  void AbrirDebitos(std::unique_ptr<TnClientDataSet>& cursor, const String& tabela);
  void ImprimirDebitos(std::unique_ptr<TnClientDataSet>& cursor, const String& tabela);
  void ImprimirICMSOutrosEstados();
  void ImprimirICMSSubstTributaria();
  void ImprimirOutrasOperacoesST();
  // Frees the state section's modules and cursors.
  void LiberarEstaduais();

  // --- Listing blocks (MonthlyClosingMapStateLists.cpp) ---
  // Lists a module cursor as description/value lines under its title; the lines printed.
  int ImprimirListaModulo(TnDMPowerParam& modulo, const String& cursor, const String& titulo,
                          const CamposLista& campos = {});
  // The state debits a module delivers, in one of four layouts (A: dates, code and value in section 35; B: ES in
  // section 39; C: BA in section 29; D: MS's amounts to pay in section 39 with its columns moved).
  enum class LayoutDebito { A, B, C, D };
  void ImprimirDebitosEstaduais(TnDMPowerParam& modulo, const String& cursor, LayoutDebito layout);
  void ImprimirDiferencialAliquotaMS();
  void ImprimirICMSRN();
  void ImprimirICMSCE();
  void ImprimirICMSMG();
  void ImprimirICMSMA();
  void ImprimirICMSBA();
  void ImprimirICMSDF();
  void ImprimirICMSES();
  void ImprimirICMSMS();
  void ImprimirICMSSE();

  // --- Blocks with their own layouts (MonthlyClosingMapStateLayouts.cpp) ---
  void ImprimirICMSSP();
  void ImprimirICMSPA();
  void ImprimirICMSPB();
  void ImprimirICMSPE();
  void EscolherModuloPE();
  void ImprimirICMSAP();
  void ImprimirICMSAL();

  // --- RO, RS, SC, PR, RJ/MT and GO (MonthlyClosingMapStateRO.cpp, ...StateRS.cpp, ...StateSC.cpp,
  // ...StatePR.cpp, ...StateRJMT.cpp, ...StateGO.cpp) ---
  void ImprimirICMSRS();
  void ImprimirICMSRSSimples();
  void ImprimirICMSSC();
  void ImprimirICMSPR();
  void ImprimirICMSMT();
  void ImprimirICMSRO();
  void ImprimirICMSRJ();
  void ImprimirICMSGO();
  void ImprimirQuadroRS(const String& quadro, const String& descricao, bool separar);
  void ImprimirAnexoXRS();
  void ImprimirQuadro12SC();
  // "DECENDIAL", "QUINZENAL" or "MENSAL" for the periodicity code of an option (1, 2, 3).
  static String PeriodicidadeICMS(int periodo);
  void ImprimirRecolhimentoPR();
  // The common description/value listing over any cursor: zero values skipped, the title and heading at the first
  // line, the closing line after the lines; the lines printed.
  int ImprimirListaCursor(TnClientDataSet* cursor, const String& titulo, const String& descricao,
                          const String& valor);
  // The totals by operation of a range from a state's totals table (the block's constant), listed; the cursor is
  // opened the first time and refreshed afterwards.
  void ImprimirTotaisOperacao(std::unique_ptr<TnClientDataSet>& cursor, const char* tabela, int codigoInicial,
                              int codigoFinal, const String& titulo, TDateTime dataInicial, TDateTime dataFinal);
  void AbrirPeriodosMT();
  static String DescricaoDecendio(TDateTime inicio, TDateTime fim);
  void ExecutarICMSGO(TDateTime dataInicial);
  void ImprimirICMSGOMensal();
  void ImprimirICMSGODecendial();
  // Sums the source's rows into the work table by "CodigoOperacao" (created with the source's columns).
  static void AcumularCursorGO(TnClientDataSet* origem, std::unique_ptr<TnClientDataSet>& trabalho);
  // The common listing of any object that is a cursor; anything else prints nothing.
  void ImprimirListaGO(TObject* cursor, const String& titulo);
  void ImprimirEstoqueRO();
  void ImprimirInfComplementaresRO();
  void ImprimirCreditoAntecipadoRO();

  // --- Fields ---
  std::unique_ptr<TnDMPowerParam> ADM;  // the CIAP credits module
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TTipoApuIRPJCSLL FTipoApuIRPJCSLL = tApuDIPJ;
  int FDetalheCabecalho = 0;  // the heading section of the block in progress
  int FImprimirDetalhamento = 0;
  int FCodigoEstab = 0;
  int FCodigoEmpresa = 0;
  int FRegimeApuracao = 0;
  int FResumoApuracao = 0;
  TDateTime FDataInicial, FDataFinal;  // the month printed: day 1 and the last moment of its last day
  TDateTime FCompetInicial, FCompetFinal;
  bool FEmpresaMatriz = false;  // the establishment speaks for the whole company
  bool FImprimirTotalNatureza = false;
  bool FCabecalhoImpresso = false;  // the title and heading of the block in progress are on the page
  bool FDetalhaRetencao = false;
  bool FImprimirOperCSTConsEFD = false;
  bool FImprimirCredApurPerEFD = false;
  bool FSegundaPassagem = false;  // the SC company-size warning was given in this run
  std::unique_ptr<TnClientDataSet> cdsOpcaoTributaria, cdsPeriodo;
  CursorTotalCFOP curFaturamentoCIAP, curFaturamento, curCompras;
  TnClientDataSet* curCreditosCIAP = nullptr;  // the CIAP module's
  std::unique_ptr<TnClientDataSet> curOutraOperacaoFis, curOperacaoFis, curComplementar;
  std::unique_ptr<TnClientDataSet> curEstab, curImposto, curPeriodoIPI;
  std::unique_ptr<TnDMPowerParam> FDMExcVlrAdic;
  std::unique_ptr<TnFisDPListarLctoFisTotal> FDMTotalNatureza;
  std::unique_ptr<TnDMPowerParam> FDMSimples, FDMSuperSimples, FDMLucroReal, FDMEFD, FDMECFLucroReal, FDMECFLucroPres,
      FDMECFImuneIsent, FDMLucroPresumido, FDMLalur, FDMPis, FDMCofins, FDMIRPJ, FDMCSLL, FDMIPI, FDMImpostoRetido,
      FDMContribPatronal;
  std::unique_ptr<TnClientDataSet> curImpostoVcto, curTotalIPI, curEntRetidaApuDARF, curREFISPAES, curSaiRetidaNaoCred;
  TnClientDataSet* cdsImpostoRetido = nullptr;    // the withheld-tax module's
  TnClientDataSet* curContribPatronal = nullptr;  // the contribution module's
  // The withheld-at-source copies the DACON and presumed-profit blocks keep for the EFD withholdings.
  std::unique_ptr<TnClientDataSet> FCdsRetencaoPIS, FCdsRetencaoCOFINS;
  bool FSubtituloImpresso = false;   // the DACON or LALUR pass printed its subtitle
  bool FPassoCOFINS = false;         // the DACON block is in its COFINS pass
  int FPassoLALUR = 0;               // the LALUR block's pass
  bool FFichaLALURImpressa = false;  // the LALUR block printed a sheet
  String FSiglaEstado;               // of the first row
  String FSiglaEstadoEstab;          // of the row in progress: its ICMS option and its state blocks
  // Column indexes, taken once per cursor.
  int ixCodigoEstab = -1, ixCodigoEmpresa = -1, ixInscrEstad = -1, ixInscrMunic = -1, ixSiglaEstado = -1;
  int ixFil_CodigoEstab = -1, ixFil_ApelidoEstab = -1, ixFil_SCP = -1;
  int ixTot_CodigoEstab = -1, ixTot_Periodo = -1, ixTot_CodigoOperacaoFis = -1, ixTot_ValorTotal = -1;
  int ixCre_ValorCreditoCred = -1, ixCre_ValorCreditoNCred = -1, ixCre_ValorCreditoACred = -1,
      ixCre_ValorCreditoPeriodo = -1;
  int ixOO_CodigoOperacaoFis = -1, ixOO_ValorOutraOperacaoFis = -1, ixOO_ObservOutraOperacaoFis = -1;
  int ixCpl_CodigoOperacaoFis = -1, ixCpl_ValorTotal = -1;
  int ixIV_PeriodoApuracaoInicial = -1, ixIV_PeriodoApuracaoFinal = -1, ixIV_VencimentoQuota1 = -1;
  int ixTI_DataTotal = -1, ixTI_ValorTotal = -1;
  IndicesDebito ixERA, ixREFIS;
  // The state section's modules, created on first use and kept for the run.
  std::unique_ptr<TnDMPowerParam> FDMICMSAutoCod, FDMICMSRS, FDMICMSRSSimples, FDMICMSSC, FDMICMSPR, FDMICMSPA,
      FDMICMSAP, FDMICMSAL, FDMICMSPE, FDMICMSSP, FDMICMSPB, FDMICMSRN, FDMICMSCE, FDMICMSMG, FDMICMSMA, FDMICMSBA,
      FDMICMSDF, FDMICMSES, FDMICMSMS, FDMICMSSE, FDMICMSRO, FDMICMSGO, FDMICMSOutros, FDMISSQN, FDMSubstTrib;
  std::unique_ptr<TnClientDataSet> curDebitoMunicipal, curDebitoEstadual, curOutraOperacaoOutros, curOutraOperacaoST;
  String FModeloPE;  // "SEF I", "SEF II" or empty: the PE assessment model of the month
  // The other operations, totals by period and assessed periods of the RS, SC, PR and MT blocks.
  std::unique_ptr<TnClientDataSet> curOutraOperacaoRS, curOutraOperacaoRSSimples, curOutraOperacaoSC,
      curOutraOperacaoPR, curTotalICMSPR, curPeriodoICMSMT;
  int ixDeb_CodigoImposto = -1, ixDeb_VariacaoImposto = -1, ixDeb_DataVencimento = -1, ixDeb_ValorDebito = -1,
      ixDeb_DataInicial = -1, ixDeb_DataFinal = -1;
};
