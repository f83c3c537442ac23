// The monthly billing statement over three months of company 1's head office: assessment totals of every code and
// receipts of every EFD table (a special-regime return in March larger than the month's billing), a quotation
// table, in each of the eight print routines; the derived columns of a month from its final sums; signatures.
#include "host/rtl/DateUtils.h"
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Loads one set of figures for every test, chosen so that a wrong establishment, code, date or
// sign changes a printed amount. The expected lines are worked out by hand from the rows inserted
// in SetUp, so a change to those rows shifts the results of several tests.
class BillingReport : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // A skip raised in the base SetUp does not end this function by itself; without the return the
    // inserts would still run.
    if (IsSkipped()) return;
    for (const auto& [codigo, descr] : {std::pair{501, "Faturamento federal"}, std::pair{502, "Faturamento estadual"},
                                        std::pair{503, "Faturamento de serviços"}, std::pair{504, "Compras"},
                                        std::pair{505, "Compras para industrialização"}})
      Operacao(codigo, descr);
    // The 10,000 of establishment 2 shows up at once if the establishment filter lets it through.
    // March has billing but no purchases, and February has no rows of 502 or 503.
    const struct {
      int Estab, Mes, Codigo;
      double Valor;
    } totais[] = {{1, 1, 501, 1000}, {1, 1, 502, 800},  {1, 1, 503, 200},  {1, 1, 504, 300},  {1, 1, 505, 100},
                  {1, 2, 501, 2000}, {1, 2, 504, 2500}, {1, 3, 501, 1000}, {2, 1, 501, 10000}};
    for (const auto& t : totais)
      Exec(
          "insert into TOTALCFOP (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOCFOP, TIPOIMPOSTO, "
          "CODIGOOPERACAOFIS, VALORTOTAL) values (1, :e, :i, :f, 0, 0, :c, :v)",
          {t.Estab, EncodeDate(2026, t.Mes, 1), EndOfTheMonth(EncodeDate(2026, t.Mes, 1)), t.Codigo, t.Valor});
    // A rent counted as federal billing and as services; a receipt of code 1501 is no billing of code 501.
    Exec(
        "insert into EFDF100DEMAISDOC (CODIGOEMPRESA, CODIGOESTAB, CHAVEEFDF100, DATALCTOFIS, VALOROPER, "
        "FORMAFATURAMENTO) values (1, 1, 1, '2026-01-10', 50, '501;503'), (1, 1, 2, '2026-01-11', 999, '1501'), "
        "(2, 1, 3, '2026-01-10', 70, '501')");
    // With the next insert this brings February's federal billing to 2000 + 500 + 250 = 2,750.00.
    Exec(
        "insert into EFDUNIDIMOBVENDIDA (CODIGOEMPRESA, CODIGOESTAB, CHAVEEFDUNIDIMOB, COMPRECEB, VLTOTREC, "
        "FORMAFATURAMENTO) values (1, 1, 1, '2026-02-01', 500, '501')");
    Exec(
        "insert into EFDINCORPIMOBRET (CODIGOEMPRESA, CODIGOESTAB, CHAVEEFDINCORPIMOB, DATALCTOFIS, RECRECEBRET, "
        "FORMAFATURAMENTO) values (1, 1, 1, '2026-02-15', 250, '501')");
    // The row with INDOPER 1 counts as a return and is subtracted: March becomes 1000 + 400 - 1600
    // = -200.00, the negative month that the routines have to handle.
    Exec(
        "insert into EFDRETINCORPIMOBI (CODIGOEMPRESA, CODIGOESTAB, CHAVEEFDRETINCORPIMOB, DATALCTOFIS, INDOPER, "
        "RECRECEBRET, FORMAFATURAMENTO) values (1, 1, 1, '2026-03-05', 0, 400, '501'), (1, 1, 2, '2026-03-20', 1, "
        "1600, '501')");
    Exec("insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, TIPOCOTACAO) values (220, 'Dólar', 1)");
    // The dates probe the choice of rate. January takes 5 rather than the older 4, February takes
    // 5.5 dated on its very last day, March has none of its own and falls back on 5.5, and the 9
    // of April must not be used.
    Exec(
        "insert into COTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (220, '2025-12-20', 4), (220, "
        "'2026-01-20', 5), (220, '2026-02-28', 5.5), (220, '2026-04-01', 9)");
  }
  // The defaults go in front, so a value given by a test comes later in the list and prevails over
  // the default of the same name. The range ends on 15 March, yet the whole month is expected,
  // including the return of the 20th.
  std::unique_ptr<ListingRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pCodigoEstab", "1"},
                                   {"pCompetInicial", "01/01/2026"},
                                   {"pCompetFinal", "15/03/2026"},
                                   {"pCodigoMoeda", "220"}});
    return Print("BillingReport", values);
  }
  // Reads section 11, which holds the month lines and the total line alike, so a list has one
  // entry more than the range has months for each company.
  static Lista Linhas(const ListingRun& r) {
    return r.Linhas(11, {"etiTextoMes", "etiTextoAno", "etiValor5", "etiValor6", "etiValor7", "etiValor8"});
  }
};

// Runs the eight print routines, with model 3 repeated for the state and services types. March
// separates the printed amounts from the summed ones: its billing of -200.00 prints as 0,00 but
// still lowers the total to 3.600,00, while the margin model shows the loss as (200,00) with 0,00
// % because the billing is not positive.
TEST_P(BillingReport, EachRoutinePrintsTheMonthsSumsOfItsColumns) {
  const struct {
    const char *Modelo, *Tipo, *Titulo;
    Lista Legendas, Linhas;
  } casos[] = {
      {"1",
       "501",
       "Demonstrativo Mensal do Faturamento",
       {"", "", "FATURADO (R$)", ""},
       {"JANEIRO|2026|||1.050,00|", "FEVEREIRO|2026|||2.750,00|", "MARÇO|2026|||0,00|", "TOTAL||||3.600,00|"}},
      {"2",
       "501",
       "Demonstrativo Mensal do Faturamento Indexado",
       {"", "FATURADO (R$)", "FATURADO (Dólar)", ""},
       {"JANEIRO|2026||1.050,00|210,0000|", "FEVEREIRO|2026||2.750,00|500,0000|", "MARÇO|2026||0,00|0,0000|",
        "TOTAL|||3.600,00|710,0000|"}},
      {"3",
       "502",
       "Demonstrativo Mensal do Faturamento/Compras",
       {"", "FATURADO (R$)", "COMPRAS (R$)", ""},
       {"JANEIRO|2026||800,00|400,00|", "FEVEREIRO|2026||0,00|2.500,00|", "MARÇO|2026||0,00|0,00|",
        "TOTAL|||800,00|2.900,00|"}},
      {"4",
       "501",
       "Demonstrativo Mensal do Faturamento/Compras Indexado",
       {"FATURADO (R$)", "COMPRAS (R$)", "FATURADO (Dólar)", "COMPRAS (Dólar)"},
       {"JANEIRO|2026|1.050,00|400,00|210,0000|80,0000", "FEVEREIRO|2026|2.750,00|2.500,00|500,0000|454,5455",
        "MARÇO|2026|0,00|0,00|0,0000|0,0000", "TOTAL||3.600,00|2.900,00|710,0000|534,5455"}},
      {"5",
       "501",
       "Demonstrativo Mensal do Faturamento / Margem de Lucro",
       {"FATURADO (R$)", "COMPRAS (R$)", "LUCRO BRUTO", "% LUCRO BRUTO"},
       {"JANEIRO|2026|1.050,00|400,00|650,00|61,90 %", "FEVEREIRO|2026|2.750,00|2.500,00|250,00|9,09 %",
        "MARÇO|2026|0,00|0,00|(200,00)|0,00 %", "TOTAL||3.600,00|2.900,00|700,00|19,44 %"}},
      {"1",
       "507",
       "Demonstrativo Mensal do Faturamento",
       {"", "MERCAD/PROD (R$)", "SERVIÇOS (R$)", "FATURADO (R$)"},
       {"JANEIRO|2026||800,00|250,00|1.050,00", "FEVEREIRO|2026||2.750,00|0,00|2.750,00", "MARÇO|2026||0,00|0,00|0,00",
        "TOTAL|||3.350,00|250,00|3.600,00"}},
      {"2",
       "507",
       "Demonstrativo Mensal do Faturamento Indexado",
       {"MERCAD/PROD (R$)", "SERVIÇOS (R$)", "FATURADO (R$)", "FATURADO (Dólar)"},
       {"JANEIRO|2026|800,00|250,0000|1.050,00|210,0000", "FEVEREIRO|2026|2.750,00|0,0000|2.750,00|500,0000",
        "MARÇO|2026|0,00|0,0000|0,00|0,0000", "TOTAL||3.350,00|250,0000|3.600,00|710,0000"}},
      {"3",
       "507",
       "Demonstrativo Mensal do Faturamento/Compras",
       {"MERCAD/PROD (R$)", "SERVIÇOS (R$)", "FATURADO (R$)", "COMPRAS (R$)"},
       {"JANEIRO|2026|800,00|250,00|1.050,00|400,00", "FEVEREIRO|2026|2.750,00|0,00|2.750,00|2.500,00",
        "MARÇO|2026|0,00|0,00|0,00|0,00", "TOTAL||3.350,00|250,00|3.600,00|2.900,00"}},
      {"3",
       "503",
       "Demonstrativo Mensal do Faturamento/Compras",
       {"", "FATURADO (R$)", "COMPRAS (R$)", ""},
       {"JANEIRO|2026||250,00|400,00|", "FEVEREIRO|2026||0,00|2.500,00|", "MARÇO|2026||0,00|0,00|",
        "TOTAL|||250,00|2.900,00|"}},
  };
  for (const auto& c : casos) {
    // Names the model and type in a failure message, since all cases share the same assertions.
    SCOPED_TRACE(String(c.Modelo) + "/" + c.Tipo);
    auto r = Run({{"pModelo", c.Modelo}, {"pTipoFaturamento", c.Tipo}});
    EXPECT_EQ(Linhas(*r), c.Linhas);
    EXPECT_EQ(r->Values(1, "etiTitulo"), Lista{c.Titulo});
    // Section 10 carries the captions, where the currency's name must have replaced its
    // placeholder.
    EXPECT_EQ(r->Linhas(10, {"etiValor1", "etiValor2", "etiValor3", "etiValor4"}),
              Lista{c.Legendas[0] + "|" + c.Legendas[1] + "|" + c.Legendas[2] + "|" + c.Legendas[3]});
  }
}

TEST_P(BillingReport, EstablishmentsCompaniesAndTheWholeRange) {
  // Every establishment, a range over the year end and a month without anything.
  auto r = Run({{"pCodigoEstab", ""}, {"pCompetInicial", "20/12/2025"}, {"pCompetFinal", "02/01/2026"}});
  // January adds both establishments, 1,050.00 and 10,000.00. December has no receipts and still
  // gets its line.
  EXPECT_EQ(Linhas(*r), (Lista{"DEZEMBRO|2025|||0,00|", "JANEIRO|2026|||11.050,00|", "TOTAL||||11.050,00|"}));
  // The end date given was 2 January; the range is widened to the end of that month.
  EXPECT_EQ(r->Values(1, "lblDataFinal"), Lista{"31/01/2026"});
  // Company 2's rows: one set of lines however many establishments it has.
  r = Run({{"pCodigoEmpresa", "1-2"}, {"pCodigoEstab", ""}, {"pCompetFinal", "31/01/2026"}});
  // The 70.00 of company 2 comes from its EFD receipt alone, as it has no assessment totals.
  EXPECT_EQ(Linhas(*r),
            (Lista{"JANEIRO|2026|||11.050,00|", "TOTAL||||11.050,00|", "JANEIRO|2026|||70,00|", "TOTAL||||70,00|"}));
  EXPECT_EQ(r->Progressos(), 2);
  // The two 11s on a page are January and the total, and the second company opens page 2 with its
  // own header sections.
  EXPECT_EQ(r->Paginas(), "P1 9 8 10 11 11 | P2 9 8 10 11 11");
}

// The exceptions cover missing or malformed dates, a start after the end, a type that is no number
// and an establishment list with stray text. The last two cases do not raise: a company without
// rows returns before anything prints, and model 6 has no entry in Escolher, so the run goes
// through without a line.
TEST_P(BillingReport, ARunThatCannotStart) {
  EXPECT_THROW(Run({{"pCompetInicial", ""}}), Exception);
  EXPECT_THROW(Run({{"pCompetFinal", "xx"}}), Exception);
  EXPECT_THROW(Run({{"pCompetInicial", "01/04/2026"}}), Exception);
  EXPECT_THROW(Run({{"pTipoFaturamento", "50x"}}), Exception);
  EXPECT_THROW(Run({{"pCodigoEstab", "1;drop"}}), Exception);
  EXPECT_TRUE(Run({{"pCodigoEmpresa", "9"}})->rec.Sections().empty());
  EXPECT_TRUE(Run({{"pModelo", "6"}})->Sections(11).empty());
}

// Goes from a registered accountant, printed without any warning, to a run asking for both
// signatures with neither person registered, where the two gaps are joined in a single message for
// the company. With no signature asked for, section 12 must not print.
TEST_P(BillingReport, SignaturesAndWhatTheyMiss) {
  Exec(
      "insert into CONTADOR (CODIGOCONT, NOMECONT, INSCRFEDERAL, NUMEROCRC) values (7, 'ANA CONTADORA', "
      "'12345678909', '1SP000001')");
  auto r = Run({{"pAssinCont", "1"}, {"pCodigoCont", "7"}});
  EXPECT_EQ(r->Values(13, "pAssinNome1"), Lista{"ANA CONTADORA"});
  EXPECT_TRUE(r->Mensagens().empty());
  r = Run({{"pAssinCont", "1"}, {"pAssinSocio", "1"}});
  EXPECT_EQ(r->Mensagens(), Lista{"Empresa: 0001 EMPRESA 1 LTDA - Sócio responsável não cadastrado. Contador não "
                                  "cadastrado."});
  EXPECT_TRUE(Run({})->Sections(12).empty());
}

// Model 4 comes before model 2 so that the test sees type 507 both absent and put back, in its
// place after 501.
TEST_P(BillingReport, ThePanelOffersServicesApartOnlyToTheFirstThreeModels) {
  booktest::Painel p("BillingReport");
  auto valores = [&p] {
    Lista out;
    for (const ParamChoice& c : p.rep.GetParams()->Param("pTipoFaturamento")->Choices()) out.push_back(c.Value);
    return out;
  };
  p.Mudar("pModelo", "4");
  EXPECT_EQ(valores(), (Lista{"501", "502", "503"}));
  p.Mudar("pModelo", "2");
  EXPECT_EQ(valores(), (Lista{"501", "507", "502", "503"}));
}

// Every test runs against both databases, so the SQL of the report and of the inserts above must
// be valid in each dialect.
INSTANTIATE_TEST_SUITE_P(Backends, BillingReport, ::testing::Values("sqlite", "pg"));

}  // namespace
