// Steps over the entries provider's cursor that both entries registers take the same way.
#pragma once

class TnClientDataSet;

namespace RegistersCommon {

// Every run of ICMS-ST rows (TIPOIMPOSTO 13) of one entry (CHAVELCTO) becomes a single row carrying the sums of
// BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO and OUTRASIMPOSTO (rounded to 4 decimals); the other rows of the run
// are deleted. The cursor's index is restored afterwards.
void AgruparLinhasST(TnClientDataSet& entrada);

}  // namespace RegistersCommon
