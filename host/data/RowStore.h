// The compact typed storage behind one or more cursors: per column a vector of 8-byte cells, null flags and
// an append-only text arena, so that a text cell costs 8 bytes plus its characters. Rows are numbered from 0
// and never move; a deleted row only loses its live flag, which keeps the row numbers of every index valid.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/data/Field.h"

class TnClientDataSet;

namespace hostdata {

// 2 MB blocks aligned to 2 MB, advised as huge pages.
void* AllocHugeChunk();
void FreeHugeChunk(void* p);
// A growing block: small ones on the heap, big ones mapped, so that growing a big one remaps its pages
// instead of copying them. `mapped` tells which; both change with the block.
void* GrowBlock(void* p, size_t oldBytes, size_t newBytes, bool& mapped);
void FreeBlock(void* p, size_t bytes, bool mapped);

enum class CellKind : uint8_t { Int, Currency, Float, Text };
CellKind KindOf(TFieldType t);

union Cell {
  int64_t i;
  double d;
  struct {
    uint32_t off;
    uint32_t len;
  } s;
};

// A vector in 2 MB chunks: growing never copies what is stored, big tables take huge pages where the
// system offers them (one page fault per chunk instead of 512), and a small table stays small (the first
// chunk grows like a vector).
template <class T>
class ChunkedVec {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  static constexpr uint32_t kShift = 21 - (std::bit_width(sizeof(T)) - 1), kSize = 1u << kShift, kMask = kSize - 1;
  ChunkedVec() = default;
  ChunkedVec(ChunkedVec&& o) noexcept
      : FFirst(o.FFirst), FCap(o.FCap), FMapped(o.FMapped), FPtr(std::move(o.FPtr)), FSize(o.FSize) {
    o.FFirst = nullptr;
    o.FCap = 0;
    o.FMapped = false;
    o.FPtr.clear();
    o.FSize = 0;
  }
  ChunkedVec(const ChunkedVec&) = delete;
  ChunkedVec& operator=(const ChunkedVec&) = delete;
  ~ChunkedVec() { clear(); }

  T& operator[](uint32_t i) { return FPtr[i >> kShift][i & kMask]; }
  const T& operator[](uint32_t i) const { return FPtr[i >> kShift][i & kMask]; }
  void push_back(const T& v) {
    if (FSize < kSize) {
      if (FSize == FCap) GrowFirst();
      FFirst[FSize] = v;
    } else {
      if ((FSize & kMask) == 0) FPtr.push_back(AllocChunk());
      FPtr.back()[FSize & kMask] = v;
    }
    ++FSize;
  }
  void clear() {
    for (size_t c = 1; c < FPtr.size(); ++c) FreeChunk(FPtr[c]);
    FPtr.clear();
    if (FFirst) FreeBlock(FFirst, size_t{FCap} * sizeof(T), FMapped);
    FFirst = nullptr;
    FMapped = false;
    FCap = 0;
    FSize = 0;
  }
  uint32_t size() const { return FSize; }

 private:
  static T* AllocChunk() { return static_cast<T*>(AllocHugeChunk()); }
  static void FreeChunk(T* p) { FreeHugeChunk(p); }
  // Not a vector's copy: a big block grows by remapping its pages, without copying or touching them again.
  void GrowFirst() {
    const uint32_t cap = FCap == 0 ? 16 : std::min(FCap * 2, kSize);
    T* p = static_cast<T*>(GrowBlock(FFirst, size_t{FCap} * sizeof(T), size_t{cap} * sizeof(T), FMapped));
    FFirst = p;
    FCap = cap;
    if (FPtr.empty())
      FPtr.push_back(p);
    else
      FPtr[0] = p;
  }

  T* FFirst = nullptr;  // the first chunk, grown up to kSize
  uint32_t FCap = 0;
  bool FMapped = false;
  std::vector<T*> FPtr;  // FPtr[0] = FFirst
  uint32_t FSize = 0;
};

struct Column {
  TFieldType type = ftUnknown;
  CellKind kind = CellKind::Int;
  int size = 0;  // characters for texts; 0 = unlimited
  // Empty until the column's first value (dense = false): a column no row fills costs no cells.
  ChunkedVec<Cell> cells;
  bool dense = false;
  ChunkedVec<uint8_t> nulls;  // 1 = null
  std::string arena;
};

// One part of a sort key.
struct KeyPart {
  int col = 0;
  bool desc = false;
  bool noCase = false;
};

// A search value converted once to the column's kind (FindKey, ranges).
struct KeyValue {
  bool null = false;
  bool valid = true;     // false when the value does not convert (never equal)
  bool asFloat = false;  // integer column searched with a fractional number
  Cell c{};
  String text;
};

class RowStore {
 public:
  explicit RowStore(const TFieldDefs& defs);

  const TFieldDefs& Defs() const { return FDefs; }
  int ColumnCount() const { return static_cast<int>(FCols.size()); }
  const Column& Col(int c) const { return FCols[static_cast<size_t>(c)]; }
  uint32_t RowCount() const { return static_cast<uint32_t>(FAlive.size()); }
  uint32_t LiveCount() const { return FLive; }
  bool Alive(uint32_t r) const { return FAlive[r] != 0; }

  // A new row, all nulls, not yet live (an insert being edited).
  uint32_t NewRow();
  void SetAlive(uint32_t r, bool alive);
  void ClearRows();
  void Reserve(size_t rows);

  bool IsNull(int c, uint32_t r) const { return FCols[static_cast<size_t>(c)].nulls[r] != 0; }
  const Cell& At(int c, uint32_t r) const {
    const Column& col = FCols[static_cast<size_t>(c)];
    return col.dense ? col.cells[r] : kEmptyCell;
  }
  std::string_view Text(int c, uint32_t r) const {
    const Column& col = FCols[static_cast<size_t>(c)];
    const Cell& cell = At(c, r);
    return std::string_view(col.arena.data() + cell.s.off, cell.s.len);
  }

  void SetNull(int c, uint32_t r);
  void SetInt(int c, uint32_t r, int64_t v);            // Int, or scaled for Currency
  void SetFloat(int c, uint32_t r, double v);           // Float kind
  void SetText(int c, uint32_t r, std::string_view v);  // cut at the column size
  void SetColumnSize(int c, int size);                  // texts already stored are kept as they are
  void SetCell(int c, uint32_t r, const Cell& cell, bool null) {
    Column& col = FCols[static_cast<size_t>(c)];
    Mut(col, r) = cell;
    col.nulls[r] = null ? 1 : 0;
  }
  // Converts the value to the column's type; Null/Unassigned clear the cell.
  void SetVariant(int c, uint32_t r, const Variant& v);
  Variant GetVariant(int c, uint32_t r) const;
  // Copies one cell of another store with a column of the same name (types may differ).
  void CopyCell(int c, uint32_t r, const RowStore& src, int sc, uint32_t sr);

  int CompareRows(const std::vector<KeyPart>& key, uint32_t a, uint32_t b) const;
  // Sign of (row value - key value) on the first parts of the key, descending parts reversed.
  int CompareKey(const std::vector<KeyPart>& key, const std::vector<KeyValue>& values, uint32_t r) const;
  KeyValue MakeKey(int c, const Variant& v) const;

  std::vector<TnClientDataSet*>& Cursors() { return FCursors; }

  // New whenever rows are added, deleted, emptied or changed by a post; no two stores share one.
  uint64_t Revision() const { return FRevision; }
  void Touch();

 private:
  static constexpr Cell kEmptyCell{};
  // The cell to write, the column's cells made first if it had none.
  Cell& Mut(Column& col, uint32_t r) {
    if (!col.dense) MakeDense(col);
    return col.cells[r];
  }
  void MakeDense(Column& col);
  int CompareCell(const KeyPart& p, uint32_t a, uint32_t b) const;
  int CompareCellKey(const KeyPart& p, const KeyValue& k, uint32_t r) const;

  TFieldDefs FDefs;
  std::vector<Column> FCols;
  ChunkedVec<uint8_t> FAlive;
  uint32_t FLive = 0;
  std::vector<TnClientDataSet*> FCursors;
  uint64_t FRevision = 0;
};

// Stable sort of row numbers on a key, as the indexes order them (nulls first, descending parts reversed).
void SortRows(const RowStore& store, const std::vector<KeyPart>& key, std::vector<uint32_t>& rows);

// Text to number as filters and keys read it: blanks trimmed, "." or "," as the decimal mark.
bool ParseNumber(std::string_view s, double& out);
// Text to date: ISO, then the pt-BR forms.
bool ParseDate(const String& s, TDateTime& out);
// The character-counting cut of a UTF-8 text.
std::string_view CutChars(std::string_view s, int chars);

}  // namespace hostdata
