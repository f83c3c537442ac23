// The page of a period without movement as the listings print it: a diagonal of "**" moving right a few blanks a
// line, the centred "P E R Í O D O    S E M    M O V I M E N T O", and the diagonal going on below while it fits.
#pragma once

#include "host/report/BaseDll.h"

namespace PaginaSemMovimento {

struct Opcoes {
  int Secao = 14;                     // the section that prints the value, once per line
  String Valor = "pDescricao";        // the value the section shows
  String Etiqueta = "EtiSemMovimento";  // its label: centred for the message, back to left, size 8, plain after
  int Passo = 3;                      // blanks a line moves right
  int Linhas = 24;                    // lines above and (at most) below the message
  int Deslocamento = 15;              // extra steps the diagonal below starts after the message's length
};

FISHOST_API extern const char* const kTexto;  // "P E R Í O D O    S E M    M O V I M E N T O"

// Prints the page; a page end follows unless the paper is continuous.
FISHOST_API void Imprimir(TnrwBaseDll* report, const Opcoes& opcoes = {});

}  // namespace PaginaSemMovimento
