// The CIAP preview module on a fixture database: per month a summary with the month's exits and factor and the
// credit of the assets it adds up, then the assets in appropriation; components added up only when the
// establishment's option credits them; exports with the taxed exits and cancelled exits in neither total; the display
// formats the preview prints with.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Fixture whose cases run once per backend named by the parameter. There is no SetUp: each test
// creates its own database into db and fills it before the first call to Rows.
class CiapPreview : public testing::TestWithParam<String> {
 protected:
  // Runs the preview over January to March 2026 for establishment 1 and returns each result row as
  // one text, cells joined by bars. The option row is deleted and inserted again, so a test may
  // call this twice on the same data with only the component option changed. Its DATACIAP lies
  // before the range's start, which the module takes as its reference date.
  std::vector<String> Rows(bool componentes) {
    db->Exec(String("delete from OPCAOCIAP; insert into OPCAOCIAP (CODIGOEMPRESA, CODIGOESTAB, DATACIAP, APURACIAP, "
                    "GERACREDCIAPCOMP) values (1, 1, '2025-01-01', '1', '") +
             (componentes ? "1" : "0") + "')");
    // A new module for each call, so no parameter or result carries over. It owns the dataset read
    // below, which is why the rows are copied into strings before it is freed.
    std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPLctoBemCreditoPrevia"));
    auto* m = As<TnDMPowerParam>(c.get());
    m->Params()->Param("pDataInicial")->SetAsDate(StrToDate("01/01/2026"));
    m->Params()->Param("pDataFinal")->SetAsDate(StrToDate("31/03/2026"));
    m->Params()->Param("pPeriodoApuracao")->SetAsString("3");
    m->Params()->Param("pCodigoEmpresa")->SetAsString("1");
    m->Params()->Param("pCodigoEstab")->SetAsString("1");
    m->Executar();
    TnClientDataSet* ds = Nutildb::CDS(m->FindComponent("nClientDataSet"));
    std::vector<String> rows;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      String row;
      const char* sep = "";
      // The summary leaves ChaveLctoBem and Fator unset and the asset rows leave the two exit
      // totals unset; those cells come out empty, which tells the two kinds of row apart in the
      // expected texts.
      for (const char* f : {"ChaveLctoBem", "DataInicial", "ValorTotalVendas", "ValorTotalIsentas", "FatorCalculo",
                            "Fixo", "ValorCredito", "ValorNCredito", "Fator"}) {
        // The display text, not the raw value, so the expectations also cover the column formats.
        // The separator is a variable of its own because a summary's first cell is empty: a test
        // on an empty row would lose its leading bar.
        row += sep + ds->FieldByName(f)->GetDisplayText();
        sep = "|";
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Must be set before Rows is called, which uses it without a check.
  std::unique_ptr<fixture::TestDatabase> db;
};

TEST_P(CiapPreview, MonthSummariesThenTheAssets) {
  db = fixture::TestDatabase::CreateWithSchema(GetParam());
  if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set";
  // 1 in its second month, 2 a component, 3 entered in February, 4 sold in February, 5 past its 12 months, 6 of
  // another establishment. Exits: January 1000 with 200 exempt, February 500, March none.
  db->Exec(
      "insert into LCTOBEM (CODIGOEMPRESA, CHAVELCTOBEM, CODIGOESTAB, DESCRBEM, DATALCTOFIS, DATAVENDA, "
      "VALORCREDITOICMS, REGRACALCULO, IDENTIFICACAOMERCADORIA) values "
      "(1, 1, 1, 'Torno', '2025-12-10', null, 4800, 2, 1), (1, 2, 1, 'Motor', '2026-01-05', null, 1200, 6, 2), "
      "(1, 3, 1, 'Prensa', '2026-02-20', null, 2400, 2, 1), (1, 4, 1, 'Balança', '2025-06-01', '2026-02-15', 960, 2, "
      "1), (1, 5, 1, 'Esteira', '2025-01-02', null, 1200, 3, 1), (1, 6, 2, 'Outro', '2025-01-02', null, 1200, 2, 1);"
      "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, "
      "DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) "
      "values (1, 1, 5102, 1, 18, 1, '2026-01-10', 800, 800, 144, 0, 0, 0), "
      "(1, 2, 5102, 1, 0, 1, '2026-01-20', 200, 0, 0, 200, 0, 0), (1, 2, 5102, 10, 0, 1, '2026-01-20', 200, 0, 0, "
      "200, 0, 0), (1, 3, 5102, 1, 18, 1, '2026-02-03', 500, 500, 90, 0, 0, 0), "
      "(1, 4, 5102, 1, 18, 2, '2026-03-03', 500, 500, 90, 0, 0, 0)");
  // January's factor is (1000 - 200) / 1000 = 0.8. Asset 1 has a share of 4800 / 48 = 100, of
  // which 80 is credited and 20 not; component 2 has 1200 / 24 = 50 and asset 4 has 960 / 48 = 20.
  // The summary's 120 is 100 + 20, without the component. Asset 5 would be at instalment 13 of 12.
  // In March the only exit belongs to establishment 2, so the factor is 0 and whole shares go
  // uncredited.
  const std::vector<String> semComponentes{"|01/01/2026|1.000,00|200,00|0,80000000|120,00|96,00|24,00|",
                                           "1|01/01/2026|||0,80000000|100,00|80,00|20,00|0,02083333",
                                           "2|01/01/2026|||0,80000000|50,00|40,00|10,00|0,04166667",
                                           "4|01/01/2026|||0,80000000|20,00|16,00|4,00|0,02083333",
                                           "|01/02/2026|500,00|0,00|1,00000000|150,00|150,00|0,00|",
                                           "1|01/02/2026|||1,00000000|100,00|100,00|0,00|0,02083333",
                                           "2|01/02/2026|||1,00000000|50,00|50,00|0,00|0,04166667",
                                           "3|01/02/2026|||1,00000000|50,00|50,00|0,00|0,02083333",
                                           "|01/03/2026|0,00|0,00|0,00000000|150,00|0,00|150,00|",
                                           "1|01/03/2026|||0,00000000|100,00|0,00|100,00|0,02083333",
                                           "2|01/03/2026|||0,00000000|50,00|0,00|50,00|0,04166667",
                                           "3|01/03/2026|||0,00000000|50,00|0,00|50,00|0,02083333"};
  EXPECT_EQ(Rows(false), semComponentes);
  const std::vector<String> comComponentes = Rows(true);
  // Fatal on a mismatch, since the lines below index into the rows.
  ASSERT_EQ(comComponentes.size(), semComponentes.size());
  // The component's 50, 40 and 10 now join the sums: 120 + 50 = 170, 96 + 40 = 136, 24 + 10 = 34.
  EXPECT_EQ(comComponentes[0], "|01/01/2026|1.000,00|200,00|0,80000000|170,00|136,00|34,00|");
  // Index 4 is February's summary, after January's summary and its three assets.
  EXPECT_EQ(comComponentes[4], "|01/02/2026|500,00|0,00|1,00000000|200,00|200,00|0,00|");
}

// The month's factor weighs the exports (CFOPs abroad, a complement or not) with the taxed exits, though their lines
// hold them as exempt; a cancelled exit counts in neither total.
TEST_P(CiapPreview, ExportsTaxedAndCancelledExitsLeftOut) {
  db = fixture::TestDatabase::Create(GetParam());
  if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set";
  db->CreateSchema();
  db->Exec(
      "insert into LCTOBEM (CODIGOEMPRESA, CHAVELCTOBEM, CODIGOESTAB, DESCRBEM, DATALCTOFIS, VALORCREDITOICMS, "
      "REGRACALCULO, IDENTIFICACAOMERCADORIA) values (1, 1, 1, 'Torno', '2025-12-10', 4800, 2, 1);"
      "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
      "NUMERONF, ESPECIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, 1, 1, 1, 'SP', '2026-01-10', 1, 'NFE', "
      "'1', 800, '0'), (1, 2, 1, 1, 'EX', '2026-01-12', 2, 'NFE', '1', 300, '0'), (1, 3, 1, 1, 'SP', '2026-01-14', 3, "
      "'NFE', '1', 200, '0'), (1, 4, 1, 1, 'EX', '2026-01-16', 4, 'NFE', '1', 100, '0'), (1, 5, 1, 1, 'SP', "
      "'2026-01-18', 5, 'NFE', '1', 1000, '1');"
      "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, "
      "DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) "
      "values (1, 1, 5102, 1, 18, 1, '2026-01-10', 800, 800, 144, 0, 0, 0), "
      "(1, 2, 7101, 1, 0, 1, '2026-01-12', 300, 0, 0, 300, 0, 0), "
      "(1, 3, 5102, 1, 0, 1, '2026-01-14', 200, 0, 0, 200, 0, 0), "
      "(1, 4, 7102001, 1, 0, 1, '2026-01-16', 100, 0, 0, 100, 0, 0), "
      "(1, 5, 5102, 1, 0, 1, '2026-01-18', 1000, 0, 0, 1000, 0, 0)");
  // Six rows: a summary and the one asset for each of three months, as months without exits are
  // still listed while an asset is in appropriation.
  const std::vector<String> linhas = Rows(false);
  ASSERT_EQ(linhas.size(), 6u);
  // 1.400,00 of exits, 200,00 exempt: (1.400 - 200) / 1.400.
  EXPECT_EQ(linhas[0], "|01/01/2026|1.400,00|200,00|0,85714286|100,00|85,71|14,29|");
  // The share 4800 / 48 = 100 times the factor rounds to 85.71, and the uncredited part is the
  // remainder, 14.29, so the two always add up to the share.
  EXPECT_EQ(linhas[1], "1|01/01/2026|||0,85714286|100,00|85,71|14,29|0,02083333");
}

INSTANTIATE_TEST_SUITE_P(Backends, CiapPreview, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
