// Lists and ranges of codes turned into SQL conditions: only validated integers reach the text.
#include "host/report/MainData.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeRanges, Conditions) {
  struct Case {
    const char* text;
    const char* condition;
  } cases[] = {
      {"", "1=1"},
      {"  ", "1=1"},
      {"3", "(C in (3))"},
      {"1,3", "(C in (1, 3))"},
      {"1;3", "(C in (1, 3))"},
      {"5-9", "(C between 5 and 9)"},
      {"1, 3, 5-9", "(C in (1, 3) or C between 5 and 9)"},
      {"5-9,12-12", "(C between 5 and 9 or C between 12 and 12)"},
      {"1,", "(C in (1))"},  // an empty item is a stray separator
  };
  for (const Case& c : cases) EXPECT_EQ(RangeCondition("C", c.text, "pCodigoEstab"), c.condition) << c.text;
}

TEST(CodeRanges, MalformedListsNameTheParameter) {
  for (const char* text : {"a", "1-", "1--3", "1 OR 1=1", "1);DROP TABLE ESTAB", "1.5"}) {
    try {
      RangeCondition("C", text, "pCodigoEstab");
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Parâmetro pCodigoEstab: lista inválida \"") + text + "\"");
    }
  }
}

}  // namespace
