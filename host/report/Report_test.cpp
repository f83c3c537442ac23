// The page model of the engine, driven by a scripted report class and read back through the recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "host/report/BaseDll.h"
#include "host/report/Progress.h"

namespace {

// The page is 20 lines by 40 columns, and the 2-line section 1 printed at the top of each page
// leaves 18 body lines, the number most page counts below rest on. Section 9 is only measured,
// never printed, in these tests. pValor and pTexto have no caption, so they show the value stored
// under their own name, while etiTotal gets its caption at run time in the two-pass tests.
const char* kLayout = R"({
  "name": "T",
  "page": {"portrait": {"lines": 20, "columns": 40}},
  "params": [{"name": "pData", "kind": "date", "default": "01/02/2026"}],
  "sections": [{"number": 1, "height": 2}, {"number": 2, "height": 1}, {"number": 3, "height": 5},
               {"number": 9, "height": 10, "measureOnly": true}],
  "labels": [
    {"name": "etiPagina", "section": 1, "col": 30, "width": 10, "align": "right", "caption": "@PageNo"},
    {"name": "etiTotal", "section": 1, "line": 1, "col": 0, "width": 10, "caption": ""},
    {"name": "pValor", "section": 2, "col": 0, "width": 20},
    {"name": "pTexto", "section": 3, "col": 0, "width": 10}
  ]
})";

// A report whose printing code is a lambda, so a test can state its script inline. PrintReport
// calls ImprimirInterno once per pass on the same object, so Runs ends up as the number of passes.
// DoAfterSection does nothing; it gives the event test a member function to bind.
class Scripted : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  std::function<void(Scripted&)> Body;
  int Runs = 0;
  void DoAfterSection(TObject*, int) {}
  void ImprimirInterno() override {
    ++Runs;
    // Calling an empty std::function would throw, so an instance without a script prints nothing.
    if (Body) Body(*this);
  }
};

// Joins a report to a recorder that keeps what was printed. The report holds a plain pointer to
// the recorder, so the two have to live together, as they do here. The recorder is not reset
// between two Run calls on one fixture.
struct Fixture {
  TnrwReport rep;
  RecorderSink rec;
  explicit Fixture(const char* layout = kLayout) {
    rep.SetLayout(ReportLayout::Parse(layout, "test.json"));
    rep.SetSink(&rec);
  }
  // Prints once with a fresh instance and returns how many passes it took. The instance dies on
  // return and clears only the event slots it installed itself, so handlers that a test sets with
  // a null owner stay in place for a later Run.
  int Run(std::function<void(Scripted&)> body) {
    Scripted s(&rep);
    s.Body = std::move(body);
    rep.PrintReport(s);
    return s.Runs;
  }
};

String Repeat(const String& item, int n) {
  String s;
  // The blank goes before each item but the first, so the result can be joined to a trace without
  // a stray blank at either end.
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + item;
  return s;
}

// A page is opened by the first section printed, not by the start of the run. Ending a page when
// none is open therefore leaves no trace, and the second run still starts at page 1.
TEST(ReportPages, NoPageUntilSomethingPrints) {
  Fixture f;
  f.Run([](Scripted& r) { r.RepEndOfPage(true); });
  EXPECT_EQ(f.rec.Trace(), "");
  f.Run([](Scripted& r) { r.RepPrintSection(2); });
  EXPECT_EQ(f.rec.Trace(), "P1 S1 S2 E1");
}

// Of 20 one-line details, 18 fill page 1 and 2 go to page 2. OnAfterPage fires twice: at the
// overflow and when the end of the run closes page 2.
TEST(ReportPages, OverflowOpensANewPageWithItsHeader) {
  Fixture f;
  int afterPage = 0;
  f.rep.OnAfterPage.Set(nullptr, [&](TObject*) { ++afterPage; });
  // 20 lines, a 2-line header: 18 detail lines per page.
  f.Run([](Scripted& r) {
    for (int i = 1; i <= 20; ++i) {
      r.RepParam("pValor", i);
      r.RepPrintSection(2);
    }
  });
  EXPECT_EQ(f.rec.Trace(), "P1 S1 " + Repeat("S2", 18) + " E1 P2 S1 S2 S2 E2");
  EXPECT_EQ(afterPage, 2);
  auto sections = f.rec.Sections();
  EXPECT_EQ(sections.back().Value("pValor"), "20");
  EXPECT_EQ(sections.back().Page, 2);
  EXPECT_EQ(sections[0].Value("etiPagina"), "1");
  // Index 0 is the first header and 1 to 18 are the details of page 1, so index 19 is the header
  // of page 2.
  EXPECT_EQ(sections[19].Number, 1);
  EXPECT_EQ(sections[19].Value("etiPagina"), "2");
}

TEST(ReportPages, SectionEventsFireOncePerPrintedSection) {
  Fixture f;
  std::vector<String> log;
  f.rep.OnBeforeSection.Set(nullptr, [&](TObject*, int n) { log.push_back("B" + std::to_string(n)); });
  f.rep.OnAfterSection.Set(nullptr, [&](TObject*, int n) { log.push_back("A" + std::to_string(n)); });
  f.Run([](Scripted& r) {
    for (int i = 0; i < 4; ++i) r.RepPrintSection(3);  // 3 fit on a page (2 + 3*5 = 17), the 4th overflows
  });
  EXPECT_EQ(f.rec.Trace(), "P1 S1 S3 S3 S3 E1 P2 S1 S3 E2");
  std::vector<String> expected = {"B1", "A1", "B3", "A3", "B3", "A3", "B3", "A3", "B3", "B1", "A1", "A3"};
  EXPECT_EQ(log, expected);
}

// Sections printed from the header's own handlers go straight onto the page being opened and do
// not start another header. The handlers test for n == 1 because they are also called for the
// sections they print; without the test they would recurse.
TEST(ReportPages, HeaderHandlersPrintBeforeAndAfterSectionOne) {
  Fixture f;
  f.rep.OnBeforeSection.Set(nullptr, [&](TObject*, int n) {
    if (n == 1) f.rep.RepPrintSection(2);
  });
  f.rep.OnAfterSection.Set(nullptr, [&](TObject*, int n) {
    if (n == 1) f.rep.RepPrintSection(3);
  });
  f.Run([](Scripted& r) { r.RepPrintSection(2); });
  EXPECT_EQ(f.rec.Trace(), "P1 S2 S1 S3 S2 E1");
}

// The handler runs before section 3 is placed, so it may still add to the old page and then end
// it. Section 3 follows on page 2 below a new header, and its handler is not called a second time
// for the move.
TEST(ReportPages, BeforeSectionHandlerEndingThePageMovesTheSection) {
  Fixture f;
  int before3 = 0;
  f.rep.OnBeforeSection.Set(nullptr, [&](TObject*, int n) {
    // The nested section 2 and the headers reach this handler too, and they must pass through
    // untouched.
    if (n != 3) return;
    ++before3;
    f.rep.RepPrintSection(2);
    f.rep.SetCSLIsPageEnd(true);
  });
  f.Run([](Scripted& r) {
    r.RepPrintSection(2);
    r.RepPrintSection(3);
  });
  EXPECT_EQ(f.rec.Trace(), "P1 S1 S2 S2 E1 P2 S1 S3 E2");
  EXPECT_EQ(before3, 1);
}

// Ending a page is synchronous: OnAfterPage has run by the time RepEndOfPage returns. The pending
// flag then stays true until the next section prints; passing false does not clear it, and a
// second true closes nothing, hence the single E1 in the trace.
TEST(ReportPages, ForcedPageEndRunsAfterPageBeforeReturning) {
  Fixture f;
  bool afterPageRan = false;
  f.rep.OnAfterPage.Set(nullptr, [&](TObject*) { afterPageRan = true; });
  f.Run([&](Scripted& r) {
    EXPECT_FALSE(r.Rep()->CSLIsPageEnd());
    r.RepPrintSection(2);
    r.RepEndOfPage(true);
    EXPECT_TRUE(afterPageRan);
    EXPECT_TRUE(r.Rep()->CSLIsPageEnd());
    r.RepEndOfPage(true);  // nothing printed since: no-op
    r.RepEndOfPage(false);
    EXPECT_TRUE(r.Rep()->CSLIsPageEnd());
    r.RepPrintSection(2);
    EXPECT_FALSE(r.Rep()->CSLIsPageEnd());
  });
  EXPECT_EQ(f.rec.Trace(), "P1 S1 S2 E1 P2 S1 S2 E2");
}

// While OnAfterPage runs, a page end it causes does not call it again. Without that rule the
// handler's own SetCSLIsPageEnd would start a nested call, and calls would go past 2.
TEST(ReportPages, AfterPageIsNotReEntered) {
  Fixture f;
  int calls = 0;
  f.rep.OnAfterPage.Set(nullptr, [&](TObject*) {
    // The second call comes from the close of page 2 and has to print nothing, or another closing
    // block would appear in the trace.
    if (++calls > 1) return;
    f.rep.RepPrintSection(3);     // a closing block on the page that ends
    f.rep.SetCSLIsPageEnd(true);  // ends it without firing the handler again
    f.rep.RepPrintSection(2);     // opens the next page, which stays open
  });
  f.Run([](Scripted& r) {
    r.RepPrintSection(2);
    r.RepEndOfPage(true);
  });
  EXPECT_EQ(f.rec.Trace(), "P1 S1 S2 S3 E1 P2 S1 S2 E2");
  EXPECT_EQ(calls, 2);  // the forced end, then the close of page 2 at the end of the run
}

// The number is changed in the header's OnBeforeSection, after the page start was recorded but
// before the header is drawn. That is why page 1 starts as P1, shows 50 in its header and ends as
// E50. The next page counts on to 51.
TEST(ReportPages, SetPageNoNumbersTheCurrentPageAndTheFollowingOnes) {
  Fixture f;
  int pages = 0;
  f.rep.OnBeforeSection.Set(nullptr, [&](TObject*, int n) {
    if (n == 1 && ++pages == 1) f.rep.SetPageNo(50);  // the sheet number of the book's first page
  });
  f.Run([](Scripted& r) {
    r.RepPrintSection(2);
    r.RepEndOfPage(true);
    r.RepPrintSection(2);
    r.RepEndOfPage(true);
    // No page is open here, so 0 is the number the next page counts on from, and that page becomes
    // 1.
    r.Rep()->SetPageNo(0);
    r.RepPrintSection(2);
  });
  EXPECT_EQ(f.rec.Trace(), "P1 S1 S2 E50 P51 S1 S2 E51 P1 S1 S2 E1");
  auto s = f.rec.Sections();
  EXPECT_EQ(s[0].Value("etiPagina"), "50");
  EXPECT_EQ(s[2].Value("etiPagina"), "51");
  EXPECT_EQ(s[4].Value("etiPagina"), "1");
}

// Each form adds up heights and compares the sum with the room left, without printing or opening a
// page. A measure-only section such as 9 can be asked about like the others.
TEST(ReportPages, CanPrintSectionForms) {
  Fixture f;
  f.Run([](Scripted& r) {
    TnrwReport* rep = r.Rep();
    // No page yet: measured on a fresh page below the 2-line header, 18 lines of room.
    EXPECT_TRUE(rep->CanPrintSection(9));
    EXPECT_TRUE(rep->CanPrintSection({{3, 3}, {2, 3}}));   // 18
    EXPECT_FALSE(rep->CanPrintSection({{3, 3}, {2, 4}}));  // 19
    // The list form names a section once per repetition: 3 * 5 + 3 * 1 = 18 lines, which just
    // fits. The next list needs 10 + 5 + 5 = 20 and does not.
    EXPECT_TRUE(rep->CanPrintSectionList({3, 3, 3, 2, 2, 2}));
    EXPECT_FALSE(rep->CanPrintSectionList({9, 3, 3}));
    for (int i = 0; i < 10; ++i) r.RepPrintSection(2);  // 12 of 20 lines used
    // Positions are in layout units, 16 to a line in this layout.
    EXPECT_EQ(rep->PosicaoY(), 12 * 16);
    EXPECT_EQ(rep->LimiteInferior(), 20 * 16);
    EXPECT_EQ(rep->GetSections(3)->Height(), 5 * 16);
    EXPECT_TRUE(rep->CanPrintSection(3));
    EXPECT_FALSE(rep->CanPrintSection(9));
    EXPECT_TRUE(rep->CanPrintSection({{2, 8}}));
    EXPECT_FALSE(rep->CanPrintSection({{2, 9}}));
    EXPECT_FALSE(rep->CanPrintSectionList({3, 3}));
    // An unknown section number raises even when it is only measured, instead of counting as zero
    // height.
    EXPECT_THROW(rep->CanPrintSection(7), Exception);
  });
}

TEST(ReportPages, PosicaoYMovesDownNeverUp) {
  Fixture f;
  f.Run([](Scripted& r) {
    r.RepPrintSection(2);
    r.Rep()->SetAjusteTexto(144);
    EXPECT_EQ(r.Rep()->PosicaoY(), 144);
    r.Rep()->SetValorModeloTexto(16);
    EXPECT_EQ(r.Rep()->PosicaoY(), 144);
  });
}

// Thirty details and the header need 32 lines on a 20-line page, yet no overflow happens and there
// is still room for section 9. The page closes once, at the end of the run.
TEST(ReportPages, ContinuousModeHasOnePage) {
  Fixture f;
  f.rep.SetCSLContinuo(true);
  f.Run([](Scripted& r) {
    for (int i = 0; i < 30; ++i) r.RepPrintSection(2);
    EXPECT_TRUE(r.Rep()->CanPrintSection(9));
  });
  EXPECT_EQ(f.rec.Trace(), "P1 S1 " + Repeat("S2", 30) + " E1");
}

// The exception leaves PrintReport and reaches the caller with its message unchanged; FAIL is
// reached only if nothing was raised.
TEST(ReportPages, UnknownSectionRaises) {
  Fixture f;
  try {
    f.Run([](Scripted& r) { r.RepPrintSection(7); });
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Seção 7 não encontrada no layout");
  }
}

// The 40 details fill pages of 18, 18 and 4, so the total is 3. The first pass only counts and the
// second draws, and both must break pages at the same places or the printed total would be wrong.
TEST(ReportTwoPasses, PageCountDrawsTwiceWithTheSamePages) {
  Fixture f;
  std::vector<bool> drawNormal;
  // The label receives "@PageCount" only here, inside the first pass, and the body of that pass
  // already sees IsDrawNormal false. The need for a second pass is thus settled after
  // OnBeforeReport and before the body.
  f.rep.OnBeforeReport.Set(nullptr, [&](TObject*) { f.rep.SetObjCaption("etiTotal", "@PageCount"); });
  int state = 0;
  int runs = f.Run([&](Scripted& r) {
    drawNormal.push_back(r.IsDrawNormal());
    ++state;  // the instance keeps its state between passes
    for (int i = 0; i < 40; ++i) r.RepPrintSection(2);
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(drawNormal, (std::vector<bool>{false, true}));
  EXPECT_EQ(f.rec.Trace(1), f.rec.Trace(2));
  EXPECT_EQ(f.rec.Of(RecordedEvent::PageStart, 2).size(), 3u);
  for (const RecordedEvent& s : f.rec.Sections(2)) {
    // Only the header carries etiTotal. Its first page already has to show 3, a number known only
    // because the counting pass has finished.
    if (s.Number != 1) continue;
    EXPECT_EQ(s.Value("etiTotal"), "3");
  }
}

TEST(ReportTwoPasses, OnePassWithoutPageCount) {
  Fixture f;
  int runs = f.Run([](Scripted& r) {
    EXPECT_TRUE(r.IsDrawNormal());
    r.RepPrintSection(2);
  });
  EXPECT_EQ(runs, 1);
}

// The pass hooks: one begin/end pair per top-level pass, in order, none for an inline sub-report, and the
// end also when the pass raises.
std::vector<String> hookTrace;
// The hooks are plain function pointers and cannot capture anything, so they write to a trace at
// namespace scope.
void HookBeginA() { hookTrace.push_back("+A"); }
void HookEndA() { hookTrace.push_back("-A"); }
void HookBeginB() { hookTrace.push_back("+B"); }
void HookEndB() { hookTrace.push_back("-B"); }

TEST(ReportPassHooks, AroundEveryTopLevelPassOnly) {
  // Registration is process-wide and the hooks stay in place for later tests. The static makes it
  // happen once even if the test is repeated; a second registration would double the entries.
  // Since other prints add to the trace too, it is cleared before each part below.
  static const bool registered = [] {
    RegisterReportPassHooks(&HookBeginA, &HookEndA);
    RegisterReportPassHooks(&HookBeginB, &HookEndB);
    return true;
  }();
  ASSERT_TRUE(registered);
  const std::vector<String> onePass = {"+A", "+B", "-B", "-A"};

  hookTrace.clear();
  Fixture single;
  single.Run([](Scripted& r) { r.RepPrintSection(2); });
  EXPECT_EQ(hookTrace, onePass);

  hookTrace.clear();
  Fixture two;
  two.rep.OnBeforeReport.Set(nullptr, [&](TObject*) { two.rep.SetObjCaption("etiTotal", "@PageCount"); });
  std::vector<String> seenInPass;
  two.Run([&](Scripted& r) {
    // Inside the body the last entry must be "+B": the begins have run and the ends have not. The
    // second pass sees the same because the first pass's ends come before its own begins.
    seenInPass.push_back(hookTrace.back());
    // A sub-report printed inline shares the pass.
    TnrwReport inner;
    inner.SetLayout(ReportLayout::Parse(kLayout, "inner.json"));
    // This has to come before the inner PrintReport, which then prints on the outer report's
    // output and belongs to the pass already under way. No additional hook pairs show up in the
    // trace.
    inner.ShareRunWith(two.rep);
    Scripted sub(&inner);
    sub.Body = [](Scripted& s) { s.RepPrintSection(2); };
    inner.PrintReport(sub);
    r.RepPrintSection(2);
  });
  std::vector<String> twoPasses = onePass;
  twoPasses.insert(twoPasses.end(), onePass.begin(), onePass.end());
  EXPECT_EQ(hookTrace, twoPasses);
  EXPECT_EQ(seenInPass, (std::vector<String>{"+B", "+B"}));

  hookTrace.clear();
  Fixture failing;
  // The body raises after both begins, and both ends still run, in reverse order, while the
  // exception travels on to the caller.
  EXPECT_THROW(failing.Run([](Scripted&) { throw Exception("falha"); }), Exception);
  EXPECT_EQ(hookTrace, onePass);
}

// Parameters and printed values share one store, so a value the script writes can be read back and
// is also what the label shows. Values are kept as text in the local form: 2.5 reads as "2,5" and
// a date as day, month, year.
TEST(ReportValues, OneCaseInsensitiveStoreForParametersAndValues) {
  Fixture f;
  f.Run([](Scripted& r) {
    EXPECT_EQ(r.RepParam("PDATA"), "01/02/2026");  // the layout default
    r.RepParam("pValor", 12);
    EXPECT_EQ(r.RepParam("PVALOR"), "12");
    r.RepParam("pValor", 2.5);
    EXPECT_EQ(r.RepParam("pvalor"), "2,5");
    // This number does not fit in 32 bits, so it shows that the 64-bit overload loses nothing.
    r.RepParam("pValor", int64_t{30000000000});
    EXPECT_EQ(r.RepParam("pValor"), "30000000000");
    r.Rep()->GetParams()->Param("pFlag")->SetAsBoolean(true);
    EXPECT_EQ(r.RepParam("pFlag"), "1");
    r.Rep()->GetParams()->Param("pData")->SetAsDate(EncodeDate(2026, 3, 5));
    EXPECT_EQ(r.RepParam("pData"), "05/03/2026");
    r.RepParam("pValor", "");
    EXPECT_EQ(r.RepParam("pValor"), "");
    // Reading a name that was never set does not raise.
    EXPECT_EQ(r.RepParam("nunca"), "");
    r.RepParam("pValor", "lido");
    r.RepPrintSection(2);
  });
  EXPECT_EQ(f.rec.Sections().back().Value("pValor"), "lido");
}

// An item can be set in one form and read in another; the conversion happens between text and the
// type asked for, and text that is not a number raises EConvertError. This store is not strict, so
// Param accepts names that were never declared.
TEST(ReportValues, ParamItemsReadWhateverFormWasSet) {
  TnpqPowerParam p;
  p.Param("d")->SetValue("05/03/2026");
  EXPECT_EQ(p.Param("d")->GetAsDate(), EncodeDate(2026, 3, 5));
  p.Param("i")->SetValue("7");
  EXPECT_EQ(p.Param("i")->GetAsInteger(), 7);
  p.Param("i")->SetAsInteger(8);
  EXPECT_EQ(p.GetValues("I"), "8");
  p.Param("f")->SetAsFloat(1.25);
  EXPECT_EQ(p.GetValues("f"), "1,25");
  EXPECT_DOUBLE_EQ(p.Param("f")->GetAsFloat(), 1.25);
  p.Param("b")->SetValue("1");
  EXPECT_TRUE(p.Param("b")->GetAsBoolean());
  p.Param("x")->SetValue("abc");
  EXPECT_THROW(p.Param("x")->GetAsInteger(), EConvertError);

  // In a strict store Param raises for an undeclared name, which catches misspellings such as the
  // one below. ParamUnCheck answers null instead, so its callers have to test the result. Declared
  // names are still found regardless of case.
  TnpqPowerParam strict(true);
  strict.Declare("pDataInicial", ParamKind::Date);
  try {
    strict.Param("pDataInical");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Parâmetro não existe: pDataInical");
  }
  EXPECT_EQ(strict.ParamUnCheck("pDataInical"), nullptr);
  EXPECT_NE(strict.ParamUnCheck("PDATAINICIAL"), nullptr);
}

TEST(ReportObjects, LookupsAndRunTimeChanges) {
  Fixture f;
  TnrwReport& rep = f.rep;
  EXPECT_TRUE(rep.ObjectNameExists("ETIPAGINA"));
  EXPECT_EQ(rep.GetObjectNameIndex("nada"), -1);
  EXPECT_EQ(rep.GetObjectCount(), 4);
  try {
    rep.LabelByName("LinhaHorizontal7");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Objeto LinhaHorizontal7 não encontrado no layout");
  }
  // With the check off, a failed lookup returns null instead of raising. ShapeByName also gives
  // null for pValor, since an object of that name exists but is a label.
  rep.SetCheckObjectName(false);
  EXPECT_EQ(rep.LabelByName("LinhaHorizontal7"), nullptr);
  EXPECT_EQ(rep.ShapeByName("pValor"), nullptr);
  rep.SetCheckObjectName(true);
  TnpqLabel* l = rep.LabelByName("pValor");
  EXPECT_EQ(l->Tag(), 2);
  // Widths are in layout units too, 6 to a column here.
  EXPECT_EQ(l->Width(), 20 * 6);
  f.Run([](Scripted& r) {
    r.RepParam("pValor", "valor");
    r.RepPrintSection(2);
    // A caption set at run time wins over the stored value, which is kept and shows again once the
    // caption is removed.
    r.RepObjCaption("pValor", "fixo");
    r.RepPrintSection(2);
    r.RepObjCaption(r.Rep()->LabelByName("pValor"), "");  // back to the value
    r.RepPrintSection(2);
    r.Rep()->LabelByName("pValor")->SetVisible(false);
    r.RepPrintSection(2);
  });
  auto s = f.rec.Sections();
  EXPECT_EQ(s[1].Value("pValor"), "valor");
  EXPECT_EQ(s[2].Value("pValor"), "fixo");
  EXPECT_EQ(s[3].Value("pValor"), "valor");
  // A hidden label is left out of the recorded section altogether, not recorded as blank. Index 0
  // is the header, so the four prints are at 1 to 4.
  EXPECT_FALSE(s[4].Has("pValor"));
}

// The width of 60 units divided by 6 gives 10 characters. "uma linha que quebra" breaks after "uma
// linha" (9), as the next word would pass the limit, and "que quebra" fills a line exactly. The
// 18-letter word has no blank to break at, so it is cut after 10 letters, and its last 8 share a
// line with "x".
TEST(ReportObjects, WrapText) {
  Fixture f;
  TnpqLabel* l = f.rep.LabelByName("pTexto");  // 10 characters wide
  struct Case {
    std::vector<String> in, out;
  } cases[] = {
      {{"curto"}, {"curto"}},
      {{"exatamente"}, {"exatamente"}},
      {{"uma linha que quebra"}, {"uma linha", "que quebra"}},
      {{"palavralongademais x"}, {"palavralon", "gademais x"}},
      {{"ação é não"}, {"ação é não"}},  // counted in characters, not bytes
      {{"primeira\r\nsegunda linha"}, {"primeira", "segunda", "linha"}},
      {{"fim   ", ""}, {"fim", ""}},
  };
  for (const Case& c : cases) {
    TStringList lines;
    for (const String& s : c.in) lines.Add(s);
    f.rep.WrapText(&lines, l, true, true);
    EXPECT_EQ(lines.Lines(), c.out) << c.in[0];
  }
}

TEST(ReportMessages, MessagesProgressAndStop) {
  Fixture f;
  // The third call to CSLShowProgress is the first to answer true. The print is not aborted by it:
  // the script goes on and has to act on the answer itself.
  f.rep.Run().CancelAfter = 3;
  f.Run([](Scripted& r) {
    // A message sent before the captions are configured is kept like the later one, so two are
    // expected in the list and two at the sink.
    r.Rep()->MsgMensagem(1, "antes de configurar");
    r.Rep()->MsgConfigurar({"Mensagem"});
    EXPECT_FALSE(r.Rep()->CSLShowProgress(1, 5));
    EXPECT_FALSE(r.Rep()->CSLShowProgress(2, 5));
    EXPECT_TRUE(r.Rep()->CSLShowProgress(3, 5));
    r.Rep()->MsgMensagem(0, "A impressão foi cancelada pelo usuário.");
  });
  ASSERT_EQ(f.rep.Messages().size(), 2u);
  EXPECT_EQ(f.rep.Messages()[1].Kind, 0);
  EXPECT_EQ(f.rec.Of(RecordedEvent::Message).size(), 2u);
  EXPECT_EQ(f.rec.Of(RecordedEvent::Progress).size(), 3u);

  Fixture g;
  // The request is global and made before the print starts, so the print's start must not reset
  // it. It has to be cleared afterwards, or reports printed by later tests would be told to stop
  // as well.
  RequestReportStop();
  g.Run([](Scripted& r) { EXPECT_TRUE(r.Rep()->CSLShowProgress(1, 1)); });
  ClearReportStop();
}

// The terminal's progress line follows the print: the passes of a two-pass print, the report's step counter,
// the pages of the drawing pass against those the counting pass found; it ends when the print does.
TEST(ReportMessages, ProgressLineFollowsThePrint) {
  Fixture f;
  std::ostringstream out;
  auto now = std::chrono::steady_clock::time_point{};
  // The clock moves on 100 ms at each reading, so the elapsed times do not depend on the speed of
  // the machine.
  ProgressLine line(out, [&now] { return now += std::chrono::milliseconds(100); });
  f.rep.Run().Progress = &line;
  f.rep.OnBeforeReport.Set(nullptr, [&](TObject*) { f.rep.SetObjCaption("etiTotal", "@PageCount"); });
  f.Run([](Scripted& r) {
    for (int step = 1; step <= 2; ++step) {
      r.Rep()->CSLShowProgress(step, 2);
      for (int i = 0; i < 20; ++i) r.RepPrintSection(2);
    }
  });
  const String text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // Each state drawn, without its time.
  std::vector<String> states;
  // Each redraw starts with a carriage return. The text up to the next line control is taken, its
  // trailing padding trimmed, and the part after the last double blank, the time, cut off.
  for (size_t at = text.find('\r'); at != String::npos; at = text.find('\r', at + 1)) {
    const String drawn = TrimRight(text.substr(at + 1, text.find_first_of("\r\n", at + 1) - at - 1));
    states.push_back(drawn.substr(0, drawn.rfind("  ")));
  }
  EXPECT_NE(std::find(states.begin(), states.end(), "pass 1/2  establishment 2/2  3 pages"), states.end());
  EXPECT_EQ(states.back(), "pass 2/2  establishment 2/2  page 3 of 3");
}

// The instance clears the slots it installed when it dies; slots of others stay.
TEST(ReportEvents, DestructorClearsTheInstanceSlots) {
  TnrwReport rep;
  TObject other;
  {
    // The inner scope destroys the instance while the report lives on. A slot left assigned would
    // call into a dead object at the next print, so the destructor clears the slots whose owner it
    // is, whether they were filled with Bind or Set.
    Scripted s(&rep);
    rep.OnAfterSection.Bind(&s, &Scripted::DoAfterSection);
    rep.OnBeforePrint.Set(&s, [](TObject*) {});
    rep.OnAfterPage.Set(&other, [](TObject*) {});
    EXPECT_TRUE(rep.OnAfterSection.Assigned());
  }
  EXPECT_FALSE(rep.OnAfterSection.Assigned());
  EXPECT_EQ(rep.OnAfterSection.Object(), nullptr);
  EXPECT_FALSE(rep.OnBeforePrint.Assigned());
  EXPECT_TRUE(rep.OnAfterPage.Assigned());
  // The count covers the whole process, so it also fails if an instance from an earlier test is
  // still alive.
  EXPECT_EQ(TnrwBaseDll::LiveInstances(), 0);
}

// Header and 19 details make 21 lines: page 1 takes 2 + 18 and page 2 gets 2 + 1 = 3. The page
// number is right-aligned in columns 30 to 39, so a single digit has 39 blanks before it, while
// the detail line carries no padding after its text.
TEST(TextOutput, FixedWidthPagesWithFormFeeds) {
  std::ostringstream out;
  TextSink text(out);
  Fixture f;
  f.rep.SetSink(&text);
  f.Run([](Scripted& r) {
    r.RepParam("pValor", "Apuração");
    for (int i = 0; i < 19; ++i) r.RepPrintSection(2);
  });
  String s = out.str();
  ASSERT_NE(s.find('\f'), String::npos);
  String page1 = s.substr(0, s.find('\f'));
  TStringList lines;
  lines.SetText(page1);
  ASSERT_EQ(lines.Count(), 20);
  EXPECT_EQ(lines[0], String(39, ' ') + "1");
  EXPECT_EQ(lines[2], "Apuração");
  String page2 = s.substr(s.find('\f') + 1);
  lines.SetText(page2);
  EXPECT_EQ(lines[0], String(39, ' ') + "2");
  EXPECT_EQ(lines.Count(), 3);
}

// A text wider than its label loses characters on the grid: the text sink and the recorder say which, unless the
// layout cuts that label on purpose.
TEST(TextOutput, CutLabelsAreNoted) {
  // pValor holds 8 characters, so "1.234,56" fits and "12.345,67" keeps its first 8 although it is
  // right-aligned. The 14-character title loses its last letter in each case. pCodigo is marked as
  // clipped, so cutting "123456" to 4 is not noted. The memo has room for "um texto" and "de
  // tres", and "linhas" is lost; trailing blanks and blank lines do not count as lost text.
  const char* layout = R"({
    "name": "T",
    "page": {"portrait": {"lines": 20, "columns": 40}},
    "sections": [{"number": 1, "height": 1}, {"number": 2, "height": 1}, {"number": 3, "height": 2}],
    "labels": [
      {"name": "pValor", "section": 2, "col": 0, "width": 8, "align": "right"},
      {"name": "pCodigo", "section": 2, "col": 10, "width": 4, "clip": true},
      {"name": "etiTitulo", "section": 2, "col": 20, "width": 13, "caption": "Valor Contábil"}
    ],
    "memos": [{"name": "pTexto", "section": 3, "col": 0, "width": 10, "height": 2}]
  })";
  struct Case {
    String valor, codigo, texto;
    std::vector<std::pair<String, String>> cuts;  // label, what the page kept
  } cases[] = {
      {"1.234,56", "12", "curto", {{"etiTitulo", "Valor Contábi"}}},
      {"12.345,67", "12", "", {{"pValor", "12.345,6"}, {"etiTitulo", "Valor Contábi"}}},
      {"1.234,56  ", "123456", "", {{"etiTitulo", "Valor Contábi"}}},  // trailing blanks, a clipped code
      {"", "", "um texto de tres linhas", {{"etiTitulo", "Valor Contábi"}, {"pTexto", "um texto\r\nde tres"}}},
      {"", "", "um texto\r\n\r\n", {{"etiTitulo", "Valor Contábi"}}},  // blank lines past the memo
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    TextSink text(out);
    RecorderSink rec;
    TeeSink tee;
    // The tee passes one print to both sinks, so their cut lists can be compared for the same
    // pages.
    tee.Add(&text);
    tee.Add(&rec);
    TnrwReport rep;
    rep.SetLayout(ReportLayout::Parse(layout, "t.json"));
    rep.SetSink(&tee);
    Scripted s(&rep);
    s.Body = [&](Scripted& r) {
      r.RepParam("pValor", c.valor);
      r.RepParam("pCodigo", c.codigo);
      r.RepParam("pTexto", c.texto);
      r.RepPrintSection(2);
      r.RepPrintSection(3);
    };
    rep.PrintReport(s);
    for (const std::vector<CutLabel>* cuts : {&text.Cuts(), &rec.Cuts()}) {
      std::vector<std::pair<String, String>> got;
      for (const CutLabel& cut : *cuts) got.emplace_back(cut.Name, cut.Shown);
      EXPECT_EQ(got, c.cuts) << c.valor << c.texto;
    }
    // Calling front() on an empty vector is undefined, so the details are checked only when a cut
    // is expected. Caption is true when the cut text was the label's caption and false when it was
    // a value, as with pValor.
    if (!c.cuts.empty()) {
      const CutLabel& first = rec.Cuts().front();
      EXPECT_EQ(first.Page, 1);
      EXPECT_EQ(first.Section, 2);
      EXPECT_EQ(first.Owner, "T");
      EXPECT_EQ(first.Caption, first.Name == "etiTitulo");
    }
  }
}

// A bad layout must raise ELayoutError with a text that starts with the source name given to Parse
// and says what is wrong, so that whoever edits the layout can find the place.
TEST(Layouts, BadLayoutsGiveOneClearError) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"{", "malformed JSON"},
      {"[]", "must be a JSON object"},
      {R"({"sections": [{"number": 1}, {"number": 1}]})", "section 1 is declared twice"},
      {R"({"sections": [{"number": 1}], "labels": [{"name": "a", "section": 2}]})", "a: section 2 does not exist"},
      {R"({"params": [{"name": "p", "kind": "money"}]})", "unknown kind"},
      {R"({"params": [{"name": "p", "kind": "list"}]})", "a list needs \"choices\""},
      {R"({"sections": [{"number": 1, "height": "x"}]})", "\"height\" must be an integer"},
      {R"({"page": {"orientation": "sideways"}})", "\"orientation\""},
      {R"({"sections": [{"number": 1}], "labels": [{"name": "a", "section": 1, "align": "middle"}]})", "align"},
      {R"({"sections": [{"number": 1}], "labels": [{"name": "a", "section": 1, "clip": "yes"}]})",
       "a: \"clip\" must be true or false"},
  };
  for (const Case& c : cases) {
    try {
      ReportLayout::Parse(c.json, "x.json");
      // Unlike FAIL, this does not leave the test, so the remaining cases are still tried.
      ADD_FAILURE() << c.json;
    } catch (const ELayoutError& e) {
      EXPECT_NE(e.Message().find(c.error), String::npos) << e.Message();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(e.Message().rfind("x.json: ", 0), 0u) << e.Message();
    }
  }
  // A layout file that cannot be read gives the same exception type as a malformed one, so callers
  // need a single handler.
  EXPECT_THROW(ReportLayout::Load("/nonexistent/layout.json"), ELayoutError);
}

}  // namespace
