// The calculation-module base: parameters, persistent result cursors and their delivery.
#include "host/modules/DMPowerParam.h"

#include <algorithm>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/CursorSink.h"
#include "host/data/Handles.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "host/rtl/Stop.h"

namespace {

// The same conversion written straight into the cursor's load row (column c declared of that type).
void LoadConverted(TnClientDataSet* ds, int c, TField* src, TFieldType type) {
  // Nothing is written for a missing or Null source, so the cell of the new row stays Null.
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
      // The time of day is cut off, so a query's timestamp delivered as a date compares equal to
      // the plain date.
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

// A query's rows into a result: the driver fills a small work cursor with the query's own columns, whose
// rows go over, converted to the declared columns, every few thousand rows, so that a big result is never
// held twice.
class StagedLoad : public SqlCursorSink {
 public:
  StagedLoad(TnClientDataSet* target, const std::vector<TnDMPowerParam::ResultColumn>& columns, const String& seqColumn)
      : FTarget(target), FColumns(columns), FSeqColumn(seqColumn) {}

  void Columns(const std::vector<SqlColumn>& columns) override {
    // Called again when the driver starts over with wider types: what was loaded goes.
    FStage.FieldDefs().Clear();
    std::vector<String> used;
    for (const SqlColumn& c : columns) {
      String name = c.Name;
      // Makes repeated column names unique: A, A, A become A, A_1, A_2. The first keeps its plain
      // name, so a declared column takes its value from the first query column of that name.
      for (int k = 1; std::any_of(used.begin(), used.end(), [&](const String& u) { return SameName(u, name); }); ++k)
        name = c.Name + "_" + std::to_string(k);
      used.push_back(name);
      FStage.FieldDefs().Add(name, static_cast<TFieldType>(c.Type == ftUnknown ? ftString : c.Type), c.Size);
    }
    FStage.LoadBegin(false);
    FFrom.clear();
    FFromIndex.clear();
    FSeqIndex = -1;
    for (size_t i = 0; i < FColumns.size(); ++i) {
      TField* f = FStage.FindField(FColumns[i].Name);
      // Numbering applies only when the query has no column of that name; if it has one, the
      // query's values win.
      if (!f && !FSeqColumn.empty() && SameName(FColumns[i].Name, FSeqColumn)) FSeqIndex = static_cast<int>(i);
      FFrom.push_back(f);
      FFromIndex.push_back(f ? f->Index() : -1);
    }
    // Typed cells when the result still has its declared columns (it may be the report's own cursor).
    FDirect = FTarget->FieldCount() == static_cast<int>(FColumns.size());
    // Stops at the first column whose type differs. The typed path writes cells by declared type,
    // so one difference sends the whole load through Variant rows instead.
    for (size_t i = 0; FDirect && i < FColumns.size(); ++i)
      FDirect = FTarget->Fields(static_cast<int>(i))->DataType() == FColumns[i].Type;
    FTarget->LoadBegin(true);
    // Both counters restart with the columns, so a load begun again numbers from 1 and does not
    // count rows staged by the abandoned attempt.
    FSeq = 0;
    FPending = 0;
    FStarted = true;
  }

  void Row(std::vector<Variant>&& values) override {
    FStage.LoadRow(std::move(values));
    RowLoaded();
  }

  TnClientDataSet* Target() override { return &FStage; }
  // The work cursor keeps its texts whole: the result cuts them at the declared lengths.
  void ColumnSize(int, int) override {}

  // Row calls this itself. Whoever fills the cursor given by Target must call it for each row,
  // since Flush does nothing while the count is 0.
  void RowLoaded() override {
    if (++FPending >= kBatch) Flush();
  }

  // Moves the last partial batch: of 10000 rows, two batches of 4096 have gone over and 1808 are
  // left for here. If no columns ever came, Columns runs with an empty list so that the target is
  // still emptied before its load ends.
  void Finish() {
    if (!FStarted) Columns({});
    Flush();
    FTarget->LoadEnd();
  }

 private:
  static constexpr int kBatch = 4096;

  // Ends the staging load so that its rows can be read, copies them and opens an empty one for the
  // next batch. FSeq is not reset, so the second batch goes on at 4097.
  void Flush() {
    if (FPending == 0) return;
    FStage.LoadEnd();
    const int n = static_cast<int>(FColumns.size());
    for (FStage.First(); !FStage.Eof(); FStage.Next()) {
      ++FSeq;
      if (FDirect) {
        FTarget->LoadNewRow();
        for (int i = 0; i < n; ++i) {
          const TFieldType type = FColumns[static_cast<size_t>(i)].Type;
          const int from = FFromIndex[static_cast<size_t>(i)];
          // LoadSameType tries a direct copy of the cell; when it declines, the value goes through
          // LoadConverted. The sequence column has no source and is written from FSeq.
          if (i != FSeqIndex && from >= 0 && FTarget->LoadSameType(i, FStage, from)) continue;
          if (i != FSeqIndex)
            LoadConverted(FTarget, i, FFrom[static_cast<size_t>(i)], type);
          else if (type == ftCurrency)
            FTarget->LoadFloat(i, FSeq);
          else
            FTarget->LoadInt(i, FSeq);
        }
        FTarget->LoadPost();
      } else {
        // The result no longer has its declared columns here, so the values are only converted to
        // the declared types and LoadRow stores them.
        std::vector<Variant> row;
        row.reserve(FColumns.size());
        for (int i = 0; i < n; ++i)
          row.push_back(i == FSeqIndex
                            ? Variant(FSeq)
                            : FieldValueAs(FFrom[static_cast<size_t>(i)], FColumns[static_cast<size_t>(i)].Type));
        FTarget->LoadRow(std::move(row));
      }
    }
    FStage.LoadBegin(true);
    FPending = 0;
  }

  TnClientDataSet* FTarget;
  // A reference to the columns held in the module's FResults: the load must not outlive that
  // declaration, which is why LoadQuery keeps it as a local.
  const std::vector<TnDMPowerParam::ResultColumn>& FColumns;
  String FSeqColumn;
  TnClientDataSet FStage;
  std::vector<TField*> FFrom;
  std::vector<int> FFromIndex;
  int FSeqIndex = -1;
  bool FDirect = false;
  bool FStarted = false;
  int FSeq = 0;
  int FPending = 0;
};

}  // namespace

TnDMPowerParam::TnDMPowerParam(TComponent* owner) : TComponent(owner) {}

TnDMPowerParam* TnDMPowerParam::Criar(const String& className) {
  TComponent* c = Nutilform::CriarDMNovo(className, nullptr);
  auto* m = dynamic_cast<TnDMPowerParam*>(c);
  if (!m) {
    // The object was already created under the caller's ownership, so it is destroyed before the
    // refusal or it would leak.
    Nutilform::DestruirDMDefinitivo(c);
    throw Exception("Módulo " + className + " não é um módulo de cálculo");
  }
  return m;
}

// Only looks the cursor up: unlike Result, it does not make a freed one again, and it also finds
// cursors of the module that were not declared as results.
TnClientDataSet* TnDMPowerParam::ResultCursor(const String& name) {
  auto* ds = dynamic_cast<TnClientDataSet*>(FindComponent(name));
  if (!ds) throw Exception("Cursor " + name + " não encontrado no módulo" + (Name().empty() ? "" : " " + Name()));
  return ds;
}

TnDMPowerParam::~TnDMPowerParam() = default;

String TnDMPowerParam::Param(const String& name) { return FParams.Param(name)->GetAsString(); }

void TnDMPowerParam::DeclareParam(const String& name, ParamKind kind, const String& def) {
  FParams.Declare(name, kind, name, def);
  // Remembered in the order of declaration so that Reiniciar can restore it. An empty default is
  // applied with Clear, not as an empty text.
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
  // Reads the stored declaration because d has been moved from.
  Make(FResults.back());
}

// The reference points into FResults, so it must not be held across another DeclareResult, which
// may move the elements.
const TnDMPowerParam::ResultDecl& TnDMPowerParam::Decl(const String& name) const {
  for (const ResultDecl& d : FResults)
    if (SameName(d.Name, name)) return d;
  throw Exception("Resultado não declarado: " + name);
}

// A memory table, so that readers may cast with CDSM as well as CDS.
TnClientDataSet* TnDMPowerParam::Make(const ResultDecl& d) {
  // The module owns the cursor, and the name given next is what Result and ResultCursor find it
  // by.
  auto* ds = new TnClientDataSetMem(this);
  ds->SetName(d.Name);
  for (const TFieldDef& def : d.Defs) ds->FieldDefs().Add(def);
  ds->CreateDataSet();
  ds->SetLogChanges(false);
  if (!d.Index.empty()) ds->SetIndexFieldNames(d.Index);
  return ds;
}

// A cursor the report freed is no longer among the components, so it is built again from its
// declaration, empty.
TnClientDataSet* TnDMPowerParam::Result(const String& name) {
  const ResultDecl& d = Decl(name);
  if (auto* ds = dynamic_cast<TnClientDataSet*>(FindComponent(d.Name))) return ds;
  return Make(d);
}

// Undoes whatever a report left on the cursor. A pending edit is dropped first, before the filter,
// order and position change under it. The index fields are set even when none are declared, which
// removes an order the report chose.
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
  CheckStop();
  // Kept rows are delivered again without touching FKept, so a third pass can use the run of the
  // first as well.
  if (FKeepForNextPass && KeptResultsValid()) {
    for (const ResultDecl& d : FResults) Deliver(Result(d.Name), d);
    return;
  }
  // Forgotten before the calculation starts: if Calcular throws, no later pass can take the old
  // run for a valid one.
  FKept = {};
  for (const ResultDecl& d : FResults) {
    TnClientDataSet* ds = Result(d.Name);
    // A load begun and ended with no rows empties the result, so a table Calcular does not fill
    // shows nothing from the run before.
    ds->LoadBegin(true);
    ds->LoadEnd();
  }
  Calcular();
  for (const ResultDecl& d : FResults) Deliver(Result(d.Name), d);
  // Comes after the delivery, so the revisions recorded are those of the rows as the report
  // receives them.
  if (FKeepForNextPass) KeepResults();
}

// The counting pass and the drawing pass of a print ask for the same rows: the second gets the first's.
bool TnDMPowerParam::KeptResultsValid() {
  const uint64_t print = CurrentPrintSerial();
  // Serial 0 is never kept or reused. The pass must be a later one: a run kept in pass 1 serves
  // pass 2, but a second call within pass 1 calculates again.
  if (print == 0 || FKept.Print != print || FKept.Pass >= CurrentPrintPass()) return false;
  if (FKept.Params.size() != static_cast<size_t>(FParams.Count())) return false;
  for (int i = 0; i < FParams.Count(); ++i) {
    const Variant& now = FParams.Items(i)->GetAsVariant();
    const Variant& then = FKept.Params[static_cast<size_t>(i)];
    // The type must match as well as the value, so the text "1" and the integer 1 count as
    // different. Objects are never taken as equal.
    if (now.VarType() != then.VarType() || now.VarType() == TVarType::varObject || !(now == then)) return false;
  }
  if (FKept.Results.size() != FResults.size()) return false;
  for (size_t i = 0; i < FResults.size(); ++i) {
    auto* ds = dynamic_cast<TnClientDataSet*>(FindComponent(FResults[i].Name));
    const auto& [kept, revision] = FKept.Results[i];
    // The pointer tells whether the report freed or replaced the cursor, the revision whether its
    // rows changed.
    if (!ds || ds != kept || ds->DataRevision() != revision) return false;
  }
  return true;
}

void TnDMPowerParam::KeepResults() {
  if (CurrentPrintSerial() == 0) return;
  FKept.Print = CurrentPrintSerial();
  FKept.Pass = CurrentPrintPass();
  // Taken after Calcular, so outputs are included and one changed since then forces a new
  // calculation. The lists are only appended to, relying on Executar having cleared FKept.
  for (int i = 0; i < FParams.Count(); ++i) FKept.Params.push_back(FParams.Items(i)->GetAsVariant());
  for (const ResultDecl& d : FResults) {
    TnClientDataSet* ds = Result(d.Name);
    FKept.Results.emplace_back(ds, ds->DataRevision());
  }
}

void TnDMPowerParam::Reiniciar() {
  // Without this, the next pass could still match the kept run after a reset.
  FKept = {};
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
  StagedLoad load(ds, d.Columns, seqColumn);
  try {
    Nutildb::ConsultarSQL(sql, values, load);
    // Rows arrive through the load while the query runs; those still staged when it returns reach
    // the result only here.
    load.Finish();
  } catch (...) {
    // No half-loaded result.
    ds->LoadBegin(true);
    ds->LoadEnd();
    throw;
  }
}

bool TnDMPowerParam::HasValue(const String& name) { return FParams.Param(name)->IsSet(); }

// A Boolean is taken as it is; other values are read as trimmed text. An integer 1, " true " and
// "s" are true, while 2 and an unset parameter are false.
bool TnDMPowerParam::Flag(const String& name) {
  TnpqParamItem* p = FParams.Param(name);
  if (!p->IsSet()) return false;
  const Variant& v = p->GetAsVariant();
  if (v.VarType() == TVarType::varBoolean) return v.AsBoolean();
  String t = Trim(v.AsString());
  return t == "1" || SameText(t, "true") || SameText(t, "S");
}

// Text goes through StrToIntDef: " 12 " gives 12, and "abc" gives def just as an unset parameter
// does.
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
  // TryStrToDate goes first, so a text that both forms accept takes its reading. The time is cut
  // off either way, and a text neither accepts is refused instead of passing for an unset date.
  if (TryStrToDate(t, d) || TryISOToDateTime(t, d)) return DateOf(d);
  throw EConvertError("Parâmetro " + name + ": '" + EchoText(t) + "' não é uma data válida");
}

void TnDMPowerParam::SetOutput(const String& name, const String& text) { FParams.Param(name)->SetAsString(text); }

void TnDMPowerParam::SetOutputHandle(const String& name, TnClientDataSet* ds) {
  FParams.Param(name)->SetAsString(IntToStr(Handles::Register(ds)));
}

void TnDMPowerParam::SetOutputReference(const String& name, TnClientDataSet* ds) {
  FParams.Param(name)->SetAsInteger(Handles::Register(ds));
}

TnClientDataSet* TnDMPowerParam::OutputDataSet(const String& name) {
  return Handles::FromValue(FParams.Param(name)->GetAsVariant());
}
