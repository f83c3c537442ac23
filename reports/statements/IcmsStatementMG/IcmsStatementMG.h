// The monthly ICMS statement of Minas Gerais: per establishment, the entries and exits by operation group (quadros
// IV and V) with each group's total, the text-and-value quadros VI to XI and the Simples Nacional information, and
// the state debts of "TnFisDPGerarICMSMG".
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementMG : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementMG(TnrwReport* rep);
  ~TIcmsStatementMG() override;
  static String Versao() { return "[versao: 1.1.96.0]"; }

 protected:
  void ImprimirDemonstracao() override;

 private:
  struct Grupo {
    int Codigo;
    const char* Legenda;
  };
  void ImprimirSubtitulo(const String& texto);
  void ImprimirLinhaVazia();
  void LocalizarCampos(TnClientDataSet* ds, bool entrada);
  // The entries or the exits: title, heading, then per group its lines and its total.
  void ImprimirMovimento(TnClientDataSet* ds, bool entrada);
  void ImprimirPassagem(TnClientDataSet* ds, const Grupo& g, bool total, bool entrada);
  void ImprimirEntradas();
  void ImprimirSaidas();
  void ImprimirRegistro(TnClientDataSet* ds, const String& titulo);
  void ImprimirDebitosEstaduais();

  TnClientDataSet *cdsEntrada = nullptr, *cdsSaida = nullptr, *cdsOutroCredDeb = nullptr, *cdsSubTribut = nullptr,
                  *cdsApuracao = nullptr, *cdsObrigacoes = nullptr, *cdsICMSRecolher = nullptr, *cdsInfoCompl = nullptr,
                  *cdsInfoEconom = nullptr, *cdsInfoSimplesNacional = nullptr;
  TField *fldCodOperFis = nullptr, *fldCodOperFisTotal = nullptr, *fldSeq = nullptr, *fldDescrOperacaoFis = nullptr,
         *fldValorContabil = nullptr, *fldBaseCalculo = nullptr, *fldValorImposto = nullptr,
         *fldValorImpostoSemAprov = nullptr, *fldValorIsentas = nullptr, *fldValorNaoTributada = nullptr,
         *fldValorParcReduzida = nullptr, *fldValorSubsTrib = nullptr, *fldValorDiferida = nullptr,
         *fldValorSuspensa = nullptr, *fldValorOutras = nullptr;
};
