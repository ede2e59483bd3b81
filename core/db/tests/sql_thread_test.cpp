/*
 * Runs queries on background threads against a real server and checks which callbacks arrive, on
 * which thread and after what kind of end. A procedure receives the result, while an end procedure
 * also follows a kill, an SQL error or a raising procedure. Tests that need a statement in
 * progress first poll the server's process list for it. Results are read once the end count or
 * WaitForAll shows that the workers are through.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "common/main_thread.h"
#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class SqlThreadTest : public DbTest {
 protected:
  // An ASSERT that fails returns from the test body at once, so leftover workers are waited for
  // here and not in the body alone.
  void TearDown() override { TSQLThread::WaitForAll(); }

  // Statements on this test's database that are running on the server now (other test
  // programs share the server).
  int Running(const std::string& like) {
    // The pattern is anchored at the start of the statement text, so this counting query, which
    // begins with "select count", does not match "SELECT SLEEP(60)%" and count itself.
    return std::stoi(RawSql().Scalar("select count(*) from information_schema.processlist where info like '" + like +
                                     "' and command='Query' and db='" + db_ + "'"));
  }
};

TEST_F(SqlThreadTest, NewerThreadOfTheSameNameKillsTheOlderStatementAndOnlyItDelivers) {
  // Shared with the workers, which outlive an early return of this body.
  struct Seen {
    // Guards the two vectors and first_end, which two workers may write. The ended counter is
    // atomic because the polling loop reads it without the lock.
    std::mutex m;
    std::vector<std::string> procs, ends;
    std::atomic<int> ended{0};
    Clock::time_point first_end{};
  };
  auto seen = std::make_shared<Seen>();
  auto proc = [seen](TQuery& q, const std::string& p) {
    std::lock_guard lock(seen->m);
    seen->procs.push_back(p + "=" + q.Fields(0).AsString());
  };
  auto end = [seen](const std::string& p) {
    std::lock_guard lock(seen->m);
    if (p == "first") seen->first_end = Clock::now();
    seen->ends.push_back(p);
    // Raised last: when the test reads 2, both entries and first_end have been written.
    ++seen->ended;
  };
  // Far longer than the bounds below: only a kill that works ends it in time. A loaded server
  // can take a couple of seconds to deliver a kill.
  TQuery slow(&conn());
  slow.SQL().Add("SELECT SLEEP(60) as v");
  slow.Open(true, "lookup", proc, end, "first", false);
  // The second query must not start before the server is running the first, or there would be no
  // statement to kill. The wait gives up after 20 seconds, or as soon as the statement has
  // executed.
  for (auto until = Clock::now() + 20s; !TSQLThread::ThreadSQLExecuted("lookup") && Running("SELECT SLEEP(60)%") == 0 &&
                                        Clock::now() < until;)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(Running("SELECT SLEEP(60)%"), 1);

  TQuery fast(&conn());
  fast.SQL().Add("select 42 as v");
  auto second_start = Clock::now();
  // Reusing the name "lookup" is what makes this query replace the one still sleeping.
  fast.Open(true, "lookup", proc, end, "second", false);
  for (auto until = Clock::now() + 20s; seen->ended < 2 && Clock::now() < until;) std::this_thread::sleep_for(10ms);

  ASSERT_EQ(seen->ended.load(), 2);
  // Left alone, the first statement would take 60 seconds, so an end within 15 can only come from
  // the kill.
  EXPECT_LT(seen->first_end - second_start, 15s);
  EXPECT_EQ(Running("SELECT SLEEP(60)%"), 0);
  // The killed query had its end procedure called but not its result procedure, hence two ends and
  // one result.
  EXPECT_EQ(seen->procs, std::vector<std::string>{"second=42"});
}

TEST_F(SqlThreadTest, ThreadsWithoutANameAllDeliverThroughTheMainThreadQueue) {
  SimpleMainLoop loop;
  SetMainThreadQueue(&loop);
  std::vector<std::string> got;
  std::thread::id main_id = std::this_thread::get_id();
  // Once false it stays false, so a single call on a wrong thread is enough to fail the test.
  // Neither it nor the vector has a lock, as the callbacks are expected on this thread.
  bool on_main = true;
  auto collect = [&](TQuery& r, const std::string&) {
    on_main = on_main && std::this_thread::get_id() == main_id;
    got.push_back(r.Fields(0).AsString());
  };
  for (int i = 1; i <= 3; ++i) {
    TQuery gone(&conn());
    gone.SQL().Add("select " + std::to_string(i));
    gone.Open(true, "", collect, nullptr, "", true);
  }
  // Those queries are destroyed already: their callbacks must not run.
  TSQLThread::WaitForAll();
  // After WaitForAll no worker can add to the queue, so running what is pending gives any stale
  // callback its chance to show up.
  loop.RunPending();
  EXPECT_TRUE(got.empty());

  TQuery a(&conn()), b(&conn());
  a.SQL().Add("select 'a'");
  b.SQL().Add("select 'b'");
  a.Open(true, "", collect, nullptr, "", true);
  b.Open(true, "", collect, nullptr, "", true);
  ASSERT_TRUE(loop.RunUntil([&] { return got.size() == 2; }, 5s));
  // The two workers may finish in either order.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(on_main);
  TSQLThread::WaitForAll();
  // The queue is a local of this test and must be taken out before it is destroyed. With none set,
  // Open refuses a main-thread delivery at the call itself.
  SetMainThreadQueue(nullptr);
  EXPECT_THROW(a.Open(true, "", collect, nullptr, "", true), std::logic_error);
}

TEST_F(SqlThreadTest, KillThreadCancelsTheStatementAndAnErrorGivesOnlyTheEndProc) {
  auto counts = std::make_shared<std::pair<std::atomic<int>, std::atomic<int>>>();  // procs, ends
  auto& [procs, ends] = *counts;
  auto on_proc = [counts](TQuery&, const std::string&) { ++counts->first; };
  auto on_end = [counts](const std::string&) { ++counts->second; };
  TQuery q(&conn());
  q.SQL().Add("SELECT SLEEP(60)");
  q.Open(true, "report", on_proc, on_end, "", false);
  for (auto until = Clock::now() + 20s; Running("SELECT SLEEP(60)%") == 0 && Clock::now() < until;)
    std::this_thread::sleep_for(20ms);
  // The statement is running but has not finished, which is what the kill below needs.
  EXPECT_FALSE(TSQLThread::ThreadSQLExecuted("report"));
  auto start = Clock::now();
  EXPECT_TRUE(TSQLThread::KillThread("report", true));
  EXPECT_LT(Clock::now() - start, 15s);
  EXPECT_FALSE(TSQLThread::KillThread("report", true));  // gone

  TQuery bad(&conn());
  bad.SQL().Add("select nosuch");
  bad.Open(true, "bad", on_proc, on_end, "", false);
  TSQLThread::WaitForAll();
  EXPECT_EQ(procs.load(), 0);
  // One end comes from the killed "report" and one from the failing "bad"; neither had a result to
  // hand to the procedure.
  EXPECT_EQ(ends.load(), 2);
}

TEST_F(SqlThreadTest, AProcedureThatRaisesEndsOnlyItsOwnWork) {
  std::atomic<int> ends{0};
  TQuery q(&conn());
  q.SQL().Add("select 1");
  // An exception that leaves a thread's function terminates the process, so the worker has to
  // catch this one and still call the end procedure.
  q.Open(true, "raises", [](TQuery&, const std::string&) { throw std::runtime_error("fill failed"); },
         [&](const std::string&) { ++ends; }, "", false);
  TSQLThread::WaitForAll();
  EXPECT_EQ(ends.load(), 1);  // the process is still here, and the end procedure ran
}

}  // namespace
}  // namespace quenda::test
