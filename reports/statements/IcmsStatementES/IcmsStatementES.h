// The monthly ICMS statement of Espírito Santo: per establishment, the initial data, stock, costs and expenses,
// Quadro F, the assessment with its payments, other debits and credits, accumulated credits, fuel volumes and
// services by municipality, the GI by state, tax substitution and the ICMS to pay of "TnFisDPGerarICMSES", which
// leaves out the zero rows itself when asked.
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementES : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementES(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.118.0]"; }

 protected:
  void ParametrosProvedor(TnpqPowerParam* params) override;
  void ImprimirDemonstracao() override;

 private:
  void ImprimirTituloBloco(const String& texto);
  void ImprimirLinhaEmBranco();
  // Section 13 (or another line section) in bold with the given values, then normal again.
  void SubtituloNegrito(int secao, const std::vector<std::pair<const char*, String>>& valores);
  void ImprimirSimples(TnClientDataSet* ds, const char* titulo, bool comSeq, bool valorTexto);
  void ImprimirQuadroF();
  void ImprimirLinhasQuadroF(TnClientDataSet* ds);
  void ImprimirApuracaoRecolhimento();
  void ImprimirSubLista(TnClientDataSet* ds, const char* subtitulo);
  void ImprimirSubCreditosAcumulados();
  void ImprimirSubCombustivelTotais();
  void ImprimirSubCombustivelEstoque();
  void ImprimirSubServicos();
  void ImprimirGI();
  void ImprimirSubGIEntradas();
  void ImprimirSubGISaidas();
  void ImprimirICMSRecolher();

  TnClientDataSet *cdsDadosIniciais = nullptr, *cdsEstoque = nullptr, *cdsCustoseDespesas = nullptr,
                  *cdsQuadroFEntradas = nullptr, *cdsQuadroFSaidas = nullptr, *cdsQuadroFTotais = nullptr,
                  *cdsApuracao = nullptr, *cdsRecolhimento = nullptr, *cdsOutrosDebitos = nullptr,
                  *cdsOutrosCreditos = nullptr, *cdsCreditosAcumulados = nullptr, *cdsCombustivelTotais = nullptr,
                  *cdsCombustivelEstoque = nullptr, *cdsServEnEletrica = nullptr, *cdsServTransportes = nullptr,
                  *cdsServComunicacao = nullptr, *cdsGIEntradas = nullptr, *cdsGISaidas = nullptr,
                  *cdsSubsTribut = nullptr, *cdsICMSRecolher = nullptr;
};
