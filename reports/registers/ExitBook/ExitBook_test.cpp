// The exits register as the host runs it, on fixture databases built here (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): document lines, page and period totals, cupom grouping, the IPI option and its
// deductions, the summaries, observations, numbering and terms on the plain and the simplified book.
#include <map>
#include <optional>

#include "host/data/Nutil.h"
#include "reports/registers/common/testing/RegisterFixture.h"

namespace {

using booktest::Drew;
using booktest::Plain;
using booktest::Values;

// One tax row of a document, given in the order CFOP, Tipo, rate, base, tax, exempt, other. The
// sums below read Tipo 1 as ICMS, 10 as IPI and 13 as ST. The constructor lets a test write a row
// as a bare brace list and leave out the operation.
struct Line {
  Line(int cfop, int tipo, double aliq, double base, double imposto, double isentas, double outras,
       std::optional<int> operacao = std::nullopt)
      : Cfop(cfop),
        Tipo(tipo),
        Aliq(aliq),
        Base(base),
        Imposto(imposto),
        Isentas(isentas),
        Outras(outras),
        Operacao(operacao) {}
  int Cfop, Tipo;
  double Aliq, Base, Imposto, Isentas, Outras;
  std::optional<int> Operacao;
};

// A document to book. Only number, date and rows are required; the defaults describe a valid NF-e
// from establishment 1 to a contribuinte in SP. Pessoa, Uf and Contribuinte are independent
// fields, so a test that changes the customer must also set the other two where they matter.
struct Doc {
  Doc(int numero, TDateTime data, std::vector<Line> lines) : Numero(numero), Data(data), Lines(std::move(lines)) {}
  int Numero;
  TDateTime Data;
  std::vector<Line> Lines;
  int Pessoa = 1;
  String Uf = "SP";
  String Contribuinte = "1";
  String Modelo = "55";
  String Especie = "NFE";
  String Serie = "1";
  bool Cancelada = false;
  String Hist;
  int Estab = 1;
};

// Reads a printed Brazilian amount: dots and blanks are dropped and the comma becomes the decimal
// point, so "1.020,50" gives 1020.5. A blank column counts as 0, which lets empty cells be summed.
// Other text makes std::stod throw and fails the test.
double Num(const String& s) {
  if (Trim(s).empty()) return 0;
  String t;
  for (char c : s)
    if (c != '.' && c != ' ') t += c == ',' ? '.' : c;
  return std::stod(t);
}

// One run of the register together with what it recorded. The recorder also holds sections of
// other reports, such as the opening and closing terms, so tests read the book itself through Own.
struct BookRun : booktest::PluginRun<booktest::ShapeRecorder> {
  BookRun() : PluginRun("ExitBook") {}
  String owner = "ExitBook";  // the layout's report name: the graphic layout tells itself apart

  // Filters by the owner's name and, unless number is negative, by section number. The recorded
  // order is kept, and tests rely on it to follow lines, totals and headers down the pages.
  std::vector<RecordedEvent> Own(int number = -1) const {
    std::vector<RecordedEvent> r;
    for (const RecordedEvent& s : rec.Sections())
      if (s.Owner == owner && (number < 0 || s.Number == number)) r.push_back(s);
    return r;
  }
};

// A printed document or continuation line, whichever section carried it.
struct Printed {
  int Page;
  String Imposto, Numero, NumeroFinal, Dia, Vc, Base, Aliq, Valor, Isentas, Outras, Detalhe;
};

// Flattens the two line sections into one list. Section 9 opens a document and carries its number
// and day; section 10 continues it, with the same fields under names ending in 2 and with the
// detail text. A blank Numero therefore marks a continuation line.
std::vector<Printed> Lines(const BookRun& r) {
  std::vector<Printed> out;
  for (const RecordedEvent& s : r.Own()) {
    if (s.Number == 9)
      out.push_back({s.Page, s.Value("pImposto"), s.Value("pNumeroNF"), s.Value("pNumeroNFFinal"),
                     s.Value("pDataEntrada"), s.Value("pValorContabil"), s.Value("pBaseCalculo"), s.Value("pAliquota"),
                     s.Value("pValorImposto"), s.Value("pIsentas"), s.Value("pOutras"), ""});
    else if (s.Number == 10)
      out.push_back({s.Page, s.Value("pImposto2"), "", "", "", s.Value("pValorContabil2"), s.Value("pBaseCalculo2"),
                     s.Value("pAliquota2"), s.Value("pValorImposto2"), s.Value("pIsentas2"), s.Value("pOutras2"),
                     s.Value("etiDetalheCurto")});
  }
  return out;
}

class ExitBookTest : public regtest::RegisterTest {
 protected:
  // Fills the master data that the documents refer to: company 1, establishment 1, the states,
  // CFOPs, operations and three customers. The names and descriptions given here come back in the
  // expected headers and summaries, so changing one means changing those strings too.
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so without this return the
    // inserts below would still run for a skipped backend.
    if (IsSkipped()) return;
    AddEmpresa("INDUSTRIA EXEMPLO LTDA");
    AddEstab(1, "SP", EncodeDate(2020, 1, 1), "FABRICA MATRIZ", "MATRIZ", "12345678000195");
    AddEstados({{"SP", "São Paulo"}, {"RJ", "Rio de Janeiro"}, {"EX", "Exterior"}});
    for (auto [cfop, descr] : {std::pair{5101, "Venda de produção"},
                               {5102, "Venda de mercadoria"},
                               {5401, "Venda com ST"},
                               {5405, "Venda com ST retida"},
                               {6101, "Venda interestadual"},
                               {7101, "Exportação"}})
      Exec(
          "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
          "(1, 1, :c, :d, 1, '3.1.1')",
          {cfop, descr});
    // 11400 and 11407 share group 1, yet the totals test expects the first in the book and the
    // second left out. The operation's group alone therefore does not decide whether a row is
    // booked.
    for (auto [op, descr, grupo] :
         {std::tuple{11400, "ICMS ST - operações internas", 1}, {11407, "Fora do livro", 1}, {11410, "Grupo 24", 24}})
      Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (:o, :d, :g)",
           {op, descr, grupo});
    // Customer 2 lives in RJ and customer 3 carries the flag "0", matching the Contribuinte "0"
    // that tests put on documents for customer 3. Customer 1 is the plain SP case.
    for (int p = 1; p <= 3; ++p)
      AddPessoa(p, "CLIENTE " + IntToStr(p), p == 2 ? "RJ" : "SP", p == 3 ? "0" : "1", "9999999900010" + IntToStr(p),
                "99999999" + IntToStr(p));
  }

  void SetBook(int tipo, int livroInicial, int folhas = 500) {
    AddControle({.Tipo = tipo, .Folhas = folhas, .LivroInicial = livroInicial, .IncLivroMes = ""});
  }
  // Documents with their CFOP lines; the document's value is the sum of its ICMS lines' base, exempt and other.
  int64_t AddDocs(const std::vector<Doc>& docs) {
    // Books the documents in one transaction and returns the key of the last one. A test that
    // needs a document's key, to hang product rows on it, must therefore add that document in a
    // call of its own.
    db->Conn().StartTransaction();
    for (const Doc& d : docs) {
      const int64_t k = ++nextKey;
      double vc = 0;
      // Only Tipo 1 rows build the document's value, since IPI and ST rows describe the same goods
      // again. A base of 2000 with an IPI row on the same 2000 is worth 2000, not 4000.
      for (const Line& l : d.Lines)
        if (l.Tipo == 1) vc += l.Base + l.Isentas + l.Outras;
      const regtest::Nota n{.Entrada = false,
                            .Chave = k,
                            .Estab = d.Estab,
                            .Pessoa = d.Pessoa,
                            .Uf = d.Uf,
                            .Data = d.Data,
                            .Numero = d.Numero,
                            .Especie = d.Especie,
                            .Serie = d.Serie,
                            .Modelo = d.Modelo,
                            .Emitente = "P",
                            .Contribuinte = d.Contribuinte,
                            .ValorContabil = vc,
                            .Cancelada = d.Cancelada,
                            .Hist = d.Hist};
      AddNota(n);
      // Rows are written after their note and take its key from it. Their own accounting value
      // follows the same rule as the document's: base plus exempt plus other for Tipo 1, zero for
      // the rest.
      for (const Line& l : d.Lines)
        AddLinha(n, {l.Cfop, l.Tipo, l.Aliq, l.Tipo == 1 ? l.Base + l.Isentas + l.Outras : 0.0, l.Base, l.Imposto,
                     l.Isentas, l.Outras, l.Operacao});
    }
    db->Conn().CommitAll();
    return nextKey;
  }

  // The text layout, or the named layout file beside the plug-in; pageLines shortens the page in both
  // orientations.
  std::unique_ptr<BookRun> Print(const Values& values, int pageLines = 66, const String& layoutFile = "") {
    // Loads the layout, adjusts it and runs the book on it. The run is returned on the heap, so
    // the caller decides how long the recorded sections live.
    auto r = std::make_unique<BookRun>();
    ReportLayout layout = booktest::CarregarLayout(*r->plugin, layoutFile);
    // 66 stands for "leave the layout's own page length", so a layout of another length is not
    // forced to 66. Smaller values make a few dozen documents spread over several pages.
    if (pageLines != 66) layout.Page.Portrait.Lines = layout.Page.Landscape.Lines = pageLines;
    // Without taking over the name of the loaded layout, Own would look for "ExitBook" and find
    // nothing in a run of the graphic layout.
    r->owner = layout.Name;
    booktest::ImprimirLayout(*r, layout, values);
    return r;
  }
  static Values Jan(Values extra = {}) { return booktest::Jan(std::move(extra)); }
  static TDateTime D(int day, int month = 1) { return EncodeDate(2026, month, day); }
  void Quarter();

  // Last key handed out. It is raised before use, so the first document gets 5001, and it runs on
  // over several AddDocs calls in one test so that their keys never collide.
  int64_t nextKey = 5000;
};

// A month of documents over several pages: every page total equals the lines above it, the period total the
// documents booked, whatever the operation filter leaves out.
TEST_P(ExitBookTest, PageAndPeriodTotalsAddUpToTheLines) {
  std::vector<Doc> docs;
  // Serves both sides of the comparison: "expected" is summed from the documents booked, "page"
  // from the lines printed since the last page total.
  struct Sums {
    double Vc = 0, Bs = 0, Imp = 0, Ise = 0, Out = 0, IpiBs = 0, IpiImp = 0, IpiOut = 0, StBs = 0, StImp = 0;
  } expected;
  for (int i = 0; i < 40; ++i) {
    // Forty documents over 28 days: the days wrap at i = 28, so the first twelve days get two
    // documents each.
    Doc d{1000 + i, D(1 + i % 28), {}};
    const double b = 500 + 13.5 * i;
    // Rounding to cents removes binary noise from the product, so that the expected sums are built
    // from the same cents the book prints. For i = 1 the base is 513.50 and the tax 92.43.
    d.Lines.push_back({i % 3 ? 5101 : 6101, 1, i % 3 ? 18.0 : 12.0, b, Nutil::RoundValor(b * 0.18), 0, 0});
    const int cfop = d.Lines[0].Cfop;
    // The extra ICMS rows have rates of their own (0 and 4), so one document can need several
    // lines. Number 1000 gets both, next to its main row at 12.
    if (i % 4 == 0) d.Lines.push_back({cfop, 1, 0, 0, 0, 40.0 + i, 0});  // exempt
    if (i % 5 == 0) d.Lines.push_back({cfop, 1, 4, 0, 0, 0, 25});        // other
    if (i % 2 == 0) d.Lines.push_back({d.Lines[0].Cfop, 10, 10, b, b / 10, 0, 7});
    if (i % 6 == 1) {  // two ST rows of one document print as one
      // Rates 18 and 12 on one document: the merged line shows base 300 + 100, tax 54 + 12 =
      // 66,00, and no rate, as there is no single one to show.
      d.Lines.push_back({cfop, 13, 18, 300, 54, 0, 0});
      d.Lines.push_back({cfop, 13, 12, 100, 12, 0, 0});
    }
    // Comes after the rows above because it throws them away: the cancelled document keeps a
    // single row of zeros. It must also come before the sums below, or they would include the
    // dropped rows.
    if (i == 7) d.Cancelada = true, d.Lines = {{5101, 1, 0, 0, 0, 0, 0}}, d.Hist = "NF-e cancelada.";
    if (i == 9)
      for (Line& l : d.Lines) l.Operacao = 11407;  // not in the book
    if (i == 11) d.Lines[0].Operacao = 11400;      // in the book
    // The sums are taken from the finished document, after cancellation and operations have been
    // applied. Number 1009 is left out of them because its operation is not in the book.
    if (i != 9) {
      for (const Line& l : d.Lines) {
        if (l.Tipo == 1)
          expected.Bs += l.Base, expected.Imp += l.Imposto, expected.Ise += l.Isentas, expected.Out += l.Outras,
              expected.Vc += l.Base + l.Isentas + l.Outras;
        if (l.Tipo == 10) expected.IpiBs += l.Base, expected.IpiImp += l.Imposto, expected.IpiOut += l.Outras;
        if (l.Tipo == 13) expected.StBs += l.Base, expected.StImp += l.Imposto;
      }
    }
    docs.push_back(d);
  }
  AddDocs(docs);
  auto r = Print(Jan(), 40);

  // The loop follows the sections in printed order: lines add to the page sums, a page total
  // checks and clears them, and a header opens the next page.
  Sums page;
  // lastPage holds the number of a page already closed by its total and goes back to 0 at the next
  // header. A document line that meets a value other than 0 was printed below the page total.
  int pageTotals = 0, periodTotals = 0, lastPage = 0, stLines = 0;
  std::map<String, int> seen;
  for (const RecordedEvent& s : r->Own()) {
    if (s.Number == 9 || s.Number == 10) {
      const bool nine = s.Number == 9;
      // Reads a field by its section 9 name from either line section, adding the 2 that section 10
      // uses.
      auto v = [&](const char* n) { return s.Value(nine ? String(n) : String(n) + "2"); };
      const String imp = v("pImposto");
      if (nine) ++seen[s.Value("pNumeroNF")];
      EXPECT_EQ(lastPage, 0) << "a line after the page total on page " << lastPage;
      if (imp == "ICMS") {
        page.Vc += Num(v("pValorContabil")), page.Bs += Num(v("pBaseCalculo")), page.Imp += Num(v("pValorImposto"));
        page.Ise += Num(v("pIsentas")), page.Out += Num(v("pOutras"));
      } else if (imp == "IPI") {
        page.IpiBs += Num(v("pBaseCalculo")), page.IpiImp += Num(v("pValorImposto"));
        page.IpiOut += Num(v("pOutras"));
        // The blank rate differs by tax and is compared exactly: a single space on an IPI line, an
        // empty string on an ST line.
        EXPECT_EQ(v("pAliquota"), " ");
      } else if (imp == "ST") {
        ++stLines;
        page.StBs += Num(v("pBaseCalculo")), page.StImp += Num(v("pValorImposto"));
        EXPECT_EQ(v("pAliquota"), "");
        EXPECT_EQ(v("pValorImposto"), "66,00");
      }
    } else if (s.Number == 20) {
      // Section 20 prints both kinds of total, and only its title tells them apart. A page total
      // is held against the lines just read, the period total against the documents booked.
      const bool period = s.Value("EtiTituloTotal") == "Total do Período";
      const Sums& t = period ? expected : page;
      const String what = s.Value("EtiTituloTotal") + " p." + IntToStr(s.Page);
      EXPECT_NEAR(Num(s.Value("pTotalVlrContabilICMS")), t.Vc, 0.005) << what;
      EXPECT_NEAR(Num(s.Value("pTotalBsICMS")), t.Bs, 0.005) << what;
      EXPECT_NEAR(Num(s.Value("pTotalVlrICMS")), t.Imp, 0.005) << what;
      EXPECT_NEAR(Num(s.Value("pTotalIseICMS")), t.Ise, 0.005) << what;
      EXPECT_NEAR(Num(s.Value("pTotalOutICMS")), t.Out, 0.005) << what;
      EXPECT_NEAR(Num(s.Value("pTotalBsIPI")), t.IpiBs, 0.005) << what;
      EXPECT_NEAR(Num(s.Value("pTotalVlrIPI")), t.IpiImp, 0.005) << what;
      EXPECT_NEAR(Num(s.Value("pTotalOutIPI")), t.IpiOut, 0.005) << what;
      EXPECT_EQ(s.Value("pTotalVlrContabilIPI"), "") << "IPI carries no accounting value";
      EXPECT_NEAR(Num(s.Value("pTotalBsSUBS")), t.StBs, 0.005) << what;
      EXPECT_NEAR(Num(s.Value("pTotalVlrSUBS")), t.StImp, 0.005) << what;
      if (period) {
        ++periodTotals;
      } else {
        ++pageTotals;
        // Clearing must wait until the checks above are done, because t refers to this very object
        // in the page case.
        page = Sums{};
        lastPage = s.Page;
      }
    } else if (s.Number == 1) {
      lastPage = 0;
    }
  }
  EXPECT_EQ(periodTotals, 1);
  EXPECT_GE(pageTotals, 3);
  // i % 6 == 1 picks seven documents (1, 7, 13, 19, 25, 31, 37). Number 7 was cancelled and lost
  // its ST rows, which leaves six merged lines.
  EXPECT_EQ(stLines, 6);
  // count is used because operator[] would add the missing number to the map.
  EXPECT_FALSE(seen.count("1009"));
  EXPECT_EQ(seen["1011"], 1);
  EXPECT_EQ(seen["1007"], 1);  // the cancelled document keeps its line, with nothing to add
  auto lines = Lines(*r);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].Numero == "1007") {
      // A cancelled document prints "0,00", not a blank, and its Hist text follows in the
      // continuation line right below.
      EXPECT_EQ(lines[i].Vc, "0,00");
      EXPECT_EQ(lines[i + 1].Detalhe, "NF-e cancelada.");
    }
  auto headers = r->Own(1);
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0].Value("pModelo"), "Modelo P2");
  EXPECT_EQ(headers[0].Value("EtqTitulo"), "R E G I S T R O   D E   S A Í D A S");
  EXPECT_EQ(headers[0].Value("pNomeEstab"), "FABRICA MATRIZ");
  EXPECT_EQ(headers[0].Value("pInscrFed"), "12.345.678/0001-95");
}

// Consecutive cupons of a day merge per CFOP, tax and rate, numbered from the day's first to its last cupom of
// that CFOP; an ST row never merges into an ICMS row.
TEST_P(ExitBookTest, CuponsOfADayGroupPerCfopTaxAndRate) {
  // Builds a cupom for customer 3, a non-contribuinte. Model, species and series all differ from
  // Doc's defaults, which number 900 keeps, so that it stays outside the grouping.
  auto cupom = [](int n, int day, std::vector<Line> l) {
    Doc d{n, EncodeDate(2026, 1, day), std::move(l)};
    d.Modelo = "2D", d.Especie = "CF", d.Serie = "ECF", d.Pessoa = 3, d.Contribuinte = "0";
    return d;
  };
  // On day 5 the 18 % rows of 101 to 103 merge into 600 with tax 108, and the ST rows of 101 and
  // 102 into 120 with tax 21.60. Cupom 104 has another rate, 105 another CFOP and 106 another day,
  // so each of them needs a line of its own.
  AddDocs({cupom(101, 5, {{5102, 1, 18, 100, 18, 0, 0}, {5102, 13, 18, 50, 9, 0, 0}}),
           cupom(102, 5, {{5102, 1, 18, 200, 36, 0, 0}, {5102, 13, 18, 70, 12.6, 0, 0}}),
           cupom(103, 5, {{5102, 1, 18, 300, 54, 0, 0}}), cupom(104, 5, {{5102, 1, 7, 40, 2.8, 0, 0}}),
           cupom(105, 5, {{5405, 1, 0, 0, 0, 0, 25}}), cupom(106, 6, {{5102, 1, 18, 10, 1.8, 0, 0}}),
           Doc{900, D(5), {{5102, 1, 18, 1000, 180, 0, 0}}}});

  // Lines copies the strings out of the run, so the run may be destroyed at the end of this
  // statement.
  auto grouped = Lines(*Print(Jan({{"pListarCFAgrupado", "1"}})));
  std::vector<std::tuple<String, String, String, String, String>> got;  // first, last, tax, base, value
  for (const Printed& p : grouped) got.emplace_back(p.Numero, p.NumeroFinal, p.Imposto, p.Base, p.Valor);
  using T = std::tuple<String, String, String, String, String>;
  // The three lines of 5102 share the document key (the day's range): the first opens it, the others continue.
  const std::vector<T> want = {T{"101", "104", "ICMS", "40,00", "2,80"},   T{"", "", "ICMS", "600,00", "108,00"},
                               T{"", "", "ST", "120,00", "21,60"},         T{"105", "105", "ICMS", "0,00", "0,00"},
                               T{"900", "", "ICMS", "1.000,00", "180,00"}, T{"106", "106", "ICMS", "10,00", "1,80"}};
  // The sizes must agree before the loop indexes both lists, hence ASSERT.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << i;
  // Each grouped line shows the value of its own rate, so the period counts each cupom once.
  EXPECT_EQ(grouped[0].Vc, "40,00");
  EXPECT_EQ(grouped[1].Vc, "600,00");

  // Without the option each cupom opens its own line. The ST rows of 101 and 102 continue their
  // document with a blank number and are not counted, which leaves 101 to 106.
  auto single = Lines(*Print(Jan()));
  int cupons = 0;
  for (const Printed& p : single)
    if (!p.Numero.empty() && p.Numero != "900") ++cupons;
  EXPECT_EQ(cupons, 6);
}

// The IPI option in force is the newest one up to the period's end: January deducts the products' IPI from the
// other and exempt columns, February (option changed) does not; the exempt deduction never exceeds the column.
TEST_P(ExitBookTest, IpiOptionOfThePeriodAndCappedDeductions) {
  // Three options in a row: the 2025 one must be passed over in favour of the one dated 10
  // January, and the one dated 1 February must not reach back into January.
  Exec("insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) values (1, 1, :d, 2, 1)",
       {EncodeDate(2025, 1, 1)});
  Exec("insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) values (1, 1, :d, 1, 1)",
       {EncodeDate(2026, 1, 10)});
  Exec("insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) values (1, 1, :d, 0, 1)",
       {EncodeDate(2026, 2, 1)});
  // Adds the single product row of a document, with the given IPI and everything else fixed. Key
  // and date must be those of the document already booked.
  auto item = [&](int64_t key, TDateTime d, double ipi) {
    Exec(
        "insert into LCTOFISSAIPRODUTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, "
        "CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, "
        "VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, "
        "ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values (1, :k, 1, 1, :d, 1, 5101, 1, 1000, "
        "1000, 0, 0, 0, 0, 0, 18, 1000, 180, 10, 1000, :ipi, 0, 0, 0, 0)",
        {Variant(key), d, ipi});
  };
  const int64_t k1 = AddDocs({Doc{1, D(20), {{5101, 1, 18, 1000, 180, 30, 50}}}});
  item(k1, D(20), 60);  // 50 off the other column, 10 off the exempt one
  const int64_t k2 = AddDocs({Doc{2, D(21), {{5101, 1, 18, 1000, 180, 5, 50}}}});
  item(k2, D(21), 80);  // 50 off the other, the rest capped at the 5 exempt
  // Same amounts and same IPI as document 1, so that only the option in force can explain the
  // different columns.
  const int64_t k3 = AddDocs({Doc{3, D(3, 2), {{5101, 1, 18, 1000, 180, 30, 50}}}});
  item(k3, D(3, 2), 60);

  // The range covers both months, yet January is expected to keep its own option. The option is
  // thus chosen per month: chosen once at the end of the range, it would give January the February
  // one.
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}, {"pTotaisNatureza", "1"}});
  // Keyed by document number, which works because each of the three documents prints one ICMS
  // line; continuation lines would all fall under the empty key.
  std::map<String, std::pair<String, String>> cols;
  for (const Printed& p : Lines(*r)) cols[p.Numero] = {p.Isentas, p.Outras};
  EXPECT_EQ(cols["1"], std::make_pair(String("20,00"), String("0,00")));
  EXPECT_EQ(cols["2"], std::make_pair(String("0,00"), String("0,00")));
  EXPECT_EQ(cols["3"], std::make_pair(String("30,00"), String("50,00")));
  // The CFOP summary of January takes the same deductions off.
  bool found = false;
  // Only the first matching row is checked. It is January's, with exempt 20 + 0 and other 0 + 0;
  // February prints a row for the same CFOP later, with nothing deducted.
  for (const RecordedEvent& s : r->Own(12))
    if (s.Value("pCod") == "5.101" && s.Value("pImpostoResumo") == "ICMS" && !found) {
      found = true;
      EXPECT_EQ(s.Value("pTotalIsentas"), "20,00");
      EXPECT_EQ(s.Value("pTotalOutras"), "0,00");
    }
  EXPECT_TRUE(found);
}

// Summaries by operation, state and CFOP add up to the lines; contribuintes come first.
TEST_P(ExitBookTest, SummariesByOperationStateAndCfop) {
  // The ST rows carry operation 11400 and the ICMS rows none, so the operation subtotals below
  // contain ST alone: 72 from the contribuinte, 36 from the other customer, 108 together.
  Doc a{10, D(5), {{5101, 1, 18, 1000, 180, 0, 0}, {5401, 13, 18, 400, 72, 0, 0, 11400}}};
  Doc b{11, D(6), {{5101, 1, 18, 500, 90, 0, 0}, {5401, 13, 18, 200, 36, 0, 0, 11400}}};
  b.Pessoa = 3, b.Contribuinte = "0";
  Doc c{12, D(7), {{6101, 1, 12, 2000, 240, 0, 0}, {6101, 10, 10, 2000, 200, 0, 0}}};
  c.Pessoa = 2, c.Uf = "RJ";
  Doc e{13, D(8), {{7101, 1, 0, 0, 0, 3000, 0}}};
  // The customer is still number 1, registered in SP. The summary is expected to show EX, so the
  // state comes from the document and not from the customer's record.
  e.Uf = "EX";
  AddDocs({a, b, c, e});
  auto r = Print(Jan({{"pTotaisEstado", "1"},
                      {"pTotaisNatureza", "1"},
                      {"pImprimirComplementar", "1"},
                      {"pImprimirDadosPessoa", "1"}}));

  std::vector<String> details;
  // rfind with position 0 tests for a prefix. The operation subtotals share section 10 with
  // ordinary continuation lines, and the leading asterisks are what separates them.
  for (const RecordedEvent& s : r->Own(10))
    if (s.Value("etiDetalheCurto").rfind("***", 0) == 0)
      details.push_back(s.Value("etiDetalheCurto") + " " + s.Value("pValorImposto2"));
  const std::vector<String> wantDetails = {"*** Total Contribuintes do Estado SP 72,00",
                                           "*** Total não Contribuintes do Estado SP 36,00",
                                           "*** Total do Estado SP 108,00", "*** Total da Operação 11400 108,00"};
  EXPECT_EQ(details, wantDetails);

  // Each summary row becomes one string with its empty columns squeezed out. That is why ICMS rows
  // show four amounts and the IPI and ST rows three: "ST 400,00 72,00 0,00" is base, tax and
  // exempt, without an accounting value.
  std::vector<String> summary;
  for (const RecordedEvent& s : r->Own(12))
    summary.push_back(Trim(Plain(s.Value("pImpostoResumo") + " " + s.Value("pCod") + " " + s.Value("pDescricaoResumo") +
                                 " " + s.Value("pTotalVlrContabil") + " " + s.Value("pTotalBsCalculo") + " " +
                                 s.Value("pTotalVlrImposto") + " " + s.Value("pTotalIsentas"))));
  // The same four documents are summed twice, by state and by CFOP, so both halves must agree:
  // ICMS 1500 + 2000 + 3000 = 6500 of accounting value and 270 + 240 = 510 of tax. States come in
  // the order of their codes, CFOPs in numeric order.
  const std::vector<String> want = {
      // By state: contribuintes first.
      "** Operações com contribuintes",
      "ICMS EX Exterior 3.000,00 0,00 0,00 3.000,00",
      "ICMS RJ Rio de Janeiro 2.000,00 2.000,00 240,00 0,00",
      "IPI 2.000,00 200,00 0,00",
      "ICMS SP São Paulo 1.000,00 1.000,00 180,00 0,00",
      "ST 400,00 72,00 0,00",
      "** Operações com não contribuintes",
      "ICMS SP São Paulo 500,00 500,00 90,00 0,00",
      "ST 200,00 36,00 0,00",
      // By CFOP, with the subtotals of each first digit and the period.
      "ICMS 5.101 Venda de produção 1.500,00 1.500,00 270,00 0,00",
      "ST 600,00 108,00 0,00",
      "ICMS *** Subtotal no Estado 1.500,00 1.500,00 270,00 0,00",
      "ST 600,00 108,00 0,00",
      "ICMS 6.101 Venda interestadual 2.000,00 2.000,00 240,00 0,00",
      "IPI 2.000,00 200,00 0,00",
      "ICMS *** Subtotal nos Outros Estados 2.000,00 2.000,00 240,00 0,00",
      "IPI 2.000,00 200,00 0,00",
      "ICMS 7.101 Exportação 3.000,00 0,00 0,00 3.000,00",
      "ICMS *** Subtotal Exterior 3.000,00 0,00 0,00 3.000,00",
      "ICMS Total do Período 6.500,00 3.500,00 510,00 3.000,00",
      "IPI 2.000,00 200,00 0,00",
      "ST 600,00 108,00 0,00",
  };
  EXPECT_EQ(summary, want);
  // The customer's name and registration under the document.
  bool customer = false;
  for (const Printed& p : Lines(*r)) customer = customer || p.Detalhe == "CLIENTE 2";
  EXPECT_TRUE(customer);
}

// Book type 2 and the simplified type 23 number their own books, print their own observations and terms, and
// record under their own type; the simplified book shows no base, rate or tax.
TEST_P(ExitBookTest, PlainAndSimplifiedBooksNumberTermsAndObservations) {
  // The two books start at different numbers and have different observations for the same dates,
  // so taking the data of the wrong book type shows up at once.
  SetBook(2, 3);
  SetBook(23, 7);
  for (auto [tipo, texto] : {std::pair{2, "Observação do livro de saídas"}, {23, "Observação do simplificado"}})
    Exec(
        "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) "
        "values (1, 1, :t, 1, :a, :b, :x)",
        {tipo, D(1), D(31), texto});
  AddDocs({Doc{1, D(10), {{5101, 1, 18, 1000, 180, 0, 20}}}});

  struct Case {
    Values Extra;
    String Livro, Obs, Base, Outras, Modelo;
    int Tipo;
  };
  // The simplified book is reached in two ways, by its own switch and by naming book type 23, with
  // the same expected result. It moves the whole value into the other column: 1000 of base plus 20
  // of other gives 1.020,00.
  const Case cases[] = {
      {{}, "Livro: 0003", "Observação do livro de saídas", "1.000,00", "20,00", "Modelo P2-A", 2},
      {{{"pSimplificado", "1"}}, "Livro: 0007", "Observação do simplificado", "0,00", "1.020,00", "Modelo P2-A", 23},
      {{{"pTipoLivro", "23"}}, "Livro: 0007", "Observação do simplificado", "0,00", "1.020,00", "Modelo P2-A", 23},
  };
  for (const Case& c : cases) {
    Values v = Jan({{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}});
    // The case's own parameters are appended to the common ones; an empty list leaves the plain
    // book.
    v.insert(v.end(), c.Extra.begin(), c.Extra.end());
    auto r = Print(v);
    ASSERT_EQ(r->rec.LastPass(), 2);
    auto headers = r->Own(1);
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers[0].Value("pNumLivro"), c.Livro);
    // The third case prints a period that the second has already recorded for type 23, and must
    // still start at folio 1 of book 7.
    EXPECT_EQ(headers[0].Value("pNumFolha"), "Folha: 0001");
    auto obs = r->Own(15);
    ASSERT_EQ(obs.size(), 1u);
    EXPECT_EQ(obs[0].Value("etiObsTexto"), c.Obs);
    auto lines = Lines(*r);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Base, c.Base);
    EXPECT_EQ(lines[0].Outras, c.Outras);
    EXPECT_EQ(lines[0].Aliq, c.Tipo == 23 ? "0,00" : "18,00");
    auto terms = r->Terms();
    ASSERT_EQ(terms.size(), 2u) << c.Tipo;
    // The simplified register takes the exits title in its terms too.
    int titles = 0;
    // Reads the recorder directly because Own keeps only the book's sections, and the terms belong
    // to another report.
    for (const RecordedEvent& s : r->rec.Sections())
      if (s.Owner == "OpeningClosingTerms" && s.Has("pTituloDoLivro")) {
        ++titles;
        EXPECT_EQ(s.Value("pTituloDoLivro"), "R E G I S T R O   D E   S A Í D A S") << c.Tipo;
      }
    EXPECT_EQ(titles, 2);
    EXPECT_NE(terms[0].find("livro número " + IntToStr(c.Tipo == 2 ? 3 : 7)), String::npos) << terms[0];
    // Type 23 is recorded by two of the cases in the same database. A count of 1 after the last
    // one shows that printing a period again does not add a second record.
    EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = " + IntToStr(c.Tipo)), 1);
  }
}

// Without movement in a month the book prints the page of a period without movement, then the next month.
TEST_P(ExitBookTest, MonthWithoutMovementAndTwoEstablishments) {
  // The second establishment is active from 2020 to 2100, so it covers the whole range printed and
  // gets a page for each month, including those in which it has no documents.
  Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 2, 'FILIAL', 'FILIAL', 2, "
      "'12345678000276', '1', :i, :t, 'SP', 1)",
      {EncodeDate(2020, 1, 1), EncodeDate(2100, 12, 31)});
  // The two establishments have movement in opposite months: the matrix in January and March, the
  // branch in February. Each blank page can thus be traced to one establishment and month.
  AddDocs({Doc{1, D(10), {{5101, 1, 18, 100, 18, 0, 0}}}, Doc{2, D(10, 3), {{5101, 1, 18, 100, 18, 0, 0}}}});
  Doc f{50, D(12, 2), {{5101, 1, 18, 300, 54, 0, 0}}};
  f.Estab = 2;
  AddDocs({f});
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}});
  std::vector<String> periods;
  for (const RecordedEvent& h : r->Own(1))
    periods.push_back(h.Value("pNomeEstab") + " " + h.Value("pDataPeriodoIni") + " " + h.Value("pNumFolha"));
  // Folios run on from month to month within an establishment, blank months included, and start
  // again at 1 for the next one.
  const std::vector<String> want = {"FABRICA MATRIZ 01/01/2026 Folha: 0001", "FABRICA MATRIZ 01/02/2026 Folha: 0002",
                                    "FABRICA MATRIZ 01/03/2026 Folha: 0003", "FILIAL 01/01/2026 Folha: 0001",
                                    "FILIAL 01/02/2026 Folha: 0002",         "FILIAL 01/03/2026 Folha: 0003"};
  EXPECT_EQ(periods, want);
  int semMovimento = 0;
  for (const RecordedEvent& s : r->Own(16))
    if (Trim(s.Value("EtiSemMovimento")) == "P E R Í O D O    S E M    M O V I M E N T O") ++semMovimento;
  EXPECT_EQ(semMovimento, 3);  // the matrix in February, the branch in January and March
}

TEST_P(ExitBookTest, InvalidDatesAreReported) {
  for (auto [ini, fim, msg] : {std::tuple{"", "31/01/2026", "Data inicial inválida."},
                               {"01/01/2026", "xx", "Data final inválida."},
                               {"01/02/2026", "31/01/2026", "A Data Inicial deve ser menor que a Data Final!"}}) {
    // Print has to throw for each pair. ADD_FAILURE records a missing exception without leaving
    // the test, so the remaining pairs are still tried.
    try {
      Print({{"pDataInicial", ini}, {"pDataFinal", fim}});
      ADD_FAILURE() << msg;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), msg);
    }
  }
  // Equal dates are accepted, although the message asks for a smaller initial date: a range of one
  // day prints its one document.
  AddDocs({Doc{1, D(31), {{5101, 1, 18, 100, 18, 0, 0}}}});
  EXPECT_EQ(Lines(*Print({{"pDataInicial", "31/01/2026"}, {"pDataFinal", "31/01/2026"}})).size(), 1u);
}

// What the two layouts must agree on, apart from where it stands on the page: the lines with their amounts
// and details, the period totals, the summary lines and subtotals, the observations' text.
struct Content {
  std::vector<String> Lines, PeriodTotals, Summary, Subtotals;
  String Observations;
  bool operator==(const Content&) const = default;
};

Content ContentOf(const BookRun& r, bool grafico) {
  Content c;
  for (const Printed& p : Lines(r))
    c.Lines.push_back(p.Imposto + " " + p.Numero + "-" + p.NumeroFinal + " " + p.Dia + " " + p.Vc + " " + p.Base + " " +
                      p.Aliq + " " + p.Valor + " " + p.Isentas + " " + p.Outras + " | " + p.Detalhe);
  for (const RecordedEvent& s : r.Own()) {
    if (s.Number == 20 && s.Value("EtiTituloTotal") == "Total do Período") {
      String t;
      // Joins every total as name=value, so the layouts must agree on which totals they print as
      // well as on the amounts.
      for (const auto& [n, v] : s.Values)
        if (n.rfind("pTotal", 0) == 0) t += n + "=" + v + " ";
      c.PeriodTotals.push_back(t);
    } else if (s.Number == 12) {
      c.Summary.push_back(s.Value("pImpostoResumo") + "|" + s.Value("pCod") + "|" + s.Value("pDescricaoResumo") + "|" +
                          s.Value("pTotalVlrContabil") + "|" + s.Value("pTotalBsCalculo") + "|" +
                          s.Value("pTotalVlrImposto") + "|" + s.Value("pTotalIsentas") + "|" + s.Value("pTotalOutras"));
    } else if (s.Number == 10 && s.Value("etiDetalheCurto").rfind("***", 0) == 0) {
      // These lines are also part of Lines. The separate list lets the test first make sure that
      // there are subtotals to compare.
      c.Subtotals.push_back(s.Value("etiDetalheCurto") + " " + s.Value("pBaseCalculo2") + " " +
                            s.Value("pValorImposto2"));
    } else if (s.Number == (grafico ? 25 : 15)) {
      // The layouts keep observations in different sections and fields and may break the text at
      // different widths. Joining the pieces with a blank makes the comparison independent of the
      // line breaks.
      const String linha = s.Value(grafico ? "etiObservacao" : "etiObsTexto");
      if (!linha.empty()) c.Observations += (c.Observations.empty() ? "" : " ") + linha;
    }
  }
  return c;
}

// Every page total states the ICMS and IPI lines printed since the previous one; returns how many there were.
int PageTotalsAddUp(const BookRun& r) {
  // The checks in here must be EXPECT: an ASSERT returns without a value, which does not compile
  // in a function that returns a count.
  double vc = 0, base = 0, imposto = 0, ipi = 0;
  int totais = 0;
  String periodo;
  for (const RecordedEvent& s : r.Own()) {
    // Every page has a header, but only one that starts another period clears the sums. Amounts
    // left over from a month that ended without a page total would otherwise run into the next
    // month.
    if (s.Number == 1 && s.Value("pDataPeriodoIni") != periodo) {
      periodo = s.Value("pDataPeriodoIni");
      vc = base = imposto = ipi = 0;
    } else if (s.Number == 9 || s.Number == 10) {
      auto v = [&](const char* n) { return s.Value(s.Number == 9 ? String(n) : String(n) + "2"); };
      if (v("pImposto") == "ICMS") {
        vc += Num(v("pValorContabil")), base += Num(v("pBaseCalculo")), imposto += Num(v("pValorImposto"));
      } else if (v("pImposto") == "IPI") {
        ipi += Num(v("pValorImposto"));
      }
    } else if (s.Number == 20 && s.Value("EtiTituloTotal") == "Total da Página") {
      const String onde = "page " + IntToStr(s.Page);
      EXPECT_NEAR(Num(s.Value("pTotalVlrContabilICMS")), vc, 0.005) << onde;
      EXPECT_NEAR(Num(s.Value("pTotalBsICMS")), base, 0.005) << onde;
      EXPECT_NEAR(Num(s.Value("pTotalVlrICMS")), imposto, 0.005) << onde;
      EXPECT_NEAR(Num(s.Value("pTotalVlrIPI")), ipi, 0.005) << onde;
      vc = base = imposto = ipi = 0;
      ++totais;
    }
  }
  return totais;
}

// A quarter: January with ICMS, IPI and ST, several states and kinds of customer, an operation of the book, a
// cancelled document and complements; February with ICMS only (model P2-A); March without movement.
void ExitBookTest::Quarter() {
  SetBook(2, 1);
  std::vector<Doc> docs;
  for (int i = 0; i < 30; ++i) {
    // Steps of 17.25 give taxes that do not end on a whole cent: 317.25 at 18 % is 57.105.
    // Rounding keeps the stored tax to two places.
    const double b = 300 + 17.25 * i;
    Doc d{
        2000 + i, D(1 + i % 28), {{i % 3 ? 5101 : 6101, 1, i % 3 ? 18.0 : 12.0, b, Nutil::RoundValor(b * 0.18), 0, 0}}};
    // Every third document is interstate, so its customer and state move to RJ together with CFOP
    // 6101.
    if (i % 3 == 0) d.Uf = "RJ", d.Pessoa = 2;
    // Runs after the line above and can override its customer: documents 3 and 24 match both,
    // which gives non-contribuintes in RJ as well as in SP.
    if (i % 7 == 3) d.Pessoa = 3, d.Contribuinte = "0";
    if (i % 4 == 0) d.Lines.push_back({d.Lines[0].Cfop, 1, 0, 0, 0, 20.0 + i, 0});
    if (i % 2 == 0) d.Lines.push_back({d.Lines[0].Cfop, 10, 10, b, b / 10, 0, 5});
    if (i % 5 == 1) d.Lines.push_back({5401, 13, 18, 200, 36, 0, 0, 11400});
    if (i % 6 == 2) d.Hist = "Mercadoria entregue em consignação ao cliente " + IntToStr(i);
    // Stands last so that it replaces the rows and the text given to document 8 above, which
    // matches i % 6 == 2 too.
    if (i == 8) d.Cancelada = true, d.Lines = {{5101, 1, 0, 0, 0, 0, 0}}, d.Hist = "NF-e cancelada.";
    docs.push_back(d);
  }
  docs.push_back(Doc{3000, D(9, 2), {{5101, 1, 18, 700, 126, 0, 0}}});
  docs.push_back(Doc{3001, D(20, 2), {{6101, 1, 12, 900, 108, 0, 50}}});
  AddDocs(docs);
  // One observation spans all three months, and its text is long enough to need several printed
  // lines, which exercises the joining in ContentOf.
  Exec(
      "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) "
      "values (1, 1, 2, 1, :a, :b, :x)",
      {D(1), D(31, 3),
       "Os documentos fiscais deste período foram emitidos pelo estabelecimento matriz, com as operações "
       "de venda a contribuintes e a não contribuintes, e as remessas em consignação registradas no mês."});
}

// The graphic layout prints the documents, lines, totals, summaries and observations of the text layout; both
// passes of the graphic book paginate alike, its sheets run on, and it draws the rules of the model of the
// period (P2 with the tax column, P2-A without).
TEST_P(ExitBookTest, GraphicLayoutPrintsWhatTheTextOnePrints) {
  Quarter();
  const Values v{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}, {"pImprimirTermos", "1"},
                 {"pTotaisEstado", "1"},         {"pTotaisNatureza", "1"},     {"pImprimirComplementar", "1"}};
  Values g = v;
  // The two runs differ only in this parameter and the layout file, so any difference in content
  // comes from the graphic path.
  g.push_back({"ReportFor", "1"});
  auto grafico = Print(g, 40, "ExitBookGrafico.json");
  auto texto = Print(v, 40);
  const Content esperado = ContentOf(*texto, false);
  // These checks on the text book come first: if it printed nothing, the comparisons below would
  // pass on two empty results.
  ASSERT_GT(esperado.Lines.size(), 40u);
  // January and February each have a period total; March, without movement, has none.
  ASSERT_EQ(esperado.PeriodTotals.size(), 2u);
  ASSERT_FALSE(esperado.Summary.empty());
  ASSERT_FALSE(esperado.Subtotals.empty());
  const Content obtido = ContentOf(*grafico, true);
  EXPECT_EQ(obtido.Lines, esperado.Lines);
  EXPECT_EQ(obtido.PeriodTotals, esperado.PeriodTotals);
  EXPECT_EQ(obtido.Summary, esperado.Summary);
  EXPECT_EQ(obtido.Subtotals, esperado.Subtotals);
  EXPECT_EQ(obtido.Observations, esperado.Observations);
  EXPECT_GE(PageTotalsAddUp(*grafico), 2);
  EXPECT_GE(PageTotalsAddUp(*texto), 2);

  ASSERT_EQ(grafico->rec.LastPass(), 2);
  // The recorded course of the first pass must equal that of the second, so that page numbers
  // worked out in one hold in the other.
  EXPECT_EQ(grafico->rec.Trace(1), grafico->rec.Trace(2));
  const auto headers = grafico->Own(1);
  ASSERT_GE(headers.size(), 6u);
  // Folios are consecutive over the three months, blank one included, and the book number stays
  // the same throughout.
  for (size_t i = 0; i < headers.size(); ++i) {
    EXPECT_EQ(headers[i].Value("pNumLivro"), "Livro: 0001") << i;
    EXPECT_EQ(headers[i].Value("pNumFolha"), "Folha: " + FormatFloat("0000", double(i + 1))) << i;
  }
  EXPECT_EQ(grafico->Terms().size(), 2u);

  // The column header of each period: P2 with its tax memo and value rules, P2-A without; the document lines
  // ruled on both edges and between every column; the blank month closed by its line.
  std::map<String, String> impostoPorMes;
  std::map<String, bool> separadoresPorMes;
  bool linhasRegradas = false, resumoRegrado = false, semMovimento = false, fechamento = false;
  String mes;
  for (const auto& [s, shapes] : grafico->rec.Drawn()) {
    if (s.Owner != "ExitBookGrafico") continue;
    // Sections do not all carry their month, so it is remembered from the last page header and
    // applied to what follows it.
    if (s.Number == 1) mes = s.Value("pDataPeriodoIni");
    if (s.Number == 8) {
      // Overwritten on each page of the month, so the maps end up with the last column header
      // drawn for it.
      impostoPorMes[mes] = s.Value("etiImposto");
      separadoresPorMes[mes] = Drew(shapes, "etiSep1") && Drew(shapes, "etiSep5");
    }
    if (s.Number == 9 && !s.Value("pNumeroNF").empty()) linhasRegradas = linhasRegradas || shapes.size() >= 15;
    if (s.Number == 11) resumoRegrado = resumoRegrado || (Drew(shapes, "LinhaVTotal1") && Drew(shapes, "LinhaVTotal2"));
    if (s.Number == 16) {
      semMovimento = semMovimento || Trim(s.Value("EtiSemMovimento")) == "P E R Í O D O    S E M    M O V I M E N T O";
      EXPECT_TRUE(Drew(shapes, "LinhaVertical76") && Drew(shapes, "LinhaVertical95"));
    }
    if (s.Number == 14 && mes == "01/03/2026") fechamento = true;
  }
  EXPECT_EQ(impostoPorMes["01/01/2026"], "ICMS\r\nIPI\r\nST");
  EXPECT_TRUE(separadoresPorMes["01/01/2026"]);
  EXPECT_EQ(impostoPorMes["01/02/2026"], "");
  EXPECT_FALSE(separadoresPorMes["01/02/2026"]);
  EXPECT_TRUE(linhasRegradas);
  EXPECT_TRUE(resumoRegrado);
  EXPECT_TRUE(semMovimento);
  EXPECT_TRUE(fechamento);
}

// In landscape the graphic book opens the complement column, moves the right edge of its header and hides the
// edges of the blank page; both passes paginate alike in either orientation.
TEST_P(ExitBookTest, GraphicLayoutInBothOrientations) {
  Quarter();
  // Set in the portrait run and compared in the landscape one, which is why "0" must come first in
  // the loop.
  int bordaRetrato = -1;
  for (const String orientacao : {"0", "1"}) {
    SCOPED_TRACE("pOrientacao " + orientacao);
    const bool paisagem = orientacao == "1";
    auto r = Print({{"pDataInicial", "01/01/2026"},
                    {"pDataFinal", "31/03/2026"},
                    {"pImprimirTermos", "1"},
                    {"ReportFor", "1"},
                    {"pOrientacao", orientacao}},
                   30, "ExitBookGrafico.json");
    ASSERT_EQ(r->rec.LastPass(), 2);
    EXPECT_EQ(r->rec.Trace(1), r->rec.Trace(2));
    EXPECT_GE(PageTotalsAddUp(*r), 3);
    bool coluna = false, complemento = false, bordasEmBranco = false;
    for (const auto& [s, shapes] : r->rec.Drawn()) {
      if (s.Owner != "ExitBookGrafico") continue;
      // A flag is raised by one matching section and stays up. Checked against the orientation
      // after the loop, it proves both that landscape draws the column's rule and that portrait
      // never does.
      if (s.Number == 9) coluna = coluna || Drew(shapes, "ComplHistLinhaVer2");
      if ((s.Number == 9 || s.Number == 10) &&
          s.Value(s.Number == 9 ? "EtqComplHist" : "EtqComplHist2").find("Mercadoria entregue") == 0)
        complemento = true;
      if (s.Number == 16) bordasEmBranco = bordasEmBranco || Drew(shapes, "LinhaVertical76");
      if (s.Number == 1)
        for (const PlacedShape& sh : shapes)
          if (sh.Name == "LinhaVertical1") {
            if (!paisagem)
              bordaRetrato = sh.X;
            else
              EXPECT_EQ(sh.X, bordaRetrato + 44 * 6);  // the landscape grid is 44 columns wider
          }
    }
    EXPECT_EQ(coluna, paisagem);
    EXPECT_EQ(bordasEmBranco, !paisagem);
    if (paisagem) {
      EXPECT_TRUE(complemento);
    } else {
      // In portrait the complement runs under the document, in the detail lines.
      bool detalhe = false;
      for (const Printed& p : Lines(*r)) detalhe = detalhe || p.Detalhe.find("Mercadoria entregue") == 0;
      EXPECT_TRUE(detalhe);
    }
  }
}

// Runs each ExitBookTest case once per backend. The two names reach the fixture as the test
// parameter and also label the test instances.
INSTANTIATE_TEST_SUITE_P(Backends, ExitBookTest, ::testing::Values("sqlite", "pg"), fixture::BackendName);

TEST(ExitBookPanel, VersionAndTheTermsControlsFollowThePanelRules) {
  // Has to be set before the plug-in is loaded, as the loader is given only a name. The last
  // argument replaces a value already present in the environment.
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  auto plugin = PluginLoader::Load("ExitBook");
  ASSERT_EQ(plugin->ClassDll()->Versao(), "[versao: 1.1.31.0]");
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
  // Declared after the plug-in and the report, so it is destroyed before either of them; it was
  // created by the one and works on the other.
  std::unique_ptr<TnrwBaseDll> panel(plugin->ClassDll()->Create(&rep));
  panel->DepoisConfigurar(nullptr);
  TnpqPowerParam* p = rep.GetParams();
  // Sets a value and then reports the change to the panel by hand, as a user's edit would, so that
  // its enabling rules run.
  auto change = [&](const char* name, const char* value) {
    p->Param(name)->SetValue(value);
    panel->DoParamChange(&rep, p->Param(name));
  };
  change("pImprimirTermos", "0");
  for (const char* n : {"pAssinCont", "pAssinSocio", "pDataEncExercSocial", "pCodigoCont"})
    EXPECT_FALSE(p->Param(n)->Enabled()) << n;
  // With the terms still off, choosing the accountant's signature alone is enough to open the
  // accountant's code.
  change("pAssinCont", "1");
  EXPECT_TRUE(p->Param("pCodigoCont")->Enabled());
  change("pImprimirTermos", "1");
  for (const char* n : {"pAssinCont", "pAssinSocio", "pDataEncExercSocial", "pCodigoCont"})
    EXPECT_TRUE(p->Param(n)->Enabled()) << n;
}

}  // namespace
