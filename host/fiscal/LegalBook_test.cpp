// The legal-book kit on its own: amount formats per policy, activity dates, the panel rules of the terms
// parameters, the recording rule and the term dates.
#include "host/fiscal/LegalBook.h"

#include <gtest/gtest.h>

#include "host/data/ClientDataSet.h"
#include "host/report/BaseDll.h"

namespace {

// It adds nothing to the base class beyond its constructors, so the kit runs here on a plain book
// with no rules of its own.
class Book : public TnrwBaseDll {
 public:
  using TnrwBaseDll::TnrwBaseDll;
};

TEST(LegalBook, AmountFormatsFollowThePolicy) {
  TnrwReport rep;
  Book book(&rep);
  LegalBookPolicy exits;
  exits.AmountMask = "###,##0.00";
  exits.LargeAmountLimit = 999999;
  // Two policies run side by side: the default one, and one whose grouping ends above 999999.
  LegalBook entries(book, LegalBookPolicy{}), saidas(book, exits);
  // A zero prints as "0,00" or as blank depending on zeroText. The limit itself still takes the
  // grouped mask: with 999999 as limit, 999999 gives "999.999,00" while 999999.99 gives
  // "999999,99".
  struct Case {
    double v;
    bool zeroText;
    const char* entries;
    const char* exits;
  } cases[] = {
      {0, true, "0,00", "0,00"},
      {0, false, "", ""},
      {1234.5, false, "1.234,50", "1.234,50"},
      {-1234.5, false, "-1.234,50", "-1.234,50"},
      {999999, true, "999.999,00", "999.999,00"},
      {999999.99, true, "999.999,99", "999999,99"},
      {1000000, true, "1.000.000,00", "1000000,00"},
      {99999999, true, "99.999.999,00", "99999999,00"},
      {100000000, true, "100000000,00", "100000000,00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entries.FormatarValor(c.v, c.zeroText), c.entries) << c.v;
    EXPECT_EQ(saidas.FormatarValor(c.v, c.zeroText), c.exits) << c.v;
  }
}

TEST(LegalBook, EmptyEndOfActivityIsStillActiveAndTermDatesAreClipped) {
  TnClientDataSetMem main;
  main.FieldDefs().Add("DataInicioAtiv", ftDate);
  main.FieldDefs().Add("DataEncerAtiv", ftDate);
  main.CreateDataSet();
  main.Append();
  main.FieldByName("DataInicioAtiv")->SetAsDateTime(EncodeDate(2026, 1, 10));
  main.Post();
  // The end date was never filled in, and a null must read as a date far ahead, so that taking the
  // earlier of two dates never cuts the period short.
  EXPECT_GT(LegalBook::FimAtividade(main.FieldByName("DataEncerAtiv")), EncodeDate(9000, 1, 1));

  TnrwReport rep;
  Book book(&rep);
  LegalBook kit(book, LegalBookPolicy{});
  // The activity starts on 10/01, after the requested 01/01, so the later date wins; with no end
  // of activity the requested 31/03 stands.
  kit.CalcularPeriodoTermo(&main, EncodeDate(2026, 1, 1), EncodeDate(2026, 3, 31));
  EXPECT_EQ(DateToStr(kit.FPeriodoTermoIni), "10/01/2026");
  EXPECT_EQ(DateToStr(kit.FPeriodoTermoFim), "31/03/2026");

  main.Edit();
  main.FieldByName("DataEncerAtiv")->SetAsDateTime(EncodeDate(2026, 2, 15));
  main.Post();
  // The same kit is asked again: the closing date 15/02 falls before 31/03 and must replace the
  // earlier result.
  kit.CalcularPeriodoTermo(&main, EncodeDate(2026, 1, 1), EncodeDate(2026, 3, 31));
  EXPECT_EQ(DateToStr(kit.FPeriodoTermoFim), "15/02/2026");
}

TEST(LegalBook, PanelEnablesTheSignaturesWithTheTerms) {
  TnpqPowerParam p;
  for (const char* n : {"pImprimirTermos", "pAssinCont", "pCodigoCont", "pAssinSocio", "pDataEncExercSocial"})
    p.Declare(n, ParamKind::Text);
  // The value is stored before the rule runs, because the rule reads the texts from the panel and
  // takes just the name from the changed item.
  auto change = [&](const char* name, const char* value) {
    p.Param(name)->SetValue(value);
    LegalBook::DoParamChange(&p, p.Param(name), true);
  };
  auto on = [&](const char* name) { return p.Param(name)->Enabled(); };
  change("pImprimirTermos", "1");
  EXPECT_TRUE(on("pAssinCont") && on("pAssinSocio") && on("pDataEncExercSocial"));
  // The accountant's signature has no value yet, so his code stays off although the terms are on.
  EXPECT_FALSE(on("pCodigoCont"));
  // Capitals reach the same parameter and the same rule.
  change("PASSINCONT", "1");
  EXPECT_TRUE(on("pCodigoCont"));
  change("pImprimirTermos", " 1");  // only "1" counts on the panel
  EXPECT_FALSE(on("pAssinCont") || on("pAssinSocio") || on("pDataEncExercSocial") || on("pCodigoCont"));
  change("pAssinCont", "1");  // still toggles the accountant code
  EXPECT_TRUE(on("pCodigoCont"));
}

TEST(LegalBook, BookTypeAndOrientationReadFromTheParameters) {
  TnrwReport rep;
  Book book(&rep);
  LegalBookPolicy exits;
  exits.BookType = 2;
  LegalBook kit(book, exits);
  EXPECT_EQ(kit.TipoLivro(), 2);
  EXPECT_TRUE(kit.EhLivroProprio());
  // Without this parameter the type came from the policy (2); once it is set to "8" the book no
  // longer counts as its own.
  book.RepParam("pTipoLivro", "8");
  EXPECT_FALSE(kit.EhLivroProprio());
  // Unlike on the panel, blanks around the "1" are accepted here, and text that is no number means
  // not landscape.
  for (auto [text, landscape] : {std::pair{"1", true}, {" 1 ", true}, {"", false}, {"0", false}, {"x", false}}) {
    book.RepParam("pOrientacao", text);
    EXPECT_EQ(kit.EhPaisagem(), landscape) << text;
  }
}

}  // namespace
