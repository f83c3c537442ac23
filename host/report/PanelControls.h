// The panel's controls, headless: each declared parameter has one, built from its kind. A multi-choice list is a
// check list, a single-choice list a combo box, a parameter with a lookup table a link edit, anything else a plain
// edit. The control reads and writes the parameter's value; a report hooks its events in DepoisConfigurar, and
// only an interactive panel (or a test) fires them: the runner's unattended path never does.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/rtl/SysUtils.h"

class TnpqParamItem;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TFiltroEvent = std::function<void(TObject* sender, String& filtro)>;

class FISHOST_API TnFraCtrlND : public TObject {
 public:
  explicit TnFraCtrlND(TnpqParamItem* item) : FItem(item) {}
  TnpqParamItem* Item() const { return FItem; }

  String GetAsString() const;
  int GetAsInteger() const;
  TDateTime GetAsDate() const;
  void SetAsString(const String& text);
  bool Enabled() const;
  void SetInicialWidth(int w) { FInicialWidth = w; }
  int InicialWidth() const { return FInicialWidth; }
  // Clears the control's choice; a non-empty text becomes its value instead.
  virtual void Reset(const String& valor);

 protected:
  TnpqParamItem* FItem;
  int FInicialWidth = 0;
};

// The list inside a check-list control: its items are the parameter's choices, checked when the value (the
// checked values joined by ";") holds them.
class FISHOST_API TnCheckListBox : public TObject {
 public:
  explicit TnCheckListBox(TnpqParamItem* item) : FItem(item) {}
  int Count() const;
  bool GetChecked(int i) const;
  void SetChecked(int i, bool checked);  // raises on an index out of the list
  TNotifyEvent OnClick;
  void Click();  // what a user's click does once the check changed

 private:
  TnpqParamItem* FItem;
};

class FISHOST_API TnFraCtrlNDCheckListBox : public TnFraCtrlND {
 public:
  explicit TnFraCtrlNDCheckListBox(TnpqParamItem* item);
  TnCheckListBox* CheckListBox() const { return FLista.get(); }

 private:
  std::unique_ptr<TnCheckListBox> FLista;
};

// The combo inside a combo control: ItemIndex is the position of the value among the choices, -1 for none.
class FISHOST_API TnComboBox : public TObject {
 public:
  explicit TnComboBox(TnpqParamItem* item) : FItem(item) {}
  int Count() const;
  int ItemIndex() const;
  void SetItemIndex(int i);  // -1 clears
  TNotifyEvent OnClick;
  void Click();

 private:
  TnpqParamItem* FItem;
};

class FISHOST_API TnFraCtrlNDComboBox : public TnFraCtrlND {
 public:
  explicit TnFraCtrlNDComboBox(TnpqParamItem* item);
  TnComboBox* ComboBox() const { return FCombo.get(); }

 private:
  std::unique_ptr<TnComboBox> FCombo;
};

// A lookup over one column of a table. The report narrows the offered rows through OnFiltro; the condition it
// leaves is applied over the lookup's own table and must be built from the report's constants only.
class FISHOST_API TnFraCtrlNDLink : public TnFraCtrlND {
 public:
  TnFraCtrlNDLink(TnpqParamItem* item, String tabela, String campo);
  const String& Tabela() const { return FTabela; }
  const String& Campo() const { return FCampo; }
  TFiltroEvent OnFiltro;
  // The condition the lookup applies: OnFiltro's text from an empty start ("" without a handler).
  String Filtro();
  // The lookup's SQL: the key column of the table, under the condition, in key order.
  String SQLConsulta();

 private:
  String FTabela, FCampo;
};

class FISHOST_API TnFraCtrlNDLinkEdit : public TnFraCtrlNDLink {
 public:
  using TnFraCtrlNDLink::TnFraCtrlNDLink;
  String GetTexto() const { return GetAsString(); }
};

// The control of a parameter, of the kind its declaration asks for.
FISHOST_API std::unique_ptr<TnFraCtrlND> CriarControle(TnpqParamItem* item);
