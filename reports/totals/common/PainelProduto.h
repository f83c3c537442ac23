// The product totals' panel and shared routines, written once for the all-taxes and the PIS/COFINS reports: the
// panel hooks (movement types enable their credit/debit type, the model enables grouping, a grouping enables the
// totalizations in the synthetic models, the SPED-table lookups narrowed to their codes), and the routines both
// listings use. The reports' differences are the arguments of PainelProduto.
#pragma once

#include <vector>

#include "host/report/BaseDll.h"

class TnClientDataSet;
class TnpqLabel;

namespace produto {

// True when the value is one of the ";"-separated options, case ignored; an empty list holds nothing.
bool VerificarOpcao(const String& valor, const String& lista);

// The layout's label by that name, or nullptr when the layout has none (or it is no label): the report's
// name check is off around the look-up and back on after it, also when the look-up fails.
TnpqLabel* LabelUnCheck(TnrwReport* rep, const String& nome);

// Left of a group or total line at a nesting level: 30 at level 0, 18 more per level; with one establishment
// printed the levels above 1 move one step in.
int RetornaTabulacao(int nivel, bool multiplaSelecaoFilial);

// An empty group line (section 10, RQuebra empty, etiQuebra at 30), only when it still fits on the page.
void LinhaEmBranco(TnrwBaseDll* dll);

// The first entry of a CST list whose leading characters (digitos of them) equal the code; "" when none.
String RetornaCstDe(const std::vector<String>& lista, const String& codigo, int digitos);
// PIS/COFINS tax situations (two-character codes).
String RetornaCst(const String& codigo);
// ICMS: the list in force at the period's start (the 2013 list from 2013-01-01), three-character codes.
String RetornaCstIcms(const String& codigo, TDateTime dataInicial);
String RetornaCstIcms2013(const String& codigo);
String RetornaCstIpi(const String& codigo);
String RetornaCstIss(const String& codigo);

// The CFOP cursor's SQL of a company (":pCodigoEmpresa") over the establishments of the list (FilterInterval,
// so a malformed list raises its message naming CODIGOESTAB).
String PegarSQLCFOP(const String& codigoEstab);

// The quantity mask of a company: "#,##0." and QTDECASADECIMAL zeros (2 to 6); six when unset or out of range.
String GetMaskQtdeCasaDecimal(const Variant& codigoEmpresa);

// Whether a company shows and sorts its products by reference: CFGEMPRESAGEM.USAREFERENCIAPROD = "1". One
// cursor per run, refreshed per company.
class UsaReferenciaProduto {
 public:
  UsaReferenciaProduto() = default;
  UsaReferenciaProduto(const UsaReferenciaProduto&) = delete;
  UsaReferenciaProduto& operator=(const UsaReferenciaProduto&) = delete;
  ~UsaReferenciaProduto();
  bool operator()(const Variant& codigoEmpresa);

 private:
  TnClientDataSet* cdsUsarReferencia = nullptr;
};

// The panel's behaviour, hooked on the controls the host built. The PIS/COFINS report has pGerarDados, which
// follows the model, and narrows the debit types to nine SPED tables; the all-taxes report to one.
struct DiferencasPainel {
  bool GerarDados = false;
  std::vector<String> PrefixosDebito{"4.3.05"};
};

// The PIS/COFINS report's debit-type tables.
const std::vector<String>& PrefixosDebitoPisCofins();

class PainelProduto {
 public:
  PainelProduto(TnrwBaseDll* dll, DiferencasPainel dif);
  // Installs the hooks on the parameters the layout declares; a step whose parameter is missing is skipped.
  void DepoisConfigurar();

  void DoCDTIPOMOVIMENTOClick(TObject* sender);
  void DoCDMODELOChange(TObject* sender);
  void DoCDAgruparChange(TObject* sender);
  void FiltrarTipoCredito(TObject* sender, String& filtro);
  void FiltrarTipoDebito(TObject* sender, String& filtro);

 private:
  TnpqPowerParam* Params() const;
  void Habilitar(const char* nome, bool habilitado);
  void Resetar(const char* nome);
  void DesmarcarTodos(const char* nome);
  TnrwBaseDll* FDll;
  DiferencasPainel FDif;
};

}  // namespace produto
