// The AL DAC printed from the demo office (2/4, March 2026): the quadros in their fixed order with their names and
// descriptions, zero lines of quadros IX and X by "pOmitirValorZerado", the value heading hidden in quadro I only,
// pumps with their own nozzles and seals, quadro II PI's total from its total cursor.
#include <gtest/gtest.h>

#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class DacDeclaration2008 : public declaracaotest::DemoTest {
 protected:
  DacDeclaration2008() : DemoTest("DacDeclaration2008") {}
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* omitir) {
    return Print({{"pDataInicial", "01/03/2026"}, {"pOmitirValorZerado", omitir}});
  }
};

TEST_P(DacDeclaration2008, QuadrosInTheirOrder) {
  auto r = Imprimir("1");
  EXPECT_EQ(r->Linhas(10, {"RNomeQuadro"}),
            (Lista{"Quadro I", "Quadro II PI", "Quadro II PII", "Quadro III", "Quadro V PI", "Quadro V PII",
                   "Quadro VI PI", "Quadro VI PII", "Quadro VI PIII", "Quadro IX PI", "Quadro IX PII", "Quadro X PI",
                   "Quadro X PII", "Quadro X PIII", "Quadro XI", "Quadro XII PI", "Quadro XIII PI", "Quadro XIII PII",
                   "Quadro XIV PI", "Quadro XIV PII", "Quadro XIV PIII"}));
  const Lista titulos = r->Linhas(10, {"RDescQuadro"});
  ASSERT_GE(titulos.size(), 13u);
  EXPECT_EQ(titulos[0], "Informações Iniciais");
  EXPECT_EQ(titulos[12], " Balanço Patrimonial");
  // Quadro I answers its indicators with Sim/Não and hides the value heading; the next generic quadro shows it.
  EXPECT_EQ(r->Saidas(15, {"RDescricao", "RValor"})[2], "Indicador de movimento no período|Sim");
  EXPECT_EQ(r->Linhas(11, {"etD3Valor"}), (Lista{"", "Valor", "Valor", "Valor", "Valor", "Valor"}));
}

TEST_P(DacDeclaration2008, ZeroLinesOfQuadroX) {
  auto omitidos = Imprimir("1");
  auto todos = Imprimir("0");
  EXPECT_EQ(omitidos->Saidas(21, {"RSequencia"}), (Lista{"01", "03", "01", "02", "03", "04"}));
  EXPECT_EQ(todos->Saidas(21, {"RSequencia", "RValorInicial", "RValorFinal"})[1], "02|0,00|0,00");
  EXPECT_EQ(todos->Saidas(21, {"RSequencia"}).size(), 7u);
}

TEST_P(DacDeclaration2008, PumpsWithTheirNozzlesAndSeals) {
  auto r = Imprimir("1");
  Lista linhas = r->Linhas(35, {"RDescrBBL1"});
  EXPECT_EQ(linhas, (Lista{"Bomba: Número de Série: EC-2022-00918", "     Num Bico: 03", "     Num Bico: 04",
                           "     Lacre Sefaz: AL0013870", "Bomba: Número de Série: MN-2019-04471",
                           "     Num Bico: 01", "     Num Bico: 02", "     Lacre Sefaz: AL0012345",
                           "     Lacre Sefaz: AL0012346"}));
}

TEST_P(DacDeclaration2008, EntriesTotalFromItsCursor) {
  auto r = Imprimir("1");
  EXPECT_EQ(r->Saidas(22, {"RValorContabil", "RImpCredDeb", "RSubstTrib"}), (Lista{"170.236,38|9.428,09|784,65"}));
  EXPECT_EQ(r->Trilha()[r->Trilha().size() - 1], "39");
}

INSTANTIATE_TEST_SUITE_P(Backends, DacDeclaration2008, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
