// ISSQN option (OPCAOISSQN, per company and establishment): the municipal rate, the payroll rules the
// declarations count employees and payroll with, and whether receipts are controlled.
#pragma once

#include "host/fiscal/OpcaoDatada.h"

class FISHOST_API TnUtilISSQN : public TnUtilOpcaoDatada {
 public:
  TnUtilISSQN();
  ~TnUtilISSQN() override;
  // DATAISSQN of the option in force on date; 0 when none is.
  TDateTime ProcurarDataOpcao(TDateTime date);
  // ALIQISSQN in percent of the option in force on date; 0 when none is or it has no rate.
  double GetAliqISSQN(TDateTime date);
  // The payroll-variable sums of the option in force on the option date. An option without a rule counts the
  // employees ("FpaQtdFunAtu") and sums the payroll ("FpaTotalFolha").
  String GetRegraQtdeFunc(TDateTime optionDate);
  String GetRegraTotalFolhaFunc(TDateTime optionDate);
  // CONTROLARECEBIMENTO of the option in force on date.
  bool GetControlaRecebimento(TDateTime date);
};

namespace Nutilissqn_u {
// The shared object, created on the first call and never freed by the reports; callers set company,
// establishment and date every time.
FISHOST_API TnUtilISSQN* ControleISSQN();
FISHOST_API void ControleISSQNDestroy();
}  // namespace Nutilissqn_u
