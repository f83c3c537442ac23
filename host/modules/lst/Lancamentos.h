// What the two posting generators share: their common inputs, the host's posting store (emptied at the start of a
// run; nothing is ever recorded: "pGravarLctoCtb" other than 0 is refused), the origin keys the accounting already
// holds, and the appending of a posting and of a cost-centre entry.
#pragma once

#include <set>

#include "host/modules/DMPowerParam.h"

class TnFisDPGeradorLancamentos : public TnDMPowerParam {
 public:
  explicit TnFisDPGeradorLancamentos(TComponent* owner);

 protected:
  // The store emptied, recording refused; the company and establishment read.
  void AbrirLancamentos();
  // The origin keys beginning with prefix that LCTOCTB holds for the establishment.
  std::set<String> OrigensExistentes(const String& prefixo) const;
  // A posting of the store (Informar 2 when it exists in the accounting, else 1) and a cost-centre entry.
  void Lancar(const String& chave, int seq, TDateTime data, const Variant& debito, const Variant& credito, double valor,
              const Variant& historico, const String& complemento, bool existe);
  void Ratear(const String& chave, int seq, const String& centro, int natureza, double valor);
  void FecharLancamentos();

  int FEmpresa = 0, FEstab = 0;
  bool FConferencia = false;

 private:
  TnClientDataSet* FCtb = nullptr;
  TnClientDataSet* FGer = nullptr;
};
