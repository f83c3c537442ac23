// The registration data of an establishment in force on a day, as the terms of its books and the request for their
// authentication print it: the establishment's history row of that day (the latest on or before it), with the
// registrations the row leaves empty taken from the establishment's own record; that record alone when no history
// row is in force yet.
#pragma once

#include "host/rtl/SysUtils.h"

namespace books {

struct TRegistroEstab {
  String Nome;  // the establishment's full name
  int TipoInscr = 0;
  String InscrFederal, InscrEstad;
  String SiglaEstado, NomeEstado;
  int CodigoMunic = 0;
  String NomeMunicipio;
  String Endereco, Numero, Bairro, Cep;
  String OrgaoRegistro, NumeroRegistro;
  TDateTime DataRegistro;  // 0: none
};

// False (and r untouched) when the establishment does not exist.
bool RegistroEmVigor(int empresa, int estab, TDateTime dia, TRegistroEstab& r);

}  // namespace books
