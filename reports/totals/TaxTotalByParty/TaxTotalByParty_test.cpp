// The totals by party: the party captions with their registrations (a producer's own, a natural person's CPF), the
// producers only, the registrations on a line of their own, grouping 3 by federal registration (two parties on one
// CNPJ under one line, a party without registration opening its own), and the panel.
#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class TaxTotalByParty : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    // 20 and 21 share a CNPJ; 22 a natural person; 23 a producer; 24 without registration.
    Parte(20, "BETA COMERCIO LTDA", 2, "11222333000181", "0", "123456789", "");
    Parte(21, "ALFA FILIAL LTDA", 2, "11222333000181", "0", "", "");
    Parte(22, "CARLOS SOUZA", 1, "12345678909", "0", "", "");
    Parte(23, "DIRCEU PRODUTOR", 1, "98765432100", "1", "", "7654321");
    Parte(24, "ELIAS SEM DOC", 1, "", "0", "", "");
    Documento("ENT", 1, 23, "2026-01-05", 101, {{1102, 1, 12, 1000, 1000, 120}});
    Documento("ENT", 1, 22, "2026-01-06", 102, {{1102, 1, 12, 100, 100, 12}});
    Documento("SAI", 1, 20, "2026-01-10", 201, {{5102, 1, 17, 300, 300, 51}});
    Documento("SAI", 1, 21, "2026-01-11", 202, {{5102, 1, 17, 200, 200, 34}});
    Documento("SAI", 1, 24, "2026-01-12", 203, {{5102, 1, 17, 50, 50, 8.5}});
  }
  void Parte(int codigo, const char* nome, int tipo, const char* inscr, const char* produtor, const char* estadual,
             const char* inscrProd) {
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, INSCRESTAD, INSCRPROD, "
        "CONTRIBUINTE, SIGLAESTADO) values (:c, :n, :t, :i, :p, :e, :r, '1', 'SP')",
        {codigo, nome, tipo, inscr, produtor, estadual, inscrProd});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pCodigoEstab", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pTipoImposto", "1"},
                                   {"pTipoMovimento", "1;2"}});
    return Imprimir("TaxTotalByParty", values);
  }
};

// The group line with the registrations (CPF, CNPJ, a producer's own), the total with the name only.
TEST_P(TaxTotalByParty, PartyCaptionsWithTheirRegistrations) {
  auto r = Run({{"pModelo", "1"}, {"pTipoMovimento", "1"}});
  EXPECT_EQ(
      r->Values(8, "etiQuebra"),
      (Lista{"- Entradas", "", "Pessoa: 22  CARLOS SOUZA - Inscr. Federal: 123.456.789-09 - Inscr. Estadual: ", "",
             "Pessoa: 23  DIRCEU PRODUTOR - Inscr. Federal: 987.654.321-00 - Inscr. Produtor: " +
                 Xorbfuncoes_u::FormatarInscricaoEstadual("7654321"),
             ""}));
  EXPECT_EQ(r->Values(10, "etiTotal")[0], "Total Pessoa: 22  CARLOS SOUZA");
  // Exits on their own pages: "Cliente: "; producers only: "Produtor: " whatever the movement.
  EXPECT_EQ(Run({{"pModelo", "1"}, {"pTipoMovimento", "2"}, {"pQuebraPorMovimento", "1"}})->Values(10, "etiTotal")[0],
            "Total Cliente: 20  BETA COMERCIO LTDA");
  auto produtor = Run({{"pModelo", "1"}, {"pListarAgropecuario", "1"}});
  EXPECT_EQ(produtor->Values(9, "RNumeroNF"), Lista{"101"});
  EXPECT_EQ(produtor->Values(10, "etiTotal")[0], "Total Produtor: 23  DIRCEU PRODUTOR");
  // The party column is the group: it never shows.
  EXPECT_EQ(r->Values(12, "etiPessoa"), Lista{""});
}

// Totals only by establishment with the registrations on their own line: the amounts line under it has no caption,
// and the first column is titled with the party.
TEST_P(TaxTotalByParty, RegistrationsOnALineOfTheirOwn) {
  auto r = Run({{"pModelo", "2"}, {"pListarInfAdicional", "1"}, {"pQuebraPorMovimento", "1"}, {"pTipoMovimento", "1"}});
  EXPECT_EQ(r->rec.Linhas(),
            (Lista{"Q30 Fornecedor: 22  CARLOS SOUZA - Inscr. Federal: 123.456.789-09 - Inscr. Estadual: ",
                   "T30 |100,00|100,00|12,00|0,00|0,00",
                   "Q30 Fornecedor: 23  DIRCEU PRODUTOR - Inscr. Federal: 987.654.321-00 - Inscr. Produtor: " +
                       Xorbfuncoes_u::FormatarInscricaoEstadual("7654321"),
                   "T30 |1.000,00|1.000,00|120,00|0,00|0,00", "Q30 ",
                   "T30 Total do Período de 01/01/2026 a 31/01/2026|1.100,00|1.100,00|132,00|0,00|0,00", "--"}));
  EXPECT_EQ(r->Values(12, "etiNrLcto"), Lista{"Fornecedor"});
  booktest::Painel p("TaxTotalByParty");
  p.Mudar("pModelo", "2");
  EXPECT_TRUE(p.Habilitado("pListarInfAdicional"));
  p.Mudar("pModelo", "1");
  EXPECT_FALSE(p.Habilitado("pListarInfAdicional"));
}

// Grouping 3: a party without registration opens its own group; two parties of one CNPJ under one line, each with
// its total captioned with the first one's name.
TEST_P(TaxTotalByParty, PartiesByFederalRegistration) {
  const String cnpj = "11222333000181";
  auto r = Run({{"pModelo", "1"}, {"pQuebra", "3"}, {"pTipoMovimento", "2"}});
  EXPECT_EQ(
      r->rec.Linhas(),
      (Lista{"Q30 - Saídas", "Q30 ", "Q30 Pessoa:   ELIAS SEM DOC", "D 5",
             "T30 Total Pessoa:   ELIAS SEM DOC|50,00|50,00|8,50|0,00|0,00", "Q30 ",
             "Q30 Pessoa: " + cnpj + "  BETA COMERCIO LTDA", "D 3",
             "T30 Total Pessoa: " + cnpj + "  BETA COMERCIO LTDA|300,00|300,00|51,00|0,00|0,00", "Q30 ", "D 4",
             "T30 Total Pessoa: " + cnpj + "  BETA COMERCIO LTDA|200,00|200,00|34,00|0,00|0,00", "Q30 ",
             "T30 Total de Saídas do Período de 01/01/2026 a 31/01/2026|550,00|550,00|93,50|0,00|0,00", "Q30 ", "--"}));
  // Totals only with several establishments: a line per party captioned with its registration and name.
  auto t = Run({{"pModelo", "2"}, {"pQuebra", "3"}, {"pCodigoEstab", ""}, {"pTipoMovimento", "2"}});
  EXPECT_EQ(t->Values(10, "etiTotal"),
            (Lista{" - ELIAS SEM DOC", cnpj + " - BETA COMERCIO LTDA", cnpj + " - ALFA FILIAL LTDA",
                   "Total das Saídas do Período de 01/01/2026 a 31/01/2026"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, TaxTotalByParty, ::testing::Values("sqlite", "pg"));

}  // namespace
