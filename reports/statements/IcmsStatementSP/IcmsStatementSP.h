// The monthly ICMS statement of São Paulo: per establishment, the month's summaries by CFOP of entries and
// exits, the interstate entries and exits by state, the exits to the free-trade zones, the three DIPAM-B codes,
// the own-operation and tax-substitution assessments and the export registrations of "TnFisDPGerarICMSSP".
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementSP : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementSP(TnrwReport* rep);
  static String Versao() { return "[versao: 1.0.0.0]"; }

 protected:
  void ImprimirDemonstracao() override;

 private:
  void ImprimirTitulo(const String& texto);
  void ImprimirEntradas();
  void ImprimirSaidas();
  void ImprimirEntradasInterestaduais();
  void ImprimirSaidasInterestaduais();
  void ImprimirZonaFranca();
  void ImprimirDIPAMB1();
  void ImprimirDIPAMB2();
  void ImprimirDIPAMB3();
  void ImprimirOperacoesProprias();
  void ImprimirSubstTribut();
  void ImprimirExportacao();
  template <class TMap>
  void ImprimirResumoCFOP(TnClientDataSet* ds, const String& titulo, const char* ordem);
  template <class TMap>
  void ImprimirDIPAMB(TnClientDataSet* ds, const String& titulo);
  template <class TMap>
  void ImprimirApuracao(TnClientDataSet* ds, const String& titulo);

  TnClientDataSet *cdsEntrada = nullptr, *cdsSaida = nullptr, *cdsEntInter = nullptr, *cdsSaiInter = nullptr,
                  *cdsZonaFranca = nullptr, *cdsDIPAMB1 = nullptr, *cdsDIPAMB2 = nullptr, *cdsDIPAMB3 = nullptr,
                  *cdsProp = nullptr, *cdsSubstTribut = nullptr, *cdsExportacao = nullptr;
};
