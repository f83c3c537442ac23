// The asset credit entry check: one asset query per establishment and one appropriation query per asset, on a
// cursor made once and re-run. The lines of an asset are the appropriations of the period in every situation, so
// that the running credit, which starts from the balance before the period, counts each credit once.
#include "reports/assetcredit/AssetCreditEntryCheck/AssetCreditEntryCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/SQLDataSet.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/MainData.h"

using namespace assetcredit;

namespace {
// Section numbers of the layout. The tests filter the recorded print by these same numbers, so
// renumbering a section means changing the layout, this list and the expectations together.
constexpr int kApropriacao = 8, kBem = 9, kSeparador = 10, kCabecalho = 11, kTitulo = 12, kColunas = 13, kTotais = 14,
              kTexto = 17;
}  // namespace

TAssetCreditEntryCheck::TAssetCreditEntryCheck(TnrwReport* rep) : TAssetCreditReport(rep) {}

TAssetCreditEntryCheck::~TAssetCreditEntryCheck() = default;

void TAssetCreditEntryCheck::ReleaseRun() {
  curCreditos.reset();
  curDados.reset();
  TAssetCreditReport::ReleaseRun();
}

// Every parameter is checked before CreateHeader, so a refused value raises its message with
// nothing printed. The fields set here serve the whole run; the per-establishment work is in
// ImprimirEstabelecimento.
void TAssetCreditEntryCheck::ImprimirInterno() {
  FImprimirD2 = false;
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FSituacao = StrToIntDef(Trim(RepParam("pTipoSituacao")), 0);
  // Only a single number counts as one establishment. An absent value, or a list such as "1-2",
  // does not parse, falls to -1 and turns the branch lines on.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), -1) == -1;
  FMascara = "#,##0.00";
  FChaveBem = Trim(RepParam("pChaveLctoBem"));
  // A date that does not parse becomes 0, so a missing date and a malformed one are refused alike.
  if (FDataFinal.Value == 0) throw Exception("Data final inválida.");
  if (FDataInicial.Value == 0) throw Exception("Data inicial inválida.");
  // Equal dates pass, which allows a period of one day.
  if (FDataInicial > FDataFinal) throw Exception("Data inicial não pode ser maior que data final.");
  // Each situation binds its own dates: another value would run a query its values do not fit.
  if (FSituacao < 1 || FSituacao > 3)
    throw Exception("Situação inválida: informe 1 (todos os bens), 2 (bens não vendidos) ou 3 (bens vendidos).");
  // A malformed asset list is refused before anything prints.
  RangeCondition("B.CHAVELCTOBEM", FChaveBem, "pChaveLctoBem");
  CreateHeader({kCabecalho, kCabecalho}, false, kTitulo);
  // Emptied so that the first establishment with assets gets its branch line even when the
  // previous run ended on the same one.
  FChaveEstab = "";
  // One establishment follows another on the same page.
  ForEachEstablishment([this] {
    FApelidoEstab = DataSet()->FieldByName("ApelidoEstab")->AsString();
    ImprimirEstabelecimento();
    return false;
  });
}

// Puts the column headings under the header that the base class handles after section 1. The
// separator is left out the first time, because Linha draws one before the first asset; on later
// pages the lines of an asset may simply go on, so it is drawn here.
void TAssetCreditEntryCheck::DoAfterSection(TObject* Sender, int Section) {
  if (Section != 1) return;
  TAssetCreditReport::DoAfterSection(Sender, Section);
  RepPrintSection(kColunas);
  if (FImprimirD2) RepPrintSection(kSeparador);
  FImprimirD2 = true;
  Rep()->SetPosicaoY(176);
}

// Builds the asset query for the situation. ImprimirEstabelecimento must bind exactly the
// parameters named here: situation 3 also takes pDataInicial, the other two do not.
String TAssetCreditEntryCheck::MontarSQLBens() {
  String sql =
      "select B.CODIGOEMPRESA, B.CODIGOESTAB, B.CHAVELCTOBEM, B.DESCRBEM, B.DATALCTOFIS, B.DATAVENDA, "
      "B.VALORCREDITOICMS, B.REGRACALCULO from LCTOBEM B where B.CODIGOEMPRESA = :pCodigoEmpresa and B.CODIGOESTAB = "
      ":pCodigoEstab";
  // For January to February 2026, an asset sold on 15/02/2026 falls in situations 1 and 3 but not
  // in 2, while one sold in March would still be in 2. Situation 1 does not look at the sale date,
  // so an asset sold before the period is listed too.
  if (FSituacao == 1)
    sql += " and B.DATALCTOFIS <= :pDataFinal";
  else if (FSituacao == 2)
    sql += " and B.DATALCTOFIS <= :pDataFinal and (B.DATAVENDA is null or B.DATAVENDA > :pDataFinal)";
  else
    sql += " and B.DATAVENDA between :pDataInicial and :pDataFinal";
  // Components stay out of an establishment that takes CIAP credit without crediting them.
  const OpcaoCIAP opcao = Opcao(FDataInicial);
  // The option is the one in force on the first day of the period, even if the period covers
  // several months.
  if (opcao.Optante && !opcao.Componentes) sql += " AND B.IDENTIFICACAOMERCADORIA <> 2 ";
  // The key list narrows the situation and does not replace it: keys 2-4 still lose an asset
  // entered after pDataFinal.
  if (!FChaveBem.empty()) sql += " and " + RangeCondition("B.CHAVELCTOBEM", FChaveBem, "pChaveLctoBem");
  return sql + " order by B.CODIGOEMPRESA, B.CODIGOESTAB, B.CHAVELCTOBEM, B.DATALCTOFIS";
}

// Prints one establishment and returns whether it had any asset. An establishment without assets
// leaves no trace: no branch line and no totals.
bool TAssetCreditEntryCheck::ImprimirEstabelecimento() {
  // One value per parameter name, in the order of MontarSQLBens. Situation 2 uses :pDataFinal
  // twice in its text but receives it once.
  const Variant valores = FSituacao == 3 ? VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal})
                                         : VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataFinal});
  curDados.reset(Nutildb::ExecutarSQL(MontarSQLBens(), valores, false, false, 10, "", nullptr, true));
  TnClientDataSet* c = curDados.get();
  const TField* chave = c->FieldByName("CHAVELCTOBEM");
  const TField* descr = c->FieldByName("DESCRBEM");
  const TField* entrada = c->FieldByName("DATALCTOFIS");
  const TField* credito = c->FieldByName("VALORCREDITOICMS");
  const TField* regra = c->FieldByName("REGRACALCULO");
  const TField* venda = c->FieldByName("DATAVENDA");

  const String chaveEstab = IntToStr(FCodigoEmpresa) + ";" + IntToStr(FCodigoEstab);
  if (!c->IsEmpty() && FMultiplaSelecaoFilial && FChaveEstab != chaveEstab) {
    // RecNo is the position in the main data set, so the blank line is left out only for its first
    // row.
    if (DataSet()->RecNo() != 1) LinhaEmBranco();
    ImprimirTexto("Filial: " + FApelidoEstab, "");
    FChaveEstab = chaveEstab;
  }
  double totalValor = 0, totalCredito = 0;
  bool impresso = false;
  for (c->First(); !c->Eof(); c->Next()) {
    const double saldo = SaldoAnterior(chave->AsInteger(), FDataInicial);
    totalCredito += saldo;
    FFormula = regra->AsInteger();
    RepParam("pFormula", TextoRegra(FFormula));
    RepParam("pSaldoAnterior", FormatFloat(FMascara, saldo));
    RepParam("RDataLctoFis", entrada->AsString());
    RepParam("RValorCreditoICMS", FormatFloat(FMascara, credito->AsFloat()));
    RepParam("RChaveLctoBem", chave->AsFloat());
    RepParam("RDescrBem", descr->AsString());
    RepParam("RDataVenda", venda->AsString());
    // Set for each asset in both directions, since the label would otherwise keep the state the
    // previous asset gave it.
    Rep()->LabelByName("etiDataVenda")->SetVisible(!venda->IsNull());
    Linha();
    RepPrintSection(kBem);
    impresso = true;
    const double linhas = ImprimirApropriacoes(chave->AsFloat(), saldo);
    totalValor += linhas;
    totalCredito += linhas;
  }
  // An asset without appropriations still counts as printed, so its establishment closes with
  // totals, possibly 0,00.
  if (!impresso) return false;
  RepParam("pTotalValor", FormatFloat(FMascara, totalValor));
  RepParam("pTotalCredito", FormatFloat(FMascara, totalCredito));
  Linha();
  RepPrintSection(kTotais);
  return true;
}

// Sums the credits dated strictly before the given day. ImprimirApropriacoes takes that day
// onwards, so no month is counted twice or lost between the two.
double TAssetCreditEntryCheck::SaldoAnterior(int bem, TDateTime data) {
  String where = " CODIGOEMPRESA = " + Nutil::ValorParaSQL(FCodigoEmpresa, ftInteger) +
                 " and CODIGOESTAB = " + Nutil::ValorParaSQL(FCodigoEstab, ftInteger) + " and DATAAPURACAO < " +
                 Nutil::ValorParaSQL(data, ftDate);
  // A key of zero or less drops this filter and gives the balance of the whole establishment.
  if (bem > 0) where += " and CHAVELCTOBEM = " + Nutil::ValorParaSQL(bem, ftInteger);
  const Variant v = nDMSQLDataSet->PegarValorCampo("LCTOBEMCREDITO", "sum(VALORCREDITO)", where);
  // A sum over no rows is null in SQL; it becomes 0, as for an asset with no credit before the
  // period.
  return v.IsNull() || v.IsEmpty() ? 0.0 : v.AsFloat();
}

// Prints the period's lines and returns their sum without the opening balance, which the caller
// has already added. With a balance of 180 and lines of 75 and 100, the running credit shows 255
// and 355 and the result is 175.
double TAssetCreditEntryCheck::ImprimirApropriacoes(double bem, double saldo) {
  // The ordering goes by column position, SEQ and then DATAAPURACAO. Reordering the select list
  // would change the sequence in which the running credit builds up.
  listings::OpenOrRefresh(curCreditos,
                          "select C.SEQ, C.DATAAPURACAO, C.VALORTOTALVENDAS, C.VALORTOTALISENTAS, C.FATORCALCULO, "
                          "C.VALORCREDITO from LCTOBEMCREDITO C where C.CODIGOEMPRESA = :pCodigoEmpresa and "
                          "C.CODIGOESTAB = :pCodigoEstab and C.CHAVELCTOBEM = :pChaveLctoBem and C.DATAAPURACAO "
                          "between :pDataInicial and :pDataFinal order by 1, 2",
                          VarArrayOf({FCodigoEmpresa, FCodigoEstab, bem, FDataInicial, FDataFinal}));
  TnClientDataSet* c = curCreditos.get();
  double corrente = saldo, soma = 0;
  for (c->First(); !c->Eof(); c->Next()) {
    const double valor = c->FieldByName("VALORCREDITO")->AsFloat();
    corrente += valor;
    soma += valor;
    RepParam("pCredito", FormatFloat(FMascara, corrente));
    RepParam("RSeq", FormatFloat("00000", c->FieldByName("SEQ")->AsFloat()));
    RepParam("RDataApuracao", c->FieldByName("DATAAPURACAO")->AsString());
    RepParam("RValorTotalIsentas", FormatFloat(FMascara, c->FieldByName("VALORTOTALISENTAS")->AsFloat()));
    RepParam("RValorTotalVendas", FormatFloat(FMascara, c->FieldByName("VALORTOTALVENDAS")->AsFloat()));
    RepParam("RFatorCalculo", Fator(c->FieldByName("FATORCALCULO")->AsFloat()));
    RepParam("RValorCredito", FormatFloat(FMascara, valor));
    RepPrintSection(kApropriacao);
  }
  return soma;
}

// Clears pTotalValor as well as the text, because the totals section shares that parameter and the
// previous establishment's total would show on the blank line.
void TAssetCreditEntryCheck::LinhaEmBranco() {
  RepParam("R1", "");
  RepParam("pTotalValor", "");
  if (Rep()->CanPrintSection(kTexto)) RepPrintSection(kTexto);
}

void TAssetCreditEntryCheck::ImprimirTexto(const String& texto, const String& valor) {
  RepParam("R1", texto);
  RepParam("pTotalValor", valor);
  RepPrintSection(kTexto);
}

// The separator is dropped, not forced, where the section cannot be printed at the current
// position.
void TAssetCreditEntryCheck::Linha() {
  if (Rep()->CanPrintSection(kSeparador)) RepPrintSection(kSeparador);
}

FISREP_REPORT_CLASS(TAssetCreditEntryCheck)
