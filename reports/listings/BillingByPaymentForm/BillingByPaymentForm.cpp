// The billing statement by payment form: per month, the totals module once per payment form asked, then the EFD
// receipts (other documents, real-estate units sold, development receipts) as "other".
#include "reports/listings/BillingByPaymentForm/BillingByPaymentForm.h"

#include <tuple>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/listings/common/Billing.h"
#include "reports/listings/common/Listing.h"

namespace {

// Prints, for each company, a table of months with billing and optionally purchases split by
// payment form. ImprimirInterno walks the company rows; on the first row of a company
// CarregarDados builds cdsDados with one record per month, and Imprimir prints it with a total
// line. CarregarTotalCFOP adds the module's amounts to the record that is current in cdsDados, so
// it may only be called while CarregarDados stands on that month. Signatures close a company after
// its last row.
constexpr int kLinha = 11, kAssinaturas = 12, kAssinaturaNomes = 13;

// The month table's amounts, in order: billing and its three forms, purchases and theirs.
const char* const kCampos[] = {"TotalFaturado", "TotalFaturadoAVista", "TotalFaturadoAPrazo", "TotalFaturadoOutros",
                               "TotalCompras",  "TotalComprasAVista",  "TotalComprasAPrazo",  "TotalComprasOutros"};
// Positions in kCampos; in cdsDados they shift by one because field 0 is the date. Purchases by
// instalments are field 1 + 4 + 1 + 1 = 7.
enum { ixFaturado = 0, ixCompras = 4 };  // a group's total; its forms follow it: cash, instalments, other
const char* const kFormas[] = {"AVista", "APrazo", "Outros"};

}  // namespace

TBillingByPaymentForm::TBillingByPaymentForm(TnrwReport* rep) : TnrwBaseDll(rep) {}

TBillingByPaymentForm::~TBillingByPaymentForm() = default;

void TBillingByPaymentForm::DoAfterSection(TObject*, int Section) {
  // The event is bound before the heading object is created, hence the null test.
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TBillingByPaymentForm::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  listings::LerCompetencia(*this, FDataInicial, FDataFinal);
  FIncluirLogo = StrToIntDef(Trim(RepParam("pIncluirLogo")), 0) == 1;
  FAssContador = StrToIntDef(Trim(RepParam("pAssinCont")), 0) == 1;
  FAssSocio = StrToIntDef(Trim(RepParam("pAssinSocio")), 0) > 0;
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 1);
  // Runs on every way out, including a cancelled run and an exception, so the report does not keep
  // an event bound to this object and no company data is left for the next run.
  struct Limpeza {
    TBillingByPaymentForm& r;
    ~Limpeza() {
      r.FCabecalho.reset();
      r.cdsDados.reset();
      r.Rep()->ClearEventsOf(&r);
    }
  } limpeza{*this};
  TnpqPowerParam* params = Rep()->GetParams();
  FCodigoCont = Trim(params->GetValues("pCodigoCont"));
  Rep()->OnAfterSection.Bind(this, &TBillingByPaymentForm::DoAfterSection);
  FCabecalho =
      std::make_unique<TnCabecalhoRelatorio>(Rep(), FIncluirLogo, false, false, false, false, VarArrayOf({9, 9, 8}), 10,
                                             1, 1, Trim(params->GetValues("pCodigoEstab")), "", false);
  Rep()->MsgConfigurar({"Mensagem"});
  const int total = main->RecordCount();
  int feitos = 0;
  // This parameter has no fallback, unlike the options above, because the type decides which
  // amounts count as billing.
  FTipoFaturamento = StrToInt(Trim(RepParam("pTipoFaturamento")));
  const TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  const TField* fldNome = main->FieldByName("NOMEEMPRESA");
  // Zero stands for "no company yet", so company codes must not be zero.
  int anterior = 0;
  String nome;
  main->First();
  while (!main->Eof()) {
    if (Rep()->CSLShowProgress(++feitos, total)) return;
    const int empresa = fldEmpresa->AsInteger();
    // A company may have several rows, and its data is loaded and printed on the first. The rows
    // must be adjacent: a company that came back later would be printed again.
    if (empresa != anterior) {
      CarregarDados(empresa);
      FCabecalho->Executar(empresa);
      // Months without movement are stored with zeros, so a company that billed nothing still
      // prints its table.
      if (!cdsDados->IsEmpty() && (FModelo == 1 || FModelo == 2)) Imprimir();
      anterior = empresa;
      nome = fldNome->AsString();
    }
    main->Next();
    // The cursor already stands on the next row here. The closing steps below run only when that
    // row belongs to another company or there is none, which is why the code and name of the
    // finished company were kept in anterior and nome.
    if (!main->Eof() && fldEmpresa->AsInteger() == anterior) continue;
    if ((FAssContador || FAssSocio) && !cdsDados->IsEmpty()) {
      listings::ClearValues(*this, 8);
      listings::PrintSignatures(*this, kAssinaturas, kAssinaturaNomes, anterior, nome, FAssContador, FDataFinal,
                                FCodigoCont);
    }
    // No page break is asked for after the last company or in continuous printing.
    if (!main->Eof() && !Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  }
  // Once after the last row: its warnings would otherwise repeat for every row.
  const String empresas = Trim(RepParam("pCodigoEmpresa"));
  const String estabs = Trim(RepParam("pCodigoEstab"));
  listings::ValidarCfops(*this, empresas, estabs, FDataInicial, FDataFinal);
}

void TBillingByPaymentForm::CarregarDados(int empresa) {
  cdsDados = std::make_unique<TnClientDataSet>();
  cdsDados->FieldDefs().Add("Data", ftDate);
  for (const char* c : kCampos) cdsDados->FieldDefs().Add(c, ftFloat);
  cdsDados->CreateDataSet();
  const String formas = RepParam("pFormaPGTO");
  // Purchases (504 and 505) are always part of the receipts query; of the billing types only the
  // chosen one is.
  const String filtro =
      listings::BillingFilter({FTipoFaturamento, 504, 505}, Trim(Rep()->GetParams()->GetValues("pCodigoEstab")));
  for (const TDateTime inicio : listings::Meses(FDataInicial, FDataFinal)) {
    const TDateTime fim = EndOfTheMonth(inicio);
    cdsDados->Append();
    cdsDados->FieldByName("Data")->SetAsDateTime(inicio);
    // The amounts are built up by adding to the stored value, so they have to start at zero.
    for (const char* c : kCampos) cdsDados->FieldByName(c)->SetAsFloat(0);
    cdsDados->Post();
    // Forms 0, 1 and 2 are cash, instalments and other, the order of the columns in kCampos. The
    // module runs once per form asked, so its share of the group total covers just those forms.
    for (int forma = 0; forma <= 2; ++forma)
      if (Nutilinclusao::CheckInInclusion(Variant(forma), formas, {1})) CarregarTotalCFOP(empresa, inicio, fim, forma);

    std::unique_ptr<TnClientDataSet> curDados(
        Nutildb::ExecutarSQL(listings::BillingReceiptsSql(empresa, inicio, fim, filtro, {false, false}), Variant()));
    for (curDados->First(); !curDados->Eof(); curDados->Next()) {
      const int codigo = curDados->Fields(2)->AsInteger();
      const int grupo = codigo >= 501 && codigo <= 503 ? ixFaturado : codigo == 504 || codigo == 505 ? ixCompras : -1;
      if (grupo < 0) continue;
      const double valor = curDados->Fields(3)->AsFloat();
      cdsDados->Edit();
      // A receipt counts in the group total and in its "other" column: a 504 receipt of 200 adds
      // 200 to fields 5 and 8.
      for (int i : {grupo, grupo + 3}) cdsDados->Fields(1 + i)->SetAsFloat(cdsDados->Fields(1 + i)->AsFloat() + valor);
      cdsDados->Post();
    }
  }
}

void TBillingByPaymentForm::CarregarTotalCFOP(int empresa, TDateTime inicio, TDateTime fim, int forma) {
  // A new module for each call keeps one form's results apart from the next. It also owns the
  // result data set read below, so it must live until the loop ends.
  std::unique_ptr<TnDMPowerParam> dm(As<TnDMPowerParam>(Nutilform::CriarDMNovo("TnFisDPGerarTotalCFOP")));
  dm->Reiniciar();
  TnpqPowerParam* p = dm->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  p->Param("pCodigoEstab")->SetValue(Trim(Rep()->GetParams()->GetValues("pCodigoEstab")));
  p->Param("pDataInicial")->SetValue(DateToStr(inicio));
  p->Param("pDataFinal")->SetValue(DateToStr(fim));
  p->Param("pGravarTotal")->SetValue("0");
  p->Param("pIndPagto")->SetValue(IntToStr(forma));
  dm->Executar();
  TnClientDataSet* totais = Nutildb::CDS(dm->FindComponent("nClientDataSet"));
  for (totais->First(); !totais->Eof(); totais->Next()) {
    const int codigo = totais->FieldByName("CodigoOperacaoFis")->AsInteger();
    // The module is not told the billing type, so other types are dropped here: with 501 chosen, a
    // 502 row gives -1 and is skipped.
    const int grupo = codigo == FTipoFaturamento && codigo >= 501 && codigo <= 503 ? ixFaturado
                      : codigo == 504 || codigo == 505                             ? ixCompras
                                                                                   : -1;
    if (grupo < 0) continue;
    const double valor = totais->FieldByName("ValorTotal")->AsFloat();
    cdsDados->Edit();
    // Adds to the group total and to the column of this form. For code 501 by instalments (forma
    // 1) the indexes are 0 and 2, that is fields 1 and 3.
    for (int i : {grupo, grupo + 1 + forma})
      cdsDados->Fields(1 + i)->SetAsFloat(cdsDados->Fields(1 + i)->AsFloat() + valor);
    cdsDados->Post();
  }
}

// Shows the columns that were asked for and closes the gaps between them. The layout positions are
// read on the first call only, because the labels are moved afterwards and a second company would
// otherwise start from the moved positions.
void TBillingByPaymentForm::HabilitaEtiquetas() {
  const String formas = RepParam("pFormaPGTO");
  const bool compras = FModelo == 2;
  Rep()->LabelByName("etiTituloCompras")->SetVisible(compras);
  Rep()->LabelByName("etiTotalCompras")->SetVisible(compras);
  // The positions of a group's three columns are the layout's, a column apart: amounts that fill their columns
  // would otherwise run into each other.
  if (FColunas.empty())
    for (const char* grupo : {"Faturado", "Compras"})
      for (const char* forma : kFormas)
        FColunas.push_back(Rep()->LabelByName(String("etiTotal") + grupo + forma)->Left());
  for (const auto& [grupo, primeira, visivel] : {std::tuple{"Faturado", 0, true}, std::tuple{"Compras", 3, compras}}) {
    // FColunas holds six positions, three for billing followed by three for purchases, so primeira
    // is 0 or 3.
    const int* lefts = &FColunas[static_cast<size_t>(primeira)];
    // The visible columns of a group keep their order and take its first positions.
    int proxima = 0;
    for (int f = 0; f < 3; ++f) {
      const bool ver = visivel && Nutilinclusao::CheckInInclusion(Variant(f), formas, {1});
      for (const char* tipo : {"etiTitulo", "etiTotal"}) {
        TnpqLabel* l = Rep()->LabelByName(String(tipo) + grupo + kFormas[f]);
        l->SetVisible(ver);
        // A visible column takes the next free position and a hidden one goes back to its own.
        // With cash and other asked, cash stays in the first position and other moves to the
        // second.
        l->SetLeft(lefts[ver ? proxima : f]);
      }
      if (ver) ++proxima;
    }
  }
}

// Prints one line per month from cdsDados and then the totals, so CarregarDados must have run for
// the company. Title and label visibility are set before the first line is printed.
void TBillingByPaymentForm::Imprimir() {
  const bool compras = FModelo == 2;
  RepParam("pTitulo", compras ? "Demonstrativo Mensal do Faturamento/Compras" : "Demonstrativo Mensal do Faturamento");
  HabilitaEtiquetas();
  const int colunas = compras ? 8 : 4;
  // The billing model prints what is not positive as "0,00"; the purchases model prints every amount signed.
  auto texto = [compras](double v) { return compras || v > 0 ? FormatFloat("#,##0.00", v) : String("0,00"); };
  // The sums are taken from the amounts themselves, not from the texts printed for them.
  double somas[8] = {};
  TnClientDataSet* d = cdsDados.get();
  for (d->First(); !d->Eof(); d->Next()) {
    const TDateTime data = d->FieldByName("Data")->AsDateTime();
    RepParam("RMes", listings::MonthName(MonthOf(data)));
    RepParam("RAno", IntToStr(YearOf(data)));
    for (int i = 0; i < colunas; ++i) {
      const double v = d->Fields(1 + i)->AsFloat();
      RepParam("R" + IntToStr(i + 1), texto(v));
      somas[i] += v;
    }
    RepPrintSection(kLinha);
  }
  listings::ClearValues(*this, 8);
  // The total reuses the month section, with the word in the month's place and the year left
  // blank.
  RepParam("RMes", "TOTAL");
  RepParam("RAno", "");
  for (int i = 0; i < colunas; ++i) RepParam("R" + IntToStr(i + 1), texto(somas[i]));
  RepPrintSection(kLinha);
}

FISREP_REPORT_CLASS(TBillingByPaymentForm)
