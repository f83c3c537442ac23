// TStringList and the small generic containers the reports use.
#pragma once

#include <map>
#include <vector>

#include "host/rtl/SysUtils.h"

class FISHOST_API TStringList : public TObject {
 public:
  TStringList() = default;
  int Count() const { return static_cast<int>(FItems.size()); }
  int Add(const String& s);
  void Insert(int index, const String& s);
  void Delete(int index);
  void Clear();
  const String& Strings(int index) const;  // EListError when out of range
  void SetStrings(int index, const String& s);
  const String& operator[](int index) const { return Strings(index); }
  int IndexOf(const String& s) const;  // case-insensitive
  void Sort();                         // AnsiCompareText order, stable, duplicates kept
  // Text joins with CRLF after every line; setting it splits at CRLF, CR or LF.
  String Text() const;
  void SetText(const String& text);
  String CommaText() const;
  // name=value lines
  String Values(const String& name) const;
  void SetValues(const String& name, const String& value);
  String Names(int index) const;
  TObject* Objects(int index) const;
  int AddObject(const String& s, TObject* o);
  const std::vector<String>& Lines() const { return FItems; }

 private:
  std::vector<String> FItems;
  std::vector<TObject*> FObjects;
};

using TnDoubleArray = std::vector<double>;
using TnStringArray = std::vector<String>;
