// ECF exit list: the exits grouped by date or by printer, each with its rate lines side by side, the group amounts
// and rate totals, the head office on the first page of each company and each company's pages numbered from 1.
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

// Checks the printed list against a small fixed data set on two database backends. SetUp stores
// four exits of two companies with their printers and rates, Run prints the list for January 2026,
// and the tests compare the rows of chosen sections as text joined with bars. The amounts are
// picked so that grouping by date and grouping by printer give different totals, so a change to
// the data shifts the expected values of several tests at once.
class EcfExitCheckList : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before any SQL is run.
    if (IsSkipped()) return;
    Pessoa(20, "CONSUMIDOR", "SP", 1, "");
    // Zeros and dots only: the page header of company 2 is expected to leave the registration
    // blank.
    Exec("update ESTAB set INSCRESTAD = '000.000.000' where CODIGOEMPRESA = 2");
    Impressora(1, "1", "Caixa 1");
    Impressora(1, "7", "Caixa 7");
    Impressora(2, "A", "Caixa A");
    // Exits 1 and 3 share printer 1 but not the day, while 1 and 2 share the day but not the
    // printer. By date the gross totals are 150 + 80 = 230 and 200; by printer they are 150 + 200
    // = 350 and 80.
    Saida(1, 1, "2026-01-05", "1", 150, 5.5);
    Saida(1, 2, "2026-01-05", "7", 80, 0);
    Saida(1, 3, "2026-01-06", "1", 200, 0);
    Saida(2, 4, "2026-01-05", "A", 30, 0);
    // The ICMS rates go in as 18, 7, 25 and are expected as 7, 18, 25, so the order seen in the
    // tests comes from the report and not from the inserts.
    Aliquota("ICMS", 1, 1, 18, 100, 18);
    Aliquota("ICMS", 1, 1, 7, 50, 3.5);
    Aliquota("ICMS", 1, 1, 25, 10, 2.5);
    Aliquota("ISSQN", 1, 1, 2, 20, 0.4);
    Aliquota("ICMS", 1, 3, 18, 200, 36);
  }
  void Impressora(int empresa, const char* codigo, const char* nome) {
    Exec(
        "insert into IMPRESSORAFISCAL (CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPRESSORAFISCAL, DESCRIMPRESSORAFISCAL) "
        "values (:e, 1, :c, :n)",
        {empresa, codigo, nome});
  }
  // Stores an exit in three steps: the document, its company and surcharge, then its coupon
  // amounts. The update finds the row by key alone, so keys must not repeat between companies.
  void Saida(int empresa, int64_t chave, const char* data, const char* impressora, double bruto, double acrescimo) {
    Documento({.Lado = "SAI",
               .Chave = chave,
               .Estab = 1,
               .Pessoa = 20,
               .Data = data,
               .Numero = 900 + int(chave),
               .Especie = "CF",
               .Serie = "ECF"});
    // A surcharge of 0 is stored as null; the exit row then shows an empty cell, while the group
    // total still shows 0,00.
    Exec("update LCTOFISSAI set CODIGOEMPRESA = :e, ACRESCIMOFINANCEIRO = :a where CHAVELCTOFISSAI = :k",
         {empresa, acrescimo ? Variant(acrescimo) : Variant(), chave});
    Exec(
        "insert into LCTOFISSAIECF (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOIMPRESSORAFISCAL, TOTALBRUTO, "
        "VALORCANCELADO, VALORDESCONTO, VALORISENTO, VALORSUBTRIBUT, VALORNAOINCIDENCIA) values (:e, :k, 1, :i, :b, "
        "1, 2, 3, 4, 0)",
        {empresa, chave, impressora, bruto});
  }
  // The tax name becomes part of the table and column names, so it has to be ICMS or ISSQN.
  void Aliquota(const String& imposto, int empresa, int64_t chave, double aliq, double base, double valor) {
    Exec("insert into LCTOFISSAIECF" + imposto + " (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISSAI, ALIQ" + imposto +
             ", BASECALCULO" + imposto + ", VALOR" + imposto + ") values (:e, 1, :k, :a, :b, :v)",
         {empresa, chave, aliq, base, valor});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    // Defaults go in front of the caller's values; a test that passes oStep_1 again relies on the
    // later pair taking effect.
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"oStep_1", "1"}});
    return Print("EcfExitCheckList", values);
  }
  // Section 10 serves both the rates of an exit and the rate totals of a group, so the result
  // holds the two kinds mixed in print order, ISSQN columns before ICMS.
  static Lista Aliquotas(const ListingRun& r) {
    return r.Linhas(
        10, {"lblDescrTotal", "lblBaseiss", "lblAliqiss", "lblValoriss", "lblBaseicms", "lblAliqicms", "lblValoricms"});
  }
};

TEST_P(EcfExitCheckList, GroupedByDate) {
  auto r = Run();
  EXPECT_EQ(r->Values(9, "lblChave"), (Lista{"1", "2", "3", "4"}));
  EXPECT_EQ(r->Linhas(9, {"lblD1", "lblAcrescimo"}), (Lista{"150,00|5,50", "80,00|", "200,00|", "30,00|"}));
  EXPECT_EQ(r->Values(13, "lblTitulo"), (Lista{"Total em 05/01/2026", "Total em 06/01/2026", "Total em 05/01/2026"}));
  // The first group holds exits 1 and 2, each with 1 cancelled and 2 of discount, hence 2,00 and
  // 4,00; the surcharge is 5,50 plus a null.
  EXPECT_EQ(r->Linhas(12, {"lblT1", "lblT2", "lblT3", "lblT7"}),
            (Lista{"230,00|2,00|4,00|5,50", "200,00|1,00|2,00|0,00", "30,00|1,00|2,00|0,00"}));
  // Exit 1's rates side by side in rate order (the ISSQN rate on the first line only), its group's rate totals;
  // exit 2 without rates prints none.
  EXPECT_EQ(Aliquotas(*r), (Lista{"|20,00|2,00|0,40|50,00|7,00|3,50", "||||100,00|18,00|18,00", "||||10,00|25,00|2,50",
                                  "|20,00|2,00|0,40|50,00|7,00|3,50", "||||100,00|18,00|18,00", "||||10,00|25,00|2,50",
                                  "||||200,00|18,00|36,00", "||||200,00|18,00|36,00"}));
  // A page per company, numbered from 1, with its head office; a state registration of zeros shows nothing.
  EXPECT_EQ(r->Paginas(),
            "P1 8 16 17 14 9 10 10 10 9 14 13 16 12 14 17 10 10 10 14 9 10 14 13 16 12 14 17 10 14 | "
            "P1 8 16 17 14 9 14 13 16 12 14 14");
  EXPECT_EQ(r->Linhas(1, {"lblPagina", "lblCNPJ", "lblInscricao"}),
            (Lista{"1|12.345.678/0001-11|123456789", "1|12.345.678/0001-21|"}));
}

TEST_P(EcfExitCheckList, GroupedByPrinter) {
  auto r = Run({{"oStep_1", "2"}});
  EXPECT_EQ(r->Values(9, "lblChave"), (Lista{"1", "3", "2", "4"}));
  // Printer codes are shown as three digits, so 1 becomes 001, and the code A, which is no number,
  // is shown as 000.
  EXPECT_EQ(r->Values(13, "lblTitulo"),
            (Lista{"Total da Impressora Fiscal: 001 Caixa 1", "Total da Impressora Fiscal: 007 Caixa 7",
                   "Total da Impressora Fiscal: 000 Caixa A"}));
  // Two days of printer 1 in one group: the 18% rate of both exits added.
  const Lista linhas = Aliquotas(*r);
  // Skips the three rate lines of exit 1 and the single one of exit 3; the next three are the
  // totals of printer 1, where 18% has base 100 + 200 and value 18 + 36.
  EXPECT_EQ(Lista(linhas.begin() + 4, linhas.begin() + 7),
            (Lista{"|20,00|2,00|0,40|50,00|7,00|3,50", "||||300,00|18,00|54,00", "||||10,00|25,00|2,50"}));
  EXPECT_EQ(r->Values(12, "lblT1"), (Lista{"350,00", "80,00", "30,00"}));
}

TEST_P(EcfExitCheckList, TheGroupingIsAWholeNumber) {
  // Text that merely starts with a digit must be refused as a whole and not read as 1.
  EXPECT_EQ(conferencetest::Recusa([&] {
              Run({{"oStep_1", "1 or 1=1"}});
            }),
            "Parâmetro oStep_1: '1 or 1=1' is not a valid integer value");
  // A period without exits prints no page at all, not even a header.
  EXPECT_EQ(Run({{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}})->Paginas(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, EcfExitCheckList, ::testing::Values("sqlite", "pg"));

}  // namespace
