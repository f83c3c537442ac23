// String, number and date conversions with fixed pt-BR settings (decimal ",", thousands ".",
// dates dd/mm/yyyy). Strings are UTF-8 and every position and length counts characters.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "host/rtl/System.h"
#include "host/rtl/Variant.h"

// Fixed locale.
inline constexpr char DecimalSeparator = ',';
inline constexpr char ThousandSeparator = '.';
inline constexpr char DateSeparator = '/';
inline constexpr const char* sLineBreak = "\r\n";

// --- Strings (1-based, counting code points) ---
FISHOST_API int Length(const String& s);
FISHOST_API String Copy(const String& s, int index, int count);
FISHOST_API int Pos(const String& sub, const String& s);  // 0 when absent
FISHOST_API String Trim(const String& s);
FISHOST_API String TrimLeft(const String& s);
FISHOST_API String TrimRight(const String& s);
FISHOST_API String StringOfChar(const String& ch, int count);
FISHOST_API String StringOfChar(char ch, int count);
enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
FISHOST_API String StringReplace(const String& s, const String& oldPattern, const String& newPattern, int flags);
FISHOST_API String UpperCase(const String& s);      // ASCII only
FISHOST_API String LowerCase(const String& s);      // ASCII only
FISHOST_API String AnsiUpperCase(const String& s);  // accented Latin letters too
FISHOST_API String AnsiLowerCase(const String& s);
FISHOST_API int CompareText(const String& a, const String& b);  // ASCII case-insensitive
FISHOST_API bool SameText(const String& a, const String& b);
FISHOST_API int AnsiCompareText(const String& a, const String& b);  // case- and accent-folded
FISHOST_API bool AnsiSameText(const String& a, const String& b);
FISHOST_API bool AnsiMatchText(const String& text, std::initializer_list<String> values);
FISHOST_API bool AnsiContainsText(const String& text, const String& sub);
FISHOST_API String QuotedStr(const String& s);
// A value as a message may quote it: control characters (C0, DEL, C1, line separators, bidirectional
// overrides) and bytes that are not UTF-8 written as escapes ("\n", "\x01", "\u202E"), and a text longer
// than maxChars cut to maxChars characters, the last one "…". Every message that echoes user input uses it.
FISHOST_API String EchoText(const String& s, int maxChars = 60);
// Unicode simple case folding, for the case-insensitive names of the host (parameters, fields...).
FISHOST_API String FoldCase(const String& s);
FISHOST_API bool SameName(const String& a, const String& b);

// --- Numbers ---
FISHOST_API String IntToStr(int64_t v);
FISHOST_API String IntToHex(uint64_t v, int digits);
FISHOST_API int StrToInt(const String& s);  // EConvertError on bad text
FISHOST_API int64_t StrToInt64(const String& s);
FISHOST_API int StrToIntDef(const String& s, int def);
FISHOST_API int64_t StrToInt64Def(const String& s, int64_t def);
FISHOST_API bool TryStrToInt(const String& s, int& out);
FISHOST_API bool TryStrToInt64(const String& s, int64_t& out);
FISHOST_API double StrToFloat(const String& s);  // pt-BR decimal comma
FISHOST_API double StrToFloatDef(const String& s, double def);
FISHOST_API bool TryStrToFloat(const String& s, double& out);
FISHOST_API String FloatToStr(double v);  // shortest round-trip, "," decimal
FISHOST_API String FormatFloat(const String& mask, double v);
FISHOST_API String CurrToStr(Currency v);
// Delphi Format: %s %S %d %0:s %3s %10.2f %%; a malformed specifier raises EConvertError.
FISHOST_API String Format(const String& fmt, std::initializer_list<Variant> args);
FISHOST_API String Format(const String& fmt, const std::vector<Variant>& args);
FISHOST_API int64_t Trunc(double v);  // toward zero
FISHOST_API int64_t Round(double v);  // banker's rounding, as Delphi
FISHOST_API double Frac(double v);
FISHOST_API double Int(double v);
// Delphi's Math Max/Min/Abs on mixed numbers, and the later/earlier of two dates.
template <class A, class B>
requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>) constexpr std::common_type_t<A, B> Max(A a, B b) {
  return a < b ? b : a;
}
template <class A, class B>
requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>) constexpr std::common_type_t<A, B> Min(A a, B b) {
  return b < a ? b : a;
}
template <class T>
requires std::is_arithmetic_v<T>
constexpr T Abs(T v) { return v < 0 ? -v : v; }
inline TDateTime Max(TDateTime a, TDateTime b) { return a.Value < b.Value ? b : a; }
inline TDateTime Min(TDateTime a, TDateTime b) { return b.Value < a.Value ? b : a; }

// --- Dates ---
FISHOST_API TDateTime Date();
FISHOST_API TDateTime Now();
FISHOST_API TDateTime EncodeDate(int year, int month, int day);  // EConvertError when invalid
FISHOST_API bool TryEncodeDate(int year, int month, int day, TDateTime& out);
FISHOST_API TDateTime EncodeTime(int hour, int min, int sec, int msec);
FISHOST_API void DecodeDate(TDateTime d, int& year, int& month, int& day);
FISHOST_API void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec);
FISHOST_API String DateToStr(TDateTime d);      // dd/mm/yyyy
FISHOST_API String DateTimeToStr(TDateTime d);  // dd/mm/yyyy hh:nn:ss; the time is left out at midnight
FISHOST_API String FormatDateTime(const String& pattern, TDateTime d);
FISHOST_API TDateTime StrToDate(const String& s);  // EConvertError "'x' is not a valid date"
FISHOST_API TDateTime StrToDateDef(const String& s, TDateTime def);
FISHOST_API bool TryStrToDate(const String& s, TDateTime& out);
FISHOST_API TDateTime StrToDateTime(const String& s);
FISHOST_API TDateTime StrToDateTimeDef(const String& s, TDateTime def);
FISHOST_API bool TryStrToDateTime(const String& s, TDateTime& out);
// ISO forms for SQL: 'YYYY-MM-DD' and 'YYYY-MM-DD HH:MM:SS.zzz'; parsing accepts both.
FISHOST_API String DateToISO(TDateTime d);
FISHOST_API String DateTimeToISO(TDateTime d);
FISHOST_API bool TryISOToDateTime(const String& s, TDateTime& out);
