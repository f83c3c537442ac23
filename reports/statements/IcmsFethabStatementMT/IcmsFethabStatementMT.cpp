// The FETHAB statement: the assessment check, the MT options and period, the detail and summary cursors of its own
// SQL, the page handlers and the last page filled down to its closing line.
#include "reports/statements/IcmsFethabStatementMT/IcmsFethabStatementMT.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilicmsmt_u.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// Section numbers of the report layout. kEntradas and kSaidas are the headings of the two summary
// blocks, and kResumo is the line printed under both.
constexpr int kCabecalhoPagina = 1, kFaixa = 9, kColunas = 10, kDetalhe = 11, kSeparador = 12, kFechamento = 13,
              kDescricao = 14, kPreenchimento = 15, kSaidas = 17, kResumo = 18, kEntradas = 19;

// The destination's text is cast so that the cursor types it as text, not as the stored code's column. The lines
// come in the table's key order, which no engine gives by itself.
const char* const kSqlDetalhe =
    " SELECT  T.DATA,  T.NUMERONF,  P.DESCRPRODUTO,  CAST(CASE T.DESTINACAO  WHEN 1 THEN 'Estadual'  WHEN 2 THEN "
    "'Interestadual'  WHEN 5 THEN 'Estadual'  WHEN 6 THEN 'Interestadual'  ELSE '' END AS VARCHAR(13)) DESTINACAO,  "
    "T.QUANTIDADE,  "
    "T.PERCENTUAL,  T.VALORUPF,  T.VALOR,  T.PAGOATO  FROM TOTALICMSFETHAB T  JOIN PRODUTO P  ON T.CODIGOEMPRESA = "
    "P.CODIGOEMPRESA  AND T.CODIGOPRODUTO = P.CODIGOPRODUTO  WHERE T.CODIGOEMPRESA = :CODIGOEMPRESA  AND "
    "T.CODIGOESTAB = :CODIGOESTAB  AND T.DATA BETWEEN :DATAINICIAL AND :DATAFINAL ORDER BY T.DATA, T.NUMERONF, "
    "T.CODIGOPRODUTO, T.DESTINACAO ";

// ORIGEM splits the summary in two: destinations below 5 give 0 (entries), the others 1 (exits),
// so 2 falls under entries and 6 under exits. Grouping by VALORUPF as well as PERCENTUAL keeps
// amounts with different UPF values apart, which ImprimirTotalOrigem needs because it multiplies a
// group's whole quantity by one UPF and one percentage.
const char* const kSqlSintetico =
    " SELECT  case when T.DESTINACAO < 5 then 0 else 1 end ORIGEM,  T.PERCENTUAL,  T.VALORUPF,  SUM(T.QUANTIDADE) "
    "QUANTIDADE,  SUM(T.VALOR) VALOR,  SUM(CASE WHEN T.PAGOATO = '1' THEN T.QUANTIDADE ELSE 0 END) QUANTIDADEPAGO,  "
    "SUM(CASE WHEN T.PAGOATO = '1' THEN T.VALOR ELSE 0 END) VALORPAGO  FROM TOTALICMSFETHAB T  WHERE "
    "T.CODIGOEMPRESA = :CODIGOEMPRESA  AND T.CODIGOESTAB = :CODIGOESTAB  AND T.DATA BETWEEN :DATAINICIAL AND "
    ":DATAFINAL  GROUP BY  case when T.DESTINACAO < 5 then 0 else 1 end,  T.PERCENTUAL, T.VALORUPF ";

// Null counts as zero in all the arithmetic and printing below.
double Num(TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }
// Shows three decimals at least and six at most: 1.5 prints as 1,500.
String Quantidade(double v) { return FormatFloat("#,##0.000###", v); }
String Montante(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

using icmsfethabstatementmt::TMapDado;
using icmsfethabstatementmt::TMapSint;

TIcmsFethabStatementMT::TIcmsFethabStatementMT(TnrwReport* rep) : TnrwBaseDll(rep) {}

TIcmsFethabStatementMT::~TIcmsFethabStatementMT() { Liberar(); }

// Runs at the end of each print and again from the destructor, so it must bear being called twice.
// Only hooks bound to this object are cleared. The maps go before the cursors because they refer
// to the cursors' fields.
void TIcmsFethabStatementMT::Liberar() {
  if (Rep()) {
    if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
    if (Rep()->OnBeforeSection.Object() == this) Rep()->OnBeforeSection.Clear();
  }
  FCabecalho.reset();
  FMap.reset();
  FMapSint.reset();
  cdsDadosFethab.reset();
  cdsSintetico.reset();
}

// Works in two passes over the establishments: the first only validates, the second prints. The
// entry date must be read before the first pass, since ValidarApuracao uses it.
void TIcmsFethabStatementMT::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  if (!TryStrToDate(Trim(RepParam("pDataInicial")), FDataEntrada)) FDataEntrada = TDateTime(0);
  const String conv = Trim(RepParam("pConvUnidadeMedida"));
  // Empty or unreadable text counts as 1, so conversion to thousands is the default; another
  // number turns it off.
  FConvUnidadeMedida = StrToIntDef(conv, 1) == 1;
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");
  TField* fldNome = main->FieldByName("NOMEESTAB");
  TField* fldInscr = main->FieldByName("INSCRESTAD");
  // Every establishment asked for must have its assessment before anything prints.
  for (main->First(); !main->Eof(); main->Next()) ValidarApuracao(fldEmpresa->AsInteger(), fldEstab->AsInteger());

  // Set up before the hooks are bound, so that an exception from there on still unhooks them and
  // frees the header, the maps and the cursors.
  struct Limpeza {
    TIcmsFethabStatementMT* Self;
    ~Limpeza() { Self->Liberar(); }
  } limpeza{this};
  Rep()->OnAfterSection.Bind(this, &TIcmsFethabStatementMT::DoAfterSection);
  Rep()->OnBeforeSection.Bind(this, &TIcmsFethabStatementMT::DoBeforeSection);
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, true, VarArrayOf({8, 8}), -1,
                                                      -1, -1, Trim(RepParam("pCodigoEstab")), "", false);
  // Every establishment of the main data set, each from a new page.
  bool impresso = false;
  for (main->First(); !main->Eof(); main->Next()) {
    const int empresa = fldEmpresa->AsInteger(), estab = fldEstab->AsInteger();
    // Asked for only once something has printed, so leading establishments without FETHAB lines
    // cause no page end.
    if (impresso) Rep()->SetCSLIsPageEnd(true);
    RepParam("pNomeEstab", fldNome->AsString());
    RepParam("pInscrEstadual", "Inscrição Estadual: " + fldInscr->AsString());
    FCabecalho->Executar(empresa);
    // The call must stay on the left of the "or": with impresso first, a true value would
    // short-circuit it and no establishment after the first printed one would be printed.
    impresso = ImprimirEstabelecimento(empresa, estab) || impresso;
  }
}

// Prints one establishment and tells whether it had lines. LerOpcoes comes first because both
// queries take their period from it and both kinds of line take the UPF decimals. Without detail
// lines nothing prints, neither summary nor closing line.
bool TIcmsFethabStatementMT::ImprimirEstabelecimento(int empresa, int estab) {
  LerOpcoes(empresa, estab);
  // Off until the detail's own column heads are out; otherwise a page header printed before them
  // would bring a second set.
  FImprimindoFETHAB = false;
  AbrirDadosFethab(empresa, estab);
  if (cdsDadosFethab->IsEmpty()) return false;
  ImprimirDetalhamento();
  AbrirSintetico(empresa, estab);
  ImprimirResumo();
  // The map goes first, as it refers to fields of the cursor freed next.
  FMapSint.reset();
  cdsSintetico.reset();
  CompletarPagina();
  return true;
}

void TIcmsFethabStatementMT::ValidarApuracao(int empresa, int estab) {
  if (!Nfissfuncoes_u::ExisteApuracaoPeriodo(empresa, estab, 1, FDataEntrada))
    throw Exception(
        "Não há apuração para o período informado! Execute a apuração no período antes de gerar o relatório.");
}

// The period from the MT option's period kind; the UPF's decimals from the FETHAB currency, 2 when it has none
// or MOEDA does not know it.
void TIcmsFethabStatementMT::LerOpcoes(int empresa, int estab) {
  TnUtilICMSMT* mt = Nutilicmsmt_u::ControleICMSMT();
  // EndOfTheMonth carries the last instant of the day; DateOf drops the time, so 15/01/2026 gives
  // plain 31/01/2026.
  const TDateTime fimMes = DateOf(EndOfTheMonth(FDataEntrada));
  // Company, establishment and date are set before any option is read from the object.
  mt->SetCodigoEmpresa(empresa);
  mt->SetCodigoEstab(estab);
  mt->SetDataFinal(fimMes);
  const int tipo = mt->GetTipoPeriodoApuracao();
  FDataInicial = Xorbfuncoes_u::PegarDataPeriodoInicial(FDataEntrada, tipo);
  // The end is derived from the period's start just found, not from the date entered.
  FDataFinal = Xorbfuncoes_u::PegarDataPeriodoFinal(FDataInicial, EndOfTheMonth(FDataInicial), tipo);
  // Reset for each establishment, or one without a FETHAB currency would keep the decimals of the
  // establishment before it.
  FDecimaisUPF = 2;
  if (mt->EhOptanteICMSMT() && mt->GetAPURAFETHAB()) {
    const Variant d = nDMSQLDataSet->PegarValorCampo(
        "MOEDA", "NUMERODECIMAL", "CODIGOMOEDA = " + Nutil::ValorParaSQL(mt->GetCODIGOMOEDAFETHAB(), ftSmallint));
    if (!d.IsNull() && !d.IsEmpty()) FDecimaisUPF = d.AsInteger();
  }
}

void TIcmsFethabStatementMT::AbrirDadosFethab(int empresa, int estab) {
  cdsDadosFethab.reset(Nutildb::ExecutarSQL(kSqlDetalhe, VarArrayOf({empresa, estab, FDataInicial, FDataFinal}), true,
                                            false, -1, "", nullptr, true));
  // Rebuilt with each new cursor, because the mapped fields belong to that cursor.
  FMap = std::make_unique<TMapDado>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsDadosFethab.get(), FMap.get());
}

void TIcmsFethabStatementMT::AbrirSintetico(int empresa, int estab) {
  cdsSintetico.reset(Nutildb::ExecutarSQL(kSqlSintetico, VarArrayOf({empresa, estab, FDataInicial, FDataFinal}), true,
                                          false, -1, "", nullptr, true));
  // ImprimirOrigem sets its range on ORIGEM, which must therefore lead the index; PERCENTUAL
  // orders the lines inside each origin.
  cdsSintetico->SetIndexFieldNames("ORIGEM;PERCENTUAL");
  FMapSint = std::make_unique<TMapSint>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsSintetico.get(), FMapSint.get());
}

void TIcmsFethabStatementMT::ImprimirDetalhamento() {
  RepParam("pDescricao", "DEMONSTRATIVO DE APURAÇÃO E RECOLHIMENTO");
  RepPrintSection(kDescricao);
  ImprimirCabecalhoColunas();
  // From here to the end of the loop, each new page repeats the column heads through
  // DoAfterSection.
  FImprimindoFETHAB = true;
  const int total = cdsDadosFethab->RecordCount();
  int i = 0;
  for (cdsDadosFethab->First(); !cdsDadosFethab->Eof(); cdsDadosFethab->Next()) {
    ImprimirDetalhe();
    Rep()->CSLShowProgress(++i, total);
  }
  if (!Rep()->CSLContinuo()) RepPrintSection(kSeparador);
  // Switched off before the summary, whose pages must not carry the detail's column heads.
  FImprimindoFETHAB = false;
}

// In thousands the line's amount is worked out from the UPF and the percentage, and so is its part paid at the act.
void TIcmsFethabStatementMT::ImprimirDetalhe() {
  const TMapDado& m = *FMap;
  RepParam("pData", FormatDateTime("dd/mm/yyyy", m.DATA->AsDateTime()));
  RepParam("pNumeroNF", m.NUMERONF->AsInteger());
  RepParam("pEspecie", m.DESCRPRODUTO->AsString());
  RepParam("pDestinacao", m.DESTINACAO->AsString());
  RepParam("pPercentual", FormatFloat("#0.00000", Num(m.PERCENTUAL)));
  double quantidade = Num(m.QUANTIDADE), valor = Num(m.VALOR);
  // A quantity of 50,000 with a UPF of 200 and 10 percent becomes 50, and the amount 50 * (200 *
  // 0.10) = 1,000. The stored amount is used only when conversion is off.
  if (FConvUnidadeMedida) {
    quantidade /= 1000;
    valor = quantidade * (Num(m.VALORUPF) * (Num(m.PERCENTUAL) / 100));
  }
  RepParam("pQuantidade", Quantidade(quantidade));
  RepParam("pValorFETHAB", Montante(valor));
  // The whole line counts as paid at the act when PAGOATO is "1"; otherwise the column shows 0,00.
  RepParam("pPgNoAto", Montante(m.PAGOATO->AsString() == "1" ? valor : 0.0));
  // The mask gets one zero per decimal: 4 decimals give "#,###.0000".
  RepParam("pValorUPF", FormatFloat("#,###." + String(static_cast<size_t>(FDecimaisUPF), '0'), Num(m.VALORUPF)));
  RepPrintSection(kDetalhe);
}

void TIcmsFethabStatementMT::ImprimirCabecalhoColunas() {
  RepPrintSection(kSeparador);
  RepPrintSection(kColunas);
  RepPrintSection(kSeparador);
}

void TIcmsFethabStatementMT::ImprimirLinhaEmBranco() {
  RepParam("pDescricao", "");
  RepPrintSection(kDescricao);
}

// Before each detail line, checks that two lines of that height still fit. If not, it prints the
// closing line on this page and marks the page as ended, so there is room left for the closing
// line. Printing that section from inside the handler does no harm to the flow, since a section
// other than kDetalhe returns at the first test.
void TIcmsFethabStatementMT::DoBeforeSection(TObject* /*Sender*/, int Section) {
  if (Section != kDetalhe || Rep()->CanPrintSection({{kDetalhe, 2}})) return;
  RepPrintSection(kFechamento);
  Rep()->SetCSLIsPageEnd(true);
}

// Completes each page header once its section has printed: report header, band and, during the
// detail, the column heads. The sections printed here have other numbers, so they do not set it
// off again. FCabecalho is tested because the hooks are bound before it is created.
void TIcmsFethabStatementMT::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section != kCabecalhoPagina || !FCabecalho) return;
  FCabecalho->ImpressaoCabecalho();
  RepPrintSection(kFaixa);
  if (FImprimindoFETHAB) ImprimirCabecalhoColunas();
}

void TIcmsFethabStatementMT::ImprimirResumo() {
  // The summary goes on down the same page, after a blank line, if two sections of the band's
  // height still fit; otherwise it begins on a new page.
  if (Rep()->CanPrintSection({{kFaixa, 2}}))
    ImprimirLinhaEmBranco();
  else
    Rep()->SetCSLIsPageEnd(true);
  RepParam("pDescricao", "DEMONSTRATIVO SINTÉTICO");
  RepPrintSection(kDescricao);
  RepPrintSection(kSeparador);
  ImprimirOrigem(0, kEntradas);
  ImprimirOrigem(1, kSaidas);
}

// Prints one block of the summary, with one group of lines per percentage and UPF value. An origin
// without rows leaves out its heading too. Both exits cancel the range, so the cursor is handed
// back whole.
void TIcmsFethabStatementMT::ImprimirOrigem(int origem, int secao) {
  cdsSintetico->SetRange({origem}, {origem});
  cdsSintetico->First();
  if (cdsSintetico->Eof()) {
    cdsSintetico->CancelRange();
    return;
  }
  RepPrintSection(secao);
  RepPrintSection(kSeparador);
  for (; !cdsSintetico->Eof(); cdsSintetico->Next()) {
    ImprimirTotalOrigem(origem);
    RepPrintSection(kSeparador);
  }
  cdsSintetico->CancelRange();
}

// Sets only the description and the two figures; the percentage and UPF stay as
// ImprimirTotalOrigem set them, the same for all lines of a group.
void TIcmsFethabStatementMT::LinhaResumo(const String& descricao, double quantidade, double valor) {
  RepParam("pDescricao", descricao);
  RepParam("pQuantidade", Quantidade(quantidade));
  RepParam("pValorFETHAB", Montante(valor));
  RepPrintSection(kResumo);
}

// Total, paid and to pay in one basis: in thousands the paid part is worked out from its quantity as the total is,
// and the part to pay is what is left.
void TIcmsFethabStatementMT::ImprimirTotalOrigem(int origem) {
  const TMapSint& m = *FMapSint;
  RepParam("pPercentual", FormatFloat("#0.00", Num(m.PERCENTUAL)));
  RepParam("pValorUPF", FormatFloat("#,###." + String(static_cast<size_t>(FDecimaisUPF), '0'), Num(m.VALORUPF)));
  // The amount owed per unit of converted quantity: a UPF of 200 at 10 percent gives 20.
  const double fator = Num(m.VALORUPF) * (Num(m.PERCENTUAL) / 100);
  double quantidade = Num(m.QUANTIDADE), valor = Num(m.VALOR), qtdPago = Num(m.QUANTIDADEPAGO),
         valorPago = Num(m.VALORPAGO);
  // With that factor of 20, a total of 50,000 of which 20,000 is paid becomes 50 and 20, worth
  // 1,000 and 400; 30 and 600 are left to pay. Without conversion the stored sums are used.
  if (FConvUnidadeMedida) {
    quantidade /= 1000;
    qtdPago /= 1000;
    valor = quantidade * fator;
    valorPago = qtdPago * fator;
  }
  const String lado = origem == 0 ? "Entrada" : "Saída";
  LinhaResumo(lado + " Total", quantidade, valor);
  // Only exits show a line for the paid part, but the line to pay subtracts it on both sides.
  if (origem == 1) LinhaResumo("Saída/FETHAB Pago no Ato", qtdPago, valorPago);
  LinhaResumo(String(origem == 0 ? "Entrada/FACS" : "Saída/FETHAB") + " à Recolher", quantidade - qtdPago,
              valor - valorPago);
}

// A continuous print has no page foot to fill down to.
void TIcmsFethabStatementMT::CompletarPagina() {
  // kPreenchimento only measures the room left; what prints is a blank description line. Each one
  // uses up space, which is what ends the loop. The closing line follows in both kinds of print.
  if (!Rep()->CSLContinuo())
    while (Rep()->CanPrintSection(kPreenchimento)) ImprimirLinhaEmBranco();
  RepPrintSection(kFechamento);
}

FISREP_REPORT_CLASS(TIcmsFethabStatementMT)
