// The net billing by party kind: per company and month, the module's billing of the parties less their returns.
#include "reports/listings/BillingTotalByParty/BillingTotalByParty.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissconsts.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/listings/common/Billing.h"
#include "reports/listings/common/Listing.h"

namespace billingtotalbyparty {

namespace {

// Prints one line per company and month with the billing of the chosen kind of party less its
// returns. ImprimirInterno reads the panel parameters first, because the methods that fetch values
// rely on the fields they fill. For each month the billing comes from a data module kept in FDM
// and the returns from an SQL sum, and the difference goes to the report parameters just before
// its section prints. FDM and FCabecalho last for one run and are released by a local guard.
// DoParamChange stands apart: it reacts to changes in the parameter panel.
constexpr int kLinha = 11, kAssinaturas = 12, kAssinaturaNomes = 13;

}  // namespace

TFederalBilling::TFederalBilling(TnrwReport* rep) : TnrwBaseDll(rep) {}

TFederalBilling::~TFederalBilling() = default;

void TFederalBilling::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item || !SameText(item->Name(), "pConfigFaturamento")) return;
  TnpqPowerParam* params = Rep()->GetParams();
  const TnpqParamItem* controle = params->EdFindFieldControl("pConfigFaturamento");
  // A control that is not found counts as switched off, so both lists end up disabled and not
  // required.
  const bool ligado = controle && controle->GetAsString() == "1";
  for (const char* nome : {"pFatCFOPReceita", "pFatCFOPDeducao"}) {
    params->EdEnabledField(nome, ligado);
    params->EdRequiredField(nome, ligado);
  }
}

void TFederalBilling::DoAfterSection(TObject*, int Section) {
  // The header object exists only during a run, hence the null check before it is used.
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TFederalBilling::LerParametros() {
  TnpqPowerParam* params = Rep()->GetParams();
  // Any day stands for its whole month: 10/12/2025 becomes 01/12/2025, and a final 02/02/2026
  // becomes 28/02/2026. Text that is not a date falls back to TDateTime(0) instead of raising.
  FDataInicial = StartOfTheMonth(DateOf(StrToDateDef(Trim(RepParam("pCompetInicial")), TDateTime(0))));
  FDataFinal = DateOf(EndOfTheMonth(StrToDateDef(Trim(RepParam("pCompetFinal")), TDateTime(0))));
  FCodigoEmpresa = Trim(RepParam("pCodigoEmpresa"));
  FCodigoEstab = Trim(RepParam("pCodigoEstab"));
  FTipoPessoa = StrToIntDef(Trim(RepParam("pTipoPessoa")), 0);
  FAssContador = StrToIntDef(Trim(RepParam("pAssinCont")), 0) == 1;
  FAssSocio = StrToIntDef(Trim(RepParam("pAssinSocio")), 0) > 0;
  FCodigoCont = Trim(params->GetValues("pCodigoCont"));
  FConfigFaturamento = StrToIntDef(Trim(RepParam("pConfigFaturamento")), 0) == 1;
  FFatCFOPReceita = Trim(params->GetValues("pFatCFOPReceita"));
  FFatCFOPDeducao = Trim(params->GetValues("pFatCFOPDeducao"));
  // The comparison comes after both dates were widened to whole months, so 20/01 to 05/01 of one
  // year passes as 01/01 to 31/01. Only a start in a later month than the end is refused.
  if (FDataInicial > FDataFinal) throw Exception("A Data Inicial deve ser menor que a Data Final!");
}

// Builds the query that sums the returns of one company and period. The company and the two dates
// stay as parameters, while the party, establishment and CFOP filters are written into the text.
String TFederalBilling::MontarSQLDevolucao() const {
  String sql =
      "select cast(SUM(C.VALORCONTABIL) as numeric(14,2)) VALORCONTABILIMPOSTO from LCTOFISENTCFOP C join LCTOFISENT L "
      "on C.CODIGOEMPRESA = L.CODIGOEMPRESA and C.CHAVELCTOFISENT = L.CHAVELCTOFISENT join PESSOA P on P.CODIGOPESSOA "
      "= L.CODIGOPESSOA";
  // Added to the inner join's condition, this drops entries of other parties just as a where
  // clause would. Any value other than 1 or 2 adds no filter and keeps both kinds.
  if (FTipoPessoa == 1 || FTipoPessoa == 2) sql += " and P.TIPOINSCR = " + IntToStr(FTipoPessoa);
  // The accounting value of a document line is that of its ICMS line; a cancelled return returns nothing.
  sql +=
      " where C.CODIGOEMPRESA = :pCodigoEmpresa and C.DATALCTOFIS between :pDataInicial and :pDataFinal and "
      "C.TIPOIMPOSTO = 1 and L.CANCELADA <> '1'";
  const String estab = Trim(Rep()->GetParams()->GetValues("pCodigoEstab"));
  // With no establishment given, the sum covers the whole company.
  if (!estab.empty()) sql += Nutilinclusao::FilterInterval({"C.CODIGOESTAB"}, estab, {1}, true, ftInteger);
  // The configured list replaces the built-in return CFOPs; the two are not combined.
  if (FConfigFaturamento)
    return sql + Nutilinclusao::FilterInterval({"C.CODIGOCFOP"}, FFatCFOPDeducao, {1}, true, ftInteger);
  // The outer parentheses keep the "or" between the two CFOP lists from escaping the company, date
  // and cancellation conditions before it.
  return sql + " and ((" + Nfissfuncoes_u::MontarFiltroCFOP(Nfissconsts::LstCFOPDevolucao(), "C.CODIGOCFOP") +
         ") or (" + Nfissfuncoes_u::MontarFiltroCFOP(Nfissconsts::LstCFOPDevolucaoSubTribut(), "C.CODIGOCFOP") + "))";
}

// Runs the billing module for one company and month and adds up ValorFat over its rows. The module
// is created on the first call and reused; what stays fixed for the run is set once, the company
// and dates on each call.
double TFederalBilling::CarregarValorReceita(int empresa, TDateTime inicio, TDateTime fim) {
  if (!FDM) {
    FDM.reset(As<TnDMPowerParam>(Nutilform::CriarDMNovo("TnFisDPGerarFaturamentoPessoa")));
    TnpqPowerParam* p = FDM->Params();
    p->Param("pTipoFaturamento")->SetAsString(RepParam("pTipoFaturamento"));
    p->Param("pCodigoEstab")->SetAsString(FCodigoEstab);
    p->Param("pTipoPessoa")->SetAsString(IntToStr(FTipoPessoa));
    // The configured revenue CFOPs are passed on only while the option is on; otherwise the module
    // gets an empty list, even if the panel still holds one.
    p->Param("pCFOP")->SetAsString(FConfigFaturamento ? FFatCFOPReceita : String());
  }
  FDM->Params()->Param("pCodigoEmpresa")->SetAsString(IntToStr(empresa));
  FDM->Params()->Param("pDataInicial")->SetAsDate(inicio);
  FDM->Params()->Param("pDataFinal")->SetAsDate(fim);
  FDM->Executar();
  TnClientDataSet* dados = Nutildb::CDS(FDM->FindComponent("cdsFaturamento"));
  double total = 0;
  for (dados->First(); !dados->Eof(); dados->Next()) total += dados->FieldByName("ValorFat")->AsFloat();
  return total;
}

double TFederalBilling::CarregarValorDeducao(int empresa, TDateTime inicio, TDateTime fim) {
  // A configured list of return CFOPs that lists none means no returns, not every entry line.
  if (FConfigFaturamento && FFatCFOPDeducao.empty()) return 0;
  // The values must stay in the order in which the query names its parameters: company, first day,
  // last day.
  std::unique_ptr<TnClientDataSet> cds(Nutildb::ExecutarSQL(MontarSQLDevolucao(), VarArrayOf({empresa, inicio, fim}),
                                                            true, true, -1, "", nullptr, true));
  double total = 0;
  for (cds->First(); !cds->Eof(); cds->Next()) total += cds->Fields(0)->AsFloat();
  return total;
}

void TFederalBilling::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // Leaving before LerParametros means an empty selection ends quietly, even with an inverted
  // period.
  if (main->IsEmpty()) return;
  LerParametros();
  // The destructor does the clean-up on every way out: normal end, cancelled progress or
  // exception. Without it the report would keep an event bound to this object, and the next run
  // would reuse a module holding this run's fixed parameters.
  struct Limpeza {
    TFederalBilling& r;
    ~Limpeza() {
      r.FDM.reset();
      r.FCabecalho.reset();
      r.Rep()->ClearEventsOf(&r);
    }
  } limpeza{*this};
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({9, 9, 8}),
                                                      10, 1, 1, "", "", false);
  Rep()->OnAfterSection.Bind(this, &TFederalBilling::DoAfterSection);
  const TField* fldCodigoEmpresa = main->FieldByName("CodigoEmpresa");
  const TField* fldNomeEmpresa = main->FieldByName("NomeEmpresa");
  std::unique_ptr<TnClientDataSet> periodo(
      Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, Xorbfuncoes_u::tpMensal));
  const int total = periodo->RecordCount() * main->RecordCount();
  int feitos = 0;
  main->First();
  while (!main->Eof()) {
    // Both values are copied because the data set moves past this company before the signatures
    // are printed.
    const int empresa = fldCodigoEmpresa->AsInteger();
    const String nome = fldNomeEmpresa->AsString();
    FCabecalho->Executar(empresa);
    FCabecalho->SetCodigoEstab(Trim(Rep()->GetParams()->GetValues("pCodigoEstab")));
    for (periodo->First(); !periodo->Eof(); periodo->Next()) {
      // A true result ends the whole run here, so neither the signatures nor the CFOP check below
      // are reached.
      if (Rep()->CSLShowProgress(feitos, total)) return;
      const TDateTime inicio = periodo->FieldByName("DataInicial")->AsDateTime();
      const TDateTime fim = periodo->FieldByName("DataFinal")->AsDateTime();
      // Example: sales of 1000 and 500 with returns of 200 and 100 in the month give 1200.
      const double liquido = CarregarValorReceita(empresa, inicio, fim) - CarregarValorDeducao(empresa, inicio, fim);
      RepParam("RMes", listings::MonthName(MonthOf(inicio)));
      RepParam("RAno", IntToStr(YearOf(inicio)));
      // A month whose returns exceed its billing shows 0,00, and the excess is not carried into
      // another month: returns of 900 with no billing print 0,00.
      RepParam("R5", liquido > 0 ? FormatFloat("#,##0.00", liquido) : String("0,00"));
      ++feitos;
      RepPrintSection(kLinha);
    }
    // Further rows of the company (its establishments) print nothing more: its months are already there.
    do {
      main->Next();
    } while (!main->Eof() && fldCodigoEmpresa->AsInteger() == empresa);
    if (FAssContador || FAssSocio) {
      listings::PrintSignatures(*this, kAssinaturas, kAssinaturaNomes, empresa, nome, FAssContador, FDataFinal,
                                FCodigoCont);
    }
    // No page end is asked for after the last company, nor in continuous print.
    if (!main->Eof() && !Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  }
  listings::ValidarCfops(*this, FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
}

}  // namespace billingtotalbyparty

using billingtotalbyparty::TFederalBilling;
FISREP_REPORT_CLASS(TFederalBilling)
