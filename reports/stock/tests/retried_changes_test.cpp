// Bills saved, saved again and deleted while another workstation holds rows they need: a change
// whose first run loses its locks is run again and leaves what one run leaves, and one refused
// after losing twice leaves everything as it was. Two companies take the same changes, one with
// the rows held and one without; after each change their documents, stock, costs, books, recycle
// rows and the questions their users were asked are the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/rules/bc_bill.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/types/account_exception.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/tests/costing_company.h"
#include "session/base/tests/session_fixture.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {
namespace {

enum class Op { kNew, kAgain, kDelete };

// What the other workstation holds: the lines, the stock balances, the journal, the headers, or
// the lines of the document changed, let go as soon as a statement of the save gave up waiting
// (the rest of that run no longer waits).
enum Held { kLines, kBalances, kJournal, kHeaders, kOwnLines };
const char* const kHeldRows[] = {
    "select count(*) from bill_detail where Bill_Detail_ID>=0 for update",
    "select count(*) from mat_balancing where id>=0 for update",
    "select count(*) from acc_moneymoves where MM_Id>=0 for update",
    "select count(*) from bill where Bill_ID>=0 for update",
    "select count(*) from bill_detail where Bill_ID=",
};

// One change: a new bill of `kind` (document `doc` from then on) dated March `day`, of `qty` kg at
// `price` from or into `store` (to `to` for a move); or document `doc` saved again with what is
// given changed, or deleted. With `refused` the rows stay held through both runs.
struct RetriedChange {
  const char* what;
  Op op;
  DocKind kind;
  int doc;
  Held held;
  int day = 0;
  double qty = 0, price = 0;
  int store = 0, to = 0;
  bool refused = false;
};

// Stock that never goes below 0 in the shop; the purchase of day 3 comes in before the sale of
// day 5 that was saved first, so that its save changes the cost of what followed it.
const RetriedChange kRetried[] = {
    {"a purchase", Op::kNew, kBuy, 0, kLines, 2, 10, 4, 1},
    {"a sale", Op::kNew, kSell, 1, kBalances, 5, 3, 20, 1},
    {"the purchase at another price", Op::kAgain, kBuy, 0, kOwnLines, 0, 0, 6},
    {"an earlier purchase", Op::kNew, kBuy, 2, kJournal, 3, 10, 8, 1},
    {"the earlier purchase at another price", Op::kAgain, kBuy, 2, kHeaders, 0, 0, 6},
    {"the sale of less", Op::kAgain, kSell, 1, kBalances, 0, 2},
    {"a sale return", Op::kNew, kSellBack, 3, kLines, 6, 1, 20, 1},
    {"a purchase return", Op::kNew, kBuyBack, 4, kJournal, 7, 2, 8, 1},
    {"a move to the shop", Op::kNew, kMove, 5, kBalances, 8, 4, 0, 1, 2},
    {"a sale of the shop", Op::kNew, kSell, 6, kLines, 9, 1, 20, 2},
    {"the move on an earlier day", Op::kAgain, kMove, 5, kHeaders, 4},
    {"the sale return into the shop", Op::kAgain, kSellBack, 3, kBalances, 0, 0, 0, 2},
    {"the purchase return of more", Op::kAgain, kBuyBack, 4, kLines, 0, 3},
    {"the sale return at another price", Op::kAgain, kSellBack, 3, kOwnLines, 0, 0, 25},
    {"the earlier purchase at a third price, refused", Op::kAgain, kBuy, 2, kBalances, 0, 0, 5, 0, 0, true},
    {"a purchase on day 1, refused", Op::kNew, kBuy, -1, kBalances, 1, 10, 3, 1, 0, true},
    {"the shop's sale deleted, refused", Op::kDelete, kSell, 6, kLines, 0, 0, 0, 0, 0, true},
    {"the first purchase deleted", Op::kDelete, kBuy, 0, kLines},
    {"the sale return deleted", Op::kDelete, kSellBack, 3, kJournal},
    {"the move deleted", Op::kDelete, kMove, 5, kBalances},
    {"the purchase return deleted", Op::kDelete, kBuyBack, 4, kHeaders},
    {"the sale deleted", Op::kDelete, kSell, 1, kLines},
};

// A costing company whose users answer every question yes; what they were asked, and the runs of
// its transactions.
struct Station {
  Station(const std::vector<std::string>& options, const std::string& tag) : c(options, true, tag) {
    TMyConnection* my = c.Session().Connection().get_my_connection();
    my->SetOnStatement([this, my](std::string_view sql) {
      runs += sql.ends_with("START TRANSACTION");
      if (sql == "ROLLBACK" && rolled_back) rolled_back();
      if (my->Transaction().conflict_code != 0 && lost) lost();
    });
  }
  ~Station() { c.Session().Connection().get_my_connection()->SetOnStatement(nullptr); }
  void Ask(TBC_bill& b) {
    b.SetClassExternalEvents({}, [this](const std::string& text, bool) { return asked.push_back(text), true; }, {},
                             {}, {}, {}, {});
  }

  CostingCompany c;
  std::vector<int> ids;
  std::vector<std::string> asked;
  int runs = 0;
  // Called as a run is rolled back, before the statement goes to the server; `lost` before each
  // statement a run sends after one of its statements lost to another session.
  std::function<void()> rolled_back, lost;
};

// Makes the change on `st`; the answer as text: "true", "false" or the refusal's code.
std::string Make(Station& st, const RetriedChange& k) {
  CostingCompany& c = st.c;
  Tu_session& s = c.Session();
  const int type = c.TypeOf(k.kind);
  try {
    if (k.op == Op::kDelete) {
      auto b = c.Load(type, st.ids[k.doc]);
      st.Ask(*b);
      TDelBillArgs a;
      a.ReCalcCost = true;
      // The host's recycle copy, written through the session's connection.
      a.SendToRecycle = [&s] { s.Connection().execute_script("insert into recycle (Tablename) values ('bill')"); };
      return b->DelBill(a) ? "true" : "false";
    }
    std::unique_ptr<TBC_bill> b;
    if (k.op == Op::kNew) {
      ReportDocuments docs(s);
      b = docs.Bill(type, TDateTime::FromDate(2024, 3, k.day),
                    {{.item = c.Item(), .unit = UnitOf(s, c.Item(), 1), .amount = k.qty, .price = k.price}}, k.store,
                    k.to);
    } else {
      b = c.Load(type, st.ids[k.doc]);
      TDc_bill_detail& line = b->bill_detailsList().GetItem(0);
      if (k.qty) line.SetAmount(k.qty);
      if (k.price) line.SetPrice(k.price);
      if (k.store) b->SetStorId(k.store);
      if (k.day) b->SetMovement_Date(TDateTime::FromDate(2024, 3, k.day));
    }
    st.Ask(*b);
    const bool saved = b->SaveData(false, false, false, true, true, false, true, true, false, false);
    if (saved && k.op == Op::kNew) st.ids.push_back(b->bill_id);
    return saved ? "true" : "false";
  } catch (const EAccountException& e) {
    return std::to_string(e.ErrCode());
  }
}

// Everything a change may leave, without the row ids a rolled-back run used up: each bill by type
// and number with its lines and their costs, each stock balance row, the stock account, the
// vouchers and the recycle rows.
std::vector<std::string> Books(const std::string& db) {
  RawSql sql(db);
  std::vector<std::string> out;
  for (const char* query :
       {"select concat_ws(' ','bill',Bill_Type_ID,bill_tid,Movement_Date,Amount,Price,"
        "Store_From_ID,bill_detail.Store_TO_ID,round(costbuyprice,6),round(continuousinv_price,6)) from bill "
        "inner join bill_detail using (Bill_ID) order by Bill_Type_ID,bill_tid,Bill_Detail_ID",
        "select concat_ws(' ','stock',storage_id,mat_id,mat_amount,round(mat_lastcost,6)) from mat_balancing "
        "order by storage_id,mat_id",
        "select concat('stock account ',round(ifnull(sum(MM_Val),0),2)) from acc_moneymoves where MM_Acc_Id=63",
        "select concat('vouchers ',count(*)) from acc_bonds",
        "select concat('journal lines ',count(*)) from acc_moneymoves",
        "select concat('recycle ',count(*)) from recycle"})
    for (const Row& row : sql.Query(query)) out.push_back(row.at(0).value_or("NULL"));
  return out;
}

// What `all` gained after its first `from` entries.
std::vector<std::string> Since(const std::vector<std::string>& all, size_t from) {
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

// The company options of one run of the table.
struct Pool {
  const char* name;
  std::vector<std::string> options;
};

class RetriedChanges : public ::testing::TestWithParam<Pool> {
 protected:
  static void SetUpTestSuite() {
    RegisterReportSessionParts();
    RegisterDocumentParts();
  }
};

TEST_P(RetriedChanges, ARunThatLostItsLocksEndsAsOneRunWould) {
  std::vector<std::string> options = {"askForcostrecalc"};
  options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
  Station held(options, "held"), alone(options, "alone");
  for (const RetriedChange& k : kRetried) {
    const std::vector<std::string> before = Books(held.c.Db());
    const size_t asked = held.asked.size();
    const int runs = held.runs;
    // The other station holds the rows until the first run that lost them is rolled back (its
    // own lines: until that run's next statement), or through both runs.
    RawSql other(held.c.Db());
    std::string hold = kHeldRows[k.held];
    if (k.held == kOwnLines) hold += std::to_string(held.ids[k.doc]) + " for update";
    other.Exec("start transaction; " + hold);
    bool holding = true;
    const auto release = [&] {
      if (holding) other.Exec("rollback");
      holding = false;
    };
    if (!k.refused) (k.held == kOwnLines ? held.lost : held.rolled_back) = release;
    held.c.Session().Connection().execute_script("set session innodb_lock_wait_timeout=1");
    const std::string answer = Make(held, k);
    held.rolled_back = held.lost = nullptr;
    release();
    held.c.Session().Connection().execute_script("set session innodb_lock_wait_timeout=default");
    if (k.refused) {
      EXPECT_EQ(answer, "1403") << k.what;
      EXPECT_EQ(Books(held.c.Db()), before) << k.what;
      continue;
    }
    const int alone_runs = alone.runs;
    const size_t alone_asked = alone.asked.size();
    EXPECT_EQ(answer, Make(alone, k)) << k.what;
    EXPECT_EQ(answer, "true") << k.what;
    EXPECT_EQ(held.runs - runs, alone.runs - alone_runs + 1) << k.what << ": the first run lost its locks";
    EXPECT_EQ(Since(held.asked, asked), Since(alone.asked, alone_asked)) << k.what << ": asked once, as one run asks";
    EXPECT_EQ(Books(held.c.Db()), Books(alone.c.Db())) << k.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Pools, RetriedChanges,
                         ::testing::Values(Pool{"one_pool", {}},
                                           Pool{"stores_apart", {"SeperateMatCostForStor", "matchCostwithconinv"}}),
                         [](const ::testing::TestParamInfo<Pool>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quenda::test
