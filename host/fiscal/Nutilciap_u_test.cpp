// The CIAP option and an asset's credit in reais on a fixture database: the row in force at the reference date,
// the components flag, the quotation valid for each quote type and the credit of an asset kept in a currency.
#include "host/fiscal/Nutilciap_u.h"

#include <gtest/gtest.h>

#include "host/fiscal/CiapRule.h"
#include "host/util/Xorbfuncoes_u.h"
#include "host/util/internal/TestDatabase.h"

namespace {

TDateTime D(const char* s) { return StrToDate(s); }

class CiapOption : public testing::TestWithParam<String> {};

TEST_P(CiapOption, RowInForceAndComponents) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // Establishment 1 opts in 2025 without components, credits them from March 2026 and leaves in June 2026.
  db->Exec(
      "insert into OPCAOCIAP (CODIGOEMPRESA, CODIGOESTAB, DATACIAP, APURACIAP, GERACREDCIAPCOMP) values "
      "(1, 1, '2025-01-01', '1', '0'), (1, 1, '2026-03-01', '1', '1'), (1, 1, '2026-06-01', '0', '1'), "
      "(1, 2, '2025-01-01', '1', null)");
  TnUtilCIAP* c = Nutilciap_u::ControleCIAP();
  EXPECT_EQ(Nutilciap_u::ControleCIAP(), c);
  const struct {
    int Estab;
    const char* Data;
    bool Optante, Componentes;
  } casos[] = {{1, "31/12/2024", false, false}, {1, "01/01/2025", true, false}, {1, "28/02/2026", true, false},
               {1, "01/03/2026", true, true},   {1, "15/06/2026", false, true}, {2, "01/01/2026", true, false},
               {3, "01/01/2026", false, false}};
  c->SetCodigoEmpresa(1);
  for (const auto& k : casos) {
    c->SetCodigoEstab(k.Estab);
    c->SetDataReferencia(D(k.Data));
    EXPECT_EQ(c->EhOptanteCIAP(), k.Optante) << k.Estab << " " << k.Data;
    EXPECT_EQ(c->GeraCredCiapComp(), k.Componentes) << k.Estab << " " << k.Data;
  }
}

TEST_P(CiapOption, QuotationValidForTheQuoteTypeAndCreditInReais) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // Currency 1 daily, 2 monthly, 3 yearly, 4 without a type; 9 has no quotation.
  db->Exec(
      "insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, TIPOCOTACAO) values (1, 'Dólar', 1), (2, 'UFIR mensal', 2), "
      "(3, 'Índice anual', 3), (4, 'Sem tipo', null), (9, 'Sem cotação', 1);"
      "insert into COTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (1, '2026-03-13', 5.1), "
      "(1, '2026-03-16', 5.2), (2, '2026-02-01', 3.0), (2, '2026-03-01', 3.5), (2, '2026-03-20', 9.9), "
      "(3, '2026-01-01', 1.25), (4, '2026-03-10', 2.0)");
  const struct {
    int Moeda;
    const char* Data;
    double Cotacao;
  } casos[] = {{1, "15/03/2026", 5.1},  // a Sunday: the Friday's
               {1, "16/03/2026", 5.2},  {1, "12/03/2026", 0},   {2, "31/03/2026", 3.5}, {2, "28/02/2026", 3.0},
               {3, "31/12/2026", 1.25}, {4, "31/03/2026", 2.0}, {9, "31/03/2026", 0},   {7, "31/03/2026", 0}};
  for (const auto& k : casos)
    EXPECT_DOUBLE_EQ(Xorbfuncoes_u::PegarValorMoeda(k.Moeda, D(k.Data)), k.Cotacao) << k.Moeda << " " << k.Data;

  CiapRule::CreditoEmReais emReais;
  EXPECT_DOUBLE_EQ(emReais(1000, true, 2, 333.333, D("31/03/2026")), 1166.67);
  EXPECT_DOUBLE_EQ(emReais(1000, true, 9, 333.333, D("31/03/2026")), 1000);  // no quotation
  EXPECT_DOUBLE_EQ(emReais(1000, false, 0, 333.333, D("31/03/2026")), 1000);
  EXPECT_DOUBLE_EQ(emReais(1000, true, 2, 0, D("31/03/2026")), 1000);  // no credit in the currency
}

INSTANTIATE_TEST_SUITE_P(Backends, CiapOption, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
