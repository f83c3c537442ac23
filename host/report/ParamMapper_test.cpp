// Parameter maps bind their members to the items of the same name and refuse a name the layout lacks.
#include "host/report/ParamMapper.h"

#include <gtest/gtest.h>

namespace {

// The NPARAM initializers record a member's name and address as the object is built and leave the
// member null until MapearParams fills it.
struct TMapParam : nParamMap {
  NPARAM(pDataInicial);
  NPARAM(pCodigoEstab);
  NPARAM_AS(Autenticacao, "pValorAutenticação");
};

struct TMapFaltando : nParamMap {
  NPARAM(pNaoExiste);
};

TEST(ParamMapper, BindsByNameWhateverTheCase) {
  TnpqPowerParam params;
  params.SetValues("PDATAINICIAL", "01/01/2026");
  params.SetValues("pcodigoestab", "3");
  params.SetValues("pValorAutenticação", "10,00");
  TMapParam map;
  Nparammapper_u::ParamMapper()->MapearParams(&params, &map);
  ASSERT_NE(map.pDataInicial, nullptr);
  EXPECT_EQ(map.pDataInicial->GetAsString(), "01/01/2026");
  EXPECT_EQ(map.pCodigoEstab->GetAsInteger(), 3);
  EXPECT_EQ(map.Autenticacao->GetAsString(), "10,00");
  // The member points at the store's own item, not at a copy, so a write through the map shows in
  // the store.
  map.pCodigoEstab->SetAsString("4");
  EXPECT_EQ(params.GetValues("pCodigoEstab"), "4");
}

TEST(ParamMapper, AParameterTheLayoutLacksIsAClearError) {
  TnpqPowerParam params;
  TMapFaltando map;
  try {
    Nparammapper_u::ParamMapper()->MapearParams(&params, &map);
    // Reached only if no exception came; without it a silent bind would pass.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Parâmetro pNaoExiste não existe no layout");
  }
}

}  // namespace
