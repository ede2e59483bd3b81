// Two stations working on one table's bill at once: moving it, merging it, closing it, editing
// its lines under a supervisor. The server may give one station's transaction up to the other
// (a deadlock); neither caller ever sees the server's text, each operation happens whole or is
// refused (1403), a table keeps at most one open bill and the stock matches the lines. An
// operation whose first run loses its locks to another workstation is done whole by its second,
// and its controller goes on saving as if nothing had happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include "bills/model/bill_details_list.h"
#include "core/types/account_exception.h"
#include "pos/tests/pos_fixture.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {
namespace {

// Another workstation whose transaction, heavier than any save, holds what `first` locks and,
// once the operation on `waiter` waits for it (by then holding the row `second` locks), asks for
// what `second` locks: the server finds the two waiting for each other and gives up the lighter
// transaction, the operation's. The station then lets go. It follows the operation's own lock
// wait, not the clock, so that a loaded machine cannot have it ask before the operation holds
// its row.
class TDeadlockingStation {
 public:
  TDeadlockingStation(const std::string& database, const std::string& first, const std::string& second,
                      Tconnection& waiter)
      : holder_(database) {
    holder_.Exec("create table if not exists race_weight (id int primary key)");
    std::string rows;
    for (int i = 1; i <= 5000; ++i) rows += (i > 1 ? ",(" : "(") + std::to_string(i) + ")";
    holder_.Exec("start transaction; insert into race_weight values " + rows + "; " + first);
    // A lock wait shows in the server's transactions or, as soon, as a statement that runs on.
    const std::string id = std::to_string(waiter.get_my_connection()->ServerThreadId());
    const std::string waiting =
        "select (select count(*) from information_schema.innodb_trx where trx_state='LOCK WAIT' and "
        "trx_mysql_thread_id=" + id + ") + (select count(*) from information_schema.processlist where id=" + id +
        " and command='Query' and time_ms>=300)";
    asker_ = std::thread([this, second, waiting] {
      RawSql watch;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (watch.Scalar(waiting) == "0" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      try {
        holder_.Exec(second);
        got_second_ = true;
      } catch (const std::exception&) {
      }
      holder_.Exec("rollback");
    });
  }
  ~TDeadlockingStation() {
    if (asker_.joinable()) asker_.join();
  }
  TDeadlockingStation(const TDeadlockingStation&) = delete;
  TDeadlockingStation& operator=(const TDeadlockingStation&) = delete;
  // Once it let go: whether it got its second row, the other transaction being the one given up.
  bool GotSecond() {
    asker_.join();
    return got_second_;
  }

 private:
  RawSql holder_;
  std::thread asker_;
  bool got_second_ = false;
};

// The tables of one round and the bills made on them.
struct Round {
  int from = 0, to = 0;
  int source = 0, target = 0;
};

class TableRacesTest : public PosDbTest {
 protected:
  static constexpr int kRounds = 20;
  static constexpr long kLeadUs = 120000;

  // What reached the caller of one operation: 0 done, -1 answered false, a refusal's code, or
  // (code -2) the text of anything else.
  struct Outcome {
    int code = 0;
    std::string raw;
  };
  using Operation = std::function<bool(TBC_Pos&, const Round&)>;

  Round NewRound() {
    static int n = 0;
    ++n;
    return {MakeTable(prefix + "s" + std::to_string(n)), MakeTable(prefix + "t" + std::to_string(n))};
  }
  static Outcome Run(const std::function<bool()>& op) {
    Outcome o;
    try {
      o.code = op() ? 0 : -1;
    } catch (const EAccountException& e) {
      o.code = e.ErrCode();
    } catch (const std::exception& e) {
      o.code = -2;
      o.raw = e.what();
    }
    return o;
  }
  // Quantity held by the bills of the round's tables, open or closed.
  double Held(const Round& r) {
    return Num("select ifnull(sum(Amount),0) from pos_bill_detail d inner join pos_bill b on b.bill_id=d.bill_id "
               "where b.TB_ID in (" + std::to_string(r.from) + "," + std::to_string(r.to) + ")");
  }
  std::string LockRowOf(int bill) {
    return "select count(*) from pos_bill where bill_id=" + std::to_string(bill) + " for update";
  }
  static int Deadlocks() {
    const auto rows = RawSql().Query("show global status like 'Innodb_deadlocks'");
    return rows.empty() || !rows[0][1] ? 0 : std::stoi(*rows[0][1]);
  }
  // Station a runs `a` on the table it was loaded on, station b runs `b`; the one that
  // `lead_us` names (a when positive) starts that many microseconds before the other, so that
  // over the rounds their transactions overlap in every way.
  std::pair<Outcome, Outcome> AtOnce(Tu_session& sa, int ta, const Operation& a, Tu_session& sb, int tb,
                                     const Operation& b, const Round& r, long lead_us) {
    auto pa = StationController(sa, ta), pb = StationController(sb, tb);
    pa->SetTableEditMode(true);
    pb->SetTableEditMode(true);
    std::atomic<int> ready{0};
    std::pair<Outcome, Outcome> out;
    const auto go = [&](TBC_Pos& pos, const Operation& op, Outcome& o, long wait_us) {
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::microseconds(wait_us));
      o = Run([&] { return op(pos, r); });
    };
    std::thread one(go, std::ref(*pa), std::cref(a), std::ref(out.first), std::max(0L, -lead_us));
    std::thread two(go, std::ref(*pb), std::cref(b), std::ref(out.second), std::max(0L, lead_us));
    one.join();
    two.join();
    return out;
  }
};

bool Move(TBC_Pos& pos, const Round& r) {
  return pos.TableMoveToOtherTabel(pos.tb_id() == r.from ? r.to : r.from, 0);
}
bool Close(TBC_Pos& pos, const Round&) {
  bool deleted = false;
  return pos.TableClose(deleted, 0, 0, 0, "", true);
}
// A supervisor (user 2) lets the station lower a saved line, which the station then saves.
bool LowerALine(TBC_Pos& pos, const Round&) {
  if (!pos.EditBillDetailAmount(&pos.bill_detailsList()[0], 1, 2, true)) return false;
  return pos.TableSaveBill(false, true);
}

// Twenty rounds of each race, the stations starting a little apart in every order: what reaches
// either caller is done or refused as a change of another station; where both stations change the
// same bill exactly one is done. The round's tables then hold what the winners left, whole: at most
// one open bill each, as many as the winners leave, with every quantity they hold.
TEST_F(TableRacesTest, TwoStationsOnOneTableBillEndWholeOrRefused) {
  // What the round's two tables hold when a alone, b alone or both were done.
  struct Ends {
    int open;
    double held;
  };
  struct Race {
    const char* name;
    bool busy_target;                 // the target table has a bill of its own (made first)
    bool a_on_target, b_on_target;    // which table each station works from
    Operation a, b;
    bool one_wins;                    // both change the same bill
    int also_refused;                 // a refusal a check before the transaction may make (0: none)
    Ends a_won, b_won, both;
  };
  const Race races[] = {
      {"a move against a close", false, false, false, Move, Close, true, 0, {1, 2}, {0, 2}, {}},
      // Closed first, the target is free: the merge became a move. A merge that read the target's
      // bill in the instant it was closed refuses to change a closed bill.
      {"a merge against a close of its target", true, false, true, Move, Close, false, 1478, {1, 3}, {1, 3},
       {1, 3}},
      // Merged first, the other table is free: the second merge became a move.
      {"two merges into each other", true, true, false, Move, Move, false, 0, {1, 3}, {1, 3}, {1, 3}},
      {"a supervised line edit against a move", false, false, false, LowerALine, Move, true, 0, {1, 1},
       {1, 2}, {}},
      {"two closes", false, false, false, Close, Close, true, 0, {0, 2}, {0, 2}, {}},
  };
  const double stock = StockHeld();
  auto sa = PosStation(), sb = PosStation();
  // Two stations on one table: the edit marks would keep the second out before anything races.
  sa->Options().DisableEditlist = sb->Options().DisableEditlist = true;
  const int deadlocks = Deadlocks();
  std::mt19937 random(20270105);
  std::uniform_int_distribution<long> lead(-kLeadUs, kLeadUs);
  for (const Race& race : races) {
    SCOPED_TRACE(race.name);
    int a_won = 0, b_won = 0;
    for (int round = 0; round < kRounds; ++round) {
      Round r = NewRound();
      if (race.busy_target) r.target = SavedBillId(r.to, {{2, 1, 5}});
      r.source = SavedBillId(r.from, {{1, 2, 10}});
      const auto [oa, ob] = AtOnce(*sa, race.a_on_target ? r.to : r.from, race.a, *sb,
                                   race.b_on_target ? r.to : r.from, race.b, r, lead(random));
      EXPECT_EQ(oa.raw + ob.raw, "") << round;
      for (const Outcome* o : {&oa, &ob})
        EXPECT_TRUE(o->code == 0 || o->code == 1403 || o->code == race.also_refused) << round << ": " << o->code;
      const bool a = oa.code == 0, b = ob.code == 0;
      EXPECT_TRUE(race.one_wins ? a != b : a || b) << round;
      a_won += a;
      b_won += b;
      const Ends& end = a && b ? race.both : a ? race.a_won : race.b_won;
      EXPECT_LE(OpenBills(r.from), 1) << round;
      EXPECT_LE(OpenBills(r.to), 1) << round;
      EXPECT_EQ(OpenBills(r.from) + OpenBills(r.to), end.open) << round;
      EXPECT_DOUBLE_EQ(Held(r), end.held) << round;
    }
    std::printf("%s: the first station was done %d times, the second %d times of %d\n", race.name, a_won, b_won,
                kRounds);
  }
  std::printf("deadlocks the server resolved: %d\n", Deadlocks() - deadlocks);
  EXPECT_DOUBLE_EQ(StockHeld(), stock);
}

// Each operation loses its transaction once in a deadlock, late, after it wrote most of what it
// writes: its second run does it whole, once, and leaves the controller knowing the bill as stored.
TEST_F(TableRacesTest, AnOperationGivenUpInADeadlockIsDoneWholeByItsSecondRun) {
  const std::string lines_end = "select count(*) from pos_bill_detail where Bill_Detail_ID>=0 for update";
  const std::string log_end = "select count(*) from res_activitylog where ral_id>=0 for update";
  const auto new_bills = [this] {
    return "select count(*) from pos_bill where bill_id>" + std::to_string(Count("select max(bill_id) from pos_bill")) +
           " for update";
  };
  const auto split = [](const Round& r, std::vector<std::vector<tbmat>> parts) {
    TbArr arr;
    arr.Bill_Id = r.source;
    arr.tbid = r.from;
    for (auto& items : parts) arr.tblist.push_back({"", std::move(items), ""});
    return arr;
  };
  struct Case {
    const char* name;
    // Makes the round's bills and answers the two locking reads of the other station.
    std::function<std::pair<std::string, std::string>(Round&)> setup;
    std::function<bool(TBC_Pos&, const Round&)> op;
    // The round's tables afterwards: open bills of each and the quantity held; whether the
    // controller shows the bill it saved (a split's and its undoing's are saved by a second one).
    int from_open, to_open;
    double held;
    bool shows_bill;
    std::function<void(TBC_Pos&, const Round&)> check;
  };
  const Case cases[] = {
      {"a new table bill",
       [&](Round&) { return std::pair{lines_end, new_bills()}; },
       [](TBC_Pos& pos, const Round&) {
         pos.SetStorId(1);
         AddLine(pos, 1, 2, 10);
         return pos.TableSaveBill(false, true);
       },
       1, 0, 2, true,
       [this](TBC_Pos& pos, const Round& r) {
         EXPECT_EQ(LogRows(5, "rml_tbid=" + std::to_string(r.from)), 1);
         EXPECT_EQ(Count("select bill_id from pos_bill where TB_ID=" + std::to_string(r.from)), pos.bill_id);
       }},
      {"a close",
       [&](Round& r) {
         r.source = SavedBillId(r.from, {{1, 2, 10}});
         return std::pair{lines_end, LockRowOf(r.source)};
       },
       Close, 0, 0, 2, true,
       [this](TBC_Pos& pos, const Round& r) {
         const std::string id = std::to_string(r.source);
         EXPECT_NE(pos.bill_tid(), 0);
         EXPECT_EQ(Count("select bill_tid from pos_bill where bill_id=" + id), pos.bill_tid());
         EXPECT_EQ(Count("select count(*) from pos_bill where bill_tid=" + std::to_string(pos.bill_tid()) +
                         " and Bill_Type_ID=" + std::to_string(type)),
                   1);
       }},
      {"a move to a free table",
       [&](Round& r) {
         r.source = SavedBillId(r.from, {{1, 2, 10}});
         return std::pair{log_end, LockRowOf(r.source)};
       },
       Move, 0, 1, 2, true,
       [this](TBC_Pos& pos, const Round& r) {
         EXPECT_EQ(pos.tb_id(), r.to);
         EXPECT_EQ(pos.bill_id, r.source);
         EXPECT_EQ(LogRows(8, "rml_newtbid=" + std::to_string(r.to)), 1);
       }},
      {"a merge",
       [&](Round& r) {
         r.target = SavedBillId(r.to, {{2, 1, 5}});
         r.source = SavedBillId(r.from, {{1, 2, 10}});
         return std::pair{log_end, LockRowOf(r.target)};
       },
       Move, 0, 1, 3, true,
       [this](TBC_Pos& pos, const Round& r) {
         EXPECT_EQ(pos.bill_id, r.target);
         EXPECT_EQ(Count("select count(*) from pos_bill where bill_id=" + std::to_string(r.source)), 0);
         EXPECT_EQ(LogRows(8, "rml_newtbid=" + std::to_string(r.to)), 1);
       }},
      {"a line move",
       [&](Round& r) {
         r.target = SavedBillId(r.to, {{2, 1, 5}});
         r.source = SavedBillId(r.from, {{1, 3, 10}});
         return std::pair{log_end, LockRowOf(r.target)};
       },
       [](TBC_Pos& pos, const Round& r) {
         TDc_bill_detail& line = pos.bill_detailsList()[0];
         line.SetAmount(1);
         return pos.TableMoveBillDetailToAnotherBill(&line, r.target, r.to, 0);
       },
       1, 1, 4, true,
       [this](TBC_Pos&, const Round& r) {
         EXPECT_EQ(Num("select sum(Amount) from pos_bill_detail where bill_id=" + std::to_string(r.source)), 2);
         EXPECT_EQ(LogRows(9, "rml_newtbid=" + std::to_string(r.to)), 1);
       }},
      {"a split",
       [&](Round& r) {
         r.source = SavedBillId(r.from, {{1, 3, 10}, {2, 2, 5}});
         return std::pair{new_bills(), LockRowOf(r.source)};
       },
       [&](TBC_Pos& pos, const Round& r) {
         TbArr arr = split(r, {{SplitItem(1, 1, 10)}, {SplitItem(1, 2, 10)}, {SplitItem(2, 2, 5)}});
         pos.SplitTbl(arr, 0);
         return true;
       },
       3, 0, 5, false,
       [this](TBC_Pos&, const Round& r) {
         const std::string table = std::to_string(r.from);
         EXPECT_EQ(Text("select group_concat(R_ID order by bill_id) from pos_bill where TB_ID=" + table), "1,2,3");
         EXPECT_EQ(LogRows(6, "rml_tbid=" + std::to_string(r.from)), 1);
       }},
      {"undoing a split",
       [&](Round& r) {
         r.source = SavedBillId(r.from, {{1, 3, 10}, {2, 2, 5}});
         TbArr arr = split(r, {{SplitItem(1, 3, 10)}, {SplitItem(2, 2, 5)}});
         Controller()->SplitTbl(arr, 0);
         return std::pair{log_end, LockRowOf(r.source)};
       },
       [](TBC_Pos& pos, const Round& r) { return pos.UndoSplitTbl(r.from, 0, 0); },
       1, 0, 5, false,
       [this](TBC_Pos&, const Round& r) { EXPECT_EQ(LogRows(7, "rml_tbid=" + std::to_string(r.from)), 1); }},
  };
  const double stock = StockHeld();
  auto station = PosStation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Round r = NewRound();
    const auto [first, second] = c.setup(r);
    auto pos = StationController(*station, r.from);
    pos->SetTableEditMode(true);
    const int deadlocks = Deadlocks();
    Outcome done;
    {
      TDeadlockingStation other(CompanyDb(), first, second, station->Connection());
      done = Run([&] { return c.op(*pos, r); });
      EXPECT_TRUE(other.GotSecond());
    }
    EXPECT_EQ(done.code, 0) << done.raw;
    // The server's count is shared with every other program on it: at least this one's.
    EXPECT_GE(Deadlocks() - deadlocks, 1);
    EXPECT_EQ(OpenBills(r.from), c.from_open);
    EXPECT_EQ(OpenBills(r.to), c.to_open);
    EXPECT_DOUBLE_EQ(Held(r), c.held);
    c.check(*pos, r);
    // A later save of the controller's bill is not taken for another station's change.
    if (c.shows_bill) {
      EXPECT_EQ(pos->StoredStamp(), pos->ReadStoredStamp(pos->bill_id, false));
    }
  }
  EXPECT_DOUBLE_EQ(StockHeld(), stock);
}

}  // namespace
}  // namespace quenda::test
