// The GO ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): one line per four-digit CFOP, the values of the separate pages of a period without
// movement, and the ICMS to pay.
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;

class IcmsAssessmentBookGOTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookGOTest()
      : StateBookTest("IcmsAssessmentBookGO", {"GO", "Goiás", "PE", "Pernambuco", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL GOIANIA", "GYN", "101234567", "3.1.1", 17}) {}
};

// "1.102" and a code with its complement are one line "1.102" with the description of 1102; the exits' lines.
TEST_P(IcmsAssessmentBookGOTest, OneLinePerFourDigitCFOP) {
  Entrada(1, "2026-01-10", 1000);
  Entrada(2, "2026-01-12", 500);
  db->Exec("update LCTOFISENTCFOP set CODIGOCFOP = 1102001 where CHAVELCTOFISENT = 2");
  Saida(3, "2026-01-20", 2000);
  auto r = Print(Jan());
  Lista linhas;
  for (const RecordedEvent& s : r->Sections(9))
    linhas.push_back(s.Value("pCodigoCFOP") + "|" + s.Value("pDescrCFOP") + "|" + s.Value("pValorContabil"));
  EXPECT_EQ(linhas, (Lista{"1.102|Compra para comercialização|1.500,00", "***|Total No Estado|1.500,00",
                           "***|Total Geral Entradas|1.500,00", "5.102|Venda de mercadoria|2.000,00",
                           "***|Total No Estado|2.000,00", "***|Total Geral Saídas|2.000,00"}));
}

// A period without movement on separate pages, each with its heading once: the entries' page with "Créditos" and
// "Creditado", the exits' with "Débitos" and "Debitado".
TEST_P(IcmsAssessmentBookGOTest, PagesOfAPeriodWithoutMovement) {
  auto r = Print(Jan({{"pImprimirMovimento", "1"}}));
  Lista paginas;
  for (const RecordedEvent& s : r->Sections(8))
    paginas.push_back(s.Value("pTipoMovimento") + "|" + s.Value("pTipoOp") + "|" + s.Value("pTipoImposto"));
  EXPECT_EQ(paginas, (Lista{"E N T R A D A S|Créditos|Creditado", "S A Í D A S|Débitos|Debitado"}));
  const Lista textos = r->Values(17, "etiTexto");
  EXPECT_EQ(std::count(textos.begin(), textos.end(), "P E R Í O D O    S E M    M O V I M E N T O"), 2);
}

// The ICMS to pay: nothing at all without a debit, not even its heading; otherwise its heading and a row each.
TEST_P(IcmsAssessmentBookGOTest, TheICMSToPay) {
  Saida(1, "2026-01-20", 2000);
  auto r = Print(Jan());
  EXPECT_TRUE(r->Sections(15).empty());
  EXPECT_TRUE(r->Sections(16).empty());
  Debito("2026-01-31", 1, 340);
  Debito("2026-01-31", 2, 10);
  r = Print(Jan());
  EXPECT_EQ(r->Sections(15).size(), 1u);
  EXPECT_EQ(r->Values(16, "pValorDeb"), (Lista{"340,00", "10,00"}));
  EXPECT_EQ(r->Values(16, "pDataVencImp"), (Lista{"31/01/2026", "31/01/2026"}));
}

TEST(IcmsAssessmentBookGOPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookGO");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.0.0.0]");
  EXPECT_EQ(painel.rep.GetParams()->Param("pEstado")->GetAsString(), "GO");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookGOTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
