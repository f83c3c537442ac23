// The fixed-asset credit check of one month over the module's cursor. The variation of an asset is its monthly
// credit in the index currency, times the instalments still to credit, times the change of the currency's
// quotation from the first day of the report month to the first day of the comparison month.
#include "reports/assetcredit/FixedAssetCreditCheckIndividual/FixedAssetCreditCheckIndividual.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

using namespace assetcredit;

namespace {
// Lists one month's assets with the change in value of the credit still to appropriate between two
// currency quotations. ImprimirInterno turns the two dates into month bounds and then, per
// establishment, reads the component option, loads and sorts the module's cursor and calls
// ImprimirCreditos. That method filters rows while printing and leaves the cursor's content alone.
// Terms are not subtotalled, so the one total section serves the establishment.
constexpr int kBem = 8, kTotal = 9, kDescricao = 10, kCabecalho = 11;
}  // namespace

TFixedAssetCreditCheckIndividual::TFixedAssetCreditCheckIndividual(TnrwReport* rep) : TAssetCreditReport(rep) {}

TFixedAssetCreditCheckIndividual::~TFixedAssetCreditCheckIndividual() = default;

void TFixedAssetCreditCheckIndividual::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  const TDateTime anterior = StrToDateDef(Trim(RepParam("pDataAnterior")), TDateTime(0));
  const TDateTime atual = StrToDateDef(Trim(RepParam("pDataAtual")), TDateTime(0));
  // Without its two months the check would list December 1899.
  if (anterior.Value == 0) throw Exception("Data inicial inválida.");
  if (atual.Value == 0) throw Exception("Data final inválida.");
  // The report month comes from pDataAnterior. FDataInicialAnt, despite its name, holds the first
  // day of the comparison month, taken from pDataAtual: 15/01/2026 and 10/03/2026 give 01/01,
  // 31/01 and 01/03.
  FDataInicial = StartOfTheMonth(anterior);
  FDataFinal = DateOf(EndOfTheMonth(anterior));
  FDataInicialAnt = StartOfTheMonth(atual);
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
  FConsiderarBaixados = StrToIntDef(Trim(RepParam("pConsiderarBaixados")), 0) == 1;
  // Takes a single numeric key; blank or non-numeric text becomes 0, which means no filter.
  FChaveLctoBem = StrToIntDef(Trim(RepParam("pChaveBem")), 0);
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 1);
  CreateHeader({kCabecalho, kCabecalho});
  FEmpresaAnterior = 0;
  ForEachEstablishment([this] {
    if (FEmpresaAnterior != 0 && FEmpresaAnterior != FCodigoEmpresa && !Continuous()) Rep()->SetCSLIsPageEnd(true);
    FEmpresaAnterior = FCodigoEmpresa;
    // Looks only at the component setting and not at whether the establishment is optant.
    FIgnoraRegistro = !Opcao(FDataInicial).Componentes;
    curLctoBem = CarregarCreditos(FDataInicial, FDataFinal, FChaveLctoBem ? Variant(FChaveLctoBem) : Variant());
    Ordenar(curLctoBem, FOrdenar);
    ImprimirCreditos();
    return false;
  });
}

double TFixedAssetCreditCheckIndividual::GetValorMoeda(int moeda, TDateTime data) {
  return Xorbfuncoes_u::PegarValorMoeda(moeda, data);
}

void TFixedAssetCreditCheckIndividual::ImprimirLinhaEmBranco() {
  assetcredit::ImprimirLinhaEmBranco(*this, "pDescricao", kDescricao);
}

void TFixedAssetCreditCheckIndividual::ImprimirCreditos() {
  if (curLctoBem->IsEmpty()) return;
  if (FMultiplaSelecaoFilial) ImprimirFilial(*this, "pDescricao", kDescricao);
  // FecharPrazo is never called here, so the term legend is there only to complete the profile.
  TotaisPorPrazo totais(
      *this, {"pDescricao",
              {"pTotalCredito", "", "pSaldoCreditado", "", "pSaldoCreditar", "pCreditoMensal", "pValorVariacao"},
              kTotal,
              kTotal,
              [](int) { return String("*** Total"); },
              "*** Total"});
  const CamposCreditos c(curLctoBem);
  bool listou = false;
  for (curLctoBem->First(); !curLctoBem->Eof(); curLctoBem->Next()) {
    // Skips just the assets sold after the report month. One sold during or before it passes this
    // test, and so does an unsold one, whose zero date is never later.
    if (!FConsiderarBaixados && c.DataVenda->AsDateTime() > FDataFinal) continue;
    if (FIgnoraRegistro && c.IdentificacaoMercadoria->AsInteger() == 2) continue;
    const int moeda = c.CodigoMoeda->AsInteger();
    // For 33,333... a month, 46 instalments left and quotations of 3,00 and 3,50 the result is
    // 766,67. The monthly credit must go in unrounded: 33,33 would give 766,59. The result is
    // negative when the quotation falls.
    const double variacao = c.ValorCreditoInd->AsFloat() * c.NrParcelaACred->AsFloat() *
                            (GetValorMoeda(moeda, FDataInicialAnt) - GetValorMoeda(moeda, FDataInicial));
    EscreverBem(*this, c);
    RepParam("pCreditoMensal", Valor(c.ValorCreditoInd->AsFloat()));
    RepParam("pValorVariacao", Valor(variacao));
    RepPrintSection(kBem);
    // Positions 2 and 4 are instalment counts with blank names: summed, never printed.
    totais.Somar({c.TotalCredito->AsFloat(), c.NrParcelaCred->AsFloat(), c.ValorCreditoCred->AsFloat(),
                  c.NrParcelaACred->AsFloat(), c.ValorCreditoACred->AsFloat(), c.ValorCreditoInd->AsFloat(), variacao});
    listou = true;
  }
  // The cursor had rows but the filters removed them all, so no total of zeros is printed.
  if (!listou) return;
  totais.FecharEstab();
  ImprimirLinhaEmBranco();
}

FISREP_REPORT_CLASS(TFixedAssetCreditCheckIndividual)
