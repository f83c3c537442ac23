// The RJ DECLAN-IPM: the base year before the date's, quadro A's texts, subtitle rows (TipoRegistro 0) of quadros B to
// D, quadros E and F from the base year's exits, and a page end between two companies' branches of the same code.
#include <gtest/gtest.h>

#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class DeclanIpmStatementRJ : public declaracaotest::DeclarationTest {
 protected:
  DeclanIpmStatementRJ() : DeclarationTest("DeclanIpmStatementRJ") {}

  // The rest needs an open database, so it is left out when the base SetUp has skipped the test.
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    // Companies 1 and 2 both get an establishment with code 20, but only company 1 has totals.
    // Operation 58621 has two rows to be added up, and 58631 has a row of 999 in 2025 that must
    // stay out of base year 2026. Operations 58620 and 58630 are the ones expected as subtitles.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RJ', 'Rio de Janeiro', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('RJ', 3304557, 'Rio de Janeiro'),
  ('RJ', 3303302, 'Niterói');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 20, 'FILIAL RIO', 'Rio', 2, '61432198002000', '12345678', '2020-01-01', '2100-12-31', 'RJ', 3304557),
  (2, 20, 'FILIAL NITEROI', 'Niterói', 2, '83571246002000', '87654321', '2020-01-01', '2100-12-31', 'RJ', 3303302);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO,
  CODIGOMUNIC) values (30, 'CLIENTE NITEROI', 2, '30303030000130', '0', '1', 'RJ', 3303302);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values
  (58600, 'Tipo de declaração', null), (58620, 'Entradas', '0'), (58621, 'Entradas do estado', null),
  (58630, 'Saídas', '0'), (58631, 'Saídas para o estado', null), (58701, 'Outras exclusões', null);
insert into TOTALICMSRJ (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 20, '2026-12-01', 0, 58600, 'Original', 0), (1, 20, '2026-01-01', 0, 58620, null, 0),
  (1, 20, '2026-01-01', 0, 58621, null, 100), (1, 20, '2026-06-01', 0, 58621, null, 50),
  (1, 20, '2026-01-01', 0, 58630, null, 0), (1, 20, '2026-01-01', 0, 58631, null, 70),
  (1, 20, '2025-01-01', 0, 58631, null, 999), (1, 20, '2026-01-01', 0, 58701, null, 5);
)");
    // A single exit note of 300 in February 2026 to a customer in Niterói, which gives quadro E
    // its municipality and quadro F its month.
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, 1, 20, 30, 'RJ', :a, 1, 'NF', '1', "
        "300, '0')",
        {EncodeDate(2026, 2, 10)});
    // The tax detail of that note, tied to it by company and CHAVELCTOFISSAI 1, with the same date
    // and amount.
    Exec(
        "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
        "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
        "VALOREXVALORADICIONAL) values (1, 1, 5102, 1, 18, 20, :a, 300, 300, 54, 0, 0, 0)",
        {EncodeDate(2026, 2, 10)});
  }
};

TEST_P(DeclanIpmStatementRJ, QuadrosOfTheBaseYear) {
  // The date is in 2027, so the 2026 rows are those of the base year. No company is passed, so
  // both establishments with code 20 are printed.
  auto r = Print({{"pDataInicial", "01/01/2027"}, {"pCodigoEstab", "20"}});
  EXPECT_EQ(r->Linhas(9, {"lblAnoBase9"}), (Lista{"2026"}));
  // Entradas do estado is 100 + 50 = 150,00, and Saídas para o estado stays at 70,00 without the
  // 999 of 2025. The first line comes from quadro A and shows its text unformatted.
  EXPECT_EQ(r->Linhas(12, {"pDescricao_12", "pValor_12"}),
            (Lista{"Tipo de declaração|Original", "Entradas do estado|150,00", "Saídas para o estado|70,00",
                   "Outras exclusões|5,00"}));
  EXPECT_EQ(r->Linhas(15, {"pSubTitulo"}), (Lista{"Entradas", "Saídas"}));
  EXPECT_EQ(r->Linhas(13, {"pMunicipio", "pValor_13"}), (Lista{"Niterói|300,00"}));
  const Lista f = r->Linhas(14, {"pMes_14", "pReceitaEstab_14", "pReceitaEmp_14"});
  // An assertion that stops the test, because f[1] below needs the rows to exist. That element is
  // February of the first establishment.
  ASSERT_EQ(f.size(), 24u);  // twelve months per establishment
  EXPECT_EQ(f[1], "Fevereiro|300,00|300,00");
  EXPECT_EQ(r->Linhas(16, {"pMes_16", "pReceitaEstab_16"})[0], "Total|300,00");
  // Six quadros for two establishments make twelve titles, so those of company 2 are printed even
  // where it has no rows.
  EXPECT_EQ(r->Linhas(11, {"pTitulo"}).size(), 12u);
}

// The establishment code is 20 in both rows, so comparing it alone would see no change; the page
// end has to come from the company.
TEST_P(DeclanIpmStatementRJ, PageEndBetweenCompaniesOfTheSameEstablishmentCode) {
  auto r = Print({{"pDataInicial", "01/01/2027"}, {"pCodigoEstab", "20"}});
  int paginas = 0;
  for (const String& s : r->Trilha()) paginas += s == "P";
  EXPECT_EQ(paginas, 2);
  const Lista t = r->Trilha();
  // The second establishment's quadro A title opens its page.
  auto segunda = std::find(t.begin() + 1, t.end(), "P");
  ASSERT_NE(segunda, t.end());
  // The new page must open with section 1, the one after which the header is drawn.
  EXPECT_EQ(*(segunda + 1), "1");
}

INSTANTIATE_TEST_SUITE_P(Backends, DeclanIpmStatementRJ, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

// Uses the demo data, so the test below checks mostly for the presence of figures and not for
// exact amounts.
class DeclanIpmStatementRJDemo : public declaracaotest::DemoTest {
 protected:
  DeclanIpmStatementRJDemo() : DemoTest("DeclanIpmStatementRJ") {}
};

TEST_P(DeclanIpmStatementRJDemo, RioBaseYear2026) {
  auto r = Print({{"pDataInicial", "01/01/2027"}, {"pCodigoEmpresa", "2"}, {"pCodigoEstab", "8"}});
  // The demo has subtitles in all of quadros B, C and D, in the order in which they are printed.
  EXPECT_EQ(r->Linhas(15, {"pSubTitulo"}), (Lista{"Entradas", "Saídas", "Mercadorias", "Ajustes"}));
  EXPECT_FALSE(r->Linhas(13, {"pMunicipio"}).empty());
  // Sections 16 are the rows of quadro F with TipoRegistro 0; the first must show revenue other
  // than zero.
  EXPECT_NE(r->Linhas(16, {"pReceitaEstab_16"})[0], "0,00");
}

INSTANTIATE_TEST_SUITE_P(Backends, DeclanIpmStatementRJDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
