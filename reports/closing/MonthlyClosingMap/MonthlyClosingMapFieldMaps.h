// The field maps the closing map binds to module and query cursors: a map object bound by column name, a column the
// cursor lacks ending the run as a missing field does.
#pragma once

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/FieldMapper.h"

namespace closingmap {

template <class T>
std::unique_ptr<T> Mapear(TnClientDataSet* cursor) {
  auto map = std::make_unique<T>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cursor, map.get());
  for (const nFieldMap::Slot& s : map->FieldSlots()) cursor->FieldByName(s.column);
  return map;
}

}  // namespace closingmap
