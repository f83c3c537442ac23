// General report helpers (period tables, display forms, warning prefixes, conversions).
#include "host/util/Xorbfuncoes_u.h"

#include <cmath>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"

namespace Xorbfuncoes_u {

namespace {

TDateTime LastDayOf(int year, int month) { return EncodeDate(year, month, DaysInMonth(year, month)); }

// Months per block for the kinds that split the calendar year into equal blocks; 0 otherwise.
int MonthsPerBlock(int kind) {
  switch (kind) {
    case tpMensal:
      return 1;
    case tpBimestral:
      return 2;
    case tpTrimestral:
      return 3;
    case tpSemestral:
      return 6;
    case tpAnual:
      return 12;
    default:
      return 0;
  }
}

// The test relies on the kinds being consecutive values from tpDecendial to tpAnual. It has to
// come before SubPeriodStart and SubPeriodEnd, where an unknown kind would give a block of 0 and a
// division by zero.
bool KnownKind(int kind) { return kind >= tpDecendial && kind <= tpAnual; }

// First and last day of the sub-period of a known kind that contains d (whole days).
TDateTime SubPeriodStart(TDateTime d, int kind) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  if (kind == tpDecendial) return EncodeDate(y, m, day <= 10 ? 1 : (day <= 20 ? 11 : 21));
  if (kind == tpQuinzenal) return EncodeDate(y, m, day <= 15 ? 1 : 16);
  int block = MonthsPerBlock(kind);
  // Integer division finds the block: August in quarters gives (7 / 3) * 3 + 1 = 7, so 1 July.
  return EncodeDate(y, ((m - 1) / block) * block + 1, 1);
}

TDateTime SubPeriodEnd(TDateTime d, int kind) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  if (kind == tpDecendial)
    return day <= 10 ? EncodeDate(y, m, 10) : (day <= 20 ? EncodeDate(y, m, 20) : LastDayOf(y, m));
  if (kind == tpQuinzenal) return day <= 15 ? EncodeDate(y, m, 15) : LastDayOf(y, m);
  int block = MonthsPerBlock(kind);
  // The last month of the same block: August in quarters gives (7 / 3 + 1) * 3 = 9, so 30
  // September.
  return LastDayOf(y, ((m - 1) / block + 1) * block);
}

String DigitsOf(const String& s) {
  String out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// Applies a mask of '9' placeholders to exactly as many digits.
String ApplyMask(const String& digits, const char* mask) {
  String out;
  size_t k = 0;
  // Nothing checks k against the length, so callers must supply at least as many digits as the
  // mask has nines.
  for (const char* p = mask; *p; ++p) out += (*p == '9') ? digits[k++] : *p;
  return out;
}

size_t MaskDigits(const char* mask) {
  size_t n = 0;
  for (const char* p = mask; *p; ++p) n += (*p == '9');
  return n;
}

String Code4(TField* f) { return f ? FormatFloat("0000", f->AsInteger()) : String("0000"); }

// The first name that exists as a field decides, even when its text is empty; later names are not
// tried then.
String TextOf(TnClientDataSet* ds, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (TField* f = ds->FindField(n)) return Trim(f->AsString());
  return "";
}

}  // namespace

// Cuts the range into consecutive sub-periods, one row each. The ends are clipped to the range:
// monthly from 05/01 to 10/02 gives 05/01 to 31/01 and 01/02 to 10/02. An unknown kind gives a
// single row for the whole range, and a reversed range gives none. The data set is allocated here
// and the caller must delete it.
TnClientDataSet* GerarDataPeriodo(TDateTime start, TDateTime end, int kind) {
  auto* ds = new TnClientDataSet(nullptr);
  ds->FieldDefs().Add("Seq", ftInteger);
  ds->FieldDefs().Add("DataInicial", ftDate);
  ds->FieldDefs().Add("DataFinal", ftDate);
  ds->CreateDataSet();
  ds->SetLogChanges(false);
  TField* fSeq = ds->FieldByName("Seq");
  TField* fIni = ds->FieldByName("DataInicial");
  TField* fFim = ds->FieldByName("DataFinal");
  TDateTime first = DateOf(start), last = DateOf(end);
  int seq = 0;
  for (TDateTime p = first; p <= last;) {
    TDateTime pEnd = KnownKind(kind) ? SubPeriodEnd(p, kind) : last;
    if (pEnd > last) pEnd = last;
    ds->Append();
    fSeq->SetAsInteger(++seq);
    fIni->SetAsDateTime(p);
    fFim->SetAsDateTime(pEnd);
    ds->Post();
    // Starting the day after the last end leaves neither gaps nor overlaps, and also ends the loop
    // once pEnd has reached the last day.
    p = IncDay(pEnd, 1);
  }
  ds->First();
  return ds;
}

bool ValidarDataPeriodo(TDateTime start, TDateTime end, int kind) {
  TDateTime a = DateOf(start), b = DateOf(end);
  if (a > b) return false;
  if (!KnownKind(kind)) return true;
  // The range must begin on the first day of a sub-period and end on the last day of one, not
  // necessarily the same one: for quarters, 01/01 to 30/06 passes and 01/02 to 30/06 does not.
  return SubPeriodStart(a, kind) == a && SubPeriodEnd(b, kind) == b;
}

TDateTime PegarDataPeriodoInicial(TDateTime date, int periodType) {
  // An unknown kind is treated as monthly, as in PegarDataPeriodoFinal, so the two stay a matching
  // pair.
  return SubPeriodStart(DateOf(date), KnownKind(periodType) ? periodType : tpMensal);
}

TDateTime PegarDataPeriodoFinal(TDateTime start, TDateTime endOfStartMonth, int periodType) {
  TDateTime day = SubPeriodEnd(DateOf(start), KnownKind(periodType) ? periodType : tpMensal);
  // Only the time of day is taken from endOfStartMonth; its date plays no part. If it carries
  // 23:59:59, the result is the sub-period's last day at 23:59:59.
  return TDateTime(day.Value + Frac(endOfStartMonth.Value));
}

int MonthsBetween(TDateTime a, TDateTime b) {
  if (DateOf(b) < DateOf(a)) return 0;
  // Counts the calendar months touched, both ends included: 15/01 to 01/03 gives 3, and two days
  // of one month give 1. The days within the month do not matter.
  return (YearOf(b) - YearOf(a)) * 12 + (MonthOf(b) - MonthOf(a)) + 1;
}

String FormatarInscrFederal(int kind, const String& text, int /*company*/, bool flag) {
  // The company plays no part in the format; this overload only drops it.
  return FormatarInscrFederal(kind, text, flag);
}

String FormatarInscrFederal(int kind, const String& text, bool /*flag*/) {
  static const char* const masks[] = {"999.999.999-99", "99.999.999/9999-99", "99.999.99999/99"};
  String trimmed = Trim(text);
  // The kind is also the index into masks, so the order of that array must follow the values from
  // tiCPF to tiCEI.
  if (kind < tiCPF || kind > tiCEI || trimmed.empty()) return trimmed;
  String digits = DigitsOf(trimmed);
  size_t n = MaskDigits(masks[kind]);
  // A text without digits, or with more than the mask holds, is returned as it came apart from
  // trimming. Past this point the padding below cannot underflow.
  if (digits.empty() || digits.size() > n) return trimmed;
  // Numbers kept as integers lose their leading zeros.
  digits.insert(0, n - digits.size(), '0');
  // With the first mask, "12345" is padded to "00000012345" and gives "000.000.123-45".
  return ApplyMask(digits, masks[kind]);
}

String FormatarInscricaoEstadual(const String& text) {
  String trimmed = Trim(text);
  // Only a text made wholly of digits is masked; one that already has punctuation or letters comes
  // back trimmed. The length alone then picks the mask, and no zeros are added.
  if (trimmed.empty() || DigitsOf(trimmed).size() != trimmed.size()) return trimmed;
  switch (trimmed.size()) {
    case 9:
      return ApplyMask(trimmed, "999.999.999");  // SC and others
    case 10:
      return ApplyMask(trimmed, "999/9999999");  // RS
    case 12:
      return ApplyMask(trimmed, "999.999.999.999");  // SP
    case 13:
      return ApplyMask(trimmed, "999.999.999/9999");  // MG
    default:
      return trimmed;
  }
}

String FmtNumero(const String& numberText, int width) {
  String t = Trim(numberText);
  int len = Length(t);
  // A text already as wide or wider is returned whole, never cut: "7" at width 4 gives "0007", and
  // "12345" stays as it is.
  if (len >= width) return t;
  return String(static_cast<size_t>(width - len), '0') + t;
}

String CriarTextoItemEmpresa(TnClientDataSet* ds, bool withEstab) {
  if (!ds) return "";
  String s = "Empresa: " + Code4(ds->FindField("CodigoEmpresa")) + " " + TextOf(ds, {"NomeEmpresa"});
  if (withEstab)
    s += " - Estab.: " + Code4(ds->FindField("CodigoEstab")) + " " + TextOf(ds, {"ApelidoEstab", "NomeEstab"});
  return s;
}

String CriarTextoItemEstab(TnClientDataSet* ds, bool withEmpresa) {
  if (!ds) return "";
  String estab = "Estab.: " + Code4(ds->FindField("CodigoEstab")) + " " + TextOf(ds, {"ApelidoEstab", "NomeEstab"});
  if (!withEmpresa) return estab;
  // False keeps the establishment out of the company text, since it is appended here.
  return CriarTextoItemEmpresa(ds, false) + " - " + estab;
}

double VarToFloatDef(const Variant& v, double def) {
  if (v.IsNull() || v.IsEmpty() || v.IsArray()) return def;
  try {
    double d = v.AsFloat();
    // Infinity and NaN also give the default, so a caller gets a finite number whenever its
    // default is one.
    return std::isfinite(d) ? d : def;
  } catch (const Exception&) {
    return def;
  }
}

int VarToIntDef(const Variant& v, int def) {
  if (v.IsNull() || v.IsEmpty() || v.IsArray()) return def;
  try {
    // Floating values are checked against the 32-bit range before conversion, because an
    // out-of-range double has no defined integer value. Other types go straight to AsInteger, and
    // a conversion that raises gives the default.
    if (v.VarType() == TVarType::varDouble || v.VarType() == TVarType::varCurrency) {
      double d = v.AsFloat();
      if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) return def;
    }
    return v.AsInteger();
  } catch (const Exception&) {
    return def;
  }
}

void LimparCDS(TnClientDataSet* ds) {
  if (ds) ds->EmptyDataSet();
}

void EmptyDataSetCDS(TnClientDataSet* ds) { LimparCDS(ds); }

void DestruirDM(const String& className, const String& instanceName) { Nutilform::DestruirDM(className, instanceName); }

int QtdNiveis(const String& code) {
  if (Trim(code).empty()) return 0;
  int n = 1;
  // Each dot adds a level: "1" is 1 and "1.2.3" is 3. Blank text is level 0.
  for (char c : code) n += (c == '.');
  return n;
}

// Takes the latest quotation on or before the date that RetornaDataValidaCotacao gives for the
// currency's quotation type. A currency that is missing or has no type uses type 0. With no
// quotation the result is 0, so a caller that divides by it must test first.
double PegarValorMoeda(int currency, TDateTime date) {
  std::unique_ptr<TnClientDataSet> moeda(
      Nutildb::ExecutarSQL("select TIPOCOTACAO from MOEDA where CODIGOMOEDA = :pCodigoMoeda", Variant(currency)));
  moeda->First();
  const int tipo = moeda->IsEmpty() ? 0 : VarToIntDef(moeda->Fields(0)->AsVariant(), 0);
  std::unique_ptr<TnClientDataSet> cotacao(Nutildb::ExecutarSQL(
      "select VALORCOTACAO from COTACAO where CODIGOMOEDA = :pCodigoMoeda and DATACOTACAO <= :pData order by "
      "DATACOTACAO desc",
      VarArrayOf({currency, Nutil::RetornaDataValidaCotacao(tipo, date)})));
  cotacao->First();
  return cotacao->IsEmpty() ? 0 : cotacao->Fields(0)->AsFloat();
}

namespace {
const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
}  // namespace

// A month outside 1 to 12 gives an empty name, and MesAbreviado then gives an empty text too.
String NomeMes(int month) { return month >= 1 && month <= 12 ? String(kMeses[month - 1]) : String(); }

// The first three letters of the name: "Mar" from "Março" keeps its letters whole (no accent among them).
String MesAbreviado(int month) { return NomeMes(month).substr(0, 3); }

// Month and year are joined without a separator, so a date in March 2026 gives "Mar2026".
String MesAbreviadoAno(TDateTime date) { return MesAbreviado(MonthOf(date)) + IntToStr(YearOf(date)); }

}  // namespace Xorbfuncoes_u
