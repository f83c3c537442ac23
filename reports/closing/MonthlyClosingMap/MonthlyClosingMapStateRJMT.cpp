// The ICMS blocks of RJ and MT, which need no module: the ICMS totals by fiscal operation the office keeps per state
// (TOTALICMSRJ, TOTALICMSMT), listed by ranges of operation codes; RJ over its month, MT over each assessed period
// of the month (up to three ten-day periods).
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

// The totals of a range of operations, every operation of the range with its total of the dates (none: null).
String ConsultaTotais(const char* tabela) {
  // The table name is joined into the text because a bind parameter can't stand for one; callers
  // pass literals. The "is null" alternatives keep operations the left join finds no total for,
  // which the plain comparisons would drop. Nothing is summed, so an operation with two totals in
  // the dates gives two rows.
  return String("select O.DESCROPERACAOFIS, T.VALORTOTAL from operacaofis O left join ") + tabela +
         " T on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS where O.CODIGOOPERACAOFIS between :pOperIni and :pOperFim "
         "and (T.DATATOTAL between :pDataIni and :pDataFim or T.DATATOTAL is null) and (T.CODIGOEMPRESA = "
         ":pCodigoEmprea or T.CODIGOEMPRESA is null) and (T.CODIGOESTAB = :pCodigoEstab or T.CODIGOESTAB is null) "
         "order by O.CODIGOOPERACAOFIS";
}

}  // namespace

// Returns the number of value lines printed. The heading waits for the first nonzero value, so a
// list that is empty or all zeros prints nothing and returns 0. Values 0, 50, 20 print the heading
// at 50 and return 2; negative values print too.
int TMonthlyClosingMap::ImprimirListaCursor(TnClientDataSet* cursor, const String& titulo, const String& descricao,
                                            const String& valor) {
  TField* d = cursor->FieldByName(descricao);
  TField* v = cursor->FieldByName(valor);
  int linhas = 0;
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    if (v->AsFloat() == 0) continue;
    if (linhas++ == 0) {
      RepParam("RSubTitulo", AnsiUpperCase(titulo));
      RepParam("RTexto", "Descrição");
      RepPrintSection(10);
      RepPrintSection(12);
      // Cleared once the heading is out, so the title does not stay set for the sections that
      // follow.
      RepParam("RSubTitulo", "");
    }
    RepParam("R1", d->AsString());
    RepParam("R2", Valor(v->AsFloat()));
    RepPrintSection(13);
  }
  if (linhas > 0) RepPrintSection(9);
  return linhas;
}

// The first call runs the query and leaves the cursor with the caller; later calls only rebind the
// values. The table name therefore counts only while the cursor is null, and one cursor must not
// be shared between tables.
void TMonthlyClosingMap::ImprimirTotaisOperacao(std::unique_ptr<TnClientDataSet>& cursor, const char* tabela,
                                                int codigoInicial, int codigoFinal, const String& titulo,
                                                TDateTime dataInicial, TDateTime dataFinal) {
  // Same order as the parameters first appear in the SQL text: operations, dates, company,
  // establishment.
  const Variant valores =
      VarArrayOf({codigoInicial, codigoFinal, dataInicial, dataFinal, FCodigoEmpresa, FCodigoEstab});
  if (cursor)
    Nutildb::RefreshSQL(cursor.get(), valores, true);
  else
    cursor.reset(Nutildb::ExecutarSQL(ConsultaTotais(tabela), valores));
  ImprimirListaCursor(cursor.get(), titulo, "DescrOperacaoFis", "ValorTotal");
}

void TMonthlyClosingMap::ImprimirICMSRJ() {
  if (!EstadoDoBloco("RJ")) return;
  FDetalheCabecalho = 12;
  // The whole calendar month of the start date, whatever the end date is. DateOf drops the time
  // that EndOfTheMonth sets to the day's last instant, leaving a plain date as upper bound.
  const TDateTime inicio = StartOfTheMonth(FDataInicial), fim = DateOf(EndOfTheMonth(FDataInicial));
  // Array order is print order, so the lowest code range comes out last.
  const struct {
    int De, Ate;
    const char* Titulo;
  } listas[] = {{31750, 31799, "Operações Próprias"},
                {31800, 31849, "Substituição Tributária Interna"},
                {31700, 31749, "Apuração dos Saldos(Exportação)"}};
  // Each listing runs its query anew.
  for (const auto& l : listas) {
    std::unique_ptr<TnClientDataSet> totais;
    ImprimirTotaisOperacao(totais, "totalicmsRJ", l.De, l.Ate, l.Titulo, inicio, fim);
  }
}

void TMonthlyClosingMap::AbrirPeriodosMT() {
  // A period belongs to the report by its end date alone: one that began before FDataInicial still
  // counts if it ends within the range.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, 1, FDataInicial, FDataFinal});
  if (curPeriodoICMSMT) {
    Nutildb::RefreshSQL(curPeriodoICMSMT.get(), valores, true);
    return;
  }
  // ImprimirICMSMT reads these columns by position, start then end, so their order must hold.
  curPeriodoICMSMT.reset(Nutildb::ExecutarSQL(
      "select DATAINICIAL ,DATAFINAL from PERIODOAPURADOFIS where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = "
      ":pCodigoEstab and TIPOIMPOSTO = :pTipoImposto and DATAFINAL between :pDataInicial and :pDataFinal ",
      valores));
}

// A start on day 1 also fits a full month, so the first case checks the end day too: 1 to 10
// matches, 1 to 31 returns an empty text. The third case cannot test its end, which varies with
// the month.
String TMonthlyClosingMap::DescricaoDecendio(TDateTime inicio, TDateTime fim) {
  if (DayOf(inicio) == 1 && DayOf(fim) == 10) return "1º Decêndio";
  if (DayOf(inicio) == 11) return "2º Decêndio";
  if (DayOf(inicio) == 21) return "3º Decêndio";
  return "";
}

void TMonthlyClosingMap::ImprimirICMSMT() {
  if (!EstadoDoBloco("MT")) return;
  FDetalheCabecalho = 12;
  AbrirPeriodosMT();
  // One cursor serves every listing of this call.
  std::unique_ptr<TnClientDataSet> totais;
  // Each period prints its own three listings; with no period the loop prints nothing.
  for (curPeriodoICMSMT->First(); !curPeriodoICMSMT->Eof(); curPeriodoICMSMT->Next()) {
    const TDateTime inicio = curPeriodoICMSMT->Fields(0)->AsDateTime(), fim = curPeriodoICMSMT->Fields(1)->AsDateTime();
    const String decendio = DescricaoDecendio(inicio, fim);
    ImprimirTotaisOperacao(totais, "totalicmsmt", 29700, 29740, "Apuração - " + decendio, inicio, fim);
    ImprimirTotaisOperacao(totais, "totalicmsmt", 29745, 29756, "Recolhimento", inicio, fim);
    ImprimirTotaisOperacao(totais, "totalicmsmt", 29500, 29699, "Detalhamento de Outros Créditos e Benefícios Fiscais",
                           inicio, fim);
  }
}
