// Customers and suppliers with movement: the kinds of party asked, each party once in name order with its
// registrations, phone and address, and the suppliers on a page of their own.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Runs the printed listing against a small seeded database and compares what reaches the pages.
// SetUp stores three parties and six documents placed around the edges of January 2026; Run adds
// the common parameters and prints. The tests then read the recorded sections: which blocks
// appear, the parties in them, their formatted details and the page breaks. The seeded rows are
// shared by the expected lists below, so a change to one moves several of them.
class CustomerSupplierMovement : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so it is tested here before
    // anything touches the database.
    if (IsSkipped()) return;
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
        "CONTRIBUINTE, SIGLAESTADO, CODIGOMUNIC, NUMEROFONE, LOGRADPESSOA, ENDERECOPESSOA, NUMENDERPESSOA, "
        "BAIRROENDERPESSOA) values (20, 'BETA COMERCIO LTDA', 2, '11222333000181', '111222333444', '0', '1', 'SP', 1, "
        "'3333-4444', 'Rua', 'das Flores', '10', 'Centro')");
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
        "CONTRIBUINTE, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE, LOGRADPESSOA, ENDERECOPESSOA, NUMENDERPESSOA, "
        "COMPLENDERPESSOA, BAIRROENDERPESSOA) values (21, 'ALFA CONSUMIDOR', 1, '12345678909', 'ISENTO', '0', '0', "
        "'RS', 2, '51', '99876-5432', 'Avenida', 'Ipiranga', '2000', 'ap 3', 'Partenon')");
    // This party has no municipality, phone or street, which makes it the case for a row with its
    // optional columns null.
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
        "SIGLAESTADO) values (22, 'GAMA INDUSTRIA SA', 2, '99888777000166', '0', '1', 'SP')");
    int chave = 0;
    // The dates test both ends of the period: 31 January and 1 January count, 1 February does not.
    // That leaves 21 and 20 as customers and 22 and 20 as suppliers, with party 20 on both sides
    // and twice among the exits.
    for (const auto& [lado, pessoa, data] : {std::tuple{"SAI", 20, "2026-01-05"}, std::tuple{"SAI", 20, "2026-01-20"},
                                             std::tuple{"SAI", 21, "2026-01-31"}, std::tuple{"SAI", 22, "2026-02-01"},
                                             std::tuple{"ENT", 22, "2026-01-01"}, std::tuple{"ENT", 20, "2026-01-09"}})
      Exec(String("insert into LCTOFIS") + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
               ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF, ESPECIENF, VALORCONTABIL, "
               "CANCELADA" +
               (String(lado) == "SAI" ? ", CONTRIBUINTE" : "") +
               ") values (1, :k, 1, :p, 'SP', :d, "
               ":n, 'NF', 10, '0'" +
               (String(lado) == "SAI" ? ", '1'" : "") + ")",
           {++chave, pessoa, data, chave});
  }
  std::unique_ptr<ListingRun> Run(Values values, bool continuo = false) {
    // The defaults go in front, so a value given by a test comes later in the list; the reversed
    // period below relies on the later one prevailing.
    values.insert(
        values.begin(),
        {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
    return Print("CustomerSupplierMovement", values, "", 0, continuo);
  }
};

TEST_P(CustomerSupplierMovement, TheKindsAskedEachPartyOnceInNameOrder) {
  // An empty kind gives the same result as "1", both blocks; an unknown one such as "7" prints
  // nothing at all. In Paginas each page lists its section numbers in print order, with one 9 per
  // party.
  const struct {
    const char* Tipo;
    Lista Titulos, Nomes;
    const char* Paginas;
  } casos[] = {
      {"1",
       {"CLIENTES", "FORNECEDORES"},
       {"ALFA CONSUMIDOR", "BETA COMERCIO LTDA", "BETA COMERCIO LTDA", "GAMA INDUSTRIA SA"},
       "P1 8 11 14 13 9 9 | P2 8 11 14 13 9 9"},
      {"",
       {"CLIENTES", "FORNECEDORES"},
       {"ALFA CONSUMIDOR", "BETA COMERCIO LTDA", "BETA COMERCIO LTDA", "GAMA INDUSTRIA SA"},
       "P1 8 11 14 13 9 9 | P2 8 11 14 13 9 9"},
      {"2", {"CLIENTES"}, {"ALFA CONSUMIDOR", "BETA COMERCIO LTDA"}, "P1 8 11 14 13 9 9"},
      {"3", {"FORNECEDORES"}, {"BETA COMERCIO LTDA", "GAMA INDUSTRIA SA"}, "P1 8 11 14 13 9 9"},
      {"7", {}, {}, ""},
  };
  for (const auto& c : casos) {
    auto r = Run({{"pTipoPessoas", c.Tipo}});
    SCOPED_TRACE(c.Tipo);
    EXPECT_EQ(r->Values(11, "RSubTitulo"), c.Titulos);
    EXPECT_EQ(r->Values(9, "R1"), c.Nomes);
    EXPECT_EQ(r->Paginas(), c.Paginas);
    // One column heading is expected for each block heading, so none for kind "7".
    EXPECT_EQ(r->Values(14, "C1"), Lista(c.Titulos.size(), "Razão Social"));
  }
}

TEST_P(CustomerSupplierMovement, RegistrationsPhoneAndAddress) {
  auto r = Run({{"pTipoPessoas", "2"}, {"pDetalhar", "1"}});
  EXPECT_EQ(r->Linhas(9, {"R1", "R2", "R3", "R4"}),
            (Lista{"ALFA CONSUMIDOR|123.456.789-09|ISENTO|(51) 99876-5432",
                   "BETA COMERCIO LTDA|11.222.333/0001-81|111.222.333.444|3333-4444"}));
  // An empty complement still leaves its blank, hence "10 ," in the second address.
  EXPECT_EQ(r->Values(10, "lblEndereco"), (Lista{"Avenida Ipiranga 2000 ap 3, Partenon, Porto Alegre/RS",
                                                 "Rua das Flores 10 , Centro, São Paulo/SP"}));
  // With details on, section 15 joins the headings and a section 10 follows each party's section
  // 9.
  EXPECT_EQ(r->Paginas(), "P1 8 11 14 15 13 9 10 9 10");
  // A party without a municipality is listed all the same.
  EXPECT_EQ(Run({{"pTipoPessoas", "3"}, {"pDetalhar", "1"}})->Values(10, "lblEndereco")[1], "   , , /SP");
}

TEST_P(CustomerSupplierMovement, SuppliersStartAPageEvenInContinuousPrint) {
  EXPECT_EQ(Run({}, true)->Paginas(), "P1 8 11 14 13 9 9 | P2 8 11 14 13 9 9");
  EXPECT_THROW(Run({{"pDataInicial", "01/02/2026"}}), Exception);
  // With no rows to print, the reversed period raises nothing.
  EXPECT_TRUE(Run({{"pCodigoEmpresa", "9"}, {"pDataInicial", "01/02/2026"}})->rec.Sections().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, CustomerSupplierMovement, ::testing::Values("sqlite", "pg"));

}  // namespace
