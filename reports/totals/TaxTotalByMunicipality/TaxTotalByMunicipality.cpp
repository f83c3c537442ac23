// The totals by municipality: key "2" of the totals module, the municipalities of its cursor with their codes, and
// the freight-only mode, whose state is looked up with bound values for the one establishment it accepts.
#include "reports/totals/TaxTotalByMunicipality/TaxTotalByMunicipality.h"

#include <memory>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"

// Fills in what depends on the key in a totals run: the options read from the report, the
// parameters handed to the module, the captions and the sort order. LerParametrosChave sets the
// freight options that EstadoDaFilial tests, so it has to run before Movimentos, ParametrosChave
// and ParametrosEmpresa. CursoresChave supplies the municipality cursor that DescricaoMunicipio
// searches when LegendasChave builds the break captions.
void TTaxTotalByMunicipality::LerParametrosChave() {
  FIncluirCodigoMunicipio = StrToIntDef(Trim(RepParam("pIncluirCodigoMunicipio")), 0);
  FSomenteFrete = StrToIntDef(Trim(RepParam("pSomenteFrete")), 0) == 1;
  FFreteOutrosEstados = StrToIntDef(Trim(RepParam("pFreteOutroEstado")), 0) == 1;
  // The state of the freight is one establishment's: a list or no establishment names none.
  if (EstadoDaFilial()) {
    // The whole text must be one positive integer: "1,2", "1-2", an empty text and "0" are refused
    // here, before FCodigoEstab is set.
    const String texto = Trim(Rep()->GetParams()->GetValues("pCodigoEstab"));
    int codigo = 0;
    if (!TryStrToInt(texto, codigo) || codigo <= 0)
      throw Exception(
          "Somente frete: informe um único estabelecimento (pCodigoEstab); o estado do frete é o do estabelecimento.");
    FCodigoEstab = codigo;
  }
}

// Freight of the establishment's own state covers exits only, so "2" replaces whatever movement
// the user asked for.
String TTaxTotalByMunicipality::Movimentos() const {
  return EstadoDaFilial() ? "2" : TotaisPorChave::Movimentos();
}

void TTaxTotalByMunicipality::ParametrosChave(TnpqPowerParam* p) {
  p->Param("pCodigoMunic")->SetAsString(Rep()->GetParams()->GetValues("pCodigoMunic"));
  p->Param("pCampoAdicional")->SetAsString("1");
  if (FSomenteFrete) {
    p->Param("pUsaEstadoOrigemSaida")->SetAsInteger(1);
    p->Param("pSomenteFrete")->SetAsInteger(1);
  }
  p->Param("pListarAgropecuario")->SetAsInteger(StrToIntDef(Trim(RepParam("pListarAgropecuario")), 0));
}

void TTaxTotalByMunicipality::ParametrosEmpresa(TnpqPowerParam* p) {
  if (!EstadoDaFilial()) {
    p->Param("pSiglaEstado")->SetAsString(Rep()->GetParams()->GetValues("pSiglaEstado"));
    return;
  }
  // Runs for the company at hand, since the same establishment number can belong to another state
  // in another company.
  std::unique_ptr<TnClientDataSetMem> estab(Nutildb::ExecutarSQLMem(
      "select SIGLAESTADO from ESTAB where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab",
      VarArrayOf({CodigoEmpresa(), FCodigoEstab})));
  // A company without that establishment gives no state: it has no documents of the establishment either.
  p->Param("pSiglaEstado")->SetAsString(estab && !estab->IsEmpty() ? estab->Fields(0)->AsString() : String());
}

void TTaxTotalByMunicipality::CursoresChave(TnDMPowerParam& dm) {
  cdsMunicipio = Nutildb::CDS(dm.FindComponent("cdsMunicipio"));
  // FindKey matches on the current index, so DescricaoMunicipio finds a code only while this index
  // stands.
  cdsMunicipio->SetIndexFieldNames("CODIGOMUNIC");
}

String TTaxTotalByMunicipality::DescricaoMunicipio(int codigo) const {
  if (!cdsMunicipio || !cdsMunicipio->FindKey({codigo})) return "Município Não Identificado";
  // Option 3 and values outside the list leave coluna null and give the name alone; option 1 gives
  // "São Paulo (7107)".
  const char* coluna = FIncluirCodigoMunicipio == 1   ? "CODIGOFEDERAL"
                       : FIncluirCodigoMunicipio == 2 ? "CODIGOESTAD"
                       : FIncluirCodigoMunicipio == 4 ? "CODIGORAIS"
                       : FIncluirCodigoMunicipio == 5 ? "CODIGOSECUND"
                                                      : nullptr;
  const String nome = cdsMunicipio->FieldByName("NOMEMUNIC")->AsString();
  return coluna ? nome + " (" + cdsMunicipio->FieldByName(coluna)->AsString() + ")" : nome;
}

void TTaxTotalByMunicipality::LegendasChave(bool grupo) {
  // Reads the municipality from the current totals row, so the cursor must still stand on a row of
  // the group being captioned.
  const String descricao = DescricaoMunicipio(Total()->FieldByName("CODIGOMUNICORIGEM")->AsInteger());
  if (grupo) {
    FDescrQuebra = descricao;
    FDescrTotal = "Total " + descricao;
  } else {
    FDescrSubQuebra = descricao;
  }
}

void TTaxTotalByMunicipality::LegendasSubQuebra(const String& codigoEstab) {
  TotaisPorChave::LegendasSubQuebra(codigoEstab);
  // Built after the base call, so that it uses the sub-break caption as that call leaves it.
  FDescrSubTotal = "Total " + FDescrSubQuebra;
}

String TTaxTotalByMunicipality::MontarIndiceImposto() const {
  switch (Ordenar()) {
    case 1:
      return "DATALCTOFIS";
    case 2:
      return "CHAVELCTOFIS";
    case 3:
      return "ALIQIMPOSTO";
    // An order other than 1, 2 or 3 sorts the lines by document number.
    default:
      return "NUMERONF";
  }
}

void TTaxTotalByMunicipality::ConfigurarLabelsChave() {
  TotaisPorChave::ConfigurarLabelsChave();
  if (Modelo() == 2 && Quebra() == 2) Rep()->SetObjCaption("etiNrLcto", "Município");
}

void TTaxTotalByMunicipality::TituloMovimento() {
  TotaisPorChave::TituloMovimento();
  // The caption follows FTipo only when each movement has its own break or the rows have run out.
  if (QuebraPorMovimento() || Terminou()) Rep()->SetObjCaption("etiPessoa", FTipo == "A" ? "Fornecedor" : "Cliente");
}

FISREP_REPORT_CLASS(TTaxTotalByMunicipality)
