// The Simples Nacional monthly statement. The twelve-month window of revenue and payroll is the module's cursor,
// rolled by the report one month per printed month: the oldest row dropped, the printed month appended with the
// revenue and payroll of its own lines.
#include "reports/federal/SuperSimplesStatement/SuperSimplesStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"
#include "reports/federal/common/Competencia.h"

namespace {

// Prints a run of months for each company that has a closed period, with the figures coming from
// one calculation module run per company. ImprimirInterno drives the loop: it looks up the period,
// runs the module, takes its cursors, then for each month prints the window, prints the lines and
// rolls the window. The helpers share those cursors through members, so they work only between the
// module run and the cleanup at the end. Month headings come either from the after-section event
// on a new page or from a direct call when printing continues on the same page.
constexpr int kSimplesNacional = 33;
constexpr int kLinha = 8, kDetalhe = 9, kMes = 10, kColunas = 11, kTitulo = 15, kMeses = 16, kSeparador = 17;
constexpr int kReceita = 2686, kFolha = 2687;

// Zero and negative amounts become an empty string, which ImprimirLinhas relies on to recognise a
// line with nothing to show.
String Valor(double v, const char* mascara = "#,##0.00") { return v > 0 ? FormatFloat(mascara, v) : String(); }

String NomeMes(TDateTime d) { return Xorbfuncoes_u::NomeMes(MonthOf(d)); }

}  // namespace

TSuperSimplesStatement::TSuperSimplesStatement(TnrwReport* rep) : TnrwBaseDll(rep), FPeriodos(this) {}

TSuperSimplesStatement::~TSuperSimplesStatement() = default;

// Section 1 is followed by the month heading, so a page break needs no explicit heading call.
// pNomeMes must therefore hold the right month before the page is ended.
void TSuperSimplesStatement::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section == 1) ImprimirCabecalhoMes();
}

void TSuperSimplesStatement::ImprimirCabecalhoMes() {
  RepPrintSection(kMes);
  RepPrintSection(kColunas);
}

// Reuses the title section with R1 cleared; without the clearing the last block title would print
// again.
void TSuperSimplesStatement::LinhaEmBranco() {
  RepParam("R1", "");
  RepPrintSection(kTitulo);
}

// Prints the window twice, once per value column, as three rows of four months. It leaves the
// cursor moved, so the caller goes back to the first row before deleting.
void TSuperSimplesStatement::ImprimirMesesAnteriores() {
  TField* mes = cdsMesesAnteriores->FieldByName("MES");
  const struct {
    const char* Titulo;
    TField* Valor;
  } blocos[] = {{"Receita Bruta", cdsMesesAnteriores->FieldByName("RECEITA")},
                {"Folha de salários", cdsMesesAnteriores->FieldByName("FOLHA")}};
  for (const auto& b : blocos) {
    RepParam("R1", b.Titulo);
    RepPrintSection(kTitulo);
    cdsMesesAnteriores->First();
    for (int linha = 0; linha < 3; ++linha) {
      for (int i = 1; i <= 4; ++i) {
        // With fewer than twelve rows the remaining cells are written blank, otherwise they would
        // keep the texts of the previous row.
        const bool tem = !cdsMesesAnteriores->Eof();
        RepParam("R" + IntToStr(i), tem ? mes->AsString() : String());
        // The amounts sit four parameters after their months: month 2 of a row goes to R2 and its
        // amount to R6.
        RepParam("R" + IntToStr(i + 4), tem ? FormatFloat("#,##0.00", b.Valor->AsFloat()) : String());
        if (tem) cdsMesesAnteriores->Next();
      }
      RepPrintSection(kMeses);
    }
    LinhaEmBranco();
  }
}

// Judges the row cdsDados stands on, so it is meaningful only inside the loop of ImprimirLinhas.
bool TSuperSimplesStatement::EhLinhaTitulo() const {
  switch (cdsDados->FieldByName("CODIGOOPERACAOFIS")->AsInteger()) {
    case 2600:
    case 2620:
    case 2645:
    case 2650:
    case 2660:
    case 2661:
    case 2670:
    case 2680:
    case 2685:
    case 2690:
    case 2695:
    case 2760:
      return true;
    default:
      return false;
  }
}

void TSuperSimplesStatement::ImprimirLinhas(TDateTime mes, double& receita, double& folha) {
  // The module gives each month its own columns, named by this stem: February 2026 reads
  // "Fev2026.Base", "Fev2026.Simples" and "Fev2026.Aliquota". That is why one run serves all
  // months of the company.
  const String stem = Xorbfuncoes_u::MesAbreviadoAno(mes);
  TField* seq = cdsDados->FieldByName("SEQ");
  TField* descricao = cdsDados->FieldByName("DESCRICAO");
  TField* tipo = cdsDados->FieldByName("TIPO");
  TField* codigo = cdsDados->FieldByName("CODIGOOPERACAOFIS");
  TField* base = cdsDados->FieldByName(stem + ".Base");
  TField* simples = cdsDados->FieldByName(stem + ".Simples");
  TField* aliquota = cdsDados->FieldByName(stem + ".Aliquota");
  // Both results start at zero, so a month without these lines still enters the window with zeros.
  receita = folha = 0;
  for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
    // Taken before the test that skips empty lines, so the window gets the figure whether or not
    // the line prints. If a code occurs twice, the last row wins.
    if (codigo->AsInteger() == kReceita) receita = simples->AsFloat();
    if (codigo->AsInteger() == kFolha) folha = simples->AsFloat();
    const bool titulo = EhLinhaTitulo();
    // The two labels belong to the two line sections. The style is set on every row because bold
    // from a title would otherwise stay on the next line.
    for (const char* rotulo : {"Etiqueta9", "Etiqueta2"})
      Rep()->LabelByName(rotulo)->Font().Style = titulo ? fsBold : 0;
    const String texto = seq->AsString() + " - " + descricao->AsString();
    if (titulo) {
      RepParam("R1", texto);
      for (const char* r : {"R2", "R3", "R4"}) RepParam(r, "");
    } else {
      RepParam("R2", Valor(base->AsFloat()));
      RepParam("R3", Valor(simples->AsFloat()));
      RepParam("R4", Valor(aliquota->AsFloat(), "#,##0.0000"));
      // A line whose three amounts are all zero or less is not printed.
      if (RepParam("R2").empty() && RepParam("R3").empty() && RepParam("R4").empty()) continue;
      RepParam("R1", texto);
    }
    // A type 3 line uses the detail section only when detail was asked for; otherwise it prints as
    // an ordinary line.
    RepPrintSection(tipo->AsInteger() == 3 && FDetalharItems ? kDetalhe : kLinha);
  }
}

void TSuperSimplesStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  RepParam("pLabelCodigoAcesso", "Código de Acesso:");
  TnpqParamItem* listar = Rep()->GetParams()->ParamUnCheck("pListarCodigoAcessoCpf");

  const federais::TCompetencias competencias = federais::LerCompetencias(this);
  FDetalharItems = declaracao::LerInteiro(this, "pDetalhar") == 1;
  FImpFichaIndiv = declaracao::LerInteiro(this, "pImpFichaIndiv") == 1;
  RepParam("pAnoBase", IntToStr(YearOf(competencias.Inicio)));

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, true, false, true, Variant(Null), -1, 0, 0,
                                                      "", "", false);
  Rep()->OnAfterSection.Bind(this, &TSuperSimplesStatement::DoAfterSection);
  // Runs on every exit, exceptions included. Being declared before the module, it is destroyed
  // after it, and then clears the cursor pointers, which this class does not delete. The event is
  // cleared only while it is still bound to this object.
  struct Limpeza {
    TSuperSimplesStatement* Self;
    ~Limpeza() {
      Self->FCabecalho.reset();
      Self->cdsDados = Self->cdsMesesAnteriores = Self->cdsCodigoAcesso = nullptr;
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  std::unique_ptr<TnDMPowerParam> modulo(TnDMPowerParam::Criar("TnFisDPGerarSSimplesFederal"));
  TnpqPowerParam* p = modulo->Params();
  if (!main->IsEmpty()) p->Param("pCodigoEmpresa")->SetValue(main->Fields(0)->AsString());
  p->Param("pCompetInicial")->SetValue(RepParam("pCompetInicial"));
  p->Param("pCompetFinal")->SetValue(RepParam("pCompetFinal"));
  p->Param("pOcultar")->SetValue("1");
  p->Param("pMesesAntAvaliarCompetFinal")->SetValue("1");
  p->Param("pDetalhar")->SetValue(FDetalharItems ? "1" : "0");

  std::unique_ptr<TnClientDataSet> socio;
  bool primeira = true;
  for (; !main->Eof(); main->Next()) {
    // A company without a closed period in the range is skipped before anything prints, and
    // primeira stays true, so the first company that does print gets no page break ahead of it.
    if (!FPeriodos.BuscarPeriodoApurado(kSimplesNacional, competencias.Inicio, competencias.Fim)) continue;
    const int empresa = main->Fields(0)->AsInteger();
    FCabecalho->Executar(empresa);
    TnClientDataSet* periodo = FPeriodos.cdsPeriodoApurado();
    const TDateTime maior = periodo->FieldByName("MAIOR_DATA")->AsDateTime();
    // Starting on the first of the month keeps the comparison with maior exact: from 01/02 with a
    // last date of 01/03 or 31/03, February and March both print.
    TDateTime mes = StartOfTheMonth(periodo->FieldByName("DATAINICIAL")->AsDateTime());
    // The module parameters are narrowed to this company's own closed period, replacing the range
    // set before the loop.
    p->Param("pCodigoEmpresa")->SetValue(main->Fields(0)->AsString());
    p->Param("pCompetInicial")->SetValue(periodo->FieldByName("DATAINICIAL")->AsString());
    p->Param("pCompetFinal")->SetValue(periodo->FieldByName("MAIOR_DATA")->AsString());
    modulo->Executar();
    cdsDados = modulo->ResultCursor("cdsDados");
    cdsMesesAnteriores = modulo->ResultCursor("cdsMesesAnteriores");
    cdsCodigoAcesso = modulo->ResultCursor("cdsCodigoAcesso");

    // Both tables are filtered by company because partner codes repeat between companies: code 1
    // may exist in company 1 and in company 2.
    socio.reset(Nutildb::ExecutarSQL(
        "select S.TIPOINSCR, S.INSCRFEDERAL from SOCIO S join CFGEMPRESAGEM C on C.SOCIORESPCNPJ = S.CODIGOSOCIO where "
        "C.CODIGOEMPRESA = :pCodigoEmpresa and S.CODIGOEMPRESA = :pCodigoEmpresa",
        VarArrayOf({empresa})));
    RepParam("pCPFCNPJValor", socio->IsEmpty() ? String() : socio->FieldByName("INSCRFEDERAL")->AsString());
    RepParam("pCodigoAcesso",
             cdsCodigoAcesso->IsEmpty() ? String() : cdsCodigoAcesso->FieldByName("CodigoAcesso")->AsString());
    // Must follow the assignment of the code above. The label is written once before the loop, so
    // once blanked it stays blank for the following companies.
    if (listar && listar->GetAsInteger() == 0) {
      RepParam("pLabelCodigoAcesso", "");
      RepParam("pCodigoAcesso", "");
    }

    // The heading of the company's first month names that month, whatever the range's first competence.
    RepParam("pNomeMes", NomeMes(mes));
    if (!primeira) {
      // A new company: a new page, or on continuous paper its first month's heading under a separator.
      if (Rep()->CSLContinuo()) {
        RepPrintSection(kSeparador);
        ImprimirCabecalhoMes();
      } else {
        RepEndOfPage(true);
      }
    }
    while (mes <= maior) {
      ImprimirMesesAnteriores();
      double receita = 0, folha = 0;
      ImprimirLinhas(mes, receita, folha);
      // The roll needs the month's totals, so it comes after ImprimirLinhas, and it keeps the row
      // count unchanged. After February 2026, Fev2025 is dropped and Fev2026 is appended with,
      // say, 20002 and 2002. The values follow the column order month, revenue, payroll.
      cdsMesesAnteriores->First();
      cdsMesesAnteriores->Delete();
      cdsMesesAnteriores->AppendRecord({Xorbfuncoes_u::MesAbreviadoAno(mes), receita, folha});
      mes = IncMonth(mes);
      // Set before the page is ended or the heading printed, since both take the name from this
      // parameter.
      RepParam("pNomeMes", NomeMes(mes));
      if (FImpFichaIndiv && !Rep()->CSLContinuo()) {
        RepEndOfPage(true);
      } else if (mes <= maior) {
        // Only a month still to be printed gets its heading.
        RepPrintSection(kSeparador);
        ImprimirCabecalhoMes();
      }
    }
    primeira = false;
    Rep()->CSLShowProgress(1, cdsDados->RecordCount());
  }
}

FISREP_REPORT_CLASS(TSuperSimplesStatement)
