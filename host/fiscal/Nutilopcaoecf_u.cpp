// ECF option object.
#include "host/fiscal/Nutilopcaoecf_u.h"

#include "host/fiscal/internal/SharedOption.h"

// Company and reference date must be set before the getters. The first getter then queries and the
// others reuse that row until a setter drops it; the establishment takes no part in the key.
TnUtilOpcaoECF::TnUtilOpcaoECF() : TnUtilOpcaoDatada("OPCAOECF", "DATAECF", false) {}

TnUtilOpcaoECF::~TnUtilOpcaoECF() = default;

// With no row in force the flag reads Null, which counts as false.
bool TnUtilOpcaoECF::EhOptanteECF() { return ValorFlag("APURAECF"); }
int TnUtilOpcaoECF::GetPeriodicidade() { return ValorInteiro("PERIODICIDADE"); }
int TnUtilOpcaoECF::GetFormaTribLucro() { return ValorInteiro("FORMATRIBLUCRO"); }

// Null stands both for no row in force and for a row with an empty date; either one becomes the
// zero date.
TDateTime TnUtilOpcaoECF::GetDataECF() {
  const Variant v = Valor("DATAECF");
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}

// Copies the codes out of the one cached row, so at most one query runs for the whole structure.
// It does not check GetFormaTribLucro: the caller decides whether the real-profit reading makes
// sense. Without an option every member is 0.
TLucroReal TnUtilOpcaoECF::GetLucroReal() {
  TLucroReal r;
  r.Periodo = GetPeriodicidade();
  r.CodigoImpostoIRPJ = ValorInteiro("CODIGOIMPOSTOIRPJ");
  r.VariacaoImpostoIRPJ = ValorInteiro("VARIACAOIMPOSTOIRPJ");
  r.CodigoImpostoIRPJAnual = ValorInteiro("CODIGOIMPOSTOIRPJANUAL");
  r.VariacaoImpostoIRPJAnual = ValorInteiro("VARIACAOIMPOSTOIRPJANUAL");
  r.CodigoImpostoCSLL = ValorInteiro("CODIGOIMPOSTOCSLL");
  r.VariacaoImpostoCSLL = ValorInteiro("VARIACAOIMPOSTOCSLL");
  r.CodigoImpostoCSLLAnual = ValorInteiro("CODIGOIMPOSTOCSLLANUAL");
  r.VariacaoImpostoCSLLAnual = ValorInteiro("VARIACAOIMPOSTOCSLLANUAL");
  return r;
}

// Reads the same CODIGOIMPOSTOIRPJ and CODIGOIMPOSTOCSLL columns as GetLucroReal, plus the LME
// pair. The row's form of taxation, not this method, tells which of the two structures is
// meaningful.
TLucroPresumido TnUtilOpcaoECF::GetLucroPresumido() {
  TLucroPresumido r;
  r.Periodo = GetPeriodicidade();
  r.CodigoImpostoIRPJ = ValorInteiro("CODIGOIMPOSTOIRPJ");
  r.VariacaoImpostoIRPJ = ValorInteiro("VARIACAOIMPOSTOIRPJ");
  r.CodigoImpostoIRPJLME = ValorInteiro("CODIGOIMPOSTOIRPJLME");
  r.VariacaoImpostoIRPJLME = ValorInteiro("VARIACAOIMPOSTOIRPJLME");
  r.CodigoImpostoCSLL = ValorInteiro("CODIGOIMPOSTOCSLL");
  r.VariacaoImpostoCSLL = ValorInteiro("VARIACAOIMPOSTOCSLL");
  return r;
}

namespace Nutilopcaoecf_u {
using Shared = fiscal_internal::SharedOption<TnUtilOpcaoECF>;
TnUtilOpcaoECF* ControleOpcaoECF() { return Shared::Get(); }
void ControleOpcaoECFDestroy() { Shared::Destroy(); }
}  // namespace Nutilopcaoecf_u
