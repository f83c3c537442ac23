// A test sub-report: prints one term page with the text chosen by "pTermo", and notes whether it ran in
// the counting or the drawing pass of the report that printed it.
#include "frame/nrwBaseDllReg.h"

namespace TermsProbe {

class TTermsProbe : public TnrwBaseDll {
 public:
  explicit TTermsProbe(TnrwReport* rep) : TnrwBaseDll(rep) { Rep()->OnAfterPage.Bind(this, &TTermsProbe::DoAfterPage); }
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override {
    RepParam("pTexto", RepParam("pTermo") == "1" ? "TERMO DE ABERTURA" : "TERMO DE ENCERRAMENTO");
    RepParam("pModo", IsDrawNormal() ? "desenho" : "contagem");
    RepPrintSection(2);
  }

 private:
  void DoAfterPage(TObject*) { Rep()->MsgMensagem(1, "fim da página do termo"); }
};

}  // namespace TermsProbe

FISREP_REPORT_CLASS(TermsProbe::TTermsProbe)
