// The cash-regime listing of the receivables: per establishment, every exit document of the period with its trade
// -note instalments and their payments, placed in the month of each event (issue, payment, due date), with a
// balance block ("(+) Saldo Anterior" ... "(=) Saldo Devedor") closing each month and each full page.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnClientDataSet;
class TField;

class TTradeNoteCashRegime : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  ~TTradeNoteCashRegime() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;

 private:
  struct TRecTotal {
    double SaldoAnterior = 0, DuplicatasReceber = 0, Recebimentos = 0, SaldoDevedor = 0, Desconto = 0;
  };

  void Consultar();
  void PreencherTabela();
  void ValoresLinha();
  void ImprimirLinha();
  void ImprimirSaldos();
  void Liberar();

  int FCodigoEstab = 0, FCodigoEmpresa = 0, FMesAnt = 0, FMes = 0;
  TRecTotal FTotal;
  double FSaldo = 0;  // the balance the next block opens on
  TDateTime FDataInicial, FDataFinal;
  std::unique_ptr<TnClientDataSet> curDuplicatas, CdsDuplicatas, cdsSaldoInicial;
  String FChave, FChaveAnt, FNumeroDuplicata;
  bool FQuebra = false;
};
