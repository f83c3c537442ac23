// The federal billing by month: one query, pivoted into a table of twelve month columns per company.
#include "reports/listings/FederalBilling/FederalBilling.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/listings/common/Billing.h"

namespace federalbilling {

namespace {

// Prints twelve monthly amounts for each company row of the main data set. ImprimirInterno reads
// and checks the parameters, then has one grouped query turned into an in-memory table with a row
// per company and a column per month. The walk over the main data set looks each company up there
// and prints its line, with zeros when it is not found. The table and the page header live in
// members for a single run, and a local guard releases them however the run ends.
constexpr int kLinha = 9;
const char* const kFormato = "##,###,##0.00";

}  // namespace

TFederalBilling::TFederalBilling(TnrwReport* rep) : TnrwBaseDll(rep) {}

TFederalBilling::~TFederalBilling() = default;

// The header is printed once section 1 is done; the null test covers a call made while no header
// exists.
void TFederalBilling::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TFederalBilling::LerParametros() {
  // A date that cannot be read becomes day zero, in 1899, so a bad start beside a real end is
  // refused by the same-year test below.
  FDataInicial = StrToDateDef(Trim(RepParam("pCompetInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pCompetFinal")), TDateTime(0));
  FCodigoEmpresa = Trim(RepParam("pCodigoEmpresa"));
  FCodigoEstab = Trim(RepParam("pCodigoEstab"));
  if (FDataInicial > FDataFinal) throw Exception("A Data Inicial deve ser menor que a Data Final!");
  // The pivot columns carry a month number and no year, so two years would fall into the same
  // twelve columns.
  if (YearOf(FDataInicial) != YearOf(FDataFinal))
    throw Exception("A competência inicial e final deverá compreender o mesmo ano");
}

String TFederalBilling::MontarSQL(TDateTime start, TDateTime end, const String& empresas, const String& estabs) {
  // The bounds widen to whole months: 15/01/2026 to 10/12/2026 reads 01/01/2026 to 31/12/2026.
  const String s = Nutil::ValorParaSQL(Variant(StartOfTheMonth(DateOf(start))), ftDate);
  const String e = Nutil::ValorParaSQL(Variant(DateOf(EndOfTheMonth(end))), ftDate);
  // Company and establishment lists reach the text only as Nutilinclusao validated them.
  String c = Nutilinclusao::FilterInterval({"CODIGOEMPRESA"}, empresas, {1}, true, ftInteger);
  // An empty establishment list adds no condition, so the amounts cover all establishments of the
  // company.
  if (!estabs.empty()) c += Nutilinclusao::FilterInterval({"CODIGOESTAB"}, estabs, {1}, true, ftInteger);
  // The blank keeps the filter apart from the GROUP BY that follows it.
  c += " ";
  // Builds one branch of the union for an INDOPER value; the caller passes the sum, negated for
  // "1" so that the outer SUM subtracts it.
  auto ret = [&](const char* indOper, const char* soma) {
    return String("SELECT CODIGOEMPRESA, EXTRACT(MONTH FROM DATALCTOFIS) AS MES, ") + soma +
           " AS VALOR FROM EFDRETINCORPIMOBI WHERE DATALCTOFIS BETWEEN " + s + " AND " + e +
           " AND INDOPER = " + indOper + " " + c + "GROUP BY CODIGOEMPRESA, EXTRACT(MONTH FROM DATALCTOFIS) ";
  };
  // UNION ALL matters: a plain UNION would drop one of two branches with the same company, month
  // and amount. With 3000 in March and 500 under INDOPER 0, the outer sum gives 3500.
  return "SELECT CODIGOEMPRESA, MES, SUM(VALOR) AS VALOR FROM ( SELECT CODIGOEMPRESA, EXTRACT(MONTH FROM "
         "DATAINICIAL) AS MES, SUM(COALESCE(VALORTOTAL, 0)) AS VALOR FROM TOTALCFOP WHERE DATAINICIAL BETWEEN " +
         s + " AND " + e + " AND CODIGOOPERACAOFIS = " + Nutil::ValorParaSQL(Variant(501), ftInteger) + c +
         "GROUP BY CODIGOEMPRESA, EXTRACT(MONTH FROM DATAINICIAL) UNION ALL " +
         ret("0", "SUM(COALESCE(RECRECEBRET, 0))") + "UNION ALL " + ret("1", "SUM(COALESCE(RECRECEBRET, 0)) * -1") +
         ") AS UNIAO GROUP BY CODIGOEMPRESA, MES ORDER BY MES;";
}

void TFederalBilling::CarregarFaturamento() {
  CdsDados = std::make_unique<TnClientDataSet>();
  CdsDados->FieldDefs().Add("CodigoEmpresa", ftFloat);
  for (int m = 1; m <= 12; ++m) CdsDados->FieldDefs().Add(IntToStr(m), ftFloat);
  CdsDados->CreateDataSet();
  // FindKey searches on this index, both while loading and while printing.
  CdsDados->SetIndexFieldNames("CodigoEmpresa");
  std::unique_ptr<TnClientDataSet> q(
      Nutildb::ExecutarSQL(MontarSQL(FDataInicial, FDataFinal, FCodigoEmpresa, FCodigoEstab), Variant(), true, false,
                           -1, "", nullptr, true));
  for (q->First(); !q->Eof(); q->Next()) {
    // The month number read as text is also the name of its column, "3" for March.
    const String mes = q->Fields(1)->AsString();
    const int empresa = q->Fields(0)->AsInteger();
    // Rows arrive by month, not by company, so a company met in an earlier month is edited and
    // keeps the months already set.
    if (CdsDados->FindKey({empresa}))
      CdsDados->Edit();
    else
      CdsDados->Append();
    CdsDados->FieldByName("CodigoEmpresa")->SetAsFloat(empresa);
    TField* campo = CdsDados->FieldByName(mes);
    // A month whose returns reach its billing shows zero.
    campo->SetAsFloat(0.0);
    // With 4000 billed and 9000 returned the sum is -5000, which fails this test and leaves the
    // zero.
    if (q->Fields(2)->AsFloat() > 0) campo->SetAsFloat(q->Fields(2)->AsFloat());
    CdsDados->Post();
  }
}

void TFederalBilling::ImprimirMeses(bool comDados) {
  // Without data the table is not read, as its cursor does not stand on this company. With data,
  // months the query did not return are null and read as zero.
  for (int m = 1; m <= 12; ++m)
    RepParam("R" + IntToStr(m), FormatFloat(kFormato, comDados ? CdsDados->FieldByName(IntToStr(m))->AsFloat() : 0.0));
  RepPrintSection(kLinha);
}

void TFederalBilling::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // Leaves before the parameters are read, so with no companies a wrong date raises nothing.
  if (main->IsEmpty()) return;
  LerParametros();
  // Its destructor also runs on an exception and on the early return in the loop, so the report
  // keeps no event bound to this object.
  struct Limpeza {
    TFederalBilling& r;
    ~Limpeza() {
      r.FCabecalho.reset();
      r.CdsDados.reset();
      r.Rep()->ClearEventsOf(&r);
    }
  } limpeza{*this};
  CarregarFaturamento();
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, FCodigoEstab, "", false);
  Rep()->OnAfterSection.Bind(this, &TFederalBilling::DoAfterSection);
  const int total = main->RecordCount();
  const TField* fldCodigoEmpresa = main->FieldByName("CodigoEmpresa");
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    // FindKey both answers whether the company has amounts and places the cursor that
    // ImprimirMeses reads.
    ImprimirMeses(CdsDados->FindKey({fldCodigoEmpresa->AsInteger()}));
    // A true result ends the run at once, and the check after the loop is then skipped.
    if (Rep()->CSLShowProgress(++feitos, total)) return;
  }
  listings::ValidarCfops(*this, FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
}

}  // namespace federalbilling

using federalbilling::TFederalBilling;
FISREP_REPORT_CLASS(TFederalBilling)
