// The entries register in the P1 layout ("Registro de Entradas", model P1, book type 1): every document a block
// of lines with its ICMS value lines on the left and its IPI value lines on the right, each line one amount with
// its value code, page and period totals by code, with the legal-book kit's numbering, terms and special pages.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "host/fiscal/LegalBook.h"
#include "host/report/BaseDll.h"

class TnDMPowerParam;
class TnFisListarMovimentoIPI;
class TField;

namespace EntryBookModelP1 {

// Amounts of a value code, a page, a period or a summary key.
struct TRecTotal {
  double Isentas = 0, Outras = 0, ValorContabil = 0, BaseCalculo = 0, ValorImposto = 0;
};

// Base and tax, rounded to cents, are not zero (exempt and other amounts count through the base).
bool TotalTemValor(const TRecTotal& t);
void SomarTotal(TRecTotal& into, const TRecTotal& from);
// The value code of a summary line from its own exempt and other amounts: "1" neither, "2" exempt only,
// "3" other only, "" both.
String CodigoValor(const TRecTotal& t);

// One printed amount of a document: value code 1 base and tax, 2 exempt, 3 other, 13 ICMS-ST.
struct LinhaValor {
  int Id = 0;
  String CodigoCFOP;  // only on the first line made from an entry row
  int Codigo = 0;
  double Base = 0, Aliquota = 0, ValorImposto = 0;
  double BaseST = 0, ValorST = 0, ValorIPI = 0;  // retained amounts, product IPI only
};

struct Documento {
  int CodigoPessoa = 0, NumeroNF = 0;
  String EspecieNF, SerieNF, SubSerieNF, SiglaEstado, ContaCtbLivro, ComplHist, ChaveLcto;
  TDateTime DataLctoFis, DataEmissao;
  double ValorContabilCFOP = 0;
  String NomePessoa, TipoInscr, InscrFederal, InscrEstad, SiglaEstadoPessoa;
  std::vector<LinhaValor> ICMS, IPI;
};

class TEntryBookModelP1 : public TnrwBaseDll {
 public:
  explicit TEntryBookModelP1(TnrwReport* rep);
  ~TEntryBookModelP1() override;
  static String Versao() { return "[versao: 1.1.101.0]"; }
  void ImprimirInterno() override;

 private:
  // --- Events ---
  void DoBeforeReport(TObject* Sender);
  void DoBeforeSection(TObject* Sender, int Section);
  void DoAfterSection(TObject* Sender, int Section);
  void DoAfterPage(TObject* Sender);

  // --- Run ---
  void LerParametros();
  void CriarObjetos();
  void ImprimirEstabelecimento();
  void ImprimirPeriodo();
  void PreencherCabecalho();
  void AbrirIPINaoCreditado();
  bool EhApuracaoIPIPorProduto();
  void LiberarPassagem();
  void ImprimirEspacoReservado(TDateTime proximoFim);
  void ImprimirPeriodoSemMovimentacao(bool reservado);
  void ImprimirLCE();
  void ImprimirObservacao();
  void ImprimirResumoOperacoes();
  void ImprimirAnexosRS();
  void PreencherDocumento();
  void ImprimirOutrasOperacoesGO();

  // --- Work tables and value lines ---
  void MapearCampos();
  void MontarLinhas();
  Documento& AdicionarNota();
  void AdicionarLinhaValor(Documento& doc, int tipo, int codigo, double base, double aliquota, double imposto);
  double CalcularDeducaoIPI(double chave, int cfop);
  void ListarIPIProduto(Documento& doc, double chave, int cfop, const String& uf);

  // --- Document lines ---
  void ImprimirNotas();
  void LimparLinha();
  void PreencherEmitente(const Documento& doc, int linha);
  void ImprimirComplHist(const Documento& doc);
  void ImprimirRetidos();
  void ImprimirIPINaoCreditado();
  void RestringirNaoCreditado(const Documento& doc, int cfop);
  String FormatarValor(double valor, bool zeroComoTexto) const { return FKit.FormatarValor(valor, zeroComoTexto); }
  String FormatarValorPositivo(double valor) const { return valor > 0 ? FormatarValor(valor, false) : ""; }

  // --- Totals and summaries ---
  void AcumularTotaisPeriodo();
  void ImprimirTotalPagina();
  void ImprimirTotaisPeriodo();
  void ImprimirTotais(const TRecTotal& icms1, const TRecTotal& icms2, const TRecTotal& icms3, const TRecTotal& ipi1,
                      const TRecTotal& ipi2, const TRecTotal& ipi3, const TRecTotal& st);
  void LimparValoresTotal();
  void ImprimirResumoEstado();
  void ImprimirResumoCFOP();
  bool ImprimirImpostosResumo(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st, const String& descricao,
                              bool separador);
  // chaveProduto: the state or CFOP whose product IPI stands beside an ICMS line; ipiProduto: that IPI given.
  void ImprimirLinhaResumo(const String& chave, const String& descricao, const String& imposto, const TRecTotal& total,
                           const String& chaveProduto = "", const TRecTotal* ipiProduto = nullptr);
  void ImprimirSeparadorResumo();
  void FecharResumo();

  bool Modelo1() const { return FKit.FModeloImpressao == 1; }

  LegalBook FKit;

  // Run settings.
  TDateTime FDataInicial, FDataFinal;
  bool FListarEmitente = false, FListarEmitentes = false, FEmitirLinhaHorizontal = false;
  bool FTotalEstado = false, FTotalCFOP = false, FImprimirComplementar = false;
  int FTotalizacao = 3, FOrdenar = 1;

  // Period state.
  bool FApurarDetalheProd = false, FTemIPI = false;
  int FTipoCabecalho = 1;
  bool FPodeEmitirLinhaH = false, FControle = false, FEhTotalCFOP = false, FEhTotalEstado = false;

  // Objects kept from the counting pass to the drawing pass.
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  TnDMPowerParam* FDMFisco = nullptr;
  TnDMPowerParam* FDMObs = nullptr;
  TnClientDataSet* cdsCFOPICMSSP = nullptr;
  TnpqLabel* FEtqTemp = nullptr;
  TnpqLabel* FEtqObs = nullptr;

  // The module's cursors of the current establishment.
  TnClientDataSet* cdsEntrada = nullptr;
  TnClientDataSet* cdsCFOP = nullptr;

  // IPI movement by product of the period, when IPI is assessed per product.
  std::unique_ptr<TnFisListarMovimentoIPI> FGerarMovimentoIPI;
  TnClientDataSet* cdsMovimentoIPI = nullptr;

  // Entry cursor columns, bound per establishment.
  struct Campos {
    TField *CodigoPessoa, *SiglaEstado, *DataLctoFis, *DataEmissao, *NumeroNF, *EspecieNF, *SerieNF, *SubSerieNF,
        *CodigoCFOP, *ValorContabil, *ValorContabilCFOP, *BaseImposto, *AliqImposto, *ValorImposto, *IsentasImposto,
        *OutrasImposto, *TipoImposto, *CodigoOperacaoFis, *ComplHist, *ContaCtbLivro, *ChaveLcto, *NomePessoa,
        *TipoInscr, *InscrFederal, *InscrEstad, *SiglaEstadoPessoa;
  } F{};
  TField* FOutrasNaoCreditado = nullptr;

  // Work tables of the period: documents in build order, looked up by their key.
  std::vector<Documento> FNotas;
  std::map<std::tuple<int, int, String, String>, size_t> FIndiceNotas;
  // Product IPI by state and by CFOP for the summaries (IPI per product).
  std::map<String, TRecTotal> FTotalEstadoIPI, FTotalCFOPIPI;
  String FOldChaveLcto, FOldCfop;
  int FOldCodigoTrib = 0, FID = 0;
  double FValorDeducaoIPI = 0;

  // Retained ST and IPI of the document being printed.
  double FBaseCalculoST = 0, FValorST = 0, FVAlorIPI = 0;

  TRecTotal FTotalPagICMSOp1, FTotalPagICMSOp2, FTotalPagICMSOp3, FTotalPagIPIOp1, FTotalPagIPIOp2, FTotalPagIPIOp3,
      FTotalPagSubs;
  TRecTotal FTotalPeriodoICMSOp1, FTotalPeriodoICMSOp2, FTotalPeriodoICMSOp3, FTotalPeriodoIPIOp1, FTotalPeriodoIPIOp2,
      FTotalPeriodoIPIOp3, FTotalPeriodoSubs;
  TRecTotal FTotalPeriodoICMS, FTotalPeriodoIPI, FRecTotalIPI;
};

}  // namespace EntryBookModelP1
