// One bill, one transaction, under a connection killed in the middle of a save; numbers that stay
// unique while eight workstations save bills of one type at once; offers whose last uses several
// workstations take at once; offers counted from the bills saved with them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/pos_offers.h"
#include "bills/rules/tests/rules_fixture.h"
#include "core/db/my_connection.h"
#include "core/types/account_exception.h"

namespace quenda::test {
namespace {

using Clock = std::chrono::steady_clock;

class StressTest : public RulesDbTest {
 protected:
  static constexpr int kFirstItem = 90;
  static constexpr double kStock = 100000;

  // Five items 90..94 with 100,000 pieces each in store 1, bought by one purchase (made once per
  // database: the tests share it, and the stock checks count every stored line).
  void StockedItems() {
    if (Count("select count(*) from material where Material_id=" + std::to_string(kFirstItem)) != 0) return;
    std::vector<std::tuple<int, double, double>> bought;
    for (int id = kFirstItem; id < kFirstItem + 5; ++id) {
      const std::string n = std::to_string(id);
      Exec("insert into material (Material_id, Material_code, Material_aname, cur_id, Material_Class_ID, per_level, "
           "mat_isfrez, material_uuid) values (" + n + ",'S" + n + "','stress " + n + "',1,1,0,'N',uuid())");
      Exec("insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) "
           "values (" + n + ",'piece'," + n + ",1,10,8,'',uuid())");
      bought.emplace_back(id, kStock, 8);
    }
    Buy(*session, 1, bought);
  }
  static std::unique_ptr<TBC_bill> FiveLines(Tu_session& s, int type, bool pos) {
    auto b = std::make_unique<TBC_bill>(s, type, true, TShowStorListFunc{}, pos);
    b->SetStorId(1);
    for (int k = 0; k < 5; ++k) {
      TDc_bill_detail& l = AddLine(*b, kFirstItem + k, k + 1, 10 + k);
      l.SetUnit(kFirstItem + k, 1, "piece");
    }
    return b;
  }
  // Counts one station's attempt: done, refused with the code `refusal`, or failed.
  template <class F>
  static void Tally(F attempt, int refusal, std::atomic<int>& done, std::atomic<int>& refused,
                    std::atomic<int>& failed) {
    try {
      attempt() ? ++done : ++failed;
    } catch (const EAccountException& e) {
      e.ErrCode() == refusal ? ++refused : ++failed;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "failed: %s\n", e.what());
      ++failed;
    }
  }
  // Offer `id` chosen as a voucher: 10% off any bill total, for at most `uses` bills in all and
  // `per_client` bills of one client (0: no limit).
  void VoucherOffer(int id, int uses, int per_client) {
    const std::string n = std::to_string(id);
    Exec("insert into pos_offers (poffer_id, poffer_typeid, poffer_name, poffer_clientgroupid, poffer_brid, "
         "poffer_autoinsert, poffer_clientid, poffer_notRepdaycount, poffer_quantity, poffer_clientquantity, "
         "poffer_uuid) values (" + n + ",0,'voucher " + n + "',0,0,'N',0,0," + std::to_string(uses) + "," +
         std::to_string(per_client) + ",uuid());"
         "insert into posdiscount (pdis_poffer_id, pdis_FromVal, pdis_ToVal, pdis_per, pdis_val, pdis_curid) "
         "values (" + n + ",0,1000000,10,0,1)");
  }
  // A sale of one piece of item 1 to `client` (0: none) on `s` that carries the voucher offer
  // `offer`.
  static std::unique_ptr<TBC_bill> OfferedSale(Tu_session& s, int type, bool pos, int offer, int client = 1) {
    s.Options().TherePosTotalDiscount = true;
    auto b = std::make_unique<TBC_bill>(s, type, true, TShowStorListFunc{}, pos);
    b->SetStorId(1);
    if (client != 0) b->SetClient(client, 1, false, true);
    AddLine(*b, 1, 1, 10);
    EXPECT_TRUE(b->LoadDiscontVoucher(offer));
    return b;
  }
  // Bills that carry the offer.
  int OfferUses(int offer, bool pos) {
    return Count(std::string("select count(distinct bd_bill_id) from ") + (pos ? "pos_bill_discounts" : "bill_discounts") +
                 " where bd_orgin=1 and bd_orgin_Id=" + std::to_string(offer));
  }
  int OfferType() {
    return SaleType([](TDC_bill_type& t) {
      t.BType_AppliePOsDiscount = true;
      t.Bill_DisAcc_Acc = 13;
    });
  }
  // Stock on hand of the stressed items equals the start less every stored line.
  void ExpectStockMatchesLines(const char* amount_column, const char* lines_table) {
    for (int id = kFirstItem; id < kFirstItem + 5; ++id) {
      const std::string n = std::to_string(id);
      const double on_hand = Num(std::string("select ") + amount_column +
                                 " from mat_balancing where storage_id=1 and mat_id=" + n);
      // The stocking purchase, the first bill holding these items, is no sale.
      const std::string not_bought =
          std::string(lines_table) == "bill_detail"
              ? " and Bill_ID<>(select min(Bill_ID) from bill_detail where Process_Material_ID=" + n + ")"
              : "";
      const double sold = Num(std::string("select ifnull(sum(Amount),0) from ") + lines_table +
                              " where Process_Material_ID=" + n + not_bought);
      EXPECT_DOUBLE_EQ(on_hand, (std::string(amount_column) == "mat_amount" ? kStock : 0) - sold) << n;
    }
  }
};

TEST_F(StressTest, ABillKilledInTheMiddleOfItsSaveIsWholeOrAbsent) {
  StockedItems();
  const int type = SaleType();
  Tconnection killer(session->Connection().Settings());
  // How long one save takes, so that the kills fall inside saves.
  const auto t0 = Clock::now();
  auto probe = FiveLines(*session, type, false);
  ASSERT_TRUE(SaveChecked(*probe));
  const auto save_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
  std::mt19937 random(20240322);
  std::uniform_int_distribution<long> delay(0, std::max<long>(1, save_time));
  int failed = 0;
  for (int i = 0; i < 100; ++i) {
    // A workstation of its own for every save: a killed connection is not used again.
    auto station = NewSuiteSession();
    ASSERT_TRUE(station->OpenCompanyConnection());
    station->user().UserID = 1;
    auto b = FiveLines(*station, type, false);
    const unsigned long target = station->Connection().get_my_connection()->ServerThreadId();
    const long wait = delay(random);
    std::thread kill([&killer, target, wait] {
      std::this_thread::sleep_for(std::chrono::microseconds(wait));
      killer.RunCommand("KILL " + std::to_string(target));
    });
    try {
      if (!SaveChecked(*b)) ++failed;
    } catch (const std::exception&) {
      ++failed;
    }
    kill.join();
    try {
      b.reset();
      station.reset();
    } catch (const std::exception&) {
    }
  }
  // MariaDB can keep a table whose triggers a killed connection was loading with those triggers
  // broken ("Unknown trigger has an error in its body") for every later session. That is the
  // server's own cache, not what the saves stored: reopen the tables that carry triggers.
  std::string with_triggers;
  for (const auto& row : RawSql(CompanyDb()).Query("select distinct event_object_table from information_schema.triggers "
                                                   "where trigger_schema=database()"))
    with_triggers += (with_triggers.empty() ? "`" : ", `") + row[0].value_or("") + "`";
  if (!with_triggers.empty()) RawSql(CompanyDb()).Exec("flush tables " + with_triggers);
  std::printf("killed saves: %d of 100 (one save takes %ld us)\n", failed, static_cast<long>(save_time));
  EXPECT_GT(failed, 10);  // the kills did land inside saves
  const int bills = Count("select count(*) from bill where Bill_Type_ID=" + std::to_string(type));
  EXPECT_GE(bills, 100 - failed + 1);
  // Every stored bill is whole: five lines and a balanced voucher of its own.
  EXPECT_EQ(Count("select count(*) from bill b where Bill_Type_ID=" + std::to_string(type) +
                  " and (select count(*) from bill_detail d where d.Bill_ID=b.Bill_ID)<>5"),
            0);
  EXPECT_EQ(Count("select count(*) from bill b where Bill_Type_ID=" + std::to_string(type) +
                  " and not exists (select 1 from acc_bonds where Bn_Id=b.Bill_Bonds_ID)"),
            0);
  EXPECT_EQ(Count("select count(*) from (select MM_Bn_Id from acc_moneymoves group by MM_Bn_Id "
                  "having abs(sum(MM_Val))>0.001) unbalanced"),
            0);
  // Nothing of an absent bill is left behind.
  EXPECT_EQ(Count("select count(*) from bill_detail d where not exists (select 1 from bill b where "
                  "b.Bill_ID=d.Bill_ID)"),
            0);
  EXPECT_EQ(Count("select count(*) from acc_bonds v where Bn_Orgin2=65 and not exists (select 1 from bill b "
                  "where b.Bill_Bonds_ID=v.Bn_Id)"),
            0);
  EXPECT_EQ(Count("select count(*) from acc_moneymoves m where not exists (select 1 from acc_bonds v where "
                  "v.Bn_Id=m.MM_Bn_Id)"),
            0);
  ExpectStockMatchesLines("mat_amount", "bill_detail");
}

TEST_F(StressTest, EightWorkstationsSavingAtOnceNeverShareANumber) {
  StockedItems();
  for (const bool pos : {false, true}) {
    const int type = SaleType();
    std::atomic<int> saved{0}, errors{0};
    std::vector<std::thread> stations;
    for (int w = 0; w < 8; ++w)
      stations.emplace_back([&, pos] {
        auto s = NewSuiteSession();
        if (!s->OpenCompanyConnection()) {
          errors += 50;
          return;
        }
        s->user().UserID = 1;
        for (int i = 0; i < 50; ++i) {
          try {
            auto b = FiveLines(*s, type, pos);
            if (SaveChecked(*b) && b->bill_id > 0) ++saved;
            else ++errors;
          } catch (const std::exception& e) {
            std::fprintf(stderr, "save failed: %s\n", e.what());
            ++errors;
          }
        }
      });
    for (auto& t : stations) t.join();
    const std::string table = pos ? "pos_bill" : "bill";
    const std::string of_type = " from " + table + " where Bill_Type_ID=" + std::to_string(type);
    EXPECT_EQ(errors.load(), 0) << table;
    EXPECT_EQ(saved.load(), 400) << table;
    EXPECT_EQ(Count("select count(*)" + of_type), 400) << table;
    EXPECT_EQ(Count("select count(distinct bill_tid)" + of_type), 400) << table;
    EXPECT_EQ(Count("select max(bill_tid)" + of_type), 400) << table;
  }
  ExpectStockMatchesLines("mat_amount", "bill_detail");
  ExpectStockMatchesLines("mat_posamount", "pos_bill_detail");
}

// Four stations each pay every one of fifteen credit sales of 70 in full at the same moment:
// one payment of each bill is saved, the others are refused as more than it owes and leave
// nothing behind.
TEST_F(StressTest, StationsPayingOneBillAtOnceNeverPayMoreThanItOwes) {
  constexpr int kStations = 4, kBills = 15;
  const int type = SaleType([](TDC_bill_type& t) { t.IsCashBill = false; });
  const int receipt = ReceiptType(1);
  std::vector<int> bills;
  for (int i = 0; i < kBills; ++i) {
    auto b = Sale(type, {{1, 1, 70}});
    b->Setpay_type(false);
    b->SetClient(1, 1, false, true);
    ASSERT_TRUE(SaveUnchecked(*b));
    bills.push_back(b->bill_id);
  }
  std::atomic<int> paid{0}, refused{0}, failed{0};
  std::vector<std::thread> stations;
  for (int w = 0; w < kStations; ++w)
    stations.emplace_back([&, w] {
      auto s = NewSuiteSession();
      if (!s->OpenCompanyConnection()) {
        failed += kBills;
        return;
      }
      s->user().UserID = 1;
      for (int i = 0; i < kBills; ++i)
        Tally(
            [&] {
              TBC_bill b(*s, type, true, TShowStorListFunc{}, false);
              b.LoadBill(bills[static_cast<size_t>((i + w * 4) % kBills)], false, false, true, false, true, true,
                         false, false);
              return b.AddBondPayment(receipt, 70, TDateTime(), 0, 0, 23, 0, 0, "", "") > 0;
            },
            1381, paid, refused, failed);
    });
  for (auto& t : stations) t.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(paid.load(), kBills);
  EXPECT_EQ(refused.load(), (kStations - 1) * kBills);
  for (int bill : bills) {
    const std::string id = std::to_string(bill);
    EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Orgin2=3 and Bn_OrginId=" + id), 1) << bill;
    EXPECT_DOUBLE_EQ(Num("select ifnull(sum(br_value),0) from bond_relations inner join bill on "
                         "br_sbn_id=Bill_Bonds_ID where Bill_ID=" + id),
                     70)
        << bill;
  }
}

// Two stations change one stored line of 2 pieces, one to 5 and one to 7, at the same moment: one
// save wins, the other learns that the bill changed since it loaded it, and the stock holds what
// the stored lines say.
TEST_F(StressTest, TwoStationsEditingOneBillNeverOverwriteEachOther) {
  StockedItems();
  const int type = SaleType();
  auto bill = std::make_unique<TBC_bill>(*session, type, true, TShowStorListFunc{}, false);
  bill->SetStorId(1);
  AddLine(*bill, kFirstItem, 2, 10).SetUnit(kFirstItem, 1, "piece");
  ASSERT_TRUE(SaveChecked(*bill));
  const int id = bill->bill_id;
  const auto stored = [&] {
    return Num("select sum(Amount) from bill_detail where Bill_ID=" + std::to_string(id));
  };
  // A station's copy of the bill, its line set to `amount`.
  const auto edited = [&](Tu_session& s, double amount) {
    auto b = std::make_unique<TBC_bill>(s, 0, true, TShowStorListFunc{}, false);
    b->LoadBill(id, false, false, true, false, true, true, false, false);
    b->bill_detailsList().GetItem(0).SetAmount(amount);
    return b;
  };
  auto s1 = NewStation(), s2 = NewStation();

  // One after the other: the later save was loaded before the earlier one.
  auto first = edited(*s1, 5), second = edited(*s2, 7);
  ASSERT_TRUE(SaveChecked(*first));
  EXPECT_EQ(ErrCodeOf([&] { SaveChecked(*second); }), 1403);
  EXPECT_EQ(stored(), 5);
  // Saved again by the station that wrote last, the bill is its own.
  first->bill_detailsList().GetItem(0).SetAmount(3);
  ASSERT_TRUE(SaveChecked(*first));

  for (int round = 0; round < 10; ++round) {
    auto back = edited(*s1, 2);
    ASSERT_TRUE(SaveChecked(*back));
    auto a = edited(*s1, 5), b = edited(*s2, 7);
    std::atomic<int> ready{0};
    int codes[2] = {-1, -1};
    const auto save = [&](TBC_bill& copy, int& code) {
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      code = ErrCodeOf([&] {
        if (!SaveChecked(copy)) throw EAccountException("not saved", -1);
      });
    };
    std::thread one(save, std::ref(*a), std::ref(codes[0])), two(save, std::ref(*b), std::ref(codes[1]));
    one.join();
    two.join();
    EXPECT_EQ((codes[0] == 0) + (codes[1] == 0), 1) << round;
    EXPECT_EQ(codes[0] + codes[1], 1403) << round;
    EXPECT_EQ(stored(), codes[0] == 0 ? 5 : 7) << round;
  }
  ExpectStockMatchesLines("mat_amount", "bill_detail");
}

// One station edits a bill while another deletes it, twenty times: the server's deadlocks never
// reach either caller; the edit wins (and the delete then removes it) or is refused as stale, or
// the loser is told that another workstation is saving the bill; what stays is whole.
TEST_F(StressTest, EditsRacingDeletesOfOneBillEndCleanly) {
  StockedItems();
  const int type = SaleType();
  auto deleter = NewStation(), editor = NewStation();
  for (int round = 0; round < 20; ++round) {
    auto bill = FiveLines(*session, type, false);
    ASSERT_TRUE(SaveChecked(*bill));
    const std::string id = std::to_string(bill->bill_id);
    auto copy = std::make_unique<TBC_bill>(*editor, 0, true, TShowStorListFunc{}, false);
    copy->LoadBill(bill->bill_id, false, false, true, false, true, true, false, false);
    copy->bill_detailsList().GetItem(0).SetAmount(7);
    std::atomic<int> ready{0};
    int edit_code = -1, delete_code = -1;
    std::string raw;  // what reached a caller that is no business refusal
    const auto at_once = [&](int& code, const std::function<bool()>& work) {
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      try {
        code = work() ? 0 : -1;
      } catch (const EAccountException& e) {
        code = e.ErrCode();
      } catch (const std::exception& e) {
        raw += e.what();
      }
    };
    std::thread edit(at_once, std::ref(edit_code), [&] { return SaveChecked(*copy); });
    std::thread remove(at_once, std::ref(delete_code), [&] {
      TBC_bill b(*deleter, type, true, TShowStorListFunc{}, false);
      TDelBillArgs a;
      a.CheckDelVaildation = false;
      b.LoadBill(bill->bill_id, false, false, true, false, true, true, false, false);
      return b.DelBill(a);
    });
    edit.join();
    remove.join();
    EXPECT_EQ(raw, "") << round;
    EXPECT_TRUE(edit_code == 0 || edit_code == 1403) << round << ": " << edit_code;
    EXPECT_TRUE(delete_code == 0 || delete_code == 1403) << round << ": " << delete_code;
    EXPECT_TRUE(edit_code == 0 || delete_code == 0) << round;
    const bool gone = Count("select count(*) from bill where Bill_ID=" + id) == 0;
    EXPECT_EQ(gone, delete_code == 0) << round;
    if (gone) {
      EXPECT_EQ(Count("select count(*) from bill_detail where Bill_ID=" + id), 0) << round;
      EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Orgin2=65 and Bn_OrginId=" + id), 0) << round;
    } else {
      EXPECT_EQ(Num("select sum(Amount) from bill_detail where Bill_ID=" + id), edit_code == 0 ? 21 : 15) << round;
      EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Orgin2=65 and Bn_OrginId=" + id), 1) << round;
    }
  }
  ExpectStockMatchesLines("mat_amount", "bill_detail");
}

// A save that loses to another workstation's locks once is run again from the start: the bill
// is stored once, with the id and number of the second run.
TEST_F(StressTest, ASaveThatLostItsLocksOnceIsStoredByTheSecondRun) {
  StockedItems();
  const int type = SaleType();
  auto bill = FiveLines(*session, type, false);
  const int bills_before = Count("select count(*) from bill");
  {
    // The end of the line table: the new bill's lines wait there.
    TBriefRowLock other(CompanyDb(), "select count(*) from bill_detail where Bill_Detail_ID>=0 for update",
                        session->Connection());
    ASSERT_TRUE(SaveChecked(*bill));
  }
  EXPECT_EQ(Count("select count(*) from bill"), bills_before + 1);
  const std::string id = std::to_string(bill->bill_id);
  EXPECT_EQ(Count("select bill_tid from bill where Bill_ID=" + id), bill->bill_tid());
  EXPECT_EQ(Num("select sum(Amount) from bill_detail where Bill_ID=" + id), 15);
  EXPECT_EQ(Count("select count(*) from bill_detail where Bill_ID=" + id), 5);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Id=" + std::to_string(bill->Bill_Bonds_ID)), 1);
  ExpectStockMatchesLines("mat_amount", "bill_detail");
}

// Two stations chose an offer with one use left; the second to save learns that the first took
// it, and nothing of its bill stays. The first bill, saved again, does not count its own use.
TEST_F(StressTest, ABillWhoseOfferWasUsedUpMeanwhileIsRefusedWhole) {
  const int type = OfferType();
  int offer = 300;
  for (const bool pos : {false, true}) {
    const std::string table = pos ? "pos_bill" : "bill";
    VoucherOffer(++offer, 1, 0);
    auto first = OfferedSale(*session, type, pos, offer), second = OfferedSale(*session, type, pos, offer),
         quiet = OfferedSale(*session, type, pos, offer);
    ASSERT_TRUE(SaveChecked(*first)) << table;
    EXPECT_EQ(ErrCodeOf([&] { SaveChecked(*second); }), 1390) << table;
    EXPECT_EQ(second->bill_id, 0) << table;
    quiet->SetEnavelExceptions(false);  // refused by its answer alone, and rolled back all the same
    EXPECT_FALSE(SaveChecked(*quiet)) << table;
    EXPECT_EQ(quiet->bill_id, 0) << table;
    EXPECT_EQ(Count("select count(*) from " + table + " where Bill_Type_ID=" + std::to_string(type)), 1) << table;
    EXPECT_EQ(OfferUses(offer, pos), 1) << table;

    auto again = std::make_unique<TBC_bill>(*session, type, true, TShowStorListFunc{}, pos);
    ASSERT_TRUE(again->LoadBill(first->bill_id, false, false, true, false, true, true, false, false));
    ASSERT_EQ(again->OfferId(), offer) << table;
    again->bill_detailsList().GetItem(0).SetAmount(2);
    EXPECT_TRUE(SaveChecked(*again)) << table;
    EXPECT_EQ(OfferUses(offer, pos), 1) << table;
    Exec("delete from " + table + "_discounts; delete from " + table + "_detail; delete from " + table);
  }
}

// A stored bill holding an offer's last use keeps it when its client changes, since its own use
// does not count against it; another bill still finds the offer used up.
TEST_F(StressTest, AStoredBillKeepsTheLastUseOfItsOfferWhenItsClientChanges) {
  const int type = OfferType();
  int offer = 350;
  for (const bool pos : {false, true}) {
    const std::string table = pos ? "pos_bill" : "bill";
    VoucherOffer(++offer, 1, 0);
    auto first = OfferedSale(*session, type, pos, offer, 0);
    ASSERT_TRUE(SaveChecked(*first)) << table;

    TBC_bill again(*session, type, true, TShowStorListFunc{}, pos);
    ASSERT_TRUE(again.LoadBill(first->bill_id, false, false, true, false, true, true, false, false));
    ASSERT_EQ(again.OfferId(), offer) << table;
    again.SetClient(1, 1, false, true);
    EXPECT_EQ(again.VoucherArray(), IntArray{offer}) << table;
    // Offers stay as stored while the bill loads; once editing goes on they are worked out again.
    again.SetPauseGroupOffer(false);
    again.bill_detailsList().GetItem(0).SetAmount(2);
    EXPECT_EQ(again.OfferId(), offer) << table;
    EXPECT_TRUE(SaveChecked(again)) << table;
    EXPECT_EQ(Count("select client_id from " + table + " where Bill_ID=" + std::to_string(first->bill_id)), 1) << table;
    EXPECT_EQ(OfferUses(offer, pos), 1) << table;

    TBC_bill other(*session, type, true, TShowStorListFunc{}, pos);
    other.SetClient(1, 1, false, true);
    EXPECT_FALSE(other.LoadDiscontVoucher(offer)) << table;
    Exec("delete from " + table + "_discounts; delete from " + table + "_detail; delete from " + table);
  }
}

// Eight stations save at once a bill with an offer that has fewer uses left than there are
// stations: as many bills as it has uses carry it, the others are refused, in all and per client.
TEST_F(StressTest, EightStationsTakingTheLastUsesOfAnOfferAtOnce) {
  constexpr int kStations = 8;
  const int type = OfferType();
  struct Case {
    int uses, per_client, saved;
  } cases[] = {{3, 0, 3}, {0, 2, 2}};
  int offer = 400;
  for (const bool pos : {false, true})
    for (const Case& c : cases) {
      VoucherOffer(++offer, c.uses, c.per_client);
      std::atomic<int> ready{0}, saved{0}, refused{0}, failed{0};
      std::vector<std::thread> stations;
      for (int w = 0; w < kStations; ++w)
        stations.emplace_back([&, pos, offer] {
          auto s = NewSuiteSession();
          if (!s->OpenCompanyConnection()) {
            ++failed;
            ++ready;
            return;
          }
          s->user().UserID = 1;
          auto b = OfferedSale(*s, type, pos, offer);
          ++ready;
          while (ready.load() < kStations) std::this_thread::yield();
          Tally([&] { return SaveChecked(*b) && b->bill_id > 0; }, 1390, saved, refused, failed);
        });
      for (auto& t : stations) t.join();
      const std::string label = std::string(pos ? "pos " : "") + std::to_string(c.uses) + "/" +
                                std::to_string(c.per_client);
      EXPECT_EQ(failed.load(), 0) << label;
      EXPECT_EQ(saved.load(), c.saved) << label;
      EXPECT_EQ(refused.load(), kStations - c.saved) << label;
      EXPECT_EQ(OfferUses(offer, pos), c.saved) << label;
    }
}

// Offers counted from bills saved with them: a client's repeat within the offer's days, and the
// uses of an offer in all and per client.
class OfferUsesTest : public StressTest {
 protected:
  static constexpr int kItemOffer = 601, kCapped = 604, kPerClient = 607;
  void SetUp() override {
    StressTest::SetUp();
    session->Options().ThereMatPosConditionDiscount = true;
    Clean();
  }
  void TearDown() override {
    Clean();
    session->Options().ThereMatPosConditionDiscount = false;
    StressTest::TearDown();
  }
  void Clean() {
    Exec("delete from pos_conditiondiscount where pcd_poffer_id=" + std::to_string(kItemOffer) +
         "; delete from posdiscount where pdis_poffer_id in (" + std::to_string(kCapped) + "," +
         std::to_string(kPerClient) + "); delete from pos_offers where poffer_id in (" + std::to_string(kItemOffer) +
         "," + std::to_string(kCapped) + "," + std::to_string(kPerClient) + ")");
  }
  // Buy 2 of item 1 and get 1 free, not again for a client within `days` days.
  void ItemOffer(int days) {
    const std::string n = std::to_string(kItemOffer);
    Exec("insert into pos_offers (poffer_id, poffer_typeid, poffer_name, poffer_clientgroupid, poffer_brid, "
         "poffer_autoinsert, poffer_clientid, poffer_notRepdaycount, poffer_uuid) values (" + n +
         ",1,'offer',0,0,'Y',0," + std::to_string(days) + ",uuid())");
    Exec("insert into pos_conditiondiscount (mg_ID, mat_count, mat_tocount, discountval, quan_discount, pcd_curid, "
         "rec_type, discountper, allowedamount, TotalVal, pcd_poffer_id, pcd_poffer_amount, discount_unitid, "
         "pcd_gift_matlist, pcd_setgift, pcd_autosetgift) values (1,2,0,1,'Y',1,0,0,0,0," + n + ",0,1,'','Y','N')");
  }
  std::unique_ptr<TBC_bill> ThreeUnits(int type, int client) {
    auto b = std::make_unique<TBC_bill>(*session, type, true, TShowStorListFunc{}, false);
    b->SetStorId(1);
    if (client != 0) b->SetClient(client, 1, false, true);
    AddLine(*b, 1, 3, 10);
    return b;
  }
};

TEST_F(OfferUsesTest, AClientDoesNotGetTheOfferAgainWithinItsDays) {
  ItemOffer(7);
  const int type = OfferType();
  struct Case {
    int days_ago;
    double gift;
  } cases[] = {{10, 1}, {2, 0}};  // the older bill first: it stays stored
  const TDateTime today = session->Connection().NowServer();
  for (const Case& c : cases) {
    auto earlier = ThreeUnits(type, 1);
    earlier->SetMovement_Date(today.AddDays(-c.days_ago));
    ASSERT_EQ(earlier->bill_detailsList().GetItem(0).UnitGift(), 1) << c.days_ago;
    ASSERT_TRUE(SaveChecked(*earlier)) << c.days_ago;
    auto b = ThreeUnits(type, 1);
    EXPECT_DOUBLE_EQ(b->bill_detailsList().GetItem(0).UnitGift(), c.gift) << c.days_ago;
    auto anonymous = ThreeUnits(type, 0);  // without a client the offer always applies
    EXPECT_DOUBLE_EQ(anonymous->bill_detailsList().GetItem(0).UnitGift(), 1) << c.days_ago;
  }
}

TEST_F(OfferUsesTest, OfferUsesInAllAndPerClient) {
  VoucherOffer(kCapped, 3, 0);
  VoucherOffer(kPerClient, 0, 1);
  const int type = OfferType();
  // A bill of `client` (0: none) with the capped offer, and one of client 1 with the other.
  auto used_by = [&](int client) {
    auto b = OfferedSale(*session, type, false, kCapped, client);
    ASSERT_TRUE(SaveChecked(*b));
  };
  used_by(1);
  auto per_client = OfferedSale(*session, type, false, kPerClient, 1);
  ASSERT_TRUE(SaveChecked(*per_client));
  used_by(0);
  EXPECT_TRUE(TDC_pos_offers::CheckOfferQty(*session, kCapped, 1, "bill_discounts", "Bill"));
  used_by(0);
  EXPECT_FALSE(TDC_pos_offers::CheckOfferQty(*session, kCapped, 1, "bill_discounts", "Bill"));
  EXPECT_FALSE(TDC_pos_offers::CheckOfferQty(*session, kPerClient, 1, "bill_discounts", "Bill"));  // one per client
  EXPECT_TRUE(TDC_pos_offers::CheckOfferQty(*session, kPerClient, 3, "bill_discounts", "Bill"));
  EXPECT_TRUE(TDC_pos_offers::CheckOfferQty(*session, 0, 1, "bill_discounts", "Bill"));
  EXPECT_THROW(TDC_pos_offers::CheckOfferQty(*session, kCapped, 1, "bill_discounts; drop table x", "Bill"),
               std::invalid_argument);
}

}  // namespace
}  // namespace quenda::test
