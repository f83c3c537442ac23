// Due dates of a tax over the due-date table and the holiday tables.
#include "host/util/Vencimento.h"

#include <memory>
#include <set>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"

namespace Xorbfuncoes_u {

namespace {

// A holiday never lies further than this from the due date it moves (long runs of holidays included).
constexpr int kJanela = 31;

// Holidays are kept as whole day numbers, so a lookup needs a date without its time. Both ends of
// the range are included, and table 0 gives an empty set without a query.
std::set<int> Feriados(int holidayTable, TDateTime de, TDateTime ate) {
  std::set<int> dias;
  if (holidayTable == 0) return dias;
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select DATAFERIADO from FERIADO where CODIGOTABFERIADO = :pTabela and DATAFERIADO between :pDe and :pAte",
      VarArrayOf({holidayTable, de, ate})));
  for (ds->First(); !ds->Eof(); ds->Next()) dias.insert(static_cast<int>(DateOf(ds->Fields(0)->AsDateTime()).Value));
  return dias;
}

bool FimDeSemana(TDateTime d) {
  const int dia = DayOfWeek(d);  // 1 Sunday .. 7 Saturday
  return dia == 1 || dia == 7;
}

}  // namespace

bool EhDiaNaoUtil(int holidayTable, TDateTime date) {
  const TDateTime d = DateOf(date);
  // A weekend is answered without going to the database.
  if (FimDeSemana(d)) return true;
  return Feriados(holidayTable, d, d).count(static_cast<int>(d.Value)) > 0;
}

TDateTime CalcularDataVencimento(int holidayTable, int taxCode, int variation, TDateTime refDate, bool back,
                                 int quota) {
  if (quota != 1) throw Exception("Quota de vencimento inválida: " + IntToStr(quota));
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select DATAVENCIMENTO from IMPOSTOVENCIMENTO where CODIGOIMPOSTO = :pCodigoImposto and VARIACAOIMPOSTO = "
      ":pVariacaoImposto and PERIODOAPURACAOINICIAL <= :pData and (PERIODOAPURACAOFINAL is null or "
      "PERIODOAPURACAOFINAL >= :pData) order by PERIODOAPURACAOINICIAL desc",
      VarArrayOf({taxCode, variation, DateOf(refDate)})));
  // When several periods contain the date, the one that started last wins, through the descending
  // order. A null due date counts as none.
  if (ds->IsEmpty() || ds->Fields(0)->IsNull()) return TDateTime(0);
  TDateTime venc = DateOf(ds->Fields(0)->AsDateTime());
  // The window reaches kJanela days both ways and the loop takes at most kJanela steps, so every
  // date tested has its holidays loaded. Saturday 21/02/2026 moves forward over Sunday to Monday
  // 23/02, or back to Friday 20/02.
  const std::set<int> feriados = Feriados(holidayTable, IncDay(venc, -kJanela), IncDay(venc, kJanela));
  const int passo = back ? -1 : 1;
  for (int i = 0; i < kJanela && (FimDeSemana(venc) || feriados.count(static_cast<int>(venc.Value))); ++i)
    venc = IncDay(venc, passo);
  return venc;
}

}  // namespace Xorbfuncoes_u
