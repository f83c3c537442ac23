// Parameter maps: objects whose TnpqParamItem* members are bound by name to a report's parameter items,
// declared once with NPARAM (the parameter twin of the field maps):
//   struct TMapParam : nParamMap { NPARAM(pDataInicial); NPARAM(pCodigoEstab); };
#pragma once

#include <vector>

#include "host/report/Params.h"

class FISHOST_API nParamMap : public TObject {
 public:
  struct Slot {
    const char* name;
    TnpqParamItem** member;
  };
  const std::vector<Slot>& ParamSlots() const { return FSlots; }

 protected:
  TnpqParamItem* DeclareParam(const char* name, TnpqParamItem** member) {
    FSlots.push_back(Slot{name, member});
    return nullptr;
  }

 private:
  std::vector<Slot> FSlots;
};

#define NPARAM(Name) TnpqParamItem* Name = DeclareParam(#Name, &Name)
#define NPARAM_AS(Name, Param) TnpqParamItem* Name = DeclareParam(Param, &Name)

class FISHOST_API TnParamMapper : public TObject {
 public:
  // Each declared member takes the parameter item of the same name (case-insensitive). The layout must
  // declare every one: a missing parameter raises "Parâmetro <name> não existe no layout".
  void MapearParams(TnpqPowerParam* params, nParamMap* obj) const;
};

namespace Nparammapper_u {
FISHOST_API TnParamMapper* ParamMapper();
}
