// The parameter and value store of reports and modules.
#include "host/report/Params.h"

#include <cmath>

String ParamKindName(ParamKind k) {
  switch (k) {
    case ParamKind::Text:
      return "text";
    case ParamKind::Integer:
      return "integer";
    case ParamKind::Date:
      return "date";
    case ParamKind::Flag:
      return "flag";
    case ParamKind::List:
      return "list";
  }
  return "text";
}

bool ParamKindFromName(const String& name, ParamKind& out) {
  static const std::pair<const char*, ParamKind> kinds[] = {{"text", ParamKind::Text},
                                                            {"integer", ParamKind::Integer},
                                                            {"date", ParamKind::Date},
                                                            {"flag", ParamKind::Flag},
                                                            {"list", ParamKind::List}};
  for (auto& [n, k] : kinds)
    if (SameText(name, n)) {
      out = k;
      return true;
    }
  return false;
}

void TnpqParamItem::SetAsString(const String& text) {
  if (text.empty())
    FValue = Variant();
  else
    FValue = Variant(text);
}

String TnpqParamItem::GetAsString() const {
  switch (FValue.VarType()) {
    case TVarType::varEmpty:
    case TVarType::varNull:
    case TVarType::varObject:
    case TVarType::varArray:
      return "";
    case TVarType::varBoolean:
      return FValue.AsBoolean() ? "1" : "0";
    case TVarType::varDate: {
      TDateTime d = FValue.AsDateTime();
      return Frac(d) == 0 ? DateToStr(d) : DateTimeToStr(d);
    }
    case TVarType::varDouble:
      return FloatToStr(FValue.AsFloat());
    default:
      return FValue.AsString();
  }
}

int TnpqParamItem::GetAsInteger() const {
  if (FValue.VarType() == TVarType::varString) {
    String t = Trim(FValue.AsString());
    return t.empty() ? 0 : StrToInt(t);
  }
  if (FValue.IsEmpty() || FValue.IsNull()) return 0;
  if (FValue.VarType() == TVarType::varBoolean) return FValue.AsBoolean() ? 1 : 0;
  return FValue.AsInteger();
}

TDateTime TnpqParamItem::GetAsDate() const {
  if (FValue.VarType() == TVarType::varString) {
    String t = Trim(FValue.AsString());
    return t.empty() ? TDateTime(0) : StrToDateTime(t);
  }
  if (FValue.IsEmpty() || FValue.IsNull()) return 0;
  return FValue.AsDateTime();
}

double TnpqParamItem::GetAsFloat() const {
  if (FValue.VarType() == TVarType::varString) {
    String t = Trim(FValue.AsString());
    return t.empty() ? 0.0 : StrToFloat(t);
  }
  if (FValue.IsEmpty() || FValue.IsNull()) return 0;
  return FValue.AsFloat();
}

bool TnpqParamItem::GetAsBoolean() const {
  switch (FValue.VarType()) {
    case TVarType::varEmpty:
    case TVarType::varNull:
      return false;
    case TVarType::varBoolean:
      return FValue.AsBoolean();
    case TVarType::varString: {
      String t = Trim(FValue.AsString());
      return t == "1" || SameText(t, "true") || SameText(t, "S") || SameText(t, "sim");
    }
    default:
      return FValue.IsNumeric() && FValue.AsFloat() != 0;
  }
}

TObject* TnpqParamItem::GetAsObject() const {
  return FValue.VarType() == TVarType::varObject ? FValue.AsObject() : nullptr;
}

void TnpqParamItem::Declare(ParamKind kind, const String& caption, const String& def, std::vector<ParamChoice> choices,
                            bool required, bool multi) {
  FDeclared = true;
  FKind = kind;
  FCaption = caption;
  FDefault = def;
  FChoices = std::move(choices);
  FRequired = required;
  FMultiSelecao = multi;
  SetAsString(def);
}

TnpqPowerParam::~TnpqPowerParam() = default;

TnpqParamItem* TnpqPowerParam::ParamUnCheck(const String& name) const {
  auto sp = FSpelt.find(name);
  if (sp != FSpelt.end()) return FItems[sp->second].get();
  auto it = FIndex.find(FoldCase(name));
  if (it == FIndex.end()) return nullptr;
  // Items are never removed, so a spelling once found keeps its position.
  if (FSpelt.size() < 4096) FSpelt.emplace(name, it->second);
  return FItems[it->second].get();
}

TnpqParamItem* TnpqPowerParam::Add(const String& name) {
  FItems.push_back(std::make_unique<TnpqParamItem>(name));
  FIndex[FoldCase(name)] = FItems.size() - 1;
  return FItems.back().get();
}

String TnpqPowerParam::GetValues(const String& name) const {
  TnpqParamItem* p = ParamUnCheck(name);
  return p ? p->GetAsString() : String();
}

void TnpqPowerParam::SetValues(const String& name, const String& text) {
  TnpqParamItem* p = ParamUnCheck(name);
  if (!p) {
    if (text.empty()) return;
    p = Add(name);
  }
  p->SetAsString(text);
}

TnpqParamItem* TnpqPowerParam::Param(const String& name) {
  if (TnpqParamItem* p = ParamUnCheck(name)) return p;
  if (FStrict) throw Exception("Parâmetro não existe: " + name);
  return Add(name);
}

void TnpqPowerParam::AssignValues(const TnpqPowerParam& source) {
  for (const auto& item : source.FItems) {
    TnpqParamItem* p = ParamUnCheck(item->Name());
    if (!p) {
      if (FStrict) continue;
      p = Add(item->Name());
    }
    p->SetAsVariant(item->GetAsVariant());
  }
}

void TnpqPowerParam::EdEnabledField(const String& name, bool enabled) {
  if (TnpqParamItem* p = ParamUnCheck(name)) p->SetEnabled(enabled);
}

void TnpqPowerParam::EdRequiredField(const String& name, bool required) {
  if (TnpqParamItem* p = ParamUnCheck(name)) p->SetRequired(required);
}

TnpqParamItem* TnpqPowerParam::Declare(const String& name, ParamKind kind, const String& caption, const String& def,
                                       std::vector<ParamChoice> choices, bool required, bool multi) {
  TnpqParamItem* p = ParamUnCheck(name);
  if (!p) p = Add(name);
  p->Declare(kind, caption, def, std::move(choices), required, multi);
  return p;
}
