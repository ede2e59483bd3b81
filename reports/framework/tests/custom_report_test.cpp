// User-defined reports: definitions compiled over the catalogue, views over a base report, and
// the custom-form data report.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "admin/menus/menu.h"
#include "catalogue/base/data_builder_object.h"
#include "catalogue/quenda_tables.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/account_exception.h"
#include "masterdata/accounts/acc_chart.h"
#include "reports/framework/custom_report.h"
#include "reports/framework/framework_reports.h"
#include "reports/framework/report.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_script.h"
#include "reports/framework/tests/custom_report_fixture.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda {
namespace {

namespace bj = boost::json;

using test::kBaseId;

// Store 1, item class 1 and the representative have no card.
const char* kCompany =
    "insert into storage (Storage_ID,Storage_Name,Storage_father_ID,storage_uuid) values (1,'main',0,uuid());"
    "insert into material_class (Material_Class_ID,Material_Class_Name,per_level,material_class_uuid) "
    "values (1,'goods',0,uuid());"
    "insert into delegate (Del_ID,Del_Name,del_group_id,Del_IsSupervisor,del_Acc_ID,Del_Cur_id) values "
    "(1,'Rami',0,'N',0,1);"
    "delete from bill_type;";

// Sales 11 and 13 to Nour and 12 to Sami, numbered so; 13 carries its representative's 5 %. The
// bills' ids, in number order.
std::vector<int> SaveSales(Tu_session& s) {
  // SaveClient stores this account's id in the session's ClientAcc option before it saves a client
  // card, so the parent account has to exist first. An id of 0 or less counts as a failed insert
  // and stops the suite's setup with an exception.
  TBC_acc_chart customers(s);
  customers.Acc_Code = "30";
  customers.Acc_Name = "customers";
  const int parent = customers.insert(false, true, false, false, false, "");
  if (parent <= 0) throw std::runtime_error("account not saved");
  const int nour = test::SaveClient(s, "Nour", parent), sami = test::SaveClient(s, "Sami", parent);
  const int item = test::SaveItem(s, "T1", "Tea", 1, {{.name = "box", .sell = 4}});
  test::ReportDocuments docs(s);
  const int sales = test::StockBillType(docs, "Sales", -1);
  std::vector<int> ids;
  // Each tuple holds a number, a client and a representative's percentage, and the number doubles
  // as the day of the month: bill 12 is dated 12 March 2024. The date range test relies on that
  // match. The first element fixes the list's type, which lets the others be plain braces.
  for (const auto& [tid, client, pers] : {std::tuple{11, nour, 0}, {12, sami, 0}, {13, nour, 5}}) {
    auto b = docs.Bill(sales, TDateTime::FromDate(2024, 3, tid), {{item, test::UnitOf(s, item, 1), 1, 4}});
    b->SetClient(client, 0, false, true);
    // Bills 11 and 12 are left without a representative, so that a condition on bill.Del_Pers can
    // tell 13 apart. Representative 1 is the row kCompany inserts.
    if (pers != 0) {
      b->SetDel_id(1);
      b->SetDel_Pers(pers);
    }
    ids.push_back(test::SaveNumbered(*b, tid));
  }
  return ids;
}

// A select entry of a definition.
std::string Field(const std::string& domain) { return R"({"recordtype":"rtField","domain":")" + domain + R"("})"; }
// The equation is serialised twice: the inner object becomes a string inside the outer entry, so
// its quotes are escaped once more at each level of nesting. `fields` is parsed here, so malformed
// JSON throws in the helper and not in the report under test.
std::string Equation(const std::string& formula, const std::string& fields) {
  bj::object eq{{"equation", formula}, {"fieldtype", "ftFloatField"}, {"fields", bj::parse(fields)}};
  return bj::serialize(bj::object{{"recordtype", "rtEquation"}, {"caption", "calc"}, {"equation", bj::serialize(eq)}});
}
// `select` and `conditions` are pasted in as they come, so a caller joins several entries with
// commas itself, and an empty `conditions` leaves an empty array. The order is by bill number,
// which is why the tests can compare rows in the sequence 11, 12, 13.
std::string Definition(const std::string& select, const std::string& conditions = "") {
  return R"({"reportoptions":{"showreportcur":false,"reportcurid":0},"select":[)" + select +
         R"(],"conditions":[)" + conditions + R"(],"groupby":[],"orderbyby":[{"field":)" + Field("bill.bill_tid") +
         "}]}";
}

class CustomReport : public test::CustomReportSuite {
 protected:
  // The parts are registered before the suite starts, and the sales are saved after it because
  // they use the store, item class and representative that kCompany inserts. They are saved once
  // for all tests here, so a test that adds or deletes a bill would upset the others' expected
  // rows.
  static void SetUpTestSuite() {
    RegisterQuendaTablesSessionPart();
    RegisterFrameworkReports();
    RegisterViewBaseReport();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    bills_ = SaveSales(*test::ReportSession(db_));
  }
  // Keys of bills 11, 12 and 13 at index 0, 1 and 2. Conditions on bill.bill_tid take these keys
  // and not the numbers the columns show.
  static inline std::vector<int> bills_;

  // Tests whose definitions name catalogue fields, or that look a table up by name, call this
  // first. The tests of views over the base report do without it.
  void LoadCatalogue() { session_->QuendaTables()->LoadQuendaTables(false); }

};

TEST_F(CustomReport, DefinitionConditionsAndEquations) {
  LoadCatalogue();
  const std::string number = Field("bill.bill_tid");
  // Builds one condition entry as JSON text. The value goes in quotes even when it is a number,
  // and `field` must already be a complete entry such as Field() or Equation() returns.
  auto condition = [&](const std::string& value, bool visible, const std::string& field = Field("bill.bill_tid"),
                       int op = 7) {
    return R"({"field":)" + field + R"(,"condition":)" + std::to_string(op) + R"(,"value":")" + value +
           R"(","visible":)" + (visible ? "true" : "false") + "}";
  };
  // In the equation cases, a*2 + 1 turns 11, 12, 13 into 23, 25, 27, and the code "A" has to match
  // the formula's lower-case a. The nested case tells whether the inner formula is kept together:
  // (11+1)*2 is 24, while b+1 pasted in bare would give 11+1*2, which is 13. In the case with two
  // conditions, the first and last bills' keys are the bounds and both bills drop out, leaving 12.
  struct Case {
    const char* name;
    std::string select, conditions;
    const char* field;
    std::vector<std::string> want;
  } cases[] = {
      {"a hidden id condition of 0 adds none", number, condition("0", false), "M1_v_bill_tid", {"11", "12", "13"}},
      // the number is the bill's display name: its condition compares the bill's key
      {"a hidden id condition", number, condition(std::to_string(bills_[1]), false), "M1_v_bill_tid", {"12"}},
      {"a hidden number condition of 0 adds none", number, condition("0", false, Field("bill.Del_Pers"), 3),
       "M1_v_bill_tid", {"11", "12", "13"}},
      {"a hidden number condition", number, condition("1", false, Field("bill.Del_Pers"), 3), "M1_v_bill_tid", {"13"}},
      {"a visible condition reads its control, here absent", number, condition("12", true), "M1_v_bill_tid",
       {"11", "12", "13"}},
      {"two conditions on one field both hold", number,
       condition(std::to_string(bills_[0]), false, number, 3) + "," + condition(std::to_string(bills_[2]), false, number, 5),
       "M1_v_bill_tid", {"12"}},
      {"an equation of a field", Equation("a*2 + 1", R"([{"code":"A","field":)" + number + "}]"), "", "_Equation1",
       {"23", "25", "27"}},
      {"a nested equation keeps its own order",
       Equation("a*2", R"([{"code":"a","field":)" + Equation("b+1", R"([{"code":"b","field":)" + number + "}]") + "}]"),
       "", "_Equation1", {"24", "26", "28"}},
      {"a field through a foreign key", Field("bill.Client_ID"), "", "M1J1_v_name", {"Nour", "Sami", "Nour"}},
  };
  for (const Case& c : cases) {
    // Every case is stored under the same id, so the run has to compile the definition stored last
    // and not reuse the one from the case before.
    Store(50, -1, Definition(R"({"field":)" + c.select + "}", c.conditions));
    std::string sql;
    bj::object res = Run(50, &sql);
    EXPECT_EQ(Col(res, c.field), c.want) << c.name << "\n" << sql;
  }
}

// A visible date condition keeps both ends of its range; a count of dates is an integer column
// and a list of dates a text one, as the builder makes them.
TEST_F(CustomReport, DateRangesKeepTheirEndAndCountsAndListsTakeTheirOwnType) {
  LoadCatalogue();
  const std::string date = Field("bill.Movement_Date");
  Store(53, -1, Definition(R"({"field":)" + Field("bill.bill_tid") + "}",
                           R"({"field":)" + date + R"(,"condition":4,"value":"","visible":true})"));
  TBC_Report report(*session_, 497, true, 100, 100, 53);
  // Builds the search form. The visible condition becomes a group of controls in report.json,
  // which the lines below find by name and fill before the search runs.
  report.get_param_search(false, true, false);
  std::string name;
  // The column name is accepted with either case of its first letter, and `name` keeps the
  // spelling whose _frm control exists. The assertion after the loop matters because the later
  // GetControl calls are dereferenced without a check.
  for (const char* candidate : {"M1_v_Movement_Date", "M1_v_movement_date"})
    if (report.json.GetControl(std::string(candidate) + "_frm")) name = candidate;
  ASSERT_FALSE(name.empty());
  report.json.SetControlValue(name + "_period", 9);
  report.json.SetControlValue(name + "_frm", TDateTime::FromDate(2024, 3, 12));
  report.json.SetControlValue(name + "_to", TDateTime::FromDate(2024, 3, 12));
  // The flag on each end says whether that end applies, apart from the date it holds. With both
  // set to 12 March, the range is that single day and keeps bill 12.
  for (const char* end : {"_frm", "_to"}) report.json.GetControl(name + end)->SetBoolVal(true);
  bj::object res;
  auto q = session_->Connection().CreateQuery();
  report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(Col(res, "M1_v_bill_tid"), (std::vector<std::string>{"12"}));
  // Only the start given: no end to the range.
  report.json.GetControl(name + "_to")->SetBoolVal(false);
  // The same report runs again without rebuilding its form, so the period and the start stay in
  // the controls and just the flag of the end has changed. The end still holds 12 March; if it
  // were applied, bill 13 would drop out.
  bj::object open;
  report.DoSearch(*q, &open, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(Col(open, "M1_v_bill_tid"), (std::vector<std::string>{"12", "13"}));

  for (const auto& [function, type] : {std::pair{4, "int"}, std::pair{7, "string"}, std::pair{0, "date"}}) {
    Store(54, -1, Definition(R"({"field":)" + date + R"(,"function":)" + std::to_string(function) + "}"));
    const bj::object counted = Run(54);
    // The types of all matching columns are joined, so the comparison also fails when no column
    // matches (an empty text) or when two do ("intint").
    std::string types;
    for (const auto& c : counted.at("columns").as_array())
      if (json::GetStr(c.as_object(), "datafield").find("Movement_Date") != std::string::npos)
        types += json::GetStr(c.as_object(), "type");
    EXPECT_EQ(types, type) << function;
  }
}

TEST_F(CustomReport, UnsafeEquationsAndFieldsAreRefused) {
  LoadCatalogue();
  const std::string number = Field("bill.bill_tid");
  // Declares the single code a, which makes "a + b" a formula with an undeclared code. The last
  // entry in the list below brings its own fields, with a domain that names no catalogue table.
  const std::string code = R"([{"code":"a","field":)" + number + "}]";
  for (const std::string& select :
       {Equation("a; drop table bill", code), Equation("a + sleep(5)", code), Equation("a + 'x'", code),
        Equation("a + b", code), Equation("a + 1e3", code), Field("bill.bill_tid;drop table bill"),
        Field("bill.nosuchfield"), Field("nosuchtable.name"),
        Equation("a", R"([{"code":"a","field":{"recordtype":"rtField","domain":"x.y"}}])")}) {
    // Storing stays outside the expectation: a definition is accepted as text, and it is the run
    // that must refuse it with EMarluxDataBuilder.
    Store(51, -1, Definition(R"({"field":)" + select + "}"));
    EXPECT_THROW(Run(51), EMarluxDataBuilder) << select;
  }
  // The three bills from the setup are still there, so none of the refused texts reached the
  // database as a statement of its own.
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select count(*) from bill"), "3");
}

TEST_F(CustomReport, DefinitionHeaderTotalsAndForm) {
  LoadCatalogue();
  // The client is selected twice on purpose, to check that its table's key column is still added
  // once. The statistics entry on the number is what produces the report's one total.
  const std::string select = R"({"field":)" + Field("bill.bill_tid") + R"(,"function":1,"statistics":3},)" +
                             R"({"field":)" + Field("bill.Client_ID") + R"(},{"field":)" +
                             Field("bill.Client_ID") + "}";
  Store(52, -1, Definition(select, R"({"field":)" + Field("bill.bill_tid") + R"(,"condition":4,"value":"","visible":true})"));
  bj::object res = Run(52);
  // The master's key, then one key column for the client's table however many fields it gives.
  const std::vector<std::string> fields = Datafields(res);
  EXPECT_EQ(std::count(fields.begin(), fields.end(), "M1J1_v_Client_ID"), 1) << bj::serialize(res.at("columns"));
  EXPECT_EQ(fields.front().rfind("v_", 0), 0u) << fields.front();
  // Collects the search data of the columns that have any; the duplicate client field must not add
  // a second entry. It is compared as exact text, spaces included, and its isSearchField is the
  // string "true", whereas the custom-form report below returns an object with a real boolean.
  std::vector<std::string> searches;
  for (const auto& c : res.at("columns").as_array())
    if (const bj::value* extra = json::FindKey(c.as_object(), "AdditionalData"))
      searches.push_back(json::ToText(extra));
  const int clientTag = session_->QuendaTables()->GetTableByName("client")->DefSearchUniqueID();
  const std::string search = R"({ "isSearchField": "true","idFieldName": "M1J1_v_Client_ID","SearchTag": )";
  EXPECT_EQ(searches, (std::vector<std::string>{search + std::to_string(clientTag) + "}"}));
  ASSERT_EQ(res.at("totals").as_array().size(), 1u);
  // 11 + 12 + 13 is 36. Comparing the first two characters leaves the number of decimals open.
  EXPECT_EQ(json::GetStr(res.at("totals").as_array()[0].as_object(), "val").substr(0, 2), "36");
  TBC_Report report(*session_, 497, true, 100, 100, 52);
  report.get_param_search(false, true, false);
  ASSERT_NE(report.json.GetControl("M1_v_bill_tid"), nullptr);
  report.json.SetControlValue("M1_v_bill_tid", bills_[1]);  // a lookup of bills: the bill's id
  bj::object filtered;
  auto q = session_->Connection().CreateQuery();
  // The definition stored an empty value, so the bound comes from the control alone. Bill 12 is
  // kept along with 13, which shows that this condition includes its bound.
  report.DoSearch(*q, &filtered, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(Col(filtered, "M1_v_bill_tid"), (std::vector<std::string>{"12", "13"}));
}

// Builds a pivot with x across and g1, g2 down. The totals switches are the strings "True" and
// "False", not JSON booleans, and several values are given as one comma-separated string.
std::string PivotView(const std::string& values, const char* rowTotals, const char* subTotals, const char* colTotals) {
  return std::string(R"({"cat":[],"Grid":{"ViewType":"gvtPivot","Pivot":{"XAxies":"x","YAxies":"g1,g2","MultiValue":")") +
         values + R"(","ShowRowTotals":")" + rowTotals + R"(","ShowSubGroupingTotals":")" + subTotals +
         R"(","ShowColTotals":")" + colTotals + R"(","ShowDatesTotals":"False","DateGroupingType":0}}})";
}

TEST_F(CustomReport, PivotViews) {
  struct Case {
    const char* name;
    std::string view;
    // The base data fills four g1, g2 groups under two values of g1. That gives 4 rows plain, 5
    // with the grand total, 7 with two g1 subtotals as well (4 + 2 + 1), and 8 with two values,
    // where each group has a row per value.
    size_t rows;
    bool sumcap, having;
    // GroupingRow of the last row, which is 2 for the grand total; "?" skips the check for views
    // without totals.
    std::string lastGroupingRow;
  } cases[] = {
      {"one value, no totals", PivotView("v1", "False", "False", "False"), 4, false, false, "?"},
      {"grand total only", PivotView("v1", "True", "False", "True"), 5, false, true, "2"},
      {"all subtotals", PivotView("v1", "True", "True", "False"), 7, false, false, "2"},
      {"two values", PivotView("v1,v2,nosuch", "False", "False", "False"), 8, true, false, "?"},
  };
  for (const Case& c : cases) {
    Store(60, kBaseId, c.view);
    std::string sql;
    bj::object res = Run(60, &sql);
    EXPECT_EQ(res.at("DATA").as_array().size(), c.rows) << c.name << "\n" << sql;
    const std::vector<std::string> fields = Datafields(res);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "sumcap"), c.sumcap ? 1 : 0) << c.name;
    // This filter is expected just when the grand total is wanted without subtotals: it keeps the
    // groups (0) and the grand total (2) and leaves out the level between them.
    EXPECT_EQ(sql.find("having GroupingRow in (0,2)") != std::string::npos, c.having) << c.name;
    // A value field that the base report lacks is dropped quietly: it must not appear in the SQL,
    // and the two real values still give their 8 rows.
    EXPECT_EQ(sql.find("nosuch"), std::string::npos) << c.name;
    if (c.lastGroupingRow != "?") {
      EXPECT_EQ(Col(res, "GroupingRow").back(), c.lastGroupingRow) << c.name;
    }
    // the empty column value counts the rows whose x is empty: column x0
    EXPECT_EQ(fields.size() >= 3 && std::count(fields.begin(), fields.end(), "x0") == 1, true) << c.name;
  }
  // The working table of view 60 must be gone once its runs are over, so reading it on the same
  // connection fails.
  EXPECT_THROW(session_->Connection().RunSelect("select count(*) from CustRep497_60_temp"), std::exception);
}

TEST_F(CustomReport, GroupAndDetailViews) {
  // GroupShowTypes 20 is 16 + 4, which sets bits 4 and 2, and the result has one v1 column for
  // each, v12 and v14. The g1 field gives the two rows.
  Store(61, kBaseId,
        R"({"cat":[],"Grid":{"ViewType":"gvtGroup","Group":{"GroupingFields":[)"
        R"({"FieldName":"g1","GroupShowTypes":0,"GroupType":1,"GroupFieldType":1},)"
        R"({"FieldName":"v1","GroupShowTypes":20,"GroupType":0,"GroupFieldType":2}]}}})");
  bj::object grouped = Run(61);
  EXPECT_EQ(Datafields(grouped), (std::vector<std::string>{"g1", "v12", "v14"}));
  EXPECT_EQ(Col(grouped, "v14"), (std::vector<std::string>{"3", "7"}));
  EXPECT_EQ(Col(grouped, "v12"), (std::vector<std::string>{"2", "4"}));

  Store(62, kBaseId, R"({"cat":[],"VisibleCols":["x"],"Grid":{"ViewType":"gvtChart","Chart1":{"XAxies":"x"}}})");
  // Both the view and its base report get a menu entry, with different captions, so the caption
  // checked below tells which of the two the report was looked up as.
  for (const auto& [form, sub, caption] : {std::tuple{497, 62, "the view"}, {kBaseId, 0, "the base"}}) {
    auto* item = new TBC_Menu(session_.get(), nullptr);
    item->FormId = form, item->IntParam = sub, item->Caption = caption;
    session_->Menu()->Add(item);
  }
  TBC_Report report(*session_, 497, true, 100, 100, 62);
  bj::object res;
  auto q = session_->Connection().CreateQuery();
  report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  // The search runs as the base report, and afterwards the object must carry the view's own ids
  // again.
  EXPECT_EQ(report.ReportId(), 497);
  EXPECT_EQ(report.SubId, 62);
  EXPECT_EQ(report.Repcaption, "the view");  // not the base report's, which it ran as
  EXPECT_EQ(res.at("DATA").as_array().size(), 4u);
  // VisibleCols hides columns without removing them or any rows: the other columns may stay in the
  // header with canshow false, and the four base rows are all returned.
  std::vector<std::string> shown;
  for (const auto& c : res.at("columns").as_array())
    if (json::GetBool(c.as_object(), "canshow")) shown.push_back(json::GetStr(c.as_object(), "datafield"));
  EXPECT_EQ(shown, (std::vector<std::string>{"x"}));
  // The view's Chart1 settings come back under charproperties. The comparison is on serialised
  // text, so the order of the keys counts as well.
  EXPECT_EQ(bj::serialize(res.at("reportinfo")), R"({"viewtype":3,"charproperties":{"XAxies":"x"}})");
}

// A view's form shows the base report's controls it names, all of them when it names none.
TEST_F(CustomReport, AViewShowsTheControlsItNames) {
  struct Case {
    const char* view;
    bool a, b;
  } cases[] = {{R"({"cat":[],"VisibleControls":["GroupBox1","b"]})", false, true},
               {R"({"cat":[],"VisibleControls":["a"]})", true, false},
               {R"({"cat":[]})", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    Store(67, kBaseId, c.view);
    TBC_Report report(*session_, 497, true, 100, 100, 67);
    report.get_param_search(true, true, false);
    EXPECT_EQ(report.json.GetControl("a") != nullptr, c.a);
    EXPECT_EQ(report.json.GetControl("b") != nullptr, c.b);
  }
}

// Ids a request names freely: no row, a view over a deleted user report, a view over itself.
TEST_F(CustomReport, MissingAndSelfReferringRowsAreRefused) {
  // Clears both ids first, so that 9999 has no row and the view stored as 63 points at a base that
  // does not exist.
  session_->Connection().RunCommand("delete from cust_reports where rep_id in (64,9999)");
  // The last argument is the id of the user report the view is built on: 63 names the deleted 64,
  // while 65 and 66 name themselves.
  Store(63, kCustomReportId, R"({"cat":[]})", 64);
  Store(65, kCustomReportId, R"({"cat":[]})", 65);
  Store(66, kCustomReportId, R"({"cat":[],"Grid":{"ViewType":"gvtGroup"}})", 66);
  for (int id : {9999, 63, 65, 66}) {
    // One object goes through the form, the header and the search in turn. Each entry point has to
    // refuse by itself, and a refusal must leave the ids as they were, or the next call would
    // start from a changed report.
    TBC_Report report(*session_, kCustomReportId, true, 100, 100, id);
    EXPECT_THROW(report.get_param_search(false, true, false), EAccountException) << id;
    EXPECT_THROW(report.get_column_header(), EAccountException) << id;
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    EXPECT_THROW(report.DoSearch(*q, &res, q.get(), q.get(), nullptr, nullptr, false, true), EAccountException) << id;
    EXPECT_EQ(report.ReportId(), kCustomReportId) << id;
    EXPECT_EQ(report.SubId, id);
  }
}

TEST_F(CustomReport, CustomFormData) {
  LoadCatalogue();
  Tconnection& c = session_->Connection();
  const int clientTag = session_->QuendaTables()->GetTableByName("client")->DefSearchUniqueID();
  const std::string nour = test::FirstValue(c, "select Client_ID from client where Client_Name='Nour'");
  // Form 201 is the detail of form 200, and tbl_originid ties its lines to a master row. The data
  // is laid out to test the order: line a has the higher tbl_id but the lower tbl_index, and is
  // expected before b. Row 0 and the row "lonely", which has no lines, are expected to stay out of
  // the result. Old rows are deleted first because the ids are fixed.
  c.execute_script(
      "delete from custom_forms where fm_id>=200;"
      "insert into custom_forms (fm_id,fm_name,fm_tbname,fm_fatherid,fm_canshow) values "
      "(200,'Orders','customtbl_200',0,'Y'),(201,'Lines','customtbl_201',200,'Y');"
      "create table customtbl_200 (tbl_id int primary key, tbl_name varchar(40), tbl_ename varchar(40), "
      "tbl_perlevel int default 0, tbl_originid int default 0, tbl_index int default 0);"
      "create table customtbl_201 like customtbl_200;"
      "insert into customtbl_200 (tbl_id,tbl_name) values (0,'none'),(1,'first'),(2,'second'),(3,'lonely');"
      "insert into customtbl_201 (tbl_id,tbl_name,tbl_originid,tbl_index) values (1,'b',1,2),(2,'a',1,1),(3,'c',2,1);"
      "alter table customtbl_200 add cf_colour varchar(20) not null default '';"
      "update customtbl_200 set cf_colour='Red' where tbl_id=2;"
      "delete from custom_fields where CustomFields_CardID=200;"
      "insert into custom_fields (CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,"
      "CustomFields_Type,CustomFields_ShowInRep) values ('Colour','Colour','cf_colour',200,1,'Y');"
      "alter table customtbl_200 add cf_client int not null default 0;"
      "update customtbl_200 set cf_client=" + nour + " where tbl_id=1;"
      "insert into custom_fields (CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,"
      "CustomFields_Type,CustomFields_ShowInRep,CustomFields_SearchTag) values "
      "('Client','Client','cf_client',200,8,'Y'," + std::to_string(clientTag) + ");"
      "alter table customtbl_201 add cf_size varchar(20) not null default '';"
      "update customtbl_201 set cf_size='XL' where tbl_id=2;"
      "delete from custom_fields where CustomFields_CardID=201;"
      "insert into custom_fields (CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,"
      "CustomFields_Type,CustomFields_ShowInRep) values ('Size','Size','cf_size',201,1,'Y');");
  TBC_Report report(*session_, 893, true, 100, 100, 200);
  report.get_param_search(false, true, false);
  EXPECT_NE(report.json.GetControl("CH_ShowDetails"), nullptr);
  // Forms without a search of their own offer no record lookups.
  EXPECT_EQ(report.json.CategorieByName("TabIdscustomtbl_200"), nullptr);
  EXPECT_EQ(report.json.GetControl("F_MultiSelectcustomtbl_200"), nullptr);
  EXPECT_EQ(report.json.GetControl("F_customtbl_201"), nullptr);
  bj::object res;
  auto q = c.CreateQuery();
  report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  // Master row 1 appears twice, once for each of its lines a and b, and row 2 once for c. XL was
  // set on the line with tbl_id 2, which is a, so it comes first in the det_cf_size column.
  EXPECT_EQ(Col(res, "customtbl_200tbl_id"), (std::vector<std::string>{"1", "1", "2"}));
  EXPECT_EQ(Col(res, "det_tbl_name"), (std::vector<std::string>{"a", "b", "c"}));
  // The detail form's custom fields come under the column the header names.
  EXPECT_EQ(Col(res, "det_cf_size"), (std::vector<std::string>{"XL", "", ""}));
  // A field that names a client shows the client's name, in a column marked as its search.
  const bj::object* card = nullptr;
  for (const auto& col : res.at("columns").as_array())
    if (json::FindKey(col.as_object(), "AdditionalData")) card = &col.as_object();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(json::GetBool(*card, "filterable"));
  const bj::value& search = card->at("AdditionalData");
  ASSERT_TRUE(search.is_object()) << bj::serialize(search);
  EXPECT_EQ(search.at("isSearchField"), true);
  EXPECT_EQ(search.at("SearchTag").to_number<int64_t>(), clientTag);
  EXPECT_EQ(Col(res, json::GetStr(*card, "datafield")).front(), "Nour");
  EXPECT_EQ(json::GetStr(search.as_object(), "idFieldName"), "customtbl_200cf_client");
  // With the details off, row 1 is listed once instead of once per line. The setting stays in the
  // controls, so the filtered run further down also returns master rows alone.
  report.json.SetControlValue("CH_ShowDetails", false);
  bj::object one;
  report.DoSearch(*q, &one, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(Col(one, "customtbl_200tbl_id"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Col(one, "tbl_name"), (std::vector<std::string>{"first", "second"}));
  // The form's custom-field filters are named after its table, so that a caller or a saved
  // template naming them so sets the filter.
  std::vector<TJsonControl*> fields;
  report.json.GetCustomFieldControls(fields, report.json.CategorieByName("Tabcustomtbl_200"));
  // The tab can also hold the filter for cf_client, so the list is cut down to the colour field
  // before its name is checked.
  std::erase_if(fields, [](TJsonControl* f) { return !f->RealControlName().ends_with("cf_colour"); });
  ASSERT_EQ(fields.size(), 1u);
  const std::string name = fields[0]->RealControlName();
  EXPECT_EQ(name, "customtbl_200customtbl_200cf_colour");
  // Red was set on master row 2 alone, so "second" is the one row left.
  report.json.SetControlValue(name, "Red");
  bj::object red;
  report.DoSearch(*q, &red, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(Col(red, "tbl_name"), (std::vector<std::string>{"second"}));
}

}  // namespace
}  // namespace quenda
