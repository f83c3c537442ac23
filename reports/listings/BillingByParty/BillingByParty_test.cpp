// The customers ranked by billing: the first N of company 1's customers in January (ties and a customer missing
// from the register among them), the total, a company without billing, and the refusals.
#include "reports/listings/common/testing/BillingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Ranks a handful of January documents of company 1 and checks which customers are printed, in
// what order and with what total. SetUp creates sales that include a tie, an unregistered party
// and documents that must be left out. Run supplies default parameters that a test can override,
// and Linhas reduces the ranking section to name, registration and amount. The remaining tests
// cover refusals, the logo, the signatures and the parameter panel.
class BillingByParty : public listingtest::BillingTest {
 protected:
  void SetUp() override {
    BillingTest::SetUp();
    if (IsSkipped()) return;
    // 22 and 23 tie at 500; 99 is no registered party; 26 buys in February.
    for (const auto& [pessoa, valor, estab] :
         {std::tuple{20, 300.0, 1}, std::tuple{21, 1200.0, 1}, std::tuple{22, 500.0, 2}, std::tuple{23, 400.0, 1},
          std::tuple{23, 100.0, 1}, std::tuple{99, 800.0, 1}, std::tuple{24, 50.0, 1}})
      Documento("SAI", 1, estab, pessoa, "2026-01-10", 5102, valor);
    // These two would lead the ranking if counted: 9000 falls outside the period and 7000 is a
    // purchase, not a sale.
    Documento("SAI", 1, 1, 26, "2026-02-10", 5102, 9000);
    Documento("ENT", 1, 1, 25, "2026-01-10", 1102, 7000);
  }
  std::unique_ptr<ListingRun> Run(Values values) {
    // The defaults go in front, so a value given by the test comes later and wins.
    values.insert(values.begin(), {{"pCodigoEmpresa", "1-2"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pNumMaxPessoa", "3"}});
    return Print("BillingByParty", values);
  }
  static Lista Linhas(const ListingRun& r) { return r.Linhas(9, {"RNome", "RInscrFederal", "RValor"}); }
};

TEST_P(BillingByParty, TheFirstOfTheRankingAndTheirTotal) {
  // The full order is 21 with 1200, 99 with 800, 22 and 23 with 500 (23 from 400 + 100), 20 with
  // 300 and 24 with 50. With N = 3 party 99 uses up a place but prints no line and stays out of
  // the total: 1200 + 500 = 1700. N = 5 adds 500 and 300 for 2500, and N = 20 adds 50 for 2550.
  // The tie must keep 22 ahead of 23.
  const struct {
    const char* N;
    Lista Linhas;
  } casos[] = {
      // The missing party counts towards N.
      {"3",
       {"BRUNO SILVA|123.456.789-09|1.200,00", "CASA DAS FERRAGENS LTDA|99.888.777/0001-66|500,00", " | | ",
        "*** Total do Faturamento| |1.700,00"}},
      {"5",
       {"BRUNO SILVA|123.456.789-09|1.200,00", "CASA DAS FERRAGENS LTDA|99.888.777/0001-66|500,00",
        "DELTA SA|11.444.777/0001-61|500,00", "ALFA COMERCIO LTDA|11.222.333/0001-81|300,00", " | | ",
        "*** Total do Faturamento| |2.500,00"}},
      {"20",
       {"BRUNO SILVA|123.456.789-09|1.200,00", "CASA DAS FERRAGENS LTDA|99.888.777/0001-66|500,00",
        "DELTA SA|11.444.777/0001-61|500,00", "ALFA COMERCIO LTDA|11.222.333/0001-81|300,00",
        "EVA SOUZA|987.654.321-00|50,00", " | | ", "*** Total do Faturamento| |2.550,00"}},
  };
  for (const auto& c : casos) {
    auto r = Run({{"pNumMaxPessoa", c.N}});
    EXPECT_EQ(Linhas(*r), c.Linhas) << c.N;
    // Company 2 billed nothing: no line, no progress.
    EXPECT_EQ(r->Progressos(), 1);
    EXPECT_EQ(r->Values(8, "RTipoPessoa"), Lista{"Clientes"});
  }
  // Party 22 has the only sale of establishment 2, so it moves to the first place.
  EXPECT_EQ(Linhas(*Run({{"pCodigoEstab", "2"}}))[0], "CASA DAS FERRAGENS LTDA|99.888.777/0001-66|500,00");
}

TEST_P(BillingByParty, RefusalsAndTheLogo) {
  // Zero, negative, empty and non-numeric limits all get the same message.
  for (const char* n : {"0", "-2", "", "x"}) {
    try {
      Run({{"pNumMaxPessoa", n}});
      ADD_FAILURE() << n;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Informe o número máximo de pessoa.");
    }
  }
  // The period still ends on 31/01/2026, so this start makes it reversed.
  EXPECT_THROW(Run({{"pDataInicial", "01/02/2026"}}), Exception);
  EXPECT_THROW(Run({{"pTipoFaturamento", "501 or 1=1"}}), Exception);
  auto r = Run({{"pIncluirLogo", "1"}});
  EXPECT_TRUE(r->rep.LabelByName("etiLogotipo")->Visible());
  EXPECT_EQ(r->rep.LabelByName("etiNomeEmpresa")->Left(), 126);
  EXPECT_EQ(r->rep.LabelByName("etiInscrFed")->Width(), 420);
}

TEST_P(BillingByParty, SignaturesCloseTheCompany) {
  Exec("insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, INSCRFEDERAL) values (1, 1, 'JOSE SOCIO', null)");
  // The signing partner is found through this company setting, which points at the SOCIO row
  // above.
  Exec("insert into CFGEMPRESAGEM (CODIGOEMPRESA, SOCIORESPCNPJ) values (1, 1)");
  // Accountant 5 is not registered. That must give a message and still print the partner's
  // signature.
  auto r = Run({{"pAssinSocio", "1"}, {"pAssinCont", "1"}, {"pCodigoCont", "5"}});
  EXPECT_EQ(r->Values(11, "pAssinNome1"), Lista{"JOSE SOCIO"});
  EXPECT_EQ(r->Mensagens(), Lista{"Empresa: 0001 EMPRESA 1 LTDA - Contador não cadastrado."});
  EXPECT_TRUE(Run({})->Sections(10).empty());
  // The accountant code can be edited only while the accountant's signature is asked for.
  booktest::Painel p("BillingByParty");
  p.Mudar("pAssinCont", "1");
  EXPECT_TRUE(p.Habilitado("pCodigoCont"));
  p.Mudar("pAssinCont", "0");
  EXPECT_FALSE(p.Habilitado("pCodigoCont"));
}

INSTANTIATE_TEST_SUITE_P(Backends, BillingByParty, ::testing::Values("sqlite", "pg"));

}  // namespace
