// The party lookup reads one row per search and keeps its values: a report walks a ranking of a few parties, and
// a row read now is never stale.
#include "host/util/Nutilpessoa_u.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

bool TnUtilPessoa::EncontrarPessoaPorCodigo(int codigo) {
  FPessoa.clear();
  std::unique_ptr<TnClientDataSet> ds(
      Nutildb::ExecutarSQL("select * from PESSOA where CODIGOPESSOA = :pCodigoPessoa", VarArrayOf({codigo})));
  if (ds->IsEmpty()) return false;
  for (int i = 0; i < ds->FieldCount(); ++i)
    FPessoa[UpperCase(ds->Fields(i)->FieldName())] = ds->Fields(i)->AsVariant();
  return true;
}

Variant TnUtilPessoa::GetValorCampo(const String& coluna) const {
  auto it = FPessoa.find(UpperCase(coluna));
  return it == FPessoa.end() ? Variant(Null) : it->second;
}

namespace Nutilpessoa_u {

TnUtilPessoa& ControlePessoa() {
  static TnUtilPessoa instance;
  return instance;
}

}  // namespace Nutilpessoa_u
