// The block G credit check: the asset-month rows of the establishment from the register, the asset figures from
// the fixed-asset credit module, run for each month, so that every month block shows that month's figures.
#include "reports/assetcredit/CiapBlockGCheck/CiapBlockGCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/rtl/DateUtils.h"

using namespace assetcredit;

namespace {
// Section numbers of the layout: 9 and 10 form the header, 8 and 11 print one after the other for
// each asset, and 12 closes a month.
constexpr int kBem = 8, kCabecalho = 9, kTitulo = 10, kValores = 11, kTotais = 12;
}  // namespace

TCiapBlockGCheck::TCiapBlockGCheck(TnrwReport* rep) : TAssetCreditReport(rep) {}

TCiapBlockGCheck::~TCiapBlockGCheck() = default;

// The register query belongs to this report and is freed. The module's cursor is merely forgotten,
// before the base class releases its own part, so that no stale pointer is left for a later run.
void TCiapBlockGCheck::ReleaseRun() {
  FCdsBens.reset();
  FCdsDadosBens = nullptr;
  TAssetCreditReport::ReleaseRun();
}

void TCiapBlockGCheck::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  FSomaSaldoInicial = FSomaCreditoMensal = FSomaCredMenApr = FSomaCredMenNaoApr = FSomaSaldo = 0;
  FOldDataApuracao = TDateTime();
  // The time of day is cut off, and a missing or unreadable date becomes zero, which the checks
  // below refuse.
  FDataInicial = DateOf(StrToDateTimeDef(Trim(RepParam("pDataInicialPer")), TDateTime(0)));
  FDataFinal = DateOf(StrToDateTimeDef(Trim(RepParam("pDataFinalPer")), TDateTime(0)));
  FPeriodoApurado = StrToIntDef(Trim(RepParam("pPeriodoCalculo")), 3);
  // Without its dates the check would list the months from December 1899.
  if (FDataInicial.Value == 0) throw Exception("Data inicial inválida.");
  if (FDataFinal.Value == 0) throw Exception("Data final inválida.");
  if (FDataInicial > FDataFinal) throw Exception("Data inicial não pode ser maior que data final.");
  CreateHeader({kCabecalho, kCabecalho}, false, kTitulo);
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

bool TCiapBlockGCheck::ImprimirEstab() {
  // The data set is reused from one establishment to the next, so the component filter of the
  // previous one has to go before the new rows come in.
  if (FCdsBens) {
    FCdsBens->SetFiltered(false);
    FCdsBens->SetFilter("");
  }
  // One row per asset and month. The order by month and then asset is what the month breaks below
  // depend on. The sale date is compared with the start of the whole period: an asset sold on or
  // before that day is left out of every month.
  listings::OpenOrRefresh(
      FCdsBens,
      "select LB.CHAVELCTOBEM, LB.IDENTIFICACAOMERCADORIA, LBC.DATAAPURACAO, LBC.VALORTOTALVENDAS, "
      "LBC.VALORTOTALISENTAS, LBC.FATORCALCULO from LCTOBEM LB join LCTOBEMCREDITO LBC on LB.CODIGOEMPRESA = "
      "LBC.CODIGOEMPRESA and LB.CODIGOESTAB = LBC.CODIGOESTAB and LB.CHAVELCTOBEM = LBC.CHAVELCTOBEM where "
      "LB.CODIGOEMPRESA = :pCodigoEmpresa and LB.CODIGOESTAB = :pCodigoEstab and LBC.DATAAPURACAO between "
      ":pDataInicial and :pDataFinal and LBC.PERIODOAPURACAO = :pPeriodoApurado and (LB.DATAVENDA > :pDataInicial or "
      "LB.DATAVENDA is null) order by LBC.DATAAPURACAO, LB.CHAVELCTOBEM",
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal, FPeriodoApurado}));
  TnClientDataSet* bens = FCdsBens.get();
  // The option is read once, for the first day of the period, and holds for all its months.
  // Components are dropped only where the option is taken without them; with no option they stay.
  const OpcaoCIAP opcao = Opcao(FDataInicial);
  if (opcao.Optante && !opcao.Componentes) {
    bens->SetFilter("IDENTIFICACAOMERCADORIA <> 2");
    bens->SetFiltered(true);
  }
  bens->First();
  // Tested after the filter, so an establishment left without rows starts no page.
  if (bens->Eof()) return false;
  const TField* chave = bens->FieldByName("CHAVELCTOBEM");
  const TField* apuracao = bens->FieldByName("DATAAPURACAO");
  // The establishment's first month, as each month, on pages of its own under its header, numbered from 1.
  Rep()->SetPageNo(0);
  RepEndOfPage(true);
  ImprimirPeriodo();

  // Local to the establishment and zero at first, so the first row of each establishment runs the
  // module again instead of reading the previous establishment's figures.
  TDateTime mesModulo;  // the month the module last ran for
  bool listou = false;
  while (!bens->Eof()) {
    const TDateTime mes = StartOfTheMonth(apuracao->AsDateTime());
    // The rows come month by month, so the module runs once per month and its cursor serves all
    // the assets of that month.
    if (!FCdsDadosBens || mes != mesModulo) {
      FCdsDadosBens = CarregarCreditos(mes, DateOf(EndOfTheMonth(mes)), Variant(), FPeriodoApurado);
      mesModulo = mes;
    }
    // FindKey searches by the cursor's current index, which therefore has to be on the asset key.
    // An asset the module does not return for the month is neither printed nor summed.
    if (FCdsDadosBens->FindKey({Variant(chave->AsFloat())})) {
      const CamposCreditos c(FCdsDadosBens);
      // The instalment is rounded before the subtraction, so the printed figures agree: an
      // instalment of 100,00 with 80,00 appropriated leaves 20,00.
      const double mensal = Nutil::RoundValor(c.ValorCredito->AsFloat(), 2);
      const double naoApropriado = Nutil::RoundValor(mensal - c.ValorCreditoPeriodo->AsFloat(), 2);
      RepParam("pChaveLctoBem", chave->AsString());
      RepParam("pDescrChaveLctoBem", c.DescrLctoBem->AsString());
      RepParam("pParcela", c.NrParcelaCred->AsInteger());
      RepParam("pSaldoInicial", Valor(c.ValorCreditoCred->AsFloat()));
      RepParam("pValCredMen", Valor(mensal));
      RepParam("pValCredMenApr", Valor(c.ValorCreditoPeriodo->AsFloat()));
      RepParam("pValCredMenNaoApr", Valor(naoApropriado));
      RepParam("pParcApr", c.NrParcelaACred->AsInteger());
      RepParam("pSaldoApr", Valor(c.ValorCreditoACred->AsFloat()));
      // Room for three value sections is asked before the two of the asset are printed, which
      // keeps them on one page. The page number is not reset here, so the month goes on counting.
      if (!Rep()->CanPrintSectionList({kValores, kValores, kValores})) RepEndOfPage(true);
      RepPrintSection(kBem);
      RepPrintSection(kValores);
      FSomaSaldoInicial += c.ValorCreditoCred->AsFloat();
      FSomaCreditoMensal += c.ValorCredito->AsFloat();
      FSomaCredMenApr += c.ValorCreditoPeriodo->AsFloat();
      FSomaCredMenNaoApr += naoApropriado;
      FSomaSaldo += c.ValorCreditoACred->AsFloat();
      FOldDataApuracao = apuracao->AsDateTime();
      listou = true;
    }
    bens->Next();
    // The cursor is already on the next row, so a different date means the month just listed is
    // complete. The totals come from the sums and not from the row, and have to print before the
    // page is ended.
    if (listou && !bens->Eof() && apuracao->AsDateTime() != FOldDataApuracao) {
      // A month on pages of its own, numbered from 1.
      ImprimirTotaisMes();
      Rep()->SetPageNo(0);
      RepEndOfPage(true);
      ImprimirPeriodo();
      listou = false;
    }
  }
  // The break inside the loop needs a following row, so the last month is closed here.
  ImprimirTotaisMes();
  return false;
}

void TCiapBlockGCheck::ImprimirPeriodo() {
  // The month and its figures come from the row the cursor is on, so this has to be called with
  // the cursor on the first row of the month. For a row of January 2026 the line reads "Período:
  // 01/01/2026 a 31/01/2026".
  const TDateTime data = FCdsBens->FieldByName("DATAAPURACAO")->AsDateTime();
  RepParam("pPeriodo", "Período: " + DateToStr(StartOfTheMonth(data)) + " a " + DateToStr(DateOf(EndOfTheMonth(data))));
  RepParam("pTotalVendasFaturadas",
           "Total Vendas Faturadas: R$ " + Valor(FCdsBens->FieldByName("VALORTOTALVENDAS")->AsFloat()));
  RepParam("pTotalVendasIsentas",
           "Total Vendas Isentas: R$ " + Valor(FCdsBens->FieldByName("VALORTOTALISENTAS")->AsFloat()));
  RepParam("pFatorCredito", "Fator do Crédito: " + Fator(FCdsBens->FieldByName("FATORCALCULO")->AsFloat()));
}

void TCiapBlockGCheck::ImprimirTotaisMes() {
  RepParam("pSomaSaldoInicial", Valor(FSomaSaldoInicial));
  RepParam("pSomaValCredMen", Valor(FSomaCreditoMensal));
  RepParam("pSomaValCredMenApr", Valor(FSomaCredMenApr));
  RepParam("pSomaValCredMenNaoApr", Valor(FSomaCredMenNaoApr));
  RepParam("pSomaSaldoApr", Valor(FSomaSaldo));
  RepPrintSection(kTotais);
  // Cleared once printed, so that the next month, or the next establishment, starts from zero.
  FSomaSaldoInicial = FSomaCreditoMensal = FSomaCredMenApr = FSomaCredMenNaoApr = FSomaSaldo = 0;
}

FISREP_REPORT_CLASS(TCiapBlockGCheck)
