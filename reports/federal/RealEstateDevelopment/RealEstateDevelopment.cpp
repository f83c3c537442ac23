// The real-estate development statement: no SQL of its own, the rows and their figures are the main data set's.
#include "reports/federal/RealEstateDevelopment/RealEstateDevelopment.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

// Walks the main data set in grouping order, printing a line per row, a totals line at each change
// of the grouping column, then the grand totals and the closing line. CarregarParametros turns the
// two choices into column names, which become the index and the field watched for a group change.
// Each row is added to both FTotal and FTotalGeral; the first is cleared after every group, the
// second lasts for the run.
constexpr int kLinha = 8, kTotais = 9, kFecho = 10;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

// Text that is no number falls back to grouping by date and no sorting. A number outside the list
// is different: "9" in pAgrupar turns grouping off.
void TRealEstateDevelopment::CarregarParametros() {
  switch (StrToIntDef(Trim(RepParam("pAgrupar")), 4)) {
    case 1:
      FFieldAgrupar = "CNPJINCIMOB";
      break;
    case 2:
      FFieldAgrupar = "INCIMOB";
      break;
    case 3:
      FFieldAgrupar = "CODIGOIMPOSTO";
      break;
    case 4:
      FFieldAgrupar = "DATALCTOFIS";
      break;
    default:
      FFieldAgrupar = "";
      break;
  }
  switch (StrToIntDef(Trim(RepParam("pOrdenar")), 3)) {
    case 1:
      FOrdenar = "CNPJINCIMOB";
      break;
    case 2:
      FOrdenar = "INCIMOB";
      break;
    default:
      FOrdenar = "";
      break;
  }
}

// Called after each row's line, so that the sections that follow don't find the row's values still
// set.
void TRealEstateDevelopment::LimparParams() {
  TnpqPowerParam* p = Rep()->GetParams();
  for (const char* n : {"pCnpj", "pDescricao", "pRecRecebidas", "pRecFinanceiras", "pBsCalculo", "pAliq",
                        "pValorImposto", "pCodigoImposto"})
    p->SetValues(n, "");
}

void TRealEstateDevelopment::Totalizar() {
  FTotal.RecRecebidas += FDadosImob->RECRECEBRET->AsFloat();
  FTotal.RecFinanceiras += FDadosImob->RECFINRET->AsFloat();
  FTotal.BsCalculo += FDadosImob->BCRET->AsFloat();
  FTotal.VlrImposto += FDadosImob->VLRECUNI->AsFloat();
}

void TRealEstateDevelopment::TotalizarRelatorio() {
  FTotalGeral.RecRecebidas += FDadosImob->RECRECEBRET->AsFloat();
  FTotalGeral.RecFinanceiras += FDadosImob->RECFINRET->AsFloat();
  FTotalGeral.BsCalculo += FDadosImob->BCRET->AsFloat();
  FTotalGeral.VlrImposto += FDadosImob->VLRECUNI->AsFloat();
}

void TRealEstateDevelopment::ImprimirTotal(const TRecordTotal& t) {
  RepParam("pTotalRecebidas", Valor(t.RecRecebidas));
  RepParam("pTotalFinanceiras", Valor(t.RecFinanceiras));
  RepParam("pTotalBsCalculo", Valor(t.BsCalculo));
  RepParam("pTotalValorImposto", Valor(t.VlrImposto));
  RepPrintSection(kTotais);
}

// The reset must come after printing, since ImprimirTotal reads FTotal by reference; the next
// group then starts from zero.
void TRealEstateDevelopment::ImprimirTotais() {
  ImprimirTotal(FTotal);
  IniciarTotais();
}

void TRealEstateDevelopment::ImprimirTotaisGerais() {
  ImprimirTotal(FTotalGeral);
  IniciarTotaisGeral();
}

void TRealEstateDevelopment::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // Without rows nothing prints, not even the closing line.
  if (main->IsEmpty()) return;
  main->First();
  CarregarParametros();
  IniciarTotais();
  IniciarTotaisGeral();
  FDadosImob = std::make_unique<TMapDadosImob>();
  // Releases the field map on every way out, exceptions included.
  struct Limpeza {
    std::unique_ptr<TMapDadosImob>& Mapa;
    ~Limpeza() { Mapa.reset(); }
  } limpeza{FDadosImob};
  Nfieldmapper_u::FieldMapper()->MapearFields(main, FDadosImob.get());

  if (!Trim(FFieldAgrupar).empty()) main->SetIndexFieldNames(FFieldAgrupar);
  // The grouping column comes first, for example "INCIMOB;CNPJINCIMOB", so that a group's rows
  // stay together; the group change below is seen only between neighbouring rows. With neither
  // choice the data set keeps its order.
  if (!Trim(FOrdenar).empty())
    main->SetIndexFieldNames(Trim(FFieldAgrupar).empty() ? FOrdenar : FFieldAgrupar + ";" + FOrdenar);
  main->First();

  TnpqPowerParam* p = Rep()->GetParams();
  TField* grupo = Trim(FFieldAgrupar).empty() ? nullptr : main->FieldByName(FFieldAgrupar);
  while (!main->Eof()) {
    p->SetValues("pCnpj", FDadosImob->CNPJINCIMOB->AsString());
    p->SetValues("pDescricao", FDadosImob->INCIMOB->AsString());
    p->SetValues("pRecRecebidas", Valor(FDadosImob->RECRECEBRET->AsFloat()));
    p->SetValues("pRecFinanceiras", Valor(FDadosImob->RECFINRET->AsFloat()));
    p->SetValues("pBsCalculo", Valor(FDadosImob->BCRET->AsFloat()));
    p->SetValues("pAliq", Valor(FDadosImob->ALIQRET->AsFloat()));
    p->SetValues("pValorImposto", Valor(FDadosImob->VLRECUNI->AsFloat()));
    p->SetValues("pCodigoImposto", FDadosImob->CODIGOIMPOSTO->AsString());
    p->SetValues("pCompetencia", FDadosImob->DATALCTOFIS->AsString());
    // Asks, before each row, whether three closing sections can still print; if not, the closing
    // line goes out now and the page is marked as ended.
    if (!Rep()->CanPrintSectionList({kFecho, kFecho, kFecho})) {
      RepPrintSection(kFecho);
      Rep()->SetCSLIsPageEnd(true);
    }
    RepPrintSection(kLinha);
    LimparParams();
    Totalizar();
    TotalizarRelatorio();
    // Copied before Next, because the field reads whichever row is current.
    const String antes = grupo ? grupo->AsString() : String();
    main->Next();
    // The last group is left to the call after the loop, hence the Eof test.
    if (grupo && !main->Eof() && grupo->AsString() != antes) ImprimirTotais();
  }
  // Without grouping this is the only group, so its line equals the grand total's.
  ImprimirTotais();
  ImprimirTotaisGerais();
  RepPrintSection(kFecho);
}

FISREP_REPORT_CLASS(TRealEstateDevelopment)
