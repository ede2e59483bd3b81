/*
 * Checks that a document's writes are committed or undone together, whatever commits the writers
 * append to their own statements. Work goes through conn(), where scopes, optional parts, deferred
 * commands and commit notices share one transaction state. The outcome is read over a separate
 * session, which sees committed rows only. Several tests also look at @@in_transaction or the
 * statements sent, to show when a transaction really begins and that none stays open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/my_connection.h"
#include "core/db/transaction.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {
namespace {

class TransactionTest : public DbTest {
 protected:
  // The tables are made before a test opens its scope, since CREATE TABLE commits implicitly.
  // InnoDB is named because rollback and savepoints need a transactional engine.
  void SetUp() override {
    DbTest::SetUp();
    conn().RunCommand("create table doc (id int primary key, total int) engine=InnoDB;"
                      "create table line (doc_id int, n int) engine=InnoDB");
  }
  // Three writers of one document, each committing as the writers do; the third fails.
  void SaveDocumentWithFailingThirdWriter() {
    conn().ExecuteInsert("insert into doc set id=1, total=10 ;commit", 1, false);
    conn().RunCommand("insert into line set doc_id=1, n=1 ;commit");
    // The table does not exist, and ExecuteInsert raises for it, unlike RunCommand, which answers
    // false for a failed statement.
    conn().ExecuteInsert("insert into nosuch set doc_id=1 ;commit", 1, false);
  }
  // Gives "documents/lines", so "1/2" means one doc row and two line rows. Reading through conn()
  // would also count rows not yet committed.
  std::string Rows() {
    RawSql raw(db_);
    return raw.Scalar("select count(*) from doc") + "/" + raw.Scalar("select count(*) from line");
  }
};

TEST_F(TransactionTest, InsideAScopeAFailingThirdStatementLeavesNoTrace) {
  try {
    // The exception destroys the scope before the handler is entered, so the rollback has been
    // sent by the time the rows are counted.
    TTransactionScope tx(conn());
    SaveDocumentWithFailingThirdWriter();
    tx.Commit();
    FAIL() << "the third writer should have raised";
  } catch (const EDatabaseError&) {
  }
  EXPECT_EQ(Rows(), "0/0");
}

TEST_F(TransactionTest, OutsideAScopeTheFirstTwoStatementsStay) {
  EXPECT_THROW(SaveDocumentWithFailingThirdWriter(), EDatabaseError);
  EXPECT_EQ(Rows(), "1/1");
}

TEST_F(TransactionTest, WritersCommitOnlyWhenTheScopeDoes) {
  TTransactionScope tx(conn());
  conn().ExecuteInsert("insert into doc set id=1, total=10 ;commit", 1, false);
  // If this "start transaction" reached the server, it would implicitly commit the doc row
  // inserted just before.
  conn().RunCommand("start transaction; insert into line set doc_id=1, n=1; COMMIT WORK;");
  EXPECT_EQ(Rows(), "0/0");  // another session sees nothing yet
  tx.Commit();
  EXPECT_EQ(Rows(), "1/1");
}

TEST_F(TransactionTest, ASwallowedErrorStillRollsTheWholeBack) {
  TTransactionScope tx(conn());
  conn().RunCommand("insert into doc set id=1, total=10 ;commit");
  EXPECT_FALSE(conn().RunCommand("insert into doc set id=1, total=20 ;commit"));  // duplicate key
  // The scope remembered the failure although the writer got just a false, so Commit sends
  // ROLLBACK and then raises.
  EXPECT_THROW(tx.Commit(), EDatabaseError);
  EXPECT_EQ(Rows(), "0/0");
}

TEST_F(TransactionTest, InnerScopesJoinTheOuterOne) {
  {
    TTransactionScope outer(conn());
    {
      TTransactionScope inner(conn());
      conn().RunCommand("insert into doc set id=1, total=10 ;commit");
      // Lowers the depth from 2 to 1 and sends nothing.
      inner.Commit();
    }
    EXPECT_EQ(Rows(), "0/0");
    outer.Commit();
  }
  EXPECT_EQ(Rows(), "1/0");
  {
    TTransactionScope outer(conn());
    conn().RunCommand("insert into doc set id=2, total=10");
    {
      TTransactionScope inner(conn());
      conn().RunCommand("insert into line set doc_id=2, n=1");
    }  // left without commit
    // The inner scope's destructor marked the shared state failed, so the outer commit undoes
    // document 2 as well.
    EXPECT_THROW(outer.Commit(), EDatabaseError);
  }
  EXPECT_EQ(Rows(), "1/0");
  conn().RunCommand("insert into doc set id=3, total=1");  // autocommit again after the scope
  EXPECT_EQ(Rows(), "2/0");
}

TEST_F(TransactionTest, TheBeginTravelsWithTheScopesFirstStatement) {
  std::vector<std::string> seen;
  conn().get_my_connection()->SetOnStatement([&seen](std::string_view sql) { seen.emplace_back(sql); });
  {
    TTransactionScope tx(conn(), "READ COMMITTED");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(conn().RunSelect("select @@in_transaction").AsInt64(), 1);
    // Two entries: the isolation level and START TRANSACTION kept as one text, then the select
    // that carried them along.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("START TRANSACTION"), std::string::npos);
    tx.Commit();
  }
  // The hook refers to a local vector and must not outlive it.
  conn().get_my_connection()->SetOnStatement(nullptr);
  // Covers both endings of an empty scope. A begin still waiting afterwards would go out with the
  // next select and make @@in_transaction answer 1.
  for (bool commit : {true, false}) {
    TTransactionScope tx(conn());
    if (commit) tx.Commit();
  }  // nothing was asked: no transaction stays open behind them
  EXPECT_EQ(conn().RunSelect("select @@in_transaction").AsInt64(), 0);
  conn().RunCommand("insert into doc set id=1, total=1");
  EXPECT_EQ(Rows(), "1/0");
  // A scope opened on a closed connection whose only write waits for the commit.
  conn().Close_connecttion();
  {
    TTransactionScope tx(conn());
    // Stays on the client until Commit, which sends the kept begin and this insert before its
    // COMMIT.
    conn().DeferCommand("insert into line set doc_id=1, n=1");
    tx.Commit();
  }
  EXPECT_EQ(Rows(), "1/1");
}

TEST_F(TransactionTest, ALastReadTravelsWithTheCommit) {
  {
    TTransactionScope tx(conn());
    conn().DeferCommand("insert into doc set id=1, total=10");
    // The first 1 shows that the deferred insert ran before the read, the second that the read was
    // still inside the transaction.
    EXPECT_EQ(tx.CommitAfterRead("select concat(count(*),':',@@in_transaction) from doc"), "1:1");
  }
  EXPECT_EQ(Rows(), "1/0");
  EXPECT_EQ(conn().RunSelect("select @@in_transaction").AsInt64(), 0);
  {
    TTransactionScope outer(conn());
    {
      TTransactionScope inner(conn());
      conn().RunCommand("insert into doc set id=2, total=20");
      // At depth 2 the read is sent on its own and the commit merely leaves the inner scope.
      EXPECT_EQ(inner.CommitAfterRead("select total from doc where id=2"), "20");
    }
    EXPECT_EQ(Rows(), "1/0");  // only the outer scope commits
    // No document 3 exists, so the answer is empty, yet the commit still goes through.
    EXPECT_EQ(outer.CommitAfterRead("select total from doc where id=3"), "");
  }
  EXPECT_EQ(Rows(), "2/0");
  {
    TTransactionScope tx(conn());
    conn().RunCommand("insert into line set doc_id=2, n=1");
    conn().DeferCommand("insert into nosuch set id=1");
    // The kept insert, the read and COMMIT go as one batch. The server stops at the insert, and a
    // ROLLBACK then removes the line row too.
    EXPECT_THROW(tx.CommitAfterRead("select 1"), EDatabaseError);  // the kept write failed
  }
  EXPECT_EQ(Rows(), "2/0");
  EXPECT_EQ(conn().RunSelect("select @@in_transaction").AsInt64(), 0);
}

// A part the document may go without: whether it raises or a writer swallows its error, what it
// wrote is undone and the document's own rows before and after it commit.
TEST_F(TransactionTest, AFailedOptionalPartLeavesTheDocumentWhole) {
  // Three ways to fail: an exception, an error swallowed by RunCommand and seen through the
  // scope's failed flag, and a kept write that fails when the part is flushed.
  const std::function<void()> failing_parts[] = {
      [&] {
        conn().RunCommand("insert into line set doc_id=1, n=2");
        conn().ExecuteInsert("insert into nosuch set id=1", 1, false);
      },
      [&] {
        conn().RunCommand("insert into line set doc_id=1, n=2");
        conn().RunCommand("insert into doc set id=1, total=20");  // a duplicate key, swallowed
      },
      [&] {
        conn().RunCommand("insert into line set doc_id=1, n=2");
        conn().DeferCommand("insert into nosuch set id=1");  // fails at the part's end
      },
  };
  for (const auto& part : failing_parts) {
    conn().RunCommand("delete from doc; delete from line");
    TTransactionScope tx(conn());
    conn().RunCommand("insert into doc set id=1, total=10");
    EXPECT_TRUE(RunOptionalPart(conn(), [&] { conn().RunCommand("insert into line set doc_id=1, n=1"); }));
    EXPECT_FALSE(RunOptionalPart(conn(), part));
    // Succeeds in being committed only because the failed part's mark was cleared from the scope.
    // The part's own row, n=2, went with its savepoint, which leaves 1 and 3.
    conn().RunCommand("insert into line set doc_id=1, n=3");
    tx.Commit();
    EXPECT_EQ(RawSql(db_).Scalar("select group_concat(n order by n) from line"), "1,3");
    EXPECT_EQ(Rows(), "1/2");
  }
  // With no transaction open the part is one of its own.
  EXPECT_FALSE(RunOptionalPart(conn(), failing_parts[0]));
  // The part opened and rolled back its own transaction, so the counts of the last round stand.
  EXPECT_EQ(Rows(), "1/2");
}

// Notices for others go once the transaction committed: none for a rollback or a failed part.
TEST_F(TransactionTest, CommitNoticesFollowTheCommit) {
  std::vector<std::string> told;
  const auto notice = [&](const char* what) {
    // The pointer is captured by value because the notice runs after this lambda has returned.
    conn().get_my_connection()->AfterCommit([&told, what] { told.push_back(what); });
  };
  {
    TTransactionScope tx(conn());
    notice("rolled back");
  }
  {
    TTransactionScope tx(conn());
    notice("committed");
    RunOptionalPart(conn(), [&] {
      // A failed part restores the state saved at its savepoint, the list of notices included, so
      // this one is dropped and "committed" is kept.
      notice("failed part");
      conn().ExecuteInsert("insert into nosuch set id=1", 1, false);
    });
    EXPECT_TRUE(told.empty());
    tx.CommitAfterRead("select 1");
  }
  // With no scope open there is no commit to wait for, and the notice runs at once.
  notice("no transaction");
  EXPECT_EQ(told, (std::vector<std::string>{"committed", "no transaction"}));
}

}  // namespace
}  // namespace quenda::test
