// The totals modules on a fixture database: the totals by CFOP of the lines of the taxes switched on, per side
// and operation code; the CFOP list; the value-added statement by CFOP with the CFOPs excluded from the base.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Lines of company 1: CFOP, tax kind, establishment, date, amounts and operation code.
const char* const kData = R"(
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, ENTRABASEVALORADICIONAL) values
  (1, 1, 1102, 'Compra para comercialização', 0, null), (1, 1, 1556, 'Uso e consumo', 0, 2),
  (1, 1, 5102, 'Venda de mercadoria', 0, 1), (1, 2, 5102, 'Venda (filial)', 0, 1);
insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL,
  CODIGOOPERACAOFIS) values
  (1, 1, 1102, 1, 17, 1, '2026-01-05', 400, 400, 68, 0, 0, 50, null),
  (1, 1, 1102, 13, 17, 1, '2026-01-05', 400, 560, 27.2, 0, 0, 0, 11404),
  (1, 2, 1556, 1, 0, 1, '2026-01-31', 30, 0, 0, 0, 30, 30, null),
  (1, 3, 1102, 1, 17, 1, '2026-02-01', 999, 999, 0, 0, 0, 0, null);
insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL,
  CODIGOOPERACAOFIS) values
  (1, 1, 5102, 1, 17, 1, '2026-01-10', 600, 600, 102, 0, 0, 100, null),
  (1, 2, 5102, 1, 12, 1, '2026-01-11', 400, 400, 48, 0, 0, 0, null),
  (1, 3, 5102, 10, 10, 1, '2026-01-11', 400, 400, 40, 0, 0, 0, null),
  (1, 4, 5102, 1, 17, 2, '2026-01-12', 700, 700, 119, 0, 0, 0, null);
)";

class TotModules : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = fixture::TestDatabase::Create(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test";
    db->CreateSchema();
    db->Exec(kData);
  }
  std::unique_ptr<fixture::TestDatabase> db;
};

std::vector<String> Rows(TnClientDataSet* ds, std::initializer_list<const char*> fields) {
  std::vector<String> out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    String row;
    for (const char* f : fields) row += (row.empty() ? "" : "|") + ds->FieldByName(f)->AsString();
    out.push_back(row);
  }
  return out;
}

TEST_P(TotModules, TotalsByCfopOfTheTaxesAsked) {
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("tnfisdplistarlctofistotal"));
  auto* m = As<TnFisDPListarLctoFisTotal>(c.get());
  TnpqPowerParam* p = m->Params();
  for (const auto& [n, v] : {std::pair{"pEntrada", "1"}, std::pair{"pSaida", "1"}, std::pair{"pListarICMS", "1"},
                             std::pair{"pCodigoEmpresa", "1"}, std::pair{"pCodigoEstab", "1"},
                             std::pair{"pDataInicial", "01/01/2026"}, std::pair{"pDataFinal", "31/01/2026"}})
    p->Param(n)->SetAsString(v);
  m->Executar();
  EXPECT_FALSE(m->UsaSQLite());
  const auto campos = {"ORIGEM",       "CODIGOCFOP",    "VALORCONTABIL",    "BASEIMPOSTO",
                       "VALORIMPOSTO", "OUTRASIMPOSTO", "CodigoOperacaoFis"};
  // ICMS lines only, the two rates of 5102 summed, the line of the month's last day in.
  EXPECT_EQ(Rows(m->cdsTotal(), campos),
            (std::vector<String>{"A|1102|400|400|68|0|", "A|1556|30|0|0|30|", "B|5102|1000|1000|150|0|"}));
  EXPECT_EQ(
      Rows(m->cdsCFOP(), {"CODIGOCFOP", "DESCRCFOP"}),
      (std::vector<String>{"1102|Compra para comercialização", "1556|Uso e consumo", "5102|Venda de mercadoria"}));

  // ST and IPI together, every establishment: each tax kind apart.
  p->Param("pListarICMS")->SetAsInteger(0);
  p->Param("pListarSubTribut")->SetAsInteger(1);
  p->Param("pListarIPI")->SetAsInteger(1);
  p->Param("pCodigoEstab")->SetAsString("");
  m->Executar();
  EXPECT_EQ(Rows(m->cdsTotal(), {"ORIGEM", "CODIGOCFOP", "TIPOIMPOSTO", "BASEIMPOSTO", "CodigoOperacaoFis"}),
            (std::vector<String>{"A|1102|13|560|11404", "B|5102|10|400|"}));
  EXPECT_EQ(m->cdsCFOP()->RecordCount(), 3);

  // A report may re-order a result; an unknown key or establishment list is refused by name.
  m->AtualizarIndice(m->cdsTotal(), "CODIGOCFOP");
  EXPECT_EQ(m->cdsTotal()->GetIndexFieldNames(), "CODIGOCFOP");
  p->Param("pCodigoEstab")->SetAsString("1; drop table CFOP");
  EXPECT_THROW(m->Executar(), Exception);
  p->Param("pCodigoEstab")->SetAsString("1");
  p->Param("pTipoTotal")->SetAsString("8");
  try {
    m->Executar();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("\"8\""), String::npos) << e.Message();
  }
}

// Exits and entries by CFOP for the value added: a CFOP marked 2 is excluded whole (its own exclusions are not
// counted again), the others bring their lines' excluded part.
TEST_P(TotModules, ValueAddedByCfop) {
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPListarDemoCalcValorAdicionado"));
  auto* m = As<TnDMPowerParam>(c.get());
  for (const auto& [n, v] : {std::pair{"pCodigoEmpresa", "1"}, std::pair{"pCodigoEstab", "1"},
                             std::pair{"pDataInicial", "01/01/2026"}, std::pair{"pDataFinal", "31/01/2026"}})
    m->Params()->Param(n)->SetAsString(v);
  m->Executar();
  TnClientDataSet* ds = Nutildb::CDS(m->FindComponent("nClientDataSet"));
  const auto campos = {"ORIGEM",        "CODIGOCFOP",      "DESCRCFOP",
                       "VALORCONTABIL", "OUTRASEXCLUSOES", "ENTRABASEVALORADICIONAL"};
  EXPECT_EQ(Rows(ds, campos),
            (std::vector<String>{"B|5102|Venda de mercadoria|1000|100|1", "A|1102|Compra para comercialização|400|50|1",
                                 "A|1556|Uso e consumo|30|0|2"}));
  m->Params()->Param("pListarPorEmpresa")->SetAsInteger(1);
  m->Executar();
  EXPECT_EQ(Rows(ds, {"ORIGEM", "CODIGOCFOP", "VALORCONTABIL"})[0], "B|5102|1700");
}

INSTANTIATE_TEST_SUITE_P(Backends, TotModules, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
