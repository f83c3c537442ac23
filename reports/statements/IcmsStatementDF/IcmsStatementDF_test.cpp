// The DF statement.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

class IcmsStatementDF : public statementtest::StatementTest {
 protected:
  IcmsStatementDF() : StatementTest("IcmsStatementDF") {}
};

TEST_P(IcmsStatementDF, Prints) { auto r = Print(); }

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementDF, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
