// The two device reports on a small fixture: scheduled clients against the visits of the same
// device, and the visit log listed per visit or totalled.
#include <boost/json.hpp>

#include <string>

#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "masterdata/reports/device_reports.h"
#include "masterdata/tests/helpers_fixture.h"

namespace quenda::test {
namespace {

// Fills the tables with two devices, two clients and one schedule, runs the report functions in
// process and compares the rows they return. Each run first has the matching ParamSearch function
// build the form in a TJsonHelper, then sets filter controls on it, then passes it to the report,
// which fills a JSON object. Rows flattens that object into short texts so that a whole result
// compares in one expectation. SetUp empties the tables it uses, so expected rows depend only on
// what the test adds through Visit or Exec.
class DeviceReportsTest : public HelpersDbTest {
 protected:
  void SetUp() override {
    HelpersDbTest::SetUp();
    Exec("delete from tbl_pockets; delete from tbl_delways; delete from tbl_delwaysdet; delete from client; "
         "delete from salesdelegate_visits; delete from salesdelegate_events; delete from bill; "
         "delete from bill_type; delete from acc_account");
    Exec("insert into tbl_pockets (id, pocket_id, pocket_name) values (1,'D1','van one'), (2,'D2','van two')");
    Exec("insert into client (Client_ID, Client_Name, client_uuid) values (11,'Ali',uuid()), (12,'Bob',uuid())");
    // The schedule belongs to device 1 alone and covers both clients through the detail rows
    // below. Its date is relative to the server's current day, so the fixture does not age.
    Exec("insert into tbl_delways (id, dev_id, mdate, repeatationmode) values (1,1,adddate(curdate(),-5),0)");
    Exec("insert into tbl_delwaysdet (delways_id, delwaysdet_orgin, delwaysdet_orginid) values (1,0,11), (1,0,12)");
    // Visit writes user 5, so that row must exist; with ignore, one that is already there is kept.
    Exec("insert ignore into user_permissions (User_Permissions_ID, Name) values (5,'Rep')");
  }
  // Both texts are placed between quotes as given, so callers pass them without apostrophes. The
  // visit begins and ends at the server's current time, which puts it on today's date.
  void Visit(int id, int dev, int client, const std::string& note = "", const std::string& reasons = "") {
    Exec("insert into salesdelegate_visits (vst_id, dev_id, cli_id, usr_id, vst_indate, vst_outdate, vst_note, "
         "vst_notsalereasons) values (" + std::to_string(id) + "," + std::to_string(dev) + "," +
         std::to_string(client) + ",5,now(),now(),'" + note + "','" + reasons + "')");
  }
  // The "DATA" rows of the report as "field=value" texts of the given fields.
  static std::vector<std::string> Rows(const boost::json::object& res, std::initializer_list<const char*> fields) {
    std::vector<std::string> rows;
    const boost::json::value* data = res.if_contains("DATA");
    // A result without "DATA" gives an empty list, the same as a report without rows.
    if (!data) return rows;
    for (const boost::json::value& row : data->as_array()) {
      std::string text;
      for (const char* f : fields) {
        const boost::json::value* v = row.as_object().if_contains(f);
        // A missing field reads "-", which keeps it apart from an empty text such as "bill_id=".
        // Doubles lose their fraction, so 80.0 reads "80"; other kinds, null included, appear as
        // their JSON text.
        text += std::string(text.empty() ? "" : " ") + f + "=" +
                (v == nullptr       ? "-"
                 : v->is_string()   ? std::string(v->as_string())
                 : v->is_double()   ? std::to_string(static_cast<int64_t>(v->as_double()))
                                    : boost::json::serialize(*v));
      }
      rows.push_back(text);
    }
    return rows;
  }
  boost::json::object Run780(int state) {
    TJsonHelper json;
    std::string form;
    GetDevPathsSearchReportParamSearch(*session, json, form);
    // The control is set after the form is built and before the report reads it. 0 lists all
    // scheduled clients, 1 those not visited and 2 those visited.
    json.SetControlValue("cb_SchStat", state);
    TQuery q(&db());
    boost::json::object res;
    // The flag proves that the report called its callback before returning.
    bool after = false;
    DoDevPathsSearchReport(q, *session, json, false, "", true, "r780", false, {}, [&] { after = true; }, &res);
    EXPECT_TRUE(after);
    return res;
  }
  boost::json::object Run475(std::initializer_list<int> group_by) {
    TJsonHelper json;
    std::string form;
    GetPocketSearchReportParamSearch(*session, json, form);
    std::string groups;
    // The chosen groups become a comma list, so {1, 2} gives "1,2". An empty list gives an empty
    // text, which asks for the single totals row.
    for (int g : group_by) groups += (groups.empty() ? "" : ",") + std::to_string(g);
    json.SetControlValue("ch_GroupBy", groups);
    json.SetControlValue("cb_OPType", "");  // every kind of visit, also those without events
    TQuery q(&db());
    boost::json::object res;
    DoPocketSearchReport(q, *session, json, false, "", true, "r475", false, {}, {}, &res);
    return res;
  }
};

TEST_F(DeviceReportsTest, OnlyAVisitOfTheSameDeviceMarksAScheduledClient) {
  Visit(1, 1, 11);
  Visit(2, 1, 11);  // two visits of one day give one row
  Visit(3, 2, 12);  // another device's visit
  // Bob stays at N although he has a visit, because device 2 made it while his schedule belongs to
  // device 1. The device name shown is likewise that of the schedule.
  EXPECT_EQ(Rows(Run780(0), {"Client_Name", "visit_done", "pocket_name"}),
            (std::vector<std::string>{"Client_Name=Ali visit_done=Y pocket_name=van one",
                                      "Client_Name=Bob visit_done=N pocket_name=van one"}));
  EXPECT_EQ(Rows(Run780(1), {"Client_Name"}), (std::vector<std::string>{"Client_Name=Bob"}));
  EXPECT_EQ(Rows(Run780(2), {"Client_Name"}), (std::vector<std::string>{"Client_Name=Ali"}));
  // The runs above must leave no working table listed in the schema, or a later report could meet
  // its rows.
  EXPECT_EQ(Text("select count(*) from information_schema.tables where table_name='PathClient_TEMP'"), "0");
}

TEST_F(DeviceReportsTest, TheBalanceColumnShowsOnlyWithItsPermission) {
  // The column is found by its quoted name in the serialized JSON. Either visible form counts,
  // canshow true or hidden false, and a column that is absent counts as not shown.
  const auto balance_shown = [&] {
    boost::json::object res;
    TJsonHelper json;
    GetDevPathsSearchReportColumnHeader(*session, res, json);
    for (const boost::json::value& c : res.at("columns").as_array())
      if (boost::json::serialize(c).find("\"Client_Balance\"") != std::string::npos)
        return boost::json::serialize(c).find("\"canshow\":true") != std::string::npos ||
               boost::json::serialize(c).find("\"hidden\":false") != std::string::npos;
    return false;
  };
  session->Options().Permission_ShowAccBalance = false;
  const bool hidden = balance_shown();
  session->Options().Permission_ShowAccBalance = true;
  // Only a difference between the two settings is required, so the test does not fix which of them
  // shows the column.
  EXPECT_NE(balance_shown(), hidden);
}

TEST_F(DeviceReportsTest, VisitsAreListedWithTheirDocumentsOrTotalledInOneRow) {
  // The type decides where a bill appears: type 1 feeds bill_id and BillTotal, while type 2,
  // marked 'Y', feeds the return columns.
  Exec("insert into bill_type (BType_ID, WorkasResturn, per_level) values (1,'N',0), (2,'Y',0)");
  Exec("insert into bill (Bill_ID, bill_uuid, Bill_Type_ID, total, cur_id, Cur_Equal) values "
       "(101,uuid(),1,80,1,1), (102,uuid(),2,30,1,1)");
  Visit(1, 1, 11, "", "closed shop");
  Visit(2, 2, 12, "ring twice");
  // Both events belong to visit 1 and must fold into one row, with 80 and 30 in separate columns.
  // The caret in the note comes out as a comma, and the empty second note adds nothing.
  Exec("insert into salesdelegate_events (vst_id, eve_type, eve_orgin_id, eve_note) values (1,1,101,'paid^cash'), "
       "(1,1,102,'')");
  EXPECT_EQ(Rows(Run475({1}), {"Client_Name", "bill_id", "rbill_id", "BillTotal", "ReturnBillTotal", "note"}),
            (std::vector<std::string>{
                "Client_Name=Ali bill_id=101 rbill_id=102 BillTotal=80 ReturnBillTotal=30 note=paid,cash",
                "Client_Name=Bob bill_id= rbill_id=0 BillTotal=0 ReturnBillTotal=0 note="}));  // no events
  // Without a group both visits collapse into one row. Bob's visit has no bills and adds nothing
  // to 80 and 30.
  const auto totals = Rows(Run475({}), {"BillTotal", "ReturnBillTotal"});
  EXPECT_EQ(totals, (std::vector<std::string>{"BillTotal=80 ReturnBillTotal=30"}));
}

TEST_F(DeviceReportsTest, FiltersOfTheVisitLog) {
  Visit(1, 1, 11, "", "closed shop");
  Visit(2, 2, 12, "ring twice");
  TJsonHelper json;
  std::string form;
  GetPocketSearchReportParamSearch(*session, json, form);
  json.SetControlValue("ch_GroupBy", "1");
  // Every run takes a new query and result but reads the same form, so a filter stays in force
  // until it is cleared.
  const auto run = [&] {
    TQuery q(&db());
    boost::json::object res;
    DoPocketSearchReport(q, *session, json, false, "", true, "r475", false, {}, {}, &res);
    return Rows(res, {"Client_Name"});
  };
  json.SetControlValue("cb_OPType", "6");  // only visits with a reason for not selling
  EXPECT_EQ(run(), (std::vector<std::string>{"Client_Name=Ali"}));
  // Bob's visit has no reason for not selling, so leaving 6 in place would hide him from the notes
  // search below.
  json.SetControlValue("cb_OPType", "");
  // The search matches part of the note: "twice" finds "ring twice".
  json.SetControlValue("EAcc_Notes", "twice");
  EXPECT_EQ(run(), (std::vector<std::string>{"Client_Name=Bob"}));
  json.SetControlValue("EAcc_Notes", "it's");  // a quote in the notes stays inside its literal
  EXPECT_TRUE(run().empty());
}

TEST_F(DeviceReportsTest, AResultTableIsFilledByTheScriptOrOnlyDescribed) {
  TJsonHelper json;
  std::string form;
  GetDevPathsSearchReportParamSearch(*session, json, form);
  TQuery q(&db());
  // With true as the fourth argument the script is left in the query, where the test reads both
  // the creation of the result table and the removal of the working table.
  DoDevPathsSearchReport(q, *session, json, true, "r780_rows", true, "r780", false, {}, {}, nullptr);
  const std::string sql = q.SQL().Text();
  EXPECT_NE(sql.find("CREATE Temporary TABLE  IF NOT EXISTS r780_rows"), std::string::npos);
  EXPECT_NE(sql.find("drop table   IF  EXISTS  PathClient_TEMP"), std::string::npos);
  // With false the script is run and the result table is filled. No visits exist here, so the two
  // rows are the scheduled clients, Ali and Bob.
  DoDevPathsSearchReport(q, *session, json, false, "r780_rows", true, "r780", false, {}, {}, nullptr);
  EXPECT_EQ(Text("select count(*) from r780_rows"), "2");
  // The table name becomes part of the script as an identifier and cannot be quoted like a value,
  // so a name holding more than an identifier must throw even when the script is only described.
  EXPECT_ANY_THROW(
      DoDevPathsSearchReport(q, *session, json, true, "rows; drop table client", true, "r780", false, {}, {}, nullptr));
}

}  // namespace
}  // namespace quenda::test
