// Data-set handles: ids are positive and stable, and a freed data set can no longer be reached.
#include "host/data/Handles.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"

namespace {

// Checks the handle registry against real data sets, since an id is dropped only when the
// destructor of its data set runs. Table() makes the smallest usable one, with a single integer
// column.
std::unique_ptr<TnClientDataSet> Table() {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("A", ftInteger);
  ds->CreateDataSet();
  return ds;
}

TEST(Handles, IdsArePositiveStableAndNeverReused) {
  auto a = Table(), b = Table();
  const int ia = Handles::Register(a.get());
  const int ib = Handles::Register(b.get());
  EXPECT_GT(ia, 0);
  EXPECT_NE(ia, ib);
  EXPECT_EQ(Handles::Register(a.get()), ia);
  EXPECT_EQ(Handles::Resolve(ia), a.get());
  EXPECT_EQ(Handles::Register(nullptr), 0);

  // Destroying the data set triggers the observer that Register installed, which removes both map
  // entries.
  a.reset();
  EXPECT_EQ(Handles::Resolve(ia), nullptr);
  auto c = Table();
  // Must hold even if the new data set is allocated at the address of the freed one.
  EXPECT_NE(Handles::Register(c.get()), ia);
  EXPECT_EQ(Handles::Resolve(ib), b.get());
}

TEST(Handles, AnUnknownIdIsAClearErrorForModules) {
  EXPECT_EQ(Handles::Resolve(0), nullptr);
  EXPECT_EQ(Handles::Resolve(-7), nullptr);
  try {
    Handles::ResolveOrRaise(987654);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Referência de conjunto de dados inválida: 987654");
  }
}

}  // namespace
