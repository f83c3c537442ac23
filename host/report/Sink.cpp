// The text, recorder and tee sinks.
#include "host/report/Sink.h"

#include <algorithm>
#include <ostream>

// Turns placed report sections into output or into records of a run. For text, BeginPage clears
// the grid, Section draws shapes and then labels into rows of code points, and EndPage writes the
// rows as one UTF-8 page. CutsOf is shared by the text and recorder sinks, which add their own
// pass and page to each note it returns. The recorder stamps later events with the pass and page
// it last saw, so the calls must arrive in run order. The tee forwards calls and holds the
// counting pass back from sinks that do not want it.
std::u32string ToCodePoints(const String& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c, extra = 0;
    } else if ((c >> 5) == 0x6) {
      // The lead byte keeps only its payload bits; each continuation byte then adds six more. For
      // C3 A9, cp starts at 3 and becomes 3 << 6 | 0x29 = 0xE9.
      cp = c & 0x1F, extra = 1;
    } else if ((c >> 4) == 0xE) {
      cp = c & 0x0F, extra = 2;
    } else if ((c >> 3) == 0x1E) {
      cp = c & 0x07, extra = 3;
    } else {
      // A byte that cannot start a sequence becomes one '?' and is stepped over alone, so the loop
      // always advances and decoding resumes at the next byte.
      out.push_back(U'?');
      ++i;
      continue;
    }
    ++i;
    // The test on i ends a sequence cut off by the end of the string, so nothing is read past it.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Picks the UTF-8 length from the size of the code point, then spreads its bits from the top down.
// U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC. The
// reserve is only a lower bound, exact for pure ASCII.
String FromCodePoints(const std::u32string& s) {
  String out;
  out.reserve(s.size());
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

String PlacedText::Text() const {
  String s;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i) s += "\r\n";
    s += Lines[i];
  }
  return s;
}

namespace {

// Length of s when it holds only ASCII, else npos: most texts do, and need no code point conversion.
size_t AsciiLength(const String& s) {
  // The loop variable is unsigned so that bytes from 0x80 up compare as such even where char is
  // signed.
  for (unsigned char c : s)
    if (c >= 0x80) return String::npos;
  return s.size();
}

}  // namespace

// A label yields one note for each line that is too wide, plus one more if a memo has overflow
// lines. Width is counted in whole columns: 64 units at 6 per column hold 10 characters.
std::vector<CutLabel> CutsOf(const PrintedSection& section, const PlacedText& text, int unitsPerColumn) {
  std::vector<CutLabel> out;
  if (text.Clip) return out;
  const auto width = static_cast<size_t>(std::max(0, text.Width / std::max(1, unitsPerColumn)));
  // Pass and Page keep their defaults here, because neither the section nor the text knows them;
  // the calling sink fills them in.
  auto note = [&](const String& whole, const String& shown) {
    CutLabel c;
    c.Section = section.Number;
    c.Owner = section.Owner;
    c.Name = text.Name;
    c.Text = whole;
    c.Shown = shown;
    c.Caption = text.Caption;
    out.push_back(std::move(c));
  };
  for (const String& line : text.Lines) {
    // A line no longer than the label fits whatever it holds.
    if (line.size() <= width) continue;
    // The byte count can exceed the number of characters, so only the decoded length, less
    // trailing blanks, decides. With a width of 5, "abcde" followed by three blanks gives no note.
    std::u32string s = ToCodePoints(line);
    while (!s.empty() && s.back() == U' ') s.pop_back();
    if (s.size() > width) note(line, FromCodePoints(s.substr(0, width)));
  }
  // Overflow is reported whatever the line widths are: the full text is the shown lines followed
  // by the hidden ones, joined with CRLF as Text() does.
  if (!text.Overflow.empty()) {
    String whole = text.Text();
    for (const String& line : text.Overflow) whole += "\r\n" + line;
    note(whole, text.Text());
  }
  return out;
}

OutputSink::~OutputSink() = default;

// --- Text ---

void TextSink::BeginPage(const PageInfo& page) {
  // Section has no page argument, so the copy kept here supplies its grid units and the pass and
  // page of its cut notes.
  FPage = page;
  // Clearing only the used rows is enough, since the rest are blank already. It matters when the
  // previous page was never closed by EndPage.
  for (int i = 0; i < FRowsUsed; ++i) FRows[static_cast<size_t>(i)].clear();
  FRowsUsed = 0;
}

template <class Char>
void TextSink::Put(int line, int col, const Char* text, size_t n) {
  // Anything that starts above or left of the page is dropped whole, not clipped to its visible
  // part.
  if (line < 0 || col < 0) return;
  if (line >= FRowsUsed) {
    if (static_cast<size_t>(line) >= FRows.size()) FRows.resize(static_cast<size_t>(line) + 1);
    FRowsUsed = line + 1;
  }
  std::u32string& row = FRows[static_cast<size_t>(line)];
  // The gap up to col is filled with blanks and existing text is never shortened. Writing 3
  // characters at column 4 of the row "ab" makes it 7 long, with blanks at columns 2 and 3.
  if (row.size() < static_cast<size_t>(col) + n) row.resize(static_cast<size_t>(col) + n, U' ');
  char32_t* dst = row.data() + col;
  // Single-byte text reaches this point only after AsciiLength has accepted it, so each byte is a
  // whole code point and can be widened directly.
  if constexpr (sizeof(Char) == 1)
    for (size_t i = 0; i < n; ++i) dst[i] = static_cast<unsigned char>(text[i]);
  else
    std::copy(text, text + n, dst);
}

// Shapes go first so that label text overwrites the lines it crosses. UnitsPerLine and
// UnitsPerColumn are divisors here and must not be zero.
void TextSink::Section(const PrintedSection& section) {
  const int upl = FPage.UnitsPerLine, upc = FPage.UnitsPerColumn;
  for (const PlacedShape& s : section.Shapes) {
    int line = s.Y / upl, col = s.X / upc;
    // A shape thinner than one cell still prints: at 6 units per column a width of 4 gives one
    // column, and 20 gives three.
    int w = std::max(1, s.Width / upc), h = std::max(1, s.Height / upl);
    switch (s.Kind) {
      case ShapeKind::HLine:
        Put(line, col, std::u32string(static_cast<size_t>(w), U'-'));
        break;
      case ShapeKind::VLine:
        for (int k = 0; k < h; ++k) Put(line + k, col, U"|");
        break;
      case ShapeKind::Box:
        Put(line, col, std::u32string(static_cast<size_t>(w), U'-'));
        // A box one row high is a single line, so the bottom edge is skipped. The sides below
        // cover only the rows between the edges, leaving '-' in the corners.
        if (h > 1) Put(line + h - 1, col, std::u32string(static_cast<size_t>(w), U'-'));
        for (int k = 1; k < h - 1; ++k) {
          Put(line + k, col, U"|");
          if (w > 1) Put(line + k, col + w - 1, U"|");
        }
        break;
      case ShapeKind::Fill:
        break;  // colours do not show on text
    }
  }
  for (const PlacedText& t : section.Texts) {
    for (CutLabel& c : CutsOf(section, t, upc)) {
      c.Pass = FPage.Pass;
      c.Page = FPage.Number;
      FCuts.push_back(std::move(c));
    }
    int line = t.Y / upl, col = t.X / upc;
    auto width = static_cast<size_t>(std::max(0, t.Width / upc));
    for (size_t k = 0; k < t.Lines.size(); ++k) {
      // Cuts the line to the label's width, then aligns it. Seven characters in a width of 10
      // leave a pad of 3: right alignment starts at column 3 of the label, centring at 1, left at
      // 0.
      auto place = [&](const auto* text, size_t n) {
        if (n > width) n = width;
        size_t pad = width - n;
        size_t lead = t.Alignment == taRightJustify ? pad : t.Alignment == taCenter ? pad / 2 : 0;
        // Only the text is written: blanks of the label's box do not erase what lies beneath.
        Put(line + static_cast<int>(k), col + static_cast<int>(lead), text, n);
      };
      const String& text = t.Lines[k];
      if (AsciiLength(text) != String::npos) {
        place(text.data(), text.size());
      } else {
        const std::u32string s = ToCodePoints(text);
        place(s.data(), s.size());
      }
    }
  }
}

void TextSink::EndPage(int) {
  FPageText.clear();
  // The form feed goes before each page except the first, so the output never ends with one.
  if (FPages > 0) FPageText += '\f';
  for (int i = 0; i < FRowsUsed; ++i) {
    const std::u32string& row = FRows[static_cast<size_t>(i)];
    size_t n = row.size();
    while (n > 0 && row[n - 1] == U' ') --n;
    bool ascii = true;
    for (size_t k = 0; k < n && ascii; ++k) ascii = row[k] < 0x80;
    // A row of plain ASCII is copied character by character, which avoids building a substring and
    // encoding it.
    if (ascii) {
      for (size_t k = 0; k < n; ++k) FPageText += static_cast<char>(row[k]);
    } else {
      FPageText += FromCodePoints(row.substr(0, n));
    }
    FPageText += '\n';
    // Rows are emptied but not freed, which keeps the rule that rows from FRowsUsed on are blank
    // and lets the next page reuse their storage.
    FRows[static_cast<size_t>(i)].clear();
  }
  FRowsUsed = 0;
  FOut.write(FPageText.data(), static_cast<std::streamsize>(FPageText.size()));
  ++FPages;
  FOut.flush();
}

void TextSink::Finish() { FOut.flush(); }

// --- Recorder ---

String RecordedEvent::Value(const String& name) const {
  // Labels can share a name within a section; the first in layout order wins. An empty result may
  // also mean a label with empty text, which Has tells apart.
  for (const auto& [n, v] : Values)
    if (SameName(n, name)) return v;
  return "";
}

bool RecordedEvent::Has(const String& name) const {
  for (const auto& [n, v] : Values)
    if (SameName(n, name)) return true;
  return false;
}

void RecorderSink::BeginPass(int pass, bool drawing) {
  FPass = pass;
  FDrawing = drawing;
  RecordedEvent e;
  e.What = RecordedEvent::PassStart;
  e.Pass = pass;
  e.Drawing = drawing;
  FEvents.push_back(std::move(e));
}

// Remembers the page's pass, number and column width, since Section, Message and Dialog do not
// receive them.
void RecorderSink::BeginPage(const PageInfo& page) {
  FPass = page.Pass;
  FDrawing = page.Drawing;
  FPage = page.Number;
  FUnitsPerColumn = page.UnitsPerColumn;
  RecordedEvent e;
  e.What = RecordedEvent::PageStart;
  e.Pass = FPass;
  e.Drawing = FDrawing;
  e.Page = page.Number;
  FEvents.push_back(std::move(e));
}

void RecorderSink::Section(const PrintedSection& section) {
  RecordedEvent e;
  e.What = RecordedEvent::Section;
  e.Pass = FPass;
  e.Drawing = FDrawing;
  e.Page = FPage;
  e.Number = section.Number;
  e.Owner = section.Owner;
  e.Background = section.Background;
  for (const PlacedText& t : section.Texts) {
    // The full text of the lines is recorded, even where the grid would cut it; what was lost
    // shows up only in FCuts.
    e.Values.emplace_back(t.Name, t.Text());
    for (CutLabel& c : CutsOf(section, t, FUnitsPerColumn)) {
      c.Pass = FPass;
      c.Page = FPage;
      FCuts.push_back(std::move(c));
    }
  }
  FEvents.push_back(std::move(e));
}

void RecorderSink::EndPage(int number) {
  RecordedEvent e;
  e.What = RecordedEvent::PageEnd;
  e.Pass = FPass;
  e.Drawing = FDrawing;
  e.Page = number;
  // Messages and dialogs that arrive before the next page starts are stamped with this number.
  FPage = number;
  FEvents.push_back(std::move(e));
}

void RecorderSink::Message(int kind, const String& text) {
  RecordedEvent e;
  e.What = RecordedEvent::Message;
  e.Pass = FPass;
  e.Drawing = FDrawing;
  e.Page = FPage;
  e.Number = kind;
  e.Text = text;
  FEvents.push_back(std::move(e));
}

// Page is left at 0 for progress events, unlike messages and dialogs.
void RecorderSink::Progress(int done, int total) {
  RecordedEvent e;
  e.What = RecordedEvent::Progress;
  e.Pass = FPass;
  e.Drawing = FDrawing;
  e.Number = done;
  e.Total = total;
  FEvents.push_back(std::move(e));
}

// Shares the Progress kind with the counted form; here Text is set while Number and Total stay 0.
void RecorderSink::ProgressText(const String& text) {
  RecordedEvent e;
  e.What = RecordedEvent::Progress;
  e.Pass = FPass;
  e.Drawing = FDrawing;
  e.Text = text;
  FEvents.push_back(std::move(e));
}

void RecorderSink::Dialog(const String& text, const String& answer, bool automatic) {
  RecordedEvent e;
  e.What = RecordedEvent::Dialog;
  e.Pass = FPass;
  e.Drawing = FDrawing;
  e.Page = FPage;
  e.Text = text;
  e.Answer = answer;
  // Number doubles as the automatic flag of a dialog: 1 when it was answered automatically, else
  // 0.
  e.Number = automatic ? 1 : 0;
  FEvents.push_back(std::move(e));
}

bool RecorderSink::Keep(int pass, const RecordedEvent& e) const {
  if (pass == 0) return true;
  // FPass is the pass begun most recently, so while a run is still going a negative pass selects
  // the current one.
  if (pass < 0) return e.Pass == FPass;  // the last pass, the drawing one
  return e.Pass == pass;
}

std::vector<RecordedEvent> RecorderSink::Sections(int pass) const { return Of(RecordedEvent::Section, pass); }

std::vector<RecordedEvent> RecorderSink::Of(RecordedEvent::Kind kind, int pass) const {
  std::vector<RecordedEvent> out;
  for (const RecordedEvent& e : FEvents)
    if (e.What == kind && Keep(pass, e)) out.push_back(e);
  return out;
}

String RecorderSink::Trace(int pass) const {
  String s;
  for (const RecordedEvent& e : FEvents) {
    if (!Keep(pass, e)) continue;
    String item;
    switch (e.What) {
      case RecordedEvent::PageStart:
        item = "P" + std::to_string(e.Page);
        break;
      case RecordedEvent::Section:
        item = "S" + std::to_string(e.Number);
        break;
      case RecordedEvent::PageEnd:
        item = "E" + std::to_string(e.Page);
        break;
      default:
        // Continues the outer loop, so events of other kinds add neither an item nor a separator.
        continue;
    }
    if (!s.empty()) s += ' ';
    s += item;
  }
  return s;
}

// --- Tee ---

bool TeeSink::WantsCountingPass() const {
  // One sink that wants the counting pass is enough to ask for it; with no sinks the answer is
  // false.
  return std::any_of(FSinks.begin(), FSinks.end(), [](OutputSink* s) { return s->WantsCountingPass(); });
}

// Skips sinks that do not want the counting pass while FDrawing is false. The calls that set
// FDrawing must do so before using the macro.
#define FOR_SINKS(call)         \
  for (OutputSink * s : FSinks) \
    if (FDrawing || s->WantsCountingPass()) s->call

void TeeSink::BeginPass(int pass, bool drawing) {
  FDrawing = drawing;
  FOR_SINKS(BeginPass(pass, drawing));
}
void TeeSink::BeginPage(const PageInfo& page) {
  FDrawing = page.Drawing;
  FOR_SINKS(BeginPage(page));
}
void TeeSink::Section(const PrintedSection& section) { FOR_SINKS(Section(section)); }
void TeeSink::EndPage(int number) { FOR_SINKS(EndPage(number)); }
void TeeSink::Message(int kind, const String& text) {
  // Messages, like dialogs and Finish below, reach every sink in either pass, because they are not
  // tied to drawing.
  for (OutputSink* s : FSinks) s->Message(kind, text);
}
void TeeSink::Progress(int done, int total) { FOR_SINKS(Progress(done, total)); }
void TeeSink::ProgressText(const String& text) { FOR_SINKS(ProgressText(text)); }
void TeeSink::Dialog(const String& text, const String& answer, bool automatic) {
  for (OutputSink* s : FSinks) s->Dialog(text, answer, automatic);
}
void TeeSink::Finish() {
  for (OutputSink* s : FSinks) s->Finish();
}
#undef FOR_SINKS
