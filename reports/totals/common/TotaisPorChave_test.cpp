// The frame's switches: the movements a pTipoMovimento text asks for and the module's tax switches of a tax code.
#include "reports/totals/common/TotaisPorChave.h"

#include <gtest/gtest.h>

namespace {

TEST(TotaisPorChave, MovementsOfTheTypedText) {
  const struct {
    const char* Texto;
    const char* Entrada;
    const char* Saida;
  } casos[] = {{"1", "1", "0"}, {"2", "0", "1"}, {"1;2", "1", "1"}, {"1,2", "1", "1"}, {"", "0", "0"}};
  for (const auto& c : casos) {
    EXPECT_EQ(totais::VerificarOpcao(c.Texto, "1"), c.Entrada) << c.Texto;
    EXPECT_EQ(totais::VerificarOpcao(c.Texto, "2"), c.Saida) << c.Texto;
  }
}

TEST(TotaisPorChave, TaxSwitchesOfATaxCode) {
  auto ligadas = [](int codigo) {
    String out;
    for (const auto& [nome, valor] : totais::ChavesImposto(codigo)) out += valor;
    return out;
  };
  // pListarICMS, ISS, IPI, FunRural, Complementar, SubTribut.
  const struct {
    int Codigo;
    const char* Chaves;
  } casos[] = {{1, "100000"},  {2, "010000"},  {10, "001000"}, {11, "000100"},
               {12, "000010"}, {13, "000001"}, {3, "000000"},  {99, "000000"}};
  for (const auto& c : casos) EXPECT_EQ(ligadas(c.Codigo), c.Chaves) << c.Codigo;
  EXPECT_EQ(totais::ChavesImposto(1).front().first, "pListarICMS");
  EXPECT_EQ(totais::ChavesImposto(1).back().first, "pListarSubTribut");
}

}  // namespace
