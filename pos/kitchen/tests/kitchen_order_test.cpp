// Kitchen order passes: what changed since the last pass, routed to the kitchen printers and
// queued as print jobs.
#include <gtest/gtest.h>

#include "bills/model/bill_details_list.h"
#include "bills/rules/bill_mat_requests.h"
#include "pos/kitchen/tests/kitchen_fixture.h"

namespace quenda::test {
namespace {

// Order kinds as they stand in the job's OrderType variable: kNew marks quantities to prepare,
// kCancel quantities taken back.
constexpr const char* kNew = "T3727";
constexpr const char* kCancel = "T3726";

// A job as (printer, order kind, item names, quantities).
struct Ticket {
  std::string printer, kind;
  std::vector<std::string> names, quantities;
  // Compares both lists element by element, so the order of items on a ticket counts as well.
  bool operator==(const Ticket&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. It indexes
// quantities by the position in names, so both must have the same length.
void PrintTo(const Ticket& t, std::ostream* os) {
  *os << t.printer << " " << t.kind << " [";
  for (size_t i = 0; i < t.names.size(); ++i) *os << t.names[i] << " x" << t.quantities[i] << " ";
  *os << "]";
}

class KitchenOrderTest : public KitchenDbTest {
 protected:
  // Reading empties the queue, so each call returns just the jobs queued since the previous one
  // and a test can check pass after pass.
  std::vector<Ticket> Tickets() {
    std::vector<Ticket> out;
    for (const QueuedJob& j : Jobs())
      out.push_back({j.printer, j.Var("OrderType"), j.Column("ColName"), j.Column("ColQuant")});
    session->MConnection().execute_script("delete from info_print");
    return out;
  }
};

TEST_F(KitchenOrderTest, APassPrintsWhatWasAddedAndTakenAwaySinceTheLastOne) {
  Route(1, true, 1);  // class 1 and, through the tree, drinks
  Route(2, true, 3);  // desserts
  NewBill({{6, 2}, {7, 5}, {9, 1}});
  kitchen_->TakeKitchenSnapshot();
  // Tea goes from 2 to 5 and cake from 5 to 2, which gives 3 new teas and 3 cancelled cakes. Juice
  // stays at 1 and appears nowhere. The cancellation is queued ahead of the addition.
  Line(0).SetUnitAmount(5);
  Line(1).SetUnitAmount(2);
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"2", kCancel, {"cake"}, {"3"}}, {"1", kNew, {"tea"}, {"3"}}}));

  kitchen_->TablePerformKitechPrint(false);  // the snapshot was retaken: nothing changed since
  EXPECT_TRUE(Tickets().empty());

  // The quantity stays 5, but the noted line no longer matches its snapshot entry: the old 5 are
  // cancelled and 5 are sent again.
  Line(0).SetAcc_Notes("no sugar");  // lines match only with the same note
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"1", kCancel, {"tea"}, {"5"}}, {"1", kNew, {"tea"}, {"5"}}}));

  kitchen_->PrintInKitchen = false;
  // Juice rises from 1 to 4, which would queue 3 more if kitchen printing were on.
  Line(2).SetUnitAmount(4);
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_TRUE(Tickets().empty());
}

// The snapshot holds 4 teas at 10 and the bill now has 2 at 10 and 3 at 20. Going backwards, the 4
// use up the 3 at 20 and then 1 of the 2 at 10, leaving 1 at price 10. Going forwards would leave
// 1 at 20, so the price column shows the direction.
TEST_F(KitchenOrderTest, EqualLinesAreConsumedFromTheLastOneBackwards) {
  Route(1, true, 2);
  NewBill({{6, 4, 0, 10}});
  kitchen_->TakeKitchenSnapshot();
  bill_->bill_detailsList().Clear(true);
  AddItems({{6, 2, 0, 10}, {6, 3, 0, 20}});
  kitchen_->TablePerformKitechPrint(false);
  const std::vector<QueuedJob> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Var("OrderType"), kNew);
  EXPECT_EQ(jobs[0].Column("ColQuant"), std::vector<std::string>{"1"});
  EXPECT_EQ(jobs[0].Column("ColSprice"), std::vector<std::string>{"10"});  // what is left of the first line
}

TEST_F(KitchenOrderTest, GiftsAreConsumedAfterTheOrderedQuantity) {
  // An empty bill is enough, and no route is needed: the entries below are put straight into the
  // snapshot list and nothing is printed.
  NewBill({});
  struct Case {
    double wanted, gift, amount;
    double wanted_after, gift_after, amount_after;
  };
  // With 2 ordered and 1 gift, taking 2.5 uses up the 2 and then half the gift. Taking 4 uses up
  // all 3 and leaves 1 to be matched elsewhere. A negative amount changes nothing.
  const Case cases[] = {{2, 1, 1, 1, 1, 0}, {2, 1, 2.5, 0, 0.5, 0}, {2, 1, 4, 0, 0, 1}, {0, 2, 1, 0, 1, 0},
                        {0, 0, 3, 0, 0, 3}, {2, 1, -1, 2, 1, -1}};
  for (const Case& c : cases) {
    TBillMat& e = kitchen_->OrginalBillDetailsList().Add();
    e.SetMat_WantedAmt(c.wanted);
    e.Material_giftAmount = c.gift;
    // A copy, since the call lowers its second argument to what could not be consumed.
    double a = c.amount;
    kitchen_->ConsumeItemQuantity(e, a);
    EXPECT_EQ(e.Mat_WantedAmt(), c.wanted_after) << c.wanted << "+" << c.gift << " less " << c.amount;
    EXPECT_EQ(e.Material_giftAmount, c.gift_after) << c.wanted << "+" << c.gift << " less " << c.amount;
    EXPECT_EQ(a, c.amount_after) << c.wanted << "+" << c.gift << " less " << c.amount;
  }
  kitchen_->DropEmptyItems(kitchen_->OrginalBillDetailsList());
  // Of the six entries, the one that lost 4 and the one that began at zero have neither quantity
  // nor gift left. An entry with only a gift remaining is kept.
  EXPECT_EQ(kitchen_->OrginalBillDetailsList().Count(), 4);
}

TEST_F(KitchenOrderTest, ReturnsSwapTheSidesAndADeletionCancelsTheWholeSnapshot) {
  Route(1, true, 1);
  // On a return type, a line added to the bill goes out as a cancellation.
  NewBill({{6, 2}}, KitchenType([](TDC_bill_type& t) { t.WorkasResturn = true; }));
  kitchen_->TablePerformKitechPrint(false);  // a new bill: its first pass sends every line
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"1", kCancel, {"tea"}, {"2"}}}));

  // Two ordered teas and one gift are cancelled as a single quantity of 3.
  NewBill({{6, 2, 1}, {9, 1}});
  kitchen_->TakeKitchenSnapshot();
  bill_->bill_detailsList().Clear(true);
  kitchen_->TablePerformKitechPrint(true);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"1", kCancel, {"tea", "juice"}, {"3", "1"}}}));
}

TEST_F(KitchenOrderTest, SkippedLinesAreNeverSentAsAdditions) {
  Route(1, true, 1);
  NewBill({{6, 1}, {9, 1}});
  // The list holds addresses of bill lines, not copies. The pass empties it, so a skip counts for
  // one pass.
  kitchen_->SkipPrintList().push_back(&Line(0));
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"1", kNew, {"juice"}, {"1"}}}));
  EXPECT_TRUE(kitchen_->SkipPrintList().empty());
  EXPECT_EQ(kitchen_->OrginalBillDetailsList().Count(), 2);  // part of the snapshot from now on
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_TRUE(Tickets().empty());
}

TEST_F(KitchenOrderTest, ItemsGoToTheirOwnPrinterBeforeTheirClassPrinter) {
  // Tea matches both rows but prints on 5 alone, since an item row takes the line before class
  // rows are considered. With tickets on two printers the order counts as combined; the next test
  // expects false when a single ticket holds everything.
  Route(5, false, 6);  // tea by item
  Route(1, true, 1);   // and every drink by class
  NewBill({{6, 1}, {9, 2}});
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"5", kNew, {"tea"}, {"1"}}, {"1", kNew, {"juice"}, {"2"}}}));
  EXPECT_TRUE(kitchen_->ISCombinedInvoice());
}

TEST_F(KitchenOrderTest, ClassRowsOfOnePrinterShareATicketUnlessSeparatedByClass) {
  Route(1, true, 2);
  Route(1, true, 3);
  NewBill({{6, 1}, {7, 1}});
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"1", kNew, {"tea", "cake"}, {"1", "1"}}}));
  EXPECT_FALSE(kitchen_->ISCombinedInvoice());

  // The same two rows now give one ticket per class, although both name printer 1.
  session->Options().SeperatePrintByClass = true;
  NewBill({{6, 1}, {7, 1}});
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"1", kNew, {"tea"}, {"1"}}, {"1", kNew, {"cake"}, {"1"}}}));
}

TEST_F(KitchenOrderTest, HallsAndTheExtraPrinterBoundTheRouting) {
  // The place is not in hall 3 yet, so the class row does not apply and printer 9 alone gets both
  // lines. Cake has no route at all and still reaches it.
  Route(1, true, 1, 3);  // hall 3 only
  session->Options().Res_HaveCorPrt = true;
  session->Options().Res_CorPrt = "9";
  NewBill({{6, 1}, {7, 2}});
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"9", kNew, {"tea", "cake"}, {"1", "2"}}}));

  // In hall 3 the row applies. The extra printer repeats the routed ticket and comes after it.
  place_ = {true, 11, "T11", 3, "garden"};
  NewBill({{6, 1}});
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_EQ(Tickets(), (std::vector<Ticket>{{"1", kNew, {"tea"}, {"1"}}, {"9", kNew, {"tea"}, {"1"}}}));

  NewBill({{8, 3}});  // an item without class reaches no kitchen, not even the extra printer
  kitchen_->TablePerformKitechPrint(false);
  EXPECT_TRUE(Tickets().empty());
}

}  // namespace
}  // namespace quenda::test
