// The single professionals' DARM. The engine has no data band that prints the main data set by itself: the report
// prints the document section once per row, with the row's figures formatted as the document shows them.
#include "reports/declarations/DarmSingleProfessional/DarmSingleProfessional.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nutilissqn_u.h"

namespace {

// Number of the document's section in the report layout; the two must stay the same.
constexpr int kDocumento = 8;

// A null amount counts as zero, so a debit without interest or fine still gets a total.
double Valor(TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }
String Dinheiro(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

// A missing or empty data set returns before anything is bound or mapped, so no document is
// printed.
void TDarmSingleProfessional::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  ValidarDado();
  Rep()->OnAfterPage.Bind(this, &TDarmSingleProfessional::DoAfterPage);
  // The destructor runs on each way out, including an early break or an exception. FParams is
  // freed, but FDARM is just forgotten because the data set owns it. The page event is cleared
  // only if it still points to this object.
  struct Limpeza {
    TDarmSingleProfessional* Self;
    ~Limpeza() {
      Self->FParams.reset();
      Self->FDARM = nullptr;
      if (Self->Rep()->OnAfterPage.Object() == Self) Self->Rep()->OnAfterPage.Clear();
    }
  } limpeza{this};
  FParams = std::make_unique<darm::TMapParam>();
  Nparammapper_u::ParamMapper()->MapearParams(Rep()->GetParams(), FParams.get());
  // Mapped once before the loop; ImprimirDocumento then reads the current row through it.
  FDARM = main->MapearClasse<darm::TMapDARM>();

  TField* empresa = main->FieldByName("CODIGOEMPRESA");
  TField* estab = main->FieldByName("CODIGOESTAB");
  // An empty or non-numeric value counts as 0, which means no page end between companies.
  const bool individual = StrToIntDef(Trim(FParams->pImprimirIndividual->GetAsString()), 0) == 1;
  TnUtilISSQN* issqn = Nutilissqn_u::ControleISSQN();
  main->First();
  int atual = empresa->AsInteger();
  const int total = main->RecordCount();
  for (int feitos = 0; !main->Eof(); main->Next()) {
    // The option object is set before the page end and the document, so both happen with this
    // row's establishment selected.
    issqn->SetCodigoEmpresa(empresa->AsInteger());
    issqn->SetCodigoEstab(estab->AsInteger());
    // Compares with the row before, so the rows of a company must be adjacent. Companies 1, 1, 2,
    // 2 give one page end, before the third document.
    if (empresa->AsInteger() != atual && individual) {
      RepEndOfPage(true);
      atual = empresa->AsInteger();
    }
    ImprimirDocumento();
    // Asked after the document is printed, so stopping leaves the current one complete.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

// Fills the section's parameters from the current row and prints last, since the section shows the
// values set by then.
void TDarmSingleProfessional::ImprimirDocumento() {
  const darm::TMapDARM& d = *FDARM;
  RepParam("pDarmReceita", d.CODIGOIMPOSTO->AsString() + "-" + d.VARIACAOIMPOSTO->AsString());
  RepParam("pDarmCompetencia",
           d.DATALCTOCTR->IsNull() ? String() : FormatDateTime("mm/yyyy", d.DATALCTOCTR->AsDateTime()));
  RepParam("pDarmVencimento", d.DATAVENCIMENTO->IsNull() ? String() : DateToStr(d.DATAVENCIMENTO->AsDateTime()));
  // The total is added from the raw amounts and not from the formatted texts: 186.50 + 5.60 + 0
  // prints as 192,10.
  const double tributo = Valor(d.VALORDEBITO), mora = Valor(d.PREVVALORJUROS), multa = Valor(d.PREVVALORMULTA);
  RepParam("pDarmValorTributo", Dinheiro(tributo));
  RepParam("pDarmValorMora", Dinheiro(mora));
  RepParam("pDarmValorMulta", Dinheiro(multa));
  RepParam("pDarmValorTotal", Dinheiro(tributo + mora + multa));
  RepPrintSection(kDocumento);
}

FISREP_REPORT_CLASS(TDarmSingleProfessional)
