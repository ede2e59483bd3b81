/*
 * Finds equal rows of a grid by uploading them to a table on a MySQL server and letting the server
 * group them. Each group comes back as one string of row numbers joined by commas. The tests need
 * a working scratch database; besides the groups they check how texts are quoted, how the inserts
 * are split and how the table is named.
 */
#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "grid/control/grid_exception.h"
#include "grid/control/mysql_data.h"
#include "grid/control/tests/grid_fixture.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

// Each test gets its own connection. The grid holds only a raw pointer to it, which stays valid
// because the grids are local to the test bodies and go before the fixture does.
class GridDuplicatesTest : public ::testing::Test {
 protected:
  void SetUp() override { conn_ = test::ScratchConnection("dup"); }
  std::unique_ptr<Tconnection> conn_;
};

TEST_F(GridDuplicatesTest, EqualRowsAreGroupedOnTheServer) {
  auto g = MakeGrid({{"name"}, {"part"}, {"qty", dtInteger}, {"note"}}, 7);
  g->MyConnection = conn_.get();
  Fill(*g, {{"ab", "c", "1", "x"},
            {"a", "bc", "1", "y"},            // the same letters in other columns: not equal
            {"ab", "c", "1", "z"},            // differs only in the excluded column
            {"it's \\ ok", "q", "2", ""},
            {"ab", "c", "1", "x"},
            {"it's \\ ok", "q", "2", ""},
            {"ab", "c", "1", "skip me"}});
  // Row 7 equals row 1 apart from the note, but the handler keeps it out, so it appears in no
  // group.
  g->OnGetDuplcatingRows = [](TMarluxStringGrid&, int row, TMarluxGridRow*, bool& allow) { allow = row != 7; };
  std::vector<std::string> groups;
  // The list names columns to leave out of the comparison, counted from 0: 3 is "note". Row 2 has
  // no equal and is not reported.
  g->GetDuplicatedRows({3}, &groups);
  EXPECT_EQ(groups, (std::vector<std::string>{"1,3,5", "4,6"}));
  // Texts with a quote and a backslash reach the table unchanged.
  EXPECT_EQ(conn_->RunSelect("select name from `TempGrid_TestGrid` where `__RowNum` = 4").ToString(), "it's \\ ok");

  std::vector<std::string> with_note;
  // With "note" compared as well, the "z" in row 3 sets it apart, and the first group shrinks to
  // rows 1 and 5.
  g->GetDuplicatedRows({}, &with_note);
  EXPECT_EQ(with_note, (std::vector<std::string>{"1,5", "4,6"}));
}

TEST_F(GridDuplicatesTest, RowsGoInBatchesOfAThousand) {
  auto g = MakeGrid({{"k", dtInteger}}, 2500);
  g->MyConnection = conn_.get();
  // Odd rows hold 1 and even rows 0, so the tuple of row 1000 is (1000,0) and that of row 1001 is
  // (1001,1).
  for (int r = 1; r <= 2500; ++r) g->SetCells(0, r, std::to_string(r % 2));
  TMarluxGridMySQLData& data = g->MySQLData();
  data.SelectUploadCols({});
  std::vector<std::string> batches = data.InsertBatches();
  // 2500 rows make two batches of 1000 and one of 500.
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_NE(batches[0].find("(1000,0)"), std::string::npos);
  EXPECT_EQ(batches[0].find("(1001,"), std::string::npos);
  EXPECT_NE(batches[1].find("values (1001,1)"), std::string::npos);
  EXPECT_NE(batches[2].find("values (2001,1)"), std::string::npos);

  // Counts the INSERT statements of this session, so it must run on the connection the grid uses.
  // The difference of 3 shows one statement per batch, not one per row.
  auto inserts = [&] {
    return conn_->RunSelect(
                    "select variable_value from information_schema.session_status where variable_name = 'Com_insert'")
        .ToInt64();
  };
  int64_t before = inserts();
  std::vector<std::string> groups;
  g->GetDuplicatedRows({}, &groups);
  EXPECT_EQ(inserts() - before, 3);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].substr(0, 6), "1,3,5,");
  EXPECT_EQ(conn_->RunSelect("select count(*) from `TempGrid_TestGrid`").ToInt64(), 2500);
}

TEST_F(GridDuplicatesTest, ItNeedsAConnectionAndAResultList) {
  auto g = MakeGrid({{"a"}}, 1);
  std::vector<std::string> groups;
  try {
    g->GetDuplicatedRows({}, &groups);
    FAIL();
  } catch (const EStringGrid& e) {
    EXPECT_STREQ(e.what(), "MySQL Connection is requird");
  }
  // With the connection in place the missing result list is the remaining reason to fail.
  g->MyConnection = conn_.get();
  try {
    g->GetDuplicatedRows({}, nullptr);
    FAIL();
  } catch (const EStringGrid& e) {
    EXPECT_STREQ(e.what(), "Result \"stringlist\" is null");
  }
  TGridForm form{"frmSales", 3};
  g->ParentForm = &form;
  // Rebuilds the name after the form is set. The form's name and number go in front of the grid's
  // name, so grids with the same name on different forms get different tables.
  g->InitTempTableName();
  EXPECT_EQ(g->MySQLData().TempTable(), "TempGrid_frmSales_3_TestGrid");
}

}  // namespace
}  // namespace quenda
