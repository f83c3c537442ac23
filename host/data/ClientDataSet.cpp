// The cursor: structure, navigation over its view (index order narrowed by range, filter and master link),
// key search, editing with the row events that keep every cursor on a shared row store in step, clones,
// snapshots and the native cursor file.
#include "host/data/ClientDataSet.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "host/data/FieldMapper.h"
#include "host/data/Filter.h"
#include "host/data/RowStore.h"
#include "host/rtl/Stop.h"

using hostdata::Cell;
using hostdata::CellKind;
using hostdata::CompiledFilter;
using hostdata::KeyPart;
using hostdata::KeyValue;
using hostdata::RowStore;

namespace {

// Splits a semicolon list, trimming the names and dropping blank ones: "A; ;B;" gives A and B. An
// empty list gives no names, which ParseKey turns into an empty key.
std::vector<String> SplitNames(const String& list) {
  std::vector<String> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == String::npos) end = list.size();
    String name = Trim(list.substr(start, end - start));
    if (!name.empty()) out.push_back(name);
    start = end + 1;
  }
  return out;
}

bool InList(const std::vector<String>& names, const String& name) {
  for (const String& n : names)
    if (SameName(n, name)) return true;
  return false;
}

// Types without a case of their own become string fields, so a new field type needs a case here to
// get its own class.
std::unique_ptr<TField> MakeField(TnClientDataSet* ds, int col, const TFieldDef& def) {
  switch (def.DataType()) {
    case ftSmallint:
      return std::make_unique<TSmallintField>(ds, col, def);
    case ftInteger:
      return std::make_unique<TIntegerField>(ds, col, def);
    case ftWord:
      return std::make_unique<TWordField>(ds, col, def);
    case ftLargeint:
      return std::make_unique<TLargeintField>(ds, col, def);
    case ftBoolean:
      return std::make_unique<TBooleanField>(ds, col, def);
    case ftFloat:
      return std::make_unique<TFloatField>(ds, col, def);
    case ftCurrency:
      return std::make_unique<TCurrencyField>(ds, col, def);
    case ftBCD:
      return std::make_unique<TBCDField>(ds, col, def);
    case ftDate:
      return std::make_unique<TDateField>(ds, col, def);
    case ftTime:
      return std::make_unique<TTimeField>(ds, col, def);
    case ftDateTime:
      return std::make_unique<TDateTimeField>(ds, col, def);
    default:
      return std::make_unique<TStringField>(ds, col, def);
  }
}

// Appends the given rows to the target in the given order, which becomes the target's load order.
// sourceCols holds, per target column, the source column to read; a negative entry leaves the cell
// as NewRow made it. A row goes live after its cells are filled. No cursor is told: the callers
// follow up with RowsReloaded or work on a store without cursors.
void CopyRows(RowStore& target, const RowStore& source, const std::vector<uint32_t>& rows,
              const std::vector<int>& sourceCols) {
  target.Reserve(target.RowCount() + rows.size());
  for (uint32_t r : rows) {
    uint32_t nr = target.NewRow();
    for (int c = 0; c < target.ColumnCount(); ++c)
      if (sourceCols[static_cast<size_t>(c)] >= 0)
        target.CopyCell(c, nr, source, sourceCols[static_cast<size_t>(c)], r);
    target.SetAlive(nr, true);
  }
}

// Maps the columns by name for copies between different structures; the users of the map skip
// negative entries.
std::vector<int> SameColumns(const RowStore& target, const RowStore& source) {
  std::vector<int> cols(static_cast<size_t>(target.ColumnCount()), -1);
  for (int c = 0; c < target.ColumnCount(); ++c)
    cols[static_cast<size_t>(c)] = source.Defs().IndexOf(target.Defs()[c].Name());
  return cols;
}

[[noreturn]] void RaiseNotFound(const String& name) { throw EDatabaseError("Field '" + name + "' not found"); }

}  // namespace

// --- TIndexDefs ---

void TIndexDefs::Add(const String& name, const String& fields, int options, const String& descFields,
                     const String& caseInsFields) {
  // A definition of the same name is replaced, and the new one goes to the end of the list.
  Delete(name);
  FItems.emplace_back(name, fields, options, descFields, caseInsFields);
}

const TIndexDef& TIndexDefs::Items(int i) const {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return FItems[static_cast<size_t>(i)];
}

// The result points into FItems, so it must not be kept across Add or Delete. Null means there is
// no such index.
const TIndexDef* TIndexDefs::Find(const String& name) const {
  for (const TIndexDef& d : FItems)
    if (SameName(d.Name(), name)) return &d;
  return nullptr;
}

void TIndexDefs::Delete(const String& name) {
  for (auto it = FItems.begin(); it != FItems.end(); ++it)
    if (SameName(it->Name(), name)) {
      FItems.erase(it);
      return;
    }
}

TnDataPacket::~TnDataPacket() = default;

// --- Structure ---

TnClientDataSet::TnClientDataSet(TComponent* owner) : TComponent(owner) {}

namespace {
TnClientDataSet::DestroyObserver gDestroyObserver = nullptr;
}

void TnClientDataSet::SetDestroyObserver(DestroyObserver observer) { gDestroyObserver = observer; }

TnClientDataSet::~TnClientDataSet() {
  // The observer runs first, while the links, maps and store of the dataset are still in place.
  if (gDestroyObserver) gDestroyObserver(this);
  if (FMaster) {
    auto& d = FMaster->FDetails;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
    FMaster = nullptr;
  }
  // Works on a copy because SetMasterSource erases the detail from this very FDetails list. The
  // details lose their master link here, so that none keeps a pointer to the dead dataset.
  std::vector<TnClientDataSet*> details = FDetails;
  for (TnClientDataSet* d : details) d->SetMasterSource(nullptr, "");
  // The maps are bound to this dataset's fields, so they go while the fields still exist.
  FMaps.clear();
  DetachFromStore();
}

// CloneCursor creates its copy through this override, so a clone has the class of its source.
TnClientDataSet* TnClientDataSet::NewInstance() const { return new TnClientDataSet(nullptr); }
TnClientDataSet* TnClientDataSetMem::NewInstance() const { return new TnClientDataSetMem(nullptr); }

// The store holds plain pointers to its cursors. A cursor that left without erasing itself would
// still be called by the next Post or Delete of another one. The rows go when the last holder
// releases the store.
void TnClientDataSet::DetachFromStore() {
  if (!FStore) return;
  auto& cs = FStore->Cursors();
  cs.erase(std::remove(cs.begin(), cs.end(), this), cs.end());
  FStore.reset();
}

// Joining the cursor list is what makes this cursor receive RowInserted, RowChanged, RowDeleted
// and RowsReloaded from the others on the store.
void TnClientDataSet::AttachToStore(std::shared_ptr<RowStore> store) {
  DetachFromStore();
  FStore = std::move(store);
  FStore->Cursors().push_back(this);
}

void TnClientDataSet::CheckActive() const {
  if (!FStore) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

// Builds an empty store from FFieldDefs and matches the fields to it. Clones sharing the previous
// store stay on that one. The caller still has to set the state and run RowsReloaded or a load,
// since the order and view are not rebuilt here.
void TnClientDataSet::CreateFields() {
  AttachToStore(std::make_shared<RowStore>(FFieldDefs));
  const TFieldDefs& defs = FStore->Defs();
  std::vector<std::unique_ptr<TField>> old = std::move(FFields);
  FFields.clear();
  for (int i = 0; i < defs.Count(); ++i) {
    const TFieldDef& def = defs[i];
    std::unique_ptr<TField> f;
    // A field of the same name and type is reused, so pointers to it held elsewhere remain good
    // after the structure is rebuilt; just its column and definition data are refreshed.
    for (auto& o : old)
      if (o && SameName(o->FFieldName, def.Name()) && o->FDataType == def.DataType()) {
        f = std::move(o);
        break;
      }
    if (f) {
      f->FColumn = i;
      f->FFieldName = def.Name();
      f->FSize = def.Size();
      f->FPrecision = def.Precision();
      f->FRequired = def.Required();
    } else {
      f = MakeField(this, i, def);
    }
    FFields.push_back(std::move(f));
  }
  // Fields without a column any more are kept, not destroyed, because callers may still hold
  // pointers to them. Column -1 marks them as detached.
  for (auto& o : old)
    if (o) {
      o->FColumn = -1;
      FRetiredFields.push_back(std::move(o));
    }
  // The parents of dotted columns refer to child fields that may just have been retired, so they
  // are set aside too and FindField makes new ones on request.
  for (auto& p : FParentFields) FRetiredFields.push_back(std::move(p));
  FParentFields.clear();
  // Has to come before the key parsing and master link below, which look up their columns through
  // this map.
  RebuildFieldMap();
  FKeyBuffer.assign(FFields.size(), Unassigned);

  // Settings that name columns survive when their columns do.
  FIndex.clear();
  // An index naming a column that is gone is dropped together with its setting, instead of making
  // the new structure fail to open.
  try {
    if (!FIndexName.empty()) {
      if (const TIndexDef* d = FIndexDefs.Find(FIndexName))
        FIndex = ParseKey(
            d->Fields(), (d->Options() & ixDescending) && d->DescFields().empty() ? d->Fields() : d->DescFields(),
            (d->Options() & ixCaseInsensitive) && d->CaseInsFields().empty() ? d->Fields() : d->CaseInsFields());
    } else if (!FIndexFieldNames.empty()) {
      FIndex = ParseKey(FIndexFieldNames, "", "");
    }
  } catch (const EDatabaseError&) {
    FIndexFieldNames.clear();
    FIndexName.clear();
  }
  ComputeNaturalKey();
  FRangeActive = false;
  // A compiled filter refers to the columns of the old definitions. Clearing the text as well
  // makes EnsureFilter compile again even though the filter text is the same.
  FCompiled.reset();
  FCompiledText.clear();
  if (FMaster) {
    try {
      LinkMaster();
    } catch (const EDatabaseError&) {
      SetMasterSource(nullptr, "");
    }
  }
  // Runs last, when the field objects the maps bind to are settled.
  RebindMaps();
}

void TnClientDataSet::RebuildFieldMap() {
  FFieldIndex.clear();
  for (size_t i = 0; i < FFields.size(); ++i)
    FFieldIndex.emplace(FoldCase(FFields[i]->FieldName()), static_cast<int>(i));
}

// Starts with a new, empty store: rows loaded before are no longer seen by this cursor. A pending
// edit is posted first, so a missing required value stops the call before anything is replaced.
void TnClientDataSet::CreateDataSet() {
  CheckBrowseMode();
  CreateFields();
  FActive = true;
  FState = dsBrowse;
  RowsReloaded();
}

// Closing cancels a pending edit but keeps the store, so opening again finds the same rows and
// goes to the first one. A dataset that has no store yet is created empty from its field
// definitions.
void TnClientDataSet::SetActive(bool active) {
  if (active == FActive) return;
  if (!active) {
    if (FState == dsEdit || FState == dsInsert) Cancel();
    FActive = false;
    FState = dsInactive;
    return;
  }
  if (!FStore) {
    CreateDataSet();
    return;
  }
  FActive = true;
  FState = dsBrowse;
  First();
}

TField* TnClientDataSet::Fields(int i) const {
  if (i < 0 || i >= FieldCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return FFields[static_cast<size_t>(i)].get();
}

// Looks in the folded name map first, then among the parents made earlier. With columns
// "ADDR.CITY" and "ADDR.ZIP", asking for "ADDR" builds a parent over both and keeps it, so later
// requests return the same object. Null means nothing matches.
TField* TnClientDataSet::FindField(const String& name) const {
  String key = FoldCase(name);
  auto it = FFieldIndex.find(key);
  if (it != FFieldIndex.end()) return FFields[static_cast<size_t>(it->second)].get();
  for (const auto& p : FParentFields)
    if (SameName(p->FieldName(), name)) return p.get();
  // The parent of dotted columns, made on first request.
  std::vector<TField*> children;
  String prefix = key + ".";
  for (const auto& f : FFields)
    if (FoldCase(f->FieldName()).starts_with(prefix)) children.push_back(f.get());
  if (children.empty()) return nullptr;
  auto parent = std::make_unique<TADTField>(const_cast<TnClientDataSet*>(this), name, std::move(children));
  FParentFields.push_back(std::move(parent));
  return FParentFields.back().get();
}

// Walks the view from the top whatever the index is, and compares as many fields as there are
// values. When nothing matches, or a value cannot be converted to its column's type, it returns
// false and the cursor stays where it was, though a pending edit has been posted by then.
bool TnClientDataSet::Locate(const String& fields, const std::vector<Variant>& values, int options) {
  CheckActive();
  CheckBrowseMode();
  std::vector<KeyPart> parts = ParseKey(fields, "", "");
  size_t n = std::min(parts.size(), values.size());
  std::vector<KeyValue> keys;
  std::vector<String> texts(n);
  for (size_t i = 0; i < n; ++i) {
    keys.push_back(FStore->MakeKey(parts[i].col, values[i]));
    if (!keys.back().valid) return false;
    if (options & loCaseInsensitive) texts[i] = FoldCase(keys[i].text);
  }
  const auto& v = View();
  const RowStore& st = *FStore;
  for (size_t pos = 0; pos < v.size(); ++pos) {
    uint32_t r = v[pos];
    bool match = true;
    for (size_t i = 0; i < n && match; ++i) {
      bool text = st.Col(parts[i].col).kind == CellKind::Text;
      // Folding and prefix matching apply to text with a value on both sides. Numbers, nulls and
      // searches without options go through CompareKey, one part at a time.
      if (!text || keys[i].null || st.IsNull(parts[i].col, r) || options == 0) {
        std::vector<KeyPart> one{parts[i]};
        std::vector<KeyValue> k1{keys[i]};
        match = st.CompareKey(one, k1, r) == 0;
        continue;
      }
      String cell(st.Text(parts[i].col, r));
      const String& want = (options & loCaseInsensitive) ? texts[i] : keys[i].text;
      if (options & loCaseInsensitive) cell = FoldCase(cell);
      // With loPartialKey the wanted text must be a prefix of the cell: "AB" finds "ABC", but
      // "ABC" does not find "AB".
      match = (options & loPartialKey) ? cell.starts_with(want) : cell == want;
    }
    if (match) {
      FPos = static_cast<int>(pos);
      FBof = FEof = false;
      AfterScroll();
      return true;
    }
  }
  return false;
}

TField* TnClientDataSet::FieldByName(const String& name) const {
  TField* f = FindField(name);
  if (!f) RaiseNotFound(name);
  return f;
}

// --- Order and view ---

std::vector<KeyPart> TnClientDataSet::ParseKey(const String& fields, const String& descFields,
                                               const String& caseInsFields) const {
  std::vector<String> desc = SplitNames(descFields), noCase = SplitNames(caseInsFields);
  std::vector<KeyPart> key;
  for (const String& name : SplitNames(fields)) {
    TField* f = FindField(name);
    if (!f) RaiseNotFound(name);
    KeyPart p;
    p.col = f->Index();
    p.desc = InList(desc, name);
    // Ignoring case is kept for string fields alone; on other types the request is dropped
    // silently.
    p.noCase = InList(noCase, name) && f->DataType() == ftString;
    key.push_back(p);
  }
  return key;
}

// Turns the order list into key parts usable for searching. "L.DATA DESC" loses its suffix, is
// looked up whole, then as "DATA"; an item "2" means the second field. The key ends at the first
// item that resolves to no field, because parts after a gap would not describe the row order.
void TnClientDataSet::ComputeNaturalKey() {
  FNaturalKey.clear();
  FNaturalSorted = -1;
  for (const String& item : FNaturalOrder) {
    String name = Trim(item);
    bool desc = false;
    String upper = UpperCase(name);
    if (upper.size() > 5 && upper.ends_with(" DESC")) {
      desc = true;
      name = Trim(name.substr(0, name.size() - 5));
    } else if (upper.size() > 4 && upper.ends_with(" ASC")) {
      name = Trim(name.substr(0, name.size() - 4));
    }
    TField* f = FindField(name);
    if (!f && name.find('.') != String::npos) f = FindField(name.substr(name.rfind('.') + 1));
    int pos = 0;
    if (!f && TryStrToInt(name, pos) && pos >= 1 && pos <= FieldCount()) f = Fields(pos - 1);
    if (!f) {  // an expression: the order cannot be used for searching past this point
      break;
    }
    KeyPart p;
    p.col = f->Index();
    p.desc = desc;
    FNaturalKey.push_back(p);
  }
}

void TnClientDataSet::SetNaturalOrder(const std::vector<String>& fields) {
  FNaturalOrder = fields;
  // Without a store there are no columns to resolve yet; CreateFields computes the key later.
  if (FStore) ComputeNaturalKey();
}

namespace {

// Below this many rows a sort costs less than keeping its result.
constexpr uint32_t kKeptSortRows = 1024;
// Bounds the memory spent on kept orders; when a further one is added, the oldest is dropped.
constexpr size_t kKeptSorts = 3;

// Direction and case handling count as much as the column: the same columns descending are another
// order.
bool SameKey(const std::vector<KeyPart>& a, const std::vector<KeyPart>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const KeyPart& x, const KeyPart& y) {
    return x.col == y.col && x.desc == y.desc && x.noCase == y.noCase;
  });
}

}  // namespace

// The order depends only on the rows and the key (a stable sort of the rows in load order), so an order
// sorted at the same store revision is reused as it is.
void TnClientDataSet::SortOrder() {
  FOrder.clear();
  if (!FStore) return;
  // The order is about to change, so whether it agrees with the natural key is unknown again (-1)
  // until OrderSortedBy checks it.
  FNaturalSorted = -1;
  const bool keep = !FIndex.empty() && FStore->LiveCount() >= kKeptSortRows;
  if (keep) {
    // Orders of an older revision may list dead rows or stand in the wrong place, so they are
    // discarded before the lookup.
    std::erase_if(FSorted, [&](const SortedOrder& s) { return s.Revision != FStore->Revision(); });
    for (const SortedOrder& s : FSorted)
      if (SameKey(s.Key, FIndex)) {
        FOrder = s.Order;
        FOrderById = false;
        return;
      }
  }
  FOrder.reserve(FStore->LiveCount());
  for (uint32_t r = 0, n = FStore->RowCount(); r < n; ++r)
    if (FStore->Alive(r)) FOrder.push_back(r);
  // Rows gathered by rising row number permit a binary search by number in FindIn. An index sort,
  // or an insert in the middle, ends this.
  FOrderById = true;
  if (FIndex.empty()) return;
  hostdata::SortRows(*FStore, FIndex, FOrder);
  FOrderById = false;
  if (keep) {
    if (FSorted.size() >= kKeptSorts) FSorted.erase(FSorted.begin());
    FSorted.push_back({FIndex, FStore->Revision(), FOrder});
  }
}

// Both bounds are inclusive. A range given a value that could not be converted holds no row at
// all.
bool TnClientDataSet::InRange(uint32_t row) const {
  if (FRangeEmpty) return false;
  return FStore->CompareKey(FRangeKey, FRangeLow, row) >= 0 && FStore->CompareKey(FRangeKey, FRangeHigh, row) <= 0;
}

// The single test for whether a row belongs to the view: range, master link and filter must all
// accept it. A detail whose master has no current row shows nothing. The incremental updates after
// a post use it too, so a new kind of restriction belongs here and in FHasSubset.
bool TnClientDataSet::InSubset(uint32_t row) const {
  if (FRangeActive && !InRange(row)) return false;
  if (FMaster && (!FMasterHasRow || FStore->CompareKey(FDetailParts, FMasterKey, row) != 0)) return false;
  if (FFiltered && FCompiled && !FCompiled->Match(*FStore, row)) return false;
  return true;
}

void TnClientDataSet::RebuildView() {
  // Without a restriction FVisible stays empty and FOrder itself serves as the view, which saves a
  // second list of the rows.
  FHasSubset = FRangeActive || FMaster != nullptr || (FFiltered && FCompiled);
  FVisible.clear();
  if (!FHasSubset || !FStore) return;
  auto begin = FOrder.begin(), end = FOrder.end();
  // When the rows are sorted by the range's key, halving finds both ends and the loop below visits
  // just that stretch. Otherwise the loop covers the whole order and InSubset does the range test.
  if (FRangeActive && !FRangeEmpty && OrderSortedBy(FRangeKey)) {
    const RowStore& st = *FStore;
    begin = std::partition_point(begin, end, [&](uint32_t r) { return st.CompareKey(FRangeKey, FRangeLow, r) < 0; });
    end = std::partition_point(begin, end, [&](uint32_t r) { return st.CompareKey(FRangeKey, FRangeHigh, r) <= 0; });
  }
  for (auto it = begin; it != end; ++it)
    if (InSubset(*it)) FVisible.push_back(*it);
}

// Puts the cursor back on a given row after the view changed. If the row is no longer visible, or
// is negative, the fallback position is clamped into the view. It does not notify the details.
void TnClientDataSet::PositionOn(long long row, int fallbackPos) {
  const auto& v = View();
  FEof = FBof = v.empty();
  if (v.empty()) {
    FPos = 0;
    return;
  }
  if (row >= 0) {
    int i = FindIn(v, static_cast<uint32_t>(row), true);
    if (i >= 0) {
      FPos = i;
      return;
    }
  }
  FPos = std::clamp(fallbackPos, 0, static_cast<int>(v.size()) - 1);
}

// Returns the position of a row in an order or view list, or -1. keyIntact must be false when the
// row's index key was just changed and the list not yet rearranged, since halving would then look
// in the wrong place.
int TnClientDataSet::FindIn(const std::vector<uint32_t>& v, uint32_t row, bool keyIntact) const {
  if (!FIndex.empty() && keyIntact) {
    const RowStore& st = *FStore;
    // Rows of one key sit in row order (a stable sort, appends at the end of their key), so the row itself is
    // found by halving too: with few distinct keys a walk through the equal ones costs the whole table.
    auto lo = std::partition_point(v.begin(), v.end(), [&](uint32_t r) { return st.CompareRows(FIndex, r, row) < 0; });
    auto at = std::partition_point(lo, v.end(), [&](uint32_t r) { return r < row && st.CompareRows(FIndex, r, row) == 0; });
    if (at != v.end() && *at == row) return static_cast<int>(at - v.begin());
    // An edit that moved a row's key may have left it out of row order among its equals.
    for (auto it = lo; it != v.end() && st.CompareRows(FIndex, *it, row) == 0; ++it)
      if (*it == row) return static_cast<int>(it - v.begin());
    return -1;
  }
  if (FIndex.empty() && FOrderById) {
    auto it = std::lower_bound(v.begin(), v.end(), row);
    return it != v.end() && *it == row ? static_cast<int>(it - v.begin()) : -1;
  }
  auto it = std::find(v.begin(), v.end(), row);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// Rebuilds everything derived from the rows, in dependency order: the sort, then the master key
// and compiled filter, then the view that uses all three. First runs last, as it reads the view
// and passes the move on to the details.
void TnClientDataSet::RowsReloaded() {
  if (FState == dsEdit || FState == dsInsert) FState = dsBrowse;  // the row being edited is gone
  SortOrder();
  if (FMaster) ComputeMasterKey();
  EnsureFilter();
  RebuildView();
  First();
}

// --- Navigation ---

long long TnClientDataSet::ActiveRow() const {
  // During an edit or insert the current row is the one being edited; an inserted row is not in
  // the view yet, so FPos cannot lead to it.
  if (FState == dsEdit || FState == dsInsert) return FEditRow;
  const auto& v = View();
  if (v.empty()) return -1;
  return v[static_cast<size_t>(FPos)];
}

void TnClientDataSet::AfterScroll() {
  // MasterChanged ends in First, which calls AfterScroll on the detail, so the change travels down
  // through a chain of details.
  for (TnClientDataSet* d : FDetails) d->MasterChanged();
}

void TnClientDataSet::First() {
  CheckBrowseMode();
  FPos = 0;
  FBof = true;
  // On an empty view both ends are reported at once, so a loop running until Eof does not start.
  FEof = View().empty();
  AfterScroll();
}

void TnClientDataSet::Last() {
  CheckBrowseMode();
  const auto& v = View();
  FPos = v.empty() ? 0 : static_cast<int>(v.size()) - 1;
  FEof = true;
  FBof = v.empty();
  AfterScroll();
}

void TnClientDataSet::Next() {
  // Between rows is where a long run notices the user's stop.
  CheckStop();
  CheckBrowseMode();
  const auto& v = View();
  if (FPos + 1 < static_cast<int>(v.size())) {
    ++FPos;
    FBof = FEof = false;
    AfterScroll();
  } else {
    // Eof is set by trying to go past the last row, not by reaching it, so a loop that tests Eof
    // after Next still handles the last row.
    FEof = true;
    FBof = v.empty();
  }
}

void TnClientDataSet::Prior() {
  CheckBrowseMode();
  const auto& v = View();
  if (FPos > 0 && !v.empty()) {
    --FPos;
    FBof = FEof = false;
    AfterScroll();
  } else {
    FBof = true;
    FEof = v.empty();
  }
}

// Returns the steps that landed on a row, negative when going back. From the first of three rows,
// MoveBy(5) moves twice; the third Next just sets Eof, and the result is 2.
int TnClientDataSet::MoveBy(int distance) {
  int moved = 0;
  while (distance > 0 && !Eof()) {
    Next();
    if (!Eof()) ++moved;
    --distance;
  }
  while (distance < 0 && !Bof()) {
    Prior();
    if (!Bof()) --moved;
    ++distance;
  }
  return moved;
}

// An insert under way counts as a record even though the view does not hold it.
bool TnClientDataSet::IsEmpty() const { return FState != dsInsert && View().empty(); }

int TnClientDataSet::RecordCount() const { return static_cast<int>(View().size()); }

// Lets a caller notice changed rows by comparing numbers; without an open dataset the answer is 0.
uint64_t TnClientDataSet::DataRevision() const { return FActive && FStore ? FStore->Revision() : 0; }

int TnClientDataSet::RecNo() const { return View().empty() ? 0 : FPos + 1; }

// Numbers start at 1 and are clamped to the view: in a view of 10 rows, 0 goes to the first and 99
// to the last.
void TnClientDataSet::SetRecNo(int recNo) {
  CheckBrowseMode();
  const auto& v = View();
  if (v.empty()) return;
  FPos = std::clamp(recNo - 1, 0, static_cast<int>(v.size()) - 1);
  FBof = FEof = false;
  AfterScroll();
}

// The bookmark is the row's number in the store, not its position, so it survives a new index and
// also holds on a clone sharing the store. It is -1 when there is no current row.
int64_t TnClientDataSet::Bookmark() const { return ActiveRow(); }

bool TnClientDataSet::BookmarkValid(int64_t bookmark) const {
  // A live row can still be outside this cursor's range, filter or master link, and then cannot be
  // gone to.
  return bookmark >= 0 && FStore && bookmark < FStore->RowCount() && FStore->Alive(static_cast<uint32_t>(bookmark)) &&
         FindIn(View(), static_cast<uint32_t>(bookmark), true) >= 0;
}

void TnClientDataSet::GotoBookmark(int64_t bookmark) {
  CheckBrowseMode();
  if (!BookmarkValid(bookmark)) throw EDatabaseError("Record not found");
  FPos = FindIn(View(), static_cast<uint32_t>(bookmark), true);
  FBof = FEof = false;
  AfterScroll();
}

// --- Indexes and key search ---

void TnClientDataSet::ApplyIndex(const String& fields, const String& descFields, const String& caseInsFields) {
  CheckBrowseMode();
  // Parsed before anything is changed, so an unknown field raises with the old order still in
  // force.
  std::vector<KeyPart> key = FStore ? ParseKey(fields, descFields, caseInsFields) : std::vector<KeyPart>{};
  long long cur = ActiveRow();
  FIndex = std::move(key);
  // A range belongs to the key it was set on, so a change of index ends it.
  FRangeActive = false;
  FRangeEmpty = false;
  if (!FStore) return;
  SortOrder();
  RebuildView();
  // The cursor stays on its row under the new order, which is why the details are not notified
  // here.
  PositionOn(cur, 0);
  FBof = FEof = View().empty();
}

void TnClientDataSet::SetIndexFieldNames(const String& fields) {
  ApplyIndex(fields, "", "");
  // Stored after ApplyIndex has succeeded, so a rejected list does not replace the setting. Index
  // name and field list exclude each other.
  FIndexFieldNames = fields;
  FIndexName.clear();
}

void TnClientDataSet::SetIndexName(const String& name) {
  if (Trim(name).empty()) {
    ApplyIndex("", "", "");
    FIndexName.clear();
    FIndexFieldNames.clear();
    return;
  }
  const TIndexDef* d = FIndexDefs.Find(name);
  if (!d) throw EDatabaseError("Index '" + name + "' not found");
  // A descending index without a list of descending fields is descending in every field; the
  // case-insensitive option works the same way.
  String desc = (d->Options() & ixDescending) && d->DescFields().empty() ? d->Fields() : d->DescFields();
  String noCase = (d->Options() & ixCaseInsensitive) && d->CaseInsFields().empty() ? d->Fields() : d->CaseInsFields();
  ApplyIndex(d->Fields(), desc, noCase);
  FIndexName = d->Name();
  FIndexFieldNames.clear();
}

// The chosen index goes first, then the order the query itself delivered. With neither, key
// searches and ranges raise.
const std::vector<KeyPart>& TnClientDataSet::SearchKey() const {
  if (!FIndex.empty()) return FIndex;
  if (!FNaturalKey.empty()) return FNaturalKey;
  throw EDatabaseError("Nenhum índice definido para a busca");
}

bool TnClientDataSet::OrderSortedBy(const std::vector<KeyPart>& key) const {
  // Rows sorted by (A, B) are also sorted by A, so a leading part of the index with identical
  // direction and case handling is enough.
  if (key.size() <= FIndex.size()) {
    bool prefix = true;
    for (size_t i = 0; i < key.size() && prefix; ++i)
      prefix = key[i].col == FIndex[i].col && key[i].desc == FIndex[i].desc && key[i].noCase == FIndex[i].noCase;
    if (prefix) return true;
  }
  // Compares addresses, not contents: just the member itself qualifies, as SearchKey returns it. A
  // range key copied from it fails here, and RebuildView then walks the rows.
  if (&key != &FNaturalKey) return false;
  // The query's order is checked against our own comparison once, on first need, and the answer is
  // kept until the rows change.
  if (FNaturalSorted < 0) {
    const RowStore& st = *FStore;
    FNaturalSorted = std::is_sorted(FOrder.begin(), FOrder.end(),
                                    [&](uint32_t a, uint32_t b) { return st.CompareRows(key, a, b) < 0; })
                         ? 1
                         : 0;
  }
  return FNaturalSorted == 1;
}

// Returns a position in the view, or -1. Fewer values than key parts search by the leading parts;
// surplus values are ignored.
int TnClientDataSet::SeekKey(const std::vector<Variant>& key, bool nearest) {
  CheckActive();
  CheckBrowseMode();
  const std::vector<KeyPart>& full = SearchKey();
  size_t n = std::min(key.size(), full.size());
  std::vector<KeyPart> parts(full.begin(), full.begin() + static_cast<long>(n));
  std::vector<KeyValue> values;
  values.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    values.push_back(FStore->MakeKey(parts[i].col, key[i]));
    // An exact search for a value the column cannot hold simply finds nothing. A nearest search
    // has no place to go for it and raises.
    if (!values.back().valid) {
      if (!nearest) return -1;
      throw EConvertError("'" + EchoText(key[i].AsString()) + "' is not a valid value for field '" +
                          FFields[static_cast<size_t>(parts[i].col)]->FieldName() + "'");
    }
  }
  const auto& v = View();
  if (v.empty()) return -1;
  const RowStore& st = *FStore;
  if (OrderSortedBy(full)) {
    auto it = std::partition_point(v.begin(), v.end(), [&](uint32_t r) { return st.CompareKey(parts, values, r) < 0; });
    // Goes to the first row at or after the key, or to the last row when all are before it: with
    // keys 10, 20 and 30, 15 lands on 20 and 40 lands on 30.
    if (nearest) return it == v.end() ? static_cast<int>(v.size()) - 1 : static_cast<int>(it - v.begin());
    if (it != v.end() && st.CompareKey(parts, values, *it) == 0) return static_cast<int>(it - v.begin());
    return -1;
  }
  // The query's order does not match ours (nulls, collation): walk.
  int best = -1;
  // An exact match ends the walk. Until then best keeps the smallest row above the key, the first
  // of several equal ones.
  for (size_t i = 0; i < v.size(); ++i) {
    int s = st.CompareKey(parts, values, v[i]);
    if (s == 0) return static_cast<int>(i);
    if (nearest && s > 0 && (best < 0 || st.CompareRows(parts, v[i], v[static_cast<size_t>(best)]) < 0))
      best = static_cast<int>(i);
  }
  if (nearest) return best >= 0 ? best : static_cast<int>(v.size()) - 1;
  return -1;
}

bool TnClientDataSet::FindKey(const std::vector<Variant>& key) {
  int pos = SeekKey(key, false);
  if (pos < 0) return false;
  FPos = pos;
  FBof = FEof = false;
  AfterScroll();
  return true;
}

bool TnClientDataSet::FindNearest(const std::vector<Variant>& key) {
  int pos = SeekKey(key, true);
  if (pos < 0) return false;
  FPos = pos;
  FBof = FEof = false;
  AfterScroll();
  return true;
}

void TnClientDataSet::SetKey() {
  CheckActive();
  CheckBrowseMode();
  // Starts from an empty key, while EditKey keeps the values of the previous one.
  FKeyBuffer.assign(FFields.size(), Unassigned);
  FState = dsSetKey;
}

void TnClientDataSet::EditKey() {
  CheckActive();
  CheckBrowseMode();
  FKeyBuffer.resize(FFields.size(), Unassigned);
  FState = dsSetKey;
}

// Stops at the first part without a value, because a search can use just an unbroken run of
// leading parts: with A and C filled but B empty, A alone is used.
static std::vector<Variant> LeadingKey(const std::vector<KeyPart>& key, const std::vector<Variant>& buffer) {
  std::vector<Variant> values;
  for (const KeyPart& p : key) {
    const Variant& v = buffer[static_cast<size_t>(p.col)];
    if (v.IsEmpty()) break;
    values.push_back(v);
  }
  return values;
}

bool TnClientDataSet::GotoKey() {
  if (FState == dsSetKey) FState = dsBrowse;
  return FindKey(LeadingKey(SearchKey(), FKeyBuffer));
}

void TnClientDataSet::GotoNearest() {
  if (FState == dsSetKey) FState = dsBrowse;
  FindNearest(LeadingKey(SearchKey(), FKeyBuffer));
}

void TnClientDataSet::SetRange(const std::vector<Variant>& low, const std::vector<Variant>& high) {
  CheckActive();
  CheckBrowseMode();
  const std::vector<KeyPart>& full = SearchKey();
  // The longer of the two bounds sets the number of key parts, at most the length of the search
  // key.
  size_t n = std::min(std::max(low.size(), high.size()), full.size());
  FRangeKey.assign(full.begin(), full.begin() + static_cast<long>(n));
  FRangeLow.clear();
  FRangeHigh.clear();
  FRangeEmpty = false;
  for (size_t i = 0; i < n; ++i) {
    if (i < low.size()) {
      FRangeLow.push_back(FStore->MakeKey(FRangeKey[i].col, low[i]));
      // A bound its column cannot hold makes the range empty instead of raising.
      FRangeEmpty = FRangeEmpty || !FRangeLow.back().valid;
    }
    if (i < high.size()) {
      FRangeHigh.push_back(FStore->MakeKey(FRangeKey[i].col, high[i]));
      FRangeEmpty = FRangeEmpty || !FRangeHigh.back().valid;
    }
  }
  FRangeActive = true;
  RebuildView();
  First();
}

void TnClientDataSet::CancelRange() {
  CheckBrowseMode();
  if (!FRangeActive) return;
  FRangeActive = false;
  FRangeEmpty = false;
  RebuildView();
  First();
}

// --- Filter ---

void TnClientDataSet::EnsureFilter() {
  if (!FFiltered || !FStore) return;
  // Compiles again just when the text has changed. The next line covers blank text, which may
  // leave no compiled filter and need not be tried again.
  if (FCompiled && FCompiledText == FFilterText) return;
  if (!FCompiled && FCompiledText == FFilterText && Trim(FFilterText).empty()) return;
  FCompiled = CompiledFilter::Compile(FFilterText, FStore->Defs());
  FCompiledText = FFilterText;
}

void TnClientDataSet::SetFilter(const String& text) {
  if (text == FFilterText && (FCompiled || !FFiltered)) return;
  CheckBrowseMode();
  FFilterText = text;
  if (!FFiltered || !FStore) return;
  try {
    EnsureFilter();
  } catch (...) {
    // A text that does not compile leaves the rows unfiltered, with the view rebuilt to match, and
    // the error still reaches the caller. Keeping the previous filter would show rows that do not
    // fit the new text.
    FCompiled.reset();
    FCompiledText.clear();
    RebuildView();
    First();
    throw;
  }
  RebuildView();
  First();
}

void TnClientDataSet::SetFiltered(bool filtered) {
  if (filtered == FFiltered) return;
  CheckBrowseMode();
  FFiltered = filtered;
  if (!FStore) return;
  if (filtered) {
    try {
      EnsureFilter();
    } catch (...) {
      // The flag goes back, so a failed attempt leaves the dataset unfiltered as before, with its
      // view and position untouched.
      FFiltered = false;
      throw;
    }
  }
  RebuildView();
  First();
}

// --- Editing ---

void TnClientDataSet::CheckBrowseMode() {
  // Moving the cursor or changing the order posts a pending edit. When Post raises, the calling
  // operation stops there and the edit remains open.
  if (FState == dsEdit || FState == dsInsert) Post();
  if (FState == dsSetKey) FState = FStateBeforeKey == dsSetKey ? dsBrowse : FStateBeforeKey;
}

// Gives a new detail row the master's key values, so that it passes the link test in InSubset when
// posted.
void TnClientDataSet::FillMasterKey(uint32_t row) {
  if (!FMaster || !FMaster->FStore) return;
  long long mrow = FMaster->ActiveRow();
  if (mrow < 0) return;
  for (size_t i = 0; i < FMasterCols.size(); ++i)
    FStore->CopyCell(FDetailParts[i].col, row, *FMaster->FStore, FMasterCols[i], static_cast<uint32_t>(mrow));
}

void TnClientDataSet::Append() {
  CheckActive();
  CheckBrowseMode();
  // The row exists in the store but is not live, so sorts by other cursors leave it out until
  // Post.
  FEditRow = FStore->NewRow();
  FInsertPos = -1;
  FState = dsInsert;
  FillMasterKey(FEditRow);
}

void TnClientDataSet::Insert() {
  CheckActive();
  CheckBrowseMode();
  long long cur = ActiveRow();
  FInsertPos = -1;
  // A position in the middle makes sense just without an index. It is taken from FOrder, not from
  // the view, since rows hidden by a filter still have their place there.
  if (FIndex.empty() && cur >= 0) FInsertPos = FindIn(FOrder, static_cast<uint32_t>(cur), true);
  FEditRow = FStore->NewRow();
  FState = dsInsert;
  FillMasterKey(FEditRow);
}

void TnClientDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) return;
  CheckBrowseMode();
  if (View().empty()) {
    // Editing an empty view begins a new record.
    Append();
    return;
  }
  FEditRow = static_cast<uint32_t>(ActiveRow());
  // The edit writes straight into the store, so Cancel needs the former cells. They are kept as
  // raw 64-bit contents plus a null flag, which for text means offset and length, not the
  // characters.
  FBackup.resize(FFields.size());
  for (int c = 0; c < FStore->ColumnCount(); ++c) {
    uint64_t bits;
    std::memcpy(&bits, &FStore->At(c, FEditRow), sizeof bits);
    FBackup[static_cast<size_t>(c)] = {bits, FStore->IsNull(c, FEditRow) ? uint8_t{1} : uint8_t{0}};
  }
  FState = dsEdit;
}

void TnClientDataSet::Post() {
  if (FState == dsSetKey) {
    FState = dsBrowse;
    return;
  }
  if (FState != dsEdit && FState != dsInsert) return;
  // The check comes before any change of state, so a missing value leaves the edit open for the
  // caller to complete or cancel.
  for (size_t c = 0; c < FFields.size(); ++c)
    if (FFields[c]->Required() && FStore->IsNull(static_cast<int>(c), FEditRow))
      throw EDatabaseError("Field '" + FFields[c]->FieldName() + "' must have a value");
  uint32_t row = FEditRow;
  std::vector<TnClientDataSet*> cursors = FStore->Cursors();
  if (FState == dsInsert) {
    // The state changes before the cursors are told, because ActiveRow answers with the edited row
    // as long as the state is an edit or insert.
    FState = dsBrowse;
    FStore->SetAlive(row, true);
    for (TnClientDataSet* c : cursors) c->RowInserted(row, this, FInsertPos);
  } else {
    FState = dsBrowse;
    std::vector<uint8_t> changed(FFields.size(), 0);
    for (int c = 0; c < FStore->ColumnCount(); ++c) {
      const auto& [bits, wasNull] = FBackup[static_cast<size_t>(c)];
      bool isNull = FStore->IsNull(c, row);
      if (isNull != (wasNull != 0)) {
        changed[static_cast<size_t>(c)] = 1;
      } else if (!isNull) {
        Cell old;
        std::memcpy(&old, &bits, sizeof old);
        const Cell& now = FStore->At(c, row);
        if (FStore->Col(c).kind == CellKind::Text) {
          const auto& arena = FStore->Col(c).arena;
          // Text is compared by content: storing the same string again may give another offset.
          // The old characters are read from the arena, so it must keep them until the edit is
          // over.
          changed[static_cast<size_t>(c)] =
              std::string_view(arena.data() + old.s.off, old.s.len) != FStore->Text(c, row);
        } else {
          changed[static_cast<size_t>(c)] = std::memcmp(&old, &now, sizeof old) != 0;
        }
      }
    }
    // Raises the revision, so that orders kept from before the edit are not reused.
    FStore->Touch();
    for (TnClientDataSet* c : cursors) c->RowChanged(row, this, changed);
  }
  AfterScroll();
}

void TnClientDataSet::Cancel() {
  if (FState == dsSetKey) {
    FState = dsBrowse;
    return;
  }
  if (FState == dsEdit) {
    // Puts the saved cells back; for text this restores the old offset and length into the arena.
    for (int c = 0; c < FStore->ColumnCount(); ++c) {
      const auto& [bits, wasNull] = FBackup[static_cast<size_t>(c)];
      Cell old;
      std::memcpy(&old, &bits, sizeof old);
      FStore->SetCell(c, FEditRow, old, wasNull != 0);
    }
    // Another cursor on these rows may have sorted them while the edit was under way.
    FStore->Touch();
  }
  // An inserted row that is cancelled never becomes live.
  if (FState == dsEdit || FState == dsInsert) FState = dsBrowse;
}

void TnClientDataSet::Delete() {
  // There is no posted row to delete in these states, so the insert or key entry is just
  // abandoned.
  if (FState == dsInsert || FState == dsSetKey) {
    Cancel();
    return;
  }
  CheckActive();
  if (FState == dsEdit) Cancel();
  if (View().empty()) throw EDatabaseError("Cannot perform this operation on an empty dataset");
  uint32_t row = static_cast<uint32_t>(ActiveRow());
  // The row's cells stay readable after it is marked dead, which the cursors need: RowDeleted
  // finds it by its key.
  FStore->SetAlive(row, false);
  std::vector<TnClientDataSet*> cursors = FStore->Cursors();
  for (TnClientDataSet* c : cursors) c->RowDeleted(row);
  AfterScroll();
}

// Places the row in this cursor's order and view without sorting again. The cursor that inserted
// it moves onto it; the others keep their current row.
void TnClientDataSet::RowInserted(uint32_t row, TnClientDataSet* by, int orderPos) {
  FNaturalSorted = -1;
  const RowStore& st = *FStore;
  bool mine = by == this;
  size_t k;
  if (!FIndex.empty()) {
    // Searching with <= 0 puts the new row after those with an equal key, the same place a stable
    // sort gives a row appended last.
    k = static_cast<size_t>(std::partition_point(FOrder.begin(), FOrder.end(),
                                                 [&](uint32_t r) { return st.CompareRows(FIndex, r, row) <= 0; }) -
                            FOrder.begin());
  } else if (mine && orderPos >= 0 && orderPos < static_cast<int>(FOrder.size())) {
    k = static_cast<size_t>(orderPos);
    FOrderById = false;
  } else {
    k = FOrder.size();
  }
  bool wasEmpty = View().empty();
  FOrder.insert(FOrder.begin() + static_cast<long>(k), row);
  int vpos;
  if (!FHasSubset) {
    vpos = static_cast<int>(k);
  } else if (!InSubset(row)) {
    vpos = -1;
  } else if (k + 1 == FOrder.size()) {
    FVisible.push_back(row);
    vpos = static_cast<int>(FVisible.size()) - 1;
  } else if (!FIndex.empty()) {
    auto it = std::partition_point(FVisible.begin(), FVisible.end(),
                                   [&](uint32_t r) { return st.CompareRows(FIndex, r, row) <= 0; });
    vpos = static_cast<int>(it - FVisible.begin());
    FVisible.insert(it, row);
  } else {
    size_t j = 0;
    // Without an index the view has no key to search by, so the visible rows before the insertion
    // point are counted to find the place.
    for (size_t i = 0; i < k; ++i)
      if (j < FVisible.size() && FVisible[j] == FOrder[i]) ++j;
    vpos = static_cast<int>(j);
    FVisible.insert(FVisible.begin() + static_cast<long>(j), row);
  }
  if (vpos < 0) return;
  if (mine) {
    FPos = vpos;
    FBof = FEof = false;
  } else if (wasEmpty) {
    FPos = 0;
  } else if (vpos <= FPos) {
    // The row landed at or before the current one, so the position moves along: a cursor at 4 goes
    // to 5 when a row arrives at 2.
    ++FPos;
  }
}

void TnClientDataSet::RowDeleted(uint32_t row) {
  FNaturalSorted = -1;
  int oi = FindIn(FOrder, row, true);
  if (oi < 0) return;
  int vi = FHasSubset ? FindIn(FVisible, row, true) : oi;
  FOrder.erase(FOrder.begin() + oi);
  if (vi < 0) return;
  if (FHasSubset) FVisible.erase(FVisible.begin() + vi);
  int n = static_cast<int>(View().size());
  if (n == 0) {
    FPos = 0;
    FEof = FBof = true;
    return;
  }
  // A row before the current one shifts the position back by one. When the current row itself
  // goes, the position stays and the following row takes its place.
  if (vi < FPos) {
    --FPos;
  } else if (FPos >= n) {
    // The last row went: stay on the new last one, at the end.
    FPos = n - 1;
    FEof = true;
  }
}

// Repairs this cursor's order and view after another or its own post. changedCols decides whether
// the index key moved; if it did not and the view is unrestricted, there is nothing to do.
void TnClientDataSet::RowChanged(uint32_t row, TnClientDataSet* by, const std::vector<uint8_t>& changedCols) {
  FNaturalSorted = -1;
  bool keyMoved = false;
  for (const KeyPart& p : FIndex) keyMoved = keyMoved || changedCols[static_cast<size_t>(p.col)];
  bool mine = by == this;
  if (!keyMoved && !FHasSubset) return;  // position and order unchanged
  long long cur = mine ? static_cast<long long>(row) : ActiveRow();
  int oldPos = FPos;
  if (keyMoved) {
    // A plain walk, since the row already carries its new key while still standing at its old
    // place. It must be taken out before the search below, which relies on the remaining rows
    // being sorted.
    auto it = std::find(FOrder.begin(), FOrder.end(), row);
    if (it == FOrder.end()) return;
    FOrder.erase(it);
    const RowStore& st = *FStore;
    FOrder.insert(std::partition_point(FOrder.begin(), FOrder.end(),
                                       [&](uint32_t r) { return st.CompareRows(FIndex, r, row) <= 0; }),
                  row);
  }
  if (FHasSubset) {
    int was = FindIn(FVisible, row, !keyMoved);
    bool isVisible = InSubset(row);
    if (!keyMoved && (was >= 0) == isVisible) return;
    // Only this row comes, goes or moves: the rest of the view stands (re-testing every row of a big
    // filtered table on each post costs the whole table).
    if (!FIndex.empty() || FOrderById) {
      if (was >= 0) FVisible.erase(FVisible.begin() + was);
      if (isVisible) {
        const RowStore& st = *FStore;
        auto at = !FIndex.empty() ? std::partition_point(FVisible.begin(), FVisible.end(),
                                                         [&](uint32_t r) { return st.CompareRows(FIndex, r, row) <= 0; })
                                  : std::lower_bound(FVisible.begin(), FVisible.end(), row);
        FVisible.insert(at, row);
      }
    } else {
      // Without an index and with rows not in number order, the row's place in the view cannot be
      // found by halving.
      RebuildView();
    }
  }
  const auto& v = View();
  if (v.empty()) {
    FPos = 0;
    FEof = FBof = true;
    return;
  }
  // Follows the row to its new place. If the edit took it out of the view, the position stays
  // where it was and another row becomes current.
  int i = cur >= 0 ? FindIn(v, static_cast<uint32_t>(cur), true) : -1;
  FPos = i >= 0 ? i : std::clamp(oldPos, 0, static_cast<int>(v.size()) - 1);
  if (mine) FBof = FEof = false;
}

void TnClientDataSet::InsertRecord(const std::vector<Variant>& values) {
  Insert();
  for (size_t i = 0; i < values.size() && i < FFields.size(); ++i)
    if (!values[i].IsEmpty()) FFields[i]->SetAsVariant(values[i]);
  Post();
}

void TnClientDataSet::AppendRecord(const std::vector<Variant>& values) {
  Append();
  for (size_t i = 0; i < values.size() && i < FFields.size(); ++i)
    if (!values[i].IsEmpty()) FFields[i]->SetAsVariant(values[i]);
  Post();
}

void TnClientDataSet::EmptyDataSet() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) Cancel();
  FStore->ClearRows();
  std::vector<TnClientDataSet*> cursors = FStore->Cursors();
  // The sharing cursors lose their rows as well, and an edit open in one of them is dropped by
  // RowsReloaded.
  for (TnClientDataSet* c : cursors) c->RowsReloaded();
}

// Copies the current record by field name, skipping names the source lacks, and returns the number
// copied; without a source it is 0.
int TnClientDataSet::CopyFields(TnClientDataSet* source) {
  int n = 0;
  if (!source) return 0;
  for (auto& f : FFields) {
    TField* sf = source->FindField(f->FieldName());
    if (!sf) continue;
    f->SetAsVariant(sf->AsVariant());
    ++n;
  }
  return n;
}

void TnClientDataSet::AppendRowsFrom(TnClientDataSet* source) {
  CheckActive();
  if (!source || !source->FStore) return;
  source->CheckBrowseMode();
  // A copy of the visible rows, so the appends do not disturb the loop if both cursors share a
  // store.
  std::vector<uint32_t> rows = source->View();
  std::vector<int> cols = SameColumns(*FStore, *source->FStore);
  for (uint32_t r : rows) {
    // Goes through Append and Post row by row, so required fields are checked and the cursors
    // told. The master key is filled in first, and a matching source column then overwrites it.
    Append();
    for (int c = 0; c < FStore->ColumnCount(); ++c)
      if (cols[static_cast<size_t>(c)] >= 0)
        FStore->CopyCell(c, FEditRow, *source->FStore, cols[static_cast<size_t>(c)], r);
    Post();
  }
}

// --- Master-detail ---

void TnClientDataSet::LinkMaster() {
  std::vector<String> detail = SplitNames(FDetailFieldsText);
  // An empty master list means that the fields have the same names on both sides.
  std::vector<String> master = FMasterFieldsText.empty() ? detail : SplitNames(FMasterFieldsText);
  if (detail.size() != master.size() || detail.empty())
    throw EDatabaseError("Master and detail field lists differ: " + FDetailFieldsText);
  FDetailParts.clear();
  FMasterCols.clear();
  for (size_t i = 0; i < detail.size(); ++i) {
    KeyPart p;
    p.col = FieldByName(detail[i])->Index();
    FDetailParts.push_back(p);
    FMasterCols.push_back(FMaster->FieldByName(master[i])->Index());
  }
  ComputeMasterKey();
}

// Converts the master's values to the types of the detail columns, so the linked columns may
// differ in type. FMasterHasRow stays false until the key is complete, and InSubset then hides the
// rows.
void TnClientDataSet::ComputeMasterKey() {
  FMasterKey.clear();
  FMasterHasRow = false;
  if (!FMaster || !FMaster->FStore || !FStore) return;
  long long mrow = FMaster->ActiveRow();
  if (mrow < 0) return;
  for (size_t i = 0; i < FMasterCols.size(); ++i)
    FMasterKey.push_back(
        FStore->MakeKey(FDetailParts[i].col, FMaster->FStore->GetVariant(FMasterCols[i], static_cast<uint32_t>(mrow))));
  FMasterHasRow = true;
}

void TnClientDataSet::MasterChanged() {
  if (!FStore) return;
  // A pending detail edit is posted before the view moves to another master row, otherwise it
  // would be lost from sight.
  if (FState == dsEdit || FState == dsInsert) Post();
  ComputeMasterKey();
  RebuildView();
  First();
}

void TnClientDataSet::SetMasterSource(TnClientDataSet* master, const String& fields, const String& masterFields) {
  if (FMaster) {
    auto& d = FMaster->FDetails;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
  }
  FMaster = nullptr;
  FDetailParts.clear();
  FMasterCols.clear();
  FMasterKey.clear();
  FMasterFieldsText.clear();
  FDetailFieldsText.clear();
  // By this point the former link is already gone, so a refused self-link leaves the dataset
  // without a master.
  if (master == this) throw EDatabaseError("Circular datalinks are not allowed");
  if (master) {
    FMaster = master;
    FDetailFieldsText = fields;
    FMasterFieldsText = masterFields;
    try {
      if (FStore && master->FStore) LinkMaster();
    } catch (...) {
      FMaster = nullptr;
      throw;
    }
    // The master learns of the detail after the link has been checked, so a failed link leaves no
    // entry behind.
    master->FDetails.push_back(this);
  }
  if (FStore) {
    RebuildView();
    First();
  }
}

// --- Clones, snapshots, files ---

void TnClientDataSet::CopySettingsTo(TnClientDataSet& target, bool withFilter) const {
  // Display settings go over by position, so the target's fields must exist beforehand and be in
  // the same order.
  for (size_t i = 0; i < FFields.size() && i < target.FFields.size(); ++i)
    target.FFields[i]->CopyDisplayFrom(*FFields[i]);
  target.FIndexDefs = FIndexDefs;
  target.FIndexFieldNames = FIndexFieldNames;
  target.FIndexName = FIndexName;
  target.FIndex = FIndex;
  target.FNaturalOrder = FNaturalOrder;
  target.FNaturalKey = FNaturalKey;
  if (withFilter) {
    target.FFilterText = FFilterText;
    target.FFiltered = FFiltered;
  }
}

// A shared clone works on the same rows with its own position, index and filter. Otherwise the
// rows are copied, hidden ones included, and the filter is left behind. Range and master link are
// not taken over in either case. The caller owns the returned object.
TnClientDataSet* TnClientDataSet::CloneCursor(bool shared) const {
  CheckActive();
  std::unique_ptr<TnClientDataSet> c(NewInstance());
  c->FFieldDefs = FStore->Defs();
  if (shared) {
    c->AttachToStore(FStore);
    for (int i = 0; i < FStore->Defs().Count(); ++i) c->FFields.push_back(MakeField(c.get(), i, FStore->Defs()[i]));
    c->RebuildFieldMap();
    c->FKeyBuffer.assign(c->FFields.size(), Unassigned);
    CopySettingsTo(*c, true);
  } else {
    c->CreateFields();
    CopySettingsTo(*c, false);
    std::vector<int> cols(static_cast<size_t>(FStore->ColumnCount()));
    for (size_t i = 0; i < cols.size(); ++i) cols[i] = static_cast<int>(i);
    // Rows go over in our index order, so that the copy's load order is that order too.
    CopyRows(*c->FStore, *FStore, FOrder, cols);
  }
  c->FActive = true;
  c->FState = dsBrowse;
  c->RowsReloaded();
  return c.release();
}

// The snapshot holds the live rows in this cursor's order, whatever range, filter or master link
// narrows the view. It has its own store, so later edits do not reach it.
TnDataPacketRef TnClientDataSet::GetData() const {
  CheckActive();
  auto packet = std::make_shared<TnDataPacket>();
  packet->FDefs = FStore->Defs();
  packet->FRows = std::make_shared<RowStore>(packet->FDefs);
  std::vector<int> cols(static_cast<size_t>(FStore->ColumnCount()));
  for (size_t i = 0; i < cols.size(); ++i) cols[i] = static_cast<int>(i);
  CopyRows(*packet->FRows, *FStore, FOrder, cols);
  return packet;
}

void TnClientDataSet::SetData(const TnDataPacketRef& packet) {
  if (!packet) return;
  // With the same shape the fields and store are kept, so clones on this store receive the new
  // rows as well. Otherwise the structure is rebuilt from the packet.
  bool same = FStore && FStore->Defs().SameShape(packet->FDefs);
  if (!same) FFieldDefs = packet->FDefs;
  LoadBegin(same);
  std::vector<uint32_t> rows;
  rows.reserve(packet->FRows->RowCount());
  for (uint32_t r = 0; r < packet->FRows->RowCount(); ++r)
    if (packet->FRows->Alive(r)) rows.push_back(r);
  std::vector<int> cols(static_cast<size_t>(FStore->ColumnCount()));
  for (size_t i = 0; i < cols.size(); ++i) cols[i] = static_cast<int>(i);
  CopyRows(*FStore, *packet->FRows, rows, cols);
  LoadEnd();
}

namespace {
// SaveToFile writes these eight bytes first and LoadFromFile refuses a file without them. Changing
// the layout needs another mark, or old files would be read wrongly.
constexpr char kFileMagic[8] = {'F', 'I', 'S', 'C', 'D', 'S', '1', '\n'};

template <class T>
void Put(std::ostream& out, T v) {
  // Values go out as they lie in memory, so the file depends on the machine's byte order and on
  // the layout of Cell.
  out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
T Get(std::istream& in) {
  T v{};
  in.read(reinterpret_cast<char*>(&v), sizeof v);
  if (!in) throw EDatabaseError("Arquivo de dados inválido ou truncado");
  return v;
}
void PutText(std::ostream& out, std::string_view s) {
  Put<uint32_t>(out, static_cast<uint32_t>(s.size()));
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
}
String GetText(std::istream& in) {
  uint32_t n = Get<uint32_t>(in);
  // The length is checked before memory is reserved for it, so a damaged file cannot ask for more
  // than 1 GiB for one text.
  if (n > (1u << 30)) throw EDatabaseError("Arquivo de dados inválido ou truncado");
  String s(n, '\0');
  in.read(s.data(), n);
  if (!in) throw EDatabaseError("Arquivo de dados inválido ou truncado");
  return s;
}
}  // namespace

// Layout: mark, column count, the columns (name, type, size, precision, required), row count, then
// the cells row by row, a null flag first and a value if there is one. LoadFromFile has to read in
// exactly this order. Rows hidden by a filter are written too.
void TnClientDataSet::SaveToFile(const String& path) const {
  CheckActive();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw EDatabaseError("Cannot create file \"" + path + "\"");
  out.write(kFileMagic, sizeof kFileMagic);
  const TFieldDefs& defs = FStore->Defs();
  Put<uint32_t>(out, static_cast<uint32_t>(defs.Count()));
  for (int i = 0; i < defs.Count(); ++i) {
    PutText(out, defs[i].Name());
    Put<int32_t>(out, defs[i].DataType());
    Put<int32_t>(out, defs[i].Size());
    Put<int32_t>(out, defs[i].Precision());
    Put<uint8_t>(out, defs[i].Required() ? 1 : 0);
  }
  Put<uint32_t>(out, static_cast<uint32_t>(FOrder.size()));
  for (uint32_t r : FOrder) {
    for (int c = 0; c < FStore->ColumnCount(); ++c) {
      bool null = FStore->IsNull(c, r);
      Put<uint8_t>(out, null ? 1 : 0);
      if (null) continue;
      if (FStore->Col(c).kind == CellKind::Text)
        PutText(out, FStore->Text(c, r));
      else
        Put<Cell>(out, FStore->At(c, r));
    }
  }
  if (!out) throw EDatabaseError("Cannot write file \"" + path + "\"");
}

// Reads the whole file into a packet before SetData touches the dataset, so a truncated file
// raises with the present rows intact.
void TnClientDataSet::LoadFromFile(const String& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EDatabaseError("Cannot open file \"" + path + "\"");
  char magic[sizeof kFileMagic];
  in.read(magic, sizeof magic);
  if (!in || std::memcmp(magic, kFileMagic, sizeof magic) != 0)
    throw EDatabaseError("Arquivo de dados inválido: " + path);
  auto packet = std::make_shared<TnDataPacket>();
  uint32_t ncols = Get<uint32_t>(in);
  if (ncols > 100000) throw EDatabaseError("Arquivo de dados inválido: " + path);
  for (uint32_t i = 0; i < ncols; ++i) {
    String name = GetText(in);
    auto type = static_cast<TFieldType>(Get<int32_t>(in));
    int size = Get<int32_t>(in);
    int precision = Get<int32_t>(in);
    bool required = Get<uint8_t>(in) != 0;
    packet->FDefs.Add(name, type, size, required);
    packet->FDefs.Items(static_cast<int>(i)).SetPrecision(precision);
  }
  packet->FRows = std::make_shared<RowStore>(packet->FDefs);
  RowStore& st = *packet->FRows;
  uint32_t nrows = Get<uint32_t>(in);
  for (uint32_t r = 0; r < nrows; ++r) {
    uint32_t nr = st.NewRow();
    for (int c = 0; c < st.ColumnCount(); ++c) {
      // A null has no value in the file; skipping it relies on NewRow starting with null cells.
      if (Get<uint8_t>(in)) continue;
      if (st.Col(c).kind == CellKind::Text)
        st.SetText(c, nr, GetText(in));
      else
        st.SetCell(c, nr, Get<Cell>(in), false);
    }
    st.SetAlive(nr, true);
  }
  SetData(packet);
}

// --- Field maps ---

void TnClientDataSet::BindMap(nFieldMap* map) { Nfieldmapper_u::FieldMapper()->MapearFields(this, map); }

void TnClientDataSet::RebindMaps() {
  for (auto& [type, obj] : FMaps) BindMap(static_cast<nFieldMap*>(obj.get()));
}

// --- Bulk load ---

void TnClientDataSet::LoadBegin(bool keepFields) {
  if (FState == dsEdit || FState == dsInsert) Cancel();
  if (keepFields && FStore && FFieldDefs.SameShape(FStore->Defs())) {
    FStore->ClearRows();
  } else if (keepFields && FStore) {
    FStore->ClearRows();
  } else {
    CreateFields();
  }
  FActive = true;
  FState = dsBrowse;
}

void TnClientDataSet::LoadRow(std::vector<Variant>&& values) {
  RowStore& st = *FStore;
  uint32_t r = st.NewRow();
  // Surplus values are ignored, and columns without a value stay as NewRow made them.
  size_t n = std::min(values.size(), static_cast<size_t>(st.ColumnCount()));
  for (size_t c = 0; c < n; ++c) st.SetVariant(static_cast<int>(c), r, values[c]);
  st.SetAlive(r, true);
}

// The row stays dead until LoadPost; the setters below write to this one row, so a second
// LoadNewRow before LoadPost would abandon it.
void TnClientDataSet::LoadNewRow() { FLoadRow = FStore->NewRow(); }
void TnClientDataSet::LoadInt(int column, int64_t v) { FStore->SetInt(column, FLoadRow, v); }
void TnClientDataSet::LoadFloat(int column, double v) { FStore->SetFloat(column, FLoadRow, v); }
void TnClientDataSet::LoadText(int column, std::string_view v) { FStore->SetText(column, FLoadRow, v); }
void TnClientDataSet::LoadPost() { FStore->SetAlive(FLoadRow, true); }

// Copies a cell from the source's current row without going through a Variant. False means nothing
// was written and the caller must convert the value itself: the types differ, the type is one of
// those excluded here, or the source has no row.
bool TnClientDataSet::LoadSameType(int column, const TnClientDataSet& source, int srcColumn) {
  const hostdata::Column& to = FStore->Col(column);
  const hostdata::Column& from = source.FStore->Col(srcColumn);
  if (from.type != to.type || to.type == ftBoolean || to.type == ftDate || to.type == ftDateTime || to.type == ftTime ||
      to.kind == CellKind::Currency)
    return false;
  const long long row = source.ActiveRow();
  if (row < 0) return false;
  const auto r = static_cast<uint32_t>(row);
  // True without writing: the new row's cell is expected to be null already.
  if (source.FStore->IsNull(srcColumn, r)) return true;
  if (to.kind == CellKind::Text)
    FStore->SetText(column, FLoadRow, source.FStore->Text(srcColumn, r));
  else
    FStore->SetCell(column, FLoadRow, source.FStore->At(srcColumn, r), false);
  return true;
}

void TnClientDataSet::LoadColumnSize(int column, int size) {
  if (column < 0 || column >= FieldCount()) return;
  // The size is held in the definitions, the store and the field object, and the three have to
  // agree.
  FFieldDefs.Items(column).SetSize(size);
  FStore->SetColumnSize(column, size);
  FStore->Touch();
  FFields[static_cast<size_t>(column)]->FSize = size;
}

void TnClientDataSet::LoadEnd() {
  std::vector<TnClientDataSet*> cursors = FStore->Cursors();
  for (TnClientDataSet* c : cursors) {
    // A natural order set before its columns could be resolved gets its key now.
    if (c->FNaturalKey.empty() && !c->FNaturalOrder.empty()) c->ComputeNaturalKey();
    c->RowsReloaded();
  }
}
