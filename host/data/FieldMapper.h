// Field maps: objects whose TField* members are bound by name to a cursor's columns. C++ has no
// reflection, so a map class lists its members once with NFIELD (or NFIELD_AS for column names that are
// no identifiers, such as "OperacaoImposto.BaseCalculo"):
//   struct TMapNota : nFieldMap { NFIELD(CodigoEmpresa); NFIELD_AS(Base, "OperacaoImposto.BaseCalculo"); };
#pragma once

#include <functional>
#include <vector>

#include "host/data/Field.h"

class TnClientDataSet;

class FISHOST_API nFieldMap : public TObject {
 public:
  struct Slot {
    const char* column;
    std::function<void(TField*)> bind;
  };
  const std::vector<Slot>& FieldSlots() const { return FSlots; }

 protected:
  template <class T>
  T* DeclareField(const char* column, T** member) {
    FSlots.push_back(Slot{column, [member](TField* f) { *member = As<T>(f); }});
    return nullptr;
  }

 private:
  std::vector<Slot> FSlots;
};

#define NFIELD(Name) TField* Name = DeclareField<TField>(#Name, &Name)
#define NFIELD_AS(Name, Column) TField* Name = DeclareField<TField>(Column, &Name)
#define NFIELD_T(Type, Name) Type* Name = DeclareField<Type>(#Name, &Name)

class FISHOST_API TnFieldMapper : public TObject {
 public:
  // Each declared member takes the column of the same name (case-insensitive); a member without a
  // column is left nullptr.
  void MapearFields(TnClientDataSet* ds, nFieldMap* obj) const;
};

namespace Nfieldmapper_u {
FISHOST_API TnFieldMapper* FieldMapper();
}
