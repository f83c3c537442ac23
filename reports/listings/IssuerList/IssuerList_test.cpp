// The issuers list: each issuer of the period once with its registrations, sheet numbers that continue the
// annex's record, the reserved page of a sheet printed on both sides, the numbering warnings, the recording and
// its question (never asked unattended), and the graphic model's closing line.
#include "host/data/Nutil.h"
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Seeds five parties and their documents of early 2026 for the tests below, which set up the
// annex's numbering with Controle, print with Run and count the recorded periods with Gravados.
// The expected lists depend on this exact data, so a changed party or date shifts several tests at
// once.
class IssuerList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // A skip raised in the base SetUp leaves only that function, so without this test the inserts
    // would still run.
    if (IsSkipped()) return;
    // The rows differ in what decides the printed registration: the rural producer of RS shows
    // INSCRPROD, the one of SC keeps INSCRESTAD though it has both, and the RS party that is not
    // rural shows INSCRESTAD. The type 4 party prints EX and no registrations.
    const struct {
      int Codigo;
      const char *Nome, *Uf, *Tipo, *Federal, *IE, *Prod, *Rural;
    } pessoas[] = {
        {7, "FORNECEDOR PAULISTA", "SP", "2", "11222333000181", "111222333444", nullptr, "0"},
        {3, "SITIO GAUCHO", "RS", "1", "12345678909", "0961234567", "4561237890", "1"},
        {5, "PRODUTOR CATARINENSE", "SC", "1", "98765432100", "251234567", "9998887776", "1"},
        {9, "GAUCHO SEM PRODUCAO", "RS", "1", "11144477735", "0961111111", "4560000000", "0"},
        {4, "IMPORTADORA DO EXTERIOR", "SP", "4", "999", "", nullptr, "0"},
    };
    for (const auto& p : pessoas)
      Exec(
          "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, INSCRPROD, PRODUTRURAL, "
          "CONTRIBUINTE, SIGLAESTADO) values (:c, :n, :t, :f, :ie, :p, :r, '1', :uf)",
          {p.Codigo, p.Nome, p.Tipo, p.Federal, p.IE, p.Prod ? Variant(p.Prod) : Variant::MakeNull(), p.Rural, p.Uf});
    // Establishment 1.1: every party, party 7 twice and on the period's last day; 1.2: one issuer; 2.1: none.
    int chave = 0;
    // A braced list is evaluated from left to right, so ++chave comes before the second chave and
    // the key equals the document number. The row of 2026-02-01 lies one day past the period and
    // would add party 3 to the one-day run if the end were read too widely.
    for (const auto& [estab, pessoa, data] :
         {std::tuple{1, 7, "2026-01-05"}, std::tuple{1, 3, "2026-01-10"}, std::tuple{1, 7, "2026-01-31"},
          std::tuple{1, 5, "2026-01-12"}, std::tuple{1, 9, "2026-01-20"}, std::tuple{1, 4, "2026-01-21"},
          std::tuple{1, 3, "2026-02-01"}, std::tuple{2, 5, "2026-01-15"}})
      Exec(
          "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, "
          "DATALCTOFIS, NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA) values (1, :k, :e, :p, 'SP', :d, :n, 'NF', "
          "100, '0')",
          {++chave, estab, pessoa, data, chave});
  }
  // The annex's set-up of establishment 1.1, and its record of December (sheets 1 to 12).
  void Controle(const char* frenteVerso, int tipoImpNumeracao) {
    // The period row inserted next ends at sheet 12, so a January print starts at 13.
    Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, 1, 1, :fv, :t, 500, "
        "'Folha', 1, 1)",
        {frenteVerso, tipoImpNumeracao});
    Exec(
        "insert into CONTROLELIVROPERIODO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, DATAPERIODO, NUMLIVROINICIAL, "
        "NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL) values (1, 1, 1, 1, '2025-12-31', 1, 1, 1, 12)");
  }
  // The default dates go in front, so a date passed by the caller comes after them; the one-day
  // run counts on the later value prevailing.
  std::unique_ptr<ListingRun> Run(Values values = {}, const String& layout = "", int linhas = 0) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
    return Print("IssuerList", values, layout, linhas);
  }
  // Counts the annex over all establishments: 1 right after Controle, 0 where the test did not
  // call it.
  int Gravados() { return static_cast<int>(Scalar("select count(*) from CONTROLELIVROPERIODO where ANEXO = 1")); }
};

TEST_P(IssuerList, EachIssuerOnceWithItsRegistrations) {
  auto r = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  // The rows come by party code, not in the order of the inserts, and party 7 appears once for its
  // two documents.
  EXPECT_EQ(
      r->Linhas(12, {"pCodigoPessoa", "pNomePessoa", "pSiglaEstadoPessoa", "pInscrEstadPessoa", "pInscrFederalPessoa"}),
      (Lista{"3|SITIO GAUCHO|RS|456/1237890|12345678909", "4|IMPORTADORA DO EXTERIOR|EX||",
             "5|PRODUTOR CATARINENSE|SC|251.234.567|98765432100",
             "7|FORNECEDOR PAULISTA|SP|111.222.333.444|11222333000181",
             "9|GAUCHO SEM PRODUCAO|RS|096/1111111|11144477735"}));
  EXPECT_EQ(r->Values(8, "pNomeEstab"), Lista{"LOJA 1.1"});
  EXPECT_EQ(r->Values(8, "pInscrFed"), Lista{"12.345.678/0001-11"});
  EXPECT_EQ(r->Values(8, "pInscrEstad"), Lista{"Inscrição Estadual: 123.456.789"});
  // A period of one day takes that day's documents.
  auto dia = Run({{"pCodigoEmpresa", "1"}, {"pDataInicial", "31/01/2026"}, {"pDataFinal", "31/01/2026"}});
  EXPECT_EQ(dia->Values(12, "pCodigoPessoa"), Lista{"7"});
  // Only the start is replaced, so 01/02/2026 meets the default end of 31/01/2026 and the order of
  // the dates is refused.
  EXPECT_THROW(Run({{"pDataInicial", "01/02/2026"}}), Exception);
}

TEST_P(IssuerList, SheetsContinueTheAnnexRecordAndEachEstablishmentHasItsPages) {
  Controle("0", 0);
  auto r = Run({{"pCodigoEmpresa", "1"}});
  // Page 1 holds the five issuers of 1.1 and page 2 the single one of 1.2.
  EXPECT_EQ(r->Paginas(), "P1 8 9 12 12 12 12 12 | P2 8 9 12");
  EXPECT_EQ(r->Values(8, "pNumFolha"), (Lista{"Folha: 0013", "Folha: 0001"}));
  EXPECT_EQ(r->Values(8, "pNumLivro"), (Lista{"Livro: 0001", "Livro: 0001"}));
  // Establishment 1.2 has no set-up of the annex; 2.1 has no issuer and no warning.
  EXPECT_EQ(r->Mensagens(), Lista{"Empresa: 0001 EMPRESA 1 LTDA - Estab.: 0002 L2 : Não foi encontrada a implantação "
                                  "da numeração das páginas para este livro."});
  // The row is the one Controle inserted: a print without pAtualizarControleLivro records nothing.
  EXPECT_EQ(Gravados(), 1);
}

TEST_P(IssuerList, ASheetPrintedOnBothSidesGetsItsReservedBack) {
  Controle("1", 1);
  auto r = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  const std::vector<RecordedEvent> reservado = r->Sections(13);
  // 24 lines stand before the title at index 24, and 22 after it.
  ASSERT_EQ(reservado.size(), 47u);
  EXPECT_EQ(reservado[0].Value("Etiqueta17"), "   **");
  EXPECT_EQ(reservado[24].Value("Etiqueta17"), "     E S P A Ç O     R E S E R V A D O     ");
  // The back of the sheet takes no number.
  EXPECT_EQ(r->Values(8, "pNumFolha"), (Lista{"Folha: 0013", ""}));
  // The 26 characters end right after "P2", so the sections of the reserved page stay out of the
  // comparison.
  EXPECT_EQ(r->Paginas().substr(0, 26), "P1 8 9 12 12 12 12 12 | P2");
  // In continuous printing the reserved page follows without a page of its own.
  auto c = Print(
      "IssuerList",
      {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEstab", "1"}, {"pCodigoEmpresa", "1"}},
      "", 0, true);
  // Paginas separates pages with a bar, so none means that everything stayed on one page.
  EXPECT_EQ(c->Paginas().find('|'), String::npos);
  EXPECT_EQ(c->Sections(13).size(), 47u);
}

TEST_P(IssuerList, UnattendedRunsRecordWithoutAskingAndOnlyWhenAsked) {
  Nutil::SetUnattended(true);
  Run({{"pCodigoEmpresa", "1"}});
  EXPECT_EQ(Gravados(), 0);
  auto r = Run({{"pCodigoEmpresa", "1"}, {"pAtualizarControleLivro", "1"}});
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  // One row for each of the two establishments with issuers; 2.1 has none and adds nothing.
  EXPECT_EQ(Gravados(), 2);
  EXPECT_EQ(r->Mensagens().size(), 4u);
  EXPECT_EQ(r->Mensagens()[1],
            "Empresa: 0001 EMPRESA 1 LTDA - Estab.: 0001 L1 : Adicionada implantação da numeração das páginas para "
            "este livro (valores padrão).");
  // The next print finds both set-ups.
  EXPECT_TRUE(Run({{"pCodigoEmpresa", "1"}})->Mensagens().empty());
}

TEST_P(IssuerList, TheUserMayDeclineTheRecording) {
  DialogService::Instance().SetMode(DialogMode::Scripted);
  DialogService::Instance().QueueAnswers({"nao"});
  // The question is left out of unattended runs, so the scripted "nao" would never be used without
  // this.
  Nutil::SetUnattended(false);
  auto r = Run({{"pAtualizarControleLivro", "1"}});
  ASSERT_EQ(DialogService::Instance().Asked().size(), 1u);
  EXPECT_EQ(DialogService::Instance().Asked()[0].Text,
            "Deseja realmente atualizar a numeção dos livros e páginas no Controle dos Livros?");
  EXPECT_EQ(r->Mensagens(), Lista{"Processo cancelado pelo usuário."});
  // Declining stops the run before the first section, not just the recording.
  EXPECT_TRUE(r->rec.Sections().empty());
  EXPECT_EQ(Gravados(), 0);
}

TEST_P(IssuerList, TheGraphicModelClosesItsTableAtEveryPageFoot) {
  // Room for the heading and three issuers: the closing line before the fourth.
  auto r = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"ReportFor", "1"}}, "IssuerListGrafico.json", 12);
  // Section 11 closes the table on both pages: after three issuers where the page is full, and
  // after the last two where the list ends.
  EXPECT_EQ(r->Paginas(), "P1 8 9 10 12 12 12 11 | P2 8 9 10 12 12 11");
  EXPECT_EQ(r->Values(12, "pCodigoPessoa"), (Lista{"3", "4", "5", "7", "9"}));
}

// Each test runs once per database, so the expected order and texts must hold on both.
INSTANTIATE_TEST_SUITE_P(Backends, IssuerList, ::testing::Values("sqlite", "pg"));

}  // namespace
