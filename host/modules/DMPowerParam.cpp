// The calculation-module base: parameters, persistent result cursors and their delivery.
#include "host/modules/DMPowerParam.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"

namespace {

// A source value in the type of the declared column.
Variant Converted(TField* src, TFieldType type) {
  if (!src || src->IsNull()) return Null;
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
      return Variant(src->AsInteger());
    case ftLargeint:
      return Variant(src->AsLargeInt());
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return Variant(src->AsFloat());
    case ftDate:
      return Variant(TDateTime(DateOf(src->AsDateTime())));
    case ftDateTime:
    case ftTime:
      return Variant(src->AsDateTime());
    case ftBoolean:
      return Variant(src->AsBoolean());
    default:
      return Variant(src->AsString());
  }
}

// The same conversion written straight into the cursor's load row (column c declared of that type).
void LoadConverted(TnClientDataSet* ds, int c, TField* src, TFieldType type) {
  if (!src || src->IsNull()) return;
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
      return ds->LoadInt(c, src->AsInteger());
    case ftLargeint:
      return ds->LoadInt(c, src->AsLargeInt());
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return ds->LoadFloat(c, src->AsFloat());
    case ftDate:
      return ds->LoadFloat(c, TDateTime(DateOf(src->AsDateTime())).Value);
    case ftDateTime:
    case ftTime:
      return ds->LoadFloat(c, src->AsDateTime().Value);
    case ftBoolean:
      return ds->LoadInt(c, src->AsBoolean() ? 1 : 0);
    default:
      return ds->LoadText(c, src->AsString());
  }
}

}  // namespace

TnDMPowerParam::TnDMPowerParam(TComponent* owner) : TComponent(owner) {}

TnDMPowerParam::~TnDMPowerParam() = default;

String TnDMPowerParam::Param(const String& name) { return FParams.Param(name)->GetAsString(); }

void TnDMPowerParam::DeclareParam(const String& name, ParamKind kind, const String& def) {
  FParams.Declare(name, kind, name, def);
  FDefaults.emplace_back(name, def);
  if (def.empty())
    FParams.Param(name)->Clear();
  else
    FParams.Param(name)->SetAsString(def);
}

void TnDMPowerParam::DeclareResult(const String& name, std::vector<ResultColumn> columns, const String& index) {
  ResultDecl d{name, std::move(columns), index, {}};
  for (const ResultColumn& c : d.Columns) d.Defs.emplace_back(c.Name, c.Type, c.Size, false);
  FResults.push_back(std::move(d));
  Make(FResults.back());
}

const TnDMPowerParam::ResultDecl& TnDMPowerParam::Decl(const String& name) const {
  for (const ResultDecl& d : FResults)
    if (SameName(d.Name, name)) return d;
  throw Exception("Resultado não declarado: " + name);
}

// A memory table, so that readers may cast with CDSM as well as CDS.
TnClientDataSet* TnDMPowerParam::Make(const ResultDecl& d) {
  auto* ds = new TnClientDataSetMem(this);
  ds->SetName(d.Name);
  for (const TFieldDef& def : d.Defs) ds->FieldDefs().Add(def);
  ds->CreateDataSet();
  ds->SetLogChanges(false);
  if (!d.Index.empty()) ds->SetIndexFieldNames(d.Index);
  return ds;
}

TnClientDataSet* TnDMPowerParam::Result(const String& name) {
  const ResultDecl& d = Decl(name);
  if (auto* ds = dynamic_cast<TnClientDataSet*>(FindComponent(d.Name))) return ds;
  return Make(d);
}

void TnDMPowerParam::Deliver(TnClientDataSet* ds, const ResultDecl& d) {
  if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Cancel();
  ds->CancelRange();
  ds->SetFiltered(false);
  ds->SetFilter("");
  if (!ds->IndexName().empty()) ds->SetIndexName("");
  ds->SetIndexFieldNames(d.Index);
  ds->First();
}

void TnDMPowerParam::Executar() {
  for (const ResultDecl& d : FResults) {
    TnClientDataSet* ds = Result(d.Name);
    ds->LoadBegin(true);
    ds->LoadEnd();
  }
  Calcular();
  for (const ResultDecl& d : FResults) Deliver(Result(d.Name), d);
}

void TnDMPowerParam::Reiniciar() {
  for (const auto& [name, def] : FDefaults) {
    if (def.empty())
      FParams.Param(name)->Clear();
    else
      FParams.Param(name)->SetAsString(def);
  }
  for (const ResultDecl& d : FResults) {
    TnClientDataSet* ds = Result(d.Name);
    ds->LoadBegin(true);
    ds->LoadEnd();
    Deliver(ds, d);
  }
}

Variant TnDMPowerParam::GetPropertyValue(const String& /*name*/) { return Unassigned; }

void TnDMPowerParam::LoadQuery(const String& result, const String& sql, const Variant& values,
                               const String& seqColumn) {
  const ResultDecl& d = Decl(result);
  TnClientDataSet* ds = Result(result);
  std::unique_ptr<TnClientDataSet> src(Nutildb::ExecutarSQL(sql, values));
  std::vector<TField*> from;
  int seqIndex = -1;
  for (size_t i = 0; i < d.Columns.size(); ++i) {
    TField* f = src->FindField(d.Columns[i].Name);
    if (!f && !seqColumn.empty() && SameName(d.Columns[i].Name, seqColumn)) seqIndex = static_cast<int>(i);
    from.push_back(f);
  }
  ds->LoadBegin(true);
  int seq = 0;
  // Typed cells when the result still has its declared columns (it may be the report's own cursor).
  bool direct = ds->FieldCount() == static_cast<int>(d.Columns.size());
  for (size_t i = 0; direct && i < d.Columns.size(); ++i)
    direct = ds->Fields(static_cast<int>(i))->DataType() == d.Columns[i].Type;
  if (direct) {
    const int n = static_cast<int>(d.Columns.size());
    for (src->First(); !src->Eof(); src->Next()) {
      ++seq;
      ds->LoadNewRow();
      for (int i = 0; i < n; ++i) {
        const TFieldType type = d.Columns[static_cast<size_t>(i)].Type;
        if (i != seqIndex)
          LoadConverted(ds, i, from[static_cast<size_t>(i)], type);
        else if (type == ftCurrency)
          ds->LoadFloat(i, seq);
        else
          ds->LoadInt(i, seq);
      }
      ds->LoadPost();
    }
    ds->LoadEnd();
    return;
  }
  for (src->First(); !src->Eof(); src->Next()) {
    std::vector<Variant> row;
    row.reserve(d.Columns.size());
    ++seq;
    for (size_t i = 0; i < d.Columns.size(); ++i)
      row.push_back(static_cast<int>(i) == seqIndex ? Variant(seq) : Converted(from[i], d.Columns[i].Type));
    ds->LoadRow(std::move(row));
  }
  ds->LoadEnd();
}

bool TnDMPowerParam::HasValue(const String& name) { return FParams.Param(name)->IsSet(); }

bool TnDMPowerParam::Flag(const String& name) {
  TnpqParamItem* p = FParams.Param(name);
  if (!p->IsSet()) return false;
  const Variant& v = p->GetAsVariant();
  if (v.VarType() == TVarType::varBoolean) return v.AsBoolean();
  String t = Trim(v.AsString());
  return t == "1" || SameText(t, "true") || SameText(t, "S");
}

int TnDMPowerParam::Integer(const String& name, int def) {
  TnpqParamItem* p = FParams.Param(name);
  if (!p->IsSet()) return def;
  const Variant& v = p->GetAsVariant();
  if (v.IsNumeric()) return v.AsInteger();
  return StrToIntDef(Trim(v.AsString()), def);
}

TDateTime TnDMPowerParam::Date(const String& name) {
  TnpqParamItem* p = FParams.Param(name);
  if (!p->IsSet()) return TDateTime();
  const Variant& v = p->GetAsVariant();
  if (v.VarType() == TVarType::varDate) return DateOf(v.AsDateTime());
  TDateTime d;
  String t = Trim(v.AsString());
  if (TryStrToDate(t, d) || TryISOToDateTime(t, d)) return DateOf(d);
  throw EConvertError("Parâmetro " + name + ": '" + t + "' não é uma data válida");
}

void TnDMPowerParam::SetOutput(const String& name, const String& text) { FParams.Param(name)->SetAsString(text); }
