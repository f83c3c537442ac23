// The frame's entry points: ClassDll hands out the class reference, Imprimir runs one print on a fresh
// instance and frees it whatever happens.
#include "frame/nrwBaseDllReg.h"

#include <memory>

namespace nrwBaseDllReg {
// Constant-initialised, so the report's initialiser may set it whatever the order of initialisation.
const TnrwBaseDllClass* FClassDll = nullptr;
}  // namespace nrwBaseDllReg

const TnrwBaseDllClass* ClassDll() { return nrwBaseDllReg::FClassDll; }

void Imprimir(TObject* report) {
  auto* rep = dynamic_cast<TnrwReport*>(report);
  if (!rep)
    throw Exception(
        "Erro: Endereço: " + IntToHex(reinterpret_cast<uintptr_t>(report), static_cast<int>(2 * sizeof(void*))) +
        " nao é de relatório.");
  if (!nrwBaseDllReg::FClassDll) throw Exception("FClassDll está nil.");
  std::unique_ptr<TnrwBaseDll> instance(nrwBaseDllReg::FClassDll->Create(rep));
  rep->PrintReport(*instance);
}
