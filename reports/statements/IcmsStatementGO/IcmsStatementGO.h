// The monthly ICMS statement of Goiás: per establishment, the entries and exits by CFOP, the debits, credits,
// additional information, abatements, control of fiscal credits, assessment, tax substitution and ICMS to pay
// of "TnFisDPGerarICMSGO". An establishment of another company always starts a new page.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "reports/statements/common/MonthlyStatement.h"

namespace icms_statement_go {

struct TMapLcto : nFieldMap {
  NFIELD(CFOP);
  NFIELD(Natureza);
  NFIELD(ValorContabil);
  NFIELD(BaseCalculo);
  NFIELD(ICMSCreditado);
  NFIELD(ICMSSubs);
  NFIELD(ICMSSubsEstado);
  NFIELD(ICMSSubsOutrasUF);
  NFIELD(Isentas);
  NFIELD(Outras);
};
// Debits, credits, additional information, abatements, assessment and tax substitution.
struct TMapDescricaoValor : nFieldMap {
  NFIELD(Descricao);
  NFIELD(Valor);
  NFIELD(CodigoOperacao);
};
using TMapDebitoCredito = TMapDescricaoValor;
using TMapInformacoesAdic = TMapDescricaoValor;
using TMapDeducaoAbatimento = TMapDescricaoValor;
using TMapApuracao = TMapDescricaoValor;
using TMapSubstTrib = TMapDescricaoValor;
struct TMapCreditosFiscais : nFieldMap {
  NFIELD(CodigoOperacao);
  NFIELD(Descricao);
  NFIELD(CredPerAnt);
  NFIELD(TotalCredAproPeriodo);
  NFIELD(TotalCredRecebTransf);
  NFIELD(TotalCreditUtilizadoPer);
  NFIELD(SaldoCreditoFiscalTransp);
};
struct TMapICMSARecolher : nFieldMap {
  NFIELD(DataInicial);
  NFIELD(DataFinal);
  NFIELD(DataVencimento);
  NFIELD(CodigoImposto);
  NFIELD(ValorDebito);
};

}  // namespace icms_statement_go

class TIcmsStatementGO : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementGO(TnrwReport* rep);
  ~TIcmsStatementGO() override;
  static String Versao() { return "[versao: 1.1.96.0]"; }

 protected:
  void ImprimirDemonstracao() override;

 private:
  void LimparValores();
  void VerificarEspacoTitulo();
  // A block of this statement: line 21, its title, the fit test of section 22, its heading and its rows.
  void ImprimirBlocoGO(TnClientDataSet* ds, const char* titulo, int cabecalho, bool omiteZerado, TField* valor,
                       const std::function<void()>& linha);
  void ImprimirEntradas();
  void ImprimirSaidas();
  void ImprimirDescricaoValor(TnClientDataSet* ds, std::unique_ptr<icms_statement_go::TMapDescricaoValor>& mapa,
                              const char* titulo, bool omiteZerado);
  void ImprimirDebitos();
  void ImprimirCreditos();
  void ImprimirInformacoesAdicionais();
  void ImprimirAbatimentos();
  void ImprimirControleCreditos();
  void ImprimirQuadroApuracao();
  void ImprimirSubstTributaria();
  void ImprimirICMSARecolher();

  TnClientDataSet *curEntradas = nullptr, *curDebitos = nullptr, *curCreditos = nullptr,
                  *curInformacoesAdicionais = nullptr, *curAbatimentoDeducao = nullptr,
                  *curControleCreditoFiscais = nullptr, *curApuracao = nullptr, *curSubstituicaoTributaria = nullptr,
                  *curICMSARecolher = nullptr, *cdsSaidas = nullptr;
  std::unique_ptr<icms_statement_go::TMapLcto> MapLctosEnt, MapLctosSai;
  std::unique_ptr<icms_statement_go::TMapDebitoCredito> MapDebitoCredito;
  std::unique_ptr<icms_statement_go::TMapInformacoesAdic> MapInformacoesAdic;
  std::unique_ptr<icms_statement_go::TMapDeducaoAbatimento> MapDeducaoAbatimento;
  std::unique_ptr<icms_statement_go::TMapApuracao> MapApuracao;
  std::unique_ptr<icms_statement_go::TMapSubstTrib> MapSubstituicaoTrib;
  std::unique_ptr<icms_statement_go::TMapCreditosFiscais> MapCreditosFiscais;
  std::unique_ptr<icms_statement_go::TMapICMSARecolher> MapICMSARecolher;
};
