// The RN ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): a line or a page for a side without movement by the values of its quadros, the quadros
// printed only when a value is not zero, its bold rows, the state debits, its terms over two passes and the days
// before the first assessed period.
#include <algorithm>

#include "host/data/Nutil.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;

// The bold state of the quadro lines: "text*" for a bold one.
class StyleRecorder : public RecorderSink {
 public:
  void Section(const PrintedSection& s) override {
    RecorderSink::Section(s);
    if (s.Number != 11) return;
    for (const PlacedText& t : s.Texts)
      if (t.Name == "pTexto") Linhas.push_back(t.Text() + (t.Bold ? "*" : ""));
  }
  Lista Linhas;
};

class IcmsAssessmentBookRNTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookRNTest()
      : StateBookTest("IcmsAssessmentBookRN", {"RN", "Rio Grande do Norte", "PB", "Paraíba", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL NATAL", "NAT", "201234567", "3.1.1", 18}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{24000, "Por saídas", nullptr},
               {24019, "Total dos débitos", "T"},
               {24020, "Por entradas", nullptr},
               {24025, "Outros créditos", nullptr},
               {24039, "Total dos créditos", "T"},
               {24040, "Saldo devedor", nullptr},
               {24060, "ICMS ST a recolher", nullptr},
               {24065, "ICMS antecipado", nullptr}});
  }
  void ClearDocuments() {
    for (const char* t : {"LCTOFISENTCFOP", "LCTOFISENT", "LCTOFISSAICFOP", "LCTOFISSAI", "TOTALICMSRN"})
      db->Exec(String("delete from ") + t);
  }
  // The book's sections of each page up to the state debits: heading "8:text", the lines "9:code", quadro
  // titles "10:title", "13:text" (the without-movement page as "sem") and the rule 18.
  static Lista Paginas(const booktest::BookRun& r) {
    Lista out;
    int pagina = -1;
    for (const RecordedEvent& ev : r.rec.Events()) {
      if (!ev.Drawing || ev.Pass != r.rec.LastPass()) continue;
      if (ev.What == RecordedEvent::PageStart) {
        ++pagina;
        out.push_back("");
      }
      if (ev.What != RecordedEvent::Section || ev.Owner != r.Book) continue;
      String item;
      if (ev.Number == 8) item = "8:" + ev.Value("pTipoMovimento");
      if (ev.Number == 9 && ev.Value("pCodigoCFOP") != "***") item = "9:" + ev.Value("pCodigoCFOP");
      if (ev.Number == 10) item = "10:" + ev.Value("pTipoResumo");
      const String texto = ev.Value("etiTexto");
      if (ev.Number == 13 && texto.find("S E M") != String::npos) item = "sem";
      if (ev.Number == 13 && texto.find("Sem Movimento") != String::npos) item = "13:" + texto;
      if (ev.Number == 18) item = "18";
      if (item.empty() || out.empty()) continue;
      out.back() += (out.back().empty() ? "" : " ") + item;
    }
    out.erase(std::remove(out.begin(), out.end(), String()), out.end());
    return out;
  }
};

// The side without movement: a line when its quadros have a value, the page otherwise; with both sides on one
// page the joint page once, and the other side's line under the side that has movement.
TEST_P(IcmsAssessmentBookRNTest, ASideWithoutMovementByTheValuesOfItsQuadros) {
  const String e = "8:E N T R A D A S", s = "8:S A Í D A S", es = "8:E N T R A D A S / S A Í D A S";
  struct Caso {
    const char* Nome;
    const char* Modo;
    bool Entradas, Saidas;
    double Credito, Debito;
    Lista Paginas;
  } casos[] = {
      {"no entries, credits with a value",
       "1",
       false,
       true,
       100,
       300,
       {e + " 13:Entradas Sem Movimento 10:Crédito do Imposto", "8:Saídas 9:5102 10:Débito do Imposto"}},
      {"no entries, credits of zeros", "1", false, true, 0, 300, {e + " sem", "8:Saídas 9:5102 10:Débito do Imposto"}},
      {"no exits, debits with a value",
       "1",
       true,
       false,
       100,
       300,
       {"8:Entradas 9:1102 10:Crédito do Imposto", s + " 13:Saídas Sem Movimento 10:Débito do Imposto"}},
      {"no exits, nothing in the debits or balances",
       "1",
       true,
       false,
       100,
       0,
       {"8:Entradas 9:1102 10:Crédito do Imposto", s + " sem"}},
      {"no movement, one page", "2", false, false, 0, 0, {es + " sem"}},
      {"entries only, the exits' line under them", "2", true, false, 0, 0, {es + " 9:1102 18 13:Saídas Sem Movimento"}},
      {"exits only: the credits, then the exits with the entries' line",
       "2",
       false,
       true,
       100,
       0,
       {"10:Crédito do Imposto " + es + " 9:5102 18 13:Entradas Sem Movimento"}},
  };
  int64_t chave = 0;
  for (const Caso& c : casos) {
    ClearDocuments();
    if (c.Entradas) Entrada(++chave, "2026-01-10", 1000);
    if (c.Saidas) Saida(++chave, "2026-01-20", 2000);
    Total(1, 0, 24020, c.Credito);
    Total(1, 0, 24000, c.Debito);
    auto r = Print(Jan({{"pImprimirMovimento", c.Modo}}));
    EXPECT_EQ(Paginas(*r), c.Paginas) << c.Nome;
  }
}

// A quadro of zeros prints nothing, one with a value all its rows; the module's totals are bold in the text
// model too, the balances and the ICMS of the period never.
TEST_P(IcmsAssessmentBookRNTest, QuadrosWithAValueAndTheirBoldRows) {
  Total(1, 0, 24020, 100);
  Total(1, 0, 24025, 0);
  Total(1, 0, 24039, 100);
  Total(1, 0, 24040, 0);
  Total(1, 0, 24060, 0);
  Total(1, 0, 24065, 0);
  Saida(1, "2026-01-20", 2000);
  booktest::PluginRun<StyleRecorder> r(FBook);
  booktest::Imprimir(r, Jan({{"pEstado", "RN"}}));
  EXPECT_EQ(r.rec.Linhas, (Lista{"Descrição", "Por entradas", "Outros créditos", "Total dos créditos*"}));
  db->Exec("update TOTALICMSRN set VALORTOTAL = 5 where CODIGOOPERACAOFIS = 24040");
  booktest::PluginRun<StyleRecorder> r2(FBook);
  booktest::Imprimir(r2, Jan({{"pEstado", "RN"}}));
  // The heads line of the next quadro keeps the style the last row left.
  EXPECT_EQ(r2.rec.Linhas, (Lista{"Descrição", "Por entradas", "Outros créditos", "Total dos créditos*", "Descrição*",
                                  "Saldo devedor"}));
}

// Debits that no longer fit go to a new page, whose header shows their title block; so does every page they
// run onto.
TEST_P(IcmsAssessmentBookRNTest, StateDebitsMoveToANewPageUnderTheirTitle) {
  for (int seq = 1; seq <= 40; ++seq)
    db->Exec(
        "insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "ORIGEMDADO, CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 1, '2026-01-31', " +
        IntToStr(seq) + ", 1, 1, 1, 'RN', 1, " + IntToStr(seq) + ")");
  Saida(1, "2026-01-20", 2000);
  // Debit lines enough to leave too little room for the debits' title block on their page.
  for (int i = 1; i <= 13; ++i)
    db->Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (" +
             IntToStr(24000 + i) + ", 'Débito " + IntToStr(i) + "', 0)");
  for (int i = 0; i <= 13; ++i) Total(1, 0, 24000 + i, 10 + i);
  auto r = Print(Jan(), 30);
  ASSERT_EQ(r->Sections(16).size(), 40u);
  EXPECT_EQ(r->Sections(16).front().Value("pDataInicialImp"), "31/01/2026");
  EXPECT_EQ(r->Sections(16).front().Value("etiDebitosValorLinha"), "1,00");
  // Every page with debits starts with the title block right under the page header.
  Lista inicio;
  int pagina = 0;
  for (const RecordedEvent& ev : r->rec.Events()) {
    if (!ev.Drawing || ev.Pass != r->rec.LastPass()) continue;
    if (ev.What == RecordedEvent::PageStart) ++pagina;
    if (ev.What != RecordedEvent::Section || ev.Owner != r->Book || ev.Number == 1) continue;
    if (inicio.size() < static_cast<size_t>(pagina)) inicio.resize(pagina);
    String& p = inicio[pagina - 1];
    if (std::count(p.begin(), p.end(), ' ') < 3) p += (p.empty() ? "" : " ") + IntToStr(ev.Number);
  }
  Lista comDebitos;
  for (const String& p : inicio)
    if (p.find("16") != String::npos) comDebitos.push_back(p);
  ASSERT_GE(comDebitos.size(), 2u);
  for (const String& p : comDebitos) EXPECT_EQ(p.substr(0, 8), "10 15 17") << p;
  EXPECT_EQ(r->Values(10, "pTipoResumo").back(), "Débitos Estaduais");
}

// The book gets the family's before-report handler: with terms it prints twice, its opening term states the sheets
// of its book, and the numbering asked for is recorded.
TEST_P(IcmsAssessmentBookRNTest, TermsOverTwoPassesAndTheNumberingRecorded) {
  Saida(1, "2026-01-20", 2000);
  const bool semUsuario = Nutil::EhCloud();
  Nutil::SetUnattended(true);
  auto r = Print(Periodo("01/01/2026", "31/03/2026", {{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}}));
  Nutil::SetUnattended(semUsuario);
  EXPECT_EQ(r->rec.LastPass(), 2);
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 2u);
  EXPECT_NE(termos[0].find("livro número 1"), String::npos) << termos[0];
  EXPECT_EQ(termos[0].find("contém 0 folhas"), String::npos) << termos[0];
  EXPECT_GT(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 6"), 0);
}

// Only the days before the first assessed period of the range are warned.
TEST_P(IcmsAssessmentBookRNTest, TheDaysBeforeTheFirstAssessedPeriod) {
  const String aviso =
      "Empresa: 0001 ALVORADA FERRAGENS LTDA - Estab.: 0001 NAT : Não foi efetuada a apuração dos impostos estaduais "
      "no período ";
  auto r = Print(Periodo("01/01/2026", "31/03/2026"));
  EXPECT_TRUE(r->rep.Messages().empty());
  db->Exec("delete from PERIODOAPURADOFIS where DATAINICIAL = '2026-01-01'");
  r = Print(Periodo("01/01/2026", "31/03/2026"));
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_EQ(r->rep.Messages()[0].Text, aviso + "(01/01/2026 a 31/01/2026)");
}

TEST(IcmsAssessmentBookRNPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookRN");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.88.0]");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookRNTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
