// TStringList: lines with optional object references, CRLF text form, name=value access and a stable
// case-insensitive sort.
#include "host/rtl/Classes.h"

#include <algorithm>
#include <numeric>

namespace {

// Keeps a list of strings in FItems with an object reference for each in FObjects, two parallel
// vectors that must stay the same length and order. Methods that add, remove or reorder lines
// therefore change both. Positions are zero-based, and a bad one raises EListError through this
// helper before anything is changed. The text, comma and name=value forms are computed from the
// lines on each call, not stored.
[[noreturn]] void IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

int TStringList::Add(const String& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const String& s, TObject* o) {
  FItems.push_back(s);
  FObjects.push_back(o);
  return Count() - 1;
}

void TStringList::Insert(int index, const String& s) {
  // An index equal to Count() is allowed here and appends; the other index checks reject it.
  if (index < 0 || index > Count()) IndexError(index);
  FItems.insert(FItems.begin() + index, s);
  FObjects.insert(FObjects.begin() + index, nullptr);
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  FItems.erase(FItems.begin() + index);
  // Only the reference is dropped; the object itself is not freed.
  FObjects.erase(FObjects.begin() + index);
}

void TStringList::Clear() {
  FItems.clear();
  FObjects.clear();
}

const String& TStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FItems[static_cast<size_t>(index)];
}

void TStringList::SetStrings(int index, const String& s) {
  if (index < 0 || index >= Count()) IndexError(index);
  FItems[static_cast<size_t>(index)] = s;
}

int TStringList::IndexOf(const String& s) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (AnsiSameText(FItems[i], s)) return static_cast<int>(i);
  return -1;
}

// Sorts positions instead of the strings, so that one order can be applied to both vectors. The
// strings are moved out only after sorting, since the comparison still reads them.
void TStringList::Sort() {
  std::vector<size_t> order(FItems.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return AnsiCompareText(FItems[a], FItems[b]) < 0; });
  std::vector<String> items;
  std::vector<TObject*> objects;
  items.reserve(order.size());
  objects.reserve(order.size());
  for (size_t i : order) {
    items.push_back(std::move(FItems[i]));
    objects.push_back(FObjects[i]);
  }
  FItems = std::move(items);
  FObjects = std::move(objects);
}

String TStringList::Text() const {
  size_t size = 0;
  // The 2 is the room for the CRLF after each line, the last one included.
  for (const String& s : FItems) size += s.size() + 2;
  String out;
  out.reserve(size);
  for (const String& s : FItems) {
    out += s;
    out += sLineBreak;
  }
  return out;
}

// Accepts CRLF, lone CR and lone LF, even mixed. "a\r\nb\n\nc" gives a, b, an empty line and c.
void TStringList::SetText(const String& text) {
  Clear();
  size_t start = 0;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      Add(text.substr(start, i - start));
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // A final line without a break is kept, while a break at the very end adds no empty line, so the
  // output of Text() reads back as the same lines.
  if (start < n) Add(text.substr(start));
}

String TStringList::CommaText() const {
  String out;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i > 0) out += ',';
    const String& s = FItems[i];
    // An empty item is quoted so that a list holding one empty line differs from an empty list.
    // The unsigned cast keeps bytes from 0x80 up from counting as control characters.
    bool quote = s.empty() || s.find_first_of(" ,\"") != String::npos ||
                 std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      // Quotes inside a quoted item are doubled: a"b becomes "a""b".
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

String TStringList::Values(const String& name) const {
  for (const String& s : FItems) {
    // Only the first '=' separates, so "a=b=c" has the name a and the value "b=c". Lines without
    // '=' are skipped.
    size_t eq = s.find('=');
    if (eq != String::npos && AnsiSameText(s.substr(0, eq), name)) return s.substr(eq + 1);
  }
  return String();
}

void TStringList::SetValues(const String& name, const String& value) {
  for (size_t i = 0; i < FItems.size(); ++i) {
    size_t eq = FItems[i].find('=');
    if (eq != String::npos && AnsiSameText(FItems[i].substr(0, eq), name)) {
      // An empty value removes the line, as Delphi does.
      if (value.empty())
        Delete(static_cast<int>(i));
      else
        FItems[i] = name + "=" + value;
      // Only the first match is changed, and leaving at once means the loop never goes on over a
      // list that Delete has shortened. A replaced line keeps its object and takes the caller's
      // spelling of the name.
      return;
    }
  }
  if (!value.empty()) Add(name + "=" + value);
}

String TStringList::Names(int index) const {
  // Strings does the range check, so a bad index raises, while a line without '=' just gives an
  // empty name.
  const String& s = Strings(index);
  size_t eq = s.find('=');
  return eq == String::npos ? String() : s.substr(0, eq);
}

TObject* TStringList::Objects(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FObjects[static_cast<size_t>(index)];
}
