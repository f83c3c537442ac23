// The tax-substitution statement: its own run over the provider, a page per destination state, the period columns
// found by the year in their names.
#include "reports/statements/IcmsTaxSubstitutionStatement/IcmsTaxSubstitutionStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/statements/common/RangeStatement.h"

namespace {

// Prints the statement for each establishment in the main data set. ImprimirInterno checks the
// month range, creates the module once and runs it per establishment;
// ImprimirSubstituicaoTributaria then walks the resulting cursor state by state. FPeriodos,
// refilled from the cursor's columns, links the lines to the headings: DoAfterSection reads it to
// choose between the single-amount layout (no period or one) and the four-slot layout (two or
// more), so it has to be filled before the first section prints. Liberar undoes the set-up, both
// at the end of a run and from the destructor.
constexpr int kCabecalhoPeriodos = 8, kLinhaPeriodos = 9, kCabecalhoUnico = 10, kLinhaUnica = 11, kFecho = 12;

// The empty slots of the amounts (right-aligned), whose room the description takes.
int SlotsVazios(size_t n) { return n == 1 ? 3 : n == 2 ? 2 : n == 3 ? 1 : 0; }

}  // namespace

TIcmsTaxSubstitutionStatement::TIcmsTaxSubstitutionStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}

TIcmsTaxSubstitutionStatement::~TIcmsTaxSubstitutionStatement() { Liberar(); }

void TIcmsTaxSubstitutionStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  const int total = main->RecordCount();
  TDateTime final;
  if (!TryStrToDate(Trim(RepParam("pDataInicial")), FCompetIni)) FCompetIni = TDateTime();
  const bool temFinal = TryStrToDate(Trim(RepParam("pDataFinal")), final);
  if (temFinal) FCompetFim = EndOfTheMonth(final);
  // An unparsable start date was reset to the zero value above and is caught here. The end date is
  // moved to the end of its month before the comparison, so any day within the month is accepted.
  // FCompetFim is compared only once temFinal is known, because otherwise it may hold an earlier
  // run's value.
  if (FCompetIni == TDateTime() || !temFinal || FCompetIni > FCompetFim || YearOf(FCompetIni) != YearOf(FCompetFim))
    throw Exception("Competência Inválida!");

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, Variant(Null), -1, -1,
                                                      -1, "", "", false);
  Rep()->OnAfterSection.Bind(this, &TIcmsTaxSubstitutionStatement::DoAfterSection);
  curEstado = nullptr;
  cdsSubstTrib = nullptr;
  // Calls Liberar however the run ends: normally, on a break from the loop or through an
  // exception.
  struct Limpeza {
    TIcmsTaxSubstitutionStatement* Self;
    ~Limpeza() { Self->Liberar(); }
  } limpeza{this};

  TComponent* criado = Nutilform::CriarDMNovo("TnFisDPGerarSubTribut", nullptr);
  try {
    FDM = As<TnDMPowerParam>(criado);
  } catch (...) {
    // FDM is not yet assigned when the cast throws, so Liberar could not reach this module and it
    // has to be deleted here.
    delete criado;
    throw;
  }
  TnpqPowerParam* p = FDM->Params();
  p->Param("pDataInicial")->SetAsDate(FCompetIni);
  p->Param("pDataFinal")->SetAsDate(FCompetFim);
  TField* fldEmpresa = main->FieldByName("CodigoEmpresa");
  TField* fldEstab = main->FieldByName("CodigoEstab");
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = fldEmpresa->AsInteger();
    FCodigoEstab = fldEstab->AsInteger();
    FCabecalho->SetCodigoEstab(IntToStr(FCodigoEstab));
    FCabecalho->Executar(FCodigoEmpresa);
    p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
    p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
    FDM->Executar();
    TComponent* dados = FDM->FindComponent("cdsDados");
    if (!dados) throw Exception("Cursor cdsDados não encontrado no módulo TnFisDPGerarSubTribut");
    cdsSubstTrib = As<TnClientDataSet>(dados);
    // The printing detects a state only by a change of its code from one row to the next. Without
    // this order a state's rows could be scattered over several pages, each numbered from 01
    // again.
    cdsSubstTrib->SetIndexFieldNames("SIGLAESTADO;ORDEM");
    ImprimirSubstituicaoTributaria();
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void TIcmsTaxSubstitutionStatement::CriarCurEstado() {
  // One query serves every establishment of the run; the index set below is what FindKey searches
  // by state code.
  if (curEstado) return;
  curEstado =
      Nutildb::ExecutarSQL("select SIGLAESTADO ,NOMEESTADO from ESTADO where ESTADOBRASIL = '1' order by SIGLAESTADO ",
                           Variant(Null), true, false, -1, "", nullptr, true);
  curEstado->SetIndexFieldNames("SIGLAESTADO");
}

bool TIcmsTaxSubstitutionStatement::IgnorarRegistro() const {
  return cdsSubstTrib->FieldByName("TipoRegistro")->AsInteger() == 1;
}

void TIcmsTaxSubstitutionStatement::LimparLinha(const char* prefixo) {
  for (int k = 1; k <= 5; ++k) RepParam(prefixo + IntToStr(k), "");
}

void TIcmsTaxSubstitutionStatement::ImprimirSubstituicaoTributaria() {
  if (cdsSubstTrib->IsEmpty()) return;
  TField* uf = cdsSubstTrib->FieldByName("SiglaEstado");
  TField* descr = cdsSubstTrib->FieldByName("Descr");
  // Read only when there is exactly one period; with two or more the amounts come from colunas.
  TField* ultima = cdsSubstTrib->Fields(cdsSubstTrib->FieldCount() - 1);
  CriarCurEstado();
  TField* nomeEstado = curEstado->FieldByName("NOMEESTADO");

  FPeriodos.clear();
  std::vector<TField*> colunas;
  for (TField* f : statements::ColunasDoAno(cdsSubstTrib, YearOf(FCompetIni), statements::AnoNo::Nome, false)) {
    // Both vectors are filled in the same pass, so index i means the same period in a heading and
    // in a line.
    FPeriodos.push_back({f->FieldName(), f->DisplayLabel()});
    colunas.push_back(f);
  }
  const size_t n = FPeriodos.size();
  // One period gives 324 + 108 * 3 = 648, two give 540 and three give 432. With none, or with four
  // or more, the width stays 324.
  Rep()->LabelByName("etiDiscriminacao")->SetWidth(324 + 108 * SlotsVazios(n));
  // Without a period column the range comes from the parameters and the items print as text lines.
  if (n == 0)
    RepParam("pPeriodo", "Período de " + statements::TextoPeriodo(FCompetIni, FCompetFim));
  else if (n == 1)
    RepParam("pPeriodo", "Período de " + FPeriodos.front().ADisplay);
  else
    RepParam("pPeriodo", "Período de " + FPeriodos.front().ADisplay + " a " + FPeriodos.back().ADisplay);

  String estado;
  int numero = 1;
  for (cdsSubstTrib->First(); !cdsSubstTrib->Eof(); cdsSubstTrib->Next()) {
    // This test comes before the skipping of working lines, so a state whose first row is one
    // still gets its heading and page. The initial empty estado keeps the first state from ending
    // a page.
    if (uf->AsString() != estado) {
      if (!Rep()->CSLContinuo() && !estado.empty()) Rep()->SetCSLIsPageEnd(true);
      RepParam("CEstado", curEstado->FindKey({Variant(uf->AsString())}) ? "- " + nomeEstado->AsString() : String());
      numero = 1;
      estado = uf->AsString();
    }
    LimparLinha("R");
    if (IgnorarRegistro()) continue;
    RepParam("R1", FormatFloat("00", numero) + " - " + descr->AsString());
    if (n <= 1) {
      if (n == 1) RepParam("R2", FormatFloat("#,##0.00", ultima->AsFloat()));
      Rep()->RepPrintSection(kLinhaUnica);
    } else {
      // With two periods the amounts go to R4 and R5. With six, the first line takes four in R2 to
      // R5 and the second takes two in R2 and R3; clearing after each print keeps the description
      // off that second line.
      statements::EscreverEmQuatro(
          static_cast<int>(n), true,
          [&](int slot, int i) {
            RepParam("R" + IntToStr(slot + 1), FormatFloat("#,##0.00", colunas[static_cast<size_t>(i)]->AsFloat()));
          },
          [&] {
            Rep()->RepPrintSection(kLinhaPeriodos);
            LimparLinha("R");
          });
    }
    ++numero;
  }
  if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
}

void TIcmsTaxSubstitutionStatement::DoAfterSection(TObject* /*Sender*/, int Section) {
  // The sections printed from here all have numbers other than 1, so they cannot start the
  // headings again if they raise this event themselves.
  if (Section != 1) return;
  if (FPeriodos.size() < 2) {
    Rep()->RepPrintSection(kCabecalhoUnico);
    Rep()->RepPrintSection(kFecho);
  } else {
    ImprimeCabecalho();
  }
}

void TIcmsTaxSubstitutionStatement::ImprimeCabecalho() {
  LimparLinha("C");
  RepParam("C1", "Discriminação");
  statements::EscreverEmQuatro(
      static_cast<int>(FPeriodos.size()), true,
      [&](int slot, int i) { RepParam("C" + IntToStr(slot + 1), FPeriodos[static_cast<size_t>(i)].ADisplay); },
      [&] {
        Rep()->RepPrintSection(kCabecalhoPeriodos);
        LimparLinha("C");
      });
  Rep()->RepPrintSection(kFecho);
}

void TIcmsTaxSubstitutionStatement::Liberar() {
  Nutildb::DestruirSQL(curEstado);
  FCabecalho.reset();
  Nutilform::DestruirDMDefinitivo(FDM);
  FPeriodos.clear();
  // Clears the handler only if it is still bound to this object, leaving another object's binding
  // in place.
  if (Rep() && Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
}

FISREP_REPORT_CLASS(TIcmsTaxSubstitutionStatement)
