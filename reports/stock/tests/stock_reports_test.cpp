// The stock report units run through the report object on a small company: two classes, six
// items (pairs share an alternative code across and within classes, two have none), units of one and ten base units, a store with a
// sub-store and an empty one, two branches with their own prices, and bills that buy, sell,
// take back and move stock between the stores.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/mat_group_balance_report.h"
#include "reports/stock/mat_stat_report.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/tests/stock_documents.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Item classes, stores and branches have no card; the dollar stays a row with the branch that
// prices in it.
const char* kCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tools',0,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',1,0,uuid()), (3,'Empty',0,0,uuid());
insert into currency (Cur_id, Cur_Name, Cur_Code, Cur_Equal, IsBasic, cur_uuid) values (2,'Dollar','USD',0.5,'N',uuid());
insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_uuid) values
 (1,'N','0','North',2,uuid()), (2,'S','0','South',1,uuid());
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// A bill of `type` dated day `d` of month `m` of 2024 from or into `store` (to `to` for a
// transfer), cash or credit.
void Save(Tu_session& s, int type, int m, int d, const std::vector<test::LookupLine>& lines, int store, int to = 0,
          bool cash = true) {
  // The pay type is set before the save, because the grouping by bill type later splits values
  // into cash and credit by it. A bill saved with cash = false counts there as credit: the return
  // of 5 kg at 5 becomes a LaterVal of 25 and leaves CashVal at 0.
  auto b = test::ReportDocuments(s).Bill(type, TDateTime::FromDate(2024, m, d), lines, store, to);
  b->Setpay_type(cash);
  test::ReportDocuments::Save(*b);
}

// The bill types and the units the suites' own bills use.
struct Saved {
  // Ids the database gave out, handed on so that SaveExpiry and SaveStatus can add bills of their
  // own. A bill line takes a unit's id and not its order on the card. The bag has no field here:
  // SaveCompany looks its id up at the places that need it.
  int purchase = 0, sale = 0, back = 0, transfer = 0;
  int kg = 0, wheat_kg = 0, oats_kg = 0;
};

// Items 1 rice (kg, bags of 10), 2 wheat, 3 hammer, 4 saw, 5 oats and 6 nails (no unit); rice and
// wheat share the alternative code A, hammer and oats B. Bill types 1 purchase, 2 sale, 3 sale
// return, 4 transfer. Rice: 100 kg bought into Main (Jan 10), 3 bags sold for cash (Feb 10), 5 kg
// taken back on credit (Feb 15), 10 kg moved to the Shelf (Feb 20); wheat: 40 kg bought into the
// Shelf on credit (Jan 5). Everything is bought at 2 a kg, wheat at 3.
Saved SaveCompany(Tu_session& s) {
  // Saves one card and returns its id. The colour goes in through the callback that shapes the
  // card before it is saved, as it is not among the arguments of SaveItem.
  const auto item = [&](const char* code, const char* name, int cls, const char* colour,
                        std::vector<test::UnitCard> units) {
    return test::SaveItem(s, code, name, cls, units, [&](TDC_material& m) { m.Material_Color = colour; });
  };
  // The bag equals 10 kg, which the unit cases lean on: 75 kg of rice read in the second unit is
  // 7.5 bags, and 3 bags sold take 30 kg out of stock. Wheat has kg alone and stays in kg even
  // when the second unit is asked for.
  const int rice = item("R1", "Rice", 1, "white",
                        {{.name = "kg", .def = 1}, {.name = "bag", .equal = 10, .barcode = "B12", .def = 2}});
  const int wheat = item("W1", "Wheat", 1, "brown", {{.name = "kg"}});
  const int hammer = item("H1", "Hammer", 2, "black", {{.name = "pc"}});
  const int saw = item("S1", "Saw", 2, "black", {{.name = "pc"}});
  const int oats = item("O1", "Oats", 1, "white", {{.name = "kg"}});
  // The ids are fixed from here on: the SQL below, the expected rows and the filter controls name
  // items by number. A shifted id stops the setup here instead of showing up later as puzzling
  // differences in the tests.
  if (rice != 1 || wheat != 2 || hammer != 3 || saw != 4 || oats != 5) throw std::runtime_error("item ids");
  // The card leaves the alternative code as stored and nothing else here writes it: the items
  // take it as data brought in.
  s.Connection().execute_script("update material set mat_alternatecode=elt(Material_id,'A','A','B','','B');");
  // An item without a unit, which its card refuses to save.
  s.Connection().execute_script(
      "insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,"
      " Material_Color, material_uuid) values (6,'N1','Nail',2,0,'N','black',uuid());"
      "insert into material_class_relations (material_id, class_id) values (6,2);");
  Saved t;
  // The second argument is the order of the unit on the card, so 1 is kg and 2 would be the rice
  // bag.
  t.kg = test::UnitOf(s, rice, 1);
  t.wheat_kg = test::UnitOf(s, wheat, 1);
  t.oats_kg = test::UnitOf(s, oats, 1);
  // Branch prices have no writer here: rows on the saved units.
  s.Connection().execute_script(
      "insert into branch_matprice (brp_ID, brp_matid, brp_utid, brp_curid, brp_brid, brp_sellprice, brp_buyprice,"
      " brp_uuid) values (1,1," + std::to_string(t.kg) + ",2,1,5,4,uuid()), (2,1," +
      std::to_string(test::UnitOf(s, rice, 2)) + ",2,1,null,40,uuid());");
  // The bill types are saved in the order of their expected ids. The company script emptied the
  // table and set its counter back to 1, so the four get 1 to 4; tests pass such ids as text, as
  // in Frm_Bill "4" for the transfer. The third argument is the direction in stock: 1 in, -1 out,
  // 0 for a move between two stores.
  test::ReportDocuments docs(s);
  t.purchase = test::StockBillType(docs, "Purchase", 1, [](TDC_bill_type& b) { b.effect_avg = true; });
  t.sale = test::StockBillType(docs, "Sale", -1);
  t.back = test::StockBillType(docs, "Sale return", 1, [](TDC_bill_type& b) { b.WorkasResturn = true; });
  t.transfer = test::StockBillType(docs, "Transfer", 0);
  if (t.purchase != 1 || t.transfer != 4) throw std::runtime_error("type ids");
  // Goods come in before they go out, so the costs stay at the purchase prices, 2 for rice and 3
  // for wheat. Rice ends at 100 - 30 + 5 = 75 kg, with 65 in Main and 10 on the Shelf, and wheat
  // at 40 kg on the Shelf. Nearly all the figures expected below come from these five bills, so a
  // change here moves them all.
  Save(s, t.purchase, 1, 5, {{wheat, t.wheat_kg, 40, 3}}, 2, 0, false);
  Save(s, t.purchase, 1, 10, {{rice, t.kg, 100, 2}}, 1);
  // The line is in bags: 3 at 50 give a value of 150 and take out 30 kg.
  Save(s, t.sale, 2, 10, {{rice, test::UnitOf(s, rice, 2), 3, 50}}, 1);
  Save(s, t.back, 2, 15, {{rice, t.kg, 5, 5}}, 1, 0, false);
  // A move carries price 0, so it adds to the quantities in and out but nothing to the values of
  // the movements.
  Save(s, t.transfer, 2, 20, {{rice, t.kg, 10, 0}}, 1, 2);
  return t;
}

using Controls = std::map<std::string, Variant>;

// Common ground of the report tests: a company saved once for a suite, and helpers that run a
// report with given controls and turn its JSON into texts to compare. A test changes controls
// rather than stored data; one that must write to the database or the options puts them back,
// since the tests after it share the company.
class StockReports : public test::ReportSuite {
 protected:
  // gtest runs this once for each suite that inherits it, so GroupBalance gets a company built
  // anew. ExpiringItems and ItemStatus replace it with their own version, because they save
  // further bills and card limits that would change the figures of the tests here.
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    SaveCompany(*test::ReportSession(db_));
  }
  bj::object Run(int repid, const Controls& controls) { return test::RunReport(*session_, repid, controls); }
  // Each row becomes one text of field=value parts in the order of `fields`. The tests compare the
  // whole list, so the order of the rows is checked along with their content.
  static std::vector<std::string> Rows(const bj::object& res, std::initializer_list<const char*> fields) {
    return test::RowTexts(res, fields);
  }
  // Totals are found by control name and compared as text. An absent total gives "missing", which
  // equals none of the expected numbers, so the comparison fails with a readable message instead
  // of an exception.
  static std::string TotalOf(const bj::object& res, const std::string& name) {
    for (const bj::value& t : res.at("totals").as_array())
      if (t.as_object().at("controlname").as_string() == name) return std::string(t.as_object().at("val").as_string());
    return "missing";
  }
};

// A pair is listed from both sides, once with each item in front. The saw has an empty code and
// must not be paired with anything.
TEST_F(StockReports, AlternativeItemsPairItemsOfOneNonEmptyCode) {
  const std::vector<std::string> food = {"Mat_Name=Rice AlterMat_Name=Wheat", "Mat_Name=Wheat AlterMat_Name=Rice"};
  std::vector<std::string> all = food;
  all.insert(all.end(), {"Mat_Name=Hammer AlterMat_Name=Oats", "Mat_Name=Oats AlterMat_Name=Hammer"});
  // Wheat was bought straight into the Shelf and rice was moved there, so both count for store 2
  // and, through the sub-store, for store 1. The hammer and the oats have no bills in this suite
  // and fall out under any store filter. In the last case the list keeps just item 1, so rice
  // appears in front and wheat only as its partner.
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"no filter: items without a code are no partners", {}, all},
      {"one item", {{"Fram_Mat", 2}}, {"Mat_Name=Wheat AlterMat_Name=Rice"}},
      {"items of a store and its sub-store", {{"Fram_Store", 1}}, food},
      {"items moved only in the sub-store", {{"Fram_Store", 2}}, food},
      {"a store without lines", {{"Fram_Store", 3}}, {}},
      {"a class; the partner may be of another class", {{"F_Class", 2}}, {"Mat_Name=Hammer AlterMat_Name=Oats"}},
      {"a list element that is no number is dropped", {{"F_MultiSelMat", "1,x) or (1=1"}},
       {"Mat_Name=Rice AlterMat_Name=Wheat"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(Run(kAlternativeItemsReportId, c.controls), {"Mat_Name", "AlterMat_Name"}), c.want) << c.what;
}

// Units come first and the branches inside each unit. South has no price rows, yet its lines are
// expected with prices of 0 and an empty currency: a missing price must not drop the line. The
// NULL selling price of the bag in North is shown as 0 as well.
TEST_F(StockReports, BranchPricesListEveryUnitInEveryBranch) {
  const Controls rice = {{"Fram_Mat", 1}};
  EXPECT_EQ(Rows(Run(kBranchPriceListReportId, rice), {"br_name", "ut_name", "brp_sellprice", "brp_buyprice", "Cur_Name"}),
            (std::vector<std::string>{
                "br_name=North ut_name=kg brp_sellprice=5 brp_buyprice=4 Cur_Name=Dollar",
                "br_name=South ut_name=kg brp_sellprice=0 brp_buyprice=0 Cur_Name=",  // branch 0's currency
                "br_name=North ut_name=bag brp_sellprice=0 brp_buyprice=40 Cur_Name=Dollar",
                "br_name=South ut_name=bag brp_sellprice=0 brp_buyprice=0 Cur_Name="}));
}

// Most cases fix one branch, so that a unit gives one row instead of two. In the price combos the
// cases use 1 for not set and 2 for set: rice in North has a selling price of 5 for the kg and
// NULL for the bag, so 1 finds the bag and 2 finds the kg.
TEST_F(StockReports, BranchPriceFilters) {
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"first unit only (the entry's default without the combo)", {{"Cb_Ut", 1}, {"frm_bransh", 1}},
       {"Material_id=1 ut_name=kg", "Material_id=2 ut_name=kg", "Material_id=3 ut_name=pc",
        "Material_id=4 ut_name=pc", "Material_id=5 ut_name=kg"}},
      {"selling price not set, a NULL price included", {{"Fram_Mat", 1}, {"frm_bransh", 1}, {"cb_sellprice", 1}},
       {"Material_id=1 ut_name=bag"}},
      {"selling price set", {{"Fram_Mat", 1}, {"frm_bransh", 1}, {"cb_sellprice", 2}}, {"Material_id=1 ut_name=kg"}},
      {"buying price set in the second unit", {{"Cb_Ut", 2}, {"frm_bransh", 1}, {"cb_buyprice", 2}},
       {"Material_id=1 ut_name=bag"}},
      {"items of a store that moved them", {{"Fram_Store", 2}, {"frm_bransh", 2}, {"Cb_Ut", 1}},
       {"Material_id=1 ut_name=kg", "Material_id=2 ut_name=kg"}},
      {"a store without lines", {{"Fram_Store", 3}}, {}},
      {"a class", {{"F_Class", 2}, {"frm_bransh", 2}}, {"Material_id=3 ut_name=pc", "Material_id=4 ut_name=pc"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(Run(kBranchPriceListReportId, c.controls), {"Material_id", "ut_name"}), c.want) << c.what;
}

// Item group balances of the period February to December 2024: rice was bought before it
// (100 kg), then sold (3 bags of 10 kg), taken back (5 kg) and 10 kg moved to the sub-store;
// wheat was bought into the sub-store before the period and did not move in it.
class GroupBalance : public StockReports {
 protected:
  // emplace leaves a key that is already there alone, so a test that gives its own dates keeps
  // them and the others get the period of February to December. The per-period test relies on this
  // to end at 31 March.
  bj::object Balance(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 2, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 12, 31));
    return Run(kMatGroupBalanceReportId, controls);
  }
};

// In is 5 kg taken back plus 10 kg moved into the Shelf, out is 30 kg sold plus the same 10 kg
// leaving Main, and the end is 100 + 15 - 40 = 75. The values do not add up this way: the end
// value is 75 kg at a cost of 2, which is 150, while the movements carry their selling and return
// prices.
TEST_F(GroupBalance, PerItemTheBalanceBeforeTheMovementsOfThePeriodAndTheEnd) {
  const bj::object res = Balance({});
  // The balances at cost, 2 a kg; the movements at their lines' net prices: 3 bags sold at 50, 5 kg
  // taken back at 5, the move at 0. Wheat did not move in the period.
  EXPECT_EQ(Rows(res, {"Mat_NAme", "Mat_Unit", "pre_Amount", "In_Amount", "Out_Amount", "All_Amount", "pre_Pricess",
                       "In_pricess", "Out_pricess", "All_Pricess"}),
            (std::vector<std::string>{"Mat_NAme=Rice Mat_Unit=kg pre_Amount=100 In_Amount=15 Out_Amount=40 "
                                      "All_Amount=75 pre_Pricess=200 In_pricess=25 Out_pricess=150 All_Pricess=150"}));
  const std::pair<const char*, const char*> totals[] = {{"All_outAmount", "40"}, {"All_inAmount", "15"},
                                                        {"All_Amount", "75"},    {"All_outpricess", "150"},
                                                        {"All_inpricess", "25"}, {"All_Pricess", "150"}};
  for (const auto& [name, val] : totals) EXPECT_EQ(TotalOf(res, name), val) << name;
  // The second data set belongs to the grouping by bill type, tested further down; the default
  // grouping must not carry one.
  EXPECT_EQ(res.if_contains("SECDATA"), nullptr);
  // The item table goes after the run; the lines' table stays until the next run.
  Tconnection& conn = session_->Connection();
  // Selecting from a table that is gone raises EDatabaseError, which is how the test sees that the
  // item table was dropped.
  EXPECT_THROW(conn.RunSelect("select count(*) from Mat_temp"), EDatabaseError);
  EXPECT_EQ(test::FirstValue(conn, "select count(*) from MatMM_TEMP"), "2");
}

TEST_F(GroupBalance, ShowOptionsAndGroupings) {
  // The names are kept in an array and passed on one by one below, because an array does not
  // convert to the std::initializer_list that Rows takes.
  const char* amounts[] = {"Mat_NAme", "Storage_Name", "pre_Amount", "In_Amount", "Out_Amount", "All_Amount"};
  // Under the default grouping Storage_Name is one store of the item while the amounts cover all
  // its stores: rice shows Main with 75, though 10 of it lie on the Shelf. Per store the same
  // stock splits into 100 + 5 - 40 = 65 and 0 + 10 = 10. Without the previous balance the end is
  // 15 - 40 = -25. An empty Frm_Bills means that nothing is checked, unlike a missing key, which
  // leaves the form's own choice.
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"without the previous balance every figure covers the period", {{"Cb_ShowOptions", "0,5"}},
       {"Mat_NAme=Rice Storage_Name=Main pre_Amount=0 In_Amount=15 Out_Amount=40 All_Amount=-25"}},
      {"also items that did not move", {{"Cb_ShowOptions", "0,2"}},
       {"Mat_NAme=Rice Storage_Name=Main pre_Amount=100 In_Amount=15 Out_Amount=40 All_Amount=75",
        "Mat_NAme=Wheat Storage_Name=Shelf pre_Amount=40 In_Amount=0 Out_Amount=0 All_Amount=40"}},
      {"chosen items first, in the order chosen", {{"Cb_ShowOptions", "0,2"}, {"F_MultiSelect1", "2,1"}},
       {"Mat_NAme=Wheat Storage_Name=Shelf pre_Amount=40 In_Amount=0 Out_Amount=0 All_Amount=40",
        "Mat_NAme=Rice Storage_Name=Main pre_Amount=100 In_Amount=15 Out_Amount=40 All_Amount=75"}},
      {"per store: the move counts out of one store and into the other", {{"ch_GroupBy", "0,4"}},
       {"Mat_NAme=Rice Storage_Name=Main pre_Amount=100 In_Amount=5 Out_Amount=40 All_Amount=65",
        "Mat_NAme=Rice Storage_Name=Shelf pre_Amount=0 In_Amount=10 Out_Amount=0 All_Amount=10"}},
      {"the second unit: rice in bags, wheat in its only unit", {{"Cb_Ut", 2}, {"Cb_ShowOptions", "0,2"}},
       {"Mat_NAme=Rice Storage_Name=Main pre_Amount=10 In_Amount=1.5 Out_Amount=4 All_Amount=7.5",
        "Mat_NAme=Wheat Storage_Name=Shelf pre_Amount=40 In_Amount=0 Out_Amount=0 All_Amount=40"}},
      {"no bill type checked lets no bill qualify", {{"Frm_Bills", ""}}, {}},
      {"a note with a quote is a text", {{"ENote", "it's"}, {"cb_notestate", 2}}, {}},
      {"a reference with a quote is a text", {{"edt_ref", "x' or '1'='1"}}, {}},
      {"a store without lines", {{"F_Storage", 3}}, {}},
      {"only rows whose balance is not 0", {{"Cb_ShowOptions", "0,2,4"}, {"F_Storage", 3}}, {}},
  };
  for (const auto& c : cases) {
    // The rows are declared outside the macro, which wraps its statement in a block of its own. A
    // filter text whose quote ended the SQL literal would raise a database error; the assertion
    // then stops the test and names the case.
    std::vector<std::string> rows;
    ASSERT_NO_THROW(rows = Rows(Balance(c.controls), {amounts[0], amounts[1], amounts[2], amounts[3], amounts[4],
                                                      amounts[5]}))
        << c.what;
    EXPECT_EQ(rows, c.want) << c.what;
  }
}

// With returns apart, the 5 kg taken back leave In_Amount, which keeps the 10 kg of the move, and
// are taken off the sales instead: net out is 40 - 5 = 35 and its value 150 - 25 = 125. Nothing
// was returned to a supplier, so net in stays at 10.
TEST_F(GroupBalance, ReturnsApartGiveNetFiguresAndOrderByNetOut) {
  const bj::object res = Balance({{"Cb_ShowOptions", "0,2,3,5"}});
  EXPECT_EQ(Rows(res, {"In_Amount", "Inr_Amount", "Out_Amount", "Outr_Amount", "net_outAmount", "net_inAmount",
                       "Inr_pricess", "net_outpricess"}),
            (std::vector<std::string>{"In_Amount=10 Inr_Amount=5 Out_Amount=40 Outr_Amount=0 net_outAmount=35 "
                                      "net_inAmount=10 Inr_pricess=25 net_outpricess=125"}));
  // The totals follow the net columns here: 35 and 10, where the plain report gives 40 and 15 for
  // the same bills.
  EXPECT_EQ(TotalOf(res, "All_outAmount"), "35");
  EXPECT_EQ(TotalOf(res, "All_inAmount"), "10");
}

// Food adds 75 kg of rice at 2 and 40 kg of wheat at 3: 115 kg worth 150 + 120 = 270. Tools have
// no movements and get no row, even though items that did not move are asked for.
TEST_F(GroupBalance, PerClassTheItemsAreSummedFirst) {
  const bj::object res = Balance({{"ch_GroupBy", "1"}, {"Cb_ShowOptions", "0,2"}});
  EXPECT_EQ(Rows(res, {"Material_Class_Name", "All_Amount", "All_Pricess"}),
            (std::vector<std::string>{"Material_Class_Name=Food All_Amount=115 All_Pricess=270"}));
}

// Both purchases are dated January, before the period, so there is no Purchase row. The transfer
// shows its 10 kg on both sides, as it leaves one store and enters the other.
TEST_F(GroupBalance, PerBillTypeTheCashAndCreditValuesGoToASecondDataSet) {
  const bj::object res = Balance({{"ch_GroupBy", "2"}});
  EXPECT_EQ(Rows(res, {"BType_Name", "In_Amount", "Out_Amount"}),
            (std::vector<std::string>{"BType_Name=Sale In_Amount=0 Out_Amount=30",
                                      "BType_Name=Sale return In_Amount=5 Out_Amount=0",
                                      "BType_Name=Transfer In_Amount=10 Out_Amount=10"}));
  ASSERT_NE(res.if_contains("SECDATA"), nullptr);
  std::vector<std::string> sec;
  // The values are signed by the direction of the stock: the sale of 3 bags at 50 goes out and
  // counts as -150, the return comes in and counts as 25.
  for (const bj::value& v : res.at("SECDATA").as_array()) {
    const bj::object& o = v.as_object();
    sec.push_back(std::string(o.at("BType_Name").as_string()) + " " + test::ShortNumber(o.at("CashVal").as_double()) + " " +
                  test::ShortNumber(o.at("LaterVal").as_double()));
  }
  // The sale was paid in cash, the return on credit; the transfer's two store rows cancel.
  EXPECT_EQ(sec, (std::vector<std::string>{"Sale -150 0", "Sale return 0 25", "Transfer 0 0"}));
}

TEST_F(GroupBalance, PerPeriodTheRowsCarryTheirPeriod) {
  // The range runs to the end of March and so covers two months. Nothing moved in March, so a
  // single row is expected, and its end date is 29 February because 2024 is a leap year.
  const bj::object res = Balance({{"ch_GroupByPeriod", true}, {"cboEvery", 1}, {"edtEvery", 1},
                                  {"DTP_To", TDateTime::FromDate(2024, 3, 31)}});
  EXPECT_EQ(Rows(res, {"Mat_NAme", "frmdate", "Todate", "In_Amount", "Out_Amount"}),
            (std::vector<std::string>{"Mat_NAme=Rice frmdate=01/02/2024 Todate=29/02/2024 In_Amount=15 Out_Amount=40"}));
}

TEST_F(GroupBalance, TheColumnsFollowTheGrouping) {
  // Asks for the column headers without running the report. The control values are set after
  // get_param_search, which prepares the form's controls in report.json, and before the headers
  // are built from them. Hidden columns are in the list too, with canshow false; the shown ones
  // are joined with a space after each, so the expected texts end in a space.
  const auto canShow = [&](const std::string& groupBy, const std::string& options) {
    TBC_Report report(*session_, kMatGroupBalanceReportId);
    report.get_param_search(false, true, false);
    report.json.SetControlValue("ch_GroupBy", groupBy);
    report.json.SetControlValue("Cb_ShowOptions", options);
    bj::object header;
    GetMatGroupBalanceReportColumnHeader(*session_, header, report.json);
    std::string shown;
    for (const bj::value& c : header.at("columns").as_array())
      if (c.as_object().at("canshow").as_bool()) shown += std::string(c.as_object().at("datafield").as_string()) + " ";
    return shown;
  };
  const std::string values = "In_Amount Out_Amount All_Amount In_pricess Out_pricess All_Pricess ";
  EXPECT_EQ(canShow("1", "0"), "Material_Class_Name pre_Amount pre_Pricess " + values);
  // Each return column stands beside the movement it reduces: Outr, goods returned out, after In,
  // and Inr, goods taken back in, after Out. Net in is therefore In less Outr, and net out is Out
  // less Inr.
  EXPECT_EQ(canShow("10", "3"),
            "BType_Name bill_tid Movement_Date pre_Amount pre_Pricess In_Amount Outr_Amount net_inAmount Out_Amount "
            "Inr_Amount net_outAmount All_Amount In_pricess Outr_pricess net_inpricess Out_pricess Inr_pricess "
            "net_outpricess All_Pricess ");
}

// Batches of rice: 10 kg expired in 2020, and 20 kg expiring in 2030 of which 5 moved to the
// sub-store. Wheat's only batch was sold out; oats carry no expiry date.
void SaveExpiry(Tu_session& s, const Saved& t) {
  // Rice and wheat get the expiry flag on their cards and oats do not. The oats line below has a
  // date all the same, so the report has to leave it out because of the card and not for want of a
  // date.
  for (int item : {1, 2}) test::EditItem(s, item, [](TDC_material& m) { m.Material_expired_Date = true; });
  const auto on = [](int y, int m, int d) { return TDateTime::FromDate(y, m, d); };
  const test::LookupLine soon{.item = 1, .unit = t.kg, .amount = 20, .price = 2, .expiry = on(2030, 1, 31)};
  const test::LookupLine wheat{.item = 2, .unit = t.wheat_kg, .amount = 8, .price = 3, .expiry = on(2030, 5, 1)};
  Save(s, t.purchase, 2, 25, {{.item = 1, .unit = t.kg, .amount = 10, .price = 2, .expiry = on(2020, 6, 30)}}, 1);
  Save(s, t.purchase, 3, 1,
       {soon, {.item = 5, .unit = t.oats_kg, .amount = 7, .price = 1, .expiry = on(2030, 1, 31)}}, 1);
  // Wheat is bought and sold again with the same line, so its batch ends at 0 and must not be
  // listed.
  Save(s, t.purchase, 3, 1, {wheat}, 1);
  Save(s, t.sale, 3, 2, {wheat}, 1);
  // The moved line is a copy of the purchase line and keeps its expiry date, so it takes from that
  // same batch: Main keeps 20 - 5 = 15 and the Shelf gets 5.
  test::LookupLine moved = soon;
  moved.amount = 5;
  Save(s, t.transfer, 3, 5, {moved}, 1, 2);
}

class ExpiringItems : public StockReports {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    auto s = test::ReportSession(db_);
    // SaveCompany runs first, as its result is the argument: the expiry bills need the type and
    // unit ids it returns.
    SaveExpiry(*s, SaveCompany(*s));
  }
  // One test runs its reports on worker threads, and its callback may arrive a little before the
  // thread itself has ended. Waiting here keeps a worker from outliving the suite.
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
  bj::object Expiring(Controls controls) {
    // A date given by the case stays as it is, even an empty one. The case with a cleared end date
    // works because its empty TDateTime already holds the key and the default does not replace it.
    controls.emplace("DFrom", TDateTime::FromDate(2020, 1, 1));
    controls.emplace("DTo", TDateTime::FromDate(2031, 12, 31));
    return Run(kExpireMaterialReportId, controls);
  }
};

// The 75 kg of rice from the company's first bills carry no expiry date and are not counted: the
// subtotal is 10 + 15 + 5 = 30, worth 60 at a cost of 2. The subtotal row has no store and no date
// and is told apart by its red style and a Bill_id of -1.
TEST_F(ExpiringItems, BatchesPerStoreThenTheItemSubtotal) {
  const bj::object res = Expiring({});
  const std::string subtotal = "Mat_NAme=" + TermText(1130) + " Storage_Name=- ";
  EXPECT_EQ(Rows(res, {"Mat_NAme", "Storage_Name", "St_Amount", "MP2", "Expire_Date", "rowstyle"}),
            (std::vector<std::string>{
                "Mat_NAme=Rice Storage_Name=Main St_Amount=10 MP2=20 Expire_Date=30/06/2020 rowstyle=",
                "Mat_NAme=Rice Storage_Name=Main St_Amount=15 MP2=30 Expire_Date=31/01/2030 rowstyle=",
                "Mat_NAme=Rice Storage_Name=Shelf St_Amount=5 MP2=10 Expire_Date=31/01/2030 rowstyle=",
                subtotal + "St_Amount=30 MP2=60 Expire_Date=- rowstyle=color:red"}));
  EXPECT_EQ(TotalOf(res, "AllAmount"), "30");
  EXPECT_EQ(TotalOf(res, "AllVal"), "60");
  const bj::array& data = res.at("DATA").as_array();
  EXPECT_EQ(data[3].as_object().at("Bill_id"), -1);
  // The number of days depends on the day the test runs, so only its sign is compared.
  EXPECT_LT(std::stoi(std::string(data[0].as_object().at("Expire_dayes").as_string())), 0);  // already expired
  EXPECT_GT(std::stoi(std::string(data[1].as_object().at("Expire_dayes").as_string())), 0);
}

TEST_F(ExpiringItems, Filters) {
  // With the transfer alone, Main shows -5 and the Shelf 5. Both rows stay, since neither is 0,
  // and the subtotal comes to 0. In bags the batches of 10, 15 and 5 kg read 1, 1.5 and 0.5, which
  // add up to 3.
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"the range bounds the expiry date", {{"DTo", TDateTime::FromDate(2025, 12, 31)}},
       {"Storage_Name=Main St_Amount=10", "Storage_Name=- St_Amount=10"}},
      {"a sub-store", {{"F_Storage", 2}}, {"Storage_Name=Shelf St_Amount=5", "Storage_Name=- St_Amount=5"}},
      {"a cleared to date bounds nothing", {{"DTo", TDateTime()}, {"F_Storage", 2}},
       {"Storage_Name=Shelf St_Amount=5", "Storage_Name=- St_Amount=5"}},
      {"rice in bags", {{"Cb_Ut", 2}},
       {"Storage_Name=Main St_Amount=1", "Storage_Name=Main St_Amount=1.5", "Storage_Name=Shelf St_Amount=0.5",
        "Storage_Name=- St_Amount=3"}},
      {"no bill type checked", {{"Frm_Bill", ""}}, {}},
      {"only the transfer", {{"Frm_Bill", "4"}},
       {"Storage_Name=Main St_Amount=-5", "Storage_Name=Shelf St_Amount=5", "Storage_Name=- St_Amount=0"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(Expiring(c.controls), {"Storage_Name", "St_Amount"}), c.want) << c.what;
}

TEST_F(ExpiringItems, TheBuilderAloneLeavesTheQueryOpenOnAllBillTypes) {
  TExpireMaterialArgs a;
  a.Filters.From = TDateTime::FromDate(2020, 1, 1);
  a.Filters.To = TDateTime::FromDate(2031, 12, 31);
  // The builder is called without the form, which would otherwise supply the bill types, so all of
  // them are asked for here.
  a.Filters.BillTypes = kAllBillTypes;
  a.SerialNo = "x' or '1'='1";
  auto q = session_->Connection().CreateQuery();
  GetExpireMaterialReport(*q, *session_, a, TReportOpen{});
  EXPECT_TRUE(q->Active());
  EXPECT_TRUE(q->Eof());  // the serial number is a text
  a.SerialNo.clear();
  GetExpireMaterialReport(*q, *session_, a, TReportOpen{});
  int rows = 0;
  for (q->First(); !q->Eof(); q->Next()) ++rows;
  // Three batches and no subtotal: that row is added when the report delivers its rows and is not
  // part of the query the builder opens.
  EXPECT_EQ(rows, 3);
}

TEST_F(ExpiringItems, EveryUnitFillsAResultTableWithItsRows) {
  const struct {
    int repid;
    Controls controls;
  } runs[] = {
      {kAlternativeItemsReportId, {}},
      {kBranchPriceListReportId, {{"Fram_Mat", 1}}},
      {kMatGroupBalanceReportId, {{"ch_GroupBy", "0,2,4"}, {"Cb_ShowOptions", "0,2,3"}}},
      {kExpireMaterialReportId, {{"DFrom", TDateTime::FromDate(2020, 1, 1)}}},
      {kMatStatReportId, {{"cb_status", 4}, {"ch_GroupBy", "1,4"}}},
  };
  for (const auto& r : runs) {
    size_t rows = 0;
    // The plain run gives the number to expect. Subtotal rows, known by their red style, are left
    // out because the result table takes the rows of the query alone: the expiry report delivers 4
    // rows here and fills its table with 3.
    const bj::object res = Run(r.repid, r.controls);
    for (const bj::value& row : res.at("DATA").as_array())
      rows += row.as_object().if_contains("rowstyle") && row.as_object().at("rowstyle") == "color:red" ? 0 : 1;
    // Without this check a report that found nothing would pass by comparing 0 with 0.
    EXPECT_GT(rows, 0u) << r.repid;
    TBC_Report report(*session_, r.repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : r.controls) report.json.SetControlValue(k, v);
    // The report id makes the table name differ between runs, which all share one connection.
    report.AddResultsToTempTable = "stock_rows_" + std::to_string(r.repid);
    auto q = session_->Connection().CreateQuery();
    ASSERT_NO_THROW(report.DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true)) << r.repid;
    EXPECT_EQ(test::FirstValue(session_->Connection(), "select count(*) from " + report.AddResultsToTempTable),
              std::to_string(rows))
        << r.repid;
  }
}

// The units that write rows of their own (subtotals, a second data set) read nothing of the
// session on the worker that delivers them.
TEST_F(ExpiringItems, OnAWorkerThreadTheRowsAreThoseOfTheCallersThread) {
  const struct {
    int repid;
    Controls controls;
  } runs[] = {
      {kExpireMaterialReportId, {{"DFrom", TDateTime::FromDate(2020, 1, 1)}}},
      {kMatGroupBalanceReportId, {{"ch_GroupBy", "2"}}},
  };
  for (const auto& r : runs) {
    // The same report is run on the calling thread first, and its answer is the measure for the
    // worker's.
    const bj::object direct = Run(r.repid, r.controls);
    TBC_Report report(*session_, r.repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : r.controls) report.json.SetControlValue(k, v);
    bj::object res;
    std::promise<void> ended;
    std::future<void> done = ended.get_future();
    auto q = session_->Connection().CreateQuery();
    // The callback tells that the rows are complete, and `res` is read only after that. The worker
    // uses the query, the report, `res` and the promise, so they are declared outside the call and
    // have to live until the callback has come.
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, [&](const std::string&) { ended.set_value(); }, true, true);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << r.repid;
    EXPECT_EQ(res.at("DATA"), direct.at("DATA")) << r.repid;
    // The second data set is expected from the group balance alone, and it has to arrive from the
    // worker too.
    EXPECT_EQ(res.if_contains("SECDATA") != nullptr, r.repid == kMatGroupBalanceReportId) << r.repid;
    EXPECT_EQ(res.at("totals"), direct.at("totals")) << r.repid;
  }
}

// Limits for the item status: rice 70 to 200, wheat at most 30, hammer 5 to 10 (it never
// moved); oats were sold without stock.
void SaveStatus(Tu_session& s, const Saved& t) {
  // The saw and the oats get no limits and so never count as below a minimum or above a maximum.
  const struct {
    int item;
    double min, max;
  } limits[] = {{1, 70, 200}, {2, 0, 30}, {3, 5, 10}};
  for (const auto& l : limits)
    test::EditItem(s, l.item, [&](TDC_material& m) {
      m.Material_Min = l.min;
      m.Material_Max = l.max;
    });
  // No oats were ever bought, so this sale leaves -12 in Main, the one negative balance of the
  // company.
  Save(s, t.sale, 2, 12, {{5, t.oats_kg, 12, 0}}, 1);
}

class ItemStatus : public StockReports {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    auto s = test::ReportSession(db_);
    SaveStatus(*s, SaveCompany(*s));
  }
  // The default period is February 2024 with its 29 days, which the averages divide by. It bounds
  // the sales and purchases but not the balance: wheat bought on 5 January still shows its 40 kg.
  std::vector<std::string> Status(Controls controls, std::initializer_list<const char*> fields = {
                                                          "Mat_NAme", "Storage_Name", "St_Amount", "Mat_required"}) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 2, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 2, 29));
    return Rows(Run(kMatStatReportId, controls), fields);
  }
};

TEST_F(ItemStatus, TheStatusChoiceListsItsRows) {
  // Per store, rice is held against its limits in each store alone: 65 and 10 are both under 70
  // and need 200 - 65 = 135 and 200 - 10 = 190. Summed over the stores it has 75 and drops out. A
  // never moved item has no store and passes a store filter. The need by sales is 12 / 29 * 30 =
  // 12.41 less the balance of -12, which gives 24.41, and in steps of 5 it becomes 25.
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"negative balances by default", {}, {"Mat_NAme=Oats Storage_Name=Main St_Amount=-12 Mat_required=0"}},
      {"below the minimum, a never moved item too; no minimum, never listed", {{"cb_status", 0}},
       {"Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10",
        "Mat_NAme=Rice Storage_Name=Main St_Amount=65 Mat_required=135",
        "Mat_NAme=Rice Storage_Name=Shelf St_Amount=10 Mat_required=190"}},
      {"over all stores rice is above its minimum", {{"cb_status", 0}, {"ch_GroupBy", ""}},
       {"Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10"}},
      {"above the maximum", {{"cb_status", 1}}, {"Mat_NAme=Wheat Storage_Name=Shelf St_Amount=40 Mat_required=0"}},
      {"a required quantity up to the maximum", {{"cb_status", 3}, {"F_MultiSelMat", "1,3"}},
       {"Mat_NAme=Rice Storage_Name=Main St_Amount=65 Mat_required=135",
        "Mat_NAme=Rice Storage_Name=Shelf St_Amount=10 Mat_required=190",
        "Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10"}},
      {"a range of balances; the from value is the wanted stock", {{"cb_status", 4}, {"edt_frmVal", 30.0}, {"edt_toval", 50.0}},
       {"Mat_NAme=Wheat Storage_Name=Shelf St_Amount=40 Mat_required=-10"}},
      {"a range of 0 and 0: balances of exactly 0", {{"cb_status", 4}},
       {"Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10",
        "Mat_NAme=Saw Storage_Name= St_Amount=0 Mat_required=0"}},
      {"required for 30 days of the period's sales (12 in 29 days)", {{"cb_status", 5}, {"EDT_dAYES", 30}},
       {"Mat_NAme=Oats Storage_Name=Main St_Amount=-12 Mat_required=24.41"}},
      {"stepped up to a multiple of 5", {{"cb_status", 5}, {"EDT_dAYES", 30}, {"EDT_roundto", 5.0}},
       {"Mat_NAme=Oats Storage_Name=Main St_Amount=-12 Mat_required=25"}},
      {"rice in bags", {{"cb_status", 0}, {"Cb_Ut", 2}, {"F_Material", 1}},
       {"Mat_NAme=Rice Storage_Name=Main St_Amount=6.5 Mat_required=13.5",
        "Mat_NAme=Rice Storage_Name=Shelf St_Amount=1 Mat_required=19"}},
      {"a store and its sub-store", {{"cb_status", 0}, {"F_Storage", 2}},
       {"Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10",
        "Mat_NAme=Rice Storage_Name=Shelf St_Amount=10 Mat_required=190"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Status(c.controls), c.want) << c.what;
}

TEST_F(ItemStatus, SalesAndPurchasesOfThePeriodAndTheirAverages) {
  // Adds the choices these checks share; what the caller gives wins, so the status 3 passed below
  // replaces the 0 here. Sales are net of returns and leave the move out: 30 - 5 = 25 kg. Over 29
  // days that is 0.86 a day and 25.86 for 30 days. The state reads "----" because 75 lies between
  // the limits of 70 and 200.
  const auto rice = [&](const Controls& controls) {
    Controls c = controls;
    c.emplace("cb_status", 0);
    c.emplace("F_Material", 1);
    c.emplace("ch_GroupBy", "");
    return Status(c, {"mat_sellamt", "mat_buyamt", "MatDailyAvg", "MatmonthlyAvg", "matstat"});
  };
  // Rice is below its minimum in one store only; over both its balance is 75.
  EXPECT_EQ(rice({{"cb_status", 3}}),
            (std::vector<std::string>{"mat_sellamt=25 mat_buyamt=0 MatDailyAvg=0.86 MatmonthlyAvg=25.86 matstat=----"}));
  // From 1 January the period has 60 days and takes in the purchase of 100 kg: 25 / 60 = 0.42 a
  // day, and 12.5 for 30 days.
  EXPECT_EQ(rice({{"cb_status", 3}, {"DTP_From", TDateTime::FromDate(2024, 1, 1)}}),
            (std::vector<std::string>{"mat_sellamt=25 mat_buyamt=100 MatDailyAvg=0.42 MatmonthlyAvg=12.5 matstat=----"}));
  // The form's dates start unticked: every sale and purchase counts, also those before the
  // accounting file's start.
  session_->Options().AccFileStartDate = TDateTime::FromDate(2024, 2, 1);
  // This goes through Run directly, as Status would fill in the February dates and the case is
  // about a form without any.
  EXPECT_EQ(Rows(Run(kMatStatReportId, {{"cb_status", 3}, {"F_Material", 1}, {"ch_GroupBy", ""}}),
                 {"mat_sellamt", "mat_buyamt"}),
            (std::vector<std::string>{"mat_sellamt=25 mat_buyamt=100"}));
  // No bill type checked: no sales or purchases, the balance stays.
  EXPECT_EQ(rice({{"cb_status", 3}, {"Frm_Bills", ""}}),
            (std::vector<std::string>{"mat_sellamt=0 mat_buyamt=0 MatDailyAvg=0 MatmonthlyAvg=0 matstat=----"}));
  // Each state has its own text. The three rows read are the oats at -12, the hammer at 0 with a
  // minimum of 5, and the wheat at 40 with a maximum of 30.
  EXPECT_EQ(Status({}, {"matstat"}), (std::vector<std::string>{"matstat=" + TermText(3904)}));
  EXPECT_EQ(Status({{"cb_status", 0}, {"F_Material", 3}}, {"matstat"}), (std::vector<std::string>{"matstat=" + TermText(2945)}));
  EXPECT_EQ(Status({{"cb_status", 1}}, {"matstat"}), (std::vector<std::string>{"matstat=" + TermText(2946)}));
}

// The unit list offers every unit order from the first, and no item section as a unit: the
// report picks units by their order only.
TEST_F(ItemStatus, TheUnitListOffersTheUnitsByOrder) {
  Tconnection& c = session_->Connection();
  // A section and the option to use sections as units are both put in place before the form is
  // built, so that the list could offer the section if it looked for one.
  c.execute_script("insert into mat_sections (Mat_SecId, Sec_Type, sec_name) values (1,'S','Grade');");
  session_->Options().MatSecAsVariableut = true;
  TBC_Report report(*session_, kMatStatReportId);
  report.get_param_search(false, true, false);
  // The option and the row are put back as soon as the form is built and before the first
  // assertion, because a failed ASSERT leaves the test at once and the section would stay for the
  // tests that follow.
  session_->Options().MatSecAsVariableut = false;
  c.execute_script("delete from mat_sections;");
  const TJsonControl* unit = report.json.GetControl("Cb_Ut");
  ASSERT_NE(unit, nullptr);
  std::vector<int> values;
  for (int i = 0; i < unit->ItemCount(); ++i) values.push_back(unit->GetItem(i).ItemValue);
  // The list ends at unit order 2, as no item of the company has more than two units.
  EXPECT_EQ(values, (std::vector<int>{1, 50000, 55000, 1, 2}));
}

TEST_F(ItemStatus, TheBuilderAloneAsTheWidgetCallsIt) {
  TMatStatArgs a;
  a.Filters.Unit = 0;  // each item's first unit
  a.Filters.BillTypes = kAllBillTypes;
  a.Filters.From = TDateTime::FromDate(2024, 1, 1);
  a.Filters.To = TDateTime::FromDate(2024, 2, 29);
  a.Status = msRequiredBySales;
  a.Days = 30;
  auto q = session_->Connection().CreateQuery();
  GetMatStatReport(*q, *session_, a, TReportOpen{});
  std::vector<std::string> rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back(q->FieldByName("Mat_NAme").AsString() + " " + q->FieldByName("Mat_required").AsString());
  // Rice is not listed: its 25 kg sold in 60 days mean 12.5 for 30 days, which the 75 kg in stock
  // cover.
  EXPECT_EQ(rows, (std::vector<std::string>{"Oats 18"}));  // 12 sold in 60 days: 6 for 30, less -12
}

}  // namespace
}  // namespace quenda
