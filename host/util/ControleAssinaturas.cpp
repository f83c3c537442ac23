// Signature block of the books and terms: the partner (the responsible one, or all) and the accountant, read from
// the company's records and printed two to a row.
#include "host/util/ControleAssinaturas.h"

#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/report/Report.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

using Cursor = std::unique_ptr<TnClientDataSet>;

// Collects the signatures in one list, partners first and the accountant last, and only then
// prints them in pairs, so the accountant can share a row with the last partner. Records that are
// not found do not stop the work: their warnings are gathered beside the list and joined into FMsg
// at the end. The query results are held in unique_ptr and released on leaving their scope.
// ImprimirPar sets the texts of one row and then prints its two sections.
Cursor Consultar(const String& sql, const Variant& values) { return Cursor(Nutildb::ExecutarSQL(sql, values)); }

// An empty number gives an empty text, so no bare "CPF: " label is printed. Callers trim first,
// because a blank would count as a number here.
String Cpf(const String& numero) {
  return numero.empty() ? String() : "CPF: " + Xorbfuncoes_u::FormatarInscrFederal(0, numero, true);
}

}  // namespace

void TnControleAssinaturas::ImprimirAssinaturas(int codigoEmpresa, int codigoEstab) {
  FMsg.clear();
  std::vector<Assinatura> assinaturas;
  std::vector<String> faltas;

  if (FParams.OpcaoSocio == 1 || FParams.OpcaoSocio == 2) {
    // Option 1 finds a partner only through the company's CFGEMPRESAGEM row, so it can be empty
    // although partners exist. In option 2 the order by code decides who shares a row.
    const String sql =
        FParams.OpcaoSocio == 1
            ? "select S.NOMESOCIO, S.CARGOSOCIO, S.INSCRFEDERAL from SOCIO S join CFGEMPRESAGEM C on "
              "C.CODIGOEMPRESA = S.CODIGOEMPRESA and C.SOCIORESPCNPJ = S.CODIGOSOCIO where S.CODIGOEMPRESA = :empresa"
            : "select S.NOMESOCIO, S.CARGOSOCIO, S.INSCRFEDERAL from SOCIO S where S.CODIGOEMPRESA = :empresa "
              "order by S.CODIGOSOCIO";
    Cursor socios = Consultar(sql, VarArrayOf({codigoEmpresa}));
    if (socios->IsEmpty()) faltas.push_back("Sócio responsável não cadastrado.");
    for (socios->First(); !socios->Eof(); socios->Next()) {
      const String cargo = Trim(socios->FieldByName("CARGOSOCIO")->AsString());
      assinaturas.push_back({socios->FieldByName("NOMESOCIO")->AsString(), cargo.empty() ? String("Sócio") : cargo,
                             Cpf(Trim(socios->FieldByName("INSCRFEDERAL")->AsString()))});
    }
  }

  if (FParams.ImprimirContador) {
    // Without a code of its own the term is signed by the accountant in charge of the establishment.
    int codigo = 0;
    // Text that is neither empty nor a number leaves conhecido false, which skips the CONTADOR
    // query and ends in the warning. Empty text fails here too, but the next block then decides.
    bool conhecido = TryStrToInt(Trim(FParams.CodigoContador), codigo);
    if (Trim(FParams.CodigoContador).empty()) {
      Cursor cfg = Consultar(
          "select CONTADORRESPFISCAL from CFGESTABFIS where CODIGOEMPRESA = :empresa and CODIGOESTAB = :estab",
          VarArrayOf({codigoEmpresa, codigoEstab}));
      // A missing settings row and a Null code both mean that no accountant is in charge.
      conhecido = !cfg->IsEmpty() && !cfg->Fields(0)->IsNull();
      codigo = conhecido ? cfg->Fields(0)->AsInteger() : 0;
    }
    Cursor contador;
    if (conhecido)
      contador =
          Consultar("select NOMECONT, NUMEROCRC, SIGLAESTADOCRC, INSCRFEDERAL from CONTADOR where CODIGOCONT = :codigo",
                    VarArrayOf({codigo}));
    // The pointer is still null when no code was known, so it has to be tested before IsEmpty().
    if (!contador || contador->IsEmpty()) {
      faltas.push_back("Contador não cadastrado.");
    } else {
      String crc = Trim(contador->FieldByName("NUMEROCRC")->AsString());
      assinaturas.push_back({contador->FieldByName("NOMECONT")->AsString(),
                             crc.empty() ? String("Contador") : "Contador - CRC " + crc,
                             Cpf(Trim(contador->FieldByName("INSCRFEDERAL")->AsString()))});
    }
  }

  // Three signatures give the rows (0, 1) and (2, none). The pointer to the second one stays valid
  // because the vector no longer grows.
  for (size_t i = 0; i < assinaturas.size(); i += 2)
    ImprimirPar(assinaturas[i], i + 1 < assinaturas.size() ? &assinaturas[i + 1] : nullptr);
  for (const String& f : faltas) FMsg += (FMsg.empty() ? "" : " ") + f;
}

void TnControleAssinaturas::ImprimirPar(const Assinatura& a, const Assinatura* b) {
  TnrwReport* rep = FParams.Report;
  // The rule and the name under it stay on one page.
  if (!rep->CSLContinuo() && !rep->CanPrintSection({{FParams.SectionRules, 1}, {FParams.SectionNames, 1}}))
    rep->SetCSLIsPageEnd(true);
  rep->RepParam("pAssinNome1", a.Nome);
  rep->RepParam("pAssinCargo1", a.Cargo);
  rep->RepParam("pAssinDoc1", a.Documento);
  // The second column is written for a single signature too, so that nothing set for the row
  // before can show up in it.
  rep->RepParam("pAssinNome2", b ? b->Nome : String());
  rep->RepParam("pAssinCargo2", b ? b->Cargo : String());
  rep->RepParam("pAssinDoc2", b ? b->Documento : String());
  // The label is optional in the layout. Its visibility is set in both directions, so the rule
  // hidden for a lone signature comes back when a later row has two.
  if (rep->ObjectNameExists("etiAssinatura2")) rep->LabelByName("etiAssinatura2")->SetVisible(b != nullptr);
  rep->RepPrintSection(FParams.SectionRules);
  rep->RepPrintSection(FParams.SectionNames);
}
