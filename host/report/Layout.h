// Layouts: the JSON file beside a report (page grid, parameter panel, main SQL, numbered sections and
// their labels, memos and shapes), and the layout objects a report reads and changes while it prints.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "host/report/Params.h"

enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TPrinterOrientation { poPortrait = 0, poLandscape = 1 };
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
using TFontStyles = int;

struct TnpqFont {
  double Size = 8;
  TFontStyles Style = 0;
  bool Bold() const { return (Style & fsBold) != 0; }
};

// Raised for a layout file that cannot be read or does not describe a layout.
class FISHOST_API ELayoutError : public Exception {
 public:
  using Exception::Exception;
};

enum class LayoutObjectKind { Label, Memo, Shape };
enum class ShapeKind { HLine, VLine, Box, Fill };

// Counts the changes of an object's section or value name, so that a report knows when what it indexed by
// them is stale.
FISHOST_API unsigned LayoutObjectEdits();

// Geometry is in layout units: UnitsPerColumn (6) per grid column across, UnitsPerLine (16) per grid line
// down. Top is relative to the top of the object's section.
class FISHOST_API TnpqObject : public TObject {
 public:
  TnpqObject(LayoutObjectKind kind, String name) : FKind(kind), FName(std::move(name)) {}
  LayoutObjectKind ObjectKind() const { return FKind; }
  const String& Name() const { return FName; }
  int Tag() const { return FTag; }  // the section number
  void SetTag(int t);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  int Left() const { return FLeft; }
  void SetLeft(int v) { FLeft = v; }
  int Top() const { return FTop; }
  void SetTop(int v) { FTop = v; }
  int Width() const { return FWidth; }
  void SetWidth(int v) { FWidth = v; }
  int Height() const { return FHeight; }
  void SetHeight(int v) { FHeight = v; }

 private:
  LayoutObjectKind FKind;
  String FName;
  int FTag = 0;
  bool FVisible = true;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
};

// What a label shows: its caption when one was set, else the named value of the report's store, else a
// field of the main data set. "@PageNo" and "@PageCount" as caption show the page number and count.
class FISHOST_API TnpqLabel : public TnpqObject {
 public:
  explicit TnpqLabel(String name, LayoutObjectKind kind = LayoutObjectKind::Label)
      : TnpqObject(kind, std::move(name)) {}
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& c) { FCaption = c; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment a) { FAlignment = a; }
  TnpqFont& Font() { return FFont; }
  const TnpqFont& Font() const { return FFont; }
  const String& ValueName() const { return FValueName; }
  void SetValueName(const String& n);
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& n) { FFieldName = n; }
  // The layout cuts a longer text to the label's width on purpose (a fixed-width column of a form).
  bool Clip() const { return FClip; }
  void SetClip(bool c) { FClip = c; }

 private:
  String FCaption;
  TAlignment FAlignment = taLeftJustify;
  TnpqFont FFont;
  String FValueName;
  String FFieldName;
  bool FClip = false;
};

// A label over several lines: its text is broken to its width and fills its height.
class FISHOST_API TnpqMemo : public TnpqLabel {
 public:
  explicit TnpqMemo(String name) : TnpqLabel(std::move(name), LayoutObjectKind::Memo) {}
};

class FISHOST_API TnpqShape : public TnpqObject {
 public:
  TnpqShape(String name, ShapeKind kind) : TnpqObject(LayoutObjectKind::Shape, std::move(name)), FShape(kind) {}
  ShapeKind Shape() const { return FShape; }
  int Color() const { return FColor; }  // fills: 0xRRGGBB
  void SetColor(int c) { FColor = c; }

 private:
  ShapeKind FShape;
  int FColor = 0xDDDDDD;
};

class FISHOST_API LayoutSection {
 public:
  int Number = 0;
  int HeightLines = 0;
  int UnitsPerLine = 16;
  bool MeasureOnly = false;                                  // exists to be measured by fit tests, never printed
  int Color = -1;                                            // background 0xRRGGBB, -1 none
  int Height() const { return HeightLines * UnitsPerLine; }  // layout units
};

struct PageGrid {
  int Lines = 66;
  int Columns = 80;
};

struct PageSetup {
  TPrinterOrientation Orientation = poPortrait;
  PageGrid Portrait{66, 80};
  PageGrid Landscape{51, 132};
  int MarginTop = 0;     // lines
  int MarginBottom = 0;  // lines
  int MarginLeft = 0;    // columns
  double FontSize = 8;
  int UnitsPerColumn = 6;
  int UnitsPerLine = 16;
  bool Continuous = false;
  const PageGrid& Grid(TPrinterOrientation o) const { return o == poLandscape ? Landscape : Portrait; }
};

struct ParamDef {
  String Name;
  ParamKind Kind = ParamKind::Text;
  String Caption;
  String Default;
  std::vector<ParamChoice> Choices;
  bool Required = false;
  bool Multi = false;
  bool Range = false;  // a list of codes and ranges, "1,3,5-9"; empty = all
  // "lookup": {"table": ..., "field": ...}: the panel offers the key column of that table.
  String LookupTable, LookupField;
  // What the runner checks before the report runs, beyond the kind's own rules (ParamCheck.h): "min" and "max"
  // of a number, "maxLength" of a text or of each code, "maxItems" of a list, "letters" and "dots" a code may hold
  // beside digits (a series "A1", a classification "7209.16.00"); on the end of a start/end pair, "maxMonths" of the
  // span and "reportChecksOrder" when the report refuses an end before the start with a message of its own.
  std::optional<double> Min, Max;
  int MaxLength = 0;
  int MaxItems = 0;
  bool Letters = false, Dots = false;
  int MaxMonths = 0;
  bool ReportChecksOrder = false;
};

// One entry of the layout's "labels", "memos" or "shapes" lists. Keys: "name"; "section"; "line" and "col" (grid
// line within the section, grid column); "width" and "height" (grid columns and lines; a label's width defaults
// to its caption's length); "visible". Labels and memos: "caption" (fixed text), "value" (a named value the report
// sets) or "field" (a column of the main data set), none of them meaning the value of the label's own name;
// "align" ("left", "right", "center"); "bold"; "fontSize"; "clip": true when a text wider than the label is cut
// to it on purpose (a fixed-width column of a legal form). Without "clip", a text that does not fit is a fault
// of the layout: the text sink and the recorder note it. Shapes: "kind" ("hline", "vline", "box", "fill") and
// "color".
struct LayoutObjectDef {
  LayoutObjectKind Kind = LayoutObjectKind::Label;
  String Name;
  int Section = 0;
  int Line = 0, Col = 0, Width = 0, Height = 1;  // grid lines and columns
  TAlignment Alignment = taLeftJustify;
  String Caption, Value, Field;
  bool Bold = false;
  double FontSize = 0;  // 0: the page's
  bool Visible = true;
  bool Clip = false;
  ShapeKind Shape = ShapeKind::HLine;
  int Color = 0xDDDDDD;
};

class FISHOST_API ReportLayout {
 public:
  String Name;  // the report (file name without extension)
  String Title;
  String Source;  // the file it came from
  PageSetup Page;
  std::vector<ParamDef> Params;
  String MainSQL;
  std::vector<LayoutSection> Sections;
  std::vector<LayoutObjectDef> Objects;

  // ELayoutError "<file>: <what>" on a missing file, malformed JSON or a layout that does not hold together.
  static ReportLayout Load(const String& path);
  static ReportLayout Parse(const String& json, const String& source);

  const ParamDef* FindParam(const String& name) const;
  const LayoutSection* FindSection(int number) const;
};
