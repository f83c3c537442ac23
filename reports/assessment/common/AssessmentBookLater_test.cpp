// The later books' family unit without a database: the profiles, the before-report handler every book gets,
// and the CFOP movement over totals given in memory (lines per code, complements, subtotals, wraps).
#include "reports/assessment/common/AssessmentBookLater.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/report/Report.h"
#include "host/report/Sink.h"

using namespace assessment;

namespace {

// A page grid with the later books' sections and the labels the movement writes.
const char* const kLayout = R"({
 "name": "LaterBookProbe", "page": {"portrait": {"lines": 66, "columns": 136}},
 "sections": [{"number": 1, "height": 2}, {"number": 8, "height": 1}, {"number": 9, "height": 1},
              {"number": 10, "height": 1}, {"number": 11, "height": 1}, {"number": 12, "height": 1},
              {"number": 13, "height": 1}, {"number": 14, "height": 1}, {"number": 21, "height": 1}],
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
  {"name": "pOutras", "section": 9, "col": 120, "width": 14},
  {"name": "pTexto", "section": 11, "col": 0, "width": 93},
  {"name": "etiTexto", "section": 13, "col": 0, "width": 136, "value": "pTexto"}]})";

// One row of the CFOP totals: origin, code, accounting value, tax base, account.
struct Linha {
  // The cases rely on "A" rows ending in "Total Geral Entradas" and "B" rows in "Total Geral
  // Saídas".
  const char* Origem;
  // Text, not a number: it may carry a complement after the four digits (5102001) or start with a
  // letter (X123).
  const char* Codigo;
  double Contabil, Base;
  // No case sets another account, so a difference between expected lines comes from the codes
  // alone.
  const char* Conta = "1.1";
};

// The code is the bare four-digit integer, so 5102001 in the movement has to find its description
// under 5102.
struct Cfop {
  int Codigo;
  const char* Descricao;
};

// A later book that prints only its movement, over the totals it is given.
class MovimentoProbe : public TAssessmentBookLater {
 public:
  // Both tables are filled here, before any print. The DF profile keeps LinhaPelosQuatroDigitos
  // off, which is what lets 5102001 and 5102002 stay two lines.
  MovimentoProbe(TnrwReport* rep, const std::vector<Linha>& linhas, const std::vector<Cfop>& cfops)
      : TAssessmentBookLater(rep, Perfil("DF")) {
    FTotais = std::make_unique<TnClientDataSetMem>();
    for (const char* c : {"ORIGEM", "CodigoCFOP", "ContaCtbLivro"}) FTotais->FieldDefs().Add(c, ftString, 20);
    for (const char* c : {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto"})
      FTotais->FieldDefs().Add(c, ftFloat);
    FTotais->CreateDataSet();
    for (const Linha& l : linhas) {
      FTotais->Append();
      FTotais->FieldByName("ORIGEM")->SetAsString(l.Origem);
      FTotais->FieldByName("CodigoCFOP")->SetAsString(l.Codigo);
      FTotais->FieldByName("ContaCtbLivro")->SetAsString(l.Conta);
      FTotais->FieldByName("ValorContabil")->SetAsFloat(l.Contabil);
      FTotais->FieldByName("BaseImposto")->SetAsFloat(l.Base);
      // With these three at zero, only the accounting value and the base decide whether a total is
      // above zero and gets printed.
      for (const char* c : {"ValorImposto", "IsentasImposto", "OutrasImposto"}) FTotais->FieldByName(c)->SetAsFloat(0);
      FTotais->Post();
    }
    // The walk joins neighbouring rows and closes a group when the first digit changes, so rows
    // must come sorted by side and code; as text, 5102 sorts just ahead of 5102001.
    FTotais->SetIndexFieldNames("ORIGEM;CODIGOCFOP");
    FCfops = std::make_unique<TnClientDataSetMem>();
    FCfops->FieldDefs().Add("CODIGOCFOP", ftInteger);
    FCfops->FieldDefs().Add("DESCRCFOP", ftString, 100);
    FCfops->CreateDataSet();
    for (const Cfop& c : cfops) {
      FCfops->Append();
      FCfops->FieldByName("CODIGOCFOP")->SetAsInteger(c.Codigo);
      FCfops->FieldByName("DESCRCFOP")->SetAsString(c.Descricao);
      FCfops->Post();
    }
    FCfops->SetIndexFieldNames("CODIGOCFOP");
  }
  // Replaces the whole run over establishments and periods, so no database module is made; what
  // the movement reads is put in place by hand before the two sides are listed.
  void ImprimirInterno() override {
    ++Passagens;
    FStrLista = std::make_unique<TStringList>();
    // This label is 36 columns wide in the layout, the width at which the last case expects
    // descriptions to wrap.
    FEtqDescrCFOP = Rep()->LabelByName("pDescrCFOP");
    // The base gets plain pointers; the probe keeps ownership of both tables.
    cdsDetalhe = FTotais.get();
    cdsCFOP = FCfops.get();
    // Entries go first, as in a real book. A side without rows adds no movement line or total, so
    // a case may fill just one side.
    ListarEntradas();
    ListarSaidas();
  }
  void ImprimirApuracao() override {}
  int Passagens = 0;

 private:
  std::unique_ptr<TnClientDataSet> FTotais, FCfops;
};

// The movement lines printed: code|description|accounting value (empty on a line that continues).
std::vector<String> Bandas(const RecorderSink& rec) {
  std::vector<String> out;
  // Section 9 is the DF profile's SecMovimentoLinha. Subtotals and grand totals print on it too,
  // while headings (8) and column titles (14) are left out.
  for (const RecordedEvent& s : rec.Sections())
    if (s.Number == 9)
      out.push_back(s.Value("pCodigoCFOP") + "|" + s.Value("pDescrCFOP") + "|" + s.Value("pValorContabil"));
  return out;
}

}  // namespace

TEST(LaterBooks, EveryStateHasItsProfile) {
  for (const char* uf : {"DF", "BA", "TO", "MT", "MA", "ES", "SP", "PB", "RN", "CE", "PE", "GO", "AP", "PA"})
    EXPECT_EQ(String(Perfil(uf).Estado), uf);
  // Same address, not just equal content: a book holds its profile by reference, so the lookup
  // must return one lasting record whatever the case of the state's letters.
  EXPECT_EQ(&Perfil("df"), &Perfil("DF"));
  // An unlisted state raises instead of falling back on the DF defaults.
  EXPECT_THROW(Perfil("RS"), Exception);
  // These three check that a record really overrides its defaults: ST pages on, a wrap limit of 95
  // and the other date message.
  EXPECT_FALSE(Perfil("PB").SubstituicaoTributaria);
  EXPECT_EQ(Perfil("BA").LimiteQuebraST, 60);
  EXPECT_EQ(String(Perfil("GO").MensagemDatas), "A data inicial deve ser menor que a data final!");
}

// TO, SP, RN, PE, GO and PA never installed the handler: a print with terms ran once and recorded nothing.
// Every book of the family gets it, and drops it when it is freed.
TEST(LaterBooks, EveryBookPrintsItsTermsOverTwoPasses) {
  for (const char* uf : {"TO", "SP", "RN", "PE", "GO", "PA", "DF"}) {
    TnrwReport rep;
    rep.SetLayout(ReportLayout::Parse(kLayout, "probe"));
    RecorderSink rec;
    rep.SetSink(&rec);
    // Asking for the terms is what makes the print take two passes.
    rep.GetParams()->SetValues("pImprimirTermos", "1");
    {
      // The inner block ends the book's life before the report's, so the handler can be checked
      // after the book is gone.
      struct Probe : TAssessmentBookLater {
        explicit Probe(TnrwReport* r, const char* estado) : TAssessmentBookLater(r, Perfil(estado)) {}
        void ImprimirInterno() override { ++Passagens; }
        void ImprimirApuracao() override {}
        int Passagens = 0;
      } book(&rep, uf);
      // Checked before printing: the constructor alone must have installed the handler.
      EXPECT_TRUE(rep.OnBeforeReport.Assigned()) << uf;
      EXPECT_EQ(rep.OnBeforeReport.Object(), &book) << uf;
      rep.PrintReport(book);
      // ImprimirInterno runs once per pass, so 2 proves that the counting pass and the drawing
      // pass both took place.
      EXPECT_EQ(book.Passagens, 2) << uf;
    }
    // The report outlives the book here; a handler left behind would point at a destroyed object.
    EXPECT_FALSE(rep.OnBeforeReport.Assigned()) << uf;
  }
}

// Lines per code as the provider gives them (one row per code and day), the groups' subtotals, the grand
// totals, descriptions looked up by the first four characters and wrapped past 36 characters.
TEST(LaterBooks, MovementLinesAndTotals) {
  // 5999 and X123 are absent on purpose, for the unknown-code case. Lengths are in characters: the
  // 36-character text would be 38 bytes in UTF-8, so counting bytes would wrap it wrongly.
  const std::vector<Cfop> cfops = {{5102, "Venda de mercadoria"},
                                   {6102, "Venda para outro estado"},
                                   {1102, "Compra para comercialização com descrição longa"},  // 47
                                   {1202, "Devolução de venda de mercadoria fim"},             // 36
                                   {1411, "Devolução de venda de mercadoria fim."}};           // 37
  struct Caso {
    const char* Nome;
    // In the first case 5102001 cut to four characters equals the line's 5102, so the rows join:
    // 100 + 50 + 25 = 175. In the second, 5102002 does not cut to 5102001, so a new line starts.
    std::vector<Linha> Linhas;
    // Expected lines in print order. In the third case group 6 sums to -150 - 150 = -300 and the
    // whole side to -50 - 50 = -100, so neither total prints. X123 belongs to no group: the state
    // subtotal stays at 10 and the grand total reaches 15.
    std::vector<String> Bandas;
  } casos[] = {
      {"a code followed by the same code with a complement: one line, the longer code",
       {{"B", "5102", 100, 100}, {"B", "5102001", 50, 50}, {"B", "5102001", 25, 25}},
       {"5102001|Venda de mercadoria|175,00", "***|Total No Estado|175,00", "***|Total Geral Saídas|175,00"}},
      {"two codes with complements of the same four digits: two lines",
       {{"B", "5102001", 10, 10}, {"B", "5102002", 20, 20}},
       {"5102001|Venda de mercadoria|10,00", "5102002|Venda de mercadoria|20,00", "***|Total No Estado|30,00",
        "***|Total Geral Saídas|30,00"}},
      {"a group summing to zero or less prints no subtotal; nor does the grand total",
       {{"B", "5102", 100, 100}, {"B", "6102", -150, -150}},
       {"5102|Venda de mercadoria|100,00", "***|Total No Estado|100,00", "6102|Venda para outro estado|-150,00"}},
      {"a code starting with a letter counts in the grand total only; an unknown code has no description",
       {{"B", "5999", 10, 0}, {"B", "X123", 5, 0}},
       {"5999||10,00", "***|Total No Estado|10,00", "X123||5,00", "***|Total Geral Saídas|15,00"}},
      {"a description over 36 characters wraps, the amounts on its last line; 36 do not",
       {{"A", "1102", 1, 1}, {"A", "1202", 2, 2}, {"A", "1411", 3, 3}},
       {"1102|Compra para comercialização com|", "|descrição longa|1,00",
        "1202|Devolução de venda de mercadoria fim|2,00", "1411|Devolução de venda de mercadoria|", "|fim.|3,00",
        "***|Total No Estado|6,00", "***|Total Geral Entradas|6,00"}},
  };
  for (const Caso& c : casos) {
    TnrwReport rep;
    rep.SetLayout(ReportLayout::Parse(kLayout, "probe"));
    RecorderSink rec;
    rep.SetSink(&rec);
    // Declared after the report and the sink, so it is destroyed first, while the report it is
    // attached to still exists.
    MovimentoProbe book(&rep, c.Linhas, cfops);
    rep.PrintReport(book);
    // Compares the whole list, so a missing, extra or misplaced line fails as well as a wrong
    // amount.
    EXPECT_EQ(Bandas(rec), c.Bandas) << c.Nome;
  }
}
