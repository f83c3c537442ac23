// PDF output read back with the poppler tools: the labels of a section keep their text, their order and their
// alignment, whatever their face, alignment or characters; the document is well formed, its fonts embedded as
// subsets, its pages sized as the layout asks.
#include "host/report/PdfSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

PlacedText Label(int col, int line, int width, const String& text, TAlignment align = taLeftJustify,
                 bool bold = false) {
  PlacedText t;
  t.X = col * 6;
  t.Y = line * 16;
  t.Width = width * 6;
  t.Height = 16;
  t.Alignment = align;
  t.Bold = bold;
  t.Lines = {text};
  return t;
}

String Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PdfSink, LabelsKeepTheirTextOrderAndAlignment) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext not installed";
  const fs::path dir = fs::temp_directory_path() / ("pdfsink-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path pdf = dir / "page.pdf", txt = dir / "page.txt";
  {
    std::ofstream out(pdf, std::ios::binary);
    PdfSink sink(out, "Teste");
    PageInfo page;
    page.Lines = 20;
    page.Columns = 80;
    sink.BeginPage(page);
    PrintedSection s;
    s.Height = 32;
    s.Texts = {Label(0, 0, 10, "Data"),
               Label(10, 0, 20, "Operação fiscal", taLeftJustify, true),
               Label(30, 0, 15, "1.234,56", taRightJustify),
               Label(45, 0, 10, "ICMS", taCenter),
               Label(0, 1, 10, "05/01/2026"),
               Label(10, 1, 20, "Compra à vista"),
               Label(30, 1, 15, "-7,00", taRightJustify, true)};
    sink.Section(s);
    sink.EndPage(1);
    sink.Finish();
    EXPECT_EQ(sink.PagesWritten(), 1);
  }
  const String cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const String text = Slurp(txt);
  fs::remove_all(dir);
  std::istringstream lines(text);
  std::vector<String> got;
  for (String l; std::getline(lines, l);)
    if (l.find_first_not_of(" \f") != String::npos) got.push_back(l);
  ASSERT_EQ(got.size(), 2u) << text;
  // Right-aligned amounts end in the same column; the centred tax sits after them.
  auto column = [](const String& line, size_t bytes) {  // characters before a byte offset
    size_t n = 0;
    for (size_t i = 0; i < bytes; ++i) n += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return n;
  };
  const size_t end1 = column(got[0], got[0].find("1.234,56") + 8), end2 = column(got[1], got[1].find("-7,00") + 5);
  EXPECT_EQ(end1, end2) << text;
  for (const char* word : {"Data", "Operação fiscal", "1.234,56", "ICMS"})
    EXPECT_NE(got[0].find(word), String::npos) << word << "\n" << text;
  for (const char* word : {"05/01/2026", "Compra à vista", "-7,00"})
    EXPECT_NE(got[1].find(word), String::npos) << word << "\n" << text;
  EXPECT_LT(got[0].find("Data"), got[0].find("Operação"));
  EXPECT_LT(got[0].find("1.234,56"), got[0].find("ICMS"));
}

// Runs a command, gives its standard output (and error, when asked); "" when it failed.
String Shell(const String& cmd, bool withErrors = false) {
  String out;
  FILE* p = ::popen((cmd + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
  return ::pclose(p) == 0 ? out : "FAILED: " + out;
}

bool Have(const char* tool) { return std::system((String("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

struct TestPage {
  PageInfo Info;
  std::vector<PrintedSection> Sections;
};

// A document written by the sink into a temporary directory, removed with the object.
struct Document {
  fs::path Dir, Pdf;
  int Pages = 0;
  Document(const std::vector<TestPage>& pages, const String& title = "Teste") {
    static int serial = 0;
    Dir = fs::temp_directory_path() / ("pdfsink-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(Dir);
    Pdf = Dir / "doc.pdf";
    std::ofstream out(Pdf, std::ios::binary);
    PdfSink sink(out, title);
    int n = 0;
    for (const TestPage& p : pages) {
      PageInfo info = p.Info;
      info.Number = ++n;
      sink.BeginPage(info);
      for (const PrintedSection& s : p.Sections) sink.Section(s);
      sink.EndPage(n);
    }
    sink.Finish();
    Pages = sink.PagesWritten();
  }
  ~Document() { fs::remove_all(Dir); }
  String Tool(const String& cmd, bool withErrors = false) const {
    return Shell(cmd + " '" + Pdf.string() + "'" + (cmd.rfind("pdftotext", 0) == 0 ? " -" : ""), withErrors);
  }
};

PrintedSection SectionOf(std::vector<PlacedText> texts, std::vector<PlacedShape> shapes = {}, int background = -1) {
  PrintedSection s;
  s.Height = 32;
  s.Texts = std::move(texts);
  s.Shapes = std::move(shapes);
  s.Background = background;
  return s;
}

// Texts that the content stream must escape or cannot draw with the font still come back as they were given.
TEST(PdfSink, AwkwardTextsComeBackWhole) {
  if (!Have("pdftotext") || !Have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf not installed";
  struct Case {
    const char* What;
    String Text;
    String Expected = "";  // "": the text itself
    String Title = "Livro (de) \\ Saidas";
  };
  const std::vector<Case> cases = {
      {"string delimiters and backslash", "Nota (série A) \\ C:\\dir (x"},
      {"Portuguese letters and ordinals", "Ação, Exceção, São João, 1º e 2ª via, Ñ Ü é õ"},
      {"outside the font", "Imposto \u4E2D\u6587 fim"},
      {"beyond the BMP", "Selo \U0001F600 ok"},
      {"malformed UTF-8", "abc\xFF\xC3" "def", "abc\uFFFD\uFFFDdef", "Sa\xC3\xAD" "das"},
      // In this face E, F and y are glyphs 40, 41 and 92: bytes '(' ')' and '\\' of the string.
      {"glyph ids that are delimiter bytes", "EFy*' x", "", "Título (de) \\ Saídas"},
  };
  for (const Case& c : cases) {
    Document doc({{PageInfo{}, {SectionOf({Label(0, 0, 70, c.Text)})}}}, c.Title);
    EXPECT_EQ(doc.Tool("qpdf --check", true).find("No syntax or stream encoding errors") != String::npos, true) << c.What;
    const String render = "pdftoppm -r 20 -png '" + doc.Pdf.string() + "' '" + (doc.Dir / "page").string() + "'";
    EXPECT_EQ(Shell(render, true).find("Error"), String::npos) << c.What;
    String text = doc.Tool("pdftotext -raw");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) text.pop_back();
    EXPECT_EQ(text, c.Expected.empty() ? c.Text : c.Expected) << c.What;
    const String title = c.Title.find('\xC3') == String::npos ? c.Title : "Saídas";
    EXPECT_NE(doc.Tool("pdfinfo").find(title), String::npos) << c.What;
  }
}

// The fonts go in as subsets: Latin text through one simple font per face printed, other characters through
// a font naming glyphs by id; a document of one face carries that face only.
TEST(PdfSink, FontsAreEmbeddedSubsets) {
  if (!Have("pdffonts")) GTEST_SKIP() << "poppler-utils not installed";
  struct Case {
    const char* What;
    std::vector<PlacedText> Texts;
    int Simple, ById;
    bool Bold;
  };
  const std::vector<Case> cases = {
      {"both faces", {Label(0, 0, 10, "Data"), Label(10, 0, 10, "Total", taLeftJustify, true)}, 2, 0, true},
      {"one face", {Label(0, 0, 10, "Ação")}, 1, 0, false},
      {"beyond Latin", {Label(0, 0, 10, "Ω ≤ 1,00")}, 1, 1, false},
  };
  for (const Case& c : cases) {
    Document doc({{PageInfo{}, {SectionOf(c.Texts)}}});
    const String fonts = doc.Tool("pdffonts");
    std::istringstream lines(fonts);
    int simple = 0, byId = 0;
    for (String l; std::getline(lines, l);) {
      if (l.find("DejaVuSansMono") == String::npos) continue;
      (l.find("CID TrueType") != String::npos ? byId : simple) += 1;
      EXPECT_NE(l.find("yes yes yes"), String::npos) << c.What << ": " << l;  // embedded, subset, mapped back
      EXPECT_EQ(l[6], '+') << c.What << ": " << l;
    }
    EXPECT_EQ(simple, c.Simple) << c.What << "\n" << fonts;
    EXPECT_EQ(byId, c.ById) << c.What << "\n" << fonts;
    EXPECT_EQ(fonts.find("Bold") != String::npos, c.Bold) << c.What << "\n" << fonts;
    // A subset is a fraction of the face's file.
    EXPECT_LT(fs::file_size(doc.Pdf), 30000u) << c.What;
    EXPECT_NE(doc.Tool("pdftotext -raw").find(c.Texts[0].Lines[0]), String::npos) << c.What;
  }
}

// Page sizes follow the orientation; a continuous page is as long as what it holds; pages without sections
// and runs without pages still give valid pages.
TEST(PdfSink, PagesAreSizedAsTheLayoutAsks) {
  if (!Have("pdfinfo") || !Have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf not installed";
  PageInfo portrait, landscape, continuous;
  portrait.Lines = 66;
  landscape.Orientation = poLandscape;
  landscape.Lines = 50;
  landscape.Columns = 132;
  continuous.Lines = 66;
  continuous.Continuous = true;
  PrintedSection deep = SectionOf({Label(0, 0, 10, "Topo")});
  deep.Y = 16 * 10;
  deep.Height = 16 * 10;  // ends on line 20 of the 66-line grid
  struct Case {
    const char* What;
    std::vector<TestPage> Pages;
    int Count;
    const char* Size;  // of page 1
  };
  const std::vector<Case> cases = {
      {"portrait", {{portrait, {SectionOf({Label(0, 0, 5, "a")})}}}, 1, "612 x 792"},
      {"landscape", {{landscape, {SectionOf({Label(0, 0, 5, "a")})}}}, 1, "792 x 612"},
      // 20 lines of (792 - 2 * 28.8) / 66 points, and the margins
      {"continuous", {{continuous, {deep}}}, 1, "612 x 280.145"},
      {"empty pages", {{portrait, {}}, {portrait, {}}, {landscape, {}}}, 3, "612 x 792"},
      {"no pages", {}, 1, "612 x 792"},
  };
  for (const Case& c : cases) {
    Document doc(c.Pages);
    EXPECT_EQ(doc.Tool("qpdf --check", true).find("No syntax or stream encoding errors") != String::npos, true) << c.What;
    const String info = Shell("pdfinfo -f 1 -l 9 '" + doc.Pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.Count)), String::npos) << c.What << "\n" << info;
    EXPECT_NE(info.find(String("Page    1 size:  ") + c.Size), String::npos) << c.What << "\n" << info;
  }
}

// Shapes, backgrounds and a text cut by its box draw where the layout puts them: ink inside the page's
// printable area, the stripe under its text, the cut text not past its box.
TEST(PdfSink, ShapesAndCutTextsDrawInPlace) {
  if (!Have("pdftoppm") || !Have("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  PlacedShape line, box, fill;
  line.Kind = ShapeKind::HLine, line.X = 0, line.Y = 32, line.Width = 480;
  box.Kind = ShapeKind::Box, box.X = 0, box.Y = 48, box.Width = 120, box.Height = 32;
  fill.Kind = ShapeKind::Fill, fill.X = 120, fill.Y = 48, fill.Width = 60, fill.Height = 32, fill.Color = 0x808080;
  PlacedText cut = Label(40, 0, 4, "ABCDEFGHIJ");
  cut.Clip = true;
  Document doc({{PageInfo{}, {SectionOf({Label(0, 0, 10, "Faixa"), cut}, {line, box, fill}, 0xDDDDDD)}}});
  EXPECT_EQ(doc.Tool("qpdf --check", true).find("No syntax or stream encoding errors") != String::npos, true);
  // The cut text keeps only what its four cells show.
  const String text = doc.Tool("pdftotext -raw");
  EXPECT_NE(text.find("Faixa"), String::npos) << text;
  const String ppm = Shell("pdftoppm -r 72 -gray '" + doc.Pdf.string() + "'");
  ASSERT_EQ(ppm.rfind("P5", 0), 0u);
  // P5 header: "P5\n612 792\n255\n"
  std::istringstream head(ppm);
  String magic;
  int w = 0, h = 0, max = 0;
  head >> magic >> w >> h >> max;
  const size_t at = static_cast<size_t>(head.tellg()) + 1;
  ASSERT_EQ(w, 612);
  auto pixel = [&](double x, double y) {
    return static_cast<unsigned char>(ppm[at + static_cast<size_t>(std::lround(y)) * w + std::lround(x)]);
  };
  // Thin lines fall between pixels: the darkest pixel around a point.
  auto darkest = [&](double x, double y) {
    unsigned char d = 255;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) d = std::min(d, pixel(x + dx, y + dy));
    return d;
  };
  // 80 columns of (612 - 57.6) / 80 points, 66 lines of (792 - 57.6) / 66; 6 and 16 units to a cell.
  const double cw = (612 - 57.6) / 80, ch = (792 - 57.6) / 66;
  EXPECT_NEAR(pixel(300, 28.8 + ch * 1.5), 0xDD, 2) << "stripe";
  EXPECT_LT(darkest(28.8 + cw * 30, 28.8 + ch * 2.5), 0x80) << "rule";
  EXPECT_GT(pixel(28.8 + cw * 30, 28.8 + ch * 2.5 - 4), 0xC0) << "above the rule";
  EXPECT_NEAR(pixel(28.8 + cw * 25, 28.8 + ch * 4), 0x80, 2) << "fill";
  EXPECT_GT(pixel(28.8 + cw * 10, 28.8 + ch * 4), 0xF0) << "inside the frame";
  EXPECT_LT(darkest(28.8, 28.8 + ch * 4), 0xC0) << "frame's left side";
  // Nothing of the cut text past its fourth cell.
  for (double x = 28.8 + cw * 44 + 1; x < 28.8 + cw * 52; x += 1)
    for (double y = 28.8 + 1; y < 28.8 + ch - 1; y += 1) EXPECT_EQ(pixel(x, y), 0xDD) << x << "," << y;
  // The text's own cells do hold ink.
  int ink = 0;
  for (double x = 28.8 + cw * 40; x < 28.8 + cw * 44; x += 1)
    for (double y = 28.8 + 1; y < 28.8 + ch - 1; y += 1) ink += pixel(x, y) < 0x80;
  EXPECT_GT(ink, 10);
}

}  // namespace
