// The stamp of a document read through the statement its session prepared: the same value
// however it is read (alone, with a commit, after the session reconnected or after an error), a
// new one when any column of its rows changes, a column the program added to a table included.
#include <gtest/gtest.h>

#include <string>

#include "core/db/row_stamp.h"
#include "core/db/transaction.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {
namespace {

class RowStampTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().RunCommand("create table doc (id int primary key, total int, note varchar(20)) engine=InnoDB;"
                      "create table line (id int primary key, doc_id int, n int) engine=InnoDB;"
                      "insert into doc values (1, 10, null), (2, 20, 'b');"
                      "insert into line values (1, 1, 4), (2, 1, 6), (3, 2, 20)");
  }
  TStampRead Read(int id, bool locking = false) {
    return StampSql(conn(), {"doc", std::string("h.id=") + kStampId, {}}, {{"line", "doc_id=h.id", {}}}, locking, id);
  }
  std::string Stamp(int id) { return ReadStamp(conn(), Read(id)); }
};

TEST_F(RowStampTest, OneValueHoweverItIsRead) {
  const std::string one = Stamp(1), two = Stamp(2);
  EXPECT_NE(one, "");
  EXPECT_NE(one, two);
  EXPECT_EQ(Stamp(1), one);
  EXPECT_EQ(Stamp(3), "");  // no such document
  {
    TTransactionScope tx(conn());
    EXPECT_EQ(ReadStamp(conn(), Read(1, true)), one);
    EXPECT_EQ(tx.CommitAfterRead(Read(2)), two);
  }
  // The server forgets what a session prepared when the session ends.
  conn().Close_connecttion();
  EXPECT_EQ(Stamp(1), one);
  RawSql(db_).Exec("kill " + std::to_string(conn().get_my_connection()->ServerThreadId()));
  EXPECT_FALSE(conn().RunCommand("select 1"));
  EXPECT_EQ(Stamp(2), two);
  // A batch that fails before its read leaves nothing prepared behind.
  {
    TTransactionScope tx(conn());
    conn().DeferCommand("insert into nosuch set id=1");
    EXPECT_THROW(tx.CommitAfterRead(Read(1)), EDatabaseError);
  }
  EXPECT_EQ(Stamp(1), one);
}

TEST_F(RowStampTest, AnyColumnOfAnyRowChangesIt) {
  const std::string before = Stamp(1);
  struct Case {
    const char* what;
    const char* change;
    const char* undo;
  };
  const Case cases[] = {
      {"the head's total", "update doc set total=11 where id=1", "update doc set total=10 where id=1"},
      {"a null text becoming empty", "update doc set note='' where id=1", "update doc set note=null where id=1"},
      {"a line's amount", "update line set n=5 where id=1", "update line set n=4 where id=1"},
      {"a line added", "insert into line values (4, 1, 0)", "delete from line where id=4"},
      {"a line gone", "delete from line where id=2", "insert into line values (2, 1, 6)"},
      {"a line moved to the other document", "update line set doc_id=1 where id=3", "update line set doc_id=2 where id=3"},
  };
  for (const Case& c : cases) {
    conn().RunCommand(c.change);
    EXPECT_NE(Stamp(1), before) << c.what;
    conn().RunCommand(c.undo);
    EXPECT_EQ(Stamp(1), before) << c.what;
  }
  // A column the program adds later counts from then on.
  conn().AddUpdateTbColumn("priority", "line", "int default 0", false, false);
  const std::string with_column = Stamp(1);
  conn().RunCommand("update line set priority=2 where id=2");
  EXPECT_NE(Stamp(1), with_column);
}

}  // namespace
}  // namespace quenda::test
