// Establishment settings read by name.
#include "host/util/Nfisdmcontroleestab_u.h"

#include "host/data/SharedState.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/SchemaCatalog.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {
TnDMControleEstab* gShared = nullptr;
}

TnDMControleEstab::TnDMControleEstab() = default;

TnDMControleEstab::~TnDMControleEstab() {
  if (gShared == this) gShared = nullptr;
}

int TnDMControleEstab::AsInteger(int company, int estab, const String& name) {
  auto key = std::make_tuple(company, estab, FoldCase(name));
  auto it = FCache.find(key);
  if (it == FCache.end()) {
    if (!nDMConexao) throw EDatabaseError("Nenhuma conexão com o banco de dados");
    // The name becomes part of the SQL text: only a column the table really has.
    if (!nDMConexao->Catalog().HasColumn("CFGESTABFIS", name))
      throw Exception("Configuração do estabelecimento desconhecida: " + name);
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        "select " + UpperCase(name) +
            " from CFGESTABFIS where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab",
        VarArrayOf({company, estab})));
    Variant v = ds->IsEmpty() ? Null : ds->Fields(0)->AsVariant();
    it = FCache.emplace(key, v).first;
  }
  return Xorbfuncoes_u::VarToIntDef(it->second, 0);
}

namespace Nfisdmcontroleestab_u {

TnDMControleEstab* ControleEstab() {
  if (!gShared) gShared = new TnDMControleEstab();
  return gShared;
}

}  // namespace Nfisdmcontroleestab_u

namespace {
// Settings read from one database must not answer for the next.
const bool gReset = (SharedState::RegisterReset([] {
                       delete gShared;
                       gShared = nullptr;
                     }),
                     true);
}  // namespace
