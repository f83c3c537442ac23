// Binding of field-map members to cursor columns.
#include "host/data/FieldMapper.h"

#include "host/data/ClientDataSet.h"

void TnFieldMapper::MapearFields(TnClientDataSet* ds, nFieldMap* obj) const {
  if (obj == nullptr) return;
  for (const nFieldMap::Slot& slot : obj->FieldSlots()) slot.bind(ds ? ds->FindField(slot.column) : nullptr);
}

namespace Nfieldmapper_u {
TnFieldMapper* FieldMapper() {
  static TnFieldMapper mapper;
  return &mapper;
}
}  // namespace Nfieldmapper_u
