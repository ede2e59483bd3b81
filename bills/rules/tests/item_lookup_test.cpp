// The item lookup of bills: requested lines, the item search and the lines it makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "bills/model/bill_details_list.h"
#include "bills/model/bill_origins.h"
#include "bills/rules/bill_mat_requests.h"
#include "bills/rules/item_lookup.h"
#include "bills/rules/tests/lookup_lines.h"
#include "bills/rules/tests/rules_fixture.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

// Shoes of class 7: 70 red (a pair unit and a box of 12 with its own barcode, 10 % VAT, colour
// stock 6 red and 4 black in store 1), 71 blue (an alternative of 70), 72 inactive, 73 a kit of two red pairs and one
// pair of laces, 74 red laces (code RED).
constexpr const char* kLookupRows = R"sql(
INSERT INTO material_class (Material_Class_ID, Material_Class_Name, per_level, material_class_uuid)
  VALUES (7,'shoes',0,uuid());
INSERT INTO material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID, per_level,
    mat_isfrez, is_pr, Material_BarCode, Material_expired_Date, material_hassn, mat_usevatper, mat_vatper, mat_usevat,
    material_forcecolor, material_uuid) VALUES
  (70,'SH-RED','red shoe','red shoe',1,7,0,'N','N','7001','N','N','Y',10,'Y','Y',uuid()),
  (71,'SH-BLUE','blue shoe','blue shoe',1,7,0,'N','N','7002','N','N','Y',0,'N','N',uuid()),
  (72,'SH-OLD','old shoe','old shoe',1,7,0,'Y','N','','N','N','Y',0,'N','N',uuid()),
  (73,'KIT','shoe kit','shoe kit',1,7,0,'N','Y','','N','N','Y',0,'N','N',uuid()),
  (74,'RED','red laces','red laces',1,7,0,'N','N','','N','N','Y',0,'N','N',uuid());
INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_def, ut_barcode, UT_order,
    ut_uuid) VALUES
  (70,'pair',70,1,10,8,3,'',1,uuid()),(170,'box',70,12,100,80,0,'BOX70',2,uuid()),
  (71,'pair',71,1,20,15,3,'',1,uuid()),(72,'pair',72,1,5,4,3,'',1,uuid()),(73,'kit',73,1,50,40,3,'',1,uuid()),
  (74,'pair',74,1,2,1,3,'',1,uuid());
UPDATE material SET mat_alternatecode='ALT1' WHERE Material_id IN (70,71);
INSERT INTO process_details (Process_ID, Material_Id, Material_Ammount, Material_Unit_ID, prd_type)
  VALUES (73,70,2,70,0),(73,74,1,74,0);
INSERT INTO mat_specdef (msd_id, msd_sectionid, msd_name, msd_uuid) VALUES (701,0,'red',uuid()),(702,0,'black',uuid());
INSERT INTO mat_service (Matserv_id, Matserv_name, Mat_id) VALUES (7,'polish',70);
)sql";

// Fixture for the item search tests. The rows and the stock of item 70 are made once per suite, so
// a test that changes a shared row puts it back when later expectations depend on it.
class ItemLookupTest : public RulesDbTest {
 protected:
  // Order matters here: the base suite sets up the databases, the raw rows give the purchase its
  // items, units and colours, and the purchase then books the stock.
  static void SetUpTestSuite() {
    RulesDbTest::SetUpTestSuite();
    RawSql(CompanyDb()).Exec(kLookupRows);
    // Item 70 in store 1, 6 red and 4 black, by a saved purchase that keeps each colour apart.
    auto s = NewSession(CompanyDb(), MasterDb());
    ASSERT_TRUE(s->OpenCompanyConnection());
    s->user().UserID = 1;
    // Both options are set before the purchase is built and saved. With them on, the 6 red and the
    // 4 black end up as separate balances instead of one of 10, which the specification test
    // relies on.
    s->Options().ThereISColor = s->Options().SepeatecostBySpecifications = true;
    TBC_bill b(*s, purchase_type_, true, TShowStorListFunc{}, false);
    b.SetStorId(1);
    AddLookupLines(b, *s, {{.item = 70, .unit = 70, .amount = 6, .price = 8, .color = 701},
                           {.item = 70, .unit = 70, .amount = 4, .price = 8, .color = 702}});
    ASSERT_TRUE(SaveChecked(b));
    // These caches are static and outlive the session used here, so they are emptied to make the
    // tests load their types afresh.
    TDc_bill::ClearCachBillType();
    TDC_Bond::ClearCachBondType();
  }
  // A sale that may carry assembled items, default quantity 1, quantities editable.
  int LookupType(const std::function<void(TDC_bill_type&)>& shape = {}) {
    return SaleType([&](TDC_bill_type& t) {
      // Without this flag the assembled item 73 drops out of the search, as the "no services" case
      // of the filter test shows.
      t.BType_LoadServices = true;
      t.Pr_Type = 1;  // selling prices
      // The quantity a row gets when it is selected without one of its own.
      t.BType_DefaultItemQty = 1;
      t.AllowAmountChangePermssion = true;
      // Runs last, so a test can override the defaults set above.
      if (shape) shape(t);
    });
  }
  // Search over all text fields. The word "shoe" therefore also finds item 74, whose code and
  // names lack it, through its class name "shoes".
  static TGetMatsArgs Search(const std::string& text) {
    TGetMatsArgs a;
    a.AS_Text = text;
    a.ASearchByAll = true;
    return a;
  }
  // Item and unit of each row in list order, so a comparison with it checks the sorting as well as
  // the hits.
  static std::vector<std::pair<int, int>> Found(const TFindBillMatList& l) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < l.Count(); ++i) out.emplace_back(l.GetItem(i).Material_ID, l.GetItem(i).Unit_id());
    return out;
  }
  // Adds a request and returns the list's own line for further changes. Unit 0 means that no unit
  // was asked for and the item's default one is found; a price of -1 asks for the default price,
  // while 0 is a real price.
  static TBillMat& Request(TBillMatList& list, int item, double qty, double price, int unit = 0) {
    TBillMat& r = list.Add();
    r.Material_ID = item;
    r.SetMat_WantedAmt(qty);
    r.SetPrice(price);
    r.SetUnit_id(unit);
    return r;
  }
};

TEST_F(ItemLookupTest, RequestListsOwnTheirLinesInOrder) {
  TBillMatList list(*session);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  for (int id : {1, 2, 3}) list.Add().Material_ID = id;
  // A new line asks for nothing yet: quantity and price are 0, and the three component switches
  // start switched on.
  const TBillMat& fresh = list.GetItem(0);
  EXPECT_EQ(fresh.Quoi, -1);
  EXPECT_EQ(fresh.Mat_WantedAmt(), 0);
  EXPECT_EQ(fresh.Price(), 0);
  EXPECT_TRUE(fresh.ProcessDetailsAddExternalMats && fresh.ProcessDetailsAddEnternalMats &&
              fresh.ProcessDetailsAddGeneralMats);

  // Delete takes the address of a line in this list and closes the gap: 1, 2, 3 becomes 1, 3.
  list.Delete(&list.GetItem(1));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0).Material_ID, 1);
  EXPECT_EQ(list.GetItem(1).Material_ID, 3);
  TBillMatList other(*session);
  // A line of another list is refused with an exception, not ignored, and this list keeps its two
  // lines. Index 2 is then just past the end.
  EXPECT_THROW(list.Delete(&other.Add()), std::invalid_argument);
  EXPECT_THROW(list.GetItem(2), std::out_of_range);

  // The request's statistics quantity is its own: a line copying the item data does not take it.
  TBillMat& r = list.GetItem(0);
  r.SetStatistics_Amount(5);
  auto bill = NewRulesBill(LookupType());
  // The caller owns the line that CreateBillDetail returns, hence the unique_ptr.
  std::unique_ptr<TDc_bill_detail> line(bill->bill_detailsList().CreateBillDetail());
  // The qualified call runs the base class's copy, which takes over the item data shared by
  // requests and bill lines.
  line->TDC_CustomBillDetails::Assgin(r);
  EXPECT_EQ(r.Statistics_Amount(), 5);
  EXPECT_EQ(line->Statistics_Amount(), 0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ItemLookupTest, LikePatternsFollowTheMatchMode) {
  // Building a pattern needs no bill, so the list is made with a null one.
  TFindBillMatList l(*session, nullptr, false, false, false);
  // Mode 0 finds the words anywhere but in the given order, mode 1 a beginning and mode 2 an
  // ending. The result includes its SQL quotes, and a quote within the text is doubled. Mode 0
  // also trims: " red shoe " gives '%red%shoe%'.
  for (const auto& [mode, text, pattern] : std::vector<std::tuple<int, std::string, std::string>>{
           {0, " red shoe ", "'%red%shoe%'"}, {1, "red shoe", "'red shoe%'"}, {2, "red shoe", "'%red shoe'"},
           {1, "o'neil", "'o''neil%'"}}) {
    l.SetSearchMatch(mode);
    EXPECT_EQ(l.AddLikeStatment(text), pattern) << mode << " " << text;
  }
  // A list that ends with a changed mode stores it as the user's choice, so the mode is set back
  // to the session's value before the list is destroyed.
  l.SetSearchMatch(session->Options().User_FindMatSearchType);
}

TEST_F(ItemLookupTest, RequestedLinesResolveInRequestOrder) {
  auto bill = NewRulesBill(LookupType());
  TBillMatList list(*session);
  TBillMat& first = Request(list, 70, 2, 7);
  first.SetAcc_Notes("gift wrap");
  first.mat_vatper = 5;
  Request(list, 999, 1, 1);      // no such item
  Request(list, 70, 1, 0, 170);  // the box, a unit that is no default
  Request(list, 72, 1, 1);       // inactive
  Request(list, 71, 3, -1);
  TFindBillMatList l(*session, bill.get(), false, false, false);
  TGetMatsArgs a;
  a.ABillMatList = &list;
  // No item matches this word, yet rows are found: a request list takes the place of the text
  // search.
  a.AS_Text = "ignored";
  l.GetMats(a);
  // Requests for the unknown item 999 and the inactive item 72 vanish without a gap or an error.
  // Item 70 appears twice because its two requests ask for different units.
  EXPECT_EQ(Found(l), (std::vector<std::pair<int, int>>{{70, 70}, {70, 170}, {71, 71}}));
  const TFindBillMat& red = l.GetItem(0);
  // The requested price 7 replaces the row's price, while the unit's own selling price stays
  // readable as 10 in Ut_Sell_Price.
  EXPECT_EQ(red.Price(), 7);
  EXPECT_EQ(red.Acc_Notes(), "gift wrap");
  EXPECT_EQ(red.mat_vatper, 5);
  EXPECT_TRUE(red.Selected());
  EXPECT_EQ(red.Mat_WantedAmt(), 2);
  EXPECT_EQ(red.Ut_Sell_Price, 10);
  EXPECT_EQ(l.GetItem(1).Ut_Equal(), 12);
  EXPECT_EQ(l.GetItem(1).mat_vatper, 10);  // no VAT asked: the item's stays

  // Only requests with a unit: the item branch finds nothing, the unit branch all.
  TBillMatList boxes(*session);
  Request(boxes, 70, 1, 0, 170);
  Request(boxes, 71, 1, 0, 71);
  TFindBillMatList by_unit(*session, bill.get(), false, false, false);
  a.ABillMatList = &boxes;
  by_unit.GetMats(a);
  EXPECT_EQ(Found(by_unit), (std::vector<std::pair<int, int>>{{70, 170}, {71, 71}}));
  // With no request left for the item branch, its id list becomes -1. That matches no item and
  // keeps the SQL valid, as an empty "in ()" would be a syntax error.
  EXPECT_NE(by_unit.LastSql().find("in (-1)"), std::string::npos);
}

TEST_F(ItemLookupTest, RequestedLinesBecomeBillLines) {
  auto bill = NewRulesBill(LookupType());
  TBillMatList list(*session);
  Request(list, 70, 2, -1);                      // default price
  Request(list, 71, 1, 0);                       // price 0 kept without defaults
  Request(list, 70, 3, 1).Mat_totalPrice = 30;   // price from the total
  Request(list, 73, 1, 50);                      // a kit
  Request(list, 70, 1, 10).SetMat_serviceId(7);  // with a service
  // With VAT off, even item 70 with its 10 % must give lines without VAT, which the loop at the
  // end checks.
  session->Options().EnableVat = false;
  LoadFromBillMatList(*bill, list, false);
  TDc_bill_detailsList& lines = bill->bill_detailsList();
  ASSERT_EQ(lines.Count(), 5);
  // The request's -1 was replaced by the selling price of the pair, 10.
  EXPECT_EQ(lines.GetItem(0).Price(), 10);
  EXPECT_EQ(lines.GetItem(0).UnitAmount(), 2);
  EXPECT_EQ(lines.GetItem(1).Price(), 0);
  EXPECT_EQ(lines.GetItem(2).UnitAmount(), 3);
  // The total wins over the requested price of 1: 30 / 3 = 10.
  EXPECT_EQ(lines.GetItem(2).Price(), 10);
  EXPECT_TRUE(lines.GetItem(3).Is_Process);
  // The kit line brings its components along: the red pairs and the laces from process_details.
  EXPECT_EQ(lines.GetItem(3).ProcessDetails->Count(), 2);
  EXPECT_EQ(lines.GetItem(4).Mat_serviceId(), 7);
  EXPECT_EQ(lines.GetItem(4).Mat_ServiceName(), "polish");
  EXPECT_EQ(lines.GetItem(0).Mat_ServiceName(), "");
  for (int i = 0; i < lines.Count(); ++i) {
    EXPECT_EQ(lines.GetItem(i).bd_vatval(), 0) << i;
    EXPECT_EQ(lines.GetItem(i).bd_vatper(), 0) << i;
  }

  // A point-of-sale bill that does not edit prices by their total takes the quantity from it;
  // with VAT on, the item's percentage reaches the line.
  session->Options().EnableVat = true;
  auto taxed = NewRulesBill(LookupType([](TDC_bill_type& t) { t.btype_usevat = true; }));
  // In this mode the division goes the other way. Quantity 0, price 10 and total 30 give 30 / 10 =
  // 3 pieces at an unchanged price.
  taxed->PosMode = true;
  TBillMatList one(*session);
  Request(one, 70, 0, 10).Mat_totalPrice = 30;
  LoadFromBillMatList(*taxed, one, false);
  ASSERT_EQ(taxed->bill_detailsList().Count(), 1);
  EXPECT_EQ(taxed->bill_detailsList().GetItem(0).UnitAmount(), 3);
  EXPECT_EQ(taxed->bill_detailsList().GetItem(0).bd_vatper(), 10);
  session->Options().EnableVat = false;
}

TEST_F(ItemLookupTest, TextSearchModesAndSelection) {
  auto bill = NewRulesBill(LookupType());
  TFindBillMatList l(*session, bill.get(), false, false, false);
  // The mode is set explicitly so that the expected hits do not depend on the mode stored for the
  // user.
  l.SetSearchMatch(0);
  l.GetMats(Search("red"));
  EXPECT_EQ(Found(l), (std::vector<std::pair<int, int>>{{74, 74}, {70, 70}}));  // the exact code first

  TGetMatsArgs exact = Search("RED");
  // An exact match on the code ends the search there, so the red shoe, which merely contains the
  // word, is left out.
  exact.ATryToMatch = true;
  l.GetMats(exact);
  EXPECT_EQ(Found(l), (std::vector<std::pair<int, int>>{{74, 74}}));

  TGetMatsArgs barcode;
  barcode.AS_Text = "BOX70";
  barcode.ASearchByBarcode = true;
  l.GetMats(barcode);
  // The barcode belongs to the box, so the row carries unit 170 and not the item's default unit
  // 70.
  EXPECT_EQ(Found(l), (std::vector<std::pair<int, int>>{{70, 170}}));

  TGetMatsArgs by_name;
  by_name.AS_Text = "blue shoe";
  by_name.ASearchByName = true;
  // Compares the whole name instead of using a pattern.
  by_name.AUseLikeForMatName = false;
  l.GetMats(by_name);
  EXPECT_EQ(Found(l), (std::vector<std::pair<int, int>>{{71, 71}}));

  // A selected item stays and is not found twice; clearing the selection drops it.
  l.GetItem(0).SetSelected(true);
  // Selecting a row that has no quantity gives it the type's default, here 1.
  EXPECT_EQ(l.GetItem(0).Mat_WantedAmt(), 1);
  l.GetMats(Search("shoe"));
  // The kept selection comes first and the new hits follow in order of their codes: KIT, RED,
  // SH-RED. The blue shoe also matches "shoe" but is not added again.
  EXPECT_EQ(Found(l), (std::vector<std::pair<int, int>>{{71, 71}, {73, 73}, {74, 74}, {70, 70}}));
  TGetMatsArgs fresh = Search("laces");
  fresh.AClearSelected = true;
  l.GetMats(fresh);
  EXPECT_EQ(Found(l), (std::vector<std::pair<int, int>>{{74, 74}}));

  // Texts are data.
  l.GetMats(Search("x' or '1'='1"));
  EXPECT_TRUE(l.IsEmpty());
}

TEST_F(ItemLookupTest, BalancesStoreRowsAndPictures) {
  // The same ten bytes as the hex literal in the update below. The literal is split because a hex
  // escape takes every hex digit after it, and the "b" of "body" is one.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "body" + std::string("\xFF\xD9", 2);
  Exec("update material set Material_Pic=unhex('FFD8FFE0626F6479FFD9'), Material_PicFileName='' "
       "where Material_id=70");
  session->Options().SAveMPicInDB = true;
  auto bill = NewRulesBill(LookupType());
  // The last argument is true for the two lists in this test whose pictures are checked.
  TFindBillMatList l(*session, bill.get(), false, false, true);
  TGetMatsArgs a = Search("shoe");
  a.AGetMatBalance = true;
  l.GetMats(a);
  ASSERT_EQ(Found(l), (std::vector<std::pair<int, int>>{{73, 73}, {74, 74}, {71, 71}, {70, 70}})) << l.LastSql();
  const TFindBillMat* red = nullptr;
  for (int i = 0; i < l.Count(); ++i)
    if (l.GetItem(i).Material_ID == 70) red = &l.GetItem(i);
  ASSERT_NE(red, nullptr);
  // 6 red and 4 black add up to 10. The balance of the store and that of all stores agree because
  // the whole stock lies in store 1.
  EXPECT_EQ(red->StrBal, 10);
  EXPECT_EQ(red->AllStrBal, 10);
  ASSERT_TRUE(red->Material_Pic);
  EXPECT_EQ(*red->Material_Pic, jpeg);

  // Pictures kept as files come from the pictures folder, by the item's file name.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quenda_lookup_pics_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the search reads it.
  std::ofstream(folder / "70.jpg", std::ios::binary) << jpeg;
  Exec("update material set Material_Pic=null, Material_PicFileName='70.jpg' where Material_id=70");
  session->Options().SAveMPicInDB = false;
  session->Options().MPIcPath = folder.string();
  TFindBillMatList files(*session, bill.get(), false, false, true);
  files.GetMats(Search("SH-RED"));
  // Folder and option are cleaned up before the assertions, since a failing ASSERT leaves the test
  // at once. The picture must therefore be in memory when GetMats returns.
  std::filesystem::remove_all(folder);
  session->Options().MPIcPath.clear();
  ASSERT_FALSE(files.IsEmpty());
  ASSERT_EQ(files.GetItem(0).Material_ID, 70);
  EXPECT_EQ(*files.GetItem(0).Material_Pic, jpeg);

  // One row per store holding the item, or one without a store.
  TFindBillMatList stores(*session, bill.get(), false, false, false);
  a.AShowAllSotrList = true;
  stores.GetMats(a);
  std::vector<std::tuple<int, int, std::string>> rows;
  for (int i = 0; i < stores.Count(); ++i)
    rows.emplace_back(stores.GetItem(i).Material_ID, stores.GetItem(i).Stor_Id(), stores.GetItem(i).Stor_Name());
  // Item 70 has stock in store 1 and gets that store's row. The others have none and still appear
  // once, with store 0 and an empty name.
  EXPECT_EQ(rows, (std::vector<std::tuple<int, int, std::string>>{
                      {73, 0, ""}, {74, 0, ""}, {71, 0, ""}, {70, 1, "main"}}))
      << stores.LastSql();

  // A type that hides empty items keeps those in stock and the assembled ones.
  auto hiding = NewRulesBill(LookupType([](TDC_bill_type& t) { t.BType_hidemptyitems = true; }));
  TFindBillMatList stocked(*session, hiding.get(), false, false, false);
  stocked.GetMats(Search("shoe"));
  // The blue shoe and the laces have no stock and disappear. The kit has none either but stays
  // because it is assembled.
  EXPECT_EQ(Found(stocked), (std::vector<std::pair<int, int>>{{73, 73}, {70, 70}}));
}

TEST_F(ItemLookupTest, AnUnknownTextIsTriedAsASerialNumber) {
  TBC_Options& o = session->Options();
  o.UseSnForMatSearch = o.ThereISColor = true;
  // A saved bill that moves no stock carries the serial number.
  auto sold = NewRulesBill(LookupType([](TDC_bill_type& t) { t.BType_autoeffectstor = t.BType_Has_Store = false; }));
  // The line carries the black colour next to the serial number, so the search can show that it
  // brings back the data of the sold line and not just the item.
  AddLookupLines(*sold, *session, {{.item = 70, .unit = 70, .amount = 1, .price = 10, .sn = "SN-9", .color = 702}});
  sold->bill_detailsList().GetItem(0).Setm_length(2.5);
  ASSERT_TRUE(SaveChecked(*sold));
  auto bill = NewRulesBill(LookupType());
  TFindBillMatList l(*session, bill.get(), false, false, false);
  TGetMatsArgs a = Search("SN-9");
  // A second attempt for a text that no code, name or barcode matches.
  a.ATryMatBySn = true;
  l.GetMats(a);
  ASSERT_EQ(Found(l), (std::vector<std::pair<int, int>>{{70, 70}}));
  EXPECT_EQ(l.GetItem(0).M_Sn(), "SN-9");
  EXPECT_EQ(l.GetItem(0).ColorId(), 702);
  EXPECT_EQ(l.GetItem(0).Color(), "black");
  EXPECT_EQ(l.GetItem(0).m_length(), 2.5);
  EXPECT_EQ(l.GetItem(0).Mat_WantedAmt(), 1);  // the one row found is chosen
  a.ATryMatBySn = false;
  // The row found above was selected by the search and would survive the next one. Without
  // clearing it, the list could not come out empty.
  a.AClearSelected = true;
  l.GetMats(a);
  EXPECT_TRUE(l.IsEmpty());
  o.UseSnForMatSearch = o.ThereISColor = false;
}

TEST_F(ItemLookupTest, FiltersNarrowTheSearch) {
  using Ids = std::vector<int>;
  // One row of the table: an empty function leaves the arguments or the type as they are, and the
  // expected ids are in the order of the item codes.
  struct Case {
    const char* name;
    std::function<void(TGetMatsArgs&)> args;
    std::function<void(TDC_bill_type&)> type;
    Ids found;
  };
  const std::vector<Case> cases = {
      {"all", {}, {}, {73, 74, 71, 70}},
      {"item list", [](TGetMatsArgs& a) { a.AMatlist = {71, 74}; }, {}, {74, 71}},
      {"class", [](TGetMatsArgs& a) { a.AClassId = 1; }, {}, {}},
      {"plain only", [](TGetMatsArgs& a) { a.AMat_Only = true; }, {}, {74, 71, 70}},
      {"assembled only", [](TGetMatsArgs& a) { a.AProcess_Only = true; }, {}, {73}},
      {"one item", [](TGetMatsArgs& a) { a.ASpecialItemId = 70; }, {}, {70}},
      {"all but one", [](TGetMatsArgs& a) { a.AExceptMatId = 70; }, {}, {73, 74, 71}},
      {"unit factor", [](TGetMatsArgs& a) { a.AUtEqual = 12; }, {}, {70}},
      {"alternatives",
       [](TGetMatsArgs& a) {
         // Items 70 and 71 share this alternative code. Naming 70 as the base item leaves it out,
         // so the blue shoe remains.
         a.AMatAlternatCode = "ALT1";
         a.ABasciAlternatMatId = 70;
       },
       {},
       {71}},
      {"type items", {}, [](TDC_bill_type& t) { t.BType_specialmatlist = "74,73"; }, {73, 74}},
      {"no services", {}, [](TDC_bill_type& t) { t.BType_LoadServices = false; }, {74, 71, 70}},
  };
  for (const Case& c : cases) {
    // Each case gets its own bill, as some of them change the bill type and not the search
    // arguments.
    auto bill = NewRulesBill(LookupType(c.type));
    TFindBillMatList l(*session, bill.get(), false, false, false);
    TGetMatsArgs a = Search("shoe");
    // Calling an empty std::function throws, hence the check.
    if (c.args) c.args(a);
    l.GetMats(a);
    Ids ids;
    for (int i = 0; i < l.Count(); ++i) ids.push_back(l.GetItem(i).Material_ID);
    EXPECT_EQ(ids, c.found) << c.name;
  }
}

TEST_F(ItemLookupTest, ATypeThatChecksOriginsSearchesTheirItems) {
  // One line for each of two origin bills: the blue shoe in 880 and the laces in 881.
  Exec("insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount) values (880,71,71,1),(881,74,74,1)");
  auto bill = NewRulesBill(LookupType([](TDC_bill_type& t) { t.BType_checkref = true; }));
  bill->BillOriginList().BillOriginList = {880, 881};
  TFindBillMatList l(*session, bill.get(), false, false, false);
  l.GetMats(Search("shoe"));
  // Items 70 and 73 match the text but are in neither origin. The order follows the item codes,
  // RED before SH-BLUE, and not the order of the origins.
  EXPECT_EQ(Found(l), (std::vector<std::pair<int, int>>{{74, 74}, {71, 71}})) << l.LastSql();
}

TEST_F(ItemLookupTest, FoundItemsCanBecomeComponentsOfALine) {
  auto bill = NewRulesBill(LookupType());
  TDc_bill_detail& kit = AddLine(*bill, 1, 1, 10);
  // Taken before the search result is added, so the test holds whatever number of components the
  // line starts with.
  const int before = kit.ProcessDetails->Count();
  TFindBillMatList l(*session, bill.get(), false, false, false);
  l.GetMats(Search("laces"));
  ASSERT_EQ(l.Count(), 1);
  l.GetItem(0).SetMat_WantedAmt(3);
  // Given a line, the selected rows become its components and the bill keeps its single line.
  // Given a null pointer, as in the specification test, they become lines of the bill.
  l.AddItemsToBillDetails(&kit);
  EXPECT_EQ(bill->bill_detailsList().Count(), 1);
  ASSERT_EQ(kit.ProcessDetails->Count(), before + 1);
  EXPECT_EQ(kit.ProcessDetails->GetItem(before).Material_ID, 74);
  EXPECT_EQ(kit.ProcessDetails->GetItem(before).UnitAmount(), 3);
}

TEST_F(ItemLookupTest, ACompositeBarcodeCarriesItsQuantity) {
  auto bill = NewRulesBill(LookupType());
  // Item code then quantity, by position.
  auto layout = [&](int code_length) {
    // Replaces the whole barcode layout: a first part of code_length characters for the item, then
    // a second part of 3 for the quantity.
    Exec("delete from barcode_groups; delete from barcode_combination;"
         "insert into barcode_groups (bgroup_id, bgroup_name, bgroup_startcode, bgroup_type) values (1,'g','',0);"
         "insert into barcode_combination (Bc_groupid, bc_type, bc_startcode, bc_endcode, bc_StartIndex, bc_EndIndex, "
         "bc_length) values (1,1,'','',0,0," + std::to_string(code_length) + "),(1,2,'','',0,0,3);");
  };
  layout(4);
  {
    TFindBillMatList l(*session, bill.get(), false, false, false);
    TGetMatsArgs a;
    a.AS_Text = "7001005";
    a.ASearchByBarcode = true;
    a.ASeperateTextForBarcode = true;
    l.GetMats(a);
    // "7001005" splits into 7001, the barcode of item 70, and 005. The single hit is selected with
    // a quantity of 5.
    ASSERT_EQ(Found(l), (std::vector<std::pair<int, int>>{{70, 70}}));
    EXPECT_TRUE(l.GetItem(0).Selected());
    EXPECT_EQ(l.GetItem(0).Mat_WantedAmt(), 5);
  }
  // A code that matches two items: the text is searched again as scanned, without its quantity.
  layout(3);
  // The layout has changed, so the rest of the test uses a new session, which holds nothing read
  // under the old one. Like the suite's setup, it has to open its connection and set the user
  // itself.
  session = NewSuiteSession();
  ASSERT_TRUE(session->OpenCompanyConnection());
  session->user().UserID = 1;
  auto again = NewRulesBill(LookupType());
  TFindBillMatList l(*session, again.get(), false, false, false);
  // With 3 characters for the item this splits into 700 and 005, and 700 begins the barcodes of
  // both items, 7001 and 7002. Searched whole, the text matches nothing.
  TGetMatsArgs a = Search("700005");
  a.ASeperateTextForBarcode = true;
  l.GetMats(a);
  EXPECT_TRUE(l.IsEmpty());
  a.ASeperateTextForBarcode = false;
  a.AS_Text = "700";
  l.GetMats(a);
  EXPECT_EQ(l.Count(), 2);
  // Two hits leave the choice to the user, so neither row is selected.
  EXPECT_EQ(l.SelectedCount(), 0);
  Exec("delete from barcode_groups; delete from barcode_combination;");
}

TEST_F(ItemLookupTest, AnItemWithSeveralBarcodesShowsTheOneScanned) {
  // Several barcodes share one column, separated by a space. The option set next makes the search
  // look at them one by one.
  Exec("update material set Material_BarCode='7002 8002' where Material_id=71");
  session->Options().PosEnableMultiItemBarcode = true;
  auto bill = NewRulesBill(LookupType());
  TFindBillMatList l(*session, bill.get(), false, false, false);
  TGetMatsArgs a;
  a.AS_Text = "8002";
  a.ASearchByBarcode = true;
  l.GetMats(a);
  ASSERT_EQ(Found(l), (std::vector<std::pair<int, int>>{{71, 71}}));
  EXPECT_EQ(l.GetItem(0).Material_BarCode(), "8002");
  session->Options().PosEnableMultiItemBarcode = false;
  // The row is shared by the suite, so its single barcode is restored.
  Exec("update material set Material_BarCode='7002' where Material_id=71");
}

TEST_F(ItemLookupTest, SelectingSetsTheWantedQuantity) {
  auto bill = NewRulesBill(LookupType([](TDC_bill_type& t) { t.BType_DefaultItemQty = 2; }));
  // The first flag allows one selected row at a time.
  TFindBillMatList one(*session, bill.get(), true, false, false);
  one.GetMats(Search("red"));
  ASSERT_EQ(one.Count(), 2);
  // Setting a quantity also selects the row, and the 4 given is kept over the type's default of 2.
  one.GetItem(0).SetMat_WantedAmt(4);
  EXPECT_TRUE(one.GetItem(0).Selected());
  EXPECT_EQ(one.GetItem(0).Mat_WantedAmt(), 4);
  // Selecting the second row deselects the first and resets its quantity to 0. The second had no
  // quantity of its own and takes the default, 2.
  one.GetItem(1).ReverseSelection();
  EXPECT_FALSE(one.GetItem(0).Selected());
  EXPECT_EQ(one.GetItem(0).Mat_WantedAmt(), 0);
  EXPECT_EQ(one.GetItem(1).Mat_WantedAmt(), 2);
  EXPECT_EQ(one.SelectedCount(), 1);
}

TEST_F(ItemLookupTest, EachChosenSpecificationBecomesALine) {
  TBC_Options& o = session->Options();
  o.ShowItemSpecInItemSearch = o.ThereISColor = true;
  // A balance of a colour that has no record gives no entry.
  Exec("insert into mat_balancing (mat_id, storage_id, mat_amount, mat_colorid) values (70,2,3,799)");
  for (const bool may_change : {true, false}) {
    auto bill = NewRulesBill(LookupType());
    // Set on the type the bill has loaded, which overrides the right that LookupType grants.
    bill->bill_type().AllowAmountChangePermssion = may_change;  // the user's right on the type
    TFindBillMatList l(*session, bill.get(), false, false, false);
    TGetMatsArgs a;
    a.AS_Text = "SH-RED";
    a.ASearchByCode = true;
    l.GetMats(a);
    ASSERT_EQ(l.Count(), 1);
    TFindBillMat& shoe = l.GetItem(0);
    TFindBillMatSpecList* specs = shoe.GetMatSpecList();
    ASSERT_NE(specs, nullptr);
    // Colours 701 and 702 from the purchase. The balance inserted for 799 is skipped, as
    // mat_specdef has no such colour.
    ASSERT_EQ(specs->Count(), 2);
    EXPECT_EQ(specs->GetItem(0).MatSpec.ColorId, 701);
    EXPECT_EQ(specs->GetItem(0).StorBal, 6);
    EXPECT_EQ(specs->GetItem(1).MatSpec.color, "black");
    specs->GetItem(0).SetSelected(true);
    specs->GetItem(0).Amount = 2;
    specs->GetItem(1).SetSelected(true);
    specs->GetItem(1).Amount = 5;
    shoe.SetSelected(true);
    // The quantity is the sum over the chosen specifications, 2 + 5, and not the type's default of
    // 1.
    EXPECT_EQ(shoe.Mat_WantedAmt(), 7);
    l.AddItemsToBillDetails(nullptr);
    TDc_bill_detailsList& lines = bill->bill_detailsList();
    ASSERT_EQ(lines.Count(), 2) << may_change;
    EXPECT_EQ(lines.GetItem(0).Colorid(), 701);
    EXPECT_EQ(lines.GetItem(1).Colorid(), 702);
    // Without the right to change quantities both lines are still made, each in its colour, but
    // the chosen amounts are not carried over.
    EXPECT_EQ(lines.GetItem(0).UnitAmount(), may_change ? 2 : 0);
    EXPECT_EQ(lines.GetItem(1).UnitAmount(), may_change ? 5 : 0);
  }
  // Removes the extra balance, which would otherwise count towards item 70's stock in other tests.
  Exec("delete from mat_balancing where mat_id=70 and mat_colorid=799");
  o.ShowItemSpecInItemSearch = o.ThereISColor = false;
}

TEST_F(ItemLookupTest, AChangedMatchModeIsKeptForTheUser) {
  const std::string stored = "select count(*) from user_options where CONTROL_ID=2001 and USER_ID=1";
  // Starts without a stored choice, so that any row found later was written by the lists below.
  Exec("delete from user_options where CONTROL_ID=2001");
  session->Options().User_FindMatSearchType = 0;
  { TFindBillMatList unchanged(*session, nullptr, false, false, false); }
  // A list whose mode was left alone writes nothing when it is destroyed.
  EXPECT_EQ(Count(stored), 0);
  {
    TFindBillMatList l(*session, nullptr, false, false, false);
    // The new mode is stored when the list is destroyed, so the block has to end before the
    // checks.
    l.SetSearchMatch(2);
  }
  EXPECT_EQ(Text("select CONTROL_VALUE from user_options where CONTROL_ID=2001 and USER_ID=1"), "2");
  // The session's option follows the stored value, so the next list of this session starts with
  // mode 2.
  EXPECT_EQ(session->Options().User_FindMatSearchType, 2);
}

}  // namespace
}  // namespace quenda::test
