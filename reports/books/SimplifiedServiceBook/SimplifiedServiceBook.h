// The simplified services book (book type 9): per establishment and assessed ISSQN period, the notes issued day
// by day per rate with their number ranges, the period total, the cancelled notes, the monthly summary and the
// signatures, then the withheld notes, the other operations, the observations, the ISS statement and, at the end
// of the range, the printing-authorization and occurrence pages; numbered on the book control, with terms.
#pragma once

#include <memory>
#include <vector>

#include "host/data/SqliteWorkTable.h"
#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"
#include "reports/books/common/ServicesBook.h"

class TnDMPowerParam;
class TnFisDPListarLctoFisTotal;
class TnClientDataSet;
class TStringList;
class TnpqLabel;

namespace SimplifiedServiceBook {

// The amounts of a day, of a tax line and of a rate block.
struct TRecTotal {
  double ValorContabil = 0;  // gross
  double BaseCalculo = 0;
  double ValorImposto = 0;  // tax less tax withheld
  double BaseRetido = 0;
  double ImpostoRetido = 0;
  double DeducaoFat = 0;
  double DeducaoISSQN = 0;
  double LiquidoTrib = 0;  // net taxable
  double Isentas = 0;
  double Outras = 0;
};

void IniciarTotal(TRecTotal& t);
// The deduction (exempt, other and withheld base, never below 0), the ISSQN deduction and the net taxable.
void CalcularTotal(TRecTotal& t);
// Adds src to dest; final also adds src's deductions and net taxable as CalcularTotal gives them.
void SomarTotal(TRecTotal& dest, const TRecTotal& src, bool final);

// "000000100 a 000000102, 000000105": the notes in number order, runs of consecutive numbers joined.
struct Nota {
  int Numero;
  int NumeroFinal;
};
String MontarFaixas(const std::vector<Nota>& notas);

class TSimplifiedServiceBook : public TnrwBaseDll {
 public:
  explicit TSimplifiedServiceBook(TnrwReport* rep);
  ~TSimplifiedServiceBook() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 private:
  // --- Run (SimplifiedServiceBook.cpp) ---
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);
  void LerParametros();
  void PrepararLayout();
  void CriarModulos();
  void LiberarModulos();
  void LiberarPassagem();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo(bool primeiro);
  void FimDoPeriodo();
  void ExecutarModulosDoPeriodo();
  TDateTime PeriodoDataInicial() const { return FPeriodos.DataInicial(); }
  TDateTime PeriodoDataFinal() const { return FPeriodos.DataFinal(); }
  bool Modelo1() const { return FModeloImpressao == 1; }

  // --- Daily notes and monthly summary (SimplifiedServiceBookMovimento.cpp) ---
  void ImprimirMovimento();
  void CriarCloneImposto();
  void LiberarCloneImposto();
  void FiltrarClone(const String& filtro);
  void ImprimirBlocoAliquota(bool primeiro, bool& fim);
  // The notes of the day (every day with date 0) that have a line in the working copy, into cdsNotas.
  void CarregarNotas(TDateTime dia);
  // The text of the notes of cdsNotas of the day of the month (0: any), cancelled or not, of the block's rate.
  String MontarNotas(bool canceladas, bool porAliquota, int dia);
  void ImprimirDia(TDateTime dia, const TRecTotal& d);
  void ImprimirNotasCanceladas();
  void ImprimirResumo(const TRecTotal& t);
  bool LocalizarChave(TnClientDataSet* ds, const Variant& chave);
  bool NotaCancelada();
  bool EhRegimeEstimativa();
  String PegarValorEstimativa();
  String PegarVencimentoDebito();
  String Aliquota(double aliq) const;

  // --- Printing helpers, shared with the complementary blocks ---
  void VerificarEspaco(int secao, int secaoTeste);
  void ImprimirSecao(int secao, bool quebra);
  void ImprimirTexto(const String& texto, bool negrito);
  // A text wrapped to the width of "etiTexto", one line each.
  void ImprimirTextoQuebrado(const String& texto, bool negrito);
  void ImprimirLinhaEmBranco();
  void ImprimirLinhaTracejada();
  void ImprimirLinhaTotal(const String& texto, const String& valor);
  void EsconderLinhaResumo();

  // --- Complementary blocks (SimplifiedServiceBookBlocos.cpp) ---
  void ImprimirTituloObservacoes();
  void ImprimirRetidos(const String& origem);
  void ImprimirOutrasOperacoes();
  void ImprimirObservacao();
  void ImprimirDemonstrativoISS();
  void ImprimirAutorizacaoNF();
  void ImprimirTermoOcorrencia();
  void ImprimirPaginaFormulario(const String& titulo, int secaoTitulo, int secaoLinha);

  LegalBook FKit;
  books::TPeriodosApurados FPeriodos;

  // Modules: made in the first pass, freed at the end of the drawing pass.
  TnDMPowerParam* FDMLcto = nullptr;
  TnDMPowerParam* FDMRetido = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  TnDMPowerParam* FDMDemo = nullptr;
  TnFisDPListarLctoFisTotal* FTotais = nullptr;  // FDMLcto as its class
  std::unique_ptr<TStringList> FStrLista;

  TnpqLabel* FEtqNotas = nullptr;
  TnpqLabel* FEtqObs = nullptr;
  TDateTime FDataInicial, FDataFinal;
  int FCodigoEmpresa = 0, FCodigoEstab = 0;
  int FModeloImpressao = 1;
  int FTipoCabecalho = 1;
  String FCodigoCont;
  int FAssinSocio = 0;
  bool FImpSocio = false, FImpContador = false, FImprimirCont = true;
  bool FListarRetencao = false, FListarAutorizacaoNF = false, FListarApuracaoISSQN = false;
  bool FListarTermoOcorrencia = false, FConsiderarImpostoPago = false;
  bool FImprimiu = false;
  bool FImprimiuSemMovimento = false;
  bool FImprimiuAliqZero = false;
  double FOldAliq = 0, FAliqFiltro = 0;

  // The modules' results of the period.
  TnClientDataSet* cdsDocFiscal = nullptr;
  TnClientDataSet* cdsImposto = nullptr;
  TnClientDataSet* cdsDocFiscalRet = nullptr;
  TnClientDataSet* cdsImpostoRet = nullptr;
  TnClientDataSet* cdsPessoa = nullptr;
  TnClientDataSet* cdsMunicipio = nullptr;
  // The book's own cursors and tables, freed at the end of every pass.
  std::unique_ptr<TnClientDataSet> curOpcao;
  std::unique_ptr<TnClientDataSet> curOutraOperacao;
  std::unique_ptr<TnClientDataSet> cdsNotas;
  // The period's working copy of the tax lines (in a work file of its own when the totals module works on one).
  std::unique_ptr<Nutildb::CopiaLista> FCopiaImposto;
  TnClientDataSet* FCdsCloneImposto = nullptr;
};

}  // namespace SimplifiedServiceBook
