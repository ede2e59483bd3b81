/*
 * Runs the posting, reversal and gathering of stock movements against a real database and compares
 * the balance rows as text. Each test starts from one balance row, item 1 in store 1 with 10 units
 * at cost 5, and most save bills through helpers that post the stock and then store the line, as
 * the reversal later reads those stored lines. Expected strings list the balance rows in a fixed
 * order, so an extra or lost row fails a test as surely as a wrong quantity.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "stock/posting/balance_writer.h"
#include "stock/posting/bill_line_reverse.h"
#include "stock/posting/bill_line_stock.h"
#include "stock/pricing/tests/pricing_fixture.h"
#include "common/sql_text.h"
#include "core/db/row_statement.h"

namespace quenda {
namespace {

// Bill types: 1 purchase (changes the average), 2 sale, 3 transfer, 4 sales return.
constexpr const char* kPostingTables = R"sql(
ALTER TABLE mat_balancing ADD COLUMN IF NOT EXISTS mat_posamount double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_inamount double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_outamount double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_intotalprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_outtotalprice double NOT NULL DEFAULT 0;
DELETE FROM bill_type;
INSERT INTO bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, effect_avg) VALUES
  (1,'buy',1,'N','Y'),(2,'sell',-1,'N','N'),(3,'move',0,'N','N'),(4,'sell back',1,'Y','N');
DELETE FROM units;
INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal) VALUES (1,1,1),(2,2,1),(3,1,0);
)sql";

// Filled by position in the cases below: id, item, unit, amount, gift, cost price, source store,
// destination store, serial. A store of 0 means that side is not touched.
struct Line {
  int id, mat, unit;
  double amount, gift, costprice;
  int from, to;
  std::string sn;
};

class PostingTest : public test::PricingDbTest {
 protected:
  // The base suite goes first because kPostingTables alters and refills tables that have to exist
  // by then. The bill types and units stay for the whole suite; only bills, lines and balances are
  // renewed per test.
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec(kPostingTables);
  }
  // Tests with several cases call this again inside their loop, so that each case starts from the
  // same 10 units at 5 and can reuse the same bill and line ids.
  void SetUp() override {
    PricingDbTest::SetUp();
    Exec("DELETE FROM bill; DELETE FROM bill_detail; DELETE FROM mat_balancing;"
         "INSERT INTO mat_balancing (id, mat_id, storage_id, mat_amount, mat_lastcost) VALUES (1,1,1,10,5);");
  }

  // Has to run before Save for the same bill: Save leaves currency and rate at -1, and the posting
  // then reads the 1 and 1 stored here. The date text puts a 0 before the day, so day is a single
  // digit, and it should be the day given to Save.
  void NewBill(int bill_id, int type, int day = 1) {
    session->Connection().ExecuteInsert(
        "INSERT INTO bill (Bill_ID, Bill_Type_ID, cur_id, Cur_Equal, Movement_Date, cc_id, bill_uuid) VALUES (" +
            SqlInt(bill_id) + "," + SqlInt(type) + ",1,1,'2026-03-0" + std::to_string(day) + "',0,'b" +
            std::to_string(bill_id) + "')",
        bill_id);
  }

  // What the bill save does per line: post the stock, then write the row with its cost. A bill
  // saved again (is_new false) has had its stored lines taken back already.
  long double Save(int bill_id, int type, const Line& l, bool is_new = true, int day = 1) {
    // For the purchase type this reads "1;NY". The number is parsed up to the ";", and the two
    // flags are taken from the end, so the two-character "-1" of a sale does not shift them.
    const std::string flags = Scalar("select concat(BType_iO,';',WorkasResturn,effect_avg) from bill_type where BType_ID=" +
                                     SqlInt(type));
    TBillLineStock s;
    s.IsNewBill = is_new;
    s.bill_id = bill_id;
    s.mat_id = l.mat;
    s.unit_id = l.unit;
    s.ut_equal = std::stod(Scalar("select Ut_Equal from units where Ut_Id=" + SqlInt(l.unit)));
    s.Amount = l.amount;
    s.Mat_Gift = l.gift;
    s.Store_From_ID = l.from;
    s.Store_To_ID = l.to;
    s.key.mat_sn = l.sn;
    s.costprice = l.costprice;
    s.Movement_Date = TDateTime::FromDate(2026, 3, day);
    s.BType_iO = std::stoi(flags);
    s.WorkasResturn = flags[flags.size() - 2] == 'Y';
    s.effect_avg = flags.back() == 'Y';
    // Posting comes before the insert, since its answer is the costbuyprice of the row. A failing
    // insert therefore leaves a moved balance behind unless a surrounding transaction undoes it.
    const long double cost = PostBillLineStock(*session, s);
    session->Connection().ExecuteInsert(
        "INSERT INTO bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift,"
        " Store_From_ID, Store_To_ID, m_sn, costprice, costbuyprice) VALUES (" +
            SqlInt(l.id) + "," + SqlInt(bill_id) + "," + SqlInt(l.mat) + "," + SqlInt(l.unit) + "," +
            SqlFloat(l.amount) + "," + SqlFloat(l.gift) + "," + SqlInt(l.from) + "," + SqlInt(l.to) + "," +
            SqlQuotedStr(l.sn) + "," + SqlFloat(l.costprice) + "," + SqlFloat(static_cast<double>(cost)) + ")",
        l.id);
    return cost;
  }

  // An exception from any line leaves the scope before Commit, and the bill, its earlier lines and
  // their balance moves are undone together.
  void SaveBill(int bill_id, int type, const std::vector<Line>& lines) {
    TTransactionScope tx(session->Connection());
    NewBill(bill_id, type);
    for (const Line& l : lines) Save(bill_id, type, l);
    tx.Commit();
  }

  // Every balance row: item, store, serial, quantity, in, out, value in, value out.
  std::string Balances() {
    // The last cost is not in this text, so a comparison with an earlier result says nothing about
    // mat_lastcost. The values are rounded to 4 places and cast to double, which prints 70 rather
    // than 70.0000.
    return Scalar(
        "select group_concat(concat_ws(':',mat_id,storage_id,matbal_sn,mat_amount,mat_inamount,mat_outamount,"
        "cast(round(mat_intotalprice,4) as double),cast(round(mat_outtotalprice,4) as double)) order by mat_id,storage_id,matbal_sn separator ' ')"
        " from mat_balancing");
  }
};

TEST_F(PostingTest, PurchaseMovesAverageAndDeleteTakesItBack) {
  const std::string before = Balances();
  {
    TTransactionScope tx(session->Connection());
    NewBill(100, 1);
    // 10 in stock at 5; 10 more at 7 make the moving average 6.
    EXPECT_DOUBLE_EQ(static_cast<double>(Save(100, 1, {1, 1, 1, 10, 0, 7, 0, 1, ""})), 6);
    // Item 2 has no stock, so its average is the line's own price: 3 bought and 1 gift make 4
    // units worth 4 x 2.5 = 10. The gift counts in quantity and value alike.
    EXPECT_DOUBLE_EQ(static_cast<double>(Save(100, 1, {2, 2, 2, 3, 1, 2.5, 0, 1, ""})), 2.5);
    tx.Commit();
  }
  // The value comes in at the line's own 10 x 7, not at the new average 6.
  EXPECT_EQ(Balances(), "1:1::20:10:0:70:0 2:1::4:4:0:10:0");
  // A new purchase that moves the average also records the resulting cost on the balance row, 6
  // for item 1 and 2.5 for item 2.
  EXPECT_EQ(Scalar("select group_concat(mat_lastcost order by mat_id) from mat_balancing"), "6,2.5");
  EXPECT_EQ(Scalar("select group_concat(costbuyprice order by Bill_Detail_ID) from bill_detail"), "6,2.5");

  DeleteBillDetails(*session, 100);
  // The row that the purchase opened for item 2 stays behind with zeros: a reversal takes
  // quantities back but does not remove rows.
  EXPECT_EQ(Balances(), before + " 2:1::0:0:0:0:0");
  EXPECT_EQ(Scalar("select count(*) from bill_detail"), "0");
}

// Purchases at 5 on day 1 and at 7 on day 3; a day-2 bill saved again is costed from the stock
// before it (10 at 5), not from today's average of 6.
TEST_F(PostingTest, ABillSavedAgainIsCostedAsOfItsOwnDay) {
  struct Case {
    const char* name;
    int type;
    Line line;
    double cost;
  } cases[] = {
      {"a purchase of 10 at 5", 1, {30, 1, 1, 10, 0, 5, 0, 1, ""}, 5},
      {"a sale", 2, {30, 1, 1, 4, 0, 0, 1, 0, ""}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The opening 10 units belong to no bill, so they are cleared and the stock comes from the
    // bills alone.
    Exec("DELETE FROM mat_balancing;");
    {
      TTransactionScope tx(session->Connection());
      NewBill(501, 1, 1);
      EXPECT_DOUBLE_EQ(static_cast<double>(Save(501, 1, {10, 1, 1, 10, 0, 5, 0, 1, ""}, true, 1)), 5);
      NewBill(502, 1, 3);
      // Saved before the day-2 bill on purpose: the balances now hold 20 units at (10 x 5 + 10 x
      // 7) / 20 = 6, and the next cost has to ignore the later half.
      EXPECT_DOUBLE_EQ(static_cast<double>(Save(502, 1, {20, 1, 1, 10, 0, 7, 0, 1, ""}, true, 3)), 6);
      NewBill(503, c.type, 2);
      // For the purchase, 10 at 5 before it and its own 10 at 5 give 5; counting day 3 as well
      // would give 170 / 30, about 5.67. The sale brings no cost and takes the 5 that held before
      // it.
      EXPECT_NEAR(static_cast<double>(Save(503, c.type, c.line, false, 2)), c.cost, 1e-9);
      tx.Commit();
    }
  }
}

TEST_F(PostingTest, FailureHalfWayLeavesNoTrace) {
  const std::string before = Balances();
  // The third line's stock is posted before its insert fails on id 2, so the rollback has to undo
  // three balance moves, one of them without a stored line.
  EXPECT_THROW(SaveBill(101, 1, {{1, 1, 1, 10, 0, 7, 0, 1, ""}, {2, 2, 2, 3, 0, 2, 0, 1, ""},
                                 {2, 1, 1, 1, 0, 1, 0, 1, ""}}),  // the third line repeats an id
               std::exception);
  EXPECT_EQ(Balances(), before);
  EXPECT_EQ(Scalar("select count(*) from bill_detail"), "0");
  EXPECT_EQ(Scalar("select count(*) from bill"), "0");
}

// Each bill is saved, checked, then deleted: the quantities must be as before.
TEST_F(PostingTest, EachDirectionPostsAndReversesExactly) {
  struct Case {
    const char* name;
    int type;
    Line line;
    const char* posted;
    const char* reversed;
  };
  // None of these types changes the average, so the in, out and value fields stay 0 and only the
  // quantity moves. The sale takes 4 plus 1 gift, 10 - 5 = 5. The return is posted as -2 in the
  // outgoing column, which raises the stock to 12. After the transfer is reversed, store 2 keeps
  // its new row at 0.
  const Case cases[] = {
      {"sale leaves the source", 2, {1, 1, 1, 4, 1, 0, 1, 0, ""}, "1:1::5:0:0:0:0", "1:1::10:0:0:0:0"},
      {"transfer moves both", 3, {1, 1, 1, 4, 0, 0, 1, 2, ""}, "1:1::6:0:0:0:0 1:2::4:0:0:0:0", "1:1::10:0:0:0:0 1:2::0:0:0:0:0"},
      {"return enters by less out", 4, {1, 1, 1, 2, 0, 0, 0, 1, ""}, "1:1::12:0:0:0:0", "1:1::10:0:0:0:0"},
      {"unit factor 0 counts as 1", 2, {1, 1, 3, 3, 0, 0, 1, 0, ""}, "1:1::7:0:0:0:0", "1:1::10:0:0:0:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SaveBill(200, c.type, {c.line});
    EXPECT_EQ(Balances(), c.posted);
    DeleteBillDetails(*session, 200);
    EXPECT_EQ(Balances(), c.reversed);
  }
}

TEST_F(PostingTest, SerialSwitchChoosesTheRowPostedAndReversed) {
  for (const bool by_sn : {false, true}) {
    SCOPED_TRACE(by_sn);
    SetUp();
    // Set after SetUp and before the bill is saved; posting and deleting have to run under the
    // same switch, as it decides which row a serial leads to.
    Opt().SepeateCostBySn = by_sn;
    SaveBill(300, 2, {{1, 1, 1, 2, 0, 0, 1, 0, "A"}, {2, 1, 1, 3, 0, 0, 1, 0, "B"}});
    // With the switch on, serials A and B get rows of their own, opened at -2 and -3, and the row
    // without a serial keeps its 10. With it off, both lines draw on that row: 10 - 2 - 3 = 5.
    EXPECT_EQ(Balances(), by_sn ? "1:1::10:0:0:0:0 1:1:A:-2:0:0:0:0 1:1:B:-3:0:0:0:0" : "1:1::5:0:0:0:0");
    DeleteBillDetails(*session, 300);
    EXPECT_EQ(Balances(), by_sn ? "1:1::10:0:0:0:0 1:1:A:0:0:0:0:0 1:1:B:0:0:0:0:0" : "1:1::10:0:0:0:0");
  }
}

TEST_F(PostingTest, ReversalOfAVanishedRowInsertsTheCounterMovement) {
  SaveBill(400, 2, {{1, 1, 1, 4, 0, 0, 1, 0, ""}});
  // The stored line survives while its balance row is gone, so the reversal finds nothing to
  // update.
  Exec("DELETE FROM mat_balancing;");
  int shown = -1, steps = 0, closed = 0;
  TProgressEvents progress{[&](const std::string&, int n) { shown = n; }, [&](int) { ++steps; },
                           [&] { ++closed; }};
  // Selects by line id instead of by bill, and passes the sale's flags by hand: no return, no
  // effect on the average. The line itself is not deleted here.
  ReverseBillLineBalances(*session, 400, false, false, "(1)", true, true, progress);
  // Taking back a sale of 4 adds 4, and without a row to add to, the new row holds exactly that.
  EXPECT_EQ(Balances(), "1:1::4:0:0:0:0");
  // One movement: the progress is opened with a maximum of 1, stepped once and closed once.
  EXPECT_EQ(std::make_tuple(shown, steps, closed), std::make_tuple(1, 1, 1));
  DeleteBillDetails(*session, 999);  // a bill without lines changes nothing
  EXPECT_EQ(Balances(), "1:1::4:0:0:0:0");
}

TEST_F(PostingTest, ComponentLinesAndPointOfSaleLines) {
  // Filled by hand, with no bill behind it: currency and rate are given, which spares the posting
  // from reading them from a bill row.
  TBillLineStock s;
  s.mat_id = 1;
  s.unit_id = 1;
  s.Amount = 2;
  s.Store_From_ID = 1;
  s.cur_id = 1;
  s.Cur_Equal = 1;
  s.BType_iO = -1;
  s.Process_Id = 7;  // a component of an assembled item: the assembly posts its stock
  Opt().DEF_HASManf = true;
  // The posting answers 0 before it reads or moves anything, but only while both the option and
  // the process id are set.
  EXPECT_EQ(PostBillLineStock(*session, s), 0);
  EXPECT_EQ(Balances(), "1:1::10:0:0:0:0");
  Opt().DEF_HASManf = false;
  s.Process_Id = 0;
  s.Bill_Orgin = 18;  // point-of-sale quantities are kept apart for the readers
  EXPECT_DOUBLE_EQ(static_cast<double>(PostBillLineStock(*session, s)), 5);  // the average, per line unit
  // The sale of 2 lowers the stock to 8 and is also counted in mat_posamount.
  EXPECT_EQ(Scalar("select concat(mat_amount,'/',mat_posamount) from mat_balancing"), "8/2");
}

// Balance updates gathered while a bill's lines are written go to the server together: one
// statement when they move different rows the same way, else one each; either way each row
// ends as the separate updates would leave it.
TEST_F(PostingTest, GatheredBalanceUpdatesAddWhatSeparateOnesWould) {
  // Rows 2 and 3 join the opening row, so that the moves below can name three rows by id.
  Exec("INSERT INTO mat_balancing (id, mat_id, storage_id, mat_amount, mat_lastcost) VALUES (2,2,1,10,5),(3,2,2,10,5)");
  auto move = [](int row, double out, bool in_out, bool pos) {
    TBalanceMove m;
    // The row id is given instead of being looked up, so item, store and key can stay unset in
    // these moves.
    m.LookupRow = false;
    m.known_id = row;
    m.qty_out = out;
    m.value_out = out * 5;
    m.WriteInOut = in_out;
    m.IsPointOfSale = pos;
    return m;
  };
  struct Case {
    std::vector<TBalanceMove> moves;
    size_t statements;
    std::string after;  // id:mat_amount:mat_outamount:mat_posamount
  };
  // Three different rows with the same columns share one statement. The same row twice needs two,
  // so that both moves count: 10 - 2 - 3 = 5. Moves that write different columns, plain against
  // in/out with point of sale, need two as well.
  const std::vector<Case> cases = {
      {{move(1, 2, true, false), move(2, 3, true, false), move(3, 0.25, true, false)}, 1,
       "1:8:2:0,2:7:3:0,3:9.75:0.25:0"},
      {{move(1, 2, true, false), move(1, 3, true, false)}, 2, "1:5:5:0,2:10:0:0,3:10:0:0"},  // one row twice
      {{move(1, 2, false, false), move(2, 3, true, true)}, 2, "1:8:0:0,2:7:3:3,3:10:0:0"},   // other columns
  };
  for (const Case& c : cases) {
    // Puts back the three columns that are compared; the value columns keep adding up from case to
    // case and are not looked at.
    Exec("UPDATE mat_balancing SET mat_amount=10, mat_outamount=0, mat_posamount=0");
    TBalanceUpdates gathered;
    for (const TBalanceMove& m : c.moves) updateMatBalancing(*session, m, nullptr, &gathered);
    EXPECT_EQ(Scalar("select sum(mat_outamount) from mat_balancing"), "0");  // nothing sent yet
    const std::vector<std::string> statements = BalanceUpdateStatements(gathered);
    EXPECT_EQ(statements.size(), c.statements);
    // The statements are run only now, after the check that gathering alone changed nothing, so
    // the result below comes from them.
    for (const std::string& sql : statements) session->Connection().execute_script(sql);
    EXPECT_EQ(Scalar("select group_concat(id,':',mat_amount,':',mat_outamount,':',mat_posamount order by id) "
                     "from mat_balancing"),
              c.after);
  }
}

}  // namespace
}  // namespace quenda
