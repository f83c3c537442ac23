// The PIS/COFINS credit balances by month. One query per main row; the month's rows are walked in query order
// (date, tax, credit type), the tax changes closing a total.
#include "reports/federal/SpedPisCofinsCreditBalance/SpedPisCofinsCreditBalance.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Prints, for every company of the main data set, its credit rows month by month, with a total
// after each run of rows of one tax. ImprimirInterno reads the parameters, builds one SQL text and
// runs it per company; ListarMeses then goes through that result once per month and prints a line
// per credit, and ImprimirTotal closes the sums. The two share FTotalMensal, which gathers amounts
// line by line and is zeroed by each total. The row order of the query decides where the totals
// fall, so the ORDER BY and the tax-change test belong together.
constexpr int kCabecalhoEmpresa = 8, kAposTotal = 11, kImposto = 12, kMes = 13, kTitulo = 14, kLinha = 15;
// Any IMPOSTO other than this one is labelled COFINS.
constexpr int kPIS = 15;

// The amount columns and their layout values, in the order of the totals.
constexpr const char* kColunas[12] = {"VLCREDAPU",      "VLCREDEXTAPU",   "VLTOTCREDAPU", "VLCREDDESCPAANT",
                                      "VLCREDPERPAANT", "VLCREDDCOMPPAANT", "SDCREDDISPEFD", "VLCREDTRANS",
                                      "VLCREDPEREFD",   "VLCREDDCOMPEFD", "VLCREDOUT",    "SLDCREDFIM"};
// Paired with kColunas by index, and with the slots of FTotalMensal: moving an entry in one list
// alone prints amounts under the wrong heading.
constexpr const char* kValores[12] = {"pCrOriginal",   "pCrExtenso",        "pCrApurado",        "pCrDescontado",
                                      "pCrRessarc",    "pCrComp",           "pCrDispPeriodo",    "pCreTransfPeriodo",
                                      "pCrRessarcPeriodo", "pCrCompPeriodo", "pCrOutras",        "pSaldoCr"};

}  // namespace

// Defined here because the header only forward-declares the classes held by the unique_ptr
// members.
TSpedPisCofinsCreditBalance::~TSpedPisCofinsCreditBalance() = default;

void TSpedPisCofinsCreditBalance::DoAfterSection(TObject* /*Sender*/, int Section) {
  // FCabecalho is used without a null check, so the handler may be bound only while the header
  // object exists.
  if (Section == 1) FCabecalho->ImpressaoCabecalho();
}

// The total reuses the layout of a credit line. Type, origin and CNPJ are blanked first, or the
// total would show those of the last credit printed.
void TSpedPisCofinsCreditBalance::ImprimirTotal() {
  for (const char* v : {"pPeriodo", "pTipoCredito", "pOrigemRel", "pCNPJ"}) RepParam(v, "");
  RepParam("pPeriodo", "*** Total");
  for (size_t i = 0; i < 12; ++i) RepParam(kValores[i], FormatFloat("#,##0.00", FTotalMensal[i]));
  RepPrintSection(kLinha);
  RepPrintSection(kAposTotal);
  // The next tax starts from zero: January's PIS of 100 + 50 prints 150,00 and the COFINS after it
  // 400,00, not 550,00.
  FTotalMensal.fill(0);
}

void TSpedPisCofinsCreditBalance::ListarMeses() {
  FTotalMensal.fill(0);
  // Taken by position because the date column's name depends on the source table; the query must
  // keep it first.
  TField* data = cdsDados->Fields(0);
  TField* imposto = cdsDados->FieldByName("IMPOSTO");
  TField* perapu = cdsDados->FieldByName("PERAPUCRED");
  TField* cnpj = cdsDados->FieldByName("CNPJSUC");
  TField* colunas[12];
  for (size_t i = 0; i < 12; ++i) colunas[i] = cdsDados->FieldByName(kColunas[i]);
  const int empresa = DataSet()->FieldByName("CODIGOEMPRESA")->AsInteger();
  // The whole result is read again for each month. A month with no rows prints nothing, neither
  // header nor total nor page end.
  for (CdsPeriodo->First(); !CdsPeriodo->Eof(); CdsPeriodo->Next()) {
    const TDateTime ini = CdsPeriodo->FieldByName("DataInicial")->AsDateTime();
    const TDateTime fim = CdsPeriodo->FieldByName("DataFinal")->AsDateTime();
    bool temLinhas = false;
    int anterior = 0;
    bool temAnterior = false;
    for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
      const TDateTime d = DateOf(data->AsDateTime());
      // Both ends are included, and the time of day is dropped so that a row on the last day still
      // counts.
      if (d < DateOf(ini) || d > DateOf(fim)) continue;
      if (!temLinhas) {
        temLinhas = true;
        RepParam("pDataInicial", FormatDateTime("mm/yyyy", ini));
        FCabecalho->Executar(empresa);
      }
      const int atual = imposto->AsInteger();
      // On continuous paper the tax change closes no total and every line repeats its heading.
      const bool continuo = Rep()->CSLContinuo();
      // On continuous paper the sums run on to the month's end, so January's single total would be
      // 100 + 50 + 400 = 550,00.
      if (temAnterior && atual != anterior && !continuo) {
        ImprimirTotal();
        if (FQuebraPagina) RepEndOfPage(true);
      }
      if (!temAnterior || atual != anterior || continuo) {
        RepParam("pTIPOIMPOSTO", atual == kPIS ? "PIS" : "COFINS");
        RepPrintSection(kImposto);
        RepParam("pDescMes", Xorbfuncoes_u::NomeMes(MonthOf(ini)) + "/" + IntToStr(YearOf(fim)));
        RepPrintSection(kMes);
      }
      // The period in which the credit arose, not the month being listed: a credit of Nov/2025 can
      // stand under Janeiro/2026.
      const TDateTime periodo = perapu->AsDateTime();
      RepParam("pPeriodo", Xorbfuncoes_u::MesAbreviado(MonthOf(periodo)) + "/" + IntToStr(YearOf(periodo)));
      RepParam("pTipoCredito", cdsDados->FieldByName("CODCRED")->AsString());
      RepParam("pOrigemRel", cdsDados->FieldByName("ORIGCRED")->AsInteger() == 1 ? "Própria" : "Sucedida");
      const String digitos = Nutil::LimparStrToInteger(cnpj->AsString(), "0");
      // A null, empty or all-zero CNPJ prints as blank instead of a formatted row of zeros.
      const bool temCnpj = digitos.find_first_not_of('0') != String::npos;
      RepParam("pCNPJ", temCnpj ? Xorbfuncoes_u::FormatarInscrFederal(tiCNPJ, cnpj->AsString(), false) : String());
      for (size_t i = 0; i < 12; ++i) {
        RepParam(kValores[i], FormatFloat("#,##0.00", colunas[i]->AsFloat()));
        FTotalMensal[i] += colunas[i]->AsFloat();
      }
      anterior = atual;
      temAnterior = true;
      RepPrintSection(kLinha);
    }
    // The last tax of a month has no tax change after it, so its total is closed here, followed by
    // the page end.
    if (temLinhas) {
      ImprimirTotal();
      RepEndOfPage(true);
    }
  }
}

void TSpedPisCofinsCreditBalance::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  // Leaves before anything is bound or created, so there is nothing to undo.
  if (main->Eof()) return;
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false,
                                                      VarArrayOf({kCabecalhoEmpresa, kCabecalhoEmpresa}), kTitulo, 0,
                                                      0, "", "", false);
  Rep()->OnAfterSection.Bind(this, &TSpedPisCofinsCreditBalance::DoAfterSection);
  // Undoes the set-up on every way out, including the exception of a refused competence, which is
  // why it is declared before the parameters are read. The handler is cleared only if it still
  // belongs to this report.
  struct Limpeza {
    TSpedPisCofinsCreditBalance* Self;
    ~Limpeza() {
      Self->CdsPeriodo.reset();
      Self->cdsDados.reset();
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  FImposto = declaracao::LerInteiro(this, "pImposto");
  FOrigem = declaracao::LerInteiro(this, "pOrigem");
  FQuebraPagina = declaracao::LerInteiro(this, "pQuebra") == 1;
  // A competence that is no date is refused naming its parameter (not the runtime's conversion error).
  FDataInicial = declaracao::LerCompetencia(this, "pCompetInicial", declaracao::Ajuste::InicioMes);
  FDataFinal = declaracao::LerCompetencia(this, "pCompetFinal", declaracao::Ajuste::FimMes);
  FOrigemDados = declaracao::LerInteiro(this, "pOrigemDados") == 1 ? tpEFDContribuicoes : tpLucroRealPISCOFINS;
  CdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, 3));

  const String tabela = FOrigemDados == tpEFDContribuicoes ? "EFDSALDOCOMPCRED" : "TOTALLUCROREALCREDSPED";
  const String data = FOrigemDados == tpEFDContribuicoes ? "T.DATATOTAL" : "T.DATALCTOFIS";
  String sql = "SELECT " + data +
               ", T.CODCRED, T.PERAPUCRED, T.ORIGCRED, T.CNPJSUC, T.VLCREDAPU, T.VLCREDEXTAPU, T.VLTOTCREDAPU, "
               "T.VLCREDDESCPAANT, T.VLCREDPERPAANT, T.VLCREDDCOMPPAANT, T.SDCREDDISPEFD, T.VLCREDDESCEFD, "
               "T.VLCREDPEREFD, T.VLCREDDCOMPEFD, T.VLCREDTRANS, T.VLCREDOUT, T.SLDCREDFIM, T.IMPOSTO FROM " +
               tabela + " T WHERE T.CODIGOEMPRESA = :pCodigoEmpresa AND " + data +
               " BETWEEN :pDataIni AND :pDataFim";
  // The value 3 means no filter, here and for the origin. Any other value must match exactly: tax
  // 15 leaves only PIS, origin 2 only the inherited credits.
  if (FImposto != 3) sql += " AND T.IMPOSTO = " + IntToStr(FImposto);
  if (FOrigem != 3) sql += " AND T.ORIGCRED = " + IntToStr(FOrigem);
  // ListarMeses detects a tax change by comparing neighbouring rows, so the rows of one tax must
  // arrive together within a date.
  sql += " ORDER BY " + data + ", T.IMPOSTO, T.CODCRED";

  // The SQL text is the same for all companies and only the bound values change. ListarMeses reads
  // the company from the current row of main, so main must not move before it returns.
  for (; !main->Eof(); main->Next()) {
    cdsDados.reset(Nutildb::ExecutarSQL(
        sql, VarArrayOf({main->FieldByName("CODIGOEMPRESA")->AsInteger(), FDataInicial, FDataFinal})));
    ListarMeses();
  }
}

FISREP_REPORT_CLASS(TSpedPisCofinsCreditBalance)
