// What the SC and AL assessment books share on top of the family: the movement by CFOP with entries and exits
// on one page or on separate ones ("Entradas/Saídas Sem Movimento"), the parties behind the summary's documents,
// the page-header kinds of the complementary blocks and the month book break without the month-end condition.
#pragma once

#include <memory>

#include "reports/assessment/common/AssessmentBook.h"

namespace assessment {

// Page-header kinds of the SC book's complementary blocks.
enum TipoCabecalhoSC { tcDocumentos = 3, tcRegime = 4 };

// The state parameter of a book whose tables and module are named after it: only a two-letter code of
// ESTADO passes.
String ValidarEstadoLivro(const String& texto);

class TAssessmentBookSC : public TAssessmentBook {
 public:
  using TAssessmentBook::TAssessmentBook;
  ~TAssessmentBookSC() override;

 protected:
  void DoAfterSection(TObject* Sender, int Section) override;
  // FImpMovimento: 2 entries and exits on one page, 1 each on its own page, anything else as 1 without the
  // page ends.
  void ListarMovimento(const String& origem) override;
  // Any period that follows may open a new book.
  bool ExisteOutroLivroSC() { return ExisteOutroLivro(false); }
  // The parties a summary row may reference (juridical persons and rural producers); true when found, with
  // the reference line's text.
  bool ReferenciaDocumento(const Variant& codigoPessoa, const String& numeroNF, const String& data, String& texto);
  void LiberarFornecedor() { curFornecedor.reset(); }

  int FImpMovimento = 0;
  bool FImpEnt = false, FImpSai = false, FImp = false;
  bool FImpLinha = true, FImpCab = false;
  // The exits' column header also in continuous print.
  bool FCabecalhoSaidasSempre = false;

 private:
  std::unique_ptr<TnClientDataSet> curFornecedor;
};

}  // namespace assessment
