// The customers and suppliers with movement: per establishment, the parties of the exit documents (customers)
// and of the entry documents (suppliers) of a period, each once and in name order, with their registrations and
// phone and, when asked, their address.
#pragma once

#include <memory>

#include "reports/listings/common/Listing.h"

class TCustomerSupplierMovement : public listings::TListing {
 public:
  explicit TCustomerSupplierMovement(TnrwReport* rep);
  ~TCustomerSupplierMovement() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;

 protected:
  void DoAfterSection(TObject* Sender, int Section) override;
  void ReleaseRun() override;

 private:
  bool ImprimirEstab();
  void ImprimirBloco(const char* titulo, bool clientes);
  void ImprimirTitulos();
  void LimparValores();

  std::unique_ptr<TnClientDataSet> cdsPessoas;
  int ixNOMEPESSOA = -1, ixTIPOINSCR = -1, ixINSCRFEDERAL = -1, ixLOGRADPESSOA = -1, ixENDERECOPESSOA = -1,
      ixNUMENDERPESSOA = -1, ixCOMPLENDERPESSOA = -1, ixBAIRROENDERPESSOA = -1, ixSIGLAESTADO = -1, ixNOMEMUNIC = -1,
      ixCEPENDERPESSOA = -1, ixDDDFONE = -1, ixNUMEROFONE = -1, ixINSCRESTAD = -1, ixEMAIL = -1;
  int FTipo = 1;
  TDateTime FDataInicial, FDataFinal;
  bool FDetalhar = false;
};
