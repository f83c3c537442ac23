// The base of the report classes: value helpers over the report object, and the slot defaults.
#include "host/report/BaseDll.h"

#include <atomic>

#include "host/report/Progress.h"

namespace {
// Atomic, so instances created and freed on different threads are still counted correctly.
std::atomic<int> liveInstances{0};
}

TnrwBaseDll::TnrwBaseDll(TnrwReport* rep) : TComponent(nullptr), FRep(rep) { ++liveInstances; }

TnrwBaseDll::~TnrwBaseDll() {
  // Handlers bound through TnEvent hold a raw pointer to this instance, so their slots are cleared
  // before it goes; otherwise the report could call into a destroyed object. The report must
  // therefore still exist at this point.
  if (FRep) FRep->ClearEventsOf(this);
  --liveInstances;
}

int TnrwBaseDll::LiveInstances() { return liveInstances.load(); }

// An empty list or an empty body is the default, so a report class overrides only the slots it
// uses.
std::vector<int> TnrwBaseDll::CriarListaSectionsParaZebrar() { return {}; }
std::vector<int> TnrwBaseDll::CriarListaSectionsTrocaCor() { return {}; }
void TnrwBaseDll::ImprimirInterno() {}
void TnrwBaseDll::DoParamChange(TObject*, TnpqParamItem*) {}
void TnrwBaseDll::DoParamEnter(TObject*, TnpqParamItem*) {}
void TnrwBaseDll::DoParamExit(TObject*, TnpqParamItem*) {}
void TnrwBaseDll::DoZebradoBeforeSection(TObject*, int) {}
void TnrwBaseDll::DepoisConfigurar(TObject*) {}
void TnrwBaseDll::AntesConfigurar() {}

// Tolerates an instance without a report; the forwarding helpers below need one.
TnClientDataSet* TnrwBaseDll::DataSet() const { return FRep ? FRep->DataSet() : nullptr; }

String TnrwBaseDll::RepParam(const String& name) const { return FRep->RepParam(name); }
void TnrwBaseDll::RepParam(const String& name, const String& text) { FRep->RepParam(name, text); }
// Numbers reach the report as text, so 12 is stored as "12" and reads back as a String.
void TnrwBaseDll::RepParam(const String& name, int v) { FRep->RepParam(name, IntToStr(v)); }
void TnrwBaseDll::RepParam(const String& name, int64_t v) { FRep->RepParam(name, IntToStr(v)); }
void TnrwBaseDll::RepParam(const String& name, double v) { FRep->RepParam(name, FloatToStr(v)); }
void TnrwBaseDll::RepPrintSection(int n) { FRep->RepPrintSection(n); }
void TnrwBaseDll::RepEndOfPage(bool b) { FRep->SetCSLIsPageEnd(b); }
void TnrwBaseDll::RepObjCaption(TnpqObject* object, const String& caption) {
  // A null object is ignored; any other is addressed by its name, as in the overload below.
  if (object) FRep->SetObjCaption(object->Name(), caption);
}
void TnrwBaseDll::RepObjCaption(const String& name, const String& caption) { FRep->SetObjCaption(name, caption); }
bool TnrwBaseDll::IsDrawNormal() const { return FRep->IsDrawNormal(); }

TnrwBaseDllClass::~TnrwBaseDllClass() = default;
TnDM* TnrwBaseDll::GetDMPower() const { return FRep->DMPower(); }
