// TnDMPowerParamTab: the export modules. Besides the calculation they have a form (CriarForm, Form) that shows
// their parameters and writes their file when closed with OK. Headless, the form's ShowModal performs the module's
// default export into the file the runner was given (`fisrep action ... -o FILE`): the only place an export is
// ever written; without one the export is refused.
#pragma once

#include <iosfwd>
#include <memory>

#include "host/modules/DMPowerParam.h"

class TnDMPowerParamTab;

namespace Exportacao {
// The file the next export goes to; "" refuses exports.
FISHOST_API void DefinirDestino(const String& arquivo);
FISHOST_API String Destino();
// The last export written in this process: its file and number of records (-1: none).
struct Resultado {
  String Arquivo;
  int Registros = -1;
};
FISHOST_API Resultado UltimaExportacao();
FISHOST_API void Limpar();
}  // namespace Exportacao

constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class FISHOST_API TnFrmExportacao : public TObject {
 public:
  explicit TnFrmExportacao(TnDMPowerParamTab* modulo);
  // The file the form writes; set from the export destination when the form is made.
  String FileName;
  // Headless: the default export of the module into FileName, through a temporary file renamed over it once
  // complete; mrOk.
  int ShowModal();

 private:
  TnDMPowerParamTab* FModulo;
};

class FISHOST_API TnDMPowerParamTab : public TnDMPowerParam {
 public:
  using TnDMPowerParam::TnDMPowerParam;
  ~TnDMPowerParamTab() override;
  // Makes the module's form (again: a previous one is freed).
  TnFrmExportacao* CriarForm();
  TnFrmExportacao* Form() const { return FForm.get(); }
  void LiberarForm() { FForm.reset(); }
  // The records of the default export, one line each, written to out; returns how many.
  virtual int ExportarPadrao(std::ostream& out) = 0;

 private:
  std::unique_ptr<TnFrmExportacao> FForm;
};
