// Binding of parameter maps to a report's parameter items.
#include "host/report/ParamMapper.h"

void TnParamMapper::MapearParams(TnpqPowerParam* params, nParamMap* obj) const {
  for (const nParamMap::Slot& slot : obj->ParamSlots()) {
    TnpqParamItem* item = params->ParamUnCheck(slot.name);
    if (!item) throw Exception(String("Parâmetro ") + slot.name + " não existe no layout");
    *slot.member = item;
  }
}

namespace Nparammapper_u {
TnParamMapper* ParamMapper() {
  static TnParamMapper mapper;
  return &mapper;
}
}  // namespace Nparammapper_u
