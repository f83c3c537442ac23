// The ISS book in the form of Florianópolis (book type 21): per establishment and assessed ISSQN period, the
// services rendered merged by document, CFOP and service situation (CST) with their totals, the services rendered
// whose ISSQN the taker withheld and the adjustments typed as other operations of code 445 with the ISS due, then
// the services taken with ISSQN; numbered on the book control, with terms.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/books/common/ServicesBook.h"

class TnDMPowerParam;
class TnClientDataSet;

namespace IssBookFlorianopolis {

// The amounts of the list being printed (the book uses the first three).
struct TRecTotal {
  double ValorContabil = 0;
  double BaseCalculo = 0;
  double ValorImposto = 0;
  double Isentas = 0;
  double Outras = 0;
};

// A document line of the services rendered ("B") or taken ("A"; "C" withheld by the establishment).
struct TLinha {
  String Origem;
  int CodigoEstab = 0, CodigoPessoa = 0, CodigoMunic = 0;
  String SiglaEstado;
  TDateTime DataLctoFis;
  String NumeroNF, NumeroNFFinal;  // the final number empty when the document has none
  String EspecieNF, SerieNF, SubSerieNF, CodigoCFOP, CDModelo, ContaCtbLivro;
  double ValorContabil = 0, BaseImposto = 0, AliqImposto = 0, ValorImposto = 0, Isentas = 0, Outras = 0;
  int64_t ChaveLcto = 0;
  bool Cancelada = false;
};

// A service rendered whose ISSQN the taker withheld.
struct TRetida {
  String NumeroNF, NumeroNFFinal, Especie, Serie, CFOP;
  double Base = 0, Valor = 0;
  int64_t Chave = 0;
};

class TIssBookFlorianopolis : public TnrwBaseDll {
 public:
  explicit TIssBookFlorianopolis(TnrwReport* rep);
  ~TIssBookFlorianopolis() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 private:
  // --- Run (IssBookFlorianopolis.cpp) ---
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void LerParametros();
  void LiberarPassagem();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo(bool primeiro);
  bool LerOpcaoVencimento();
  bool Modelo(int m) const { return FModeloImpressao == m; }

  // --- The lists of a period (IssBookFlorianopolisListas.cpp) ---
  void CarregarMovimento();
  void CarregarInfAdicionais();
  void CarregarSaidasRetidas();
  void CarregarEntradasRetidas();
  void AgruparSaidas();
  void ImprimirMovimento(const String& origem, const std::vector<TLinha>& lista);
  void ImprimirLinha(const TLinha& l);
  void ImprimirTotal();
  void ImprimirRetidos();
  void ImprimirOutrasOperacoes();
  void LimparParametros();
  // The CST of a document as the CST module gives it, "0" when it gives none.
  String Cst(const String& origem, int64_t chave) const;

  LegalBook FKit;
  books::TPeriodosApurados FPeriodos;
  // Modules: made in the first pass, freed at the end of the drawing pass.
  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMISS = nullptr;

  TDateTime FDataInicial, FDataFinal;
  int FModeloImpressao = 0;
  int FCodigoEmpresa = 0, FCodigoEstab = 0;
  bool FListarServicoEnt = false;
  bool FOPcaoVcto = false;
  bool FTemSaiRetida = false;
  bool FTemRetida = false;
  bool FTotalRetido = false;
  bool FTotalRetidoISS = false;
  String FOrigem;
  TRecTotal ATotalGeral;
  double FTotalISS = 0, FTotalComp = 0;

  // The period's lists, copied from the modules and the book's own queries.
  std::vector<TLinha> cdsSaidas, cdsEntradas;
  std::vector<TRetida> cdsSaidasRet;
  std::map<std::pair<String, int64_t>, Variant> cdsAdic;
  std::unique_ptr<TnClientDataSet> curEntradasRet;
};

}  // namespace IssBookFlorianopolis
