// The product totals module on a small office: per tax the amount columns named with its word and summed per
// product, the lines behind them, PIS and COFINS per rate, the lists that narrow the lines, cancelled documents out.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

using Linhas = std::vector<String>;

// Company 1: products 10 and 11; entry 1 (product 10 twice), exit 1 (products 10 and 11, one a service line with
// ISS), exit 2 cancelled.
const char* const kDados = R"(
insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM, REFERENPRODUTO) values
  (1, 10, 'Parafuso', '73181500', 'P-10'), (1, 11, 'Instalação', null, null);
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS,
  NUMERONF, ESPECIENF, SERIENF, VALORCONTABIL, CANCELADA) values
  (1, 1, 1, 1, 'SP', '2026-01-05', 100, 'NFE', '1', 300, '0');
insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS,
  NUMERONF, ESPECIENF, SERIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values
  (1, 1, 1, 1, 'MG', '2026-01-10', 700, 'NFE', '1', '1', 500, '0'),
  (1, 2, 1, 1, 'SP', '2026-01-11', 701, 'NFE', '1', '1', 999, '1');
insert into LCTOFISENTPRODUTO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO,
  CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB,
  ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI,
  BASECALCULOSUBTRIBUT, VALORSUBTRIBUT, CSTICMS, ISENTASICMS, OUTRASICMS) values
  (1, 1, 1, 1, '2026-01-05', 10, 1102, 10, 10, 100, 0, 0, 0, 0, 0, 12, 100, 12, 0, 0, 0, 0, 0, 0, 0, '000', 0, 0),
  (1, 1, 2, 1, '2026-01-05', 10, 1102, 20, 10, 200, 0, 0, 0, 0, 0, 12, 150, 18, 0, 0, 0, 0, 0, 0, 0, '020', 0, 50);
insert into LCTOFISSAIPRODUTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO,
  CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB,
  ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI,
  BASECALCULOSUBTRIBUT, VALORSUBTRIBUT, CSTICMS, BASECALCULOPISCOFINS, ALIQPIS, VALORPIS, ALIQCOFINS, VALORCOFINS,
  BASECALCULOISS, ALIQISS, VALORISS, CSTISS, CODLST) values
  (1, 1, 1, 1, '2026-01-10', 10, 6102, 5, 80, 400, 0, 0, 0, 0, 0, 7, 400, 28, 0, 0, 0, 0, 0, 0, 0, '000',
   400, 1.65, 6.6, 7.6, 30.4, 0, 0, 0, null, null),
  (1, 1, 2, 1, '2026-01-10', 11, 5933, 1, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, null,
   100, 0.65, 0.65, 3, 3, 100, 5, 5, '01', '1401'),
  (1, 2, 1, 1, '2026-01-11', 10, 5102, 1, 999, 999, 0, 0, 0, 0, 0, 18, 999, 179.82, 0, 0, 0, 0, 0, 0, 0, '000',
   null, null, null, null, null, 0, 0, 0, null, null);
insert into LCTOFISSAIPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOPRODUTO, CODIGOCFOP, CODIGOESTAB,
  DATALCTOFIS, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS, RECEITAPISCOFINS, BASECALCULOPISCOFINS, QUANTIDADE, ALIQPIS,
  VALORPIS, ALIQCOFINS, VALORCOFINS, TIPODEBITO, TIPODEBITOPIS) values
  (1, 1, 1, 10, 6102, 1, '2026-01-10', '01', '01', 400, 400, 5, 1.65, 6.6, 7.6, 30.4, '4.3.10.01', '4.3.10.01'),
  (1, 1, 2, 11, 5933, 1, '2026-01-10', '02', '02', 100, 100, 1, 0.65, 0.65, 3, 3, '4.3.11.01', '4.3.11.01');
)";

// Flattens a dataset to one text per record, the fields joined with "|", so one comparison checks
// values, record count and order. First() is needed because each pass leaves the cursor at the
// end. Numbers come out with a decimal comma ("6,6"), a null as empty text.
Linhas Rows(TnClientDataSet* ds, std::initializer_list<const char*> fields) {
  Linhas out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    String row;
    for (const char* f : fields) row += (row.empty() ? "" : "|") + ds->FieldByName(f)->AsString();
    out.push_back(row);
  }
  return out;
}

// Every test runs once per backend name and gets its own database, seeded with kDados, and its own
// module.
class ProductTotals : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    // GTEST_SKIP returns from SetUp, so the null db is not used below and the test body does not
    // run.
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test";
    db->Exec(kDados);
    // The module is created by its registered name, so the test needs only the TnDMPowerParam
    // interface; the unique_ptr then owns it.
    modulo.reset(As<TnDMPowerParam>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisProdutoTotal")));
  }
  // One run of the module: January 2026, company 1, entries and exits, totals only, unless extra
  // says otherwise.
  void Executar(std::vector<std::pair<const char*, const char*>> extra) {
    // Tests call this several times on one module, and the expected rows count on the flags of the
    // earlier run being gone: with pListarICMS still set, the ISS run would total ICMS.
    modulo->Reiniciar();
    std::vector<std::pair<const char*, const char*>> v = {
        {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pEntrada", "1"}, {"pSaida", "1"},
        {"pCodigoEmpresa", "1"},        {"pSomenteTotais", "1"}};
    // The extras go last because the pairs are set in order and the later one wins: {"pEntrada",
    // "1"} followed by {"pEntrada", "0"} runs without entries.
    v.insert(v.end(), extra.begin(), extra.end());
    for (const auto& [n, valor] : v) modulo->Params()->Param(n)->SetAsString(valor);
    modulo->Executar();
  }
  TnClientDataSet* Resultado(const char* nome) { return Nutildb::CDS(modulo->FindComponent(nome)); }
  // Members are destroyed in reverse order, so declaring db first lets the module go before the
  // database it was working with.
  std::unique_ptr<fixture::TestDatabase> db;
  std::unique_ptr<TnDMPowerParam> modulo;
};

TEST_P(ProductTotals, TotalsPerTaxWord) {
  Executar({{"pListarICMS", "1"}, {"pListarPISCOFINS", "1"}});  // the first tax asked for: ICMS
  // Entry 1 has product 10 twice: quantity 10 + 20 = 30, total 100 + 200 = 300, base 100 + 150 =
  // 250, ICMS 12 + 18 = 30. Exit 2 would add 999 to B|10, which stays at 400 because that document
  // is cancelled.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"), {"ORIGEM", "CODIGOPRODUTO", "DESCRPRODUTO", "QUANTIDADE",
                                                    "VALORTOTAL", "BASECALCULOICMS", "VALORICMS", "OUTRASICMS"}),
            (Linhas{"A|10|Parafuso|30|300|250|30|50", "B|10|Parafuso|5|400|400|28|0", "B|11|Instalação|1|100|0|0|0"}));
  Executar({{"pListarISS", "1"}});
  // Only the service line has ISS (5 on a base of 100); the other products are still listed, with
  // zeros.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"), {"ORIGEM", "CODIGOPRODUTO", "BASECALCULOISS", "VALORISS"}),
            (Linhas{"A|10|0|0", "B|10|0|0", "B|11|100|5"}));
  Executar({{"pListarPISCOFINS", "1"}, {"pTotalizaAliqPC", "1"}});
  // The entry lines were inserted without PIS/COFINS amounts, and product 10 still appears on side
  // A with zeros.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"),
                 {"ORIGEM", "CODIGOPRODUTO", "RECEITAPISCOFINS", "BASECALCULOPISCOFINS", "VALORPIS", "VALORCOFINS"}),
            (Linhas{"A|10|0|0|0|0", "B|10|400|400|6,6|30,4", "B|11|100|100|0,65|3"}));
  // One row per tax and rate, in numeric order of the rate: 15 goes with the PIS rates 0.65 and
  // 1.65, 16 with the COFINS rates 3 and 7.6. The same revenue stands under both taxes, so adding
  // all the rows would count it twice. Side A has no rate and gives no row.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotalAliq"), {"ORIGEM", "IMPOSTO", "ALIQUOTA", "RECEITA", "BASECALCULO"}),
            (Linhas{"B|15|0,65|100|100", "B|15|1,65|400|400", "B|16|3|100|100", "B|16|7,6|400|400"}));
  // The product line's own PIS/COFINS row: CSTs and debit type, narrowed by CST and by debit type.
  Executar({{"pListarPISCOFINS", "1"}, {"pSomenteTotais", "0"}, {"pEntrada", "0"}});
  // TABELASPED carries the debit type of the LCTOFISSAIPISCOFINS row with the same SEQ.
  EXPECT_EQ(Rows(Resultado("nClientDataSet"), {"SEQ", "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS", "TABELASPED",
                                               "ALIQPIS", "VALORCOFINS"}),
            (Linhas{"1|01|01|4.3.10.01|1,65|30,4", "2|02|02|4.3.11.01|0,65|3"}));
  Executar({{"pListarPISCOFINS", "1"}, {"pCodigoCST", "02"}});
  // Entries are still asked for here, but their lines have no PIS/COFINS row and so no CST to
  // match: side A drops out altogether instead of showing zeros.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"), {"ORIGEM", "CODIGOPRODUTO"}), Linhas{"B|11"});
  Executar({{"pListarPISCOFINS", "1"}, {"pTipoDebito", "4.3.10"}, {"pEntrada", "0"}});
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"), {"ORIGEM", "CODIGOPRODUTO"}), Linhas{"B|10"});
  // Per NCM.
  Executar({{"pListarICMS", "1"}, {"pAgruparPorCodigoNCM", "1"}, {"pEntrada", "0"}});
  // Product 11 has no NCM and forms a group of its own, which must come first on both backends,
  // although by default SQLite sorts nulls first and PostgreSQL last.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"), {"ORIGEM", "CODIGONCM", "VALORTOTAL"}),
            (Linhas{"B||100", "B|73181500|400"}));
}

// First the lines themselves, then one narrowing list per run, checked through the totals that
// remain.
TEST_P(ProductTotals, LinesAndTheListsThatNarrowThem) {
  Executar({{"pListarICMS", "1"}, {"pSomenteTotais", "0"}});
  // Four lines from the two valid documents; number 701 is cancelled and missing. The service line
  // has no ICMS CST, which shows as empty text between two separators.
  EXPECT_EQ(Rows(Resultado("nClientDataSet"), {"ORIGEM", "CHAVELCTOFIS", "SEQ", "CODIGOPRODUTO", "NUMERONF",
                                               "CODIGOSITUACAOTRIBUT", "ALIQICMS", "VALORICMS"}),
            (Linhas{"A|1|1|10|100|000|12|12", "A|1|2|10|100|020|12|18", "B|1|1|10|700|000|7|28",
                    "B|1|2|11|700||0|0"}));
  Executar({{"pListarICMS", "1"}, {"pCodigoCSTICMS", "020"}, {"pSaida", "0"}});
  // Only the second entry line has CST 020, so the total is its 18 and not the 30 of the whole
  // product.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"), {"VALORICMS"}), Linhas{"18"});
  Executar({{"pListarICMS", "1"}, {"pSiglaEstado", "mg"}});
  // The state is matched whatever its case: "mg" finds the exit stored with "MG". The entry is
  // from SP, so side A is gone.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"), {"ORIGEM", "CODIGOPRODUTO"}), (Linhas{"B|10", "B|11"}));
  Executar({{"pListarISS", "1"}, {"pCodigoServico", "1401"}});
  // Product 10 has no service code and is left out here, whereas the ISS run without this list
  // shows it with zeros.
  EXPECT_EQ(Rows(Resultado("nClientDataSetTotal"), {"CODIGOPRODUTO", "VALORISS"}), Linhas{"11|5"});
  // Each value breaks the form its list must have: text after a number, an interval without an
  // end, a letter. The run must throw instead of ignoring the bad part, and the parameter's name
  // is printed when it does not.
  for (const auto& [nome, valor] : std::vector<std::pair<const char*, const char*>>{
           {"pCodigoProduto", "10; drop table PRODUTO"}, {"pCFOP", "5102-"}, {"pCodigoEstab", "x"}}) {
    EXPECT_THROW(Executar({{"pListarICMS", "1"}, {nome, valor}}), Exception) << nome;
  }
}

// Each test runs on both backends against the same expected rows, so a difference in sorting,
// nulls or number types between them shows up as a failure.
INSTANTIATE_TEST_SUITE_P(Backends, ProductTotals, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
