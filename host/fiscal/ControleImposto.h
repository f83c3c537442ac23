// TnControleImposto: ties the panel's tax and tax-variation lookups to the taxes (IMPOSTO) of one or more groups
// (CODIGOGRUPOIMPOSTO, "2.18" the DF ICMS, "3.01" the DF ISS). Headless there is no lookup to limit: a value typed
// on the command line outside the groups is refused, naming its parameter.
#pragma once

#include <vector>

#include "host/report/Params.h"

class FISHOST_API TnControleImposto : public TObject {
 public:
  TnControleImposto() = default;
  // Adds a group; returns this control.
  TnControleImposto* AddImpostoGrupo(const String& grupo);
  // The groups start over with this one.
  void DefinirGrupo(const String& grupo);
  void SetCodigoImposto(TnpqParamItem* campo) { FCodigo = campo; }
  void SetVariacaoImposto(TnpqParamItem* campo) { FVariacao = campo; }
  // Binds the lookups to the groups; returns this control.
  TnControleImposto* CriarControleImposto();
  // The values of the two fields checked against IMPOSTO: an empty one passes; a code (or a code and variation)
  // of no tax of the groups raises "Parâmetro pCodigoImposto: o imposto 99 não pertence ao grupo 2.18".
  void Validar() const;
  const std::vector<String>& Grupos() const { return FGrupos; }

 private:
  std::vector<String> FGrupos;
  TnpqParamItem* FCodigo = nullptr;
  TnpqParamItem* FVariacao = nullptr;
  bool FCriado = false;
};
