// Whether an establishment's ICMS of a month is assessed with automatic codes: a chain of controllers narrowed to a
// state, a company, an establishment and a date; the last one answers from the flag APURACAOAUTOMATICA ("1") of the
// state's ICMS option row in force on that date. Controllers are shared handles: each step gives a new one and
// nothing needs freeing.
#pragma once

#include <memory>

#include "host/rtl/System.h"

namespace Nautocodcontroleicmsfactory_u {

class IControleICMS;
using IControleICMSRef = std::shared_ptr<IControleICMS>;

class FISHOST_API IControleICMS {
 public:
  virtual ~IControleICMS();
  virtual IControleICMSRef PorEmpresa(int codigoEmpresa) const = 0;
  virtual IControleICMSRef PorEstab(int codigoEstab) const = 0;
  virtual IControleICMSRef PorData(TDateTime data) const = 0;
  // Asked of a controller narrowed down to a date; an earlier one raises.
  virtual bool EhApuracaoAutomatica() const = 0;
};

class FISHOST_API IControleICMSFactory {
 public:
  virtual ~IControleICMSFactory();
  virtual IControleICMSRef PorEstado(const String& uf) const = 0;
};

FISHOST_API const IControleICMSFactory& Factory();

}  // namespace Nautocodcontroleicmsfactory_u
