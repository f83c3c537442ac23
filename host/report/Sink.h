// Output sinks: where placed sections go. The engine hands each sink whole pages as they are laid out;
// the text sink writes fixed-width pages, the recorder keeps the run as a list of events for tests.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

#include "host/report/Layout.h"

struct PageInfo {
  int Number = 0;
  int Pass = 1;
  bool Drawing = true;  // false in the counting pass of a two-pass print
  TPrinterOrientation Orientation = poPortrait;
  int Lines = 66;  // the grid; Lines grows without limit in continuous mode
  int Columns = 80;
  int UnitsPerLine = 16;
  int UnitsPerColumn = 6;
  double FontSize = 8;
  bool Continuous = false;
};

// Positions are absolute on the page, in layout units.
struct PlacedText {
  String Name;
  int X = 0, Y = 0, Width = 0, Height = 0;
  TAlignment Alignment = taLeftJustify;
  std::vector<String> Lines;  // one for a label, the broken text for a memo
  bool Bold = false;
  double FontSize = 8;
  bool Clip = false;             // the layout cuts this label to its width on purpose
  bool Caption = false;          // the text is the label's own caption, not a value
  std::vector<String> Overflow;  // a memo's lines past its height, not shown
  String Text() const;           // the lines joined with CRLF
};

struct PlacedShape {
  String Name;
  ShapeKind Kind = ShapeKind::HLine;
  int X = 0, Y = 0, Width = 0, Height = 0;
  int Color = 0xDDDDDD;
};

struct PrintedSection {
  int Number = 0;
  String Owner;  // the report the section belongs to (sub-reports print on the same output)
  int Y = 0;
  int Height = 0;
  int Background = -1;  // 0xRRGGBB, -1 none
  std::vector<PlacedShape> Shapes;
  std::vector<PlacedText> Texts;
};

// A label whose text the character grid could not hold whole: wider than the label (or, for a memo, longer than
// its height), it lost characters. Trailing blanks lose nothing.
struct CutLabel {
  int Pass = 1;
  int Page = 0;
  int Section = 0;
  String Owner;  // the report whose layout holds the label
  String Name;
  String Text;           // what the report gave
  String Shown;          // what the page kept of it
  bool Caption = false;  // the label's own caption (of the layout, or set by the report), not a value
};

// The cut notes of a placed text on a grid of unitsPerColumn layout units per column: none when it fits or when
// the layout cuts it on purpose.
FISHOST_API std::vector<CutLabel> CutsOf(const PrintedSection& section, const PlacedText& text, int unitsPerColumn);

class FISHOST_API OutputSink {
 public:
  virtual ~OutputSink();
  // Sinks that only write output see the drawing pass; the recorder sees the counting pass too.
  virtual bool WantsCountingPass() const { return false; }
  virtual void BeginPass(int pass, bool drawing) {}
  virtual void BeginPage(const PageInfo& page) = 0;
  virtual void Section(const PrintedSection& section) = 0;
  virtual void EndPage(int number) = 0;
  virtual void Message(int kind, const String& text) {}
  virtual void Progress(int done, int total) {}
  virtual void ProgressText(const String& text) {}
  virtual void Dialog(const String& text, const String& answer, bool automatic) {}
  // The run ended normally: flush what is left.
  virtual void Finish() {}
};

// Fixed-width text: each page is its grid of characters, trailing blanks and lines dropped, with a form
// feed between pages. A page is written when it closes.
class FISHOST_API TextSink : public OutputSink {
 public:
  explicit TextSink(std::ostream& out) : FOut(out) {}
  void BeginPage(const PageInfo& page) override;
  void Section(const PrintedSection& section) override;
  void EndPage(int number) override;
  void Finish() override;
  int PagesWritten() const { return FPages; }
  // Every label that printed cut short, in order.
  const std::vector<CutLabel>& Cuts() const { return FCuts; }

 private:
  template <class Char>
  void Put(int line, int col, const Char* text, size_t n);
  void Put(int line, int col, const std::u32string& text) { Put(line, col, text.data(), text.size()); }
  std::ostream& FOut;
  PageInfo FPage;
  // The page's rows by line; rows past FRowsUsed are blank, kept only for their capacity.
  std::vector<std::u32string> FRows;
  int FRowsUsed = 0;
  String FPageText;
  int FPages = 0;
  std::vector<CutLabel> FCuts;
};

// Every event of a run, in order, for tests to read back.
struct RecordedEvent {
  enum Kind { PassStart, PageStart, Section, PageEnd, Message, Progress, Dialog };
  Kind What = Section;
  int Pass = 1;
  bool Drawing = true;
  int Page = 0;                                   // the page number current at the event
  int Number = 0;                                 // section number; message kind; progress done
  int Total = 0;                                  // progress total
  String Owner;                                   // report owning the section
  String Text;                                    // message, dialog text
  String Answer;                                  // dialog answer
  std::vector<std::pair<String, String>> Values;  // section labels: name -> shown text, in layout order
  int Background = -1;                            // a section's background, 0xRRGGBB; -1 none
  String Value(const String& name) const;         // "" when the label is absent
  bool Has(const String& name) const;
};

class FISHOST_API RecorderSink : public OutputSink {
 public:
  bool WantsCountingPass() const override { return true; }
  void BeginPass(int pass, bool drawing) override;
  void BeginPage(const PageInfo& page) override;
  void Section(const PrintedSection& section) override;
  void EndPage(int number) override;
  void Message(int kind, const String& text) override;
  void Progress(int done, int total) override;
  void ProgressText(const String& text) override;
  void Dialog(const String& text, const String& answer, bool automatic) override;

  const std::vector<RecordedEvent>& Events() const { return FEvents; }
  // Every label that printed cut short, in every pass, in order.
  const std::vector<CutLabel>& Cuts() const { return FCuts; }
  // The sections of the drawing pass (pass 0: of every pass).
  std::vector<RecordedEvent> Sections(int pass = -1) const;
  std::vector<RecordedEvent> Of(RecordedEvent::Kind kind, int pass = -1) const;
  int LastPass() const { return FPass; }
  // A compact trace of one pass: "P1 S1 S2 S2 E1 P2 S1 ..." (page start, section, page end).
  String Trace(int pass = -1) const;

 private:
  bool Keep(int pass, const RecordedEvent& e) const;
  std::vector<RecordedEvent> FEvents;
  std::vector<CutLabel> FCuts;
  int FPass = 1;
  bool FDrawing = true;
  int FPage = 0;
  int FUnitsPerColumn = 6;
};

// Sends every event to several sinks.
class FISHOST_API TeeSink : public OutputSink {
 public:
  void Add(OutputSink* s) { FSinks.push_back(s); }
  bool WantsCountingPass() const override;
  void BeginPass(int pass, bool drawing) override;
  void BeginPage(const PageInfo& page) override;
  void Section(const PrintedSection& section) override;
  void EndPage(int number) override;
  void Message(int kind, const String& text) override;
  void Progress(int done, int total) override;
  void ProgressText(const String& text) override;
  void Dialog(const String& text, const String& answer, bool automatic) override;
  void Finish() override;

 private:
  std::vector<OutputSink*> FSinks;
  bool FDrawing = true;
};

// UTF-8 <-> code points, for placing text on the character grid.
FISHOST_API std::u32string ToCodePoints(const String& s);
FISHOST_API String FromCodePoints(const std::u32string& s);
