// Z-reduction list: the reductions grouped by date or by printer with their ICMS and ISSQN amounts and rates, the
// group totals, and the head office on the first page of every company.
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

// The rows are chosen so that grouping by date and grouping by printer give different orders and
// sums: company 1 uses printer 1 on two days and printer 2 on one of them, and company 2 repeats a
// date and a printer code of company 1.
class ZReductionExitCheckList : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    // A skip raised in the base SetUp returns here normally, so without this check the inserts
    // would still run.
    if (IsSkipped()) return;
    // Company 1 gets a full head office address; company 2 keeps none, so its header shows the
    // fixed separators alone.
    Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (2, 'Avenida')");
    Exec(
        "update ESTAB set CODIGOTIPOLOGRAD = 2, ENDERECO = 'Paulista', NUMEROENDERECO = '1000', COMPLEMENTO = "
        "'sala 5' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
    Reducao(1, 1, "2026-01-05", "1", 100);
    Reducao(1, 2, "2026-01-05", "2", 60);
    Reducao(1, 3, "2026-01-06", "1", 40);
    Reducao(2, 4, "2026-01-05", "1", 10);
    // Reduction 1 carries both taxes, its bases 80 and 20 adding up to the gross 100, and
    // reduction 3 carries ICMS alone. Reductions 2 and 4 have no rates, so they print no rate
    // line.
    Aliquota("ICMS", 1, 1, 18, 80, 14.4);
    Aliquota("ISSQN", 1, 1, 5, 20, 1);
    Aliquota("ICMS", 1, 3, 18, 40, 7.2);
  }
  // The printed number is the key plus 100, so key 1 is looked for as "101". The net sale is the
  // gross less 3.5, the sum of the fixed deductions 1, 0.5 and 2.
  void Reducao(int empresa, int64_t codigo, const char* data, const char* impressora, double bruto) {
    Exec(
        "insert into LCTOFISSAIREDUCAOZ (CODIGOEMPRESA, CODIGOREDUCAOZ, CODIGOESTAB, DATALCTOFIS, "
        "CODIGOIMPRESSORAFISCAL, NUMEROREDUCAO, TOTALBRUTO, VALORCANCELADOICMS, VALORCANCELADOISSQN, "
        "VALORDESCONTOICMS, VALORDESCONTOISSQN, VALORISENTOICMS, VALORISENTOISSQN, VALORSUBTRIBUTICMS, "
        "VALORSUBTRIBUTISSQN, VALORNAOINCIDENCIAICMS, VALORNAOINCIDENCIAISSQN, VALORACRESCIMOICMS, "
        "VALORACRESCIMOISSQN, VENDALIQUIDA) values (:e, :k, 1, :d, :i, :n, :b, 1, 0.5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
        ":l)",
        {empresa, codigo, String(data), impressora, int(codigo) + 100, bruto, bruto - 3.5});
  }
  // The tax name is spliced into the table and column names, so it must be "ICMS" or "ISSQN"; the
  // figures are bound as parameters.
  void Aliquota(const String& imposto, int empresa, int64_t codigo, double aliq, double base, double valor) {
    Exec("insert into LCTOFISSAIREDUCAOZ" + imposto + " (CODIGOEMPRESA, CODIGOREDUCAOZ, ALIQ" + imposto +
             ", BASECALCULO" + imposto + ", VALOR" + imposto + ") values (:e, :k, :a, :b, :v)",
         {empresa, codigo, aliq, base, valor});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    // The defaults go in front of the caller's values, so a given oStep_1 follows the default "1";
    // the printer cases need the later one to win.
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"oStep_1", "1"}});
    return Print("ZReductionExitCheckList", values);
  }
};

// By date the gross totals are 100 + 60 = 160, then 40 and 10; by printer they are 100 + 40 = 140,
// then 60 and 10. The printer titles end in a space because the printers have no description to
// follow the code.
TEST_P(ZReductionExitCheckList, GroupsAmountsAndRates) {
  const struct {
    const char* Ordem;
    Lista Reducoes, Titulos, Brutos;
  } casos[] = {
      {"1",
       {"101", "102", "103", "104"},
       {"Total em 05/01/2026", "Total em 06/01/2026", "Total em 05/01/2026"},
       {"160,00", "40,00", "10,00"}},
      {"2",
       {"101", "103", "102", "104"},
       {"Total da Impressora Fiscal: 001 ", "Total da Impressora Fiscal: 002 ", "Total da Impressora Fiscal: 001 "},
       {"140,00", "60,00", "10,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ordem);
    auto r = Run({{"oStep_1", c.Ordem}});
    EXPECT_EQ(r->Values(9, "lblReducao"), c.Reducoes);
    EXPECT_EQ(r->Values(13, "lblTitulo"), c.Titulos);
    EXPECT_EQ(r->Values(12, "lblT1"), c.Brutos);
  }
  auto r = Run({{"oStep_1", "2"}});
  // Printer 1 of company 1: both days' 18% ICMS added, the ISSQN rate beside it.
  EXPECT_EQ(r->Linhas(21, {"lblT2", "lblT4"}), (Lista{"2,00|4,00", "1,00|2,00", "1,00|2,00"}));
  // Printer 1 of company 1 closes two reductions of 0.5 each, hence 1,00; the other two groups
  // hold one reduction each.
  EXPECT_EQ(r->Linhas(22, {"lblT3"}), (Lista{"1,00", "0,50", "0,50"}));
  // Section 10 serves both the documents and the group totals: the first two lines belong to
  // reductions 1 and 3, the third is their total, with 80 + 40 = 120 and 14.40 + 7.20 = 21.60.
  EXPECT_EQ(r->Linhas(10, {"lblBaseiss", "lblValoriss", "lblBaseicms", "lblValoricms"}),
            (Lista{"20,00|1,00|80,00|14,40", "||40,00|7,20", "20,00|1,00|120,00|21,60"}));
  // The head office on the first page of each company, with its street type.
  EXPECT_EQ(r->Linhas(1, {"lblPagina", "lblCNPJ", "lblEndereco"}),
            (Lista{"1|12.345.678/0001-11|Avenida Paulista 1000 - sala 5", "1|12.345.678/0001-21|   - "}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ZReductionExitCheckList, ::testing::Values("sqlite", "pg"));

}  // namespace
