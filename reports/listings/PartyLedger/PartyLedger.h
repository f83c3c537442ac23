// The party ledger: per establishment (or company) and period, the trade notes of each customer or supplier with
// its balance before the period, every note, payment and discount with the running balance, and the period's
// summary, printed as a numbered legal book (the register of notes receivable, 17, for the customers, of notes
// payable, 18, for the suppliers, unless the panel gives the type): sheets from the book numbering, opening and closing
// terms in two passes, the page of a period without movement and the reserved page of a sheet printed on both
// sides. The figures come from the module TnFisDPGerarSaldoPessoaDuplicata, the parcels from the files it writes.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "host/rtl/System.h"

class TnDMPowerParam;
class TnClientDataSet;
class TField;

class TPartyLedger : public TnrwBaseDll {
 public:
  explicit TPartyLedger(TnrwReport* rep);
  ~TPartyLedger() override;
  static String Versao() { return "[versao: 1.1.4.0]"; }
  void ImprimirInterno() override;

  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);

 private:
  struct TRecTotal {
    Currency Duplicata, Parcial, Desconto, SaldoDevedor, SaldoAnterior;
  };

  void LerParametros();
  void CriarObjetos();
  void ImprimirEstabelecimento();
  void ValoresCabecalho();
  void GerarMovimento();
  void ImprimirSemMovimento();
  void ImprimirMovimento();
  void ImprimirPessoa();
  void ImprimirSaldoAnterior(Currency saldo);
  void ImprimirTotal(const String& titulo, Currency valor);
  void ImprimirResumo();
  void ImprimirBlocoEspecial(bool reservado);
  String Valor(Currency valor, const String& parenteses);
  void LiberarPassagem();
  bool Clientes() const;

  LegalBook& Kit();

  std::unique_ptr<LegalBook> FKit;
  TnDMPowerParam* ADM = nullptr;
  std::unique_ptr<TnClientDataSet> cdsMovimento, cdsPeriodo;
  TnClientDataSet *cdsRangePessoa = nullptr, *cdsDuplicata = nullptr, *cdsParcela = nullptr;
  TRecTotal FTotal;
  bool FMultiplaSelecaoFilial = false, FImprimirTotal = false, FImprimirSemMovimento = false, FImpSemMov = false;
  String FImpRelatorioFilial;
  TDateTime FDataInicial, FDataFinal, FPeriodoIni, FPeriodoFim;
  int FTipoPessoa = 0, FTotalizacao = 3, FModelo = 0, FTipoCabecalho = 1;
  // The company row kept when one ledger covers a company: its registrations head every page of it.
  int FOldCodigoEmpresa = 0, FTipoInscr = 0;
  String FInscrFederalEmp, FInscrEstaduaEmp;
};
