// The monthly ICMS statement of Amapá laid out as its DIAP declaration, from "TnFisDPGerarDIAP": per establishment
// with an assessment of the month up to fifteen blocks (DIAP data, stock, entries and exits by CFOP and state,
// assessment, other credits, payments, annexes I and II, exemptions and reductions, GI/ICMS entries and exits, ST
// operations, import declarations and their totals); an establishment without one is named in the message list.
#pragma once

#include "reports/statements/common/MonthlyStatement.h"

class TIcmsStatementAP : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementAP(TnrwReport* rep);
  ~TIcmsStatementAP() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }

 protected:
  void Preparar() override;
  void CriarProvedor() override;
  bool Selecionar() override;
  void ExecutarProvedor() override {}
  void ImprimirDemonstracao() override;

 private:
  // One block: its title, the rows not omitted, the page keep from the second row on.
  struct Quadro {
    TnClientDataSet* Cursor;
    const char* Titulo;
    int Numero, SecaoTitulo, SecaoLinha;
    std::function<bool()> Omitir;      // the row is left out under zero omission
    std::function<bool()> Valores;     // writes the row's values; false: the row prints no detail section
    std::function<void()> Antes = {};  // before the omission test
  };
  void ImprimirQuadro(const Quadro& q);
  void ImprimirTituloQuadro(int secao, int quadro, const String& titulo);
  bool VerificarFimPagina();
  void Texto(const char* valor, TnClientDataSet* ds, const char* coluna);
  void Montante(const char* valor, TnClientDataSet* ds, const char* coluna);
  static bool Zero(TnClientDataSet* ds, std::initializer_list<const char*> colunas);

  TnClientDataSet *cdsDadosDIAP = nullptr, *cdsEstoque = nullptr, *cdsEntradas = nullptr, *cdsSaidas = nullptr,
                  *cdsApuracao = nullptr, *cdsOutrosCred = nullptr, *cdsAnexoI = nullptr, *cdsAnexoII = nullptr,
                  *cdsIsenRed = nullptr, *cdsGIICMSEnt = nullptr, *cdsGIICMSSai = nullptr, *cdsOperacSubs = nullptr,
                  *cdsDetalhaDI = nullptr, *cdsTotaisDI = nullptr, *cdsRecolhimento = nullptr;
};
