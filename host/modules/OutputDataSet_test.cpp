// Result data sets handed to the report through outputs: handle ids as text or as integer values, 0 for none,
// an id that names no live data set refused, and the data sets gone with their module.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Handles.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/SysUtils.h"

namespace {

class TTwoResults : public TnDMPowerParam {
 public:
  TTwoResults() {
    DeclareParam("pVazio", ParamKind::Integer, "0");
    DeclareParam("pcdsA", ParamKind::Text, "0");
    DeclareParam("pRefer", ParamKind::Integer, "0");
    DeclareParam("pcdsNenhum", ParamKind::Text, "0");
    DeclareParam("pReferNenhum", ParamKind::Integer, "0");
    DeclareResult("cdsA", {{"N", ftInteger}});
    DeclareResult("cdsB", {{"N", ftInteger}});
  }

 protected:
  void Calcular() override {
    Result("cdsA")->AppendRecord({Variant(1)});
    Result("cdsB")->AppendRecord({Variant(2)});
    SetOutputHandle("pcdsA", Result("cdsA"));
    SetOutputReference("pRefer", Result("cdsB"));
    SetOutputHandle("pcdsNenhum", nullptr);
    SetOutputReference("pReferNenhum", nullptr);
  }
};

String Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(OutputDataSet, HandleAndReferenceOutputsResolveToTheModulesResults) {
  TTwoResults m;
  m.Executar();
  EXPECT_EQ(m.Params()->Param("pcdsA")->GetAsVariant().VarType(), TVarType::varString);
  EXPECT_EQ(m.Params()->Param("pRefer")->GetAsVariant().VarType(), TVarType::varInteger);
  TnClientDataSet* a = m.OutputDataSet("pcdsA");
  TnClientDataSet* b = m.OutputDataSet("pRefer");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a, m.ResultCursor("cdsA"));
  EXPECT_EQ(b, m.ResultCursor("cdsB"));
  EXPECT_EQ(a, Handles::Resolve(StrToInt(m.Param("pcdsA"))));
  // None is 0, whether written by the module, left at its default or never set.
  EXPECT_EQ(m.Param("pcdsNenhum"), "0");
  EXPECT_EQ(m.OutputDataSet("pcdsNenhum"), nullptr);
  EXPECT_EQ(m.OutputDataSet("pReferNenhum"), nullptr);
  EXPECT_EQ(m.OutputDataSet("pVazio"), nullptr);
  // A second run hands out the same data sets under the same ids.
  const String id = m.Param("pcdsA");
  m.Executar();
  EXPECT_EQ(m.Param("pcdsA"), id);
  EXPECT_EQ(m.OutputDataSet("pcdsA"), a);
}

TEST(OutputDataSet, AnIdNamingNoLiveDataSetIsRefused) {
  TTwoResults m;
  struct Caso {
    Variant Valor;
    String Esperada;
  };
  const Caso casos[] = {
      {Variant(String("987654")), "Referência de conjunto de dados inválida: 987654"},
      {Variant(987655), "Referência de conjunto de dados inválida: 987655"},
      {Variant(-3), "Referência de conjunto de dados inválida: -3"},
      {Variant(String("x12")), "Referência de conjunto de dados inválida: x12"},
      {Variant(String(" 0 ")), ""},
      {Variant(String("")), ""},
  };
  for (const Caso& c : casos) {
    m.Params()->Param("pVazio")->SetAsVariant(c.Valor);
    EXPECT_EQ(Mensagem([&] { m.OutputDataSet("pVazio"); }), c.Esperada) << c.Valor.AsString();
  }
}

TEST(OutputDataSet, TheIdsDieWithTheirModule) {
  int ia = 0, ib = 0;
  {
    TTwoResults m;
    m.Executar();
    ia = StrToInt(m.Param("pcdsA"));
    ib = m.Params()->Param("pRefer")->GetAsInteger();
    ASSERT_GT(ia, 0);
    ASSERT_GT(ib, 0);
  }
  EXPECT_EQ(Handles::Resolve(ia), nullptr);
  EXPECT_EQ(Mensagem([&] { Handles::FromValue(Variant(ib)); }),
            "Referência de conjunto de dados inválida: " + IntToStr(ib));
  // A copy the report keeps outlives the module.
  std::unique_ptr<TnClientDataSet> copia;
  {
    TTwoResults m;
    m.Executar();
    copia.reset(Nutildb::CloneCDS(m.OutputDataSet("pcdsA"), false));
  }
  EXPECT_EQ(copia->RecordCount(), 1);
}

}  // namespace
