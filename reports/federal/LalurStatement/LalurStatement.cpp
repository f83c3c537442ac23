// The Lucro Real statement. The module's pass "1" gives the IRPJ fichas and "2" the CSLL ones; both taxes (3) run
// the two passes, since the module's pass "3" belongs to the DIPJ's IPI sheets.
#include "reports/federal/LalurStatement/LalurStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nutillalur_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// kEspacoFicha is never printed; it only serves CanPrintSection as the room to ask for before a
// ficha's title and column captions.
constexpr int kCabecalhoEmpresa = 8, kTituloPagina = 9, kTituloFicha = 10, kColunasFicha = 11, kLinha = 13,
              kSeparador = 14, kEspacoFicha = 15;

}  // namespace

// One row of the table that drives ImprimirFichas: which cursor of the module to read, in which
// tax pass, and how ImprimirFicha captions and fills the value columns.
struct TLalurStatement::Ficha {
  const char* Cursor;
  int Imposto;  // 1 IRPJ, 2 CSLL
  const char* Titulo;
  // Captions of the two value columns. A ficha with one value leaves C4 empty and uses C5, since
  // its amount is printed in R5.
  const char* C4;
  const char* C5;
  int Valores;  // 1: the month column; 2: ".VALORTOTAL1" and ".VALORTOTAL2"
  bool Rural;   // the second value is the rural activity's
};

TLalurStatement::TLalurStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}

TLalurStatement::~TLalurStatement() = default;

namespace {

// The order of the rows is the printing order within a tax pass. The Cursor names must match the
// module's result cursors, as a name that yields no cursor drops its ficha without a message.
const TLalurStatement::Ficha kFichas[] = {
    {"cdsFicha04A", 1, "Ficha 04A - Custo dos Bens e Serviços Vendidos", "Total", "Parc. Não Dedutíveis", 2, false},
    {"cdsFicha05A", 1, "Ficha 05A - Despesas Operacionais", "Total", "Parc. Não Dedutíveis", 2, false},
    {"cdsFicha06A", 1, "Ficha 06A - Demonstração do Resultado", "Ativ. em Geral", "Ativ. Rural", 2, true},
    {"cdsFicha09A", 1, "Ficha 09A - Demonstração do Lucro Real", "Ativ. em Geral", "Ativ. Rural", 2, true},
    {"cdsFicha11", 1, "Ficha 11 - Cálculo do Imposto de Renda Mensal por Estimativa", "", "Valor", 1, false},
    {"cdsFicha12A", 1, "Ficha 12A - Cálculo do Imposto de Renda sobre o Lucro Real", "", "Valor", 1, false},
    {"cdsFicha16", 2, "Ficha 16 - Cálculo da Contribuição Social sobre o Lucro Líquido Mensal por Estimativa", "",
     "Valor", 1, false},
    {"cdsFicha17", 2, "Ficha 17 - Cálculo da Contribuição Social sobre o Lucro Líquido", "Ativ. em Geral",
     "Ativ. Rural", 2, true},
};

}  // namespace

// Prints the company header again after section 1 and marks that nothing stands below it yet,
// which lets ImprimirFicha leave out the separator. It relies on FCabecalho being set.
void TLalurStatement::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section != 1) return;
  FCabecalho->ImpressaoCabecalho();
  FImpCabecalho = true;
}

// Clears captions and values together, so a field that a line does not fill, such as R4 in a ficha
// with one value, cannot keep the text of an earlier line.
void TLalurStatement::Limpar() {
  for (int n = 1; n <= 5; ++n) {
    RepParam("R" + IntToStr(n), "");
    RepParam("C" + IntToStr(n), "");
  }
}

void TLalurStatement::ImprimirFicha(const Ficha& ficha, TnClientDataSet* cursor) {
  // Hiding the rural activity turns a two-value ficha into a one-value one. Ficha 06A then shows
  // VALORTOTAL1 in the last column as "Ativ. em Geral", with C4 and R4 blank; ficha 04A is not
  // Rural and keeps both columns.
  const bool umValor = ficha.Valores == 1 || (ficha.Rural && FOcultarRural);
  Limpar();
  RepParam("R1", ficha.Titulo);
  RepParam("C1", "Seq");
  RepParam("C2", "Discriminação");
  RepParam("C4", ficha.Rural && FOcultarRural ? "" : ficha.C4);
  RepParam("C5", ficha.Rural && FOcultarRural ? "Ativ. em Geral" : ficha.C5);
  // Tested before the separator and the title, so that they move to the next page together; the
  // flag then suppresses the separator there.
  if (!Rep()->CanPrintSection(kEspacoFicha)) {
    RepEndOfPage(true);
    FImpCabecalho = true;
  }
  if (!FImpCabecalho) RepPrintSection(kSeparador);
  RepPrintSection(kTituloFicha);
  RepPrintSection(kColunasFicha);
  FImpCabecalho = false;

  // The amount fields are named after the month, so the name comes from FDataInicial, the month
  // being printed, and has to be built again for each call.
  const String mes = Nutillalur_u::NomeMesField(FDataInicial);
  TField* discriminacao = cursor->FieldByName("DISCRIMINACAO");
  TField* sequencia = cursor->FieldByName("SEQUENCIA");
  auto valor = [&](const String& campo) {
    // FindField gives null for a field the cursor does not have, where FieldByName would raise an
    // exception; the amount then prints as zero.
    TField* f = cursor->FindField(campo);
    return FormatFloat("#,##0.00", f ? f->AsFloat() : 0.0);
  };
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    // A row without a description is left out even if it has amounts.
    if (discriminacao->AsString().empty()) continue;
    Limpar();
    if (!sequencia->IsNull()) RepParam("R1", sequencia->AsString());
    RepParam("R2", discriminacao->AsString());
    if (ficha.Valores == 1) {
      RepParam("R5", valor(mes));
    } else if (umValor) {
      RepParam("R5", valor(mes + ".VALORTOTAL1"));
    } else {
      RepParam("R4", valor(mes + ".VALORTOTAL1"));
      RepParam("R5", valor(mes + ".VALORTOTAL2"));
    }
    RepPrintSection(kLinha);
    FImpCabecalho = false;
  }
}

// Prints the fichas of the current company and month, taken from FCodigoEmpresa, FDataInicial and
// FDataFinal, which ImprimirInterno sets beforehand. The module is created on the first call and
// reused until the end of the run.
void TLalurStatement::ImprimirFichas() {
  if (!FDMLalur) FDMLalur.reset(TnDMPowerParam::Criar("TnFisDPGerarLADIPJ"));
  TnpqPowerParam* p = FDMLalur->Params();
  for (int imposto = 1; imposto <= 2; ++imposto) {
    // Type 1 or 2 runs its own pass only; type 3 runs pass 1 and then pass 2, so the IRPJ fichas
    // come before the CSLL ones.
    if (FTipoImposto != imposto && FTipoImposto != 3) continue;
    p->Param("pTipoImposto")->SetValue(IntToStr(imposto));
    p->Param("pCompetenciaIni")->SetAsDate(FDataInicial);
    p->Param("pCompetenciaFim")->SetAsDate(FDataFinal);
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    p->Param("pDetalhar")->SetAsInteger(FDetalhar);
    p->Param("pOcultar")->SetAsInteger(FOcultar);
    FDMLalur->Executar();
    for (const Ficha& f : kFichas) {
      if (f.Imposto != imposto) continue;
      // The cursors are read after Executar and before the next pass runs the module again. A
      // ficha without rows prints no heading either.
      TnClientDataSet* c = FDMLalur->ResultCursor(f.Cursor);
      if (c && !c->IsEmpty()) ImprimirFicha(f, c);
    }
  }
}

void TLalurStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  if (main->Eof()) return;
  FUtilLA = std::make_unique<TnUtilLALUR>();
  FUtilLA->SetForcaRefresh(true);
  // An empty or unreadable start would walk every month since 1899: refused before anything prints.
  FCompetInicial = declaracao::LerCompetencia(this, "pDataInicial");
  // The end is moved to the last day of its month and DateOf drops the time: 15/03/2026 becomes
  // 31/03/2026 at midnight. A start in that same month therefore passes the check below.
  FCompetFinal = DateOf(EndOfTheMonth(declaracao::LerCompetencia(this, "pDataFinal")));
  FTipoImposto = declaracao::LerInteiro(this, "pTipoImposto");
  FDetalhar = declaracao::LerInteiro(this, "pDetalhar");
  FOcultar = declaracao::LerInteiro(this, "pOcultar");
  FOcultarRural = RepParam("pOcultarRural") == "1";
  if (FCompetInicial > FCompetFinal) throw Exception("A data inicial deve ser inferior a data final.");
  const int ixEmpresa = main->FieldByName("CODIGOEMPRESA")->Index();
  if (FTipoImposto == 1) RepParam("pSubTitulo", "Lucro Real - IRPJ");
  if (FTipoImposto == 2) RepParam("pSubTitulo", "Lucro Real - CSLL");
  if (FTipoImposto == 3) RepParam("pSubTitulo", "Lucro Real - IRPJ/CSLL");

  // Created before the event is bound, because DoAfterSection uses FCabecalho.
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(
      Rep(), false, false, RepParam("pImpressaoIndividual") == "1", false, true,
      VarArrayOf({kCabecalhoEmpresa, kCabecalhoEmpresa}), kTituloPagina, 0, 0, Trim(RepParam("pCodigoEstab")), "",
      false);
  Rep()->OnAfterSection.Bind(this, &TLalurStatement::DoAfterSection);
  // Runs on every way out from here on, exceptions included. Dropping cdsPeriodo makes the next
  // run build its months from its own range, and the event is cleared only if this object still
  // holds it.
  struct Limpeza {
    TLalurStatement* Self;
    ~Limpeza() {
      Self->FDMLalur.reset();
      Self->cdsPeriodo.reset();
      Self->FCabecalho.reset();
      Self->FUtilLA.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  if (!cdsPeriodo) {
    cdsPeriodo = std::make_unique<TnClientDataSet>(nullptr);
    cdsPeriodo->FieldDefs().Add("DATAINICIAL", ftDateTime);
    cdsPeriodo->FieldDefs().Add("DATAFINAL", ftDateTime);
    cdsPeriodo->CreateDataSet();
    // One row per month, both ends included: 01/2026 to 03/2026 gives three rows, the first from
    // 01/01 to 31/01. The same rows serve every company.
    for (TDateTime m = StartOfTheMonth(FCompetInicial); m <= FCompetFinal; m = IncMonth(m))
      cdsPeriodo->AppendRecord({m, DateOf(EndOfTheMonth(m))});
    cdsPeriodo->SetIndexFieldNames("DATAINICIAL");
  }
  FCodigoEmpresa = 0;
  const int total = main->RecordCount();
  for (int feitas = 1; !main->Eof(); main->Next(), ++feitas) {
    if (Rep()->CSLShowProgress(feitas, total)) break;
    const int empresa = main->Fields(ixEmpresa)->AsInteger();
    // Consecutive rows of one company, such as its establishments, print once. Only neighbours are
    // compared, so the main data set has to keep a company's rows together.
    if (empresa == FCodigoEmpresa) continue;
    FCodigoEmpresa = empresa;
    FCabecalho->Executar(empresa);
    for (cdsPeriodo->First(); !cdsPeriodo->Eof(); cdsPeriodo->Next()) {
      // Each month starts as if directly below a header, so its first ficha gets no separator.
      FImpCabecalho = true;
      FDataInicial = cdsPeriodo->FieldByName("DATAINICIAL")->AsDateTime();
      FDataFinal = cdsPeriodo->FieldByName("DATAFINAL")->AsDateTime();
      // The company and the dates are set before the option is looked up, and the option date
      // found then decides the regime. This is repeated every month because the regime can change
      // within the range.
      FUtilLA->SetCodigoEmpresa(empresa);
      FUtilLA->SetDataInicial(FDataInicial);
      FUtilLA->SetDataFinal(FDataFinal);
      FDataOpcao = FUtilLA->ProcurarDataOpcao(FDataInicial);
      FEhTrimestral = FUtilLA->GetRegimeApuracao(FDataOpcao) == 2;
      const int mes = MonthOf(FDataInicial);
      if (!FEhTrimestral)
        RepParam("pPeriodo", FormatDateTime("mm/yyyy", FDataInicial));
      else if (mes % 3 == 0)
        RepParam("pPeriodo", IntToStr(mes / 3) + "ºTri." + IntToStr(YearOf(FDataInicial)));
      // A quarterly company prints only in months 3, 6, 9 and 12: for 03/2026 the period text is
      // "1ºTri.2026", and the module receives March alone as its range. Other companies print
      // every month.
      if (!FEhTrimestral || mes % 3 == 0) ImprimirFichas();
      if (!Rep()->CSLContinuo()) RepEndOfPage(true);
    }
  }
}

FISREP_REPORT_CLASS(TLalurStatement)
