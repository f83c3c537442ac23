// TnCabecalhoRelatorio: the standard company header. Executar loads the company and establishment data;
// ImpressaoCabecalho, called from the report's after-section handler on section 1, writes the "Cab*" values
// and prints the header sections.
#pragma once

#include <vector>

#include "host/report/Report.h"

class FISHOST_API TnCabecalhoRelatorio : public TObject {
 public:
  // headerSections: a Variant array of section numbers, or Null (nothing printed); titleSection -1 = none.
  // b3: individual print, the establishment of the main data set's row. estabText: the "pCodigoEstab" list;
  // one code shows that establishment, anything else "Diversos". b2, b4, b5, i1, i2, text and lastFlag are
  // kept for the reports that pass them; they change nothing here.
  TnCabecalhoRelatorio(TnrwReport* rep, bool b1, bool b2, bool b3, bool b4, bool b5, const Variant& headerSections,
                       int titleSection, int i1, int i2, const String& estabText, const String& text, bool lastFlag);
  void Executar(int companyCode);
  void SetCodigoEstab(const String& text) { FEstabText = Trim(text); }
  void ImpressaoCabecalho();
  void ImpressaoCabecalho(TObject*) { ImpressaoCabecalho(); }
  bool Logo() const { return FLogo; }

 private:
  TnrwReport* FRep;
  bool FLogo, FIndividual;
  std::vector<int> FSections;
  int FTitleSection;
  String FEstabText;
  std::vector<std::pair<String, String>> FValues;
};
