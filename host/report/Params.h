// Report parameters and layout values: TnpqPowerParam is one case-insensitive store of named items,
// the declared parameters of the panel (kind, caption, default, choices) and any value a report writes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/rtl/SysUtils.h"
#include "host/rtl/Variant.h"

// Amount: a sum of money; Rate: a percentage; Code: a code of digits (letters too where declared), leading zeros
// kept; State: a state's two letters; Output: a value the report prints, never given.
enum class ParamKind { Text, Integer, Date, Flag, List, Amount, Rate, Code, State, Output };

FISHOST_API String ParamKindName(ParamKind k);
// "text", "integer", "date", "flag", "list", "amount", "rate", "code", "state", "output"; false on anything else.
FISHOST_API bool ParamKindFromName(const String& name, ParamKind& out);

struct ParamChoice {
  String Value;
  String Caption;
};

class TnFraCtrlND;

class FISHOST_API TnpqParamItem : public TObject {
 public:
  explicit TnpqParamItem(String name);
  ~TnpqParamItem() override;

  const String& Name() const { return FName; }

  // Setters of every kind; the getters read whatever form was set (a date from TDateTime or
  // "dd/mm/yyyy" text, an integer from 1 or "1", a flag from "1"/"0"/1/0/true).
  void SetValue(const String& text) { SetAsString(text); }
  void SetAsString(const String& text);
  void SetAsInteger(int v) { FValue = Variant(v); }
  void SetAsDate(TDateTime v) { FValue = Variant(v); }
  void SetAsBoolean(bool v) { FValue = Variant(v); }
  void SetAsFloat(double v) { FValue = Variant(v); }
  void SetAsVariant(const Variant& v) { FValue = v; }
  void Clear() { FValue = Variant(); }

  String GetAsString() const;   // flags "1"/"0", dates dd/mm/yyyy, numbers FloatToStr, unset ""
  int GetAsInteger() const;     // "" gives 0; other text that is not a number raises EConvertError
  TDateTime GetAsDate() const;  // "" gives 0; bad text raises EConvertError
  double GetAsFloat() const;
  bool GetAsBoolean() const;
  TObject* GetAsObject() const;
  const Variant& GetAsVariant() const { return FValue; }
  bool IsSet() const {
    return !FValue.IsEmpty() && !FValue.IsNull() &&
           !(FValue.VarType() == TVarType::varString && FValue.AsString().empty());
  }

  // Panel description, from the layout.
  bool Declared() const { return FDeclared; }
  ParamKind Kind() const { return FKind; }
  const String& Caption() const { return FCaption; }
  const String& Default() const { return FDefault; }
  const std::vector<ParamChoice>& Choices() const { return FChoices; }
  bool Required() const { return FRequired; }
  bool Enabled() const { return FEnabled; }
  bool MultiSelecao() const { return FMultiSelecao; }
  void SetMultiSelecao(bool b) { FMultiSelecao = b; }
  void SetEnabled(bool b) { FEnabled = b; }
  void SetRequired(bool b) { FRequired = b; }
  void SetCaption(const String& c) { FCaption = c; }
  void SetChoices(std::vector<ParamChoice> c) { FChoices = std::move(c); }
  void Declare(ParamKind kind, const String& caption, const String& def, std::vector<ParamChoice> choices,
               bool required, bool multi);
  // A lookup over a table's key column (a link control on the panel); empty table for none.
  void SetLookup(const String& tabela, const String& campo);
  const String& LookupTabela() const { return FLookupTabela; }
  const String& LookupCampo() const { return FLookupCampo; }
  // The panel control of this parameter, built on first use from its declaration.
  TnFraCtrlND* Control();

 private:
  String FName;
  Variant FValue;
  bool FDeclared = false;
  ParamKind FKind = ParamKind::Text;
  String FCaption;
  String FDefault;
  std::vector<ParamChoice> FChoices;
  bool FRequired = false;
  bool FEnabled = true;
  bool FMultiSelecao = false;
  String FLookupTabela, FLookupCampo;
  std::unique_ptr<TnFraCtrlND> FControl;
};

class FISHOST_API TnpqPowerParam : public TObject {
 public:
  // strict: Param(name) on an undeclared name raises (modules); otherwise the item is created (reports).
  explicit TnpqPowerParam(bool strict = false) : FStrict(strict) {}
  ~TnpqPowerParam() override;

  String GetValues(const String& name) const;              // "" when unset or unknown
  void SetValues(const String& name, const String& text);  // "" clears
  TnpqParamItem* Param(const String& name);                // strict store: "Parâmetro não existe: <name>"
  TnpqParamItem* ParamUnCheck(const String& name) const;   // nullptr when absent
  void AssignValues(const TnpqPowerParam& source);
  void DisplayParamsLoad(TObject*) {}  // nothing to load without a screen

  // Panel controls: headless, the item itself stands for its control.
  TnpqParamItem* EdFindFieldControl(const String& name) const { return ParamUnCheck(name); }
  void EdEnabledField(const String& name, bool enabled);
  void EdRequiredField(const String& name, bool required);
  // The control of a declared parameter; nullptr when the layout does not declare it.
  TnFraCtrlND* EdFindControl(const String& name) const;
  bool EdFindSinal = false;

  int Count() const { return static_cast<int>(FItems.size()); }
  TnpqParamItem* Items(int i) const { return FItems.at(static_cast<size_t>(i)).get(); }
  // Declares (or re-declares) a panel parameter and sets its default.
  TnpqParamItem* Declare(const String& name, ParamKind kind, const String& caption = "", const String& def = "",
                         std::vector<ParamChoice> choices = {}, bool required = false, bool multi = false);
  bool Strict() const { return FStrict; }

 private:
  TnpqParamItem* Add(const String& name);

  bool FStrict;
  std::vector<std::unique_ptr<TnpqParamItem>> FItems;
  std::unordered_map<String, size_t> FIndex;  // folded name -> position
  // Names as callers spell them -> position, or known to be absent: the usual look-up, without folding
  // (reports ask millions of times). Open addressing on a cheap hash; forgotten whenever an item is added.
  struct Spelling {
    String Name;
    size_t Hash = 0;
    size_t Pos = kEmptySlot;
  };
  static constexpr size_t kEmptySlot = SIZE_MAX, kAbsent = SIZE_MAX - 1;
  void RememberSpelling(const String& name, size_t hash, size_t pos) const;
  mutable std::vector<Spelling> FSpelt;
  mutable size_t FSpeltCount = 0;
};
