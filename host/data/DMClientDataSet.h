// Host data modules: a module holding one data set, obtained by class name through Nutildb::PrepararDM and
// owned by the host for the run (municipalities; the accounting postings and cost-center entries that the
// posting generators fill and the conference reports read).
#pragma once

#include "host/data/Nutildb.h"

class FISHOST_API TnDMClientDataSet : public TComponent {
 public:
  explicit TnDMClientDataSet(TComponent* owner = nullptr);
  ~TnDMClientDataSet() override;
  // The module's data set; it belongs to the module.
  TnClientDataSet* DataSet() const { return FDataSet; }
  TnClientDataSet* ClientDataSet() const { return FDataSet; }

 private:
  TnClientDataSet* FDataSet;
};

namespace Nutildb {

// A factory makes the module with its data set ready (structure, and rows where the host has them).
using DataModuleFactory = TnDMClientDataSet* (*)(TComponent* owner);
// Registers a host data module class; the built-in ones are "TnGemDCMunicipio", "TnFisDMLctoFisCtb" and
// "TnFisDMLctoFisGer". A later registration under the same name replaces the factory.
FISHOST_API void RegisterDataModule(const String& className, DataModuleFactory factory);
FISHOST_API bool DataModuleRegistered(const String& className);
// The prepared module of that class, or nullptr when none is alive (does not create one).
FISHOST_API TnDMClientDataSet* DataModuleInstance(const String& className);
// Frees every prepared module (the end of a run); the next PrepararDM makes new ones.
FISHOST_API void DestruirDataModules();

}  // namespace Nutildb
