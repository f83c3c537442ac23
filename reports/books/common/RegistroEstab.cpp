// The registration data of an establishment in force on a day, from its history and its own record.
#include "reports/books/common/RegistroEstab.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace books {

namespace {

// Looks up the registration data of an establishment for a given day and fills a TRegistroEstab
// with it. One query joins the establishment to at most one date of its history and settles,
// column by column, which of the two sources counts. The texts pass through a trimming reader, and
// two small lookups then turn the state and municipality codes into names. A missing establishment
// is reported by the return value, while a missing name just stays empty.
String Campo(TnClientDataSet* ds, const char* name) { return Trim(ds->FieldByName(name)->AsString()); }

}  // namespace

// With history dated 1 January and 1 June, 15 March takes the January row. COALESCE falls back
// only on null, column by column. The address columns test DATAHISTORICO instead, since it is null
// only when no history row joined; a null district in the history row therefore stays empty and is
// not mixed with the older address. The day is bound first because :data is the first parameter in
// the text.
bool RegistroEmVigor(int empresa, int estab, TDateTime dia, TRegistroEstab& r) {
  // The address is the history row's as a whole; a registration the row leaves empty is the establishment's.
  std::unique_ptr<TnClientDataSet> e(Nutildb::ExecutarSQL(
      "select COALESCE(H.NOMEESTABCOMPLETO, E.NOMEESTAB) AS NOMEESTABCOMPLETO, "
      "COALESCE(H.TIPOINSCR, E.TIPOINSCR) AS TIPOINSCR, COALESCE(H.INSCRFEDERAL, E.INSCRFEDERAL) AS INSCRFEDERAL, "
      "COALESCE(H.INSCRESTAD, E.INSCRESTAD) AS INSCRESTAD, "
      "CASE WHEN H.DATAHISTORICO IS NULL THEN E.SIGLAESTADO ELSE H.SIGLAESTADO END AS SIGLAESTADO, "
      "CASE WHEN H.DATAHISTORICO IS NULL THEN E.CODIGOMUNIC ELSE H.CODIGOMUNIC END AS CODIGOMUNIC, "
      "CASE WHEN H.DATAHISTORICO IS NULL THEN E.ENDERECO ELSE H.ENDERECO END AS ENDERECO, "
      "CASE WHEN H.DATAHISTORICO IS NULL THEN E.NUMEROENDERECO ELSE H.NUMEROENDERECO END AS NUMEROENDERECO, "
      "CASE WHEN H.DATAHISTORICO IS NULL THEN E.BAIRRO ELSE H.BAIRRO END AS BAIRRO, "
      "CASE WHEN H.DATAHISTORICO IS NULL THEN E.CEP ELSE H.CEP END AS CEP, "
      "COALESCE(H.ORGAOREGISTRO, E.ORGAOREGISTRO) AS ORGAOREGISTRO, "
      "COALESCE(H.NUMEROREGISTRO, E.NUMEROREGISTRO) AS NUMEROREGISTRO, "
      "COALESCE(H.DATAREGISTRO, E.DATAREGISTRO) AS DATAREGISTRO "
      "from ESTAB E left join ESTABHISTORICO H on H.CODIGOEMPRESA = E.CODIGOEMPRESA "
      "and H.CODIGOESTAB = E.CODIGOESTAB and H.DATAHISTORICO = (select max(H2.DATAHISTORICO) "
      "from ESTABHISTORICO H2 where H2.CODIGOEMPRESA = E.CODIGOEMPRESA and H2.CODIGOESTAB = E.CODIGOESTAB "
      "and H2.DATAHISTORICO <= :data) "
      "where E.CODIGOEMPRESA = :empresa and E.CODIGOESTAB = :estab",
      VarArrayOf({dia, empresa, estab})));
  // This must come before the reset below, as callers are promised an unchanged r on false.
  if (e->IsEmpty()) return false;
  // Starts from defaults because the names and the registration date are filled only under
  // conditions; a reused r would otherwise keep those of the previous establishment.
  r = TRegistroEstab();
  r.Nome = Campo(e.get(), "NOMEESTABCOMPLETO");
  r.TipoInscr = e->FieldByName("TIPOINSCR")->AsInteger();
  r.InscrFederal = Campo(e.get(), "INSCRFEDERAL");
  r.InscrEstad = Campo(e.get(), "INSCRESTAD");
  r.SiglaEstado = Campo(e.get(), "SIGLAESTADO");
  r.CodigoMunic = e->FieldByName("CODIGOMUNIC")->AsInteger();
  r.Endereco = Campo(e.get(), "ENDERECO");
  r.Numero = Campo(e.get(), "NUMEROENDERECO");
  r.Bairro = Campo(e.get(), "BAIRRO");
  r.Cep = Campo(e.get(), "CEP");
  r.OrgaoRegistro = Campo(e.get(), "ORGAOREGISTRO");
  r.NumeroRegistro = Campo(e.get(), "NUMEROREGISTRO");
  // A null date leaves DataRegistro at 0, which readers take as no date.
  if (!e->FieldByName("DATAREGISTRO")->IsNull()) r.DataRegistro = e->FieldByName("DATAREGISTRO")->AsDateTime();
  // Both lookups need the state: a municipality is found by state and code together, not by code
  // alone.
  if (!r.SiglaEstado.empty()) {
    std::unique_ptr<TnClientDataSet> m(
        Nutildb::ExecutarSQL("select NOMEMUNIC from MUNICIPIO where SIGLAESTADO = :uf and CODIGOMUNIC = :codigo",
                             VarArrayOf({r.SiglaEstado, r.CodigoMunic})));
    if (!m->IsEmpty()) r.NomeMunicipio = Campo(m.get(), "NOMEMUNIC");
    std::unique_ptr<TnClientDataSet> u(
        Nutildb::ExecutarSQL("select NOMEESTADO from ESTADO where SIGLAESTADO = :uf", VarArrayOf({r.SiglaEstado})));
    if (!u->IsEmpty()) r.NomeEstado = Campo(u.get(), "NOMEESTADO");
  }
  return true;
}

}  // namespace books
