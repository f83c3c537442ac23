// The monthly billing statement: the month table of a company filled from the receipts query, then printed by the
// model chosen. The derived columns of a month (converted totals, profit, percentage) come from its final sums.
#include "reports/listings/BillingReport/BillingReport.h"

#include <algorithm>
#include <cmath>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/SQLDataSet.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/ControleAssinaturas.h"
#include "reports/listings/common/Billing.h"
#include "reports/listings/common/Listing.h"

namespace {

constexpr int kLinha = 11, kAssinaturas = 12, kAssinaturaNomes = 13;
// The same code appears as the text "507" in CarregarDados and in the choices of DoParamChange, so
// the three places must change together.
constexpr int kFederalSeparado = 507;

// What a value column reads from a month row (and the total line from the month rows' sums).
enum Qtd { Nada, F, C, S, FI, CI, FmenosS, L, P };
enum Fmt { A, X };

// A column left at Nada is skipped by ImprimirModelo, which then sets no value parameter for it in
// any line.
struct Coluna {
  Qtd q = Nada;
  Fmt f = A;
};

String Formatar(double v, Fmt f) { return FormatFloat(f == A ? "#,##0.00" : "#,##0.0000", v); }

// Profit and percentage of the margin model: negative amounts in parentheses.
String Lucro(double v) { return v >= 0 ? Formatar(v, A) : "(" + Formatar(-v, A) + ")"; }
String Percentual(double v) { return v >= 0 ? Formatar(v, A) + " %" : "(" + Formatar(-v, A) + " %)"; }

}  // namespace

// Position decides where an entry prints: Legendas[k] goes to parameter R(k+1) and Valores[k] to
// R(k+5), so a caption and its value must share the same index. Visiveis holds label numbers from
// 1 to 8, captions in 1 to 4 and values in 5 to 8; a column needs both of its labels there, as in
// {3, 7} for the third column.
struct TBillingReport::Modelo {
  const char* Titulo;
  std::vector<int> Visiveis;  // etiValor<k>
  const char* Legendas[4];    // R1 to R4; "{moeda}" stands for the currency's name
  Coluna Valores[4];          // R5 to R8
};

namespace {

using Modelo = TBillingReport::Modelo;

// Models 1 to 5, then 6 to 8 (models 1 to 3 of the federal billing with services apart).
const TBillingReport::Modelo kModelos[] = {
    {"Demonstrativo Mensal do Faturamento", {3, 7}, {"", "", "FATURADO (R$)", ""}, {{}, {}, {F, A}, {}}},
    {"Demonstrativo Mensal do Faturamento Indexado",
     {2, 3, 6, 7},
     {"", "FATURADO (R$)", "FATURADO ({moeda})", ""},
     {{}, {F, A}, {FI, X}, {}}},
    {"Demonstrativo Mensal do Faturamento/Compras",
     {2, 3, 6, 7},
     {"", "FATURADO (R$)", "COMPRAS (R$)", ""},
     {{}, {F, A}, {C, A}, {}}},
    {"Demonstrativo Mensal do Faturamento/Compras Indexado",
     {1, 2, 3, 4, 5, 6, 7, 8},
     {"FATURADO (R$)", "COMPRAS (R$)", "FATURADO ({moeda})", "COMPRAS ({moeda})"},
     {{F, A}, {C, A}, {FI, X}, {CI, X}}},
    {"Demonstrativo Mensal do Faturamento / Margem de Lucro",
     {1, 2, 3, 4, 5, 6, 7, 8},
     {"FATURADO (R$)", "COMPRAS (R$)", "LUCRO BRUTO", "% LUCRO BRUTO"},
     {{F, A}, {C, A}, {L, A}, {P, A}}},
    {"Demonstrativo Mensal do Faturamento",
     {2, 3, 4, 6, 7, 8},
     {"", "MERCAD/PROD (R$)", "SERVIÇOS (R$)", "FATURADO (R$)"},
     {{}, {FmenosS, A}, {S, A}, {F, A}}},
    // The services column of the indexed model keeps four decimals, as the statement has always printed it.
    {"Demonstrativo Mensal do Faturamento Indexado",
     {1, 2, 3, 4, 5, 6, 7, 8},
     {"MERCAD/PROD (R$)", "SERVIÇOS (R$)", "FATURADO (R$)", "FATURADO ({moeda})"},
     {{FmenosS, A}, {S, X}, {F, A}, {FI, X}}},
    {"Demonstrativo Mensal do Faturamento/Compras",
     {1, 2, 3, 4, 5, 6, 7, 8},
     {"MERCAD/PROD (R$)", "SERVIÇOS (R$)", "FATURADO (R$)", "COMPRAS (R$)"},
     {{FmenosS, A}, {S, A}, {F, A}, {C, A}}},
};

// Maps the model and billing type to an entry of kModelos, whose order must therefore stay as it
// is. Model 2 with type 507 gives index 6, the indexed model with services apart; model 4 with
// type 507 has no such variant and gives index 3. A model outside 1 to 5 gives null, and the
// caller then prints no lines.
const Modelo* Escolher(int modelo, int tipoFaturamento) {
  if (modelo < 1 || modelo > 5) return nullptr;
  if (tipoFaturamento == kFederalSeparado && modelo <= 3) return &kModelos[modelo + 4];
  return &kModelos[modelo - 1];
}

// The month table's columns, in order.
const char* const kCampos[] = {"TotalFaturado", "TotalCompras",    "TotalFaturadoInx", "TotalComprasInx",
                               "TotalLucro",    "PercentualLucro", "TotalServ"};

}  // namespace

TBillingReport::TBillingReport(TnrwReport* rep) : TnrwBaseDll(rep) {}

// Defined here because the header only forward-declares the classes held by the unique_ptr
// members, and deleting them needs their full definitions.
TBillingReport::~TBillingReport() = default;

// Rebuilds the billing types offered whenever the model changes. Type 507 is offered for models 1
// to 3 alone, the same range for which Escolher has a variant with services apart.
void TBillingReport::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item || !SameText(item->Name(), "pModelo")) return;
  TnpqParamItem* tipo = Rep()->GetParams()->EdFindFieldControl("pTipoFaturamento");
  if (!tipo) return;
  int modelo = 0;
  TryStrToInt(Trim(item->GetAsString()), modelo);
  std::vector<ParamChoice> itens{{"501", "Federal - Junto"}};
  if (modelo >= 1 && modelo <= 3) itens.push_back({"507", "Federal - Separado"});
  itens.push_back({"502", "Estadual"});
  itens.push_back({"503", "Serviços"});
  tipo->SetChoices(itens);
}

// The header object exists only between its creation in ImprimirInterno and Liberar, hence the
// null test before it is used.
void TBillingReport::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TBillingReport::IniciarParametros() {
  listings::LerCompetencia(*this, FDataInicial, FDataFinal);
  FCodigoMoeda = StrToIntDef(Trim(RepParam("pCodigoMoeda")), 0);
  FIncluirLogo = StrToIntDef(Trim(RepParam("pIncluirLogo")), 0) == 1;
  FAssContador = StrToIntDef(Trim(RepParam("pAssinCont")), 0) == 1;
  FAssSocio = StrToIntDef(Trim(RepParam("pAssinSocio")), 0) > 0;
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 1);
  // These are the models with columns that read FI or CI. For the others CarregarDados leaves the
  // converted totals unset.
  FIndexar = FModelo == 2 || FModelo == 4;
}

// Walks the main data set, which may hold several rows per company, and treats consecutive rows of
// one company as a group: the first row loads and prints the statement, the last one prints the
// signatures. The rows must therefore come grouped by company, or a company would be printed again
// each time it reappears.
void TBillingReport::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  IniciarParametros();
  // The destructor runs Liberar on every way out from here on, including the early return from the
  // progress call and an exception from a parameter that does not convert.
  struct Limpeza {
    TBillingReport& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};

  TnpqPowerParam* params = Rep()->GetParams();
  FCodigoCont = Trim(params->GetValues("pCodigoCont"));
  Rep()->OnAfterSection.Bind(this, &TBillingReport::DoAfterSection);
  FTipoAssinaturaContador = StrToIntDef(Trim(params->GetValues("pGerarAssinaturaContador")), 0);
  FTipoAssinaturaSocio = StrToIntDef(Trim(params->GetValues("pGerarAssinaturaSocio")), 0);
  FCabecalho =
      std::make_unique<TnCabecalhoRelatorio>(Rep(), FIncluirLogo, false, false, false, false, VarArrayOf({9, 9, 8}), 10,
                                             1, 1, Trim(params->GetValues("pCodigoEstab")), "", false);

  TnControleAssinaturas::TRecParams rec;
  rec.Report = Rep();
  rec.SectionRules = kAssinaturas;
  rec.SectionNames = kAssinaturaNomes;
  const String socio = Trim(params->GetValues("pAssinSocio"));
  rec.OpcaoSocio = socio.empty() ? 0 : StrToInt(socio);
  rec.ImprimirContador = FAssContador;
  rec.Data = StrToDate(Trim(params->GetValues("pCompetFinal")));
  rec.Redimensionar = true;
  rec.CodigoContador = FCodigoCont;
  rec.Flag = false;
  FControleAssinatura = std::make_unique<TnControleAssinaturas>(rec);
  Rep()->MsgConfigurar({"Mensagem"});

  const int total = main->RecordCount();
  int feitos = 0;
  // Unlike the parameters read with a default, an empty or non-numeric type raises here, before
  // any company is loaded or printed.
  FTipoFaturamento = StrToInt(Trim(RepParam("pTipoFaturamento")));
  const TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  const TField* fldNome = main->FieldByName("NOMEEMPRESA");
  const TField* fldEstab = main->FindField("CODIGOESTAB");
  // One set of quotations serves all companies of the run, so it is built once, ahead of the loop.
  if (FCodigoMoeda != 0 && !curMoeda) CriarCurMoeda();
  FDescrMoedaInx = " ";
  if (FIndexar && FCodigoMoeda != 0)
    FDescrMoedaInx = VarToStr(nDMSQLDataSet->PegarValorCampo(
        "MOEDA", "NOMEMOEDA", "CODIGOMOEDA = " + Nutil::ValorParaSQL(Variant(FCodigoMoeda), ftInteger)));

  int anterior = 0, estab = 0;
  String nome;
  main->First();
  while (!main->Eof()) {
    const int empresa = fldEmpresa->AsInteger();
    if (empresa != anterior) {
      CarregarDados(empresa);
      FCabecalho->Executar(empresa);
      const Modelo* m = Escolher(FModelo, FTipoFaturamento);
      if (!cdsDados->IsEmpty() && m) ImprimirModelo(*m);
      anterior = empresa;
      // The name and establishment are kept from the group's first row because the signatures
      // print after Next, when the fields already show the following company or the end of the
      // data.
      nome = fldNome->AsString();
      estab = fldEstab ? fldEstab->AsInteger() : 0;
      // A true result ends the whole run: the signatures of this company, the remaining companies
      // and the CFOP check are all left out.
      if (Rep()->CSLShowProgress(++feitos, total)) return;
    }
    main->Next();
    // The Eof test comes first so that the company field is not compared once the rows have run
    // out.
    if (main->Eof() || fldEmpresa->AsInteger() != anterior) {
      if ((FAssContador || FAssSocio) && !cdsDados->IsEmpty()) {
        listings::ClearValues(*this, 8);
        // Without an accountant of its own the block names the one in charge of the company's first establishment.
        FControleAssinatura->ImprimirAssinaturas(anterior, estab);
        // The message is read after ImprimirAssinaturas has run for this company.
        listings::WarnSignatures(Rep(), anterior, nome, FControleAssinatura->Msg());
      }
      // Each company starts its own pages.
      if (!main->Eof() && !Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
    }
  }
  const String empresas = Trim(RepParam("pCodigoEmpresa"));
  const String estabs = Trim(RepParam("pCodigoEstab"));
  listings::ValidarCfops(*this, empresas, estabs, FDataInicial, FDataFinal);
}

// Leaves nothing of a run behind. Resetting curMoeda matters for the next run, since
// ImprimirInterno loads quotations only when the pointer is null and would otherwise keep those of
// the previous currency.
void TBillingReport::Liberar() {
  FControleAssinatura.reset();
  FCabecalho.reset();
  Rep()->ClearEventsOf(this);
  cdsDados.reset();
  curMoeda.reset();
}

void TBillingReport::CriarCurMoeda() {
  curMoeda.reset(Nutildb::ExecutarSQL(
      "select DATACOTACAO ,VALORCOTACAO from COTACAO where CODIGOMOEDA = :CodigoMoeda order by DATACOTACAO desc ",
      VarArrayOf({FCodigoMoeda})));
  // The descending index lets CarregarDados take the first row that passes its date filter as the
  // latest quotation of the month.
  curMoeda->IndexDefs().Add("ixIndice", "DATACOTACAO", ixDescending);
  curMoeda->SetIndexName("ixIndice");
  ixMOE_ValorCotacao = curMoeda->FieldByName("VALORCOTACAO")->Index();
}

// Builds a fresh month table for one company, replacing that of the previous one. Every month of
// the range gets a row, even without receipts, so the table is empty only if the range yields no
// months. FTipoFaturamento, FIndexar and, with a currency chosen, curMoeda must be set before the
// call.
void TBillingReport::CarregarDados(int empresa) {
  cdsDados = std::make_unique<TnClientDataSet>();
  cdsDados->FieldDefs().Add("Data", ftDate);
  for (const char* c : kCampos) cdsDados->FieldDefs().Add(c, ftFloat);
  cdsDados->CreateDataSet();
  TField* fData = cdsDados->FieldByName("Data");
  TField* fFat = cdsDados->FieldByName("TotalFaturado");
  TField* fCom = cdsDados->FieldByName("TotalCompras");
  TField* fServ = cdsDados->FieldByName("TotalServ");
  TField* fFatInx = cdsDados->FieldByName("TotalFaturadoInx");
  TField* fComInx = cdsDados->FieldByName("TotalComprasInx");
  TField* fLucro = cdsDados->FieldByName("TotalLucro");
  TField* fPerc = cdsDados->FieldByName("PercentualLucro");

  // With services apart the query asks for 501 and 503 together; otherwise for the chosen type
  // alone. Purchases, 504 and 505, are read in both cases.
  const bool separado = Trim(RepParam("pTipoFaturamento")) == "507";
  const std::vector<int> codigos =
      separado ? std::vector<int>{501, 503, 504, 505} : std::vector<int>{FTipoFaturamento, 504, 505};
  const String filtro = listings::BillingFilter(codigos, Trim(RepParam("pCodigoEstab")));

  for (const TDateTime inicio : listings::Meses(FDataInicial, FDataFinal)) {
    const TDateTime fim = EndOfTheMonth(inicio);
    double cotacao = 0;
    if (FCodigoMoeda != 0) {
      // The rate is the latest one dated up to the month's end, so a month without a quotation
      // takes an earlier one. If none is that old, cotacao stays 0 and the converted columns stay
      // unset.
      curMoeda->SetFilter("DATACOTACAO <= " + Nutil::ValorParaFiltro(Variant(fim), ftDate));
      curMoeda->SetFiltered(true);
      curMoeda->First();
      if (!curMoeda->Eof()) cotacao = curMoeda->Fields(ixMOE_ValorCotacao)->AsFloat();
    }

    double fat = 0, com = 0, serv = 0;
    bool temServ = false;
    std::unique_ptr<TnClientDataSet> curDados(
        Nutildb::ExecutarSQL(listings::BillingReceiptsSql(empresa, inicio, fim, filtro, {}), Variant()));
    for (curDados->First(); !curDados->Eof(); curDados->Next()) {
      // Code and amount are read by position, which ties this loop to the column order of
      // BillingReceiptsSql.
      const int codigo = curDados->Fields(2)->AsInteger();
      const double valor = curDados->Fields(3)->AsFloat();
      // Services are not added to fat here, because the 501 total is taken to include them:
      // FmenosS later subtracts them. With 1,050.00 under 501 and 250.00 under 503, goods print as
      // 800.00 and billing stays 1,050.00.
      if (separado && codigo == 503) {
        serv += valor;
        temServ = true;
      } else if (codigo >= 501 && codigo <= 503) {
        fat += valor;
      } else if (codigo == 504 || codigo == 505) {
        com += valor;
      }
    }

    cdsDados->Append();
    fData->SetAsDateTime(inicio);
    fFat->SetAsFloat(fat);
    fCom->SetAsFloat(com);
    if (temServ) fServ->SetAsFloat(serv);
    const double lucro = Nutil::RoundValor(fat - com, 2);
    fLucro->SetAsFloat(lucro);
    // Purchases without billing give -100. Billing of 1,050.00 against purchases of 400.00 gives
    // 650 * 100 / 1050 = 61.90. Negative billing, as after a large return, leaves the percentage
    // at 0.
    double perc = 0;
    if (lucro != 0 && fat == 0 && com > 0)
      perc = -100;
    else if (lucro != 0 && fat > 0)
      perc = Nutil::RoundValor(lucro * 100 / fat, 2);
    fPerc->SetAsFloat(perc);
    // Testing the rate also avoids a division by zero. A total of zero or less converts to 0.
    if (FIndexar && FCodigoMoeda != 0 && cotacao > 0) {
      fFatInx->SetAsFloat(fat > 0 ? Nutil::RoundValor(fat / cotacao, 4) : 0.0);
      fComInx->SetAsFloat(com > 0 ? Nutil::RoundValor(com / cotacao, 4) : 0.0);
    }
    cdsDados->Post();
  }
  if (curMoeda) curMoeda->SetFiltered(false);
}

void TBillingReport::ImprimirModelo(const Modelo& m) {
  RepParam("pTitulo", m.Titulo);
  for (int k = 1; k <= 8; ++k)
    Rep()
        ->LabelByName("etiValor" + IntToStr(k))
        ->SetVisible(std::find(m.Visiveis.begin(), m.Visiveis.end(), k) != m.Visiveis.end());
  // More than four visible labels means at least three value columns, so month and year move left
  // to make room.
  const bool largo = m.Visiveis.size() > 4;
  Rep()->LabelByName("etiTituloMes")->SetLeft(largo ? 54 : 198);
  Rep()->LabelByName("etiTextoMes")->SetLeft(largo ? 54 : 198);
  Rep()->LabelByName("etiTituloAno")->SetLeft(largo ? 156 : 300);
  Rep()->LabelByName("etiTextoAno")->SetLeft(largo ? 156 : 300);
  listings::ClearValues(*this, 8);
  for (int k = 0; k < 4; ++k)
    RepParam("R" + IntToStr(k + 1), StringReplace(m.Legendas[k], "{moeda}", FDescrMoedaInx, rfReplaceAll));

  TnClientDataSet* d = cdsDados.get();
  // Field names match without regard to case, so TOTALFATURADO finds the column created as
  // TotalFaturado.
  auto valor = [d](const char* campo) { return d->FieldByName(campo)->AsFloat(); };
  auto quantidade = [&](Qtd q) {
    switch (q) {
      case F:
        return valor("TOTALFATURADO");
      case C:
        return valor("TOTALCOMPRAS");
      case S:
        return valor("TotalServ");
      case FI:
        return valor("TOTALFATURADOINX");
      case CI:
        return valor("TOTALCOMPRASINX");
      case FmenosS:
        return valor("TOTALFATURADO") - valor("TotalServ");
      case L:
        return valor("TOTALLUCRO");
      case P:
        return valor("PERCENTUALLUCRO");
      case Nada:
        break;
    }
    return 0.0;
  };
  // A value column: amounts below zero print as zero, the profit and percentage with their sign.
  auto texto = [](const Coluna& c, double v) {
    if (c.q == L) return Lucro(v);
    if (c.q == P) return Percentual(v);
    return Formatar(std::max(v, 0.0), c.f);
  };
  // The sums take the raw amounts, not the printed ones. Months of 1,050.00, 2,750.00 and -200.00
  // print the last as 0.00, yet the total is 3,600.00 and not 3,800.00.
  double somas[4] = {0, 0, 0, 0};
  double somaFat = 0, somaLucro = 0;
  for (d->First(); !d->Eof(); d->Next()) {
    const TDateTime data = d->FieldByName("DATA")->AsDateTime();
    RepParam("RMes", listings::MonthName(MonthOf(data)));
    RepParam("RAno", IntToStr(YearOf(data)));
    for (int k = 0; k < 4; ++k) {
      const Coluna& c = m.Valores[k];
      if (c.q == Nada) continue;
      const double v = quantidade(c.q);
      RepParam("R" + IntToStr(k + 5), texto(c, v));
      somas[k] += v;
    }
    somaFat += valor("TOTALFATURADO");
    somaLucro += valor("TOTALLUCRO");
    RepPrintSection(kLinha);
  }
  listings::ClearValues(*this, 8);
  RepParam("RMes", "TOTAL");
  RepParam("RAno", "");
  for (int k = 0; k < 4; ++k) {
    const Coluna& c = m.Valores[k];
    if (c.q == Nada) continue;
    // Adding up monthly percentages would be meaningless, so that sum is replaced: profit of
    // 700.00 on billing of 3,600.00 gives 19.44, whatever the months showed.
    double v = somas[k];
    // The range's percentage comes from its sums; a loss without any billing is -100 %, as in a month's line.
    if (c.q == P) v = somaLucro == 0 ? 0 : somaFat != 0 ? somaLucro * 100 / somaFat : somaLucro < 0 ? -100 : 0;
    RepParam("R" + IntToStr(k + 5), texto(c, v));
  }
  RepPrintSection(kLinha);
}

FISREP_REPORT_CLASS(TBillingReport)
