// A line move, a merge and a split each touch several bills. With the station's connection
// killed at a random moment of the operation, every bill ends either as it was or as the whole
// operation leaves it: its lines, its total, the stock they hold and the log row of the step.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include "bills/model/bill_details_list.h"
#include "core/db/my_connection.h"
#include "pos/tests/pos_fixture.h"

namespace quenda::test {
namespace {

using Clock = std::chrono::steady_clock;

class MovesKilledTest : public PosDbTest {
 protected:
  static constexpr int kRounds = 25;

  // The two tables of one round and the operation a station runs on them.
  struct Round {
    int from = 0, to = 0;
  };
  using Setup = std::function<void(const Round&)>;
  using Operation = std::function<void(TBC_Pos&, const Round&)>;

  // Each bill open on the round's tables, in table and bill order: its lines (item x quantity,
  // price), its stored total, and the log rows of moves and splits on those tables.
  std::string State(const Round& r) {
    const std::string tables = std::to_string(r.from) + "," + std::to_string(r.to);
    return Text("select concat_ws(' / ', (select group_concat(concat(b.TB_ID=" + std::to_string(r.to) +
                ",':',(select group_concat(concat(Process_Material_ID,'x',Amount+0,'@',Price+0) order by "
                "Process_Material_ID,Amount) from pos_bill_detail d where d.bill_id=b.bill_id),'=',b.Total+0) "
                "order by b.TB_ID=" + std::to_string(r.to) + ",b.bill_id separator ' ; ') from pos_bill b inner join "
                "pos_add_tb a on a.bill_id=b.bill_id where isnull(a.tb_Closedt) and b.TB_ID in (" + tables +
                ")), (select concat('log ',count(*)) from res_activitylog where rml_recordtype in (6,8,9) and "
                "(rml_tbid in (" + tables + ") or rml_newtbid in (" + tables + "))))");
  }
  Round NewRound() {
    static int n = 0;
    ++n;
    return {MakeTable(prefix + "a" + std::to_string(n)), MakeTable(prefix + "b" + std::to_string(n))};
  }

  // Runs `op` once whole (its time and the state it leaves), then kRounds times on stations whose
  // connection is killed after a random part of that time; every round ends in one of the two
  // states.
  void KillDuring(const char* what, const Setup& setup, const Operation& op) {
    const double stock = StockHeld();
    const auto station_op = [&](const Round& r, long kill_after_us) {
      auto station = PosStation();
      bool done = false;
      {
        auto controller = StationController(*station, r.from);
        TBC_Pos& pos = *controller;
        pos.SetTableEditMode(true);
        std::thread kill;
        if (kill_after_us >= 0) {
          const unsigned long target = station->Connection().get_my_connection()->ServerThreadId();
          kill = std::thread([this, target, kill_after_us] {
            std::this_thread::sleep_for(std::chrono::microseconds(kill_after_us));
            Tconnection killer(session->Connection().Settings());
            killer.RunCommand("KILL " + std::to_string(target));
          });
        }
        try {
          op(pos, r);
          done = true;
        } catch (const std::exception&) {
        }
        if (kill.joinable()) kill.join();
        if (kill_after_us < 0) {
          EXPECT_TRUE(done) << what;
        }
      }
    };
    const Round probe = NewRound();
    setup(probe);
    const std::string before = State(probe);
    const auto t0 = Clock::now();
    station_op(probe, -1);
    const long op_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    const std::string after = State(probe);
    ASSERT_NE(before, after) << what;
    std::mt19937 random(20261218);
    std::uniform_int_distribution<long> delay(0, op_time);
    int untouched = 0, whole = 0;
    for (int i = 0; i < kRounds; ++i) {
      const Round r = NewRound();
      setup(r);
      station_op(r, delay(random));
      const std::string state = State(r);
      if (state == before) ++untouched;
      else if (state == after) ++whole;
      else ADD_FAILURE() << what << " round " << i << ": " << state << "\n  before: " << before << "\n  after: " << after;
    }
    std::printf("%s: %d untouched, %d whole of %d (one takes %ld us)\n", what, untouched, whole, kRounds, op_time);
    EXPECT_GT(untouched, 0) << what;  // the kills did land inside the operation
    EXPECT_DOUBLE_EQ(StockHeld(), stock) << what;
  }
};

TEST_F(MovesKilledTest, ALineMoveIsWholeOrAbsent) {
  KillDuring(
      "line move", [this](const Round& r) {
        SavedBillId(r.to, {{2, 1, 5}});
        SavedBillId(r.from, {{1, 3, 10}});
      },
      [this](TBC_Pos& pos, const Round& r) {
        const int target = Count("select bill_id from pos_bill where TB_ID=" + std::to_string(r.to));
        TDc_bill_detail& line = pos.bill_detailsList()[0];
        line.SetAmount(1);
        if (!pos.TableMoveBillDetailToAnotherBill(&line, target, r.to, 0)) throw std::runtime_error("not moved");
      });
}

TEST_F(MovesKilledTest, AMergeIsWholeOrAbsent) {
  KillDuring(
      "merge", [this](const Round& r) {
        SavedBillId(r.to, {{2, 1, 5}});
        SavedBillId(r.from, {{1, 2, 10}});
      },
      [](TBC_Pos& pos, const Round& r) {
        if (!pos.TableMoveToOtherTabel(r.to, 0)) throw std::runtime_error("not merged");
      });
}

TEST_F(MovesKilledTest, ASplitIsWholeOrAbsent) {
  KillDuring(
      "split", [this](const Round& r) { SavedBillId(r.from, {{1, 3, 10}, {2, 2, 5}}); },
      [](TBC_Pos& pos, const Round& r) {
        TbArr split;
        split.Bill_Id = pos.bill_id;
        split.tbid = r.from;
        split.tblist.resize(3);
        split.tblist[0].Tb_MAt = {SplitItem(1, 1, 10)};
        split.tblist[1].Tb_MAt = {SplitItem(1, 2, 10)};
        split.tblist[2].Tb_MAt = {SplitItem(2, 2, 5)};
        pos.SplitTbl(split, 0);
      });
}

}  // namespace
}  // namespace quenda::test
