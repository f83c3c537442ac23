// The GO statement.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

class IcmsStatementGO : public statementtest::StatementTest {
 protected:
  IcmsStatementGO() : StatementTest("IcmsStatementGO") {}
};

TEST_P(IcmsStatementGO, Prints) { auto r = Print(); }

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementGO, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
