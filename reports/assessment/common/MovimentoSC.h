// What the SC and AL assessment books share on top of the ICMS books: the movement by CFOP with entries and
// exits on one page or on separate ones ("Entradas/Saídas Sem Movimento"), the summary with the parties
// behind its documents, the page-header kinds of the complementary blocks and the month book break without
// the month-end condition.
#pragma once

#include <memory>

#include "reports/assessment/common/AssessmentBookICMS.h"

namespace assessment {

// Page-header kinds of the SC book's complementary blocks.
enum TipoCabecalhoSC { tcDocumentos = 3, tcRegime = 4 };

class TAssessmentBookSC : public TAssessmentBookICMS {
 public:
  TAssessmentBookSC(TnrwReport* rep, LegalBookPolicy policy);
  ~TAssessmentBookSC() override;

 protected:
  void DoAfterSection(TObject* Sender, int Section) override;
  void LiberarPassagem() override;
  // FImpMovimento: 2 entries and exits on one page, 1 each on its own page, anything else as 1 without the
  // page ends.
  void ListarMovimento(const String& origem) override;

  // The period's modules, the entries and exits and the summary.
  void ImprimirMovimentoEResumo();
  // The summary of the state's totals module ("cdsDados"): the debit, credit and balance blocks, detail rows
  // with their value aside, and under a row of a party's document the reference line.
  void ListarResumoSC(TnDMPowerParam* totalICMS);
  // Before the summary prints: the descriptions the book takes from elsewhere.
  virtual void AjustarDescricaoResumo() {}
  // One summary row (its values set), the page checked before it; the text is the row's for a book that
  // prints it otherwise than through pTexto.
  virtual void ImprimirLinhaResumo(const String& texto);
  // A summary line without the page check.
  virtual void ImprimirTextoResumo(const String& texto);
  // The parties a summary row may reference (juridical persons and rural producers); true when found, with
  // the reference line's text.
  bool ReferenciaDocumento(const Variant& codigoPessoa, const String& numeroNF, const String& data, String& texto);

  bool FImpEnt = false, FImpSai = false, FImp = false;

 private:
  std::unique_ptr<TnClientDataSet> curFornecedor;
};

}  // namespace assessment
