// The piece's conventions.
#include "reports/declarations/common/Declaracao.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"

namespace declaracao {

// The text is trimmed before parsing, so " 01/03/2026 " is accepted. A text that does not parse
// returns zero before the switch, whatever the adjustment.
TDateTime LerData(TnrwBaseDll* report, const String& nome, Ajuste ajuste) {
  TDateTime d;
  if (!TryStrToDate(Trim(report->RepParam(nome)), d)) return TDateTime();
  switch (ajuste) {
    case Ajuste::InicioMes:
      return StartOfTheMonth(d);
    case Ajuste::FimMes:
      // EndOfTheMonth carries the last instant of the day; DateOf cuts it back to the plain date,
      // so 15/02/2024 gives 29/02/2024 with no time part.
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
  // Zero is LerData's only sign of failure, so the refusal tests the adjusted result and names the
  // parameter for the user.
  if (d == TDateTime()) throw Exception("Competência Inválida! (" + nome + ")");
  return d;
}

int LerInteiro(TnrwBaseDll* report, const String& nome, int def) {
  return StrToIntDef(Trim(report->RepParam(nome)), def);
}

void ImprimirLinhaEmBranco(TnrwBaseDll* report, int secao, const String& valor) {
  // The fit is tested before the value is touched: when the section does not fit, neither the
  // parameter nor the page changes. After a print the parameter stays empty until the caller sets
  // it again.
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

// The CFOP lines are summed per document in D before the withheld amounts are joined: lines of 100
// and 50 with 5 withheld give 150 and 5, not 10. Both arguments are spliced in as SQL text, so
// tipos needs at least one type and condicao must come without a leading "and". The condition acts
// before the grouping, so a filter on LC also limits which lines are summed.
String SaidasISSQN(const String& tipos, const String& condicao) {
  // A document's lines are searched by its key; the establishment is only compared (unary +): SQLite, without
  // statistics, would otherwise read every line of the establishment for each document.
  return "(select D.CODIGOEMPRESA, D.CODIGOESTAB, D.CHAVELCTOFISSAI, D.DATALCTOFIS, D.CODIGOPESSOA, D.VALORCONTABIL, "
         "D.BASEIMPOSTO, D.VALORIMPOSTO, coalesce(R.BASECALCULOISSQN, 0) as BASECALCULOISSQN, coalesce(R.VALORISSQN, "
         "0) as VALORISSQN from (select L.CODIGOEMPRESA, L.CODIGOESTAB, L.CHAVELCTOFISSAI, L.DATALCTOFIS, "
         "L.CODIGOPESSOA, sum(LC.VALORCONTABIL) as VALORCONTABIL, sum(LC.BASEIMPOSTO) as BASEIMPOSTO, "
         "sum(LC.VALORIMPOSTO) as VALORIMPOSTO from LCTOFISSAI L join LCTOFISSAICFOP LC on LC.CODIGOEMPRESA = "
         "L.CODIGOEMPRESA and LC.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI and +LC.CODIGOESTAB = L.CODIGOESTAB where "
         "LC.TIPOIMPOSTO in (" +
         tipos + ")" + (Trim(condicao).empty() ? String() : " and " + condicao) +
         " group by L.CODIGOEMPRESA, L.CODIGOESTAB, L.CHAVELCTOFISSAI, L.DATALCTOFIS, L.CODIGOPESSOA) D left join "
         "LCTOFISSAIRETIDO R on R.CODIGOEMPRESA = D.CODIGOEMPRESA and R.CHAVELCTOFISSAI = D.CHAVELCTOFISSAI and "
         "R.CODIGOESTAB = D.CODIGOESTAB)";
}

// The case has no else, so any other region code, or a null one, yields null.
String RegiaoGeografica(const String& estado) {
  const String r = estado + ".REGIAO";
  return "(case " + r + " when 'N' then 1 when 'NE' then 2 when 'SE' then 3 when 'S' then 4 when 'CO' then 5 end)";
}

void PorLinhaEMes(TnrwBaseDll* report, TDateTime inicio, TDateTime fim, const std::function<void()>& linha,
                  const std::function<void(TDateTime, TDateTime)>& mes) {
  TnClientDataSet* main = report->DataSet();
  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    // The check runs before the row's first month, so an exception here leaves none of its pages
    // printed; rows already handled stay printed. Neither callback may move the main cursor, which
    // drives this loop.
    linha();
    std::unique_ptr<TnClientDataSet> meses(Xorbfuncoes_u::GerarDataPeriodo(inicio, fim, 3));
    // The mapped fields read the current record of meses, so the same pointer serves each month as
    // the cursor advances.
    const TMapPeriodo* m = meses->MapearClasse<TMapPeriodo>();
    for (meses->First(); !meses->Eof(); meses->Next()) {
      mes(m->DataInicial->AsDateTime(), m->DataFinal->AsDateTime());
      report->RepEndOfPage(true);
    }
    // Progress is asked once per row, after its last month, so a stop never cuts an
    // establishment's months short.
    if (report->Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void CabecalhoMes(TnrwBaseDll* report, TDateTime inicio, TDateTime fim, TnTipoInscrFederal& tipo) {
  TnClientDataSet* main = report->DataSet();
  const int tipoInscr = main->FieldByName("TipoInscr")->AsInteger();
  // The stored kinds 1 to 3 map to enumerators 0 to 2. Any other value keeps the caller's previous
  // kind, which then formats this row's registration.
  if (tipoInscr >= 1 && tipoInscr <= 3) tipo = static_cast<TnTipoInscrFederal>(tipoInscr - 1);
  TnpqPowerParam* p = report->Rep()->GetParams();
  p->SetValues("pDataPeriodoIni", DateToStr(inicio));
  p->SetValues("pDataPeriodoFim", DateToStr(fim));
  p->SetValues("pInscrFederal",
               Xorbfuncoes_u::FormatarInscrFederal(tipo, main->FieldByName("InscrFederal")->AsString(),
                                                   main->FieldByName("CODIGOEMPRESA")->AsInteger(), true));
  p->SetValues("pInscrEstadual", "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(
                                                             main->FieldByName("INSCRESTAD")->AsString()));
}

}  // namespace declaracao
