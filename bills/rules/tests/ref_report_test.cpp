// The reference follow-up engine on real bills: a sale, a partial return and a second return
// saved through the rules, then what each origin line still has open; the model's checks of
// origin bills through the engine; outside values that stay values; the sub-bill list that
// plug-ins ask for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "bills/model/bill_hooks.h"
#include "bills/model/bill_origins.h"
#include "bills/rules/ref_follow_up.h"
#include "bills/rules/ref_report.h"
#include "bills/rules/tests/rules_fixture.h"
#include "admin/extensions/extension_settings.h"
#include "admin/extensions/plugin.h"

namespace quenda::test {
namespace {

// Each test works on bills it has saved through the real rules, then either reads the engine's
// rows with Open or looks at what the save left in bill and bill_references. A sale is the origin
// and a return naming it in BillOriginList is its delivery.
class RefReportTest : public RulesDbTest {
 protected:
  void SetUp() override {
    RulesDbTest::SetUp();
    RegisterRefReportEngine();  // other tests of the program hang stand-ins on the hooks
    sale_type = SaleType();
    // The return type is derived from the sale type, so the sale type has to exist first.
    return_type = ReturnTypeFrom(sale_type);
  }
  // A return of (item, quantity, price) lines made from the origin, saved with every check.
  std::unique_ptr<TBC_bill> Return(int origin, const std::vector<std::tuple<int, double, double>>& lines) {
    auto b = Sale(return_type, lines);
    // The bill is handed back unsaved, so a caller can save it with or without checks or expect
    // the save to fail. The origin is added here because the save takes its links from this list.
    b->BillOriginList().Add(origin);
    return b;
  }
  int SavedSale() {
    // The quantities and prices here, 10 of item 1 at 10 and 5 of item 2 at 5, are the base of
    // nearly every expected number below.
    auto b = Sale(sale_type, {{1, 10, 10}, {2, 5, 5}});
    EXPECT_TRUE(SaveChecked(*b));
    return b->bill_id;
  }
  int SavedReturn(int origin, const std::vector<std::tuple<int, double, double>>& lines) {
    auto b = Return(origin, lines);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(SaveChecked(*b));
    return b->bill_id;
  }
  // Remaining quantity per item of the engine's rows; rows of no origin line under minus the item.
  std::map<int, double> Open(const TRefReportParams& p) {
    auto q = db().CreateQuery();
    GetRefReport(*q, *session, p);
    q->Open();
    std::map<int, double> out;
    for (; !q->Eof(); q->Next()) {
      const int item = q->FieldByName("mid1").AsInteger();
      // Rows of one item add up. An item with a row but nothing left stays in the map as 0, while
      // an item without a row has no key, so {2, 0} and a missing 2 are different results.
      out[q->FieldByName("OrginBillid").IsNull() ? -item : item] += q->FieldByName("subMat").AsFloat();
    }
    // Dropped only after the last row has been read, so that the next call builds its tables
    // afresh.
    DropRefTempTables(db());
    return out;
  }
  bool TableExists(const std::string& name) {
    // A select on a missing table throws, which is taken as "no". Unlike a look at another
    // connection's view, this also finds the temporary tables of this connection.
    try {
      auto q = db().CreateQuery();
      q->SQL().Add("select count(*) from " + name);
      q->Open();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  int sale_type = 0, return_type = 0;
};

TEST_F(RefReportTest, RemainingQuantitiesFollowEachReturn) {
  const int sale = SavedSale();
  // Starts from default parameters on each call, so no case inherits a setting from the one
  // before. An empty function leaves just the origin id set.
  auto of = [&](std::function<void(TRefReportParams&)> shape) {
    TRefReportParams p;
    p.OrginBillId = sale;
    if (shape) shape(p);
    return Open(p);
  };
  auto unused = [](TRefReportParams& p) { p.ShowUnUsedBills = true; };
  EXPECT_TRUE(of({}).empty());  // nothing delivered yet: no pair of lines
  EXPECT_EQ(of(unused), (std::map<int, double>{{1, 10}, {2, 5}}));

  // Item 1 has 10 - 4 = 6 left. Item 2 has no delivery yet, so it shows up only when unused lines
  // are asked for.
  const int first = SavedReturn(sale, {{1, 4, 10}});
  EXPECT_EQ(of({}), (std::map<int, double>{{1, 6}}));
  EXPECT_EQ(of(unused), (std::map<int, double>{{1, 6}, {2, 5}}));

  // Item 1 falls to 6 - 3 = 3 and item 2 to 5 - 5 = 0. The default report leaves out a line with
  // nothing open, so item 2 appears only with KeepAllLines.
  const int second = SavedReturn(sale, {{1, 3, 10}, {2, 5, 5}});
  struct Case {
    const char* name;
    std::function<void(TRefReportParams&)> shape;
    std::map<int, double> open;
  } cases[] = {
      {"open lines only", {}, {{1, 3}}},
      {"delivered lines kept", [](TRefReportParams& p) { p.KeepAllLines = true; }, {{1, 3}, {2, 0}}},
      {"the bill being edited left out",
       [&](TRefReportParams& p) {
         // Without the second return only the first one counts: item 1 is back at 10 - 4 = 6, and
         // item 2 has no delivery at all, hence the flag for unused lines.
         p.ExcludeSubBillId = second;
         p.ShowUnUsedBills = true;
       },
       {{1, 6}, {2, 5}}},
      {"by an origin id list", [&](TRefReportParams& p) {
         // The single id is cleared so that the list alone selects the origin.
         p.OrginBillId = 0;
         p.OrginBillIds = std::to_string(sale);
       },
       {{1, 3}}},
      {"only deliveries of one bill", [&](TRefReportParams& p) { p.SubBillIds = std::to_string(first); }, {{1, 6}}},
      {"no origin type", [](TRefReportParams& p) { p.BillTypes = ""; }, {}},
      {"the sale type", [&](TRefReportParams& p) { p.BillTypes = "(" + std::to_string(sale_type) + ")"; }, {{1, 3}}},
      {"a note no bill has", [](TRefReportParams& p) { p.Note = "it's"; }, {}},
      {"quantities in the line unit", [](TRefReportParams& p) { p.GetAmtInBillUt = true; }, {{1, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(of(c.shape), c.open) << c.name;

  // The source-price rows of the rules pair the origin lines with the lines of one return.
  auto rows = db().CreateQuery();
  ASSERT_TRUE(QuerySourcePriceRows(*session, {sale, first, 0}, *rows));
  // Guards against a loop that checks nothing: rows with an empty bdlist are skipped, so at least
  // one paired row must have been seen.
  bool paired = false;
  for (; !rows->Eof(); rows->Next())
    if (!rows->FieldByName("bdlist").AsString().empty()) {
      paired = true;
      // Delivered quantities are counted as negative: the return of 4 reads as -4.
      EXPECT_DOUBLE_EQ(rows->FieldByName("submittedAmt").AsFloat(), -4);
      EXPECT_FALSE(rows->FieldByName("orginbdlist").AsString().empty());
    }
  EXPECT_TRUE(paired);
}

TEST_F(RefReportTest, SavingAReturnChecksAndClosesItsOrigin) {
  const int sale = SavedSale();
  SavedReturn(sale, {{1, 4, 10}});
  EXPECT_EQ(Num("select count(*) from bill_references where billref_orginbillid=" + std::to_string(sale)), 1);
  EXPECT_EQ(Num("select bill_status from bill where bill_id=" + std::to_string(sale)), 0);

  auto over = Return(sale, {{1, 7, 10}});  // 6 still open
  // 7 against 6 open is refused with code 1311. The refused bill takes nothing from the sale, so
  // the next return can still bring back all 6.
  EXPECT_EQ(ErrCodeOf([&] { SaveChecked(*over); }), 1311);

  SavedReturn(sale, {{1, 6, 10}, {2, 5, 5}});  // everything back: the sale is closed
  // 4 + 6 = 10 of item 1 and 5 of item 2 are back, so the status goes from 0 to 1.
  EXPECT_EQ(Num("select bill_status from bill where bill_id=" + std::to_string(sale)), 1);
  EXPECT_FALSE(TableExists("tblsubbills"));  // the engine's tables went with the check
}

// An origin that a stored bill no longer names is judged again when that bill is saved.
// Closing an order by hand changes its status with its journal line or not at all.
TEST_F(RefReportTest, AStatusChangeWhoseJournalLineIsRefusedKeepsTheStatus) {
  const int sale = SavedSale();
  const std::string status = "select bill_status from bill where bill_id=" + std::to_string(sale);
  const std::string before = Text(status);
  // Both flags are set so that the status change has a journal line to write; the trigger below
  // then makes that insert fail.
  session->Ptp()->PtpEnabled = true;
  session->Ptp()->HaveSync = true;
  Exec("DELIMITER $$\ncreate trigger journal_fail before insert on transactions_log for each row "
       "begin signal sqlstate '45000' set message_text = 'no journal'; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(TDc_bill::ChangeBillRefStatus(*session, sale, 2));
  // Runs even if the expectation above fails, since EXPECT does not end the test. The same change
  // must then succeed, which shows that the trigger alone had stopped it.
  Exec("drop trigger journal_fail");
  EXPECT_EQ(Text(status), before);
  EXPECT_TRUE(TDc_bill::ChangeBillRefStatus(*session, sale, 2));
  session->Ptp()->PtpEnabled = false;
  EXPECT_EQ(Text(status), "2");
}

TEST_F(RefReportTest, UnlinkingTheOnlyOriginReopensIt) {
  const int sale = SavedSale();
  const int back = SavedReturn(sale, {{1, 10, 10}, {2, 5, 5}});
  ASSERT_EQ(Num("select bill_status from bill where bill_id=" + std::to_string(sale)), 1);

  // A new object loaded from the database, as when a stored bill is opened for editing.
  auto edited = std::make_unique<TBC_bill>(*session, 0, true, TShowStorListFunc{}, false);
  ASSERT_TRUE(edited->LoadBill(back, false, false, true, false, true, true, false, false));
  IntArray loaded;
  // Loading the references with an empty id array leaves the origin list empty, so the save below
  // sees a bill that names no origin, although bill_references still holds its link to the sale.
  ASSERT_TRUE(edited->LoadRef(IntArray{}, loaded, false, false, false, false, false));
  ASSERT_EQ(edited->BillOriginList().Count(), 0);
  ASSERT_TRUE(SaveChecked(*edited));
  EXPECT_EQ(Num("select count(*) from bill_references where billref_subbillid=" + std::to_string(back)), 0);
  EXPECT_EQ(Num("select bill_status from bill where bill_id=" + std::to_string(sale)), 0);
}

TEST_F(RefReportTest, DeliveriesNoOriginLineMatches) {
  const int sale = SavedSale();
  // Beside a returned line, a line of an item the sale never had, and one that names another
  // origin bill, saved with the return.
  auto ret = Return(sale, {{1, 4, 10}, {3, 2, 1}, {1, 5, 1}});
  // The third line has an item the sale does have, but refers to another bill. It must not count
  // against the sale: item 1 keeps 10 - 4 = 6 open, not 1.
  ret->bill_detailsList().GetItem(2).Setbd_Ref_uuid("another bill");
  ASSERT_TRUE(SaveUnchecked(*ret));
  struct Case {
    const char* name;
    bool unmatched, all;
    // Negative keys come from Open and mark rows without an origin line. Their quantities are
    // negative because no ordered amount stands against the delivery: 0 - 5 = -5 for item 1 and 0
    // - 2 = -2 for item 3.
    std::map<int, double> open;
  } cases[] = {
      {"matched lines only", false, false, {{1, 6}, {2, 5}}},
      {"unmatched kept out while open lines are asked", true, false, {{1, 6}, {2, 5}}},
      {"unmatched with every line", true, true, {{1, 6}, {2, 5}, {-1, -5}, {-3, -2}}},
  };
  for (const Case& c : cases) {
    TRefReportParams p;
    p.OrginBillId = sale;
    p.ShowUnUsedBills = true;
    p.ShowUnMatchedBills = c.unmatched;
    p.KeepAllLines = c.all;
    // The cases run both with and without a result table. The last case uses the same name again
    // and so meets the table left by the one before it.
    p.SaveResultToTempTableName = c.unmatched ? "ref_result" : "";
    EXPECT_EQ(Open(p), c.open) << c.name;
  }
}

TEST_F(RefReportTest, AReservingBillReservesWhatItsDeliveriesLeaveOpen) {
  // The three types are made in this order because each later one holds the id of an earlier one:
  // the reserving type names the transfer type, and the delivery type names the reserving type as
  // its origin.
  const int transfer = SaleType([](TDC_bill_type& t) {
    t.BType_iO = 0;
    t.BType_Has_Bond = false;
  });
  const int reserving = SaleType([&](TDC_bill_type& t) {
    t.BType_Has_Store = false;
    t.btype_usestockres = true;
    t.btype_stockresbtypeid = transfer;
    t.btype_stockresfrmstor = 1;
    t.btype_stockrestostor = 2;
  });
  const int delivery = SaleType([&](TDC_bill_type& t) { t.btype_refbills = "\"" + std::to_string(reserving) + "\""; });
  auto order = Sale(reserving, {{1, 10, 10}});
  ASSERT_TRUE(SaveChecked(*order));
  // Sums the lines of the bills that point back to the order with origin kind 11, which is where
  // its reservation is stored.
  const std::string reserved = "select sum(Amount) from bill_detail inner join bill using (Bill_ID) where "
                               "Bill_Orgin=11 and Bill_OrginId=" + std::to_string(order->bill_id);
  EXPECT_DOUBLE_EQ(Num(reserved), 10);
  auto part = Sale(delivery, {{1, 4, 10}});
  part->BillOriginList().Add(order->bill_id);
  ASSERT_TRUE(SaveChecked(*part));
  // Saving the delivery of 4 also brings the order's reservation down, 10 - 4 = 6, without the
  // order being saved again.
  EXPECT_DOUBLE_EQ(Num(reserved), 6);
}

TEST_F(RefReportTest, ResultTableDetailPassAndDrop) {
  const int sale = SavedSale();
  const int ret = SavedReturn(sale, {{1, 4, 10}});
  TRefReportParams p;
  p.OrginBillId = sale;
  p.WithDetailLists = true;
  p.SaveResultToTempTableName = "ref_result";
  auto q = db().CreateQuery();
  GetRefReport(*q, *session, p);
  q->Open();
  // Only item 1 has both an origin line and a delivery, so there is a single row.
  ASSERT_EQ(q->RecordCount(), 1);
  const std::string bdlist = q->FieldByName("bdlist").AsString();
  EXPECT_EQ(Num("select count(*) from ref_result"), 1);

  TRefReportParams detail = p;
  // The detail pass reads the temporary tables of the main run, so it has to come before
  // DropRefTempTables. Its result name is cleared so that it does not write to ref_result, and
  // bdlist narrows it to the delivery lines behind the one row.
  detail.ReuseTempTables = true;
  detail.SaveResultToTempTableName = "";
  detail.SubBillDetailIds = bdlist;
  auto d = db().CreateQuery();
  GetRefReport(*d, *session, detail);
  d->Open();
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName("Bill_id").AsInteger(), ret);
  EXPECT_DOUBLE_EQ(d->FieldByName("St_Amount").AsFloat(), -4);

  DropRefTempTables(db());
  for (const char* t : {"tblsubbills", "tblorginbills", "Ref_Temp"}) EXPECT_FALSE(TableExists(t)) << t;
  EXPECT_TRUE(TableExists("ref_result"));  // a non-detail run's result table stays until the next run
  // Dropped straight after a main run, the engine's tables go and the caller's result stays.
  Exec("drop temporary table ref_result");
  GetRefReport(*q, *session, p);
  q->Open();
  DropRefTempTables(db());
  EXPECT_FALSE(TableExists("tblorginbills"));
  EXPECT_TRUE(TableExists("ref_result"));
  Exec("drop temporary table ref_result");
}

TEST_F(RefReportTest, OutsideValuesStayValues) {
  const int sale = SavedSale();
  SavedReturn(sale, {{1, 4, 10}});
  TRefReportParams p;
  // Pasted into the SQL as it stands, this text would select every bill; taken as a value it
  // matches none.
  p.OrginBillIds = "1) or (1=1";
  EXPECT_TRUE(Open(p).empty());
  // Entries may come in quotes, and one that matches no bill does not disturb the others: the sale
  // is still found with 10 - 4 = 6 open.
  p.OrginBillIds = "\"" + std::to_string(sale) + "\",\"x\"";
  EXPECT_EQ(Open(p), (std::map<int, double>{{1, 6}}));
  // The origin list from the step above still matches the sale, so the empty result comes from Rid
  // alone.
  p.Rid = "x' or '1'='1";
  EXPECT_TRUE(Open(p).empty());

  auto q = db().CreateQuery();
  // Table names cannot be passed as SQL values, so a name that is not a plain identifier is
  // rejected with an exception. A fresh parameter set each time tests one field alone.
  for (auto bad : {&TRefReportParams::TbBill, &TRefReportParams::TbBillReferences, &TRefReportParams::SaveResultToTempTableName}) {
    TRefReportParams t;
    t.*bad = "bill; drop table bill";
    EXPECT_THROW(GetRefReport(*q, *session, t), std::invalid_argument);
  }
}

TEST_F(RefReportTest, PlugInsReadTheBillsMadeFromABill) {
  const int sale = SavedSale();
  const int a = SavedReturn(sale, {{1, 1, 10}});
  const int b = SavedReturn(sale, {{1, 2, 10}});
  TDC_Plugin host(*session);
  Variant r;
  // Plays the part of the calling plug-in: it knows only bill_id and gives the offered default for
  // any other name.
  auto ask = [&](const std::string& name, TValueType, const Variant& def) {
    return name == "bill_id" ? Variant(int64_t{sale}) : def;
  };
  ASSERT_EQ(host.AccGetDataVar("getsubbilllist", ask, r), crOk);
  const std::string ids = "[" + std::to_string(a) + "," + std::to_string(b) + "]";
  EXPECT_EQ(r.ToString(), ids);

  // A library that asks receives the list as a JSON array, not as a text.
  const std::filesystem::path log = std::filesystem::temp_directory_path() / "ref_report_plugin_calls.log";
  // The library appends to its log, so lines of an earlier run would otherwise be read as this
  // run's answer.
  std::filesystem::remove(log);
  setenv("QUENDA_BILL_PLUGIN_LOG", log.c_str(), 1);
  setenv("QUENDA_BILL_PLUGIN_ASK", "getsubbilllist", 1);
  setenv("QUENDA_BILL_PLUGIN_BILL", std::to_string(sale).c_str(), 1);
  // The settings outlive this test, so the old directory is kept and put back at the end.
  const std::string plugin_dir = ExtensionSettings().PluginDir;
  ExtensionSettings().PluginDir = QUENDA_BILL_PLUGIN_DIR;
  Exec("delete from acc_plugin");
  // The row must be stored before GetPlugins reads the table, and its id 58 is the one the call
  // "58;;AskHost" refers to.
  TDC_Plugin::InsertPluginToDatabase(db(), "BillPoints.dll", "", "", 58);
  session->Plugins()->GetPlugins();
  session->Plugins()->RunPlugInProcedure("58;;AskHost", "", "", false);
  std::ifstream in(log);
  const std::string head = "BillPoints HostAnswered ";
  std::string line, answered;
  while (std::getline(in, line))
    if (line.starts_with(head)) answered = line.substr(head.size());
  // The list stands in the reply without quotes, like [7,8]; a text value would read "[7,8]" with
  // quotes around it.
  EXPECT_EQ(answered, R"({"result":0,"value":)" + ids + "}");
  ExtensionSettings().PluginDir = plugin_dir;
  for (const char* v : {"QUENDA_BILL_PLUGIN_LOG", "QUENDA_BILL_PLUGIN_ASK", "QUENDA_BILL_PLUGIN_BILL"}) unsetenv(v);
  Exec("delete from acc_plugin");
}

}  // namespace
}  // namespace quenda::test
