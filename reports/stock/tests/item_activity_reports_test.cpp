// The item activity units (negative output, item comparison, item list, price changes, most
// active items) on a small company: rice (units of one and ten kg) goes below zero in the main
// store and is bought back, wheat is sold from the sub-store and moved into it, hammers carry
// serial numbers, oats are sold in two lines whose sum differs from the purchase only by a
// rounding error, and a sale return comes back into the main store.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/db/query.h"
#include "core/json/form_keys.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/item_activity_reports.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/tests/stock_documents.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Item classes, stores and colours have no card.
const char* kActivityCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tools',0,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',1,0,uuid()), (3,'Other',0,0,uuid());
insert into mat_specdef (msd_id, msd_name) values (1,'red');
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// Price changes of the past, by a user who is gone among others: history that no save dates.
// Unit `n` of item `m` is U(m,n).
const char* kPriceHistory = R"(
insert into mat_reprice_det (mat_id, unit_id, reprice_id, mat_oldsellprice, mat_sellprice, mat_oldbuyprice,
 mat_buyprice, User_ID, Create_Date, mrd_Orgin) values
 (1,U(1,1),1,3,4,2,2,1,'2024-03-05 23:30:00',1), (2,U(2,1),1,4,4,3,3.5,99,'2024-03-05 10:00:00',7),
 (3,U(3,1),2,9,10,null,7,1,'2024-04-01 08:00:00',2);
)";

// Items 1 rice (kg, bags of 10), 2 wheat, 3 hammer (serial numbers), 4 oats, 5 saw; bill types 1
// purchase, 2 sale, 3 sale return, 4 transfer. The bills keep their numbers. Wheat's sale from the
// shelf (5) and its move there (6) are saved first; the journal entry that follows them is the
// one whose later balance changes the item list can ask for.
void SaveActivity(Tu_session& s) {
  // The defaults describe a plain item: no serial numbers and an empty barcode on the card.
  // Colour, serial flag and barcode belong to the card and are set through the callback, while
  // prices and conversion factors come with the units.
  const auto item = [&](const char* code, const char* name, int cls, const char* colour,
                        const std::vector<test::UnitCard>& units, bool serials = false, const char* barcode = "") {
    return test::SaveItem(s, code, name, cls, units, [&](TDC_material& m) {
      m.Material_Color = colour;
      m.material_hassn = serials;
      m.Material_BarCode = barcode;
    });
  };
  // Rice's card keeps two barcodes, its bag one of its own.
  const int rice = item("R1", "Rice", 1, "white",
                        {{.name = "kg", .sell = 3, .buy = 2, .def = 1},
                         {.name = "bag", .equal = 10, .sell = 30, .buy = 20, .barcode = "B12", .def = 2}},
                        false, "6251 6252");
  // The items are saved one after another so that they receive ids 1 to 5 in this order. A new
  // item belongs after the saw, since the price history and the tests' controls address items by
  // number.
  const int wheat = item("W1", "Wheat", 1, "brown", {{.name = "kg", .sell = 4, .buy = 3}});
  const int hammer = item("H1", "Hammer", 2, "black", {{.name = "pc", .sell = 9, .buy = 7}}, true);
  const int oats = item("O1", "Oats", 1, "white", {{.name = "kg", .sell = 1, .buy = 1}});
  const int saw = item("S1", "Saw", 2, "black", {{.name = "pc", .sell = 8, .buy = 6}});
  // Stops the suite at once if the numbering differs. Otherwise the history rows would attach to
  // other items and filters such as "2,1" would pick the wrong ones, which shows up as puzzling
  // row differences far from the cause.
  if (rice != 1 || wheat != 2 || hammer != 3 || oats != 4 || saw != 5) throw std::runtime_error("item ids");
  test::ReportDocuments docs(s);
  // The third argument is the direction of the stock movement: 1 brings goods in, -1 takes them
  // out, and 0 marks the transfer, which names both a source and a target store.
  const int purchase = test::StockBillType(docs, "Purchase", 1, [](TDC_bill_type& t) { t.effect_avg = true; });
  const int sale = test::StockBillType(docs, "Sale", -1);
  // A return moves goods in like a purchase, but its flag changes how reports class it. In the
  // item comparison it lowers the month's out, whereas the most active items count it as in.
  const int back = test::StockBillType(docs, "Sale return", 1, [](TDC_bill_type& t) { t.WorkasResturn = true; });
  const int transfer = test::StockBillType(docs, "Transfer", 0);
  // The sale's id must be 2 because the tests pass it as text in "Frm_Bills". The script resets
  // the table's counter to 1, so saving the types in this order yields the numbers.
  if (sale != 2 || transfer != 4) throw std::runtime_error("type ids");
  // Every bill line uses an item's first unit. The rice bag occurs in no document, so a figure
  // shown in bags is a converted one: 2 kg becomes 0.2.
  const int kg = test::UnitOf(s, rice, 1), wkg = test::UnitOf(s, wheat, 1), pc = test::UnitOf(s, hammer, 1),
            okg = test::UnitOf(s, oats, 1);
  // Saves one bill of 2024 under a fixed number. A target store of 0 means there is none, and
  // `cash` false makes a credit bill. Only bills 3 and 4 are credit, which is what the pay-type
  // filters of the later tests select.
  const auto save = [&](int type, int tid, int m, int d, const std::vector<test::LookupLine>& lines, int store,
                        int to = 0, bool cash = true) {
    auto b = docs.Bill(type, TDateTime::FromDate(2024, m, d), lines, store, to);
    b->Setpay_type(cash);
    // Gives the hammers' sale the colour red, on its first line only. The card says black and the
    // purchase lines carry no colour, so the sale and the purchase fall under different keys once
    // colours are kept apart. Reads `lines[0]`, so a bill needs at least one line.
    if (type == sale && lines[0].item == hammer)
      b->bill_detailsList().GetItem(0).SetSpecification(1, "red", 0, "", 0, "", 0, "");
    // The number is given explicitly because the saving order follows neither dates nor numbers,
    // and expected rows such as "Sale:2" and "Transfer:6" contain it.
    test::SaveNumbered(*b, tid);
  };
  // The shelf holds no wheat on 5 February, so this sale takes it to -5. The transfer of 10
  // February brings it back to 0 and leaves the main store at -5, as no wheat is ever bought.
  save(sale, 5, 2, 5, {{wheat, wkg, 5, 4}}, 2);
  save(transfer, 6, 2, 10, {{wheat, wkg, 5, 3}}, 1, 2);
  // The journal's log has no writer among these tests' parts: its entry is a row, and the
  // balances written after it are a second later.
  Tconnection& c = s.Connection();
  // The id 1 is fixed because the item list test asks for balances changed after entry 1. Wheat
  // must not occur in a bill below this point, or it would appear in that result.
  c.RunCommand("insert into transactions_log (trlg_id, tran_datetime, tran_uuid, trlg_uuid) values "
               "(1,now(),uuid(),uuid())");
  // `now()` counts whole seconds. Waiting more than one second guarantees a later timestamp for
  // what follows, even when the entry was written at the very start of its second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // Rice in the main store runs 10, then 10-12=-2, -2-1=-3, -3+3=0 and finally 0+2=2 after the
  // return. Nearly all expected rice figures derive from these five bills, so a changed quantity
  // here touches several tests.
  save(purchase, 1, 1, 10, {{rice, kg, 10, 2}}, 1);
  save(sale, 2, 1, 15, {{rice, kg, 12, 3}}, 1);
  save(sale, 3, 1, 20, {{rice, kg, 1, 3}}, 1, 0, false);
  save(purchase, 4, 2, 1, {{rice, kg, 3, 2}}, 1, 0, false);
  save(back, 12, 2, 15, {{rice, kg, 2, 3}}, 1);
  // Two hammers come in under serial A and one under B, and the sale below takes three under A.
  // The store as a whole ends at 0 while A ends at 2-3=-1, so the shortage is visible only per
  // serial number.
  save(purchase, 7, 3, 1,
       {{.item = hammer, .unit = pc, .amount = 2, .price = 7, .sn = "A"},
        {.item = hammer, .unit = pc, .amount = 1, .price = 7, .sn = "B"}},
       3);
  save(sale, 8, 3, 2, {{.item = hammer, .unit = pc, .amount = 3, .price = 9, .sn = "A"}}, 3);
  // In double arithmetic 0.3-0.1-0.2 leaves roughly -3e-17, not 0. A bare test for "below zero"
  // would list the oats, so these amounts must stay as they are for the rounding to be exercised.
  save(purchase, 10, 5, 1, {{oats, okg, 0.3, 1}}, 1);
  save(sale, 11, 5, 2, {{oats, okg, 0.1, 1}, {oats, okg, 0.2, 1}}, 1);
  std::string history = kPriceHistory;
  // Each pass swaps one six-character marker such as U(1,2) for the real unit id, so the loop ends
  // when none is left. The digits are read at fixed offsets 2 and 4, which limits item and unit
  // numbers to a single digit.
  for (size_t at; (at = history.find("U(")) != std::string::npos;)
    history.replace(at, 6, std::to_string(test::UnitOf(s, history[at + 2] - '0', history[at + 4] - '0')));
  // Runs last because the rows need the unit ids of saved cards. The cards have logged their own
  // first prices with today's date by then, and the tests tell both groups apart by date.
  c.execute_script(history);
}

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

// The tests of a suite share one company and only read from it, so they do not depend on each
// other's order. Suites derived from this one run the same setup again for themselves.
class ItemActivity : public test::ReportSuite {
 protected:
  // The order matters: reports and document parts are registered, then the script creates stores,
  // classes and the colour, and only then can cards and bills be saved that refer to them.
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(std::string(kActivityCompany) + test::kNoRightsUser);
    // The session is a temporary that lives until the end of this statement, so it covers the
    // whole of the saving; the tests themselves work with `session_`.
    SaveActivity(*test::ReportSession(db_));
  }
  bj::object Run(int repid, const Controls& controls) { return test::RunReport(*session_, repid, controls); }
  // Gives one text per row, made of "field=value" parts in the order of `fields`. Comparing the
  // vectors therefore checks the order of the rows as well as their content.
  static Rows RowsOf(const bj::object& res, std::initializer_list<const char*> fields) {
    return test::RowTexts(res, fields);
  }
  // The data fields of the result's columns, blank separated.
  static std::string ColumnFields(const bj::object& res) {
    std::string s;
    // The blank goes in front of every field but the first, so the text has no blank at either end
    // and can be compared whole.
    for (const bj::value& c : res.at("columns").as_array())
      s += (s.empty() ? "" : " ") + std::string(c.as_object().at("datafield").as_string());
    return s;
  }
};

// ---- negative output --------------------------------------------------------------------------

TEST_F(ItemActivity, NegativeOutputListsTheBillsThatLeaveTheBalanceBelowZero) {
  // One row per bill that leaves its item and store below zero, with the balance right after that
  // bill. Items come in order of their ids, not their names: in the sales-alone case the hammers
  // follow the wheat.
  const Rows all = {"Material_name=Rice Storage_Name=Main BType_Name=Sale:2 MatBal=-2",
                    "Material_name=Rice Storage_Name=Main BType_Name=Sale:3 MatBal=-3",
                    "Material_name=Wheat Storage_Name=Main BType_Name=Transfer:6 MatBal=-5",
                    "Material_name=Wheat Storage_Name=Shelf BType_Name=Sale:5 MatBal=-5"};
  // With sales alone the purchases drop out of the balance too, so rice reads -12 and -13 instead
  // of -2 and -3. The oats' two lines give a single row of -0.3, as they belong to one bill. An
  // empty "Frm_Bills" selects nothing, whereas leaving the control out selects all types. Class 2
  // is empty because the hammers end at 0 in total.
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      // A purchase back to 0 ends the run; the transfer fills the shelf to 0 and empties the main
      // store; the oats' two lines differ from their purchase only below the quantity decimals.
      {"every item and store", {}, all},
      {"movements before the from date count but are not listed", {{"DFrom", TDateTime::FromDate(2024, 1, 16)}},
       {all[1], all[2], all[3]}},
      {"up to the to date", {{"DTo", TDateTime::FromDate(2024, 1, 31)}}, {all[0], all[1]}},
      {"a period changes nothing", {{"frm_period", 0}}, all},
      {"a store with its sub-store", {{"Fram_Store", 2}}, {all[3]}},
      {"chosen items first, in the order chosen", {{"F_MultiSelect1", "2,1"}}, {all[2], all[3], all[0], all[1]}},
      {"a class", {{"F_Class", 2}}, {}},
      {"sales alone", {{"Frm_Bills", "2"}},
       {"Material_name=Rice Storage_Name=Main BType_Name=Sale:2 MatBal=-12",
        "Material_name=Rice Storage_Name=Main BType_Name=Sale:3 MatBal=-13", all[3],
        "Material_name=Hammer Storage_Name=Other BType_Name=Sale:8 MatBal=-3",
        "Material_name=Oats Storage_Name=Main BType_Name=Sale:11 MatBal=-0.3"}},
      {"no bill type checked", {{"Frm_Bills", ""}}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowsOf(Run(kNegativeOutputReportId, c.controls), {"Material_name", "Storage_Name", "BType_Name", "MatBal"}),
              c.want)
        << c.what;
}

// The hammers' sale takes 3 of serial number A, of which 2 came in, in colour red, of which
// none came in; together the store holds 0.
TEST_F(ItemActivity, NegativeOutputKeepsTheCostKeysApart) {
  // By serial number, A stands at 2-3=-1 and B at 1, so only A is listed, with the card's colour.
  // By colour, the three bought stand under no colour and the three sold under red, which gives
  // -3. The member pointer names the one option that differs between the cases.
  const struct {
    const char* what;
    bool TBC_Options::*option;
    Rows want;
  } cases[] = {
      {"serial numbers", &TBC_Options::SepeateCostBySn, {"Material_name=Hammer M_sn=A Mcolor=black MatBal=-1"}},
      {"colours", &TBC_Options::ThereISColor, {"Material_name=Hammer M_sn=- Mcolor=red MatBal=-3"}},
  };
  for (const auto& c : cases) {
    // Without a fresh session the option of the first case would still be on in the second, and
    // the hammers would be split by serial number and colour together.
    session_ = test::ReportSession(db_);  // options of its own
    TBC_Options& o = session_->Options();
    // These two are on in both cases; the line after them adds the single option under test.
    o.SepeatecostBySpecifications = o.EnabelMultiItemSpecification = true;
    o.*c.option = true;
    EXPECT_EQ(RowsOf(Run(kNegativeOutputReportId, {{"F_Material", 3}}), {"Material_name", "M_sn", "Mcolor", "MatBal"}),
              c.want)
        << c.what;
  }
  // The work tables go after the run.
  for (const char* table : {"tbl_TEMP", "tbl_TEMP2"})
    EXPECT_THROW(session_->Connection().RunSelect(std::string("select count(*) from ") + table), std::exception) << table;
}

// ---- item comparison --------------------------------------------------------------------------

class MatCompare : public ItemActivity {
 protected:
  // `emplace` leaves a key alone that is already there, so a case can bring its own dates. The
  // default range covers January and February 2024, the latter with 29 days, and makes two periods
  // when cut by month.
  bj::object Compare(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 1, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 2, 29));
    return Run(kMatCompareReportId, controls);
  }
};

// Each "All" column is the running balance at the end of its period, not the period's own sum.
// Rice starts at 0, gets 0+10-13=-3 in January and -3+3-(-2)=2 in February. Wheat's out of 10 is 5
// sold from the shelf plus 5 moved out of the main store.
TEST_F(MatCompare, QuantitiesPerMonthWithTheBalanceBeforeAndAfterEach) {
  const bj::object res = Compare({{"F_muti", "1,2"}});
  EXPECT_EQ(ColumnFields(res),
            "Material_id Mat_NAme Material_code Mcolor Msize MSource MPercent Ut_Name OldBal AccPeriod0in "
            "AccPeriod0out AccPeriod0All AccPeriod1in AccPeriod1out AccPeriod1All");
  // The return counts against the month's out; the transfer is out of the main store and into
  // the shelf.
  EXPECT_EQ(RowsOf(res, {"Mat_NAme", "OldBal", "AccPeriod0in", "AccPeriod0out", "AccPeriod0All", "AccPeriod1in",
                         "AccPeriod1out", "AccPeriod1All"}),
            (Rows{"Mat_NAme=Rice OldBal=0 AccPeriod0in=10 AccPeriod0out=13 AccPeriod0All=-3 AccPeriod1in=3 "
                  "AccPeriod1out=-2 AccPeriod1All=2",
                  "Mat_NAme=Wheat OldBal=0 AccPeriod0in=0 AccPeriod0out=0 AccPeriod0All=0 AccPeriod1in=5 "
                  "AccPeriod1out=10 AccPeriod1All=-5"}));
}

// Quantities fill OldBal and the "All" columns, while line counts fill AccPeriod0, AccPeriod1 and
// AllSum. A field that the chosen measure has no column for reads "-", so each row also shows
// which set of columns was made.
TEST_F(MatCompare, MeasuresUnitsAndFilters) {
  const char* f[] = {"Mat_NAme", "OldBal", "AccPeriod0", "AccPeriod1", "AccPeriod0All", "AccPeriod1All", "AllSum"};
  // Rice has three lines in January (bills 1, 2, 3) and two in February (4 and 12). The return
  // counts as an input line, although the quantities book it against the out. In bags the balances
  // are -3/10=-0.3 and 2/10=0.2. Class 2 shows the hammers with zeros, as they were bought in
  // March, but not the saw, which never moved.
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"lines; a transfer counts once per store", {{"Cb_CompareBy", 3}, {"F_muti", "1,2"}},
       {"Mat_NAme=Rice OldBal=- AccPeriod0=3 AccPeriod1=2 AccPeriod0All=- AccPeriod1All=- AllSum=5",
        "Mat_NAme=Wheat OldBal=- AccPeriod0=0 AccPeriod1=3 AccPeriod0All=- AccPeriod1All=- AllSum=3"}},
      {"input lines", {{"Cb_CompareBy", 4}, {"Fram_Mat", 1}},
       {"Mat_NAme=Rice OldBal=- AccPeriod0=1 AccPeriod1=2 AccPeriod0All=- AccPeriod1All=- AllSum=3"}},
      {"output lines", {{"Cb_CompareBy", 5}, {"Fram_Mat", 1}},
       {"Mat_NAme=Rice OldBal=- AccPeriod0=2 AccPeriod1=0 AccPeriod0All=- AccPeriod1All=- AllSum=2"}},
      {"in bags", {{"Cb_Ut", 2}, {"Fram_Mat", 1}},
       {"Mat_NAme=Rice OldBal=0 AccPeriod0=- AccPeriod1=- AccPeriod0All=-0.3 AccPeriod1All=0.2 AllSum=-"}},
      {"the sub-store: the transfer in and the sale out", {{"Fram_Store", 2}},
       {"Mat_NAme=Wheat OldBal=0 AccPeriod0=- AccPeriod1=- AccPeriod0All=0 AccPeriod1All=0 AllSum=-"}},
      {"items are listed by code; moves after the range give zeros", {{"F_Class", 2}},
       {"Mat_NAme=Hammer OldBal=0 AccPeriod0=- AccPeriod1=- AccPeriod0All=0 AccPeriod1All=0 AllSum=-"}},
      {"credit bills only", {{"Cb_BillPayType", 2}, {"Cb_CompareBy", 3}},
       {"Mat_NAme=Rice OldBal=- AccPeriod0=1 AccPeriod1=1 AccPeriod0All=- AccPeriod1All=- AllSum=2"}},
  };
  // The fields are written out one by one because an initializer list cannot be made from an
  // array.
  for (const auto& c : cases) EXPECT_EQ(RowsOf(Compare(c.controls), {f[0], f[1], f[2], f[3], f[4], f[5], f[6]}), c.want) << c.what;
}

TEST_F(MatCompare, ThePeriodsFollowTheCutOfTheRange) {
  // January and February 2024 have 60 days, so a length of 25 days gives periods of 25, 25 and 10
  // days and thus three columns. A length of 0 yields the same two months as a length of 1.
  const struct {
    const char* what;
    Controls controls;
    const char* samples;
  } cases[] = {
      {"two months apart: one period of two months", {{"edtEvery", 2}}, "OldBal AccPeriod0in AccPeriod0out AccPeriod0All"},
      {"a length of 0 counts as 1", {{"edtEvery", 0}, {"Cb_CompareBy", 3}}, "AccPeriod0 AccPeriod1 AllSum"},
      {"reservations apart", {{"Ch_SeparateRes", true}, {"edtEvery", 2}},
       "OldBal AccPeriod0inres AccPeriod0in AccPeriod0outres AccPeriod0out AccPeriod0All"},
      {"days; the last period is cut at the to date", {{"cboEvery", 0}, {"edtEvery", 25}, {"Cb_CompareBy", 3}}, "AccPeriod0 AccPeriod1 AccPeriod2 AllSum"},
  };
  for (const auto& c : cases) {
    const std::string cols = ColumnFields(Compare(c.controls));
    // Skips the seven letters of "Ut_Name" and the blank after it, leaving only the columns that
    // depend on the range. This relies on the unit being the last of the item's own columns.
    EXPECT_EQ(cols.substr(cols.find("Ut_Name") + 8), c.samples) << c.what;
  }
  // The period columns are made per run; the item's own are not.
  const bj::object res = Compare({{"edtEvery", 2}});
  // The members are compared as JSON text, hence "true" and "false" in quotes.
  EXPECT_EQ(test::ColumnMember(res, "AccPeriod0in", "IsDynamic"), "true");
  EXPECT_EQ(test::ColumnMember(res, "Mat_NAme", "IsDynamic"), "false");
}

// ---- item list --------------------------------------------------------------------------------

TEST_F(ItemActivity, ItemListTheMovementFiltersLimitTheItems) {
  // A date of 0 leaves that side open. Both must be 0 to switch the movement filter off; with a
  // range set, items without lines in it, such as the saw, drop out.
  const Controls noDates = {{"DTP_From", 0}, {"DTP_To", 0}};
  const auto with = [&](Controls more) {
    more.insert(noDates.begin(), noDates.end());
    return more;
  };
  // The filters choose the items, but dates and pay type do not change the balance shown: rice
  // stays at 2 under credit bills. A store does change it: wheat is -5+5=0 on the shelf and -5 in
  // the main store with its shelf. The saw has no bill and so no balance row, which is why even an
  // unknown journal entry leaves it out.
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"no movement filter: every item, without balance too", noDates,
       {"Mat_NAme=Hammer mat_ammount=0", "Mat_NAme=Oats mat_ammount=0", "Mat_NAme=Rice mat_ammount=2",
        "Mat_NAme=Saw mat_ammount=0", "Mat_NAme=Wheat mat_ammount=-5"}},
      {"dates: items with lines in the range",
       {{"DTP_From", TDateTime::FromDate(2024, 2, 1)}, {"DTP_To", TDateTime::FromDate(2024, 2, 29)}},
       {"Mat_NAme=Rice mat_ammount=2", "Mat_NAme=Wheat mat_ammount=-5"}},
      {"chosen items are no movement filter; they come in the order chosen", with({{"F_MSMats", "5,1"}}),
       {"Mat_NAme=Saw mat_ammount=0", "Mat_NAme=Rice mat_ammount=2"}},
      {"a sub-store: its movements and its balance", with({{"Fram_Store", 2}}), {"Mat_NAme=Wheat mat_ammount=0"}},
      {"a store with its sub-store", with({{"Fram_Store", 1}}),
       {"Mat_NAme=Oats mat_ammount=0", "Mat_NAme=Rice mat_ammount=2", "Mat_NAme=Wheat mat_ammount=-5"}},
      {"credit bills", with({{"Cb_BillPayType", 2}}), {"Mat_NAme=Rice mat_ammount=2"}},
      {"balances changed after a journal entry", with({{"fromtransactionid", 1}}),
       {"Mat_NAme=Hammer mat_ammount=0", "Mat_NAme=Oats mat_ammount=0", "Mat_NAme=Rice mat_ammount=2"}},
      {"an unknown journal entry: items with balance rows", with({{"fromtransactionid", 99}}),
       {"Mat_NAme=Hammer mat_ammount=0", "Mat_NAme=Oats mat_ammount=0", "Mat_NAme=Rice mat_ammount=2",
        "Mat_NAme=Wheat mat_ammount=-5"}},
      {"a class", with({{"F_Class", 2}}), {"Mat_NAme=Hammer mat_ammount=0", "Mat_NAme=Saw mat_ammount=0"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowsOf(Run(kMatlistReportId, c.controls), {"Mat_NAme", "mat_ammount"}), c.want) << c.what;
}

// The chosen unit decides name, prices and balance together: the bag shows its own prices of 30
// and 20, and the 2 kg in stock become 2/10=0.2.
TEST_F(ItemActivity, ItemListShowsTheCardAndThePricesOfTheChosenUnit) {
  const bj::object res = Run(kMatlistReportId, {{"DTP_From", 0}, {"DTP_To", 0}, {"Fram_Mat", 1}, {"Cb_Ut", 2}});
  // The barcode is the card's, not the bag's.
  EXPECT_EQ(RowsOf(res, {"ut_name", "Material_BarCode", "Material_Color", "Material_Class_Name", "Ut_Sell_Price",
                         "Ut_BuyPrice", "mat_ammount"}),
            Rows{"ut_name=bag Material_BarCode=6251 6252 Material_Color=white Material_Class_Name=Food "
                 "Ut_Sell_Price=30 Ut_BuyPrice=20 mat_ammount=0.2"});
  // With several barcodes to a card, the first one; in the price changes too.
  session_->Options().PosEnableMultiItemBarcode = true;
  // Only the first row is compared, as the price changes can return several rows for rice, one per
  // change.
  for (int repid : {kMatlistReportId, kRepriceMatReportId})
    EXPECT_EQ(RowsOf(Run(repid, {{"DTP_From", 0}, {"DTP_To", 0}, {"F_MSMats", "1"}, {"Cb_Ut", 2}}), {"Material_BarCode"})[0],
              "Material_BarCode=6251")
        << repid;
  // Other tests expect the full "6251 6252", which a session with this option still on would not
  // return.
  session_->Options().PosEnableMultiItemBarcode = false;
  // The movement table goes after the run.
  EXPECT_THROW(session_->Connection().RunSelect("select count(*) from MatList_TEMP"), std::exception);
}

// Items carry a field "Brand", which none of them fills.
class ItemListCustomFields : public ItemActivity {
 protected:
  // This function hides the one of the base class, so the base has to be called by name. It must
  // run first, because the field is saved into the database that it creates.
  static void SetUpTestSuite() {
    ItemActivity::SetUpTestSuite();
    test::SaveTextField(*test::ReportSession(db_), "Brand", 0);
  }
};

// A request may carry the item custom-field filters on any page: no item is of the brand Delta,
// whether its filter stands on the form's own page or on the first.
TEST_F(ItemListCustomFields, TheFiltersCountOnEveryPage) {
  const std::vector<std::string> names = test::CustomFieldControlNames(*session_, kMatlistReportId, "TabCustomFields");
  // A hard stop, since `names[0]` is used below and one custom field must give exactly one
  // control.
  ASSERT_EQ(names.size(), 1u);
  // Runs the item list by hand instead of through `Run`, because the page name has to be changed
  // inside the form between setting the values and searching.
  const auto run = [&](const char* page) {
    TBC_Report report(*session_, kMatlistReportId);
    // Loads the form before any value is set, so that the dates and the brand below land in
    // controls that exist.
    report.get_param_search(false, true, false);
    for (const char* date : {"DTP_From", "DTP_To"}) report.json.SetControlValue(date, 0);
    report.json.SetControlValue(names[0], "Delta");
    bj::value form = bj::parse(report.json.AsString());
    for (bj::value& cat : form.as_object().at(form_keys::kCat).as_array()) {
      bj::object& o = cat.as_object();
      // Renames only the page that holds the custom fields and leaves its controls untouched.
      // Called with the page's own name it changes nothing, which makes that run the reference for
      // the other.
      if (o.at(form_keys::kCatName).as_string() == "TabCustomFields") o[form_keys::kCatName] = page;
    }
    // The edit was made on a parsed copy, so it has to be read back into the report before the
    // search, or the search would still see the old page name.
    report.json.FromString(bj::serialize(form));
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    return RowsOf(res, {"Mat_NAme"});
  };
  // Shows that all five items appear without the brand filter. The two empty results that follow
  // can then only come from the filter.
  EXPECT_EQ(RowsOf(Run(kMatlistReportId, {{"DTP_From", 0}, {"DTP_To", 0}}), {"Mat_NAme"}).size(), 5u);
  EXPECT_EQ(run("TabCustomFields"), Rows{});
  EXPECT_EQ(run("TabSheet1"), Rows{});
}

// ---- price-change history ---------------------------------------------------------------------

TEST_F(ItemActivity, PriceChangesByDayKindAndItem) {
  // The history of 2024; the cards logged their first prices today.
  const Controls history = {{"DTP_From", 0}, {"DTP_To", TDateTime::FromDate(2024, 12, 31)}};
  // `insert` does not overwrite, so a case's own date wins over the one in `history`; the "from a
  // day" case depends on this.
  const auto with = [&](Controls more) {
    more.insert(history.begin(), history.end());
    return more;
  };
  // Wheat changed at 10:00 and rice at 23:30 on the same day, while the script inserts rice first,
  // so this order proves sorting by time. The hammer's old buying price is null and reads 0.
  const Rows all = {"Mat_NAme=Wheat mat_oldbuyprice=3 mat_buyprice=3.5", "Mat_NAme=Rice mat_oldbuyprice=2 mat_buyprice=2",
                    "Mat_NAme=Hammer mat_oldbuyprice=0 mat_buyprice=7"};
  // Kind 1 keeps rows whose selling price differs: rice 3 to 4 and hammer 9 to 10, but not wheat
  // with 4 to 4. Kind 0 does the same for buying prices: wheat 3 to 3.5 and hammer null to 7, but
  // not rice with 2 to 2. The null must count as a change, or the hammer would be lost. Rice gives
  // two rows for today because each of its units logs its own price.
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"the form starts on today: the prices the cards were saved with", {},
       {"Mat_NAme=Rice mat_oldbuyprice=0 mat_buyprice=2", "Mat_NAme=Rice mat_oldbuyprice=0 mat_buyprice=20",
        "Mat_NAme=Wheat mat_oldbuyprice=0 mat_buyprice=3", "Mat_NAme=Hammer mat_oldbuyprice=0 mat_buyprice=7",
        "Mat_NAme=Oats mat_oldbuyprice=0 mat_buyprice=1", "Mat_NAme=Saw mat_oldbuyprice=0 mat_buyprice=6"}},
      {"every change in time order", history, all},
      {"a change late on the to date is in",
       {{"DTP_From", TDateTime::FromDate(2024, 3, 5)}, {"DTP_To", TDateTime::FromDate(2024, 3, 5)}}, {all[0], all[1]}},
      {"from a day", with({{"DTP_From", TDateTime::FromDate(2024, 3, 6)}}), {all[2]}},
      {"selling price changed", with({{"Frm_PrType1", 1}}), {all[1], all[2]}},
      {"buying price changed, also when it was set for the first time", with({{"Frm_PrType1", 0}}), {all[0], all[2]}},
      {"a class", with({{"F_Class", 2}}), {all[2]}},
      {"chosen items", with({{"F_MSMats", "2"}}), {all[0]}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowsOf(Run(kRepriceMatReportId, c.controls), {"Mat_NAme", "mat_oldbuyprice", "mat_buyprice"}), c.want)
        << c.what;
  // The card's barcode on each unit's change, the bag's too.
  EXPECT_EQ(RowsOf(Run(kRepriceMatReportId, {{"F_MSMats", "1"}}), {"ut_name", "Material_BarCode"}),
            (Rows{"ut_name=kg Material_BarCode=6251 6252", "ut_name=bag Material_BarCode=6251 6252"}));
  // The origin's text and the user; a user who is gone leaves the row.
  EXPECT_EQ(RowsOf(Run(kRepriceMatReportId, with({{"F_MSMats", "2,1"}})), {"mrd_OrginName", "User"}),
            (Rows{"mrd_OrginName= User=", "mrd_OrginName=" + TermText(2200) + " User=admin"}));
}

// Checks the restriction twice, in the column header that the client reads and in the rows
// themselves, since hiding a column alone would still send the prices.
TEST_F(ItemActivity, PriceChangesHideThePricesTheUserMayNotSee) {
  const auto clerk = test::ReportSession(db_, 2);
  bj::object header;
  TJsonHelper form;
  GetRepriceMatReportColumnHeader(*clerk, header, form);
  std::string canShow;
  // `canShow` stays empty if the column is absent, so the check below fails in that case too
  // instead of passing unnoticed.
  for (const bj::value& c : header.at("columns").as_array())
    if (c.as_object().at("datafield") == "mat_sellprice") canShow = bj::serialize(c.as_object().at("canshow"));
  EXPECT_EQ(canShow, "false");
  TRepriceMatArgs a;
  // The report is called directly here, without a form, so the item list is passed in the
  // parenthesised form that a form's filter would otherwise produce.
  a.Filters.Items = "(1)";
  auto q = clerk->Connection().CreateQuery();
  GetRepriceMatReport(*q, *clerk, a, TReportOpen{});
  // Must hold before the fields are read. It also shows that the row itself remains and only its
  // prices are blanked: the history records 3 and 4 for rice, yet both fields read 0.
  ASSERT_FALSE(q->Eof());
  EXPECT_EQ(q->FieldByName("mat_sellprice").AsFloat(), 0);
  EXPECT_EQ(q->FieldByName("mat_oldsellprice").AsFloat(), 0);
}

// ---- most active items ------------------------------------------------------------------------

TEST_F(ItemActivity, MostActiveItemsRankByTheChosenMeasure) {
  const Controls year = {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}, {"DTP_To", TDateTime::FromDate(2024, 12, 31)}};
  const auto with = [&](Controls more) {
    more.insert(year.begin(), year.end());
    return more;
  };
  // Rice: bought 10 and 3, sold 12 and 1, 2 taken back. Wheat: 5 sold from the shelf, 5 moved
  // there from the main store: the move leaves one store and enters the other.
  const std::string rice = "Mat_NAme=Rice TotalInAmount=15 TotalOutAmount=13 TotalInBillCount=3 TotalOutBillCount=2 "
                           "mat_ammount=2";
  // The move adds 5 to in and 5 to out but to neither bill count: in is 5 with no bill, and out is
  // 10 with only the sale counted.
  const std::string wheat = "Mat_NAme=Wheat TotalInAmount=5 TotalOutAmount=10 TotalInBillCount=0 "
                            "TotalOutBillCount=1 mat_ammount=-5";
  // Rice leads with five lines; hammers and oats have three each, so a second row in the first
  // case would hang on how ties are broken. By quantity, rice and wheat lead with 13 and 10 out,
  // 15 and 5 in. For the shelf, the amounts follow the store but the balance of -5 is still that
  // of all stores. In bags the amounts are divided by 10, while the bill counts stay as they are.
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"most lines", with({{"SP_RecCount", 1}}), {rice}},
      {"most quantity out", with({{"SP_RecCount", 2}, {"Cb_MostActiveItemsBy", 3}}), {rice, wheat}},
      {"most quantity in", with({{"SP_RecCount", 2}, {"Cb_MostActiveItemsBy", 4}}), {rice, wheat}},
      {"most input lines", with({{"SP_RecCount", 1}, {"Cb_MostActiveItemsBy", 2}}), {rice}},
      {"a store that is the move's target only",
       with({{"Fram_Store", 2}}),
       {"Mat_NAme=Wheat TotalInAmount=5 TotalOutAmount=5 TotalInBillCount=0 TotalOutBillCount=1 mat_ammount=-5"}},
      {"the dates bound the lines, not the balance",
       {{"DTP_From", TDateTime::FromDate(2024, 2, 11)}, {"DTP_To", TDateTime::FromDate(2024, 2, 29)}},
       {"Mat_NAme=Rice TotalInAmount=2 TotalOutAmount=0 TotalInBillCount=1 TotalOutBillCount=0 mat_ammount=2"}},
      {"credit bills", with({{"Cb_BillPayType", 2}}),
       {"Mat_NAme=Rice TotalInAmount=3 TotalOutAmount=1 TotalInBillCount=1 TotalOutBillCount=1 mat_ammount=2"}},
      {"buying units: rice in bags", with({{"Cb_Ut", 55000}, {"F_Material", 1}}),
       {"Mat_NAme=Rice TotalInAmount=1.5 TotalOutAmount=1.3 TotalInBillCount=3 TotalOutBillCount=2 mat_ammount=0.2"}},
      {"no bill type checked", with({{"Frm_Bills", ""}}), {}},
      {"a count of 0", with({{"SP_RecCount", 0}}), {}},
      {"a negative count", with({{"SP_RecCount", -3}}), {}},
  };
  for (const auto& c : cases) {
    Rows rows;
    // A count of 0 or below must give an empty result and no error from the database. The macro
    // reports an exception under the name of the case; `rows` is declared outside it to be
    // compared afterwards.
    ASSERT_NO_THROW(rows = RowsOf(Run(kMostActiveMatsReportId, c.controls),
                                  {"Mat_NAme", "TotalInAmount", "TotalOutAmount", "TotalInBillCount",
                                   "TotalOutBillCount", "mat_ammount"}))
        << c.what;
    EXPECT_EQ(rows, c.want) << c.what;
  }
}

// Every unit of this file also writes its rows into a named result table.
TEST_F(ItemActivity, EveryUnitFillsAResultTable) {
  const struct {
    int repid;
    Controls controls;
  } runs[] = {
      {kNegativeOutputReportId, {}},
      {kMatCompareReportId, {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}, {"DTP_To", TDateTime::FromDate(2024, 2, 29)}}},
      {kMatlistReportId, {{"DTP_From", 0}, {"DTP_To", 0}}},
      {kRepriceMatReportId, {{"DTP_From", 0}, {"DTP_To", 0}}},
      {kMostActiveMatsReportId, {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}}},
  };
  for (const auto& r : runs) {
    // Counts the rows of an ordinary run as the reference. It must be above 0, because two empty
    // results would agree without proving anything.
    const size_t rows = Run(r.repid, r.controls).at("DATA").as_array().size();
    EXPECT_GT(rows, 0u) << r.repid;
    // Needs a report object of its own, since the name of the result table is a member of the
    // report and `Run` takes only controls.
    TBC_Report report(*session_, r.repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : r.controls) report.json.SetControlValue(k, v);
    // The report id in the name gives each unit its own table, so one unit's rows cannot be
    // counted for another.
    report.AddResultsToTempTable = "activity_rows_" + std::to_string(r.repid);
    auto q = session_->Connection().CreateQuery();
    ASSERT_NO_THROW(report.DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true)) << r.repid;
    // Reads the table through the same connection that filled it, and compares texts because the
    // first value comes back as one.
    EXPECT_EQ(test::FirstValue(session_->Connection(), "select count(*) from " + report.AddResultsToTempTable),
              std::to_string(rows))
        << r.repid;
  }
}

}  // namespace
}  // namespace quenda
