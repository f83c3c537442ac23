// The parameter and value store of reports and modules.
#include "host/report/Params.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/report/PanelControls.h"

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
    case ParamKind::Amount:
      return "amount";
    case ParamKind::Rate:
      return "rate";
    case ParamKind::Code:
      return "code";
    case ParamKind::State:
      return "state";
    case ParamKind::Output:
      return "output";
  }
  return "text";
}

// Letter case does not matter. On an unknown name out keeps what the caller had in it, so test the
// result before using it.
bool ParamKindFromName(const String& name, ParamKind& out) {
  static const std::pair<const char*, ParamKind> kinds[] = {
      {"text", ParamKind::Text},    {"integer", ParamKind::Integer}, {"date", ParamKind::Date},
      {"flag", ParamKind::Flag},    {"list", ParamKind::List},       {"amount", ParamKind::Amount},
      {"rate", ParamKind::Rate},    {"code", ParamKind::Code},       {"state", ParamKind::State},
      {"output", ParamKind::Output}};
  for (auto& [n, k] : kinds)
    if (SameText(name, n)) {
      out = k;
      return true;
    }
  return false;
}

// Empty text and no value are one state here: "" empties the variant, and IsSet then answers
// false.
void TnpqParamItem::SetAsString(const String& text) {
  if (text.empty())
    FValue.Unassign();
  else
    FValue.AssignText(text);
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
      // A date with no fraction of a day prints without a time; one such as 46023.5, at noon,
      // prints with it.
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
      // Other text is false without an error, "2" included, whereas a 2 held as a number is true.
      return t == "1" || SameText(t, "true") || SameText(t, "S") || SameText(t, "sim");
    }
    default:
      return FValue.IsNumeric() && FValue.AsFloat() != 0;
  }
}

TObject* TnpqParamItem::GetAsObject() const {
  return FValue.VarType() == TVarType::varObject ? FValue.AsObject() : nullptr;
}

// Declaring again replaces the current value with def and drops the panel control, so a pointer
// got from Control() earlier is dead. The enabled state and the lookup stay as they were.
void TnpqParamItem::Declare(ParamKind kind, const String& caption, const String& def, std::vector<ParamChoice> choices,
                            bool required, bool multi) {
  FDeclared = true;
  FKind = kind;
  FCaption = caption;
  FDefault = def;
  FChoices = std::move(choices);
  FRequired = required;
  FMultiSelecao = multi;
  FControl.reset();
  SetAsString(def);
}

TnpqParamItem::TnpqParamItem(String name) : FName(std::move(name)) {}
// Defined here, not in the header, because the unique_ptr needs the full TnFraCtrlND to delete it,
// and the header only names that type.
TnpqParamItem::~TnpqParamItem() = default;

void TnpqParamItem::SetLookup(const String& tabela, const String& campo) {
  FLookupTabela = tabela;
  FLookupCampo = campo;
  FControl.reset();
}

// The item owns the control; Declare and SetLookup destroy it, and the next call builds a new one
// from the current declaration.
TnFraCtrlND* TnpqParamItem::Control() {
  if (!FControl) FControl = CriarControle(this);
  return FControl.get();
}

TnpqPowerParam::~TnpqPowerParam() = default;

namespace {

// Upper limit on remembered spellings. With the table at most half full that means 8192 slots;
// names met after that still work, through the slower folded index.
constexpr size_t kMaxSpellings = 4096;

// Eight bytes a step: parameter names are short, and looked up millions of times.
size_t HashName(const String& s) {
  constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
  const char* p = s.data();
  size_t n = s.size();
  // The length seeds the hash, so names that differ only by trailing zero bytes start apart
  // although the last step pads with zeros. An 18-byte name takes two full steps and one of 2
  // bytes.
  uint64_t h = n * k;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * k;
    h ^= h >> 29;
  }
  if (n > 0) {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * k;
    h ^= h >> 29;
  }
  return static_cast<size_t>(h ^ (h >> 32));
}

}  // namespace

// Tries the name exactly as spelt, then the folded index, and remembers the outcome, misses
// included. Although const, it writes the mutable table, so threads that share a store need a lock
// even to read.
TnpqParamItem* TnpqPowerParam::ParamUnCheck(const String& name) const {
  const size_t h = HashName(name);
  if (!FSpelt.empty()) {
    const size_t mask = FSpelt.size() - 1;
    // Probing stops at the first empty slot; RememberSpelling keeps at least half the slots empty,
    // so there is one to find.
    for (size_t i = h & mask; FSpelt[i].Pos != kEmptySlot; i = (i + 1) & mask) {
      const Spelling& s = FSpelt[i];
      if (s.Hash == h && s.Name == name) return s.Pos == kAbsent ? nullptr : FItems[s.Pos].get();
    }
  }
  auto it = FIndex.find(FoldCase(name));
  const size_t pos = it == FIndex.end() ? kAbsent : it->second;
  // Items are never removed, so a spelling once found keeps its position.
  if (FSpeltCount < kMaxSpellings) RememberSpelling(name, h, pos);
  return pos == kAbsent ? nullptr : FItems[pos].get();
}

void TnpqPowerParam::RememberSpelling(const String& name, size_t hash, size_t pos) const {
  // Grows before the table passes half full: 64 slots hold 32 names, and the 33rd moves them to
  // 128. The count restarts at 0 because the re-inserting calls raise it again.
  if ((FSpeltCount + 1) * 2 > FSpelt.size()) {
    std::vector<Spelling> old = std::move(FSpelt);
    FSpelt.assign(std::max<size_t>(64, old.size() * 2), Spelling{});
    FSpeltCount = 0;
    for (Spelling& s : old)
      if (s.Pos != kEmptySlot) RememberSpelling(s.Name, s.Hash, s.Pos);
  }
  const size_t mask = FSpelt.size() - 1;
  size_t i = hash & mask;
  while (FSpelt[i].Pos != kEmptySlot) i = (i + 1) & mask;
  FSpelt[i] = Spelling{name, hash, pos};
  ++FSpeltCount;
}

// Does not look for an existing name: callers do that first, or the index would leave the older
// item unreachable by name. Items sit behind unique_ptr, so pointers handed out survive growth of
// the vector.
TnpqParamItem* TnpqPowerParam::Add(const String& name) {
  FItems.push_back(std::make_unique<TnpqParamItem>(name));
  FIndex[FoldCase(name)] = FItems.size() - 1;
  // A name remembered as absent may be this one.
  FSpelt.clear();
  FSpeltCount = 0;
  return FItems.back().get();
}

String TnpqPowerParam::GetValues(const String& name) const {
  TnpqParamItem* p = ParamUnCheck(name);
  return p ? p->GetAsString() : String();
}

void TnpqPowerParam::SetValues(const String& name, const String& text) {
  TnpqParamItem* p = ParamUnCheck(name);
  if (!p) {
    // Clearing a name the store lacks creates nothing.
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

// Copies the variant itself, so a date stays a date; kind, caption and other panel settings are
// not copied. A strict store skips names it lacks, where another one adds them.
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

TnFraCtrlND* TnpqPowerParam::EdFindControl(const String& name) const {
  TnpqParamItem* p = ParamUnCheck(name);
  return p && p->Declared() ? p->Control() : nullptr;
}

void TnpqPowerParam::EdRequiredField(const String& name, bool required) {
  if (TnpqParamItem* p = ParamUnCheck(name)) p->SetRequired(required);
}

TnpqParamItem* TnpqPowerParam::Declare(const String& name, ParamKind kind, const String& caption, const String& def,
                                       std::vector<ParamChoice> choices, bool required, bool multi) {
  // Reuses the existing item, so pointers bound to it earlier stay good.
  TnpqParamItem* p = ParamUnCheck(name);
  if (!p) p = Add(name);
  p->Declare(kind, caption, def, std::move(choices), required, multi);
  return p;
}
