// The financial surcharges: one query over the exits, run for the first establishment and refreshed for the others.
// Cancelled exits are left out, an exit whose party is missing from the register still lists (without name), and a
// document without a number range shows its own number as the last one.
#include "reports/totals/FinancialSurchargeTotal/FinancialSurchargeTotal.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/report/CabecalhoRelatorio.h"

namespace {

// Section numbers of the report layout: document line, total and free text. They must match the
// layout.
constexpr int kLinha = 9, kTotal = 10, kTexto = 11;

// Both period dates are inclusive, and the comparison with 0 also drops exits whose surcharge is
// null. There is no ordering here; the index set in CarregarLancamentos gives it.
const char* const kConsulta =
    "select L.CHAVELCTOFISSAI, L.NUMERONF, coalesce(L.NUMERONFFINAL, L.NUMERONF) as NUMERONFFINAL, L.ESPECIENF, "
    "L.SERIENF, L.SUBSERIENF, L.DATALCTOFIS, L.VALORCONTABIL, L.ACRESCIMOFINANCEIRO, L.CODIGOPESSOA, P.NOMEPESSOA from "
    "LCTOFISSAI L left join PESSOA P on "
    "P.CODIGOPESSOA = L.CODIGOPESSOA where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and "
    "L.DATALCTOFIS between :pDataInicial and :pDataFinal and L.ACRESCIMOFINANCEIRO > 0 and L.CANCELADA <> '1'";

String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TFinancialSurchargeTotal::TFinancialSurchargeTotal(TnrwReport* rep) : TnrwBaseDll(rep) {}

TFinancialSurchargeTotal::~TFinancialSurchargeTotal() { Liberar(); }

// Runs at the end of a print and again from the destructor, so it must stand being repeated. The
// event is cleared only while it still points to this object, and before the header that its
// handler uses is destroyed.
void TFinancialSurchargeTotal::Liberar() {
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  FCabecalho.reset();
  curLctoFisSai.reset();
}

// Called by the report after a section prints; once section 1 is out, the header writes its own
// lines.
void TFinancialSurchargeTotal::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TFinancialSurchargeTotal::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  // Text that is not a single integer also falls to 0, so a blank or a list such as "1,2" counts
  // as several establishments and turns on the "Filial" line.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
  // Equal dates pass and give a one-day period.
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
  // The fields are looked up once and read the current record as the loop moves on.
  const TField* estab = main->FieldByName("CODIGOESTAB");
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  const TField* apelido = main->FieldByName("APELIDOESTAB");
  // Releases the header, query and event on normal end, on cancellation and on an exception. It is
  // declared before they are created so that a failure halfway is covered too.
  struct Limpeza {
    TFinancialSurchargeTotal& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TFinancialSurchargeTotal::DoAfterSection);
  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEstab = estab->AsInteger();
    FCodigoEmpresa = empresa->AsInteger();
    CarregarLancamentos();
    if (!curLctoFisSai->IsEmpty()) {
      FCabecalho->Executar(FCodigoEmpresa);
      ImprimirLancamentos(apelido->AsString());
    }
    // Establishments without surcharges also count as progress, so the count reaches the total. A
    // true result ends the loop.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void TFinancialSurchargeTotal::CarregarLancamentos() {
  // The values are matched by position, so their order must follow the parameters in kConsulta:
  // company, establishment, start, end.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  if (curLctoFisSai) {
    Nutildb::RefreshSQL(curLctoFisSai.get(), valores, true);
    return;
  }
  curLctoFisSai.reset(Nutildb::ExecutarSQL(kConsulta, valores, true, true, -1, "", nullptr, true));
  curLctoFisSai->SetIndexFieldNames("CHAVELCTOFISSAI");
  // Column positions are taken once, after the first opening; refreshing runs the same query, so
  // they stay valid.
  auto ix = [&](const char* nome) { return curLctoFisSai->FieldByName(nome)->Index(); };
  ixChaveLctoFisSai = ix("CHAVELCTOFISSAI");
  ixNumeroNF = ix("NUMERONF");
  ixNumeroNFFinal = ix("NUMERONFFINAL");
  ixEspecieNF = ix("ESPECIENF");
  ixSerieNF = ix("SERIENF");
  ixSubSerieNF = ix("SUBSERIENF");
  ixDataLctoFis = ix("DATALCTOFIS");
  ixValorContabil = ix("VALORCONTABIL");
  ixAcrescimoFinanceiro = ix("ACRESCIMOFINANCEIRO");
  ixCodigoPessoa = ix("CODIGOPESSOA");
  ixNomePessoa = ix("NOMEPESSOA");
}

// Expects the loaded rows not to be empty, which ImprimirInterno checks; otherwise a zero total
// would print.
void TFinancialSurchargeTotal::ImprimirLancamentos(const String& apelido) {
  if (FMultiplaSelecaoFilial) {
    ImprimirTexto("Filial: " + apelido);
    ImprimirTextoVazio();
  }
  double valores = 0, acrescimos = 0;
  TnClientDataSet& c = *curLctoFisSai;
  for (c.First(); !c.Eof(); c.Next()) {
    RepParam("RNrLcto", c.Fields(ixChaveLctoFisSai)->AsString());
    RepParam("RNumeroNF", FormatFloat("000000", c.Fields(ixNumeroNF)->AsFloat()));
    RepParam("RNumeroNFFinal", FormatFloat("000000", c.Fields(ixNumeroNFFinal)->AsFloat()));
    RepParam("REspecie", c.Fields(ixEspecieNF)->AsString());
    const String subserie = Trim(c.Fields(ixSubSerieNF)->AsString());
    // Series B with subseries 1 prints "B/1"; a blank subseries leaves no slash.
    RepParam("RSerie", c.Fields(ixSerieNF)->AsString() + (subserie.empty() ? String() : "/" + subserie));
    RepParam("RDataSaida", c.Fields(ixDataLctoFis)->AsString());
    RepParam("RCliente", c.Fields(ixCodigoPessoa)->AsString() + "  " + c.Fields(ixNomePessoa)->AsString());
    const double valor = c.Fields(ixValorContabil)->AsFloat(), acrescimo = c.Fields(ixAcrescimoFinanceiro)->AsFloat();
    RepParam("RValorContabil", Valor(valor));
    RepParam("RAcresFinanceiro", Valor(acrescimo));
    RepPrintSection(kLinha);
    // Sums use the unrounded amounts: surcharges of 25.5, 4 and 1 total 30,50.
    valores += valor;
    acrescimos += acrescimo;
  }
  // The total reuses the parameters of the document lines, so they can be overwritten only after
  // the last line has printed.
  RepParam("RValorContabil", Valor(valores));
  RepParam("RAcresFinanceiro", Valor(acrescimos));
  RepPrintSection(kTotal);
  ImprimirTextoVazio();
}

void TFinancialSurchargeTotal::ImprimirTexto(const String& texto) {
  RepParam("RTexto", texto);
  RepPrintSection(kTexto);
}

// Unlike ImprimirTexto, asks the report first, so a spacer is skipped when the section cannot be
// printed. RTexto is emptied either way.
void TFinancialSurchargeTotal::ImprimirTextoVazio() {
  RepParam("RTexto", "");
  if (Rep()->CanPrintSection(kTexto)) RepPrintSection(kTexto);
}

FISREP_REPORT_CLASS(TFinancialSurchargeTotal)
