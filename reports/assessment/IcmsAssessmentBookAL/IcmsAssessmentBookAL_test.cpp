// The AL ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): entries and exits on one page, the summary and ST lines wrapped into memo lines with
// their values on the first line, the document references and the unattended recording.
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Values;

class IcmsAssessmentBookALTest : public booktest::SCBookTest {
 protected:
  IcmsAssessmentBookALTest()
      : SCBookTest("IcmsAssessmentBookAL", {"AL", "Alagoas", "PR", "Paraná", "COMERCIAL CATARINENSE LTDA",
                                            "LOJA MACEIO", "MCZ", "251234567", "3.1.1", 17}) {}
};

TEST_P(IcmsAssessmentBookALTest, EntriesAndExitsShareOnePage) {
  const String es = "9:E N T R A D A S / S A Í D A S";
  struct Case {
    bool entradas, saidas;
    Lista trilha;
  } cases[] = {
      {true, false, {es, "10:1.102", "23:Saídas Sem Movimento"}},
      {false, true, {es, "10:5.102", "23:Entradas Sem Movimento"}},
      {true, true, {es, "10:1.102", es, "10:5.102"}},
      {false, false, {es, "sem movimento"}},
  };
  int64_t chave = 0;
  for (const Case& c : cases) {
    for (const char* t : {"LCTOFISENTCFOP", "LCTOFISENT", "LCTOFISSAICFOP", "LCTOFISSAI"})
      db->Exec(String("delete from ") + t);
    if (c.entradas) Entrada(++chave, "2026-01-10", 1000);
    if (c.saidas) Saida(++chave, "2026-01-20", 2000);
    // The movement mode is not the AL book's to choose.
    auto r = Print(Jan({{"pImprimirMovimento", "1"}}));
    EXPECT_EQ(r->Movimento(), c.trilha) << c.entradas << c.saidas;
  }
}

TEST_P(IcmsAssessmentBookALTest, SummaryLinesWrapIntoMemoLines) {
  const String longo =
      "Crédito presumido sobre as aquisições de mercadorias de produtores rurais inscritos no cadastro estadual "
      "conforme o regulamento";
  Total(1, 0, 1750, 340);
  Total(1, 0, 1754, 170);
  Total(1, 1, 1754, 40, longo);
  Detalhe(1, 1754, 1754, 2, 501);  // a rural producer: referenced on PostgreSQL too
  Total(1, 2, 1754, 15, "Segunda nota");
  Total(1, 0, 1760, 110);
  db->Exec("update OPERACAOFIS set DESCROPERACAOFIS = '(=) Saldo\nsegunda linha' where CODIGOOPERACAOFIS = 1760");
  auto r = Print(Jan());
  const Lista linhas = r->Linhas14("pTextoMemo");
  ASSERT_GE(linhas.size(), 8u);
  EXPECT_EQ(linhas[0], "Débito pelas saídas||340,00");
  EXPECT_EQ(linhas[1], "Crédito pelas entradas||170,00");
  // The long detail: the dash on the first of SEQUENCIA 1, its value on the first line only.
  EXPECT_EQ(linhas[2].substr(0, 20), "- Crédito presumido");
  EXPECT_NE(linhas[2].find("|40,00|"), String::npos);
  size_t i = 3;
  String resto;
  for (; i < linhas.size() && linhas[i].find("SITIO") == String::npos; ++i) {
    EXPECT_EQ(linhas[i].substr(linhas[i].size() - 2), "||") << linhas[i];
    resto += linhas[i];
  }
  EXPECT_GT(i, 3u) << "the long description takes at least two lines";
  EXPECT_NE(resto.find("cadastro"), String::npos);
  ASSERT_LT(i + 1, linhas.size());
  EXPECT_EQ(linhas[i], "SITIO BOA VISTA  777 pela NF Nr. 501  15/01/2026||");
  EXPECT_EQ(linhas[i + 1], "Segunda nota|15,00|");  // SEQUENCIA 2: no dash
  // A text with a line break prints as two lines, the value on the first.
  EXPECT_EQ(Lista(linhas.end() - 2, linhas.end()), (Lista{"Saldo||110,00", "segunda linha||"}));
}

TEST_P(IcmsAssessmentBookALTest, UnattendedRunRecordsWithoutAskingAndPeriodEndIsThePeriods) {
  db->Exec("update ESTAB set DATAENCERATIV = '2026-01-20'");
  Total(1, 0, 1750, 10);
  auto r = Print(Jan({{"pAtualizarControleLivro", "1"}}));
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  ASSERT_FALSE(r->Sections(1).empty());
  EXPECT_EQ(r->Sections(1)[0].Value("pDataPeriodoFim"), "31/01/2026");
  EXPECT_TRUE(r->rep.Messages().empty());
}

// The AL book switches the terms' controls with "pImprimirTermos", as the other states' book does.
TEST(IcmsAssessmentBookALPanel, TermsControlsFollowThePrintTerms) {
  booktest::Painel painel("IcmsAssessmentBookAL");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.31.0]");
  for (const char* termos : {"0", "1"}) {
    painel.Mudar("pImprimirTermos", termos);
    for (const char* n : {"pAssinCont", "pAssinSocio"}) EXPECT_EQ(painel.Habilitado(n), *termos == '1') << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookALTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
