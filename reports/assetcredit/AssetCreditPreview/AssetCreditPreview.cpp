// The asset credit preview over the preview module's rows, printed with the display formats the module gave its
// columns. Only the month summaries feed the company total.
#include "reports/assetcredit/AssetCreditPreview/AssetCreditPreview.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

using namespace assetcredit;

namespace {
constexpr int kCabecalho = 8, kTitulo = 9, kLinha = 10, kAposResumo = 11, kFilial = 12, kResumo = 13;
}  // namespace

TAssetCreditPreview::TAssetCreditPreview(TnrwReport* rep) : TAssetCreditReport(rep) {}

TAssetCreditPreview::~TAssetCreditPreview() = default;

// cdsDados points at a data set owned by the module, so it is cleared before the module is
// destroyed.
void TAssetCreditPreview::ReleaseRun() {
  cdsDados = nullptr;
  FModulo.reset();
  TAssetCreditReport::ReleaseRun();
}

// With no establishment in the main data set it returns before the dates are checked, so there is
// neither a header nor an error message. Otherwise one module serves the whole run: the period is
// set once here, and ImprimirEstab sets the establishment before each execution.
void TAssetCreditPreview::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  if (FDataInicial.Value == 0) throw Exception("Data inicial inválida.");
  if (FDataFinal.Value == 0) throw Exception("Data final inválida.");
  if (FDataFinal < FDataInicial) throw Exception("Data inicial deve ser inferior a data final.");
  CreateHeader({kCabecalho, kCabecalho}, false, kTitulo);
  FModulo.reset(Nutilform::CriarDMNovo("TnFisDPLctoBemCreditoPrevia"));
  TnpqPowerParam* p = As<TnDMPowerParam>(FModulo.get())->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pPeriodoApuracao")->SetAsString(RepParam("pPeriodoApuracao"));
  FUltimaEmpresa = 0;
  FEmpresaComLinhas = false;
  FTotalVendas = FTotalIsentas = FTotalCredito = FTotalNCredito = 0;
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

// Null is tested first so that an absent figure prints blank and not as a formatted zero. Numeric
// fields take the display format the module gave them, other types their own text.
String TAssetCreditPreview::FormatarCampo(const TField* field) {
  if (field->IsNull()) return "";
  if (dynamic_cast<const TNumericField*>(field)) return FormatFloat(field->DisplayFormat(), field->AsFloat());
  return field->AsString();
}

// Looks one row ahead in the main data set and then goes back, because the establishment loop is
// still on that row. It compares only with the next row, so the rows of a company must be together
// or its total would print more than once.
bool TAssetCreditPreview::UltimoDaEmpresa() const {
  TnClientDataSet* main = DataSet();
  const int rec = main->RecNo();
  if (rec >= main->RecordCount()) return true;
  main->SetRecNo(rec + 1);
  const int seguinte = main->FieldByName("CODIGOEMPRESA")->AsInteger();
  main->SetRecNo(rec);
  return seguinte != FCodigoEmpresa;
}

// Runs the module for the current establishment, prints its rows and, after the last establishment
// of the company, the company total.
bool TAssetCreditPreview::ImprimirEstab() {
  const OpcaoCIAP opcao = Opcao(FDataInicial);
  const bool componentes = opcao.Optante && opcao.Componentes;
  // The totals run across establishments and restart only when the company changes.
  if (FCodigoEmpresa != FUltimaEmpresa) {
    FTotalVendas = FTotalIsentas = FTotalCredito = FTotalNCredito = 0;
    FEmpresaComLinhas = false;
  }
  auto* m = As<TnDMPowerParam>(FModulo.get());
  m->Params()->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
  m->Params()->Param("pCodigoEstab")->SetAsString(IntToStr(FCodigoEstab));
  m->Executar();
  cdsDados = Nutildb::CDS(m->FindComponent("nClientDataSet"));
  if (!cdsDados->IsEmpty()) {
    // Remembers that some establishment of the company had rows, so the total still prints when
    // the last one has none. It is set before components are left out.
    FEmpresaComLinhas = true;
    if (DataSet()->RecordCount() > 1) {
      RepParam("RDescrBem", LinhaFilial(FCodigoEstab, DataSet()->FieldByName("NomeEstab")->AsString(),
                                        DataSet()->FieldByName("ApelidoEstab")->AsString(), " "));
      RepPrintSection(kFilial);
    }
    const TField* chave = cdsDados->FieldByName("ChaveLctoBem");
    const TField* ident = cdsDados->FieldByName("IdentificacaoMercadoria");
    auto campo = [this](const char* nome) { return FormatarCampo(cdsDados->FieldByName(nome)); };
    for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
      // Components need both flags of the option. The test comes before the sums, so a row left
      // out reaches neither the page nor the totals.
      if (ident->AsInteger() == 2 && !componentes) continue;
      // A row without an asset key is a month summary. Only these are added up, since adding the
      // asset rows as well would count the same credits twice.
      const bool resumo = chave->IsNull();
      if (resumo) {
        FTotalVendas += cdsDados->FieldByName("ValorTotalVendas")->AsFloat();
        FTotalIsentas += cdsDados->FieldByName("ValorTotalIsentas")->AsFloat();
        FTotalCredito += cdsDados->FieldByName("ValorCredito")->AsFloat();
        FTotalNCredito += cdsDados->FieldByName("ValorNCredito")->AsFloat();
        for (const char* n : {"DataInicial", "DataFinal", "ValorTotalVendas", "ValorTotalIsentas"})
          RepParam(String("R") + n, campo(n));
      }
      // These parameters are refilled on each row, while the dates and sales figures above are
      // filled only by a summary and blanked after it.
      for (const char* n :
           {"ChaveLctoBem", "DescrBem", "Fixo", "FatorCalculo", "ValorCredito", "ValorNCredito", "Fator"})
        RepParam(String("R") + n, campo(n));
      if (!resumo) {
        RepPrintSection(kLinha);
        continue;
      }
      RepPrintSection(kResumo);
      RepPrintSection(kAposResumo);
      // The assets under a summary show their own figures only.
      for (const char* n : {"RDataInicial", "RDataFinal", "RValorTotalVendas", "RValorTotalIsentas"}) RepParam(n, "");
    }
  }
  FUltimaEmpresa = FCodigoEmpresa;
  if (FEmpresaComLinhas && UltimoDaEmpresa()) ImprimirTotalEmpresa();
  return false;
}

// Reuses the asset line section for the total, so the parameters that belong to a single asset are
// blanked; otherwise they would show the last row's values.
void TAssetCreditPreview::ImprimirTotalEmpresa() {
  RepParam("RDescrBem", "*** Total da Empresa");
  RepParam("RDataInicial", DateToStr(FDataInicial));
  RepParam("RDataFinal", DateToStr(FDataFinal));
  RepParam("RValorTotalVendas", Valor(FTotalVendas));
  RepParam("RValorTotalIsentas", Valor(FTotalIsentas));
  RepParam("RValorCredito", Valor(FTotalCredito));
  RepParam("RValorNCredito", Valor(FTotalNCredito));
  for (const char* n : {"RChaveLctoBem", "RFixo", "RFatorCalculo", "RFator"}) RepParam(n, "");
  RepPrintSection(kLinha);
}

FISREP_REPORT_CLASS(TAssetCreditPreview)
