// The entries register in the P1 layout as the host runs it, on fixture databases built here (SQLite, and
// PostgreSQL when FISREP_TEST_PG is set): ICMS and IPI value lines side by side, totals by value code, the ST
// lines of the ST operations, the emitter list, the column headers, the page without movement, the summary by
// state of every period and the numbering warnings of a two-pass print.
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "host/data/Nutil.h"
#include "reports/registers/common/testing/RegisterFixture.h"

namespace {

using booktest::Money;
using booktest::Values;
using Line = regtest::Linha;

struct Doc {
  int64_t Chave;
  int Pessoa, Numero;
  TDateTime Data;
  std::vector<Line> Lines;
};

// The recorder, and where on its page each of the book's page headers was drawn.
struct HeaderSink : RecorderSink {
  std::vector<int> HeaderY;
  void Section(const PrintedSection& s) override {
    if (s.Number == 1 && s.Owner == "EntryBookModelP1") HeaderY.push_back(s.Y);
    RecorderSink::Section(s);
  }
};

struct BookRun : booktest::PluginRun<HeaderSink> {
  BookRun() : PluginRun("EntryBookModelP1") {}

  // The book's own sections of the drawing pass.
  std::vector<RecordedEvent> Book() const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : rec.Sections(rec.LastPass()))
      if (s.Owner == "EntryBookModelP1") out.push_back(s);
    return out;
  }
};

// A value line as printed: ICMS code, base and tax, IPI code, base and tax, CFOP.
struct Printed {
  String Cod, Base, Imposto, CodIPI, BaseIPI, ImpostoIPI, Cfop;
};
Printed Read(const RecordedEvent& s) {
  const String x = s.Number == 9 ? "" : "_10";
  return {s.Value("pSemImposto" + x),    s.Value("pBaseCalculo" + x),    s.Value("pValorImposto" + x),
          s.Value("pSemImpostoIPI" + x), s.Value("pBaseCalculoIPI" + x), s.Value("pValorImpostoIPI" + x),
          s.Value("pCodigoCFOP" + x)};
}

class EntryBookModelP1Test : public regtest::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    AddEmpresa();
    AddEstab(1, "SP", EncodeDate(2020, 1, 1), "LOJA 1", "LOJA1", "12345678000195");
    for (int p = 1; p <= 4; ++p) AddPessoa(p, "FORNECEDOR " + IntToStr(p), p % 2 ? "SP" : "MG");
  }

  void AddDocs(const std::vector<Doc>& docs) {
    db->Conn().StartTransaction();
    for (const Doc& d : docs) {
      double vc = 0;
      for (const Line& l : d.Lines)
        if (l.Tipo == 1) vc += l.Vc;
      AddNota({.Chave = d.Chave,
               .Pessoa = d.Pessoa,
               .Uf = d.Pessoa % 2 ? "SP" : "MG",
               .Data = d.Data,
               .Numero = d.Numero,
               .ValorContabil = vc,
               .Hist = ""},
              d.Lines);
    }
    db->Conn().CommitAll();
  }

  std::unique_ptr<BookRun> Print(const Values& values, int pageLines = 66, const String& layoutFile = "") {
    auto r = std::make_unique<BookRun>();
    booktest::Imprimir(*r, values, layoutFile, pageLines);
    return r;
  }

  static Values Range(const String& ini, const String& fim, Values extra = {}) {
    return booktest::Periodo(ini, fim, std::move(extra));
  }

  int64_t nextKey = 1000;
};

// Documents of several ICMS and IPI lines print both sides on the same lines; the merged ST rows of an ST
// operation print as one "ST" line; a document of another operation stays out; the period totals by code
// equal the fixture's sums.
TEST_P(EntryBookModelP1Test, IcmsAndIpiSideBySideWithTotalsByCode) {
  const TDateTime d = EncodeDate(2026, 1, 5);
  AddDocs({
      // ICMS taxed and other; IPI taxed: two lines, the IPI beside the first.
      {1, 1, 101, d, {{1102, 1, 18, 1100, 1000, 180, 0, 100, {}}, {1102, 10, 10, 0, 1000, 100, 0, 0, {}}}},
      // ICMS exempt only: one line, the IPI side filled with code 3 and zeros.
      {2, 2, 102, d, {{1102, 1, 0, 500, 0, 0, 500, 0, {}}}},
      // One ICMS line, three IPI lines (two rates and an exempt amount).
      {3,
       3,
       103,
       d,
       {{2102, 1, 12, 2000, 2000, 240, 0, 0, {}},
        {2102, 10, 5, 0, 800, 40, 0, 0, {}},
        {2102, 10, 10, 0, 1200, 120, 0, 0, {}},
        {2102, 10, 0, 0, 0, 0, 300, 0, {}}}},
      // Two ST rows of operation 11404, merged into one line.
      {4,
       4,
       104,
       d,
       {{1403, 1, 18, 700, 700, 126, 0, 0, {}},
        {1403, 13, 18, 0, 300, 54, 0, 0, 11404},
        {1403, 13, 12, 0, 100, 12, 0, 0, 11404}}},
      // Another operation: not in the book.
      {5, 1, 105, d, {{1102, 1, 18, 900, 900, 162, 0, 0, 12345}}},
  });
  auto r = Print(Range("01/01/2026", "31/01/2026"));
  std::map<int, std::vector<Printed>> docs;
  int current = 0;
  std::vector<std::vector<String>> totals;  // [code, base, tax, ipi code, ipi base, ipi tax] of "Total do Período"
  bool periodo = false;
  for (const RecordedEvent& s : r->Book()) {
    if (s.Number == 9) current = StrToInt(s.Value("pNumeroNF"));
    if ((s.Number == 9 || s.Number == 10) && current && (!Read(s).Cod.empty() || !Read(s).CodIPI.empty()))
      docs[current].push_back(Read(s));
    if (s.Number == 20) {
      if (!s.Value("EtiTituloTotal").empty()) periodo = s.Value("EtiTituloTotal") == "Total do Período";
      if (periodo)
        totals.push_back({s.Value("pTotalSemImposto"), s.Value("pTotalBsICMS"), s.Value("pTotalVlrICMS"),
                          s.Value("pTotalSemImpostoIPI"), s.Value("pTotalBsIPI"), s.Value("pTotalVlrIPI")});
      current = 0;
    }
  }
  EXPECT_FALSE(docs.count(105));
  ASSERT_EQ(docs[101].size(), 2u);
  EXPECT_EQ(docs[101][0].Cod, "1");
  EXPECT_EQ(docs[101][0].Base, "1.000,00");
  EXPECT_EQ(docs[101][0].Imposto, "180,00");
  EXPECT_EQ(docs[101][0].Cfop, "1102");
  EXPECT_EQ(docs[101][0].CodIPI, "1");
  EXPECT_EQ(docs[101][0].ImpostoIPI, "100,00");
  EXPECT_EQ(docs[101][1].Cod, "3");
  EXPECT_EQ(docs[101][1].Base, "100,00");
  EXPECT_EQ(docs[101][1].CodIPI, "");
  ASSERT_EQ(docs[102].size(), 1u);
  EXPECT_EQ(docs[102][0].Cod, "2");
  EXPECT_EQ(docs[102][0].Imposto, "");
  EXPECT_EQ(docs[102][0].CodIPI, "3");
  EXPECT_EQ(docs[102][0].BaseIPI, "0,00");
  ASSERT_EQ(docs[103].size(), 3u);
  EXPECT_EQ(docs[103][0].Cod, "1");
  // The IPI lines in order of rate: the exempt amount (no rate) first.
  EXPECT_EQ(docs[103][0].CodIPI, "2");
  EXPECT_EQ(docs[103][0].BaseIPI, "300,00");
  EXPECT_EQ(docs[103][1].Cod, "");
  EXPECT_EQ(docs[103][1].CodIPI, "1");
  EXPECT_EQ(docs[103][1].BaseIPI, "800,00");
  EXPECT_EQ(docs[103][2].BaseIPI, "1.200,00");
  EXPECT_EQ(docs[103][2].ImpostoIPI, "120,00");
  ASSERT_EQ(docs[104].size(), 2u);
  EXPECT_EQ(docs[104][1].Cod, "ST");
  EXPECT_EQ(docs[104][1].Base, "400,00");
  EXPECT_EQ(docs[104][1].Imposto, "66,00");

  // Code 1: ICMS 1000+2000+700 base, 180+240+126 tax; IPI 1000+800+1200 base, 100+40+120 tax.
  // Code 2: ICMS 500, IPI 300. Code 3: ICMS 100. ST: 400 / 66.
  const std::vector<std::vector<String>> expected = {
      {"1", Money(3700), Money(546), "1", Money(3000), Money(260)},
      {"2", Money(500), "", "2", Money(300), ""},
      {"3", Money(100), "", "", "", ""},
      {"ST", Money(400), Money(66), "", "", ""},
  };
  EXPECT_EQ(totals, expected);
}

// A month of documents on short pages: every document on one page, and the page totals add up to the period's.
TEST_P(EntryBookModelP1Test, DocumentsKeepTogetherAndPageTotalsAddUpToThePeriod) {
  std::vector<Doc> docs;
  double base = 0;
  for (int i = 0; i < 40; ++i) {
    const double v = 100 + 10 * i;
    base += v;
    Doc doc{nextKey++, 1 + i % 4, 500 + i, EncodeDate(2026, 1, 1 + i % 28), {{1102, 1, 18, v, v, 0, 0, 0, {}}}};
    if (i % 3 == 0) doc.Lines.push_back({1102, 10, 10, 0, v, v / 10, 0, 0, {}});
    if (i % 4 == 0) doc.Lines.push_back({1102, 1, 0, 0, 0, 0, 0, 50, {}});
    docs.push_back(doc);
  }
  AddDocs(docs);
  auto r = Print(Range("01/01/2026", "31/01/2026"), 30);
  std::map<int, int> pageOf;
  int current = 0, pageTotals = 0;
  double pageSum = 0;
  String periodTotal;
  bool periodo = false;
  for (const RecordedEvent& s : r->Book()) {
    if (s.Number == 9) {
      current = StrToInt(s.Value("pNumeroNF"));
      pageOf[current] = s.Page;
    } else if (s.Number == 10 && current) {
      EXPECT_EQ(s.Page, pageOf[current]) << "document " << current << " split across pages";
    } else if (s.Number == 20) {
      current = 0;
      if (!s.Value("EtiTituloTotal").empty()) {
        periodo = s.Value("EtiTituloTotal") == "Total do Período";
        pageTotals += !periodo;
      }
      if (s.Value("pTotalSemImposto") != "1") continue;
      if (periodo)
        periodTotal = s.Value("pTotalBsICMS");
      else
        pageSum += StrToFloat(StringReplace(s.Value("pTotalBsICMS"), ".", "", rfReplaceAll));
    }
  }
  EXPECT_EQ(pageOf.size(), 40u);
  EXPECT_GE(pageTotals, 3);
  EXPECT_EQ(periodTotal, Money(base));
  EXPECT_NEAR(pageSum, base, 0.001);
}

// Layout model 2 moves every page header down to the text adjustment (144 layout units); the other text model
// leaves it under the top margin.
TEST_P(EntryBookModelP1Test, Model2PageHeadersStartAtTheTextAdjustment) {
  std::vector<Doc> docs;
  for (int i = 0; i < 12; ++i)
    docs.push_back({nextKey++, 1, 700 + i, EncodeDate(2026, 1, 2 + i), {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}});
  AddDocs(docs);
  for (const auto& [modelo, y] : {std::pair<String, int>{"2", 144}, {"0", 16}}) {
    auto r = Print(Range("01/01/2026", "31/01/2026", {{"ReportFor", modelo}}), 30);
    ASSERT_GE(r->rec.HeaderY.size(), 2u) << "model " << modelo;
    for (int headerY : r->rec.HeaderY) EXPECT_EQ(headerY, y) << "model " << modelo;
  }
}

// Two months, movement in January only: February prints the P1 page without movement; the emitter list closes
// the book with the emitters of ICMS lines; each kind of page carries its own column header.
TEST_P(EntryBookModelP1Test, EmitterListHeadersAndPeriodWithoutMovement) {
  const TDateTime d = EncodeDate(2026, 1, 10);
  AddDocs({{1, 1, 11, d, {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}},
           {2, 3, 12, d, {{1102, 1, 18, 200, 200, 36, 0, 0, {}}}},
           {3, 1, 13, d, {{1102, 1, 18, 300, 300, 54, 0, 0, {}}}},
           {4, 2, 14, d, {{1102, 10, 10, 0, 300, 30, 0, 0, {}}}}});  // IPI only: not in the LCE
  auto r = Print(Range("01/01/2026", "28/02/2026", {{"pListarEmitentes", "1"}, {"pTotaisEstado", "1"}}));
  const auto book = r->Book();
  std::vector<String> lce, semMov;
  std::map<int, std::vector<int>> afterHeader;  // header index -> the section printed right after it
  for (size_t i = 0; i < book.size(); ++i) {
    if (book[i].Number == 21) lce.push_back(book[i].Value("pCodigo"));
    if (book[i].Number == 16) semMov.push_back(Trim(book[i].Value("EtiSemMovimento")));
    if (book[i].Number == 1) afterHeader[int(i)].push_back(i + 1 < book.size() ? book[i + 1].Number : 0);
  }
  EXPECT_EQ(lce, (std::vector<String>{"1", "3"}));
  ASSERT_EQ(semMov.size(), 34u);
  EXPECT_EQ(semMov[15], "P E R Í O D O    S E M    M O V I M E N T O");
  EXPECT_EQ(book.back().Number, 17);
  // Movement pages: column header 8; summary pages: 11; emitter list: none (18 is its own title).
  std::vector<int> next;
  for (auto& [i, v] : afterHeader) next.push_back(v[0]);
  EXPECT_EQ(next, (std::vector<int>{8, 11, 8, 18}));
}

// The summary by state prints in every period that has state totals, with the value code taken from its own
// amounts.
TEST_P(EntryBookModelP1Test, StateSummaryInEveryPeriod) {
  AddDocs({{1, 1, 21, EncodeDate(2026, 1, 5), {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}},
           {2, 2, 22, EncodeDate(2026, 2, 5), {{2102, 1, 0, 400, 0, 0, 400, 0, {}}}},
           {3, 1, 23, EncodeDate(2026, 3, 5), {{1102, 1, 0, 100, 0, 0, 0, 100, {}}}}});
  auto r = Print(Range("01/01/2026", "31/03/2026", {{"pTotaisEstado", "1"}}));
  std::vector<std::pair<String, String>> lines;
  for (const RecordedEvent& s : r->Book())
    if (s.Number == 12 && !Trim(s.Value("pCod")).empty()) lines.push_back({s.Value("pCod"), s.Value("pCodigo_12")});
  EXPECT_EQ(lines, (std::vector<std::pair<String, String>>{{"SP", "1"}, {"MG", "2"}, {"SP", "3"}}));
}

// The subtotal captions of the summary by CFOP and the column titles print whole in every model.
TEST_P(EntryBookModelP1Test, SummaryCaptionsAndColumnTitlesPrintWhole) {
  AddDocs({{1, 1, 41, EncodeDate(2026, 1, 5), {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}},
           {2, 2, 42, EncodeDate(2026, 1, 6), {{2102, 1, 12, 400, 400, 48, 0, 0, {}}}}});
  for (const auto& [model, layout] : {std::pair{"0", ""}, {"2", ""}, {"1", "EntryBookModelP1Grafico.json"}}) {
    SCOPED_TRACE(String("ReportFor ") + model);
    auto r = Print(Range("01/01/2026", "31/01/2026", {{"pTotaisNatureza", "1"}, {"ReportFor", model}}), 66, layout);
    std::set<String> descricoes, titulos;
    for (const RecordedEvent& s : r->Book()) {
      if (s.Number == 12) descricoes.insert(s.Value("pDescricao_12"));
      if (s.Number == 8) titulos.insert(s.Value("etiCol_vc"));
      if (s.Number == 11) titulos.insert(s.Value("etiRes_47"));
    }
    EXPECT_EQ(descricoes.count("*** Subtotal no Estado"), 1u);
    EXPECT_EQ(descricoes.count("*** Subtotal nos Outros Estados"), 1u);
    EXPECT_EQ(titulos, std::set<String>{"Valor Contábil"});
    for (const CutLabel& c : r->rec.Cuts()) ADD_FAILURE() << c.Name << ": " << c.Text;
  }
}

// With terms the book prints twice, without them once; either way the warnings of a missing numbering set-up
// are listed once.
TEST_P(EntryBookModelP1Test, NumberingWarningsOncePerPrint) {
  AddDocs({{1, 1, 31, EncodeDate(2026, 1, 5), {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}}});
  for (const String termos : {"0", "1"}) {
    auto r = Print(Range("01/01/2026", "31/01/2026", {{"pImprimirTermos", termos}}));
    EXPECT_EQ(r->rec.LastPass(), termos == "1" ? 2 : 1);
    int avisos = 0;
    for (const auto& m : r->rep.Messages())
      if (Pos("Não foi encontrada a implantação da numeração", m.Text) > 0) ++avisos;
    EXPECT_EQ(avisos, 1) << "terms " << termos;
  }
}

// IPI assessed per product: the IPI lines come from the product movement, the lines left over from a CFOP print
// alone before the next CFOP's line, and the retained ST of the document prints under it.
TEST_P(EntryBookModelP1Test, ProductIpiLinesAndRetainedSt) {
  Exec("insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) values (1, 1, :d, 1, 1)",
       {EncodeDate(2020, 1, 1)});
  for (int cfop : {1102, 2102})
    Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 1, :c, 'X', 1)",
         {cfop});
  const TDateTime d = EncodeDate(2026, 1, 5);
  AddDocs({{7,
            1,
            71,
            d,
            {{1102, 1, 18, 1000, 1000, 180, 0, 0, {}},
             {1102, 10, 10, 0, 1000, 100, 0, 0, {}},
             {2102, 1, 12, 500, 500, 60, 0, 0, {}},
             {2102, 10, 10, 0, 500, 50, 0, 0, {}}}}});
  auto item = [&](int seq, int cfop, double aliq, double bIpi, double ipi, double ise, double out, double bSt,
                  double st) {
    Exec(
        "insert into LCTOFISENTPRODUTO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, "
        "CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, "
        "ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, "
        "OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values (1, 7, :s, 1, :d, 1, :c, 1, 1, 1, 0, 0, 0, 0, 0, :a, "
        "0, 0, 10, :bi, :vi, :is, :ou, :bs, :st)",
        {seq, d, cfop, aliq, bIpi, ipi, ise, out, bSt, st});
  };
  item(1, 1102, 18, 1000, 100, 50, 30, 200, 36);
  item(2, 2102, 12, 500, 50, 0, 0, 0, 0);
  auto r = Print(Range("01/01/2026", "31/01/2026"));
  std::vector<Printed> lines;
  std::vector<String> detalhes;
  for (const RecordedEvent& s : r->Book()) {
    if (s.Number != 9 && s.Number != 10) continue;
    const Printed p = Read(s);
    if (!p.Cod.empty() || !p.CodIPI.empty()) lines.push_back(p);
    if (s.Number == 10 && !s.Value("etiDetalheCurto").empty()) detalhes.push_back(s.Value("etiDetalheCurto"));
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Cod + "|" + lines[0].CodIPI + "|" + lines[0].ImpostoIPI, "1|1|100,00");
  EXPECT_EQ(lines[1].Cod + "|" + lines[1].CodIPI + "|" + lines[1].BaseIPI, "|2|50,00");
  EXPECT_EQ(lines[2].Cod + "|" + lines[2].CodIPI + "|" + lines[2].BaseIPI, "|3|30,00");
  EXPECT_EQ(lines[3].Cod + "|" + lines[3].Cfop + "|" + lines[3].CodIPI + "|" + lines[3].BaseIPI, "1|2102|1|500,00");
  EXPECT_EQ(detalhes, (std::vector<String>{"BC. ST. Ret: 200,00  ICMS ST. Ret: 36,00"}));
}

// IPI per product, a CFOP whose ICMS row makes no line: its product IPI lines are not passed over but print on
// lines of their own and reach the totals.
TEST_P(EntryBookModelP1Test, ProductIpiLinesOfACfopWithoutIcmsLineAllPrint) {
  Exec("insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) values (1, 1, :d, 1, 1)",
       {EncodeDate(2020, 1, 1)});
  for (int cfop : {1102, 2102})
    Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 1, :c, 'X', 1)",
         {cfop});
  const TDateTime d = EncodeDate(2026, 1, 5);
  AddDocs({{8,
            1,
            81,
            d,
            {{1102, 1, 0, 1000, 0, 0, 0, 0, {}},
             {1102, 10, 10, 0, 1000, 100, 0, 0, {}},
             {2102, 1, 12, 500, 500, 60, 0, 0, {}},
             {2102, 10, 10, 0, 500, 50, 0, 0, {}}}}});
  int seq = 0;
  for (auto [cfop, aliq, b, v, ise, out] : std::vector<std::tuple<int, double, double, double, double, double>>{
           {1102, 0, 1000, 100, 40, 20}, {2102, 12, 500, 50, 0, 0}})
    Exec(
        "insert into LCTOFISENTPRODUTO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, "
        "CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, "
        "ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, "
        "OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values (1, 8, :s, 1, :d, 1, :c, 1, 1, 1, 0, 0, 0, 0, 0, :a, "
        "0, 0, 10, :bi, :vi, :is, :ou, 0, 0)",
        {++seq, d, cfop, aliq, b, v, ise, out});
  auto r = Print(Range("01/01/2026", "31/01/2026"));
  std::vector<String> ipi;
  std::map<String, String> totalIPI;
  bool periodo = false;
  for (const RecordedEvent& s : r->Book()) {
    if (s.Number == 9 || s.Number == 10) {
      const Printed p = Read(s);
      if (!p.CodIPI.empty()) ipi.push_back(p.CodIPI + "|" + p.BaseIPI);
    } else if (s.Number == 20) {
      if (!s.Value("EtiTituloTotal").empty()) periodo = s.Value("EtiTituloTotal") == "Total do Período";
      if (periodo && !s.Value("pTotalSemImpostoIPI").empty())
        totalIPI[s.Value("pTotalSemImpostoIPI")] = s.Value("pTotalBsIPI");
    }
  }
  EXPECT_EQ(ipi, (std::vector<String>{"1|1.000,00", "2|40,00", "3|20,00", "1|500,00"}));
  EXPECT_EQ(totalIPI, (std::map<String, String>{{"1", "1.500,00"}, {"2", "40,00"}, {"3", "20,00"}}));
}

// A GO establishment: a period without entries still lists its other ICMS operations (39801 only), with the
// total, under the GO column header.
TEST_P(EntryBookModelP1Test, GoOtherOperationsWithTotal) {
  Exec("update ESTAB set SIGLAESTADO = 'GO'");
  int seq = 0;
  for (auto [op, valor] : std::vector<std::pair<int, double>>{{39801, 120.5}, {39801, 79.5}, {39802, 1000}})
    Exec(
        "insert into OUTRAOPERACAOICMSGO (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, DATALCTOFIS, SEQ, "
        "OBSERVOUTRAOPERACAOFIS, VALOROUTRAOPERACAOFIS) values (1, 1, :o, :d, :s, 'Crédito outorgado', :v)",
        {op, EncodeDate(2026, 1, 20), ++seq, valor});
  auto r = Print(Range("01/01/2026", "31/01/2026"));
  std::vector<String> valores;
  bool titulo = false;
  for (const RecordedEvent& s : r->Book()) {
    titulo = titulo || s.Number == 23;
    if (s.Number == 24) valores.push_back(s.Value("pData") + "|" + s.Value("pValor"));
  }
  EXPECT_TRUE(titulo);
  std::sort(valores.begin(), valores.end());
  EXPECT_EQ(valores, (std::vector<String>{"20/01/2026|120,50", "20/01/2026|79,50", "Total |200,00"}));
}

// With the complementary listing asked for, the lines of other operations print after the period totals, by
// operation, with their total.
TEST_P(EntryBookModelP1Test, OperationsSummaryListsOtherOperations) {
  const TDateTime d = EncodeDate(2026, 1, 5);
  AddDocs({{1, 1, 41, d, {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}},
           {2, 2, 42, d, {{1102, 1, 18, 900, 900, 162, 0, 0, 12345}}},
           {3, 3, 43, d, {{1102, 1, 18, 100, 100, 18, 0, 0, 12345}}}});
  auto r = Print(Range("01/01/2026", "31/01/2026", {{"pImprimirComplementar", "1"}}));
  std::vector<String> numeros, totais;
  for (const RecordedEvent& s : r->Book()) {
    if (s.Number == 9) numeros.push_back(s.Value("pNumeroNF"));
    if (s.Number == 10 && Pos("*** Total", s.Value("etiDetalheCurto")) == 1)
      totais.push_back(s.Value("etiDetalheCurto") + "|" + s.Value("pBaseCalculo_10") + "|" +
                       s.Value("pValorImposto_10"));
  }
  EXPECT_EQ(numeros, (std::vector<String>{"000000041", "000000042", "000000043"}));
  EXPECT_EQ(totais, (std::vector<String>{"*** Total Operação 12345|1.000,00|180,00"}));
}

// RS annexes: a credit of annex XIV and two debits of annex XV, with the state and annex totals.
TEST_P(EntryBookModelP1Test, RsAnnexesWithStateAndAnnexTotals) {
  const TDateTime d = EncodeDate(2026, 1, 5);
  AddDocs(
      {{1, 1, 51, d, {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}}, {2, 2, 52, d, {{1102, 1, 18, 200, 200, 36, 0, 0, {}}}}});
  int seq = 0;
  for (auto [chave, anexo, valor] : std::vector<std::tuple<int, int, double>>{{1, 14, 7}, {1, 15, 3}, {2, 15, 4}})
    Exec(
        "insert into LCTOFISENTANEXORS (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, TIPOANEXO, DATALCTOFIS, "
        "DATALCTOCREDDEB, VALORDEBITOCREDITO) values (1, :k, :s, 1, :a, :d, :d2, :v)",
        {chave, ++seq, anexo, d, d, valor});
  auto r = Print(Range("01/01/2026", "31/01/2026", {{"pImprimirComplementar", "1"}}));
  std::vector<String> textos;
  for (const RecordedEvent& s : r->Book())
    if (s.Number == 10 && Pos("***", s.Value("etiDetalheCurto")) == 1)
      textos.push_back(s.Value("etiDetalheCurto") + "|" + s.Value("pBaseCalculo_10") + "|" +
                       s.Value("pValorImposto_10"));
  EXPECT_EQ(textos, (std::vector<String>{"***Total Estado SP|100,00|7,00", "***Total Anexo XIV|100,00|7,00",
                                         "***Total Estado MG|200,00|4,00", "***Total Estado SP|100,00|3,00",
                                         "***Total Anexo XV|300,00|7,00"}));
}

// The graphic layout: the emitter list framed by section 26 around its title (17), a line per emitter (18);
// the totals close with section 25.
TEST_P(EntryBookModelP1Test, GraphicLayoutEmitterListAndClosings) {
  const TDateTime d = EncodeDate(2026, 1, 10);
  AddDocs(
      {{1, 1, 11, d, {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}}, {2, 3, 12, d, {{1102, 1, 18, 200, 200, 36, 0, 0, {}}}}});
  auto r = Print(Range("01/01/2026", "31/01/2026", {{"pListarEmitentes", "1"}, {"ReportFor", "1"}}), 66,
                 "EntryBookModelP1Grafico.json");
  std::vector<int> fim;
  for (const RecordedEvent& s : r->Book())
    if (s.Number >= 17) fim.push_back(s.Number);
  EXPECT_EQ(fim, (std::vector<int>{20, 25, 20, 25, 26, 17, 26, 18, 18, 26}));
}

// Fronts and backs numbered apart: a period ending on a front gets the reserved back page, "E M     B R A N C O";
// a composite run leaves the title to the outer book and sets "pRelatorioComposto" back to "0"; both orders
// print the documents alike.
TEST_P(EntryBookModelP1Test, ReservedPageCompositeRunAndOrder) {
  Exec(
      "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
      "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, 1, '1', 0, 500, 'Folha', 1, "
      "1)");
  const TDateTime d = EncodeDate(2026, 1, 10);
  AddDocs(
      {{1, 3, 61, d, {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}}, {2, 1, 62, d, {{1102, 1, 18, 200, 200, 36, 0, 0, {}}}}});
  auto r = Print(Range("01/01/2026", "28/02/2026"));
  std::vector<String> textos;
  for (const RecordedEvent& s : r->Book())
    if (s.Number == 16 && Pos("*", s.Value("EtiSemMovimento")) == 0) textos.push_back(Trim(s.Value("EtiSemMovimento")));
  // January's page and February's page without movement are fronts: each gets its back.
  EXPECT_EQ(textos, (std::vector<String>{"E M     B R A N C O", "P E R Í O D O    S E M    M O V I M E N T O",
                                         "E M     B R A N C O"}));

  std::vector<String> ordens[2];
  for (int ordem : {1, 2}) {
    auto o = Print(Range("01/01/2026", "31/01/2026", {{"pOrdenar", IntToStr(ordem)}, {"pRelatorioComposto", "1"}}));
    for (const RecordedEvent& s : o->Book()) {
      if (s.Number == 9) ordens[ordem - 1].push_back(s.Value("pNumeroNF"));
      if (s.Number == 1) {
        EXPECT_EQ(s.Value("EtqTitulo"), "");
      }
    }
    EXPECT_EQ(o->rep.GetParams()->Param("pRelatorioComposto")->GetAsString(), "0");
  }
  EXPECT_EQ(ordens[0], (std::vector<String>{"000000062", "000000061"}));
  EXPECT_EQ(ordens[0], ordens[1]);
}

// With the emitter data asked for, a one-line document prints its value line, the emitter's name and his
// registration, then its not-credited IPI lines.
TEST_P(EntryBookModelP1Test, EmitterDataAndNotCreditedIpi) {
  const TDateTime d = EncodeDate(2026, 1, 10);
  AddDocs({{1, 2, 71, d, {{1102, 1, 18, 100, 100, 18, 0, 0, {}}}}});
  Exec(
      "insert into LCTOFISENTCFOPDET (CODIGOEMPRESA, CHAVELCTOFISENT, TIPOIMPOSTO, CODIGOCFOP, ALIQIMPOSTO, "
      "CODIGOESTAB, DATALCTOFIS, OUTRAS) values (1, 1, 1, 1102, 18, 1, :d, 12.5)",
      {d});
  auto r = Print(Range("01/01/2026", "31/01/2026", {{"pImprimirDadosPessoa", "1"}}));
  std::vector<String> linhas;
  bool doc = false;
  for (const RecordedEvent& s : r->Book()) {
    if (s.Number == 9) doc = true;
    if (s.Number == 10 && doc) linhas.push_back(s.Value("etiDetalheCurto"));
    if (s.Number == 20) break;
  }
  EXPECT_EQ(linhas, (std::vector<String>{"FORNECEDOR 2", "11111111000102  111111112 MG", "IPI não Creditado: 12,50"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, EntryBookModelP1Test, ::testing::Values("sqlite", "pg"), fixture::BackendName);

}  // namespace
