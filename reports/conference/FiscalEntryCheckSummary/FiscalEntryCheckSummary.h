// The conference summary of the fiscal entries of one movement (entries or exits) over a period of dates or of
// dates and hours: per establishment, each document with its tax lines, its PIS and COFINS per CFOP and rate, and
// optional person, nature, product and other-information lines; then the establishment's totals per tax type and
// an optional summary per CFOP or per day. The figures come from the totals provider, run per establishment, and
// from five cursors of the report's own (products, fiscal operations, product totals and lines, freight totals).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "host/data/SqliteWorkTable.h"
#include "reports/conference/common/Conference.h"

class TnFisDPListarLctoFisTotal;

class TFiscalEntryCheckSummary : public listings::TListing {
 public:
  explicit TFiscalEntryCheckSummary(TnrwReport* rep);
  ~TFiscalEntryCheckSummary() override;
  static String Versao() { return "[versao: 1.1.31.0]"; }
  std::vector<int> CriarListaSectionsParaZebrar() override;
  std::vector<int> CriarListaSectionsTrocaCor() override;
  void ImprimirInterno() override;

  // The amounts of a line or of a total, and the lines added into it.
  struct TRecTotal {
    int Contador = 0;
    double CodigoOperacao = 0;
    double ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, IsentasImposto = 0, OutrasImposto = 0;
  };

 protected:
  void DoAfterSection(TObject* Sender, int Section) override;
  void ReleaseRun() override;

 private:
  // Run and parameters.
  void IniciarParametros();
  void PrepararProvedor();
  bool ImprimirEstab();
  String VerificarImposto(int tipo) const;
  int VerificarOpcao(int n) const;
  String FormatValor(double x) const;
  static void IniciarTotal(TRecTotal& t) { t = TRecTotal(); }
  static void CalcularTotal(TRecTotal& total, const TRecTotal& linha);
  void Progresso(const String& texto);

  // Cursors and work tables.
  void CarregarCurProduto();
  void CarregarCurOperacaoFis();
  void CarregarTotalProduto();
  void CarregarLctoProduto();
  void CarregarTotalFrete();
  // A cursor over the product lines P (or the freight documents F) of the establishment's documents:
  // "select <alias>.<chave> CHAVELCTOFIS <colunas> from <tabela> <alias>", grouped by the key when asked.
  void CarregarLinhas(std::unique_ptr<TnClientDataSet>& cursor, const char* alias, const String& tabela,
                      const char* chave, const String& colunas, bool agrupar, const String& indice);
  String FiltrosProduto(const char* alias, const char* chave, std::vector<Variant>& valores, String& juncoes) const;
  void AdicionarPISCOFINS();
  void ControleOpFis();

  // Printing.
  void ImprimirConferencia();
  void ImprimirTotalizacao();
  void ImprimirTotal(const String& texto, int tipo, const TRecTotal& t, bool somenteValor);
  struct Conferencia;

  std::unique_ptr<TnFisDPListarLctoFisTotal> ADM;
  std::unique_ptr<TnClientDataSet> curProduto, curOperacaoFis, curTotalProduto, curTotalFrete, curLctoProduto,
      curMunicipio;
  std::unique_ptr<Nutildb::CopiaLista> cdsPis, cdsCofins;
  TnClientDataSet *cdsImposto = nullptr, *cdsDocFiscal = nullptr, *cdsPisCofins = nullptr, *cdsNatureza = nullptr,
                  *cdsPessoa = nullptr, *cdsTotal = nullptr;
  TDateTime FHoraInicial, FHoraFinal, FDataInicial, FDataFinal;
  int FTipoPeriodo = 1, FOrdenacao = 2, FModeloImpressao = 2, FTipoMovimento = 0, FTipoCabecalho = 1;
  int FOldCodigoEmpresa = -1;
  bool FArquivoMagOrdemProd = false, FExibirDadosProduto = false, FLinhaHorizontal = false, FExibirDadosPessoa = false,
       FExibirDadosNatureza = false, FListarTotalImposto = false, FListarResumoCFOP = false, FListarResumoDia = false,
       FListarOutrasInfo = false;
  int64_t FChaveInicial = 0, FChaveFinal = 0;
  // The municipalities looked up so far (code and state), with their names.
  std::map<std::pair<int, String>, String> FMunicipios;
  String FEspecie;
};
