// The page model of the report engine: lazy page header, overflow, forced page ends, passes, messages.
#include "host/report/Report.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>

#include "host/data/ClientDataSet.h"
#include "host/report/BaseDll.h"
#include "host/report/Ndialogs.h"
#include "host/report/Progress.h"
#include "host/rtl/Stop.h"

namespace {

bool Contains(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

// Restores a value when the scope ends, also when a report raises.
template <class T>
class Restore {
 public:
  // FOld takes the old value in the initializer list, before the body overwrites the reference.
  // Reversing that would restore the new value.
  Restore(T& ref, T value) : FRef(ref), FOld(ref) { ref = value; }
  ~Restore() { FRef = FOld; }

 private:
  T& FRef;
  T FOld;
};
}  // namespace

void RequestReportStop() { RequestStop(); }
bool ReportStopRequested() { return StopRequested(); }
void ClearReportStop() { ClearStop(); }

// A counting pass reaches the sink only if the sink asks for it. Page and position bookkeeping
// goes on regardless, so both passes break pages by the same rules.
bool PrintRun::ToSink() const { return Sink && (Drawing || Sink->WantsCountingPass()); }

TnpqPowerQuery::~TnpqPowerQuery() = default;

TnrwReport::TnrwReport(TComponent* owner) : TnpqPowerQuery(owner), FRun(std::make_shared<PrintRun>()) {}

TnrwReport::~TnrwReport() {
  // The run is shared and may outlive this report, so its raw owner pointer must not be left
  // pointing here.
  if (FRun && FRun->PageOwner == this) FRun->PageOwner = nullptr;
}

void TnrwReport::SetLayout(const ReportLayout& layout) {
  FLayout = layout;
  FPage = layout.Page;
  FSections = layout.Sections;
  FObjects.clear();
  FObjectIndex.clear();
  // The section index and the kept value items are addressed by position in FObjects, so they are
  // void once the objects are replaced.
  FObjectsIndexed = false;
  const int upc = FPage.UnitsPerColumn, upl = FPage.UnitsPerLine;
  for (const LayoutObjectDef& d : layout.Objects) {
    std::unique_ptr<TnpqObject> o;
    if (d.Kind == LayoutObjectKind::Shape) {
      auto s = std::make_unique<TnpqShape>(d.Name, d.Shape);
      s->SetColor(d.Color);
      o = std::move(s);
    } else {
      std::unique_ptr<TnpqLabel> l;
      if (d.Kind == LayoutObjectKind::Memo)
        l = std::make_unique<TnpqMemo>(d.Name);
      else
        l = std::make_unique<TnpqLabel>(d.Name);
      l->SetCaption(d.Caption);
      l->SetValueName(d.Value);
      l->SetFieldName(d.Field);
      l->SetAlignment(d.Alignment);
      l->Font().Size = d.FontSize > 0 ? d.FontSize : FPage.FontSize;
      l->Font().Style = d.Bold ? fsBold : 0;
      l->SetClip(d.Clip);
      o = std::move(l);
    }
    // The tag carries the section number; ObjectsOfSection groups the objects by it.
    o->SetTag(d.Section);
    // Layout columns and lines become units here. Positions are relative to the section, and
    // DrawSection adds the left margin and the current Y.
    o->SetLeft(d.Col * upc);
    o->SetTop(d.Line * upl);
    o->SetWidth(d.Width * upc);
    o->SetHeight(d.Height * upl);
    o->SetVisible(d.Visible);
    // With a duplicate name the last object wins the lookup, while the earlier one stays in
    // FObjects and is still drawn.
    FObjectIndex[FoldCase(d.Name)] = FObjects.size();
    FObjects.push_back(std::move(o));
  }
  for (const ParamDef& p : layout.Params) {
    TnpqParamItem* item = FParams.Declare(p.Name, p.Kind, p.Caption, p.Default, p.Choices, p.Required, p.Multi);
    if (!p.LookupTable.empty()) item->SetLookup(p.LookupTable, p.LookupField);
  }
}

// --- The run ---

void TnrwReport::BeginPass(int pass, bool drawing) {
  FRun->Pass = pass;
  FRun->Drawing = drawing;
  FRun->PageNo = 0;
  FRun->PagesThisPass = 0;
  FPageOpen = false;
  FPageEndPending = false;
  FInAfterPage = false;
  FY = 0;
  FBodyTop = INT_MAX;
  FZebraDark = false;
}

// The whole caption must match, in any case. Labels of every section count, visible or not, and
// one match is enough to make the print take two passes.
bool TnrwReport::HasPageCountLabel() const {
  for (const auto& o : FObjects)
    if (auto* l = dynamic_cast<const TnpqLabel*>(o.get()); l && SameText(l->Caption(), "@PageCount")) return true;
  return false;
}

namespace {

struct PassHooks {
  ReportPassHook Begin, End;
};

std::vector<PassHooks>& Hooks() {
  static std::vector<PassHooks> hooks;
  return hooks;
}

// One top-level pass for the registered services: the begins now, the ends of those that began on leaving.
class PassHookScope {
 public:
  PassHookScope() {
    try {
      for (const PassHooks& h : Hooks()) {
        if (h.Begin) h.Begin();
        // Counted only after Begin returned, so a service whose begin raised is not ended.
        ++FBegun;
      }
    } catch (...) {
      // The destructor does not run for a constructor that throws, so the services already begun
      // must be ended here.
      EndAll();
      throw;
    }
  }
  ~PassHookScope() { EndAll(); }
  PassHookScope(const PassHookScope&) = delete;
  PassHookScope& operator=(const PassHookScope&) = delete;

 private:
  void EndAll() noexcept {
    while (FBegun > 0) {
      // Ends run in reverse order of the begins. The hook is copied out first, so an end that
      // registers further hooks cannot move the function being run.
      ReportPassHook end = Hooks()[--FBegun].End;
      try {
        if (end) end();
      } catch (...) {
        // An end that raises cannot stop the others, nor replace the error of the pass.
      }
    }
  }
  size_t FBegun = 0;
};

}  // namespace

void RegisterReportPassHooks(ReportPassHook begin, ReportPassHook end) { Hooks().push_back({begin, end}); }

namespace {

struct PrintHooks {
  ReportPrintBeginHook Begin;
  ReportPrintEndHook End;
};

std::vector<PrintHooks>& PrintHookList() {
  static std::vector<PrintHooks> hooks;
  return hooks;
}

// One top-level print for the registered services; the end tells whether the print got through.
class PrintHookScope {
 public:
  PrintHookScope() {
    for (const PrintHooks& h : PrintHookList())
      if (h.Begin) h.Begin();
  }
  ~PrintHookScope() {
    // Compared with the count at construction rather than with zero: a print started while another
    // exception is unwinding begins at 1 and still counts as successful if it leaves at 1.
    const bool ok = std::uncaught_exceptions() == FUncaught;
    for (auto it = PrintHookList().rbegin(); it != PrintHookList().rend(); ++it) {
      try {
        if (it->End) it->End(ok);
      } catch (...) {
      }
    }
  }
  PrintHookScope(const PrintHookScope&) = delete;
  PrintHookScope& operator=(const PrintHookScope&) = delete;

 private:
  int FUncaught = std::uncaught_exceptions();
};

}  // namespace

void RegisterReportPrintHooks(ReportPrintBeginHook begin, ReportPrintEndHook end) {
  PrintHookList().push_back({begin, end});
}

namespace {
// printsStarted only grows, while printSerial is the print now running and returns to its former
// value afterwards. The first print has serial 1, and outside a print the serial is 0.
uint64_t printsStarted = 0;
uint64_t printSerial = 0;
int printPass = 0;
}  // namespace

uint64_t CurrentPrintSerial() { return printSerial; }
int CurrentPrintPass() { return printPass; }

void TnrwReport::PrintReport(TnrwBaseDll& instance) {
  Restore<TnrwBaseDll*> keepInstance(FInstance, &instance);
  // Depth lives in the run, so a report printed from within another on the same run sees 2 and
  // takes the inline branch below.
  Restore<int> depth(FRun->Depth, FRun->Depth + 1);
  FZebra = instance.CriarListaSectionsParaZebrar();
  FTrocaCor = instance.CriarListaSectionsTrocaCor();
  // Raised once for each print, whereas OnBeforeReport comes again in every pass.
  OnBeforePrint(this);

  if (FRun->Depth > 1) {
    // A sub-report printed inline: one pass, in the mode of the pass of the report that prints it.
    FPageOpen = false;
    // Only this report's own page state is reset. BeginPass would also restart the page number and
    // page count of the shared run, which belong to the surrounding report.
    FPageEndPending = false;
    FInAfterPage = false;
    FY = 0;
    if (FDataSet) FDataSet->First();
    OnBeforeReport(this);
    instance.ImprimirInterno();
    ClosePage();
    return;
  }

  // Dialogs of the run go to the run's output too (the recorder keeps them), unless someone else listens.
  DialogService& dialogs = DialogService::Instance();
  const bool observe = dialogs.Observer() == nullptr && FRun->Sink;
  if (observe) dialogs.SetObserver(FRun->Sink);
  struct StopObserving {
    DialogService& d;
    bool on;
    ~StopObserving() {
      if (on) d.SetObserver(nullptr);
    }
  } stopObserving{dialogs, observe};

  // Locals are destroyed in reverse order, and the order of these declarations matters: the
  // progress line finishes first, then the end hooks run, and only then do pass and serial go
  // back. The hooks can therefore still ask for both.
  Restore<uint64_t> serial(printSerial, ++printsStarted);
  Restore<int> passOfPrint(printPass, 0);
  PrintHookScope printHooks;
  // The progress line ends before anything else is said, also when the print raises.
  struct EndProgress {
    ProgressLine* line;
    ~EndProgress() {
      if (line) line->Finish();
    }
  } endProgress{FRun->Progress};
  bool twoPasses = false;
  for (int pass = 1; pass <= 2; ++pass) {
    printPass = pass;
    // Lives for one turn of the loop, so the end hooks of pass 1 run before the begin hooks of
    // pass 2.
    PassHookScope hooks;
    // Drawing is provisionally true: whether pass 1 merely counts is known only after
    // OnBeforeReport, and it is set for good below.
    BeginPass(pass, true);
    if (FDataSet) FDataSet->First();
    OnBeforeReport(this);
    // The caption may have been written by OnBeforeReport: the decision is taken after it.
    if (pass == 1) twoPasses = HasPageCountLabel();
    // With a page-count label pass 1 has Drawing false and pass 2 true; without one the single
    // pass draws. It must be set before ToSink is asked, since ToSink reads it.
    FRun->Drawing = !(pass == 1 && twoPasses);
    if (FRun->Progress) FRun->Progress->Pass(pass, twoPasses ? 2 : 1);
    if (FRun->ToSink()) FRun->Sink->BeginPass(pass, FRun->Drawing);
    instance.ImprimirInterno();
    ClosePage();
    if (!twoPasses) break;
    // Taken after ClosePage, because an after-page handler run there may still open one more page.
    if (pass == 1) FRun->PageCount = FRun->PagesThisPass;
  }
}

void TnrwReport::ClosePage() {
  if (!FPageOpen) return;
  EndPage();
  // A page its after-page handler opened is closed without running the handler again.
  FinishPage();
}

// --- Pages ---

void TnrwReport::OpenPage() {
  // The page of another report on the same output (the report around a sub-report) ends first.
  for (int tries = 0; FRun->PageOwner && FRun->PageOwner != this; ++tries) {
    // The owner's after-page handler may open another page of its own, so EndPage can leave an
    // owner in place. After four such tries the page is closed without the handler, which ends the
    // exchange.
    if (tries < 4)
      FRun->PageOwner->EndPage();
    else
      FRun->PageOwner->FinishPage();
  }
  FPageOpen = true;
  FPageEndPending = false;
  // The serial identifies this page: FPageOpen alone cannot tell whether a handler ended it and
  // opened another.
  const int serial = ++FPageSerial;
  FRun->PageOwner = this;
  ++FRun->PageNo;
  ++FRun->PagesThisPass;
  if (FRun->Progress) FRun->Progress->Pages(FRun->PagesThisPass, FRun->Pass == 2 ? FRun->PageCount : 0);
  FY = FPage.MarginTop * FPage.UnitsPerLine;
  // While the header prints there is no body yet, so sections printed by its handlers cannot
  // trigger an overflow and open a page inside this call.
  FBodyTop = INT_MAX;
  if (FRun->ToSink()) {
    PageInfo info;
    info.Number = FRun->PageNo;
    info.Pass = FRun->Pass;
    info.Drawing = FRun->Drawing;
    info.Orientation = FPage.Orientation;
    const PageGrid& g = FPage.Grid(FPage.Orientation);
    info.Lines = g.Lines;
    info.Columns = g.Columns;
    info.UnitsPerLine = FPage.UnitsPerLine;
    info.UnitsPerColumn = FPage.UnitsPerColumn;
    info.FontSize = FPage.FontSize;
    info.Continuous = CSLContinuo();
    FRun->Sink->BeginPage(info);
  }
  OnBeforeSection(this, 1);
  // The handler may have ended this page or replaced it with another. Going on would draw this
  // header on the wrong page.
  if (!FPageOpen || FPageSerial != serial) return;
  // Section 1 is optional in the layout, but both section events are raised for it either way.
  if (FLayout.FindSection(1)) DrawSection(1);
  OnAfterSection(this, 1);
  // The body starts below whatever the header and its handlers printed. RepPrintSection uses this
  // to recognise a page that has no body content.
  if (FPageOpen && FPageSerial == serial) FBodyTop = FY;
}

void TnrwReport::EndPage() {
  if (!FPageOpen) return;
  const int serial = FPageSerial;
  // The flag stops recursion: if the handler prints sections that overflow, the nested EndPage
  // finishes the page without calling the handler again.
  if (!FInAfterPage && OnAfterPage) {
    Restore<bool> inAfterPage(FInAfterPage, true);
    OnAfterPage(this);
  }
  // The handler may have ended this page itself and even opened the next one: that one stays open.
  if (FPageOpen && FPageSerial == serial) FinishPage();
}

void TnrwReport::FinishPage() {
  if (!FPageOpen) return;
  if (FRun->ToSink()) FRun->Sink->EndPage(FRun->PageNo);
  FPageOpen = false;
  FPageEndPending = true;
  if (FRun->PageOwner == this) FRun->PageOwner = nullptr;
}

void TnrwReport::SetCSLIsPageEnd(bool b) {
  // False never withdraws an end that happened; True on a page that printed nothing is a no-op.
  if (b && FPageOpen) EndPage();
}

// Returns the first section with this number and raises if there is none, so callers also use it
// as a check.
const LayoutSection& TnrwReport::SectionOrFail(int n) const {
  for (const LayoutSection& s : FSections)
    if (s.Number == n) return s;
  throw Exception("Seção " + IntToStr(n) + " não encontrada no layout");
}

// Points into the report's own copy of the sections, so a change made through it affects later
// heights and colours. SetLayout replaces that copy, so do not keep the pointer across it.
LayoutSection* TnrwReport::GetSections(int n) { return const_cast<LayoutSection*>(&SectionOrFail(n)); }

void TnrwReport::RepPrintSection(int n) {
  CheckStop();
  // An unknown section raises here, before a page is opened for it.
  const int height = SectionOrFail(n).Height();
  // OpenPage prints section 1 itself as the header. Going on to DrawSection would print it twice.
  if (n == 1 && !FPageOpen) {
    OpenPage();
    return;
  }
  if (!FPageOpen) OpenPage();
  OnBeforeSection(this, n);
  if (!FPageOpen) OpenPage();  // the handler ended the page: the section goes on the next one
  // A section at the top of the body is drawn even if it is too tall, as a fresh page would give
  // it no more room. Otherwise, with a limit of 600 and FY at 580, height 20 still fits and height
  // 30 moves to the next page.
  if (!CSLContinuo() && FY > FBodyTop && FY + height > LimiteInferior()) {
    EndPage();
    // The after-page handler may already have opened the next page, and a second one would leave
    // it without this section.
    if (!FPageOpen) OpenPage();
  }
  DrawSection(n);
  OnAfterSection(this, n);
}

// Skips the section events and the overflow test, so the section goes at the current Y even past
// the lower limit. A page opened for it still gets its header with events.
void TnrwReport::PrintSectionDirect(int n) {
  CheckStop();
  SectionOrFail(n);
  if (!FPageOpen) OpenPage();
  DrawSection(n);
}

void TnrwReport::DrawSection(int n) {
  LayoutSection& s = *GetSections(n);
  int background = s.Color;
  if (Contains(FZebra, n)) {
    if (FInstance) FInstance->DoZebradoBeforeSection(this, n);
    // The colour is read after the hook, which may have changed it. A section's own colour wins
    // over the stripes; without one the first zebra row of a pass stays at -1 and the second gets
    // 0xDDDDDD, unless a colour-change section flips the turn.
    background = s.Color >= 0 ? s.Color : FZebraDark ? 0xDDDDDD : -1;
    FZebraDark = !FZebraDark;
  }
  if (Contains(FTrocaCor, n)) FZebraDark = !FZebraDark;
  if (FRun->ToSink()) {
    // The record of each section number is reused from one printing to the next, so every field
    // must be written again or cleared, or old content would show through.
    PrintedSection& ps = FDrawn[n];
    ps.Number = n;
    ps.Owner = FLayout.Name;
    ps.Y = FY;
    ps.Height = s.Height();
    ps.Background = background;
    ps.Shapes.clear();
    const int x0 = FPage.MarginLeft * FPage.UnitsPerColumn;
    const std::vector<size_t>& objects = ObjectsOfSection(n);
    size_t texts = 0;
    for (size_t i : objects) {
      const TnpqObject* o = FObjects[i].get();
      if (!o->Visible()) continue;
      if (o->ObjectKind() == LayoutObjectKind::Shape) {
        auto* shape = static_cast<const TnpqShape*>(o);
        ps.Shapes.push_back({shape->Name(), shape->Shape(), x0 + shape->Left(), FY + shape->Top(), shape->Width(),
                             shape->Height(), shape->Color()});
        continue;
      }
      auto* label = static_cast<const TnpqLabel*>(o);
      if (texts == ps.Texts.size()) ps.Texts.emplace_back();
      PlacedText& t = ps.Texts[texts++];
      t.Name = label->Name();
      t.X = x0 + label->Left();
      t.Y = FY + label->Top();
      t.Width = label->Width();
      t.Height = label->Height();
      t.Alignment = label->Alignment();
      t.Bold = label->Font().Bold();
      t.FontSize = label->Font().Size;
      t.Clip = label->Clip();
      t.Caption = !label->Caption().empty();
      t.Overflow.clear();
      if (label->ObjectKind() == LayoutObjectKind::Memo) {
        t.Lines.clear();
        String text = ObjectText(i, *label);
        TStringList lines;
        lines.SetText(text);
        WrapText(&lines, label);
        // Only whole lines count, but at least one: a height of 25 at 10 units per line shows two,
        // and a height of 5 still shows one. The rest goes to Overflow.
        const int maxLines = std::max(1, label->Height() / FPage.UnitsPerLine);
        // This i counts lines and hides the object index of the outer loop, which is why the text
        // is fetched before it.
        for (int i = 0; i < lines.Count() && i < maxLines; ++i) t.Lines.push_back(lines[i]);
        for (int i = maxLines; i < lines.Count(); ++i) t.Overflow.push_back(lines[i]);
        // Blank lines past the memo's height lose nothing.
        while (!t.Overflow.empty() && Trim(t.Overflow.back()).empty()) t.Overflow.pop_back();
      } else {
        t.Lines.resize(1);
        ObjectTextInto(i, *label, t.Lines[0]);
      }
    }
    // Drops entries left from an earlier printing that had more visible labels.
    ps.Texts.resize(texts);
    FRun->Sink->Section(ps);
  }
  // Y advances even when nothing goes to the sink. Without this a counting pass would never
  // overflow and would count too few pages.
  FY += s.Height();
}

const std::vector<size_t>& TnrwReport::ObjectsOfSection(int n) {
  // The index is rebuilt when the edit counter has moved since the last build. The kept value
  // items go with it, as an edited label may name another value.
  if (!FObjectsIndexed || FObjectEdits != LayoutObjectEdits()) {
    FObjectEdits = LayoutObjectEdits();
    FSectionObjects.clear();
    // Walking the objects in order keeps the layout's order within each section, which is the
    // order the sink receives them in.
    for (size_t i = 0; i < FObjects.size(); ++i) FSectionObjects[FObjects[i]->Tag()].push_back(i);
    FValueItems.assign(FObjects.size(), nullptr);
    FObjectsIndexed = true;
  }
  static const std::vector<size_t> none;
  auto it = FSectionObjects.find(n);
  return it == FSectionObjects.end() ? none : it->second;
}

// LabelText, with the label's value item kept: items are never removed from the store.
String TnrwReport::ObjectText(size_t i, const TnpqLabel& label) {
  if (!label.Caption().empty() || label.ValueName().empty()) return LabelText(label);
  TnpqParamItem*& item = FValueItems[i];
  // A name that was not found stays null and is looked up again next time, so an item added later
  // is still picked up.
  if (!item) item = FParams.ParamUnCheck(label.ValueName());
  return item ? item->GetAsString() : String();
}

void TnrwReport::ObjectTextInto(size_t i, const TnpqLabel& label, String& out) {
  if (label.Caption().empty() && !label.ValueName().empty()) {
    TnpqParamItem*& item = FValueItems[i];
    if (!item) item = FParams.ParamUnCheck(label.ValueName());
    if (!item) {
      out.clear();
      return;
    }
    // A text value is copied straight into the caller's string, whose storage is reused. Values
    // without a text pointer take the converting route through ObjectText.
    if (const String* text = item->GetAsVariant().TextPtr()) {
      out.assign(*text);
      return;
    }
  }
  out = ObjectText(i, label);
}

// --- Fit tests and geometry ---

int TnrwReport::LimiteInferior() const {
  // Practically endless, yet far enough below INT_MAX that adding a height to a position near it
  // does not overflow.
  if (CSLContinuo()) return INT_MAX / 4;
  return (FPage.Grid(FPage.Orientation).Lines - FPage.MarginBottom) * FPage.UnitsPerLine;
}

// Reckons the body top without opening a page: top margin plus header height. What header handlers
// might print in addition is not included.
int TnrwReport::FreshBodyTop() const {
  int top = FPage.MarginTop * FPage.UnitsPerLine;
  for (const LayoutSection& s : FSections)
    if (s.Number == 1) top += s.Height();
  return top;
}

bool TnrwReport::Fits(int units) const {
  if (CSLContinuo()) return true;
  // With no page open the next section will open one, so the test is made against a fresh page.
  // Ending exactly on the limit still fits.
  const int start = FPageOpen ? FY : FreshBodyTop();
  return start + units <= LimiteInferior();
}

bool TnrwReport::CanPrintSection(int n) const { return Fits(SectionOrFail(n).Height()); }

bool TnrwReport::CanPrintSection(std::initializer_list<SectionCount> pairs) const {
  return CanPrintSection(std::vector<SectionCount>(pairs));
}

bool TnrwReport::CanPrintSection(const std::vector<SectionCount>& pairs) const {
  int total = 0;
  for (const SectionCount& p : pairs) total += p.Count * SectionOrFail(p.Section).Height();
  return Fits(total);
}

bool TnrwReport::CanPrintSectionList(std::initializer_list<int> sections) const {
  return CanPrintSectionList(std::vector<int>(sections));
}

bool TnrwReport::CanPrintSectionList(const std::vector<int>& sections) const {
  int total = 0;
  for (int n : sections) total += SectionOrFail(n).Height();
  return Fits(total);
}

void TnrwReport::SetPosicaoY(int y) {
  // Moves only downwards. Without an open page the value would be lost anyway, because OpenPage
  // sets Y from the top margin.
  if (FPageOpen && y > FY) FY = y;
}

// --- Layout objects ---

int TnrwReport::GetObjectNameIndex(const String& name) const {
  auto it = FObjectIndex.find(FoldCase(name));
  return it == FObjectIndex.end() ? -1 : static_cast<int>(it->second);
}

TnpqLabel* TnrwReport::LabelByName(const String& name) const {
  int i = GetObjectNameIndex(name);
  // An object of another kind counts as not found: a shape's name raises here, or gives null when
  // FCheckObjectName is off.
  if (i >= 0)
    if (auto* l = dynamic_cast<TnpqLabel*>(FObjects[static_cast<size_t>(i)].get())) return l;
  if (FCheckObjectName) throw Exception("Objeto " + name + " não encontrado no layout");
  return nullptr;
}

TnpqShape* TnrwReport::ShapeByName(const String& name) const {
  int i = GetObjectNameIndex(name);
  if (i >= 0)
    if (auto* s = dynamic_cast<TnpqShape*>(FObjects[static_cast<size_t>(i)].get())) return s;
  if (FCheckObjectName) throw Exception("Objeto " + name + " não encontrado no layout");
  return nullptr;
}

void TnrwReport::SetObjCaption(const String& name, const String& caption) {
  if (TnpqLabel* l = LabelByName(name)) l->SetCaption(caption);
}

// The first source that is set wins: caption, then value name, then field of the data set. A label
// with a caption never shows its value.
String TnrwReport::LabelText(const TnpqLabel& label) const {
  const String& c = label.Caption();
  if (!c.empty()) {
    if (SameText(c, "@PageNo")) return IntToStr(FRun->PageNo);
    // During the counting pass the total is not known yet, so the label stays empty.
    if (SameText(c, "@PageCount")) return FRun->Drawing ? IntToStr(FRun->PageCount) : String();
    return c;
  }
  if (!label.ValueName().empty()) return FParams.GetValues(label.ValueName());
  if (!label.FieldName().empty() && FDataSet)
    if (TField* f = FDataSet->FindField(label.FieldName())) return f->AsString();
  return "";
}

void TnrwReport::WrapText(TStringList* lines, const TnpqLabel* label, bool, bool) const {
  if (!lines || !label) return;
  const auto width = static_cast<size_t>(Columns(*label));
  std::vector<String> out;
  auto trimRight = [](std::u32string& s) {
    while (!s.empty() && (s.back() == U' ' || s.back() == U'\t')) s.pop_back();
  };
  for (const String& entry : lines->Lines()) {
    // An entry may itself hold line breaks: they are kept.
    TStringList parts;
    parts.SetText(entry);
    // An empty entry must still yield one blank line, otherwise the text below it would move up.
    if (parts.Count() == 0) parts.Add("");
    for (const String& part : parts.Lines()) {
      std::u32string s = ToCodePoints(part);
      trimRight(s);
      while (s.size() > width) {
        size_t cut = std::u32string::npos;
        // Searches back from index width, since a space there leaves a head of exactly the full
        // width. "abc def" at width 5 finds the space at 3 and gives "abc" and "def".
        for (size_t i = width + 1; i-- > 1;)
          if (s[i] == U' ') {
            cut = i;
            break;
          }
        // A word longer than the width is cut hard: "abcdefgh" at width 5 gives "abcde" and "fgh".
        // Sizes are in code points, so an accented letter is not split into bytes.
        std::u32string head = s.substr(0, cut == std::u32string::npos ? width : cut);
        size_t rest = cut == std::u32string::npos ? width : cut;
        while (rest < s.size() && s[rest] == U' ') ++rest;
        trimRight(head);
        out.push_back(FromCodePoints(head));
        s = s.substr(rest);
      }
      out.push_back(FromCodePoints(s));
    }
  }
  // The result is gathered in out first, because the loop above was still reading the list that is
  // now replaced.
  lines->Clear();
  for (const String& s : out) lines->Add(s);
}

// --- Messages and progress ---

void TnrwReport::MsgConfigurar(const std::vector<String>& captions) { FRun->MessageCaptions = captions; }

void TnrwReport::MsgMensagem(int kind, const String& text) {
  // Messages are kept in the run and go to the sink in a counting pass too, unlike progress, which
  // asks ToSink.
  FRun->Messages.push_back({kind, text});
  if (FRun->Sink) FRun->Sink->Message(kind, text);
}

bool TnrwReport::CSLShowProgress(int done, int total) {
  ++FRun->ProgressCalls;
  if (FRun->ToSink()) FRun->Sink->Progress(done, total);
  // The steps of a sub-report printed inline count something else than the report's own.
  if (FRun->Progress && FRun->Depth <= 1) FRun->Progress->Step(done, total);
  if (ReportStopRequested()) return true;
  // True asks the caller to stop; nothing is raised here. The call is counted first, so
  // CancelAfter 3 answers true from the third call on, and a negative value turns the limit off.
  // BeginPass does not reset the calls.
  return FRun->CancelAfter >= 0 && FRun->ProgressCalls >= FRun->CancelAfter;
}

void TnrwReport::ProgressText(const String& text) {
  if (FRun->ToSink()) FRun->Sink->ProgressText(text);
}

TnDM* TnrwReport::DMPower() {
  if (!FDMPower) FDMPower = std::make_unique<TnDM>(this);
  return FDMPower.get();
}

void TnrwReport::ClearEventsOf(const TObject* object) {
  // Without this return, null would match every slot whose Object() is null and clear handlers
  // that belong to no object.
  if (!object) return;
  if (OnBeforeReport.Object() == object) OnBeforeReport.Clear();
  if (OnBeforeSection.Object() == object) OnBeforeSection.Clear();
  if (OnAfterSection.Object() == object) OnAfterSection.Clear();
  if (OnAfterPage.Object() == object) OnAfterPage.Clear();
  if (OnBeforePrint.Object() == object) OnBeforePrint.Clear();
  if (OnBeforeOpenDataSet.Object() == object) OnBeforeOpenDataSet.Clear();
}
