// What the statements by assessed period share (the ISSQN statement, the IPI statement): the closed-period query
// of a company and tax type, the period columns of a module's cursor, the page heading printed after each page
// header and the statement's lines in one of three modes: one sheet per period, the periods side by side four to
// a printed line, or the lines alone when the cursor has no period column. The report owns one helper for its run
// and passes its tax type.
//
// Layout contract: section 8 = a line of period headings "C1".."C5"; 9 = a statement line "R1" and amounts
// "R2".."R5"; 10 = a heading line "C1"; 11 = a one-amount line "R1", "R2"; 12 = the heading's closing line. The
// labels "R1".."R5" (section 9) and "R11", "R21" (section 11) turn bold on a line of TIPO 1.
#pragma once

#include <memory>
#include <vector>

#include "host/data/Field.h"
#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

struct TPeriodoColuna {
  String ACampo;    // the result column of the period's amounts
  String ADisplay;  // its display label: the period's heading
};

class FISHOST_API TnPeriodStatement : public TObject {
 public:
  explicit TnPeriodStatement(TnrwBaseDll* report);
  ~TnPeriodStatement() override;  // releases the cursor and removes the handler

  // The range of the parameters: "pDataInicial" and the end of the month of "pDataFinal" (a text that is not a
  // date reads as 0). Unset, reversed or in two years: "Competência Inválida!".
  static void LerPeriodo(TnrwBaseDll* report, TDateTime& inicio, TDateTime& fim);

  // Installs DoAfterSection as the report's after-section handler; the destructor removes it.
  void Instalar();
  // The closed periods of the main data set's current company and the tax type, whatever their establishment,
  // whose start lies in the range; on the earliest. True when there is one.
  bool BuscarPeriodoApurado(int tipoImposto);
  // The same over a range the report read itself (statements with other range parameters).
  bool BuscarPeriodoApurado(int tipoImposto, TDateTime inicio, TDateTime fim);
  TnClientDataSet* cdsPeriodoApurado() const { return FPeriodoApurado.get(); }

  // A new company: no periods, no sheet.
  void NovaEmpresa();
  // The periods of the cursor: its visible columns whose field name holds the year, in cursor order.
  void ColunasDoCursor(TnClientDataSet* cds, int ano);
  // "Período de ..." of the periods found, or of the range when there is none.
  String TextoPeriodo(TDateTime inicio, TDateTime fim) const;
  // Prints the company's lines of cds (columns SEQ, DESCRICAO, TIPO and the periods) in the mode asked.
  void ImprimirLinhas(TnClientDataSet* cds);

  void DoAfterSection(TObject* Sender, int Section);
  void ImprimirCabecalhoPeriodos();

  bool FImpFichaIndiv = false;
  bool FTemPeriodoAp = false;
  int FIndex = -1;
  std::vector<TPeriodoColuna> FPeriodos;

 private:
  void Estilo(std::initializer_list<const char*> rotulos, bool negrito);
  String TextoLinha(TField* seq, TField* descricao) const;

  TnrwBaseDll* FReport;
  std::unique_ptr<TnClientDataSet> FPeriodoApurado;
};

// One run of such a statement: the range and the options of its parameters read ("pImpFichaIndiv", "pDetalhar",
// "pImpressaoIndividual"; "pDetalhar" 1 refused, the totals keeping no detail rows), the page header and the module
// made, the period handler installed; everything is released at the end of the run, also when it fails.
class FISHOST_API TnPeriodStatementRun {
 public:
  TnPeriodStatementRun(TnrwBaseDll* report, TnPeriodStatement& periodos);
  ~TnPeriodStatementRun();

  // A company's lines, on a page of their own (its numbers from 1) from the second company printed on.
  void ImprimirEmpresa(TnClientDataSet* dados);

  TDateTime Inicio, Fim;
  std::unique_ptr<TnCabecalhoRelatorio> Cabecalho;
  bool Detalhar = false;

 private:
  TnrwBaseDll* FReport;
  TnPeriodStatement& FPeriodos;
  bool FPrimeira = true;
};
