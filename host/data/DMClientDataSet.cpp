// The host data modules and PrepararDM: one module per class name, owned by a host root component so that a
// module freed by mistake leaves the table (owner notification) and is made again on the next request.
#include "host/data/DMClientDataSet.h"

#include <map>

namespace {

struct Registry {
  std::map<String, Nutildb::DataModuleFactory> factories;  // folded class name
  TComponent* root = new TComponent(nullptr);              // never freed: modules may outlive static teardown
};

Registry& Reg() {
  static Registry* r = [] {
    auto* reg = new Registry;
    reg->factories[FoldCase("TnGemDCMunicipio")] = [](TComponent* owner) {
      auto m = std::make_unique<TnDMClientDataSet>(owner);
      // Municipalities are read once per run: the table does not change while reports print.
      Nutildb::AbrirSQL(m->DataSet(),
                        "select SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC from MUNICIPIO order by SIGLAESTADO, CODIGOMUNIC",
                        Null);
      return m.release();
    };
    reg->factories[FoldCase("TnFisDMLctoFisCtb")] = [](TComponent* owner) {
      auto m = std::make_unique<TnDMClientDataSet>(owner);
      auto& d = m->DataSet()->FieldDefs();
      d.Add("CODIGOEMPRESA", ftInteger);
      d.Add("CODIGOESTAB", ftInteger);
      d.Add("CHAVEORIGEM", ftString, 30);
      d.Add("SEQ", ftInteger);
      d.Add("DATALCTOCTB", ftDate);
      d.Add("CONTACTBDEB", ftFloat);
      d.Add("CONTACTBCRED", ftFloat);
      d.Add("VALORLCTOCTB", ftFloat);
      d.Add("CODIGOHISTCTB", ftInteger);
      d.Add("COMPLHIST", ftString, 300);
      d.Add("Informar", ftInteger);
      m->DataSet()->CreateDataSet();
      return m.release();
    };
    reg->factories[FoldCase("TnFisDMLctoFisGer")] = [](TComponent* owner) {
      auto m = std::make_unique<TnDMClientDataSet>(owner);
      auto& d = m->DataSet()->FieldDefs();
      d.Add("CODIGOEMPRESA", ftInteger);
      d.Add("CHAVEORIGEM", ftString, 30);
      d.Add("SEQ", ftInteger);
      d.Add("CODIGOCENTROCUSTO", ftString, 20);
      d.Add("NATURLCTOCTB", ftInteger);
      d.Add("VALORLCTOGER", ftFloat);
      m->DataSet()->CreateDataSet();
      return m.release();
    };
    return reg;
  }();
  return *r;
}

}  // namespace

TnDMClientDataSet::TnDMClientDataSet(TComponent* owner) : TComponent(owner), FDataSet(new TnClientDataSet(this)) {
  FDataSet->SetName("cdsDados");
}

TnDMClientDataSet::~TnDMClientDataSet() = default;

namespace Nutildb {

void RegisterDataModule(const String& className, DataModuleFactory factory) {
  Reg().factories[FoldCase(className)] = factory;
}

bool DataModuleRegistered(const String& className) { return Reg().factories.count(FoldCase(className)) > 0; }

TnDMClientDataSet* DataModuleInstance(const String& className) {
  return dynamic_cast<TnDMClientDataSet*>(Reg().root->FindComponent(className));
}

TnDMClientDataSet* PrepararDM(const String& className, const String&, bool, bool, const String&) {
  Registry& reg = Reg();
  auto it = reg.factories.find(FoldCase(className));
  if (it == reg.factories.end()) throw Exception("Módulo não registrado: " + className);
  if (TnDMClientDataSet* m = DataModuleInstance(className)) return m;
  // Made without an owner and adopted only once ready, so that a failed load leaves nothing behind.
  std::unique_ptr<TnDMClientDataSet> m(it->second(nullptr));
  m->SetName(className);
  reg.root->InsertComponent(m.get());
  return m.release();
}

void DestruirDataModules() { Reg().root->DestroyComponents(); }

}  // namespace Nutildb
