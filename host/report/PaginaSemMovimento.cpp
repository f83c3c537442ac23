/*
 * Prints a page by writing one report parameter over and over and printing the same section after
 * each write: rows of "**" shifting right, a centred message, then more rows. The rows and the
 * message share one label, so its settings must change between the phases, in this order.
 */
#include "host/report/PaginaSemMovimento.h"

namespace PaginaSemMovimento {

const char* const kTexto = "P E R Í O D O    S E M    M O V I M E N T O";

void Imprimir(TnrwBaseDll* report, const Opcoes& o) {
  TnrwReport* rep = report->Rep();
  auto linha = [&](int passos) {
    report->RepParam(o.Valor, String(static_cast<size_t>(o.Passo * passos), ' ') + "**");
  };
  report->RepParam(o.Valor, "");
  for (int i = 1; i <= o.Linhas; ++i) {
    linha(i);
    report->RepPrintSection(o.Secao);
  }
  TnpqLabel* label = rep->LabelByName(o.Etiqueta);
  // The diagonal runs past the page on purpose: the label cuts it without noting a fault.
  struct Clip {
    // The destructor puts the clip flag back on leaving the function, also when a print call
    // throws.
    TnpqLabel* l;
    bool was;
    ~Clip() { l->SetClip(was); }
  } clip{label, label->Clip()};
  label->SetClip(true);
  label->SetAlignment(taCenter);
  report->RepParam(o.Valor, kTexto);
  const int l = static_cast<int>(Length(report->RepParam(o.Valor)));
  report->RepPrintSection(o.Secao);
  label->SetAlignment(taLeftJustify);
  label->Font().Size = 8;
  label->Font().Style = 0;
  for (int i = 1; i <= o.Linhas; ++i) {
    // With the defaults, the first row below starts at 3 * (1 + l + 15) blanks, l being the
    // message's length.
    linha(i + l + o.Deslocamento);
    if (rep->CanPrintSection(o.Secao)) report->RepPrintSection(o.Secao);
  }
  if (!rep->CSLContinuo()) report->RepEndOfPage(true);
}

}  // namespace PaginaSemMovimento
