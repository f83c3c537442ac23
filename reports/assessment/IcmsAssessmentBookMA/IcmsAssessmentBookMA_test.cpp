// The MA ICMS assessment book on a small fixture database (SQLite, and PostgreSQL when FISREP_TEST_PG is set): what
// it does otherwise than the MT book of the same family: its CFOP codes read as text, no set-up check, no other
// operations under the quadro lines, and its own key of the state debits.
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;

class IcmsAssessmentBookMATest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookMATest()
      : StateBookTest("IcmsAssessmentBookMA", {"MA", "Maranhão", "PI", "Piauí", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL SAO LUIS", "SLZ", "1234567890", "3.1.1", 22}) {}
};

TEST_P(IcmsAssessmentBookMATest, PrintsWithoutSetUpCheckOrOtherOperations) {
  Operacoes({{23200, "Por saídas com débito do imposto", nullptr}, {23290, "Saldo devedor", nullptr}});
  Total(1, 0, 23200, 800);
  Total(1, 0, 23290, 800);
  // Other operations of MT's table under an MA item: not the MA book's.
  OutraOperacao("OUTRAOPERACAOICMSMT", 23200, "2026-01-10", 1, 45, "Não é do livro");
  TotalCFOP("2026-01-01", "2026-01-31", 5102, 560, 800);
  DebitoEstadual("2026-01-31", 1, 1, 1, "FI-ICMSMAFIEF", 800, "2026-02-15");
  DebitoEstadual("2026-01-31", 2, 1, 1, "FI-ICMSMTFIEF", 99, "2026-02-15");
  auto r = Print(booktest::Jan());
  EXPECT_EQ(r->Bandas(), (Lista{"5102|Venda de mercadoria|3.1.1|800,00|0,00|0,00",
                                "***|Total No Estado||800,00|0,00|0,00", "***|Total Geral Saídas||800,00|0,00|0,00"}));
  EXPECT_EQ(r->Quadros(), (Lista{"10:DÉBITO DO IMPOSTO", "Descrição||Valor", "Por saídas com débito do imposto||800,00",
                                 "10:APURAÇÃO DOS SALDOS", "Descrição||Valor", "Saldo devedor|800,00|"}));
  EXPECT_EQ(r->Values(20, "etiDebitosValorLinha"), Lista{"800,00"});
}

TEST(IcmsAssessmentBookMAPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookMA");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.96.0]");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookMATest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
