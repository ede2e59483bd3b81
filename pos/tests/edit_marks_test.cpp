#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "pos/tests/pos_fixture.h"
#include "pos/kitchen/pos_kitchen.h"
#include "admin/users/editing_list.h"
#include "testsupport/services.h"

namespace quenda::test {
namespace {

// Two terminals (sessions) on one table: the edit marks of the bill and the table keep the
// second out while the first edits, and go when the first controller does.
class EditMarksTest : public PosDbTest {
 protected:
  static void SetUpTestSuite() {
    PosDbTest::SetUpTestSuite();
    RegisterEditingListSessionPart();
  }
  void SetUp() override {
    PosDbTest::SetUp();
    second = NewSuiteSession();
    ASSERT_TRUE(second->OpenCompanyConnection());
    second->user().UserID = 1;
    second->Options().ResOptions.NormalBill = type;
  }
  void TearDown() override {
    terminals.clear();
    sessions.clear();
    second.reset();
    PosDbTest::TearDown();
  }
  // A terminal of a session of its own with the table's bill loaded.
  TBC_Pos& Terminal(int table) {
    sessions.push_back(NewSuiteSession());
    EXPECT_TRUE(sessions.back()->OpenCompanyConnection());
    sessions.back()->user().UserID = 1;
    terminals.push_back(std::make_unique<TBC_Pos>(*sessions.back(), type, [](int, int, int) {}, [] {}));
    EXPECT_TRUE(terminals.back()->TableLoadBill(table, 0, 0));
    return *terminals.back();
  }
  std::unique_ptr<Tu_session> second;
  std::vector<std::unique_ptr<Tu_session>> sessions;
  std::vector<std::unique_ptr<TBC_Pos>> terminals;
};

TEST_F(EditMarksTest, ASecondTerminalWaitsUntilTheFirstControllerIsGone) {
  const int table = MakeTable("K1");
  auto first = SavedTableBill(table, {{1, 1, 10}});
  ASSERT_TRUE(first->TableEditMode());
  ASSERT_NE(session->EditingList(), nullptr);
  TBC_Pos other(*second, type);
  ASSERT_TRUE(other.TableLoadBill(table, 0, 0));
  EXPECT_EQ(ErrCodeOf([&] { other.SetTableEditMode(true); }), 1403);
  EXPECT_FALSE(other.TableEditMode());
  first.reset();  // never left edit mode
  other.SetTableEditMode(true);
  EXPECT_TRUE(other.TableEditMode());
  other.SetTableEditMode(false);
}

// Six terminals take one table bill into edit mode at the same moment: one holds it, the others
// are refused; once it lets go, the next one gets it.
TEST_F(EditMarksTest, OfTerminalsTryingAtOnceExactlyOneEdits) {
  constexpr int kTerminals = 6;
  const int table = MakeTable("K2");
  SavedBillId(table, {{1, 1, 10}});
  for (int i = 0; i < kTerminals; ++i) Terminal(table);
  std::atomic<int> ready{0};
  std::vector<int> codes(kTerminals, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < kTerminals; ++i)
    threads.emplace_back([&, i] {
      ++ready;
      while (ready.load() < kTerminals) std::this_thread::yield();
      codes[static_cast<size_t>(i)] = ErrCodeOf([&] { terminals[static_cast<size_t>(i)]->SetTableEditMode(true); });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 1403), kTerminals - 1);
  const auto holder = static_cast<size_t>(std::find(codes.begin(), codes.end(), 0) - codes.begin());
  ASSERT_LT(holder, codes.size());
  EXPECT_TRUE(terminals[holder]->TableEditMode());
  terminals[holder]->SetTableEditMode(false);
  const size_t next = (holder + 1) % codes.size();
  terminals[next]->SetTableEditMode(true);
  EXPECT_TRUE(terminals[next]->TableEditMode());
  EXPECT_EQ(ErrCodeOf([&] { terminals[holder]->SetTableEditMode(true); }), 1403);
}

// Terminals closing or printing their tables' bills at once each draw a number of their own.
TEST_F(EditMarksTest, TerminalsNumberingAtOnceNeverShareANumber) {
  constexpr int kTerminals = 6;
  const struct {
    const char* name;
    std::function<bool(TBC_Pos&)> run;
  } operations[] = {
      {"close", [](TBC_Pos& t) { bool deleted = false; return t.TableClose(deleted, 0, 0, 0, "", true); }},
      {"print", [](TBC_Pos& t) { return t.Kitchen().TablePrintBill(0, 0, 0, "", false, 2); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    const size_t first = terminals.size();
    std::string bills = "0";
    for (int i = 0; i < kTerminals; ++i) {
      const int table = MakeTable(std::string(op.name) + std::to_string(i));
      bills += "," + std::to_string(SavedBillId(table, {{1, 1, 10}}));
      Terminal(table);
    }
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (size_t i = first; i < terminals.size(); ++i)
      threads.emplace_back([&, i] {
        ++ready;
        while (ready.load() < kTerminals) std::this_thread::yield();
        EXPECT_TRUE(op.run(*terminals[i]));
      });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Count("select count(distinct bill_tid) from pos_bill where bill_tid!=0 and bill_id in (" + bills + ")"),
              kTerminals);
  }
}

// With the edit marks switched off both terminals edit the bill; the later save finds the bill
// changed since it loaded it and is refused, so the first terminal's lines stay.
TEST_F(EditMarksTest, WithoutMarksTheLaterOfTwoEditsIsRefused) {
  const int table = MakeTable("K3");
  const int bill = SavedBillId(table, {{1, 1, 10}});
  session->Options().DisableEditlist = second->Options().DisableEditlist = true;
  auto first = Controller();
  TBC_Pos other(*second, type, [](int, int, int) {}, [] {});
  for (TBC_Pos* pos : {first.get(), &other}) {
    ASSERT_TRUE(pos->TableLoadBill(table, 0, 0));
    pos->SetTableEditMode(true);
  }
  AddLine(*first, 2, 1, 5);
  AddLine(other, 2, 4, 5);
  EXPECT_TRUE(first->TableSaveBill(false, false));
  EXPECT_EQ(ErrCodeOf([&] { other.TableSaveBill(false, false); }), 1403);
  session->Options().DisableEditlist = second->Options().DisableEditlist = false;
  EXPECT_EQ(Num("select sum(Amount) from pos_bill_detail where Process_Material_ID=2 and bill_id=" +
                std::to_string(bill)),
            1);
  // Loaded again, the second terminal saves its change.
  other.SetTableEditMode(false);
  first.reset();
  ASSERT_TRUE(other.TableLoadBill(table, 0, 0));
  other.SetTableEditMode(true);
  AddLine(other, 2, 4, 5);
  EXPECT_TRUE(other.TableSaveBill(false, false));
  EXPECT_EQ(Count("select count(*) from pos_bill_detail where bill_id=" + std::to_string(bill)), 3);
}

}  // namespace
}  // namespace quenda::test
