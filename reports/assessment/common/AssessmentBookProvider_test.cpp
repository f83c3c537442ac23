// The module-fed movement of the later books without a database: one line per row, codes as given, the rows of a
// skipped type, the groups' subtotals (a group closed past a skipped row, a group that comes back), a code the CFOP
// table lacks, and the styles of the lines in each book's kind of line.
#include "reports/assessment/common/AssessmentBookProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/report/Report.h"
#include "host/report/Sink.h"

using namespace assessment;

namespace {

// Runs TAssessmentBookProvider over datasets built in memory and compares the section 9 lines it
// prints with expected strings. Imprimir joins the pieces: it gives the report this layout and a
// BandRecorder as sink, then prints a MovimentoProbe, whose ImprimirInterno fills the book's
// cursors by hand before listing. The label names here, the column names in kLivro and the fields
// made by Movimento have to agree, because they are matched by text. The recorder reduces each
// line to four labels, so the tests can compare plain lists of strings.
const char* const kLayout = R"({
 "name": "ProviderProbe", "page": {"portrait": {"lines": 66, "columns": 136}},
 "sections": [{"number": 1, "height": 1}, {"number": 8, "height": 1}, {"number": 9, "height": 1},
              {"number": 10, "height": 1}, {"number": 14, "height": 1}, {"number": 21, "height": 1}],
 "labels": [
  {"name": "etiDuasPassagens", "section": 1, "col": 0, "width": 1, "caption": "", "visible": false},
  {"name": "pTipoMovimento", "section": 8, "col": 0, "width": 40},
  {"name": "pCodigoCFOP", "section": 9, "col": 0, "width": 9},
  {"name": "pDescrCFOP", "section": 9, "col": 10, "width": 36},
  {"name": "pContaCtb", "section": 9, "col": 47, "width": 12},
  {"name": "pValorContabil", "section": 9, "col": 60, "width": 14},
  {"name": "pBaseCalculo", "section": 9, "col": 75, "width": 14},
  {"name": "pValorImposto", "section": 9, "col": 90, "width": 14},
  {"name": "pIsentas", "section": 9, "col": 105, "width": 14},
  {"name": "pOutras", "section": 9, "col": 120, "width": 14}]})";

// One movement row of the module: its type, code and accounting value.
struct Linha {
  // kLivro skips types 1 and 4; the cases use 0 for a row that has to print.
  int Tipo;
  // Kept as text so that dots reach the book: "5.102.001" must print as written.
  const char* Codigo;
  double Contabil;
};

// Types 1 and 4 are the skipped ones. Entries and exits read their tax from the same IMPOSTO
// column, so one dataset shape serves both sides.
const LivroProvedor kLivro = {.Modulo = "",
                              .Colunas = {.TipoRegistro = "TIPO",
                                          .Pulados = {1, 4},
                                          .Codigo = "CODIGO",
                                          .Contabil = "CONTABIL",
                                          .Base = "BASE",
                                          .ImpostoEntradas = "IMPOSTO",
                                          .ImpostoSaidas = "IMPOSTO",
                                          .Isentas = "ISENTAS",
                                          .Outras = "OUTRAS"},
                              .MovimentoEntradas = "Entradas",
                              .MovimentoSaidas = "Saídas",
                              .CabecalhoDasSaidas = CabecalhoSaidas::Sempre,
                              .Cabecalho = {}};

// An empty list still gives a created dataset with all its columns, so the side without movement
// has the same fields as the other. The column names are those kLivro maps.
std::unique_ptr<TnClientDataSet> Movimento(const std::vector<Linha>& linhas) {
  auto ds = std::make_unique<TnClientDataSetMem>();
  ds->FieldDefs().Add("TIPO", ftInteger);
  ds->FieldDefs().Add("CODIGO", ftString, 10);
  for (const char* c : {"CONTABIL", "BASE", "IMPOSTO", "ISENTAS", "OUTRAS"}) ds->FieldDefs().Add(c, ftFloat);
  ds->CreateDataSet();
  for (const Linha& l : linhas) {
    ds->Append();
    ds->FieldByName("TIPO")->SetAsInteger(l.Tipo);
    ds->FieldByName("CODIGO")->SetAsString(l.Codigo);
    ds->FieldByName("CONTABIL")->SetAsFloat(l.Contabil);
    // Only the accounting value varies between rows; the other four amounts are zero and the
    // recorder does not read them.
    for (const char* c : {"BASE", "IMPOSTO", "ISENTAS", "OUTRAS"}) ds->FieldByName(c)->SetAsFloat(0);
    ds->Post();
  }
  return ds;
}

// A module-fed book of the state given that prints only its exits, over the rows given.
class MovimentoProbe : public TAssessmentBookProvider {
 public:
  MovimentoProbe(TnrwReport* rep, const char* estado, const std::vector<Linha>& saidas)
      : TAssessmentBookProvider(rep, Perfil(estado), kLivro),
        FSemEntradas(Movimento({})),
        FComSaidas(Movimento(saidas)) {}
  // Sets up by hand what the listing reads: the description label, the CFOP table and the two
  // cursors. The label lookup needs the layout, which Imprimir sets before printing.
  void ImprimirInterno() override {
    FStrLista = std::make_unique<TStringList>();
    FEtqDescrCFOP = Rep()->LabelByName("pDescrCFOP");
    auto cfops = std::make_unique<TnClientDataSetMem>();
    cfops->FieldDefs().Add("CODIGOCFOP", ftInteger);
    cfops->FieldDefs().Add("DESCRCFOP", ftString, 100);
    cfops->FieldDefs().Add("ContaCtbLivro", ftString, 20);
    cfops->CreateDataSet();
    // Codes are integers here, so a complement is stored as bare digits: the row "5.102.001" has
    // to find 5102001. 5949 is left out on purpose for the case of a code without a table entry.
    for (const auto& [codigo, descricao, conta] : {std::tuple{5102, "Venda", "3.1"},
                                                   {5405, "Venda ST", "3.2"},
                                                   {6102, "Venda interestadual", "3.3"},
                                                   {5102001, "Venda filial", "3.4"}}) {
      cfops->Append();
      cfops->FieldByName("CODIGOCFOP")->SetAsInteger(codigo);
      cfops->FieldByName("DESCRCFOP")->SetAsString(descricao);
      cfops->FieldByName("ContaCtbLivro")->SetAsString(conta);
      cfops->Post();
    }
    // Left on the last code, where a search that finds nothing would leave it.
    cfops->SetIndexFieldNames("CODIGOCFOP");
    // In code order the last row is 5102001, so a failed search for 5949 that went unnoticed would
    // print "Venda filial" and 3.4 instead of two blanks.
    cfops->Last();
    curCFOP = std::move(cfops);
    // The book gets plain pointers; the probe's unique_ptr members keep ownership of both
    // datasets.
    FEntradas = FSemEntradas.get();
    FSaidas = FComSaidas.get();
    FImpMovimento = 2;
    // The entries are empty and add no section 9 line, which is why the expected lists begin with
    // the exits.
    ListarEntradas();
    ListarSaidas();
  }
  void ImprimirApuracao() override {}

 private:
  std::unique_ptr<TnClientDataSet> FSemEntradas, FComSaidas;
};

// The lines and totals: code|description|account|accounting value, "*" after a bold description.
class BandRecorder : public RecorderSink {
 public:
  // Detail lines and totals both print in section 9, so this one filter catches both, in print
  // order. The outer loop runs over the names, which fixes the column order whatever the order of
  // the placed texts. An empty text still adds its separator: 5949 without description or account
  // becomes "5949|||10,00".
  void Section(const PrintedSection& s) override {
    RecorderSink::Section(s);
    if (s.Number != 9) return;
    String linha;
    for (const char* nome : {"pCodigoCFOP", "pDescrCFOP", "pContaCtb", "pValorContabil"})
      for (const PlacedText& t : s.Texts)
        if (t.Name == nome)
          linha += (linha.empty() ? "" : "|") + t.Text() + (t.Bold && t.Name == "pDescrCFOP" ? "*" : "");
    Bandas.push_back(linha);
  }
  std::vector<String> Bandas;
};

// Each call builds its own report, recorder and book, so no totals or cursor positions pass from
// one case to the next.
std::vector<String> Imprimir(const char* estado, const std::vector<Linha>& saidas) {
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Parse(kLayout, "probe"));
  BandRecorder rec;
  rep.SetSink(&rec);
  MovimentoProbe book(&rep, estado, saidas);
  rep.PrintReport(book);
  return rec.Bandas;
}

}  // namespace

// The first digit chooses the subtotal: 5 goes to "Total No Estado", 6 to "Total Outro Estado". In
// the skipped-type case only 100 and 30 count, giving 130; the 999 and the rows 5000 and 6000 stay
// out. When digit 5 returns after 6, its second subtotal is 20, not 120, while the grand total
// still adds 100 + 30 + 20 = 150.
TEST(ProviderBooks, OneLinePerMovementRow) {
  struct Caso {
    const char* Nome;
    std::vector<Linha> Saidas;
    std::vector<String> Bandas;
  } casos[] = {
      {"the same CFOP twice: two lines",
       {{0, "5102", 100}, {0, "5102", 50}},
       {"5102|Venda|3.1|100,00", "5102|Venda|3.1|50,00", "***|Total No Estado||150,00",
        "***|Total Geral Saídas||150,00"}},
      {"a code with a complement prints as given, found by its digits",
       {{0, "5102", 10}, {0, "5.102.001", 5}},
       {"5102|Venda|3.1|10,00", "5.102.001|Venda filial|3.4|5,00", "***|Total No Estado||15,00",
        "***|Total Geral Saídas||15,00"}},
      {"rows of a skipped type neither print nor count; after a group's last row they do not keep it open",
       {{0, "5102", 100}, {1, "5000", 100}, {4, "9999", 999}, {0, "6102", 30}, {1, "6000", 30}},
       {"5102|Venda|3.1|100,00", "***|Total No Estado||100,00", "6102|Venda interestadual|3.3|30,00",
        "***|Total Outro Estado||30,00", "***|Total Geral Saídas||130,00"}},
      {"a first digit that comes back after another totals only its new lines",
       {{0, "5102", 100}, {0, "6102", 30}, {0, "5405", 20}},
       {"5102|Venda|3.1|100,00", "***|Total No Estado||100,00", "6102|Venda interestadual|3.3|30,00",
        "***|Total Outro Estado||30,00", "5405|Venda ST|3.2|20,00", "***|Total No Estado||20,00",
        "***|Total Geral Saídas||150,00"}},
      {"a CFOP the table lacks: no description, no account",
       {{0, "5949", 10}},
       {"5949|||10,00", "***|Total No Estado||10,00", "***|Total Geral Saídas||10,00"}},
  };
  // PB's totals carry no bold mark here, so the expected strings have no "*"; RN or CE would add
  // one to each total.
  for (const Caso& c : casos) EXPECT_EQ(Imprimir("PB", c.Saidas), c.Bandas) << c.Nome;
}

// RN and CE set the totals bold in the text model too; SP never sets a style; PB only in the graphic model.
TEST(ProviderBooks, TotalsBoldByTheBooksLine) {
  // One row is enough for three lines: the detail, its group's subtotal and the grand total, each
  // 100,00.
  const std::vector<Linha> saidas = {{0, "5102", 100}};
  // The detail's "Venda" must stay without "*", so the bold may not spread from the totals to the
  // movement lines.
  for (const char* uf : {"RN", "CE"})
    EXPECT_EQ(Imprimir(uf, saidas), (std::vector<String>{"5102|Venda|3.1|100,00", "***|Total No Estado*||100,00",
                                                         "***|Total Geral Saídas*||100,00"}))
        << uf;
  // The probe chooses no print model itself, so for PB this covers only the case without bold.
  for (const char* uf : {"SP", "PB"})
    EXPECT_EQ(Imprimir(uf, saidas), (std::vector<String>{"5102|Venda|3.1|100,00", "***|Total No Estado||100,00",
                                                         "***|Total Geral Saídas||100,00"}))
        << uf;
}
