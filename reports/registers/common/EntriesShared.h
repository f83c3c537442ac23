// Steps over the entries provider's cursor that both entries registers take the same way.
#pragma once

#include <functional>

#include "host/rtl/System.h"

class TnClientDataSet;
class TnDMPowerParam;
class TnrwBaseDll;
class TnpqLabel;
class LegalBook;

namespace RegistersCommon {

// Every run of ICMS-ST rows (TIPOIMPOSTO 13) of one entry (CHAVELCTO) becomes a single row carrying the sums of
// BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO and OUTRASIMPOSTO (rounded to 4 decimals); the other rows of the run
// are deleted. The cursor's index is restored afterwards.
void AgruparLinhasST(TnClientDataSet& entrada);

// The book's observations of the period (module "TnGemDPListarControleLivroObs", already given "pTipoLivro"):
// nothing when there are none; otherwise antesTitulo, the heading (23 in model 1, 13 otherwise) and the texts,
// in model 1 wrapped to etiObservacao on section 24 lines (14 and a page end when 22 no longer fits, 14 at the
// end), otherwise one section 14 per text.
void ImprimirObservacoes(TnrwBaseDll& book, TnDMPowerParam& modulo, TnClientDataSet& periodo, bool modelo1,
                         const TnpqLabel* etiObservacao, const std::function<void()>& antesTitulo);

// Other ICMS operations (39801) of a GO establishment in the period, each on a line and then their total. Nothing,
// and no page end, without rows; otherwise antesTitulo, a page end (unless continuous) and the heading.
void ImprimirOutrasOperacoesGO(TnrwBaseDll& book, const LegalBook& kit, TnClientDataSet& periodo, int secaoTitulo,
                               int secaoLinha, const std::function<void()>& antesTitulo);

struct OpcoesAnexosRS {
  bool Modelo1 = false;        // the graphic layout model
  int SecaoFecho = 27;         // closing section in model 1
  bool QuebraModelo1 = false;  // model 1: the closing section and a page end when section 22 no longer fits
  int LinhasAposXIV = 1;       // blank lines after the total of annex XIV
};

// RS annexes XIV (other credits) and XV (other debits) recorded in LCTOFISENTANEXORS for the establishment of the
// main data set's current row between inicio and fim: by annex and supplier's state, with state and annex totals.
// limparLinha clears the book's line values.
void ImprimirAnexosRS(TnrwBaseDll& book, const LegalBook& kit, TDateTime inicio, TDateTime fim, const OpcoesAnexosRS& o,
                      const std::function<void()>& limparLinha);

}  // namespace RegistersCommon
