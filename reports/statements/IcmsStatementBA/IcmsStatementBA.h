// The monthly ICMS statement of Bahia in the form of the state's declaration (DMA): per establishment, the entries
// and exits by state, the stock, six grouped text-and-value lists, the supplementary schedule by municipality
// (CSDMA) and the ICMS to pay of "TnFisDPGerarICMSBA".
#pragma once

#include "host/data/FieldMapper.h"
#include "reports/statements/common/MonthlyStatement.h"

namespace icms_statement_ba {

struct TMapQuadro08 : nFieldMap {
  NFIELD(SiglaEstado);
  NFIELD(ValorContabil);
  NFIELD(BaseCalculo);
  NFIELD(Isentas);
  NFIELD(Outras);
  NFIELD(PetroleoEnergia);
  NFIELD(OutrosProdutos);
};
struct TMapQuadro09 : nFieldMap {
  NFIELD(SiglaEstado);
  NFIELD(VlContNaoContrib);
  NFIELD(VlContContrib);
  NFIELD(BCNaoContrib);
  NFIELD(BCContrib);
  NFIELD(Isentas);
  NFIELD(Outras);
  NFIELD(IcmsRetido);
};
struct TMapQuadro12 : nFieldMap {
  NFIELD(TipoEstoque);
  NFIELD(TipoReg);
  NFIELD(CodigoNatureza);
  NFIELD(DescrNatureza);
  NFIELD(Tributadas);
  NFIELD(Isentas);
  NFIELD(Outras);
  NFIELD(Total);
};
struct TMapCdsOperacao : nFieldMap {
  NFIELD(Ordem);
  NFIELD(TipoReg);
  NFIELD(Descricao);
  NFIELD(Valor);
};
struct TMapCSDMA : nFieldMap {
  NFIELD(Origem);
  NFIELD(TipoReg);
  NFIELD(CodigoMunic);
  NFIELD(NomeMunic);
  NFIELD(BaseCalculo);
  NFIELD(Isentas);
  NFIELD(Outras);
};
struct TMapICMSRecolher : nFieldMap {
  NFIELD(CodigoImposto);
  NFIELD(VariacaoImposto);
  NFIELD(Descricao);
  NFIELD(DataVencimento);
  NFIELD(Valor);
};

}  // namespace icms_statement_ba

class TIcmsStatementBA : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementBA(TnrwReport* rep);
  ~TIcmsStatementBA() override;
  static String Versao() { return "[versao: 1.1.99.0]"; }

 protected:
  void ImprimirDemonstracao() override;

 private:
  void ImprimirSubtitulo(const String& texto);
  void ImprimirLinhaVazia();
  // A block with its blank line (all but the first), keep-together, title, blank line and column heading.
  void ImprimirBlocoBA(TnClientDataSet* ds, bool primeiro, const char* titulo, std::vector<SectionCount> pares,
                       int cabecalho, std::function<bool()> zerado, std::function<void()> linha);
  void ImprimirQuadro08();
  void ImprimirQuadro09();
  void ImprimirEstoque();
  void ImprimirListaAgrupada(TnClientDataSet* ds, const char* componente, const String& titulo);
  void ImprimirTituloLista(const String& titulo);
  void ImprimirCSDMA();
  void ImprimirICMSARecolher();

  TnClientDataSet *cdsQuadro08 = nullptr, *cdsQuadro09 = nullptr, *cdsQuadro12 = nullptr, *cdsQuadro13 = nullptr,
                  *cdsQuadro14 = nullptr, *cdsQuadro15a18 = nullptr, *cdsQuadro19e20 = nullptr, *cdsQuadro21 = nullptr,
                  *cdsCSDMA = nullptr, *cdsICMSRecolher = nullptr, *cdsDesenvolve = nullptr;
};
