// The SC ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): page-header kinds, movement paging modes, the summary with document references, the
// complementary documents, the regime demonstrative and the DIME quadro 11.
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Values;

class IcmsAssessmentBookSCTest : public booktest::SCBookTest {
 protected:
  IcmsAssessmentBookSCTest()
      : SCBookTest("IcmsAssessmentBookSC", {"SC", "Santa Catarina", "PR", "Paraná", "COMERCIAL CATARINENSE LTDA",
                                            "LOJA JOINVILLE", "JOI", "251234567", "3.1.1", 17}) {}
  void Regime(const char* data, int regime) {
    db->Exec(String("insert into OPCAOICMSSC (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSC, APURAICMSSC, "
                    "REGIMEAPURACAO) values (1, 1, '") +
             data + "', '1', " + IntToStr(regime) + ")");
  }
  void Quadro11(int ordem, const char* linha, const char* descr, int codigo) {
    db->Exec(String("insert into DIMESCLINHA values (11, ") + IntToStr(ordem) + ", '" + linha + "', '" + descr + "', " +
             (codigo ? IntToStr(codigo) : String("null")) + ")");
  }
};

TEST_P(IcmsAssessmentBookSCTest, MovementOnOnePageOrOnSeparatePages) {
  const String es = "9:E N T R A D A S / S A Í D A S";
  struct Case {
    const char* modo;
    bool entradas, saidas;
    Lista trilha;
  } cases[] = {
      {"2", true, false, {es, "10:1.102", "23:Saídas Sem Movimento"}},
      {"2", false, true, {es, "10:5.102", "23:Entradas Sem Movimento"}},
      {"2", true, true, {es, "10:1.102", es, "10:5.102"}},
      {"2", false, false, {es, "sem movimento"}},
      {"1", false, false, {"9:E N T R A D A S ", "sem movimento", "9:S A Í D A S", "sem movimento"}},
      {"1", false, true, {"9:E N T R A D A S ", "sem movimento", "9:S A Í D A S", "10:5.102"}},
      {"", true, true, {"9:E N T R A D A S ", "10:1.102", "10:5.102"}},
  };
  int64_t chave = 0;
  for (const Case& c : cases) {
    for (const char* t : {"LCTOFISENTCFOP", "LCTOFISENT", "LCTOFISSAICFOP", "LCTOFISSAI"})
      db->Exec(String("delete from ") + t);
    if (c.entradas) Entrada(++chave, "2026-01-10", 1000);
    if (c.saidas) Saida(++chave, "2026-01-20", 2000);
    auto r = Print(Jan({{"pImprimirMovimento", c.modo}}));
    EXPECT_EQ(r->Movimento(), c.trilha) << "modo " << c.modo << " " << c.entradas << c.saidas;
  }
  // Grand totals carry their side's label (the last case's lines).
  auto r = Print(Jan({{"pImprimirMovimento", "1"}}));
  Lista totais;
  for (const RecordedEvent& s : r->Sections(10))
    if (s.Value("etiDescrCFOP").rfind("Total Geral", 0) == 0)
      totais.push_back(s.Value("etiDescrCFOP") + "|" + s.Value("pValorImposto"));
  EXPECT_EQ(totais, (Lista{"Total Geral Entradas|170,00", "Total Geral Saídas|340,00"}));
}

TEST_P(IcmsAssessmentBookSCTest, SummaryWithDocumentReferences) {
  Total(1, 0, 1750, 340);
  Total(1, 0, 1753, 340);
  Total(1, 0, 1754, 170);
  Total(1, 0, 1755, 60);
  Total(1, 1, 1755, 40, "Crédito s/ NF 1");
  Detalhe(1, 1755, 572, 2, 501);  // a rural producer: referenced; its description is that of 572
  Total(1, 2, 1755, 15, "Crédito s/ NF 2");
  Detalhe(2, 1755, 572, 1, 502);  // a company: referenced, keeps its text
  Total(1, 3, 1755, 5, "Crédito s/ NF 3");
  Detalhe(3, 1755, 1755, 3, 503);  // a private person: no reference
  Total(1, 0, 1760, 110);
  Total(1, 0, 1758, 1);
  auto r = Print(Jan());
  EXPECT_EQ(r->Values(13, "pTipoResumo"),
            (Lista{"D É B I T O   D O   I M P O S T O", "C R É D I T O   D O  I M P O S T O",
                   "A P U R A Ç Ã O   D O S   S A L D O S"}));
  EXPECT_EQ(r->Linhas14("etiDescricao"),
            (Lista{"Débito pelas saídas||340,00", "Total dos débitos||340,00", "Crédito pelas entradas||170,00",
                   "Outros créditos||60,00", "- Crédito presumido - produtor rural|40,00|",
                   "SITIO BOA VISTA  777 pela NF Nr. 501  15/01/2026||", "- Crédito s/ NF 2|15,00|",
                   "FORNECEDOR  111 pela NF Nr. 502  15/01/2026||", "- Crédito s/ NF 3|5,00|", "Item sem bloco||1,00",
                   "Saldo devedor||110,00"}));
  // The first title opens without a closing line before it; each later one closes the previous block.
  Lista ordem;
  for (const RecordedEvent& s : r->Drawn())
    if (s.Number == 13 || s.Number == 15) ordem.push_back(IntToStr(s.Number));
  EXPECT_EQ(ordem, (Lista{"13", "15", "13", "15", "13", "15"}));
}

TEST_P(IcmsAssessmentBookSCTest, ComplementaryDocumentsAndRegimeDemonstrative) {
  Total(1, 0, 1750, 10);
  for (int seq : {1000, 1001}) {
    Total(1, seq, 690, 0, "DARE");
    Total(1, seq, 691, 0, "N" + IntToStr(seq));
    Total(1, seq, 693, 0, "10/02/2026");
    Total(1, seq, 694, seq == 1000 ? 1234.5 : 10);
  }
  Total(1, 1002, 691, 0, "SOLO");
  Total(1, 1002, 694, 7);
  Total(1, 0, 600, 100);
  Total(1, 0, 601, 200);
  Total(1, 0, 602, 300);  // its classification "A-X" is not a number: printed as it is
  Total(2, 0, 1750, 10);
  Total(2, 0, 620, 50);
  Regime("2025-01-01", 1);
  Regime("2026-02-15", 3);
  Regime("2026-05-01", 7);  // after the report's end: never read
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}});
  EXPECT_EQ(r->Sections(20).size(), 1u);
  Lista docs;
  for (const RecordedEvent& s : r->Sections(21))
    docs.push_back(s.Value("pOrigem") + "|" + s.Value("pNumero") + "|" + s.Value("pData") + "|" +
                   s.Value("etiComplValorDoc"));
  EXPECT_EQ(docs, (Lista{"DARE|N1000|10/02/2026|1.234,50", "DARE|N1001|10/02/2026|10,00", "|SOLO||7,00"}));
  Lista linhas = r->Linhas14("etiDescricao");
  auto inicio = std::find(linhas.begin(), linhas.end(), "DEMONSTRATIVO DO REGIME SIMPLES||Valor");
  ASSERT_NE(inicio, linhas.end());
  EXPECT_EQ(Lista(inicio, inicio + 4),
            (Lista{"DEMONSTRATIVO DO REGIME SIMPLES||Valor", "012 - Receita bruta do mês||100,00",
                   "615 - Receita acumulada||200,00", "A-X - ICMS devido||300,00"}));
  // February: regime 3 from the 15th, no documents, so the block title comes first.
  EXPECT_EQ(linhas.back(), "620 - Estimativa mensal||50,00");
  EXPECT_EQ(r->Values(13, "pTipoResumo").back(), "I N F O R M A Ç Õ E S   C O M P L E M E N T A R E S");
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "DEMONSTRATIVO DO REGIME DE ESTIMATIVA FISCAL||Valor"),
            linhas.end());
}

TEST_P(IcmsAssessmentBookSCTest, Quadro11PrintsOnlyWithAPositiveValue) {
  Total(1, 0, 1750, 10);
  Quadro11(1, "1", "Imposto retido", 1780);
  Quadro11(2, " ", "Sub-título", 0);
  Quadro11(3, "2", "Créditos", 1781);
  db->Exec("insert into TOTALSUBTRIBUT values (1, 1, '2026-01-01', 'SC', 1010, 1)");
  Total(1, 0, 1781, -5);
  auto r = Print(Jan());
  EXPECT_EQ(r->Values(13, "pTipoResumo").size(), 1u);  // the debit title only
  Total(1, 0, 1780, 90);
  r = Print(Jan());
  const Lista titulos = r->Values(13, "pTipoResumo");
  EXPECT_EQ(titulos.back(), "I C M S  -  S U B S T I T U I Ç Ã O   T R I B U T Á R I A   N O   E S T A D O");
  Lista linhas = r->Linhas14("etiDescricao");
  EXPECT_EQ(Lista(linhas.end() - 3, linhas.end()),
            (Lista{"01 - Imposto retido||90,00", "Sub-título||", "02 - Créditos||-5,00"}));
}

TEST_P(IcmsAssessmentBookSCTest, UnattendedRunRecordsWithoutAsking) {
  Total(1, 0, 1750, 10);
  auto r = Print(Jan({{"pAtualizarControleLivro", "1"}}));
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_FALSE(r->Sections(1).empty());
}

// Each block repeats its own line under the page header of a page it runs onto: the movement its column
// header (9), the summary nothing, the complementary documents their header (20), the regime demonstrative
// its block title (13).
TEST_P(IcmsAssessmentBookSCTest, PageHeaderKindFollowsTheBlock) {
  Entrada(1, "2026-01-10", 1000);
  Saida(2, "2026-01-20", 2000);
  for (int codigo : {1750, 1753, 1754, 1755, 1758, 1760}) Total(1, 0, codigo, 10);
  for (int seq : {1000, 1001, 1002, 1003, 1004, 1005}) {
    Total(1, seq, 691, 0, "N" + IntToStr(seq));
    Total(1, seq, 694, seq);
  }
  for (int codigo : {600, 601, 602}) Total(1, 0, codigo, codigo);
  Regime("2025-01-01", 1);
  // Pages of 16 lines: every block runs over a page end.
  auto r = Print(Jan({{"pImprimirMovimento", "1"}}), 16);
  const std::vector<RecordedEvent> secoes = r->Drawn();
  Lista depois;
  for (size_t i = 0; i + 1 < secoes.size(); ++i)
    if (secoes[i].Number == 1) depois.push_back(IntToStr(secoes[i + 1].Number));
  // Entries and exits (kind 1), three summary pages (kind 0: the summary's own sections follow), the
  // documents (kind 3) and the demonstrative (kind 4).
  EXPECT_EQ(depois, (Lista{"9", "9", "13", "15", "14", "20", "13"}));
  EXPECT_EQ(r->Values(14, "etiDescricao").back(), "A-X - ICMS devido");
}

// In the graphic layout the observations (kind 2) continue under the page header with their own header
// (section 19), the summary's vertical line hidden.
TEST_P(IcmsAssessmentBookSCTest, ObservationsContinueUnderTheirHeaderInTheGraphicLayout) {
  Total(1, 0, 1750, 10);
  for (int seq = 1; seq <= 30; ++seq)
    db->Exec(
        "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, "
        "TEXTO) values (1, 1, 6, " +
        IntToStr(seq) + ", '2026-01-01', '2026-01-31', 'Observação " + IntToStr(seq) + "')");
  auto r = Print(Jan(), 0, "IcmsAssessmentBookSCGrafico.json");
  const std::vector<RecordedEvent> secoes = r->Drawn();
  int continuacoes = 0;
  bool observacoes = false;
  for (size_t i = 0; i + 1 < secoes.size(); ++i) {
    if (secoes[i].Number == 13 && secoes[i].Value("pTipoResumo") == "O B S E R V A Ç Õ E S") observacoes = true;
    if (!observacoes || secoes[i].Number != 1) continue;
    EXPECT_EQ(secoes[i + 1].Number, 19);
    ++continuacoes;
  }
  EXPECT_GE(continuacoes, 1);
  Lista textos;
  for (const RecordedEvent& s : r->Sections(12))
    if (s.Value("etiTexto").rfind("Observação", 0) == 0) textos.push_back(s.Value("etiTexto"));
  ASSERT_EQ(textos.size(), 30u);
  EXPECT_EQ(textos.back(), "Observação 30");
}

// Unlike the other assessment books, the SC book leaves the terms' controls of the panel alone.
TEST(IcmsAssessmentBookSCPanel, TermsControlsStayAsTheyAre) {
  booktest::Painel painel("IcmsAssessmentBookSC");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.31.0]");
  painel.Mudar("pImprimirTermos", "0");
  for (const char* n : {"pAssinCont", "pAssinSocio", "pCodigoCont"}) EXPECT_TRUE(painel.Habilitado(n)) << n;
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookSCTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
