// Variant: the dynamically typed value that travels between reports, cursors, SQL parameters and
// modules (Null, numbers, dates, text, object references and arrays).
#pragma once

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "host/rtl/System.h"

enum class TVarType {
  varEmpty,
  varNull,
  varBoolean,
  varInteger,
  varInt64,
  varDouble,
  varCurrency,
  varDate,
  varString,
  varObject,
  varArray
};

class FISHOST_API Variant {
 public:
  Variant() = default;  // Unassigned
  Variant(bool v);
  Variant(int v);
  Variant(int64_t v);
  // Other integer types (unsigned, long long, size_t...) would be ambiguous between the above.
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int> && !std::is_same_v<T, int64_t>)
      Variant(T v)
      : Variant(static_cast<int64_t>(v)) {}
  Variant(double v);
  Variant(TDateTime v);
  Variant(Currency v);
  Variant(const char* v);
  Variant(const String& v);
  Variant(String&& v);
  Variant(TObject* v);
  // A value of the given kind with no content (Null, Unassigned); constant-initialized, so the
  // Null and Unassigned globals are usable while other globals are being built.
  constexpr explicit Variant(TVarType kindOnly) noexcept : FType(kindOnly) {}
  static Variant MakeNull();
  static Variant MakeArray(std::vector<Variant> items);

  TVarType VarType() const { return FType; }
  bool IsNull() const { return FType == TVarType::varNull; }
  bool IsEmpty() const { return FType == TVarType::varEmpty; }
  bool IsArray() const { return FType == TVarType::varArray; }
  bool IsNumeric() const;  // integer, int64, double, currency

  // Conversions raise EVariantError for Null/Unassigned to numbers and dates, and EConvertError for
  // text that is not a number or date. Text uses the pt-BR decimal comma.
  String AsString() const;  // Null -> ""
  int AsInteger() const;
  int64_t AsInt64() const;
  double AsFloat() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;
  Currency AsCurrency() const;
  TObject* AsObject() const;

  // Arrays (VarArrayOf, several fields of PegarValorCampo).
  int ArrayCount() const;
  const Variant& operator[](int i) const;
  const std::vector<Variant>& Items() const;

  // Null equals Null; numbers (and dates) compare by value across kinds; text compares exactly.
  bool operator==(const Variant& o) const;

  // For values set over and over (report fields): the text keeps the room of the one it replaces.
  void AssignText(const String& v);
  void Unassign();  // as `= Variant()`, keeping that room
  // The text held, without a copy; nullptr unless the value is text.
  const String* TextPtr() const { return FType == TVarType::varString ? &FStr : nullptr; }

 private:
  TVarType FType = TVarType::varEmpty;
  union {
    bool b;
    int64_t i;
    double d;
  } FNum{};
  String FStr;
  TObject* FObj = nullptr;
  std::shared_ptr<std::vector<Variant>> FArr;
};

FISHOST_API extern const Variant Null;
FISHOST_API extern const Variant Unassigned;

FISHOST_API Variant VarArrayOf(std::initializer_list<Variant> items);
FISHOST_API Variant VarArrayOf(const std::vector<Variant>& items);
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
inline bool VarIsArray(const Variant& v) { return v.IsArray(); }
FISHOST_API String VarToStr(const Variant& v);
