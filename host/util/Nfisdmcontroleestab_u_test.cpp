// Tests of the establishment settings read by name.
#include "host/util/Nfisdmcontroleestab_u.h"

#include <gtest/gtest.h>

#include "host/util/internal/TestDatabase.h"

namespace {
// Checks that establishment settings are read by column name as integers, on both backends,
// through a private object and the shared one.
class ControleEstab : public testing::TestWithParam<String> {};
}  // namespace

TEST_P(ControleEstab, SettingsByName) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, CODIGOTABFERIADO, QTDECASADECIMAL) values (1, 1, 7, 4);"
      "insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, CODIGOTABFERIADO) values (1, 2, 3);");
  std::unique_ptr<TnDMControleEstab> own(new TnDMControleEstab());
  TnDMControleEstab* c = Nfisdmcontroleestab_u::ControleEstab();
  EXPECT_EQ(c->AsInteger(1, 1, "CodigoTabFeriado"), 7);
  EXPECT_EQ(c->AsInteger(1, 1, "QtdeCasaDecimal"), 4);
  EXPECT_EQ(c->AsInteger(1, 2, "QtdeCasaDecimal"), 0);   // Null
  EXPECT_EQ(c->AsInteger(9, 9, "CodigoTabFeriado"), 0);  // no settings row
  // The name ends up inside the SQL text, so anything that is not a column of the table must raise
  // before a query is built.
  EXPECT_THROW(c->AsInteger(1, 1, "1 from ESTADO; --"), Exception);
  EXPECT_EQ(own->AsInteger(1, 2, "codigotabferiado"), 3);
  // The destructor clears the shared pointer, so the next call creates a new object. The last
  // delete keeps this run's cached settings from reaching the next backend.
  delete c;
  EXPECT_NE(Nfisdmcontroleestab_u::ControleEstab(), nullptr);
  delete Nfisdmcontroleestab_u::ControleEstab();
}

INSTANTIATE_TEST_SUITE_P(Backends, ControleEstab, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
