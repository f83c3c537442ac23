// The cash-regime listing: the receivables and opening-balance queries of an establishment, the work table of one
// row per receivable row and event month, and its walk with the month and page balance blocks. The balance runs
// through the blocks from the opening balance at the period's start: an instalment is issued on its issue row, a
// payment and its discount settle on the payment row, each counted once and only when its date is in the period
// (one before it is in the opening balance, one after it belongs to a later period), so the last block closes on the
// notes' open balance at the period's end.
#include "reports/listings/TradeNoteCashRegime/TradeNoteCashRegime.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "reports/listings/common/TradeNotes.h"

namespace {

constexpr int kLinha = 8, kFecho = 9, kMesmoDocumento = 10, kSeparador = 12, kCabeFecho = 13, kSaldo = 14;
constexpr const char* kMascara = "#,##0.00";

// The receivables: each exit document of the establishment with an event in the period, its instalments and
// their payments (by the note's key: two notes of one number, from documents of different series, are two notes);
// QTDE the instalments of the document's own notes. The rows of the documents issued in the period, of the
// instalments due in it and of the payments made in it, each part read through its date's index and the rest by
// keys, united: a row is its document, note, instalment and payment (CHAVELCTOFISSAI and SEQ tell two apart). Cross
// joins keep SQLite to that order: without statistics its planner would read every instalment or payment of the
// company for each document. The document's establishment is only compared (+ 0): PostgreSQL would otherwise
// carry the run's establishment over to it and read all the establishment's documents for each instalment.
// selecao: the selection on the instalments.
String SqlDuplicatas(const String& selecao) {
  const String colunas =
      "select LS.NUMERONF, LS.DATALCTOFIS, LS.VALORCONTABIL, DPG.VALORPAGO, DPG.DATAPGTO, DPG.DATAHORALCTOFIS, "
      "DS.CHAVEDUPLICATASAI, DP.NUMEROPARCELA, DP.VALORPARCELA, DP.DATAVENCIMENTO, DPG.VALORDESCONTO, "
      "LS.CHAVELCTOFISSAI, DPG.SEQ, (select count(*) from DUPLICATASAIPARCELA LL where LL.CODIGOEMPRESA = "
      "LS.CODIGOEMPRESA and LL.CHAVEDUPLICATASAI in (select QS.CHAVEDUPLICATASAI from DUPLICATASAI QS where "
      "QS.CODIGOEMPRESA = LS.CODIGOEMPRESA and QS.CODIGOESTAB = LS.CODIGOESTAB and QS.CHAVELCTOFISSAI = "
      "LS.CHAVELCTOFISSAI)) as QTDE ";
  const String nota =
      "DS.CODIGOEMPRESA = DP.CODIGOEMPRESA and DS.CHAVEDUPLICATASAI = DP.CHAVEDUPLICATASAI and LS.CODIGOEMPRESA = "
      "DS.CODIGOEMPRESA and LS.CODIGOESTAB = DS.CODIGOESTAB + 0 and LS.CHAVELCTOFISSAI = DS.CHAVELCTOFISSAI and "
      "LS.CODIGOESTAB = :pCodigoEstab";
  return colunas +
         "from LCTOFISSAI LS left join DUPLICATASAI DS on DS.CODIGOEMPRESA = LS.CODIGOEMPRESA and DS.CODIGOESTAB = "
         "LS.CODIGOESTAB and DS.CHAVELCTOFISSAI = LS.CHAVELCTOFISSAI left join DUPLICATASAIPARCELA DP on "
         "DP.CODIGOEMPRESA = DS.CODIGOEMPRESA and DP.CHAVEDUPLICATASAI = DS.CHAVEDUPLICATASAI left join "
         "DUPLICATASAIPGTO DPG on DPG.CODIGOEMPRESA = DP.CODIGOEMPRESA and DPG.CHAVEDUPLICATASAI = "
         "DP.CHAVEDUPLICATASAI and DPG.NUMEROPARCELA = DP.NUMEROPARCELA where LS.DATALCTOFIS between :pDataIni and "
         ":pDataFin and LS.CODIGOEMPRESA = :pCodigoEmpresa and LS.CODIGOESTAB = :pCodigoEstab" +
         selecao + " union " + colunas +
         "from DUPLICATASAIPARCELA DP cross join DUPLICATASAI DS cross join LCTOFISSAI LS left join DUPLICATASAIPGTO "
         "DPG on DPG.CODIGOEMPRESA = DP.CODIGOEMPRESA and DPG.CHAVEDUPLICATASAI = DP.CHAVEDUPLICATASAI and "
         "DPG.NUMEROPARCELA = DP.NUMEROPARCELA where DP.DATAVENCIMENTO between :pDataIni and :pDataFin and "
         "DP.CODIGOEMPRESA = :pCodigoEmpresa and " +
         nota + selecao + " union " + colunas +
         "from DUPLICATASAIPGTO DPG cross join DUPLICATASAIPARCELA DP cross join DUPLICATASAI DS cross join LCTOFISSAI "
         "LS where DPG.DATAPGTO between :pDataIni and :pDataFin and DPG.CODIGOEMPRESA = :pCodigoEmpresa and "
         "DP.CODIGOEMPRESA = DPG.CODIGOEMPRESA and DP.CHAVEDUPLICATASAI = DPG.CHAVEDUPLICATASAI and DP.NUMEROPARCELA = "
         "DPG.NUMEROPARCELA and " +
         nota + selecao +
         " order by DATALCTOFIS, NUMERONF, NUMEROPARCELA, DATAVENCIMENTO, VALORPARCELA, DATAPGTO, SEQ, VALORPAGO, "
         "CHAVELCTOFISSAI, CHAVEDUPLICATASAI";
}

// The balance at the start of the period, of the notes the run selects (%s, %s: the selection on the instalments
// and on the payments): the instalments of the documents issued before it less what was paid and granted off
// before it, each summed apart so that neither fans out over the other. Both read the establishment's documents
// and reach the notes by their keys; the payments' date is a condition of the sum, not of the search, so that
// SQLite never takes their date's index for a note's payments.
const char* const kSqlSaldoInicial =
    "select coalesce((select sum(DP.VALORPARCELA) from LCTOFISSAI LS cross join DUPLICATASAI DS cross join "
    "DUPLICATASAIPARCELA DP where DS.CODIGOEMPRESA = LS.CODIGOEMPRESA and DS.CODIGOESTAB = LS.CODIGOESTAB and "
    "DS.CHAVELCTOFISSAI = LS.CHAVELCTOFISSAI and DP.CODIGOEMPRESA = DS.CODIGOEMPRESA and DP.CHAVEDUPLICATASAI = "
    "DS.CHAVEDUPLICATASAI and LS.DATALCTOFIS < :pDataFin and LS.CODIGOEMPRESA = :pCodigoEmpresa and LS.CODIGOESTAB = "
    ":pCodigoEstab%s), 0) - coalesce((select sum(case when DPG.DATAPGTO < :pDataFin then DPG.VALORPAGO + "
    "DPG.VALORDESCONTO else 0 end) from LCTOFISSAI LS cross join DUPLICATASAI DS cross join DUPLICATASAIPGTO DPG where "
    "DS.CODIGOEMPRESA = LS.CODIGOEMPRESA and DS.CODIGOESTAB = LS.CODIGOESTAB and DS.CHAVELCTOFISSAI = "
    "LS.CHAVELCTOFISSAI and DPG.CODIGOEMPRESA = DS.CODIGOEMPRESA and DPG.CHAVEDUPLICATASAI = DS.CHAVEDUPLICATASAI and "
    "LS.CODIGOEMPRESA = :pCodigoEmpresa and LS.CODIGOESTAB = :pCodigoEstab%s), 0) as SALDOINICIAL from EMPRESA where "
    "CODIGOEMPRESA = :pCodigoEmpresa";

// A month across years: (year, month) as one number.
int Mes(TDateTime d) { return YearOf(d) * 12 + MonthOf(d); }

double Valor(const TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

}  // namespace

TTradeNoteCashRegime::~TTradeNoteCashRegime() = default;

void TTradeNoteCashRegime::Liberar() {
  curDuplicatas.reset();
  CdsDuplicatas.reset();
  cdsSaldoInicial.reset();
}

void TTradeNoteCashRegime::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  struct Fim {
    TTradeNoteCashRegime& r;
    ~Fim() { r.Liberar(); }
  } fim{*this};
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FNumeroDuplicata = RepParam("pNumeroDuplicataSai");
  const int total = main->RecordCount();
  FChaveAnt.clear();
  FMes = 0;
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FQuebra = false;
    FCodigoEmpresa = fldEmpresa->AsInteger();
    FCodigoEstab = fldEstab->AsInteger();
    Consultar();
    PreencherTabela();
    CdsDuplicatas->SetIndexFieldNames("CONT;DATALCTOFIS;NUMERONF;NUMEROPARCELA");
    FTotal = {};
    FSaldo = cdsSaldoInicial->FieldByName("SALDOINICIAL")->AsFloat();
    if (CdsDuplicatas->IsEmpty()) {
      Rep()->SetCSLIsPageEnd(true);
    } else {
      // Every establishment with rows prints, its last month closed by its balance block.
      for (CdsDuplicatas->First(); !CdsDuplicatas->Eof();) {
        ValoresLinha();
        FChave =
            CdsDuplicatas->FieldByName("DATALCTOFIS")->AsString() + CdsDuplicatas->FieldByName("NUMERONF")->AsString();
        FMes = CdsDuplicatas->FieldByName("CONT")->AsInteger();
        ImprimirLinha();
        CdsDuplicatas->Next();
        FChaveAnt = FChave;
        FQuebra = true;
        FMesAnt = FMes;
      }
      RepPrintSection(kSeparador);
      RepPrintSection(kFecho);
      ImprimirSaldos();
    }
    if (Rep()->CSLShowProgress(++feitos, total)) return;
  }
}

void TTradeNoteCashRegime::Consultar() {
  const auto condicao = [this](const char* coluna) {
    return Nutilinclusao::FilterInterval({coluna}, Trim(FNumeroDuplicata), {Nutilinclusao::tiExato}, true, ftInteger,
                                         0);
  };
  curDuplicatas.reset(Nutildb::ExecutarSQL(SqlDuplicatas(condicao("DP.NUMERODUPLICATASAI")),
                                           VarArrayOf({FDataInicial, FDataFinal, FCodigoEmpresa, FCodigoEstab})));
  String saldo = kSqlSaldoInicial;
  saldo.replace(saldo.find("%s"), 2, condicao("DP.NUMERODUPLICATASAI"));
  saldo.replace(saldo.find("%s"), 2, condicao("DPG.NUMERODUPLICATASAI"));
  cdsSaldoInicial.reset(Nutildb::ExecutarSQL(saldo, VarArrayOf({FDataInicial, FCodigoEmpresa, FCodigoEstab})));
}

void TTradeNoteCashRegime::PreencherTabela() {
  CdsDuplicatas = std::make_unique<TnClientDataSetMem>();
  TFieldDefs& d = CdsDuplicatas->FieldDefs();
  d.Add("DATALCTOFIS", ftDateTime);
  d.Add("DATAPGTO", ftDateTime);
  d.Add("DATAVENCIMENTO", ftDateTime);
  d.Add("NUMERONF", ftInteger);
  d.Add("NUMEROPARCELA", ftInteger);
  d.Add("VALORCONTABIL", ftFloat);
  d.Add("VALORPAGO", ftFloat);
  d.Add("VALORPARCELA", ftFloat);
  d.Add("QTDE", ftInteger);
  d.Add("CONT", ftInteger);
  d.Add("DATADIFERENCA", ftDateTime);
  d.Add("VALORDESCONTO", ftFloat);
  // What the row counts in its block's balance.
  d.Add("EMITIDO", ftFloat);
  d.Add("RECEBIDO", ftFloat);
  d.Add("DESCONTADO", ftFloat);
  CdsDuplicatas->CreateDataSet();
  TnClientDataSet* c = curDuplicatas.get();
  TField* emissao = c->FieldByName("DATALCTOFIS");
  TField* pagamento = c->FieldByName("DATAPGTO");
  TField* vencimento = c->FieldByName("DATAVENCIMENTO");
  TField* nota = c->FieldByName("CHAVEDUPLICATASAI");
  TField* parcela = c->FieldByName("NUMEROPARCELA");
  const auto noPeriodo = [this](const TField* f) {
    return !f->IsNull() && DateOf(f->AsDateTime()) >= FDataInicial && DateOf(f->AsDateTime()) <= FDataFinal;
  };
  // An instalment with several payments comes once per payment: it is issued on the first only.
  std::set<std::pair<double, int>> emitidas;
  for (c->First(); !c->Eof(); c->Next()) {
    RepParam("pControleCustoEmpresa", IntToStr(FCodigoEmpresa));
    const bool emitida = !nota->IsNull() && !parcela->IsNull() && noPeriodo(emissao) &&
                         emitidas.insert({nota->AsFloat(), parcela->AsInteger()}).second;
    const bool paga = noPeriodo(pagamento);
    // Each event date that is there places the row in its month, once per month.
    std::vector<int> meses;
    for (TField* evento : {emissao, pagamento, vencimento}) {
      if (evento->IsNull()) continue;
      const int mes = Mes(evento->AsDateTime());
      if (std::find(meses.begin(), meses.end(), mes) != meses.end()) continue;
      meses.push_back(mes);
      CdsDuplicatas->Append();
      for (const char* n : {"DATALCTOFIS", "DATAVENCIMENTO", "DATAPGTO", "NUMERONF", "NUMEROPARCELA", "VALORCONTABIL",
                            "VALORPAGO", "VALORPARCELA", "QTDE", "VALORDESCONTO"})
        CdsDuplicatas->FieldByName(n)->SetAsVariant(c->FieldByName(n)->AsVariant());
      CdsDuplicatas->FieldByName("DATADIFERENCA")->SetAsDateTime(evento->AsDateTime());
      CdsDuplicatas->FieldByName("CONT")->SetAsInteger(mes);
      const bool noMesDaEmissao = emitida && Mes(emissao->AsDateTime()) == mes;
      const bool noMesDoPagamento = paga && Mes(pagamento->AsDateTime()) == mes;
      CdsDuplicatas->FieldByName("EMITIDO")->SetAsFloat(noMesDaEmissao ? Valor(c->FieldByName("VALORPARCELA")) : 0);
      CdsDuplicatas->FieldByName("RECEBIDO")->SetAsFloat(noMesDoPagamento ? Valor(c->FieldByName("VALORPAGO")) : 0);
      CdsDuplicatas->FieldByName("DESCONTADO")
          ->SetAsFloat(noMesDoPagamento ? Valor(c->FieldByName("VALORDESCONTO")) : 0);
      CdsDuplicatas->Post();
    }
  }
}

void TTradeNoteCashRegime::ValoresLinha() {
  TnClientDataSet* w = CdsDuplicatas.get();
  TnpqPowerParam* p = Rep()->GetParams();
  auto texto = [&](const char* n) { return w->FieldByName(n)->IsNull() ? String() : w->FieldByName(n)->AsString(); };
  auto data = [&](const char* n) {
    return w->FieldByName(n)->IsNull() ? String() : DateToStr(w->FieldByName(n)->AsDateTime());
  };
  p->SetValues("pDataPrest", data("DATALCTOFIS"));
  p->SetValues("pNrDocFiscal", texto("NUMERONF"));
  p->SetValues("pValorTotal", FormatFloat(kMascara, Valor(w->FieldByName("VALORCONTABIL"))));
  p->SetValues("pQtdeParc", texto("QTDE"));
  p->SetValues("pNumParc", texto("NUMEROPARCELA"));
  const double parcela = Valor(w->FieldByName("VALORPARCELA")), pago = Valor(w->FieldByName("VALORPAGO"));
  p->SetValues("pValorParc", FormatFloat(kMascara, parcela));
  p->SetValues("pDataVcto", data("DATAVENCIMENTO"));
  p->SetValues("pDataRecebi", data("DATAPGTO"));
  p->SetValues("pValorPago", FormatFloat(kMascara, pago));
  p->SetValues("pSaldoReceber", FormatFloat(kMascara, parcela - pago));
  p->SetValues("pValorIncobravel", FormatFloat(kMascara, 0));
}

void TTradeNoteCashRegime::ImprimirLinha() {
  TnrwReport* rep = Rep();
  const bool continuo = rep->CSLContinuo();
  if ((!rep->CanPrintSection(kCabeFecho) && !continuo) || (FMesAnt != FMes && FMes != 0 && FQuebra)) {
    RepPrintSection(kSeparador);
    RepPrintSection(kFecho);
    ImprimirSaldos();
  }
  if (FChave != FChaveAnt && !FChaveAnt.empty() && !continuo) {
    // On a fresh page the rule under the column titles already parts the documents.
    if (rep->PageOpen()) RepPrintSection(kSeparador);
  } else if (!FChaveAnt.empty() && !continuo) {
    RepPrintSection(kMesmoDocumento);
    TnpqPowerParam* p = rep->GetParams();
    p->SetValues("pDataPrest", "  ");
    for (const char* n : {"pNrDocFiscal", "pValorTotal", "pQtdeParc"}) p->SetValues(n, "");
  }
  RepPrintSection(kLinha);
  TnClientDataSet* w = CdsDuplicatas.get();
  FTotal.DuplicatasReceber += w->FieldByName("EMITIDO")->AsFloat();
  FTotal.Recebimentos += w->FieldByName("RECEBIDO")->AsFloat();
  FTotal.Desconto += w->FieldByName("DESCONTADO")->AsFloat();
}

void TTradeNoteCashRegime::ImprimirSaldos() {
  using listings::tradenotes::LinhaSaldo;
  using listings::tradenotes::TextoSaldo;
  // Each block opens on the balance the block before it closed on.
  FTotal.SaldoAnterior = FSaldo;
  FTotal.SaldoDevedor = FTotal.SaldoAnterior + FTotal.DuplicatasReceber - FTotal.Recebimentos - FTotal.Desconto;
  FSaldo = FTotal.SaldoDevedor;
  TnpqPowerParam* p = Rep()->GetParams();
  for (const auto& [linha, valor] :
       {std::pair{LinhaSaldo::SaldoAnterior, FTotal.SaldoAnterior},
        std::pair{LinhaSaldo::Duplicatas, FTotal.DuplicatasReceber},
        std::pair{LinhaSaldo::Recebimentos, FTotal.Recebimentos}, std::pair{LinhaSaldo::Descontos, FTotal.Desconto},
        std::pair{LinhaSaldo::SaldoDevedor, FTotal.SaldoDevedor}}) {
    p->SetValues("pDescricao", TextoSaldo(linha, true) + " ");
    p->SetValues("pSaldo", FormatFloat(kMascara, valor));
    RepPrintSection(kSaldo);
  }
  Rep()->SetCSLIsPageEnd(true);
  FTotal = {};
}

FISREP_REPORT_CLASS(TTradeNoteCashRegime)
