// Due dates over the due-date table and the holiday tables, on SQLite and PostgreSQL.
#include "host/util/Vencimento.h"

#include <gtest/gtest.h>

#include "host/util/internal/TestDatabase.h"

using Xorbfuncoes_u::CalcularDataVencimento;

namespace {

class Vencimento : public testing::TestWithParam<String> {};

// Tax 1/1: January due on Saturday 21/02, February on Friday 03/04 (Good Friday, table 7), March on
// Monday 20/04, April open-ended on Thursday 21/05. Table 7 also has Monday 16/02 and Friday 13/02 (so a
// date moved back from Saturday 14/02 crosses both).
void Preparar(fixture::TestDatabase& db) {
  db.CreateSchema();
  db.Exec(
      "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, "
      "PERIODOAPURACAOFINAL, DATAVENCIMENTO) values "
      "(1, 1, '2026-01-01', '2026-01-31', '2026-02-21'), "
      "(1, 1, '2026-02-01', '2026-02-28', '2026-04-03'), "
      "(1, 1, '2026-03-01', '2026-03-31', '2026-04-20'), "
      "(1, 1, '2026-04-01', null, '2026-05-21'), "
      "(2, 1, '2026-01-01', '2026-01-31', '2026-02-14');"
      "insert into TABFERIADO values (7, 'Teste');"
      "insert into FERIADO values (7, '2026-04-03', 'Paixão de Cristo');"
      "insert into FERIADO values (7, '2026-02-16', 'Carnaval');"
      "insert into FERIADO values (7, '2026-02-13', 'Ponte');"
      "insert into FERIADO values (8, '2026-04-20', 'Outra tabela');");
}

TEST_P(Vencimento, MovesPastWeekendsAndTheHolidaysOfItsTable) {
  FIXTURE_DB_OR_SKIP(db);
  Preparar(*db);
  struct Case {
    int tabela, imposto;
    const char* ref;
    bool voltar;
    const char* want;
  } cases[] = {
      {7, 1, "15/01/2026", false, "23/02/2026"},  // Saturday -> Monday
      {7, 1, "15/01/2026", true, "20/02/2026"},   // Saturday -> Friday
      {7, 1, "28/02/2026", false, "06/04/2026"},  // Good Friday and the weekend
      {0, 1, "28/02/2026", false, "03/04/2026"},  // no table: weekends only
      {7, 1, "31/03/2026", false, "20/04/2026"},  // a holiday of another table does not count
      {8, 1, "31/03/2026", false, "21/04/2026"}, {7, 1, "10/09/2026", false, "21/05/2026"},  // open-ended period
      {7, 2, "01/01/2026", true, "12/02/2026"},   // back past the weekend and a Friday holiday
      {7, 2, "01/01/2026", false, "17/02/2026"},  // forward past the weekend and a Monday holiday
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateToStr(CalcularDataVencimento(c.tabela, c.imposto, 1, StrToDate(c.ref), c.voltar, 1)), c.want)
        << c.tabela << " " << c.imposto << " " << c.ref;
}

TEST_P(Vencimento, NoDueDateGivesZeroAndOnlyQuotaOneExists) {
  FIXTURE_DB_OR_SKIP(db);
  Preparar(*db);
  EXPECT_EQ(double(CalcularDataVencimento(7, 1, 1, StrToDate("31/12/2025"), false, 1)), 0.0);
  EXPECT_EQ(double(CalcularDataVencimento(7, 1, 2, StrToDate("15/01/2026"), false, 1)), 0.0);
  EXPECT_THROW(CalcularDataVencimento(7, 1, 1, StrToDate("15/01/2026"), false, 2), Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, Vencimento, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
