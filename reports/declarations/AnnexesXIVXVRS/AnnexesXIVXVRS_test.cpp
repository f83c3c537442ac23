// The RS annexes XIV and XV listing at Porto Alegre (1/2) in March 2026: the three orders, the party totals of the
// party order (a negative one neither printed nor carried into the next party), one annex alone without the other's
// title, page breaks between annexes, the sub-period kinds with the empty-period page, the refused dates; and the
// demo's services branch, whose February has no lines.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class AnnexesXIVXVRS : public declaracaotest::DeclarationTest {
 protected:
  AnnexesXIVXVRS() : DeclarationTest("AnnexesXIVXVRS") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, CONTRIBUINTE,
  SIGLAESTADO) values (5, 'BETA FORNECEDORA', 2, '55555555000155', '123456789', '0', '1', 'SP'),
  (6, 'ALFA SUPRIMENTOS', 2, '66666666000166', '987654321', '0', '1', 'MG');
)");
    Entrada(1, 300, 5, "05/03/2026", 1000, {{14, 50}, {15, 40}});
    Entrada(2, 200, 6, "10/03/2026", 2000, {{14, 100}});
    Entrada(3, 100, 5, "20/03/2026", 500, {{14, 25}, {15, 30}});
    Entrada(4, 400, 6, "02/03/2026", 800, {{15, -20}});
    Entrada(5, 500, 6, "02/04/2026", 800, {{14, 999}});
  }
  struct Anexo {
    int Tipo;
    double Valor;
  };
  void Entrada(int chave, int numero, int pessoa, const char* data, double contabil, std::initializer_list<Anexo> anexos) {
    const TDateTime d = StrToDate(data);
    Exec(
        "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA) values (1, :a, 2, :b, 'SP', :c, :d, 'NF', :e, '0')",
        {chave, pessoa, d, numero, contabil});
    int seq = 0;
    for (const Anexo& a : anexos)
      Exec(
          "insert into LCTOFISENTANEXORS (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, TIPOANEXO, DATALCTOFIS, "
          "DATALCTOCREDDEB, VALORDEBITOCREDITO) values (1, :a, :b, 2, :c, :d, :d, :e)",
          {chave, ++seq, a.Tipo, d, a.Valor});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* ordem, const char* anexo = "0",
                                                           const char* quebra = "0", const char* totalizacao = "3",
                                                           const char* inicio = "01/03/2026") {
    return Print({{"pDataInicial", inicio}, {"pDataFinal", "31/03/2026"}, {"pTotalizacao", totalizacao},
                  {"pTipoAnexo", anexo}, {"pOrdem", ordem}, {"pQuebrarPag", quebra}});
  }
  static Lista Totais(const declaracaotest::DeclarationRun& r) { return r.Linhas(10, {"pTotal", "pTotalAliquota"}); }
};

TEST_P(AnnexesXIVXVRS, ThreeOrders) {
  const std::pair<const char*, Lista> casos[] = {
      {"1", {"300", "200", "100", "400", "300", "100"}},
      {"2", {"100", "200", "300", "100", "300", "400"}},
      {"3", {"200", "300", "100", "400", "300", "100"}}};
  for (const auto& [ordem, notas] : casos) {
    auto r = Imprimir(ordem);
    EXPECT_EQ(r->Values(9, "pNotaFiscal"), notas) << ordem;
  }
  auto r = Imprimir("1");
  EXPECT_EQ(Totais(*r), (Lista{"Total  Demonstrativo Anexo XIV|175,00", "Total  Demonstrativo Anexo XV|50,00"}));
  EXPECT_EQ(r->Values(14, "pAnexo_14"), (Lista{"Demonstrativo Anexo XV"}));
  EXPECT_EQ(r->Linhas(9, {"pData", "pNome", "pCNPJ", "pInscrEstadual", "pUF", "pValorContabil", "pDifAliq"}).front(),
            "05/03/2026|BETA FORNECEDORA|55555555000155|123456789|SP|1.000,00|50,00");
}

// ALFA's Annex XV total is negative: no line, and BETA's after it is BETA's own.
TEST_P(AnnexesXIVXVRS, PartyTotalsNegativeNotCarried) {
  auto r = Imprimir("3");
  EXPECT_EQ(Totais(*r), (Lista{"Total  ALFA SUPRIMENTOS|100,00", "Total  BETA FORNECEDORA|75,00",
                               "Total  Demonstrativo Anexo XIV|175,00", "Total  BETA FORNECEDORA|70,00",
                               "Total  Demonstrativo Anexo XV|50,00"}));
}

// One annex alone: no title of the other after its total.
TEST_P(AnnexesXIVXVRS, OneAnnexAloneHasNoTitleOfTheOther) {
  auto xiv = Imprimir("1", "14");
  EXPECT_EQ(xiv->Values(9, "pNotaFiscal"), (Lista{"300", "200", "100"}));
  EXPECT_EQ(Totais(*xiv), (Lista{"Total  Demonstrativo Anexo XIV|175,00"}));
  EXPECT_TRUE(xiv->Sections(14).empty());
  EXPECT_EQ(xiv->Values(8, "pAnexo"), (Lista{"Demonstrativo Anexo XIV"}));
  auto xv = Imprimir("2", "15");
  EXPECT_EQ(xv->Values(9, "pNotaFiscal"), (Lista{"100", "300", "400"}));
  EXPECT_EQ(xv->Values(8, "pAnexo"), (Lista{"Demonstrativo Anexo XV"}));
}

// A page break after each annex: Annex XV starts a page with its own heading.
TEST_P(AnnexesXIVXVRS, PageBreakBetweenAnnexes) {
  for (const char* quebra : {"1", "2"}) {
    auto r = Imprimir("1", "0", quebra);
    EXPECT_TRUE(r->Sections(14).empty()) << quebra;
    EXPECT_EQ(r->Values(8, "pAnexo"), (Lista{"Demonstrativo Anexo XIV", "Demonstrativo Anexo XV"})) << quebra;
    EXPECT_EQ(Totais(*r), (Lista{"Total  Demonstrativo Anexo XIV|175,00", "Total  Demonstrativo Anexo XV|50,00"}));
  }
}

// Ten-day sub-periods: the last has no lines and prints the empty-period page; a range that does not fit the
// sub-period kind is refused.
TEST_P(AnnexesXIVXVRS, SubPeriodsAndTheirRefusal) {
  auto r = Imprimir("1", "0", "0", "1");
  EXPECT_EQ(r->Values(8, "pDataPeriodoIni"), (Lista{"01/03/2026", "11/03/2026", "21/03/2026"}));
  EXPECT_EQ(r->Values(9, "pNotaFiscal"), (Lista{"300", "200", "400", "300", "100", "100"}));
  const Lista vazio = r->Values(12, "EtiSemMovimento");
  ASSERT_GE(vazio.size(), 25u);
  EXPECT_EQ(vazio[24], "P E R Í O D O    S E M    M O V I M E N T O");
  for (const auto& [totalizacao, inicio] : {std::pair{"5", "01/03/2026"}, {"3", "15/03/2026"}, {"3", ""}}) {
    try {
      Imprimir("1", "0", "0", totalizacao, inicio);
      ADD_FAILURE() << totalizacao << " " << inicio;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Data Inicial ou Final inválida para esta Totalização!");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, AnnexesXIVXVRS, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class AnnexesXIVXVRSDemo : public declaracaotest::DemoTest {
 protected:
  AnnexesXIVXVRSDemo() : DemoTest("AnnexesXIVXVRS") {}
};

// The services office's Porto Alegre branch: January and March listed, February without lines.
TEST_P(AnnexesXIVXVRSDemo, PortoAlegreServicesBranch) {
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}, {"pTotalizacao", "3"},
                  {"pCodigoEmpresa", "3"}, {"pCodigoEstab", "2"}, {"pOrdem", "3"}});
  EXPECT_EQ(r->Sections(9).size(), 16u);
  const Lista vazio = r->Values(12, "EtiSemMovimento");
  EXPECT_EQ(std::count(vazio.begin(), vazio.end(), "P E R Í O D O    S E M    M O V I M E N T O"), 1);
  EXPECT_EQ(r->Values(10, "pTotal").size(), 16u);  // per month and annex: three parties and the annex
}

INSTANTIATE_TEST_SUITE_P(Backends, AnnexesXIVXVRSDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
