// Field definitions and the typed reads and writes of a field on its cursor's current row.
#include "host/data/Field.h"

#include <cmath>

#include "host/data/ClientDataSet.h"
#include "host/data/RowStore.h"
#include "host/rtl/DateUtils.h"

using hostdata::CellKind;
using hostdata::KindOf;

// Converts the stored cell under a cursor's current row to strings, numbers, dates and booleans,
// and writes such values back. A field holds no value itself: it goes through its cursor to the
// row store, or to the search key buffer while the cursor is in dsSetKey state. Typed reads answer
// empty, zero or false for a missing row or a null cell and otherwise convert by the storage kind
// of the column. Writes must pass CheckWritable, so the cursor has to be in edit, insert or key
// state first. A negative column marks a field without a column, which reads as null and refuses
// writes.
void TFieldDefs::Add(const String& name, TFieldType type, int size, bool required) {
  FItems.emplace_back(name, type, size, required);
}

const TFieldDef& TFieldDefs::Items(int i) const {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return FItems[static_cast<size_t>(i)];
}

// The reference points into the FItems vector, so do not keep it across an Add or Clear, which can
// move or destroy the definitions.
TFieldDef& TFieldDefs::Items(int i) {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return FItems[static_cast<size_t>(i)];
}

// Scans from the front, so with duplicate names the first definition wins.
int TFieldDefs::IndexOf(const String& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameName(FItems[i].Name(), name)) return static_cast<int>(i);
  return -1;
}

bool TFieldDefs::SameShape(const TFieldDefs& other) const {
  // Equal counts are needed before the loop, because it indexes other.FItems with this list's
  // positions.
  if (other.Count() != Count()) return false;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TFieldDef& a = FItems[i];
    const TFieldDef& b = other.FItems[i];
    // Size counts as part of the shape too; precision, the required flag and the code list may
    // differ.
    if (!SameName(a.Name(), b.Name()) || a.DataType() != b.DataType() || a.Size() != b.Size()) return false;
  }
  return true;
}

// Takes copies from the definition, so later changes to it do not reach the field. The code list
// is not copied: Definicao looks it up in the store.
TField::TField(TnClientDataSet* dataSet, int column, const TFieldDef& def)
    : FDataSet(dataSet),
      FColumn(column),
      FFieldName(def.Name()),
      FDataType(def.DataType()),
      FSize(def.Size()),
      FPrecision(def.Precision()),
      FRequired(def.Required()) {}

// Copies the raw label, so an empty one stays empty and DisplayLabel falls back to this field's
// own name.
void TField::CopyDisplayFrom(const TField& other) {
  FDisplayLabel = other.FDisplayLabel;
  FVisible = other.FVisible;
  FDisplayWidth = other.FDisplayWidth;
  FDisplayFormat = other.FDisplayFormat;
  FEditFormat = other.FEditFormat;
}

// The column test comes first, so a detached field gives -1 without asking the cursor, and the
// callers take any negative row as null.
long long TField::ActiveRow() const {
  if (FColumn < 0) return -1;
  return FDataSet->ActiveRow();
}

namespace {
bool IsDate(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }

String DateText(TFieldType t, double d) {
  if (t == ftDate) return DateToStr(d);
  if (t == ftTime) return FormatDateTime("hh:nn:ss", d);
  // A date-time without a fraction shows no time: 45000.0 prints as a date, 45000.5 as a date with
  // noon.
  return Frac(d) == 0 ? DateToStr(d) : DateTimeToStr(d);
}
}  // namespace

bool TField::IsNull() const {
  // The column test also protects the index: -1 cast to size_t would land far outside the key
  // buffer.
  if (FColumn >= 0 && FDataSet->FState == dsSetKey) {
    const Variant& v = FDataSet->FKeyBuffer[static_cast<size_t>(FColumn)];
    return v.IsNull() || v.IsEmpty();
  }
  long long r = ActiveRow();
  return r < 0 || FDataSet->FStore->IsNull(FColumn, static_cast<uint32_t>(r));
}

Variant TField::AsVariant() const {
  if (FColumn >= 0 && FDataSet->FState == dsSetKey) {
    const Variant& v = FDataSet->FKeyBuffer[static_cast<size_t>(FColumn)];
    // Turns an unset key part into Null, so the typed reads below need to test for IsNull alone.
    return v.IsEmpty() ? Null : v;
  }
  long long r = ActiveRow();
  if (r < 0) return Null;
  return FDataSet->FStore->GetVariant(FColumn, static_cast<uint32_t>(r));
}

String TField::AsString() const {
  if (FColumn >= 0 && FDataSet->FState == dsSetKey) return AsVariant().AsString();
  long long r = ActiveRow();
  if (r < 0) return String();
  const hostdata::RowStore& st = *FDataSet->FStore;
  uint32_t row = static_cast<uint32_t>(r);
  if (st.IsNull(FColumn, row)) return String();
  const hostdata::Cell& c = st.At(FColumn, row);
  switch (st.Col(FColumn).kind) {
    case CellKind::Int:
      // Booleans share the Int storage kind with the integers, so the field type has to tell them
      // apart.
      if (FDataType == ftBoolean) return c.i ? "True" : "False";
      return IntToStr(c.i);
    case CellKind::Currency:
      // Currency cells hold ten-thousandths: a stored 123456 reads as 12.3456.
      return FloatToStr(static_cast<double>(c.i) / 10000.0);
    case CellKind::Float:
      return IsDate(FDataType) ? DateText(FDataType, c.d) : FloatToStr(c.d);
    case CellKind::Text:
      return String(st.Text(FColumn, row));
  }
  return String();
}

int64_t TField::AsLargeInt() const {
  if (FColumn >= 0 && FDataSet->FState == dsSetKey) {
    Variant v = AsVariant();
    return v.IsNull() ? 0 : v.AsInt64();
  }
  long long r = ActiveRow();
  if (r < 0) return 0;
  const hostdata::RowStore& st = *FDataSet->FStore;
  uint32_t row = static_cast<uint32_t>(r);
  if (st.IsNull(FColumn, row)) return 0;
  const hostdata::Cell& c = st.At(FColumn, row);
  switch (st.Col(FColumn).kind) {
    case CellKind::Int:
      return c.i;
    case CellKind::Currency:
      // Integer division drops the fraction towards zero, so a stored -19999 (-1.9999) gives -1.
      return c.i / 10000;
    case CellKind::Float:
      return Trunc(c.d);
    case CellKind::Text: {
      String s = Trim(String(st.Text(FColumn, row)));
      // Blank text counts as 0 here and in AsFloat, instead of reaching the conversion.
      if (s.empty()) return 0;
      return StrToInt64(s);
    }
  }
  return 0;
}

int TField::AsInteger() const { return static_cast<int>(AsLargeInt()); }

double TField::AsFloat() const {
  if (FColumn >= 0 && FDataSet->FState == dsSetKey) {
    Variant v = AsVariant();
    return v.IsNull() ? 0 : v.AsFloat();
  }
  long long r = ActiveRow();
  if (r < 0) return 0;
  const hostdata::RowStore& st = *FDataSet->FStore;
  uint32_t row = static_cast<uint32_t>(r);
  if (st.IsNull(FColumn, row)) return 0;
  const hostdata::Cell& c = st.At(FColumn, row);
  switch (st.Col(FColumn).kind) {
    case CellKind::Int:
      return static_cast<double>(c.i);
    case CellKind::Currency:
      return static_cast<double>(c.i) / 10000.0;
    case CellKind::Float:
      return c.d;
    case CellKind::Text: {
      String s = String(st.Text(FColumn, row));
      if (Trim(s).empty()) return 0;
      double d;
      if (!hostdata::ParseNumber(s, d))
        throw EConvertError("'" + EchoText(s) + "' is not a valid floating point value");
      return d;
    }
  }
  return 0;
}

Currency TField::AsCurrency() const {
  long long r = ActiveRow();
  // Takes the scaled integer straight from the cell, which avoids a round trip through double. The
  // row test must stay ahead of the store calls, and key state is left out because its value lies
  // in the key buffer. Everything else, nulls included, goes through AsFloat.
  if (r >= 0 && FDataSet->FState != dsSetKey && FDataSet->FStore->Col(FColumn).kind == CellKind::Currency &&
      !FDataSet->FStore->IsNull(FColumn, static_cast<uint32_t>(r))) {
    Currency c;
    c.Scaled = FDataSet->FStore->At(FColumn, static_cast<uint32_t>(r)).i;
    return c;
  }
  return Currency::FromDouble(AsFloat());
}

TDateTime TField::AsDateTime() const {
  if (FColumn >= 0 && FDataSet->FState == dsSetKey) {
    Variant v = AsVariant();
    return v.IsNull() ? TDateTime(0) : v.AsDateTime();
  }
  long long r = ActiveRow();
  if (r < 0) return TDateTime(0);
  const hostdata::RowStore& st = *FDataSet->FStore;
  uint32_t row = static_cast<uint32_t>(r);
  if (st.IsNull(FColumn, row)) return TDateTime(0);
  if (st.Col(FColumn).kind == CellKind::Text) {
    String s(st.Text(FColumn, row));
    TDateTime d;
    if (!hostdata::ParseDate(s, d)) throw EConvertError("'" + EchoText(s) + "' is not a valid date");
    return d;
  }
  // Other kinds are read as a day count, with the time as the fraction.
  return TDateTime(AsFloat());
}

bool TField::AsBoolean() const {
  if (FColumn >= 0 && FDataSet->FState == dsSetKey) {
    Variant v = AsVariant();
    return v.IsNull() ? false : v.AsBoolean();
  }
  long long r = ActiveRow();
  if (r < 0) return false;
  const hostdata::RowStore& st = *FDataSet->FStore;
  uint32_t row = static_cast<uint32_t>(r);
  if (st.IsNull(FColumn, row)) return false;
  if (st.Col(FColumn).kind == CellKind::Text) {
    String s = UpperCase(Trim(String(st.Text(FColumn, row))));
    if (s == "TRUE" || s == "T" || s == "1" || s == "S" || s == "Y") return true;
    // Blank text is false, while text in neither list raises an error.
    if (s == "FALSE" || s == "F" || s == "0" || s == "N" || s.empty()) return false;
    throw EConvertError("'" + EchoText(s) + "' is not a valid boolean value");
  }
  return AsFloat() != 0;
}

// Key state counts as writable because the setters then fill the search key and leave the row
// alone.
void TField::CheckWritable() const {
  if (FColumn < 0) throw EDatabaseError("Field '" + FFieldName + "' not found");
  TDataSetState st = FDataSet->FState;
  if (st != dsEdit && st != dsInsert && st != dsSetKey) throw EDatabaseError("Dataset not in edit or insert mode");
}

void TField::SetAsVariant(const Variant& v) {
  CheckWritable();
  if (FDataSet->FState == dsSetKey) {
    FDataSet->FKeyBuffer[static_cast<size_t>(FColumn)] = v.IsEmpty() ? Null : v;
    return;
  }
  // Writes go to FEditRow, the row being edited, and not to the row ActiveRow reports.
  FDataSet->FStore->SetVariant(FColumn, FDataSet->FEditRow, v);
}

void TField::SetAsString(const String& v) {
  CheckWritable();
  if (FDataSet->FState != dsSetKey && FDataSet->FStore->Col(FColumn).kind == CellKind::Text) {
    FDataSet->FStore->SetText(FColumn, FDataSet->FEditRow, v);
    return;
  }
  SetAsVariant(Variant(v));
}

void TField::SetAsInteger(int v) { SetAsLargeInt(v); }

void TField::SetAsLargeInt(int64_t v) {
  CheckWritable();
  if (FDataSet->FState == dsSetKey) return SetAsVariant(Variant(v));
  hostdata::RowStore& st = *FDataSet->FStore;
  // A plain 5 is not the cell value of a Currency column, which would be 50000, so the value goes
  // in as a variant and not through SetInt.
  if (st.Col(FColumn).kind == CellKind::Currency) return st.SetVariant(FColumn, FDataSet->FEditRow, Variant(v));
  st.SetInt(FColumn, FDataSet->FEditRow, v);
}

void TField::SetAsFloat(double v) {
  CheckWritable();
  if (FDataSet->FState == dsSetKey) return SetAsVariant(Variant(v));
  FDataSet->FStore->SetFloat(FColumn, FDataSet->FEditRow, v);
}

void TField::SetAsCurrency(Currency v) { SetAsVariant(Variant(v)); }

void TField::SetAsDateTime(TDateTime v) {
  CheckWritable();
  // Float columns take the day count directly; text columns and the search key get a date variant.
  if (FDataSet->FState != dsSetKey && FDataSet->FStore->Col(FColumn).kind == CellKind::Float) {
    FDataSet->FStore->SetFloat(FColumn, FDataSet->FEditRow, v.Value);
    return;
  }
  SetAsVariant(Variant(v));
}

void TField::SetAsBoolean(bool v) { SetAsVariant(Variant(v)); }

void TField::Clear() { SetAsVariant(Null); }

String TField::GetDisplayText() const {
  // Null is handled before the format, which would otherwise show it as a zero or as the zero
  // date.
  if (IsNull()) return String();
  if (!FDisplayFormat.empty()) {
    // Dates are tested before numbers so that they get a date format. Text and booleans ignore
    // DisplayFormat and fall through to AsString.
    if (IsDate(FDataType)) return FormatDateTime(FDisplayFormat, AsDateTime());
    CellKind k = KindOf(FDataType);
    if (FDataType != ftBoolean && k != CellKind::Text) return FormatFloat(FDisplayFormat, AsFloat());
  }
  return AsString();
}

String TField::Definicao() const {
  if (FColumn < 0 || !FDataSet->FStore) return String();
  return FDataSet->FStore->Defs()[FColumn].Definicao();
}

// Passes column -1, so the parent reads as null and CheckWritable rejects writes. The children are
// plain pointers that this object does not delete.
TADTField::TADTField(TnClientDataSet* dataSet, const String& name, std::vector<TField*> children)
    : TField(dataSet, -1, TFieldDef(name, ftADT, 0, false)), FChildren(std::move(children)) {}

TField* TADTField::Fields(int i) const {
  if (i < 0 || i >= FieldCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return FChildren[static_cast<size_t>(i)];
}

// Under the parent "OperacaoImposto", both "BaseCalculo" and "OperacaoImposto.BaseCalculo" find
// the same child.
TField* TADTField::FieldByName(const String& name) const {
  for (TField* f : FChildren)
    if (SameName(f->FieldName(), name) || SameName(f->FieldName(), FieldName() + "." + name)) return f;
  throw EDatabaseError("Field '" + FieldName() + "." + name + "' not found");
}

// Conversion follows the target type, through the typed reads, so text that is no number raises
// EConvertError when a float is asked for.
Variant FieldValueAs(const TField* src, TFieldType type) {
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
      // DateOf cuts the time: 45000.75 becomes 45000. The two types below keep the whole value.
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
