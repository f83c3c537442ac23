// The module registry: case-insensitive exact names, the unknown-name error, named instances.
#include "host/data/Nutilform.h"

#include <gtest/gtest.h>

namespace {

// Counts live TTestModule objects across the whole test program. The tests compare it with
// absolute numbers, so each must free every module it makes or later counts are off.
int gAlive = 0;

class TTestModule : public TComponent {
 public:
  explicit TTestModule(TComponent* owner) : TComponent(owner) { ++gAlive; }
  ~TTestModule() override { --gAlive; }
};

TComponent* MakeTestModule(TComponent* owner) { return new TTestModule(owner); }

TEST(Nutilform, CreatesRegisteredModulesByCaseInsensitiveName) {
  // The registry is static and keeps this name after the test ends, so a test registering it again
  // would raise.
  Nutilform::RegisterModule("TnFisDPGerarDIAPTeste", MakeTestModule);
  TComponent* m = Nutilform::CriarDMNovo("TnFisdpGerarDIAPteste", nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(As<TTestModule>(m), nullptr);
  EXPECT_EQ(gAlive, 1);
  Nutilform::DestruirDMDefinitivo(m);
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(gAlive, 0);
  Nutilform::DestruirDMDefinitivo(m);  // nil accepted
}

TEST(Nutilform, UnknownNamesRaiseAndNothingLoadsByName) {
  // The third name differs from the registered one only by its trailing space, and lookup folds
  // case but does not trim. The empty name can never match, as RegisterModule refuses it.
  for (const char* name : {"TnFisDPGerarICMS", "", "TnFisDPGerarDIAPTeste ", "../libx.so"}) {
    try {
      Nutilform::CriarDMNovo(name, nullptr);
      ADD_FAILURE() << name;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Módulo não registrado: ") + name);
    }
  }
}

TEST(Nutilform, ANameRegisteredTwiceRaisesAndTestsMaySubstituteIt) {
  Nutilform::RegisterModule("TnModuloUnico", MakeTestModule);
  // Both spellings fold to one key, yet the message carries the spelling just passed, not the one
  // first registered.
  for (const char* name : {"TnModuloUnico", "tnmodulounico"}) {
    try {
      Nutilform::RegisterModule(name, MakeTestModule);
      ADD_FAILURE() << name;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Módulo registrado duas vezes: ") + name);
    }
  }
  // The first registration stands; a test swaps it for a while and puts it back.
  Nutilform::ModuleFactory before =
      Nutilform::SubstituirModulo("TnModuloUnico", [](TComponent*) -> TComponent* { return nullptr; });
  EXPECT_EQ(before, &MakeTestModule);
  // The name is still found here, but its factory returns null, which CriarDMNovo reports with the
  // same error as an unknown name.
  EXPECT_THROW(Nutilform::CriarDMNovo("TnModuloUnico"), Exception);
  Nutilform::SubstituirModulo("TnModuloUnico", before);
  TComponent* m = Nutilform::CriarDMNovo("TnModuloUnico");
  EXPECT_EQ(gAlive, 1);
  Nutilform::DestruirDMDefinitivo(m);
  // Removed, the name is free again.
  Nutilform::SubstituirModulo("TnModuloUnico", nullptr);
  EXPECT_FALSE(Nutilform::ModuleRegistered("TnModuloUnico"));
  Nutilform::RegisterModule("TnModuloUnico", MakeTestModule);
}

TEST(Nutilform, NamedInstances) {
  Nutilform::RegisterModule("TnModuloInstancia", MakeTestModule);
  TComponent* a = Nutilform::CriarDM("TnModuloInstancia", nullptr, "DIMECtb");
  EXPECT_EQ(Nutilform::CriarDM("tnmoduloinstancia", nullptr, "dimectb"), a);
  TComponent* b = Nutilform::CriarDM("TnModuloInstancia", nullptr, "DIMEZera");
  EXPECT_NE(a, b);
  EXPECT_EQ(gAlive, 2);
  // Empties the log so that the size of 1 checked below counts only the next call.
  Nutilform::TakeLog();
  Nutilform::DestruirDM("TnModulo", "DIMECtb");  // an unknown pair is a logged no-op
  EXPECT_EQ(gAlive, 2);
  EXPECT_EQ(Nutilform::TakeLog().size(), 1u);
  Nutilform::DestruirDM("TnModuloInstancia", "DIMECtb");
  EXPECT_EQ(gAlive, 1);
  Nutilform::DestruirDMDefinitivo(b);  // leaves the instance table too
  EXPECT_EQ(gAlive, 0);
  // A stale entry would hand back the freed pointer and leave gAlive at 0; the count of 1 shows
  // the factory ran again.
  TComponent* c = Nutilform::CriarDM("TnModuloInstancia", nullptr, "DIMEZera");
  EXPECT_EQ(gAlive, 1);
  Nutilform::DestruirTodosDM();
  EXPECT_EQ(gAlive, 0);
  // Freed by the report itself: the table forgets it, and the next CriarDM makes a new one.
  TComponent* d = Nutilform::CriarDM("TnModuloInstancia", nullptr, "Relatorio");
  // Bypasses the registry functions: the InstanceGuard owned by the module erases the table entry
  // as it is destroyed with it.
  FreeAndNil(d);
  EXPECT_EQ(gAlive, 0);
  TComponent* e = Nutilform::CriarDM("TnModuloInstancia", nullptr, "Relatorio");
  EXPECT_EQ(gAlive, 1);
  Nutilform::DestruirDM("TnModuloInstancia", "Relatorio");
  EXPECT_EQ(gAlive, 0);
  (void)c;
  (void)e;
}

}  // namespace
