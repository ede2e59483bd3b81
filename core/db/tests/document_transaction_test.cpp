// One document's transaction against another session's locks: a loss is run once more, a second
// loss is refused without the server's text, and a deadlock in the middle of a scope lets nothing
// written after it commit on its own. A trigger copy that another session's kill broke is
// reopened, and the document runs again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "core/db/document_transaction.h"
#include "core/db/my_connection.h"
#include "core/db/tests/db_fixture.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"

namespace quenda::test {
namespace {

class DocumentTransactionTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    RawSql(db_).Exec("create table doc (id int primary key, total int) engine=InnoDB;"
                     "create table line (doc_id int, n int) engine=InnoDB;"
                     "create table pad (n int) engine=InnoDB;"
                     "insert into doc values (1,10),(2,20)");
    conn().execute_script("set session innodb_lock_wait_timeout=1");
  }
  std::string Scalar(const std::string& sql) { return RawSql(db_).Scalar(sql); }
  // One try of a document: a line, then the header that another session may hold. The header's
  // writer swallows its error, as many writers do: the scope still knows the try was lost.
  void SaveDocument(int& runs) {
    ++runs;
    TTransactionScope tx(conn());
    conn().execute_script("insert into line values (1," + std::to_string(runs) + ")");
    conn().RunCommand("update doc set total=total+1 where id=1");
    tx.Commit();
  }
};

TEST_F(DocumentTransactionTest, ATryThatLostToAnotherSessionRunsOnceMore) {
  RawSql holder(db_);
  holder.Exec("start transaction; update doc set total=total where id=1");
  int runs = 0;
  RunDocumentTransaction(conn(), [&] {
    if (runs == 1) holder.Exec("rollback");
    SaveDocument(runs);
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Scalar("select total from doc where id=1"), "11");
  EXPECT_EQ(Scalar("select group_concat(n) from line"), "2");  // nothing of the lost try
}

// The header's writer swallows its lost delete and the try goes on; the other session lets go
// meanwhile, so the try's insert of the header's key meets the row the delete left and fails on
// that instead. The try is lost all the same and runs once more.
TEST_F(DocumentTransactionTest, ATryThatFailsAfterASwallowedLossRunsOnceMore) {
  RawSql holder(db_);
  holder.Exec("start transaction; select * from doc where id=1 for update");
  int runs = 0;
  RunDocumentTransaction(conn(), [&] {
    ++runs;
    TTransactionScope tx(conn());
    conn().RunCommand("delete from doc where id=1");
    if (runs == 1) holder.Exec("rollback");
    conn().execute_script("insert into doc values (1,30)");
    tx.Commit();
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Scalar("select total from doc where id=1"), "30");

  // A failure of a try that lost nothing passes on as it is.
  try {
    RunDocumentTransaction(conn(), [&] { conn().execute_script("insert into doc values (2,40)"); });
    FAIL() << "the duplicate key should have passed on";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), 1062u);
  }
}

// A part the document could go without is not let off a lock it lost, raised or swallowed: the
// whole document runs again.
TEST_F(DocumentTransactionTest, ALossInsideAnOptionalPartRunsTheDocumentAgain) {
  const std::function<void(const std::string&)> writers[] = {
      [&](const std::string& sql) { conn().execute_script(sql); },
      [&](const std::string& sql) { conn().RunCommand(sql); },
  };
  for (const auto& write : writers) {
    RawSql(db_).Exec("delete from line; update doc set total=20 where id=2");
    RawSql holder(db_);
    holder.Exec("start transaction; update doc set total=total where id=2");
    int runs = 0;
    RunDocumentTransaction(conn(), [&] {
      if (++runs == 2) holder.Exec("rollback");
      TTransactionScope tx(conn());
      conn().execute_script("insert into line values (1," + std::to_string(runs) + ")");
      RunOptionalPart(conn(), [&] { write("update doc set total=total+1 where id=2"); });
      tx.Commit();
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Scalar("select total from doc where id=2"), "21");
    EXPECT_EQ(Scalar("select group_concat(n) from line"), "2");
  }
}

TEST_F(DocumentTransactionTest, ASecondLossIsRefusedWithTheTermNotTheServersText) {
  RawSql holder(db_);
  holder.Exec("start transaction; update doc set total=total where id=1");
  int runs = 0;
  try {
    RunDocumentTransaction(conn(), [&] { SaveDocument(runs); });
    FAIL() << "both tries should have lost";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1403);
    EXPECT_EQ(e.Message(), TermText(kTermDocumentBusy));
  }
  EXPECT_EQ(runs, 2);
  holder.Exec("rollback");
  EXPECT_EQ(Scalar("select count(*) from line"), "0");

  // A try that may not run again is refused at the first loss.
  holder.Exec("start transaction; update doc set total=total where id=1");
  runs = 0;
  EXPECT_THROW(RunDocumentTransaction(conn(), [&] { SaveDocument(runs); }, [] { return false; }),
               EAccountException);
  EXPECT_EQ(runs, 1);
  holder.Exec("rollback");
}

TEST_F(DocumentTransactionTest, InsideAnOuterTransactionTheLossPassesOnUnchanged) {
  RawSql holder(db_);
  holder.Exec("start transaction; update doc set total=total where id=1");
  int runs = 0;
  TTransactionScope outer(conn());
  try {
    RunDocumentTransaction(conn(), [&] {
      ++runs;
      conn().execute_script("update doc set total=total+1 where id=1");
    });
    FAIL() << "the loss should have passed on";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), kLockWaitTimeout);
  }
  EXPECT_EQ(runs, 1);
  holder.Exec("rollback");
}

TEST_F(DocumentTransactionTest, AfterADeadlockNothingWrittenInTheScopeCommitsOnItsOwn) {
  RawSql other(db_);
  TTransactionScope tx(conn());
  conn().execute_script("update doc set total=11 where id=1");
  // The other session is the heavier one, so the server gives this one up.
  other.Exec("start transaction; insert into pad values (1),(2),(3),(4),(5),(6),(7),(8),(9),(10),(11),(12);"
             "update doc set total=21 where id=2");
  bool swallowed_ok = true;
  // The wait must outlast a loaded machine's delay before the other session closes the cycle:
  // a wait that times out first leaves the other session waiting on this one's lock instead.
  conn().execute_script("set session innodb_lock_wait_timeout=30");
  // Other test programs share the server: wait for this connection's own lock wait.
  const std::string self = std::to_string(conn().get_my_connection()->ServerThreadId());
  std::jthread waiting([&] { swallowed_ok = conn().RunCommand("update doc set total=22 where id=2"); });
  RawSql watch(db_);
  for (int i = 0; i < 500 && watch.Scalar("select count(*) from information_schema.innodb_trx where "
                                          "trx_state='LOCK WAIT' and trx_mysql_thread_id=" + self) == "0";
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  other.Exec("update doc set total=12 where id=1");
  waiting.join();
  EXPECT_FALSE(swallowed_ok);
  conn().execute_script("insert into line values (9,9)");
  other.Exec("rollback");
  EXPECT_EQ(Scalar("select count(*) from line where doc_id=9"), "0");
  try {
    tx.Commit();
    FAIL() << "the scope should have been rolled back";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), kDeadlock);
  }
  EXPECT_EQ(Scalar("select count(*) from line where doc_id=9"), "0");
  EXPECT_EQ(Scalar("select group_concat(total order by id) from doc"), "10,20");
}

// The server reads a table's triggers when it opens the table; a session killed during that
// read leaves the table's cached copy with a trigger it cannot parse, and every later session
// that reuses the copy is refused ("has an error in its body") until the table is opened again.
class BrokenTriggerTest : public DocumentTransactionTest {
 protected:
  void SetUp() override {
    DocumentTransactionTest::SetUp();
    std::string columns, unchanged;
    for (int i = 1; i <= 60; ++i) {
      columns += ", c" + std::to_string(i) + " int not null default 0";
      unchanged += std::string(i > 1 ? " AND " : "") + "NEW.c" + std::to_string(i) + "<=>OLD.c" + std::to_string(i);
    }
    RawSql(db_).Exec("create table wide (id int primary key" + columns + ") engine=InnoDB;"
                     "insert into wide (id) values (1);"
                     "create trigger wide_upd after update on wide for each row update doc set total=total+1 "
                     "where id=1 and not (" + unchanged + ")");
  }
  static constexpr const char* kWrite = "update wide set c1=c1+1 where id=1";
  // Opens the table afresh in a session killed after a random moment, until another session
  // meets the broken copy; false when the server never broke it.
  bool BreakTheTrigger() {
    RawSql admin(db_), probe(db_);
    std::mt19937 random(20261230);
    std::uniform_int_distribution<int> delay(0, 300);
    for (int round = 0; round < 2000; ++round) {
      admin.Exec("flush tables wide");
      Tconnection victim(TestSettings(db_));
      victim.get_my_connection()->Connect();
      const std::string kill = "kill query " + std::to_string(victim.get_my_connection()->ServerThreadId());
      const int after = delay(random);
      std::jthread killer([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(after));
        admin.Exec(kill);
      });
      victim.RunCommand(kWrite);
      killer.join();
      try {
        probe.Exec(kWrite);
      } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find("has an error in its body") != std::string::npos) return true;
        throw;
      }
    }
    return false;
  }
};

TEST_F(BrokenTriggerTest, ADocumentRunsAgainOnceTheTableIsReopenedForEveryone) {
  if (!BreakTheTrigger()) GTEST_SKIP() << "this server never broke a trigger's copy";
  // A busy server may hand the session a sound copy of the table instead: broken again until the
  // save meets the broken one.
  int runs = 0;
  for (int round = 1; round <= 10 && runs != 2; ++round) {
    if (round > 1) ASSERT_TRUE(BreakTheTrigger());
    conn().execute_script("delete from line where doc_id=7");
    const int c1 = std::stoi(Scalar("select c1 from wide"));
    runs = 0;
    RunDocumentTransaction(conn(), [&] {
      ++runs;
      TTransactionScope tx(conn());
      conn().execute_script("insert into line values (7," + std::to_string(runs) + ")");
      conn().execute_script(kWrite);
      tx.Commit();
    });
    EXPECT_EQ(Scalar("select group_concat(n) from line where doc_id=7"), std::to_string(runs));  // one run's work
    EXPECT_EQ(std::stoi(Scalar("select c1 from wide")), c1 + 1);
  }
  EXPECT_EQ(runs, 2);
  for (int i = 0; i < 5; ++i) RawSql(db_).Exec(kWrite);  // every session finds the table whole again
  EXPECT_EQ(Scalar("select count(*) from information_schema.triggers where trigger_schema=database()"), "1");

  // Outside a transaction the statement that meets it fails, and the next one runs.
  bool refused = false;
  for (int round = 1; round <= 10 && !refused; ++round) {
    ASSERT_TRUE(BreakTheTrigger());
    try {
      conn().execute_script(kWrite);
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), kTriggerReopened);
      refused = true;
    }
    EXPECT_TRUE(conn().RunCommand(kWrite));
    RawSql(db_).Exec(kWrite);
  }
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace quenda::test
