// The SP ST-DAS statement. Its queries are the host's (host/fiscal/StDasSP), which the worksheet export runs
// too. Grid B adds the ST of the entries and the GNRE of the same month. A competence that is not a date is
// refused before anything is printed.
#include "reports/declarations/StDasStatementSP/StDasStatementSP.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/StDasSP.h"
#include "host/modules/DMPowerParamTab.h"
#include "host/report/FrmVisual.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

constexpr int kLinhaA = 9, kTotalA = 10, kTitulo = 11, kLinhaBC = 12, kFecho = 13, kEspaco = 14;
// These are also the names of the dataset's month columns, so CriarDados and NomeMes must go on
// using the same list.
const char* const kMeses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
const char* const kModulo = "TnArqDPGerarArqSTDASP";

// A month outside 1 to 12 gives an empty name, which the grids take as a sign to store no amount.
String NomeMes(int mes) { return mes >= 1 && mes <= 12 ? String(kMeses[mes - 1]) : String(); }
String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TStDasStatementSP::TStDasStatementSP(TnrwReport* rep) : TnrwBaseDll(rep) {}

TStDasStatementSP::~TStDasStatementSP() = default;

// Bound only while ImprimirInterno runs. The check on FCabecalho covers a section 1 printed when
// no header object exists.
void TStDasStatementSP::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TStDasStatementSP::DepoisConfigurar(TObject* AParent) {
  TnrwBaseDll::DepoisConfigurar(AParent);
  // The button is added only when the report sits in a form of this type; under any other parent
  // the report works without it.
  auto* form = dynamic_cast<TnFrmVisual*>(GetParentForm(AParent, true));
  if (!form) return;
  form->CriarToolButton("Configuracao", "Preencher Planilha", 223, [this](TObject* s) { DoPreencherPlanilha(s); },
                        TextToShortCut("F6"), 0, -1, true, true, true, nullptr, "");
  // The action of the button created above as "Configuracao" is found under that name with "act"
  // in front.
  FAction = form->ActionList()->FindAction("actConfiguracao");
  if (FAction) FAction->Enabled = true;
}

void TStDasStatementSP::DoPreencherPlanilha(TObject*) {
  auto* dm = dynamic_cast<TnDMPowerParamTab*>(Nutilform::CriarDM(kModulo, nullptr, ""));
  if (!dm) throw Exception(String("Módulo ") + kModulo + " não é um módulo de exportação");
  // Frees the form before the module that made it, and does so too when creating or showing the
  // form throws.
  struct Liberar {
    TnDMPowerParamTab* Dm;
    ~Liberar() {
      Dm->LiberarForm();
      Nutilform::DestruirDM(kModulo, "");
    }
  } liberar{dm};
  dm->CriarForm();
  TnpqPowerParam* painel = Rep()->GetParams();
  TnpqPowerParam* p = dm->Params();
  // Carries the choices of the report's panel over to the export, so the user need not type them
  // again. The competence changes its name on the way, from pCompetencia to pCompet.
  p->Param("pCodigoEmpresa")->SetAsString(Trim(painel->EdFindFieldControl("pCodigoEmpresa")->GetAsString()));
  p->Param("pCodigoEstab")->SetAsString(Trim(painel->EdFindFieldControl("pCodigoEstab")->GetAsString()));
  p->Param("pCompet")->SetAsDate(painel->EdFindFieldControl("pCompetencia")->GetAsDate());
  p->DisplayParamsLoad(nullptr);
  dm->Form()->ShowModal();
}

// Builds the empty grid with a column per month. Grid A keeps a row per state and needs the index
// on UF, both for its FindKey and to print the states in order; the other grids have a single row
// and no key.
void TStDasStatementSP::CriarDados(bool comUF) {
  CdsDados = std::make_unique<TnClientDataSet>();
  TFieldDefs& d = CdsDados->FieldDefs();
  if (comUF) d.Add("UF", ftString, 2);
  for (const char* m : kMeses) d.Add(m, ftFloat);
  CdsDados->CreateDataSet();
  if (comUF) CdsDados->SetIndexFieldNames("UF");
}

// Fills R1 to R12 from the current row, with 0,00 for a month without a value. Only grid A passes
// totals to add to; the others leave the pointer null.
void TStDasStatementSP::ValoresMeses(double* totais) {
  TnpqPowerParam* p = Rep()->GetParams();
  for (int m = 1; m <= 12; ++m) {
    TField* f = CdsDados->FieldByName(NomeMes(m));
    const double v = f->IsNull() ? 0.0 : f->AsFloat();
    p->SetValues("R" + IntToStr(m), Valor(v));
    if (totais) totais[m - 1] += v;
  }
}

void TStDasStatementSP::ImprimirLinha(int secao) {
  // Asked before printing, since the line itself uses up room. The page is ended after the line,
  // so the next one starts on a new page.
  const bool cabe = Rep()->CanPrintSection({{secao, 2}});
  RepPrintSection(secao);
  if (!cabe) RepEndOfPage(true);
}

void TStDasStatementSP::GradeA() {
  // The grids share CdsDados in turn; this empties it on every way out, including the early return
  // when there are no rows.
  struct Liberar {
    std::unique_ptr<TnClientDataSet>& Cds;
    ~Liberar() { Cds.reset(); }
  } liberar{CdsDados};
  CriarDados(true);
  {
    std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
        stdassp::SqlGradeA(), stdassp::ValoresConsulta(FCodigoEmpresa, FCodigoEstab, YearOf(FCompetencia))));
    for (q->First(); !q->Eof(); q->Next()) {
      const String uf = q->Fields(0)->AsString();
      // Turns rows of state, month and amount into one row per state: SP with months 1 and 2 fills
      // two columns of a single SP row. If a state and month came twice, the later amount would
      // stand.
      if (CdsDados->FindKey({Variant(uf)}))
        CdsDados->Edit();
      else
        CdsDados->Append();
      CdsDados->FieldByName("UF")->SetAsString(uf);
      const String mes = NomeMes(q->Fields(1)->AsInteger());
      if (!mes.empty()) CdsDados->FieldByName(mes)->SetAsFloat(q->Fields(2)->AsFloat());
      CdsDados->Post();
    }
  }
  // Without states neither lines nor a total line are printed.
  if (CdsDados->IsEmpty()) return;
  double totais[12] = {};
  TnpqPowerParam* p = Rep()->GetParams();
  for (CdsDados->First(); !CdsDados->Eof(); CdsDados->Next()) {
    p->SetValues("R0", CdsDados->FieldByName("UF")->AsString());
    ValoresMeses(totais);
    ImprimirLinha(kLinhaA);
  }
  for (int m = 0; m < 12; ++m) p->SetValues("R" + IntToStr(m + 1), Valor(totais[m]));
  ImprimirLinha(kTotalA);
}

void TStDasStatementSP::GradeB() {
  // The entries' ST and the GNRE of the same month are both paid to SP: added, not one over the other.
  GradeMensal(stdassp::SqlGradeB(), "VALOR", true, stdassp::kTituloB);
}

void TStDasStatementSP::GradeC() {
  // Does not add: a later row for the same month replaces the earlier one.
  GradeMensal(stdassp::SqlGradeC(), "VALORDEBITO", false, stdassp::kTituloC);
}

// Prints a grid of one row of month columns from a query of (COMPETENCIA, amount column).
void TStDasStatementSP::GradeMensal(const String& sql, const char* valor, bool somar, const String& titulo) {
  struct Liberar {
    std::unique_ptr<TnClientDataSet>& Cds;
    ~Liberar() { Cds.reset(); }
  } liberar{CdsDados};
  CriarDados(false);
  std::unique_ptr<TnClientDataSet> q(
      Nutildb::ExecutarSQL(sql, stdassp::ValoresConsulta(FCodigoEmpresa, FCodigoEstab, YearOf(FCompetencia))));
  for (q->First(); !q->Eof(); q->Next()) {
    // The first row creates the grid's only record and the later ones edit it, so no rows at all
    // leaves the grid empty and unprinted.
    if (CdsDados->IsEmpty())
      CdsDados->Append();
    else
      CdsDados->Edit();
    const String mes = NomeMes(q->FieldByName("COMPETENCIA")->AsInteger());
    if (!mes.empty()) {
      TField* f = CdsDados->FieldByName(mes);
      // With 100 and then 20 for March, a summing grid ends at 120 and the other at 20.
      const double anterior = somar && !f->IsNull() ? f->AsFloat() : 0.0;
      f->SetAsFloat(anterior + q->FieldByName(valor)->AsFloat());
    }
    CdsDados->Post();
  }
  q.reset();
  ImprimirGradeBC(titulo);
}

void TStDasStatementSP::ImprimirGradeBC(const String& titulo) {
  if (CdsDados->IsEmpty()) return;
  // The blank space is optional: it is dropped where it does not fit, as at the foot of a page.
  if (Rep()->CanPrintSection(kEspaco)) RepPrintSection(kEspaco);
  TnpqPowerParam* p = Rep()->GetParams();
  p->SetValues("RTexto", titulo);
  // The layout shows the title on two lines, cut at a blank.
  size_t corte = titulo.size() <= 100 ? titulo.size() : titulo.rfind(' ', 100);
  // A title over 100 characters is cut at the last blank up to position 100, so the first part
  // never exceeds 100 characters. Without such a blank the whole title goes on the first line and
  // the second stays empty.
  if (corte == String::npos) corte = titulo.size();
  p->SetValues("RTexto1", titulo.substr(0, corte));
  p->SetValues("RTexto2", corte < titulo.size() ? Trim(titulo.substr(corte)) : String());
  RepPrintSection(kTitulo);
  CdsDados->First();
  ValoresMeses();
  ImprimirLinha(kLinhaBC);
  RepPrintSection(kFecho);
}

void TStDasStatementSP::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  // Read before the header is made and the event is bound, so a refused competence leaves nothing
  // to undo.
  FCompetencia = declaracao::LerCompetencia(this, "pCompetencia");
  const int ixEstab = main->FieldByName("CODIGOESTAB")->Index();
  const int ixEmpresa = main->FieldByName("CODIGOEMPRESA")->Index();
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TStDasStatementSP::DoAfterSection);
  // Drops the header and unbinds the event however the printing ends. The event is cleared only if
  // it still points to this object, so a handler bound by another one is kept.
  struct Limpeza {
    TStDasStatementSP* Self;
    ~Limpeza() {
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};
  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    // The grids take the company and establishment from these fields, so both are set before the
    // header and the grids run.
    FCodigoEstab = main->Fields(ixEstab)->AsInteger();
    FCodigoEmpresa = main->Fields(ixEmpresa)->AsInteger();
    FCabecalho->Executar(FCodigoEmpresa);
    GradeA();
    GradeB();
    GradeC();
    // A true answer stops the run after the current establishment, whose grids are then already
    // complete.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

FISREP_REPORT_CLASS(TStDasStatementSP)
