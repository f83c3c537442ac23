// The ISSQN and Simples option objects on a fixture database: the option in force at a date per company and
// establishment, its rate and rules (the defaults of an option without rules), and the Simples Nacional option
// found in a period.
#include <gtest/gtest.h>

#include "host/fiscal/Nutilissqn_u.h"
#include "host/fiscal/Nutilsimplesfederal_u.h"
#include "host/rtl/DateUtils.h"
#include "host/util/internal/TestDatabase.h"

namespace {

TDateTime D(const char* s) { return StrToDate(s); }

// The parameter names the database backend the fixture opens.
class IssqnOptions : public testing::TestWithParam<String> {};

TEST_P(IssqnOptions, OptionInForcePerEstablishment) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // The rules come in three forms: null in the first row, filled in the second, and a single blank
  // for establishment 2.
  db->Exec(
      "insert into OPCAOISSQN (CODIGOEMPRESA, CODIGOESTAB, DATAISSQN, APURAISSQN, ALIQISSQN, REGRAQTDEFUNC, "
      "REGRATOTALFOLHAFUNC, CONTROLARECEBIMENTO) values (1, 1, '2025-01-01', '1', 2, null, null, '0'), "
      "(1, 1, '2026-02-15', '1', 5, 'FpaQtdFunAtu+FpaQtdDirAtu', 'SalContrib', '1'), "
      "(1, 2, '2026-01-01', '1', 3, ' ', null, null)");
  TnUtilISSQN* o = Nutilissqn_u::ControleISSQN();
  EXPECT_EQ(Nutilissqn_u::ControleISSQN(), o);
  o->SetCodigoEmpresa(1);
  o->SetCodigoEstab(1);
  struct Caso {
    const char* data;
    const char* opcao;  // "" none
    double aliquota;
    const char* qtde;
    const char* folha;
  };
  // The option changes between 14/02 and 15/02, the day it is dated. Before the first option the
  // rate is 0, yet the two rules still give their default names.
  const Caso casos[] = {
      {"31/12/2024", "", 0, "FpaQtdFunAtu", "FpaTotalFolha"},
      {"14/02/2026", "01/01/2025", 2, "FpaQtdFunAtu", "FpaTotalFolha"},
      {"15/02/2026", "15/02/2026", 5, "FpaQtdFunAtu+FpaQtdDirAtu", "SalContrib"},
  };
  for (const Caso& c : casos) {
    const TDateTime opcao = o->ProcurarDataOpcao(D(c.data));
    // The zero date is turned into empty text, so a missing option compares with "".
    EXPECT_EQ(opcao == TDateTime() ? String() : DateToStr(opcao), c.opcao) << c.data;
    EXPECT_EQ(o->GetAliqISSQN(D(c.data)), c.aliquota) << c.data;
    EXPECT_EQ(o->GetRegraQtdeFunc(D(c.data)), c.qtde) << c.data;
    EXPECT_EQ(o->GetRegraTotalFolhaFunc(D(c.data)), c.folha) << c.data;
  }
  // March falls under the option of 15/02/2026, which has the flag on; 01/01/2026 still falls
  // under the 2025 one, which has it off.
  EXPECT_TRUE(o->GetControlaRecebimento(D("01/03/2026")));
  EXPECT_FALSE(o->GetControlaRecebimento(D("01/01/2026")));
  // The other establishment: its own row; a blank rule is the default.
  o->SetCodigoEstab(2);
  EXPECT_EQ(o->GetAliqISSQN(D("15/02/2026")), 3);
  EXPECT_EQ(o->GetRegraQtdeFunc(D("15/02/2026")), "FpaQtdFunAtu");
  Nutilissqn_u::ControleISSQNDestroy();
}

TEST_P(IssqnOptions, SimplesOptionsInAPeriod) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // The two tables differ by a single S in their names. The first is read through the period
  // search below, the second through the lookup by date.
  db->Exec(
      "insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL) values "
      "(1, '2025-01-01', '0'), (1, '2026-03-15', '1'), (1, '2026-06-01', '0');"
      "insert into OPCAOSIMPLESFEDERAL (CODIGOEMPRESA, DATASIMPLESFEDERAL, APURASIMPLESFEDERAL) values "
      "(1, '2020-01-01', '1'), (1, '2026-01-01', '0')");
  TnUtilSSimplesFederal s;
  s.SetCodigoEmpresa(1);
  // A row dated inside the period wins, otherwise the one in force counts if its flag is on: May
  // gets 15/03/2026, while January to 01/02 and July have only a '0' row and get nothing. The
  // period of 01/05 to 15/06 returns 01/06/2026 although that row's flag is '0', because the
  // company was still opted when the period began.
  const std::tuple<const char*, const char*, const char*> casos[] = {
      {"01/01/2026", "01/02/2026", ""},           {"01/02/2026", "01/03/2026", ""},
      {"01/03/2026", "01/04/2026", "15/03/2026"}, {"01/05/2026", "31/05/2026", "15/03/2026"},
      {"01/05/2026", "15/06/2026", "01/06/2026"}, {"01/07/2026", "31/07/2026", ""},
  };
  for (const auto& [ini, fim, esperado] : casos) {
    s.SetDataInicial(D(ini));
    s.SetDataFinal(D(fim));
    const TDateTime d = s.PegarDataOpcaoFinal();
    EXPECT_EQ(d == TDateTime() ? String() : DateToStr(d), esperado) << ini << " " << fim;
  }
  // A company without rows gets the zero date.
  s.SetCodigoEmpresa(2);
  EXPECT_EQ(s.PegarDataOpcaoFinal(), TDateTime());

  TnUtilSimplesFederal f;
  f.SetCodigoEmpresa(1);
  // The 2020 option holds through 31/12/2025. From 01/01/2026 the row in force has its flag off,
  // and the lookup gives the zero date, not that row's date.
  EXPECT_EQ(DateToStr(f.ProcurarDataOpcao(D("31/12/2025"))), "01/01/2020");
  EXPECT_EQ(f.ProcurarDataOpcao(D("01/01/2026")), TDateTime());
}

INSTANTIATE_TEST_SUITE_P(Engines, IssqnOptions, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
