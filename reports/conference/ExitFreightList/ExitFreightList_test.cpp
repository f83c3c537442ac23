// Exit freight list: the exits of the period that carry freight documents, each with its freight documents, their
// count and total; the order asked for; the parameter checks in their order.
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

// Checks the freight list on two database backends with four exits of establishment 1. One exit
// has no freight, one has an unknown municipality and one an unknown party, so both the selection
// and the fallback texts are covered. Run supplies a valid set of parameters, and each test
// changes only what it needs; Recusa returns the message of a refused run.
class ExitFreightList : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181", "110042490114");
    Pessoa(21, "ALFA CONSUMIDOR", "RS", 2, "12345678909");
    // The only exit with a final number of its own, to show a range, and the only one from another
    // state.
    Documento({.Lado = "SAI",
               .Chave = 1,
               .Estab = 1,
               .Pessoa = 21,
               .Data = "2026-01-05",
               .Numero = 123,
               .NumeroFinal = 125,
               .Valor = 1500.0,
               .Uf = "RS",
               .Munic = 2});
    Documento({.Lado = "SAI", .Chave = 2, .Estab = 1, .Pessoa = 20, .Data = "2026-01-10", .Numero = 130});
    // Municipality 9 is the unknown one; series 2 with subseries A tests the joined form 2/A.
    Documento({.Lado = "SAI",
               .Chave = 3,
               .Estab = 1,
               .Pessoa = 20,
               .Data = "2026-01-20",
               .Numero = 131,
               .Serie = "2",
               .SubSerie = "A",
               .Valor = 2000.0,
               .Munic = 9});
    // Party 99 is not created above, so name and registrations have nothing to come from.
    Documento({.Lado = "SAI", .Chave = 4, .Estab = 1, .Pessoa = 99, .Data = "2026-01-25", .Numero = 140});
    // Exit 2 gets a product line like the others, so missing freight is the one reason for its
    // absence from the list.
    for (int64_t k : {1, 2, 3, 4}) Linha("SAI", k, 1, "2026-01-05", 5102, 1, 18, 100, 100, 18);
    // Three freights under one exit test the count and the sum, 10 + 20 + 30 = 60; the second has
    // a series and subseries of its own.
    Frete(1, 1, 1, "2026-01-05", 501, 10);
    Frete(1, 2, 1, "2026-01-05", 502, 20, "3", "B");
    Frete(1, 3, 1, "2026-01-05", 503, 30);
    // A number of seven digits must print in full although the mask has six.
    Frete(3, 1, 1, "2026-01-20", 1234567, 1234.5);
    Frete(4, 1, 1, "2026-01-25", 600, 5);
  }
  std::unique_ptr<ListingRun> Run(Values values) {
    // These valid values come first, so the caller's pairs follow them and are meant to win.
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pCodigoEstab", "1"},
                                   {"pOrdenar", "1"}});
    return Print("ExitFreightList", values);
  }
};

TEST_P(ExitFreightList, ExitsWithTheirFreightCountAndTotal) {
  auto r = Run({});
  // Exit 2 has no freight document; exit 4's party and exit 3's municipality are unknown.
  EXPECT_EQ(r->Linhas(11, {"RChaveLctoFis", "RDataEmissao", "RNumeroNF", "RSerie", "RPessoa", "RMunicipio", "RUF",
                           "RInscrEstadual", "RInscrFederal", "RValor"}),
            (Lista{"1|05/01|000123-000125|1|21 ALFA CONSUMIDOR|Porto Alegre|RS||12345678909|1.500,00",
                   "3|20/01|000131-000131|2/A|20 BETA COMERCIO LTDA|Não identificado|SP|110.042.490.114|"
                   "11222333000181|2.000,00",
                   "4|25/01|000140-000140|1|99 Não identificado|São Paulo|SP|||100,00"}));
  EXPECT_EQ(r->Linhas(14, {"R1", "R4", "R7", "R8", "R9", "R10"}),
            (Lista{"SP|RS|000501|CTE|1|10,00", "SP|RS|000502|CTE|3/B|20,00", "SP|RS|000503|CTE|1|30,00",
                   "SP|RS|1234567|CTE|1|1.234,50", "SP|RS|000600|CTE|1|5,00"}));
  // The count and sum start again for each exit: the single freight of exit 3 gives 1 and
  // 1.234,50, not 4 and 1.294,50.
  EXPECT_EQ(r->Linhas(12, {"RQtdeItens", "lblValorTotal"}), (Lista{"3|60,00", "1|1.234,50", "1|5,00"}));
  // After the headers, each exit gives 11, 13, one 14 per freight, 12 and the blank 10; exit 1
  // therefore has three 14s.
  EXPECT_EQ(r->Paginas(), "P1 8 9 11 13 14 14 14 12 10 11 13 14 12 10 11 13 14 12 10");
  // By party: the exits of party 20 before those of 21 and 99.
  EXPECT_EQ(Run({{"pOrdenar", "2"}})->Values(11, "RChaveLctoFis"), (Lista{"3", "1", "4"}));
  // An establishment without freight prints nothing.
  EXPECT_EQ(Run({{"pCodigoEstab", "2"}})->Paginas(), "");
}

TEST_P(ExitFreightList, ParameterChecksInTheirOrder) {
  // Cases that break two rules at once fix which message comes first: the initial date before the
  // final one, and the period before the order. An impossible day such as 31/02 counts as an
  // invalid date.
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pDataInicial", ""}}, "Data inicial inválida."},
      {{{"pDataInicial", ""}, {"pDataFinal", ""}}, "Data inicial inválida."},
      {{{"pDataFinal", "31/02/2026"}}, "Data final inválida."},
      {{{"pDataFinal", "31/12/2025"}, {"pOrdenar", "0"}}, "Data inicial deve ser inferior a data final."},
      {{{"pOrdenar", "0"}}, "Nenhuma ordem foi definida."},
      {{{"pOrdenar", "x"}}, "Nenhuma ordem foi definida."},
  };
  for (const auto& c : casos) {
    // Names the case in a failure message, since all cases share the same check.
    SCOPED_TRACE(c.Mensagem);
    EXPECT_EQ(conferencetest::Recusa([&] { Run(c.Valores); }), String(c.Mensagem));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExitFreightList, ::testing::Values("sqlite", "pg"));

}  // namespace
