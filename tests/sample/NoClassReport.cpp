// A test plug-in whose class reference is never set: Imprimir must refuse with "FClassDll está nil.".
#include "frame/nrwBaseDllReg.h"

namespace NoClassReport {

class TNoClassReport : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  static String Versao() { return "[versao: 0.0.0.1]"; }
};

}  // namespace NoClassReport
