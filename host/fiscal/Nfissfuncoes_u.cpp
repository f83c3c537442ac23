// Fiscal helpers shared by the books.
#include "host/fiscal/Nfissfuncoes_u.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissconsts.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace Nfissfuncoes_u {

namespace {

// Keeps the ASCII digits and drops everything else, so "5.102" gives "5102" and a text without
// digits gives "".
String DigitsOf(const String& s) {
  String out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// The empty text is ruled out explicitly, since its zero digits would otherwise equal its zero
// length.
bool AllDigits(const String& s) { return !s.empty() && DigitsOf(s).size() == s.size(); }

// Returns a reference to one function-local static, so the setter below assigns through it and
// later callers in the process see the new date.
TDateTime& CutOver() {
  static TDateTime d = EncodeDate(2017, 1, 1);
  return d;
}

// Takes ownership of the dataset that ExecutarSQL returns and frees it on leaving, also when
// IsEmpty throws.
bool HasRow(const String& sql, const Variant& values) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, values));
  return !ds->IsEmpty();
}

}  // namespace

String FormatarCFOP(const String& codeText) {
  String t = Trim(codeText);
  String d = DigitsOf(t);
  // Only the digit count decides, so a text that already has its dots, such as "5.102", comes out
  // unchanged.
  if (d.size() == 4) return d.substr(0, 1) + "." + d.substr(1);
  if (d.size() == 7) return d.substr(0, 1) + "." + d.substr(1, 3) + "." + d.substr(4);
  // Returns the trimmed text and not its digits, so separators in an unrecognised code survive.
  return t;
}

String FormatarCFOP(int code) { return FormatarCFOP(IntToStr(code)); }

void AjustarCFOPcom7para4(TnClientDataSet* ds) {
  if (!ds) return;
  TField* f = ds->FieldByName("CODIGOCFOP");
  // Edited rows would move under an index on the code: walk in natural order, then restore it.
  String index = ds->GetIndexFieldNames();
  ds->SetIndexFieldNames("");
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // A null code stays null and its row is not posted.
    if (f->IsNull()) continue;
    String code = Trim(f->AsString());
    String d = DigitsOf(code);
    // Codes of five or six digits are cut as well; those of up to four digits are left without an
    // edit.
    if (d.size() <= 4) continue;
    ds->Edit();
    // The value is written in the field's own type: "5102001" becomes the text "5102" or the
    // number 5102.
    if (f->DataType() == ftString)
      f->SetAsString(d.substr(0, 4));
    else
      f->SetAsInteger(StrToInt(d.substr(0, 4)));
    ds->Post();
  }
  // Restoring the index sorts the rows by the reduced codes, so First has to come after it to land
  // on the new first row.
  ds->SetIndexFieldNames(index);
  ds->First();
}

bool EhCFOPExportacao(const String& cfop) {
  String d = DigitsOf(Trim(cfop));
  return !d.empty() && d[0] == '7';
}

bool EhCFOPExportacao(int cfop) { return EhCFOPExportacao(IntToStr(cfop)); }

String MontarFiltroCFOP(const std::vector<String>& list, int highIndex, const String& column) {
  size_t n = list.size();
  // The cast precedes the + 1 so that a large highIndex cannot overflow int. With three codes,
  // highIndex 1 gives n = 2, while 9 leaves n at 3.
  if (highIndex >= 0 && static_cast<size_t>(highIndex) + 1 < n) n = static_cast<size_t>(highIndex) + 1;
  String codes;
  for (size_t i = 0; i < n; ++i) {
    String c = StringReplace(Trim(list[i]), ".", "", rfReplaceAll);
    // The codes go unquoted into the SQL text, so this check is what keeps other text out of the
    // condition. An empty entry is rejected too.
    if (!AllDigits(c)) throw EConvertError("CFOP inválido: '" + EchoText(list[i]) + "'");
    if (!codes.empty()) codes += ",";
    codes += c;
  }
  // "in ()" is not standard SQL, so an empty list becomes a condition that is valid and false for
  // every row.
  if (codes.empty()) return "1 = 0";
  return column + " in (" + codes + ")";
}

String MontarFiltroCFOP(const std::vector<String>& list, const String& column) {
  return MontarFiltroCFOP(list, -1, column);
}

bool TipoOperacaoAnexoXVI(const String& cfop, const String& modelo, int& tipo) {
  // "5102001" is reduced to "5102", but a dotted "5.102" gives "5.10", which fails the digit test.
  // On a false return tipo keeps the caller's value.
  const String inicio = Trim(cfop).substr(0, 4);
  int codigo = 0;
  if (inicio.empty() || inicio.find_first_not_of("0123456789") != String::npos || !TryStrToInt(inicio, codigo))
    return false;
  // Sets the fallback first; a list that holds the CFOP overrides it, even for model "29".
  tipo = Trim(modelo) == "29" ? 4 : 0;
  // The order of the pairs is the precedence, because the loop stops at the first list that holds
  // the code.
  const std::pair<const std::vector<int>*, int> listas[] = {
      {&Nfissconsts::LstCFOPTransporteSai(), 1}, {&Nfissconsts::LstCFOPEnergiaDistr(), 2},
      {&Nfissconsts::LstCFOPComunicacao(), 3},   {&Nfissconsts::LstCFOPMunicSai(), 5},
      {&Nfissconsts::LstCFOPEnergiaGeracao(), 6}};
  for (const auto& [lista, t] : listas)
    if (Nutil::InIntArray(codigo, *lista)) {
      tipo = t;
      break;
    }
  return true;
}

String MontarFiltroCFOP(const std::vector<int>& list, const String& column) {
  // Going through text reuses the digit check, so a negative code throws EConvertError.
  std::vector<String> texts;
  for (int c : list) texts.push_back(IntToStr(c));
  return MontarFiltroCFOP(texts, -1, column);
}

// Wraps the list in separators: "502, 501" becomes ";502;501;", which matches '%;501;%', while
// ";1501;" does not. The coalesce turns a null list into ";;", which matches no code.
String CondicaoCodigoNaLista(const String& listExpr, const String& codeExpr) {
  return "(';' || replace(replace(coalesce(" + listExpr + ", ''), ' ', ''), ',', ';') || ';' like '%;' || " + codeExpr +
         " || ';%')";
}

void ValidarCFOPRelatoriosFaturamento(TnrwReport* report, int kind, const String& companies, const String& estabs,
                                      TDateTime start, TDateTime end) {
  auto has = [](const char* code) { return CondicaoCodigoNaLista("C.OPERACAOFISFAT", String("'") + code + "'"); };
  // Any kind other than 0 takes the second branch. A list of blanks counts as empty, and a null
  // FORMAFATURAMENTO counts as not billing.
  const String condition =
      kind == 0
          ? "C.FORMAFATURAMENTO = 1 and replace(coalesce(C.OPERACAOFISFAT, ''), ' ', '') = ''"
          : "coalesce(C.FORMAFATURAMENTO, 0) <> 1 and (" + has("501") + " or " + has("502") + " or " + has("503") + ")";
  // An exists test yields each CFOP row once, however many document lines it has. Both sides use
  // the same two parameter names, bound once in the call below.
  auto used = [](const char* side) {
    return String(" exists (select 1 from LCTOFIS") + side + "CFOP L where L.CODIGOEMPRESA = C.CODIGOEMPRESA and " +
           "L.CODIGOESTAB = C.CODIGOESTAB and L.CODIGOCFOP = C.CODIGOCFOP and L.DATALCTOFIS between :pInicio and " +
           ":pFim)";
  };
  const String sql = "select C.CODIGOEMPRESA, C.CODIGOESTAB, C.CODIGOCFOP from CFOP C where " + condition +
                     Nutilinclusao::FilterInterval({"C.CODIGOEMPRESA"}, Trim(companies), {1}, true, 3) +
                     Nutilinclusao::FilterInterval({"C.CODIGOESTAB"}, Trim(estabs), {1}, true, 3) + " and (" +
                     used("SAI") + " or" + used("ENT") + ") order by C.CODIGOEMPRESA, C.CODIGOESTAB, C.CODIGOCFOP";
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, VarArrayOf({start, end})));
  const String what = kind == 0 ? " é de faturamento e não tem código de totalizador (501 a 505)."
                                : " não é de faturamento e tem código de totalizador de faturamento (501 a 503).";
  // Fields are read by position, so this loop depends on the column order of the select.
  for (ds->First(); !ds->Eof(); ds->Next())
    report->MsgMensagem(1, "Empresa: " + FormatFloat("0000", ds->Fields(0)->AsInteger()) +
                               " - Estab.: " + FormatFloat("0000", ds->Fields(1)->AsInteger()) + " - CFOP " +
                               FormatarCFOP(ds->Fields(2)->AsInteger()) + what);
}

TStringList* AgruparListasString(const TStringList* a, const TStringList* b, const String& ownState) {
  auto* out = new TStringList();
  // The first spelling met is kept, so on a duplicate the entry of a wins over that of b.
  for (const TStringList* src : {a, b}) {
    if (!src) continue;
    for (int i = 0; i < src->Count(); ++i) {
      const String& s = src->Strings(i);
      if (out->IndexOf(s) < 0) out->Add(s);
    }
  }
  out->Sort();
  int own = ownState.empty() ? -1 : out->IndexOf(ownState);
  // Index -1 (absent) and 0 (already first) need no move. The move must follow the sort, which
  // would otherwise undo it.
  if (own > 0) {
    String s = out->Strings(own);
    out->Delete(own);
    out->Insert(0, s);
  }
  return out;
}

// The time of day is dropped, and the cut-over day itself already counts as new.
bool EhPeriodoNovaApuracaoDIFALFCP(TDateTime periodStart) { return DateOf(periodStart) >= CutOver(); }
void SetDataNovaApuracaoDIFALFCP(TDateTime cutOver) { CutOver() = DateOf(cutOver); }
TDateTime GetDataNovaApuracaoDIFALFCP() { return CutOver(); }

bool ExisteApuracaoPeriodo(int company, int estab, int taxType, TDateTime date) {
  return HasRow(
      "select CODIGOEMPRESA from PERIODOAPURADOFIS where CODIGOEMPRESA = :pCodigoEmpresa and "
      "CODIGOESTAB = :pCodigoEstab and TIPOIMPOSTO = :pTipoImposto and DATAINICIAL <= :pData1 and "
      "DATAFINAL >= :pData2",
      VarArrayOf({company, estab, taxType, DateOf(date), DateOf(date)}));
}

// Two intervals overlap when each starts no later than the other ends, hence end is compared with
// DATAINICIAL and start with DATAFINAL. Shared boundary days count.
bool ExisteApuracaoPeriodo(int company, int estab, int taxType, TDateTime start, TDateTime end) {
  return HasRow(
      "select CODIGOEMPRESA from PERIODOAPURADOFIS where CODIGOEMPRESA = :pCodigoEmpresa and "
      "CODIGOESTAB = :pCodigoEstab and TIPOIMPOSTO = :pTipoImposto and DATAINICIAL <= :pDataFinal and "
      "DATAFINAL >= :pDataInicial",
      VarArrayOf({company, estab, taxType, DateOf(end), DateOf(start)}));
}

// Gives only the comma-separated codes, without column or brackets; an empty list gives "".
String MontarFiltroOperacao(const std::vector<int>& codes) {
  String s;
  for (int c : codes) {
    if (!s.empty()) s += ",";
    s += IntToStr(c);
  }
  return s;
}

String DescricaoTipoEstabelecimento(int tipo) {
  switch (tipo) {
    case 1:
      return "Único";
    case 2:
      return "Centralizado";
    case 3:
      return "Centralizador";
    default:
      return "";
  }
}

String NomeFieldMesAno(TDateTime date) { return Xorbfuncoes_u::MesAbreviadoAno(date); }

String NomeFieldTrimestreAno(TDateTime date) {
  // Integer division groups the months by three: March gives 2 / 3 + 1 = 1, October 9 / 3 + 1 = 4.
  return IntToStr((MonthOf(date) - 1) / 3 + 1) + "Tri" + IntToStr(YearOf(date));
}

String NomeFieldPeriodoIPI(TDateTime start, TDateTime end) {
  const int first = DayOf(start), last = DayOf(end);
  // Two parts can start on day 1, so the end day tells them apart. The parts starting on 11, 16 or
  // 21 are known by their start alone, and 1 to 31 falls through to no prefix.
  const char* prefix = first == 1 && last == 15   ? "1ª Qui. "
                       : first == 16              ? "2ª Qui. "
                       : first == 1 && last == 10 ? "1º Dec. "
                       : first == 11              ? "2º Dec. "
                       : first == 21              ? "3º Dec. "
                                                  : "";
  return prefix + NomeFieldMesAno(start);
}

String FormatarDuplicataParcela(const String& number, const String& instalment) { return number + "/" + instalment; }

String TnFisFuncoes::PegarChaveOrigemDup(const String& prefix, int64_t noteKey, const String& instalment,
                                         int paymentSeq, int estab, int party) {
  // Only "E" gives "DP"; every other prefix gives "DR". The key passes through a double, which is
  // exact for integers up to 2^53.
  String chave = String(prefix == "E" ? "DP" : "DR") + FormatFloat("0000000000", static_cast<double>(noteKey)) + "/" +
                 Trim(instalment) + "/" + IntToStr(paymentSeq) + "/" + IntToStr(estab);
  // Party 0 is still appended; only a negative one is left out.
  if (party >= 0) chave += "/" + IntToStr(party);
  return chave;
}

}  // namespace Nfissfuncoes_u
