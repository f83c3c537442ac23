// The totals modules on a fixture database: the totals by CFOP of the lines of the taxes switched on, per side
// and operation code; the CFOP list; the value-added statement by CFOP with the CFOPs excluded from the base.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/SqliteWorkTable.h"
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
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test";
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

// Key "3": per side, establishment and rate, the rate "pAliquota" names alone (a text that is no number refused by
// name); the establishments with their nicknames also for a run of totals only.
TEST_P(TotModules, TotalsByEstablishmentAndRate) {
  db->Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, SIGLAESTADO, CODIGOMUNIC, "
      "DATAINICIOATIV, DATAENCERATIV) values (1, 1, 'Matriz', 'MTZ', 2, 'SP', 1, '2020-01-01', '2100-12-31'), "
      "(1, 2, 'Filial', 'FIL', 2, 'SP', 1, '2020-01-01', '2100-12-31')");
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal"));
  auto* m = As<TnFisDPListarLctoFisTotal>(c.get());
  TnpqPowerParam* p = m->Params();
  for (const auto& [n, v] :
       {std::pair{"pEntrada", "1"}, std::pair{"pSaida", "1"}, std::pair{"pListarICMS", "1"},
        std::pair{"pTipoTotal", "3"}, std::pair{"pSomenteTotais", "1"}, std::pair{"pCodigoEmpresa", "1"},
        std::pair{"pDataInicial", "01/01/2026"}, std::pair{"pDataFinal", "31/01/2026"}})
    p->Param(n)->SetAsString(v);
  m->Executar();
  const auto campos = {"ORIGEM", "CODIGOESTAB", "ALIQIMPOSTO", "VALORCONTABIL", "VALORIMPOSTO", "OUTRASIMPOSTO"};
  EXPECT_EQ(Rows(m->cdsTotal(), campos), (std::vector<String>{"A|1|0|30|0|30", "A|1|17|400|68|0", "B|1|12|400|48|0",
                                                              "B|1|17|600|102|0", "B|2|17|700|119|0"}));
  EXPECT_EQ(Rows(Nutildb::CDS(m->FindComponent("cdsFilial")), {"CODIGOESTAB", "APELIDOESTAB"}),
            (std::vector<String>{"1|MTZ", "2|FIL"}));
  EXPECT_TRUE(m->cdsDocFiscal()->IsEmpty());
  p->Param("pAliquota")->SetAsString("17");
  m->Executar();
  EXPECT_EQ(Rows(m->cdsTotal(), campos),
            (std::vector<String>{"A|1|17|400|68|0", "B|1|17|600|102|0", "B|2|17|700|119|0"}));
  p->Param("pAliquota")->SetAsString("17 or 1=1");
  try {
    m->Executar();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("pAliquota"), String::npos) << e.Message();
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
  // The CFOP's rule text comes along; without the value-added calculation the lines' excluded parts are left out.
  db->Exec("update CFOP set REGRABASEEXVALORADICIONAL = 'VALORCONTABIL - VALORIPI' where CODIGOCFOP = 5102");
  m->Params()->Param("pListarPorEmpresa")->SetAsInteger(0);
  m->Params()->Param("pCalcularVlrAdicional")->SetAsInteger(0);
  m->Executar();
  EXPECT_EQ(Rows(ds, {"ORIGEM", "CODIGOCFOP", "REGRABASEEXVALORADICIONADO", "OUTRASEXCLUSOES"})[0],
            "B|5102|VALORCONTABIL - VALORIPI|0");
}

// Key "0": the exits' documents (those with a line of the taxes asked for, or with none) and their lines per
// document, tax, CFOP and rate, ISS delivered as 2; the same rows again from a work file when the lines reach the
// threshold.
TEST_P(TotModules, DocumentsAndTheirLinesInMemoryOrInAWorkFile) {
  db->Exec(R"(
insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  NUMERONFFINAL, ESPECIENF, CDMODELO, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values
  (1, 10, 1, 1, 'SC', '2026-01-05', 100, null, 'NFS', '99', '0', 300, '0'),
  (1, 11, 1, 1, 'SC', '2026-01-06', 101, 103, 'NFS', null, '0', 0, '1'),
  (1, 12, 1, 1, 'SC', '2026-01-07', 104, null, 'NFS', '99', '0', 50, '0'),
  (1, 1, 1, 1, 'SC', '2026-01-10', 7, null, 'NF', '55', '1', 600, '0');
insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values
  (1, 10, 5933, 3, 5, 1, '2026-01-05', 200, 200, 10, 0, 0, 0),
  (1, 10, 5932, 3, 5, 1, '2026-01-05', 60, 50, 2.5, 10, 0, 0),
  (1, 10, 5933, 3, 2, 1, '2026-01-05', 40, 40, 0.8, 0, 0, 0),
  (1, 11, 5933, 3, 0, 1, '2026-01-06', 0, 0, 0, 0, 0, 0);
)");
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal"));
  auto* m = As<TnFisDPListarLctoFisTotal>(c.get());
  for (const auto& [n, v] : {std::pair{"pSaida", "1"}, std::pair{"pListarISS", "1"}, std::pair{"pTipoTotal", "0"},
                             std::pair{"pCodigoEmpresa", "1"}, std::pair{"pCodigoEstab", "1"},
                             std::pair{"pDataInicial", "01/01/2026"}, std::pair{"pDataFinal", "31/01/2026"}})
    m->Params()->Param(n)->SetAsString(v);
  const auto docs = {"ORIGEM", "CDMODELO", "DATALCTOFIS", "CANCELADA", "NUMERONF", "NUMERONFFINAL", "CHAVELCTOFIS"};
  const auto linhas = {"ORIGEM",       "CHAVELCTOFIS",   "CODIGOCFOP",  "VALORCONTABIL", "BASEIMPOSTO",
                       "VALORIMPOSTO", "ISENTASIMPOSTO", "ALIQIMPOSTO", "TIPOIMPOSTO"};
  // The exit of ICMS only is none of the book's; the one without lines is.
  const std::vector<String> esperadosDocs = {"B|99|05/01/2026|0|100|100|10", "B||06/01/2026|1|101|103|11",
                                             "B|99|07/01/2026|0|104|104|12"};
  const std::vector<String> esperadasLinhas = {"B|10|5932|60|50|2,5|10|5|2", "B|10|5933|40|40|0,8|0|2|2",
                                               "B|10|5933|200|200|10|0|5|2", "B|11|5933|0|0|0|0|0|2"};
  m->Executar();
  EXPECT_FALSE(m->UsaSQLite());
  EXPECT_EQ(Rows(m->cdsDocFiscal(), docs), esperadosDocs);
  EXPECT_EQ(Rows(m->cdsImposto(), linhas), esperadasLinhas);

  const int limite = TnFisDPListarLctoFisTotal::WorkFileThreshold();
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(3);
  m->Executar();
  ASSERT_TRUE(m->UsaSQLite());
  auto* tabela = Nutildb::FDTSQLite(m->cdsImposto());
  const String arquivo = tabela->Connection().Params().Database();
  EXPECT_TRUE(std::filesystem::exists(arquivo));
  EXPECT_EQ(Rows(m->cdsDocFiscal(), docs), esperadosDocs);
  EXPECT_EQ(Rows(m->cdsImposto(), linhas), esperadasLinhas);
  // The reports key and order its tables as the memory ones (a trailing ";" tolerated).
  m->AtualizarIndice(m->cdsImposto(), "ALIQIMPOSTO;DATALCTOFIS;CHAVELCTOFIS;");
  EXPECT_EQ(m->cdsImposto()->GetIndexFieldNames(), "ALIQIMPOSTO;DATALCTOFIS;CHAVELCTOFIS");
  m->AtualizarIndice(m->cdsDocFiscal(), "CHAVELCTOFIS");
  EXPECT_TRUE(m->cdsDocFiscal()->FindKey({Variant(int64_t{12})}));
  // Each run its own file: the last one goes with the next run.
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(limite);
  m->Executar();
  EXPECT_FALSE(m->UsaSQLite());
  EXPECT_FALSE(std::filesystem::exists(arquivo));
}

// The withheld ISSQN: the exits the customers withheld from ("D", cancelled ones flagged) and the services taken
// with withholding ("C", at the provider's municipality), with their parties and municipalities.
TEST_P(TotModules, WithheldIssqnOfExitsAndServicesTaken) {
  db->Exec(R"(
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO,
  CODIGOMUNIC) values (1, 'TOMADOR', 2, '11111111000101', '0', '0', 'SC', 4205407),
  (2, 'PRESTADOR', 2, '22222222000102', '0', '0', 'SC', 4209102), (3, 'OUTRO', 1, '12345678909', '0', '0', 'SC', null);
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SC', 4205407, 'Florianópolis'),
  ('SC', 4209102, 'Joinville');
insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, CODIGOMUNIC,
  DATALCTOFIS, NUMERONF, ESPECIENF, SERIENF, SUBSERIENF, CDMODELO, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values
  (1, 10, 1, 1, 'SC', 4205407, '2026-01-05', 100, 'NFS', '1', '2', '99', '0', 300, '0'),
  (1, 11, 1, 1, 'SC', 4205407, '2026-01-06', 101, 'NFS', '1', null, '99', '0', 0, '1'),
  (1, 12, 1, 3, 'SC', 4205407, '2026-01-07', 102, 'NFS', '1', null, '99', '0', 80, '0');
insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISSAI, DATALCTOFIS, BASECALCULOISSQN, VALORISSQN,
  VALORIRRF, VALORIRPJ, VALORINSS, VALORPIS, VALORCOFINS, VALORCSLL) values
  (1, 1, 10, '2026-01-05', 300, 15, 0, 0, 0, 0, 0, 0), (1, 1, 11, '2026-01-06', 10, 0.5, 0, 0, 0, 0, 0, 0),
  (1, 1, 12, '2026-01-07', 0, 0, 4.5, 0, 0, 0, 0, 0);
insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISENTRETIDO, DATALCTOFIS, NUMERONF, ESPECIENF,
  SERIENF, CODIGOPESSOA, FINALIDADE, VALORCONTABIL, BASECALCULOISSQN, ALIQISSQN, VALORISSQN, BASECALCULOIRRF,
  ALIQIRRF, VALORIRRF, BASECALCULOPIS, ALIQPIS, VALORPIS, BASECALCULOCOFINS, ALIQCOFINS, VALORCOFINS,
  BASECALCULOCSLL, ALIQCSLL, VALORCSLL, BASECALCULOIRPJ, ALIQIRPJ, VALORIRPJ) values
  (1, 1, 10, '2026-01-20', 900, 'NFS', 'A', 2, null, 400, 400, 5, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (1, 2, 11, '2026-01-20', 901, 'NFS', 'A', 2, 1, 100, 100, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
)");
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPListarLctoFisRetidoTotal"));
  auto* m = As<TnDMPowerParam>(c.get());
  for (const auto& [n, v] :
       {std::pair{"pListarDadosPessoa", "1"}, std::pair{"pEntrada", "1"}, std::pair{"pSaida", "1"},
        std::pair{"pListarISS", "1"}, std::pair{"pCodigoEmpresa", "1"}, std::pair{"pCodigoEstab", "1"},
        std::pair{"pDataInicial", "01/01/2026"}, std::pair{"pDataFinal", "31/01/2026"}})
    m->Params()->Param(n)->SetAsString(v);
  m->Executar();
  // Only ISSQN withheld counts: the exit with IRRF alone is none of these.
  EXPECT_EQ(
      Rows(m->ResultCursor("cdsDocFiscal"), {"ORIGEM", "CANCELADA", "FINALIDADE", "ChaveLctoFis", "NumeroNF",
                                             "NumeroNFFinal", "SubserieNF", "CodigoMunicOrigem"}),
      (std::vector<String>{"C|0|1|10|900|900||4209102", "D|0|1|10|100|100|2|4205407", "D|1|1|11|101|101||4205407"}));
  EXPECT_EQ(Rows(m->ResultCursor("cdsImposto"), {"ORIGEM", "ChaveLctoFis", "BaseImpostoRet", "ValorImpostoRet"}),
            (std::vector<String>{"C|10|400|20", "D|10|300|15", "D|11|10|0,5"}));
  EXPECT_EQ(Rows(m->ResultCursor("cdsPessoa"), {"CODIGOPESSOA", "NomePessoa"}),
            (std::vector<String>{"1|TOMADOR", "2|PRESTADOR"}));
  EXPECT_EQ(Rows(m->ResultCursor("cdsMunicipio"), {"CODIGOMUNIC", "NomeMunic"}),
            (std::vector<String>{"4205407|Florianópolis", "4209102|Joinville"}));
  EXPECT_THROW(m->ResultCursor("cdsNada"), Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, TotModules, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
