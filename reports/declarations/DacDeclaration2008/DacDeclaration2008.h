// The monthly DAC of the AL establishments: per establishment the 26 cursors of the module "TnFisDPGerarDACAL",
// printed quadro by quadro in the declaration's fixed order (I to XIV), one establishment after the other without a
// page end. The report totals nothing: every figure is the module's.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"
#include "host/report/CabecalhoRelatorio.h"

// Declares a report whose ImprimirInterno drives the print and whose private methods print the
// parts, passing data through cursor members rather than return values.
class TnDMPowerParam;

class TDacDeclaration2008 : public TnrwBaseDll {
 public:
  explicit TDacDeclaration2008(TnrwReport* rep);
  ~TDacDeclaration2008() override;
  static String Versao() { return "[versao: 1.1.40.0]"; }
  void ImprimirInterno() override;
  // Parameter events need no reaction: the values are read afresh when ImprimirInterno starts.
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  // Public handler that ImprimirInterno binds to the report's OnAfterSection for the length of one
  // print.
  void DoAfterSection(TObject* Sender, int Section);

 private:
  void TomarCursores(TnDMPowerParam* dm);
  void ImprimirQuadroGenerico(TnClientDataSet* ds, const String& descricao, const String& quadro);
  // A negative colunas prints the title without a column heading.
  void Titulo(const String& quadro, const String& descricao, int colunas);
  void MostrarValor(bool visivel);
  void ImprimirQuadroIIPI();
  void ImprimirQuadroIIPII();
  void ImprimirQuadroIII();
  void ImprimirQuadroIV();
  void ImprimirQuadroVPI();
  void ImprimirQuadroVPII();
  void ImprimirQuadroIXPI();
  void ImprimirQuadroIXPII();
  // Name before description, the reverse of ImprimirQuadroGenerico.
  void ImprimirQuadroX(TnClientDataSet* ds, const String& quadro, const String& descricao);
  void ImprimirQuadroXIIPI();
  void ImprimirQuadroXIIPII();
  void ImprimirQuadroXIIIPI();
  void ImprimirQuadroXIIIPII();
  void ImprimirQuadroXIVPI();
  void ImprimirQuadroXIVPII();
  void ImprimirQuadroXIVPIII();
  void LinhaCFOP(TnClientDataSet* ds);

  // Lives just for the length of a print; it is released when ImprimirInterno ends, also on an
  // exception.
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  // Codes of the establishment being printed, overwritten for each row.
  int FCodigoEstab = 0, FCodigoEmpresa = 0;
  TDateTime FDataInicial;
  // True matches the fallback used when the parameter is blank.
  bool FOcultarZerado = true;
  // Plain pointers that this class never deletes. TomarCursores replaces them for each
  // establishment, so keep no copy across the loop.
  TnClientDataSet *cdsQI = nullptr, *cdsQIIPI = nullptr, *cdsQIIPIReg25 = nullptr, *cdsQIIPII = nullptr,
                  *cdsQIII = nullptr, *cdsQIV = nullptr, *cdsQVPI = nullptr, *cdsQVPII = nullptr, *cdsQVIPI = nullptr,
                  *cdsQVIPII = nullptr, *cdsQVIPIII = nullptr, *cdsQIXPI = nullptr, *cdsQIXPII = nullptr,
                  *cdsQXPI = nullptr, *cdsQXPII = nullptr, *cdsQXPIII = nullptr, *cdsQXI = nullptr,
                  *cdsQXIIPI = nullptr, *cdsQXIIPII = nullptr, *cdsQXIIIPI = nullptr, *cdsQXIIIPII = nullptr,
                  *cdsQXIVPIBombas = nullptr, *cdsQXIVPIBicos = nullptr, *cdsQXIVPILacres = nullptr,
                  *cdsQXIVPII = nullptr, *cdsQXIVPIII = nullptr;
  // Column positions in the pump cursor, -1 until quadro XIV PI first finds pumps.
  int ixBombasSerie = -1, ixBombasFabricante = -1, ixBombasModelo = -1;
};
