// The CIAP credit module on a fixture database: per asset, its instalment, what was credited up to the period's
// end, what was not, what is still to credit and the credit of the period; assets entered later or gone before
// the period stay out, and one that left in the period has nothing more to credit.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/CiapRule.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

class CiapModule : public testing::TestWithParam<String> {};

TEST_P(CiapModule, CreditsOfTheAssetsAtThePeriodEnd) {
  FIXTURE_DB_OR_SKIP(db);
  db->CreateSchema();
  // Asset 1: 4800 over 48 months (rule 2), two instalments before March at factor 0.8 and 1, March at 0.5.
  // Asset 2: rule 6 (24 months), sold in March after one instalment. Asset 3 entered in April, asset 4 sold
  // in 2025, asset 5 of another establishment.
  db->Exec(
      "insert into LCTOBEM (CODIGOEMPRESA, CHAVELCTOBEM, CODIGOESTAB, DESCRBEM, DATALCTOFIS, DATAVENDA, "
      "VALORCREDITOICMS, REGRACALCULO) values "
      "(1, 1, 1, 'Torno CNC', '2026-01-10', null, 4800, 2), (1, 2, 1, 'Empilhadeira', '2026-02-05', '2026-03-20', "
      "2400, 6), (1, 3, 1, 'Prensa', '2026-04-01', null, 1000, 2), (1, 4, 1, 'Balança', '2024-01-01', '2025-06-30', "
      "480, 2), (1, 5, 2, 'Compressor', '2026-01-10', null, 960, 2);"
      "insert into LCTOBEMCREDITO (CODIGOEMPRESA, CHAVELCTOBEM, SEQ, CODIGOESTAB, DATAAPURACAO, FATORCALCULO, "
      "VALORCREDITO) values (1, 1, 1, 1, '2026-01-01', 0.8, 80), (1, 1, 2, 1, '2026-02-01', 1, 100), "
      "(1, 1, 3, 1, '2026-03-01', 0.5, 50), (1, 1, 4, 1, '2026-04-01', 1, 100), (1, 2, 1, 1, '2026-02-01', 1, 100);");
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPGerarLctoBemCretidoTotal"));
  auto* m = As<TnDMPowerParam>(c.get());
  m->Params()->Param("pCodigoEmpresa")->SetAsInteger(1);
  m->Params()->Param("pCodigoEstab")->SetAsInteger(1);
  m->Params()->Param("pDataInicialPer")->SetAsDate(StrToDate("01/03/2026"));
  m->Params()->Param("pDataFinalPer")->SetAsDate(StrToDate("31/03/2026"));
  m->Executar();
  TnClientDataSet* ds = Nutildb::CDS(m->FindComponent("nClientdataset"));
  std::vector<String> rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    String row;
    for (const char* f : {"CHAVELCTOBEM", "NRPARCELALIMITE", "VALORCREDITO", "NRPARCELACRED", "VALORCREDITOCRED",
                          "VALORCREDITONCRED", "VALORCREDITOACRED", "VALORCREDITOPERIODO"})
      row += (row.empty() ? "" : "|") + ds->FieldByName(f)->AsString();
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<String>{"1|48|100|3|230|70|4500|50", "2|24|100|1|100|0|0|0"}));
  EXPECT_EQ(CiapRule::Instalments(1), 60);
  EXPECT_EQ(CiapRule::Instalments(7), 30);
  EXPECT_EQ(CiapRule::Instalments(0), 48);
}

INSTANTIATE_TEST_SUITE_P(Backends, CiapModule, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
