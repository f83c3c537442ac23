// Sub-reports printed inline from a book's after-page event, through the plug-in loader, in one and in
// two passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "host/data/Nutilform.h"
#include "host/report/BaseDll.h"
#include "host/report/DMReport.h"
#include "host/report/Ndialogs.h"
#include "host/report/Progress.h"

namespace {

// Page 1 needs only four of the 20 lines, two for the header and one for each printed line, so the
// book's page closes only when the body ends it. etiTotal starts empty, and BookRun fills it for
// two-pass runs.
const char* kBook = R"({
  "name": "Book",
  "page": {"portrait": {"lines": 20, "columns": 40}},
  "sections": [{"number": 1, "height": 2}, {"number": 2, "height": 1}],
  "labels": [{"name": "etiPagina", "section": 1, "col": 30, "width": 10, "caption": "@PageNo"},
             {"name": "etiTotal", "section": 1, "col": 0, "width": 10, "caption": ""}]
})";

class Book : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  // Must be assigned before PrintReport reaches ImprimirInterno, since calling an empty
  // std::function throws std::bad_function_call.
  std::function<void(Book&)> Body;
  void ImprimirInterno() override { Body(*this); }
};

struct BookRun {
  TnrwReport rep;
  RecorderSink rec;
  int afterPage = 0, beforeSection = 0;
  std::vector<String> modes;  // IsDrawNormal of the book at each pass
  explicit BookRun(bool twoPasses) {
    setenv("FISREP_PLUGIN_PATH", FISREP_TEST_PLUGIN_PATH, 1);
    rep.SetLayout(ReportLayout::Parse(kBook, "book.json"));
    rep.SetSink(&rec);
    // This caption is the only difference between the two kinds of run: a label showing the page
    // count makes the report go through its pages twice.
    if (twoPasses) rep.SetObjCaption("etiTotal", "@PageCount");
  }
  // The book prints two lines, then ends its last page; the closing term prints from that page end and
  // forces another end, which finds no open page.
  void Run() {
    Book book(&rep);
    bool last = false;
    rep.OnBeforeSection.Set(&book, [&](TObject*, int) { ++beforeSection; });
    // A term is printed only from the page end that the body has marked as the last one. Other
    // page ends are just counted.
    rep.OnAfterPage.Set(&book, [&](TObject*) {
      ++afterPage;
      if (!last) return;
      TnDMReport terms("TermsProbe");
      terms.GetParams()->SetValues("pTermo", "2");
      book.RepInterno(&terms);
      EXPECT_TRUE(rep.CSLIsPageEnd());
      // The term has already closed its own page, so this call neither opens a page nor fires the
      // event again, which would otherwise recurse into this handler.
      book.RepEndOfPage(true);
    });
    book.Body = [&](Book& b) {
      // The body runs once per pass, so the flag left true by the counting pass has to be cleared
      // before the drawing pass prints.
      last = false;
      b.RepPrintSection(2);
      b.RepPrintSection(2);
      last = true;
      b.RepEndOfPage(true);
      EXPECT_TRUE(rep.CSLIsPageEnd());
    };
    rep.PrintReport(book);
  }
};

TEST(SubReports, ClosingTermFromAfterPageWithoutLooping) {
  BookRun r(false);
  r.Run();
  // P1 to E1 is the book's page with its header and two lines. P2 to E2 is the term's page, with a
  // header and one section of its own.
  EXPECT_EQ(r.rec.Trace(), "P1 S1 S2 S2 E1 P2 S1 S2 E2");
  auto s = r.rec.Sections();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].Owner, "Book");
  EXPECT_EQ(s[3].Owner, "TermsProbe");
  EXPECT_EQ(s[3].Value("etiPagina"), "2");  // the same page counter
  EXPECT_EQ(s[4].Value("pTexto"), "TERMO DE ENCERRAMENTO");
  // The term's pages fired only its own handlers.
  EXPECT_EQ(r.afterPage, 1);
  // Counts S1, S2 and S2 of the book's page. The term's two sections are left out because the
  // handler belongs to the book.
  EXPECT_EQ(r.beforeSection, 3);
  ASSERT_EQ(r.rep.Messages().size(), 1u);
  EXPECT_EQ(r.rep.Messages()[0].Text, "fim da página do termo");
  // The term's instance went with the local in the handler, and the book's when Run returned.
  EXPECT_EQ(TnrwBaseDll::LiveInstances(), 0);
}

TEST(SubReports, CountedInTheFirstPassOfATwoPassBook) {
  BookRun r(true);
  r.Run();
  // The counting pass must lay out the same pages as the drawing pass, terms included, or the page
  // count would be wrong.
  EXPECT_EQ(r.rec.Trace(1), r.rec.Trace(2));
  auto valuesOf = [&](int pass, const String& owner, int section, const String& name) {
    std::vector<String> v;
    for (const RecordedEvent& s : r.rec.Sections(pass))
      if (s.Owner == owner && s.Number == section) v.push_back(s.Value(name));
    return v;
  };
  EXPECT_EQ(valuesOf(1, "TermsProbe", 2, "pModo"), std::vector<String>{"contagem"});
  EXPECT_EQ(valuesOf(2, "TermsProbe", 2, "pModo"), std::vector<String>{"desenho"});
  // One value, because the header on page 2 belongs to TermsProbe and the owner filter drops it.
  // The total of 2 is the book's page plus the term's.
  EXPECT_EQ(valuesOf(2, "Book", 1, "etiTotal"), std::vector<String>{"2"});
}

TEST(SubReports, AMissingPluginIsAClearError) {
  setenv("FISREP_PLUGIN_PATH", FISREP_TEST_PLUGIN_PATH, 1);
  try {
    TnDMReport terms("OpeningClosingTermsMissing");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Plug-in OpeningClosingTermsMissing não encontrado");
  }
}

TEST(SubReports, CreatedByModuleName) {
  setenv("FISREP_PLUGIN_PATH", FISREP_TEST_PLUGIN_PATH, 1);
  // A bound name whose plug-in is not there is a clear error.
  RegisterSubReport("MissingProbeSubReport", "NoSuchPlugin", "NoSuchPlugin.json");
  try {
    // Registering the name did not fail; the lookup of the plug-in happens here, at creation. The
    // delete only matters if creation succeeds.
    delete Nutilform::CriarDMNovo("MissingProbeSubReport", nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Plug-in NoSuchPlugin não encontrado");
  }
  RegisterSubReport("TermsProbeSubReport", "TermsProbe", "TermsProbe.json");
  // The name is registered in mixed case and asked for in lower case, so the lookup must ignore
  // case.
  std::unique_ptr<TComponent> m(Nutilform::CriarDMNovo("termsprobesubreport", nullptr));
  auto* sub = As<TnDMReport>(m.get());
  sub->GetParams()->SetValues("pTermo", "1");
  TnrwReport outer;
  RecorderSink rec;
  outer.SetSink(&rec);
  sub->PrintInline(outer);
  ASSERT_EQ(rec.Sections().size(), 2u);
  EXPECT_EQ(rec.Sections()[1].Value("pTexto"), "TERMO DE ABERTURA");
}

TEST(ReportServices, LayoutVariablesAndProgressTexts) {
  TnLayoutVariables& vars = TnLayoutVariables::Global();
  vars.Register("gemVTesteDobro",
                [](TObject*, const std::vector<Variant>& a) { return IntToStr(2 * a.at(0).AsInteger()); });
  TnrwReport rep;
  int i = rep.LayoutVariables()->IndexOf("GEMVTESTEDOBRO");
  ASSERT_GE(i, 0);
  EXPECT_EQ(rep.LayoutVariables()->Evaluate(i, nullptr, {21}), "42");
  EXPECT_EQ(rep.LayoutVariables()->IndexOf("gemVNada"), -1);
  EXPECT_THROW(rep.LayoutVariables()->Evaluate(-1, nullptr, {}), Exception);

  RecorderSink rec;
  rep.SetSink(&rec);
  Book book(&rep);
  book.GetDMPower()->SetProgressoVisivel(2);
  book.GetDMPower()->GetProgresso()->SetEhCircular(true);
  book.GetDMPower()->GetProgresso()->IncProgressoTotal("Carregando empresas", 1);
  auto progress = rec.Of(RecordedEvent::Progress);
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].Text, "Carregando empresas");
}

TEST(Dialogs, ThreeModes) {
  DialogService& d = DialogService::Instance();
  RecorderSink rec;
  d.Reset();
  d.SetObserver(&rec);
  EXPECT_EQ(Ndialogs::nMessageDlg("Confirma?", Ndialogs::mtConfirmation, {"Sim", "Não"}), 0);
  ASSERT_EQ(d.Asked().size(), 1u);
  EXPECT_TRUE(d.Asked()[0].Automatic);

  d.SetMode(DialogMode::Scripted);
  // Answers are used in order: "nao" matches "Não" without its accent, giving index 1; "2" counts
  // buttons from one, also giving 1; "sim" gives 0.
  d.QueueAnswers({"nao", "2", "sim"});
  EXPECT_EQ(Ndialogs::nMessageDlg("Confirma?", 3, {"Sim", "Não"}), 1);
  EXPECT_EQ(Ndialogs::nMessageDlg("Confirma?", 3, {"Sim", "Não"}), 1);
  EXPECT_EQ(Ndialogs::nMessageDlg("Confirma?", 3, {"Sim", "Não"}), 0);
  try {
    Ndialogs::nMessageDlg("Mais uma?", 3, {"Sim", "Não"});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "diálogo inesperado: Mais uma?");
  }
  // One automatic and three scripted dialogs; the unexpected one threw without being recorded.
  // Entry 1 holds the button's caption, not the typed "nao".
  EXPECT_EQ(rec.Of(RecordedEvent::Dialog).size(), 4u);
  EXPECT_EQ(rec.Of(RecordedEvent::Dialog)[1].Answer, "Não");
  d.Reset();
}

}  // namespace
