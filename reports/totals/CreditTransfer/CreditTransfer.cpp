// The credit transfer: key "5" of the totals module over the exits only, the clients' captions and the credit at
// the entered rate on every total line. The rate is checked before anything prints.
#include "reports/totals/CreditTransfer/CreditTransfer.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/Xorbfuncoes_u.h"

// An empty or non-numeric pListarAgropecuario goes to the module as 0, while pListarDadosPessoa is
// fixed at 1 whatever the user enters.
void TCreditTransfer::ParametrosChave(TnpqPowerParam* p) {
  p->Param("pCodigoPessoa")->SetAsString(RepParam("pCodigoPessoa"));
  p->Param("pListarAgropecuario")->SetAsInteger(StrToIntDef(Trim(RepParam("pListarAgropecuario")), 0));
  p->Param("pListarDadosPessoa")->SetAsInteger(1);
}

void TCreditTransfer::LerParametrosChave() {
  const String texto = Trim(RepParam("pAliquota"));
  // Text that does not parse, an empty one included, stops the print here. A rate of 0 is accepted
  // and gives credits of 0,00.
  if (!TryStrToFloat(texto, FAliquota))
    throw Exception("Informe a alíquota do crédito (pAliquota) em número: \"" + EchoText(texto) +
                    "\" não é uma alíquota.");
  // Exactly one of the two marks gets the X: only "1" selects the first, and any other value,
  // blank included, selects the second.
  const bool primeira = RepParam("pOpcao") == "1";
  RepParam("RDiferimento1", primeira ? "X" : " ");
  RepParam("RDiferimento2", primeira ? " " : "X");
}

void TCreditTransfer::CursoresChave(TnDMPowerParam& dm) {
  cdsPessoa = As<TnClientDataSet>(dm.FindComponent("cdsPessoa"));
  // FindKey in DescrPessoa searches the fields of the current index, so the dataset must stay
  // indexed by client code. The module owns it.
  cdsPessoa->SetIndexFieldNames("CODIGOPESSOA");
}

String TCreditTransfer::MontarIndiceImposto() const { return Ordenar() == 1 ? "DATALCTOFIS" : "CHAVELCTOFIS"; }

void TCreditTransfer::ConfigurarLabelsChave() {
  for (const char* nome : {"etiEspecieNF", "etiCodigoCFOP", "etiAliqImposto", "etiBaseImposto", "etiValorImposto",
                           "etiIsentasImposto", "etiOutrasImposto"})
    Rep()->LabelByName(nome)->SetVisible(Modelo() == 1);
}

String TCreditTransfer::DescrPessoa(const String& codigo, bool somenteNome) const {
  // An unknown client yields an empty text, so captions that print the code still show it alone.
  if (!cdsPessoa || !cdsPessoa->FindKey({StrToIntDef(codigo, 0)})) return "";
  const String nome = cdsPessoa->FieldByName("NOMEPESSOA")->AsString();
  if (somenteNome || Modelo() != 1) return nome;
  return nome + " - Inscr. Federal: " +
         Xorbfuncoes_u::FormatarInscrFederal(cdsPessoa->FieldByName("TIPOINSCR")->AsInteger() - 1,
                                             cdsPessoa->FieldByName("INSCRFEDERAL")->AsString(), false) +
         " - Inscr. Estadual: " +
         Xorbfuncoes_u::FormatarInscricaoEstadual(cdsPessoa->FieldByName("INSCRESTAD")->AsString());
}

// The group captions come in two forms: the heading may carry the registrations, the total only
// the name, as in "Total Cliente: 20  ZETA COMERCIO LTDA". In the sub-group branch FDescrSubTotal
// must be set first, because FDescrSubQuebra is built from it.
void TCreditTransfer::LegendasChave(bool grupo) {
  const String codigo = Total()->FieldByName("CODIGOPESSOA")->AsString();
  if (grupo) {
    FDescrQuebraTotal = FDescPessoa + codigo + "  " + DescrPessoa(codigo, true);
    FDescrQuebra = FDescPessoa + codigo + "  " + DescrPessoa(codigo, false);
    FDescrTotal = "Total " + FDescrQuebraTotal;
  } else {
    FDescrSubTotal = DescrPessoa(codigo, true);
    FDescrSubQuebra = codigo + "  " + FDescrSubTotal;
  }
}

// The accounting value and the credit it carries, not rounded before it is formatted.
void TCreditTransfer::EscreverTotal(const totais::TRecTotal& total) {
  RepParam("RValorContabil", Valor(total.ValorContabil));
  RepParam("RAliquota", Valor(FAliquota));
  // The rate is a percentage: 1000 at 2,5 gives 25. Each line is computed from its own accounting
  // value, so printed credits need not add up to the cent.
  RepParam("RTotalCalculado", Valor(total.ValorContabil * FAliquota / 100));
}

FISREP_REPORT_CLASS(TCreditTransfer)
