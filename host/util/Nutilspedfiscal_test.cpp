// Tests of the SPED fiscal option of an establishment.
#include "host/util/Nutilspedfiscal.h"

#include <gtest/gtest.h>

#include "host/util/internal/TestDatabase.h"

namespace {
// The parameter is the name of the database backend, so the same cases run once for each.
class SpedFiscal : public testing::TestWithParam<String> {};
}  // namespace

TEST_P(SpedFiscal, TheOptionOfTheEstablishmentSet) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, OPERANTESPED) values (1, 1, 1);"
      "insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, OPERANTESPED) values (1, 2, 0);"
      "insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB) values (1, 3);");
  // This is the one shared object, so each case sets both codes before asking. Establishment 3 has
  // a row with a null option and 9 has no row; both must read as false. Establishment 1 comes back
  // last to show that the answer follows the codes set.
  TnUtilSPEDFiscal* sped = Nutilspedfiscal::ControleSPEDFis();
  const struct {
    int estab;
    bool sped;
  } cases[] = {{1, true}, {2, false}, {3, false}, {9, false}, {1, true}};
  for (const auto& c : cases) {
    sped->SetCodigoEmpresa(1);
    sped->SetCodigoEstab(c.estab);
    EXPECT_EQ(sped->GetEhOpetanteSPED(), c.sped) << c.estab;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SpedFiscal, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);
