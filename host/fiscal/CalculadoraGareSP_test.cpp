// The GARE-SP calculator: interest and fine of a table of payments, and what makes it refuse.
#include "host/fiscal/CalculadoraGareSP.h"

#include <gtest/gtest.h>

#include "host/util/internal/TestDatabase.h"

namespace {

TDateTime D(const char* s) { return StrToDate(s); }

class GareSP : public testing::TestWithParam<String> {};

TEST_P(GareSP, InterestAndFineByDelay) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into TAXAJUROSGARE (MESREFERENCIA, PERCENTUAL) values ('2026-02-01', 1.02), ('2026-03-01', 0.91), "
      "('2026-04-01', 1.05), ('2025-12-01', 1.1), ('2026-01-01', 1.16);");
  struct Caso {
    double valor;
    const char *vencimento, *pagamento;
    double juros, multa;
  };
  const Caso casos[] = {
      {1000, "20/02/2026", "20/02/2026", 0, 0},         // on the due date
      {1000, "20/02/2026", "10/02/2026", 0, 0},         // early
      {1000, "20/02/2026", "21/02/2026", 10, 3.30},     // a day late, within the due month: 1 %
      {1000, "20/02/2026", "05/03/2026", 10, 42.90},    // 13 days, next month: 1 % only
      {1000, "20/02/2026", "15/04/2026", 19.10, 178.20},  // March 0.91 % + 1 %; 54 days: 17.82 %
      {1000, "20/01/2026", "10/05/2026", 39.80, 200},    // Feb + Mar + Apr + 1 %; 110 days capped at 20 %
      {123.45, "31/12/2025", "02/02/2026", 2.67, 13.44},  // January 1.16 % + 1 %; 33 days: 10.89 %
      {0, "20/02/2026", "20/05/2026", 0, 0},
  };
  for (const Caso& c : casos) {
    const TGareSPAcrescimos r = TCalculadoraGareSP::Calcular(c.valor, D(c.vencimento), D(c.pagamento));
    EXPECT_DOUBLE_EQ(r.Juros, c.juros) << c.vencimento << " " << c.pagamento;
    EXPECT_DOUBLE_EQ(r.Multa, c.multa) << c.vencimento << " " << c.pagamento;
  }
}

TEST_P(GareSP, RefusesWhatItCannotCompute) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec("insert into TAXAJUROSGARE (MESREFERENCIA, PERCENTUAL) values ('2026-02-01', 1.02);");
  const struct {
    TDateTime vencimento, pagamento;
    const char* mensagem;
  } casos[] = {
      {D("20/01/2026"), D("10/04/2026"), "GARE-SP: taxa de juros de 03/2026 não cadastrada (TAXAJUROSGARE)."},
      {TDateTime(0), D("10/04/2026"), "GARE-SP: data de vencimento não informada."},
      {D("20/01/2026"), TDateTime(0), "GARE-SP: data de pagamento não informada."},
  };
  for (const auto& c : casos) {
    try {
      TCalculadoraGareSP::Calcular(100, c.vencimento, c.pagamento);
      ADD_FAILURE() << c.mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.mensagem);
    }
  }
  // Paid in time, no rate is needed.
  EXPECT_DOUBLE_EQ(TCalculadoraGareSP::Calcular(100, D("20/06/2026"), D("20/06/2026")).Juros, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, GareSP, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
