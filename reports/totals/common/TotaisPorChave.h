// The frame of the tax totals by key: a company's fiscal entries of a period for one tax, totalled by the totals
// module ("TnFisDPListarLctoFisTotal") under the key a report names, printed per movement (entries, exits) as
// document detail (model 1) or totals only (model 2), grouped by key and establishment with group, sub-group and
// period totals. A key report derives from TotaisPorChave and fills in the steps where it differs.
//
// Layout contract: section 8 group line (RQuebra, etiQuebra moved per level), 9 document line, 10 total line
// (RTotal and the five amounts, etiTotal moved per level), 11 the company header, 12 the title with RTipo and the
// column titles etiNrLcto, etiDataLctoFis, etiNumeroNF, etiEspecieNF, etiSerieNF, etiCodigoCFOP, etiPessoa.
#pragma once

#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;
class TnFisDPListarLctoFisTotal;
class TnpqPowerParam;

namespace totais {

// The five amounts of a total line.
struct TRecTotal {
  double ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, IsentasImposto = 0, OutrasImposto = 0;
};

struct TRecFilial {
  String ApelidoEstab, NomeEstab;
};

// "1" when the list text (pTipoMovimento: "1", "2", "1;2"...) holds the option, case ignored; else "0".
String VerificarOpcao(const String& lista, const String& opcao);
// The six tax switches of the module for a tax code: pListarICMS (1), pListarISS (2), pListarIPI (10),
// pListarFunRural (11), pListarComplementar (12), pListarSubTribut (13); "1" for the code's switch only.
std::vector<std::pair<String, String>> ChavesImposto(int tipoImposto);

// The frame's group lines for the reports that print with them but read their own data: the left of a caption
// by level, the empty group line (printed only when it fits), an establishment of a cursor indexed CODIGOESTAB.
int RecuoNivel(int nivel, bool multiplaSelecaoFilial);
void LinhaQuebraVazia(TnrwBaseDll& rel, int recuo);
TRecFilial LocalizarFilial(TnClientDataSet* cdsFilial, const String& codigo);
// The entry-number column "etiNrLcto": the group's caption left-aligned at recuoGrupo (model 2 grouped by
// establishment), "Nr Lcto" right-aligned (model 1, width larguraLcto), hidden otherwise.
void ConfigurarEtiquetaLcto(TnrwReport* rep, int modelo, int quebra, int recuoGrupo, int recuoLcto, int larguraLcto,
                            const String& tituloGrupo);

class TotaisPorChave : public TnrwBaseDll {
 public:
  explicit TotaisPorChave(TnrwReport* rep);
  ~TotaisPorChave() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  // Shared with the reports that print with this frame's lines but read their own data.
  void ImprimirQuebraVazia();
  static void IniciarTotal(TRecTotal& total) { total = TRecTotal{}; }
  virtual int CalcularRecuo(int nivel) const;
  TRecFilial BuscarFilial(const String& codigo) const;

 protected:
  // --- What a key report gives ---
  virtual const char* CodigoChave() const = 0;  // pTipoTotal
  virtual const char* CampoChave() const = 0;   // the key column of cdsTotal
  // The module's parameters of the key (set after the movement switches, before pCodigoCFOP).
  virtual void ParametrosChave(TnpqPowerParam*) {}
  // The module's parameters of a company (before its code and establishments are set).
  virtual void ParametrosEmpresa(TnpqPowerParam*) {}
  // Group and total captions of the current cdsTotal row's key, as group (FQuebra not 2) or sub-group.
  virtual void LegendasChave(bool grupo) = 0;
  // The cdsTotal fields that select a row's tax lines: a range of cdsImposto, whose lines carry their document's
  // establishment and party, so that the row's documents need no filter of their own (the fields name them).
  virtual std::vector<const char*> FiltroImpostos() const = 0;
  virtual String MontarIndiceTotal() const;
  virtual String MontarIndiceImposto() const;
  virtual String ValorQuebra() const;
  // Column titles beyond the frame's (etiPessoa by default: shown in document detail).
  virtual void ConfigurarLabelsChave();
  // The document line's own labels, once the frame has written its own.
  virtual void PreencherDocumentoChave() {}
  // What the report reads of its parameters beyond the frame's, checked before anything prints.
  virtual void LerParametrosChave() {}
  // Checks of the model and grouping as entered, before the establishments' selection forces the grouping.
  virtual void ValidarModelo() {}
  // The grouping a run prints: with one establishment the model forces it (grouping 3 kept).
  virtual int QuebraForcada() const;
  // Whether the report asks for a tax (pTipoImposto) or sets the module's tax switches itself.
  virtual bool ExigeTipoImposto() const { return true; }
  // Whether the module lists the documents and their tax lines (document detail).
  virtual bool ListaDocumentos() const { return FModelo == 1; }
  // The company's print, its totals not empty: model 1 or 2.
  virtual void ImprimirEmpresa();
  // An empty group line after a group printed without its total.
  virtual bool QuebraVaziaAposGrupo() const { return FModelo == 1; }
  // An empty group line before the period total.
  virtual bool QuebraVaziaAntesTotalPeriodo() const { return FModelo == 2 && !FMultiplaSelecaoFilial; }
  // After a row whose next row is of the same movement.
  virtual void MovimentoContinua() {}
  // The movements asked for: "1" entries, "2" exits, "1;2" both.
  virtual String Movimentos() const { return RepParam("pTipoMovimento"); }
  // The module's further cursors of a company, taken after its run.
  virtual void CursoresChave(TnDMPowerParam&) {}
  // The title of a movement block (FTipo set): RTipo or the movement's line, the party column's title.
  virtual void TituloMovimento();
  // Past the last row: the title of the last block's movement.
  bool Terminou() const;
  // The caption of a sub-group's total line.
  virtual String LegendaSubTotal() const { return FDescrSubTotal; }
  // The amounts of a total line (section 10), its caption written.
  virtual void EscreverTotal(const TRecTotal& total);
  // The sub-group's captions of the current row: the key's (grouping 2) or the establishment's.
  virtual void LegendasSubQuebra(const String& codigoEstab);
  // In totals only, before the row's line (its captions set).
  virtual void AntesLinhaTotal() {}
  // The two print models over the company's cursors.
  virtual void ImprimirModelo1();
  virtual void ImprimirModelo2();

  // --- The frame's routines a key report may run itself ---
  void CarregarIndices();
  void ImprimirCabecalhoMovimento();
  void ImprimirQuebra();
  void ImprimirSubQuebra();
  void ImprimirDocumentos();
  void ImprimirTotal(TnClientDataSet* ds, const TRecTotal& registro, const String& legenda, int nivel);
  void ImprimirTotalPeriodo();
  void ImprimirLinhaQuebra(int nivel, const String& texto);
  void SomarTotal(TRecTotal& total, TnClientDataSet* ds) const;
  void ImprimirTotalQuebra();
  void FinalizarMovimento();
  bool MudouMovimento() const;
  // Stands cdsDocFiscal on the current tax line's document (its side, establishment and key); false when the
  // document is not among the listed ones (a cancelled one).
  bool LocalizarDocumento();
  // Taxes whose exempt and other amounts print: ICMS, ISS and IPI; other taxes print them as 0,00 everywhere.
  bool ListaIsentasOutras() const;
  TRecTotal FTotalQuebra, FTotalPeriodo, FTotalNulo;

  // --- What a key report reads ---
  static String Valor(double v) { return FormatFloat("#,##0.00", v); }
  TnClientDataSet* Total() const { return cdsTotal; }
  TnClientDataSet* DocFiscal() const { return cdsDocFiscal; }
  TnClientDataSet* Imposto() const { return cdsImposto; }
  TnFisDPListarLctoFisTotal* Modulo() const { return FModulo; }
  const String& ValorAnterior() const { return FOldValor; }
  void ValorAnterior(const String& v) { FOldValor = v; }
  TDateTime DataInicial() const { return FDataInicial; }
  TDateTime DataFinal() const { return FDataFinal; }
  int TipoImposto() const { return FTipoImposto; }
  int CodigoEmpresa() const { return FCodigoEmpresa; }
  bool MultiplaSelecaoFilial() const { return FMultiplaSelecaoFilial; }
  bool QuebraPorMovimento() const { return FQuebraPorMovimento; }
  String Periodo() const { return DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal); }
  int Modelo() const { return FModelo; }
  int Quebra() const { return FQuebra; }
  int Ordenar() const { return FOrdenar; }
  String FDescrQuebra, FDescrSubQuebra, FDescrTotal, FDescrSubTotal;
  String FTipo;  // ORIGEM of the movement block

 private:
  void LerParametros();
  void ConfigurarLabels();
  void ImprimirSubTotal();
  void DoAfterSection(TObject*, int section);
  void Liberar();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnDMPowerParam> ADM;
  TnFisDPListarLctoFisTotal* FModulo = nullptr;
  bool FQuebraPorMovimento = false, FMultiplaSelecaoFilial = false;
  int FCodigoEmpresa = 0, FModelo = 0, FQuebra = 0, FOrdenar = 0, FTipoImposto = 0;
  String FOldValor;
  TDateTime FDataInicial, FDataFinal;
  TnClientDataSet *cdsFilial = nullptr, *cdsTotal = nullptr, *cdsImposto = nullptr, *cdsDocFiscal = nullptr;
  int ixTOT_ORIGEM = -1, ixTOT_CODIGOESTAB = -1, ixTOT_CHAVE = -1;
  int ixIMP_ORIGEM = -1, ixIMP_CODIGOESTAB = -1, ixIMP_CHAVELCTOFIS = -1, ixIMP_CODIGOCFOP = -1, ixIMP_ALIQIMPOSTO = -1;
  int ixDOC_DATALCTOFIS = -1, ixDOC_NUMERONF = -1, ixDOC_ESPECIENF = -1, ixDOC_SERIENF = -1, ixDOC_CODIGOPESSOA = -1;
};

}  // namespace totais
