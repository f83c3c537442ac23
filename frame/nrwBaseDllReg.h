// The plug-in frame compiled into every report plug-in: the two exported entry points and the plug-in's
// class reference. A report's .cpp sets the reference in one line: FISREP_REPORT_CLASS(TEntryBook);
#pragma once

#include "host/report/BaseDll.h"

#define FISREP_EXPORT extern "C" __attribute__((visibility("default")))

// The plug-in's report class; set while the library initialises, never changed afterwards.
FISREP_EXPORT const TnrwBaseDllClass* ClassDll();
// Prints the plug-in's report on the host's report object (a TnrwReport). Raises, catches nothing.
FISREP_EXPORT void Imprimir(TObject* report);

namespace nrwBaseDllReg {
extern const TnrwBaseDllClass* FClassDll;
}

// Declares the plug-in's report class. Use once, at namespace scope, in the report's .cpp.
#define FISREP_REPORT_CLASS(T)                                                                             \
  namespace {                                                                                              \
  const ::TnrwBaseDllClassOf<T> fisrepClassReference(#T);                                                  \
  [[maybe_unused]] const bool fisrepClassSet = (::nrwBaseDllReg::FClassDll = &fisrepClassReference, true); \
  }
