// The ICMS assessment book of PA: the family's declaration book with quadro 11 one line per row, quadros 18 to 20
// completed with the other operations typed for the period, and annex III dated at the end of the period's month.
#include "reports/assessment/IcmsAssessmentBookPA/IcmsAssessmentBookPA.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"

namespace {

using namespace assessment;

// UmaLinhaPorRegistro keeps rows of one CFOP apart instead of adding them up: 5102 with 500 and
// 5102 with 1.000 print as two lines, then the total of 1.500,00. Entries and exits read their tax
// from the same field, each from its own dataset.
const LivroDeclaracao kLivroPA = {.Provedor = {.Modulo = "TnFisDPGerarDIEF",
                                               .Colunas = {.Entradas = "cdsQ11Ent",
                                                           .Saidas = "cdsQ11Sai",
                                                           .Pulados = {},
                                                           .Codigo = "CodigoCFOP",
                                                           .Contabil = "VlrContabil",
                                                           .Base = "OperacaoImposto.BaseCalculo",
                                                           .ImpostoEntradas = "OperacaoImposto.ValorImposto",
                                                           .ImpostoSaidas = "OperacaoImposto.ValorImposto",
                                                           .Isentas = "OperacaoSemImposto.Isentas",
                                                           .Outras = "OperacaoSemImposto.Outras"},
                                               .MovimentoEntradas = "E N T R A D A S ",
                                               .MovimentoSaidas = "S A Í D A S",
                                               .CabecalhoDasSaidas = CabecalhoSaidas::ComEntradas,
                                               .CabecalhoInicial = chNenhum,
                                               .Cabecalho = {}},
                                  .Descricao = "DesrCFOP",
                                  .Conta = "CodContabil",
                                  .UmaLinhaPorRegistro = true};

const char* const kEntradasSaidas = "E N T R A D A S / S A Í D A S";

}  // namespace

TIcmsAssessmentBookPA::TIcmsAssessmentBookPA(TnrwReport* rep)
    : TAssessmentBookDeclaration(rep, Perfil("PA"), kLivroPA) {}

void TIcmsAssessmentBookPA::GetDMsLivro() {
  // The base call comes first because the four cursors below are looked up in FDM, which this
  // class never sets itself.
  TAssessmentBookProvider::GetDMsLivro();
  cdsQuadro18 = Cursor(FDM, "cdsQ18");
  cdsQuadro19 = Cursor(FDM, "cdsQ19");
  cdsQuadro20 = Cursor(FDM, "cdsQ20");
  cdsAnexo3 = Cursor(FDM, "cdsAnexoIII");
}

// Ordered so that the operations of one code stand in the order they were typed, on either engine.
String TIcmsAssessmentBookPA::GetSQLOutraOperacao() {
  // Ordering by SEQ alone would not do, since the same SEQ can occur on different dates. The
  // between takes in both end dates.
  return "select SEQ, VALOROUTRAOPERACAOFIS, OBSERVOUTRAOPERACAOFIS, CODIGOTABCTBFIS, CODIGOOPERACAOFIS from "
         "OutraOperacaoICMSPA where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB   = :pCodigoEstab and "
         "DATALCTOFIS between :pDataIni and :pDataFim order by DATALCTOFIS, SEQ";
}

void TIcmsAssessmentBookPA::ImprimirMovimentoEApuracao() {
  // Set again for each period, so that every period without movement can print its joint page
  // once.
  FImprimirSemMov = true;
  // The filters must be in place before the emptiness checks below, which decide on pages and
  // headings from the rows with TIPO 0.
  for (TnClientDataSet* ds : {FEntradas, FSaidas}) {
    ds->SetFilter("TIPO  = 0");
    ds->SetFiltered(true);
  }
  VerificarLadoSemMovimento(1);
  if (!FEntradas->IsEmpty()) ImprimirQuadro(FEntradas, true);
  VerificarLadoSemMovimento(2);
  if (!FSaidas->IsEmpty())
    ImprimirQuadro(FSaidas, false);
  else if (!Continuo())
    FQuebra = false;
  // Must run before the checks on quadros 18 to 20: a quadro without module rows still prints when
  // an operation was typed for it.
  IncluirOutrasOperacoes();
  if (!cdsQuadro18->IsEmpty()) ImprimirQuadroApuracao(cdsQuadro18, "DÉBITO DO IMPOSTO");
  if (!cdsQuadro19->IsEmpty()) ImprimirQuadroApuracao(cdsQuadro19, "CRÉDITO DO IMPOSTO");
  if (!cdsQuadro20->IsEmpty()) ImprimirQuadroApuracao(cdsQuadro20, "APURAÇÃO DOS SALDOS");
  if (!cdsAnexo3->IsEmpty()) ImprimirAnexoIII(cdsAnexo3);
}

void TIcmsAssessmentBookPA::VerificarLadoSemMovimento(int lado) {
  const bool semEntradas = FEntradas->IsEmpty(), semSaidas = FSaidas->IsEmpty();
  if (!semEntradas && !semSaidas) return;
  if (FImpMovimento == 1) {
    // With separate pages an empty side gets its page even when the other side has movement.
    if (lado == 1 && semEntradas) DesenharPeriodoSemMovimentacao("E N T R A D A S");
    if (lado == 2 && semSaidas) DesenharPeriodoSemMovimentacao("S A Í D A S");
  } else if (semEntradas && semSaidas && FImprimirSemMov) {
    DesenharPeriodoSemMovimentacao(kEntradasSaidas);
    FImprimirSemMov = false;
  }
}

void TIcmsAssessmentBookPA::ImprimirQuadro(TnClientDataSet* ds, bool entradas) {
  const SecoesDeclaracao& s = S();
  if (!entradas && FImpMovimento == 1) QuebrarPagina();
  ListarQuadroMovimento(ds, entradas);
  // This method is called only for a side with rows, so at most one side is empty here and the
  // text names the right one.
  if (FImpMovimento == 2 && (FEntradas->IsEmpty() || FSaidas->IsEmpty())) {
    RepParam("pTexto", FEntradas->IsEmpty() ? "Entradas Sem Movimento" : "Saídas Sem Movimento");
    RepPrintSection(12);
    RepPrintSection(17);
  }
  RepPrintSection(s.FimBloco);
  LimparParametros();
  // A DepoisEntradas of 0 means the layout has no section between the two sides.
  if (FImpMovimento == 2 && entradas && !FSaidas->IsEmpty() && s.DepoisEntradas) RepPrintSection(s.DepoisEntradas);
  if (!entradas && !Continuo()) FQuebra = false;
}

void TIcmsAssessmentBookPA::IncluirOutrasOperacoes() {
  // Without the cursor the quadros keep the module's rows in the module's order, as the index
  // below is not set either.
  if (!curOutraOper) return;
  TField* codigo = curOutraOper->FieldByName("CODIGOOPERACAOFIS");
  TField* valor = curOutraOper->FieldByName("VALOROUTRAOPERACAOFIS");
  TField* observacao = curOutraOper->FieldByName("OBSERVOUTRAOPERACAOFIS");
  for (curOutraOper->First(); !curOutraOper->Eof(); curOutraOper->Next()) {
    const int c = codigo->AsInteger();
    // The ranges include both ends and leave gaps: 4330 goes to quadro 18, 4400 to 19 and 4470 to
    // 20, while 4370 and 4457 match none and are skipped.
    TnClientDataSet* ds = c >= 4325 && c <= 4365   ? cdsQuadro18
                          : c >= 4375 && c <= 4455 ? cdsQuadro19
                          : c >= 4460 && c <= 4490 ? cdsQuadro20
                                                   : nullptr;
    if (!ds) continue;
    ds->Append();
    ds->FieldByName("Codigo")->SetAsInteger(c);
    ds->FieldByName("Valor")->SetAsFloat(valor->AsFloat());
    ds->FieldByName("Descr")->SetAsString("    " + observacao->AsString());
    ds->FieldByName("TIPO")->SetAsString("10");
    ds->Post();
  }
  // The index moves the appended rows in among the module's by code: a typed 4330 prints between
  // 4300 and 4345, not at the end.
  for (TnClientDataSet* ds : {cdsQuadro18, cdsQuadro19, cdsQuadro20}) ds->SetIndexFieldNames("Codigo;TIPO;SEQ");
}

void TIcmsAssessmentBookPA::ImprimirQuadroApuracao(TnClientDataSet* ds, const String& titulo) {
  const SecoesDeclaracao& s = S();
  // Whichever quadro prints first takes the page break, since empty ones are skipped; the later
  // ones follow on the same page.
  if (!FQuebra) QuebrarPagina();
  FQuebra = true;
  ds->First();
  RepParam("pTipoMovimento", "");
  ImprimirNomeQuadro(titulo);
  TField* descr = ds->FieldByName("Descr");
  TField* tipo = ds->FieldByName("TIPO");
  TField* valor = ds->FieldByName("Valor");
  for (; !ds->Eof(); ds->Next()) {
    // The same section closes the table at the foot of the full page and opens it again on the
    // next.
    if (!Rep()->CanPrintSection(s.LinhaQuadro)) {
      RepPrintSection(s.FimQuadro);
      RepEndOfPage(true);
      RepPrintSection(s.FimQuadro);
    }
    const String t = tipo->AsString();
    const double v = valor->AsFloat();
    // An optional line ("2") without an amount is left out.
    if (t == "2" && v == 0) continue;
    RepParam("pAuxiliar", t);
    // Both parameters are set on every row, one of them empty, so that no amount of the row before
    // stays in the other column.
    RepParam("pValor", t == "10" ? String() : FormatarValor(v));
    RepParam("pValor1", t == "10" ? FormatarValor(v) : String());
    // The values must be set before this call, which prints them on the first line only when the
    // description wraps.
    ImprimirTextoQuebrando(descr->AsString());
  }
  for (int secao : s.FimApuracao) RepPrintSection(secao);
}

void TIcmsAssessmentBookPA::ImprimirAnexoIII(TnClientDataSet* ds) {
  const SecoesDeclaracao& s = S();
  RepPrintSection(s.InfoCabecalho);
  // Every tax of the annex falls due at the end of the month in which the period begins.
  RepParam("pData", DateToStr(DateOf(EndOfTheMonth(FKit.FPeriodoInicial))));
  TField* codigo = ds->FieldByName("CodigoImposto");
  TField* descr = ds->FieldByName("DescrImposto");
  TField* valor = ds->FieldByName("ValorICMS");
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("pNumero", codigo->AsString() + " - " + descr->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    RepPrintSection(s.InfoLinha);
  }
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookPA)
