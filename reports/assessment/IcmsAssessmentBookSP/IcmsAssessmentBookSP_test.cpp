// The SP ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): the movement of the SP module with the credit quadro after the entries and the debit
// quadro after the exits, the balance quadro, the ST quadros on request, its terms over two passes and the days
// before the first assessed period.
#include <algorithm>

#include "host/data/Nutil.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;

class IcmsAssessmentBookSPTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookSPTest()
      : StateBookTest("IcmsAssessmentBookSP", {"SP", "São Paulo", "MG", "Minas Gerais", "ALVORADA FERRAGENS LTDA",
                                               "MATRIZ SAO PAULO", "MSP", "123456789012", "3.1.1", 18}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{17005, "Por saídas", nullptr},
               {17025, "Por entradas", nullptr},
               {17055, "Saldo devedor", nullptr},
               {17080, "Fora dos quadros", nullptr},
               {17550, "ST a recolher", nullptr},
               {1010, "ICMS ST retido", nullptr},
               {1100, "DIFAL devido", nullptr}});
  }
  void ClearDocuments() {
    for (const char* t : {"LCTOFISENTCFOP", "LCTOFISENT", "LCTOFISSAICFOP", "LCTOFISSAI"})
      db->Exec(String("delete from ") + t);
  }
  // Each page's sections: "8:heading", "14", "9:code" (totals as "9:***"), "10:title", "sem" for the page of a
  // period without movement.
  static Lista Paginas(const booktest::BookRun& r) {
    Lista out;
    for (const RecordedEvent& ev : r.rec.Events()) {
      if (!ev.Drawing || ev.Pass != r.rec.LastPass()) continue;
      if (ev.What == RecordedEvent::PageStart) out.push_back("");
      if (ev.What != RecordedEvent::Section || ev.Owner != r.Book || out.empty()) continue;
      String item;
      if (ev.Number == 8) item = "8:" + ev.Value("pTipoMovimento");
      if (ev.Number == 14) item = "14";
      if (ev.Number == 9) item = "9:" + ev.Value("pCodigoCFOP");
      if (ev.Number == 10) item = "10:" + ev.Value("pTipoResumo");
      if (ev.Number == 13 && ev.Value("etiTexto").find("S E M") != String::npos) item = "sem";
      if (!item.empty()) out.back() += (out.back().empty() ? "" : " ") + item;
    }
    out.erase(std::remove(out.begin(), out.end(), String()), out.end());
    return out;
  }
};

// The credit quadro follows the entries and the debit quadro the exits, each only with its side; the balance
// quadro always. The module's subtotal rows (type 1) neither print nor count.
TEST_P(IcmsAssessmentBookSPTest, QuadrosFollowTheirSides) {
  Total(1, 0, 17005, 360);
  Total(1, 0, 17025, 180);
  Total(1, 0, 17055, 180);
  Total(1, 0, 17080, 1);
  const String c = "10:Crédito do Imposto", d = "10:Débito do Imposto", a = "10:Apuração dos Saldos";
  struct Caso {
    const char* Modo;
    bool Entradas, Saidas;
    Lista Paginas;
  } casos[] = {
      {"1", true, true, {"8:Entradas 14 9:1102 9:*** 9:*** " + c, "8:Saídas 14 9:5102 9:*** 9:*** " + d + " " + a}},
      {"1", false, true, {"8:Saídas 14 9:5102 9:*** 9:*** " + d + " " + a}},
      // The exits' heading in place, also under the one the first page header repeats.
      {"2", false, true, {"8 14 8 14 9:5102 9:*** 9:*** " + d + " " + a}},
      // The first page header of a pass repeats the movement's heading above the page's own.
      {"1", false, false, {"8:E N T R A D A S 14 8:E N T R A D A S sem", "8:S A Í D A S sem", a}},
      {"2", false, false, {"8 14 8 sem", a}},
  };
  int64_t chave = 0;
  for (const Caso& k : casos) {
    ClearDocuments();
    if (k.Entradas) Entrada(++chave, "2026-01-10", 1000);
    if (k.Saidas) Saida(++chave, "2026-01-20", 2000);
    auto r = Print(Jan({{"pImprimirMovimento", k.Modo}}));
    Lista paginas = Paginas(*r);
    // The joint heading of both sides on one page, shortened.
    for (String& p : paginas) p = StringReplace(p, "8:E N T R A D A S / S A Í D A S", "8", rfReplaceAll);
    EXPECT_EQ(paginas, k.Paginas) << "modo " << k.Modo << " " << k.Entradas << k.Saidas;
    // 1000 and 2000 at 18%: a line, the state's total and the grand total each, no subtotal row of the module.
    Lista impostos;
    for (int i = 0; i < 3 && k.Entradas; ++i) impostos.push_back("180,00");
    for (int i = 0; i < 3 && k.Saidas; ++i) impostos.push_back("360,00");
    EXPECT_EQ(r->Values(9, "pValorImposto"), impostos);
  }
  // A quadro whose codes have no row prints its title block alone; no row at all, no title.
  db->Exec("delete from TOTALICMSSP where CODIGOOPERACAOFIS <> 17080");
  Saida(++chave, "2026-01-20", 2000);
  auto r = Print(Jan());
  EXPECT_EQ(r->Values(10, "pTipoResumo"), (Lista{"Débito do Imposto", "Apuração dos Saldos"}));
  EXPECT_EQ(r->Values(11, "pTexto"), (Lista{"Descrição", "Descrição"}));
  db->Exec("delete from TOTALICMSSP");
  r = Print(Jan());
  EXPECT_TRUE(r->Sections(10).empty());
}

// The ST quadros only with "pImprimirApuracaoST" 1; the DIFAL/FCP ones always, under the newer rules.
TEST_P(IcmsAssessmentBookSPTest, SubstitutionQuadrosOnRequest) {
  db->Exec(
      "insert into TOTALSUBTRIBUT values (1, 1, '2026-01-01', 'SP', 1010, 100);"
      "insert into TOTALSUBTRIBUT values (1, 1, '2026-01-01', 'MG', 1010, 30);"
      "insert into TOTALDIFALFCP values (1, 1, '2026-01-01', '2026-01-31', 'MG', 1100, 45);");
  Saida(1, "2026-01-20", 2000);
  auto titulos = [](const booktest::BookRun& r) {
    Lista out;
    for (const String& t : r.Values(10, "pTipoResumo"))
      if (t.rfind("I C M S", 0) == 0) out.push_back(t);
    return out;
  };
  auto r = Print(Jan());
  EXPECT_EQ(titulos(*r), (Lista{"I C M S  -   D I F A L / F C P   O U T R O S   E S T A D O S  -  Minas Gerais"}));
  r = Print(Jan({{"pImprimirApuracaoST", "1"}}));
  EXPECT_EQ(titulos(*r),
            (Lista{"I C M S  -  S U B S T I T U I Ç Ã O   T R I B U T Á R I A   N O   E S T A D O",
                   "I C M S  -   S U B S T I T U I Ç Ã O   T R I B U T Á R I A   O U T R O S   E S T A D O S  -  Minas "
                   "Gerais",
                   "I C M S  -   D I F A L / F C P   O U T R O S   E S T A D O S  -  Minas Gerais"}));
  EXPECT_EQ(r->Values(11, "pTexto").back(), "01 - DIFAL devido");
  // Rule 16 closes each quadro and opens each state.
  EXPECT_GE(r->Sections(16).size(), 5u);
}

// With terms the book prints twice (the family's handler), its opening term gives its sheets and the numbering
// asked for is recorded; the days before the first assessed period are warned.
TEST_P(IcmsAssessmentBookSPTest, TermsOverTwoPassesAndTheLeadingDays) {
  Saida(1, "2026-02-20", 2000);
  const bool semUsuario = Nutil::EhCloud();
  Nutil::SetUnattended(true);
  auto r = Print(Periodo("01/01/2026", "28/02/2026", {{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}}));
  Nutil::SetUnattended(semUsuario);
  EXPECT_EQ(r->rec.LastPass(), 2);
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 2u);
  EXPECT_EQ(termos[0].find("contém 0 folhas"), String::npos) << termos[0];
  EXPECT_GT(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 6"), 0);
  EXPECT_TRUE(r->rep.Messages().empty());

  db->Exec("delete from PERIODOAPURADOFIS where DATAINICIAL = '2026-01-01'");
  r = Print(Periodo("01/01/2026", "28/02/2026"));
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_NE(r->rep.Messages()[0].Text.find("(01/01/2026 a 31/01/2026)"), String::npos) << r->rep.Messages()[0].Text;
}

TEST(IcmsAssessmentBookSPPanel, VersionAndTheSTOption) {
  booktest::Painel painel("IcmsAssessmentBookSP");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.88.0]");
  EXPECT_EQ(painel.rep.GetParams()->Param("pImprimirApuracaoST")->GetAsString(), "0");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookSPTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
