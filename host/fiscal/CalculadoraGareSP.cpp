// Interest and fine of a late GARE, from the monthly rates of TAXAJUROSGARE.
#include "host/fiscal/CalculadoraGareSP.h"

#include <algorithm>
#include <map>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"

namespace {

// These are percentages, not fractions, hence the divisions by 100 below. The fine meets its
// ceiling on day 61: 60 days give 19.80, 61 would give 20.13 and are cut to 20.
constexpr double kMultaDiaria = 0.33, kMultaMaxima = 20.0, kJurosMesPagamento = 1.0;

}  // namespace

TGareSPAcrescimos TCalculadoraGareSP::Calcular(double valorDebito, TDateTime vencimento, TDateTime pagamento) {
  if (vencimento.Value == 0) throw Exception("GARE-SP: data de vencimento não informada.");
  if (pagamento.Value == 0) throw Exception("GARE-SP: data de pagamento não informada.");
  // Dropping the time of day keeps the day count whole, and a payment later on the due day itself
  // is not late.
  const TDateTime venc = DateOf(vencimento), pag = DateOf(pagamento);
  TGareSPAcrescimos r;
  // Leaving before the query means a payment in time needs no registered rate.
  if (pag <= venc) return r;

  const double dias = pag.Value - venc.Value;
  r.Multa = Nutil::RoundValor(valorDebito * std::min(dias * kMultaDiaria, kMultaMaxima) / 100.0, 2);

  // The months strictly between the due month and the payment month take their own rates.
  const TDateTime primeiro = IncMonth(StartOfTheMonth(venc), 1), mesPagamento = StartOfTheMonth(pag);
  // Starting from the payment month's rate leaves exactly 1 when no month lies in between.
  double percentual = kJurosMesPagamento;
  if (primeiro < mesPagamento) {
    std::unique_ptr<TnClientDataSet> taxas(Nutildb::ExecutarSQL(
        "select MESREFERENCIA, PERCENTUAL from TAXAJUROSGARE where MESREFERENCIA >= :pInicio and MESREFERENCIA < "
        ":pFim",
        VarArrayOf({primeiro, mesPagamento})));
    std::map<double, double> porMes;
    for (taxas->First(); !taxas->Eof(); taxas->Next())
      porMes[StartOfTheMonth(taxas->Fields(0)->AsDateTime()).Value] = taxas->Fields(1)->AsFloat();
    // Walks the calendar, not the rows, so a gap is noticed. Due 20/01 and paid 10/05 visits
    // February, March and April.
    for (TDateTime mes = primeiro; mes < mesPagamento; mes = IncMonth(mes, 1)) {
      auto it = porMes.find(mes.Value);
      if (it == porMes.end())
        throw Exception("GARE-SP: taxa de juros de " + FormatDateTime("mm/yyyy", mes) +
                        " não cadastrada (TAXAJUROSGARE).");
      percentual += it->second;
    }
  }
  r.Juros = Nutil::RoundValor(valorDebito * percentual / 100.0, 2);
  return r;
}
