// Text helpers of the report layer: spaced titles, telephone display, the federal registration form, and the
// signature block a report prints into two of its sections.
#pragma once

#include "host/rtl/SysUtils.h"

class TnrwReport;

namespace Nrwutilapp {

// A blank after every character but the last: "ABC" -> "A B C".
FISHOST_API String PorEspacosEntreLetras(const String& text);
// Every run of blanks doubled: "A B" -> "A  B".
FISHOST_API String PorEspacosEntrePalavras(const String& text);
// "(DD) NNNN-NNNN" or "(DD) NNNNN-NNNN"; without an area code only the number; other lengths unchanged.
FISHOST_API String FormatarDddFone(const String& ddd, const String& number, bool flag = true);
// Same as Xorbfuncoes_u::FormatarInscrFederal.
FISHOST_API String FormatarInscrFed(int kind, const String& number, bool flag = true);
// Stripes a section: paints its background with colour (when paint) and turns colour to the other of white and
// the light grey 14540253 for the next striped section.
FISHOST_API void ZebrarSection(TnrwReport* report, int section, int& colour, bool paint = true);
// Count of "." plus one.
FISHOST_API int QtdNiveis(const String& code);
// The signatures of the company (TnControleAssinaturas) into the rules section and the names section: the partner
// with assinSocio 1 (the responsible one) or 2 (every partner), the accountant when both imprimirContador and
// imprimirCont hold (codigoCont, or the one in charge of codigoEstab when empty). dataFinal is the date of the
// block as day/month/year text. Returns what could not be printed ("" when everything was).
FISHOST_API String ImprimeAssinaturas(TnrwReport* report, int secaoLinhas, int secaoNomes, int assinSocio,
                                      int codigoEmpresa, bool imprimirContador, const String& dataFinal,
                                      bool imprimirCont, const String& codigoCont, bool redimensionar, bool flag,
                                      int codigoEstab = 0);

}  // namespace Nrwutilapp
