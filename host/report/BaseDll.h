// TnrwBaseDll, the base of every report class, and TnrwBaseDllClass, the class reference a plug-in
// exports through ClassDll: a factory with the class's virtual constructor and its version text.
#pragma once

#include <vector>

#include "host/report/Report.h"

class TnDMReport;
class TnClientDataSet;

class FISHOST_API TnrwBaseDll : public TComponent {
 public:
  // Virtual operations, in slot order. Versao is a class-level operation: each report class hides it with
  // its own static Versao, which the class reference returns.
  static String Versao() { return "[versao: 0.0.0.0]"; }
  virtual std::vector<int> CriarListaSectionsParaZebrar();
  virtual std::vector<int> CriarListaSectionsTrocaCor();
  virtual void RepInterno(TnDMReport* sub);  // prints a sub-report inline on this report's output
  explicit TnrwBaseDll(TnrwReport* rep);     // the virtual constructor is the class reference's Create
  virtual void ImprimirInterno();
  virtual void DoParamChange(TObject* Sender, TnpqParamItem* item);
  virtual void DoParamEnter(TObject* Sender, TnpqParamItem* item);
  virtual void DoParamExit(TObject* Sender, TnpqParamItem* item);
  virtual void DoZebradoBeforeSection(TObject* Sender, int Section);
  virtual void DepoisConfigurar(TObject* parent);  // overrides call the inherited one first
  virtual void AntesConfigurar();
  // Clears every event slot of Rep that still points into this instance.
  ~TnrwBaseDll() override;

  TnClientDataSet* DataSet() const;
  TnrwReport* Rep() const { return FRep; }

  String RepParam(const String& name) const;  // flags "1"/"0"; unset ""
  void RepParam(const String& name, const String& text);
  void RepParam(const String& name, const char* text) { RepParam(name, String(text)); }
  void RepParam(const String& name, int v);      // IntToStr
  void RepParam(const String& name, int64_t v);  // IntToStr
  void RepParam(const String& name, double v);   // FloatToStr
  void RepPrintSection(int n);
  void RepEndOfPage(bool b);  // SetCSLIsPageEnd
  void RepObjCaption(TnpqObject* object, const String& caption);
  void RepObjCaption(const String& name, const String& caption);
  bool IsDrawNormal() const;
  TnDM* GetDMPower() const;  // the progress frame, display only

  // Instances alive in the process, to prove that every print frees its instance.
  static int LiveInstances();

 private:
  TnrwReport* FRep;
};

// The class reference: what ClassDll returns. One per plug-in, created when the library loads.
class FISHOST_API TnrwBaseDllClass {
 public:
  virtual ~TnrwBaseDllClass();
  virtual TnrwBaseDll* Create(TnrwReport* rep) const = 0;  // the virtual constructor; caller owns
  virtual String Versao() const = 0;
  virtual String ClassName() const = 0;
};

template <class T>
class TnrwBaseDllClassOf final : public TnrwBaseDllClass {
 public:
  explicit TnrwBaseDllClassOf(const char* name) : FName(name) {}
  TnrwBaseDll* Create(TnrwReport* rep) const override { return new T(rep); }
  String Versao() const override { return T::Versao(); }
  String ClassName() const override { return FName; }

 private:
  String FName;
};
