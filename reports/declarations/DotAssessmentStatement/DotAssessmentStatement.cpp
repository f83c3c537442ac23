/*
 * Prints, for each establishment in the report's data set, the operations of the whole year that
 * contains the chosen month and, when asked, their breakdown by municipality. ImprimirInterno
 * reads the parameters, sets up the heading and runs the loop; for each establishment Calcular
 * must come first, since it fills the data sets and field maps that ImprimirOperacoes and
 * ImprimirDetalhes read. Values reach the layout through report parameters, which have to be set
 * before the section that shows them is printed. The option to omit zero values applies to both
 * lists.
 */
#include "reports/declarations/DotAssessmentStatement/DotAssessmentStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

constexpr int kTitulo = 9, kOperacao = 10, kTituloDetalhe = 11, kMunicipio = 12, kBranco = 13, kTotal = 14;

String Valor(double v) { return FormatFloat("#,##0.00", v); }
// A null value counts as 0, so the zero option leaves out null lines too.
double Num(TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

String TituloDetalhe(int codigo) {
  switch (codigo) {
    case 47605: return "Detalhamento Produção Rural Própria";
    case 47610: return "Detalhamento Pessoa Física";
    case 47640: return "Detalhamento Energia Elétrica";
    case 47645: return "Detalhamento Outras";
    case 47650: return "Detalhamento Água";
    case 47655: return "Detalhamento Extração Petróleo";
    case 47660: return "Detalhamento Comunicação";
    case 47665: return "Detalhamento Transporte";
    default: return "";
  }
}

}  // namespace

TDotAssessmentStatement::TDotAssessmentStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}

TDotAssessmentStatement::~TDotAssessmentStatement() = default;

// The event is bound before the heading object is created and the cleanup releases that object,
// hence the null check.
void TDotAssessmentStatement::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TDotAssessmentStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  const TDateTime competencia = declaracao::LerData(this, "pCompetencia");
  // The month is widened to its year: any date in March 2026 gives 1 January to 31 December 2026.
  FDataInicial = StartOfTheYear(competencia);
  FDataFinal = EndOfTheYear(competencia);
  FOmitirValorZerado = StrToIntDef(Trim(RepParam("pValorZerado")), 0) == 1;
  FListarDetalhamento = StrToIntDef(Trim(RepParam("pDetalhamento")), 0) == 1;
  // Runs on every way out, exceptions included. The raw pointers are cleared before the calculator
  // they came from is released, and the event is unbound only if it still points to this report.
  struct Limpeza {
    TDotAssessmentStatement* Self;
    ~Limpeza() {
      Self->cdsOperacoesDot = Self->cdsDetalheDot = nullptr;
      Self->FMapApuracaoDOT = nullptr;
      Self->FMapDetalhe = nullptr;
      Self->FListarDadosICMSESDOT.reset();
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};
  const int total = main->RecordCount();
  Rep()->OnAfterSection.Bind(this, &TDotAssessmentStatement::DoAfterSection);
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    Fld_CodigoEmpresa = main->FieldByName("CodigoEmpresa");
    Fld_CodigoEstab = main->FieldByName("CodigoEstab");
    FCabecalho->Executar(Fld_CodigoEmpresa->AsInteger());
    Calcular();
    ImprimirOperacoes();
    ImprimirDetalhes();
    // A true result ends the loop after the current establishment has been printed in full.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void TDotAssessmentStatement::Calcular() {
  // The old calculator is released before the new one is built, so two never exist together; the
  // pointers taken from it are stale until they are set again below.
  FListarDadosICMSESDOT.reset();
  FListarDadosICMSESDOT = std::make_unique<TnFisDPListarDadosICMSESDOT>();
  TnFisDPListarDadosICMSESDOT* c = FListarDadosICMSESDOT.get();
  c->CodigoEmpresa = Fld_CodigoEmpresa->AsInteger();
  c->CodigoEstab = Fld_CodigoEstab->AsInteger();
  c->DataInicial = FDataInicial;
  c->DataFinal = FDataFinal;
  c->ListarDetalhamento = FListarDetalhamento;
  c->Executar();
  cdsOperacoesDot = c->Operacoes();
  FMapApuracaoDOT = cdsOperacoesDot->MapearClasse<dot_es::TMapApuracaoDOT>();
  if (FListarDetalhamento) {
    cdsDetalheDot = c->Detalhe();
    FMapDetalhe = cdsDetalheDot->MapearClasse<dot_es::TMapDetalhe>();
  }
}

// Titles A and B print once per establishment, guarded by their flags: 47605 prints A, and a
// following 47610 prints none. C has no flag and prints with each 47670 line. The parameter is
// emptied first because its content decides below whether a title is printed.
void TDotAssessmentStatement::ImprimirTituloQuadro(int codigo) {
  RepParam("pTitulo", "");
  if (codigo >= 47600 && codigo <= 47635 && FPodeImprimirA) {
    RepParam("pTitulo", "A). Entradas e Saídas de Mercadorias");
    FPodeImprimirA = false;
  } else if (codigo >= 47640 && codigo <= 47665 && FPodeImprimirB) {
    RepParam("pTitulo", "B). Valores a serem detalhados não inclusos no Quadro A");
    FPodeImprimirB = false;
  } else if (codigo == 47670) {
    RepParam("pTitulo", "C). Outros");
  }
  if (!RepParam("pTitulo").empty()) {
    RepPrintSection(kTitulo);
    RepPrintSection(kBranco);
  }
}

void TDotAssessmentStatement::ImprimirOperacoes() {
  FPodeImprimirA = FPodeImprimirB = true;
  const dot_es::TMapApuracaoDOT* m = FMapApuracaoDOT;
  for (cdsOperacoesDot->First(); !cdsOperacoesDot->Eof(); cdsOperacoesDot->Next()) {
    // Skipping before the title call means a block with only zero lines gets no title.
    if (FOmitirValorZerado && Num(m->VALORTOTAL) == 0) continue;
    ImprimirTituloQuadro(m->CODIGOOPERACAOFIS->AsInteger());
    RepParam("pDescricao", m->DESCROPERACAOFIS->AsString());
    RepParam("pValor", Valor(Num(m->VALORTOTAL)));
    RepPrintSection(kOperacao);
  }
}

void TDotAssessmentStatement::ImprimirTituloDetalhe(int codigo) {
  // Kept in a field because the total line of the same group repeats it.
  FDescricao = TituloDetalhe(codigo);
  if (!Trim(FDescricao).empty()) {
    RepParam("pDescricaoDetalhe", FDescricao);
    RepPrintSection(kTituloDetalhe);
  }
}

void TDotAssessmentStatement::ImprimirTotalDetalhe() {
  // A group whose lines were all omitted, or whose values cancel out, gets no total line.
  if (FTotal == 0) return;
  RepParam("pDescrTotal", " Total " + FDescricao);
  RepParam("pValorTotal", Valor(FTotal));
  RepPrintSection(kBranco);
  RepPrintSection(kTotal);
  RepPrintSection(kBranco);
  FTotal = 0;
  Rep()->SetCSLIsPageEnd(true);
}

void TDotAssessmentStatement::ImprimirDetalhes() {
  if (!FListarDetalhamento) return;
  FTotal = 0;
  // The group breaks below compare neighbouring rows, so rows of one operation must stand
  // together.
  cdsDetalheDot->SetIndexFieldNames("CODIGOOPERACAOFIS;CODIGOMUNIC");
  const dot_es::TMapDetalhe* m = FMapDetalhe;
  int anterior = 0;
  cdsDetalheDot->First();
  while (!cdsDetalheDot->Eof()) {
    const int codigo = m->CODIGOOPERACAOFIS->AsInteger();
    if (!(FOmitirValorZerado && Num(m->VALORTOTAL) == 0)) {
      // anterior changes only on printed lines, so the title waits for the first one: with 0
      // omitted and then 50, it appears just before the 50.
      if (codigo != anterior) ImprimirTituloDetalhe(codigo);
      RepParam("pMunicipio", m->NOMEMUNIC->AsString());
      RepParam("pValor", Valor(Num(m->VALORTOTAL)));
      FTotal += Num(m->VALORTOTAL);
      RepPrintSection(kMunicipio);
      anterior = codigo;
    }
    cdsDetalheDot->Next();
    // codigo was read before Next, as the map now shows the following row. Lines of 10 and 20 for
    // 47640 followed by 47645 print a total of 30; the end of the data closes the last group.
    if (cdsDetalheDot->Eof() || m->CODIGOOPERACAOFIS->AsInteger() != codigo) ImprimirTotalDetalhe();
  }
}

FISREP_REPORT_CLASS(TDotAssessmentStatement)
