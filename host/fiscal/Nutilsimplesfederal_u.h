// The Simples options of a company: Simples Federal (OPCAOSIMPLESFEDERAL) and Simples Nacional
// (OPCAOSSIMPLESFEDERAL). Reports create and free their own instances.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilSimplesFederal : public TnUtilOpcaoDatada {
 public:
  TnUtilSimplesFederal();
  ~TnUtilSimplesFederal() override;
  // DATASIMPLESFEDERAL of the option in force on date when it applies (APURASIMPLESFEDERAL 1); 0 otherwise.
  TDateTime ProcurarDataOpcao(TDateTime date);
};

class FISHOST_API TnUtilSSimplesFederal : public TnUtilOpcaoDatada {
 public:
  TnUtilSSimplesFederal();
  ~TnUtilSSimplesFederal() override;
  // The period PegarDataOpcaoFinal looks at.
  void SetDataInicial(TDateTime date) { FInicio = date; }
  void SetDataFinal(TDateTime date) { FFim = date; }
  // When an option that applies (APURASSIMPLESFEDERAL 1) is in force on some day of the period: the date of the
  // option row in force at the period's end. 0 when the company is not under the Simples Nacional in the period.
  TDateTime PegarDataOpcaoFinal();

 private:
  TDateTime FInicio, FFim;
};
