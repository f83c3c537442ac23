// The fixed-asset credit check over the module's cursor, cleaned of the assets whose appropriation is not under
// way in the period. "pParcelasCreditadas" shows the instalment the period starts at: the last one taken before the
// period, plus one.
#include "reports/assetcredit/FixedAssetCreditCheck/FixedAssetCreditCheck.h"

#include <memory>
#include <unordered_map>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"

using namespace assetcredit;

namespace {
// Lists, for each establishment, the assets under appropriation between a start date and a month
// end, grouped by term. ImprimirInterno reads the parameters and, per establishment, has
// CarregarCreditos fill and prune the cursor before ImprimirCreditos walks it. The two share
// curLctoBem, the dates and FGeraCredCiapComp, so the option must be read before loading and
// loading must come before printing. The cursor has to stay sorted by term first, because a change
// of term is what closes a subtotal. These numbers are the report's printed sections.
constexpr int kBem = 8, kTotalPrazo = 9, kDescricao = 10, kTotalEstab = 11, kCabecalho = 12;
}  // namespace

TFixedAssetCreditCheck::TFixedAssetCreditCheck(TnrwReport* rep) : TAssetCreditReport(rep) {}

TFixedAssetCreditCheck::~TFixedAssetCreditCheck() = default;

void TFixedAssetCreditCheck::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  // EndOfTheMonth carries the last instant of the day; DateOf cuts it to the plain date, so
  // 15/02/2026 becomes 28/02/2026 and compares cleanly with sale and entry dates.
  FDataFinal = DateOf(EndOfTheMonth(StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0))));
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
  // The page header shows the month end the check runs to.
  RepParam("pDataFinal", DateToStr(FDataFinal));
  // A blank, zero or non-numeric establishment counts as several, which turns on the branch
  // heading.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 1);
  FChaveLctoBem = Trim(RepParam("pChaveBem"));
  CreateHeader({kCabecalho, kCabecalho});
  FEmpresaAnterior = 0;
  ForEachEstablishment([this] {
    // A company starts on a page of its own.
    if (FEmpresaAnterior != 0 && FEmpresaAnterior != FCodigoEmpresa && !Continuous()) Rep()->SetCSLIsPageEnd(true);
    FEmpresaAnterior = FCodigoEmpresa;
    const OpcaoCIAP opcao = Opcao(FDataInicial);
    // Components need both answers: an establishment that is not optant lists none, whatever its
    // component setting.
    FGeraCredCiapComp = opcao.Optante && opcao.Componentes;
    CarregarCreditos();
    ImprimirCreditos();
    return false;
  });
}

void TFixedAssetCreditCheck::CarregarCreditos() {
  // The qualified name is required, since this class's own CarregarCreditos() hides the inherited
  // one. An empty Variant leaves the asset filter unset.
  curLctoBem = TAssetCreditReport::CarregarCreditos(FDataInicial, FDataFinal,
                                                    FChaveLctoBem.empty() ? Variant() : Variant(FChaveLctoBem));
  Ordenar(curLctoBem, FOrdenar);
  // The last instalment of each asset before the period, in one query.
  std::unique_ptr<TnClientDataSet> anteriores(Nutildb::ExecutarSQL(
      "select C.CHAVELCTOBEM, max(C.SEQ) as PARCELAS from LCTOBEMCREDITO C where C.CODIGOEMPRESA = :pCODIGOEMPRESA "
      "and C.CODIGOESTAB = :pCODIGOESTAB and C.DATAAPURACAO < :pDATAAPURACAO group by C.CHAVELCTOBEM",
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial})));
  // An asset with no instalment before the period has no entry here and is numbered from 1.
  std::unordered_map<int, int> parcelas;
  for (anteriores->First(); !anteriores->Eof(); anteriores->Next())
    parcelas[anteriores->Fields(0)->AsInteger()] = anteriores->Fields(1)->AsInteger();

  const CamposCreditos c(curLctoBem);
  curLctoBem->First();
  while (!curLctoBem->Eof()) {
    const TDateTime entrada = c.DataEntrada->AsDateTime();
    // Drops assets that entered after the period or whose NrParcela months ran out before it:
    // entry 01/06/2024 with NrParcela 12 gives 01/06/2025, before 01/02/2026. Components go unless
    // credited, and so do rows where total and exempt sales are both zero; one non-zero value
    // keeps the row.
    if (entrada > FDataFinal || IncMonth(entrada, c.NrParcela->AsInteger()) < FDataInicial ||
        (!FGeraCredCiapComp && c.IdentificacaoMercadoria->AsInteger() == 2) ||
        (c.ValorTotalVendas->AsFloat() == 0 && c.ValorTotalIsentas->AsFloat() == 0)) {
      curLctoBem->Delete();
      // Delete already leaves the cursor on the following row; calling Next as well would skip one
      // unchecked.
      continue;
    }
    const auto it = parcelas.find(c.ChaveLctoBem->AsInteger());
    curLctoBem->Edit();
    // Overwrites the module's value. With instalments 1 to 3 taken before the period, the row
    // shows 4. The field is not among the sort keys, so the row keeps its place during the walk.
    c.NrParcelaCred->SetAsInteger((it == parcelas.end() ? 0 : it->second) + 1);
    curLctoBem->Post();
    curLctoBem->Next();
  }
}

void TFixedAssetCreditCheck::ImprimirLinhaEmBranco() {
  assetcredit::ImprimirLinhaEmBranco(*this, "pDescricao", kDescricao);
}

void TFixedAssetCreditCheck::ImprimirCreditos() {
  if (curLctoBem->IsEmpty()) return;
  if (FMultiplaSelecaoFilial) ImprimirFilial(*this, "pDescricao", kDescricao);
  TotaisPorPrazo totais(
      *this, {"pDescricao",
              {"pTotalCredito", "", "pSaldoCreditado", "pCreditosNaoUsados", "", "pSaldoCreditar", "pTotalPeriodo"},
              kTotalPrazo,
              kTotalEstab,
              [](int meses) { return "*** Total da regra para " + IntToStr(meses) + " meses "; },
              "*** Total do estabelecimento "});
  const CamposCreditos c(curLctoBem);
  // -1 means that no asset has been printed and no term opened yet.
  int ultimoBem = -1, prazo = -1;
  for (curLctoBem->First(); !curLctoBem->Eof(); curLctoBem->Next()) {
    const TDateTime venda = c.DataVenda->AsDateTime();
    // Tested before the term is looked at, so a sold asset neither opens nor closes a group. A
    // zero date means not sold; a sale on the last day of the period already excludes.
    if (venda.Value != 0 && venda <= FDataFinal) continue;
    const int meses = c.NrParcelaLimite->AsInteger();
    if (prazo >= 0 && meses != prazo) {
      totais.FecharPrazo(prazo);
      ImprimirLinhaEmBranco();
    }
    prazo = meses;
    // Several rows of one asset print one line.
    if (c.ChaveLctoBem->AsInteger() == ultimoBem) continue;
    // Only the asset printed last is remembered, so the rows of one asset must be adjacent in the
    // cursor.
    ultimoBem = c.ChaveLctoBem->AsInteger();
    EscreverBem(*this, c);
    RepParam("pCreditosNaoUsados", Valor(c.ValorCreditoNCred->AsFloat()));
    RepParam("pTotalPeriodo", Valor(c.ValorCreditoPeriodo->AsFloat()));
    RepPrintSection(kBem);
    // Values follow the order of the names given to totais. The two instalment counts are added as
    // well, but their names are blank and they are not printed.
    totais.Somar({c.TotalCredito->AsFloat(), c.NrParcelaCred->AsFloat(), c.ValorCreditoCred->AsFloat(),
                  c.ValorCreditoNCred->AsFloat(), c.NrParcelaACred->AsFloat(), c.ValorCreditoACred->AsFloat(),
                  c.ValorCreditoPeriodo->AsFloat()});
  }
  // The last term has no following row to close it. If no row got past the sale test, prazo is
  // still -1 and just the establishment total prints, with zeros.
  if (prazo >= 0) {
    totais.FecharPrazo(prazo);
    ImprimirLinhaEmBranco();
  }
  totais.FecharEstab();
  ImprimirLinhaEmBranco();
}

FISREP_REPORT_CLASS(TFixedAssetCreditCheck)
