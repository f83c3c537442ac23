// "TnFisDPGerarBaseCalculoContrPrevid": the documents of an establishment and period whose CFOP carries a nature
// rule of the contribution on revenue, one row per document and CFOP, with the amounts the rules' formulas may
// name. What the host leaves open, built over the stored tables:
// - a row is a document's lines of one CFOP: VALORCONTABIL is the ICMS line's accounting value (the largest of its
//   tax lines when the CFOP has no ICMS line, as for services), BASECALCULOICMS and VALORICMS the ICMS line's;
//   VALORTOTAL, VALORIPI, VALORSUBTRIBUT, VALORDESCONTO, VALORDESPESA, VLRFRETE and VLRSEGURO the sums of the
//   document's product lines of that CFOP (0 without product lines); VALORPIS and VALORCOFINS likewise with
//   pCarregarPISCOFINSOutros 1, else 0;
// - cancelled documents are left out; ORIGEM "A" entries, "B" exits, entries first;
// - the CFOPs are those of the configuration cursor's rows of the establishment (SetConfigNatureza, as filtered
//   by the caller); no configuration row gives no row.
#pragma once

#include "host/modules/DMPowerParam.h"

class TnClientDataSet;

// The base of the base-calculation modules: whether the caller evaluates the basic formula itself.
class FISHOST_API TnFisDPGerarBaseCalculoPrincipal : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarBaseCalculoPrincipal(TComponent* owner) : TnDMPowerParam(owner) {}
  void SetFormulaBasica(bool value) { FFormulaBasica = value; }
  bool FormulaBasica() const { return FFormulaBasica; }
  // Parameters back to their defaults, results emptied.
  void Inicializar() { Reiniciar(); }

 private:
  bool FFormulaBasica = true;
};

class FISHOST_API TnFisDPGerarBaseCalculoContrPrevid : public TnFisDPGerarBaseCalculoPrincipal {
 public:
  explicit TnFisDPGerarBaseCalculoContrPrevid(TComponent* owner = nullptr);
  ~TnFisDPGerarBaseCalculoContrPrevid() override;
  // The nature rules (CODIGOESTAB, CODIGOCFOP...); borrowed, read at Executar.
  void SetConfigNatureza(TnClientDataSet* config) { FConfig = config; }
  TnClientDataSet* cdsResultado() { return ResultCursor("cdsResultado"); }
  // Modules alive now (tests check that the callers free theirs).
  static int Instancias();

 protected:
  void Calcular() override;

 private:
  TnClientDataSet* FConfig = nullptr;
};
