// The services-taken book: the run over establishments and assessed ISSQN periods on the legal-book kit, the two
// lists of each period read by SQL over the whole range and filtered by period, the observations and the page
// events.
#include "reports/books/ServicesTakenBook/ServicesTakenBook.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Nrwutilapp.h"

namespace ServicesTakenBook {

namespace {

// The same number selects the services policy, fills the pTipoLivro parameter and restricts the
// observations that are read, so the three cannot drift apart.
constexpr int kTipoLivro = 22;
const char* const kResumo = "O B S E R V A Ç Õ E S";

// Starts from the policy shared by the services books and overrides four settings for this one;
// whatever is not named here follows a change in PoliticaServicos.
LegalBookPolicy Politica() {
  LegalBookPolicy p = books::PoliticaServicos(kTipoLivro);
  p.ReservedPage = true;
  p.BlankSteps = 23;
  p.BlankOffset = 15;
  p.BlankClosingEveryModel = false;
  return p;
}

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// The entries with a tax line other than ICMS, one row per such line; documents of model 98 left out. The
// document's state is its origin and the line's base reads as BASECALCULOIMPOSTO. The list's index keeps the order
// the rows came in among the lines of one document: the line's key gives it on every engine.
const char* const kSqlEntradas =
    "select R.DATALCTOFIS ,R.NUMERONF ,R.ESPECIENF ,R.SERIENF ,R.DATAEMISSAO ,R.CODIGOPESSOA ,R.SIGLAESTADO "
    "SIGLAESTADOORIGEM ,R.VALORCONTABIL ,P.NOMEPESSOA ,P.CODIGOMUNIC ,P.SIGLAESTADO ,P.InscrFederal ,C.TIPOIMPOSTO,"
    "C.BASEIMPOSTO BASECALCULOIMPOSTO ,C.VALORIMPOSTO ,H.CONTACTBLIVRO CODIGOTABCTBFIS ,C.ALIQIMPOSTO "
    ",C.ISENTASIMPOSTO "
    ",C.OUTRASIMPOSTO ,C.CODIGOCFOP , R.CDMODELO from LCTOFISENT R join LCTOFISENTCFOP C on C.CODIGOEMPRESA = "
    "R.CODIGOEMPRESA and C.CODIGOESTAB = R.CODIGOESTAB and C.CHAVELCTOFISENT = R.CHAVELCTOFISENT join CFOP H on "
    "H.CODIGOEMPRESA = R.CODIGOEMPRESA and H.CODIGOESTAB = R.CODIGOESTAB and H.CODIGOCFOP = C.CODIGOCFOP join "
    "PESSOA P on P.CODIGOPESSOA = R.CODIGOPESSOA where C.TIPOIMPOSTO <> 1 and R.CODIGOEMPRESA = :CodigoEmpresa and "
    "R.CODIGOESTAB = :CodigoEstab and R.DATALCTOFIS between :DataInicial and :DataFinal and R.CDMODELO <> '98' "
    "order by R.DATALCTOFIS, R.NUMERONF, R.ESPECIENF, R.SERIENF, R.CHAVELCTOFISENT, C.CODIGOCFOP, C.TIPOIMPOSTO, "
    "C.ALIQIMPOSTO ";

// The services taken with ISSQN withheld, but for a zero base and for CFOPs of adjustment (purpose 3); a CFOP
// whose purpose was never set is no adjustment. In the withheld entry's key order, as above.
const char* const kSqlRetidas =
    "select R.DATALCTOFIS ,R.NUMERONF ,R.ESPECIENF ,R.SERIENF ,R.DATAEMISSAO ,R.CODIGOPESSOA ,P.SIGLAESTADO "
    "SIGLAESTADOORIGEM ,R.CODIGOCFOP ,R.VALORCONTABIL ,R.BASECALCULOISSQN BASEIMPOSTO ,R.ALIQISSQN ALIQIMPOSTO "
    ",R.VALORISSQN VALORIMPOSTO ,C.CONTACTBLIVRO ,P.NOMEPESSOA ,P.CODIGOMUNIC ,P.SIGLAESTADO ,P.InscrFederal from "
    "LCTOFISENTRETIDO R join CFOP C on C.CODIGOEMPRESA = R.CODIGOEMPRESA and C.CODIGOESTAB = R.CODIGOESTAB and "
    "C.CODIGOCFOP = R.CODIGOCFOP join PESSOA P on P.CODIGOPESSOA = R.CODIGOPESSOA where R.CODIGOEMPRESA = "
    ":CodigoEmpresa and R.BASECALCULOISSQN <> 0 and R.CODIGOESTAB = :CodigoEstab and R.DATALCTOFIS between "
    ":DataInicial and :DataFinal and coalesce(C.FINALIDADE, 0) <> 3 order by R.DATALCTOFIS, R.NUMERONF, R.ESPECIENF, "
    "R.SERIENF, R.CHAVELCTOFISENTRETIDO ";

// "X.XXX": the CFOP's first digit, a dot and the next three.
String ContaFiscal(const String& cfop) {
  const String c = Trim(cfop);
  // The early return is needed because position 1 lies beyond the end of an empty text. "1933"
  // becomes "1.933", and digits after the fourth are dropped, so "1933001" gives "1.933" as well.
  if (c.empty()) return c;
  return c.substr(0, 1) + "." + c.substr(1, 3);
}

}  // namespace

// This event is bound for the object's whole life, unlike the section and page events, which
// ImprimirInterno binds and LiberarPassagem clears on each pass.
TServicesTakenBook::TServicesTakenBook(TnrwReport* rep) : TnrwBaseDll(rep), FKit(*this, Politica()), FPeriodos(FKit) {
  Rep()->OnBeforeReport.Bind(this, &TServicesTakenBook::DoBeforeReport);
}

TServicesTakenBook::~TServicesTakenBook() {
  // The report may outlive this object, so its handler must not go on pointing here. FDMObs is
  // null if LiberarPassagem has already deleted it, and deleting null does nothing.
  if (Rep()) Rep()->OnBeforeReport.Clear();
  delete FDMObs;
}

void TServicesTakenBook::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBook::DoParamChange(Rep()->GetParams(), item, true);
}

// --- Events ---

void TServicesTakenBook::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TServicesTakenBook::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit.NumerarPagina();
}

void TServicesTakenBook::DoAfterSection(TObject*, int Section) {
  // Section 9 follows section 1 wherever that one is printed from. Printing it here does not
  // recurse, since the test lets only section 1 through.
  if (Section == 1) RepPrintSection(9);
}

void TServicesTakenBook::DoAfterPage(TObject*) {
  // Nothing is done while terms are switched off or while a term is itself being printed, which
  // would otherwise start page-end work from within the term's own pages.
  if (!FKit.FImprimirTermos || FKit.FTermo) return;
  TnClientDataSet* periodos = FPeriodos.Cursor();
  // A missing cursor counts as the end of the periods. ImprimirEstabelecimento advances the cursor
  // before it forces the page end, so the last page of the last period already sees Eof here.
  FKit.DoAfterPage(!periodos || periodos->Eof());
}

// --- Run ---

void TServicesTakenBook::LerParametros() {
  TnpqPowerParam* p = Rep()->GetParams();
  RepParam("pTipoLivro", IntToStr(kTipoLivro));
  FKit.IniciarPassagem();
  // An empty or unreadable model reads as 0. The kit keeps its own copy, so both must be set
  // together.
  FModeloImpressao = StrToIntDef(Trim(RepParam("ReportFor")), 0);
  FKit.FModeloImpressao = FModeloImpressao;
  // An unreadable date becomes zero instead of an error. An empty final date with a real initial
  // one is then refused by the range check in ImprimirInterno, while two empty dates pass it.
  FDataInicial = StrToDateDef(Trim(p->GetValues("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(p->GetValues("pDataFinal")), TDateTime(0));
  // Empty reads as 0; a text that is no whole number ends the run naming the parameter.
  FListarRetidos = books::ParametroInteiro(p->GetValues("pListarRetidos"), "pListarRetidos");
  FImprimirDadosEmitente =
      books::ParametroInteiro(p->GetValues("pImprimirDadosEmitente"), "pImprimirDadosEmitente") == 1;
}

// Control runs from here to the kit, which walks the establishments and calls
// ImprimirEstabelecimento for each; that method walks the periods, and ImprimirPeriodo loads,
// filters and prints the lists. The method may run twice for one report, and FKit.FSegundaPassagem
// tells the passes apart.
void TServicesTakenBook::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  FTemRetido = false;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  // Confirmation and range check belong to the first pass; the second repeats the same parameters
  // and must not ask again.
  if (!FKit.FSegundaPassagem) {
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
    if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser menor que a data final!");
  }
  FKit.FTermo = false;
  Rep()->OnBeforeSection.Bind(this, &TServicesTakenBook::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TServicesTakenBook::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TServicesTakenBook::DoAfterPage);
  // The label is optional in a layout. Without it the observation texts are printed with their own
  // line breaks, unwrapped.
  FEtqObs = Rep()->ObjectNameExists("etiTexto") ? Rep()->LabelByName("etiTexto") : nullptr;
  // C++ has no finally, so the release is written on both ways out. Without it a failed run would
  // leave the events bound and the cursors open.
  try {
    FKit.CriarControleLivro();
    if (!FKit.FSegundaPassagem) {
      // Created on the first pass and kept for the second, as LiberarPassagem deletes it only on a
      // normal draw. The book type is therefore set once, while the dates are set anew for each
      // period.
      if (!FDMObs) {
        FDMObs = TnDMPowerParam::Criar("TnGemDPListarControleLivroObs");
        FDMObs->Params()->Param("pTipoLivro")->SetValue(IntToStr(kTipoLivro));
      }
      if (!FStrObs) FStrObs = std::make_unique<TStringList>();
      books::CriarTermos(FKit, *this);
    }
    // The callback takes no arguments: ImprimirEstabelecimento reads the company and establishment
    // from the row on which the main data set stands at that moment.
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TServicesTakenBook::LiberarPassagem() {
  FPeriodos.Liberar();
  curEntradasRet.reset();
  // The observation objects must survive a pass that is not the normal draw, because the second
  // pass does not create them again. The pointer is set to null so that neither the destructor nor
  // a later run uses the deleted object.
  if (IsDrawNormal()) {
    delete FDMObs;
    FDMObs = nullptr;
    FStrObs.reset();
  }
  FKit.FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

void TServicesTakenBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  // The terms of each establishment state its own activity.
  FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);
  // Until the first period is printed, the kit's current period is the whole span of the term.
  FKit.FPeriodoInicial = FKit.FPeriodoTermoIni;
  FKit.FPeriodoFinal = FKit.FPeriodoTermoFim;
  FPeriodos.Abrir(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  FPeriodos.AvisarInicio(*this);
  // An establishment without periods leaves here, before any term, heading or line is printed for
  // it.
  if (FPeriodos.Vazio()) return;
  // A zero book number is what lets ImprimirPeriodo print the opening term with the
  // establishment's first period.
  FKit.FLivAtual = 0;
  FKit.FTotPagina = 0;
  books::EscreverEstabelecimento(*this);
  // One flag serves the whole establishment: the first line printed raises it, and it is not
  // lowered between periods.
  FTemValor = false;
  TnClientDataSet* periodos = FPeriodos.Cursor();
  TDateTime fimUltimo;
  for (bool primeiro = true; !periodos->Eof(); primeiro = false) {
    ImprimirPeriodo(primeiro);
    // After the loop this holds the end of the last period as ImprimirPeriodo clipped it, which is
    // the date the closing notice receives.
    fimUltimo = FKit.FPeriodoFinal;
    // The month break and the reserved page look at the period that follows.
    periodos->Next();
    FinalizarPeriodo();
    // The page end must come after the cursor has moved, since DoAfterPage asks the cursor whether
    // any period is left.
    FKit.ForcarFimPagina();
  }
  FPeriodos.AvisarFim(*this, fimUltimo);
  FKit.FimEstabelecimento();
}

void TServicesTakenBook::ImprimirPeriodo(bool primeiro) {
  TnClientDataSet* main = DataSet();
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  const TDateTime fimAtiv = LegalBook::FimAtividade(main->FindField("DataEncerAtiv"));
  FKit.FPeriodoInicial = FPeriodos.DataInicial();
  // Only the first period's start is clipped to the start of activity, whereas the end is clipped
  // in every period. With activity from 15/03, a first period of 01/03 to 31/03 runs from 15/03 to
  // 31/03.
  if (primeiro && inicioAtiv > FKit.FPeriodoInicial) FKit.FPeriodoInicial = inicioAtiv;
  FKit.FPeriodoFinal = FPeriodos.DataFinal() < fimAtiv ? FPeriodos.DataFinal() : fimAtiv;
  FKit.FQuebrarLivro = false;
  // The heading is also limited by the range asked for: a period ending 31/03 in a run up to 20/03
  // is headed 20/03, while FPeriodoFinal stays 31/03 for the kit.
  books::EscreverPeriodo(*this, FKit.FPeriodoInicial,
                         FKit.FPeriodoFinal < FDataFinal ? FKit.FPeriodoFinal : FDataFinal);
  RepParam("pAno", IntToStr(YearOf(FKit.FPeriodoInicial)));
  // This holds only before the establishment's first book and when no book is already open, so
  // later periods do not repeat the opening term.
  if (FKit.FLivAtual == 0 && !FKit.FLivroAberto) FKit.ImprimirTermo(1, 0, 0);
  // pListarRetidos 1 leaves the withheld list out.
  for (Lista tipo : {kEntradas, kRetidas}) {
    // Only the value 1 suppresses the list; 0, the reading of an empty parameter, prints it.
    // Leaving the loop is enough because the withheld list comes last.
    if (tipo == kRetidas && FListarRetidos == 1) break;
    // Lowered until CarregarLista sets it for the new list, so the page end forced by
    // ConfigurarResumo runs with the flag off.
    FTemRetido = false;
    ConfigurarResumo();
    CarregarLista(tipo);
    ImprimirMovimento(tipo);
    curEntradasRet.reset();
  }
  if (FTemValor) ImprimirObservacoes();
}

void TServicesTakenBook::FinalizarPeriodo() {
  // On the next period's end: a book break when its month starts a book; otherwise, printed on both sides, an odd
  // page count is followed by the reserved page. After the last period nothing follows: no break.
  TnClientDataSet* periodos = FPeriodos.Cursor();
  // With January printed and the cursor on February, February's end is passed. At the end of the
  // periods there is no such row, so the finished period's own end stands in and no change of
  // month is seen.
  FKit.ImprimirEspacoReservado(periodos->Eof() ? FKit.FPeriodoFinal : FPeriodos.DataFinal());
}

void TServicesTakenBook::MostrarLinhaResumo(bool visivel) {
  // Only model 1 uses this line, and its layout may lack it, so the name is checked before the
  // shape is fetched.
  if (Modelo1() && Rep()->ObjectNameExists("etiLinhaVerticalResumo"))
    Rep()->ShapeByName("etiLinhaVerticalResumo")->SetVisible(visivel);
}

void TServicesTakenBook::ConfigurarResumo() {
  RepParam("pTipoResumo", kResumo);
  MostrarLinhaResumo(false);
  RepParam("pSubTitulo", Nrwutilapp::PorEspacosEntreLetras("OBSERVAÇÕES"));
  // Forced after the titles are set, so that a new page starts with the new list's texts.
  FKit.ForcarFimPagina();
}

void TServicesTakenBook::CarregarLista(Lista tipo) {
  // The values carry no names, so they follow the order of the placeholders, which is the same in
  // both queries: company, establishment, first date, last date. A change to either query must
  // keep that order.
  curEntradasRet.reset(Nutildb::ExecutarSQL(tipo == kEntradas ? kSqlEntradas : kSqlRetidas,
                                            VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal})));
  curEntradasRet->SetIndexFieldNames("DATALCTOFIS;NUMERONF;ESPECIENF;SERIENF");
  FTemRetido = tipo == kRetidas;
}

void TServicesTakenBook::LimparParametros() {
  // Parameters keep their value from one section to the next, so anything not cleared would
  // reappear in the following row or list. A new line parameter belongs in this list too.
  for (const char* n : {"R1",           "pData",         "pTexto",       "pEspecieNF",     "pSerieNF",
                        "pEmisao",      "pUF",           "pCodEmitente", "pContaCtbLivro", "pValorContabil",
                        "pBaseCalculo", "pValorImposto", "pAliqImposto", "pIsentas",       "pOutras",
                        "pContaFiscal", "pNumeroNF",     "pEsp",         "pSerie",         "pPessoa",
                        "pMunicipio",   "pBs",           "pCNPJ",        "pValorRet"})
    RepParam(n, "");
}

void TServicesTakenBook::ImprimirMovimento(Lista tipo) {
  RepParam("pTipoMovimento", tipo == kRetidas ? "E N T R A D A S   R E T I D A S" : "E N T R A D A S");
  RepParam("pTipoOp", "Crédito");
  RepParam("pTipoImposto", "Creditado");
  RepParam("pTexto1", "NOTAS FISCAIS RETIDAS - ENTRADAS");
  // The list holds the whole range: the period's own dates, not clipped, choose its lines.
  curEntradasRet->SetFilter("DataLctoFis >= " + Nutil::ValorParaFiltro(Variant(FPeriodos.DataInicial()), ftDate) +
                            " and DataLctoFis <= " + Nutil::ValorParaFiltro(Variant(FPeriodos.DataFinal()), ftDate));
  curEntradasRet->SetFiltered(true);
  curEntradasRet->First();
  FKit.ForcarFimPagina();
  // The test sees only the filtered rows. A period without any gets the no-movement notice and no
  // total, and FTemValor stays as it was.
  if (curEntradasRet->IsEmpty()) {
    FKit.ImprimirPeriodoSemMovimentacao(false);
    LimparParametros();
    return;
  }
  // The total lives for one list in one period, so ordinary and withheld entries are never added
  // together.
  TRecTotal total;
  for (; !curEntradasRet->Eof(); curEntradasRet->Next()) ImprimirLinha(tipo, total);
  ImprimirTotal(tipo, total);
  LimparParametros();
}

void TServicesTakenBook::ImprimirLinha(Lista tipo, TRecTotal& total) {
  TnClientDataSet* ds = curEntradasRet.get();
  auto campo = [ds](const char* nome) { return ds->FieldByName(nome); };
  const bool retida = tipo == kRetidas;
  LimparParametros();
  const double valorContabil = campo("VALORCONTABIL")->AsFloat();
  // The two queries name the base and the accounting code differently, and the withheld one has no
  // exempt or other amounts. Those fields are not asked for there and count as zero.
  const double base = campo(retida ? "BASEIMPOSTO" : "BASECALCULOIMPOSTO")->AsFloat();
  const double imposto = campo("VALORIMPOSTO")->AsFloat();
  const double isentas = retida ? 0 : campo("ISENTASIMPOSTO")->AsFloat();
  const double outras = retida ? 0 : campo("OUTRASIMPOSTO")->AsFloat();
  RepParam("pContaFiscal", ContaFiscal(campo("CODIGOCFOP")->AsString()));
  RepParam("pContaCtbLivro", Trim(campo(retida ? "CONTACTBLIVRO" : "CODIGOTABCTBFIS")->AsString()));
  RepParam("pEspecieNF", campo("ESPECIENF")->AsString());
  RepParam("pSerieNF", campo("SERIENF")->AsString());
  TField* emissao = campo("DATAEMISSAO");
  // A null date must print as blank; converted directly it would show as a real date.
  RepParam("pEmisao", emissao->IsNull() ? String() : DateToStr(emissao->AsDateTime()));
  RepParam("pUF", campo("SIGLAESTADO")->AsString());
  RepParam("pCodEmitente", FormatFloat("00000000", campo("CODIGOPESSOA")->AsInteger()));
  RepParam("pValorContabil", Valor(valorContabil));
  RepParam("pBaseCalculo", Valor(base));
  RepParam("pValorImposto", Valor(imposto));
  RepParam("pAliqImposto", Valor(campo("ALIQIMPOSTO")->AsFloat()));
  RepParam("pIsentas", Valor(isentas));
  RepParam("pOutras", Valor(outras));
  // Padded with zeros to nine digits, so 1234 prints as 000001234. It is set under two names,
  // pTexto and pNumeroNF.
  const String numero = FormatFloat("000000000", campo("NUMERONF")->AsInteger());
  RepParam("pTexto", numero);
  RepParam("pNumeroNF", numero);
  RepParam("pData", FormatDateTime("dd/mm", campo("DATALCTOFIS")->AsDateTime()));
  FTemValor = true;
  // The issuer's name and CNPJ follow as two more rows, so room is checked before the line is
  // printed; otherwise a page end could part them from their entry.
  if (FImprimirDadosEmitente && !Rep()->CanPrintSection({{10, 3}})) FKit.ForcarFimPagina();
  RepPrintSection(10);
  // The sums use the stored amounts, not the texts rounded to two decimals for printing.
  total.ValorContabil += valorContabil;
  total.BaseCalculo += base;
  total.ValorImposto += imposto;
  total.Isentas += isentas;
  total.Outras += outras;
  // Cleared before the issuer rows, which reuse pTexto and must not carry the entry's amounts.
  LimparParametros();
  if (FImprimirDadosEmitente) {
    RepParam("pValor", "");
    RepParam("pTexto", campo("NOMEPESSOA")->AsString());
    RepPrintSection(14);
    RepParam("pTexto", "CNPJ: " + campo("INSCRFEDERAL")->AsString());
    RepPrintSection(14);
  }
  if (Modelo1()) RepPrintSection(11);
}

// The total reuses section 10, the section of the entries: the sums go into the amount columns, R1
// carries the caption, and the columns that make no sense in a total are blanked.
void TServicesTakenBook::ImprimirTotal(Lista tipo, const TRecTotal& total) {
  RepParam("pTexto", "");
  RepParam("pContaCtbLivro", "");
  RepParam("pValorContabil", Valor(total.ValorContabil));
  RepParam("pBaseCalculo", Valor(total.BaseCalculo));
  RepParam("pValorImposto", Valor(total.ValorImposto));
  RepParam("pIsentas", tipo == kRetidas ? String("0,00") : Valor(total.Isentas));
  RepParam("pOutras", tipo == kRetidas ? String("0,00") : Valor(total.Outras));
  RepParam("R1", "   Total Geral");
  for (const char* n : {"pData", "pEspecieNF", "pSerieNF", "pEmisao", "pUF", "pCodEmitente", "pAliqImposto",
                        "pContaFiscal", "pNumeroNF"})
    RepParam(n, "");
  // Model 1 closes the total with section 11, as it does each entry. The other models put section
  // 15 both above and below it.
  if (Modelo1()) {
    RepPrintSection(10);
    RepPrintSection(11);
  } else {
    RepPrintSection(15);
    RepPrintSection(10);
    RepPrintSection(15);
  }
}

void TServicesTakenBook::ImprimirObservacoes() {
  // The observations are chosen by the period's own dates, not the clipped ones, just as the lines
  // of the lists are.
  FDMObs->Params()->Param("pDataInicial")->SetValue(DateToStr(FPeriodos.DataInicial()));
  FDMObs->Params()->Param("pDataFinal")->SetValue(DateToStr(FPeriodos.DataFinal()));
  FDMObs->Executar();
  TnClientDataSet* obs = FDMObs->ResultCursor("nClientDataSet");
  obs->First();
  // Leaving before section 13 is printed keeps its heading from appearing with no text under it.
  if (obs->IsEmpty()) return;
  if (Modelo1() && FEtqObs) FEtqObs->SetAlignment(taLeftJustify);
  MostrarLinhaResumo(false);
  RepParam("pTipoResumo", kResumo);
  RepPrintSection(13);
  // Every model prints the texts, wrapped to the text label; the graphic one closes each page with its rule.
  TField* texto = obs->FieldByName("Texto");
  for (; !obs->Eof(); obs->Next()) {
    // Each record's text replaces the previous one in the list, and wrapping may change the number
    // of lines, so the loop reads Count afterwards.
    FStrObs->SetText(texto->AsString());
    if (FEtqObs) Rep()->WrapText(FStrObs.get(), FEtqObs, true, true);
    for (int i = 0; i < FStrObs->Count(); ++i) {
      if (!Rep()->CanPrintSection(13)) {
        // The rule has to come before the page end, as it closes the page being left and not the
        // new one.
        if (Modelo1()) RepPrintSection(17);
        FKit.ForcarFimPagina();
      }
      RepParam("pTexto", FStrObs->Strings(i));
      RepPrintSection(12);
    }
    RepParam("pTexto", "");
    // The blank row separates one observation from the next. It is dropped when the page has no
    // room, as it is not worth a new page.
    if (Rep()->CanPrintSection(12)) RepPrintSection(12);
  }
  if (Modelo1()) {
    RepPrintSection(17);
    // Undoes the hiding done before the observations, so the vertical line shows again in whatever
    // model 1 prints next.
    MostrarLinhaResumo(true);
  }
}

}  // namespace ServicesTakenBook

FISREP_REPORT_CLASS(ServicesTakenBook::TServicesTakenBook)
