// The party list over the main data set.
#include "reports/listings/PartyList/PartyList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"

namespace {

// The digits of a text, in order ("" for none).
String Digitos(const String& s) { return Nutil::LimparStrToInteger(s, ""); }

// The state registration shown for a party of registration kind tipoInscr.
String InscricaoEstadual(const String& tipoInscr, const String& produtRural, const String& inscrProd,
                         const String& inscrEstad) {
  // Only a registration without a digit other than zero is "ISENTO": a 12 or 13 digit one is not read as a
  // number, which it would not fit.
  auto regraEstadual = [&] {
    const String digitos = Nutil::LimparStrToInteger(inscrEstad, "0");
    return digitos.find_first_not_of('0') == String::npos ? String("ISENTO") : inscrEstad;
  };
  if (tipoInscr == "1") {
    if (produtRural == "1") return inscrProd;
    if (produtRural == "0") return regraEstadual();
    return "";
  }
  if (tipoInscr == "2") return regraEstadual();
  return "";
}

// The formats apply to the digits: the registers store "1234-5678" and "01310-100" as well.
// "nn.nnn-nnn"; "" for none.
String FormatarCep(const String& cep) {
  const String d = Digitos(cep);
  if (d.empty()) return "";
  return d.substr(0, 2) + "." + (d.size() > 2 ? d.substr(2, 3) : "") + "-" + (d.size() > 5 ? d.substr(5, 3) : "");
}

// "(nn)"; "" for none.
String FormatarDdd(const String& ddd) {
  const String d = Digitos(ddd);
  return d.empty() ? "" : "(" + d + ")";
}

// "nnnn-nnnn", "nnnnn-nnnn"; "" for none.
String FormatarFone(const String& fone) {
  const String d = Digitos(fone);
  if (d.size() == 9) return d.substr(0, 5) + "-" + d.substr(5);
  if (d.size() == 8) return d.substr(0, 4) + "-" + d.substr(4);
  // Other lengths keep every digit (a number with its area code, an extension).
  if (d.size() <= 4) return d;
  return d.substr(0, d.size() - 4) + "-" + d.substr(d.size() - 4);
}

}  // namespace

void TPartyList::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  if (main->IsEmpty()) return;
  const int total = main->RecordCount();
  auto coluna = [main](const char* nome) { return main->FieldByName(nome); };
  const TField* tipoInscr = coluna("TipoInscr");
  const TField* produtRural = coluna("ProdutRural");
  const TField* cep = coluna("CepEnderPessoa");
  const TField* ddd = coluna("DddFone");
  const TField* fone = coluna("NumeroFone");
  const TField* inscrProd = coluna("InscrProd");
  const TField* inscrEstad = coluna("InscrEstad");
  TnpqPowerParam* params = Rep()->GetParams();
  const int modelo = StrToInt(params->GetValues("pTipoRel"));
  const String tipoPessoa = params->GetValues("pTipoPessoa");
  const bool pularLinha = params->GetValues("pPularLinha") == "1";
  if (modelo == 1) RepPrintSection(8);
  RepPrintSection(9);
  int impressos = 0;
  for (; !main->Eof(); main->Next()) {
    params->SetValues("pInscrEstadual", "");
    params->SetValues("pInscrEstadual", InscricaoEstadual(tipoInscr->AsString(), produtRural->AsString(),
                                                          inscrProd->AsString(), inscrEstad->AsString()));
    if (tipoPessoa != tipoInscr->AsString() && tipoPessoa != "3" &&
        !(tipoPessoa == "5" && produtRural->AsString() == "1"))
      continue;
    if (modelo == 2) {
      RepPrintSection(10);
    } else {
      RepObjCaption("Step_1.CependerPessoa", FormatarCep(cep->AsString()));
      RepObjCaption("Telefone", FormatarDdd(ddd->AsString()) + " " + FormatarFone(fone->AsString()));
      RepPrintSection(10);
      RepPrintSection(11);
    }
    if (pularLinha) RepPrintSection(12);
    if (Rep()->CSLShowProgress(++impressos, total)) break;
  }
}

FISREP_REPORT_CLASS(TPartyList)
