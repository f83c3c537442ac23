// The panel's headless controls over the parameter items.
#include "host/report/PanelControls.h"

#include <cctype>

#include "host/report/Params.h"

namespace {

// Commas become ";" before the split, so "2, 1" gives "2" and "1". Blank pieces are dropped, and
// an empty value gives an empty vector.
std::vector<String> Marcados(const TnpqParamItem* item) {
  std::vector<String> out;
  const String v = StringReplace(item->GetAsString(), ",", ";", rfReplaceAll);
  for (size_t start = 0; start < v.size();) {
    size_t end = v.find(';', start);
    if (end == String::npos) end = v.size();
    String t = Trim(v.substr(start, end - start));
    if (!t.empty()) out.push_back(t);
    start = end + 1;
  }
  return out;
}

// Table and column names come from the layout; only plain identifiers reach the SQL.
bool Identificador(const String& s) {
  // A leading digit or an empty name is refused. The casts matter because isalpha and isalnum are
  // undefined for negative char values, which accented letters can have.
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

}  // namespace

String TnFraCtrlND::GetAsString() const { return FItem->GetAsString(); }
int TnFraCtrlND::GetAsInteger() const { return FItem->GetAsInteger(); }
TDateTime TnFraCtrlND::GetAsDate() const { return FItem->GetAsDate(); }
void TnFraCtrlND::SetAsString(const String& text) { FItem->SetAsString(text); }
bool TnFraCtrlND::Enabled() const { return FItem->Enabled(); }
void TnFraCtrlND::Reset(const String& valor) { FItem->SetAsString(valor); }

int TnCheckListBox::Count() const { return static_cast<int>(FItem->Choices().size()); }

// The parameter's text is parsed again on each call and nothing is cached, so a value written
// elsewhere shows at once.
bool TnCheckListBox::GetChecked(int i) const {
  if (i < 0 || i >= Count()) throw EListError("Índice fora da lista: " + IntToStr(i));
  const String& valor = FItem->Choices()[static_cast<size_t>(i)].Value;
  for (const String& m : Marcados(FItem))
    if (SameText(m, valor)) return true;
  return false;
}

void TnCheckListBox::SetChecked(int i, bool checked) {
  if (i < 0 || i >= Count()) throw EListError("Índice fora da lista: " + IntToStr(i));
  // Rewritten in the list's order, so the value reads the same whichever way it was checked.
  String texto;
  // GetChecked(k) still reads the old value here, because the parameter is written only after the
  // loop. With choices "1" and "2" and the value "2;1", unchecking index 0 leaves "2". A piece of
  // the old value that matches no choice is lost in the rewrite.
  for (int k = 0; k < Count(); ++k) {
    const bool marcado = k == i ? checked : GetChecked(k);
    if (!marcado) continue;
    if (!texto.empty()) texto += ";";
    texto += FItem->Choices()[static_cast<size_t>(k)].Value;
  }
  FItem->SetAsString(texto);
}

// SetChecked does not come through here; whoever changes a check calls Click separately to run the
// handler.
void TnCheckListBox::Click() {
  if (OnClick) OnClick(this);
}

// The outer control and its inner list share the same item pointer, so a write through either is
// seen by the other.
TnFraCtrlNDCheckListBox::TnFraCtrlNDCheckListBox(TnpqParamItem* item)
    : TnFraCtrlND(item), FLista(std::make_unique<TnCheckListBox>(item)) {}

int TnComboBox::Count() const { return static_cast<int>(FItem->Choices().size()); }

// The first choice that matches without regard to case wins; an empty or unlisted value gives -1.
int TnComboBox::ItemIndex() const {
  const String v = Trim(FItem->GetAsString());
  for (int i = 0; i < Count(); ++i)
    if (SameText(FItem->Choices()[static_cast<size_t>(i)].Value, v)) return i;
  return -1;
}

void TnComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= Count()) throw EListError("Índice fora da lista: " + IntToStr(i));
  FItem->SetAsString(i < 0 ? String() : FItem->Choices()[static_cast<size_t>(i)].Value);
}

void TnComboBox::Click() {
  if (OnClick) OnClick(this);
}

TnFraCtrlNDComboBox::TnFraCtrlNDComboBox(TnpqParamItem* item)
    : TnFraCtrlND(item), FCombo(std::make_unique<TnComboBox>(item)) {}

TnFraCtrlNDLink::TnFraCtrlNDLink(TnpqParamItem* item, String tabela, String campo)
    : TnFraCtrlND(item), FTabela(std::move(tabela)), FCampo(std::move(campo)) {}

String TnFraCtrlNDLink::Filtro() {
  String filtro;
  if (OnFiltro) OnFiltro(this, filtro);
  return filtro;
}

// The handler runs again on each call, so the text follows its current condition. Trimming makes a
// blank condition count as none, which avoids a "where" with nothing after it.
String TnFraCtrlNDLink::SQLConsulta() {
  if (!Identificador(FTabela) || !Identificador(FCampo))
    throw Exception("Consulta do parâmetro " + FItem->Name() + ": tabela ou campo inválido");
  const String filtro = Trim(Filtro());
  return "select " + FCampo + " from " + FTabela + (filtro.empty() ? String() : " where " + filtro) + " order by " +
         FCampo;
}

// The lookup is tested before the kind, so a list parameter with a lookup table gets a link edit,
// not a combo. The control keeps the raw item pointer, so the item must outlive it.
std::unique_ptr<TnFraCtrlND> CriarControle(TnpqParamItem* item) {
  if (!item->LookupTabela().empty())
    return std::make_unique<TnFraCtrlNDLinkEdit>(item, item->LookupTabela(), item->LookupCampo());
  if (item->Kind() == ParamKind::List) {
    if (item->MultiSelecao()) return std::make_unique<TnFraCtrlNDCheckListBox>(item);
    return std::make_unique<TnFraCtrlNDComboBox>(item);
  }
  return std::make_unique<TnFraCtrlND>(item);
}
