// The assessment family's pure helpers: sign marks, refused states, group totals and the balance pruning.
#include "reports/assessment/common/AssessmentBook.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"

using namespace assessment;

// Besides dropping the mark, the function trims the spaces around the text. An unknown mark such
// as "(x)" and an unclosed "(-" must come back untouched.
TEST(AssessmentCommon, RetirarSinaisRemovesOnlyTheThreeMarks) {
  const std::pair<const char*, const char*> casos[] = {
      {"(-) Estornos de créditos", "Estornos de créditos"},
      {"(=)  Saldo devedor  ", "Saldo devedor"},
      {"(+)Outros débitos", "Outros débitos"},
      {"(x) Outro texto", "(x) Outro texto"},
      {"Sem marca", "Sem marca"},
      {"(-", "(-"},
      {"", ""},
  };
  for (const auto& [entrada, esperado] : casos) EXPECT_EQ(RetirarSinais(entrada), esperado) << entrada;
}

// A plain substring search would accept "S", ";" and "SC;", which all occur in or resemble the
// list, so these cases guard against it. Spaces around a code are ignored, but blank text matches
// nothing.
TEST(AssessmentCommon, EstadoRecusadoComparesWholeCodesWithoutCase) {
  const std::pair<const char*, bool> casos[] = {{"RS", true}, {"rs", true},  {" sc ", true}, {"PR", true},
                                                {"S", false}, {";", false},  {"SC;", false}, {"MG", false},
                                                {"", false},  {"  ", false}, {"R", false}};
  for (const auto& [uf, recusado] : casos) EXPECT_EQ(EstadoRecusado(uf, "SC;RS;PR"), recusado) << uf;
}

TEST(AssessmentCommon, ValidarTotalWantsAPositiveSum) {
  TRecTotal t;
  EXPECT_FALSE(ValidarTotal(t));
  // The amounts build up in t across the calls: 100 - 100 gives 0, then 0.01 makes it positive,
  // then -50 brings it to -49.99. The steps depend on their order.
  CalcularTotal(t, {100, 0, 0, 0, -100});
  EXPECT_FALSE(ValidarTotal(t));
  CalcularTotal(t, {0, 0, 0, 0.01, 0});
  EXPECT_TRUE(ValidarTotal(t));
  CalcularTotal(t, {-50, 0, 0, 0, 0});
  EXPECT_FALSE(ValidarTotal(t));
  IniciarTotal(t);
  EXPECT_EQ(t.ValorContabil, 0);
}

namespace {

std::unique_ptr<TnClientDataSet> Resumo(std::initializer_list<std::pair<int, double>> linhas) {
  auto ds = std::make_unique<TnClientDataSetMem>();
  ds->FieldDefs().Add("CODIGOOPERACAOFIS", ftInteger);
  ds->FieldDefs().Add("CLASSIF", ftInteger);
  ds->FieldDefs().Add("SEQUENCIA", ftInteger);
  ds->FieldDefs().Add("VALORTOTAL", ftFloat);
  ds->CreateDataSet();
  for (const auto& [codigo, valor] : linhas) {
    ds->Append();
    ds->FieldByName("CODIGOOPERACAOFIS")->SetAsInteger(codigo);
    ds->FieldByName("CLASSIF")->SetAsInteger(0);
    ds->FieldByName("SEQUENCIA")->SetAsInteger(0);
    ds->FieldByName("VALORTOTAL")->SetAsFloat(valor);
    ds->Post();
  }
  // Codigos reads the rows in this index's order, so the expected strings list the codes
  // ascending.
  ds->SetIndexFieldNames("CODIGOOPERACAOFIS;CLASSIF;SEQUENCIA");
  return ds;
}

String Codigos(TnClientDataSet* ds) {
  String s;
  // Every code is followed by a space, hence the trailing space in the expected strings.
  for (ds->First(); !ds->Eof(); ds->Next()) s += ds->FieldByName("CODIGOOPERACAOFIS")->AsString() + " ";
  return s;
}

// The using declaration makes PodarSaldos callable from the test without creating a book.
struct TestPodar : TAssessmentBook {
  using TAssessmentBook::PodarSaldos;
};

}  // namespace

TEST(AssessmentCommon, PodarSaldosKeepsOnlyThePositiveBalance) {
  struct Caso {
    std::initializer_list<std::pair<int, double>> Linhas;
    const char* Resta;
  };
  // With 150 and 0 the row 1609 goes; with 0 and 75 the row 1608 goes. When neither balance is
  // positive, as with -3 and 0, both stay, and other codes are never touched.
  const Caso casos[] = {
      {{{1598, 10}, {1608, 150}, {1609, 0}}, "1598 1608 "},    {{{1598, 10}, {1608, 0}, {1609, 75}}, "1598 1609 "},
      {{{1598, 10}, {1608, 0}, {1609, 0}}, "1598 1608 1609 "}, {{{1608, 150}}, "1608 "},
      {{{1604, 5}, {1608, -3}, {1609, 0}}, "1604 1608 1609 "},
  };
  for (const Caso& c : casos) {
    // Pruning deletes rows, so each case builds its own dataset.
    auto ds = Resumo(c.Linhas);
    TestPodar::PodarSaldos(ds.get(), 1608, 1609);
    EXPECT_EQ(Codigos(ds.get()), c.Resta);
  }
}
