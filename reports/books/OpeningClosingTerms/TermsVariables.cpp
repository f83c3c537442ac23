// The term text and the registration data of the terms, from the establishment's registration in force at the
// reference date.
#include "reports/books/OpeningClosingTerms/TermsVariables.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/books/common/RegistroEstab.h"

namespace OpeningClosingTerms {

namespace {

using Cursor = std::unique_ptr<TnClientDataSet>;

// The position of a name here is the index that IndexOf returns and Evaluate switches on.
// Reordering the names means reordering the cases, and a third name also needs the loop bound of 2
// in IndexOf raised.
const char* const kNomes[] = {"gemVTextoTermo", "gemVDadosTermo"};

// An argument the layout leaves out reads as empty, so the functions below can ask for a fixed
// position without checking the list's length.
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
  // The comparison is exact and untrimmed: only "2" gives the closing text, which names both
  // dates. An empty, missing or other value gives the opening text, which names only the initial
  // date. Argument 2 is not read, but it keeps its place because the later arguments are found by
  // position.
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
  // The reference date falls back in steps: argument 3, then the term's own date, then today. With
  // "31/12/2026" as the term's date and an empty reference, the registration in force on
  // 31/12/2026 is shown.
  const TDateTime referencia = StrToDateDef(Trim(Arg(args, 3)), StrToDateDef(data, Date()));

  books::TRegistroEstab r;
  // An empty establishment skips the lookup and leaves the record blank, so the empty name leads
  // to the company query below. A lookup that yields no name ends there too.
  if (!textoEstab.empty()) books::RegistroEmVigor(empresa, StrToIntDef(textoEstab, 0), referencia, r);
  if (r.Nome.empty()) {
    // A company without establishments shows what the company record holds.
    Cursor c(
        Nutildb::ExecutarSQL("select NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL from EMPRESA where CODIGOEMPRESA = :empresa",
                             VarArrayOf({empresa})));
    if (!c->IsEmpty()) {
      r.Nome = Campo(c.get(), "NOMEEMPRESA");
      r.TipoInscr = c->FieldByName("TIPOINSCR")->AsInteger();
      r.InscrFederal = Campo(c.get(), "INSCRFEDERAL");
    }
  }
  // A zero date stands for no registration date and must become empty text, or the line below
  // would print it as a real date.
  const String dataRegistro = r.DataRegistro.Value != 0 ? DateToStr(r.DataRegistro) : String();

  String linhaEndereco = r.Endereco;
  if (!r.Numero.empty()) linhaEndereco += ", " + r.Numero;
  if (!r.Bairro.empty()) linhaEndereco += " - " + r.Bairro;
  if (!r.Cep.empty()) linhaEndereco += " - CEP " + r.Cep;
  // Number and date are each optional: both give "sob o nº 35200011122 em 01/01/2020", the date
  // alone gives "em 01/01/2020", and neither leaves the value empty under its legend.
  String linhaRegistro;
  if (!r.NumeroRegistro.empty()) linhaRegistro = "sob o nº " + r.NumeroRegistro;
  if (!dataRegistro.empty()) linhaRegistro += (linhaRegistro.empty() ? "em " : " em ") + dataRegistro;

  // Readers find the items by position, so an empty value still takes its place. The type is
  // counted from 1 in the record but from 0 by the formatter, hence the minus one: a CNPJ is type
  // 2 and goes in as 1.
  const std::vector<String> itens = {"Nome Empresarial",
                                     r.Nome,
                                     r.OrgaoRegistro.empty() ? String("Registro") : r.OrgaoRegistro,
                                     linhaRegistro,
                                     "Endereço",
                                     linhaEndereco,
                                     "Município",
                                     r.NomeMunicipio,
                                     RotuloInscrFederal(r.TipoInscr),
                                     Xorbfuncoes_u::FormatarInscrFederal(r.TipoInscr - 1, r.InscrFederal, true),
                                     "Inscrição Estadual",
                                     Xorbfuncoes_u::FormatarInscricaoEstadual(r.InscrEstad),
                                     "Estado",
                                     r.SiglaEstado,
                                     data};
  String texto;
  // The separator goes before every item but the first, so splitting the text gives back exactly
  // the 15 items, blank ones included.
  for (size_t i = 0; i < itens.size(); ++i) texto += (i ? kSeparadorDados : "") + itens[i];
  return texto;
}

}  // namespace OpeningClosingTerms
