// The PIS/COFINS credit balances by month: per company of the main data set and month of the range, its PIS and
// COFINS credits as the EFD-Contribuições (EFDSALDOCOMPCRED) or the Lucro Real assessment (TOTALLUCROREALCREDSPED)
// stores them, each with its origin and twelve amounts, a total per tax and a page end per month.
#pragma once

#include <array>
#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

class TSpedPisCofinsCreditBalance : public TnrwBaseDll {
 public:
  explicit TSpedPisCofinsCreditBalance(TnrwReport* rep) : TnrwBaseDll(rep) {}
  ~TSpedPisCofinsCreditBalance() override;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;
  void DoAfterSection(TObject* Sender, int Section);

  enum TnOrigemDados { tpLucroRealPISCOFINS = 0, tpEFDContribuicoes = 1 };
  // CrOriginal ... SaldoCr, in the order of the amount columns.
  using TRecTotal = std::array<double, 12>;

 private:
  void ListarMeses();
  void ImprimirTotal();

  int FImposto = 0;
  int FOrigem = 0;
  bool FQuebraPagina = false;
  TDateTime FDataInicial, FDataFinal;
  TRecTotal FTotalMensal{};
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TnOrigemDados FOrigemDados = tpLucroRealPISCOFINS;
  std::unique_ptr<TnClientDataSet> cdsDados;
  std::unique_ptr<TnClientDataSet> CdsPeriodo;
};
