// The signature block of the books and terms: the company's partner (the responsible one, or every partner) and
// the accountant, two signatures to a row, printed into the two layout sections the caller names; what could not
// be printed comes back as a text to warn about.
#pragma once

#include "host/rtl/SysUtils.h"

class TnrwReport;

class FISHOST_API TnControleAssinaturas {
 public:
  struct TRecParams {
    TnrwReport* Report = nullptr;
    int SectionRules = 11;  // the signature rules
    int SectionNames = 12;  // name, role and document under each rule
    int SectionLast = 14;   // the last section of a graphic page
    int OpcaoSocio = 0;     // 1 the responsible partner, 2 every partner of the company
    bool ImprimirContador = false;
    TDateTime Data;
    bool Redimensionar = true;
    String CodigoContador;  // empty: the accountant in charge of the establishment
    bool Flag = false;
    int Colunas = 1;
    int Linhas = 1;
  };

  explicit TnControleAssinaturas(const TRecParams& params) : FParams(params) {}
  // Prints the configured signatures of the company (and establishment, for its accountant in charge). A rule
  // and the names under it stay on one page.
  void ImprimirAssinaturas(int codigoEmpresa, int codigoEstab = 0);
  // What could not be printed in the last call, "" when everything was.
  const String& Msg() const { return FMsg; }

 private:
  struct Assinatura {
    String Nome, Cargo, Documento;
  };
  void ImprimirPar(const Assinatura& a, const Assinatura* b);

  TRecParams FParams;
  String FMsg;
};
