// The product totals' panel hooks and shared routines.
#include "reports/totals/common/PainelProduto.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/Nfissconsts.h"
#include "host/report/Layout.h"
#include "host/report/PanelControls.h"
#include "host/report/Params.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"

namespace produto {

// Splits the list at ";" and compares whole items ignoring case, so "2" is found in "1;2" while
// "1" is not found in "12;3". An empty list holds no option and gives false.
bool VerificarOpcao(const String& valor, const String& lista) {
  if (lista.empty()) return false;
  for (const String& parte : Nutil::StrToStrArray(lista, ";"))
    if (SameText(parte, valor)) return true;
  return false;
}

// Looks a label up with the report's name check switched off for the duration. The result is null
// both when the name is absent and when the object found is not a label, so callers must test it.
TnpqLabel* LabelUnCheck(TnrwReport* rep, const String& nome) {
  const bool antes = rep->CheckObjectName();
  rep->SetCheckObjectName(false);
  TnpqLabel* label = nullptr;
  try {
    const int i = rep->GetObjectNameIndex(nome);
    if (i != -1) label = dynamic_cast<TnpqLabel*>(rep->GetObjects(i));
  } catch (...) {
    // The caller's setting has to come back on the failing path too, or the name check would stay
    // off for the rest of the report.
    rep->SetCheckObjectName(antes);
    throw;
  }
  rep->SetCheckObjectName(antes);
  return label;
}

// Level 0 sits at 30 and each step adds 18. Without multiple establishments the levels from 2 on
// move one step left: level 2 gives 66 with several establishments and 48 with one, while level 1
// is 48 in both cases.
int RetornaTabulacao(int nivel, bool multiplaSelecaoFilial) {
  if (nivel == 0) return 30;
  const int k = !multiplaSelecaoFilial && nivel > 1 ? nivel - 1 : nivel;
  return 30 + 18 * k;
}

void LinhaEmBranco(TnrwBaseDll* dll) {
  TnrwReport* rep = dll->Rep();
  if (!rep->CanPrintSection(10)) return;
  // The label keeps whatever position was last set, so the blank line puts it back at 30; a caller
  // printing an indented line afterwards must set its own position again.
  rep->LabelByName("etiQuebra")->SetLeft(RetornaTabulacao(0, true));
  dll->RepParam("RQuebra", String());
  dll->RepPrintSection(10);
}

// Gives back the whole list entry whose first digits equal the code, or an empty string when the
// code has another length or no entry matches. With duplicates the first entry wins.
String RetornaCstDe(const std::vector<String>& lista, const String& codigo, int digitos) {
  if (static_cast<int>(codigo.size()) != digitos) return String();
  for (const String& e : lista)
    if (e.compare(0, static_cast<size_t>(digitos), codigo) == 0) return e;
  return String();
}

String RetornaCst(const String& codigo) { return RetornaCstDe(Nfissconsts::LstCSTCxPIS(), codigo, 2); }
// The start date alone picks the table: 31/12/2012 still reads the older list, 01/01/2013 already
// the 2013 one.
String RetornaCstIcms(const String& codigo, TDateTime dataInicial) {
  return dataInicial < EncodeDate(2013, 1, 1) ? RetornaCstDe(Nfissconsts::LstCSTCxICMS(), codigo, 3)
                                              : RetornaCstIcms2013(codigo);
}
String RetornaCstIcms2013(const String& codigo) {
  return RetornaCstDe(Nfissconsts::LstCSTCxICMS_2013(), codigo, 3);
}
String RetornaCstIpi(const String& codigo) { return RetornaCstDe(Nfissconsts::LstCSTCxIPI(), codigo, 2); }
String RetornaCstIss(const String& codigo) { return RetornaCstDe(Nfissconsts::LstCSTCxISS(), codigo, 2); }

// The company remains a bind parameter that whoever runs the query must supply; the establishment
// filter is written into the text itself.
String PegarSQLCFOP(const String& codigoEstab) {
  return "select CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP from CFOP where CODIGOEMPRESA = :pCodigoEmpresa " +
         Nutilinclusao::FilterInterval("CODIGOESTAB", Trim(codigoEstab), Nutilinclusao::tiExato, true, 1) +
         " order by CODIGOESTAB, CODIGOCFOP";
}

// Builds the quantity mask from the company's configured decimals: 3 gives "#,##0.000". A null or
// empty value, or one outside 2 to 6, falls back to six decimals.
String GetMaskQtdeCasaDecimal(const Variant& codigoEmpresa) {
  const Variant v = nDMSQLDataSet->PegarValorCampo("CFGEMPRESAFIS", "QTDECASADECIMAL",
                                                   "CODIGOEMPRESA = " + Nutil::ValorParaSQL(codigoEmpresa));
  if (v.IsNull() || v.IsEmpty()) return "#,##0.000000";
  const int casas = v.AsInteger();
  if (casas < 2 || casas > 6) return "#,##0.000000";
  return "#,##0." + String(static_cast<size_t>(casas), '0');
}

// The dataset opened by the first call is kept between calls and released only here.
UsaReferenciaProduto::~UsaReferenciaProduto() { Nutildb::DestruirSQL(cdsUsarReferencia); }

// The first call opens the query and later ones refresh the same dataset with the company given,
// so the answer follows each call's company. A company with no row counts as not using the
// reference.
bool UsaReferenciaProduto::operator()(const Variant& codigoEmpresa) {
  if (!cdsUsarReferencia)
    cdsUsarReferencia = Nutildb::ExecutarSQL(
        "select USAREFERENCIAPROD from CFGEMPRESAGEM where CODIGOEMPRESA = :pCodigoEmpresa", VarArrayOf({codigoEmpresa}));
  else
    Nutildb::RefreshSQL(cdsUsarReferencia, VarArrayOf({codigoEmpresa}));
  if (cdsUsarReferencia->IsEmpty()) return false;
  return Trim(cdsUsarReferencia->Fields(0)->AsString()) == "1";
}

// Built once on first use and shared by reference. The prefixes carry no "%", since
// FiltrarTipoDebito appends it to those it is given.
const std::vector<String>& PrefixosDebitoPisCofins() {
  static const std::vector<String> p{"4.3.05", "4.3.10", "4.3.11", "4.3.12", "4.3.13",
                                     "4.3.14", "4.3.15", "4.3.16", "4.3.17"};
  return p;
}

// --- The panel ---

PainelProduto::PainelProduto(TnrwBaseDll* dll, DiferencasPainel dif) : FDll(dll), FDif(std::move(dif)) {}

TnpqPowerParam* PainelProduto::Params() const { return FDll->Rep()->GetParams(); }

void PainelProduto::Habilitar(const char* nome, bool habilitado) { Params()->EdEnabledField(nome, habilitado); }

void PainelProduto::Resetar(const char* nome) {
  if (TnFraCtrlND* c = Params()->EdFindControl(nome)) c->Reset(String());
}

void PainelProduto::DesmarcarTodos(const char* nome) {
  auto* c = dynamic_cast<TnFraCtrlNDCheckListBox*>(Params()->EdFindControl(nome));
  if (!c) return;
  for (int i = 0; i < c->CheckListBox()->Count(); ++i) c->CheckListBox()->SetChecked(i, false);
}

namespace {

TnCheckListBox* ListaDe(TnpqPowerParam* p, const char* nome) {
  auto* c = dynamic_cast<TnFraCtrlNDCheckListBox*>(p->EdFindControl(nome));
  return c ? c->CheckListBox() : nullptr;
}

TnComboBox* ComboDe(TnpqPowerParam* p, const char* nome) {
  auto* c = dynamic_cast<TnFraCtrlNDComboBox*>(p->EdFindControl(nome));
  return c ? c->ComboBox() : nullptr;
}

// Accepts a null list or an index past its end as unchecked, so callers can pass the result of
// ListaDe directly.
bool Marcado(TnCheckListBox* lista, int i) { return lista && i < lista->Count() && lista->GetChecked(i); }

}  // namespace

void PainelProduto::DepoisConfigurar() {
  TnpqPowerParam* p = Params();
  // Each hook only over a parameter the layout declares.
  if (p->EdFindControl("pTipoMovimento") && p->EdFindControl("pTipoCredito")) {
    if (TnCheckListBox* mov = ListaDe(p, "pTipoMovimento")) {
      // The handlers installed here capture this object, so it must outlive any event the controls
      // can still raise.
      mov->OnClick = [this](TObject* s) { DoCDTIPOMOVIMENTOClick(s); };
      // The opening state only enables or disables the two fields; unlike a click, it does not
      // reset the one left disabled.
      Habilitar("pTipoCredito", Marcado(mov, 0));
      Habilitar("pTipoDebito", Marcado(mov, 1));
    }
  }
  if (TnFraCtrlND* c = p->EdFindControl("pTipoCredito")) {
    c->SetInicialWidth(190);
    if (auto* link = dynamic_cast<TnFraCtrlNDLink*>(c))
      link->OnFiltro = [this](TObject* s, String& f) { FiltrarTipoCredito(s, f); };
  }
  if (TnFraCtrlND* c = p->EdFindControl("pTipoDebito")) {
    c->SetInicialWidth(190);
    if (auto* link = dynamic_cast<TnFraCtrlNDLink*>(c))
      link->OnFiltro = [this](TObject* s, String& f) { FiltrarTipoDebito(s, f); };
  }
  if (p->EdFindControl("pModelo") && p->EdFindControl("pAgrupar")) {
    if (TnComboBox* modelo = ComboDe(p, "pModelo")) {
      modelo->OnClick = [this](TObject* s) { DoCDMODELOChange(s); };
      // Run once by hand so that the dependent fields match the model already selected before the
      // user touches anything.
      DoCDMODELOChange(modelo);
    }
    if (TnCheckListBox* agrupar = ListaDe(p, "pAgrupar")) {
      agrupar->OnClick = [this](TObject* s) { DoCDAgruparChange(s); };
      DoCDAgruparChange(agrupar);
    }
  }
}

void PainelProduto::DoCDTIPOMOVIMENTOClick(TObject* sender) {
  auto* lista = dynamic_cast<TnCheckListBox*>(sender);
  if (!lista) return;
  const struct {
    int Item;
    const char* Nome;
  } tipos[] = {{0, "pTipoCredito"}, {1, "pTipoDebito"}};
  for (const auto& t : tipos) {
    const bool marcado = Marcado(lista, t.Item);
    Habilitar(t.Nome, marcado);
    // A disabled field must not keep an earlier choice, so unticking the movement also resets its
    // type.
    if (!marcado) Resetar(t.Nome);
  }
}

void PainelProduto::DoCDMODELOChange(TObject* sender) {
  auto* combo = dynamic_cast<TnComboBox*>(sender);
  if (!combo) return;
  const int i = combo->ItemIndex();
  if (i == 1 || i == 2) {
    Habilitar("pAgrupar", true);
    if (FDif.GerarDados) Habilitar("pGerarDados", false);
    // Whether totals can be asked for depends on model and grouping together, so a model change
    // has to evaluate the grouping again.
    DoCDAgruparChange(ListaDe(Params(), "pAgrupar"));
  } else {
    Habilitar("pGerarTotalizacao", true);
    if (FDif.GerarDados) Habilitar("pGerarDados", true);
    Habilitar("pAgrupar", false);
    DesmarcarTodos("pAgrupar");
  }
}

// With model index 1 or 2 and no grouping ticked, the totals option is disabled and cleared; in
// every other case it is enabled. A null sender, possible when DoCDMODELOChange finds no list,
// counts as nothing ticked.
void PainelProduto::DoCDAgruparChange(TObject* sender) {
  bool agrupado = false;
  if (auto* lista = dynamic_cast<TnCheckListBox*>(sender))
    for (int i = 0; i < lista->Count() && !agrupado; ++i) agrupado = lista->GetChecked(i);
  TnComboBox* modelo = ComboDe(Params(), "pModelo");
  const int i = modelo ? modelo->ItemIndex() : -1;
  if ((i == 1 || i == 2) && !agrupado) {
    Habilitar("pGerarTotalizacao", false);
    DesmarcarTodos("pGerarTotalizacao");
  } else {
    Habilitar("pGerarTotalizacao", true);
  }
}

// Adds its condition to a filter already present with "and", or stands alone when the filter is
// empty.
void PainelProduto::FiltrarTipoCredito(TObject*, String& filtro) {
  filtro = (filtro.empty() ? String() : filtro + " and ") + " CODIGOTABSPED like '4.3.07%'";
}

void PainelProduto::FiltrarTipoDebito(TObject*, String& filtro) {
  String cond;
  if (FDif.PrefixosDebito.size() == 1) {
    cond = " CODIGOTABSPED like '" + FDif.PrefixosDebito[0] + "%'";
  } else {
    for (const String& prefixo : FDif.PrefixosDebito) {
      if (!cond.empty()) cond += " or ";
      cond += " (CODIGOTABSPED like " + Nutil::ValorParaFiltro(Variant(prefixo + "%"), ftString) + ")";
    }
    // The parentheses hold the "or" terms together; without them an earlier filter joined by "and"
    // would bind to the first prefix only.
    cond = "(" + cond + ")";
  }
  filtro = (filtro.empty() ? String() : filtro + " and ") + cond;
}

}  // namespace produto
