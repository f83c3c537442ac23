// The report object a plug-in prints on: TnrwReport (a TnpqPowerQuery) holds the layout and its objects,
// the store of parameters and values, the main data set, the event slots, and the page model: the lazy
// page header, automatic overflow, forced page ends, two passes for "@PageCount", the message list.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/report/Events.h"
#include "host/report/Layout.h"
#include "host/report/LayoutVariables.h"
#include "host/report/Params.h"
#include "host/report/Sink.h"
#include "host/rtl/Classes.h"

class TnClientDataSet;
class TnrwBaseDll;
class TnrwReport;
class TnDM;
class ProgressLine;

// A (section, repetitions) pair of the CanPrintSection pairs form.
struct SectionCount {
  int Section;
  int Count;
};

struct RunMessage {
  int Kind;  // 1 warning, 0 cancellation or failure notice
  String Text;
};

// Ctrl-C (the runner's SIGINT handler) asks the running report to stop: CSLShowProgress answers true.
// Safe to call from a signal handler.
FISHOST_API void RequestReportStop();
FISHOST_API bool ReportStopRequested();
FISHOST_API void ClearReportStop();

// Services below the engine's users that keep state for one top-level pass (the book numbering) register a
// pair of calls here, usually from a static initializer. Each pass of a top-level print runs every begin, in
// registration order, before anything of the pass, and the end of each begin that ran, in reverse order,
// after the pass, also when it raises (an end must not raise). Sub-reports printed inline run inside the
// pass of the report that prints them and call none.
using ReportPassHook = void (*)();
FISHOST_API void RegisterReportPassHooks(ReportPassHook begin, ReportPassHook end);

// Services that keep state across both passes of one top-level print (the book record, held from the first
// pass's reading to its recording) register a pair of calls here: begin before the first pass, end after the
// last, with ok false when the print raised. An end must not raise.
using ReportPrintBeginHook = void (*)();
using ReportPrintEndHook = void (*)(bool ok);
FISHOST_API void RegisterReportPrintHooks(ReportPrintBeginHook begin, ReportPrintEndHook end);

// The top-level print under way, for services that may keep work from one pass of a print for the next: a
// number new for every top-level print and the pass (1 or 2) it is in; both 0 when no print runs.
FISHOST_API uint64_t CurrentPrintSerial();
FISHOST_API int CurrentPrintPass();

// What a report and the sub-reports printed inline on its output share: the output, the physical page
// counter, the pass, the message list and the progress state.
class FISHOST_API PrintRun {
 public:
  OutputSink* Sink = nullptr;
  int PageNo = 0;
  int PageCount = 0;  // pages laid out by the counting pass, for "@PageCount"
  int PagesThisPass = 0;
  int Pass = 1;
  bool Drawing = true;              // IsDrawNormal
  int Depth = 0;                    // nested report runs: 1 for the top report, more for sub-reports
  TnrwReport* PageOwner = nullptr;  // the report whose page is open on the output
  std::vector<String> MessageCaptions;
  std::vector<RunMessage> Messages;
  int CancelAfter = -1;  // test hook: CSLShowProgress asks to stop from its Nth call on
  int ProgressCalls = 0;
  ProgressLine* Progress = nullptr;  // the terminal's progress line, when there is a terminal (not owned)
  bool Continuous = false;           // run option: one endless page

  bool ToSink() const;
};

class FISHOST_API TnpqPowerQuery : public TComponent {
 public:
  explicit TnpqPowerQuery(TComponent* owner = nullptr) : TComponent(owner) {}
  ~TnpqPowerQuery() override;
  TnpqPowerParam* GetParams() { return &FParams; }
  const TnpqPowerParam* GetParams() const { return &FParams; }
  // The current page's number becomes n; later pages count on from n.
  virtual void SetPageNo(int n) = 0;
  virtual int PageNo() const = 0;

 protected:
  TnpqPowerParam FParams;
};

class FISHOST_API TnrwReport : public TnpqPowerQuery {
 public:
  explicit TnrwReport(TComponent* owner = nullptr);
  ~TnrwReport() override;

  // --- Set-up by the host ---
  void SetLayout(const ReportLayout& layout);  // objects, sections, page, declared parameters and defaults
  const ReportLayout& Layout() const { return FLayout; }
  TnClientDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TnClientDataSet* ds) { FDataSet = ds; }  // not owned
  void SetSink(OutputSink* sink) { FRun->Sink = sink; }
  PrintRun& Run() { return *FRun; }
  const PrintRun& Run() const { return *FRun; }
  // Sub-reports print on the output of the report that prints them.
  void ShareRunWith(TnrwReport& outer) { FRun = outer.FRun; }
  // The print run: OnBeforePrint, then one pass (two when a label shows "@PageCount") of First,
  // OnBeforeReport, the instance's ImprimirInterno and the close of the last page.
  void PrintReport(TnrwBaseDll& instance);
  TnrwBaseDll* Instance() const { return FInstance; }

  // --- Printing ---
  void RepPrintSection(int n);
  void PrintSectionDirect(int n);
  bool CanPrintSection(int n) const;
  bool CanPrintSection(std::initializer_list<SectionCount> pairs) const;
  bool CanPrintSection(const std::vector<SectionCount>& pairs) const;
  bool CanPrintSectionList(std::initializer_list<int> sections) const;
  bool CanPrintSectionList(const std::vector<int>& sections) const;
  void SetCSLIsPageEnd(bool b);
  bool CSLIsPageEnd() const { return FPageEndPending; }
  bool CSLContinuo() const { return FRun->Continuous || FPage.Continuous; }
  void SetCSLContinuo(bool b) { FRun->Continuous = b; }
  bool CSLShowProgress(int done, int total);  // true when the user asked to stop
  void ProgressText(const String& text);      // a step text of the progress frame
  TnDM* DMPower();                            // the progress frame's owner, made on first use
  void SetPageNo(int n) override { FRun->PageNo = n; }
  int PageNo() const override { return FRun->PageNo; }
  bool IsDrawNormal() const { return FRun->Drawing; }
  bool PageOpen() const { return FPageOpen; }

  // --- Geometry, in layout units ---
  LayoutSection* GetSections(int n);  // "Seção <n> não encontrada no layout" when absent
  int PosicaoY() const { return FY; }
  void SetPosicaoY(int y);  // moves the next print row down, never up
  int AjusteTexto() const { return PosicaoY(); }
  void SetAjusteTexto(int y) { SetPosicaoY(y); }
  int ValorModeloTexto() const { return PosicaoY(); }
  void SetValorModeloTexto(int y) { SetPosicaoY(y); }
  int LimiteInferior() const;
  TPrinterOrientation Orientation() const { return FPage.Orientation; }
  void SetOrientation(TPrinterOrientation o) { FPage.Orientation = o; }
  double PageWidth() const { return FPage.Orientation == poLandscape ? 11.0 : 8.5; }   // inches
  double PageHeight() const { return FPage.Orientation == poLandscape ? 8.5 : 11.0; }  // inches
  const PageSetup& Page() const { return FPage; }
  void SetSectionColor(int n, int color) { GetSections(n)->Color = color; }

  TnLayoutVariables* LayoutVariables() const { return &TnLayoutVariables::Global(); }

  // --- Layout objects ---
  TnpqLabel* LabelByName(const String& name) const;  // "Objeto <name> não encontrado no layout"
  TnpqShape* ShapeByName(const String& name) const;
  bool ObjectNameExists(const String& name) const { return GetObjectNameIndex(name) >= 0; }
  int GetObjectNameIndex(const String& name) const;
  int GetObjectCount() const { return static_cast<int>(FObjects.size()); }
  TnpqObject* GetObjects(int i) const { return FObjects.at(static_cast<size_t>(i)).get(); }
  bool CheckObjectName() const { return FCheckObjectName; }
  void SetCheckObjectName(bool b) { FCheckObjectName = b; }
  void SetObjCaption(const String& name, const String& caption);
  // The label's width in characters.
  int Columns(const TnpqLabel& label) const { return std::max(1, label.Width() / FPage.UnitsPerColumn); }
  // Re-breaks the lines to the label's width in characters: at the last blank that fits, a longer word cut
  // hard, existing breaks kept, trailing blanks trimmed.
  void WrapText(TStringList* lines, const TnpqLabel* label, bool b1 = true, bool b2 = true) const;
  // The text a label shows now.
  String LabelText(const TnpqLabel& label) const;

  // --- Values ---
  String RepParam(const String& name) const { return FParams.GetValues(name); }
  void RepParam(const String& name, const String& text) { FParams.SetValues(name, text); }

  // --- Messages ---
  void MsgConfigurar(const std::vector<String>& captions);
  void MsgMensagem(int kind, const String& text);
  const std::vector<RunMessage>& Messages() const { return FRun->Messages; }

  // --- Events (handler + the object that installed it) ---
  TnEvent<TObject*> OnBeforeReport;
  TnEvent<TObject*, int> OnBeforeSection;
  TnEvent<TObject*, int> OnAfterSection;
  TnEvent<TObject*> OnAfterPage;
  TnEvent<TObject*> OnBeforePrint;
  // Before the main data set is opened from the layout's main SQL (OpenMainDataSet), with the report as Sender.
  TnEvent<TObject*> OnBeforeOpenDataSet;
  void ClearEventsOf(const TObject* object);

  // Closes the page left open at the end of a pass or of a sub-report (its OnAfterPage runs).
  void ClosePage();

 private:
  const LayoutSection& SectionOrFail(int n) const;
  void OpenPage();
  void EndPage();
  void FinishPage();
  void DrawSection(int n);
  bool Fits(int units) const;
  int FreshBodyTop() const;
  void BeginPass(int pass, bool drawing);
  bool HasPageCountLabel() const;
  const std::vector<size_t>& ObjectsOfSection(int n);
  String ObjectText(size_t i, const TnpqLabel& label);
  void ObjectTextInto(size_t i, const TnpqLabel& label, String& out);

  ReportLayout FLayout;
  PageSetup FPage;
  std::vector<LayoutSection> FSections;
  std::vector<std::unique_ptr<TnpqObject>> FObjects;
  std::unordered_map<String, size_t> FObjectIndex;
  // Positions in FObjects by section, in layout order, and each label's value item once found; rebuilt when
  // the layout or an object's section or value name changed (LayoutObjectEdits).
  std::unordered_map<int, std::vector<size_t>> FSectionObjects;
  std::vector<TnpqParamItem*> FValueItems;
  // What DrawSection hands the sink, one per section number: its texts keep their room between prints.
  std::unordered_map<int, PrintedSection> FDrawn;
  unsigned FObjectEdits = 0;
  bool FObjectsIndexed = false;
  bool FCheckObjectName = true;
  TnClientDataSet* FDataSet = nullptr;
  std::shared_ptr<PrintRun> FRun;
  TnrwBaseDll* FInstance = nullptr;

  bool FPageOpen = false;
  bool FPageEndPending = false;
  bool FInAfterPage = false;
  int FPageSerial = 0;
  int FY = 0;              // next print row, layout units from the page top
  int FBodyTop = INT_MAX;  // where the body began on this page: no overflow above it
  std::vector<int> FZebra, FTrocaCor;
  std::unique_ptr<TnDM> FDMPower;
  bool FZebraDark = false;
};
