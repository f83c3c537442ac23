// The ES ICMS assessment book on a small fixture database (SQLite, and PostgreSQL when FISREP_TEST_PG is set): its
// movement lines without descriptions and their "SUB TOTAIS" block, how it announces a side without movement, its
// quadros titled by code ranges with the other operations under their lines, and the module's ICMS to pay.
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;

class IcmsAssessmentBookESTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookESTest()
      : StateBookTest("IcmsAssessmentBookES", {"ES", "Espírito Santo", "BA", "Bahia", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL VITORIA", "VIX", "1234567890", "3.1.1", 17}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{47005, "Outros débitos", nullptr},
               {47010, "Estornos de créditos", nullptr},
               {47035, "Outros créditos", nullptr},
               {47060, "(=) Subtotal dos créditos", nullptr},
               {47065, "Créditos recebidos por transferência", nullptr},
               {47078, "(=) Saldo devedor", nullptr},
               {47675, "ICMS retido por ST", nullptr}});
  }
  void Movimento(int cfop, double contabil) { TotalCFOP("2026-01-01", "2026-01-31", cfop, 560, contabil); }
};

// Entries 1102, 1403 and 2102 and no exits, on the same pages: lines without descriptions, then the block of the
// group totals, every line whatever its amounts, then the exits' emptiness.
TEST_P(IcmsAssessmentBookESTest, EntriesCloseWithTheSubTotalsBlock) {
  Total(1, 0, 47078, 1);
  Movimento(1102, 100);
  Movimento(1403, 50);
  Movimento(2102, 30);
  auto r = Print(booktest::Jan({{"pImprimirMovimento", "2"}}));
  EXPECT_EQ(r->Bandas(),
            (Lista{"1102| |1.1.4|100,00|0,00|0,00", "1403| ||50,00|0,00|0,00", "2102| ||30,00|0,00|0,00",
                   "    |SUB TOTAIS||||", "1.00|DO ESTADO||150,00|0,00|0,00", "2.00|DE OUTROS ESTADOS||30,00|0,00|0,00",
                   "3.00|DO EXTERIOR||0,00|0,00|0,00", "    |TOTAIS||180,00|0,00|0,00"}));
  EXPECT_EQ(r->PaginasMovimento(),
            Lista{"8:E N T R A D A S / S A Í D A S 9:1102 9:1403 9:2102 21 22:     22:1.00 22:2.00 22:3.00 22:     21 "
                  "13:Saídas Sem Movimento 21"});
}

TEST_P(IcmsAssessmentBookESTest, MovementPagesByPrintMode) {
  const String es = "8:E N T R A D A S / S A Í D A S", e = "8:E N T R A D A S", s = "8:S A Í D A S";
  const String bloco = " 21 22:     22:%1 22:%2 22:%3 22:     21";
  auto entradas = " 9:1102" + StringReplace(StringReplace(StringReplace(bloco, "%1", "1.00", {}), "%2", "2.00", {}),
                                            "%3", "3.00", {});
  auto saidas = " 9:5102" + StringReplace(StringReplace(StringReplace(bloco, "%1", "5.00", {}), "%2", "6.00", {}), "%3",
                                          "7.00", {});
  struct Caso {
    const char* Modo;
    bool Entradas, Saidas;
    Lista Paginas;
  } casos[] = {
      {"1", true, false, {e + entradas, s + " sem 21"}},
      {"1", false, false, {e + " sem 21", s + " sem 21"}},
      {"2", false, false, {es + " sem 21"}},
      {"0", false, false, {}},
      {"2", false, true, {es + saidas + " 13:Entradas Sem Movimento 21"}},
  };
  Total(1, 0, 47078, 1);
  for (const Caso& c : casos) {
    db->Exec("delete from TOTALCFOP");
    if (c.Entradas) Movimento(1102, 100);
    if (c.Saidas) Movimento(5102, 200);
    auto r = Print(booktest::Jan({{"pImprimirMovimento", c.Modo}}));
    EXPECT_EQ(r->PaginasMovimento(), c.Paginas) << "modo " << c.Modo << " " << c.Entradas << c.Saidas;
  }
}

// Each title before the first item of its range; the auxiliary items in "COLUNA AUXILIAR", the others in
// "SOMAS"; an other operation with an observation under its line; the ICMS to pay of the module.
TEST_P(IcmsAssessmentBookESTest, QuadrosTitledByCodeAndTheICMSToPay) {
  for (int codigo : {47005, 47010, 47035, 47060, 47065, 47078, 47675}) Total(1, 0, codigo, codigo - 47000);
  OutraOperacao("OUTRAOPERACAOICMSES", 47065, "2026-01-15", 1, 65, "Transferência recebida");
  OutraOperacao("OUTRAOPERACAOICMSES", 47035, "2026-01-15", 2, 35, nullptr);  // no observation: not read
  DebitoEstadual("2026-01-31", 1, 1, 1, "ES", 78, "2026-02-20");
  DebitoEstadual("2026-01-31", 2, 1, 1, "FI-ICMSMTFIEF", 99, "2026-02-20");
  auto r = Print(booktest::Jan());
  EXPECT_EQ(r->Quadros(), (Lista{"10:DÉBITO DO IMPOSTO", "|COLUNA AUXILIAR|SOMAS", "Outros débitos|5,00|",
                                 "Estornos de créditos|10,00|", "10:CRÉDITO DO IMPOSTO", "|COLUNA AUXILIAR|SOMAS",
                                 "Outros créditos|35,00|", "(=) Subtotal dos créditos||60,00",
                                 "Créditos recebidos por transferência||65,00", "    Transferência recebida|65,00|",
                                 "10:APURAÇÃO DO SALDO", "|COLUNA AUXILIAR|SOMAS", "(=) Saldo devedor||78,00",
                                 "ICMS retido por ST|675,00|"}));
  EXPECT_EQ(r->Values(20, "pNumero"), Lista{"1"});
  EXPECT_EQ(r->Values(20, "pData"), Lista{"20/02/2026"});
  EXPECT_EQ(r->Values(20, "pValorInf"), Lista{"78,00"});
}

TEST(IcmsAssessmentBookESPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookES");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.118.0]");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookESTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
