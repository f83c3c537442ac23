// The services-taken book (book type 22): per establishment and assessed ISSQN period, the entries with a tax
// other than ICMS, one line per tax line, then the services taken with ISSQN withheld, each list with its total,
// and the book's observations; numbered on the book control, with terms, month breaks and the reserved back page.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/books/common/ServicesBook.h"

class TnDMPowerParam;
class TnClientDataSet;
class TStringList;
class TnpqLabel;

namespace ServicesTakenBook {

// The amounts of a list.
struct TRecTotal {
  double ValorContabil = 0;
  double BaseCalculo = 0;
  double ValorImposto = 0;
  double Isentas = 0;
  double Outras = 0;
};

class TServicesTakenBook : public TnrwBaseDll {
 public:
  explicit TServicesTakenBook(TnrwReport* rep);
  ~TServicesTakenBook() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 private:
  enum Lista { kEntradas = 0, kRetidas = 1 };

  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void LerParametros();
  void LiberarPassagem();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo(bool primeiro);
  void FinalizarPeriodo();
  void ConfigurarResumo();
  void CarregarLista(Lista tipo);
  void ImprimirMovimento(Lista tipo);
  void ImprimirLinha(Lista tipo, TRecTotal& total);
  void ImprimirTotal(Lista tipo, const TRecTotal& total);
  void LimparParametros();
  void ImprimirObservacoes();
  void MostrarLinhaResumo(bool visivel);
  bool Modelo1() const { return FModeloImpressao == 1; }

  LegalBook FKit;
  books::TPeriodosApurados FPeriodos;
  TnDMPowerParam* FDMObs = nullptr;  // made in the first pass, freed at the end of the drawing pass
  std::unique_ptr<TStringList> FStrObs;
  TnpqLabel* FEtqObs = nullptr;
  std::unique_ptr<TnClientDataSet> curEntradasRet;

  TDateTime FDataInicial, FDataFinal;
  int FModeloImpressao = 0;
  int FCodigoEmpresa = 0, FCodigoEstab = 0;
  int FListarRetidos = 0;
  bool FImprimirDadosEmitente = false;
  bool FTemValor = false;
  bool FTemRetido = false;
};

}  // namespace ServicesTakenBook
