// The term text and the registration data of the terms, from the establishment's registration history in force
// at the reference date. The address is the history row's as a whole; registrations the row leaves empty come
// from the establishment's own record.
#include "reports/books/OpeningClosingTerms/TermsVariables.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/util/Xorbfuncoes_u.h"

namespace OpeningClosingTerms {

namespace {

using Cursor = std::unique_ptr<TnClientDataSet>;

const char* const kNomes[] = {"gemVTextoTermo", "gemVDadosTermo"};

String Arg(const std::vector<String>& args, size_t i) { return i < args.size() ? args[i] : String(); }

String Campo(TnClientDataSet* ds, const char* name) { return Trim(ds->FieldByName(name)->AsString()); }

String RotuloInscrFederal(int tipoInscr) {
  switch (tipoInscr) {
    case 1:
      return "CPF";
    case 2:
      return "CNPJ";
    case 3:
      return "CEI";
    default:
      return "Inscrição Federal";
  }
}

}  // namespace

int TLayoutVariables::IndexOf(const String& name) const {
  for (int i = 0; i < 2; ++i)
    if (SameName(kNomes[i], name)) return i;
  return -1;
}

String TLayoutVariables::Evaluate(int index, const void*, const std::vector<String>& args) const {
  switch (index) {
    case 0:
      return TextoTermoPadrao(args);
    case 1:
      return DadosTermoPadrao(args);
    default:
      return "";
  }
}

String TextoTermoPadrao(const std::vector<String>& args) {
  const String livro = Arg(args, 0), folhas = Arg(args, 1), dataInicial = Arg(args, 3), dataFinal = Arg(args, 4);
  if (Arg(args, 5) == "2")
    return "Este livro contém " + folhas + " folhas numeradas tipograficamente de 1 a " + folhas +
           " e serviu para o lançamento das operações próprias do estabelecimento abaixo identificado no período de " +
           dataInicial + " a " + dataFinal + ", constituindo o livro número " + livro + ".";
  return "Este livro contém " + folhas + " folhas numeradas tipograficamente de 1 a " + folhas +
         " e servirá para o lançamento das operações próprias do estabelecimento abaixo identificado a partir de " +
         dataInicial + ", constituindo o livro número " + livro + ".";
}

String DadosTermoPadrao(const std::vector<String>& args) {
  const int empresa = StrToIntDef(Trim(Arg(args, 0)), 0);
  const String textoEstab = Trim(Arg(args, 1));
  const String data = Trim(Arg(args, 2));
  const TDateTime referencia = StrToDateDef(Trim(Arg(args, 3)), StrToDateDef(data, Date()));

  String nome, inscrFederal, inscrEstad, uf, endereco, numero, bairro, cep, orgao, registro, dataRegistro;
  int tipoInscr = 0, municipio = 0;
  if (!textoEstab.empty()) {
    Cursor e(Nutildb::ExecutarSQL(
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
        VarArrayOf({referencia, empresa, StrToIntDef(textoEstab, 0)})));
    if (!e->IsEmpty()) {
      nome = Campo(e.get(), "NOMEESTABCOMPLETO");
      tipoInscr = e->FieldByName("TIPOINSCR")->AsInteger();
      inscrFederal = Campo(e.get(), "INSCRFEDERAL");
      inscrEstad = Campo(e.get(), "INSCRESTAD");
      uf = Campo(e.get(), "SIGLAESTADO");
      municipio = e->FieldByName("CODIGOMUNIC")->AsInteger();
      endereco = Campo(e.get(), "ENDERECO");
      numero = Campo(e.get(), "NUMEROENDERECO");
      bairro = Campo(e.get(), "BAIRRO");
      cep = Campo(e.get(), "CEP");
      orgao = Campo(e.get(), "ORGAOREGISTRO");
      registro = Campo(e.get(), "NUMEROREGISTRO");
      dataRegistro = Campo(e.get(), "DATAREGISTRO");
    }
  }
  if (nome.empty()) {
    // A company without establishments shows what the company record holds.
    Cursor c(
        Nutildb::ExecutarSQL("select NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL from EMPRESA where CODIGOEMPRESA = :empresa",
                             VarArrayOf({empresa})));
    if (!c->IsEmpty()) {
      nome = Campo(c.get(), "NOMEEMPRESA");
      tipoInscr = c->FieldByName("TIPOINSCR")->AsInteger();
      inscrFederal = Campo(c.get(), "INSCRFEDERAL");
    }
  }
  String nomeMunicipio;
  if (!uf.empty()) {
    Cursor m(Nutildb::ExecutarSQL("select NOMEMUNIC from MUNICIPIO where SIGLAESTADO = :uf and CODIGOMUNIC = :codigo",
                                  VarArrayOf({uf, municipio})));
    if (!m->IsEmpty()) nomeMunicipio = Campo(m.get(), "NOMEMUNIC");
  }

  String linhaEndereco = endereco;
  if (!numero.empty()) linhaEndereco += ", " + numero;
  if (!bairro.empty()) linhaEndereco += " - " + bairro;
  if (!cep.empty()) linhaEndereco += " - CEP " + cep;
  String linhaRegistro;
  if (!registro.empty()) linhaRegistro = "sob o nº " + registro;
  if (!dataRegistro.empty()) linhaRegistro += (linhaRegistro.empty() ? "em " : " em ") + dataRegistro;

  const std::vector<String> itens = {"Nome Empresarial",
                                     nome,
                                     orgao.empty() ? String("Registro") : orgao,
                                     linhaRegistro,
                                     "Endereço",
                                     linhaEndereco,
                                     "Município",
                                     nomeMunicipio,
                                     RotuloInscrFederal(tipoInscr),
                                     Xorbfuncoes_u::FormatarInscrFederal(tipoInscr - 1, inscrFederal, true),
                                     "Inscrição Estadual",
                                     Xorbfuncoes_u::FormatarInscricaoEstadual(inscrEstad),
                                     "Estado",
                                     uf,
                                     data};
  String texto;
  for (size_t i = 0; i < itens.size(); ++i) texto += (i ? kSeparadorDados : "") + itens[i];
  return texto;
}

}  // namespace OpeningClosingTerms
