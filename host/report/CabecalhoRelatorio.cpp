// The standard company header, read from EMPRESA, ESTAB and MUNICIPIO.
#include "host/report/CabecalhoRelatorio.h"

#include <algorithm>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace {

// Drops stored punctuation, so FormatInscr can tell the kind of number by its digit count alone.
String Digits(const String& s) {
  String d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// CNPJ 00.000.000/0000-00, CPF 000.000.000-00; anything else as stored.
String FormatInscr(const String& s) {
  String d = Digits(s);
  // "11222333000144" becomes 11.222.333/0001-44.
  if (d.size() == 14)
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
  // "11122233344" becomes 111.222.333-44.
  if (d.size() == 11) return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
  return s;
}

// A column absent from the data set reads as empty text, just like a blank one, so callers test
// only for empty.
String Field(TnClientDataSet* ds, const char* name) {
  TField* f = ds->FindField(name);
  return f ? Trim(f->AsString()) : String();
}

}  // namespace

TnCabecalhoRelatorio::TnCabecalhoRelatorio(TnrwReport* rep, bool b1, bool, bool b3, bool, bool,
                                           const Variant& headerSections, int titleSection, int, int,
                                           const String& estabText, const String&, bool)
    : FRep(rep), FLogo(b1), FIndividual(b3), FTitleSection(titleSection), FEstabText(Trim(estabText)) {
  // Null or empty leaves the list without sections, and a single number is treated as a list of
  // one.
  std::vector<Variant> items;
  if (headerSections.IsArray())
    items = headerSections.Items();
  else if (!headerSections.IsNull() && !headerSections.IsEmpty())
    items.push_back(headerSections);
  // Each section once, in the order of first appearance: [9,9,8] prints 9 then 8.
  for (const Variant& v : items) {
    int n = v.AsInteger();
    if (std::find(FSections.begin(), FSections.end(), n) == FSections.end()) FSections.push_back(n);
  }
}

void TnCabecalhoRelatorio::Executar(int companyCode) {
  // Cleared before the queries, so that if one throws, the values of an earlier company are not
  // left behind.
  FValues.clear();
  std::unique_ptr<TnClientDataSet> emp(Nutildb::ExecutarSQL(
      "SELECT NOMEEMPRESA, INSCRFEDERAL FROM EMPRESA WHERE CODIGOEMPRESA = :CODIGOEMPRESA", Variant(companyCode)));
  String nome = emp->IsEmpty() ? String() : Field(emp.get(), "NOMEEMPRESA");
  String inscr = emp->IsEmpty() ? String() : FormatInscr(Field(emp.get(), "INSCRFEDERAL"));

  // The establishment shown: the row's in an individual print, the one code given, else the first one.
  int estab = 0;
  bool diversos = false;
  // Reads the data set's current row, so Executar has to run again after the row moves for the
  // header to follow it.
  if (FIndividual && FRep->DataSet() && FRep->DataSet()->FindField("CODIGOESTAB")) {
    estab = FRep->DataSet()->FindField("CODIGOESTAB")->AsInteger();
  } else if (!TryStrToInt(FEstabText, estab)) {
    // Text that is not a single integer, such as "1,3" or an empty one, lands here; the zero then
    // opens the query to every establishment of the company.
    diversos = true;
    estab = 0;
  }
  // Code 0 switches the establishment condition off, and the ordering makes the first row the
  // lowest code. The left join keeps an establishment whose municipality has no match. The
  // parameters are one value per name, company first, although :CODIGOESTAB is written twice.
  const String sql =
      "SELECT E.CODIGOESTAB, E.NOMEESTAB, E.INSCRFEDERAL, E.INSCRESTAD, E.ENDERECO, E.NUMEROENDERECO, "
      "E.COMPLEMENTO, E.BAIRRO, E.SIGLAESTADO, M.NOMEMUNIC FROM ESTAB E LEFT JOIN MUNICIPIO M ON "
      "M.SIGLAESTADO = E.SIGLAESTADO AND M.CODIGOMUNIC = E.CODIGOMUNIC WHERE E.CODIGOEMPRESA = :CODIGOEMPRESA "
      "AND (E.CODIGOESTAB = :CODIGOESTAB OR :CODIGOESTAB = 0) ORDER BY E.CODIGOESTAB";
  std::unique_ptr<TnClientDataSet> est(Nutildb::ExecutarSQL(sql, VarArrayOf({companyCode, estab})));
  String endereco, municipio, uf, inscrEst, cabEstab;
  if (!est->IsEmpty()) {
    endereco = Field(est.get(), "ENDERECO");
    // Each separator is added only with its part: "RUA A", "10", "SALA 2" and "CENTRO" give "RUA
    // A, 10 SALA 2 - CENTRO", and without a number the comma goes too.
    if (!Field(est.get(), "NUMEROENDERECO").empty()) endereco += ", " + Field(est.get(), "NUMEROENDERECO");
    if (!Field(est.get(), "COMPLEMENTO").empty()) endereco += " " + Field(est.get(), "COMPLEMENTO");
    if (!Field(est.get(), "BAIRRO").empty()) endereco += " - " + Field(est.get(), "BAIRRO");
    municipio = Field(est.get(), "NOMEMUNIC");
    uf = Field(est.get(), "SIGLAESTADO");
    inscrEst = Field(est.get(), "INSCRESTAD");
    // For "Diversos" the address and state registration still come from the first establishment,
    // while the federal registration stays the company's.
    if (!diversos) {
      cabEstab = Field(est.get(), "CODIGOESTAB") + " - " + Field(est.get(), "NOMEESTAB");
      if (!Field(est.get(), "INSCRFEDERAL").empty()) inscr = FormatInscr(Field(est.get(), "INSCRFEDERAL"));
    }
  }
  if (diversos) cabEstab = "Diversos";
  // The title is taken from the layout now, so the layout must be set before Executar.
  FValues = {{"CabNomeEmpresa", nome},  {"CabInscrFederal", inscr},         {"CabInscrEstadual", inscrEst},
             {"CabEndereco", endereco}, {"CabMunicipio", municipio},        {"CabUF", uf},
             {"CabEstab", cabEstab},    {"CabTitulo", FRep->Layout().Title}};
}

void TnCabecalhoRelatorio::ImpressaoCabecalho() {
  // The values go in before the sections that show them are printed; the title section comes last.
  for (const auto& [name, value] : FValues) FRep->RepParam(name, value);
  for (int n : FSections) FRep->RepPrintSection(n);
  if (FTitleSection >= 0) FRep->RepPrintSection(FTitleSection);
}
