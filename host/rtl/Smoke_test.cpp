// Every runtime unit links and answers the basic cases.
#include <gtest/gtest.h>

#include "host/rtl/Classes.h"
#include "host/rtl/DateUtils.h"

// Makes one or two basic calls into number formatting, dates, strings, lists, variants and
// components, so that a unit that fails to link or answer shows up quickly.
TEST(RtlSmoke, BasicsLink) {
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
  EXPECT_EQ(DateToStr(0), "30/12/1899");
  EXPECT_EQ(Length("Í"), 1);
  TStringList l;
  l.Add("a");
  EXPECT_EQ(l.Text(), "a\r\n");
  EXPECT_EQ(VarToStr(Null), "");
  EXPECT_EQ(Format("%s-%d", {"x", 3}), "x-3");
  TComponent owner;
  auto* c = new TComponent(&owner);
  c->SetName("Abc");
  EXPECT_EQ(owner.FindComponent("aBC"), c);
}
