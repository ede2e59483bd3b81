// Step 1005 gives every stored bill, voucher and paper note a version that any write of any of
// its rows moves, by whatever statement, and that the writes a save never takes from its copy
// leave alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "maintenance/upgrade/tests/earlier_steps.h"
#include "stock/writers/document_versions.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

TEST(CompanyStep1005, AnyWriteOfADocumentsRowsMovesItsVersionAndOnlyThat) {
  const std::string old = DatabaseBeforeStep(1005, "s1005_old");
  RawSql sql(old);
  sql.Exec("insert into bill (Bill_ID,Bill_Bonds_ID,bill_uuid) values (5,50,'u5'),(6,60,'u6')");
  sql.Exec("insert into pos_bill (Bill_ID,Bill_Bonds_ID,bill_uuid) values (5,150,'p5'),(6,160,'p6')");
  sql.Exec("insert into bill_detail (Bill_ID,Amount) values (5,1),(6,1)");
  sql.Exec("insert into acc_bonds (Bn_Id,bn_uuid) values (70,'b70'),(71,'b71')");
  RunStepAccepted(1005, old);
  const auto version = [&sql](int doc, int id) {
    return sql.Scalar("select dv_ver from doc_versions where dv_doc=" + std::to_string(doc) +
                      " and dv_id=" + std::to_string(id));
  };
  // What a save of a bill compares: its version and its voucher's.
  const auto stamp = [&sql](bool pos, int id) { return sql.Scalar(BillStampSql(pos, id, false).at(0)); };
  ASSERT_NE(version(1, 5), "");
  ASSERT_NE(version(2, 5), "");
  struct Case {
    const char* what;
    const char* sql;
    bool moves;  // the stamp of sale 5 (and of no other bill)
    bool pos = false;  // and of point-of-sale bill 5: a paper note names a bill's id, not its kind
  };
  const Case cases[] = {
      {"a header column", "update bill set Notes='x' where Bill_ID=5", true},
      {"the print counter", "update bill set bill_printcount=bill_printcount+1 where Bill_ID=5", false},
      {"the number", "update bill set bill_tid=7 where Bill_ID=5", false},
      {"a header written as it is", "update bill set Notes=Notes where Bill_ID=5", false},
      {"a line's amount", "update bill_detail set Amount=2 where Bill_ID=5", true},
      {"a line's costs", "update bill_detail set costbuyprice=3,continuousinv_price=4 where Bill_ID=5", false},
      {"a line added", "insert into bill_detail (Bill_ID,Amount) values (5,1)", true},
      {"a line moved to another bill", "update bill_detail set Bill_ID=6 where Bill_ID=5 limit 1", true},
      {"a line deleted", "delete from bill_detail where Bill_ID=5 limit 1", true},
      {"a payment", "insert into bill_paymentsdet (bp_bill_id) values (5)", true},
      {"a paper note paid with it", "insert into paper_note (pn_orgin,pn_orginid) values (2,5)", true, true},
      {"a paper note of a voucher", "insert into paper_note (pn_orgin,pn_orginid) values (1,5)", false},
      {"its points", "insert into client_points (cp_origin,cp_origin_id) values (0,5)", true},
      {"its voucher", "insert into acc_bonds (Bn_Id) values (50)", true},
      {"its voucher's journal line", "insert into acc_moneymoves (MM_Bn_Id) values (50)", true},
      {"another voucher's line", "insert into acc_moneymoves (MM_Bn_Id) values (51)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = stamp(false, 5), other = stamp(false, 6), pos = stamp(true, 5);
    sql.Exec(c.sql);
    EXPECT_EQ(stamp(false, 5) != before, c.moves);
    EXPECT_EQ(stamp(true, 5) != pos, c.pos);
    if (std::string(c.what) != "a line moved to another bill") EXPECT_EQ(stamp(false, 6), other);
  }
  sql.Exec("delete from bill where Bill_ID=5");
  EXPECT_EQ(version(1, 5), "");
  EXPECT_EQ(stamp(false, 5), "");

  // A voucher: its own row, its journal lines and its paper notes; a note of its own.
  ASSERT_NE(version(3, 70), "");
  const auto moves = [&](const std::string& statement, int doc, int id) {
    const std::string before = version(doc, id), other = version(3, 71);
    sql.Exec(statement);
    EXPECT_EQ(version(3, 71), other) << statement;
    return version(doc, id) != before;
  };
  EXPECT_TRUE(moves("update acc_bonds set Bn_Note='x' where Bn_Id=70", 3, 70));
  EXPECT_TRUE(moves("insert into acc_moneymoves (MM_Bn_Id) values (70)", 3, 70));
  EXPECT_TRUE(moves("insert into paper_note (pn_id,pn_orgin,pn_orginid,pn_uuid) values (90,4,70,'n90')", 3, 70));
  ASSERT_NE(version(4, 90), "");
  EXPECT_TRUE(moves("update paper_note set pn_orginid=pn_orginid where pn_id=90", 4, 90) == false);
  // Run again, each trigger is made once.
  RunStepAccepted(1005, old);
  EXPECT_EQ(sql.Scalar("select count(*) from information_schema.triggers where trigger_schema=database() and "
                       "trigger_name like 'quenda\\_ver%'"),
            "78");
}

}  // namespace
}  // namespace quenda::test
