// The PDF is written here directly: each page is one compressed content stream of rectangles, lines and
// glyph strings, written as soon as the page closes (a page's sections are kept until then, so that
// continuous pages can be sized to what they hold). Each face is a simple font for Latin text (one byte a
// character) and, when other characters print, a Type 0 font naming glyphs by id; their one program, subset to
// the glyphs printed, and the maps back to the characters go out at the end.
#include "host/report/PdfSink.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "host/report/PdfFont.h"

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMargin = 0.4 * kPointsPerInch;
constexpr const char* kFamily = "DejaVu Sans Mono";

// Object numbers fixed before the pages: catalog, page tree, shared resources, document information.
constexpr int kCatalog = 1, kPages = 2, kResources = 3, kInfo = 4, kFirstFree = 5;

// A number as PDF writes it: at most three decimals, no trailing zeros.
void Num(std::string& s, double v) {
  long long m = std::llround(v * 1000);
  if (m < 0) {
    s.push_back('-');
    m = -m;
  }
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  long long whole = m / 1000;
  int frac = static_cast<int>(m % 1000);
  if (frac) {
    int digits = 3;
    while (frac % 10 == 0) frac /= 10, --digits;
    for (int i = 0; i < digits; ++i) *--p = static_cast<char>('0' + frac % 10), frac /= 10;
    *--p = '.';
  }
  do *--p = static_cast<char>('0' + whole % 10), whole /= 10;
  while (whole);
  s.append(p, end);
}

// Text positions and page sizes: six decimals, or six significant digits below 0.1, trailing zeros cut.
// Text extraction groups glyphs by comparing positions it adds up from these; written as they always were,
// they add up to the same.
void Fine(std::string& s, double v) {
  char buf[64];
  int n = 0;
  if (std::fabs(v) >= 0.1 || v == 0) {
    // As printf's %f, correctly rounded, without its cost.
    n = static_cast<int>(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6).ptr - buf);
  } else {
    std::snprintf(buf, sizeof buf, "%.18f", v);
    const char* p = buf + (buf[0] == '-' ? 3 : 2);
    int zeros = 0;
    while (*p++ == '0') ++zeros;
    n = zeros + 6 < 18 ? std::snprintf(buf, sizeof buf, "%.*f", zeros + 6, v) : static_cast<int>(std::strlen(buf));
  }
  while (n > 1 && buf[n - 1] == '0') --n;
  if (n > 1 && buf[n - 1] == '.') --n;
  s.append(buf, static_cast<size_t>(n));
}

void Int(std::string& s, long long v) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%lld", v);
  s.append(buf, static_cast<size_t>(n));
}

// A byte inside a string literal: the delimiters and the backslash escaped, and line ends, which a reader
// would otherwise normalise.
void LiteralByte(std::string& s, char c) {
  switch (c) {
    case '(': s += "\\("; break;
    case ')': s += "\\)"; break;
    case '\\': s += "\\\\"; break;
    case '\r': s += "\\r"; break;
    case '\n': s += "\\n"; break;
    default: s.push_back(c);
  }
}

void Literal(std::string& s, const char* data, size_t n) {
  s.push_back('(');
  for (size_t i = 0; i < n; ++i) LiteralByte(s, data[i]);
  s.push_back(')');
}

// Next code point of UTF-8 text; a malformed byte stands for U+FFFD.
char32_t NextChar(const String& s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return ++i, c;
  const int n = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
  if (n < 0 || i + static_cast<size_t>(n) >= s.size()) return ++i, U'\uFFFD';
  char32_t cp = c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return ++i, U'\uFFFD';
    cp = cp << 6 | (b(i + k) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return ++i, U'\uFFFD';
  i += static_cast<size_t>(n) + 1;
  return cp;
}

// The character's code in the Windows Latin encoding the simple fonts use; -1 outside it. The no-break
// space and the soft hyphen are left out: readers would draw them as the space and the hyphen.
int WinAnsi(char32_t c) {
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xFF && c != 0xAD)) return static_cast<int>(c);
  static constexpr std::pair<char32_t, int> kHigh[] = {
      {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F}, {0x017D, 0x8E},
      {0x017E, 0x9E}, {0x0192, 0x83}, {0x02C6, 0x88}, {0x02DC, 0x98}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84},
      {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95}, {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B},
      {0x203A, 0x9B}, {0x20AC, 0x80}, {0x2122, 0x99}};
  for (const auto& [u, code] : kHigh)
    if (u == c) return code;
  return -1;
}

char32_t FromWinAnsi(int code) {
  for (char32_t u = 0x20; u < 0x2200; ++u)
    if (WinAnsi(u) == code) return u;
  return 0;
}

void Utf16Hex(std::string& s, const std::u32string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto unit = [&](unsigned u) {
    for (int shift = 12; shift >= 0; shift -= 4) s.push_back(kHex[(u >> shift) & 0xF]);
  };
  for (char32_t c : text) {
    if (c >= 0x10000) {
      c -= 0x10000;
      unit(0xD800 + (c >> 10));
      unit(0xDC00 + (c & 0x3FF));
    } else {
      unit(c);
    }
  }
}

}  // namespace

struct PdfSink::State {
  std::ostream* Out = nullptr;
  uint64_t Written = 0;
  std::vector<uint64_t> Offsets{0};  // by object number
  std::vector<int> PageObjects;
  PageInfo Page;
  std::vector<PrintedSection> Sections;
  String Title;
  std::array<std::unique_ptr<PdfFont>, 2> Fonts;  // regular, bold; read when first printed
  // Per face: the Latin codes printed through its simple font; the glyphs printed through its glyph-id font,
  // with the character each stands for.
  std::array<std::array<bool, 256>, 2> Codes{};
  std::array<std::vector<char32_t>, 2> Cid;
  std::string Content, Packed, Object;
  z_stream Zip{};
  // Per printed line: its glyphs and characters.
  std::vector<uint16_t> Glyphs;
  std::vector<int> GlyphCodes;  // the Latin code, or -1: through the glyph-id font
  std::u32string Chars;

  State() {
    if (deflateInit(&Zip, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("zlib: cannot start compression");
  }
  ~State() { deflateEnd(&Zip); }

  int NewObject() {
    Offsets.push_back(0);
    return static_cast<int>(Offsets.size() - 1);
  }
  void Write(const std::string& s) {
    Out->write(s.data(), static_cast<std::streamsize>(s.size()));
    Written += s.size();
  }
  void Header() {
    if (Written) return;
    Offsets.resize(kFirstFree);
    Write("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
  }
  // An object; its number was taken before.
  void Begin(int number) {
    Offsets[static_cast<size_t>(number)] = Written;
    Object.clear();
    Int(Object, number);
    Object += " 0 obj\n";
  }
  void End() {
    Object += "\nendobj\n";
    Write(Object);
  }
  const std::string& Deflate(const std::string& in) {
    deflateReset(&Zip);
    Packed.resize(deflateBound(&Zip, static_cast<uLong>(in.size())));
    Zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    Zip.avail_in = static_cast<uInt>(in.size());
    Zip.next_out = reinterpret_cast<Bytef*>(Packed.data());
    Zip.avail_out = static_cast<uInt>(Packed.size());
    if (deflate(&Zip, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib: compression failed");
    Packed.resize(Zip.total_out);
    return Packed;
  }
  // A compressed stream object; extra entries go into its dictionary.
  void Stream(int number, const std::string& data, const std::string& extra = "") {
    const std::string& packed = Deflate(data);
    Begin(number);
    Object += "<< /Length ";
    Int(Object, static_cast<long long>(packed.size()));
    Object += " /Filter /FlateDecode";
    Object += extra;
    Object += " >>\nstream\n";
    Write(Object);
    Write(packed);
    Object = "\nendstream";
    End();
  }
  PdfFont& Font(int bold) {
    if (!Fonts[bold]) Fonts[bold] = std::make_unique<PdfFont>(PdfFont::Locate(kFamily, bold != 0));
    return *Fonts[bold];
  }
  void WritePage(double width, double height, const std::string& content) {
    Header();
    const int contents = NewObject(), page = NewObject();
    Stream(contents, content);
    Begin(page);
    Object += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Fine(Object, width);
    Object.push_back(' ');
    Fine(Object, height);
    Object += "] /Resources 3 0 R /Contents ";
    Int(Object, contents);
    Object += " 0 R >>";
    End();
    PageObjects.push_back(page);
  }
  void WriteFonts(int bold, std::string& resources);
  void Close();
};

PdfSink::PdfSink(std::ostream& out, const String& title) : F(std::make_unique<State>()) {
  F->Out = &out;
  F->Title = title;
}

PdfSink::~PdfSink() = default;

void PdfSink::BeginPage(const PageInfo& page) {
  F->Page = page;
  F->Sections.clear();
}

void PdfSink::Section(const PrintedSection& section) { F->Sections.push_back(section); }

void PdfSink::EndPage(int) {
  const PageInfo& p = F->Page;
  const bool landscape = p.Orientation == poLandscape;
  const double width = (landscape ? 11.0 : 8.5) * kPointsPerInch;
  double height = (landscape ? 8.5 : 11.0) * kPointsPerInch;
  int lines = p.Lines;
  if (p.Continuous) {
    int used = 0;
    for (const PrintedSection& s : F->Sections) used = std::max(used, (s.Y + s.Height) / p.UnitsPerLine);
    lines = std::max(used, 1);
  }
  // Grid cells: the columns fill the printable width; lines keep the page's line height.
  const double cellW = (width - 2 * kMargin) / std::max(1, p.Columns);
  const double cellH = (height - 2 * kMargin) / std::max(1, p.Lines);
  if (p.Continuous) height = lines * cellH + 2 * kMargin;
  const double ux = cellW / p.UnitsPerColumn, uy = cellH / p.UnitsPerLine;
  auto X = [&](double units) { return kMargin + units * ux; };
  auto Y = [&](double units) { return kMargin + units * uy; };

  std::string& c = F->Content;
  c.clear();
  // Page space with the origin at the top left, y downwards, as the layout measures.
  c += "1 0 0 -1 0 ";
  Fine(c, height);
  c += " cm 0.6 w\n";
  // What the content has set: colours, the font (inside a text object), whether one is open.
  int fill = 0, stroke = 0, face = -1;
  double fontSize = -1;
  bool inText = false;
  auto color = [&](int rgb, const char* op) {
    Num(c, ((rgb >> 16) & 0xFF) / 255.0);
    c.push_back(' ');
    Num(c, ((rgb >> 8) & 0xFF) / 255.0);
    c.push_back(' ');
    Num(c, (rgb & 0xFF) / 255.0);
    c += op;
  };
  auto setFill = [&](int rgb) {
    if (rgb != fill) color(fill = rgb, " rg\n");
  };
  auto setStroke = [&](int rgb) {
    if (rgb != stroke) color(stroke = rgb, " RG\n");
  };
  bool inArray = false, inString = false;  // a TJ array, a string in it
  // The line's start on the page; in sizes from it, where the next glyph goes and where the array's advances
  // end; the glyphs in the array.
  double lineX = 0, lineY = 0, curX = 0, arrayX = 0;
  int arrayGlyphs = 0;
  auto closeString = [&] {
    if (inString) c.push_back(')');
    inString = false;
  };
  auto openArray = [&] {
    if (!inArray) c.push_back('[');
    inArray = true;
  };
  auto closeArray = [&] {
    closeString();
    if (inArray) c += "] TJ\n";
    inArray = false;
  };
  auto endText = [&] {
    closeArray();
    if (inText) c += "ET\n";
    inText = false;
  };
  auto rect = [&](double x, double y, double w, double h) {
    Num(c, x);
    c.push_back(' ');
    Num(c, y);
    c.push_back(' ');
    Num(c, w);
    c.push_back(' ');
    Num(c, h);
    c += " re";
  };

  for (const PrintedSection& s : F->Sections) {
    if (s.Background >= 0 || !s.Shapes.empty()) endText();
    if (s.Background >= 0) {
      setFill(s.Background);
      rect(kMargin, Y(s.Y), width - 2 * kMargin, s.Height * uy);
      c += " f\n";
    }
    for (const PlacedShape& sh : s.Shapes) {
      const double x = X(sh.X), y = Y(sh.Y), w = std::max(1, sh.Width) * ux, h = std::max(1, sh.Height) * uy;
      switch (sh.Kind) {
        case ShapeKind::HLine:
          setStroke(0);
          Num(c, x), c.push_back(' '), Num(c, y + cellH / 2), c += " m ";
          Num(c, x + w), c.push_back(' '), Num(c, y + cellH / 2), c += " l S\n";
          break;
        case ShapeKind::VLine:
          setStroke(0);
          Num(c, x), c.push_back(' '), Num(c, y), c += " m ";
          Num(c, x), c.push_back(' '), Num(c, y + h), c += " l S\n";
          break;
        case ShapeKind::Box:
          setStroke(0);
          rect(x, y, w, h);
          c += " S\n";
          break;
        case ShapeKind::Fill:
          setFill(sh.Color);
          rect(x, y, w, h);
          c += " f\n";
          break;
      }
    }
    for (const PlacedText& t : s.Texts) {
      const int bold = t.Bold ? 1 : 0;
      PdfFont& font = F->Font(bold);
      // The layout's size, held to the grid so that a label stays inside its cells.
      const double size = std::min({t.FontSize > 0 ? t.FontSize + 1 : 9.0, cellH * 0.9, cellW / 0.6});
      const double scale = size / font.UnitsPerEm();
      const double advance = font.Advance(font.Glyph(U'0')) * scale;
      const double boxW = t.Width * ux;
      for (size_t k = 0; k < t.Lines.size(); ++k) {
        const String& line = t.Lines[k];
        if (line.empty()) continue;
        F->Glyphs.clear();
        F->GlyphCodes.clear();
        F->Chars.clear();
        bool actual = false;  // some glyph does not give back its character: the line carries its text
        long long units = 0;
        for (size_t i = 0; i < line.size();) {
          const char32_t ch = NextChar(line, i);
          const uint16_t g = font.Glyph(ch);
          font.Use(g, ch);
          int code = g ? WinAnsi(ch) : -1;
          if (code >= 0) {
            F->Codes[bold][static_cast<size_t>(code)] = true;
          } else {
            std::vector<char32_t>& cid = F->Cid[bold];
            if (g >= cid.size()) cid.resize(g + 1u, 0);
            if (!cid[g]) cid[g] = ch;
            actual |= g == 0 || cid[g] != ch;
          }
          F->Glyphs.push_back(g);
          F->GlyphCodes.push_back(code);
          F->Chars.push_back(ch);
          units += font.Advance(g);
        }
        // Left-aligned texts take the monospaced width; the others their glyphs' advances.
        double textW = static_cast<double>(F->Glyphs.size()) * advance;
        if (t.Alignment == taRightJustify || t.Alignment == taCenter) textW = static_cast<double>(units) * scale;
        double x = X(t.X);
        if (t.Alignment == taRightJustify)
          x += boxW - textW;
        else if (t.Alignment == taCenter)
          x += (boxW - textW) / 2;
        const double baseline = Y(t.Y) + (static_cast<double>(k) + 0.8) * cellH;
        const double left = X(t.X), top = Y(t.Y) + static_cast<double>(k) * cellH;
        // Clipped only when it overflows its box and its ink comes near the box's edges.
        bool clip = textW > boxW + 1e-6 || x < left - 1e-6;
        auto grid = [](double v) { return std::nearbyint(v * 256) / 256; };
        double inkL = 0, inkR = 0, inkT = 0, inkB = 0;
        if (clip) {
          constexpr double kInside = 0.25;
          double pen = 0;
          bool any = false;
          for (uint16_t g : F->Glyphs) {
            const PdfFont::Box& b = font.Ink(g);
            if (!b.Empty) {
              const double l = pen + b.XMin * scale, r = pen + b.XMax * scale, tp = -b.YMax * scale,
                           bt = -b.YMin * scale;
              if (!any) inkL = l, inkR = r, inkT = tp, inkB = bt, any = true;
              inkL = std::min(inkL, l), inkR = std::max(inkR, r), inkT = std::min(inkT, tp), inkB = std::max(inkB, bt);
            }
            pen += font.Advance(g) * scale;
          }
          clip = x + inkL < left + kInside || x + inkR > left + boxW - kInside || baseline + inkT < top + kInside ||
                 baseline + inkB > top + cellH - kInside;
          // A text with no ink draws nothing; one whose ink, out to whole points, lies inside the box needs no
          // clip (points on the 1/256 grid, as the drawing library held them).
          if (clip && !any) continue;
          if (clip) {
            const double gx = grid(x), gy = grid(baseline);
            clip = !(grid(left) <= std::floor(grid(gx + inkL)) && grid(top) <= std::floor(grid(gy + inkT)) &&
                     grid(left) + grid(boxW) >= std::ceil(grid(gx + inkR)) &&
                     grid(top) + grid(cellH) >= std::ceil(grid(gy + inkB)));
          }
        }
        const int savedFill = fill, savedFace = face;
        const double savedSize = fontSize;
        if (clip) {
          endText();
          // The box cut to the ink out to whole points, as the drawing library reduced it.
          const double gx = grid(x), gy = grid(baseline);
          const double l = std::max(grid(left), std::floor(grid(gx + inkL))),
                       t = std::max(grid(top), std::floor(grid(gy + inkT))),
                       r = std::min(grid(left) + grid(boxW), std::ceil(grid(gx + inkR))),
                       b = std::min(grid(top) + grid(cellH), std::ceil(grid(gy + inkB)));
          c += "q ";
          rect(l, t, r - l, b - t);
          c += " W n\n";
        }
        // On the 1/256 point grid the glyphs were always placed on.
        x = std::nearbyint(x * 256) / 256;
        const double py = std::nearbyint(baseline * 256) / 256;
        setFill(0);
        // Glyphs written as a drawing library writes them, so that text extraction sees what it always saw:
        // one text object until something else is drawn, a text matrix at its first glyph and where the size
        // changes; glyphs of one baseline in one array, kept to their places by shifts in thousandths of the
        // size (the smallest dropped), and a line move where the baseline changes or a glyph lies more than
        // ten sizes from where the array's advances end.
        const bool newObject = !inText;
        if (newObject) {
          c += "BT\n";
          inText = true;
        }
        if (newObject || size != fontSize) {
          closeArray();
          Fine(c, size);
          c += " 0 0 ";
          Fine(c, -size);
          c.push_back(' ');
          Fine(c, x);
          c.push_back(' ');
          Fine(c, py);
          c += " Tm\n";
          lineX = x;
          lineY = py;
          curX = arrayX = 0;
          arrayGlyphs = 0;
          fontSize = size;
        }
        if (actual) {
          closeArray();
          arrayX = curX;
          arrayGlyphs = 0;
          c += "/Span << /ActualText <FEFF";
          Utf16Hex(c, F->Chars);
          c += "> >> BDC\n";
        }
        // Glyphs placed far outside the page or the clip are left out, as the drawing library did: ten sizes
        // past the whole points around them.
        const double reach = 10 * size;
        const double keepL = (clip ? std::floor(left) : 0) - reach, keepT = (clip ? std::floor(top) : 0) - reach;
        const double keepR = (clip ? std::ceil(left + boxW) : std::ceil(width)) + reach,
                     keepB = (clip ? std::ceil(top + cellH) : std::ceil(height)) + reach;
        const bool rowKept = py >= keepT && py <= keepB;
        double pen = x;
        for (size_t n = 0; n < F->Glyphs.size(); ++n) {
          const uint16_t g = F->Glyphs[n];
          const int code = F->GlyphCodes[n];
          if (!rowKept || pen < keepL || pen > keepR) {
            pen += font.Advance(g) * scale;
            continue;
          }
          // Fonts 1 and 2: the simple ones, regular and bold; 3 and 4 by glyph id.
          const int resource = bold + (code < 0 ? 2 : 0);
          if (resource != face) {
            closeArray();
            arrayX = curX;
            arrayGlyphs = 0;
            c += "/F";
            c.push_back(static_cast<char>('1' + resource));
            c += " 1 Tf\n";
            face = resource;
          }
          // In sizes from the line's start.
          double at = (pen - lineX) / size;
          if (std::fabs((py - lineY) / size) > 0.001 || std::fabs(at - arrayX) > 10) {
            closeArray();
            Fine(c, (pen - lineX) / size);
            c.push_back(' ');
            Fine(c, (lineY - py) / size);
            c += " Td\n";
            lineX = pen;
            lineY = py;
            at = curX = arrayX = 0;
            arrayGlyphs = 0;
          }
          if (at != curX) {
            long long shift = std::llround(-1000 * (at - curX));
            if (shift > -3 && shift < 3) shift = 0;
            if (shift) {
              openArray();
              closeString();
              c.push_back(' ');
              Int(c, shift);
              c.push_back(' ');
            }
            curX -= static_cast<double>(shift) / 1000;
          }
          openArray();
          if (!inString) c.push_back('(');
          inString = true;
          const char bytes[3] = {static_cast<char>(g >> 8), static_cast<char>(g & 0xFF), static_cast<char>(code)};
          for (const char byte : code < 0 ? std::string_view(bytes, 2) : std::string_view(bytes + 2, 1))
            LiteralByte(c, byte);
          // Followed at the font's own advance: the shown glyph drifts from it by the width's rounding,
          // less than a hundredth of a point across a line.
          const double advance = font.Advance(g) / static_cast<double>(font.UnitsPerEm());
          curX += advance;
          arrayX += advance;
          pen += advance * size;
          if (++arrayGlyphs == 200) {
            closeArray();
            arrayX = curX;
            arrayGlyphs = 0;
          }
        }
        if (actual) {
          closeArray();
          c += "EMC\n";
        }
        if (clip) {
          endText();
          c += "Q\n";
          // The restore brings back the colour and font that were set before the clip.
          fill = savedFill, face = savedFace, fontSize = savedSize;
        }
      }
    }
  }
  endText();
  F->WritePage(width, height, c);
  F->Sections.clear();
  ++FPages;
}

void PdfSink::State::WriteFonts(int bold, std::string& resources) {
  PdfFont& font = *Fonts[bold];
  const std::array<bool, 256>& codes = Codes[bold];
  const std::vector<char32_t>& cids = Cid[bold];
  const bool simple = std::find(codes.begin(), codes.end(), true) != codes.end();
  const bool byId = std::any_of(cids.begin(), cids.end(), [](char32_t ch) { return ch != 0; });
  if (!simple && !byId) return;
  const int descriptor = NewObject(), file = NewObject();
  const std::vector<char32_t>& used = font.Used();
  // The subset's tag: six capitals drawn from the glyphs it holds, so that two subsets are told apart.
  uint32_t hash = 2166136261u;
  for (size_t g = 0; g < used.size(); ++g)
    if (used[g]) hash = (hash ^ static_cast<uint32_t>(g)) * 16777619u;
  std::string name;
  for (int i = 0; i < 6; ++i, hash /= 26) name.push_back(static_cast<char>('A' + hash % 26));
  name += "+" + font.PostScriptName();
  const double em = 1000.0 / font.UnitsPerEm();
  auto resource = [&](int number, int object) {
    resources += " /F";
    resources.push_back(static_cast<char>('1' + number));
    resources.push_back(' ');
    Int(resources, object);
    resources += " 0 R";
  };
  auto cmapStart = [](const char* range) {
    return std::string(
               "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
               "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
               "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n") +
           range + "\nendcodespacerange\n";
  };
  auto cmapEntries = [](std::string& cmap, const std::vector<std::pair<unsigned, char32_t>>& map, int digits) {
    for (size_t from = 0; from < map.size(); from += 100) {
      const size_t n = std::min<size_t>(100, map.size() - from);
      Int(cmap, static_cast<long long>(n));
      cmap += " beginbfchar\n";
      for (size_t i = from; i < from + n; ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%0*X", digits, map[i].first);
        cmap += "<" + std::string(buf) + "> <";
        Utf16Hex(cmap, std::u32string(1, map[i].second));
        cmap += ">\n";
      }
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  };

  std::vector<char32_t> latin;
  std::vector<std::pair<unsigned, char32_t>> latinMap;
  int first = 256, last = -1;
  for (int code = 0; code < 256; ++code)
    if (codes[static_cast<size_t>(code)]) {
      first = std::min(first, code), last = code;
      latin.push_back(FromWinAnsi(code));
      latinMap.push_back({static_cast<unsigned>(code), latin.back()});
    }
  if (simple) {
    const int dict = NewObject(), toUnicode = NewObject();
    resource(bold, dict);
    Begin(dict);
    Object += "<< /Type /Font /Subtype /TrueType /BaseFont /" + name + " /FirstChar ";
    Int(Object, first);
    Object += " /LastChar ";
    Int(Object, last);
    Object += " /Widths [";
    for (int code = first; code <= last; ++code) {
      Int(Object, codes[static_cast<size_t>(code)] ? font.PdfWidth(font.Glyph(FromWinAnsi(code))) : 0);
      Object.push_back(' ');
    }
    Object += "] /Encoding /WinAnsiEncoding /FontDescriptor ";
    Int(Object, descriptor);
    Object += " 0 R /ToUnicode ";
    Int(Object, toUnicode);
    Object += " 0 R >>";
    End();
    std::string cmap = cmapStart("<00> <FF>");
    cmapEntries(cmap, latinMap, 2);
    Stream(toUnicode, cmap);
  }
  if (byId) {
    const int type0 = NewObject(), cid = NewObject(), toUnicode = NewObject();
    resource(bold + 2, type0);
    Begin(type0);
    Object += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
    Int(Object, cid);
    Object += " 0 R] /ToUnicode ";
    Int(Object, toUnicode);
    Object += " 0 R >>";
    End();
    // Widths of every glyph printed, whole thousandths of the size, as ranges of neighbours of one width.
    Begin(cid);
    Object += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
              " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    Int(Object, descriptor);
    Object += " 0 R /CIDToGIDMap /Identity /DW ";
    Int(Object, font.PdfWidth(0));
    Object += " /W [";
    for (size_t g = 0; g < cids.size();) {
      if (!cids[g]) {
        ++g;
        continue;
      }
      const int advance = font.PdfWidth(static_cast<uint16_t>(g));
      size_t end = g;
      while (end + 1 < cids.size() && cids[end + 1] && font.PdfWidth(static_cast<uint16_t>(end + 1)) == advance) ++end;
      Int(Object, static_cast<long long>(g));
      Object.push_back(' ');
      Int(Object, static_cast<long long>(end));
      Object.push_back(' ');
      Int(Object, advance);
      Object.push_back(' ');
      g = end + 1;
    }
    Object += "] >>";
    End();
    std::vector<std::pair<unsigned, char32_t>> map;
    for (size_t g = 1; g < cids.size(); ++g)
      if (cids[g]) map.push_back({static_cast<unsigned>(g), cids[g]});
    std::string cmap = cmapStart("<0000> <FFFF>");
    cmapEntries(cmap, map, 4);
    Stream(toUnicode, cmap);
  }

  // Whole thousandths, cut toward zero: text extraction takes a line's height from ascent and descent.
  const PdfFont::Box box = font.FontBox();
  auto whole = [&](int units) { return static_cast<long long>(units * em); };
  Begin(descriptor);
  Object += "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [";
  for (int v : {box.XMin, box.YMin, box.XMax, box.YMax}) Int(Object, whole(v)), Object.push_back(' ');
  Object += "] /ItalicAngle 0 /Ascent ";
  Int(Object, whole(font.Ascent()));
  Object += " /Descent ";
  Int(Object, whole(font.Descent()));
  Object += " /CapHeight ";
  Int(Object, whole(box.YMax));
  Object += " /StemV 80 /FontFile2 ";
  Int(Object, file);
  Object += " 0 R >>";
  End();

  const std::string program = font.Subset(latin);
  std::string extra = " /Length1 ";
  Int(extra, static_cast<long long>(program.size()));
  Stream(file, program, extra);
}

void PdfSink::State::Close() {
  if (PageObjects.empty()) {
    // A run that printed nothing still gives a valid document: one blank page.
    WritePage(8.5 * kPointsPerInch, 11 * kPointsPerInch, "");
  }
  std::string fonts;
  for (int bold = 0; bold < 2; ++bold)
    if (Fonts[bold]) WriteFonts(bold, fonts);
  Begin(kResources);
  Object += "<< /ProcSet [/PDF /Text] /Font <<" + fonts + " >> >>";
  End();

  Begin(kPages);
  Object += "<< /Type /Pages /Count ";
  Int(Object, static_cast<long long>(PageObjects.size()));
  Object += " /Kids [";
  for (size_t i = 0; i < PageObjects.size(); ++i) {
    if (i) Object.push_back(' ');
    Int(Object, PageObjects[i]);
    Object += " 0 R";
  }
  Object += "] >>";
  End();

  Begin(kCatalog);
  Object += "<< /Type /Catalog /Pages 2 0 R >>";
  End();

  Begin(kInfo);
  Object += "<< /Creator (fisrep) /Producer (fisrep)";
  if (!Title.empty()) {
    Object += " /Title ";
    if (std::all_of(Title.begin(), Title.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; })) {
      Literal(Object, Title.data(), Title.size());
    } else {
      std::u32string text;
      for (size_t i = 0; i < Title.size();) text.push_back(NextChar(Title, i));
      Object += "<FEFF";
      Utf16Hex(Object, text);
      Object += ">";
    }
  }
  Object += " >>";
  End();

  const uint64_t xref = Written;
  std::string x = "xref\n0 ";
  Int(x, static_cast<long long>(Offsets.size()));
  x += "\n0000000000 65535 f \n";
  for (size_t i = 1; i < Offsets.size(); ++i) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%010llu 00000 n \n", static_cast<unsigned long long>(Offsets[i]));
    x += buf;
  }
  x += "trailer\n<< /Size ";
  Int(x, static_cast<long long>(Offsets.size()));
  x += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
  Int(x, static_cast<long long>(xref));
  x += "\n%%EOF\n";
  Write(x);
  Out->flush();
}

void PdfSink::Finish() {
  F->Close();
}
