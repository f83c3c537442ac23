// The short and long term credit statement over the module's cursor for the base month: what is still to
// appropriate beyond twelve monthly instalments is long term.
#include "reports/assetcredit/AssetShortLongTermStatement/AssetShortLongTermStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"

using namespace assetcredit;

namespace {
// Section numbers of the layout. kTotais serves both the rule totals and the establishment's, and
// kTexto both the branch line and the blank lines.
constexpr int kBem = 9, kTotais = 10, kTexto = 11, kCabecalho = 12;
}  // namespace

TAssetShortLongTermStatement::TAssetShortLongTermStatement(TnrwReport* rep) : TAssetCreditReport(rep) {}

TAssetShortLongTermStatement::~TAssetShortLongTermStatement() = default;

void TAssetShortLongTermStatement::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  // Any day of the base month leads to its last day, without a time, so it compares cleanly with
  // plain dates. StrToDate has no default here: an unreadable month raises an exception.
  FDataFinal = DateOf(EndOfTheMonth(StrToDate(Trim(RepParam("pMesAnoBase")))));
  // An empty, zero or non-numeric establishment parameter reads as 0 and turns on the branch line.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
  FListarSomenteTotais = StrToIntDef(Trim(RepParam("pListarSomenteTotais")), 0) == 1;
  FChaveBem = Trim(RepParam("pChaveLctoBem"));
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 0);
  RepParam("RMesAnoBase", FormatDateTime("mm/yyyy", FDataFinal));
  CreateHeader({kCabecalho, kCabecalho});
  FEmpresaAnterior = 0;
  ForEachEstablishment([this] {
    // A change of company asks for a page end unless the report is continuous. FEmpresaAnterior is
    // 0 before the first establishment, so the first company asks for none.
    if (FEmpresaAnterior != 0 && FEmpresaAnterior != FCodigoEmpresa && !Continuous()) Rep()->SetCSLIsPageEnd(true);
    FEmpresaAnterior = FCodigoEmpresa;
    const OpcaoCIAP opcao = Opcao(StartOfTheMonth(FDataFinal));
    // Components stay in the statement only where the establishment has both taken the option and
    // admitted them, as of the first day of the base month.
    FIgnoraRegistro = !(opcao.Optante && opcao.Componentes);
    CarregarCreditos();
    ImprimirDemonstracao();
    return false;
  });
}

void TAssetShortLongTermStatement::CarregarCreditos() {
  // The base class name is needed because this class's own CarregarCreditos, without parameters,
  // hides the inherited one.
  curLctoBemCredito = TAssetCreditReport::CarregarCreditos(StartOfTheMonth(FDataFinal), FDataFinal,
                                                           FChaveBem.empty() ? Variant() : Variant(FChaveBem));
  // ImprimirDemonstracao closes a rule each time NrParcelaLimite changes, so the order chosen here
  // decides how the rule totals are grouped.
  Ordenar(curLctoBemCredito, FOrdenar);
  const CamposCreditos c(curLctoBemCredito);
  curLctoBemCredito->First();
  // Delete already leaves the cursor on the following row, so Next is called only for a row that
  // stays; calling it after both would skip rows.
  while (!curLctoBemCredito->Eof()) {
    const TDateTime venda = c.DataVenda->AsDateTime();
    // An asset entered on 10/01/2025 with 12 instalments ends on 10/01/2026, before 31/03/2026,
    // and drops out. So does one sold before the last day of the month; a sale on that very day
    // stays. A zero sale date means unsold.
    if (IncMonth(c.DataEntrada->AsDateTime(), c.NrParcela->AsInteger()) < FDataFinal ||
        (venda.Value != 0 && venda < FDataFinal) || (c.IdentificacaoMercadoria->AsInteger() == 2 && FIgnoraRegistro))
      curLctoBemCredito->Delete();
    else
      curLctoBemCredito->Next();
  }
}

void TAssetShortLongTermStatement::ImprimirLinhaEmBranco() {
  assetcredit::ImprimirLinhaEmBranco(*this, "RTexto", kTexto);
}

void TAssetShortLongTermStatement::ImprimirDemonstracao() {
  TnClientDataSet* cur = curLctoBemCredito;
  if (cur->IsEmpty()) return;
  if (FMultiplaSelecaoFilial) ImprimirFilial(*this, "RTexto", kTexto);
  TotaisPorPrazo totais(*this, {"RTexto",
                                {"RValorCredito", "RValorUsado", "RCurtoPrazo", "RLongoPrazo"},
                                kTotais,
                                kTotais,
                                [](int meses) { return "*** Totais da regra de cálculo " + TextoPrazo(meses); },
                                "*** Total do estabelecimento "});
  const CamposCreditos c(cur);
  int ultimoBem = -1;
  cur->First();
  while (!cur->Eof()) {
    const int bem = c.ChaveLctoBem->AsInteger();
    if (bem != ultimoBem && !FListarSomenteTotais) {
      RepParam("RChaveBem", IntToStr(bem));
      RepParam("RNumeroNF", c.NumeroNF->AsString());
      RepParam("REspecieNF", c.EspecieNF->AsString());
      RepParam("RDataEntrada", c.DataEntrada->AsString());
      RepParam("RTexto", c.DescrLctoBem->AsString());
    }
    ultimoBem = bem;
    // The row's figures are copied before Next, because c reads whichever row the cursor is on.
    const double resta = c.ValorCreditoACred->AsFloat(), doze = 12 * c.ValorCredito->AsFloat();
    // With 3000 left and instalments of 100, twelve make 1200: 1200 is short term and 1800 long.
    // With exactly 1200 left, all of it is short term.
    const double curto = resta > doze ? doze : resta, longo = resta > doze ? resta - doze : 0;
    const double credito = c.TotalCredito->AsFloat(), usado = c.ValorCreditoCred->AsFloat();
    const int prazo = c.NrParcelaLimite->AsInteger(), meses = c.NrParcelaCred->AsInteger();
    cur->Next();
    // An asset prints once, from its last row.
    if (cur->Eof() || c.ChaveLctoBem->AsInteger() != bem) {
      if (!FListarSomenteTotais) {
        RepParam("RValorCredito", Valor(credito));
        RepParam("RMesesUsado", FormatFloat("#0", meses));
        RepParam("RValorUsado", Valor(usado));
        RepParam("RCurtoPrazo", Valor(curto));
        RepParam("RLongoPrazo", Valor(longo));
        RepPrintSection(kBem);
      }
      // The sums are fed even when only the totals are listed, so both forms of the statement end
      // in the same figures.
      totais.Somar({credito, usado, curto, longo});
    }
    // The rule closes after its last asset has been summed, and prazo still holds the rule of the
    // row just left. The test for Eof comes first so that no field is read past the end.
    if (cur->Eof() || c.NrParcelaLimite->AsInteger() != prazo) {
      totais.FecharPrazo(prazo);
      ImprimirLinhaEmBranco();
    }
  }
  totais.FecharEstab();
}

FISREP_REPORT_CLASS(TAssetShortLongTermStatement)
