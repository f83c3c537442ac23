// The in-memory cursor every query result and work table lives in: a view over a shared typed row store,
// with its own position, index, range, filter and master link. Shared clones are further views on the
// same rows; copies get a row store of their own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/data/Field.h"

namespace hostdata {
class RowStore;
struct KeyPart;
struct KeyValue;
class CompiledFilter;
}  // namespace hostdata
class nFieldMap;

enum TIndexOption { ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8 };

class FISHOST_API TIndexDef {
 public:
  TIndexDef(String name, String fields, int options, String descFields, String caseInsFields = "")
      : FName(std::move(name)),
        FFields(std::move(fields)),
        FOptions(options),
        FDescFields(std::move(descFields)),
        FCaseInsFields(std::move(caseInsFields)) {}
  const String& Name() const { return FName; }
  const String& Fields() const { return FFields; }
  int Options() const { return FOptions; }
  const String& DescFields() const { return FDescFields; }
  const String& CaseInsFields() const { return FCaseInsFields; }

 private:
  String FName, FFields;
  int FOptions;
  String FDescFields, FCaseInsFields;
};

class FISHOST_API TIndexDefs {
 public:
  void Add(const String& name, const String& fields, int options = 0, const String& descFields = "",
           const String& caseInsFields = "");
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TIndexDef& Items(int i) const;
  const TIndexDef* Find(const String& name) const;  // case-insensitive; nullptr when absent
  void Delete(const String& name);

 private:
  std::vector<TIndexDef> FItems;
};

// A snapshot of structure and rows (GetData/SetData).
class FISHOST_API TnDataPacket : public TObject {
 public:
  ~TnDataPacket() override;

 private:
  friend class TnClientDataSet;
  TFieldDefs FDefs;
  std::shared_ptr<hostdata::RowStore> FRows;  // live rows only, in the order they were taken
};
using TnDataPacketRef = std::shared_ptr<const TnDataPacket>;

class FISHOST_API TnClientDataSet : public TComponent {
 public:
  explicit TnClientDataSet(TComponent* owner = nullptr);
  ~TnClientDataSet() override;

  // --- Structure ---
  TFieldDefs& FieldDefs() { return FFieldDefs; }
  const TFieldDefs& FieldDefs() const { return FFieldDefs; }
  void CreateDataSet();
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TField* Fields(int i) const;
  TField* FieldByName(const String& name) const;  // case-insensitive; EDatabaseError "Field 'X' not found"
  TField* FindField(const String& name) const;    // nullptr when absent
  Variant FieldValues(const String& name) const { return FieldByName(name)->AsVariant(); }
  // Positions on the first row (in walk order) whose fields equal the values; False leaves the position.
  enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
  bool Locate(const String& fields, const std::vector<Variant>& values, int options = 0);
  bool Active() const { return FActive; }
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  // Accepted and ignored (the main data set of some reports installs one).
  void SetBeforeOpen(std::function<void(TnClientDataSet*)> handler) { FBeforeOpen = std::move(handler); }
  void DisableControls() {}
  void EnableControls() {}

  // --- Navigation (honours range, filter and master link) ---
  void First();
  void Next();
  void Prior();
  void Last();
  int MoveBy(int distance);
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool IsEmpty() const;
  int RecordCount() const;
  // Changes whenever the rows under the cursor change (added, deleted, posted, reloaded, another store):
  // equal values mean the same rows. 0 when closed.
  uint64_t DataRevision() const;
  int RecNo() const;  // 1-based; 0 when empty
  void SetRecNo(int recNo);
  // A bookmark is the stored row number; it survives re-sorting and filtering of the cursor.
  int64_t Bookmark() const;
  bool BookmarkValid(int64_t bookmark) const;
  void GotoBookmark(int64_t bookmark);

  // --- Indexes and key search ---
  void SetIndexFieldNames(const String& fields);
  String GetIndexFieldNames() const { return FIndexFieldNames; }
  TIndexDefs& IndexDefs() { return FIndexDefs; }
  void SetIndexName(const String& name);
  const String& IndexName() const { return FIndexName; }
  bool FindKey(const std::vector<Variant>& key);
  bool FindNearest(const std::vector<Variant>& key);
  // EditKey/SetKey put the cursor in key state: field writes fill the search key; GotoKey/GotoNearest search.
  void SetKey();
  void EditKey();
  bool GotoKey();
  void GotoNearest();
  void SetRange(const std::vector<Variant>& low, const std::vector<Variant>& high);
  void CancelRange();
  bool RangeActive() const { return FRangeActive; }
  // The ORDER BY columns of the query, used by FindKey/SetRange when no index is set ("X DESC" accepted).
  void SetNaturalOrder(const std::vector<String>& fields);
  const std::vector<String>& NaturalOrder() const { return FNaturalOrder; }

  // --- Filter ---
  void SetFilter(const String& text);
  const String& Filter() const { return FFilterText; }
  void SetFiltered(bool filtered);
  bool Filtered() const { return FFiltered; }

  // --- Editing ---
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  void InsertRecord(const std::vector<Variant>& values);
  void AppendRecord(const std::vector<Variant>& values);
  void EmptyDataSet();
  void SetLogChanges(bool) {}
  bool LogChanges() const { return false; }
  void MergeChangeLog() {}
  void CheckBrowseMode();
  // The current row takes the values of the same-named fields of source's current row; returns how many.
  int CopyFields(TnClientDataSet* source);
  // Appends copies of source's rows (as source walks them), matching columns by name.
  void AppendRowsFrom(TnClientDataSet* source);

  // --- Master-detail ---
  // Shows only the rows whose `fields` equal the master's current values of the same fields (or of
  // `masterFields` when the names differ) and follows the master's scroll. nullptr unlinks.
  void SetMasterSource(TnClientDataSet* master, const String& fields, const String& masterFields = "");
  TnClientDataSet* MasterSource() const { return FMaster; }

  // --- Clones, copies, snapshots and files ---
  // shared: a second cursor on the same rows (own position, index, filter, range); edits and deletes
  // through either are seen by both. Otherwise an independent deep copy keeping the current index.
  // The caller owns the result, which has the dynamic class of this cursor.
  TnClientDataSet* CloneCursor(bool shared) const;
  TnDataPacketRef GetData() const;
  void SetData(const TnDataPacketRef& packet);
  void SaveToFile(const String& path) const;
  void LoadFromFile(const String& path);

  // --- Field maps ---
  // The cursor's bound map object of class T (derived from nFieldMap), created on first use and owned
  // by the cursor; rebound whenever the fields are recreated.
  template <class T>
  T* MapearClasse() {
    auto it = FMaps.find(std::type_index(typeid(T)));
    if (it != FMaps.end()) return static_cast<T*>(it->second.get());
    auto map = std::make_unique<T>();
    T* result = map.get();
    BindMap(result);
    FMaps.emplace(std::type_index(typeid(T)), std::move(map));
    return result;
  }

  // --- Bulk load for the SQL drivers ---
  // LoadBegin(false): FieldDefs were set by the caller; fields are (re)created (a field object whose name
  // and type survive is kept). LoadBegin(true): a refresh with the same columns: field objects, index,
  // filter and maps stay valid, only the rows are replaced. LoadEnd positions on the first row.
  void LoadBegin(bool keepFields);
  void LoadRow(std::vector<Variant>&& values);
  void LoadEnd();
  // The same row by row without Variants: LoadNewRow, then a Load* call for each non-null column (converted
  // as a field write would: text into a date column reads ISO or dd/mm/yyyy), then LoadPost.
  void LoadNewRow();
  void LoadInt(int column, int64_t v);
  void LoadFloat(int column, double v);
  void LoadText(int column, std::string_view v);
  void LoadPost();
  // For a loader moving rows between cursors: the cell srcColumn of source's current row into the load row's
  // column, when both columns have the same integer, float or text type (a text is cut at this column's
  // length). False, and nothing written, for other types.
  bool LoadSameType(int column, const TnClientDataSet& source, int srcColumn);
  // A text column's declared length set after its rows were loaded (the driver learnt it from the values).
  void LoadColumnSize(int column, int size);
  // Called by every cursor's destructor (one observer for the process: the data-set handle registry).
  using DestroyObserver = void (*)(TnClientDataSet*);
  static void SetDestroyObserver(DestroyObserver observer);

  // Opaque query state kept by the SQL layer for RefreshSQL (text, prepared statement); owned by the cursor.
  void SetQuery(std::unique_ptr<TObject> q) { FQuery = std::move(q); }
  TObject* Query() const { return FQuery.get(); }

 protected:
  // A new empty cursor of the same dynamic class (for clones and copies).
  virtual TnClientDataSet* NewInstance() const;

 private:
  friend class TField;

  const std::vector<uint32_t>& View() const { return FHasSubset ? FVisible : FOrder; }
  long long ActiveRow() const;
  void CheckActive() const;
  void CreateFields();
  void RebuildFieldMap();
  void ApplyIndex(const String& fields, const String& descFields, const String& caseInsFields);
  std::vector<hostdata::KeyPart> ParseKey(const String& fields, const String& descFields,
                                          const String& caseInsFields) const;
  void ComputeNaturalKey();
  void SortOrder();
  void RebuildView();
  bool InSubset(uint32_t row) const;
  bool InRange(uint32_t row) const;
  void PositionOn(long long row, int fallbackPos);
  void AfterScroll();
  const std::vector<hostdata::KeyPart>& SearchKey() const;
  bool OrderSortedBy(const std::vector<hostdata::KeyPart>& key) const;
  int SeekKey(const std::vector<Variant>& key, bool nearest);
  int FindIn(const std::vector<uint32_t>& v, uint32_t row, bool keyIntact) const;
  void BindMap(nFieldMap* map);
  void RebindMaps();
  void DetachFromStore();
  void AttachToStore(std::shared_ptr<hostdata::RowStore> store);
  void CopySettingsTo(TnClientDataSet& target, bool withFilter) const;
  void FillMasterKey(uint32_t row);
  void ComputeMasterKey();
  void MasterChanged();
  void LinkMaster();
  void EnsureFilter();

  // Row events, applied to every cursor on the store.
  void RowInserted(uint32_t row, TnClientDataSet* by, int orderPos);
  void RowDeleted(uint32_t row);
  void RowChanged(uint32_t row, TnClientDataSet* by, const std::vector<uint8_t>& changedCols);
  void RowsReloaded();

  TFieldDefs FFieldDefs;
  std::shared_ptr<hostdata::RowStore> FStore;
  std::vector<std::unique_ptr<TField>> FFields;
  std::vector<std::unique_ptr<TField>> FRetiredFields;         // fields of columns that disappeared
  std::unordered_map<String, int> FFieldIndex;                 // folded name -> column
  mutable std::vector<std::unique_ptr<TField>> FParentFields;  // virtual parents of dotted columns
  bool FActive = false;
  TDataSetState FState = dsInactive;
  std::function<void(TnClientDataSet*)> FBeforeOpen;

  // Order and view.
  String FIndexFieldNames;
  String FIndexName;
  TIndexDefs FIndexDefs;
  std::vector<hostdata::KeyPart> FIndex;  // empty = load order
  std::vector<String> FNaturalOrder;
  std::vector<hostdata::KeyPart> FNaturalKey;
  mutable int FNaturalSorted = -1;  // FOrder sorted by FNaturalKey: -1 unknown
  std::vector<uint32_t> FOrder;     // live rows in index order
  bool FOrderById = true;           // FOrder ascending by row number (nothing inserted mid-way)
  bool FHasSubset = false;
  std::vector<uint32_t> FVisible;  // rows passing range, filter and master, in index order
  int FPos = 0;
  bool FEof = true;
  bool FBof = true;

  // Editing.
  uint32_t FEditRow = 0;
  int FInsertPos = -1;  // Insert with no index: the position in FOrder before which the row goes
  std::vector<std::pair<uint64_t, uint8_t>> FBackup;  // cells and null flags of the row being edited
  std::vector<Variant> FKeyBuffer;
  TDataSetState FStateBeforeKey = dsBrowse;

  // Range.
  bool FRangeActive = false;
  bool FRangeEmpty = false;  // a bound that does not convert to the column type
  std::vector<hostdata::KeyPart> FRangeKey;
  std::vector<hostdata::KeyValue> FRangeLow, FRangeHigh;

  // Filter.
  String FFilterText;
  bool FFiltered = false;
  std::unique_ptr<hostdata::CompiledFilter> FCompiled;
  String FCompiledText;

  // Master-detail.
  TnClientDataSet* FMaster = nullptr;
  String FMasterFieldsText, FDetailFieldsText;
  std::vector<int> FMasterCols;
  std::vector<hostdata::KeyPart> FDetailParts;
  std::vector<hostdata::KeyValue> FMasterKey;
  bool FMasterHasRow = false;
  std::vector<TnClientDataSet*> FDetails;

  // Orders sorted before on the same rows: a report switching back and forth between indexes sorts each once.
  struct SortedOrder {
    std::vector<hostdata::KeyPart> Key;
    uint64_t Revision = 0;
    std::vector<uint32_t> Order;
  };
  std::vector<SortedOrder> FSorted;

  std::unique_ptr<TObject> FQuery;
  std::map<std::type_index, std::unique_ptr<TObject>> FMaps;
  uint32_t FLoadRow = 0;
};

// The memory table: the same cursor, a separate class because reports test and cast for it.
class FISHOST_API TnClientDataSetMem : public TnClientDataSet {
 public:
  using TnClientDataSet::TnClientDataSet;

 protected:
  TnClientDataSet* NewInstance() const override;
};
