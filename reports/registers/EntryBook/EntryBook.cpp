// The entries register: the run, the page events it hangs on the legal-book kit, and the document lines and
// totals of each period.
#include "reports/registers/EntryBook/EntryBook.h"

#include <cmath>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/DMReport.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/registers/common/EntriesShared.h"
#include "reports/registers/common/Resumos.h"
#include "reports/registers/ipi/nFisListarMovimentoIPI_U.h"

namespace EntryBook {

namespace {

constexpr int kICMS = 1, kIPI = 10, kST = 13;

LegalBookPolicy Politica() {
  LegalBookPolicy p;
  p.BookType = 1;
  p.TermsLandscape = "TermsSubReportPaisagem";
  p.TermsLandscapeGraphic = "TermsSubReportGraficoPaisagem";
  return p;
}

const char* const kLinhas[] = {"pDataEntrada",     "pNumeroNF",    "pEspecieNF",     "pSerieNF",       "pDataEmissao",
                               "pCodigoPessoa",    "pSiglaEstado", "pValorContabil", "pContaCtbLivro", "pCodigoCFOP",
                               "pImposto",         "pBaseCalculo", "pAliquota",      "pValorImposto",  "pSemImposto",
                               "pValorSemImposto", "pDetalhe",     "pCodImp",        "pComplHist"};

String Primeira(TStringList& lista) {
  if (lista.Count() == 0) return "";
  String s = lista[0];
  lista.Delete(0);
  return s;
}

// Objects moved or resized in landscape: (name, moves its left edge, applies in model 2, applies in the others).
struct Ajuste {
  const char* Nome;
  bool Esquerda;
  bool Modelo2;
  bool Outros;
};
const Ajuste kAjustes[] = {
    {"EtqLivroFolha", true, true, true},
    {"EtqPeriodo", true, true, true},
    {"EtqCodigoValoresFiscais", true, true, true},
    {"EtqOperacoesComCreditoImposto", true, true, true},
    {"EtqOperacoesSemCreditoImpostoIsentas", true, true, true},
    {"EtqOperacoesSemCreditoImpostoOutras", true, true, true},
    {"EtqTitulo", false, true, true},
    {"EtiSemMovimento", false, true, true},
    {"LinhaHorizontalValoresFiscais", true, false, true},
    {"LinhaVertical1", true, false, true},
    {"Retangulo1", true, false, true},
    {"Retangulo2", false, false, true},
    {"LinhaHTotal", false, false, true},
    // This layout's own right-hand header labels.
    {"pNumLivro", true, true, true},
    {"pNumFolha", true, true, true},
    {"pModelo", true, true, true},
};

}  // namespace

bool TotalTemValor(const TRecTotal& t) {
  const double soma = t.ValorContabil + t.BaseCalculo + t.ValorImposto + t.Isentas + t.Outras + t.ValorExcAdic;
  return Nutil::RoundValor(soma, 2) != 0;
}

void ZerarTotal(TRecTotal& t) { t = TRecTotal{}; }

void SomarTotal(TRecTotal& into, const TRecTotal& from) {
  into.ValorContabil += from.ValorContabil;
  into.BaseCalculo += from.BaseCalculo;
  into.ValorImposto += from.ValorImposto;
  into.Isentas += from.Isentas;
  into.Outras += from.Outras;
  into.ValorExcAdic += from.ValorExcAdic;
}

TEntryBook::TEntryBook(TnrwReport* rep) : TnrwBaseDll(rep), FKit(*this, Politica()) {
  Rep()->OnBeforeReport.Bind(this, &TEntryBook::DoBeforeReport);
  FKit.OnPaginaEspecial = [this] { FTipoCabecalho = 1; };
}

TEntryBook::~TEntryBook() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  Nutilform::DestruirDMDefinitivo(FDMFisco);
  Nutilform::DestruirDMDefinitivo(FDMObs);
  Nutildb::DestruirSQL(cdsCFOPICMSSP);
}

void TEntryBook::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // The base destructor clears this slot when the panel instance goes first.
  Rep()->OnBeforePrint.Bind(this, &TEntryBook::AjustarLayout);
}

// --- Events ---

void TEntryBook::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TEntryBook::DoBeforeSection(TObject*, int Section) {
  if (Section != 1) return;
  FKit.NumerarPagina();
}

void TEntryBook::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  switch (FTipoCabecalho) {
    case 1:
      RepPrintSection(8);
      break;
    case 2: {
      const bool linhas = Modelo1() && Rep()->ObjectNameExists("LinhaVTotal1");
      if (linhas) {
        Rep()->ShapeByName("LinhaVTotal1")->SetVisible(true);
        Rep()->ShapeByName("LinhaVTotal2")->SetVisible(true);
      }
      RepPrintSection(11);
      if (linhas) {
        Rep()->ShapeByName("LinhaVTotal1")->SetVisible(false);
        Rep()->ShapeByName("LinhaVTotal2")->SetVisible(false);
      }
      break;
    }
    case 3:
      RepPrintSection(Modelo1() ? 31 : 25);
      break;
    case 0:
      if (Modelo1()) RepPrintSection(15);
      break;
    default:
      break;
  }
}

void TEntryBook::DoAfterPage(TObject*) { FKit.DoAfterPage(cdsPeriodo && cdsPeriodo->Eof()); }

void TEntryBook::AjustarLayout(TObject*) {
  const bool modelo2 = StrToIntDef(Trim(RepParam("ReportFor")), 0) == 2;
  std::vector<LegalBook::AjustePaisagem> ajustes;
  for (const Ajuste& a : kAjustes)
    if (modelo2 ? a.Modelo2 : a.Outros) ajustes.push_back({a.Nome, a.Esquerda});
  // The ruled lines of the graphic model span the page width.
  for (int i = 1; i <= 21; ++i) ajustes.push_back({"LinhaHorizontal" + IntToStr(i), false});
  // In landscape the complement history has a column of its own.
  std::vector<String> complHist = {"EtqTituloComplHist", "EtqComplHist", "EtqComplHist2"};
  if (modelo2) {
    complHist.push_back("ComplHistLinhaHor1");
    complHist.push_back("ComplHistLinhaHor2");
  } else {
    for (int i = 1; i <= 21; ++i) complHist.push_back("ComplHistLinhaVer" + IntToStr(i));
  }
  LegalBook::AjustarPaisagem(Rep(), EhPaisagem(), ajustes, complHist, FGeometriaRetrato);
}

// --- Run ---

void TEntryBook::LerParametros() {
  FKit.IniciarPassagem();
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FListarEmitente = RepParam("pImprimirDadosPessoa") == "1";
  FTotalizacao = StrToIntDef(Trim(RepParam("pTotalizacao")), 3);
  FEmitirLinhaHorizontal = RepParam("pEmitirLinhaH") == "1";
  FTotalEstado = RepParam("pTotaisEstado") == "1";
  FTotalCFOP = RepParam("pTotaisNatureza") == "1";
  FImprimirComplementar = RepParam("pImprimirComplementar") == "1";
  FOrdem = StrToIntDef(Trim(RepParam("pOrdenar")), 1);
  FListarEmitentes = RepParam("pListarEmitentes") == "1";
  FDetalhe = 20;
  FQuebrarPorAliquotaCfop = true;
  RepParam("pAno", IntToStr(YearOf(FDataInicial)));
}

void TEntryBook::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;

  if (nDMConexao) nDMConexao->CommitRO(1);
  FImpNul = false;
  FKit.FImpressaoReservado = false;
  Rep()->MsgConfigurar({"Mensagem"});

  LerParametros();
  if (!FKit.FRelatorioComposto && !FKit.FSegundaPassagem) {
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
    if (FDataInicial == 0) throw Exception("Data inicial inválida.");
    if (FDataFinal == 0) throw Exception("Data final inválida.");
    if (FDataInicial > FDataFinal) throw Exception("A Data Inicial deve ser menor que a Data Final!");
    RepParam("pTitulo", "L I V R O  R E G I S T R O   D E   E N T R A D A S");
    RepParam("pTipoLivro", "1");
  }

  FPodeEmitirLinhaH = false;
  FKit.FTermo = false;
  Rep()->OnAfterSection.Bind(this, &TEntryBook::DoAfterSection);
  Rep()->OnBeforeSection.Bind(this, &TEntryBook::DoBeforeSection);
  Rep()->OnAfterPage.Bind(this, &TEntryBook::DoAfterPage);
  try {
    CriarObjetos();
    FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);

    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TEntryBook::CriarObjetos() {
  FEtqTemp = Rep()->ObjectNameExists("etiDetalheCurto") ? Rep()->LabelByName("etiDetalheCurto") : nullptr;
  FEtqComplHist = Rep()->ObjectNameExists("EtqComplHist") ? Rep()->LabelByName("EtqComplHist") : nullptr;
  FEtqObs = Modelo1() && Rep()->ObjectNameExists("etiObservacao") ? Rep()->LabelByName("etiObservacao") : nullptr;
  FKit.CriarControleLivro();
  if (FKit.FSegundaPassagem) return;

  FListaDetalhe = std::make_unique<TStringList>();
  FListaComplHist = std::make_unique<TStringList>();
  FStrTemp = std::make_unique<TStringList>();
  cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, FTotalizacao));
  cdsPeriodo->SetIndexFieldNames("Seq");

  Nutilform::DestruirDMDefinitivo(FDMFisco);
  FDMFisco = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisFisco", nullptr));
  if (!FDMFisco) throw Exception("Módulo TnFisDPListarLctoFisFisco não é um módulo de cálculo");
  TnpqPowerParam* p = FDMFisco->Params();
  p->Param("pEntrada")->SetValue("1");
  p->Param("pListarICMS")->SetValue("1");
  p->Param("pListarIPI")->SetValue("1");
  p->Param("pListarSubTribut")->SetValue("1");
  p->Param("pListarPISCOFINS")->SetValue("1");
  p->Param("pListarCompl")->SetValue("1");
  p->Param("pTotalEstado")->SetValue(FTotalEstado ? "1" : "0");
  p->Param("pTotalCFOP")->SetValue(FTotalCFOP ? "1" : "0");
  p->Param("pListarDadosPessoa")->SetValue(FListarEmitente ? "1" : "0");
  p->Param("pDetalharIPI")->SetValue(RepParam("pDetalharIPI"));

  Nutilform::DestruirDMDefinitivo(FDMObs);
  FDMObs = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnGemDPListarControleLivroObs", nullptr));
  if (!FDMObs) throw Exception("Módulo TnGemDPListarControleLivroObs não é um módulo de cálculo");
  FDMObs->Params()->Param("pTipoLivro")->SetValue(RepParam("pTipoLivro"));

  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    FKit.CriarTermo();
  }
}

void TEntryBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  const int estab = main->FieldByName("CodigoEstab")->AsInteger();
  FTemSubs = false;
  FKit.IniciarEstabelecimento(empresa, estab, FDataInicial, FDataFinal);
  FDetalhe = SameText(Trim(main->FieldByName("SIGLAESTADO")->AsString()), "RS") ? 28 : 20;

  TnpqPowerParam* p = FDMFisco->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(estab));
  p->Param("pDataInicial")->SetValue(DateToStr(FDataInicial));
  p->Param("pDataFinal")->SetValue(DateToStr(FDataFinal));
  FDMFisco->Executar();
  FEntrada = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("nClientDataSet"));
  if (!FEntrada) throw Exception("Cursor nClientDataSet não encontrado no módulo TnFisDPListarLctoFisFisco");
  FEntrada->SetIndexFieldNames("TIPOIMPOSTO");
  FEntrada->SetRange({kST}, {kST});
  FTemSubs = !FEntrada->IsEmpty();
  FEntrada->CancelRange();
  cdsCFOP = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsCFOP"));
  if (cdsCFOP) cdsCFOP->SetIndexFieldNames("CodigoCFOP");
  cdsOperacaoFis = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsOperacaoFis"));
  if (cdsOperacaoFis) cdsOperacaoFis->SetIndexFieldNames("CodigoOperacaoFis");
  cdsPISCOFINS = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsPISCOFINS"));
  BindEntrada();

  FKit.FLivAtual = 0;
  FKit.FTotPagina = 0;
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  const TDateTime fimAtiv = LegalBook::FimAtividade(main->FindField("DataEncerAtiv"));
  TField* dataIni = cdsPeriodo->FieldByName("DataInicial");
  TField* dataFim = cdsPeriodo->FieldByName("DataFinal");
  cdsPeriodo->First();
  bool primeiro = true;
  while (!cdsPeriodo->Eof()) {
    FTipoCabecalho = 1;
    FPodeEmitirLinhaH = false;
    FKit.FQuebrarLivro = false;
    FKit.FPeriodoInicial = dataIni->AsDateTime();
    if (primeiro && inicioAtiv > FKit.FPeriodoInicial) FKit.FPeriodoInicial = inicioAtiv;
    FKit.FPeriodoFinal = std::min<double>(dataFim->AsDateTime(), fimAtiv);
    primeiro = false;

    ImprimirPeriodo();

    const TDateTime fimAtual = dataFim->AsDateTime();
    cdsPeriodo->Next();
    FKit.ImprimirEspacoReservado(cdsPeriodo->Eof() ? fimAtual : dataFim->AsDateTime());
    if (cdsPeriodo->Eof()) {
      FKit.FTermo = true;
      if (FListarEmitentes) {
        const int tipo = FTipoCabecalho;
        FTipoCabecalho = 4;
        ImprimirListaEmitentes();
        FTipoCabecalho = tipo;
      }
      FKit.FTermo = false;
    }
    if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  }
  FKit.VerifNumeracaoLivro();
}

void TEntryBook::ImprimirPeriodo() {
  // Deductions of the SP option, from the IPI movement by product.
  TnClientDataSet* main = DataSet();
  FDetalheProdIPI = RegistersCommon::DeduzSTeIPI(main->FieldByName("CodigoEmpresa")->AsInteger(),
                                                 main->FieldByName("CodigoEstab")->AsInteger(), FKit.FPeriodoFinal);
  CarregarCFOPDetalhe();
  if (FDetalheProdIPI) CriarMovimentoIPI();

  for (TRecTotal* t : {&FTotalPagICMS, &FTotalPagIPI, &FTotalPagSubs, &FTotalPeriodoICMS, &FTotalPeriodoIPI,
                       &FTotalPeriodoSubs, &FRecDetalhaIPI})
    ZerarTotal(*t);
  EscreverCabecalhoPeriodo();

  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);

  const String filtro =
      " ((CodigoOperacaoFis =  " + Nutil::ValorParaFiltro(Variant(11404.0), ftFloat) +
      ") or (CodigoOperacaoFis is null)) " +
      " and DataLctoFis >= " + Nutil::ValorParaFiltro(cdsPeriodo->FieldByName("DataInicial")->AsVariant(), ftDate) +
      " and DataLctoFis <= " + Nutil::ValorParaFiltro(cdsPeriodo->FieldByName("DataFinal")->AsVariant(), ftDate);
  FEntrada->SetFilter(filtro);
  FEntrada->SetFiltered(true);
  FEntrada->SetIndexFieldNames(
      FOrdem == 1 ? "DATALCTOFIS;CODIGOPESSOA;NUMERONF;ESPECIENF;SERIENF;CODIGOCFOP;TIPOIMPOSTO;ALIQIMPOSTO"
                  : "DATALCTOFIS;ChaveLcto;NUMERONF;ESPECIENF;SERIENF;CODIGOCFOP;TIPOIMPOSTO;ALIQIMPOSTO");
  FEntrada->First();
  if (FEntrada->IsEmpty()) {
    FKit.ImprimirPeriodoSemMovimentacao(false);
  } else {
    ImprimirLancamentos();
    ImprimirTotaisPeriodo();
    ImprimirResumoOperacoes();
    ImprimirResumos();
  }
  RegistersCommon::ImprimirObservacoes(*this, *FDMObs, *cdsPeriodo, Modelo1(), FEtqObs, [this] { FTipoCabecalho = 0; });
  if (SameText(Trim(main->FieldByName("SIGLAESTADO")->AsString()), "GO"))
    RegistersCommon::ImprimirOutrasOperacoesGO(*this, FKit, *cdsPeriodo, Modelo1() ? 29 : 23, Modelo1() ? 30 : 24,
                                               [this] { FTipoCabecalho = 3; });
}

void TEntryBook::EscreverCabecalhoPeriodo() {
  TnClientDataSet* main = DataSet();
  FTemIPI = StrToIntDef(Trim(FDMFisco->Param("pResultTemIPI")), 0) == 1;
  RepParam("pModelo", "Modelo P1-A");
  if (Modelo1()) {
    if (Rep()->ObjectNameExists("etiImposto")) {
      String c = "ICMS\r\nST";  // also with neither IPI nor ST, as the book has always printed it
      if (FTemIPI && FTemSubs)
        c = "ICMS\r\nIPI\r\nST";
      else if (FTemIPI)
        c = "ICMS\r\nIPI";
      RepObjCaption("etiImposto", c);
    }
  } else if (Rep()->ObjectNameExists("etiIPI")) {
    RepObjCaption("etiIPI", FTemIPI || FTemSubs ? "IPI" : "");
  }
  RepParam("pNomeEstab", main->FieldByName("NomeEmpresa")->AsString());
  const int tipoInscr = main->FieldByName("TipoInscr")->AsInteger();
  RepParam("pInscrFed",
           Xorbfuncoes_u::FormatarInscrFederal(tipoInscr - 1, main->FieldByName("InscrFederal")->AsString(),
                                               main->FieldByName("CodigoEmpresa")->AsInteger(), true));
  RepParam("pInscrEstad", "Inscrição Estadual: " +
                              Xorbfuncoes_u::FormatarInscricaoEstadual(main->FieldByName("InscrEstad")->AsString()));
  RepParam("pDataPeriodoIni", DateToStr(FKit.FPeriodoInicial));
  RepParam("pDataPeriodoFim", DateToStr(FKit.FPeriodoFinal));
}

void TEntryBook::LiberarPassagem() {
  FStrTemp ? FStrTemp->Clear() : void();
  FLstTotalEstadoCFOP.reset();
  if (IsDrawNormal()) {
    FGerarMovimentoIPI.reset();
    cdsMovimentoIPI = nullptr;
    cdsPeriodo.reset();
    Nutilform::DestruirDMDefinitivo(FDMObs);
    Nutilform::DestruirDMDefinitivo(FDMFisco);
    FEntrada = cdsCFOP = cdsOperacaoFis = cdsPISCOFINS = nullptr;
    FListaDetalhe.reset();
    FListaComplHist.reset();
    FStrTemp.reset();
    Nutildb::DestruirSQL(cdsCFOPICMSSP);
    FOutrasDet = nullptr;
  }
  FKit.FinalizarPassagem();
  Rep()->OnAfterSection.Clear();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterPage.Clear();
  RepParam("pRelatorioComposto", "0");
}

void TEntryBook::ImprimirListaEmitentes() {
  TnClientDataSet* main = DataSet();
  RepParam("pDescricao", "LISTA DE CÓDIGOS DE EMITENTES - LCE");
  const String sql =
      "SELECT DISTINCT L.CODIGOPESSOA, P.NOMEPESSOA, P.SIGLAESTADO, P.INSCRFEDERAL, P.INSCRESTAD, P.TIPOINSCR, "
      "P.INSCRPROD, P.PRODUTRURAL FROM LCTOFISENT L, PESSOA P WHERE L.CODIGOPESSOA = P.CODIGOPESSOA AND "
      "L.CODIGOEMPRESA = :pCODIGOEMPRESA AND L.CODIGOESTAB = :pCODIGOESTAB AND L.DATALCTOFIS BETWEEN :pDATAINICIAL "
      "AND :pDATAFINAL AND EXISTS (SELECT 1 FROM LCTOFISENTCFOP LC WHERE LC.CODIGOEMPRESA = L.CODIGOEMPRESA AND "
      "LC.CHAVELCTOFISENT = L.CHAVELCTOFISENT AND LC.DATALCTOFIS BETWEEN :PDATAINICIAL AND :PDATAFINAL AND "
      "LC.TIPOIMPOSTO IN (:PICMS,:PISSICMS)) ORDER BY L.CODIGOPESSOA";
  std::unique_ptr<TnClientDataSet> q(
      Nutildb::ExecutarSQL(sql,
                           VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(),
                                       main->FieldByName("CodigoEstab")->AsInteger(), FDataInicial, FDataFinal, 1, 3}),
                           false, false, 10));
  const bool m1 = Modelo1();
  auto cabecalho = [&] {
    if (m1) {
      RepPrintSection(14);
      RepPrintSection(24);
      RepPrintSection(25);
    } else {
      RepPrintSection(16);
      RepPrintSection(15);
      RepPrintSection(17);
      RepPrintSection(15);
    }
  };
  if (!q->IsEmpty()) {
    RepParam("pDataPeriodoIni", DateToStr(FDataInicial));
    RepParam("pDataPeriodoFim", DateToStr(FDataFinal));
    if (!Rep()->CSLContinuo()) RepEndOfPage(true);
    cabecalho();
  }
  for (q->First(); !q->Eof(); q->Next()) {
    RepParam("pCodigo", q->FieldByName("CODIGOPESSOA")->AsString());
    RepParam("pEmitente", q->FieldByName("NOMEPESSOA")->AsString());
    RepParam("pUF", q->FieldByName("SIGLAESTADO")->AsString());
    RepParam("pInscrFeder", q->FieldByName("INSCRFEDERAL")->AsString());
    RepParam("pInscrEst", q->FieldByName("INSCRESTAD")->AsString());
    RepPrintSection(m1 ? 26 : 18);
    if (!Rep()->CanPrintSection(22)) {
      if (m1) {
        RepPrintSection(27);
        RepEndOfPage(true);
        RepPrintSection(27);
        RepPrintSection(25);
        RepPrintSection(27);
      } else {
        RepPrintSection(15);
        RepEndOfPage(true);
        RepPrintSection(17);
        RepPrintSection(15);
      }
    }
  }
  RepPrintSection(m1 ? 27 : 15);
}

// --- Lines and totals ---

void TEntryBook::BindEntrada() {
  TnClientDataSet* e = FEntrada;
  auto f = [e](const char* nome) { return e->FieldByName(nome); };
  F.CodigoPessoa = f("CodigoPessoa");
  F.SiglaEstado = f("SiglaEstado");
  F.DataLctoFis = f("DataLctoFis");
  F.DataEmissao = f("DataEmissao");
  F.NumeroNF = f("NumeroNF");
  F.EspecieNF = f("EspecieNF");
  F.SerieNF = f("SerieNF");
  F.SubSerieNF = f("SubSerieNF");
  F.CodigoCFOP = f("CodigoCFOP");
  F.ValorContabil = f("ValorContabil");
  F.BaseImposto = f("BaseImposto");
  F.AliqImposto = f("AliqImposto");
  F.ValorImposto = f("ValorImposto");
  F.IsentasImposto = f("IsentasImposto");
  F.OutrasImposto = f("OutrasImposto");
  F.TipoImposto = f("TipoImposto");
  F.ComplHist = f("ComplHist");
  F.ContaCtbLivro = f("ContaCtbLivro");
  F.ValorExVlrAdicional = f("VALOREXVALORADICIONAL");
  F.ChaveLcto = f("ChaveLcto");
  F.NomePessoa = e->FindField("NomePessoa");
  F.TipoInscr = e->FindField("TipoInscr");
  F.InscrFederal = e->FindField("InscrFederal");
  F.InscrEstad = e->FindField("InscrEstad");
  F.SiglaEstadoPessoa = e->FindField("SiglaEstadoPessoa");
  F.CodigoOperacaoFis = f("CodigoOperacaoFis");
}

String TEntryBook::ChaveDocumento() const {
  return F.CodigoPessoa->AsString() + ";" + F.NumeroNF->AsString() + ";" + F.EspecieNF->AsString() + ";" +
         F.SerieNF->AsString() + ";" + F.SubSerieNF->AsString() + ";" + F.CodigoCFOP->AsString();
}

void TEntryBook::LimparParametros() {
  for (const char* nome : kLinhas) RepParam(nome, "");
}

void TEntryBook::ImprimirLancamentos() {
  if (FEntrada->IsEmpty()) return;
  if (FLstTotalEstadoCFOP)
    FLstTotalEstadoCFOP->Limpar();
  else if (FDetalheProdIPI)
    FLstTotalEstadoCFOP = std::make_unique<RegistersCommon::TabelaDeducoes>();
  FOldChave.clear();
  FoldCodigoCFOP.clear();
  FOldChaveDetalheIPITotalizacao.clear();
  FOldChaveDetalheIPI.clear();
  RegistersCommon::AgruparLinhasST(*FEntrada);

  FEntrada->First();
  while (!FEntrada->Eof()) {
    const String chave = ChaveDocumento();
    FNovoDocumento = chave != FOldChave;
    FCodigoCFOP = F.CodigoCFOP->AsString();
    PreencherDocumento(FNovoDocumento);

    double dOutras = 0, dIsentas = 0;
    CalcularDeducoes(dOutras, dIsentas);

    const int tipo = F.TipoImposto->AsInteger();
    if (FTemIPI || FTemSubs) {
      if (tipo == kICMS)
        RepParam("pImposto", "ICMS");
      else if (tipo == kIPI)
        RepParam("pImposto", "IPI");
      else if (tipo == kST)
        RepParam("pImposto", "ST");
    } else {
      RepParam("pImposto", "ICMS");
    }
    if (tipo == kICMS)
      RepParam("pAliquota", FormatarValor(F.AliqImposto->AsFloat(), false));
    else if (tipo == kIPI)
      RepParam("pAliquota", " ");
    else if (tipo == kST)
      RepParam("pAliquota", "");

    const double B = F.BaseImposto->AsFloat(), V = F.ValorImposto->AsFloat(), I = F.IsentasImposto->AsFloat(),
                 O = F.OutrasImposto->AsFloat(), X = F.ValorExVlrAdicional->AsFloat();
    auto somar = [&](TRecTotal& t) {
      if (tipo == kICMS) {
        if (FNovoDocumento) t.ValorContabil += F.ValorContabil->AsFloat();
        t.BaseCalculo += B;
        t.ValorImposto += V;
        t.Isentas += I - dIsentas;
        t.Outras += O - dOutras;
        t.ValorExcAdic += X;
      } else if (tipo == kIPI) {
        t.BaseCalculo += B;
        t.ValorImposto += V;
        t.Isentas += I - dIsentas;
        t.Outras += O - dOutras;
        t.ValorExcAdic += X;
      } else if (tipo == kST) {
        t.BaseCalculo += B;
        t.ValorImposto += V;
      }
    };
    if (tipo == kICMS) {
      somar(FTotalPagICMS);
      somar(FTotalPeriodoICMS);
    } else if (tipo == kIPI) {
      somar(FTotalPagIPI);
      somar(FTotalPeriodoIPI);
    } else if (tipo == kST) {
      somar(FTotalPagSubs);
      somar(FTotalPeriodoSubs);
    }

    // Value lines: taxed "1", exempt "2", other "3".
    bool impresso = false;
    auto linhaTributada = [&] {
      RepParam("pCodImp", "1");
      RepParam("pAliquota", FormatarValor(F.AliqImposto->AsFloat(), false));
      RepParam("pBaseCalculo", FormatarValor(B, false));
      RepParam("pValorImposto", FormatarValor(V, true));
      ImprimirLinha();
      RepParam("pValorImposto", "");
      RepParam("pValorContabil", " ");
      RepParam("pContaCtbLivro", " ");
      RepParam("pCodigoCFOP", " ");
      impresso = true;
    };
    auto linhaIsentas = [&] {
      RepParam("pBaseCalculo", FormatarValor(I - dIsentas, false));
      RepParam("pCodImp", "2");
      RepParam("pAliquota", "");
      FImpNul = true;
      RepParam("pValorImposto", "");
      ImprimirLinha();
      RepParam("pCodigoCFOP", " ");
    };
    auto linhaOutras = [&] {
      RepParam("pBaseCalculo", FormatarValor(O - dOutras, false));
      RepParam("pCodImp", "3");
      RepParam("pAliquota", "");
      FImpNul = true;
      RepParam("pValorImposto", "");
      ImprimirLinha();
      RepParam("pCodigoCFOP", " ");
    };
    if (V != 0 && B != 0) linhaTributada();
    if (I == 0 && O == 0 && !impresso) {
      RepParam("pValorSemImposto", "");
      RepParam("pCodImp", tipo == kIPI && V == 0 ? "3" : "1");
      ImprimirLinha();
      RepParam("pCodigoCFOP", " ");
    } else if (I != 0 && O == 0) {
      if (B != 0 && !impresso) linhaTributada();
      linhaIsentas();
    } else if (I == 0 && O != 0) {
      linhaOutras();
    } else if (I != 0 && O != 0) {
      linhaIsentas();
      RepParam("pValorContabil", " ");
      RepParam("pContaCtbLivro", " ");
      RepParam("pCodigoCFOP", " ");
      linhaOutras();
    }

    if (cdsCFOPICMSSP) {
      cdsCFOPICMSSP->SetRange({F.ChaveLcto->AsVariant(), tipo, F.CodigoCFOP->AsInteger()},
                              {F.ChaveLcto->AsVariant(), tipo, F.CodigoCFOP->AsInteger()});
    }
    FOldChave = chave;
    const int numeroNF = F.NumeroNF->AsInteger();
    FEntrada->Next();
    if (TemDetalhePendente()) ImprimirDetalhesPendentes();
    if (FEntrada->Eof() || ChaveDocumento() != FOldChave) ImprimirIPINaoCreditado();
    if (PrecisaQuebrarPagina(numeroNF)) ImprimirTotalPagina();
  }
  if (cdsCFOPICMSSP) cdsCFOPICMSSP->CancelRange();
  if (Modelo1()) RepPrintSection(18);
}

void TEntryBook::PreencherDocumento(bool novoDocumento) {
  const TDateTime data = F.DataLctoFis->AsDateTime();
  RepParam("pAno", IntToStr(YearOf(data)));
  RepParam("pDataEntrada", FormatDateTime("dd/mm", data));
  RepParam("pNumeroNF", F.NumeroNF->AsString());
  RepParam("pEspecieNF", F.EspecieNF->AsString());
  const String serie = F.SerieNF->AsString(), subSerie = F.SubSerieNF->AsString();
  RepParam("pSerieNF", !serie.empty() && !subSerie.empty() ? serie + "/" + subSerie : serie + subSerie);
  RepParam("pDataEmissao", F.DataEmissao->AsString());
  RepParam("pCodigoPessoa", F.CodigoPessoa->AsString());
  RepParam("pSiglaEstado", F.SiglaEstado->AsString());
  RepParam("pBaseCalculo", FormatarValor(F.BaseImposto->AsFloat(), true));
  RepParam("pValorImposto", FormatarValor(F.ValorImposto->AsFloat(), !FImpNul));
  if (!novoDocumento) {
    RepParam("pValorContabil", "");
    RepParam("pContaCtbLivro", "");
    return;
  }
  if (FCodigoCFOP != FoldCodigoCFOP) {
    RepParam("pValorContabil", FormatarValor(F.ValorContabil->AsFloat(), true));
    RepParam("pCodigoCFOP", FormatFloat("#,###", F.CodigoCFOP->AsInteger()));
    RepParam("pContaCtbLivro", F.ContaCtbLivro->AsString());
  }
  FListaDetalhe->Clear();
  if (FListarEmitente && F.NomePessoa) {
    FListaDetalhe->Add(F.NomePessoa->AsString());
    const int tipoInscr = F.TipoInscr ? F.TipoInscr->AsInteger() : 0;
    const String fed = F.InscrFederal ? F.InscrFederal->AsString() : "";
    const String est = F.InscrEstad ? F.InscrEstad->AsString() : "";
    const String uf = F.SiglaEstadoPessoa ? F.SiglaEstadoPessoa->AsString() : "";
    if (Modelo1()) {
      static const char* const kTipos[] = {"CPF: ", "CNPJ: ", "CEI: "};
      if (tipoInscr >= 1 && tipoInscr <= 3)
        FListaDetalhe->Add(kTipos[tipoInscr - 1] + fed + "    " + est + "   " + uf);
      else if (tipoInscr == 4)
        FListaDetalhe->Add("Ins.Estadual: " + est + "    " + uf);
    } else if (tipoInscr == 4) {
      FListaDetalhe->Add(est + "  " + uf);
    } else {
      FListaDetalhe->Add(fed + "  " + est + " " + uf);
    }
  }
  FListaComplHist->Clear();
  const String hist = Trim(F.ComplHist->AsString());
  if (!hist.empty()) {
    TStringList linhas;
    linhas.Add(hist);
    const TnpqLabel* label = EhPaisagem() ? FEtqComplHist : FEtqTemp;
    if (label) Rep()->WrapText(&linhas, label, true, true);
    TStringList& destino = EhPaisagem() ? *FListaComplHist : *FListaDetalhe;
    for (int i = 0; i < linhas.Count(); ++i) destino.Add(linhas[i]);
  }
}

void TEntryBook::ImprimirLinha() {
  RepParam("pComplHist", Primeira(*FListaComplHist));
  if (FNovoDocumento) {
    if (Modelo1() && FEmitirLinhaHorizontal && FPodeEmitirLinhaH) RepPrintSection(17);
    RepPrintSection(9);
    FNovoDocumento = false;
  } else {
    RepParam("pDetalhe", Primeira(*FListaDetalhe));
    RepPrintSection(10);
  }
  if (Modelo1() && FEmitirLinhaHorizontal) FPodeEmitirLinhaH = true;
}

bool TEntryBook::TemDetalhePendente() const {
  const bool fim = FEntrada->Eof() || ChaveDocumento() != FOldChave;
  return fim && (FListaDetalhe->Count() > 0 || FListaComplHist->Count() > 0);
}

void TEntryBook::ImprimirDetalhesPendentes() {
  while (FListaDetalhe->Count() > 0 || FListaComplHist->Count() > 0) {
    LimparParametros();
    RepParam("pDetalhe", Primeira(*FListaDetalhe));
    RepParam("pComplHist", Primeira(*FListaComplHist));
    RepPrintSection(10);
  }
}

int TEntryBook::ContarLinhasDocumento() {
  const int numero = F.NumeroNF->AsInteger();
  int linhas = 0;
  bool primeira = true;
  for (; !FEntrada->Eof() && F.NumeroNF->AsInteger() == numero; FEntrada->Next()) {
    linhas += primeira ? 1 : 2;
    primeira = false;
    if (F.BaseImposto->AsFloat() != 0 && F.IsentasImposto->AsFloat() != 0) ++linhas;
    if (!F.ComplHist->AsString().empty()) ++linhas;
    if (FListarEmitente) linhas += 2;
  }
  return linhas + (FKit.FModeloImpressao == 2 ? 2 : 4);
}

bool TEntryBook::PrecisaQuebrarPagina(int numeroNFAnterior) {
  if (FEntrada->Eof()) return false;
  if (Rep()->CanPrintSection({{FDetalhe, 1}, {10, 9}})) return false;
  if (F.NumeroNF->AsInteger() == numeroNFAnterior) return false;
  const int64_t marca = FEntrada->Bookmark();
  const int linhas = ContarLinhasDocumento();
  FEntrada->GotoBookmark(marca);
  return !Rep()->CanPrintSection({{FDetalhe, 1}, {10, linhas}});
}

void TEntryBook::SetTituloTotal(const String& caption) {
  for (const char* nome : {"EtiTituloTotal", "EtiTituloTotal2"})
    if (Rep()->ObjectNameExists(nome)) RepObjCaption(nome, caption);
}

void TEntryBook::ImprimirTotalPagina() {
  if (Modelo1()) RepPrintSection(18);
  SetTituloTotal("Total da Página");
  PreencherTotais(FTotalPagICMS, FTotalPagIPI, FTotalPagSubs);
  RepPrintSection(FDetalhe);
  ZerarTotal(FTotalPagICMS);
  ZerarTotal(FTotalPagIPI);
  ZerarTotal(FTotalPagSubs);
  if (!Rep()->CanPrintSection(19)) RepEndOfPage(true);
  if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  FPodeEmitirLinhaH = false;
}

void TEntryBook::ImprimirTotaisPeriodo() {
  SetTituloTotal("Total da Página");
  PreencherTotais(FTotalPagICMS, FTotalPagIPI, FTotalPagSubs);
  RepPrintSection(FDetalhe);
  SetTituloTotal("Total do Período");
  PreencherTotais(FTotalPeriodoICMS, FTotalPeriodoIPI, FTotalPeriodoSubs);
  RepPrintSection(FDetalhe);
}

void TEntryBook::PreencherTotais(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st) {
  if (TotalTemValor(icms)) {
    RepParam("pTotalTituloICMS", " - ICMS");
    RepParam("pTotalVlrContabilICMS", FormatarValor(icms.ValorContabil, false));
    RepParam("pTotalBsICMS", FormatarValor(icms.BaseCalculo, true));
    RepParam("pTotalVlrICMS", FormatarValor(icms.ValorImposto, true));
    RepParam("pTotalIseICMS", FormatarValor(icms.Isentas, true));
    RepParam("pTotalOutICMS", FormatarValor(icms.Outras, true));
    RepParam("pTotalVlrExc", FormatarValor(icms.ValorExcAdic, true));
  } else {
    for (const char* n : {"pTotalTituloICMS", "pTotalVlrContabilICMS", "pTotalBsICMS", "pTotalVlrICMS", "pTotalIseICMS",
                          "pTotalOutICMS", "pTotalVlrExc"})
      RepParam(n, "");
  }
  if (TotalTemValor(ipi)) {
    RepParam("pTotalTituloIPI", " - IPI");
    RepParam("pTotalVlrContabilIPI", FormatarValor(ipi.ValorContabil, false));
    RepParam("pTotalBsIPI", FormatarValor(ipi.BaseCalculo, true));
    RepParam("pTotalVlrIPI", FormatarValor(ipi.ValorImposto, true));
    RepParam("pTotalIseIPI", FormatarValor(ipi.Isentas, true));
    RepParam("pTotalOutIPI", FormatarValor(ipi.Outras, true));
    RepParam("pTotalVlrExcIPI", FormatarValor(ipi.ValorExcAdic, true));
  } else {
    for (const char* n : {"pTotalTituloIPI", "pTotalVlrContabilIPI", "pTotalBsIPI", "pTotalVlrIPI", "pTotalIseIPI",
                          "pTotalOutIPI", "pTotalVlrExcIPI"})
      RepParam(n, "");
  }
  if (TotalTemValor(st)) {
    RepParam("pTotalTituloSubs", " - ST");
    RepParam("pTotalBsSubs", FormatarValor(st.BaseCalculo, false));
    RepParam("pTotalVlrSubs", FormatarValor(st.ValorImposto, false));
  } else {
    for (const char* n : {"pTotalTituloSubs", "pTotalBsSubs", "pTotalVlrSubs"}) RepParam(n, "");
  }
}

// --- IPI and ST steps of the line loop ---

void TEntryBook::CarregarCFOPDetalhe() {
  TnClientDataSet* main = DataSet();
  const Variant valores =
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(), main->FieldByName("CodigoEstab")->AsInteger(),
                  FKit.FPeriodoInicial, FKit.FPeriodoFinal});
  if (!cdsCFOPICMSSP) {
    cdsCFOPICMSSP = Nutildb::ExecutarSQL(
        "select L.CHAVELCTOFISENT, L.TIPOIMPOSTO, L.CODIGOCFOP, L.ALIQIMPOSTO, L.OUTRAS from LCTOFISENTCFOPDET L "
        "where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between "
        ":pDataIni and :pDataFim order by L.CHAVELCTOFISENT, L.TIPOIMPOSTO, L.CODIGOCFOP, L.ALIQIMPOSTO",
        valores);
  } else {
    Nutildb::RefreshSQL(cdsCFOPICMSSP, valores);
  }
  cdsCFOPICMSSP->SetIndexFieldNames("CHAVELCTOFISENT;TIPOIMPOSTO;CODIGOCFOP;ALIQIMPOSTO");
  FOutrasDet = cdsCFOPICMSSP->FieldByName("OUTRAS");
}

void TEntryBook::ImprimirIPINaoCreditado() {
  if (!cdsCFOPICMSSP || !cdsCFOPICMSSP->RangeActive()) return;
  LimparParametros();
  for (cdsCFOPICMSSP->First(); !cdsCFOPICMSSP->Eof(); cdsCFOPICMSSP->Next()) {
    RepParam("pDetalhe", "IPI não Creditado: " + FormatarValor(FOutrasDet->AsFloat(), false));
    RepPrintSection(10);
  }
  LimparParametros();
}

// Under the SP option that deducts ST and IPI, the first row of each document line (entry, CFOP and rate)
// gives back the IPI and ST its items carry, off the other column first, then off the exempt one.
void TEntryBook::CalcularDeducoes(double& deducaoOutras, double& deducaoIsentas) {
  deducaoOutras = 0;
  deducaoIsentas = 0;
  FRecDetalhaIPI.Isentas = 0;
  FRecDetalhaIPI.Outras = 0;
  if (!FDetalheProdIPI || !cdsMovimentoIPI) return;
  const String cfop = F.CodigoCFOP->AsString();
  const String k1 = F.ChaveLcto->AsString() + cfop;
  const String k2 = k1 + "_" + F.AliqImposto->AsString();
  const Variant chave(static_cast<int64_t>(F.ChaveLcto->AsFloat()));
  const int codigoCFOP = F.CodigoCFOP->AsInteger();
  if (k1 != FOldChaveDetalheIPITotalizacao) {
    MontarDetalheIPI(chave, codigoCFOP);
    FOldChaveDetalheIPITotalizacao = k1;
  }
  RegistersCommon::Deducao d;
  if (k2 != FOldChaveDetalheIPI) {
    const double t =
        RegistersCommon::SomarMovimentoIPI(*cdsMovimentoIPI, {chave, Variant(codigoCFOP), F.AliqImposto->AsVariant()});
    d = RegistersCommon::CalcularDeducao(t, F.IsentasImposto->AsFloat(), F.OutrasImposto->AsFloat());
    FOldChaveDetalheIPI = k2;
  }
  deducaoOutras = d.Outras;
  deducaoIsentas = d.Isentas;
  FRecDetalhaIPI.Isentas = d.Isentas;
  FRecDetalhaIPI.Outras = d.Outras;
  if (FLstTotalEstadoCFOP) {
    FLstTotalEstadoCFOP->Acumular(cfop, d);
    FLstTotalEstadoCFOP->Acumular(F.SiglaEstado->AsString(), d);
  }
}

void TEntryBook::MontarDetalheIPI(const Variant& chave, int cfop) {
  const String texto = RegistersCommon::SomarRetido(*cdsMovimentoIPI, {chave, Variant(cfop)}).Texto();
  if (!texto.empty()) FListaDetalhe->Add(texto);
}

void TEntryBook::CriarMovimentoIPI() {
  TnClientDataSet* main = DataSet();
  FGerarMovimentoIPI = std::make_unique<TnFisListarMovimentoIPI>();
  FGerarMovimentoIPI->SetCodigoEmpresa(main->FieldByName("CodigoEmpresa")->AsInteger());
  FGerarMovimentoIPI->SetCodigoestab(main->FieldByName("CodigoEstab")->AsInteger());
  FGerarMovimentoIPI->SetDataInicial(FKit.FPeriodoInicial);
  FGerarMovimentoIPI->SetDataFinal(FKit.FPeriodoFinal);
  FGerarMovimentoIPI->SetEhLivroIPI(false);
  FGerarMovimentoIPI->SetQuebrarPorAliquota(true);
  FGerarMovimentoIPI->Executar();
  cdsMovimentoIPI = FGerarMovimentoIPI->CdsMovimentoIPI();
}

// --- Period-end blocks ---

namespace {

// Operation codes of the ICMS ST lines listed in the operations summary, by the establishment's state.
std::vector<int> CodigosST(const String& uf) {
  if (uf == "SC") return {11400, 11401, 11404, 11410, 11411, 11412, 11420, 11414, 11422};
  if (uf == "RS") return {11400, 11401, 11404, 11413};
  if (uf == "PA") return {11400, 11401, 11404, 11415, 11416, 11417, 11418, 11419};
  if (uf == "AP") return {11400, 11401, 11404, 11421};
  return {11400, 11401, 11404, 11402};
}

TRecTotal Registro(const std::vector<double>& s) { return {s[0], s[1], s[2], s[3], s[4], s[5]}; }

}  // namespace

// The period's lines of a special fiscal operation, by tax type and operation, with state totals for ST.
void TEntryBook::ImprimirResumoOperacoes() {
  if (!FImprimirComplementar) return;
  TnClientDataSet* main = DataSet();
  String lista;
  for (int c : CodigosST(Trim(main->FieldByName("SIGLAESTADO")->AsString())))
    lista += (lista.empty() ? "" : ", ") + IntToStr(c);
  // The range 402 to 413 never meets a real code (all are 11400 or more): the ST clause only restates it.
  const String filtro = "((CodigoOperacaoFis is not null) and (CodigoOperacaoFis in (" + lista + ") and " +
                        " TipoImposto = 13) or ((CodigoOperacaoFis is not null) and (CodigoOperacaoFis < 402 or "
                        "CodigoOperacaoFis > 413)))" +
                        " and " +
                        RegistersCommon::FiltroPeriodo(cdsPeriodo->FieldByName("DataInicial")->AsDateTime(),
                                                       cdsPeriodo->FieldByName("DataFinal")->AsDateTime()) +
                        " and (BaseImposto <> 0 or ValorImposto <> 0)";
  FEntrada->SetFilter(filtro);
  FEntrada->SetFiltered(true);
  if (!FEntrada->IsEmpty()) {
    if (!Rep()->CSLContinuo()) RepEndOfPage(true);
    FTipoCabecalho = 1;
    const String indice = FEntrada->GetIndexFieldNames();
    FEntrada->SetIndexFieldNames("TipoImposto;CodigoOperacaoFis;SiglaEstado");

    double opBase = 0, opImposto = 0, ufBase = 0, ufImposto = 0;
    String ufST;
    bool aberto = false;
    int grupoTipo = 0;
    String grupoOp;
    auto total = [&](const String& rotulo, double base, double imposto) {
      LimparParametros();
      RepParam("pDetalhe", rotulo);
      RepParam("pBaseCalculo", FormatarValor(base, true));
      RepParam("pValorImposto", FormatarValor(imposto, !FImpNul));
      RepPrintSection(10);
      LimparParametros();
      RepPrintSection(10);
    };
    auto fecharGrupo = [&] {
      if (!aberto) return;
      if (grupoTipo == kST) total("*** Total Estado " + ufST, ufBase, ufImposto);
      total("*** Total Operação " + grupoOp, opBase, opImposto);
      aberto = false;
    };
    bool pulando = false;  // the rows of an operation of group 24
    for (FEntrada->First(); !FEntrada->Eof(); FEntrada->Next()) {
      const double B = F.BaseImposto->AsFloat(), V = F.ValorImposto->AsFloat();
      if (B + V == 0) continue;
      const int tipo = F.TipoImposto->AsInteger();
      const String op = IntToStr(F.CodigoOperacaoFis->AsInteger());
      const bool novoGrupo = !(aberto || pulando) || tipo != grupoTipo || op != grupoOp;
      if (novoGrupo) {
        fecharGrupo();
        grupoTipo = tipo;
        grupoOp = op;
        pulando = false;
        LimparParametros();
        opBase = opImposto = ufBase = ufImposto = 0;
        ufST.clear();
        String descricao;
        if (cdsOperacaoFis && cdsOperacaoFis->FindKey({F.CodigoOperacaoFis->AsInteger()})) {
          if (cdsOperacaoFis->FieldByName("CodigoGruOperacaoFis")->AsInteger() == 24) {
            pulando = true;
            continue;
          }
          descricao = cdsOperacaoFis->FieldByName("DescrOperacaoFis")->AsString();
        }
        aberto = true;
        RepParam("pDetalhe", " ");
        if (FKit.FModeloImpressao == 2 && Rep()->CanPrintSection(10)) RepPrintSection(10);
        RepParam("pDetalhe", op + " " + descricao);
        RepPrintSection(10);
        RepParam("pDetalhe", " ");
        if (Rep()->CanPrintSection(10)) RepPrintSection(10);
      } else if (pulando) {
        continue;
      } else if (tipo == kST && !ufST.empty() && F.SiglaEstado->AsString() != ufST) {
        total("*** Total Estado " + ufST, ufBase, ufImposto);
        ufBase = ufImposto = 0;
      }

      FCodigoCFOP = F.CodigoCFOP->AsString();
      FoldCodigoCFOP = FCodigoCFOP;
      PreencherDocumento(true);
      RepParam("pImposto", tipo == kIPI ? "IPI" : tipo == kST ? "ST" : "ICMS");
      RepParam("pAliquota", FormatarValor(F.AliqImposto->AsFloat(), false));
      if (!Rep()->CanPrintSection(22)) {
        RepPrintSection(27);
        RepEndOfPage(true);
      }
      RepPrintSection(9);
      if (FListaDetalhe->Count() > 0 || FListaComplHist->Count() > 0) ImprimirDetalhesPendentes();
      opBase += B;
      opImposto += V;
      if (tipo == kST) {
        ufBase += B;
        ufImposto += V;
        ufST = F.SiglaEstado->AsString();
      }
    }
    fecharGrupo();
    FEntrada->SetIndexFieldNames(indice);
    if (Modelo1()) RepPrintSection(27);
  }
  RegistersCommon::OpcoesAnexosRS anexos;
  anexos.Modelo1 = Modelo1();
  RegistersCommon::ImprimirAnexosRS(*this, FKit, FKit.FPeriodoInicial, FKit.FPeriodoFinal, anexos,
                                    [this] { LimparParametros(); });
}

void TEntryBook::ImprimirResumos() {
  ImprimirResumoEstado();
  ImprimirResumoCFOP();
}

void TEntryBook::ImprimirLinhaResumo(const String& codigo, const String& descricao, const String& imposto,
                                     const TRecTotal& total) {
  if (FTemIPI || FTemSubs) RepParam("pImposto", imposto);
  const bool ipi = imposto == "IPI", st = imposto == "ST";
  RepParam("pCod", ipi || st ? " " : codigo);
  RepParam("pTotalVlrContabil", ipi || st ? " " : FormatarValor(total.ValorContabil, true));
  RepParam("pDescricao", descricao);
  RepParam("pTotalBsCalculo", FormatarValor(total.BaseCalculo, true));
  RepParam("pTotalVlrImposto", FormatarValor(total.ValorImposto, true));
  RepParam("pTotalIsentas", st ? "" : FormatarValor(total.Isentas, true));
  RepParam("pTotalOutras", st ? "" : FormatarValor(total.Outras, true));
  RepParam("pTotalVlrExc", st ? "" : FormatarValor(total.ValorExcAdic, true));
  if (Modelo1() && !Rep()->CanPrintSection(22) && !Rep()->CSLContinuo()) RepPrintSection(13);
  RepPrintSection(12);
}

void TEntryBook::ImprimirSeparadorResumo() {
  if (!Modelo1() || !Rep()->CanPrintSection(22)) return;
  TnpqShape* linha = Rep()->ObjectNameExists("LinhaHTotal") ? Rep()->ShapeByName("LinhaHTotal") : nullptr;
  if (linha) linha->SetVisible(false);
  RepPrintSection(13);
  if (linha) linha->SetVisible(true);
}

bool TEntryBook::ImprimirGrupoResumo(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st,
                                     const String& descricao, bool separador) {
  if (!TotalTemValor(icms)) return false;
  ImprimirSeparadorResumo();
  ImprimirLinhaResumo(" ", descricao, "ICMS", icms);
  if (TotalTemValor(ipi)) ImprimirLinhaResumo(" ", " ", "IPI", ipi);
  if (TotalTemValor(st)) ImprimirLinhaResumo(" ", " ", "ST", st);
  if (separador) ImprimirSeparadorResumo();
  return true;
}

void TEntryBook::ImprimirResumoEstado() {
  if (!FTotalEstado) return;
  auto* totais = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsTotalEstado"));
  auto* estados = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsEstado"));
  if (!totais) return;
  if (estados) estados->SetIndexFieldNames("SiglaEstado");
  totais->SetFilter(RegistersCommon::FiltroPeriodo(cdsPeriodo->FieldByName("DataInicial")->AsDateTime(),
                                                   cdsPeriodo->FieldByName("DataFinal")->AsDateTime()));
  totais->SetFiltered(true);
  if (totais->IsEmpty()) return;
  if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  FTipoCabecalho = 2;
  TRecTotal periodoICMS, periodoIPI, periodoST;
  RepParam("pDescrDados", "RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR ESTADO");
  totais->SetIndexFieldNames("SiglaEstado;TipoImposto");
  TField* fUF = totais->FieldByName("SiglaEstado");
  TField* fTipo = totais->FieldByName("TipoImposto");
  RegistersCommon::PercorrerPorChave(
      *totais, {"SiglaEstado", "TipoImposto"},
      {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto", "ExVlrAdicional"},
      [&](const std::vector<double>& somas, const std::vector<Variant>&) {
        TRecTotal t = Registro(somas);
        const String uf = fUF->AsString();
        switch (fTipo->AsInteger()) {
          case kICMS: {
            String nome = " ";
            if (estados && estados->FindKey({uf})) nome = estados->FieldByName("NomeEstado")->AsString();
            if (FDetalheProdIPI && FLstTotalEstadoCFOP) {
              const RegistersCommon::Deducao d = FLstTotalEstadoCFOP->Obter(uf);
              t.Outras -= d.Outras;
              t.Isentas -= d.Isentas;
            }
            ImprimirSeparadorResumo();
            ImprimirLinhaResumo(uf, nome, "ICMS", t);
            SomarTotal(periodoICMS, t);
            break;
          }
          case kIPI:
            ImprimirLinhaResumo(" ", " ", "IPI", t);
            SomarTotal(periodoIPI, t);
            break;
          case kST:
            ImprimirLinhaResumo(" ", " ", "ST", t);
            SomarTotal(periodoST, t);
            break;
          default:
            break;
        }
      });
  ImprimirGrupoResumo(periodoICMS, periodoIPI, periodoST, "Total do Período", false);
  if (Modelo1()) RepPrintSection(13);
}

void TEntryBook::ImprimirResumoCFOP() {
  if (!FTotalCFOP) return;
  auto* totais = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsTotalCFOP"));
  if (!totais) return;
  totais->SetFilter(RegistersCommon::FiltroPeriodo(cdsPeriodo->FieldByName("DataInicial")->AsDateTime(),
                                                   cdsPeriodo->FieldByName("DataFinal")->AsDateTime()));
  totais->SetFiltered(true);
  if (totais->IsEmpty()) return;
  FTipoCabecalho = 2;
  if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  // ICMS, IPI and ST of the classes 1 (in the state), 2 (other states) and 3 (abroad), and of the period.
  TRecTotal classe[4][3] = {};
  TRecTotal periodo[3] = {};
  RepParam("pDescrDados", "RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR CFOP");
  totais->SetIndexFieldNames("CodigoCFOP;TipoImposto");
  TField* fCFOP = totais->FieldByName("CodigoCFOP");
  TField* fTipo = totais->FieldByName("TipoImposto");
  static const char* const kSubtotais[] = {"", "*** Subtotal no Estado", "*** Subtotal nos Outros Estados",
                                           "*** Subtotal Exterior"};
  RegistersCommon::PercorrerPorChave(
      *totais, {"CodigoCFOP", "TipoImposto"},
      {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto", "VlrExAdicional"},
      [&](const std::vector<double>& somas, const std::vector<Variant>& proxima) {
        TRecTotal t = Registro(somas);
        const int codigo = fCFOP->AsInteger();
        const int c = RegistersCommon::ClasseCFOP(codigo);
        const bool temClasse = c >= 1 && c <= 3;
        int imposto = -1;
        switch (fTipo->AsInteger()) {
          case kICMS: {
            String descricao = " ";
            if (cdsCFOP && cdsCFOP->FindKey({codigo})) descricao = cdsCFOP->FieldByName("DescrCFOP")->AsString();
            if (FDetalheProdIPI && FLstTotalEstadoCFOP) {
              const RegistersCommon::Deducao d = FLstTotalEstadoCFOP->Obter(IntToStr(codigo));
              t.Outras -= d.Outras;
              t.Isentas -= d.Isentas;
            }
            ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), descricao, "ICMS", t);
            imposto = 0;
            break;
          }
          case kST:
            ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), " ", "ST", t);
            imposto = 2;
            break;
          case kIPI:
            ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), " ", "IPI", t);
            imposto = 1;
            break;
          default:
            break;
        }
        if (imposto >= 0) {
          if (temClasse) SomarTotal(classe[c][imposto], t);
          SomarTotal(periodo[imposto], t);
        }
        const bool fimClasse = proxima.empty() || RegistersCommon::ClasseCFOP(proxima[0].AsInteger()) != c;
        if (fimClasse && temClasse) ImprimirGrupoResumo(classe[c][0], classe[c][1], classe[c][2], kSubtotais[c], true);
      });
  ImprimirGrupoResumo(periodo[0], periodo[1], periodo[2], "Total do Período", false);
  if (Modelo1()) RepPrintSection(13);
}

}  // namespace EntryBook

FISREP_REPORT_CLASS(EntryBook::TEntryBook)
