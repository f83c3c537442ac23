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

using assessment::Cursor;
using assessment::ListaUF;
using assessment::SetParam;

namespace {

constexpr int kTipoLivro = 6;

// "12" -> "012", "00615" -> "615"; a code whose last three characters are not a number prints as it is.
String CodigoRegime(const String& classif) {
  // Only the last three characters, after trimming, decide the code: "00615" gives "615", which
  // prints as "615", while "12" is shorter than that and is zero-padded to "012". "A-X" fails the
  // conversion, gets -1 and comes back whole, as does a negative number.
  const String t = Trim(classif);
  const String fim = t.size() > 3 ? t.substr(t.size() - 3) : t;
  const int n = StrToIntDef(Trim(fim), -1);
  return n < 0 ? t : FormatFloat("000", n);
}

// One demonstrative: the regime code it answers to, its heading, and the inclusive range of
// operation codes whose totals it lists.
struct Regime {
  int Codigo;
  const char* Legenda;
  int Primeiro, Ultimo;
};
// The codes are distinct, so a period prints at most one demonstrative; a regime with no row here
// prints none.
const Regime kRegimes[] = {{1, "DEMONSTRATIVO DO REGIME SIMPLES", 600, 608},
                           {3, "DEMONSTRATIVO DO REGIME DE ESTIMATIVA FISCAL", 620, 626},
                           {7, "DEMONSTRATIVO DO REGIME DE BARES E RESTAURANTES", 610, 616}};

}  // namespace

TIcmsAssessmentBookSC::TIcmsAssessmentBookSC(TnrwReport* rep)
    : TAssessmentBookSC(rep, assessment::PoliticaApuracao(kTipoLivro, true)) {}

// The release has to happen here: once the base destructor runs, a virtual call to Modulos()
// reaches the base list, which lacks FDMSubstTribSC.
TIcmsAssessmentBookSC::~TIcmsAssessmentBookSC() { TIcmsAssessmentBookSC::LiberarModulos(); }

// The list holds the addresses of the pointer fields, not the modules themselves, so it can be
// built before the modules exist. A module added to this class must be added here too, or
// LiberarModulos misses it.
std::vector<TnDMPowerParam**> TIcmsAssessmentBookSC::Modulos() {
  std::vector<TnDMPowerParam**> m = TAssessmentBookSC::Modulos();
  m.push_back(&FDMSubstTribSC);
  return m;
}

void TIcmsAssessmentBookSC::LiberarModulos() {
  for (TnDMPowerParam** m : Modulos()) Nutilform::DestruirDMDefinitivo(*m);
}

// --- Run ---

void TIcmsAssessmentBookSC::ImprimirInterno() {
  if (!IniciarLivroEstado("SC")) return;
  // A blank or non-numeric parameter counts as 0. It is read before the pass starts, since the
  // pass prints the movement.
  FImpMovimento = StrToIntDef(Trim(RepParam("pImprimirMovimento")), 0);
  ExecutarPassagem(true);
}

void TIcmsAssessmentBookSC::CriarModulos() {
  TAssessmentBookSC::CriarModulos();
  FDMSubstTribSC = assessment::CriarModulo("TnFisDPGerarDIME");
}

void TIcmsAssessmentBookSC::LiberarPassagem() {
  // The cursor is borrowed from FDMTotalICMS, so it is dropped here and not deleted.
  cdsTotalICMS = nullptr;
  TAssessmentBookSC::LiberarPassagem();
}

void TIcmsAssessmentBookSC::AbrirCursoresEstabelecimento() {
  CriarCurInfoCompl();
  CriarCurOpcaoICMS();
}

void TIcmsAssessmentBookSC::ImprimirPeriodo() {
  ImprimirMovimentoEResumo();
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
    // Only the first detail row of codes 571 to 573 takes the operation's registered description;
    // further rows of the same group keep their text.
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

// --- Complementary documents and regime demonstrative ---

void TIcmsAssessmentBookSC::CriarCurInfoCompl() {
  // The order follows the parameters in the query. SEQ from 1000 up holds the complementary
  // documents, one SEQ per document; lower values, such as the summary's 0, stay out.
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
    // The query text is the same for each establishment, so an existing cursor is only refreshed
    // with the new values.
    Nutildb::RefreshSQL(curInfoCompl.get(), valores);
  }
  // This order keeps the rows of one document next to each other, which the grouping in
  // ImprimirDocumentosComplementares relies on.
  curInfoCompl->SetIndexFieldNames("DATATOTAL;SEQ;CODIGOOPERACAOFIS");
}

void TIcmsAssessmentBookSC::ImprimirComplementaresERegime() {
  cdsTotalICMS = Cursor(FDMTotalICMS, "cdsTotalICMS");
  cdsTotalICMS->SetIndexFieldNames("CODIGOOPERACAOFIS");
  const bool documentos = ImprimirDocumentosComplementares();
  const int regime = BuscarRegimeApuracao();
  for (const Regime& r : kRegimes)
    if (r.Codigo == regime) ImprimirDemonstrativoRegime(r.Legenda, r.Primeiro, r.Ultimo, documentos);
}

// Returns whether any document was printed, so that the demonstrative knows if it still has to
// print the block title.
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
    // The time of day is dropped, so a row stamped late on the period's last day still belongs to
    // it.
    const TDateTime d = DateOf(fData->AsDateTime());
    return codigo >= 690 && codigo <= 695 && !(d < ini) && !(d > fim);
  };
  bool algum = false;
  // Looks for a first row before the header is printed. The break leaves the cursor on that row,
  // and the printing loop goes on from there without a First().
  for (curInfoCompl->First(); !curInfoCompl->Eof(); curInfoCompl->Next())
    if (doPeriodo()) {
      algum = true;
      break;
    }
  if (!algum) return false;
  RepPrintSection(20);
  int seqAtual = -1;
  bool aberto = false;
  // A document's values are gathered over several rows, so its line prints only once the next SEQ
  // appears or the rows end. Where section 18 no longer fits on a paged Modelo1 layout, the block
  // is closed and the page ended first.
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
      // Parameters keep their values between documents. Without this, a document with only rows
      // 691 and 694 would show the origin and date of the one before.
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
      // Codes 692 and 695 lie within the range, so they can open a document, but they fill none of
      // its columns.
      default:
        break;
    }
  }
  // No later SEQ follows the last document, so it is printed here.
  if (aberto) fecharDocumento();
  if (Modelo1()) RepPrintSection(22);
  return true;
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
  // After the documents the block is already open, so the title is printed only when there were
  // none.
  if (!documentos) RepPrintSection(13);
  RepParam("pAuxiliar", "");
  RepParam("pValor", "Valor");
  RepParam("pTexto", legenda);
  // A layout may lack this label, so its existence is checked before it is fetched.
  TnpqLabel* descricao = Rep()->ObjectNameExists("etiDescricao") ? Rep()->LabelByName("etiDescricao") : nullptr;
  if (descricao && Modelo1()) descricao->Font().Style |= fsBold;
  RepPrintSection(14);
  // The heading and the detail lines share section 14, so the bold is removed before the first
  // line prints.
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
  CarregarDMSubTributEDifal(FDMSubstTrib, FDMDifalFCP);
  // The start date must be set before the module runs.
  SetParam(FDMSubstTribSC, "pDataInicial", FMapPeriodo.DataInicial->AsString());
  FDMSubstTribSC->Executar();
  RepParam("pAuxiliar", "");
  std::unique_ptr<TStringList> ufs(
      Nfissfuncoes_u::AgruparListasString(ListaUF(FDMSubstTrib), ListaUF(FDMDifalFCP), "SC"));
  for (int i = 0; i < ufs->Count(); ++i) {
    const String uf = ufs->Strings(i);
    if (Rep()->CanPrintSection(15)) RepPrintSection(15);
    FimPagina();
    // The own state's ST comes from quadro 11, the other states' from FDMSubstTrib; the DIFAL/FCP
    // block follows for both.
    if (uf == "SC") {
      ImprimirQuadro11DIME();
    } else {
      TnClientDataSet* ds = Cursor(FDMSubstTrib, "cdsDados");
      ds->SetRange({uf}, {uf});
      if (!ds->IsEmpty()) FTipoCabecalho = assessment::tcNenhum;
      ImprimirSubstituicaoTributaria(FDMSubstTrib, uf);
    }
    ImprimirApuracaoDIFALFCP(FDMDifalFCP, uf);
  }
}

void TIcmsAssessmentBookSC::ImprimirQuadro11DIME() {
  TnClientDataSet* q = Cursor(FDMSubstTribSC, "cdsQuadro11");
  TField* fSeq = q->FieldByName("SEQ");
  TField* fDescr = q->FieldByName("DESCR");
  TField* fValor = q->FieldByName("VALOR");
  bool existeValor = false;
  // One positive value is enough to print the whole quadro, zero and negative lines included: -5
  // alone prints nothing, but 90 and -5 print both.
  for (q->First(); !q->Eof() && !existeValor; q->Next()) existeValor = !fValor->IsNull() && fValor->AsFloat() > 0;
  if (!existeValor) return;
  FimPagina();
  ImprimirNomeQuadro(GetNomeQuadroSTOuDIFAL("SC", 13));
  int n = 1;
  for (q->First(); !q->Eof(); q->Next()) {
    // The number is a running count, not the SEQ value. A row with blank SEQ is a subtitle,
    // without number or value, and does not advance it: "01", subtitle, "02".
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
