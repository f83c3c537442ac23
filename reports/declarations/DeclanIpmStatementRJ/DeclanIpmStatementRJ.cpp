/*
 * Prints an annual declaration in six parts, quadros A to F, for each establishment in the main
 * data set. ImprimirInterno sets up the parameters, the data module and the page header once, then
 * for each row passes date, company and establishment to the module, runs it and hands its result
 * cursors to the quadro methods. These share FParams as a text buffer: they clear it, fill it from
 * a row and print the section that shows it, so filling must come before printing. The page header
 * is drawn from the section event, which is bound for the length of the print.
 */
#include "reports/declarations/DeclanIpmStatementRJ/DeclanIpmStatementRJ.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Section numbers of the report layout; a change in the layout's numbering must be made here too.
constexpr int kTituloRelatorio = 9, kSeparador = 10, kTitulo = 11, kValor = 12, kMunicipio = 13, kMes = 14,
              kSubTitulo = 15, kSubTituloMes = 16;

// A null amount prints as zero instead of leaving the column blank.
String Moeda(TField* f) { return FormatFloat("#,##0.00", f->IsNull() ? 0.0 : f->AsFloat()); }

}  // namespace

TDeclanIpmStatementRJ::TDeclanIpmStatementRJ(TnrwReport* rep) : TnrwBaseDll(rep) {}

TDeclanIpmStatementRJ::~TDeclanIpmStatementRJ() = default;

// Section 1 opens each page, so the header is drawn right after it. FCabecalho exists only during
// a print, hence the check.
void TDeclanIpmStatementRJ::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TDeclanIpmStatementRJ::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  TField* fEmpresa = main->FieldByName("CodigoEmpresa");
  TField* fEstab = main->FieldByName("CodigoEstab");
  FParams = std::make_unique<declan_rj::TnReportParams>();
  for (const nParamMap::Slot& s : FParams->ParamSlots()) Rep()->GetParams()->Param(s.name);
  Nparammapper_u::ParamMapper()->MapearParams(Rep()->GetParams(), FParams.get());
  // The last day of the starting month: 01/01/2027 gives 31/01/2027. DateOf drops the time of day
  // that EndOfTheMonth sets.
  FParams->pDataFinal->SetAsDate(DateOf(EndOfTheMonth(declaracao::LerData(this, "pDataInicial"))));

  FDM.reset(TnDMPowerParam::Criar("TnFisDPGerarICMSRJDECLAN"));
  // Releases what this print created however the method ends. The cds cursors come from FDM, so
  // they must not be used after this. The section event is cleared only if it still belongs to
  // this object.
  struct Limpeza {
    TDeclanIpmStatementRJ* Self;
    ~Limpeza() {
      Self->FDM.reset();
      Self->FCabecalho.reset();
      Self->FParams.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  // The base year is the year before the starting date, so 01/01/2027 gives 2026. It must be set
  // before the title section, which shows it.
  FParams->pAnoBase->SetAsString(FormatDateTime("yyyy", IncYear(declaracao::LerData(this, "pDataInicial"), -1)));
  RepPrintSection(kTituloRelatorio);
  // Bound after the title, so the sections printed up to here do not call the header.
  Rep()->OnAfterSection.Bind(this, &TDeclanIpmStatementRJ::DoAfterSection);

  const int total = main->RecordCount();
  int feitos = 0;
  main->First();
  // Starting from the first row's own keys keeps the first establishment from ending a page.
  int empresaAnterior = fEmpresa->AsInteger(), estabAnterior = fEstab->AsInteger();
  for (; !main->Eof(); main->Next()) {
    FCodigoEstab = fEstab->AsInteger();
    FCodigoEmpresa = fEmpresa->AsInteger();
    // Must run before the page end, so that the header drawn on the new page already has the new
    // company.
    FCabecalho->Executar(FCodigoEmpresa);
    // The establishment alone does not tell two companies' branches apart.
    if (FCodigoEstab != estabAnterior || FCodigoEmpresa != empresaAnterior) RepEndOfPage(true);
    TnpqPowerParam* p = FDM->Params();
    // The module gets the starting date as entered, not the base year. One module serves all rows,
    // so its parameters are set again before each run.
    p->Param("pDataInicial")->SetValue(DateToStr(declaracao::LerData(this, "pDataInicial")));
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
    FDM->Executar();
    // Fetched again after each run, so the quadros below print this establishment's results.
    cdsDeclanQuadroA = FDM->ResultCursor("cdsDeclanQuadroA");
    cdsDeclanQuadroB = FDM->ResultCursor("cdsDeclanQuadroB");
    cdsDeclanQuadroC = FDM->ResultCursor("cdsDeclanQuadroC");
    cdsDeclanQuadroD = FDM->ResultCursor("cdsDeclanQuadroD");
    cdsDeclanQuadroE = FDM->ResultCursor("cdsDeclanQuadroE");
    cdsDeclanQuadroF = FDM->ResultCursor("cdsDeclanQuadroF");
    ImprimirQuadroA();
    ImprimirQuadroBCD(cdsDeclanQuadroB, "Quadro B - Resumo Geral das Operações e Prestações");
    ImprimirQuadroBCD(cdsDeclanQuadroC, "Quadro C - Resumo Específico das Operações com Mercadorias");
    ImprimirQuadroBCD(cdsDeclanQuadroD, "Quadro D - Ajuste do Valor Adicionado");
    ImprimirQuadroE();
    ImprimirQuadroF();
    // Asked once all six quadros are printed, so stopping does not cut an establishment short.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    estabAnterior = FCodigoEstab;
    empresaAnterior = FCodigoEmpresa;
  }
}

// Empties the texts shared by the quadros, so that one does not show values left by another.
// pAnoBase is left alone because it holds for the whole print, and pSubTitulo is set just before
// its section each time.
void TDeclanIpmStatementRJ::Limpar() {
  for (TnpqParamItem* p : {FParams->pTitulo, FParams->pDescricao, FParams->pValor, FParams->pUF, FParams->pMunicipio,
                           FParams->pMes, FParams->pReceitaEstab, FParams->pReceitaEmp})
    p->SetAsString("");
}

// Called before the test for rows, so a quadro without data still shows its title.
void TDeclanIpmStatementRJ::Titulo(const String& titulo) {
  FParams->pTitulo->SetAsString(titulo);
  RepPrintSection(kTitulo);
}

// The first quadro starts without a separator, unlike the others. Its values are texts such as
// "Original", so they are printed as they come and not as money.
void TDeclanIpmStatementRJ::ImprimirQuadroA() {
  Limpar();
  Titulo("Quadro A - Identificação da Declaração");
  TnClientDataSet* ds = cdsDeclanQuadroA;
  if (ds->IsEmpty()) return;
  RepPrintSection(kSeparador);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    FParams->pDescricao->SetAsString(ds->FieldByName("Descricao")->AsString());
    FParams->pValor->SetAsString(ds->FieldByName("Valor")->AsString());
    RepPrintSection(kValor);
  }
}

// Quadros B, C and D have the same columns and differ only in cursor and title. TipoRegistro 0 is
// a subtitle with just a description; another value is a line with description and amount.
void TDeclanIpmStatementRJ::ImprimirQuadroBCD(TnClientDataSet* ds, const String& titulo) {
  RepPrintSection(kSeparador);
  Limpar();
  Titulo(titulo);
  if (ds->IsEmpty()) return;
  RepPrintSection(kSeparador);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (ds->FieldByName("TipoRegistro")->AsInteger() != 0) {
      FParams->pDescricao->SetAsString(ds->FieldByName("Descricao")->AsString());
      FParams->pValor->SetAsString(Moeda(ds->FieldByName("Valor")));
      RepPrintSection(kValor);
    } else {
      FParams->pSubTitulo->SetAsString(ds->FieldByName("Descricao")->AsString());
      RepPrintSection(kSubTitulo);
    }
  }
}

// One line per row with state, municipality, amount and description. All four are set on each
// pass, so nothing carries over from the row before.
void TDeclanIpmStatementRJ::ImprimirQuadroE() {
  RepPrintSection(kSeparador);
  Limpar();
  Titulo("Quadro E - Distribuição do Valor Adicionado por Municípios");
  TnClientDataSet* ds = cdsDeclanQuadroE;
  if (ds->IsEmpty()) return;
  RepPrintSection(kSeparador);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    FParams->pUF->SetAsString(ds->FieldByName("SiglaEstado")->AsString());
    FParams->pMunicipio->SetAsString(ds->FieldByName("NomeMunic")->AsString());
    FParams->pValor->SetAsString(Moeda(ds->FieldByName("Valor")));
    FParams->pDescricao->SetAsString(ds->FieldByName("Descricao")->AsString());
    RepPrintSection(kMunicipio);
  }
}

void TDeclanIpmStatementRJ::ImprimirQuadroF() {
  RepPrintSection(kSeparador);
  Limpar();
  Titulo("Quadro F - Receita Bruta Mensal");
  TnClientDataSet* ds = cdsDeclanQuadroF;
  if (ds->IsEmpty()) return;
  RepPrintSection(kSeparador);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    FParams->pMes->SetAsString(ds->FieldByName("Descricao")->AsString());
    FParams->pReceitaEstab->SetAsString(Moeda(ds->FieldByName("ReceitaBrutaEstab")));
    FParams->pReceitaEmp->SetAsString(Moeda(ds->FieldByName("ReceitaBrutaEmpresa")));
    // The two sections show the same three texts. Months go to kMes, while rows with TipoRegistro
    // 0, such as "Total", go to kSubTituloMes.
    RepPrintSection(ds->FieldByName("TipoRegistro")->AsInteger() != 0 ? kMes : kSubTituloMes);
  }
}

FISREP_REPORT_CLASS(TDeclanIpmStatementRJ)
