// Social-security contribution on revenue (OPCAOCONTPATRONAL, per company): whether it applies on a date, and the
// names of the month columns its module delivers.
#pragma once

#include <memory>
#include <vector>

#include "host/fiscal/OpcaoDatada.h"

class TnUtilContPatronal;

// The rates and activity codes of the contribution by product (an NCM prefix) and by operation
// (OPCAOCONTPATRONALNCM): for each NCM prefix or operation of the option's company, the newest rule dated on or
// before the start date; an NCM takes the rule of its longest matching prefix (NCMs compared as digits only).
// Without a rule the rate is 0 and the activity code empty.
class FISHOST_API TnContPatronalNCM : public TObject {
 public:
  explicit TnContPatronalNCM(const TnUtilContPatronal* opcao) : FOpcao(opcao) {}
  void SetDataInicial(TDateTime date);
  double GetAliquotaNCM(const String& ncm);
  double GetAliquotaOperacao(int operacao);
  String GetCodAtividadeFabrica(const String& ncm);
  String GetCodAtividadePrestServico(int operacao);
  // An SQL condition true for the NCMs (column, stored with or without dots) that have a rule: the prefixes as
  // literals; with no NCM rule a condition that holds for none.
  String GetFiltoSQLNCM(const String& column);

 private:
  struct Regra {
    String Ncm;  // digits; empty for an operation rule
    int Operacao = 0;
    double Aliquota = 0;
    String Atividade;
  };
  const std::vector<Regra>& Regras();
  const Regra* PorNCM(const String& ncm);
  const Regra* PorOperacao(int operacao);

  const TnUtilContPatronal* FOpcao;
  TDateTime FData;
  bool FCarregado = false;
  int FEmpresa = 0;
  std::vector<Regra> FRegras;
};

class FISHOST_API TnUtilContPatronal : public TnUtilOpcaoDatada {
 public:
  TnUtilContPatronal();
  ~TnUtilContPatronal() override;
  // The column of an amount of the month: its prefix and the month's name, "ReceitaMar2026".
  static String NomeFieldMes(const String& prefix, TDateTime date);

  // The contribution by product and nature: the operation of the main activity (0 when unset) and the tax codes
  // of the IT/ICT activities, of the others and of commerce in the option row in force.
  int AtividadePrincipal() { return ValorInteiro("CODIGOOPERACAOFISPRINC"); }
  int GetCodigoImpostoTIC() { return ValorInteiro("CODIGOIMPOSTOTIC"); }
  int GetVariacaoImpostoTIC() { return ValorInteiro("VARIACAOIMPOSTOTIC"); }
  int GetCodigoImpostoOUTROS() { return ValorInteiro("CODIGOIMPOSTOOUTROS"); }
  int GetVariacaoImpostoOUTROS() { return ValorInteiro("VARIACAOIMPOSTOOUTROS"); }
  int GetCodigoImpostoComercio() { return ValorInteiro("CODIGOIMPOSTOCOMERCIO"); }
  int GetVariacaoImpostoComercio() { return ValorInteiro("VARIACAOIMPOSTOCOMERCIO"); }
  // The NCM and operation rules of the option's company; owned by the option object.
  TnContPatronalNCM* RegrasNCM();
  // True when the option in force assesses the contribution through the EFD-Reinf (APURAEFDREINF "1").
  bool GetApuraEFDReinf();

 private:
  std::unique_ptr<TnContPatronalNCM> FRegrasNCM;
};

namespace Nutilcontpatronal_u {
// The shared object, created on the first call and never freed by the reports.
FISHOST_API TnUtilContPatronal* UtilControlePatronal();
FISHOST_API void UtilControlePatronalDestroy();
}  // namespace Nutilcontpatronal_u
