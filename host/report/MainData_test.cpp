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
      {"3", "(C IN (3))"},
      {"1,3", "(C IN (1,3))"},
      {"1;3", "(C IN (1,3))"},
      {"5-9", "(C BETWEEN 5 AND 9)"},
      {"1, 3, 5-9", "(C IN (1,3) OR C BETWEEN 5 AND 9)"},
      {"5-9,12-12", "(C IN (12) OR C BETWEEN 5 AND 9)"},
  };
  for (const Case& c : cases) EXPECT_EQ(RangeCondition("C", c.text, "pCodigoEstab"), c.condition) << c.text;
}

TEST(CodeRanges, MalformedListsNameTheParameter) {
  for (const char* text : {"1,", ",1", "a", "1-", "9-5", "1--3", "1 OR 1=1", "1);DROP TABLE ESTAB", "1.5"}) {
    try {
      RangeCondition("C", text, "pCodigoEstab");
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Parâmetro pCodigoEstab: lista inválida \"") + text + "\"");
    }
  }
}

}  // namespace
