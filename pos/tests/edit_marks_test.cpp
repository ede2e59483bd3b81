#include <gtest/gtest.h>

#include "pos/tests/pos_fixture.h"
#include "admin/users/editing_list.h"
#include "testsupport/services.h"

namespace quenda::test {
namespace {

// Two terminals (sessions) on one table: the edit marks of the bill and the table keep the
// second out while the first edits, and go when the first controller does.
class EditMarksTest : public PosDbTest {
 protected:
  static void SetUpTestSuite() {
    PosDbTest::SetUpTestSuite();
    RegisterEditingListSessionPart();
    const auto& db = RequireDb();
    TEditingList::SetServiceAccount({db.user, db.password});
  }
  void SetUp() override {
    PosDbTest::SetUp();
    second = NewSuiteSession();
    ASSERT_TRUE(second->OpenCompanyConnection());
    second->user().UserID = 1;
    second->Options().ResOptions.NormalBill = type;
  }
  void TearDown() override {
    second.reset();
    PosDbTest::TearDown();
  }
  std::unique_ptr<Tu_session> second;
};

TEST_F(EditMarksTest, ASecondTerminalWaitsUntilTheFirstControllerIsGone) {
  const int table = MakeTable("K1");
  auto first = SavedTableBill(table, {{1, 1, 10}});
  ASSERT_TRUE(first->TableEditMode());
  ASSERT_NE(session->EditingList(), nullptr);
  TBC_Pos other(*second, type);
  ASSERT_TRUE(other.TableLoadBill(table, 0, 0));
  EXPECT_EQ(ErrCodeOf([&] { other.SetTableEditMode(true); }), 1403);
  EXPECT_FALSE(other.TableEditMode());
  first.reset();  // never left edit mode
  other.SetTableEditMode(true);
  EXPECT_TRUE(other.TableEditMode());
  other.SetTableEditMode(false);
}

}  // namespace
}  // namespace quenda::test
