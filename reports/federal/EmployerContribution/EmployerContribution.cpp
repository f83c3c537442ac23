// The employer contribution on revenue by month. The module runs once per company over the whole range and hands
// its four data sets out as handle ids; every figure of a period is read from that period's month columns.
#include "reports/federal/EmployerContribution/EmployerContribution.h"

#include <cmath>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nutilcontpatronal_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/PeriodStatement.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Sections 16 and 17 stand in for 9 and 10 when a period is assessed through the EFD-Reinf. The
// blank line and block title, 11 and 12, are shared by the processes, percentages and balances,
// each followed by its own column header and line section.
constexpr int kCabecalhoEmpresa = 8, kTituloOperacoes = 9, kOperacao = 10, kLinhaEmBranco = 11, kTituloBloco = 12,
              kPercentual = 13, kCabecalhoSaldos = 14, kSaldo = 15, kTituloOperacoesReinf = 16,
              kOperacaoReinf = 17, kCabecalhoPercentuais = 18, kCabecalhoProcessos = 19, kProcesso = 20;
constexpr int kOperacaoReceita = 13050;
const char* const kModulo = "TnFisDPGerarContPatronal";
// Creation and destruction must name the same instance, so both use this constant.
const char* const kInstancia = "Relatorio";

String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

// Defined here because the header only forward-declares the types held by its unique_ptr members,
// and deleting them needs the full definitions included above.
TEmployerContribution::~TEmployerContribution() = default;

// Bound to the report's after-section event by ImprimirInterno. Section 1 opens a page, so the
// company header follows it on every page, also those begun in the middle of a block.
void TEmployerContribution::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section == 1) FCabecalho->ImpressaoCabecalho();
}

void TEmployerContribution::ImprimirLinhaEmBranco() { RepPrintSection(kLinhaEmBranco); }

// The percentages and balances also write pOperacao, so without this the last text of one period
// could still stand in the layout when the next one starts.
void TEmployerContribution::LimparParametros() {
  for (const char* v : {"pOperacao", "pReceita", "pBaseCalculo", "pReceitaImposto"}) RepParam(v, "");
}

// FDataInicial picks the month column, so it must already hold the period being printed. The 0 for
// a missing column looks the same as a stored 0; a caller that must tell them apart has to look
// for the field itself.
double TEmployerContribution::ValorMes(TnClientDataSet* ds, const String& stem) const {
  TField* f = ds->FindField(TnUtilContPatronal::NomeFieldMes(stem, FDataInicial));
  return f ? f->AsFloat() : 0.0;
}

// The query object is made once and reused for each company. The start is pulled back to the first
// of the month, so 10/02/2026 still finds the February period. False means the company has no
// period to print.
bool TEmployerContribution::CriarCdsPeriodo() {
  if (!FPeriodos) FPeriodos = std::make_unique<TnPeriodStatement>(this);
  return FPeriodos->BuscarPeriodoApurado(FTipoImposto, StartOfTheMonth(FCompetInicial), FCompetFinal);
}

// Runs once per company on one module instance, created at the first call. Parameters are set
// again each time, and the four data set pointers are fetched only after Executar, since they
// belong to that run's results. They are borrowed from the module and must not be freed here.
void TEmployerContribution::CriarDMContribPatronal() {
  if (!FDMContribPatronal) {
    FDMContribPatronal = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDM(kModulo, nullptr, kInstancia));
    if (!FDMContribPatronal) throw Exception(String("Módulo ") + kModulo + " não é um módulo de cálculo");
  }
  TnpqPowerParam* p = FDMContribPatronal->Params();
  p->Param("pDetalhar")->SetAsInteger(FDetalhar);
  p->Param("pOcultar")->SetAsInteger(FOcultar);
  // The module reads whole months: a start within a month still takes that month's totals.
  p->Param("pCompetenciaIni")->SetAsDate(StartOfTheMonth(FCompetInicial));
  p->Param("pCompetenciaFim")->SetAsDate(FCompetFinal);
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  FDMContribPatronal->Executar();
  cdsContribPatronal = FDMContribPatronal->OutputDataSet("pcdsContPatronal");
  cdsSaldos = FDMContribPatronal->OutputDataSet("pcdsSaldos");
  cdsPercentuais = FDMContribPatronal->OutputDataSet("pcdsPercentuais");
  cdsProcessos = FDMContribPatronal->OutputDataSet("pcdsProcessos");
}

// The extra column of the operation lines follows the law in force in the period printed, not the run's start.
void TEmployerContribution::EscolherCampoOutras() {
  // Tested from the newest date down, so the first match wins: 01/2013 takes Exclusao, 12/2012
  // takes ReceitaOutras and 07/2012 takes neither.
  if (FDataInicial >= EncodeDate(2013, 1, 1)) {
    FCampoOutras = "Exclusao";
    RepParam("pTituloOutras", "Exclusões");
  } else if (FDataInicial >= EncodeDate(2012, 8, 1)) {
    FCampoOutras = "ReceitaOutras";
    RepParam("pTituloOutras", "Outras Receitas");
  } else {
    // The empty name also tells ListarContribPatronal to leave pOutras blank, and the title is
    // cleared so that an earlier company's does not stay.
    FCampoOutras = "";
    RepParam("pTituloOutras", "");
  }
}

void TEmployerContribution::ListarContribPatronal() {
  TnUtilContPatronal* opcao = Nutilcontpatronal_u::UtilControlePatronal();
  opcao->SetCodigoEmpresa(FCodigoEmpresa);
  // The option is looked up at the period's start, so one run can mix both forms: with an
  // EFD-Reinf option dated 01/03/2026, February prints plain and March in the other form.
  opcao->SetDataFinal(FDataInicial);
  const bool reinf = opcao->GetApuraEFDReinf();
  const int titulo = reinf ? kTituloOperacoesReinf : kTituloOperacoes;
  const int linha = reinf ? kOperacaoReinf : kOperacao;
  const bool vazio = !cdsContribPatronal || cdsContribPatronal->IsEmpty();
  if (!vazio) RepPrintSection(titulo);
  // pOutras also carries the percentages of the previous period. Both values are blanked before
  // the early return and then filled only when the period has such a column.
  RepParam("pOutras", "");
  RepParam("pAdicoes", "");
  if (vazio) return;
  TnClientDataSet* ds = cdsContribPatronal;
  TField* tipo = ds->FieldByName("TIPO");
  TField* descricao = ds->FieldByName("DESCRICAO");
  // Looked up directly because ValorMes would turn a missing column into a printed 0,00 instead of
  // a blank.
  const bool temAdicao = ds->FindField(TnUtilContPatronal::NomeFieldMes("Adicao", FDataInicial)) != nullptr;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // TIPO 10 marks a separator row, which has no figures to show and becomes a blank line.
    if (tipo->AsInteger() == 10) {
      ImprimirLinhaEmBranco();
      continue;
    }
    RepParam("pOperacao", descricao->AsString());
    RepParam("pReceita", Valor(ValorMes(ds, "Receita")));
    RepParam("pBaseCalculo", Valor(ValorMes(ds, "BASECALCULO")));
    // The contribution may be stored as negative; -271 prints as 271,00.
    RepParam("pReceitaImposto", Valor(std::fabs(ValorMes(ds, "ValorImposto"))));
    if (!FCampoOutras.empty()) RepParam("pOutras", Valor(ValorMes(ds, FCampoOutras)));
    if (temAdicao) RepParam("pAdicoes", Valor(ValorMes(ds, "Adicao")));
    RepPrintSection(linha);
  }
}

bool TEmployerContribution::IniciarBloco(TnClientDataSet* ds, const String& titulo, int cabecalho, int linha) {
  // Without rows the caller stops here, so no title or header is printed over an empty block.
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  // The four sections are measured together so that a title and header are not left at the foot of
  // a page without a first line. A continuous report has no pages to break.
  if (!Rep()->CSLContinuo() && !Rep()->CanPrintSectionList({kLinhaEmBranco, kTituloBloco, cabecalho, linha}))
    RepEndOfPage(true);
  RepParam("pTitulo", titulo);
  ImprimirLinhaEmBranco();
  RepPrintSection(kTituloBloco);
  RepPrintSection(cabecalho);
  return true;
}

void TEmployerContribution::ListarProcessos() {
  TnClientDataSet* ds = cdsProcessos;
  if (!IniciarBloco(ds, "Processos Judiciais/Administrativos", kCabecalhoProcessos, kProcesso)) return;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("pDescricao", ds->FieldByName("PROCESSOJUDADM")->AsString());
    RepParam("pNumero", ds->FieldByName("NUMEROPROC")->AsString());
    RepParam("pIndicativo", ds->FieldByName("CODIGOINDICSUSP")->AsString());
    // Only the leading code of the decision is shown: "04 - Liminar em mandado de segurança" gives
    // "04".
    RepParam("pExigibilidade", Copy(ds->FieldByName("DECISAO")->AsString(), 1, 2));
    RepParam("pAtividade", ds->FieldByName("CODIGOATIVIDADE")->AsString());
    RepParam("pValor", Valor(ValorMes(ds, "VALORSUSPENSAO")));
    RepPrintSection(kProcesso);
  }
}

void TEmployerContribution::ListarPercentuais() {
  TnClientDataSet* ds = cdsPercentuais;
  if (!IniciarBloco(ds, "Percentuais Receita", kCabecalhoPercentuais, kPercentual)) return;
  TField* codigo = ds->FieldByName("CODIGOOPERACAO");
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("pOperacao", ds->FieldByName("Descricao")->AsString());
    // The column is chosen by operation code but the format below by row position, so the two
    // agree only while the revenue row comes first: 21000 prints as 21.000,00, then 90.91 as
    // 90,91%.
    const double v = ValorMes(ds, codigo->AsInteger() == kOperacaoReceita ? "Valor" : "Percentual");
    // The first row is the revenue itself; the others carry a literal "%" after the stored percentage.
    RepParam("pOutras", FormatFloat(ds->RecNo() == 1 ? "#,##0.00" : "#,##0.00%", v));
    RepPrintSection(kPercentual);
  }
}

void TEmployerContribution::ListarSaldos() {
  TnClientDataSet* ds = cdsSaldos;
  if (!IniciarBloco(ds, "Saldos", kCabecalhoSaldos, kSaldo)) return;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("pOperacao", ds->FieldByName("Descricao")->AsString());
    RepParam("pSaldoAnterior", Valor(ValorMes(ds, "SaldoAnterior")));
    RepParam("pSaldoUtilizado", Valor(ValorMes(ds, "SaldoUtilizado")));
    RepParam("pSaldoAtual", Valor(ValorMes(ds, "SaldoAtual")));
    RepPrintSection(kSaldo);
  }
}

// Parameters are checked before anything is printed. Then, for each company, the header, periods
// and module are prepared in that order, and each period sets its dates before any block reads a
// month column.
void TEmployerContribution::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  if (main->Eof()) return;
  // An empty or unreadable bound would have the module walk every month since 1899: refused before printing.
  FCompetInicial = declaracao::LerCompetencia(this, "pDataInicial");
  // The end is moved to the last day of its month, so 15/03/2026 still includes March.
  FCompetFinal = declaracao::LerCompetencia(this, "pDataFinal", declaracao::Ajuste::FimMes);
  FDetalhar = declaracao::LerInteiro(this, "pDetalhar");
  FOcultar = declaracao::LerInteiro(this, "pOcultar");
  FTipoImposto = declaracao::LerInteiro(this, "pTipoImposto");

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false,
                                                      VarArrayOf({kCabecalhoEmpresa, kCabecalhoEmpresa}), -1, 1, 1,
                                                      Trim(RepParam("pCodigoEstab")), "", false);
  // Restarts the company comparison in the loop below; left over from an earlier run, the last
  // code would make the same company be skipped.
  FCodigoEmpresa = 0;
  Rep()->OnAfterSection.Bind(this, &TEmployerContribution::DoAfterSection);
  // Undoes the run's state on return or exception. The data set pointers are cleared along with
  // the module that owns them, and the event is unbound only if it still points to this object.
  struct Limpeza {
    TEmployerContribution* Self;
    ~Limpeza() {
      if (Self->FDMContribPatronal) Nutilform::DestruirDM(kModulo, kInstancia);
      Self->FDMContribPatronal = nullptr;
      Self->cdsContribPatronal = Self->cdsSaldos = Self->cdsPercentuais = Self->cdsProcessos = nullptr;
      Self->FCabecalho.reset();
      Self->FPeriodos.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  const int ixEmpresa = main->FieldByName("CODIGOEMPRESA")->Index();
  for (; !main->Eof(); main->Next()) {
    const int empresa = main->Fields(ixEmpresa)->AsInteger();
    // Only neighbouring rows are compared, so rows must come grouped by company; one that returned
    // after another would be printed again.
    if (empresa == FCodigoEmpresa) continue;
    FCodigoEmpresa = empresa;
    FCabecalho->Executar(FCodigoEmpresa);
    const bool temPeriodo = CriarCdsPeriodo();
    CriarDMContribPatronal();
    if (!temPeriodo) continue;
    TnClientDataSet* periodos = FPeriodos->cdsPeriodoApurado();
    TField* inicio = periodos->FieldByName("DATAINICIAL");
    TField* fim = periodos->FieldByName("DATAFINAL");
    for (; !periodos->Eof(); periodos->Next()) {
      // Must come before the calls below: the extra column, the option and every month column
      // depend on it.
      FDataInicial = DateOf(inicio->AsDateTime());
      FDataFinal = DateOf(fim->AsDateTime());
      RepParam("RPeriodo", FormatDateTime("mm/yyyy", FDataInicial));
      EscolherCampoOutras();
      LimparParametros();
      ListarContribPatronal();
      ListarProcessos();
      if (FDataInicial >= EncodeDate(2012, 8, 1)) {
        ListarPercentuais();
        ListarSaldos();
      }
      // Ends the page after each period, so the next one starts on its own; a continuous report
      // runs on.
      if (!Rep()->CSLContinuo()) RepEndOfPage(true);
    }
  }
}

FISREP_REPORT_CLASS(TEmployerContribution)
