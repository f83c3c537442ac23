// ECF option (OPCAOECF, per company): whether the company delivers the ECF, since when, monthly or quarterly, the
// form of taxation of its profit and the IRPJ and CSLL tax codes of that form.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

// The tax codes of a real-profit option: IRPJ and CSLL, monthly estimates and the annual adjustment.
struct TLucroReal {
  int Periodo = 0;  // 1 monthly, 2 quarterly
  int CodigoImpostoIRPJ = 0, VariacaoImpostoIRPJ = 0;
  int CodigoImpostoIRPJAnual = 0, VariacaoImpostoIRPJAnual = 0;
  int CodigoImpostoCSLL = 0, VariacaoImpostoCSLL = 0;
  int CodigoImpostoCSLLAnual = 0, VariacaoImpostoCSLLAnual = 0;
};

// The tax codes of a presumed-profit option: IRPJ, IRPJ LME and CSLL.
struct TLucroPresumido {
  int Periodo = 0;  // 1 monthly, 2 quarterly
  int CodigoImpostoIRPJ = 0, VariacaoImpostoIRPJ = 0;
  int CodigoImpostoIRPJLME = 0, VariacaoImpostoIRPJLME = 0;
  int CodigoImpostoCSLL = 0, VariacaoImpostoCSLL = 0;
};

class FISHOST_API TnUtilOpcaoECF : public TnUtilOpcaoDatada {
 public:
  TnUtilOpcaoECF();
  ~TnUtilOpcaoECF() override;
  // The option in force on the reference date (SetDataOpcao) applies (APURAECF 1).
  bool EhOptanteECF();
  int GetPeriodicidade();   // 1 monthly, 2 quarterly; 0 without an option
  int GetFormaTribLucro();  // 1 real, 5 presumed, 9 immune or exempt; 0 without an option
  TDateTime GetDataECF();   // 0 without an option
  TLucroReal GetLucroReal();
  TLucroPresumido GetLucroPresumido();
};

namespace Nutilopcaoecf_u {
// The shared object, created on the first call and never freed by the reports.
FISHOST_API TnUtilOpcaoECF* ControleOpcaoECF();
FISHOST_API void ControleOpcaoECFDestroy();
}  // namespace Nutilopcaoecf_u
