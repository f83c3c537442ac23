// Export exit check summary: the three levels (exits, export records, linked entries or own products), the natures
// and key range asked for, the country of the party's state, the quantity's format, the graphic model and the
// parameter checks.
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

// Fixture with four exits of establishment 1, all of January 2026, each inserted to reach a
// different branch of the listing. Each test prints through Run and compares the parameters of
// numbered sections, so every expected value can be traced back to an insert in SetUp or in its
// two helpers. Changing one insert usually changes several expected lists and the page trace as
// well.
class ExportExitCheckSummary : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so without this check the inserts
    // below would still run.
    if (IsSkipped()) return;
    // The country reaches the report through the party: party 30 is in state EX, and EX points to
    // country 2496, which gives the expected 2496-Estados Unidos.
    Exec("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (2496, 'Estados Unidos')");
    Exec(
        "insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL, CODIGOPAIS) values ('EX', 'Exterior', '0', "
        "2496)");
    Pessoa(30, "GLOBAL TRADING CO", "EX", Variant(), "");
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181", "110042490114");
    for (int p : {701, 702})
      Exec("insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, UNIDADE) values (1, :c, :d, 'KG')",
           {p, p == 701 ? "Café verde em grãos" : "Café torrado"});
    // Exit 1 settles entries 11 and 12 (two export records); exit 2 has no links (its two product lines);
    // exit 3 is an indirect export; exit 4 has no export record.
    for (int64_t k : {1, 2, 3, 4})
      Documento({.Lado = "SAI",
                 .Chave = k,
                 .Estab = 1,
                 .Pessoa = 30,
                 .Data = "2026-01-10",
                 .Numero = 100 + int(k),
                 .Uf = "EX"});
    // Only exit 1 gets an electronic key, so the last column of section 13 is expected to be empty
    // for exits 2 and 3.
    Exec("update LCTOFISSAI set CHAVENFE = '35260112345678000191550010000001011000001010' where CHAVELCTOFISSAI = 1");
    for (int64_t k : {11, 12})
      Documento({.Lado = "ENT", .Chave = k, .Estab = 1, .Pessoa = 20, .Data = "2026-01-03", .Numero = 500 + int(k)});
    // Exit 1 has a product line of its own although it is linked to entries. The line must not
    // appear in section 16, which shows that links replace the products rather than add to them.
    Produto(1, 1, 701, 10.5);
    Produto(2, 1, 701, 3);
    Produto(2, 2, 702, 0.5);
    Produto(3, 1, 702, 1);
    // The last argument is the bill of lading type: 10 is expected as BL, 11 as MBL and 99 as
    // Outros, while 5 prints an empty caption.
    Exportacao(1, 1, 1, "2601234567", 10);
    Exportacao(1, 2, 2, "2601234568", 11);
    Exportacao(2, 1, 1, "2609999999", 99);
    Exportacao(3, 1, 2, "2608888888", 5);  // a bill of lading type without a caption
    // Both links belong to record 1 of exit 1. Record 2 has none and still must not fall back to
    // the products, because the choice is made for the exit as a whole.
    Exec(
        "insert into LCTOFISSAIEXPENT (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQEXPORT, CHAVELCTOFISENT, SEQSAI, "
        "QUANTIDADE) values (1, 1, 1, 11, 1, 0.5), (1, 1, 1, 12, 1, 10)");
  }
  // The date is fixed to that of the exits, and only key, sequence, product and quantity vary, as
  // the amounts are not compared by any test here.
  void Produto(int64_t chave, int seq, int produto, double quantidade) {
    Exec(
        "insert into LCTOFISSAIPRODUTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, "
        "CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, "
        "ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, "
        "BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values (1, :k, :s, 1, '2026-01-10', :p, 7101, :q, 10, 10, 0, 0, 0, 0, "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
        {chave, seq, produto, quantidade});
  }
  void Exportacao(int64_t chave, int seq, int natureza, const char* declaracao, int tipoConhecimento) {
    Exec(
        "insert into LCTOFISSAIEXPORT (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQEXPORT, CODIGOESTAB, NUMERODECLAEXPORT, "
        "DATADECLAEXPORT, NATUREZAEXPORT, NUMEROMEMORANDO, DATAREGEXPORT, NUMEROCONHECEMBARQUE, DATACONHECEMBARQUE, "
        "TIPOCONHECEMBARQUE, DATAAVERBACAOEXPORT) values (1, :k, :s, 1, :d, '2026-01-11', :n, 'M-1', '2026-01-12', "
        "'BL-77', '2026-01-13', :t, '2026-01-20')",
        {chave, seq, declaracao, natureza, tipoConhecimento});
  }
  // The defaults go in front, so a test's own pair for the same name comes later and prevails, as
  // the parameter checks rely on. The values are taken by copy, which leaves the caller's case
  // table unchanged.
  std::unique_ptr<ListingRun> Run(Values values = {}, const String& layout = "") {
    values.insert(
        values.begin(),
        {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
    return Print("ExportExitCheckSummary", values, layout);
  }
};

// Follows the three levels from exit to detail. Exit 4 has no export record and is therefore
// missing from every list.
TEST_P(ExportExitCheckSummary, ExitsRecordsAndTheirDetail) {
  auto r = Run();
  EXPECT_EQ(r->Linhas(13, {"R01_13", "R02_13", "R03_13", "R04_13", "R05_13", "R06_13"}),
            (Lista{"1|101|1|55|10/01/2026|35260112345678000191550010000001011000001010", "2|102|1|55|10/01/2026|",
                   "3|103|1|55|10/01/2026|"}));
  EXPECT_EQ(r->Linhas(14, {"R01_14", "R02_14", "R03_14", "R04_14", "R09_14", "R10_14", "R11_14"}),
            (Lista{"1|2601234567|11/01/2026|Exportação Direta|BL|20/01/2026|2496-Estados Unidos",
                   "2|2601234568|11/01/2026|Exportação Indireta|MBL|20/01/2026|2496-Estados Unidos",
                   "1|2609999999|11/01/2026|Exportação Direta|Outros|20/01/2026|2496-Estados Unidos",
                   "1|2608888888|11/01/2026|Exportação Indireta||20/01/2026|2496-Estados Unidos"}));
  // The linked entries under exit 1's first record only; exit 2's products (it has no links) and exit 3's.
  EXPECT_EQ(r->Linhas(15, {"R01_15", "R03_15", "R04_15", "R06_15", "R07_15", "R08_15"}),
            (Lista{"511|03/01/2026|30|,50|KG|701", "512|03/01/2026|30|10,00|KG|701"}));
  EXPECT_EQ(r->Linhas(16, {"R01_16", "R02_16", "R03_16"}),
            (Lista{"1|701|Café verde em grãos", "2|702|Café torrado", "1|702|Café torrado"}));
  // The trace gives the sections in print order. Each exit opens with 9 and 13 and each record
  // with 10 and 14; then come 11 and 15 for linked entries or 12 and 16 for products. Record 2 of
  // exit 1 goes from 14 to 17 with no detail between.
  EXPECT_EQ(r->Paginas(),
            "P1 8 9 13 18 10 14 18 11 15 15 18 10 14 17 18 9 13 18 10 14 18 12 16 16 17 18 9 13 18 10 14 18 12 16 17 "
            "18");
}

// An exit is listed when at least one of its records has a requested nature. Exit 1 has natures 1
// and 2, so it appears for "1" and for "2;3". An empty list of natures restricts nothing, and an
// empty initial key leaves the range open below.
TEST_P(ExportExitCheckSummary, NaturesAndKeyRange) {
  const struct {
    Values Valores;
    Lista Chaves;
  } casos[] = {
      {{{"pNaturezaExportacao", "1"}}, {"1", "2"}},
      {{{"pNaturezaExportacao", "2;3"}}, {"1", "3"}},
      {{{"pNaturezaExportacao", ""}}, {"1", "2", "3"}},
      {{{"pLancInicial", ""}, {"pLancFinal", "2"}}, {"1", "2"}},
      {{{"pLancInicial", "2"}, {"pLancFinal", "3"}}, {"2", "3"}},
  };
  for (const auto& c : casos) {
    // The last pair names the case in a failure message, since the loop shares one expectation.
    SCOPED_TRACE(c.Valores.back().first + "=" + c.Valores.back().second);
    EXPECT_EQ(Run(c.Valores)->Values(13, "R01_13"), c.Chaves);
  }
  // The key range restricts the detail too.
  EXPECT_EQ(Run({{"pLancInicial", "2"}, {"pLancFinal", "2"}})->Values(16, "R01_16"), (Lista{"1", "2"}));
}

TEST_P(ExportExitCheckSummary, GraphicModel) {
  EXPECT_EQ(Run({{"ReportFor", "1"}}, "ExportExitCheckSummaryGrafico.json")->Values(13, "R01_13"),
            (Lista{"1", "2", "3"}));
}

// An initial key of 10 with an empty final key is refused, whereas the test above accepts an empty
// initial key with a final one. Text after a number is refused too, instead of being read as the
// number before it.
TEST_P(ExportExitCheckSummary, ParameterChecks) {
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pDataInicial", ""}}, "Data inicial inválida."},
      {{{"pDataFinal", "31/12/2025"}}, "A data inicial deve ser inferior a data final."},
      {{{"pLancInicial", "10"}, {"pLancFinal", ""}},
       "O número do lançamento inicial deve ser inferior ao número do lançamento final."},
      {{{"pLancInicial", "10"}, {"pLancFinal", "9"}},
       "O número do lançamento inicial deve ser inferior ao número do lançamento final."},
      {{{"pLancFinal", "2 or 1=1"}}, "Número de lançamento inválido em pLancFinal: '2 or 1=1'."},
      {{{"pNaturezaExportacao", "1;x"}}, "Lista ou intervalo inválido para LE.NATUREZAEXPORT: '1;x'"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    EXPECT_EQ(conferencetest::Recusa([&] { Run(c.Valores); }), String(c.Mensagem));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExportExitCheckSummary, ::testing::Values("sqlite", "pg"));

}  // namespace
