// "TnFisDPListarLctoFisTotal": a company's fiscal lines of a range, entries and exits, totalled by the key that
// "pTipoTotal" names, for the tax kinds switched on. Each key is a declaration (its columns with their SQL over the
// CFOP line LC and, when it needs it, the document L, its grouping and its order) run by one set of SQL texts, so a
// report that needs another key adds a declaration. Results are memory tables the report may edit.
#pragma once

#include <vector>

#include "host/modules/DMPowerParam.h"

namespace lctofistotal {

// A result column: its name, type and size, and its SQL expression (a constant of the declaration).
struct Coluna {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
  const char* Expr;
};

struct Chave {
  const char* Codigo;     // the "pTipoTotal" that asks for it
  const char* Resultado;  // the result it fills
  // Columns before the five amounts (after ORIGEM, the side) and after them.
  std::vector<Coluna> Antes, Depois;
  const char* Ordem;    // order of the rows, over the result's column names
  bool Agrupar = true;  // one row per value of the columns, amounts summed; false: one row per line
};

// The keys built so far.
FISHOST_API const std::vector<Chave>& Chaves();

}  // namespace lctofistotal

class FISHOST_API TnFisDPListarLctoFisTotal : public TnDMPowerParam {
 public:
  explicit TnFisDPListarLctoFisTotal(TComponent* owner = nullptr);
  ~TnFisDPListarLctoFisTotal() override;

  // Key "4": ORIGEM, CODIGOCFOP, the five amounts, CodigoOperacaoFis and TIPOIMPOSTO of each group.
  TnClientDataSet* cdsTotal();
  // The CFOPs of the company (of the establishments asked for): CODIGOCFOP, DESCRCFOP.
  TnClientDataSet* cdsCFOP();
  // The results are memory tables; no key built so far keeps them in a work file.
  bool UsaSQLite() const { return false; }
  // Orders one of the module's results by the fields given.
  void AtualizarIndice(TnClientDataSet* ds, const String& fields);

 protected:
  void Calcular() override;
};
