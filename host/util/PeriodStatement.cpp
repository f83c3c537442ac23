// The statements by assessed period.
#include "host/util/PeriodStatement.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

constexpr int kCabecalhoPeriodos = 8, kLinha = 9, kCabecalho = 10, kLinhaFicha = 11, kFecho = 12;

// A zero date stands for a text that is not a date; LerPeriodo tests for exactly that value, so no
// exception leaves the parsing itself.
TDateTime DataDe(const String& texto) {
  TDateTime d;
  return TryStrToDate(Trim(texto), d) ? d : TDateTime();
}

// A null amount prints as a zero amount, not as a blank.
String Valor(TField* f) { return FormatFloat("#,##0.00", f->IsNull() ? 0.0 : f->AsFloat()); }

}  // namespace

TnPeriodStatement::TnPeriodStatement(TnrwBaseDll* report) : FReport(report) {}

// The handler is cleared only while it still points at this object, so one that another object has
// bound since then stays in place. The report may already have no Rep here, hence the null test.
TnPeriodStatement::~TnPeriodStatement() {
  FPeriodoApurado.reset();
  TnrwReport* rep = FReport->Rep();
  if (rep && rep->OnAfterSection.Object() == this) rep->OnAfterSection.Clear();
}

void TnPeriodStatement::LerPeriodo(TnrwBaseDll* report, TDateTime& inicio, TDateTime& fim) {
  inicio = DataDe(report->RepParam("pDataInicial"));
  const TDateTime final = DataDe(report->RepParam("pDataFinal"));
  // The end moves to the last day of its month without a time: 10/03/2026 becomes 31/03/2026. A
  // zero date is passed through as zero, because taking its month end would turn it into a real
  // date and hide it from the check below.
  fim = final == TDateTime() ? TDateTime() : DateOf(EndOfTheMonth(final));
  if (inicio == TDateTime() || fim == TDateTime() || inicio > fim || YearOf(inicio) != YearOf(fim))
    throw Exception("Competência Inválida!");
}

void TnPeriodStatement::Instalar() { FReport->Rep()->OnAfterSection.Bind(this, &TnPeriodStatement::DoAfterSection); }

bool TnPeriodStatement::BuscarPeriodoApurado(int tipoImposto) {
  TDateTime inicio, fim;
  LerPeriodo(FReport, inicio, fim);
  return BuscarPeriodoApurado(tipoImposto, inicio, fim);
}

bool TnPeriodStatement::BuscarPeriodoApurado(int tipoImposto, TDateTime inicio, TDateTime fim) {
  // Cleared before the query, so the flag stays false when the query raises or finds nothing.
  FTemPeriodoAp = false;
  const int empresa = FReport->DataSet()->FieldByName("CodigoEmpresa")->AsInteger();
  // MAIOR_DATA: the end of the company's last closed period of the range, on every row.
  const String sql =
      "select P.TIPOIMPOSTO, P.DATAINICIAL, P.DATAFINAL, P.CODIGOUSUARIO, P.DATAHORAUSUARIO, U.NOMEUSUARIO, "
      "P.ATUALIZADO, (select max(X.DATAFINAL) from PERIODOAPURADOFIS X where X.CODIGOEMPRESA = :pCodigoEmpresa and "
      "X.DATAINICIAL between :pDataIni and :pDataFinal and X.TIPOIMPOSTO = :pTipoImposto) as MAIOR_DATA from "
      "PERIODOAPURADOFIS P left join USUARIO U on P.CODIGOUSUARIO = U.CODIGOUSUARIO where P.CODIGOEMPRESA = "
      ":pCodigoEmpresa and P.DATAINICIAL between :pDataIni and :pDataFinal and P.TIPOIMPOSTO = :pTipoImposto";
  // The new cursor replaces and frees the one from the preceding call, so a pointer taken earlier
  // from cdsPeriodoApurado() is no longer valid. With no rows the cursor is kept but empty, and
  // the flag is what tells the two results apart.
  FPeriodoApurado.reset(Nutildb::ExecutarSQL(sql, VarArrayOf({empresa, inicio, fim, tipoImposto})));
  if (FPeriodoApurado->IsEmpty()) return false;
  // The query has no order of its own; this index is what makes First() land on the earliest
  // period.
  FPeriodoApurado->SetIndexFieldNames("DATAINICIAL");
  FPeriodoApurado->First();
  FTemPeriodoAp = true;
  return true;
}

void TnPeriodStatement::NovaEmpresa() {
  FIndex = -1;
  FPeriodos.clear();
}

void TnPeriodStatement::ColunasDoCursor(TnClientDataSet* cds, int ano) {
  FPeriodos.clear();
  const String texto = IntToStr(ano);
  for (int i = 0; i < cds->FieldCount(); ++i) {
    TField* f = cds->Fields(i);
    // The year may stand anywhere in the name: with 2026, a field named X012026 would be taken.
    // Hidden columns are passed over even when their name matches.
    if (f->Visible() && Pos(texto, f->FieldName()) > 0) FPeriodos.push_back({f->FieldName(), f->DisplayLabel()});
  }
}

// The first and last entries serve as the ends of the range, so the cursor must hold its period
// columns in chronological order.
String TnPeriodStatement::TextoPeriodo(TDateTime inicio, TDateTime fim) const {
  if (FPeriodos.empty())
    return "Período de " + FormatDateTime("mm/yyyy", inicio) + " a " + FormatDateTime("mm/yyyy", fim);
  if (FPeriodos.size() == 1) return "Período de " + FPeriodos.front().ADisplay;
  return "Período de " + FPeriodos.front().ADisplay + " a " + FPeriodos.back().ADisplay;
}

void TnPeriodStatement::Estilo(std::initializer_list<const char*> rotulos, bool negrito) {
  // The style is written for plain lines too, since a label set to bold by one line would
  // otherwise stay bold on the next.
  for (const char* r : rotulos) FReport->Rep()->LabelByName(r)->Font().Style = negrito ? fsBold : 0;
}

String TnPeriodStatement::TextoLinha(TField* seq, TField* descricao) const {
  if (seq->IsNull()) return descricao->AsString();
  const String texto = seq->AsString() + "." + descricao->AsString();
  // The level is the number of dotted parts: "1" gives "1.Text" at the margin, while "1.2" gives
  // "1.2.Text" behind five spaces. A row without a sequence has already returned its bare
  // description.
  return Xorbfuncoes_u::QtdNiveis(seq->AsString()) == 1 ? texto : "     " + texto;
}

void TnPeriodStatement::ImprimirLinhas(TnClientDataSet* cds) {
  TField* seq = cds->FieldByName("SEQ");
  TField* descricao = cds->FieldByName("DESCRICAO");
  TField* tipo = cds->FieldByName("TIPO");
  // The lambda reads the field at the moment of the call, so it answers for the row the cursor
  // stands on.
  auto negrito = [&] { return !tipo->IsNull() && tipo->AsInteger() == 1; };

  if (FPeriodos.empty()) {
    for (cds->First(); !cds->Eof(); cds->Next()) {
      FReport->RepParam("R1", "");
      FReport->RepParam("R2", "");
      Estilo({"R11", "R21"}, negrito());
      FReport->RepParam("R1", TextoLinha(seq, descricao));
      FReport->RepPrintSection(kLinhaFicha);
    }
    return;
  }

  if (FImpFichaIndiv) {
    for (size_t p = 0; p < FPeriodos.size(); ++p) {
      // DoAfterSection takes the sheet's heading from FIndex, so it must equal p while this period
      // prints. That holds only when it starts at -1, which NovaEmpresa sets; ColunasDoCursor
      // renews the periods but leaves the index alone.
      ++FIndex;
      TField* valor = cds->FieldByName(FPeriodos[p].ACampo);
      for (cds->First(); !cds->Eof(); cds->Next()) {
        FReport->RepParam("R1", "");
        FReport->RepParam("R2", "");
        Estilo({"R11", "R21"}, negrito());
        FReport->RepParam("R1", TextoLinha(seq, descricao));
        // A row without a sequence is a heading: R2 stays blank as set above instead of showing a
        // zero.
        if (!seq->IsNull()) FReport->RepParam("R2", Valor(valor));
        FReport->RepPrintSection(kLinhaFicha);
      }
      // Every period opens a page whose heading names it; the last one leaves the page to what follows.
      if (FPeriodos.size() > 1 && p + 1 < FPeriodos.size()) FReport->RepEndOfPage(true);
    }
    return;
  }

  // The fields are looked up once, in the order of FPeriodos, so that amounts fall under the
  // headings printed by ImprimirCabecalhoPeriodos.
  std::vector<TField*> valores;
  for (const TPeriodoColuna& p : FPeriodos) valores.push_back(cds->FieldByName(p.ACampo));
  for (cds->First(); !cds->Eof(); cds->Next()) {
    for (int n = 1; n <= 5; ++n) FReport->RepParam("R" + IntToStr(n), "");
    Estilo({"R1", "R2", "R3", "R4", "R5"}, negrito());
    if (seq->IsNull()) {
      FReport->RepParam("R1", descricao->AsString());
      FReport->RepPrintSection(kLinha);
      continue;
    }
    FReport->RepParam("R1", TextoLinha(seq, descricao));
    // R1 holds the description, so amounts start at R2 and a line is full at R5. With six periods
    // the first line carries four amounts and the second carries two, with R1 blank.
    int coluna = 1;
    for (TField* f : valores) {
      ++coluna;
      FReport->RepParam("R" + IntToStr(coluna), Valor(f));
      if (coluna == 5) {
        FReport->RepPrintSection(kLinha);
        for (int n = 1; n <= 5; ++n) FReport->RepParam("R" + IntToStr(n), "");
        coluna = 1;
      }
    }
    // A column of 1 means the last line was full and already printed; with exactly four periods
    // this avoids an empty extra line.
    if (coluna != 1) FReport->RepPrintSection(kLinha);
  }
}

void TnPeriodStatement::DoAfterSection(TObject* /*Sender*/, int Section) {
  // The sections printed below have other numbers, so if they raise this handler in turn it
  // returns here instead of recursing.
  if (Section != 1) return;
  if (!FImpFichaIndiv && !FPeriodos.empty()) {
    ImprimirCabecalhoPeriodos();
    return;
  }
  // The sign is tested before the cast, because -1 as size_t would be a huge index. Without a
  // current sheet the heading prints with an empty C1.
  const bool temFicha = FImpFichaIndiv && FIndex >= 0 && static_cast<size_t>(FIndex) < FPeriodos.size();
  FReport->RepParam("C1", temFicha ? FPeriodos[static_cast<size_t>(FIndex)].ADisplay : String());
  FReport->RepPrintSection(kCabecalho);
  FReport->RepPrintSection(kFecho);
}

void TnPeriodStatement::ImprimirCabecalhoPeriodos() {
  for (int n = 1; n <= 5; ++n) FReport->RepParam("C" + IntToStr(n), "");
  FReport->RepParam("C1", "Discriminação");
  // The columns wrap exactly as in ImprimirLinhas, C1 being the description's place; if one
  // changes its number of amounts per line, the other must follow.
  int coluna = 1;
  for (const TPeriodoColuna& p : FPeriodos) {
    ++coluna;
    FReport->RepParam("C" + IntToStr(coluna), p.ADisplay);
    if (coluna == 5) {
      FReport->RepPrintSection(kCabecalhoPeriodos);
      for (int n = 1; n <= 5; ++n) FReport->RepParam("C" + IntToStr(n), "");
      coluna = 1;
    }
  }
  if (coluna != 1) FReport->RepPrintSection(kCabecalhoPeriodos);
  FReport->RepPrintSection(kFecho);
}

TnPeriodStatementRun::TnPeriodStatementRun(TnrwBaseDll* report, TnPeriodStatement& periodos)
    : FReport(report), FPeriodos(periodos) {
  auto inteiro = [report](const char* nome) { return StrToInt(Trim(report->RepParam(nome))); };
  TnPeriodStatement::LerPeriodo(report, Inicio, Fim);
  FPeriodos.FImpFichaIndiv = inteiro("pImpFichaIndiv") == 1;
  Detalhar = inteiro("pDetalhar") == 1;
  // The IPI and ISSQN totals keep one amount per item and period (TOTALIPI has no sequence, TOTALISSQN no text for
  // a detail row): there is nothing to detail.
  if (Detalhar)
    throw Exception(
        "Parâmetro pDetalhar: os totais apurados guardam um valor por item e período, sem linhas de "
        "detalhe.");
  const bool individual = inteiro("pImpressaoIndividual") == 1;
  Cabecalho = std::make_unique<TnCabecalhoRelatorio>(report->Rep(), false, false, individual, false, true,
                                                     Variant(Null), -1, -1, -1, "", "", false);
  // Binding comes last because a constructor that throws never gets its destructor run: a refused
  // parameter above must leave no handler behind.
  FPeriodos.Instalar();
}

TnPeriodStatementRun::~TnPeriodStatementRun() {
  // The helper belongs to the caller and outlives the run, so its periods and sheet index are
  // reset for the next one.
  FPeriodos.NovaEmpresa();
  Cabecalho.reset();
  TnrwReport* rep = FReport->Rep();
  if (rep->OnAfterSection.Object() == &FPeriodos) rep->OnAfterSection.Clear();
}

void TnPeriodStatementRun::ImprimirEmpresa(TnClientDataSet* dados) {
  if (!FPrimeira) {
    FReport->RepEndOfPage(true);
    // The page number is set back to 0 after the break, so that counting starts again for this
    // company.
    FReport->Rep()->SetPageNo(0);
  }
  // The columns must be read first, since both the period text and the lines depend on them. The
  // year of the start is enough because LerPeriodo refuses a range over two years.
  FPeriodos.ColunasDoCursor(dados, YearOf(Inicio));
  // Every company's own period text (the first company's would otherwise head them all).
  FReport->RepParam("pPeriodo", FPeriodos.TextoPeriodo(Inicio, Fim));
  FPeriodos.ImprimirLinhas(dados);
  FPrimeira = false;
}
