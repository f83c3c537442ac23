// Typed row storage: cells, conversions between Variants and cells, and the comparisons that indexes,
// key searches and ranges share.
#include "host/data/RowStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace hostdata {

// The block is aligned to its own size of 2 MiB (1 << 21 = 2097152 bytes), because the kernel can
// back only an aligned range of that size with one huge page.
void* AllocHugeChunk() {
  constexpr size_t kBytes = size_t{1} << 21;
  void* p = std::aligned_alloc(kBytes, kBytes);
  if (!p) throw std::bad_alloc();
  // This is only a hint, so its result is ignored: if the kernel refuses, the chunk still works
  // with ordinary pages.
  madvise(p, kBytes, MADV_HUGEPAGE);
  return p;
}

// The chunk comes from aligned_alloc, so plain free is its matching release; munmap must not be
// used on it.
void FreeHugeChunk(void* p) { std::free(p); }

namespace {
// Blocks up to and including 65536 bytes stay on the heap; larger ones get their own mapping,
// which the kernel can enlarge by moving pages instead of copying bytes.
constexpr size_t kMappedFrom = size_t{64} << 10;
// Rounds up to whole pages: 4096 stays 4096 and 4097 becomes 8192. GrowBlock and FreeBlock must
// both go through it, so that a mapping is resized and released with the length it was created
// with.
size_t PageRound(size_t bytes) {
  const size_t page = 4096;
  return (bytes + page - 1) / page * page;
}
}  // namespace

// The caller keeps `mapped` together with the block and passes the current size as oldBytes. A
// block starts on the heap, or is mapped at once if large, and stays mapped once it has crossed
// over. When growth fails, bad_alloc is thrown while the old block and its flag are still valid
// and owned by the caller.
void* GrowBlock(void* p, size_t oldBytes, size_t newBytes, bool& mapped) {
  if (!mapped && newBytes <= kMappedFrom) {
    // A null p is fine here, since realloc then acts as malloc.
    void* q = std::realloc(p, newBytes);
    if (!q) throw std::bad_alloc();
    return q;
  }
  if (mapped) {
    void* q = mremap(p, PageRound(oldBytes), PageRound(newBytes), MREMAP_MAYMOVE);
    if (q == MAP_FAILED) throw std::bad_alloc();
    return q;
  }
  void* q = mmap(nullptr, PageRound(newBytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (q == MAP_FAILED) throw std::bad_alloc();
  // The block crosses from heap to mapping, so its contents are copied by hand before the heap
  // copy is freed. A null p means a first allocation with nothing to carry over.
  if (p) {
    std::memcpy(q, p, oldBytes);
    std::free(p);
  }
  // Set only after the mapping has succeeded, so that the flag still describes the old block if
  // mmap fails.
  mapped = true;
  return q;
}

// The flag picks the release that matches the allocation, and bytes must be the block's current
// size, because munmap needs the length.
void FreeBlock(void* p, size_t bytes, bool mapped) {
  if (mapped)
    munmap(p, PageRound(bytes));
  else
    std::free(p);
}

// Chooses which member of a cell a column uses. Booleans share the integer form, dates and BCD are
// held as doubles, and a type not listed here is kept as text.
CellKind KindOf(TFieldType t) {
  switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftLargeint:
      return CellKind::Int;
    case ftCurrency:
      return CellKind::Currency;
    case ftFloat:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
      return CellKind::Float;
    default:
      return CellKind::Text;
  }
}

static bool IsDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }

// Accepts both decimal comma and decimal point: "1.234,56" becomes "1234.56" and "1,5" becomes
// "1.5". A point without any comma is a decimal point, so "1.234" stays 1.234. The whole text must
// be consumed, so "12abc" and "1.2.3" fail.
bool ParseNumber(std::string_view s, double& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // The limit of 64 characters keeps the copy below within buf, as each character yields at most
  // one byte.
  if (s.empty() || s.size() > 64) return false;
  char buf[72];
  size_t n = 0;
  bool hasComma = s.find(',') != std::string_view::npos;
  bool hasDot = s.find('.') != std::string_view::npos;
  for (char ch : s) {
    if (ch == '.' && hasComma && hasDot) continue;  // pt-BR thousands
    buf[n++] = ch == ',' ? '.' : ch;
  }
  const char* first = buf;
  // from_chars does not accept a leading plus sign, so it is stepped over.
  if (n > 0 && buf[0] == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, buf + n, out);
  return ec == std::errc() && ptr == buf + n;
}

bool ParseDate(const String& s, TDateTime& out) {
  String t = Trim(s);
  if (t.empty()) return false;
  if (TryISOToDateTime(t, out)) return true;
  return TryStrToDateTime(t, out);
}

// Limits a UTF-8 text to a number of characters, not bytes, without splitting one. With a limit of
// 2, "ação" is cut at byte 3, giving "aç". A limit of zero or less means no limit, and a text with
// no more bytes than the limit needs no scan.
std::string_view CutChars(std::string_view s, int chars) {
  if (chars <= 0 || s.size() <= static_cast<size_t>(chars)) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character; any other byte starts one, and the cut
    // falls just before the first character over the limit.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == chars) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

namespace {
// One counter serves all stores, so two Touch calls never draw the same number, even on different
// stores. Relaxed order is enough because only uniqueness matters, not the visibility of other
// data.
std::atomic<uint64_t> revisions{0};
}  // namespace

void RowStore::Touch() { FRevision = revisions.fetch_add(1, std::memory_order_relaxed) + 1; }

RowStore::RowStore(const TFieldDefs& defs) : FDefs(defs) {
  Touch();
  FCols.resize(static_cast<size_t>(defs.Count()));
  for (int i = 0; i < defs.Count(); ++i) {
    Column& col = FCols[static_cast<size_t>(i)];
    col.type = defs[i].DataType();
    col.kind = KindOf(col.type);
    // Size is a limit for text only; 0 makes CutChars leave the text whole.
    col.size = col.kind == CellKind::Text ? defs[i].Size() : 0;
  }
}

// A new row starts null in every column and not alive, so it does not count in FLive until
// SetAlive turns it on. The result is its index, valid for every column.
uint32_t RowStore::NewRow() {
  for (Column& col : FCols) {
    // A column that is not dense holds no cells at all, only null flags, so nothing is added to it
    // here.
    if (col.dense) col.cells.push_back(Cell{});
    col.nulls.push_back(1);
  }
  FAlive.push_back(0);
  return FAlive.size() - 1;
}

// Fills in the cells for all existing rows, so that cells can be indexed by row number from then
// on.
void RowStore::MakeDense(Column& col) {
  while (col.cells.size() < FAlive.size()) col.cells.push_back(Cell{});
  col.dense = true;
}

void RowStore::SetAlive(uint32_t r, bool alive) {
  // Without this early return, repeating a call would count the row twice in FLive and change the
  // revision for nothing.
  if ((FAlive[r] != 0) == alive) return;
  FAlive[r] = alive ? 1 : 0;
  Touch();
  if (alive)
    ++FLive;
  else
    --FLive;
}

// Columns and their types stay, but row numbers start again from 0. Cells and arena go together,
// since text cells are offsets into the arena.
void RowStore::ClearRows() {
  for (Column& col : FCols) {
    col.cells.clear();
    col.dense = false;
    col.nulls.clear();
    col.arena.clear();
  }
  FAlive.clear();
  FLive = 0;
  Touch();
}

void RowStore::Reserve(size_t) {}

void RowStore::SetNull(int c, uint32_t r) {
  Column& col = FCols[static_cast<size_t>(c)];
  // A column that is not dense has no cell to reset; its null flag alone carries the state.
  if (col.dense) col.cells[r] = Cell{};
  col.nulls[r] = 1;
}

void RowStore::SetInt(int c, uint32_t r, int64_t v) {
  Column& col = FCols[static_cast<size_t>(c)];
  if (col.kind == CellKind::Float) {
    Mut(col, r).d = static_cast<double>(v);
  } else if (col.kind == CellKind::Text) {
    // SetText clears the null flag itself, hence the direct return.
    SetText(c, r, IntToStr(v));
    return;
  } else {
    // Booleans are stored as exactly 0 or 1, so that comparing cells as integers treats every true
    // value as equal.
    if (col.type == ftBoolean) v = v != 0 ? 1 : 0;
    Mut(col, r).i = v;
  }
  col.nulls[r] = 0;
}

void RowStore::SetFloat(int c, uint32_t r, double v) {
  Column& col = FCols[static_cast<size_t>(c)];
  switch (col.kind) {
    case CellKind::Float:
      Mut(col, r).d = v;
      break;
    case CellKind::Currency:
      // Amounts are held as integers scaled by 10000, so 12.34 is stored as 123400.
      Mut(col, r).i = Currency::FromDouble(v).Scaled;
      break;
    case CellKind::Int:
      // Rounds to the nearest integer; in the default rounding mode halves go to the even
      // neighbour, so 2.5 gives 2 and 3.5 gives 4.
      Mut(col, r).i = col.type == ftBoolean ? (v != 0) : static_cast<int64_t>(std::nearbyint(v));
      break;
    case CellKind::Text:
      SetText(c, r, FloatToStr(v));
      return;
  }
  col.nulls[r] = 0;
}

void RowStore::SetText(int c, uint32_t r, std::string_view v) {
  Column& col = FCols[static_cast<size_t>(c)];
  // Other kinds need the text parsed. SetVariant calls SetText only for text columns, so the two
  // cannot call each other endlessly.
  if (col.kind != CellKind::Text) {
    SetVariant(c, r, Variant(String(v)));
    return;
  }
  v = CutChars(v, col.size);
  // The arena only grows: an edit being cancelled restores the old offsets, which must still hold the old text.
  Cell& cell = Mut(col, r);
  // The position is taken before the append. Cells keep offsets rather than pointers because the
  // arena's memory may move as it grows.
  cell.s.off = static_cast<uint32_t>(col.arena.size());
  col.arena.append(v);
  cell.s.len = static_cast<uint32_t>(v.size());
  col.nulls[r] = 0;
}

// The new limit applies to later writes; texts already stored are not cut again.
void RowStore::SetColumnSize(int c, int size) {
  FDefs.Items(c).SetSize(size);
  Column& col = FCols[static_cast<size_t>(c)];
  if (col.kind == CellKind::Text) col.size = size;
}

// Returns only on success; text that is no number raises EConvertError, so callers need not test
// the result.
static bool NumberOrRaise(const String& s, double& out, const char* what) {
  if (ParseNumber(s, out)) return true;
  throw EConvertError("'" + EchoText(s) + "' is not a valid " + what);
}

// Null and empty variants become null. Otherwise the column's kind decides the conversion. Blank
// text becomes null in number and date columns, while in a text column an empty string is stored
// as a real, non-null value.
void RowStore::SetVariant(int c, uint32_t r, const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) {
    SetNull(c, r);
    return;
  }
  Column& col = FCols[static_cast<size_t>(c)];
  TVarType vt = v.VarType();
  switch (col.kind) {
    case CellKind::Text:
      if (vt == TVarType::varString) {
        SetText(c, r, v.AsString());
      } else if (vt == TVarType::varDouble) {
        SetText(c, r, FloatToStr(v.AsFloat()));
      } else if (vt == TVarType::varDate) {
        TDateTime d = v.AsDateTime();
        // A date at midnight is written without its time. MakeKey applies the same rule, so a date
        // key can match the text stored here.
        SetText(c, r, Frac(d) == 0 ? DateToStr(d) : DateTimeToStr(d));
      } else {
        SetText(c, r, v.AsString());
      }
      return;
    case CellKind::Int:
      if (vt == TVarType::varString) {
        String s = Trim(v.AsString());
        if (s.empty()) return SetNull(c, r);
        if (col.type == ftBoolean) return SetInt(c, r, v.AsBoolean() ? 1 : 0);
        double d;
        // This rejects text that is no number; the integer parse that follows keeps exact the
        // values a double would round, such as 9007199254740993. Text with a fraction falls
        // through to SetFloat: "12,7" is stored as 13.
        NumberOrRaise(s, d, "integer value");
        int64_t i;
        auto [p, ec] = std::from_chars(s.data() + (s[0] == '+'), s.data() + s.size(), i);
        if (ec == std::errc() && p == s.data() + s.size()) return SetInt(c, r, i);
        return SetFloat(c, r, d);
      }
      if (vt == TVarType::varBoolean) return SetInt(c, r, v.AsBoolean() ? 1 : 0);
      if (vt == TVarType::varInteger || vt == TVarType::varInt64) return SetInt(c, r, v.AsInt64());
      return SetFloat(c, r, v.AsFloat());
    case CellKind::Currency:
      if (vt == TVarType::varCurrency) {
        // The scaled integer is copied as it is, so no precision is lost through a double.
        Mut(col, r).i = v.AsCurrency().Scaled;
        col.nulls[r] = 0;
        return;
      }
      if (vt == TVarType::varInteger || vt == TVarType::varInt64) {
        // Whole numbers are brought to the currency scale: 7 becomes 70000.
        Mut(col, r).i = v.AsInt64() * 10000;
        col.nulls[r] = 0;
        return;
      }
      if (vt == TVarType::varString) {
        String s = v.AsString();
        if (Trim(s).empty()) return SetNull(c, r);
        double d;
        NumberOrRaise(s, d, "floating point value");
        return SetFloat(c, r, d);
      }
      return SetFloat(c, r, v.AsFloat());
    case CellKind::Float:
      if (vt == TVarType::varString) {
        String s = v.AsString();
        if (Trim(s).empty()) return SetNull(c, r);
        if (IsDateType(col.type)) {
          TDateTime d;
          if (!ParseDate(s, d)) throw EConvertError("'" + EchoText(s) + "' is not a valid date");
          return SetFloat(c, r, d.Value);
        }
        double d;
        NumberOrRaise(s, d, "floating point value");
        return SetFloat(c, r, d);
      }
      if (vt == TVarType::varDate) return SetFloat(c, r, v.AsDateTime().Value);
      if (vt == TVarType::varCurrency) return SetFloat(c, r, v.AsCurrency().ToDouble());
      if (vt == TVarType::varInteger || vt == TVarType::varInt64)
        return SetFloat(c, r, static_cast<double>(v.AsInt64()));
      if (vt == TVarType::varBoolean) return SetFloat(c, r, v.AsBoolean() ? 1 : 0);
      return SetFloat(c, r, v.AsFloat());
  }
}

Variant RowStore::GetVariant(int c, uint32_t r) const {
  const Column& col = FCols[static_cast<size_t>(c)];
  // The null test must come before the cell is read, because a column that is not dense has no
  // cell for the row.
  if (col.nulls[r]) return Null;
  const Cell& cell = col.cells[r];
  switch (col.kind) {
    case CellKind::Int:
      if (col.type == ftBoolean) return Variant(cell.i != 0);
      // Only ftLargeint yields a 64-bit variant; the other integer types yield an int.
      if (col.type == ftLargeint) return Variant(cell.i);
      return Variant(static_cast<int>(cell.i));
    case CellKind::Currency: {
      Currency cur;
      cur.Scaled = cell.i;
      return Variant(cur);
    }
    case CellKind::Float:
      if (IsDateType(col.type)) return Variant(TDateTime(cell.d));
      return Variant(cell.d);
    case CellKind::Text:
      return Variant(String(Text(c, r)));
  }
  return Null;
}

void RowStore::CopyCell(int c, uint32_t r, const RowStore& src, int sc, uint32_t sr) {
  const Column& from = src.FCols[static_cast<size_t>(sc)];
  Column& to = FCols[static_cast<size_t>(c)];
  if (from.nulls[sr]) return SetNull(c, r);
  // Cells of the same kind can be copied without conversion, except between different integer
  // types: a 5 from ftInteger must become 1 in ftBoolean, which SetVariant takes care of.
  if (from.type == to.type || (from.kind == to.kind && to.kind != CellKind::Int)) {
    // A text cell is an offset into its own store's arena, so the text itself is copied, and cut
    // again to the target column's size.
    if (to.kind == CellKind::Text) return SetText(c, r, src.Text(sc, sr));
    Mut(to, r) = src.At(sc, sr);
    to.nulls[r] = 0;
    return;
  }
  SetVariant(c, r, src.GetVariant(sc, sr));
}

template <class T>
static int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Nulls come before all values and equal each other. A descending part flips the final sign, which
// also puts nulls last. RowComparator and EncodePart must keep this same order, or sorted rows
// would disagree with key searches.
int RowStore::CompareCell(const KeyPart& p, uint32_t a, uint32_t b) const {
  const Column& col = FCols[static_cast<size_t>(p.col)];
  bool na = col.nulls[a] != 0, nb = col.nulls[b] != 0;
  int s;
  if (na || nb) {
    s = na == nb ? 0 : (na ? -1 : 1);
  } else {
    switch (col.kind) {
      case CellKind::Int:
      case CellKind::Currency:
        s = Sign(col.cells[a].i, col.cells[b].i);
        break;
      case CellKind::Float:
        s = Sign(col.cells[a].d, col.cells[b].d);
        break;
      default: {
        std::string_view x = Text(p.col, a), y = Text(p.col, b);
        if (p.noCase) {
          s = FoldCase(String(x)).compare(FoldCase(String(y)));
        } else {
          s = x.compare(y);
        }
        s = s < 0 ? -1 : (s > 0 ? 1 : 0);
      }
    }
  }
  return p.desc ? -s : s;
}

// The first part that differs decides; 0 means the rows tie on the whole key, not that they are
// the same row.
int RowStore::CompareRows(const std::vector<KeyPart>& key, uint32_t a, uint32_t b) const {
  for (const KeyPart& p : key) {
    int s = CompareCell(p, a, b);
    if (s != 0) return s;
  }
  return 0;
}

// Converts a search value once into the column's own form, so that CompareCellKey need not convert
// it for each row. `valid` turns false when the text cannot be read as the column's type; the key
// then holds no usable value.
KeyValue RowStore::MakeKey(int c, const Variant& v) const {
  KeyValue k;
  if (v.IsNull() || v.IsEmpty()) {
    k.null = true;
    return k;
  }
  const Column& col = FCols[static_cast<size_t>(c)];
  TVarType vt = v.VarType();
  double d = 0;
  switch (col.kind) {
    case CellKind::Text:
      if (vt == TVarType::varDouble) {
        k.text = FloatToStr(v.AsFloat());
      } else if (vt == TVarType::varDate) {
        TDateTime dt = v.AsDateTime();
        k.text = Frac(dt) == 0 ? DateToStr(dt) : DateTimeToStr(dt);
      } else {
        k.text = v.AsString();
      }
      return k;
    case CellKind::Int:
      if (vt == TVarType::varInteger || vt == TVarType::varInt64 || vt == TVarType::varBoolean) {
        k.c.i = vt == TVarType::varBoolean ? v.AsBoolean() : v.AsInt64();
        return k;
      }
      if (vt == TVarType::varString) {
        String s = Trim(v.AsString());
        int64_t i;
        // Tried before ParseNumber so that large integers stay exact instead of passing through a
        // double.
        auto [p, ec] = std::from_chars(s.data() + (!s.empty() && s[0] == '+'), s.data() + s.size(), i);
        if (!s.empty() && ec == std::errc() && p == s.data() + s.size()) {
          k.c.i = i;
          return k;
        }
        if (!ParseNumber(s, d)) {
          k.valid = false;
          return k;
        }
      } else if (vt == TVarType::varCurrency) {
        d = v.AsCurrency().ToDouble();
      } else if (vt == TVarType::varDate) {
        d = v.AsDateTime().Value;
      } else {
        d = v.AsFloat();
      }
      // A whole value such as 12.0 becomes the integer 12. A value such as 12.5 stays a double, so
      // it falls between 12 and 13 instead of matching either. The bound of 9e18 lies inside the
      // int64 range, which keeps the cast defined.
      if (d == std::trunc(d) && std::fabs(d) < 9e18) {
        k.c.i = static_cast<int64_t>(d);
      } else {
        k.asFloat = true;
        k.c.d = d;
      }
      return k;
    case CellKind::Currency:
      if (vt == TVarType::varCurrency) {
        k.c.i = v.AsCurrency().Scaled;
        return k;
      }
      if (vt == TVarType::varString) {
        if (!ParseNumber(v.AsString(), d)) {
          k.valid = false;
          return k;
        }
      } else {
        d = v.AsFloat();
      }
      // Text such as "nan" parses as a number but has no place in the order, and it would slip
      // past the range test below because comparisons with it are false.
      if (std::isnan(d)) {
        k.valid = false;
        return k;
      }
      // A key past the range still orders against every amount: it sits at the end it points to.
      if (std::fabs(d) >= 922337203685477.0)
        k.c.i = d < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
      else
        k.c.i = Currency::FromDouble(d).Scaled;
      return k;
    case CellKind::Float:
      if (vt == TVarType::varString) {
        String s = v.AsString();
        TDateTime dt;
        // In a date column, text that is no date may still be a plain number, which is compared
        // with the stored date value directly. SetVariant is stricter and raises an error for such
        // text.
        if (IsDateType(col.type) && ParseDate(s, dt)) {
          k.c.d = dt.Value;
        } else if (ParseNumber(s, d)) {
          k.c.d = d;
        } else {
          k.valid = false;
        }
        return k;
      }
      if (vt == TVarType::varDate) {
        k.c.d = v.AsDateTime().Value;
      } else if (vt == TVarType::varCurrency) {
        k.c.d = v.AsCurrency().ToDouble();
      } else if (vt == TVarType::varInteger || vt == TVarType::varInt64) {
        k.c.d = static_cast<double>(v.AsInt64());
      } else if (vt == TVarType::varBoolean) {
        k.c.d = v.AsBoolean() ? 1 : 0;
      } else {
        k.c.d = v.AsFloat();
      }
      return k;
  }
  return k;
}

// The sign tells where the row stands relative to the key: negative means before it in index
// order, with descending already applied. The key must have been made for the same column.
int RowStore::CompareCellKey(const KeyPart& p, const KeyValue& k, uint32_t r) const {
  const Column& col = FCols[static_cast<size_t>(p.col)];
  bool nr = col.nulls[r] != 0;
  int s;
  if (nr || k.null) {
    s = nr == k.null ? 0 : (nr ? -1 : 1);
  } else {
    const Cell& cell = col.cells[r];
    switch (col.kind) {
      case CellKind::Int:
        // With a fractional key the cell is widened to double; otherwise both sides stay exact
        // integers.
        s = k.asFloat ? Sign(static_cast<double>(cell.i), k.c.d) : Sign(cell.i, k.c.i);
        break;
      case CellKind::Currency:
        s = Sign(cell.i, k.c.i);
        break;
      case CellKind::Float:
        s = Sign(cell.d, k.c.d);
        break;
      default: {
        std::string_view x = Text(p.col, r);
        int t = p.noCase ? FoldCase(String(x)).compare(FoldCase(k.text)) : x.compare(k.text);
        s = t < 0 ? -1 : (t > 0 ? 1 : 0);
      }
    }
  }
  return p.desc ? -s : s;
}

int RowStore::CompareKey(const std::vector<KeyPart>& key, const std::vector<KeyValue>& values, uint32_t r) const {
  // Fewer values than key parts gives a prefix search: one value against a three-part key returns
  // 0 for every row that matches the first part. With no values, every row matches.
  size_t n = std::min(key.size(), values.size());
  for (size_t i = 0; i < n; ++i) {
    int s = CompareCellKey(key[i], values[i], r);
    if (s != 0) return s;
  }
  return 0;
}

namespace {

// The comparison of two rows on a key, with the column lookups done once per sort.
class RowComparator {
 public:
  // Parts before `from` are left out because the caller has already decided them. The object keeps
  // pointers to the store's columns, so the columns must stay in place while it is used.
  RowComparator(const RowStore& st, const std::vector<KeyPart>& key, size_t from) {
    for (size_t i = from; i < key.size(); ++i) FParts.push_back(Part{&st.Col(key[i].col), key[i].desc, key[i].noCase});
  }
  int operator()(uint32_t a, uint32_t b) const {
    for (const Part& p : FParts) {
      int s = p.Compare(a, b);
      if (s != 0) return s;
    }
    return 0;
  }

 private:
  struct Part {
    const Column* col;
    bool desc;
    bool noCase;
    int Compare(uint32_t a, uint32_t b) const {
      bool na = col->nulls[a] != 0, nb = col->nulls[b] != 0;
      int s;
      if (na || nb) {
        s = na == nb ? 0 : (na ? -1 : 1);
      } else {
        const Cell& x = col->cells[a];
        const Cell& y = col->cells[b];
        switch (col->kind) {
          case CellKind::Int:
          case CellKind::Currency:
            s = Sign(x.i, y.i);
            break;
          case CellKind::Float:
            s = Sign(x.d, y.d);
            break;
          default: {
            std::string_view u(col->arena.data() + x.s.off, x.s.len), v(col->arena.data() + y.s.off, y.s.len);
            int t = noCase ? FoldCase(String(u)).compare(FoldCase(String(v))) : u.compare(v);
            s = t < 0 ? -1 : (t > 0 ? 1 : 0);
          }
        }
      }
      return desc ? -s : s;
    }
  };
  std::vector<Part> FParts;
};

// A key part as an unsigned number in the same order (texts: their first 8 bytes), beside its null rank.
uint64_t EncodePart(const Column& col, uint32_t r, bool desc, uint64_t& rank) {
  // The rank is compared before the number, so a null cannot be confused with a value that encodes
  // to 0. Ascending nulls get rank 0 and values 1; descending swaps them.
  if (col.nulls[r]) {
    rank = desc ? 1 : 0;
    return 0;
  }
  rank = desc ? 0 : 1;
  const Cell& c = col.cells[r];
  uint64_t k = 0;
  switch (col.kind) {
    case CellKind::Int:
    case CellKind::Currency:
      // Flipping the sign bit makes signed order match unsigned order: -1 becomes
      // 0x7FFFFFFFFFFFFFFF, just below 0 at 0x8000000000000000.
      k = static_cast<uint64_t>(c.i) ^ (uint64_t{1} << 63);
      break;
    case CellKind::Float: {
      // Negative zero has different bits from zero but must compare equal to it, so both are
      // encoded as 0.0.
      double d = c.d == 0 ? 0.0 : c.d;
      uint64_t bits = std::bit_cast<uint64_t>(d);
      // A negative double has larger bits the further it is from zero, so all its bits are
      // inverted; a positive one gets the top bit and lands above every negative.
      k = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
      break;
    }
    case CellKind::Text: {
      unsigned char buf[8] = {0};
      std::memcpy(buf, col.arena.data() + c.s.off, std::min<size_t>(8, c.s.len));
      // The first byte becomes the most significant, so numeric order follows byte order. Missing
      // bytes count as zero: "ab" gives 0x6162000000000000 and sorts before "abc".
      for (unsigned char b : buf) k = (k << 8) | b;
      break;
    }
  }
  // Inverting all bits reverses the order for a descending part.
  return desc ? ~k : k;
}

// Sorts entries holding the first P parts encoded, so that most comparisons stay in one contiguous array.
// `exact`: the encoded parts decide alone; otherwise ties are compared in full. The rows come in ascending
// order, so the row number as the last criterion makes the in-place sort stable.
template <int P>
void SortEncoded(const RowStore& store, const std::vector<KeyPart>& key, std::vector<uint32_t>& rows, bool exact) {
  // Numbers, row and ranks lie side by side, so a comparison decided by the encoded parts does not
  // have to touch the columns. P must not exceed the number of key parts.
  struct Entry {
    uint64_t k[P];
    uint32_t row;
    uint8_t rank[P];
  };
  std::vector<Entry> entries(rows.size());
  const Column* cols[P];
  for (int p = 0; p < P; ++p) cols[p] = &store.Col(key[static_cast<size_t>(p)].col);
  for (size_t i = 0; i < rows.size(); ++i) {
    Entry& e = entries[i];
    e.row = rows[i];
    for (int p = 0; p < P; ++p) {
      uint64_t rank;
      e.k[p] = EncodePart(*cols[p], e.row, key[static_cast<size_t>(p)].desc, rank);
      e.rank[p] = static_cast<uint8_t>(rank);
    }
  }
  // If the encoding is exact, the comparison resumes after the P encoded parts. If a text was
  // shortened, it starts again at part 0, because equal first 8 bytes do not prove equal texts.
  RowComparator rest(store, key, exact ? P : 0);
  bool hasRest = !exact || key.size() > static_cast<size_t>(P);
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    for (int p = 0; p < P; ++p) {
      if (a.rank[p] != b.rank[p]) return a.rank[p] < b.rank[p];
      if (a.k[p] != b.k[p]) return a.k[p] < b.k[p];
    }
    if (hasRest) {
      int s = rest(a.row, b.row);
      if (s != 0) return s < 0;
    }
    return a.row < b.row;
  });
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = entries[i].row;
}

}  // namespace

// Rows that tie on the key keep their incoming order on every path. An empty key leaves the order
// as it was.
void SortRows(const RowStore& store, const std::vector<KeyPart>& key, std::vector<uint32_t>& rows) {
  if (key.empty() || rows.size() < 2) return;
  // SortEncoded breaks ties by row number, which keeps the incoming order only if that order is
  // ascending. Any other input takes the stable sort.
  if (!std::is_sorted(rows.begin(), rows.end())) {
    RowComparator cmp(store, key, 0);
    std::stable_sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) { return cmp(a, b) < 0; });
    return;
  }
  // Encode the leading parts up to the first text that may not fit in 8 bytes (included, inexact).
  int parts = 0;
  bool exact = true;
  while (parts < 3 && parts < static_cast<int>(key.size()) && exact) {
    const KeyPart& kp = key[static_cast<size_t>(parts)];
    // The encoding uses raw bytes and cannot ignore case, so it stops before such a part. The
    // parts already encoded remain exact, and the comparator handles the rest.
    if (kp.noCase) break;
    const Column& col = store.Col(kp.col);
    if (col.kind == CellKind::Text)
      for (uint32_t r : rows)
        if (!col.nulls[r] && col.cells[r].s.len > 8) {
          exact = false;
          break;
        }
    // An inexact text still counts, since its first 8 bytes settle many comparisons. For a key of
    // an integer, a long text and a date, this gives two parts with exact false.
    ++parts;
  }
  switch (parts) {
    // Reached when the first key part ignores case, leaving nothing to encode.
    case 0: {
      RowComparator cmp(store, key, 0);
      std::stable_sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) { return cmp(a, b) < 0; });
      return;
    }
    case 1:
      return SortEncoded<1>(store, key, rows, exact);
    case 2:
      return SortEncoded<2>(store, key, rows, exact);
    default:
      return SortEncoded<3>(store, key, rows, exact);
  }
}

}  // namespace hostdata
