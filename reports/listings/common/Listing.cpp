// The listings' walk over the establishments, their filters and the texts of their group lines.
#include "reports/listings/common/Listing.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/util/Nrwutilapp.h"

namespace listings {

// Prepares the header for each row of the main data set, hands the row to a callback that prints
// it, and builds the SQL filters and group texts that go with such a walk. CreateHeader, where a
// listing wants a header, has to run before the walk, which then fills that header for each row.
// EndOfRun undoes the setup on every exit, exceptions included. Condition and EstablishmentValues
// test the same Active(), so the query text and its bound values gain the description parameter
// together or not at all.
bool DescriptionFilter::Active() const { return !Trim(FText).empty(); }

bool DescriptionFilter::Matches(const String& description) const {
  // The search uses FText untrimmed, while Active() and Pattern() trim it, so blanks around the
  // text count here but not in SQL.
  return !Active() || AnsiContainsText(description, FText);
}

String DescriptionFilter::Condition(const String& column, const String& param) const {
  if (!Active()) return "";
  return " and upper(" + column + ") like upper(:" + param + ") escape '!'\r\n";
}

String DescriptionFilter::Pattern() const {
  String out = "%";
  for (char c : Trim(FText)) {
    // The escape character is escaped as well, otherwise a typed "!" would swallow the character
    // after it. "10%" becomes "%10!%%": only the outer two signs are wildcards.
    if (c == '%' || c == '_' || c == '!') out += '!';
    out += c;
  }
  return out + "%";
}

String CfopFilters(const TnrwBaseDll& report, const String& operationColumn, const String& cfopColumn,
                   const DescriptionFilter& description, const String& descriptionColumn) {
  String out;
  const String operations = Trim(report.RepParam("pCodigoOperacaoFis"));
  if (!operations.empty()) out += Nutilinclusao::FilterInterval({operationColumn}, operations, {1}, true, 1);
  const String cfops = Trim(report.RepParam("pCodigoCFOP"));
  if (!cfops.empty()) out += Nutilinclusao::FilterInterval({cfopColumn}, cfops, {1}, true, 1);
  return out + description.Condition(descriptionColumn);
}

Variant EstablishmentValues(int company, int estab, const DescriptionFilter& description) {
  // The pattern comes last because the description condition is appended after the base text that
  // binds company and establishment.
  if (description.Active()) return VarArrayOf({company, estab, description.Pattern()});
  return VarArrayOf({company, estab});
}

bool OpenOrRefresh(std::unique_ptr<TnClientDataSet>& cursor, const String& sql, const Variant& values,
                   const String& index) {
  if (cursor) {
    // Only the values change on a refresh: sql and index are ignored once the cursor exists, so a
    // caller that needs another query must reset the cursor first.
    Nutildb::RefreshSQL(cursor.get(), values, true);
    return false;
  }
  cursor.reset(Nutildb::ExecutarSQL(sql, values, true, true, -1, "", nullptr, true));
  if (!index.empty()) cursor->SetIndexFieldNames(index);
  return true;
}

String CodeAndDescription(const String& code, const String& description) { return code + "  " + description; }

String GroupLine(int code, const String& name, const String& nick) {
  return FormatFloat("0000", code) + "  " + name + " - " + nick;
}

String CompanyWarning(int company, const String& name, const String& text) {
  return "Empresa: " + FormatFloat("0000", company) + " " + name + " - " + text;
}

void WarnSignatures(TnrwReport* rep, int company, const String& name, const String& text) {
  if (!text.empty()) rep->MsgMensagem(1, CompanyWarning(company, name, text));
}

void PrintSignatures(TnrwBaseDll& report, int rules, int names, int company, const String& name, bool accountant,
                     TDateTime date, const String& accountantCode, int estab) {
  // Blank means 0, but StrToInt raises on text that is not a number, so a malformed option ends
  // the run.
  const String socio = Trim(report.Rep()->GetParams()->GetValues("pAssinSocio"));
  WarnSignatures(
      report.Rep(), company, name,
      Nrwutilapp::ImprimeAssinaturas(report.Rep(), rules, names, socio.empty() ? 0 : StrToInt(socio), company,
                                     accountant, DateToStr(date), true, accountantCode, false, false, estab));
}

String MonthName(int month) {
  static const char* const names[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                      "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  // The range check keeps the index inside the table: 1 reads names[0], 12 reads names[11], and 0
  // or 13 gives "".
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

void ClearValues(TnrwBaseDll& report, int count) {
  for (int i = 1; i <= count; ++i) report.RepParam("R" + IntToStr(i), "");
}

TListing::TListing(TnrwReport* rep) : TnrwBaseDll(rep) {}

TListing::~TListing() = default;

void TListing::CreateHeader(const std::vector<int>& sections, bool lastFlag, int titleSection) {
  std::vector<Variant> items(sections.begin(), sections.end());
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf(items),
                                                      titleSection, 1, 1, Trim(RepParam("pCodigoEstab")), "", lastFlag);
  // The handler points at this object, so the binding must not outlive it; EndOfRun clears it when
  // the walk ends.
  Rep()->OnAfterSection.Bind(this, &TListing::DoAfterSection);
}

void TListing::DoAfterSection(TObject*, int Section) {
  // The null test covers sections printed when no header exists, as after EndOfRun has reset it.
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

bool TListing::Continuous() const { return Rep()->CSLContinuo(); }

void TListing::PrintSeparator(int section, bool firstGroup) {
  if (!firstGroup && Rep()->CanPrintSection(section)) RepPrintSection(section);
}

TListing::EndOfRun::~EndOfRun() {
  l.FCabecalho.reset();
  l.ReleaseRun();
  l.Rep()->ClearEventsOf(&l);
}

bool TListing::ForEachEstablishment(const std::function<bool()>& printEstab) {
  // Declared first so that the cleanup also runs when a field lookup, the header or the callback
  // throws.
  EndOfRun end{*this};
  TnClientDataSet* main = DataSet();
  const int total = main->RecordCount();
  // The field objects are looked up once and read the current row, so their values change with
  // each Next().
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  const TField* estab = main->FieldByName("CODIGOESTAB");
  int done = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = empresa->AsInteger();
    FCodigoEstab = estab->AsInteger();
    if (FCabecalho) {
      // The header names the establishment the page lists.
      FCabecalho->SetCodigoEstab(IntToStr(FCodigoEstab));
      FCabecalho->Executar(FCodigoEmpresa);
    }
    // printEstab stands on the left so that it runs in continuous prints too; only the page end is
    // conditional.
    if (printEstab() && !Continuous()) Rep()->SetCSLIsPageEnd(true);
    // Rows that printed nothing are counted too, so the count reaches total on the last row.
    if (Rep()->CSLShowProgress(++done, total)) return false;
  }
  return true;
}

// FCodigoEstab is not touched here, and the header keeps the establishment text it got in
// CreateHeader.
bool TListing::ForEachCompany(const std::function<void()>& printCompany) {
  EndOfRun end{*this};
  TnClientDataSet* main = DataSet();
  const int total = main->RecordCount();
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  int done = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = empresa->AsInteger();
    if (FCabecalho) FCabecalho->Executar(FCodigoEmpresa);
    printCompany();
    if (Rep()->CSLShowProgress(++done, total)) return false;
  }
  return true;
}

}  // namespace listings
