// The services books' whole-number parameters: empty is the default, a number is read, anything else is refused
// naming the parameter.
#include "reports/books/common/ServicesBook.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicesBook, WholeNumberParametersAreReadOrRefusedByName) {
  struct Case {
    const char* valor;
    int padrao;
    int esperado;
  } cases[] = {{"", 0, 0}, {"  ", 7, 7}, {"1", 0, 1}, {" 2 ", 0, 2}, {"-1", 0, -1}, {"0", 9, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(books::ParametroInteiro(c.valor, "pAssinCont", c.padrao), c.esperado) << c.valor;
  for (const char* ruim : {"x", "1,5", "sim", "1 2"}) {
    try {
      books::ParametroInteiro(ruim, "pListarRetidos");
      ADD_FAILURE() << ruim << " was read";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("pListarRetidos"), String::npos) << e.Message();
    }
  }
}

}  // namespace
