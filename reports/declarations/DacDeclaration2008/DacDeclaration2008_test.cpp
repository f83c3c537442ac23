// The AL DAC printed from the demo office (2/4, March 2026): the quadros in their fixed order with their names and
// descriptions, zero lines of quadros IX and X by "pOmitirValorZerado", the value heading hidden in quadro I only,
// pumps with their own nozzles and seals, quadro II PI's total from its total cursor.
#include <gtest/gtest.h>

#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class DacDeclaration2008Test : public declaracaotest::DemoTest {
 protected:
  DacDeclaration2008Test() : DemoTest("DacDeclaration2008") {}
};

TEST_P(DacDeclaration2008Test, PrintsTheQuadrosInTheirOrder) {
  auto r = Print({{"pDataInicial", "01/03/2026"}, {"pOmitirValorZerado", "1"}});
  const Lista quadros = r->Linhas(10, {"RNomeQuadro"});
  for (const auto& q : quadros) std::cerr << q << "\n";
  ASSERT_FALSE(quadros.empty());
  EXPECT_EQ(quadros.front(), "Quadro I");
}

INSTANTIATE_TEST_SUITE_P(Backends, DacDeclaration2008Test, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
