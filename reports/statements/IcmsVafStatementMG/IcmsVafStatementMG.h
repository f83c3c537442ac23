// The value-added statement of Minas Gerais: per establishment, five pages (the complete DAMEF with the stock and
// the operating result, the entries and the exits by operation, the exclusions and the fiscal value added, the
// GI by state) for the first month of the year with value-added figures (items 25000 to 25149 of TOTALICMSMG),
// from "TnFisDPGerarICMSMG" run for that month. An establishment without an operating result prints nothing.
#pragma once

#include <memory>
#include <optional>

#include "host/data/FieldMapper.h"
#include "reports/statements/common/MonthlyStatement.h"

namespace icms_vaf_statement_mg {

struct TMapTotalDAMEF : nFieldMap {
  NFIELD(OperaFis);
  NFIELD(DescrOpe);
  NFIELD(TotalEnt);
  NFIELD(TotalSai);
};
struct TMapDRO : nFieldMap {
  NFIELD(TipoReg);
  NFIELD(Descricao);
  NFIELD(ValorTotal);
};
struct TMapGIEnt : nFieldMap {
  NFIELD(UF);
  NFIELD(ValorContabil);
  NFIELD(BaseCalculo);
  NFIELD(Outras);
  NFIELD(STPetroleo);
  NFIELD(STOutros);
};
struct TMapGISai : nFieldMap {
  NFIELD(UF);
  NFIELD(ValorContabilContrib);
  NFIELD(ValorContabilNaoCont);
  NFIELD(BaseCalculoContrib);
  NFIELD(BaseCalculoNaoCont);
  NFIELD(Outras);
  NFIELD(SubTribut);
};

}  // namespace icms_vaf_statement_mg

class TIcmsVafStatementMG : public statements::TMonthlyStatement {
 public:
  explicit TIcmsVafStatementMG(TnrwReport* rep);
  ~TIcmsVafStatementMG() override;
  static String Versao() { return "[versao: 1.1.96.0]"; }

 protected:
  // The establishment's month (BuscarPeriodo), its dates on the header, the module run with "pOcultarZerados" 0.
  void ExecutarProvedor() override;
  void AtribuirDataSets() override;
  void ImprimirDemonstracao() override;

 private:
  void BuscarPeriodo();
  void ImprimirTitulo(const String& texto);
  void ImprimirLinhaTotal(const String& texto, const String& valor1, const String& valor2);
  void ImprimirListaTotalizada(TnClientDataSet* ds, const char* texto, const char* coluna1, const char* coluna2);
  void ImprimirCabecalhoGrupo(const String& tipo);
  static String DescricaoGrupo(int codigo);
  void AcumularTotalDAMEF(int codigo);
  void ImprimirEstoque();
  void ImprimirDRO();
  void ImprimirMovimento(TnClientDataSet* ds, bool entrada);
  void ImprimirEntradasDAMEF();
  void ImprimirSaidasDAMEF();
  void ImprimirGrupoDAMEF(int codigo, const String& tipo);
  void ImprimirTotalDAMEF(const String& legenda, int codigo);
  void ImprimirOutrasEntradas();
  void ImprimirExclusoes();
  void ImprimirVAF();
  void ImprimirGIEntradas();
  void ImprimirGISaidas();

  TnClientDataSet *cdsEstoque = nullptr, *cdsDRO = nullptr, *cdsEntradaDAMEF = nullptr, *cdsSaidaDAMEF = nullptr,
                  *cdsEntOutraOpe = nullptr, *cdsExclVAF = nullptr, *cdsTotalUFEnt = nullptr, *cdsTotalUFSai = nullptr;
  TnClientDataSet* cdsDadosDAMEF = nullptr;
  TField *fldOpeFis = nullptr, *fldDescrOpe = nullptr, *fldValorContabil = nullptr, *fldBaseCalculo = nullptr,
         *fldValorImposto = nullptr, *fldOperSemCred = nullptr;
  std::unique_ptr<TnClientDataSet> cdsTotalDAMEF;
  std::unique_ptr<icms_vaf_statement_mg::TMapTotalDAMEF> MapTotalDAMEF;
  // The month of "pDataInicial", where every establishment's search starts.
  std::optional<TDateTime> FMesInformado;
};
