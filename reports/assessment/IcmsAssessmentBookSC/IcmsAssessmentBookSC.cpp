// The ICMS assessment book of SC: the run, the summary with document references, the complementary
// documents, the regime demonstrative and the DIME quadro 11; the movement is the SC family's.
#include "reports/assessment/IcmsAssessmentBookSC/IcmsAssessmentBookSC.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

using assessment::CriarModulo;
using assessment::ListaUF;
using assessment::SetParam;

namespace {

constexpr int kTipoLivro = 6;

TnClientDataSet* Cursor(TnDMPowerParam* m, const char* nome) {
  TnClientDataSet* ds = Nutildb::CDS(m->FindComponent(nome));
  if (!ds) throw Exception(String("Cursor ") + nome + " não encontrado no módulo");
  return ds;
}

// "12" -> "012", "00615" -> "615"; a code whose last three characters are not a number prints as it is.
String CodigoRegime(const String& classif) {
  const String t = Trim(classif);
  const String fim = t.size() > 3 ? t.substr(t.size() - 3) : t;
  const int n = StrToIntDef(Trim(fim), -1);
  return n < 0 ? t : FormatFloat("000", n);
}

struct Regime {
  int Codigo;
  const char* Legenda;
  int Primeiro, Ultimo;
};
const Regime kRegimes[] = {{1, "DEMONSTRATIVO DO REGIME SIMPLES", 600, 608},
                           {3, "DEMONSTRATIVO DO REGIME DE ESTIMATIVA FISCAL", 620, 626},
                           {7, "DEMONSTRATIVO DO REGIME DE BARES E RESTAURANTES", 610, 616}};

}  // namespace

TIcmsAssessmentBookSC::TIcmsAssessmentBookSC(TnrwReport* rep)
    : TAssessmentBookSC(rep, assessment::PoliticaApuracao(kTipoLivro, true)) {
  FKit.OnExisteOutroLivro = [this](TDateTime) { return ExisteOutroLivroSC(); };
}

TIcmsAssessmentBookSC::~TIcmsAssessmentBookSC() { LiberarModulos(); }

void TIcmsAssessmentBookSC::LiberarModulos() {
  for (TnDMPowerParam** m : {&FDMFisco, &FDMObs, &FDMTotalICMS, &FDMSubstTrib, &FDMDifalFcp, &FDMSubstTribSC})
    Nutilform::DestruirDMDefinitivo(*m);
}

// --- Run ---

void TIcmsAssessmentBookSC::ImprimirInterno() {
  // The state names tables and a module: checked before anything else.
  const String estado = assessment::ValidarEstadoLivro(RepParam("pEstado"));
  assessment::ValidarTabelasEstado(estado);
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;

  FKit.FImpressaoReservado = false;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  FEstado = estado;
  FImpMovimento = StrToIntDef(Trim(RepParam("pImprimirMovimento")), 0);
  RepParam("pTipoLivro", IntToStr(kTipoLivro));
  if (!FKit.FSegundaPassagem) {
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
    if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser menor que a data final!");
  }

  FTipoCabecalho = assessment::tcMovimento;
  FKit.FTermo = false;
  InstalarEventos();
  cdsResumo = cdsDetalhe = cdsSubstTrib = cdsObs = cdsCFOP = cdsTotalICMS = nullptr;
  try {
    FKit.CriarControleLivro();
    if (!FKit.FSegundaPassagem) CriarModulos();
    FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);
    FEtqDescrCFOP = Rep()->ObjectNameExists("etiDescrCFOP") ? Rep()->LabelByName("etiDescrCFOP") : nullptr;
    FEtqObs = Modelo1() && Rep()->ObjectNameExists("etiTexto") ? Rep()->LabelByName("etiTexto") : nullptr;
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); }, true);
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TIcmsAssessmentBookSC::CriarModulos() {
  LiberarModulos();
  FDMFisco = assessment::CriarModuloLancamentosICMS();
  FDMObs = CriarModulo("TnGemDPListarControleLivroObs");
  SetParam(FDMObs, "pTipoLivro", IntToStr(kTipoLivro));
  FDMTotalICMS = CriarModulo("TnFisDPListarTotalICMS" + FEstado);
  FDMSubstTrib = CriarModulo("TnFisDPGerarSubTribut");
  FDMDifalFcp = CriarModulo("TnFisDPGerarDIFALFCP");
  FDMSubstTribSC = CriarModulo("TnFisDPGerarDIME");
  FStrLista = std::make_unique<TStringList>();
  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    CriarTermoOuAvisar();
  }
}

void TIcmsAssessmentBookSC::LiberarPassagem() {
  cdsPeriodo.reset();
  curInfoCompl.reset();
  curOpcaoICMS.reset();
  cdsResumo = cdsDetalhe = cdsSubstTrib = cdsObs = cdsCFOP = cdsTotalICMS = nullptr;
  if (IsDrawNormal()) {
    LiberarFornecedor();
    LiberarModulos();
    FStrLista.reset();
  }
  FKit.FinalizarPassagem();
  RemoverEventos();
}

void TIcmsAssessmentBookSC::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  CriarCurPeriodoApuradoFis(1);
  if (!cdsPeriodo->IsEmpty()) {
    for (TnDMPowerParam* m : {FDMFisco, FDMObs, FDMTotalICMS, FDMSubstTrib, FDMDifalFcp, FDMSubstTribSC}) {
      SetParam(m, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
      SetParam(m, "pCodigoEstab", IntToStr(FCodigoEstab));
    }
    EscreverEstabelecimento();
    CriarCurInfoCompl();
    CriarCurOpcaoICMS();
  }
  ImprimirPeriodos(false);
  FKit.VerifNumeracaoLivro();
}

void TIcmsAssessmentBookSC::ImprimirPeriodo() {
  FImpLinha = true;
  FImpCab = false;
  const String inicio = FMapPeriodo.DataInicial->AsString(), fim = FMapPeriodo.DataFinal->AsString();
  SetParam(FDMFisco, "pDataInicial", inicio);
  SetParam(FDMFisco, "pDataFinal", fim);
  FDMFisco->Executar();
  CarregarMovimento(FDMFisco);
  SetParam(FDMTotalICMS, "pDataInicial", inicio);
  SetParam(FDMTotalICMS, "pDataFinal", fim);
  FDMTotalICMS->Executar();

  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);
  FImpEnt = FImpSai = FImp = false;
  ListarMovimento("A");
  ListarMovimento("B");
  ListarResumoSC();
  ImprimirComplementaresERegime();
  ImprimirObservacao(FDMObs, 90);
  ImprimirSubTributEDifalFCPSC();
}

// --- Summary ---

void TIcmsAssessmentBookSC::AjustarDescricaoResumo() {
  TField* fClassif = cdsResumo->FieldByName("CLASSIF");
  TField* fSeq = cdsResumo->FieldByName("SEQUENCIA");
  TField* fDescr = cdsResumo->FieldByName("DESCROPERACAOFIS");
  for (cdsResumo->First(); !cdsResumo->Eof(); cdsResumo->Next()) {
    const int classif = fClassif->AsInteger();
    if (classif < 571 || classif > 573 || fSeq->AsInteger() != 1) continue;
    const Variant descr = nDMSQLDataSet->PegarValorCampo(
        "OPERACAOFIS", "DESCROPERACAOFIS", "CODIGOOPERACAOFIS = " + Nutil::ValorParaSQL(Variant(classif), ftInteger));
    // Without an operation of that code the row keeps its own text.
    if (VarIsNull(descr) || VarIsEmpty(descr)) continue;
    cdsResumo->Edit();
    fDescr->SetAsString(VarToStr(descr));
    cdsResumo->Post();
  }
  cdsResumo->First();
}

void TIcmsAssessmentBookSC::VerificarQuebraResumo() {
  if (Continuo() || Rep()->CanPrintSection(14)) return;
  RepPrintSection(15);
  RepEndOfPage(true);
  if (Modelo1()) {
    if (Rep()->ObjectNameExists("Linha1D11")) Rep()->ShapeByName("Linha1D11")->SetVisible(true);
    RepPrintSection(19);
  }
}

void TIcmsAssessmentBookSC::ListarResumoSC() {
  FTipoCabecalho = assessment::tcNenhum;
  cdsResumo = Cursor(FDMTotalICMS, "cdsDados");
  cdsResumo->SetIndexFieldNames("CODIGOOPERACAOFIS;CLASSIF;SEQUENCIA");
  cdsResumo->First();
  if (cdsResumo->IsEmpty()) return;
  TField* fCodigo = cdsResumo->FieldByName("CODIGOOPERACAOFIS");
  TField* fDescr = cdsResumo->FieldByName("DESCROPERACAOFIS");
  TField* fValor = cdsResumo->FieldByName("VALORTOTAL");
  TField* fClassif = cdsResumo->FieldByName("CLASSIF");
  TField* fSeq = cdsResumo->FieldByName("SEQUENCIA");
  TField* fPessoa = cdsResumo->FieldByName("CODIGOPESSOA");
  TField* fData = cdsResumo->FieldByName("DATALCTOFIS");
  TField* fNumero = cdsResumo->FieldByName("NUMERONF");
  AjustarDescricaoResumo();
  RepParam("pTipoMovimento", "");
  FimPagina();
  bool primeira = true;
  for (cdsResumo->First(); !cdsResumo->Eof(); cdsResumo->Next()) {
    if (fClassif->AsInteger() != 0) {
      RepParam("pTexto", "- " + assessment::RetirarSinais(fDescr->AsString()));
      RepParam("pValor", "");
      RepParam("pAuxiliar", assessment::FormatarValor(fValor->AsFloat()));
    } else {
      const char* titulo = nullptr;
      switch (fCodigo->AsInteger()) {
        case 1750:
          titulo = "D É B I T O   D O   I M P O S T O";
          break;
        case 1754:
          titulo = "C R É D I T O   D O  I M P O S T O";
          break;
        case 1760:
          titulo = "A P U R A Ç Ã O   D O S   S A L D O S";
          break;
        default:
          break;
      }
      if (titulo) {
        if (!primeira) RepPrintSection(15);
        RepParam("pTipoResumo", titulo);
        RepPrintSection(13);
      }
      RepParam("pTexto", assessment::RetirarSinais(fDescr->AsString()));
      RepParam("pValor", assessment::FormatarValor(fValor->AsFloat()));
      RepParam("pAuxiliar", "");
    }
    primeira = false;
    VerificarQuebraResumo();
    RepPrintSection(14);
    String referencia;
    if (!fPessoa->IsNull() && fSeq->AsInteger() > 0 &&
        ReferenciaDocumento(fPessoa->AsVariant(), fNumero->AsString(), fData->AsString(), referencia)) {
      VerificarQuebraResumo();
      RepParam("pTexto", referencia);
      RepParam("pValor", "");
      RepParam("pAuxiliar", "");
      RepPrintSection(14);
    }
  }
  RepPrintSection(15);
}

// --- Complementary documents and regime demonstrative ---

void TIcmsAssessmentBookSC::CriarCurInfoCompl() {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal, 1000});
  if (!curInfoCompl) {
    // FEstado is a validated two-letter code: the only text that reaches the table name.
    curInfoCompl.reset(Nutildb::ExecutarSQL(
        "select T.DATATOTAL ,T.SEQ ,T.CODIGOOPERACAOFIS ,T.VALORTEXTO ,T.VALORTOTAL ,O.DESCROPERACAOFIS from "
        "TOTALICMS" +
            FEstado +
            " T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS where T.CODIGOEMPRESA = "
            ":CodigoEmpresa and T.CODIGOESTAB = :CodigoEstab and T.DATATOTAL between :DataInicial and :DataFinal "
            "and T.SEQ >= :pCodigoSequencial ",
        valores));
  } else {
    Nutildb::RefreshSQL(curInfoCompl.get(), valores);
  }
  curInfoCompl->SetIndexFieldNames("DATATOTAL;SEQ;CODIGOOPERACAOFIS");
}

void TIcmsAssessmentBookSC::CriarCurOpcaoICMS() {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataFinal});
  if (!curOpcaoICMS) {
    const String data = "DATAICMS" + FEstado;
    curOpcaoICMS.reset(
        Nutildb::ExecutarSQL("select " + data + " ,REGIMEAPURACAO from OPCAOICMS" + FEstado +
                                 " where CODIGOEMPRESA = :CodigoEmpresa and CODIGOESTAB = :CodigoEstab and " + data +
                                 " <= :DataFinal and APURAICMS" + FEstado + " = " +
                                 Nutil::ValorParaSQL(Variant(String("1")), ftString) + " order by " + data + " desc ",
                             valores));
  } else {
    Nutildb::RefreshSQL(curOpcaoICMS.get(), valores);
  }
}

void TIcmsAssessmentBookSC::ImprimirComplementaresERegime() {
  cdsTotalICMS = Cursor(FDMTotalICMS, "cdsTotalICMS");
  cdsTotalICMS->SetIndexFieldNames("CODIGOOPERACAOFIS");
  const bool documentos = ImprimirDocumentosComplementares();
  const int regime = GetRegimeApuracao();
  for (const Regime& r : kRegimes)
    if (r.Codigo == regime) ImprimirDemonstrativoRegime(r.Legenda, r.Primeiro, r.Ultimo, documentos);
}

bool TIcmsAssessmentBookSC::ImprimirDocumentosComplementares() {
  FTipoCabecalho = assessment::tcDocumentos;
  const TDateTime ini = PeriodoDataInicial(), fim = PeriodoDataFinal();
  TField* fData = curInfoCompl->FieldByName("DATATOTAL");
  TField* fSeq = curInfoCompl->FieldByName("SEQ");
  TField* fCodigo = curInfoCompl->FieldByName("CODIGOOPERACAOFIS");
  TField* fTexto = curInfoCompl->FieldByName("VALORTEXTO");
  TField* fValor = curInfoCompl->FieldByName("VALORTOTAL");
  // The period's document rows, in date, SEQ and code order.
  auto doPeriodo = [&] {
    const int codigo = fCodigo->AsInteger();
    const TDateTime d = DateOf(fData->AsDateTime());
    return codigo >= 690 && codigo <= 695 && !(d < ini) && !(d > fim);
  };
  bool algum = false;
  for (curInfoCompl->First(); !curInfoCompl->Eof(); curInfoCompl->Next())
    if (doPeriodo()) {
      algum = true;
      break;
    }
  if (!algum) return false;
  RepPrintSection(20);
  int seqAtual = -1;
  bool aberto = false;
  auto fecharDocumento = [&] {
    if (Modelo1() && !Continuo() && !Rep()->CanPrintSection(18)) {
      RepPrintSection(22);
      RepEndOfPage(true);
    }
    RepPrintSection(21);
  };
  for (; !curInfoCompl->Eof(); curInfoCompl->Next()) {
    if (!doPeriodo()) continue;
    const int seq = fSeq->AsInteger();
    if (aberto && seq != seqAtual) fecharDocumento();
    if (!aberto || seq != seqAtual) {
      for (const char* p : {"pOrigem", "pNumero", "pData", "pValor"}) RepParam(p, "");
      seqAtual = seq;
      aberto = true;
    }
    switch (fCodigo->AsInteger()) {
      case 690:
        RepParam("pOrigem", fTexto->AsString());
        break;
      case 691:
        RepParam("pNumero", fTexto->AsString());
        break;
      case 693:
        RepParam("pData", fTexto->AsString());
        break;
      case 694:
        RepParam("pValor", assessment::FormatarValor(fValor->AsFloat()));
        break;
      default:
        break;
    }
  }
  if (aberto) fecharDocumento();
  if (Modelo1()) RepPrintSection(22);
  return true;
}

int TIcmsAssessmentBookSC::GetRegimeApuracao() {
  // Newest first: the first option dated on or before the period's printed end is the one in force.
  TField* data = curOpcaoICMS->Fields(0);
  TField* regime = curOpcaoICMS->FieldByName("REGIMEAPURACAO");
  for (curOpcaoICMS->First(); !curOpcaoICMS->Eof(); curOpcaoICMS->Next())
    if (!(DateOf(data->AsDateTime()) > FKit.FPeriodoFinal)) return regime->AsInteger();
  return 0;
}

void TIcmsAssessmentBookSC::ImprimirDemonstrativoRegime(const String& legenda, int primeiro, int ultimo,
                                                        bool documentos) {
  FTipoCabecalho = assessment::tcRegime;
  cdsTotalICMS->SetFilter("CodigoOperacaoFis >= " + Nutil::ValorParaFiltro(Variant(primeiro), ftInteger) +
                          " and CodigoOperacaoFis <= " + Nutil::ValorParaFiltro(Variant(ultimo), ftInteger));
  cdsTotalICMS->SetFiltered(true);
  cdsTotalICMS->First();
  if (cdsTotalICMS->IsEmpty()) return;
  RepParam("pTipoResumo", "I N F O R M A Ç Õ E S   C O M P L E M E N T A R E S");
  if (!documentos) RepPrintSection(13);
  RepParam("pAuxiliar", "");
  RepParam("pValor", "Valor");
  RepParam("pTexto", legenda);
  TnpqLabel* descricao = Rep()->ObjectNameExists("etiDescricao") ? Rep()->LabelByName("etiDescricao") : nullptr;
  if (descricao && Modelo1()) descricao->Font().Style |= fsBold;
  RepPrintSection(14);
  if (descricao) descricao->Font().Style &= ~fsBold;
  if (Rep()->CanPrintSection(15)) RepPrintSection(15);
  TField* fClassif = cdsTotalICMS->FieldByName("ClassifOperacaoFis");
  TField* fDescr = cdsTotalICMS->FieldByName("DescrOperacaoFis");
  TField* fValor = cdsTotalICMS->FieldByName("ValorTotal");
  for (; !cdsTotalICMS->Eof(); cdsTotalICMS->Next()) {
    if (Modelo1() && !Continuo() && !Rep()->CanPrintSection(18)) {
      RepPrintSection(15);
      RepEndOfPage(true);
    }
    RepParam("pTexto", CodigoRegime(fClassif->AsString()) + " - " + fDescr->AsString());
    RepParam("pValor", assessment::FormatarValor(fValor->AsFloat()));
    RepPrintSection(14);
  }
  if (Modelo1()) RepPrintSection(15);
  cdsTotalICMS->SetFiltered(false);
}

// --- ST, DIFAL/FCP and the DIME quadro 11 ---

void TIcmsAssessmentBookSC::ImprimirSubTributEDifalFCPSC() {
  CarregarDMSubTributEDifal(FDMSubstTrib, FDMDifalFcp);
  SetParam(FDMSubstTribSC, "pDataInicial", FMapPeriodo.DataInicial->AsString());
  FDMSubstTribSC->Executar();
  RepParam("pAuxiliar", "");
  std::unique_ptr<TStringList> ufs(
      Nfissfuncoes_u::AgruparListasString(ListaUF(FDMSubstTrib), ListaUF(FDMDifalFcp), "SC"));
  for (int i = 0; i < ufs->Count(); ++i) {
    const String uf = ufs->Strings(i);
    if (Rep()->CanPrintSection(15)) RepPrintSection(15);
    FimPagina();
    if (uf == "SC") {
      ImprimirQuadro11DIME();
    } else {
      TnClientDataSet* ds = Cursor(FDMSubstTrib, "cdsDados");
      ds->SetRange({uf}, {uf});
      if (!ds->IsEmpty()) FTipoCabecalho = assessment::tcNenhum;
      ImprimirSubstituicaoTributaria(FDMSubstTrib, uf);
    }
    ImprimirApuracaoDIFALFCP(FDMDifalFcp, uf);
  }
}

void TIcmsAssessmentBookSC::ImprimirQuadro11DIME() {
  TnClientDataSet* q = Cursor(FDMSubstTribSC, "cdsQuadro11");
  TField* fSeq = q->FieldByName("SEQ");
  TField* fDescr = q->FieldByName("DESCR");
  TField* fValor = q->FieldByName("VALOR");
  bool existeValor = false;
  for (q->First(); !q->Eof() && !existeValor; q->Next()) existeValor = !fValor->IsNull() && fValor->AsFloat() > 0;
  if (!existeValor) return;
  FimPagina();
  ImprimirNomeQuadro(GetNomeQuadroSTOuDIFAL("SC", 13));
  int n = 1;
  for (q->First(); !q->Eof(); q->Next()) {
    if (!Trim(fSeq->AsString()).empty()) {
      RepParam("pTexto", FormatFloat("00", n++) + " - " + fDescr->AsString());
      RepParam("pValor", FormatFloat("#,##0.00", fValor->AsFloat()));
    } else {
      RepParam("pTexto", fDescr->AsString());
      RepParam("pValor", "");
    }
    RepPrintSection(14);
  }
  if (Rep()->CanPrintSection(15)) RepPrintSection(15);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookSC)
