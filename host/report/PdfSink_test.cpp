// PDF output read back with pdftotext: the labels of a section, drawn as glyph runs, keep their text, their
// order and their alignment, whatever their face, alignment or characters.
#include "host/report/PdfSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
