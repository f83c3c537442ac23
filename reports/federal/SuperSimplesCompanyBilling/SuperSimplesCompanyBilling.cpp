// The Simples Nacional billing by annex. The module gets the panel's texts unchanged and validates them; the
// report prints the year of the base date.
#include "reports/federal/SuperSimplesCompanyBilling/SuperSimplesCompanyBilling.h"

#include <memory>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"

namespace {

// Runs the billing module with the panel's base date and companies, then prints one line for each
// row of its result. A row with a display code is a company row and shows ME or EPP and the
// federal limit flag; a row without one is a state row and shows the state flag instead.
// "pAnoBase" goes to the module as a date text before the report overwrites it with the year to
// print.
constexpr int kLinha = 8, kSeparador = 9;

String SimNao(TField* f) { return f->AsInteger() == 1 ? "Sim" : "Não"; }

}  // namespace

void TSuperSimplesCompanyBilling::ImprimirInterno() {
  std::unique_ptr<TnDMPowerParam> modulo(TnDMPowerParam::Criar("TnFisDPDemoFatEmpresaSSimplesFederal"));
  modulo->Params()->Param("pAnoBase")->SetValue(RepParam("pAnoBase"));
  modulo->Params()->Param("pCodigoEmpresa")->SetValue(RepParam("pCodigoEmpresa"));
  modulo->Executar();
  TDateTime base;
  // A text that does not parse falls back to the zero date instead of throwing; "15/03/2026" ends
  // up as 2026.
  if (!TryStrToDateTime(Trim(RepParam("pAnoBase")), base)) base = TDateTime();
  RepParam("pAnoBase", YearOf(base));

  TnClientDataSet* ds = modulo->ResultCursor("nClientDataSet");
  TField* empresa = ds->FieldByName("CodigoEmpresa");
  TField* display = ds->FieldByName("CodigoEmpresaDisplay");
  TField* nome = ds->FieldByName("NomeEmpresa");
  TField* tipo = ds->FieldByName("MeEpp");
  TField* uf = ds->FieldByName("SiglaEstado");
  const struct {
    const char* Nome;
    TField* Campo;
  } valores[] = {{"pAnexoI", ds->FieldByName("AnexoI")},        {"pAnexoII", ds->FieldByName("AnexoII")},
                 {"pAnexoIII", ds->FieldByName("AnexoIII")},    {"pAnexoIV", ds->FieldByName("AnexoIV")},
                 {"pAnexoV", ds->FieldByName("AnexoV")},        {"pTotalFat", ds->FieldByName("TotalFaturado")},
                 {"pLimInt", ds->FieldByName("LimiteInterno")}, {"pLimExt", ds->FieldByName("LimiteExterno")}};
  TField* limFed = ds->FieldByName("LimiteFed");
  TField* limEst = ds->FieldByName("LimiteEst");
  const int total = ds->RecordCount();
  int feitos = 0;
  for (ds->First(); !ds->Eof();) {
    const bool linhaEmpresa = !display->IsNull();
    // Four blanks take the place of the code, so state names line up under company names: "0001 "
    // against five spaces.
    RepParam("pEmpresa",
             (linhaEmpresa ? FormatFloat("0000", display->AsInteger()) : String("    ")) + " " + nome->AsString());
    RepParam("pMEPP", !linhaEmpresa ? "" : tipo->AsInteger() == 1 ? "ME" : "EPP");
    RepParam("pUF", uf->AsString());
    for (const auto& v : valores) RepParam(v.Nome, FormatFloat("#,##0.00", v.Campo->AsFloat()));
    RepParam("pLimFed", linhaEmpresa ? SimNao(limFed) : String());
    RepParam("pLimEst", linhaEmpresa ? String() : SimNao(limEst));
    RepPrintSection(kLinha);
    // Kept before Next, since the field then reads the following row. Company codes 1, 1, 1, 2, 2
    // give one separator, after the third line, and none at the end.
    const int anterior = empresa->AsInteger();
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    ds->Next();
    if (!ds->Eof() && empresa->AsInteger() != anterior) RepPrintSection(kSeparador);
  }
}

FISREP_REPORT_CLASS(TSuperSimplesCompanyBilling)
