// Variant conversions: numbers read and write text with the pt-BR decimal comma, Null and Unassigned
// refuse to become numbers or dates, and arrays share their items on copy (they are never mutated).
#include "host/rtl/Variant.h"

#include <cmath>

#include "host/rtl/SysUtils.h"

// Null and Unassigned must exist before any other global is built. Where the compiler can evaluate
// std::string's constructor at compile time they are constant-initialised; clang (up to 14 at least, with
// libstdc++ 12) cannot, so there they are the library's first dynamic initialisers instead.
#if defined(__clang__)
#define FIS_EARLY_GLOBAL __attribute__((init_priority(101)))
#else
#define FIS_EARLY_GLOBAL constinit
#endif
// A Variant carries a type tag and, depending on it, a number slot, a text, an object pointer or a
// shared array. Constructors set the tag with its field, and the As methods switch on the tag to
// convert or throw. AsInteger builds on AsInt64, while AsFloat serves the other numeric
// conversions and mixed comparisons. Null and Unassigned read as empty text or a nil object, but
// throw when asked for a number, Boolean or date.
FIS_EARLY_GLOBAL const Variant Null(TVarType::varNull);
FIS_EARLY_GLOBAL const Variant Unassigned(TVarType::varEmpty);
#undef FIS_EARLY_GLOBAL

namespace {

const char* KindName(TVarType t) {
  switch (t) {
    case TVarType::varEmpty:
      return "Empty";
    case TVarType::varNull:
      return "Null";
    case TVarType::varBoolean:
      return "Boolean";
    case TVarType::varInteger:
      return "Integer";
    case TVarType::varInt64:
      return "Int64";
    case TVarType::varDouble:
      return "Double";
    case TVarType::varCurrency:
      return "Currency";
    case TVarType::varDate:
      return "Date";
    case TVarType::varString:
      return "String";
    case TVarType::varObject:
      return "Object";
    case TVarType::varArray:
      return "Array";
  }
  // Reached only by a tag outside the cases above.
  return "Unknown";
}

// Reports a kind or range that does not convert, whereas unreadable text raises EConvertError in
// the methods below. AsInteger on Null says "(Null) into type (Int64)", because AsInt64 is what
// fails.
[[noreturn]] void CannotConvert(TVarType from, const char* to) {
  throw EVariantError(String("Could not convert variant of type (") + KindName(from) + ") into type (" + to + ")");
}

int64_t ToInt64Checked(double v, TVarType from, const char* to) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
  // bounds lie just inside the 64-bit limits of about 9.223e18, which leaves Round a value that
  // fits.
  if (!(v > -9.2e18 && v < 9.2e18)) CannotConvert(from, to);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return Round(v);
}

}  // namespace

Variant::Variant(bool v) : FType(TVarType::varBoolean) { FNum.b = v; }
Variant::Variant(int v) : FType(TVarType::varInteger) { FNum.i = v; }
Variant::Variant(int64_t v) : FType(TVarType::varInt64) { FNum.i = v; }
Variant::Variant(double v) : FType(TVarType::varDouble) { FNum.d = v; }
Variant::Variant(TDateTime v) : FType(TVarType::varDate) { FNum.d = v.Value; }
// Keeps the scaled integer, so 1.5 is stored as 15000, and a reader of FNum.i has to check the tag
// to know the unit.
Variant::Variant(Currency v) : FType(TVarType::varCurrency) { FNum.i = v.Scaled; }
// A null pointer becomes empty text, since building a std::string from null is undefined.
Variant::Variant(const char* v) : FType(TVarType::varString), FStr(v ? v : "") {}
Variant::Variant(const String& v) : FType(TVarType::varString), FStr(v) {}
Variant::Variant(String&& v) : FType(TVarType::varString), FStr(std::move(v)) {}
Variant::Variant(TObject* v) : FType(TVarType::varObject), FObj(v) {}

// The text is copied before FArr is released, so a v that refers into this variant's own array is
// still alive when it is read.
void Variant::AssignText(const String& v) {
  FType = TVarType::varString;
  FNum = {};
  FStr.assign(v);
  FObj = nullptr;
  FArr.reset();
}

// Drops the object pointer without deleting the object, and gives up only this variant's share of
// the array.
void Variant::Unassign() {
  FType = TVarType::varEmpty;
  FNum = {};
  FStr.clear();
  FObj = nullptr;
  FArr.reset();
}

Variant Variant::MakeNull() { return Variant(TVarType::varNull); }

// Sets the tag and FArr together, because ArrayCount, operator[] and Items dereference FArr on the
// strength of the tag alone.
Variant Variant::MakeArray(std::vector<Variant> items) {
  Variant v(TVarType::varArray);
  v.FArr = std::make_shared<std::vector<Variant>>(std::move(items));
  return v;
}

// Booleans and dates do not count as numeric here, although AsFloat converts both.
bool Variant::IsNumeric() const {
  return FType == TVarType::varInteger || FType == TVarType::varInt64 || FType == TVarType::varDouble ||
         FType == TVarType::varCurrency;
}

String Variant::AsString() const {
  switch (FType) {
    case TVarType::varEmpty:
    case TVarType::varNull:
      return String();
    case TVarType::varBoolean:
      // AsBoolean reads these same words back.
      return FNum.b ? "True" : "False";
    case TVarType::varInteger:
    case TVarType::varInt64:
      return IntToStr(FNum.i);
    case TVarType::varDouble:
      return FloatToStr(FNum.d);
    case TVarType::varCurrency:
      return CurrToStr(Currency{FNum.i});
    case TVarType::varDate:
      return DateTimeToStr(FNum.d);
    case TVarType::varString:
      return FStr;
    case TVarType::varObject:
    case TVarType::varArray:
      break;
  }
  CannotConvert(FType, "String");
}

int Variant::AsInteger() const {
  int64_t v = AsInt64();
  // The 64-bit value may be valid and still not fit: 3000000000 is above 2147483647 and throws.
  if (v < INT32_MIN || v > INT32_MAX) CannotConvert(FType, "Integer");
  return static_cast<int>(v);
}

int64_t Variant::AsInt64() const {
  switch (FType) {
    case TVarType::varBoolean:
      return FNum.b ? 1 : 0;
    case TVarType::varInteger:
    case TVarType::varInt64:
      return FNum.i;
    case TVarType::varCurrency:
    case TVarType::varDouble:
    case TVarType::varDate:
      // Fractions are rounded rather than cut, so a Currency of 2.5 gives 2 and one of 3.5 gives
      // 4.
      return ToInt64Checked(AsFloat(), FType, "Int64");
    case TVarType::varString: {
      int64_t v = 0;
      // The whole-number reading comes first because it keeps every digit, while a double is exact
      // only up to 2^53. Text such as "12,7" falls through to the decimal reading and gives 13.
      if (TryStrToInt64(FStr, v)) return v;
      double d = 0;
      if (!TryStrToFloat(FStr, d)) throw EConvertError("'" + EchoText(FStr) + "' is not a valid integer value");
      return ToInt64Checked(d, FType, "Int64");
    }
    default:
      CannotConvert(FType, "Int64");
  }
}

// Large 64-bit integers can lose their last digits here, so AsInt64, AsCurrency and operator==
// handle whole numbers before they resort to this method.
double Variant::AsFloat() const {
  switch (FType) {
    case TVarType::varBoolean:
      return FNum.b ? 1 : 0;
    case TVarType::varInteger:
    case TVarType::varInt64:
      return static_cast<double>(FNum.i);
    case TVarType::varCurrency:
      return Currency{FNum.i}.ToDouble();
    case TVarType::varDouble:
    case TVarType::varDate:
      return FNum.d;
    case TVarType::varString:
      return StrToFloat(FStr);
    default:
      CannotConvert(FType, "Double");
  }
}

bool Variant::AsBoolean() const {
  switch (FType) {
    case TVarType::varBoolean:
      return FNum.b;
    case TVarType::varInteger:
    case TVarType::varInt64:
    case TVarType::varCurrency:
      // For Currency this tests the scaled integer, so even 0.0001, stored as 1, is true.
      return FNum.i != 0;
    case TVarType::varDouble:
    case TVarType::varDate:
      return FNum.d != 0;
    case TVarType::varString: {
      // The words are tried first, ignoring case and outer blanks; after that, text that reads as
      // a number is true unless it is zero.
      if (SameText(Trim(FStr), "True")) return true;
      if (SameText(Trim(FStr), "False")) return false;
      double d = 0;
      if (TryStrToFloat(FStr, d)) return d != 0;
      throw EConvertError("'" + EchoText(FStr) + "' is not a valid boolean value");
    }
    default:
      CannotConvert(FType, "Boolean");
  }
}

TDateTime Variant::AsDateTime() const {
  switch (FType) {
    case TVarType::varInteger:
    case TVarType::varInt64:
    case TVarType::varCurrency:
    case TVarType::varDouble:
    case TVarType::varDate:
      // A number is taken as days since 30/12/1899, with the fraction as time of day.
      return AsFloat();
    case TVarType::varString: {
      TDateTime d;
      // The pt-BR form is tried before the ISO form. Text that is neither may still be a day
      // count: "2,5" gives noon on 01/01/1900.
      if (TryStrToDateTime(FStr, d) || TryISOToDateTime(FStr, d)) return d;
      double v = 0;
      if (TryStrToFloat(FStr, v)) return v;
      throw EConvertError("'" + EchoText(FStr) + "' is not a valid date");
    }
    default:
      CannotConvert(FType, "Date");
  }
}

Currency Variant::AsCurrency() const {
  // Returned as stored, since a detour through double could change an amount with many digits.
  if (FType == TVarType::varCurrency) return Currency{FNum.i};
  if (FType == TVarType::varInteger || FType == TVarType::varInt64) return Currency{FNum.i * 10000};
  // Doubles, text, dates and Booleans take this path and are rounded to four decimals.
  return Currency::FromDouble(AsFloat());
}

// Null and Unassigned count as nil, so a caller must be ready for a null pointer.
TObject* Variant::AsObject() const {
  if (FType == TVarType::varObject) return FObj;
  if (FType == TVarType::varEmpty || FType == TVarType::varNull) return nullptr;
  CannotConvert(FType, "Object");
}

int Variant::ArrayCount() const {
  if (FType != TVarType::varArray) throw EVariantError("Variant is not an array");
  return static_cast<int>(FArr->size());
}

// The reference points into the shared array, so it must not outlive the last variant that holds
// that array.
const Variant& Variant::operator[](int i) const {
  if (FType != TVarType::varArray) throw EVariantError("Variant is not an array");
  if (i < 0 || i >= static_cast<int>(FArr->size())) throw EVariantError("Variant array index out of bounds");
  return (*FArr)[static_cast<size_t>(i)];
}

const std::vector<Variant>& Variant::Items() const {
  // The static empty vector gives the returned reference something lasting to point to, so a loop
  // over a variant that is not an array runs zero times, where ArrayCount would throw.
  static const std::vector<Variant> kNone;
  return FType == TVarType::varArray ? *FArr : kNone;
}

// The order of the tests matters: each one settles some pairs of kinds, and the later ones rely on
// those being gone.
bool Variant::operator==(const Variant& o) const {
  auto numberLike = [](TVarType t) {
    return t == TVarType::varBoolean || t == TVarType::varInteger || t == TVarType::varInt64 ||
           t == TVarType::varDouble || t == TVarType::varCurrency || t == TVarType::varDate;
  };
  // Null equals Null, unlike in SQL, but differs from Unassigned, from 0 and from empty text.
  if (FType == TVarType::varEmpty || FType == TVarType::varNull || o.FType == TVarType::varEmpty ||
      o.FType == TVarType::varNull)
    return FType == o.FType;
  if (FType == TVarType::varString && o.FType == TVarType::varString) return FStr == o.FStr;
  // Objects are equal only when they are the same instance.
  if (FType == TVarType::varObject || o.FType == TVarType::varObject) return FType == o.FType && FObj == o.FObj;
  if (FType == TVarType::varArray || o.FType == TVarType::varArray) {
    if (FType != o.FType) return false;
    // Copies that share one array match by pointer at once; otherwise the items are compared one
    // by one through this same operator.
    return FArr == o.FArr || *FArr == *o.FArr;
  }
  // Compared as integers, because as doubles 9007199254740992 and 9007199254740993 would come out
  // equal.
  if ((FType == TVarType::varInteger || FType == TVarType::varInt64) &&
      (o.FType == TVarType::varInteger || o.FType == TVarType::varInt64))
    return FNum.i == o.FNum.i;
  // Kinds may differ here: True equals 1, and a date equals its day count.
  if (numberLike(FType) && numberLike(o.FType)) return AsFloat() == o.AsFloat();
  // Text against a number: equal when the text reads as that number.
  const Variant& text = FType == TVarType::varString ? *this : o;
  // By now exactly one side is text and the other is a number, Boolean or date.
  const Variant& number = FType == TVarType::varString ? o : *this;
  // A key of 17-19 digits is beyond a double's exact range: against a whole number it compares whole.
  int64_t whole = 0;
  if ((number.FType == TVarType::varInteger || number.FType == TVarType::varInt64) &&
      TryStrToInt64(text.FStr, whole))
    return whole == number.FNum.i;
  double d = 0;
  // Unreadable text makes the two unequal instead of throwing. "1,50" equals 1.5, but the text
  // "True" does not equal a Boolean True, since it is read as a number here.
  return TryStrToFloat(text.FStr, d) && d == number.AsFloat();
}

// Items of an initializer list are const, so they are copied into a vector, which MakeArray then
// takes over by moving.
Variant VarArrayOf(std::initializer_list<Variant> items) { return Variant::MakeArray(std::vector<Variant>(items)); }
Variant VarArrayOf(const std::vector<Variant>& items) { return Variant::MakeArray(items); }

// Null and Unassigned give empty text, while an object or array raises EVariantError.
String VarToStr(const Variant& v) { return v.AsString(); }
