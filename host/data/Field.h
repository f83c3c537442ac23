// Fields and column definitions of the cursors: TFieldDef/TFieldDefs describe the columns, TField is the
// typed view on one column of a cursor's current row (read, converted, written, displayed).
#pragma once

#include <vector>

#include "host/rtl/SysUtils.h"
#include "host/rtl/Variant.h"

// Delphi ordinals: reports pass these as numbers.
enum TFieldType {
  ftUnknown = 0,
  ftString = 1,
  ftSmallint = 2,
  ftInteger = 3,
  ftWord = 4,
  ftBoolean = 5,
  ftFloat = 6,
  ftCurrency = 7,
  ftBCD = 8,
  ftDate = 9,
  ftTime = 10,
  ftDateTime = 11,
  ftLargeint = 25,
  ftADT = 26  // the parent of dotted columns ("OperacaoImposto" of "OperacaoImposto.BaseCalculo")
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };

class TnClientDataSet;

class FISHOST_API TFieldDef {
 public:
  TFieldDef() = default;
  TFieldDef(String name, TFieldType type, int size, bool required)
      : FName(std::move(name)), FDataType(type), FSize(size), FRequired(required) {}
  const String& Name() const { return FName; }
  void SetName(const String& n) { FName = n; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType t) { FDataType = t; }
  // Characters for strings; the scale for BCD.
  int Size() const { return FSize; }
  void SetSize(int s) { FSize = s; }
  bool Required() const { return FRequired; }
  void SetRequired(bool r) { FRequired = r; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int p) { FPrecision = p; }
  // The code list of a coded field ("1=Entrada\r\n2=Saída"), read by Nutil::PegarDefinicao.
  const String& Definicao() const { return FDefinicao; }
  void SetDefinicao(const String& d) { FDefinicao = d; }

 private:
  String FName;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  bool FRequired = false;
  int FPrecision = 0;
  String FDefinicao;
};

class FISHOST_API TFieldDefs {
 public:
  void Add(const String& name, TFieldType type, int size = 0, bool required = false);
  void Add(const TFieldDef& def) { FItems.push_back(def); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TFieldDef& Items(int i) const;
  TFieldDef& Items(int i);
  const TFieldDef& operator[](int i) const { return Items(i); }
  // Case-insensitive; -1 when absent.
  int IndexOf(const String& name) const;
  void Assign(const TFieldDefs& source) { FItems = source.FItems; }
  bool SameShape(const TFieldDefs& other) const;  // same names (ignoring case) and types, in order

 private:
  std::vector<TFieldDef> FItems;
};

class FISHOST_API TField : public TObject {
 public:
  TField(TnClientDataSet* dataSet, int column, const TFieldDef& def);

  const String& FieldName() const { return FFieldName; }
  TFieldType DataType() const { return FDataType; }
  int Size() const { return FSize; }
  int Index() const { return FColumn; }
  int Precision() const { return FPrecision; }
  bool Required() const { return FRequired; }
  TnClientDataSet* DataSet() const { return FDataSet; }

  bool IsNull() const;
  String AsString() const;  // date -> DateToStr, float -> FloatToStr, Null -> ""
  int AsInteger() const;    // text converts, float truncates, Null -> 0
  int64_t AsLargeInt() const;
  double AsFloat() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  Variant AsVariant() const;  // Null when null
  Variant Value() const { return AsVariant(); }

  // Writing needs the cursor in edit or insert state (or EditKey state, which fills the search key).
  void SetAsString(const String& v);
  void SetAsInteger(int v);
  void SetAsLargeInt(int64_t v);
  void SetAsFloat(double v);
  void SetAsCurrency(Currency v);
  void SetAsDateTime(TDateTime v);
  void SetAsBoolean(bool v);
  void SetAsVariant(const Variant& v);
  void SetValue(const Variant& v) { SetAsVariant(v); }
  void Clear();

  String DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const String& s) { FDisplayLabel = s; }
  String DisplayName() const { return DisplayLabel(); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : (FSize > 0 ? FSize : 10); }
  void SetDisplayWidth(int w) { FDisplayWidth = w; }
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& f) { FDisplayFormat = f; }
  const String& EditFormat() const { return FEditFormat; }
  void SetEditFormat(const String& f) { FEditFormat = f; }
  // The text shown to users: DisplayFormat applied to numbers and dates; Null -> "".
  String GetDisplayText() const;
  String DisplayText() const { return GetDisplayText(); }
  String Text() const { return AsString(); }

  // The code list of a coded field (its TFieldDef's Definicao).
  String Definicao() const;

  // A field whose column no longer exists (the cursor changed shape) reads as Null.
  bool Detached() const { return FColumn < 0; }

 private:
  friend class TnClientDataSet;
  void CopyDisplayFrom(const TField& other);
  long long ActiveRow() const;
  void CheckWritable() const;

  TnClientDataSet* FDataSet;
  int FColumn;
  String FFieldName;
  TFieldType FDataType;
  int FSize;
  int FPrecision;
  bool FRequired;
  String FDisplayLabel;
  bool FVisible = true;
  int FDisplayWidth = 0;
  String FDisplayFormat;
  String FEditFormat;
};

// The typed field classes, so that reports can test and cast fields by kind.
class FISHOST_API TStringField : public TField {
 public:
  using TField::TField;
};
class FISHOST_API TNumericField : public TField {
 public:
  using TField::TField;
};
class FISHOST_API TIntegerField : public TNumericField {
 public:
  using TNumericField::TNumericField;
};
class FISHOST_API TSmallintField : public TIntegerField {
 public:
  using TIntegerField::TIntegerField;
};
class FISHOST_API TWordField : public TIntegerField {
 public:
  using TIntegerField::TIntegerField;
};
class FISHOST_API TLargeintField : public TNumericField {
 public:
  using TNumericField::TNumericField;
};
class FISHOST_API TFloatField : public TNumericField {
 public:
  using TNumericField::TNumericField;
};
class FISHOST_API TCurrencyField : public TFloatField {
 public:
  using TFloatField::TFloatField;
};
class FISHOST_API TBCDField : public TNumericField {
 public:
  using TNumericField::TNumericField;
};
class FISHOST_API TBooleanField : public TField {
 public:
  using TField::TField;
};
class FISHOST_API TDateTimeField : public TField {
 public:
  using TField::TField;
};
// The virtual parent of dotted columns: FieldByName("OperacaoImposto") on a cursor with the columns
// "OperacaoImposto.BaseCalculo" and "OperacaoImposto.ValorImposto". It has no value of its own.
class FISHOST_API TADTField : public TField {
 public:
  TADTField(TnClientDataSet* dataSet, const String& name, std::vector<TField*> children);
  int FieldCount() const { return static_cast<int>(FChildren.size()); }
  TField* Fields(int i) const;
  // By the child's own name ("BaseCalculo") or its full name; EDatabaseError when absent.
  TField* FieldByName(const String& name) const;

 private:
  std::vector<TField*> FChildren;
};

class FISHOST_API TDateField : public TDateTimeField {
 public:
  using TDateTimeField::TDateTimeField;
};
class FISHOST_API TTimeField : public TDateTimeField {
 public:
  using TDateTimeField::TDateTimeField;
};

// A field's value in the given column type (a date without its time); Null for a null or missing field.
FISHOST_API Variant FieldValueAs(const TField* src, TFieldType type);
