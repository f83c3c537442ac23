// What the listings of the fiscal database share: the walk over the establishments of the main data set (the
// standard header, one query per establishment on a cursor made once and refreshed, a page end after an
// establishment that printed lines, progress), the description filter, the separator before a group heading and
// the texts of group lines. The listings, conference and CIAP reports derive from TListing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

namespace listings {

// Text that must occur in a description, case ignored. A text that is empty once trimmed filters nothing.
class DescriptionFilter {
 public:
  DescriptionFilter() = default;
  explicit DescriptionFilter(const String& text) : FText(text) {}
  bool Active() const;
  // In memory: the description holds the text as given, blanks included.
  bool Matches(const String& description) const;
  // In SQL: " and upper(<column>) like upper(:<param>) escape '!'" and a line break, "" when inactive. The value
  // bound to the parameter is Pattern(): the trimmed text matches literally, its "%" and "_" included.
  String Condition(const String& column, const String& param = "pDescricao") const;
  String Pattern() const;

 private:
  String FText;
};

// The filters of the CFOP listings after their base text, in this order: the fiscal operations of
// "pCodigoOperacaoFis" on operationColumn, the CFOPs of "pCodigoCFOP" on cfopColumn, the description on
// descriptionColumn. A malformed list raises the host's error naming the column.
String CfopFilters(const TnrwBaseDll& report, const String& operationColumn, const String& cfopColumn,
                   const DescriptionFilter& description, const String& descriptionColumn);
// The values of an establishment query: company and establishment, and the description pattern when it filters.
Variant EstablishmentValues(int company, int estab, const DescriptionFilter& description);

// Runs the query into a new cursor the first time (with its index) and re-runs it on the same cursor afterwards,
// so that the index and the positions taken from it stay valid. True when the cursor was made now.
bool OpenOrRefresh(std::unique_ptr<TnClientDataSet>& cursor, const String& sql, const Variant& values,
                   const String& index = "");

// "5102  Venda..." : a code, two blanks and its description.
String CodeAndDescription(const String& code, const String& description);
// "0001  NOME - APELIDO": the group line of an establishment.
String GroupLine(int code, const String& name, const String& nick);
// "Empresa: 0001 NOME - text": what a signature block could not print, told about the company.
String CompanyWarning(int company, const String& name, const String& text);
// Adds CompanyWarning as a warning of the run when the signature block's text is not empty.
void WarnSignatures(TnrwReport* rep, int company, const String& name, const String& text);
// The company's signature block into the rules and names sections (Nrwutilapp::ImprimeAssinaturas, the partner
// option "pAssinSocio" read again strictly), what it missed as a warning. estab: whose accountant in charge signs
// when accountantCode is empty.
void PrintSignatures(TnrwBaseDll& report, int rules, int names, int company, const String& name, bool accountant,
                     TDateTime date, const String& accountantCode, int estab = 0);
// "JANEIRO" to "DEZEMBRO"; "" for any other number.
String MonthName(int month);
// Sets the layout values "R1" to "R<count>" to empty texts.
void ClearValues(TnrwBaseDll& report, int count);

class TListing : public TnrwBaseDll {
 public:
  explicit TListing(TnrwReport* rep);
  ~TListing() override;

 protected:
  // The standard header of the run: five False flags, the header sections, the title section (-1 none), 1, 1,
  // "pCodigoEstab" trimmed, an empty text and lastFlag, printed below every page header until the walk ends.
  void CreateHeader(const std::vector<int>& sections, bool lastFlag = false, int titleSection = -1);
  // For each row of the main data set: FCodigoEmpresa and FCodigoEstab, the header for that establishment,
  // printEstab (true when it printed lines: a page end follows unless the print is continuous), progress. Stops
  // when the user asks: false then. Whichever way it ends, the header, the handlers and what ReleaseRun frees are
  // gone.
  bool ForEachEstablishment(const std::function<bool()>& printEstab);
  // The same walk over a main data set of one row per company (FCodigoEmpresa, its header, printCompany, progress),
  // with no page end between companies.
  bool ForEachCompany(const std::function<void()>& printCompany);
  // Held for a run: whichever way it ends, the header, what ReleaseRun frees and the handlers are gone.
  struct EndOfRun {
    TListing& l;
    ~EndOfRun();
  };
  // The separator before a group heading: never before the first of an establishment, and only while it fits.
  void PrintSeparator(int section, bool firstGroup);
  bool Continuous() const;
  // Frees what the report made for the run (its cursors).
  virtual void ReleaseRun() {}
  virtual void DoAfterSection(TObject* Sender, int Section);

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  int FCodigoEmpresa = 0;
  int FCodigoEstab = 0;
};

}  // namespace listings
