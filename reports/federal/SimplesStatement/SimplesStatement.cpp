// The Simples Federal statement by month. The one-sheet layout names its month columns in capitals ("MAR2026"),
// the side-by-side one by the abbreviation and "pAnoBase" ("Mar2026"): the module's columns are found whatever
// the case.
#include "reports/federal/SimplesStatement/SimplesStatement.h"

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

// Sections 8 to 10 serve the one-sheet layout and 12 to 15 the side-by-side one; 11 closes the
// column heading of both.
constexpr int kLinhaFicha = 8, kDetalheFicha = 9, kMes = 10, kFechoCabecalho = 11, kLinha = 12, kDetalhe = 13,
              kCabecalhoMeses = 14, kTitulo = 15;

String NomeMes(TDateTime d) { return Xorbfuncoes_u::NomeMes(MonthOf(d)); }
String MesAbreviadoAno(TDateTime d) { return UpperCase(Xorbfuncoes_u::MesAbreviadoAno(d)); }

}  // namespace

TSimplesStatement::TSimplesStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}

TSimplesStatement::~TSimplesStatement() = default;

// Reprints the column heading after each section 1. The sections printed here are 10, 11 and 14,
// so the handler can't set itself off again.
void TSimplesStatement::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section != 1) return;
  if (FImpFichaIndiv) {
    RepPrintSection(kMes);
    RepPrintSection(kFechoCabecalho);
  } else {
    ImprimirCabecalhoMeses();
  }
}

// Prints the months four to a row, in C2 to C5. Six months give a row of four and a row of two;
// the second has an empty C1, because clearing the row also clears the "Discriminação" label.
void TSimplesStatement::ImprimirCabecalhoMeses() {
  auto limpar = [this] {
    for (int n = 1; n <= 5; ++n) RepParam("C" + IntToStr(n), "");
  };
  limpar();
  RepParam("C1", "Discriminação");
  int c = 1;
  for (const String& mes : FIntervaloDatas) {
    RepParam("C" + IntToStr(++c), mes);
    if (c == 5) {
      RepPrintSection(kCabecalhoMeses);
      limpar();
      c = 1;
    }
  }
  // A row just printed leaves c at 1, so exactly four months don't add an empty row.
  if (c != 1) RepPrintSection(kCabecalhoMeses);
  RepPrintSection(kFechoCabecalho);
}

// Decides only the bold type, in both layouts. It covers more rows than the null SEQ test that
// starts a group: the codes listed here are numbered lines that still print their values.
bool TSimplesStatement::EhLinhaTitulo() const {
  if (cdsDados->FieldByName("SEQ")->IsNull()) return true;
  switch (cdsDados->FieldByName("CODIGO")->AsInteger()) {
    case 10:
    case 15:
    case 22:
    case 25:
    case 32:
    case 35:
    case 42:
    case 45:
    case 52:
    case 60:
    case 66:
      return true;
    default:
      return false;
  }
}

bool TSimplesStatement::ExibirValorZerado(TDateTime mes, bool atual) const {
  if (cdsDados->FieldByName("SEQ")->IsNull()) return false;
  const int codigo = cdsDados->FieldByName("CODIGO")->AsInteger();
  if (codigo <= 13 || codigo >= 60) return true;
  if (codigo == 15 || codigo == 35 || codigo == 45) return cdsDados->FieldByName(MesAbreviadoAno(mes))->AsFloat() != 0;
  return atual;
}

// A title whose group's first line is zero (in the month, or in every month side by side) is left out with its
// lines, up to the next title or the line numbered 60; "cdsDados" is left on the row that follows.
bool TSimplesStatement::PularGrupoZerado(const TDateTime* mes) {
  if (!cdsDados->FieldByName("SEQ")->IsNull()) return false;
  // The search runs on the clone, so the line after the title can be examined while "cdsDados"
  // stays on the title in case it has to be printed.
  if (!FCopia->Locate("CLASSIF;CODIGO;DESCRICAO",
                      {cdsDados->FieldByName("CLASSIF")->AsString(), cdsDados->FieldByName("CODIGO")->AsString(),
                       cdsDados->FieldByName("DESCRICAO")->AsString()}))
    return false;
  FCopia->Next();
  if (FCopia->Eof()) return false;
  if (mes) {
    if (FCopia->FieldByName(MesAbreviadoAno(*mes))->AsFloat() != 0) return false;
  } else {
    for (const String& m : FIntervaloDatas)
      if (FCopia->FieldByName(m + RepParam("pAnoBase"))->AsFloat() != 0) return false;
  }
  // Leaves the title, which puts "cdsDados" on the same row as the clone; from here both must
  // advance together, since the loop tests only the clone.
  cdsDados->Next();
  TField* seq = FCopia->FieldByName("SEQ");
  while (!seq->IsNull() && !FCopia->Eof() && StrToIntDef(seq->AsString(), 0) != 60) {
    cdsDados->Next();
    FCopia->Next();
  }
  return true;
}

// Labels keep their style between rows, so it is set on every row; otherwise the bold of a title
// would carry on to the lines below it.
void TSimplesStatement::Negrito(std::initializer_list<const char*> rotulos, bool negrito) {
  for (const char* r : rotulos) Rep()->LabelByName(r)->Font().Style = negrito ? fsBold : 0;
}

// Reads the whole dataset once per month, taking the values from that month's column.
void TSimplesStatement::ImprimirFichas() {
  TField* seq = cdsDados->FieldByName("SEQ");
  TField* descricao = cdsDados->FieldByName("DESCRICAO");
  RepParam("pNomeMes", NomeMes(FCompetIni));
  for (TDateTime mes = FCompetIni; mes <= FCompetFim;) {
    TField* valor = cdsDados->FieldByName(MesAbreviadoAno(mes));
    for (cdsDados->First(); !cdsDados->Eof();) {
      // No Next() here: the skip has already moved the cursor, possibly onto another title that
      // needs the same test.
      if (PularGrupoZerado(&mes)) continue;
      // The previous answer is passed back in because some codes inherit it.
      FZerado = ExibirValorZerado(mes, FZerado);
      Negrito({"Etiqueta9", "Etiqueta10"}, EhLinhaTitulo());
      RepParam("R1", seq->IsNull() ? descricao->AsString() : seq->AsString() + "." + descricao->AsString());
      RepParam("R2", FormatFloat(FZerado ? "#,##0.00" : "#,###.##", valor->AsFloat()));
      RepPrintSection(Xorbfuncoes_u::QtdNiveis(seq->AsString()) > 1 && FDetalharItems ? kDetalheFicha : kLinhaFicha);
      cdsDados->Next();
    }
    mes = IncMonth(mes);
    // The name changes before the page is ended, so that a heading printed for the next page can
    // already show the new month.
    RepParam("pNomeMes", NomeMes(mes));
    if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  }
}

// Prints each line once with its months in R2 to R5, wrapping after four as the heading does so
// that values stay under their month. Continuation rows have no description, and zeros are always
// shown.
void TSimplesStatement::ImprimirMeses() {
  TField* seq = cdsDados->FieldByName("SEQ");
  TField* descricao = cdsDados->FieldByName("DESCRICAO");
  auto limpar = [this] {
    for (int n = 1; n <= 5; ++n) RepParam("R" + IntToStr(n), "");
  };
  for (cdsDados->First(); !cdsDados->Eof();) {
    if (PularGrupoZerado(nullptr)) continue;
    limpar();
    Negrito({"R1", "R2", "R3", "R4", "R5", "R12"}, EhLinhaTitulo());
    // A title has no values, so it takes one section of its own and skips the month loop.
    if (seq->IsNull()) {
      RepParam("R1", descricao->AsString());
      RepPrintSection(kTitulo);
      cdsDados->Next();
      continue;
    }
    RepParam("R1", seq->AsString() + "." + descricao->AsString());
    const int secao = FDetalharItems && Xorbfuncoes_u::QtdNiveis(seq->AsString()) > 1 ? kDetalhe : kLinha;
    int c = 1;
    for (const String& mes : FIntervaloDatas) {
      RepParam("R" + IntToStr(++c),
               FormatFloat("#,##0.00", cdsDados->FieldByName(mes + RepParam("pAnoBase"))->AsFloat()));
      if (c == 5) {
        RepPrintSection(secao);
        limpar();
        c = 1;
      }
    }
    if (c != 1) RepPrintSection(secao);
    cdsDados->Next();
  }
}

void TSimplesStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  const federais::TCompetencias competencias = federais::LerCompetencias(this);
  FCompetIni = competencias.Inicio;
  FCompetFim = competencias.Fim;
  FZerado = true;
  FIntervalo = Xorbfuncoes_u::MonthsBetween(FCompetIni, FCompetFim);
  FIntervaloDatas.clear();
  // Three letters, such as "Mar", serve both as heading text and, joined to "pAnoBase", as the
  // column name "Mar2026".
  for (int i = 0; i < FIntervalo; ++i) FIntervaloDatas.push_back(NomeMes(IncMonth(FCompetIni, i)).substr(0, 3));
  FDetalharItems = declaracao::LerInteiro(this, "pDetalhar") == 1;
  FImpFichaIndiv = declaracao::LerInteiro(this, "pImpFichaIndiv") == 1;
  // Must be set before printing: the side-by-side layout reads it back to build its column names,
  // all with the year of the first month.
  RepParam("pAnoBase", IntToStr(YearOf(FCompetIni)));

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, true, false, true, Variant(Null), -1, 0, 0,
                                                      "", "", false);
  Rep()->OnAfterSection.Bind(this, &TSimplesStatement::DoAfterSection);
  // The destructor also runs when an exception leaves the method, so the report isn't left calling
  // this object's handler. The handler is removed only if it is still this object's.
  struct Limpeza {
    TSimplesStatement* Self;
    ~Limpeza() {
      Self->FCabecalho.reset();
      Self->FCopia.reset();
      Self->cdsDados = nullptr;
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  std::unique_ptr<TnDMPowerParam> modulo(TnDMPowerParam::Criar("TnFisDPGerarSimplesFederal"));
  TnpqPowerParam* p = modulo->Params();
  // The period and the detail option hold for the whole run; only the company changes between
  // executions.
  p->Param("pCompetenciaIni")->SetValue(RepParam("pCompetInicial"));
  p->Param("pCompetenciaFim")->SetValue(RepParam("pCompetFinal"));
  p->Param("pDetalhar")->SetValue(FDetalharItems ? "1" : "0");

  bool primeira = true;
  for (; !main->Eof(); main->Next()) {
    FCabecalho->Executar(main->Fields(0)->AsInteger());
    p->Param("pCodigoEmpresa")->SetValue(main->Fields(0)->AsString());
    modulo->Executar();
    cdsDados = modulo->ResultCursor("cdsDados");
    // The clone is renewed with each company's result, because skipping a group relies on both
    // cursors having the same rows in the same order.
    FCopia.reset(Nutildb::CloneCDS(cdsDados));
    // Every company on its own pages (the last month of the one-sheet layout has ended its page already).
    if (!primeira && !FImpFichaIndiv) declaracao::QuebrarPagina(this);
    if (FImpFichaIndiv)
      ImprimirFichas();
    else
      ImprimirMeses();
    primeira = false;
    Rep()->CSLShowProgress(1, cdsDados->RecordCount());
  }
}

FISREP_REPORT_CLASS(TSimplesStatement)
