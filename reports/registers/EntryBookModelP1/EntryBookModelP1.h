// The entries register in the P1 layout ("Registro de Entradas", model P1, book type 1): every document a block
// of lines with its ICMS value lines on the left and its IPI value lines on the right, each line one amount with
// its value code, page and period totals by code, with the legal-book kit's numbering, terms and special pages.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "reports/registers/common/EntriesShared.h"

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

class TEntryBookModelP1 : public RegistersCommon::TRegistroEntradas {
 public:
  explicit TEntryBookModelP1(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.101.0]"; }
  void ImprimirInterno() override;

 private:
  // --- Where this register departs from the shared run ---
  void DoBeforeSection(TObject* Sender, int Section) override;
  void LerParametros() override;
  void CriarTermo() override;
  void IniciarPeriodo() override;
  void ImprimirPeriodo() override;
  void ImprimirListaEmitentes() override;
  bool LiberarNoFimDaPassagem() const override;
  void LiberarObjetosProprios(bool liberar) override;
  void PreencherCabecalho();
  void AbrirIPINaoCreditado();
  bool EhApuracaoIPIPorProduto();
  void ImprimirPeriodoSemMovimentacao(bool reservado);
  void ImprimirObservacao();
  void ImprimirResumoOperacoes();
  void ImprimirAnexosRS();
  void PreencherDocumento();
  void ImprimirOutrasOperacoesGO();

  // --- Work tables and value lines ---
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
  void FecharResumo();

  // Period state.
  bool FApurarDetalheProd = false;
  bool FControle = false, FEhTotalCFOP = false, FEhTotalEstado = false;

  // Work tables of the period: documents in build order, looked up by their key.
  std::vector<Documento> FNotas;
  std::map<std::tuple<int, int, String, String>, size_t> FIndiceNotas;
  // Product IPI by state and by CFOP for the summaries (IPI per product).
  std::map<String, TRecTotal> FTotalEstadoIPI, FTotalCFOPIPI;
  String FOldChaveLcto, FOldCfop;
  int FOldCodigoTrib = 0, FID = 0;
  double FValorDeducaoIPI = 0;
  // The key of the last ICMS summary line.
  String FOldCodigo;

  // Retained ST and IPI of the document being printed.
  double FBaseCalculoST = 0, FValorST = 0, FVAlorIPI = 0;

  TRecTotal FTotalPagICMSOp1, FTotalPagICMSOp2, FTotalPagICMSOp3, FTotalPagIPIOp1, FTotalPagIPIOp2, FTotalPagIPIOp3,
      FTotalPagSubs;
  TRecTotal FTotalPeriodoICMSOp1, FTotalPeriodoICMSOp2, FTotalPeriodoICMSOp3, FTotalPeriodoIPIOp1, FTotalPeriodoIPIOp2,
      FTotalPeriodoIPIOp3, FTotalPeriodoSubs;
  TRecTotal FTotalPeriodoICMS, FTotalPeriodoIPI, FRecTotalIPI;
};

}  // namespace EntryBookModelP1
