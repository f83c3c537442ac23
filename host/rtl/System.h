// The base of the runtime the report code is written against: strings, dates, the object and
// component model with ownership, type-tested casts and the exception classes.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// Host classes keep default visibility so that dynamic_cast and exceptions work from plug-ins,
// which are built with hidden visibility.
#define FISHOST_API __attribute__((visibility("default")))

// UTF-8 text. The string functions of the runtime count characters (code points), not bytes.
using String = std::string;

// Whole days since 30/12/1899 plus the time of day as a fraction. A struct rather than a bare double
// so that a date keeps its kind when it travels in a Variant or is bound to SQL.
struct TDateTime {
  double Value = 0;
  constexpr TDateTime() = default;
  constexpr TDateTime(double v) : Value(v) {}  // NOLINT: dates mix freely with day arithmetic
  constexpr operator double() const { return Value; }
};

// Fixed point with 4 decimals in a 64-bit integer.
struct Currency {
  int64_t Scaled = 0;
  static Currency FromDouble(double v);
  double ToDouble() const { return static_cast<double>(Scaled) / 10000.0; }
};

class FISHOST_API Exception : public std::exception {
 public:
  explicit Exception(String message);
  ~Exception() override;
  const char* what() const noexcept override { return FMessage.c_str(); }
  const String& Message() const { return FMessage; }

 private:
  String FMessage;
};

class FISHOST_API EConvertError : public Exception {
 public:
  using Exception::Exception;
};
class FISHOST_API EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};
class FISHOST_API EVariantError : public Exception {
 public:
  using Exception::Exception;
};
class FISHOST_API EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};
class FISHOST_API EListError : public Exception {
 public:
  using Exception::Exception;
};
// The silent abort: ends a run without an error text.
class FISHOST_API EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  using Exception::Exception;
};
// Raises the silent abort.
[[noreturn]] FISHOST_API void Abort();

class FISHOST_API TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();
  // The dynamic class name without namespaces (as the host reports it in messages).
  String ClassName() const;
};

template <class T>
void FreeAndNil(T*& p) {
  T* q = p;
  p = nullptr;
  delete q;
}

// Delphi's "is" and "as": a failed "as" raises EInvalidCast; nil passes through "as" as nil.
template <class T>
bool Is(const TObject* o) {
  return dynamic_cast<const T*>(o) != nullptr;
}
[[noreturn]] FISHOST_API void RaiseInvalidCast(const TObject* o, const char* target);
template <class T>
T* As(TObject* o) {
  if (o == nullptr) return nullptr;
  if (auto* t = dynamic_cast<T*>(o)) return t;
  RaiseInvalidCast(o, typeid(T).name());
}

// A component belongs to its owner, which frees it; a component freed first leaves its owner's list.
class FISHOST_API TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const String& Name() const { return FName; }
  void SetName(const String& name) { FName = name; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int i) const;
  // Case-insensitive; nullptr when absent.
  TComponent* FindComponent(const String& name) const;
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);
  // Frees the owned components now. ~TComponent does it too, but only after the derived parts of the
  // owner are gone: a derived destructor whose components still use its members calls this first.
  void DestroyComponents();

 private:
  TComponent* FOwner = nullptr;
  String FName;
  std::vector<TComponent*> FComponents;
};
