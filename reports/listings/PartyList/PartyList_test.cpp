// The party list: which parties print for each kind asked, the state registration rule ("ISENTO", the rural
// producer's), the postal code and phones of every length, and the three models.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Prints the party list from seven seeded parties and checks what the report recorded. SetUp
// writes the rows, Run prints with the parameters a test gives, and the tests compare field texts,
// the order of sections and the number of progress steps. The expected lists follow the order of
// the seed rows, so a row added or moved here can change several tests at once.
class PartyList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    // A nullptr stands for a database null. The rural mark "X" is neither "0" nor "1", which makes
    // the registration rule return an empty text.
    const struct {
      const char *Nome, *Tipo, *Rural, *Prod, *IE, *Cep, *Ddd, *Fone;
    } pessoas[] = {
        {"A PRODUTOR", "1", "1", "1234567890", "111", "01310100", "11", "1234567"},
        {"B SEM INSCRICAO", "1", "0", nullptr, "", "01310-100", nullptr, "12345678"},
        {"C MARCA DESCONHECIDA", "1", "X", "999", "222", nullptr, "051", "912345678"},
        {"D ISENTA", "2", "0", nullptr, "ISENTO", "013", "11", "1112345678"},
        {"E ZEROS", "2", "0", nullptr, "00.000-0", nullptr, "11", "11912345678"},
        {"F PAULISTA", "2", "0", nullptr, "111222333444", nullptr, "11", "1234-5678"},
        {"G EXTERIOR", "5", "1", "555", "123", nullptr, nullptr, nullptr},
    };
    // Incremented before use, so the parties get codes 1 to 7 in array order.
    int codigo = 0;
    for (const auto& p : pessoas) {
      auto v = [](const char* s) { return s ? Variant(s) : Variant::MakeNull(); };
      Exec(
          "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, INSCRPROD, INSCRESTAD, "
          "CEPENDERPESSOA, DDDFONE, NUMEROFONE, CONTRIBUINTE, SIGLAESTADO) values (:c, :n, :t, :r, :p, :ie, :cep, :d, "
          ":f, '1', 'SP')",
          {++codigo, p.Nome, p.Tipo, p.Rural, v(p.Prod), v(p.IE), v(p.Cep), v(p.Ddd), v(p.Fone)});
    }
  }
  std::unique_ptr<ListingRun> Run(Values values) { return Print("PartyList", values); }
};

TEST_P(PartyList, StateRegistrationPostalCodeAndPhone) {
  // Kind 3 lets every party through, whatever its own registration kind.
  auto r = Run({{"pTipoPessoa", "3"}});
  EXPECT_EQ(r->Linhas(10, {"lblNomePessoa", "pInscrEstadual"}),
            (Lista{"A PRODUTOR|1234567890", "B SEM INSCRICAO|ISENTO", "C MARCA DESCONHECIDA|", "D ISENTA|ISENTO",
                   "E ZEROS|ISENTO",
                   // Twelve digits are a registration, not a number too large to read.
                   "F PAULISTA|111222333444", "G EXTERIOR|"}));
  // Every digit of a long number stays; the area code keeps its own parentheses.
  EXPECT_EQ(r->Linhas(11, {"Step_1.CependerPessoa", "Telefone"}),
            (Lista{"01.310-100|(11) 123-4567", "01.310-100| 1234-5678", "|(051) 91234-5678", "01.3-|(11) 111234-5678",
                   "|(11) 1191234-5678", "|(11) 1234-5678", "| "}));
  // Sections 8 and 9 print once, then 10 and 11 for each of the seven parties.
  EXPECT_EQ(r->Paginas(), "P1 8 9 10 11 10 11 10 11 10 11 10 11 10 11 10 11");
}

// Kind 5 takes G by its own registration kind and A by its rural mark, although A is of kind 1.
// Kind 4 and an empty kind match no row.
TEST_P(PartyList, TheKindAskedChoosesTheParties) {
  const struct {
    const char* Tipo;
    Lista Nomes;
  } casos[] = {
      {"1", {"A PRODUTOR", "B SEM INSCRICAO", "C MARCA DESCONHECIDA"}},
      {"2", {"D ISENTA", "E ZEROS", "F PAULISTA"}},
      {"5", {"A PRODUTOR", "G EXTERIOR"}},
      {"4", {}},
      {"", {}},
  };
  for (const auto& c : casos) {
    auto r = Run({{"pTipoPessoa", c.Tipo}});
    EXPECT_EQ(r->Values(10, "lblNomePessoa"), c.Nomes) << c.Tipo;
    // Skipped parties leave no progress step.
    EXPECT_EQ(r->Progressos(), static_cast<int>(c.Nomes.size())) << c.Tipo;
  }
}

TEST_P(PartyList, ModelsAndBlankLines) {
  // Model 2 leaves out sections 8 and 11; the blank line, section 12, follows each party.
  EXPECT_EQ(Run({{"pTipoPessoa", "2"}, {"pTipoRel", "2"}, {"pPularLinha", "1"}})->Paginas(), "P1 9 10 12 10 12 10 12");
  // Model 3 differs from model 1 only in leaving out section 8.
  EXPECT_EQ(Run({{"pTipoPessoa", "5"}, {"pTipoRel", "3"}})->Paginas(), "P1 9 10 11 10 11");
  EXPECT_THROW(Run({{"pTipoRel", "um"}}), Exception);
  // No party has code 99, and an empty data set returns before the first section.
  EXPECT_TRUE(Run({{"pCodigoPessoa", "99"}})->rec.Sections().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PartyList, ::testing::Values("sqlite", "pg"));

}  // namespace
