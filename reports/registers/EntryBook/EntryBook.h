// The entries register ("Registro de Entradas", book type 1): for each establishment, period by period, every
// entry document with one line per CFOP, rate and tax, page and period totals, with book and sheet numbers,
// opening and closing terms, reserved pages and month book breaks from the legal-book kit.
#pragma once

#include <memory>
#include <vector>

#include "reports/registers/common/Deducoes.h"
#include "reports/registers/common/EntriesShared.h"

namespace EntryBook {

// Amounts kept per page, period and summary key.
struct TRecTotal {
  double ValorContabil = 0, BaseCalculo = 0, ValorImposto = 0, Isentas = 0, Outras = 0, ValorExcAdic = 0;
};

bool TotalTemValor(const TRecTotal& t);
void ZerarTotal(TRecTotal& t);
void SomarTotal(TRecTotal& into, const TRecTotal& from);

class TEntryBook : public RegistersCommon::TRegistroEntradas {
 public:
  explicit TEntryBook(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.101.0]"; }
  void DepoisConfigurar(TObject* parent) override;

 private:
  // --- Where this register departs from the shared run ---
  void AntesDaImpressao() override;
  void LerParametros() override;
  void CriarObjetosProprios() override;
  void IniciarEstabelecimento() override;
  void ImprimirPeriodo() override;
  void ImprimirListaEmitentes() override;
  void LiberarObjetosProprios(bool liberar) override;
  void AjustarLayout(TObject* Sender);
  void EscreverCabecalhoPeriodo();

  // --- Lines and totals ---
  String ChaveDocumento() const;
  void LimparParametros();
  void ImprimirLancamentos();
  void PreencherDocumento(bool novoDocumento);
  void ImprimirLinha();
  bool TemDetalhePendente(bool fimDocumento) const;
  void ImprimirDetalhesPendentes();
  int ContarLinhasDocumento();
  bool PrecisaQuebrarPagina(int numeroNFAnterior);
  void ImprimirTotalPagina();
  void PreencherTotais(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st);
  void ImprimirTotaisPeriodo();
  void SetTituloTotal(const String& caption);

  // --- IPI and ST steps of the line loop ---
  void CarregarCFOPDetalhe();
  void ImprimirIPINaoCreditado();
  void CalcularDeducoes(double& deducaoOutras, double& deducaoIsentas);
  void MontarDetalheIPI(const Variant& chave, int cfop);

  // --- Period-end blocks ---
  void ImprimirResumoOperacoes();
  void ImprimirResumos();
  void ImprimirResumoEstado();
  void ImprimirResumoCFOP();
  void ImprimirLinhaResumo(const String& codigo, const String& descricao, const String& imposto,
                           const TRecTotal& total);
  bool ImprimirGrupoResumo(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st, const String& descricao,
                           bool separador);

  bool EhPaisagem() const { return FKit.EhPaisagem(); }

  // Run settings of this register.
  int FDetalhe = 20;
  bool FQuebrarPorAliquotaCfop = true;

  // Per-period state.
  bool FTemSubs = false;
  bool FImpNul = false;
  bool FDetalheProdIPI = false;

  // Objects kept from the counting pass to the drawing pass.
  std::unique_ptr<TStringList> FListaDetalhe, FListaComplHist, FStrTemp;
  TnpqLabel* FEtqComplHist = nullptr;

  // Deductions the period's lines took under the SP option, by CFOP and by the emitter's state.
  std::unique_ptr<RegistersCommon::TabelaDeducoes> FLstTotalEstadoCFOP;

  // Document state.
  String FOldChave, FCodigoCFOP, FoldCodigoCFOP;
  // The document columns of the last document read: every line of a document repeats them.
  struct Identificacao {
    bool Valida = false;
    double ChaveLcto = 0;
    TextoIdentificacao Texto;
  };
  Identificacao FIdent;
  // The items LimparParametros clears, found once (the report's values are never removed).
  std::vector<TnpqParamItem*> FItensLinhas;
  String FOldChaveDetalheIPITotalizacao, FOldChaveDetalheIPI;
  bool FNovoDocumento = false;

  TRecTotal FTotalPagICMS, FTotalPagIPI, FTotalPagSubs;
  TRecTotal FTotalPeriodoICMS, FTotalPeriodoIPI, FTotalPeriodoSubs;
  TRecTotal FRecDetalhaIPI;

  // Portrait geometry of the objects the landscape form moves, taken at the first adjustment.
  LegalBook::GeometriaRetrato FGeometriaRetrato;
};

}  // namespace EntryBook
