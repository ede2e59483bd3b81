// The item activity units (negative output, item comparison, item list, price changes, most
// active items) on a small company: rice (units of one and ten kg) goes below zero in the main
// store and is bought back, wheat is sold from the sub-store and moved into it, hammers carry
// serial numbers, oats are sold in two lines whose sum differs from the purchase only by a
// rounding error, and a sale return comes back into the main store.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/item_activity_reports.h"
#include "reports/stock/stock_reports.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

const char* kActivityCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tools',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,
 Material_Color, material_uuid) values
 (1,'R1','Rice',1,0,'N','white',uuid()), (2,'W1','Wheat',1,0,'N','brown',uuid()),
 (3,'H1','Hammer',2,0,'N','black',uuid()), (4,'O1','Oats',1,0,'N','white',uuid()),
 (5,'S1','Saw',2,0,'N','black',uuid());
insert into material_class_relations (material_id, class_id) values (1,1), (2,1), (3,2), (4,1), (5,2);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, Ut_Sell_Price,
 Ut_BuyPrice, ut_uuid) values
 (11,'kg',1,1,1,2,1,'',3,2,uuid()), (12,'bag',1,10,2,2,2,'B12',30,20,uuid()), (21,'kg',2,1,1,1,3,'',4,3,uuid()),
 (31,'pc',3,1,1,1,3,'',9,7,uuid()), (41,'kg',4,1,1,1,3,'',1,1,uuid()), (51,'pc',5,1,1,1,3,'',8,6,uuid());
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',1,0,uuid()), (3,'Other',0,0,uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values
 (1,'Purchase',1,'N',0), (2,'Sale',-1,'N',0), (3,'Sale return',1,'Y',0), (4,'Transfer',0,'N',0);
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, per_level,
 bill_brid, bill_uuid) values
 (101,1,1,'2024-01-10',1,1,0,'Y',0,0,uuid()), (102,2,2,'2024-01-15',1,1,0,'Y',0,0,uuid()),
 (103,3,2,'2024-01-20',1,1,0,'N',0,0,uuid()), (104,4,1,'2024-02-01',1,1,0,'N',0,0,uuid()),
 (105,5,2,'2024-02-05',1,1,0,'Y',0,0,uuid()), (106,6,4,'2024-02-10',1,1,0,'Y',0,0,uuid()),
 (107,7,1,'2024-03-01',1,1,0,'Y',0,0,uuid()), (108,8,2,'2024-03-02',1,1,0,'Y',0,0,uuid()),
 (110,10,1,'2024-05-01',1,1,0,'Y',0,0,uuid()), (111,11,2,'2024-05-02',1,1,0,'Y',0,0,uuid()),
 (112,12,3,'2024-02-15',1,1,0,'Y',0,0,uuid());
insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Price, costprice, costbuyprice,
 Store_From_ID, Store_To_ID, per_level, Process_Id, m_sn) values
 (101,1,11,10,0,2,2,2,0,1,0,0,''), (102,1,11,12,0,3,2,2,1,0,0,0,''), (103,1,11,1,0,3,2,2,1,0,0,0,''),
 (104,1,11,3,0,2,2,2,0,1,0,0,''), (105,2,21,5,0,4,3,3,2,0,0,0,''), (106,2,21,5,0,3,3,3,1,2,0,0,''),
 (107,3,31,2,0,7,7,7,0,3,0,0,'A'), (107,3,31,1,0,7,7,7,0,3,0,0,'B'), (108,3,31,3,0,9,7,7,3,0,0,0,'A'),
 (110,4,41,0.3,0,1,1,1,0,1,0,0,''), (111,4,41,0.1,0,1,1,1,1,0,0,0,''), (111,4,41,0.2,0,1,1,1,1,0,0,0,''),
 (112,1,11,2,0,3,2,2,0,1,0,0,'');
insert into mat_specdef (msd_id, msd_name) values (1,'red');
update bill_detail set bd_colorid=1 where Bill_ID=108;
insert into mat_balancing (mat_id, storage_id, mat_amount, mat_updatedt) values
 (1,1,2,'2024-04-01'), (2,1,-5,'2024-01-01'), (2,2,3,'2024-01-01'), (3,3,0,'2024-04-01'), (4,1,0,'2024-04-01');
insert into transactions_log (trlg_id, tran_datetime, tran_uuid, trlg_uuid) values
 (1,'2024-03-01 00:00:00',uuid(),uuid());
insert into mat_reprice_det (id, mat_id, unit_id, reprice_id, mat_oldsellprice, mat_sellprice, mat_oldbuyprice,
 mat_buyprice, User_ID, Create_Date, mrd_Orgin) values
 (1,1,11,1,3,4,2,2,1,'2024-03-05 23:30:00',1), (2,2,21,1,4,4,3,3.5,99,'2024-03-05 10:00:00',7),
 (3,3,31,2,9,10,null,7,1,'2024-04-01 08:00:00',2);
)";

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

class ItemActivity : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    StartSuite(std::string(kActivityCompany) + test::kNoRightsUser);
  }
  bj::object Run(int repid, const Controls& controls) { return test::RunReport(*session_, repid, controls); }
  static Rows RowsOf(const bj::object& res, std::initializer_list<const char*> fields) {
    return test::RowTexts(res, fields);
  }
  // The data fields of the result's columns, blank separated.
  static std::string ColumnFields(const bj::object& res) {
    std::string s;
    for (const bj::value& c : res.at("columns").as_array())
      s += (s.empty() ? "" : " ") + std::string(c.as_object().at("datafield").as_string());
    return s;
  }
};

// ---- negative output --------------------------------------------------------------------------

TEST_F(ItemActivity, NegativeOutputListsTheBillsThatLeaveTheBalanceBelowZero) {
  const Rows all = {"Material_name=Rice Storage_Name=Main BType_Name=Sale:2 MatBal=-2",
                    "Material_name=Rice Storage_Name=Main BType_Name=Sale:3 MatBal=-3",
                    "Material_name=Wheat Storage_Name=Main BType_Name=Transfer:6 MatBal=-5",
                    "Material_name=Wheat Storage_Name=Shelf BType_Name=Sale:5 MatBal=-5"};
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
  const struct {
    const char* what;
    bool TBC_Options::*option;
    Rows want;
  } cases[] = {
      {"serial numbers", &TBC_Options::SepeateCostBySn, {"Material_name=Hammer M_sn=A Mcolor=black MatBal=-1"}},
      {"colours", &TBC_Options::ThereISColor, {"Material_name=Hammer M_sn=- Mcolor=red MatBal=-3"}},
  };
  for (const auto& c : cases) {
    session_ = test::ReportSession(db_);  // options of its own
    TBC_Options& o = session_->Options();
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
  bj::object Compare(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 1, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 2, 29));
    return Run(kMatCompareReportId, controls);
  }
};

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

TEST_F(MatCompare, MeasuresUnitsAndFilters) {
  const char* f[] = {"Mat_NAme", "OldBal", "AccPeriod0", "AccPeriod1", "AccPeriod0All", "AccPeriod1All", "AllSum"};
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
  for (const auto& c : cases) EXPECT_EQ(RowsOf(Compare(c.controls), {f[0], f[1], f[2], f[3], f[4], f[5], f[6]}), c.want) << c.what;
}

TEST_F(MatCompare, ThePeriodsFollowTheCutOfTheRange) {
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
    EXPECT_EQ(cols.substr(cols.find("Ut_Name") + 8), c.samples) << c.what;
  }
  // The period columns are made per run; the item's own are not.
  const bj::object res = Compare({{"edtEvery", 2}});
  EXPECT_EQ(test::ColumnMember(res, "AccPeriod0in", "IsDynamic"), "true");
  EXPECT_EQ(test::ColumnMember(res, "Mat_NAme", "IsDynamic"), "false");
}

// ---- item list --------------------------------------------------------------------------------

TEST_F(ItemActivity, ItemListTheMovementFiltersLimitTheItems) {
  const Controls noDates = {{"DTP_From", 0}, {"DTP_To", 0}};
  const auto with = [&](Controls more) {
    more.insert(noDates.begin(), noDates.end());
    return more;
  };
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"no movement filter: every item, without balance too", noDates,
       {"Mat_NAme=Hammer mat_ammount=0", "Mat_NAme=Oats mat_ammount=0", "Mat_NAme=Rice mat_ammount=2",
        "Mat_NAme=Saw mat_ammount=0", "Mat_NAme=Wheat mat_ammount=-2"}},
      {"dates: items with lines in the range",
       {{"DTP_From", TDateTime::FromDate(2024, 2, 1)}, {"DTP_To", TDateTime::FromDate(2024, 2, 29)}},
       {"Mat_NAme=Rice mat_ammount=2", "Mat_NAme=Wheat mat_ammount=-2"}},
      {"chosen items are no movement filter; they come in the order chosen", with({{"F_MSMats", "5,1"}}),
       {"Mat_NAme=Saw mat_ammount=0", "Mat_NAme=Rice mat_ammount=2"}},
      {"a sub-store: its movements and its balance", with({{"Fram_Store", 2}}), {"Mat_NAme=Wheat mat_ammount=3"}},
      {"a store with its sub-store", with({{"Fram_Store", 1}}),
       {"Mat_NAme=Oats mat_ammount=0", "Mat_NAme=Rice mat_ammount=2", "Mat_NAme=Wheat mat_ammount=-2"}},
      {"credit bills", with({{"Cb_BillPayType", 2}}), {"Mat_NAme=Rice mat_ammount=2"}},
      {"balances changed after a journal entry", with({{"fromtransactionid", 1}}),
       {"Mat_NAme=Hammer mat_ammount=0", "Mat_NAme=Oats mat_ammount=0", "Mat_NAme=Rice mat_ammount=2"}},
      {"an unknown journal entry: items with balance rows", with({{"fromtransactionid", 99}}),
       {"Mat_NAme=Hammer mat_ammount=0", "Mat_NAme=Oats mat_ammount=0", "Mat_NAme=Rice mat_ammount=2",
        "Mat_NAme=Wheat mat_ammount=-2"}},
      {"a class", with({{"F_Class", 2}}), {"Mat_NAme=Hammer mat_ammount=0", "Mat_NAme=Saw mat_ammount=0"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowsOf(Run(kMatlistReportId, c.controls), {"Mat_NAme", "mat_ammount"}), c.want) << c.what;
}

TEST_F(ItemActivity, ItemListShowsTheCardAndThePricesOfTheChosenUnit) {
  const bj::object res = Run(kMatlistReportId, {{"DTP_From", 0}, {"DTP_To", 0}, {"Fram_Mat", 1}, {"Cb_Ut", 2}});
  EXPECT_EQ(RowsOf(res, {"ut_name", "Material_Color", "Material_Class_Name", "Ut_Sell_Price", "Ut_BuyPrice",
                         "mat_ammount"}),
            Rows{"ut_name=bag Material_Color=white Material_Class_Name=Food Ut_Sell_Price=30 Ut_BuyPrice=20 "
                 "mat_ammount=0.2"});
  // The movement table goes after the run.
  EXPECT_THROW(session_->Connection().RunSelect("select count(*) from MatList_TEMP"), std::exception);
}

// ---- price-change history ---------------------------------------------------------------------

TEST_F(ItemActivity, PriceChangesByDayKindAndItem) {
  const Controls noDates = {{"DTP_From", 0}, {"DTP_To", 0}};
  const auto with = [&](Controls more) {
    more.insert(noDates.begin(), noDates.end());
    return more;
  };
  const Rows all = {"Mat_NAme=Wheat mat_oldbuyprice=3 mat_buyprice=3.5", "Mat_NAme=Rice mat_oldbuyprice=2 mat_buyprice=2",
                    "Mat_NAme=Hammer mat_oldbuyprice=0 mat_buyprice=7"};
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"the form starts on today", {}, {}},
      {"every change in time order", noDates, all},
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
  // The origin's text and the user; a user who is gone leaves the row.
  EXPECT_EQ(RowsOf(Run(kRepriceMatReportId, with({{"F_MSMats", "2,1"}})), {"mrd_OrginName", "User"}),
            (Rows{"mrd_OrginName= User=", "mrd_OrginName=" + TermText(2200) + " User=admin"}));
}

TEST_F(ItemActivity, PriceChangesHideThePricesTheUserMayNotSee) {
  const auto clerk = test::ReportSession(db_, 2);
  bj::object header;
  TJsonHelper form;
  GetRepriceMatReportColumnHeader(*clerk, header, form);
  std::string canShow;
  for (const bj::value& c : header.at("columns").as_array())
    if (c.as_object().at("datafield") == "mat_sellprice") canShow = bj::serialize(c.as_object().at("canshow"));
  EXPECT_EQ(canShow, "false");
  TRepriceMatArgs a;
  a.Filters.Items = "(1)";
  auto q = clerk->Connection().CreateQuery();
  GetRepriceMatReport(*q, *clerk, a, TReportOpen{});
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
  // there from the main store (both stores count, so the move counts twice).
  const std::string rice = "Mat_NAme=Rice TotalInAmount=15 TotalOutAmount=13 TotalInBillCount=3 TotalOutBillCount=2 "
                           "mat_ammount=2";
  const std::string wheat = "Mat_NAme=Wheat TotalInAmount=10 TotalOutAmount=15 TotalInBillCount=0 "
                            "TotalOutBillCount=1 mat_ammount=-2";
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"most lines", with({{"SP_RecCount", 1}}), {rice}},
      {"most quantity out", with({{"SP_RecCount", 2}, {"Cb_MostActiveItemsBy", 3}}), {wheat, rice}},
      {"most quantity in", with({{"SP_RecCount", 2}, {"Cb_MostActiveItemsBy", 4}}), {rice, wheat}},
      {"most input lines", with({{"SP_RecCount", 1}, {"Cb_MostActiveItemsBy", 2}}), {rice}},
      {"a store that is the move's target only",
       with({{"Fram_Store", 2}}),
       {"Mat_NAme=Wheat TotalInAmount=5 TotalOutAmount=10 TotalInBillCount=0 TotalOutBillCount=1 mat_ammount=-2"}},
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
    const size_t rows = Run(r.repid, r.controls).at("DATA").as_array().size();
    EXPECT_GT(rows, 0u) << r.repid;
    TBC_Report report(*session_, r.repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : r.controls) report.json.SetControlValue(k, v);
    report.AddResultsToTempTable = "activity_rows_" + std::to_string(r.repid);
    auto q = session_->Connection().CreateQuery();
    ASSERT_NO_THROW(report.DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true)) << r.repid;
    EXPECT_EQ(test::FirstValue(session_->Connection(), "select count(*) from " + report.AddResultsToTempTable),
              std::to_string(rows))
        << r.repid;
  }
}

}  // namespace
}  // namespace quenda
