// The CIAP control sheet of model C: the assets and their appropriations read directly, the grid gathered in a
// memory table by year, month and rule. A rule other than the seven known prints "1/48"; the rule texts and the
// month names are the family's.
#include "reports/assetcredit/AssetCreditCardModelC/AssetCreditCardModelC.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

using namespace assetcredit;

namespace {
// Prints one sheet per establishment from two cursors and an in-memory grid. ImprimirInterno reads
// the parameters and hands ImprimirEstab to the establishment loop, which opens the assets and
// prints identification, movement and grid in that order. The order matters: while
// ImprimirMovimentacao prints each asset, it also opens that asset's appropriations and adds them
// to cdsDemApuracao, which ImprimirDemonstrativo later reads. The FImp flags tell DoAfterSection
// which part is being printed, so that a new page repeats the right column titles. Cursors, maps
// and the memory table are reused from one establishment to the next until ReleaseRun.
constexpr int kIdentificacao = 8, kMovimento = 9, kFechoMovimento = 10, kTitulosGrade = 11, kLinhaGrade = 12,
              kFechoGrade = 13, kTesteLinha = 14, kTitulosMovimento = 15;
}  // namespace

TAssetCreditCardModelC::TAssetCreditCardModelC(TnrwReport* rep) : TAssetCreditReport(rep) {}

TAssetCreditCardModelC::~TAssetCreditCardModelC() = default;

// The memory table and its map must go together: CriarDemApuracao tests only the table's pointer
// and takes the map for granted when the table exists.
void TAssetCreditCardModelC::ReleaseRun() {
  // The maps first: they point into the cursors.
  FCredito.reset();
  FDemApuracao.reset();
  FLctoBem.reset();
  FMapQuery.reset();
  curLctoBem.reset();
  curLctoBemCredito.reset();
  cdsDemApuracao.reset();
  TAssetCreditReport::ReleaseRun();
}

void TAssetCreditCardModelC::ImprimirInterno() {
  // Mode 1 changes only how the grid is closed at a page break; a blank or non-numeric parameter
  // gives mode 2.
  FModoImpressao = StrToIntDef(Trim(RepParam("ReportFor")), 2);
  // A text that is not a date, such as "dezembro", raises an exception here, before anything is
  // printed.
  FDataInicial = StrToDate(Trim(RepParam("pDataInicial")));
  FDataFinal = StrToDate(Trim(RepParam("pDataFinal")));
  FMapQuery = std::make_unique<TMapQuery>();
  Nfieldmapper_u::FieldMapper()->MapearFields(DataSet(), FMapQuery.get());
  // Bound before the first section prints, so that page breaks in every part of the sheet reach
  // DoAfterSection.
  Rep()->OnAfterSection.Bind(this, &TAssetCreditCardModelC::DoAfterSection);
  RepParam("pAno", IntToStr(YearOf(FDataFinal)));
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

bool TAssetCreditCardModelC::ImprimirEstab() {
  FImpIdentificacao = FImpDemonstrBase = FImpDemonstrAPuracao = false;
  AbrirBens();
  if (!curLctoBem->IsEmpty()) {
    ImprimirIdentificacao();
    ImprimirMovimentacao();
    ImprimirDemonstrativo();
  }
  // Every establishment starts its own sheet, numbered from 1.
  Rep()->SetPageNo(0);
  Rep()->SetCSLIsPageEnd(true);
  // False lets the loop go on to the next establishment, also after one without assets.
  return false;
}

// Section 1 comes out at the top of a page, so the titles of the part in progress follow it. Each
// part raises its flag while it prints and lowers it after its closing section; a flag left on
// would put its titles on a later page.
void TAssetCreditCardModelC::DoAfterSection(TObject*, int Section) {
  if (Section != 1 || FImpIdentificacao) return;
  if (FImpDemonstrBase) RepPrintSection(kTitulosMovimento);
  if (FImpDemonstrAPuracao) RepPrintSection(kTitulosGrade);
}

// Takes the assets whose calculation span touches the period: entered by its end and with a limit
// date not before its start. SAIDAS sums only the credits inside the period and is null when there
// are none. The index on CHAVELCTOBEM is also what FindKey in AcumularApuracao searches.
void TAssetCreditCardModelC::AbrirBens() {
  const bool novo = listings::OpenOrRefresh(
      curLctoBem,
      "select B.CHAVELCTOBEM, B.NUMERONF, B.DATALCTOFIS, B.DATALIMITECALCULO, B.VALORCREDITOICMS, "
      "B.VALORCREDITOICMSIND, B.TIPOVENDA, B.DATAVENDA, B.NUMERONFVENDA, (select sum(C.VALORCREDITO) from "
      "LCTOBEMCREDITO C where C.CODIGOEMPRESA = :pCodigoEmpresa and C.CODIGOESTAB = :pCodigoEstab and "
      "C.CHAVELCTOBEM = B.CHAVELCTOBEM and C.DATAAPURACAO between :pDataInicial and :pDataFinal) as SAIDAS, "
      "B.DESCRBEM from LCTOBEM B where B.CODIGOEMPRESA = :pCodigoEmpresa and B.CODIGOESTAB = :pCodigoEstab and "
      "B.DATALIMITECALCULO >= :pDataInicial and B.DATALCTOFIS <= :pDataFinal",
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal}), "CHAVELCTOBEM");
  // The map is created only with a new cursor; a refreshed one keeps its map, and the fields are
  // bound again either way.
  if (novo) FLctoBem = std::make_unique<TMapLctoBem>();
  Nfieldmapper_u::FieldMapper()->MapearFields(curLctoBem.get(), FLctoBem.get());
  curLctoBem->First();
}

void TAssetCreditCardModelC::ImprimirIdentificacao() {
  FImpIdentificacao = true;
  RepParam("pInscrEstad", Xorbfuncoes_u::FormatarInscricaoEstadual(FMapQuery->InscrEstad->AsString()));
  // The formatter receives the stored registration type less one, so a stored 1 arrives as 0.
  RepParam("pInscrFederal",
           Xorbfuncoes_u::FormatarInscrFederal(FMapQuery->TipoInscr->AsInteger() - 1,
                                               FMapQuery->InscrFederal->AsString(), FCodigoEmpresa, true));
  RepPrintSection(kIdentificacao);
  FImpIdentificacao = false;
}

void TAssetCreditCardModelC::ImprimirMovimentacao() {
  FImpDemonstrBase = true;
  // The grid must be emptied before the loop, or the previous establishment's months would be
  // added to this one's.
  CriarDemApuracao();
  RepPrintSection(kTitulosMovimento);
  const TMapLctoBem& b = *FLctoBem;
  for (; !curLctoBem->Eof(); curLctoBem->Next()) {
    // An asset sold or lost before the period is left out of both movement and grid: with a start
    // of 01/01/2026, one sold on 10/11/2025 is skipped. A sale on the start date itself still
    // prints.
    if (!b.DATAVENDA->IsNull() && b.DATAVENDA->AsDateTime() < FDataInicial) continue;
    // AbrirCreditos takes this key as a query parameter, so it must be set before
    // AcumularApuracao.
    FChaveLctoBem = b.CHAVELCTOBEM->AsFloat();
    ImprimirLinhaMovimento(b.DATALCTOFIS->AsDateTime(), b.NUMERONF->AsString(), b.DESCRBEM->AsString(), false);
    if (!b.DATAVENDA->IsNull())
      ImprimirLinhaMovimento(
          b.DATAVENDA->AsDateTime(), b.NUMERONFVENDA->AsString(),
          b.TIPOVENDA->AsInteger() == 1 ? "Obs.: Este bem foi vendido." : "Obs.: Este bem foi perdido.", true);
    AcumularApuracao();
  }
  RepPrintSection(kFechoMovimento);
  FImpDemonstrBase = false;
}

void TAssetCreditCardModelC::ImprimirLinhaMovimento(TDateTime data, const String& documento, const String& texto,
                                                    bool venda) {
  const TMapLctoBem& b = *FLctoBem;
  const double entrada = b.VALORCREDITOICMS->AsFloat(), saidas = b.SAIDAS->AsFloat();
  RepParam("RCodigo", venda ? String() : FloatToStr(FChaveLctoBem));
  RepParam("RData", DateToStr(data));
  RepParam("RNotaFiscal", documento);
  RepParam("RDescricao", texto);
  RepParam("REntrada", venda ? String() : Valor(entrada));
  RepParam("RSaida", venda ? String() : Valor(saidas));
  RepParam("RSaldoAcumulado", venda ? String() : Valor(entrada - saidas));
  // When the next line does not fit, the movement is closed and the page ended first; the line
  // then opens the new page below the repeated titles.
  if (!Rep()->CanPrintSection(kTesteLinha)) {
    RepPrintSection(kFechoMovimento);
    Rep()->SetCSLIsPageEnd(true);
  }
  RepPrintSection(kMovimento);
}

void TAssetCreditCardModelC::AbrirCreditos() {
  if (listings::OpenOrRefresh(
          curLctoBemCredito,
          "select C.CHAVELCTOBEM, C.SEQ, C.PERIODOAPURACAO, C.DATAAPURACAO, C.VALORTOTALVENDAS, C.VALORTOTALISENTAS, "
          "C.VALORCREDITO, B.REGRACALCULO from LCTOBEMCREDITO C join LCTOBEM B on B.CODIGOEMPRESA = C.CODIGOEMPRESA "
          "and B.CODIGOESTAB = C.CODIGOESTAB and B.CHAVELCTOBEM = C.CHAVELCTOBEM where C.CODIGOEMPRESA = "
          ":pCodigoEmpresa and C.CODIGOESTAB = :pCodigoEstab and C.DATAAPURACAO between :pDataInicial and "
          ":pDataFinal and C.CHAVELCTOBEM = :pChaveLctoBem",
          VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal, FChaveLctoBem}),
          "DATAAPURACAO;REGRACALCULO"))
    FCredito = std::make_unique<TMapCredito>();
  Nfieldmapper_u::FieldMapper()->MapearFields(curLctoBemCredito.get(), FCredito.get());
  curLctoBemCredito->First();
}

// Turns the current asset's appropriations into one grid entry per month and rule. The inner loop
// does the advancing and relies on the cursor's order by date and rule to keep a group's rows
// together.
void TAssetCreditCardModelC::AcumularApuracao() {
  AbrirCreditos();
  TnClientDataSet* c = curLctoBemCredito.get();
  if (c->IsEmpty()) return;
  const TMapCredito& k = *FCredito;
  const TMapLctoBem& b = *FLctoBem;
  while (!c->Eof()) {
    const TDateTime data = k.DATAAPURACAO->AsDateTime();
    const int ano = YearOf(data), mes = MonthOf(data), regra = k.REGRACALCULO->AsInteger();
    double tributadas = 0, saidas = 0, coeficiente = 0, credito = 0, somaBem = 0, saldo = 0;
    for (; !c->Eof() && YearOf(k.DATAAPURACAO->AsDateTime()) == ano && MonthOf(k.DATAAPURACAO->AsDateTime()) == mes &&
           k.REGRACALCULO->AsInteger() == regra;
         c->Next()) {
      tributadas += k.VALORTOTALVENDAS->AsFloat() - k.VALORTOTALISENTAS->AsFloat();
      saidas += k.VALORTOTALVENDAS->AsFloat();
      // Worked out again from the running totals at each row: 800 taxed over 1,000 gives
      // 0.80000000. A month without exits gives 0 instead of a division by zero.
      coeficiente = saidas > 0 ? Nutil::RoundValor(tributadas / saidas, 8) : 0;
      credito += k.VALORCREDITO->AsFloat();
      // The search moves the cursor that ImprimirMovimentacao is looping over. The credits were
      // opened for that same asset, so it lands on the row it left and the outer loop is not
      // disturbed.
      if (curLctoBem->FindKey({k.CHAVELCTOBEM->AsVariant()}))
        somaBem +=
            b.VALORCREDITOICMSIND->AsFloat() > 0 ? b.VALORCREDITOICMSIND->AsFloat() : b.VALORCREDITOICMS->AsFloat();
      // Only this group's credit is deducted, not that of earlier months: for 4,800.00, January
      // with 80.00 gives 4,720.00 and February with 100.00 gives 4,700.00.
      saldo = somaBem - credito;
    }
    GravarApuracao(ano, mes, TextoRegra(regra, "1/48"), tributadas, saidas, coeficiente, saldo, credito);
  }
}

void TAssetCreditCardModelC::CriarDemApuracao() {
  if (cdsDemApuracao) {
    cdsDemApuracao->EmptyDataSet();
    return;
  }
  cdsDemApuracao = std::make_unique<TnClientDataSetMem>();
  TFieldDefs& d = cdsDemApuracao->FieldDefs();
  d.Add("Ano", ftInteger);
  d.Add("Mes", ftInteger);
  d.Add("Exportacao", ftFloat);
  d.Add("Saidas", ftFloat);
  d.Add("Creditamento", ftFloat);
  d.Add("Acumulado", ftFloat);
  d.Add("Fracao", ftString, 5);
  d.Add("Apropriado", ftFloat);
  cdsDemApuracao->CreateDataSet();
  // This index serves both the FindKey in GravarApuracao and the printing order; fractions sort as
  // text, so 1/24 comes before 1/30 and 1/48.
  cdsDemApuracao->SetIndexFieldNames("Ano;Mes;Fracao");
  FDemApuracao = std::make_unique<TMapDemApuracao>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsDemApuracao.get(), FDemApuracao.get());
}

// Adds one asset's month to the grid line of its year, month and fraction. The key is the printed
// text, so rules that share a text share a line. Exits and coefficient stay as the first asset
// wrote them, and only balance and credit add up: two assets with 800 of 1,000 taxed and balances
// of 4,720.00 and 944.00 give 800, 1,000 and 5,664.00.
void TAssetCreditCardModelC::GravarApuracao(int ano, int mes, const String& fracao, double tributadas, double saidas,
                                            double coeficiente, double saldo, double credito) {
  const TMapDemApuracao& g = *FDemApuracao;
  if (cdsDemApuracao->FindKey({ano, mes, fracao})) {
    cdsDemApuracao->Edit();
  } else {
    cdsDemApuracao->Append();
    g.Ano->SetAsInteger(ano);
    g.Mes->SetAsInteger(mes);
    g.Exportacao->SetAsFloat(tributadas);
    g.Saidas->SetAsFloat(saidas);
    g.Creditamento->SetAsFloat(coeficiente);
    g.Fracao->SetAsString(fracao);
    // Zeroed so that the additions below serve new and existing lines alike.
    g.Acumulado->SetAsFloat(0);
    g.Apropriado->SetAsFloat(0);
  }
  g.Acumulado->SetAsFloat(g.Acumulado->AsFloat() + saldo);
  g.Apropriado->SetAsFloat(g.Apropriado->AsFloat() + credito);
  cdsDemApuracao->Post();
}

void TAssetCreditCardModelC::ImprimirDemonstrativo() {
  // Without appropriations in the period, neither titles nor closing are printed.
  if (cdsDemApuracao->IsEmpty()) return;
  FImpDemonstrAPuracao = true;
  RepPrintSection(kTitulosGrade);
  const TMapDemApuracao& g = *FDemApuracao;
  for (cdsDemApuracao->First(); !cdsDemApuracao->Eof(); cdsDemApuracao->Next()) {
    RepParam("RMes", NomeMes(g.Mes->AsInteger()) + "/" + g.Ano->AsString());
    RepParam("RTributadas", Valor(g.Exportacao->AsFloat()));
    RepParam("RTotalSaidas", Valor(g.Saidas->AsFloat()));
    RepParam("RCoeficiente", Fator(g.Creditamento->AsFloat()));
    RepParam("RSaldoAcumulado", Valor(g.Acumulado->AsFloat()));
    RepParam("RFracaoMensal", g.Fracao->AsString());
    RepParam("RCredito", Valor(g.Apropriado->AsFloat()));
    if (!Rep()->CanPrintSection(kTesteLinha)) {
      // At a page break mode 1 closes the grid with its own section and the other modes with the
      // movement's; the end of the grid uses its own section in both.
      RepPrintSection(FModoImpressao == 1 ? kFechoGrade : kFechoMovimento);
      Rep()->SetCSLIsPageEnd(true);
    }
    RepPrintSection(kLinhaGrade);
  }
  RepPrintSection(kFechoGrade);
  FImpDemonstrAPuracao = false;
}

FISREP_REPORT_CLASS(TAssetCreditCardModelC)
