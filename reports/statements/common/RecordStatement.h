// Statements that write their output values through a parameter record (a class of TnpqParamItem* members bound
// by name to the report's parameters, which the layout declares): the binding, the page end between
// establishments that the record's "pQuebra" drives, and the titled frame their blocks print in.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/report/ParamMapper.h"
#include "reports/statements/common/MonthlyStatement.h"

namespace statements {

// A new record whose every member is the report's parameter of its name; a member the layout lacks raises.
template <class R>
std::unique_ptr<R> Vincular(TnrwReport* rep) {
  auto registro = std::make_unique<R>();
  Nparammapper_u::ParamMapper()->MapearParams(rep->GetParams(), registro.get());
  return registro;
}

// Whether the next row of the main data set starts a page: always when it is of another company; when it is
// another establishment of the same company, only with the record's "pQuebra" at 1.
bool QuebraPorRegistro(int empresa, int estab, int proximaEmpresa, int proximoEstab, int quebra);

class TRecordStatement : public TMonthlyStatement {
 public:
  using TMonthlyStatement::TMonthlyStatement;

 protected:
  // The record's "pQuebra".
  virtual TnpqParamItem* QuebraRegistro() const = 0;
  bool QuebraAntesDe(int empresa, int estab) const override;

  // A block in its frame: keep-together, a section before the title, the title written, the title and heading
  // sections, the rows, a closing section.
  struct Quadro {
    TnClientDataSet* Cursor = nullptr;
    bool MesmoVazio = false;                  // the frame prints even without rows
    std::vector<SectionCount> ManterJunto{};  // tested first (not in continuous mode); none: no test
    int PreTitulo = 0;                        // 0: none
    TnpqParamItem* Titulo = nullptr;
    String Texto;
    std::vector<int> Cabecalho{};   // printed once the title is written
    std::function<void()> Linha{};  // writes the row's values and prints it, unless the row is omitted
    int Fechamento = 0;             // 0: none
  };
  void ImprimirQuadro(const Quadro& q);

  // A record member written with a column's text, or with its amount "#,##0.00" (null as 0,00).
  static void Texto(TnpqParamItem* item, TnClientDataSet* ds, const char* campo);
  static void Quantia(TnpqParamItem* item, TnClientDataSet* ds, const char* campo);
};

}  // namespace statements
