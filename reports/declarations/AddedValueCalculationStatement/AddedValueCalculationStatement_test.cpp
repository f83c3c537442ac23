// The added-value statement: the CFOP blocks of model 1 with the net outputs, net entries and the added value, an
// establishment after one whose last block matched nothing still printed whole, the establishment lines of model 2
// with company and office totals, the three refusals; and the demo's year.
#include <algorithm>

#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class AddedValueCalculationStatement : public declaracaotest::DeclarationTest {
 protected:
  AddedValueCalculationStatement() : DeclarationTest("AddedValueCalculationStatement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    // At 1/1: sales in the base (one part excluded all the same), a transfer excluded; purchases in the base and
    // use and consumption excluded. At 1/2 only a sale; at 2/2 a sale and a purchase, 2/1 without movement.
    for (auto [empresa, estab] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 2}})
      Exec(
          "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, ENTRABASEVALORADICIONAL, "
          "REGRABASEEXVALORADICIONAL) values (:a, :b, 5102, 'Venda de mercadoria', 0, 1, 'VALORCONTABIL'), "
          "(:a, :b, 5152, 'Transferência', 0, 2, null), (:a, :b, 1102, 'Compra para comercialização', 0, 1, "
          "'VALORCONTABIL - VALORIPI'), (:a, :b, 1556, 'Uso e consumo', 0, 2, null)",
          {empresa, estab});
    Linha("SAI", 1, 1, 1, 5102, "2026-02-10", 1000, 100);
    Linha("SAI", 1, 1, 2, 5152, "2026-03-10", 300, 0);
    Linha("ENT", 1, 1, 3, 1102, "2026-02-11", 400, 0);
    Linha("ENT", 1, 1, 4, 1556, "2026-02-12", 50, 0);
    Linha("SAI", 1, 2, 5, 5102, "2026-02-13", 200, 0);
    Linha("SAI", 2, 2, 6, 5102, "2026-01-20", 700, 0);
    Linha("ENT", 2, 2, 7, 1102, "2026-01-21", 250, 0);
    Linha("SAI", 1, 1, 8, 5102, "2025-12-31", 9999, 0);  // outside the year
  }
  void Linha(const char* lado, int empresa, int estab, int chave, int cfop, const char* data, double valor,
             double excluido) {
    Exec(String("insert into LCTOFIS") + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
             "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (:a, :b, :c, 1, 18, :d, :e, "
             ":f, :f, 0, 0, 0, :g)",
         {empresa, chave, cfop, estab, String(data), valor, excluido});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* modelo, const char* estab = "",
                                                           const char* empresa = "") {
    return Print({{"pCompetInicial", "01/01/2026"},
                  {"pCompetFinal", "31/12/2026"},
                  {"pModelo", modelo},
                  {"pCodigoEstab", estab},
                  {"pCodigoEmpresa", empresa}});
  }
};

TEST_P(AddedValueCalculationStatement, Model1BlocksNetAmountsAndAddedValue) {
  auto r = Imprimir("1", "1", "1");
  EXPECT_EQ(r->Linhas(10, {"RTotal10"}),
            (Lista{"SAÍDAS - TOTAIS", "", "Saídas - (+) Base Valor Adicionado", "", "Saídas - (-) Exclusões", "",
                   "Saídas - (-) Outras Exclusões", "", "", "ENTRADAS - TOTAIS", "",
                   "Entradas - (+) Base Valor Adicionado", "", "Entradas - (-) Exclusões", "", ""}));
  EXPECT_EQ(r->Linhas(11, {"etiDescricao", "RRegra", "RValorContabil"}),
            (Lista{"5.152  Transferência||300,00",  // by description
                   "5.102  Venda de mercadoria|VALORCONTABIL|1.000,00",
                   "*** Total||1.300,00",
                   "5.102  Venda de mercadoria|VALORCONTABIL|1.000,00",
                   "*** Total||1.000,00",
                   "5.152  Transferência||300,00",
                   "*** Total||300,00",
                   "5.102  Venda de mercadoria|VALORCONTABIL|100,00",
                   "*** Total||100,00",
                   "(+) SAÍDAS - TOTAL LÍQUIDO||600,00",
                   "1.102  Compra para comercialização|VALORCONTABIL - VALORIPI|400,00",
                   "1.556  Uso e consumo||50,00",
                   "*** Total||450,00",
                   "1.102  Compra para comercialização|VALORCONTABIL - VALORIPI|400,00",
                   "*** Total||400,00",
                   "1.556  Uso e consumo||50,00",
                   "*** Total||50,00",
                   "(-) ENTRADAS - TOTAL LÍQUIDO||350,00",
                   "(=) TOTAL DO VALOR ADICIONADO NO PERÍODO||250,00"}));
  EXPECT_EQ(r->Linhas(1, {"pDataInicial", "pDataFinal"}).front(), "01/01/2026|31/12/2026");
}

// 1/1 ends on a block of other exclusions that matches nothing of the entries; 1/2 (a sale only) is still judged
// on all its rows: its own page, headed by its code and nickname, with its outputs.
TEST_P(AddedValueCalculationStatement, Model1EveryEstablishmentOnItsRowsAndPage) {
  auto r = Imprimir("1", "", "1");
  const Lista titulos = r->Linhas(10, {"RTotal10"});
  ASSERT_GE(titulos.size(), 2u);
  EXPECT_EQ(titulos[0], "1  Matriz");
  EXPECT_NE(std::find(titulos.begin(), titulos.end(), "2  Filial POA"), titulos.end());
  const Lista resultados = r->Linhas(11, {"etiDescricao", "RValorContabil"});
  EXPECT_EQ(std::count(resultados.begin(), resultados.end(), "(=) TOTAL DO VALOR ADICIONADO NO PERÍODO|250,00"), 1);
  EXPECT_EQ(std::count(resultados.begin(), resultados.end(), "(=) TOTAL DO VALOR ADICIONADO NO PERÍODO|200,00"), 1);
  const Lista trilha = r->Trilha();
  EXPECT_EQ(std::count(trilha.begin(), trilha.end(), "P"), 2);
}

// Company 2 starts with an establishment without movement: its first printed one still opens the company.
TEST_P(AddedValueCalculationStatement, Model2EstablishmentsCompanyAndOfficeTotals) {
  auto r = Imprimir("2");
  EXPECT_EQ(r->Linhas(8, {"RTotal"}), (Lista{"0001  ESCRITORIO TECNICO LTDA", "0002  PRESTADORA SUL LTDA"}));
  EXPECT_EQ(r->Linhas(9, {"REmpresa", "RSaidasBase", "RSaidasExclusoes", "REntradasBase", "REntradasExclusoes",
                          "RValorAdicionado"}),
            (Lista{"0001 - Matriz|1.000,00|400,00|400,00|50,00|250,00",
                   "0002 - Filial POA|200,00|0,00|0,00|0,00|200,00",
                   "TOTAL EMPRESA 0001|1.200,00|400,00|400,00|50,00|450,00",
                   "0002 - Filial CWB|700,00|0,00|250,00|0,00|450,00",
                   "TOTAL ESCRITÓRIO|1.900,00|400,00|650,00|50,00|900,00"}));
}

TEST_P(AddedValueCalculationStatement, Refusals) {
  const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
      {"01/05/2026", "30/04/2026", "1", "Período inicial superior ao final."},
      {"01/12/2025", "31/01/2026", "1", "O ano do período final deve ser o mesmo do inicial."},
      {"01/01/2026", "31/03/2026", "", "pModelo não informado no relatório."},
      {"01/01/2026", "31/03/2026", "0", "pModelo não informado no relatório."},
      {"01/01/2026", "31/03/2026", "x", "pModelo não informado no relatório."}};
  for (const auto& [inicio, fim, modelo, texto] : casos)
    EXPECT_EQ(Recusa({{"pCompetInicial", inicio}, {"pCompetFinal", fim}, {"pModelo", modelo}}), texto) << modelo;
}

INSTANTIATE_TEST_SUITE_P(Backends, AddedValueCalculationStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class AddedValueCalculationStatementDemo : public declaracaotest::DemoTest {
 protected:
  AddedValueCalculationStatementDemo() : DemoTest("AddedValueCalculationStatement") {}
};

// The demo's year: both trading companies have value added, each closed by its total, the office's last.
TEST_P(AddedValueCalculationStatementDemo, BothCompaniesHaveValueAdded) {
  auto r = Print({{"pCompetInicial", "01/01/2026"}, {"pCompetFinal", "31/12/2026"}, {"pModelo", "2"}});
  const Lista linhas = r->Linhas(9, {"REmpresa"});
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.back(), "TOTAL ESCRITÓRIO");
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "TOTAL EMPRESA 0001"), linhas.end());
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "TOTAL EMPRESA 0002"), linhas.end());
  auto m1 = Print({{"pCompetInicial", "01/01/2026"}, {"pCompetFinal", "31/12/2026"}, {"pModelo", "1"},
                   {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  const Lista blocos = m1->Linhas(11, {"etiDescricao"});
  EXPECT_NE(std::find(blocos.begin(), blocos.end(), "(+) SAÍDAS - TOTAL LÍQUIDO"), blocos.end());
  EXPECT_NE(std::find(blocos.begin(), blocos.end(), "(-) ENTRADAS - TOTAL LÍQUIDO"), blocos.end());
}

INSTANTIATE_TEST_SUITE_P(Backends, AddedValueCalculationStatementDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
