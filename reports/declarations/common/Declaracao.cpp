// The piece's conventions.
#include "reports/declarations/common/Declaracao.h"

#include "host/rtl/DateUtils.h"

namespace declaracao {

TDateTime LerData(TnrwBaseDll* report, const String& nome, Ajuste ajuste) {
  TDateTime d;
  if (!TryStrToDate(Trim(report->RepParam(nome)), d)) return TDateTime();
  switch (ajuste) {
    case Ajuste::InicioMes:
      return StartOfTheMonth(d);
    case Ajuste::FimMes:
      return DateOf(EndOfTheMonth(d));
    case Ajuste::InicioAno:
      return EncodeDate(YearOf(d), 1, 1);
    case Ajuste::FimAno:
      return EncodeDate(YearOf(d), 12, 31);
    case Ajuste::Nenhum:
      break;
  }
  return DateOf(d);
}

TDateTime LerCompetencia(TnrwBaseDll* report, const String& nome, Ajuste ajuste) {
  const TDateTime d = LerData(report, nome, ajuste);
  if (d == TDateTime()) throw EDeclaracao("Competência Inválida! (" + nome + ")");
  return d;
}

int LerInteiro(TnrwBaseDll* report, const String& nome, int def) {
  return StrToIntDef(Trim(report->RepParam(nome)), def);
}

void ImprimirLinhaEmBranco(TnrwBaseDll* report, int secao, const String& valor) {
  if (!report->Rep()->CanPrintSection(secao)) return;
  report->RepParam(valor, "");
  report->RepPrintSection(secao);
}

void AjustarCabecalho(TnrwBaseDll* report, std::initializer_list<int> secoes) {
  if (!report->Rep()->CanPrintSectionList(secoes)) report->RepEndOfPage(true);
}

void QuebrarPagina(TnrwBaseDll* report) {
  if (!report->Rep()->CSLContinuo()) report->RepEndOfPage(true);
}

}  // namespace declaracao
