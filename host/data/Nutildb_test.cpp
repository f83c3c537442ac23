// Copies of a module's cursor: the shared one keeps the index and moves on its own; the deep one keeps its rows
// when the source is loaded again or freed.
#include "host/data/Nutildb.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Passes false while the cursor has no fields, so they are made from its FieldDefs, and true
// afterwards, so they are kept. A second call replaces the rows instead of adding to them.
void Carregar(TnClientDataSet& ds, std::initializer_list<int> codigos) {
  ds.LoadBegin(ds.FieldCount() > 0);
  for (int c : codigos) ds.LoadRow({Variant(c), Variant(String("CFOP ") + IntToStr(c))});
  ds.LoadEnd();
}

std::unique_ptr<TnClientDataSetMem> Modulo() {
  auto ds = std::make_unique<TnClientDataSetMem>();
  ds->FieldDefs().Add("CodigoCFOP", ftInteger);
  ds->FieldDefs().Add("DescrCFOP", ftString, 20);
  // The codes are loaded out of order, so a First that lands on 1102 shows the index at work.
  Carregar(*ds, {5102, 1102, 6102});
  ds->SetIndexFieldNames("CodigoCFOP");
  return ds;
}

TEST(CloneCDS, SharedCopyKeepsTheIndexAndMovesOnItsOwn) {
  EXPECT_EQ(Nutildb::CloneCDS(static_cast<TnClientDataSet*>(nullptr)), nullptr);
  auto fonte = Modulo();
  std::unique_ptr<TnClientDataSetMem> copia(Nutildb::CloneCDS(fonte.get()));
  EXPECT_EQ(copia->GetIndexFieldNames(), "CodigoCFOP");
  fonte->First();
  ASSERT_TRUE(copia->FindKey({6102}));
  // The copy's FindKey has moved to 6102; the source must still stand on its own first row.
  EXPECT_EQ(fonte->FieldByName("CodigoCFOP")->AsInteger(), 1102);
  copia->Edit();
  copia->FieldByName("DescrCFOP")->SetAsString("outra");
  copia->Post();
  ASSERT_TRUE(fonte->FindKey({6102}));
  EXPECT_EQ(fonte->FieldByName("DescrCFOP")->AsString(), "outra");
}

TEST(CloneCDS, DeepCopyOutlivesTheModulesNextRunAndTheModule) {
  auto fonte = Modulo();
  std::unique_ptr<TnClientDataSetMem> copia(Nutildb::CloneCDS(fonte.get(), false));
  // Reloading and then freeing the source would each spoil a copy that still used its rows.
  Carregar(*fonte, {1403});
  EXPECT_EQ(fonte->RecordCount(), 1);
  fonte.reset();
  ASSERT_EQ(copia->RecordCount(), 3);
  EXPECT_EQ(copia->GetIndexFieldNames(), "CodigoCFOP");
  ASSERT_TRUE(copia->FindKey({5102}));
  EXPECT_EQ(copia->FieldByName("DescrCFOP")->AsString(), "CFOP 5102");
  // Writing after the source is gone shows that the copy depends on it for neither reading nor
  // changes.
  copia->Append();
  copia->FieldByName("CodigoCFOP")->SetAsInteger(1556);
  copia->Post();
  copia->EmptyDataSet();
  EXPECT_TRUE(copia->IsEmpty());
}

}  // namespace
