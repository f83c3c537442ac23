// The record statements' page end between establishments and their titled frame.
#include "reports/statements/common/RecordStatement.h"

#include "host/data/ClientDataSet.h"

namespace statements {

// Decides whether the next row of the main data set starts a page, and prints a block's rows
// between its title, headings and closing section. QuebraAntesDe hands the current company and
// establishment to QuebraPorRegistro.
bool QuebraPorRegistro(int empresa, int estab, int proximaEmpresa, int proximoEstab, int quebra) {
  if (proximaEmpresa != empresa) return true;
  return proximoEstab != estab && quebra == 1;
}

bool TRecordStatement::QuebraAntesDe(int empresa, int estab) const {
  TnpqParamItem* quebra = QuebraRegistro();
  // A missing parameter, or text that is not a number, counts as 0, so then only a change of
  // company starts a page.
  return QuebraPorRegistro(FCodigoEmpresa, FCodigoEstab, empresa, estab,
                           quebra ? StrToIntDef(Trim(quebra->GetAsString()), 0) : 0);
}

void TRecordStatement::ImprimirQuadro(const Quadro& q) {
  const bool linhas = q.Cursor && !q.Cursor->IsEmpty();
  // A null cursor counts as one without rows; with MesmoVazio the frame still prints, but Linha is
  // not called.
  if (!linhas && !q.MesmoVazio) return;
  if (!q.ManterJunto.empty()) ManterJunto(q.ManterJunto);
  if (q.PreTitulo) RepPrintSection(q.PreTitulo);
  if (q.Titulo) q.Titulo->SetAsString(q.Texto);
  for (int secao : q.Cabecalho) RepPrintSection(secao);
  if (linhas)
    for (q.Cursor->First(); !q.Cursor->Eof(); q.Cursor->Next()) q.Linha();
  if (q.Fechamento) RepPrintSection(q.Fechamento);
}

void TRecordStatement::Texto(TnpqParamItem* item, TnClientDataSet* ds, const char* campo) {
  item->SetAsString(ds->FieldByName(campo)->AsString());
}

void TRecordStatement::Quantia(TnpqParamItem* item, TnClientDataSet* ds, const char* campo) {
  TField* f = ds->FieldByName(campo);
  item->SetAsString(FormatarValor(f->IsNull() ? 0.0 : f->AsFloat()));
}

}  // namespace statements
