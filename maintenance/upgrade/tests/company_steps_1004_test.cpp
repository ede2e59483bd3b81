// Step 1004 lets a document's save find its paper notes and its extra accounts by an index.
#include <gtest/gtest.h>

#include <string>

#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

TEST(CompanyStep1004, TheRowsASaveReadsByTheDocumentsIdAreIndexed) {
  const std::string old = DatabaseBeforeStep(1004, "s1004_old");
  RawSql sql(old);
  const auto indexed = [&sql] {
    return sql.Scalar("select group_concat(concat(table_name,':',column_name) order by table_name,seq_in_index) "
                      "from information_schema.statistics where table_schema=database() and index_name<>'PRIMARY' "
                      "and ((table_name='paper_note' and column_name in ('pn_orgin','pn_orginid')) or "
                      "(table_name in ('bill_addmmdetails','pos_bill_addmmdetails') and column_name='bamm_bill_id'))");
  };
  ASSERT_EQ(indexed(), "");
  RunStepAccepted(1004, old);
  const std::string expected =
      "bill_addmmdetails:bamm_bill_id,paper_note:pn_orgin,paper_note:pn_orginid,pos_bill_addmmdetails:bamm_bill_id";
  EXPECT_EQ(indexed(), expected);
  RunStepAccepted(1004, old);
  EXPECT_EQ(indexed(), expected);
}

}  // namespace
}  // namespace quenda::test
