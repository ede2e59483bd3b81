// Mobile sales devices: loading by identifier, the checks of a device and of its delete,
// saving, territory conditions, geo-fences and the route schedule.
#include <string>
#include <vector>

#include "core/db/query.h"
#include "masterdata/pockets/pocket.h"
#include "masterdata/tests/helpers_fixture.h"

namespace quenda::test {
namespace {

// Checks mobile sales devices against a database whose device, route and client tables are emptied
// before each test. SaveDevice stores a device that satisfies the checks, while Client and Plan
// write their rows directly with SQL, and Schedule turns the query result into short texts that
// can be compared as a list. Territory conditions are judged by running them in a select and
// looking at the ids found, not by comparing SQL text.
class PocketTest : public HelpersDbTest {
 protected:
  void SetUp() override {
    HelpersDbTest::SetUp();
    Exec("delete from tbl_pockets; delete from salesdelegate_visits; delete from tbl_delways; "
         "delete from tbl_delwaysdet; delete from client; delete from cust_group; delete from client_address");
  }
  // A complete sales device, saved.
  int SaveDevice(const std::string& identifier) {
    TBC_Pocket p(*session);
    p.Pocket_id = identifier;
    p.Pocket_name = "van " + identifier;
    // A normal sales device needs all of these. Leaving one out would make CheckData refuse the
    // save with one of the codes 1483 to 1487.
    p.Bill_type_id = p.Return_type_id = p.Voucher_id = p.Transfer_id = p.stor_id = 1;
    EXPECT_TRUE(p.Save(true, false, ""));
    return p.Id();
  }
  void Client(int id, const std::string& name, int group = 0) {
    Exec("insert into client (Client_ID, Client_Name, ID_GROUP, client_uuid) values (" + std::to_string(id) + ",'" +
         name + "'," + std::to_string(group) + ",uuid())");
  }
  // A route plan of the device for one client.
  void Plan(int dev, int client, const std::string& start, int mode, int count, const std::string& days) {
    // In these tests mode 0 repeats daily, mode 1 every count days from the start, and mode 2 on
    // the listed weekdays in a cycle of count weeks.
    Exec("insert into tbl_delways (dev_id, mdate, repeatationmode, repcount) values (" + std::to_string(dev) + ",'" +
         start + "'," + std::to_string(mode) + "," + std::to_string(count) + ")");
    // The detail finds its plan through the highest id, so it has to follow directly after the
    // insert of its own header.
    Exec("insert into tbl_delwaysdet (delways_id, delwaysdet_orgin, delwaysdet_orginid, repdayesids) values "
         "((select max(id) from tbl_delways),0," + std::to_string(client) + ",'" + days + "')");
  }
  // "date client" of every scheduled row between the dates.
  std::vector<std::string> Schedule(int dev, TDateTime from, TDateTime to) {
    TQuery q(&db());
    TDC_Pocket::GetDevSchedule(*session, q, dev, from, to, "");
    std::vector<std::string> rows;
    // Active is asked before Eof, so a query that was not opened gives an empty list, as may
    // happen when the dates are reversed.
    for (; q.Active() && !q.Eof(); q.Next())
      rows.push_back(q.FieldByName("schdate").AsString().substr(0, 10) + " " + q.FieldByName("Client_Name").AsString());
    return rows;
  }
};

TEST_F(PocketTest, LoadFindsTheIdentifierTrimmedInAnyLetterCase) {
  const int id = SaveDevice("ABC");
  TDC_Pocket p(*session);
  // Id 0 with a blank identifier names no device, and the blanks must not match anything.
  EXPECT_FALSE(p.Load(0, "  "));
  ASSERT_TRUE(p.Load(0, " abc "));
  EXPECT_EQ(p.Id(), id);
  EXPECT_EQ(p.Pocket_name, "van ABC");
  EXPECT_TRUE(p.Load(id, ""));
  EXPECT_FALSE(p.Load(id + 10, ""));
  // The last load failed, and the card still has to hold a uuid.
  EXPECT_FALSE(p.pocket_uuid.empty());
}

TEST_F(PocketTest, CheckDataRaisesItsCodesInOrder) {
  SaveDevice("TAKEN");
  TDC_Pocket p(*session);
  const auto code = [&] { return ErrCodeOf([&] { p.CheckData(); }); };
  // The first mend deliberately takes an identifier that is already stored. Its repetition, 1488,
  // is judged last and so shows up only when every required field is filled.
  const std::vector<std::pair<int, std::function<void()>>> steps = {
      {1481, [&] { p.Pocket_id = "TAKEN"; }}, {1482, [&] { p.Pocket_name = "van"; }},
      {1483, [&] { p.Bill_type_id = 1; }},   {1484, [&] { p.Return_type_id = 1; }},
      {1485, [&] { p.Voucher_id = 1; }},     {1486, [&] { p.Transfer_id = 1; }},
      {1487, [&] { p.stor_id = 1; }},        {1488, [&] { p.Pocket_id = "NEW"; }}};
  // The code is read before the mend, so each pair also proves that the previous mend was enough.
  for (const auto& [expected, mend] : steps) {
    EXPECT_EQ(code(), expected);
    mend();
  }
  EXPECT_TRUE(p.CheckData());

  TDC_Pocket order(*session);  // an order device needs only identifier, name and bill type
  order.Pocket_id = "ORD";
  order.Pocket_name = "orders";
  order.OrderDev = true;
  EXPECT_EQ(ErrCodeOf([&] { order.CheckData(); }), 1483);
  // The bill type alone completes the order device. Return type, voucher, transfer and store are
  // all still unset.
  order.Bill_type_id = 2;
  EXPECT_TRUE(order.CheckData());
  TDC_Pocket other(*session);  // another kind of device: no document types, but a store
  other.Pocket_id = "OTH";
  other.Pocket_name = "other";
  other.pocket_type = 1;
  // 1487 is the first code raised although no document type is set, so 1483 to 1486 do not apply
  // to this kind.
  EXPECT_EQ(ErrCodeOf([&] { other.CheckData(); }), 1487);
}

TEST_F(PocketTest, ADeviceWithVisitsOrRoutePlansIsNotDeleted) {
  const int id = SaveDevice("D1");
  TDC_Pocket p(*session);
  ASSERT_TRUE(p.Load(id, ""));
  Exec("insert into salesdelegate_visits (dev_id, cli_id) values (" + std::to_string(id) + ",1)");
  EXPECT_EQ(ErrCodeOf([&] { p.Delete(false, ""); }), 1489);
  // The visit is removed before the plan is added, so each refusal has only one possible cause.
  Exec("delete from salesdelegate_visits");
  Exec("insert into tbl_delways (dev_id) values (" + std::to_string(id) + ")");
  EXPECT_EQ(ErrCodeOf([&] { p.Delete(false, ""); }), 1490);
  // Neither refusal may have removed the device.
  EXPECT_EQ(Text("select count(*) from tbl_pockets"), "1");
  Exec("delete from tbl_delways");
  EXPECT_TRUE(p.Delete(false, ""));
  EXPECT_EQ(Text("select count(*) from tbl_pockets"), "0");
}

TEST_F(PocketTest, SaveWritesEveryFieldAndUpdatesInPlace) {
  TDC_Pocket p(*session);
  p.Pocket_id = "P1";
  p.Pocket_name = "van";
  p.Bill_type_id = p.Return_type_id = p.Voucher_id = p.Transfer_id = p.stor_id = 3;
  p.client_groups = "all";
  p.OrderDev = true;
  p.Setpolygons_lst(R"({"regions":[{"id":"r1","pnts":[{"lat":"1","lng":"2"}]}]})");
  ASSERT_TRUE(p.Save(true, false, ""));
  const int id = p.Id();
  p.Pocket_name = "truck";
  // The card keeps its id after the first save, so the second one updates that row and does not
  // run into its own identifier as a repetition.
  ASSERT_TRUE(p.Save(true, false, ""));
  EXPECT_EQ(p.Id(), id);
  TDC_Pocket back(*session);
  ASSERT_TRUE(back.Load(id, ""));
  EXPECT_EQ(back.Pocket_name, "truck");
  EXPECT_TRUE(back.OrderDev);
  // Not set anywhere above, so this shows that an untouched flag comes back as false next to one
  // that was stored as true.
  EXPECT_FALSE(back.Export_mat);
  EXPECT_EQ(back.client_groups, "all");
  ASSERT_EQ(back.Polygons.size(), 1u);
  EXPECT_EQ(back.Polygons[0].Name, "r1");
  EXPECT_EQ(back.pocket_uuid, p.pocket_uuid);
  // Save runs the checks itself. As an order device the second card is complete, which leaves the
  // taken identifier as its only fault.
  EXPECT_EQ(ErrCodeOf([&] {
              TDC_Pocket dup(*session);
              dup.Pocket_id = "P1";
              dup.Pocket_name = "again";
              dup.OrderDev = true;
              dup.Bill_type_id = 1;
              dup.Save(true, false, "");
            }),
            1488);
}

TEST_F(PocketTest, GeoFencesAreParsedAndAMalformedTextGivesNone) {
  TDC_Pocket p(*session);
  // Latitudes and longitudes go into two parallel lists of texts, so the same position in both
  // makes one point. A region without points still counts as a fence.
  p.Setpolygons_lst(R"({"regions":[{"id":"a","pnts":[{"lat":"1","lng":"2"},{"lat":"3","lng":"4"}]},)"
                    R"({"id":"b","pnts":[]}]})");
  ASSERT_EQ(p.Polygons.size(), 2u);
  EXPECT_EQ(p.Polygons[0].Lat_Arr, (StrArray{"1", "3"}));
  EXPECT_EQ(p.Polygons[0].Lng_Arr, (StrArray{"2", "4"}));
  // The two fences parsed before must disappear, so a bad text does not leave the old ones in
  // force.
  p.Setpolygons_lst("not json");
  EXPECT_TRUE(p.Polygons.empty());
  p.Clear();
  EXPECT_EQ(p.polygons_lst(), "");
}

TEST_F(PocketTest, TerritoryConditionsUseGroupsRegionsAndFences) {
  TDC_Pocket p(*session);
  p.client_groups = "all";
  SqlLines sql;
  // With "all" both ways of getting the condition stay empty, the returned text and the lines
  // added to the list.
  EXPECT_EQ(p.AddClientCondition(&sql), "");
  EXPECT_TRUE(sql.empty());

  // Group 5 lies below group 4, so a condition on 4 also has to reach client 2, who is in 5.
  Exec("insert into cust_group (ID, Group_Name, ID_PARENT) values (4,'north',0), (5,'north-east',4), (6,'south',0)");
  Client(1, "in fence");
  Client(2, "in group", 5);
  Client(3, "elsewhere", 6);
  // Only client 1 gets a position, and (5, 5) lies inside the square from 0 to 10 used as the
  // fence.
  Exec("update client set Client_Latitude='5', Client_Longitude='5' where Client_ID=1");
  p.client_groups = "4,x";  // only integers reach the statement
  p.Setpolygons_lst(
      R"({"regions":[{"id":"r","pnts":[{"lat":"0","lng":"0"},{"lat":"10","lng":"0"},{"lat":"10","lng":"10"},)"
      R"({"lat":"0","lng":"10"}]}]})");
  const std::string condition = p.AddClientCondition(nullptr);
  // Group and fence must both hold. Client 1 is in the fence but in no group, client 2 is in the
  // group but has no position, so nobody is left.
  EXPECT_EQ(Text("select group_concat(Client_ID order by Client_ID) from client where true " + condition), "");
  p.client_groups = "";
  EXPECT_EQ(Text("select group_concat(Client_ID order by Client_ID) from client where true " +
                 p.AddClientCondition(nullptr)),
            "1");
  p.client_groups = "4";
  p.Setpolygons_lst("");
  EXPECT_EQ(Text("select group_concat(Client_ID order by Client_ID) from client where true " +
                 p.AddClientCondition(nullptr)),
            "2");

  Exec("delete from material; delete from material_class_relations");
  Exec("insert into material (Material_id, Material_Class_ID, material_uuid) values (1,7,uuid()), (2,8,uuid()), "
       "(3,8,uuid())");
  Exec("insert into material_class_relations values (1,7,0), (2,8,0), (3,8,0)");
  p.Mat_groups = "7";
  p.mat_list = "3";
  // Unlike the group and the fence of clients, class and item list add up: item 1 comes in through
  // class 7 and item 3 through the list, while item 2 matches neither.
  EXPECT_EQ(Text("select group_concat(Material_id order by Material_id) from material where true " +
                 p.AddMatCondition(nullptr)),
            "1,3");
  p.mat_list = "";
  EXPECT_EQ(Text("select group_concat(Material_id) from material where true " + p.AddMatCondition(nullptr)), "1");
}

TEST_F(PocketTest, RoutePlansScheduleClientsByTheirRepetitionAcrossYearEnds) {
  const int dev = SaveDevice("D1");
  Client(1, "every other day");
  Client(2, "weekly");
  Client(3, "daily");
  Plan(dev, 1, "2024-01-01", 1, 2, "1");
  // Counting from January 1 in steps of 2 gives the 1st and the 3rd, so the 2nd stays free.
  EXPECT_EQ(Schedule(dev, TDateTime::FromDate(2024, 1, 1), TDateTime::FromDate(2024, 1, 3)),
            (std::vector<std::string>{"2024-01-01 every other day", "2024-01-03 every other day"}));
  Exec("delete from tbl_delways; delete from tbl_delwaysdet");
  // Mondays (2) of even weeks and Tuesdays (3 + 7) of odd ones; 2024-01-01 is a Monday.
  Plan(dev, 2, "2024-01-01", 2, 2, "2,10");
  // The week of January 1 counts as week 0. Monday the 1st and Monday the 15th fall in even weeks
  // and Tuesday the 9th in the odd one, while Monday the 8th and Tuesday the 16th must be missing.
  EXPECT_EQ(Schedule(dev, TDateTime::FromDate(2024, 1, 1), TDateTime::FromDate(2024, 1, 16)),
            (std::vector<std::string>{"2024-01-01 weekly", "2024-01-09 weekly", "2024-01-15 weekly"}));
  Exec("delete from tbl_delways; delete from tbl_delwaysdet");
  // Two days after December 30 is January 1, so December 31 has no visit. A cycle that started
  // again with the year could not be relied on to hit that date.
  Plan(dev, 1, "2024-12-30", 1, 2, "1");  // the cycle goes on past the year end
  Plan(dev, 3, "2024-12-30", 0, 0, "");
  // The second device visits the same client daily, which must not show in the schedule of the
  // first.
  Plan(SaveDevice("D2"), 3, "2024-12-30", 0, 0, "");
  EXPECT_EQ(Schedule(dev, TDateTime::FromDate(2024, 12, 31), TDateTime::FromDate(2025, 1, 1)),
            (std::vector<std::string>{"2024-12-31 daily", "2025-01-01 every other day", "2025-01-01 daily"}));
  // Device 0 stands for all devices. On December 31 only the daily plans apply, one for each of
  // the two devices.
  EXPECT_EQ(Schedule(0, TDateTime::FromDate(2024, 12, 31), TDateTime::FromDate(2024, 12, 31)).size(), 2u);
  // Dates in reverse order give no rows and no error.
  EXPECT_TRUE(Schedule(dev, TDateTime::FromDate(2025, 1, 2), TDateTime::FromDate(2025, 1, 1)).empty());

  TQuery script(&db());
  // With a table name the query is not run but left in the object as a script. Running that script
  // fills the named table with the same three rows as the direct query above.
  TDC_Pocket::GetDevSchedule(*session, script, dev, TDateTime::FromDate(2024, 12, 31), TDateTime::FromDate(2025, 1, 1),
                             "PathClient_TEMP");
  db().execute_script(script.SQL().Text());
  EXPECT_EQ(Text("select count(*) from PathClient_TEMP"), "3");
  // The table name becomes part of the script text, so a name that carries further SQL is refused
  // with an exception.
  EXPECT_ANY_THROW(TDC_Pocket::GetDevSchedule(*session, script, dev, TDateTime::FromDate(2025, 1, 1),
                                              TDateTime::FromDate(2025, 1, 1), "x; drop table client"));
}

}  // namespace
}  // namespace quenda::test
