// The engine opens the book-numbering run context around each top-level pass.
#include <gtest/gtest.h>

#include <functional>

#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/report/BaseDll.h"

namespace {

using Ndmcontrolelivro_u::CriarControleLivro;
using Ndmcontrolelivro_u::TnControleLivroRun;

const char* kLayout = R"({
  "name": "T",
  "page": {"portrait": {"lines": 20, "columns": 40}},
  "sections": [{"number": 1, "height": 1}],
  "labels": [{"name": "etiTotal", "section": 1, "col": 0, "width": 10, "caption": ""}]
})";

class Book : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
  std::function<void()> Body;
  void ImprimirInterno() override { Body(); }
};

// Tells when its owner frees it.
class Sentinel : public TComponent {
 public:
  Sentinel(TComponent* owner, int& freed) : TComponent(owner), FFreed(freed) {}
  ~Sentinel() override { ++FFreed; }

 private:
  int& FFreed;
};

TEST(ControleLivroPassHook, EachTopLevelPassIsOneRun) {
  for (bool twoPasses : {false, true}) {
    TnrwReport rep;
    RecorderSink rec;
    rep.SetLayout(ReportLayout::Parse(kLayout, "t.json"));
    rep.SetSink(&rec);
    if (twoPasses) rep.OnBeforeReport.Set(nullptr, [&](TObject*) { rep.SetObjCaption("etiTotal", "@PageCount"); });
    Book book(&rep);
    int passes = 0, leftFreed = 0, ownFreed = 0;
    std::vector<int> depths;
    book.Body = [&] {
      ++passes;
      depths.push_back(TnControleLivroRun::Depth());
      // As a book freeing its own service within the pass, and an inline register leaving its one to the run.
      TnDMControleLivro* own = CriarControleLivro();
      new Sentinel(own, ownFreed);
      new Sentinel(CriarControleLivro(), leftFreed);
      delete own;
      EXPECT_EQ(leftFreed, passes - 1);
      book.RepPrintSection(1);
    };
    rep.PrintReport(book);
    EXPECT_EQ(passes, twoPasses ? 2 : 1);
    EXPECT_EQ(depths, std::vector<int>(passes, 1));
    EXPECT_EQ(ownFreed, passes);
    EXPECT_EQ(leftFreed, passes);
    EXPECT_EQ(TnControleLivroRun::Depth(), 0);
  }
}

}  // namespace
