// The trade-note book: the run over establishments and sub-periods on the legal-book kit, the instalments with their
// payment dates and the period and range totals.
#include "reports/books/IncomingTradeNoteBook/IncomingTradeNoteBook.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/books/common/ServicesBook.h"

namespace IncomingTradeNoteBook {

namespace {

constexpr int kNotasEmitidas = 17;
constexpr int kNotasRecebidas = 15;
// Fallback for a pTotalizacao that is blank or no whole number.
constexpr int kMensal = 3;
// Kept as text because SITUACAO is compared as a trimmed string.
constexpr const char* kCancelada = "3";

// The book type is the one part of the policy that varies between prints, so Kit() can compare
// BookType alone to decide whether its kit still fits.
LegalBookPolicy Politica(int tipoLivro) {
  LegalBookPolicy p;
  p.BookType = tipoLivro;
  p.SendDataEncExercSocial = false;
  p.EmptyAmountsWhenCounting = true;
  p.BlankSection = 13;
  p.BlankLabel = "EtiSemMovimento";
  p.BlankValue = "pDescricao";
  p.BlankClosingSection = 14;
  p.BlankShapes.clear();
  p.BlankSteps = 24;
  p.BlankOffset = 15;
  p.TextModelValue = 0;
  return p;
}

// A null field gives 0, and the time of day is cut off so that dates compare as whole days: a
// payment stored as 31/05/2026 14:30 still counts as within a range ending on 31/05/2026.
TDateTime Data(const TField* f) { return f->IsNull() ? TDateTime(0) : DateOf(f->AsDateTime()); }

// The instalments of one establishment and sub-period, in date, party, number and instalment order; with a title the
// notes of that credit-title type only. Bound: CodigoEmpresaPg, CodigoEmpresa, CodigoEstab, DataInicial, DataFinal
// and Titulo when asked.
String MontarSQLDuplicatas(bool saida, bool comTitulo) {
  // The instalment's payment date is the latest of its payments.
  String sql;
  // Both branches alias their own number and key columns to NUMERODUPLICATA and CHAVEDUPLICATA, so
  // ImprimirDuplicatas reads either result alike. The payments are grouped before the join: joined
  // row by row, an instalment paid in two parts would come twice and be summed twice. The left
  // joins keep unpaid instalments and parties without a municipality.
  if (saida) {
    sql =
        "select D.CODIGOEMPRESA, DT.CODIGOPESSOA, D.SITUACAO, D.NUMERODUPLICATAsai NUMERODUPLICATA, D.NUMEROPARCELA, "
        "D.CODIGOESTAB, DT.DATALCTOFIS, D.VALORPARCELA, D.DATAVENCIMENTO, PG.DATAPGTO, DT.OBSERVDUPLICATA, "
        "DT.SERIEDUPLICATA, DT.CHAVEDUPLICATAsai CHAVEDUPLICATA, P.NOMEPESSOA, M.SIGLAESTADO, M.NOMEMUNIC "
        "from DUPLICATASAIPARCELA D "
        "join DUPLICATASAI DT on DT.CODIGOEMPRESA = D.CODIGOEMPRESA and DT.CODIGOESTAB = D.CODIGOESTAB and "
        "DT.CHAVEDUPLICATASAI = D.CHAVEDUPLICATASAI "
        "join PESSOA P on P.CODIGOPESSOA = DT.CODIGOPESSOA "
        "left join MUNICIPIO M on M.SIGLAESTADO = P.SIGLAESTADO and M.CODIGOMUNIC = P.CODIGOMUNIC "
        "left join(select max(PG.DATAPGTO) DATAPGTO, PG.CODIGOEMPRESA, PG.CHAVEDUPLICATASAI, PG.NUMEROPARCELA "
        "from DUPLICATASAIPGTO PG where PG.CODIGOEMPRESA = :CodigoEmpresaPg "
        "group by PG.CODIGOEMPRESA, PG.CHAVEDUPLICATASAI, PG.NUMEROPARCELA) PG "
        "on PG.CODIGOEMPRESA = DT.CODIGOEMPRESA and PG.CHAVEDUPLICATASAI = DT.CHAVEDUPLICATASAI and "
        "PG.NUMEROPARCELA = D.NUMEROPARCELA ";
  } else {
    sql =
        "select D.CODIGOEMPRESA, DT.CODIGOPESSOA, D.SITUACAO, D.NUMERODUPLICATAent NUMERODUPLICATA, D.NUMEROPARCELA, "
        "D.CODIGOESTAB, DT.DATALCTOFIS, D.VALORPARCELA, D.DATAVENCIMENTO, PG.DATAPGTO, DT.OBSERVDUPLICATA, "
        "DT.SERIEDUPLICATA, DT.CHAVEDUPLICATAent CHAVEDUPLICATA, P.NOMEPESSOA, M.SIGLAESTADO, M.NOMEMUNIC "
        "from DUPLICATAENTPARCELA D "
        "join DUPLICATAENT DT on DT.CODIGOEMPRESA = D.CODIGOEMPRESA and DT.CHAVEDUPLICATAENT = D.CHAVEDUPLICATAENT "
        "join PESSOA P on P.CODIGOPESSOA = DT.CODIGOPESSOA "
        "left join MUNICIPIO M on M.SIGLAESTADO = P.SIGLAESTADO and M.CODIGOMUNIC = P.CODIGOMUNIC "
        "left join(select max(PG.DATAPGTO) DATAPGTO, PG.CODIGOEMPRESA, PG.CHAVEDUPLICATAENT, PG.NUMEROPARCELA "
        "from DUPLICATAENTPGTO PG where PG.CODIGOEMPRESA = :CodigoEmpresaPg "
        "group by PG.CODIGOEMPRESA, PG.CHAVEDUPLICATAENT, PG.NUMEROPARCELA) PG "
        "on PG.CODIGOEMPRESA = DT.CODIGOEMPRESA and PG.CHAVEDUPLICATAENT = DT.CHAVEDUPLICATAENT and "
        "PG.NUMEROPARCELA = D.NUMEROPARCELA ";
  }
  // The entry date of the note places an instalment in a sub-period, not its due date: one entered
  // on 05/03 and due on 05/05 belongs to March.
  sql +=
      "where D.CODIGOEMPRESA = :CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab "
      "and DT.DATALCTOFIS between :DataInicial and :DataFinal ";
  // The clause is fixed text and the title itself stays a bound value. AbrirDuplicatas must add
  // that value under the same condition, or placeholders and values no longer match.
  if (comTitulo) sql += "and DT.INDTITULO = :Titulo ";
  sql += String("order by DT.DATALCTOFIS, DT.CODIGOPESSOA, D.NUMERODUPLICATA") + (saida ? "SAI" : "ENT") +
         ", D.NUMEROPARCELA";
  return sql;
}

// "123/B - 2" with a series, "123 / 2" without.
String NumeroNota(const String& numero, const String& serie, int parcela) {
  // Trimmed first, so that a series made of blanks counts as no series.
  const String n = Trim(numero), s = Trim(serie);
  return s.empty() ? n + " / " + IntToStr(parcela) : n + "/" + s + " - " + IntToStr(parcela);
}

// The period ending on fimPeriodo is the last month of the range ending on fimRange (the same month of the same
// year, so that a range over a year prints its total once).
bool UltimoMes(TDateTime fimPeriodo, TDateTime fimRange) {
  // The day is ignored: a range ending on 15/05/2026 matches a period ending on any day of May
  // 2026.
  return YearOf(fimPeriodo) == YearOf(fimRange) && MonthOf(fimPeriodo) == MonthOf(fimRange);
}

// "pTipoLivro" when it is a whole number, else 17 for the issued notes and 15 for the received ones.
int TipoLivro(const String& tipoLivro, bool saida) {
  // With pMovimento "2", both "" and "abc" give 15. With pMovimento "1", an explicit "15" stays
  // 15, so the type can differ from the side being printed.
  return StrToIntDef(Trim(tipoLivro), saida ? kNotasEmitidas : kNotasRecebidas);
}

}  // namespace

// Only the before-report handler is bound for the object's whole life. The section and page
// handlers need a prepared kit, so ImprimirInterno binds them for the length of a run.
TIncomingTradeNoteBook::TIncomingTradeNoteBook(TnrwReport* rep) : TnrwBaseDll(rep) {
  Rep()->OnBeforeReport.Bind(this, &TIncomingTradeNoteBook::DoBeforeReport);
}

// The handler points into this object, so it must be cleared before the object goes; the report
// pointer may already be null by then.
TIncomingTradeNoteBook::~TIncomingTradeNoteBook() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
}

void TIncomingTradeNoteBook::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBook::DoParamChange(Rep()->GetParams(), item, false);
}

// Making the kit again destroys the old one with its pass state and leaves earlier references
// dangling. Code inside a run therefore uses *FKit and calls Kit() just where the parameters are
// read.
LegalBook& TIncomingTradeNoteBook::Kit() {
  const int tipo = TipoLivro(RepParam("pTipoLivro"), RepParam("pMovimento") == "1");
  if (!FKit || FKit->Policy().BookType != tipo) FKit = std::make_unique<LegalBook>(*this, Politica(tipo));
  return *FKit;
}

void TIncomingTradeNoteBook::FimPagina() {
  if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
}

// --- Events ---

void TIncomingTradeNoteBook::DoBeforeReport(TObject*) { Kit().PrepararDuasPassagens(); }

// Section 1 is the page header, so the numbering has to happen before it is drawn for the header
// to show the new sheet. FKit is used directly, since this handler is bound after LerParametros
// has made the kit.
void TIncomingTradeNoteBook::DoBeforeSection(TObject*, int Section) {
  if (Section == 1) FKit->NumerarPagina();
}

// Section 8 follows the page header once a sub-period has begun: FTipoCabecalho is 0 at the start
// of a run and ImprimirPeriodo sets it to 1.
void TIncomingTradeNoteBook::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FTipoCabecalho == 1) RepPrintSection(8);
}

// Pages that belong to a term are left out, as are runs that print no terms. The kit is told
// whether the sub-periods are used up; a missing period set counts as used up.
void TIncomingTradeNoteBook::DoAfterPage(TObject*) {
  if (!FKit->FImprimirTermos || FKit->FTermo) return;
  FKit->DoAfterPage(!cdsPeriodo || cdsPeriodo->Eof());
}

// --- Run ---

void TIncomingTradeNoteBook::LerParametros() {
  // The side is read on its own and not derived from the book type, because pTipoLivro may name
  // another type than the side's default.
  FSaida = RepParam("pMovimento") == "1";
  LegalBook& kit = Kit();
  // The numbering, the month-break lookup and the terms all read the type resolved here.
  RepParam("pTipoLivro", IntToStr(kit.Policy().BookType));
  kit.IniciarPassagem();
  // Text that is no date becomes 0, which ImprimirInterno tests for in the first pass.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FTotalizacao = StrToIntDef(Trim(RepParam("pTotalizacao")), kMensal);
  FTituloCredito = Trim(RepParam("pTituloCredito"));
}

// Runs once per pass. The first pass confirms the update, checks the dates and builds the
// sub-periods and terms; the second finds these already made. Both then walk the establishments,
// each establishment its sub-periods, and each sub-period its instalments.
void TIncomingTradeNoteBook::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  // The sum is otherwise zeroed after a monthly total has printed, so a run that failed halfway
  // through a list could leave a remainder here.
  FValorMensal = 0;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  // Taken after LerParametros, which may have replaced the kit.
  LegalBook& kit = *FKit;
  // The question and the date checks belong to the first pass, so the second does not repeat them.
  // Inside a composite report the date checks are left out.
  if (!kit.FSegundaPassagem) {
    if (!kit.ConfirmarAtualizacaoLivro()) return;
    if (!kit.FRelatorioComposto) {
      if (FDataInicial.Value == 0) throw Exception("Data inicial inválida.");
      if (FDataFinal.Value == 0) throw Exception("Data final inválida.");
    }
  }
  kit.FTermo = false;
  FTipoCabecalho = 0;
  Rep()->OnBeforeSection.Bind(this, &TIncomingTradeNoteBook::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TIncomingTradeNoteBook::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TIncomingTradeNoteBook::DoAfterPage);
  // Both ways out go through LiberarPassagem, so that a failed run leaves no bound handlers, open
  // cursor or stale field pointers behind.
  try {
    kit.CriarControleLivro();
    if (!kit.FSegundaPassagem) {
      // The set is owned here and outlives the first pass. The index on Seq fixes the order in
      // which First and Next walk it.
      cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, FTotalizacao));
      cdsPeriodo->SetIndexFieldNames("Seq");
      books::CriarTermos(kit, *this);
    }
    // Looked up in each pass, because LiberarPassagem sets both pointers to null. They belong to
    // cdsPeriodo and must not outlive it.
    fldDataPeriodoInicial = cdsPeriodo->FieldByName("DataInicial");
    fldDataPeriodoFinal = cdsPeriodo->FieldByName("DataFinal");
    kit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    // Reached after all establishments have printed; an exception on the way skips the update.
    kit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TIncomingTradeNoteBook::LiberarPassagem() {
  curDuplicata.reset();
  // A counting pass leaves the sub-periods in place, since the drawing pass does not build them
  // again.
  if (IsDrawNormal()) cdsPeriodo.reset();
  fldDataPeriodoInicial = fldDataPeriodoFinal = nullptr;
  FKit->FinalizarPassagem();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

void TIncomingTradeNoteBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  LegalBook& kit = *FKit;
  kit.IniciarEstabelecimento(main->FieldByName("CodigoEmpresa")->AsInteger(),
                             main->FieldByName("CodigoEstab")->AsInteger(), FDataInicial, FDataFinal);
  kit.FPeriodoTermoIni = FDataInicial;
  kit.FPeriodoTermoFim = FDataFinal;
  // The range total states one establishment's notes.
  FValorPeriodo = 0;
  // Done before First(), so that the walk starts on a row the kit has left in the set.
  kit.FiltrarPeriodosAtividade(cdsPeriodo.get(), "DataInicial", "DataFinal");
  cdsPeriodo->First();
  // The loop has no Next() of its own: ImprimirPeriodo moves the cursor on, and without that it
  // would never end.
  for (bool primeiro = true; !cdsPeriodo->Eof(); primeiro = false) ImprimirPeriodo(primeiro);
  kit.FimEstabelecimento();
}

// Prints one sub-period and leaves cdsPeriodo on the next one. Whatever needs the current row's
// dates has to read them before the Next() near the end.
void TIncomingTradeNoteBook::ImprimirPeriodo(bool primeiro) {
  LegalBook& kit = *FKit;
  TnClientDataSet* main = DataSet();
  FTipoCabecalho = 1;
  kit.FQuebrarLivro = false;
  kit.FPeriodoInicial = Data(fldDataPeriodoInicial);
  // A DataHistorico later than the start moves the first period's start in the heading: with
  // 10/03/2026, March is shown from 10/03. The query still takes the row's own start date.
  if (primeiro) {
    const TField* historico = main->FindField("DataHistorico");
    if (historico && Data(historico) > kit.FPeriodoInicial) kit.FPeriodoInicial = Data(historico);
  }
  kit.FPeriodoFinal = Data(fldDataPeriodoFinal);
  // Called after both kit dates are set, because the heading is filled from them.
  if (IsDrawNormal()) PreencherCabecalho();
  if (kit.FLivAtual == 0 && !kit.FLivroAberto) kit.ImprimirTermo(1, 0, 0);
  AbrirDuplicatas();
  // An empty last month would otherwise lose the range total, so it is printed here ahead of the
  // page without movement. A sum of 0 prints no total.
  if (curDuplicata->IsEmpty()) {
    if (UltimoMes(kit.FPeriodoFinal, FDataFinal) && FValorPeriodo != 0) ImprimirTotalPeriodo();
    kit.ImprimirPeriodoSemMovimentacao(false);
  } else {
    ImprimirDuplicatas();
  }
  // Moved on first, because the reserved-page step takes the end of the following period: after
  // March 2026 it receives 30/04/2026, from which a book break can be told.
  cdsPeriodo->Next();
  // After the last period the book's own end stands for the next one: no break.
  kit.ImprimirEspacoReservado(cdsPeriodo->Eof() ? kit.FPeriodoFinal : Data(fldDataPeriodoFinal));
  FimPagina();
}

void TIncomingTradeNoteBook::PreencherCabecalho() {
  RepParam("pNomeEstab", DataSet()->FieldByName("NomeEmpresa")->AsString());
  RepParam("pInscrFed", books::InscricaoFederal(*this));
  RepParam("pInscrEstad", books::InscricaoEstadual(*this));
  RepParam("pDataPeriodoIni", DateToStr(FKit->FPeriodoInicial));
  RepParam("pDataPeriodoFim", DateToStr(FKit->FPeriodoFinal));
}

void TIncomingTradeNoteBook::AbrirDuplicatas() {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  // In the order in which the placeholders appear in the SQL. The company comes twice, once for
  // the payments subquery and once for the main filter.
  std::vector<Variant> valores{empresa, empresa, main->FieldByName("CodigoEstab")->AsInteger(),
                               Data(fldDataPeriodoInicial), Data(fldDataPeriodoFinal)};
  if (!FTituloCredito.empty()) valores.push_back(FTituloCredito);
  // Released on its own first: in a single reset the new query would run while the old cursor was
  // still open.
  curDuplicata.reset();
  curDuplicata.reset(Nutildb::ExecutarSQL(MontarSQLDuplicatas(FSaida, !FTituloCredito.empty()), VarArrayOf(valores)));
}

// Expects at least one row; ImprimirPeriodo sends empty results another way. Each row is printed
// through section 9 and added to both running sums.
void TIncomingTradeNoteBook::ImprimirDuplicatas() {
  TnClientDataSet* c = curDuplicata.get();
  const LegalBook& kit = *FKit;
  TField* numero = c->FieldByName("NUMERODUPLICATA");
  TField* serie = c->FieldByName("SERIEDUPLICATA");
  TField* parcela = c->FieldByName("NUMEROPARCELA");
  TField* data = c->FieldByName("DATALCTOFIS");
  TField* pessoa = c->FieldByName("NOMEPESSOA");
  TField* valor = c->FieldByName("VALORPARCELA");
  TField* vencimento = c->FieldByName("DATAVENCIMENTO");
  TField* pagamento = c->FieldByName("DATAPGTO");
  TField* situacao = c->FieldByName("SITUACAO");
  TField* observacao = c->FieldByName("OBSERVDUPLICATA");
  TField* uf = c->FieldByName("SIGLAESTADO");
  TField* cidade = c->FieldByName("NOMEMUNIC");
  for (c->First(); !c->Eof(); c->Next()) {
    // Warned while drawing only, so that the counting pass does not give the same message a second
    // time.
    if (IsDrawNormal() && Trim(cidade->AsString()).empty())
      Rep()->MsgMensagem(1,
                         "Cadastro da pessoa " + pessoa->AsString() + " incompleto, Município em branco, verificar. ");
    RepParam("pNumeroNF", NumeroNota(numero->AsString(), serie->AsString(), parcela->AsInteger()));
    RepParam("pData", DateToStr(Data(data)));
    RepParam("pCliente", pessoa->AsString());
    RepParam("pValor", kit.FormatarValor(valor->AsFloat(), true));
    RepParam("pDataVcto", DateToStr(Data(vencimento)));
    // A cancelled instalment and a payment after the range print no payment date.
    const bool pago = !pagamento->IsNull() && Trim(situacao->AsString()) != kCancelada && Data(pagamento) <= FDataFinal;
    // For a range ending on 31/05/2026, a payment on 03/04 is printed and one on 02/06 is left
    // blank.
    RepParam("pDataPgto", pago ? DateToStr(Data(pagamento)) : String());
    RepParam("pObservacao", observacao->AsString());
    RepParam("pUf", uf->AsString());
    RepParam("pCidade", cidade->AsString());
    // Added whatever the situation or payment date, so the totals match the sum of the printed
    // amounts.
    FValorMensal += valor->AsFloat();
    FValorPeriodo += valor->AsFloat();
    RepPrintSection(9);
  }
  // The label takes the date from the current period row, so this must run before ImprimirPeriodo
  // moves the cursor.
  RepParam("pTotalMensal", "Total em " + DateToStr(Data(fldDataPeriodoFinal)));
  RepParam("pValorTotalMensal", kit.FormatarValor(FValorMensal, false));
  RepPrintSection(10);
  // The period sum starts again here, while FValorPeriodo runs on until the next establishment.
  FValorMensal = 0;
  if (UltimoMes(kit.FPeriodoFinal, FDataFinal)) ImprimirTotalPeriodo();
}

// Called from two places, after the last month's own total or ahead of its empty page. The label
// names the whole range asked for, not the dates of the last sub-period.
void TIncomingTradeNoteBook::ImprimirTotalPeriodo() {
  RepParam("pTotalPeriodo", "Total no Periodo entre " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal));
  RepParam("pValorTotalPeriodo", FKit->FormatarValor(FValorPeriodo, false));
  RepPrintSection(12);
}

}  // namespace IncomingTradeNoteBook

FISREP_REPORT_CLASS(IncomingTradeNoteBook::TIncomingTradeNoteBook)
