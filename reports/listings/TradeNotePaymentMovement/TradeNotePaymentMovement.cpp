// The trade-note payment movement: the company walk, the two print models, the group, carried and period totals,
// and the accounting existence of each payment.
#include "reports/listings/TradeNotePaymentMovement/TradeNotePaymentMovement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Report.h"
#include "reports/listings/common/TradeNotes.h"

namespace {

// Prints the payments that the module in ADM computes, one company of the main data set after
// another. ImprimirInterno reads the parameters, sets up the module and the party register once,
// then runs the module for each company and hands over to one of two models. A model filters the
// module's cursor, walks it once and adds up group and period totals as it goes. Both models print
// through ImprimirTotal and depend on the grouping and order fields that LerParametros fills, so
// that call comes first. Module and cursors last for one run and are given up in ReleaseRun.
constexpr int kEmBranco = 10, kLinha = 11, kTotal = 12;
constexpr int kEsquerda = 30;

// The zeros in the mask are mandatory digits, so an amount of 0 prints as 0,00 and not as a blank.
String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TTradeNotePaymentMovement::TTradeNotePaymentMovement(TnrwReport* rep) : TListing(rep) {}

// Inside a destructor the virtual call resolves to this class's own ReleaseRun, while its cursors
// still exist.
TTradeNotePaymentMovement::~TTradeNotePaymentMovement() { ReleaseRun(); }

void TTradeNotePaymentMovement::ReleaseRun() {
  curLctoCtb.reset();
  curPessoa.reset();
  Nutilform::DestruirDMDefinitivo(ADM);
}

void TTradeNotePaymentMovement::LerParametros() {
  // A blank or unreadable date becomes 0 without an error. A blank end date with a real start date
  // is then refused by the comparison below, while two equal dates pass as a one-day period.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 0);
  FQuebra = StrToIntDef(Trim(RepParam("pQuebra")), 0);
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 0);
  FIntegracaoContabil = RepParam("pIntegracaoContabil") == "1";
  FTipoPessoa = StrToIntDef(Trim(RepParam("pTipoPessoa")), 0);
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  // In model 2 these pairs would only repeat the group's key as the next sort key: DATALCTOFIS
  // twice for 1 and 1, CODIGOPESSOA twice for 2 and 3.
  if ((FQuebra == 1 && FOrdenar == 1) || (FQuebra == 2 && FOrdenar == 3))
    throw Exception("Opção de ordem inválida para a quebra em vigor.");
  RepParam("RPessoa", listings::tradenotes::Clientes(FTipoPessoa) ? "Cliente" : "Fornecedor");
  TnrwReport* rep = Rep();
  if (rep->ObjectNameExists("etiContabilidade")) rep->LabelByName("etiContabilidade")->SetVisible(FIntegracaoContabil);
  for (const char* n : {"etiDocumento", "etiData", "etiDataVcto", "etiCtb", "etiTituloCred"})
    if (rep->ObjectNameExists(n)) rep->LabelByName(n)->SetVisible(FModelo == 1);
}

void TTradeNotePaymentMovement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // Without companies the run ends before the parameters are checked, so not even a wrong period
  // raises an error.
  if (!main || main->IsEmpty()) return;
  const int total = main->RecordCount();
  LerParametros();
  CreateHeader({8, 8}, false, 9);
  // Declared before the module is created, so that its scope covers each later way out: the early
  // return in the loop, an exception from a model and the normal end.
  EndOfRun fim{*this};
  ADM = listings::tradenotes::CriarModulo("TnFisDPGerarSaldoPessoa");
  TnpqPowerParam* p = ADM->Params();
  // The parameters from here to the loop hold for the whole run; the loop sets the company and
  // establishment again before each Executar.
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pCodigoPessoa")->SetAsString(RepParam("pCodigoPessoa"));
  p->Param("pTipoAgruparData")->SetAsInteger(FQuebra == 1 ? 1 : 0);
  p->Param("pTipoMovimento")->SetAsInteger(FTipoPessoa);
  for (const char* n : {"pDetalharParcela", "pListarMovimento", "pRelacionarEstab", "pListarAcrescimosDescontoParcela"})
    p->Param(n)->SetAsString("1");
  for (const char* n : {"pListarSaldoAnterior", "pTotalizarEstab", "pListarProvisao", "pListarSomenteParcelasPendente",
                        "pListarParcelaPorTipo"})
    p->Param(n)->SetAsString("0");
  p->Param("pTituloCredito")->SetAsString(RepParam("pTituloCredito"));
  // Read once for all companies, since the query has no company condition. The index on
  // CODIGOPESSOA is what DescricaoPessoa's FindKey searches.
  curPessoa.reset(Nutildb::ExecutarSQL("select CODIGOPESSOA, NOMEPESSOA from PESSOA", Variant()));
  curPessoa->SetIndexFieldNames("CODIGOPESSOA");

  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = main->Fields(0)->AsInteger();
    FCabecalho->Executar(FCodigoEmpresa);
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetValue(RepParam("pCodigoEstab"));
    ADM->Executar();
    if (FModelo == 1)
      ImprimirModelo1();
    else
      ImprimirModelo2();
    // Counted up before the call, so the last company reports total of total. A true result ends
    // the run after the company just printed.
    if (Rep()->CSLShowProgress(++feitos, total)) return;
  }
}

String TTradeNotePaymentMovement::DescricaoPessoa(int codigo) {
  if (!curPessoa->FindKey({codigo})) return "";
  return IntToStr(codigo) + "  " + curPessoa->FieldByName("NOMEPESSOA")->AsString();
}

String TTradeNotePaymentMovement::TotalPeriodo() const {
  return "Total do Período  de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal);
}

// Fills the same layout values as model 1's lines, such as RDescricao and RValor. A total must
// therefore be printed before the values of the next line are set, or it would overwrite them.
void TTradeNotePaymentMovement::ImprimirTotal(const String& titulo, const String& filial, const Totais& t) {
  RepParam("RDescricao", titulo);
  RepParam("RFilial", filial);
  RepParam("RValor", Valor(t.Valor));
  RepParam("RJuros", Valor(t.Juros));
  RepParam("RMulta", Valor(t.Multa));
  RepParam("RDesconto", Valor(t.Desconto));
  RepPrintSection(kTotal);
}

void TTradeNotePaymentMovement::LinhaEmBranco() {
  if (!Rep()->CanPrintSection(kEmBranco)) return;
  Rep()->LabelByName("etiQuebra")->SetLeft(kEsquerda);
  RepParam("RDescricao", "");
  RepPrintSection(kEmBranco);
}

void TTradeNotePaymentMovement::ImprimirModelo1() {
  TnClientDataSet* c = dynamic_cast<TnClientDataSet*>(ADM->FindComponent("nClientDataSetParcela"));
  if (!c) throw Exception("Cursor nClientDataSetParcela não encontrado no módulo TnFisDPGerarSaldoPessoa");
  // The filter is set before the emptiness test, so a company that has no row of TIPO 2 prints
  // nothing, not even a period total.
  c->SetFilter("TIPO = 2");
  c->SetFiltered(true);
  if (c->IsEmpty()) return;
  const bool clientes = listings::tradenotes::Clientes(FTipoPessoa);
  if (FIntegracaoContabil) {
    // Only postings dated inside the report's period are read, so a payment whose posting has a
    // date outside it shows "Não".
    const String sql = String("select CHAVEORIGEM from LCTOCTB where CODIGOEMPRESA = :e and DATALCTOCTB between :d1 ") +
                       "and :d2 and CHAVEORIGEM like ('" + (clientes ? "DR" : "DP") + "%')";
    listings::OpenOrRefresh(curLctoCtb, sql, VarArrayOf({FCodigoEmpresa, FDataInicial, FDataFinal}), "CHAVEORIGEM");
  }
  // Grouped by due date, the rows are ordered by it first, so that each due date is one group.
  String ordem = FQuebra == 1 ? "DATAVENCIMENTO" : FQuebra == 2 ? "CODIGOPESSOA" : c->GetIndexFieldNames();
  // The chosen order only sorts within the group, because it is appended to the group's key:
  // FQuebra 1 with FOrdenar 2 gives DATAVENCIMENTO;VALOR;CODIGOESTAB.
  if (FOrdenar == 1) ordem += ";DATA;CODIGOESTAB";
  if (FOrdenar == 2) ordem += ";VALOR;CODIGOESTAB";
  if (FOrdenar == 3) ordem += ";CODIGOPESSOA;CODIGOESTAB";
  // Without a grouping and without an index on the cursor the text would start with a semicolon,
  // that is, with an empty field name.
  if (!ordem.empty() && ordem[0] == ';') ordem.erase(0, 1);
  c->SetIndexFieldNames(ordem);

  TField* vencimento = c->FieldByName("DATAVENCIMENTO");
  TField* pessoa = c->FieldByName("CODIGOPESSOA");
  // Reads the row the cursor stands on at the time of the call, so the same lambda gives the
  // current row's key at the top of the loop and the following row's key after Next.
  auto grupoDe = [&] { return FQuebra == 1 ? Variant(vencimento->AsDateTime()) : Variant(pessoa->AsInteger()); };
  Variant grupo = Variant(0);
  int ultimaPessoa = -1;
  Totais tGrupo, tPeriodo;
  for (c->First(); !c->Eof();) {
    const Variant deste = grupoDe();
    if (!(deste == grupo)) {
      grupo = deste;
      tGrupo = {};
      ultimaPessoa = -1;
    } else if (!Rep()->CanPrintSection(kLinha)) {
      // Comes before the current row is added, so it covers the listed rows only: after lines of
      // 100 and 50 it shows 150,00, whatever the next line brings. Resetting ultimaPessoa makes
      // that line repeat the party's name.
      ImprimirTotal("*** Total Transportado", "", tGrupo);
      ultimaPessoa = -1;
    }
    String descricao;
    if (pessoa->AsInteger() != ultimaPessoa) {
      ultimaPessoa = pessoa->AsInteger();
      descricao = DescricaoPessoa(ultimaPessoa);
    }
    String contabil;
    if (FIntegracaoContabil) {
      // The result has to match CHAVEORIGEM character for character to be found. For customers -1
      // takes the place of the party code.
      const String chave = Nfissfuncoes_u::TnFisFuncoes::PegarChaveOrigemDup(
          clientes ? "F" : "E", c->FieldByName("CHAVEDUPLICATA")->AsLargeInt(),
          c->FieldByName("NUMEROPARCELA")->AsString(), c->FieldByName("SEQ")->AsInteger(),
          c->FieldByName("CODIGOESTAB")->AsInteger(), clientes ? -1 : pessoa->AsInteger());
      contabil = curLctoCtb->FindKey({chave}) ? "Sim" : "Não";
    }
    const String numero = Trim(c->FieldByName("NUMERODUPLICATA")->AsString());
    const String serie = c->FieldByName("SERIEDUPLICATA")->AsString();
    const String parcela = c->FieldByName("NUMEROPARCELA")->AsString();
    RepParam("RDescricao", descricao);
    RepParam("RFilial", c->FieldByName("APELIDOESTAB")->AsString());
    // Number 601, series B, instalment 1 gives 601/B-1.
    RepParam("RDocumento", serie.empty() ? Nfissfuncoes_u::FormatarDuplicataParcela(numero, parcela)
                                         : numero + "/" + serie + "-" + parcela);
    RepParam("RData", DateToStr(c->FieldByName("DATAPGTO")->AsDateTime()));
    RepParam("RDataVcto", DateToStr(vencimento->AsDateTime()));
    RepParam("RTituloCredito", c->FieldByName("INDTITULO")->AsString());
    const double v = c->FieldByName("VALOR")->AsFloat(), j = c->FieldByName("VALORJUROS")->AsFloat(),
                 m = c->FieldByName("VALORMULTA")->AsFloat(), d = c->FieldByName("VALORDESCONTO")->AsFloat();
    RepParam("RValor", Valor(v));
    RepParam("RJuros", Valor(j));
    RepParam("RMulta", Valor(m));
    RepParam("RDesconto", Valor(d));
    RepParam("RContabilidade", contabil);
    RepPrintSection(kLinha);
    tGrupo.Somar(v, j, m, d);
    tPeriodo.Somar(v, j, m, d);
    c->Next();
    // The cursor is already on the next row, while grupo and tGrupo still describe the group that
    // ends. Eof is tested first because after the last row there is no key to compare.
    if (c->Eof() || !(grupoDe() == grupo)) {
      ImprimirTotal(FQuebra == 1 ? "*** Total do Dia " + DateToStr(grupo.AsDateTime()) : String("*** Total"), "",
                    tGrupo);
      LinhaEmBranco();
    }
  }
  ImprimirTotal(TotalPeriodo(), "", tPeriodo);
}

void TTradeNotePaymentMovement::ImprimirModelo2() {
  TnClientDataSet* c = dynamic_cast<TnClientDataSet*>(ADM->FindComponent("nClientDataSet"));
  if (!c) throw Exception("Cursor nClientDataSet não encontrado no módulo TnFisDPGerarSaldoPessoa");
  if (c->IsEmpty()) return;
  const String base = FQuebra == 1 ? "DATALCTOFIS" : "CODIGOPESSOA";
  // The group's key leads each order so that the rows of one day stand together; the loop takes
  // every change of day as a new group.
  if (FOrdenar == 1) c->SetIndexFieldNames(base + ";DATALCTOFIS;CODIGOESTAB");
  if (FOrdenar == 2) c->SetIndexFieldNames(base + ";MOVVALORPAGO;CODIGOESTAB");
  if (FOrdenar == 3) c->SetIndexFieldNames(base + ";CODIGOPESSOA;CODIGOESTAB");
  Totais tDia, tPeriodo;
  c->SetFilter("MOVVALORPAGO > 0");
  c->SetFiltered(true);
  TField* data = c->FieldByName("DATALCTOFIS");
  TField* pessoa = c->FieldByName("CODIGOPESSOA");
  double dia = 0;
  int ultimaPessoa = -1;
  for (c->First(); !c->Eof();) {
    const double v = c->FieldByName("MOVVALORPAGO")->AsFloat(), j = c->FieldByName("MOVVALORJUROS")->AsFloat(),
                 m = c->FieldByName("MOVVALORMULTA")->AsFloat(), d = c->FieldByName("MOVVALORDESCONTO")->AsFloat();
    // Day totals and carried totals exist only when grouping by day. Grouped by party, this model
    // prints the lines and the period total alone.
    if (FQuebra == 1) {
      if (data->AsFloat() != dia) {
        dia = data->AsFloat();
        tDia = {};
        ultimaPessoa = -1;
      } else if (!Rep()->CanPrintSection(kLinha)) {
        ImprimirTotal("*** Total Transportado", "", tDia);
        ultimaPessoa = -1;
      }
      tDia.Somar(v, j, m, d);
    }
    String descricao;
    if (pessoa->AsInteger() != ultimaPessoa) {
      ultimaPessoa = pessoa->AsInteger();
      descricao = DescricaoPessoa(ultimaPessoa);
    }
    // A payment line of this model is printed as a total of one row, with the party's name as its
    // title, which is why section 11 stays unused.
    ImprimirTotal(descricao, c->FieldByName("APELIDOESTAB")->AsString(), Totais{v, j, m, d});
    tPeriodo.Somar(v, j, m, d);
    c->Next();
    if (FQuebra == 1 && (c->Eof() || data->AsFloat() != dia)) {
      ImprimirTotal("*** Total do Dia " + DateToStr(TDateTime(dia)), "", tDia);
      // After the last day no blank line is printed here, because the one below the loop already
      // separates the period total.
      if (!c->Eof()) LinhaEmBranco();
    }
  }
  LinhaEmBranco();
  ImprimirTotal(TotalPeriodo(), "", tPeriodo);
}

FISREP_REPORT_CLASS(TTradeNotePaymentMovement)
