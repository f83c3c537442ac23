// The ICMS block of GO: the GO module's assessment, credits and tax substitution for the month, or, for an
// establishment that assesses by ten-day periods, the three periods' results summed line by line.
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nutilicmsgo_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

// Leaves at once unless the establishment is in GO and ExistePeriodoApurado(1) holds. The option
// object gets the company, the establishment and the closing date before its period type is read.
// A type of 3 takes the monthly path; other values take the ten-day path.
void TMonthlyClosingMap::ImprimirICMSGO() {
  if (FSiglaEstadoEstab != "GO" || !ExistePeriodoApurado(1)) return;
  TnUtilICMSGO* opcao = Nutilicmsgo_u::ControleICMSGO();
  opcao->SetCodigoEmpresa(FCodigoEmpresa);
  opcao->SetCodigoEstab(FCodigoEstab);
  opcao->SetDataFinal(FDataFinal);
  FDetalheCabecalho = 12;
  if (opcao->GetPERIODOAPUICMSGO() == 3)
    ImprimirICMSGOMensal();
  else
    ImprimirICMSGODecendial();
}

// Creates the module on first use and keeps it in FDMICMSGO, so the three ten-day runs share one
// instance. The start date is the parameter that tells those runs apart; no end date is passed
// here.
void TMonthlyClosingMap::ExecutarICMSGO(TDateTime dataInicial) {
  if (!FDMICMSGO) FDMICMSGO = CriarModulo("TnFisDPGerarICMSGO");
  TnpqPowerParam* p = FDMICMSGO->Params();
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  p->Param("pDataInicial")->SetAsDate(dataInicial);
  FDMICMSGO->Executar();
}

void TMonthlyClosingMap::ImprimirICMSGOMensal() {
  ExecutarICMSGO(FDataInicial);
  ImprimirListaGO(Resultado(*FDMICMSGO, "cdsApuracao"), "Apuração ICMS Normal");
  ImprimirListaGO(Resultado(*FDMICMSGO, "cdsCreditos"), "Controle Créditos Fiscais");
  ImprimirListaGO(Resultado(*FDMICMSGO, "cdsSubTributaria"), "Apuração ICMS Substituição Tributária");
}

void TMonthlyClosingMap::ImprimirICMSGODecendial() {
  // The work tables live for this call only.
  std::unique_ptr<TnClientDataSet> apuracao, creditos, st;
  // The day of FDataInicial is ignored: for a closing in March the runs start on 1, 11 and 21
  // March. The results are added to the work tables after each run, before the same module is
  // executed again.
  for (int dia : {1, 11, 21}) {
    ExecutarICMSGO(EncodeDate(YearOf(FDataInicial), MonthOf(FDataInicial), dia));
    AcumularCursorGO(Resultado(*FDMICMSGO, "cdsApuracao"), apuracao);
    AcumularCursorGO(Resultado(*FDMICMSGO, "cdsCreditos"), creditos);
    AcumularCursorGO(Resultado(*FDMICMSGO, "cdsSubTributaria"), st);
  }
  ImprimirListaGO(apuracao.get(), "Apuração ICMS Normal");
  ImprimirListaGO(creditos.get(), "Controle Créditos Fiscais");
  ImprimirListaGO(st.get(), "Apuração ICMS Substituição Tributária");
}

// Adds one run's rows to the work table, which the first call builds from the fields of origem. An
// empty origem still creates the table, so the caller gets a valid, empty dataset to print.
void TMonthlyClosingMap::AcumularCursorGO(TnClientDataSet* origem, std::unique_ptr<TnClientDataSet>& trabalho) {
  if (!trabalho) {
    trabalho = std::make_unique<TnClientDataSetMem>();
    for (int i = 0; i < origem->FieldCount(); ++i) {
      const TField* f = origem->Fields(i);
      trabalho->FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
    }
    trabalho->CreateDataSet();
    trabalho->SetLogChanges(false);
    // FindKey searches on the current index, so the lookup by code below depends on this one.
    trabalho->SetIndexFieldNames("CodigoOperacao");
  }
  TField* codigo = origem->FieldByName("CodigoOperacao");
  TField* valor = origem->FieldByName("Valor");
  TField* soma = trabalho->FieldByName("Valor");
  for (origem->First(); !origem->Eof(); origem->Next()) {
    if (trabalho->FindKey({codigo->Value()})) {
      trabalho->Edit();
    } else {
      // A code's other columns come from the first run that has it.
      trabalho->Append();
      // Values are copied by position, so later runs must deliver their columns in the order of
      // the first.
      for (int i = 0; i < origem->FieldCount(); ++i) trabalho->Fields(i)->SetValue(origem->Fields(i)->Value());
      // The copy also brought in Valor, which the sum below adds again. With runs of 100 and 50
      // the total goes 0, 100, 150; without the reset it would start at 200.
      soma->SetAsFloat(0);
    }
    soma->SetAsFloat(soma->AsFloat() + valor->AsFloat());
    trabalho->Post();
  }
}

void TMonthlyClosingMap::ImprimirListaGO(TObject* cursor, const String& titulo) {
  // The cast gives null both for a null pointer and for an object that is not a TnClientDataSet,
  // and the list is then skipped.
  auto* c = dynamic_cast<TnClientDataSet*>(cursor);
  if (!c) return;
  ImprimirListaCursor(c, titulo, "Descricao", "Valor");
}
