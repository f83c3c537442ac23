// The exit freight list: the provider's exit documents of each establishment and a freight cursor refreshed per
// establishment, filtered per document.
#include "reports/conference/ExitFreightList/ExitFreightList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// Prints, for each establishment, the exit documents that have freight documents, with the count
// and sum of the latter. ImprimirInterno checks the parameters, opens what the whole run shares
// and hands ImprimirEstab to the loop over establishments. ImprimirEstab runs the provider,
// refreshes the freight cursor and filters it on one document at a time. ImprimirDocumento reads
// the freight cursor through that filter, so the filter must be set before the call and stay
// untouched until it returns.
constexpr int kBranco = 10, kDocumento = 11, kTotal = 12, kColunas = 13, kFrete = 14, kEspaco = 15;

// The key is renamed to CHAVELCTOFIS because the filter is built from the document field of that
// name and has to find the same column here.
const char* const kSqlFrete =
    "select F.CHAVELCTOFISSAI CHAVELCTOFIS ,F.SIGLAESTADODEST ,F.INSCRFEDERALDEST ,F.INSCRESTADDEST ,F.SIGLAESTADO "
    ",F.INSCRFEDERAL ,F.INSCRESTAD ,F.NUMERONF ,F.ESPECIENF ,F.SERIENF ,F.SUBSERIENF ,F.VALORTOTALNF from "
    "LCTOFISSAICONFRETE F where CODIGOEMPRESA = :CodigoEmpresa and CODIGOESTAB = :CodigoEstab and DATALCTOFIS "
    "between :DataInicial and :DataFinal";

// Series 2 with subseries A gives 2/A; with an empty subseries the slash is dropped and only 2
// remains.
String Serie(const TnClientDataSet* ds, const char* serie, const char* subSerie) {
  const String sub = ds->FieldByName(subSerie)->AsString();
  return ds->FieldByName(serie)->AsString() + (sub.empty() ? "" : "/" + sub);
}

}  // namespace

TExitFreightList::TExitFreightList(TnrwReport* rep) : TListing(rep) {}

// Defined here because the header only forward-declares the provider class, and unique_ptr needs
// the complete type to delete it.
TExitFreightList::~TExitFreightList() = default;

void TExitFreightList::ReleaseRun() {
  ADM.reset();
  curFrete.reset();
  curMunicipio.reset();
}

void TExitFreightList::ImprimirInterno() {
  // With no report data the run ends before the parameters are checked, so no message is raised.
  if (DataSet()->IsEmpty()) return;
  FDataInicial = conference::DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FDataFinal = conference::DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  // Equal dates pass and give a period of one day.
  if (FDataFinal < FDataInicial) throw Exception("Data inicial deve ser inferior a data final.");
  // Blank text, letters and 0 all end up as 0 and are refused below. A number other than 1 or 2 is
  // accepted and sorts by document key alone.
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 0);
  if (FOrdenar == 0) throw Exception("Nenhuma ordem foi definida.");

  CreateHeader({8, 8}, false, 9);
  // Municipalities don't depend on the establishment, so they are loaded once for the run.
  curMunicipio.reset(Nutildb::ExecutarSQL("select SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC from MUNICIPIO", Variant(), true,
                                          true, -1, "", nullptr, true));
  // ImprimirDocumento searches with state first and code second; the index must keep that order.
  curMunicipio->SetIndexFieldNames("SIGLAESTADO;CODIGOMUNIC");
  ADM = conference::CriarProvedor();
  auto* p = ADM->Params();
  // The parameters set from here on hold for the whole run; company and establishment change and
  // are set in ImprimirEstab.
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pTipoTotal")->SetAsString("0");
  p->Param("pListarICMS")->SetAsString("1");
  p->Param("pSaida")->SetAsString("1");
  p->Param("pListarDadosPessoa")->SetAsString("1");
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

bool TExitFreightList::ImprimirEstab() {
  ADM->Params()->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  ADM->Params()->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  ADM->Executar();
  TnClientDataSet* doc = ADM->cdsDocFiscal();
  // The choice only adds a leading sort field: 2 gives CODIGOPESSOA;CHAVELCTOFIS;NUMERONF and so
  // on, so documents of one party stay in key order.
  const String ordem = FOrdenar == 1 ? "DATALCTOFIS;" : FOrdenar == 2 ? "CODIGOPESSOA;" : "";
  ADM->AtualizarIndice(doc, ordem + "CHAVELCTOFIS;NUMERONF;ESPECIENF;SERIENF;SUBSERIENF");
  // The party data set is looked up inside the provider, so this pointer must not be used once ADM
  // is released. Its index serves the search by CODIGOPESSOA.
  TnClientDataSet* pessoa = Nutildb::CDSM(ADM->FindComponent("cdsPessoa"));
  pessoa->SetIndexFieldNames("CODIGOPESSOA");
  if (doc->IsEmpty()) return false;
  // The index also fixes the order in which the freight rows of a document are printed: number,
  // then species, series and subseries.
  listings::OpenOrRefresh(curFrete, kSqlFrete, VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal}),
                          "NUMERONF;ESPECIENF;SERIENF;SUBSERIENF");
  if (curFrete->IsEmpty()) return false;
  for (doc->First(); !doc->Eof(); doc->Next()) {
    // The filter is off while its text changes and on again with the new key, so IsEmpty answers
    // for this document alone.
    curFrete->SetFiltered(false);
    curFrete->SetFilter(Nutil::ValorParaFiltro(doc->FieldByName("CHAVELCTOFIS"), "=", true));
    curFrete->SetFiltered(true);
    if (!curFrete->IsEmpty()) ImprimirDocumento(doc, pessoa);
  }
  // Leaves the cursor unfiltered, so the refresh for the next establishment doesn't start with the
  // last document's key.
  curFrete->SetFiltered(false);
  return true;
}

void TExitFreightList::ImprimirDocumento(TnClientDataSet* doc, TnClientDataSet* pessoa) {
  // Section 15 is never printed here; it only measures whether enough room is left to start a
  // document, and if not a page end is requested. Continuous output skips the test.
  if (!Continuous() && !Rep()->CanPrintSection(kEspaco)) Rep()->SetCSLIsPageEnd(true);
  auto d = [doc](const char* campo) { return doc->FieldByName(campo); };
  // The result is kept because a failed search must lead to the fallback texts and not to fields
  // of some other row.
  const bool achou = pessoa->FindKey({d("CODIGOPESSOA")->AsVariant()});
  const bool municipio =
      curMunicipio->FindKey({d("SIGLAESTADOORIGEM")->AsVariant(), d("CODIGOMUNICORIGEM")->AsVariant()});
  RepParam("RChaveLctoFis", d("CHAVELCTOFIS")->AsString());
  RepParam("RDataEmissao", FormatDateTime("dd/mm", d("DATALCTOFIS")->AsDateTime()));
  RepParam("RMunicipio", municipio ? curMunicipio->FieldByName("NOMEMUNIC")->AsString() : String("Não identificado"));
  RepParam("RPessoa", d("CODIGOPESSOA")->AsString() + " " +
                          (achou ? pessoa->FieldByName("NOMEPESSOA")->AsString() : String("Não identificado")));
  RepParam("RUF", d("SIGLAESTADOORIGEM")->AsString());
  RepParam("RInscrEstadual",
           achou ? Xorbfuncoes_u::FormatarInscricaoEstadual(pessoa->FieldByName("INSCRESTAD")->AsString()) : "");
  RepParam("RInscrFederal", achou ? pessoa->FieldByName("INSCRFEDERAL")->AsString() : "");
  // Shows first and last number with at least six digits each: 123 and 125 give 000123-000125.
  RepParam("RNumeroNF", FormatFloat("000000", d("NUMERONF")->AsFloat()) + "-" +
                            FormatFloat("000000", d("NUMERONFFINAL")->AsFloat()));
  RepParam("REspecie", d("ESPECIENF")->AsString());
  RepParam("RValor", FormatFloat("#,##0.00", d("VALORCONTABIL")->AsFloat()));
  RepParam("RSerie", Serie(doc, "SERIENF", "SUBSERIENF"));
  RepPrintSection(kDocumento);
  // Cleared once the document row is out, so later sections cannot show these values again.
  for (const char* r : {"RChaveLctoFis", "RDataEmissao", "RMunicipio", "RPessoa"}) RepParam(r, "");

  TnClientDataSet* f = curFrete.get();
  int quantidade = 0;
  double soma = 0;
  // Goes back to the first row of the filtered set, whatever row the cursor was on.
  f->First();
  RepPrintSection(kColunas);
  for (; !f->Eof(); f->Next()) {
    auto c = [f](const char* campo) { return f->FieldByName(campo)->AsString(); };
    RepParam("R1", c("SIGLAESTADO"));
    RepParam("R2", Xorbfuncoes_u::FormatarInscricaoEstadual(c("INSCRESTAD")));
    RepParam("R3", c("INSCRFEDERAL"));
    RepParam("R4", c("SIGLAESTADODEST"));
    RepParam("R5", Xorbfuncoes_u::FormatarInscricaoEstadual(c("INSCRESTADDEST")));
    RepParam("R6", c("INSCRFEDERALDEST"));
    RepParam("R7", FormatFloat("000000", f->FieldByName("NUMERONF")->AsFloat()));
    RepParam("R8", c("ESPECIENF"));
    RepParam("R9", Serie(f, "SERIENF", "SUBSERIENF"));
    const double valor = f->FieldByName("VALORTOTALNF")->AsFloat();
    RepParam("R10", FormatFloat("#,##0.00", valor));
    RepPrintSection(kFrete);
    ++quantidade;
    // Adds the stored value, not the text formatted for R10.
    soma += valor;
  }
  RepParam("RQtdeItens", FormatFloat("#0", quantidade));
  // Reuses the parameter that held the document's own value, so it may only be set after section
  // 11 is printed. Freights of 10, 20 and 30 give 60,00.
  RepParam("RValor", FormatFloat("#,##0.00", soma));
  RepPrintSection(kTotal);
  RepParam("RTexto", "");
  // The blank line is dropped when it no longer fits.
  if (Rep()->CanPrintSection(kBranco)) RepPrintSection(kBranco);
}

FISREP_REPORT_CLASS(TExitFreightList)
