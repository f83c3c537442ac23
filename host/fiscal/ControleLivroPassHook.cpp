// Ties the book-numbering run context to the engine's top-level passes: each pass of a two-pass print numbers
// from the same start, and the services an inline book left to the run are freed when the pass ends; the book
// record ends with the print.
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/report/Report.h"

namespace {

// Services a book frees itself (LegalBook::FinalizarPassagem, within the pass) leave the run's list as they
// go, so End only frees those nobody else holds.
const bool registered = [] {
  RegisterReportPassHooks(&Ndmcontrolelivro_u::TnControleLivroRun::Begin, &Ndmcontrolelivro_u::TnControleLivroRun::End);
  // A print that fails records nothing; one that got through commits what it recorded (unless deferred).
  RegisterReportPrintHooks(nullptr, &Ndmcontrolelivro_u::BookRecord::PrintEnded);
  return true;
}();

}  // namespace
