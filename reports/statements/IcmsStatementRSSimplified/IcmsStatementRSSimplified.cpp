// The simplified RS statement: the range run's matrix and two blocks of its own in section 14.
#include "reports/statements/IcmsStatementRSSimplified/IcmsStatementRSSimplified.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

// Section 14 carries the headings and rows of both blocks. Section 15 is never printed here; it
// only serves to ask whether enough room is left on the page.
constexpr int kLinhaBloco = 14, kEspacoBloco = 15;

}  // namespace

TIcmsStatementRSSimplified::TIcmsStatementRSSimplified(TnrwReport* rep)
    : TRangeStatement(rep, "TnFisDPGerarICMSRSSimples") {}

// A page end follows the matrix or the instalments; the overdue debts alone do not ask for one.
bool TIcmsStatementRSSimplified::ImprimirEstabelecimento() {
  const bool dados = ImprimirDados();
  // Each cursor must be set before its block prints, and cdsICMS before the overdue debts too,
  // because ImprimirDebitosVencidos reads it to decide on its blank line.
  cdsICMS = Cursor("cdsICMS");
  ImprimirICMSRecolher();
  cdsFator = Cursor("cdsFator");
  ImprimirDebitosVencidos();
  return dados || !cdsICMS->IsEmpty();
}

void TIcmsStatementRSSimplified::IniciarBloco(const char* titulo, const String& texto, const String& valor1,
                                              const String& valor2) {
  // The block keeps its title with its headings even in continuous mode.
  if (!Rep()->CanPrintSection(kEspacoBloco)) RepEndOfPage(true);
  // Printed after the room check, so the title and the headings below it land on the same page.
  ImprimirTextoSecao12(titulo, true);
  RepParam("RTexto", texto);
  RepParam("RValor1", valor1);
  RepParam("RValor2", valor2);
  Rep()->RepPrintSection(kLinhaBloco);
}

void TIcmsStatementRSSimplified::ImprimirICMSRecolher() {
  if (cdsICMS->IsEmpty()) return;
  // The blank line separates the block from the matrix, so without matrix rows there is none.
  if (!cdsDados->IsEmpty()) ImprimirLinhaEmBranco();
  cdsICMS->First();
  TField* ordem = cdsICMS->FieldByName("Ordem");
  TField* vencimento = cdsICMS->FieldByName("DataVencimento");
  TField* proprio = cdsICMS->FieldByName("ValorProprio");
  TField* st = cdsICMS->FieldByName("ValorST");
  IniciarBloco("ICMS A RECOLHER", "Data", proprio->DisplayLabel(), st->DisplayLabel());
  for (; !cdsICMS->Eof(); cdsICMS->Next()) {
    // Instalment number and due date in one column, as in "1º:  20/02/2026".
    RepParam("RTexto", ordem->AsString() + "º:  " + vencimento->AsString());
    RepParam("RValor1", FormatarValor(proprio->AsFloat()));
    RepParam("RValor2", FormatarValor(st->AsFloat()));
    Rep()->RepPrintSection(kLinhaBloco);
  }
}

void TIcmsStatementRSSimplified::ImprimirDebitosVencidos() {
  if (cdsFator->IsEmpty()) return;
  // Either earlier block calls for the separating blank line; when the debts are all there is,
  // their title comes first without one.
  if (!cdsDados->IsEmpty() || !cdsICMS->IsEmpty()) ImprimirLinhaEmBranco();
  cdsFator->First();
  TField* dia = cdsFator->FieldByName("DiaVencimento");
  TField* proprio = cdsFator->FieldByName("ValorProprio");
  IniciarBloco("DÉBITOS PRÓPRIOS VENCIDOS NA OCORRÊNCIA DO FATO GERADOR E NÃO PAGOS", dia->DisplayLabel(),
               proprio->DisplayLabel(), "");
  for (; !cdsFator->Eof(); cdsFator->Next()) {
    // The day takes two digits, so 5 prints as "05".
    RepParam("RTexto", FormatFloat("00", dia->AsFloat()));
    RepParam("RValor1", FormatarValor(proprio->AsFloat()));
    // Section 14 has a second value column, which the instalments fill; the debts have one amount,
    // so it is blanked.
    RepParam("RValor2", "");
    Rep()->RepPrintSection(kLinhaBloco);
  }
}

FISREP_REPORT_CLASS(TIcmsStatementRSSimplified)
