// Representatives' commission rows and cost centre, and the paper-note operations list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Representative 3 has 2.5% on item 10 and 4% on class 7; representative 4 only 1% on class 7.
constexpr char kDelegatesFixture[] = R"(
insert into delegate (Del_ID,del_ccid) values (3,12),(4,0);
insert into delegateper (MatId,delId,perVal,MatType) values (10,3,2.5,1),(7,3,4,2),(7,4,1,2),(10,4,9,2);
delete from paper_operationType;
insert into paper_operationType (Pnop_id,Pnop_name,Pnop_ename,Pnop_uuid) values (2,'تحصيل','Collect',uuid()),(1,'إيداع','Deposit',uuid());
)";

class Delegates : public test::CompanyRowsTest<kDelegatesFixture> {};

TEST_F(Delegates, ItemRowComesBeforeTheClassRow) {
  TBc_AccFunctions acc(conn_.get(), filters_);
  struct Case {
    int mat, del, cls;
    bool found;
    double per;
  } cases[] = {
      {10, 3, 7, true, 2.5},  // the item's own row
      {11, 3, 7, true, 4},    // the class row
      {10, 4, 7, true, 1},    // a class row whose MatId equals the item id is not an item row
      {11, 3, 8, false, 0},   // neither
  };
  for (const Case& c : cases) {
    bool found = !c.found;
    EXPECT_DOUBLE_EQ(acc.GetDelMatPer(c.mat, c.del, c.cls, found), c.per) << c.mat << "/" << c.del;
    EXPECT_EQ(found, c.found) << c.mat << "/" << c.del;
  }
  EXPECT_EQ(acc.GetDelCC(3), 12);
  EXPECT_EQ(acc.GetDelCC(99), 0);
}

TEST_F(Delegates, PaperOperationsByIdWithTheNotCollectedEntryFirst) {
  TBc_AccFunctions acc(conn_.get(), filters_);
  auto names = [&](bool not_collected) {
    std::unique_ptr<TQuery> q = conn_->CreateQuery();
    acc.GePaperOperationsList(*q, not_collected);
    std::string out;
    for (q->First(); !q->Eof(); q->Next())
      out += q->FieldByName("Pnop_id").AsString() + "=" + q->FieldByName("Pnop_name").AsString() + ";";
    return out;
  };
  EXPECT_EQ(names(false), "1=إيداع;2=تحصيل;");
  filters_.LanguageId = 1;
  EXPECT_EQ(names(true), "0=" + TermText(2668) + ";1=Deposit;2=Collect;");
}

}  // namespace
}  // namespace quenda
