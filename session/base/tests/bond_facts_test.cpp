/*
 * Checks that CountBondConformities, called on a session after OpenCompanyConnection, counts the
 * acc_conformity rows by con_bondid: 2 for bond 7, whose neighbour 8 is left out, and 0 for an id
 * without rows.
 */
#include "session/base/bond_facts.h"

#include <gtest/gtest.h>

#include "session/base/session.h"
#include "session/base/tests/session_fixture.h"

namespace quenda::test {
namespace {

class BondFactsTest : public SessionDbTest {};

TEST_F(BondFactsTest, ConformitiesAreCountedPerVoucher) {
  RawSql(CompanyDb()).Exec("delete from acc_conformity;"
                           "insert into acc_conformity (con_bondid, con_accid) values (7,1),(7,2),(8,1)");
  auto session = NewSuiteSession();
  session->OpenCompanyConnection();
  EXPECT_EQ(CountBondConformities(*session, 7), 2);
  EXPECT_EQ(CountBondConformities(*session, 9), 0);
}

}  // namespace
}  // namespace quenda::test
