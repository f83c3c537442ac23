// The trade-note payment movement: per company of the main data set, the payments of the customers' or
// suppliers' notes in a period with interest, fine and discount, grouped by day or by party. Model 1 lists each
// paid instalment with its document, dates and credit-title type and, on request, whether the payment has an
// accounting posting; model 2 the period's payments summed per day, party and establishment. The figures come
// from the module TnFisDPGerarSaldoPessoa.
#pragma once

#include <memory>

#include "reports/listings/common/Listing.h"

class TnDMPowerParam;

class TTradeNotePaymentMovement : public listings::TListing {
 public:
  explicit TTradeNotePaymentMovement(TnrwReport* rep);
  ~TTradeNotePaymentMovement() override;
  static String Versao() { return "[versao: 1.1.22.0]"; }
  void ImprimirInterno() override;

 protected:
  void ReleaseRun() override;

 private:
  struct Totais {
    double Valor = 0, Juros = 0, Multa = 0, Desconto = 0;
    void Somar(double v, double j, double m, double d) {
      Valor += v;
      Juros += j;
      Multa += m;
      Desconto += d;
    }
  };

  void LerParametros();
  void ImprimirModelo1();
  void ImprimirModelo2();
  void ImprimirTotal(const String& titulo, const String& filial, const Totais& t);
  void LinhaEmBranco();
  // "10  NAME" of a party, "" when the register does not have it.
  String DescricaoPessoa(int codigo);
  String TotalPeriodo() const;

  TnDMPowerParam* ADM = nullptr;
  std::unique_ptr<TnClientDataSet> curLctoCtb, curPessoa;
  bool FIntegracaoContabil = false;
  int FTipoPessoa = 0, FModelo = 0, FQuebra = 0, FOrdenar = 0;
  TDateTime FDataInicial, FDataFinal;
};
