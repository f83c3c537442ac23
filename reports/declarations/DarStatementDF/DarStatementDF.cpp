// The DF DAR. A period that is not a date is refused naming "pPeriodo"; a tax code or variation outside the tax
// group of the kind printed (ICMS "2.18", ISS "3.01", the group taken from "pTipoImposto" when the print starts) is
// refused naming its parameter. The button exports for the values of the last print, as that print left them.
#include "reports/declarations/DarStatementDF/DarStatementDF.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParamTab.h"
#include "host/report/FrmVisual.h"
#include "host/rtl/DateUtils.h"

namespace {
// Runs an export module for one company, establishment, month and tax, and prints a two-part slip
// for each row it returns, in the requested number of copies. ImprimirInterno checks the
// parameters and keeps them in members, and DoExportarDAR later hands those members to a new
// module instance. DepoisConfigurar links the tax controls and adds the export button, which
// starts disabled and is switched by the result of a print.
constexpr int kParte1 = 8, kParte2 = 9;
String Valor(double v) { return FormatFloat("#,##0.00", v); }
// Every value other than 1 selects the ISS group. Modulo makes the same choice, and the two have
// to stay in step.
String Grupo(int tipo) { return tipo == 1 ? "2.18" : "3.01"; }
}  // namespace

TDarStatementDF::TDarStatementDF(TnrwReport* rep) : TnrwBaseDll(rep) {
  FControleImposto = std::make_unique<TnControleImposto>();
  // A blank or non-numeric type counts as 1, the same fallback ImprimirInterno uses.
  FControleImposto->AddImpostoGrupo(Grupo(StrToIntDef(Trim(RepParam("pTipoImposto")), 1)));
}

TDarStatementDF::~TDarStatementDF() { FControleImposto.reset(); }

// Depends on FTipoImposto as the last print stored it, not on the parameter's present value.
String TDarStatementDF::Modulo() const {
  return FTipoImposto == 1 ? "TnArqDPICMSDFExportacaoDARICMS" : "TnArqDPICMSDFExportacaoDARISS";
}

void TDarStatementDF::DepoisConfigurar(TObject* AParent) {
  TnrwBaseDll::DepoisConfigurar(AParent);
  TnpqPowerParam* painel = Rep()->GetParams();
  FControleImposto->SetCodigoImposto(painel->EdFindFieldControl("pCodigoImposto"));
  FControleImposto->SetVariacaoImposto(painel->EdFindFieldControl("pVariacaoImposto"));
  FControleImposto->CriarControleImposto();
  auto* form = dynamic_cast<TnFrmVisual*>(GetParentForm(AParent, true));
  // The tax controls are already linked at this point; a parent form of another class just gets no
  // button.
  if (!form) return;
  form->CriarToolButton("ExportacaoDAR", "Exportar DAR", 289, [this](TObject* s) { DoExportarDAR(s); },
                        TextToShortCut("F6"), 0, -1, true, true, true, nullptr, "");
  // The action is found by the button's name with "act" in front, so renaming the button means
  // changing this text as well.
  FAction = form->ActionList()->FindAction("actExportacaoDAR");
  if (FAction) FAction->Enabled = false;
}

// Runs the module again with the stored values and shows its form. The form is created before the
// run and released once the modal window has closed.
void TDarStatementDF::DoExportarDAR(TObject*) {
  std::unique_ptr<TnDMPowerParamTab> dm(dynamic_cast<TnDMPowerParamTab*>(Nutilform::CriarDMNovo(Modulo())));
  if (!dm) throw Exception("Módulo " + Modulo() + " não é um módulo de exportação");
  dm->CriarForm();
  TnpqPowerParam* p = dm->Params();
  p->Param("pCodigoEmpresa")->SetAsString(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsString(FCodigoEstab);
  p->Param("pPeriodo")->SetAsDate(FDataInicial);
  p->Param("pCodigoImposto")->SetAsString(FCodigoImposto);
  p->Param("pVariacaoImposto")->SetAsString(FVariacaoImposto);
  p->DisplayParamsLoad(nullptr);
  dm->Executar();
  dm->Form()->ShowModal();
  dm->LiberarForm();
}

void TDarStatementDF::ImprimirInterno() {
  FCodigoEmpresa = RepParam("pCodigoEmpresa");
  FCodigoEstab = Trim(RepParam("pCodigoEstab"));
  TDateTime periodo;
  if (!TryStrToDate(Trim(RepParam("pPeriodo")), periodo))
    throw Exception("Período inválido (pPeriodo): '" + EchoText(RepParam("pPeriodo")) + "'");
  // Any day selects its month: 15/03/2026 becomes 01/03/2026, the date passed to the module.
  FDataInicial = StartOfTheMonth(periodo);
  FDataFinal = EndOfTheMonth(periodo);
  FCodigoImposto = RepParam("pCodigoImposto");
  FVariacaoImposto = RepParam("pVariacaoImposto");
  // Blank or non-numeric text gives 0, and the copy loop then prints no section.
  FQtdVias = StrToIntDef(Trim(RepParam("pQtdVias")), 0);
  FTipoImposto = StrToIntDef(Trim(RepParam("pTipoImposto")), 1);
  // The type may have changed since the constructor ran, so the group is set again before Validar
  // checks code and variation against it.
  FControleImposto->DefinirGrupo(Grupo(FTipoImposto));
  // The values the print reads, also on an instance whose panel was never built.
  FControleImposto->SetCodigoImposto(Rep()->GetParams()->EdFindFieldControl("pCodigoImposto"));
  FControleImposto->SetVariacaoImposto(Rep()->GetParams()->EdFindFieldControl("pVariacaoImposto"));
  FControleImposto->Validar();

  std::unique_ptr<TnDMPowerParamTab> dm(dynamic_cast<TnDMPowerParamTab*>(Nutilform::CriarDMNovo(Modulo())));
  if (!dm) throw Exception("Módulo " + Modulo() + " não é um módulo de exportação");
  TnpqPowerParam* p = dm->Params();
  p->Param("pCodigoEmpresa")->SetAsString(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsString(FCodigoEstab);
  p->Param("pPeriodo")->SetAsDate(FDataInicial);
  p->Param("pCodigoImposto")->SetAsString(FCodigoImposto);
  p->Param("pVariacaoImposto")->SetAsString(FVariacaoImposto);
  p->DisplayParamsLoad(nullptr);
  dm->Executar();
  TnClientDataSet* ds = dm->ResultCursor("nClientDataSet");
  // Set before the early return, so an empty result also disables a button that an earlier print
  // had enabled.
  if (FAction) FAction->Enabled = !ds->IsEmpty();
  if (ds->IsEmpty()) return;
  // The mapped fields follow the cursor's current row, so one mapping serves the whole loop.
  FMapDebito = ds->MapearClasse<dar_df::TMapDebito>();
  const dar_df::TMapDebito* m = FMapDebito;
  TnpqPowerParam* v = Rep()->GetParams();
  auto num = [](TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); };
  for (ds->First(); !ds->Eof(); ds->Next()) {
    v->SetValues("pRazaoSocial", m->NOMEESTAB->AsString());
    String endereco;
    // A space goes in front of a part once there is text before it: "Rua", "A" and "10" give "Rua
    // A 10".
    for (TField* f : {m->DESCRTIPOLOGRAD, m->ENDERECOESTAB, m->NUMENDERESTAB, m->COMPLENDERESTAB, m->BAIRROENDERESTAB})
      endereco += (endereco.empty() ? "" : " ") + f->AsString();
    v->SetValues("pEndereco", endereco);
    v->SetValues("pInfoInstrucao", m->CODIGOIMPOSTO->AsString() + " - " + m->DESCRIMPOSTO->AsString());
    v->SetValues("pCFDF", Nutil::LimparStrToInteger(m->INSCRESTAD->AsString(), ""));
    v->SetValues("pCodReceita", m->CODIGOIMPOSTO->AsString());
    v->SetValues("pCotaRef", FormatDateTime("mm/yyyy", m->DATAFINAL->AsDateTime()));
    // A missing due date prints blank instead of being formatted as a date.
    v->SetValues("pVencimento",
                 m->DATAVENCIMENTO->IsNull() ? String() : FormatDateTime("dd/mm/yyyy", m->DATAVENCIMENTO->AsDateTime()));
    v->SetValues("pExercicio", FormatDateTime("yyyy", m->DATAFINAL->AsDateTime()));
    v->SetValues("pPrincipal", Valor(num(m->VALORDEBITO)));
    v->SetValues("pMulta", Valor(num(m->PREVVALORMULTA)));
    v->SetValues("pJuros", Valor(num(m->PREVVALORJUROS)));
    v->SetValues("pOutros", Valor(0));
    // Added from the raw numbers, not the formatted texts, with nulls as zero: 100 + 2 + 1.5
    // prints as 103,50.
    v->SetValues("pValorTotal", Valor(num(m->VALORDEBITO) + num(m->PREVVALORMULTA) + num(m->PREVVALORJUROS)));
    for (int i = 1; i <= FQtdVias; ++i) {
      RepPrintSection(kParte1);
      RepPrintSection(kParte2);
      // Two copies share a page: with three copies, the page ends after the second.
      if (i % 2 == 0) RepEndOfPage(true);
    }
  }
  // The map comes from the local module's cursor, so the pointer is dropped before that module is
  // destroyed on return.
  FMapDebito = nullptr;
}

FISREP_REPORT_CLASS(TDarStatementDF)
