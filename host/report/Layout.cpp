// Reading a layout JSON file into a ReportLayout, with one clear error for anything malformed.
#include "host/report/Layout.h"

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using json = nlohmann::json;

namespace {

// One counter serves the layout objects of the whole process. Relaxed order is enough because a
// reader only compares the number with one it remembered; no other data is published through it.
std::atomic<unsigned> objectEdits{0};

// The readers below throw messages without the source, and Parse puts it in front once. Call this
// outside Parse's try block or from its handlers: thrown inside the block, it would be caught and
// prefixed a second time.
[[noreturn]] void Fail(const String& source, const String& what) { throw ELayoutError(source + ": " + what); }

// A missing key and an explicit null both give def, but an empty string is returned as it is.
// Integers are accepted as text, so 12 reads as "12", while 1.5 or true is an error.
String Str(const json& j, const char* key, const String& def = "") {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  if (it->is_string()) return it->get<String>();
  if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
  throw ELayoutError(String("\"") + key + "\" must be text");
}

int Int(const json& j, const char* key, int def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  // A number written with a fraction is refused even when it is whole: 3 passes, 3.0 does not.
  if (!it->is_number_integer()) throw ELayoutError(String("\"") + key + "\" must be an integer");
  return it->get<int>();
}

double Num(const json& j, const char* key, double def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  if (!it->is_number()) throw ELayoutError(String("\"") + key + "\" must be a number");
  return it->get<double>();
}

bool Bool(const json& j, const char* key, bool def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  if (it->is_boolean()) return it->get<bool>();
  // Integers stand in for booleans, 0 being false and other values true. Text such as "true" falls
  // through to the error.
  if (it->is_number_integer()) return it->get<int>() != 0;
  throw ELayoutError(String("\"") + key + "\" must be true or false");
}

// Text is read as hexadecimal with or without the "#": "#DDDDDD" becomes 0xDDDDDD. A JSON integer
// is taken unchanged, which lets a section write -1 for no background.
int Color(const json& j, const char* key, int def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_string()) {
    String s = it->get<String>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    try {
      size_t used = 0;
      int v = std::stoi(s, &used, 16);
      // stoi stops at the first character that is not a hex digit, so the whole text must have
      // been used: "DDDDDG" uses 5 of 6 characters and is refused. Empty or too large text makes
      // stoi throw, and that ends in the same error below.
      if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
  }
  throw ELayoutError(String("\"") + key + "\" must be a colour such as \"#DDDDDD\"");
}

TAlignment Align(const json& j) {
  auto it = j.find("align");
  if (it == j.end() || it->is_null()) return taLeftJustify;
  if (it->is_number_integer()) {
    int v = it->get<int>();
    // The accepted numbers are the enum's own values: 0 left, 1 right, 2 center. Another number,
    // such as 3, falls through to the error.
    if (v >= 0 && v <= 2) return static_cast<TAlignment>(v);
  } else if (it->is_string()) {
    String s = it->get<String>();
    if (SameText(s, "left")) return taLeftJustify;
    if (SameText(s, "right")) return taRightJustify;
    if (SameText(s, "center") || SameText(s, "centre")) return taCenter;
  }
  throw ELayoutError("\"align\" must be \"left\", \"right\" or \"center\"");
}

// Keys left out keep the value of def, so {"lines": 60} over a 66 by 80 grid gives 60 by 80.
PageGrid Grid(const json& j, PageGrid def) {
  if (!j.is_object()) throw ELayoutError("a page grid must be an object with \"lines\" and \"columns\"");
  PageGrid g{Int(j, "lines", def.Lines), Int(j, "columns", def.Columns)};
  if (g.Lines <= 0 || g.Columns <= 0) throw ELayoutError("page lines and columns must be positive");
  return g;
}

// Changes p in place, so most keys left out keep the defaults of PageSetup. The checks at the end
// run on the final values, after the overrides have been applied.
void ReadPage(const json& j, PageSetup& p) {
  if (!j.is_object()) throw ELayoutError("\"page\" must be an object");
  String o = Str(j, "orientation", "portrait");
  if (SameText(o, "portrait"))
    p.Orientation = poPortrait;
  else if (SameText(o, "landscape"))
    p.Orientation = poLandscape;
  else
    throw ELayoutError("\"orientation\" must be \"portrait\" or \"landscape\"");
  // The key is tested first because operator[] on a const json must not be given a key that is
  // absent.
  if (j.contains("portrait")) p.Portrait = Grid(j["portrait"], p.Portrait);
  if (j.contains("landscape")) p.Landscape = Grid(j["landscape"], p.Landscape);
  // A single "lines"/"columns" pair describes the grid of the chosen orientation.
  if (j.contains("lines") || j.contains("columns")) {
    // This runs after "portrait" and "landscape" and so wins over them. The reference writes into
    // p: a landscape page with only "lines": 45 ends with Landscape at 45 by 132 and Portrait
    // untouched.
    PageGrid& g = p.Orientation == poLandscape ? p.Landscape : p.Portrait;
    g = Grid(j, g);
  }
  if (j.contains("margins")) {
    const json& m = j["margins"];
    if (!m.is_object()) throw ELayoutError("\"margins\" must be an object");
    p.MarginTop = Int(m, "top", 0);
    p.MarginBottom = Int(m, "bottom", 0);
    p.MarginLeft = Int(m, "left", 0);
  }
  p.FontSize = Num(j, "fontSize", p.FontSize);
  p.UnitsPerColumn = Int(j, "unitsPerColumn", p.UnitsPerColumn);
  p.UnitsPerLine = Int(j, "unitsPerLine", p.UnitsPerLine);
  p.Continuous = Bool(j, "continuous", false);
  if (p.UnitsPerColumn <= 0 || p.UnitsPerLine <= 0) throw ELayoutError("units per column and line must be positive");
  if (p.MarginTop < 0 || p.MarginBottom < 0 || p.MarginLeft < 0) throw ELayoutError("margins cannot be negative");
  // Both grids must hold the margins, not just the chosen one, since PageSetup::Grid can hand out
  // either. With the default grids, margins of 30 and 21 fail because their sum reaches the 51
  // landscape lines, though portrait has 66.
  for (const PageGrid* g : {&p.Portrait, &p.Landscape})
    if (p.MarginTop + p.MarginBottom >= g->Lines) throw ELayoutError("the margins leave no room on the page");
}

ParamDef ReadParam(const json& j) {
  if (!j.is_object()) throw ELayoutError("each parameter must be an object");
  ParamDef d;
  // The name is read first so that later errors can say which parameter they concern.
  d.Name = Str(j, "name");
  if (d.Name.empty()) throw ELayoutError("a parameter has no \"name\"");
  String kind = Str(j, "kind", "text");
  if (!ParamKindFromName(kind, d.Kind)) throw ELayoutError("parameter " + d.Name + ": unknown kind \"" + kind + "\"");
  d.Caption = Str(j, "caption", d.Name);
  d.Default = Str(j, "default");
  d.Required = Bool(j, "required", false);
  d.Multi = Bool(j, "multi", false);
  d.Range = Bool(j, "range", false);
  if (j.contains("lookup")) {
    const json& l = j["lookup"];
    if (!l.is_object()) throw ELayoutError("parameter " + d.Name + ": \"lookup\" must be an object");
    d.LookupTable = Str(l, "table");
    d.LookupField = Str(l, "field");
    if (d.LookupTable.empty() || d.LookupField.empty())
      throw ELayoutError("parameter " + d.Name + ": \"lookup\" needs \"table\" and \"field\"");
  }
  if (j.contains("choices")) {
    const json& c = j["choices"];
    if (!c.is_array()) throw ELayoutError("parameter " + d.Name + ": \"choices\" must be a list");
    for (const json& e : c) {
      if (e.is_string()) {
        // A plain text serves as both value and caption, just as an object without "caption" shows
        // its value.
        d.Choices.push_back({e.get<String>(), e.get<String>()});
      } else if (e.is_object()) {
        String v = Str(e, "value");
        d.Choices.push_back({v, Str(e, "caption", v)});
      } else {
        throw ELayoutError("parameter " + d.Name + ": a choice must be text or {\"value\", \"caption\"}");
      }
    }
  }
  // Checked once "choices" has been read, so an empty list is refused like a missing one.
  if (d.Kind == ParamKind::List && d.Choices.empty())
    throw ELayoutError("parameter " + d.Name + ": a list needs \"choices\"");
  // The readers name only the key at fault; the handler adds the parameter's name to their
  // message.
  try {
    // Num would turn null into 0 and so set a real bound. The test keeps Min and Max empty unless
    // the layout gives a number.
    if (j.contains("min") && !j["min"].is_null()) d.Min = Num(j, "min", 0);
    if (j.contains("max") && !j["max"].is_null()) d.Max = Num(j, "max", 0);
    d.MaxLength = Int(j, "maxLength", 0);
    d.MaxItems = Int(j, "maxItems", 0);
    d.Letters = Bool(j, "letters", false);
    d.Dots = Bool(j, "dots", false);
    d.MaxMonths = Int(j, "maxMonths", 0);
    d.ReportChecksOrder = Bool(j, "reportChecksOrder", false);
  } catch (const ELayoutError& e) {
    throw ELayoutError("parameter " + d.Name + ": " + e.Message());
  }
  // Compared only when both bounds are set. Equal bounds are allowed and leave a single value.
  if (d.Min && d.Max && *d.Min > *d.Max) throw ELayoutError("parameter " + d.Name + ": \"min\" is above \"max\"");
  if (d.MaxLength < 0 || d.MaxItems < 0 || d.MaxMonths < 0)
    throw ELayoutError("parameter " + d.Name + ": a bound cannot be negative");
  return d;
}

// The kind comes from the list the entry stands in, not from the entry. It decides which keys are
// read: shape keys for a shape, text keys for a label or memo.
LayoutObjectDef ReadObject(const json& j, LayoutObjectKind kind) {
  if (!j.is_object()) throw ELayoutError("each label and shape must be an object");
  LayoutObjectDef d;
  d.Kind = kind;
  d.Name = Str(j, "name");
  if (d.Name.empty()) throw ELayoutError("a layout object has no \"name\"");
  try {
    d.Section = Int(j, "section", 0);
    d.Line = Int(j, "line", 0);
    d.Col = Int(j, "col", 0);
    d.Height = Int(j, "height", 1);
    d.Visible = Bool(j, "visible", true);
    if (kind == LayoutObjectKind::Shape) {
      String s = Str(j, "kind", "hline");
      if (SameText(s, "hline"))
        d.Shape = ShapeKind::HLine;
      else if (SameText(s, "vline"))
        d.Shape = ShapeKind::VLine;
      else if (SameText(s, "box"))
        d.Shape = ShapeKind::Box;
      else if (SameText(s, "fill"))
        d.Shape = ShapeKind::Fill;
      else
        throw ELayoutError("unknown shape kind \"" + s + "\"");
      // A vertical line defaults to no width and the other shapes to one column. The final check
      // allows 0 for this reason.
      d.Width = Int(j, "width", d.Shape == ShapeKind::VLine ? 0 : 1);
      d.Color = Color(j, "color", 0xDDDDDD);
    } else {
      d.Alignment = Align(j);
      d.Caption = Str(j, "caption");
      d.Value = Str(j, "value");
      d.Field = Str(j, "field");
      // A label with nothing to show is bound to the value of its own name.
      if (d.Caption.empty() && d.Value.empty() && d.Field.empty()) d.Value = d.Name;
      // Depends on the caption read above: "Total" gives 5 columns. Without a caption the length
      // of the text is not known here, so 10 is used.
      d.Width = Int(j, "width", d.Caption.empty() ? 10 : Length(d.Caption));
      d.Bold = Bool(j, "bold", false);
      d.FontSize = Num(j, "fontSize", 0);
      d.Clip = Bool(j, "clip", false);
    }
  } catch (const ELayoutError& e) {
    throw ELayoutError(d.Name + ": " + e.Message());
  }
  // Stands outside the try block because it adds the object's name itself; inside, the name would
  // appear twice.
  if (d.Line < 0 || d.Col < 0 || d.Width < 0 || d.Height < 0)
    throw ELayoutError(d.Name + ": positions and sizes cannot be negative");
  return d;
}

}  // namespace

ReportLayout ReportLayout::Load(const String& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot read the layout file");
  std::stringstream ss;
  // An empty file gives an empty text, which Parse then reports as malformed JSON.
  ss << in.rdbuf();
  ReportLayout l = Parse(ss.str(), path);
  return l;
}

// The order of the steps matters: the page comes before the sections, which copy its line height,
// and the sections before the objects, which must refer to one. Any error leaves by exception, so
// no half-read layout is returned.
ReportLayout ReportLayout::Parse(const String& text, const String& source) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    Fail(source, String("malformed JSON: ") + e.what());
  }
  if (!j.is_object()) Fail(source, "a layout must be a JSON object");
  ReportLayout l;
  l.Source = source;
  try {
    l.Name = Str(j, "name");
    l.Title = Str(j, "title");
    if (j.contains("page")) ReadPage(j["page"], l.Page);
    if (j.contains("params")) {
      if (!j["params"].is_array()) throw ELayoutError("\"params\" must be a list");
      for (const json& p : j["params"]) {
        ParamDef d = ReadParam(p);
        // The lookup uses SameName, the same comparison FindParam applies later, so two names it
        // treats as equal cannot both be declared.
        if (l.FindParam(d.Name)) throw ELayoutError("parameter " + d.Name + " is declared twice");
        l.Params.push_back(std::move(d));
      }
    }
    if (j.contains("main")) {
      const json& m = j["main"];
      if (m.is_string())
        l.MainSQL = m.get<String>();
      else if (m.is_object())
        l.MainSQL = Str(m, "sql");
      else
        throw ELayoutError("\"main\" must be an SQL text or {\"sql\": ...}");
    }
    if (j.contains("sections")) {
      if (!j["sections"].is_array()) throw ELayoutError("\"sections\" must be a list");
      for (const json& s : j["sections"]) {
        if (!s.is_object()) throw ELayoutError("each section must be an object");
        LayoutSection sec;
        // The default of -1 makes a missing number fail the next check, just as 0 does.
        sec.Number = Int(s, "number", -1);
        if (sec.Number < 1) throw ELayoutError("a section needs a \"number\" of 1 or more");
        sec.HeightLines = Int(s, "height", 1);
        if (sec.HeightLines < 0) throw ELayoutError("section " + std::to_string(sec.Number) + ": negative height");
        sec.MeasureOnly = Bool(s, "measureOnly", false);
        sec.Color = Color(s, "color", -1);
        // Each section holds its own copy so that Height works without the page: 3 lines of 16
        // units give 48.
        sec.UnitsPerLine = l.Page.UnitsPerLine;
        if (l.FindSection(sec.Number))
          throw ELayoutError("section " + std::to_string(sec.Number) + " is declared twice");
        l.Sections.push_back(sec);
      }
    }
    // The three lists end up in one Objects vector, labels first, then memos, then shapes, each in
    // file order.
    for (auto [key, kind] : {std::pair{"labels", LayoutObjectKind::Label}, std::pair{"memos", LayoutObjectKind::Memo},
                             std::pair{"shapes", LayoutObjectKind::Shape}}) {
      if (!j.contains(key)) continue;
      if (!j[key].is_array()) throw ELayoutError(String("\"") + key + "\" must be a list");
      for (const json& o : j[key]) {
        LayoutObjectDef d = ReadObject(o, kind);
        // Sections start at 1, so an object that leaves out "section" gets 0 and is refused here.
        if (!l.FindSection(d.Section))
          throw ELayoutError(d.Name + ": section " + std::to_string(d.Section) + " does not exist");
        // Objects already holds the entries of the earlier lists, so a shape cannot reuse the name
        // of a label either.
        for (const LayoutObjectDef& other : l.Objects)
          if (SameName(other.Name, d.Name)) throw ELayoutError(d.Name + ": the name is used twice");
        l.Objects.push_back(std::move(d));
      }
    }
  } catch (const ELayoutError& e) {
    Fail(source, e.Message());
  } catch (const json::exception& e) {
    // Errors the JSON library raises while values are read get the same form as the layout's own
    // errors.
    Fail(source, e.what());
  }
  return l;
}

// The pointer leads into Params and is valid only until that vector grows or the layout is
// destroyed.
const ParamDef* ReportLayout::FindParam(const String& name) const {
  for (const ParamDef& p : Params)
    if (SameName(p.Name, name)) return &p;
  return nullptr;
}

// Parse relies on the numbers being unique, so the first match is the only one. The pointer is
// lost when Sections grows.
const LayoutSection* ReportLayout::FindSection(int number) const {
  for (const LayoutSection& s : Sections)
    if (s.Number == number) return &s;
  return nullptr;
}

unsigned LayoutObjectEdits() { return objectEdits.load(std::memory_order_relaxed); }

void TnpqObject::SetTag(int t) {
  // The counter goes up even when the section number stays the same, so a reader may rebuild its
  // index needlessly but does not miss a change.
  FTag = t;
  objectEdits.fetch_add(1, std::memory_order_relaxed);
}

void TnpqLabel::SetValueName(const String& n) {
  FValueName = n;
  objectEdits.fetch_add(1, std::memory_order_relaxed);
}
