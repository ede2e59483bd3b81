/*
 * Runs the company upgrade steps 813 to 905 on scratch databases and checks the tables, data and
 * errors that result. Most tests build just the tables one step needs through a small helper,
 * which seeds and inspects over a raw connection and runs the steps over another. A group of tests
 * shares one database on which the range has run twice, which shows that a finished upgrade can be
 * repeated. Tests that need a company name, progress callbacks or a session set these up
 * themselves and do not use the helper's plain step call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <utility>

#include "common/sql_text.h"
#include "core/lang/shipped_terms.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "session/base/tests/session_fixture.h"

namespace quenda::test {
namespace {

// Built on the first call and kept until the program ends, so the loops below can refer to its
// steps.
const company_steps::Steps& Range813() {
  static const company_steps::Steps steps = company_steps::Steps813To905();
  return steps;
}

// A scratch database of hand-made tables in the shape the steps expect, with the steps run on
// our own connection.
class Db813 {
 public:
  // Without a schema the database starts empty; with one it starts from that base schema. The name
  // has to be ready first, since both connections are opened with it.
  explicit Db813(const std::string& tag, std::string_view schema = {})
      : name_(schema.empty() ? ScratchDatabase(tag) : BaseDatabase(schema, tag)), sql_(name_), conn_(ConnectTo(name_)) {}
  // A database that is there already.
  struct Existing {
    // A type of its own, because a bare string given to the other constructor is taken as a tag
    // for a new database and not as the name of an existing one.
    std::string name;
  };
  // The connections read name_ and not db.name, whose text has already been moved away.
  explicit Db813(Existing db) : name_(std::move(db.name)), sql_(name_), conn_(ConnectTo(name_)) {}
  void Exec(const std::string& statements) { sql_.Exec(statements); }
  std::string Scalar(const std::string& query) { return sql_.Scalar(query); }
  // Joins the first field of each row with commas, so a whole column can be compared with one
  // string. NULL is written as the word NULL, and an empty last value shows as a comma at the end.
  // The query has to give the order.
  std::string Column(const std::string& query) {
    std::string out;
    for (const Row& row : sql_.Query(query)) out += (out.empty() ? "" : ",") + row.at(0).value_or("NULL");
    return out;
  }
  // Does not look at refused statements and lets an error through to the test, for cases where the
  // step is expected to raise.
  void Step(int id) { RunStep(Range813(), id, *conn_); }
  // Runs the step and fails the test when the server refused any of its statements.
  void CleanStep(int id) {
    // The recorder has to be attached before the step, as it is asked for the refused statements
    // afterwards.
    ServerErrors errors(*conn_);
    Step(id);
    // GoogleTest evaluates the streamed message only when the check fails, so front is not called
    // on an empty list.
    EXPECT_TRUE(errors.List().empty()) << "step " << id << ": " << errors.List().front();
  }
  // False covers a missing column and a missing table alike.
  bool HasColumn(const std::string& table, const std::string& column) {
    return Scalar("select count(*) from information_schema.columns where table_schema=database() and table_name='" +
                  table + "' and column_name='" + column + "'") == "1";
  }
  Tconnection& Connection() { return *conn_; }
  const std::string& Name() const { return name_; }

 private:
  // The order of these members matters: they are initialised from top to bottom, and both
  // connections need the name.
  std::string name_;
  RawSql sql_;
  std::unique_ptr<Tconnection> conn_;
};

TEST(CompanySteps813To905, RegistryHoldsEveryIdInOrderWithItsRow) {
  const auto& steps = Range813();
  // From 813 to 905 there are 93 ids, and the loop ties each position to its id, so there can be
  // no gap. It stops the test on a wrong size because fixed positions are read below.
  ASSERT_EQ(steps.size(), 93u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].Id, 813 + static_cast<int>(i));
    EXPECT_STREQ(steps[i].AuthorTag, company_steps::kAuthor);
    EXPECT_NE(steps[i].routine, nullptr);
  }
  EXPECT_STREQ(steps.front().Description, "Adding Multi Payments to PayBond");
  // Without gaps a step sits at its id minus 813, so 845 is at position 32.
  EXPECT_STREQ(steps[845 - 813].Description, "Change Innodb Table to myisam");
  EXPECT_STREQ(steps.back().Date, "2021-01-19");
}

// The whole range on a company upgraded up to it: every statement is accepted, and a second run
// finds everything done and is accepted too.
class WholeRange : public ::testing::Test {
 protected:
  // Runs once for the whole group, so the tests share one database and see each other's changes.
  // The second pass goes over steps whose tables and columns are already there, and CleanStep
  // fails on any statement the server refuses then.
  static void SetUpTestSuite() {
    db_ = new Db813(Db813::Existing{DatabaseBeforeStep(813, "range813")});
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& step : Range813()) db_->CleanStep(step.Id);
  }
  static void TearDownTestSuite() { delete db_; }
  // Static, because GoogleTest makes a new fixture object for each test while the database has to
  // outlive them.
  static Db813* db_;
};
Db813* WholeRange::db_ = nullptr;

TEST_F(WholeRange, CreatedTablesAreInnoDBWithoutANarrowCharset) {
  // The list holds 19 names, which is the count expected below; a name added here has to raise
  // that number too.
  const std::string created =
      "'industry_order','industry_order_details','temp_a_options','replication_servers','pos_bill','pos_bill_detail',"
      "'pos_bill_references','inventroysub','inventroysub_det','pos_bill_paymentsdet','cc_sons','pos_add_tb',"
      "'pos_bill_delivery','material_class_relations','pos_bill_addmmdetails','supervisor_dels','driver_target',"
      "'driver_target_detail','custom_forms'";
  // This count comes first because the next query finds nothing wrong with a table that does not
  // exist.
  EXPECT_EQ(db_->Scalar("select count(*) from information_schema.tables where table_schema=database() and "
                        "table_name in (" + created + ")"),
            "19");
  // Asks for the names of the tables that break the rule, so a failure says which ones they are
  // and an empty text is success.
  EXPECT_EQ(db_->Column("select table_name from information_schema.tables where table_schema=database() and "
                        "table_name in (" + created + ") and (engine<>'InnoDB' or table_collation like 'latin1%')"),
            "");
}

TEST_F(WholeRange, TablesHaveTheirKeysAndLateColumns) {
  const auto columns = [](const std::string& table) {
    return db_->Column("select column_name from information_schema.columns where table_schema=database() and "
                       "table_name='" + table + "' order by ordinal_position");
  };
  // Searching for a run of names also checks that these columns stand next to each other in this
  // order, while the rest of the table may change.
  EXPECT_NE(columns("replication_servers").find("repserv_dbname,repserv_port,repserv_uuid"), std::string::npos);
  EXPECT_EQ(columns("material_class_relations"), "material_id,class_id,class_index");
  EXPECT_NE(columns("industry_order").find("io_Client_ID,io_Orgin,io_OrginId,io_tid,io_status"), std::string::npos);
  // The statistics view has one row per index column, so distinct is needed to list an index over
  // several columns once.
  EXPECT_EQ(db_->Column("select distinct index_name from information_schema.statistics where table_schema=database() "
                        "and table_name='pos_bill' order by index_name"),
            "PRIMARY,UK_bill_brid,UK_bill_tid,UK_PosBill_Bill_Type_ID,UK_PosBill_Cur_Id,UK_PosBill_Movement_Date");
  EXPECT_EQ(db_->Scalar("select column_comment from information_schema.columns where table_schema=database() and "
                        "table_name='pos_bill_delivery' and column_name='Bdel_stat'"),
            "0 is equested , 1 on the way ,2 delivered ");
  // Counting only the first column of an index makes an index over several columns count once. The
  // result 1 also means that just one table has an index of that name.
  for (const char* index : {"UK_Bill_id", "UK_bdel_Billid", "UK_pc_raccid", "UK_cps_matid", "UK_activety_Tran_uuid"})
    EXPECT_EQ(db_->Scalar(std::string("select count(*) from information_schema.statistics where table_schema=database() "
                                      "and index_name='") + index + "' and seq_in_index=1"),
              "1")
        << index;
}

// Checked after both passes, so the second pass must not have brought back a table or column that
// the first one removed.
TEST_F(WholeRange, OldTablesAndColumnsAreGone) {
  EXPECT_FALSE(db_->HasColumn("custom_fields", "CustomFields_DisplayLineNo"));
  EXPECT_TRUE(db_->HasColumn("mat_reprice_det", "mat_oldsellprice"));
  EXPECT_TRUE(db_->HasColumn("mat_reprice_det", "mat_sellprice"));
  EXPECT_FALSE(db_->HasColumn("mat_reprice_det", "mat_final"));
  EXPECT_EQ(db_->Scalar("select count(*) from information_schema.tables where table_schema=database() and "
                        "table_name in ('pos_users','tbl_app_commands')"),
            "0");
}

TEST_F(WholeRange, BuiltInFormsKeepTheirIdsAndTheServerNumbersFrom200) {
  // Each entry shows id, table, the two flags and the caption term, in display order, which
  // differs from id order. The first form has id 0, which needs care in an auto-increment column,
  // because MySQL normally replaces a 0 there with the next free number.
  EXPECT_EQ(db_->Column("select concat(fm_id,':',fm_tbname,':',fm_iscard,fm_canshow,':',fm_langid) from custom_forms "
                        "order by fm_orderid"),
            "0:material:YY:55,8:material_class:YY:56,1:client:YY:10,2:bill:NY:41,7:bill_detail:NY:449,"
            "9:industry_details:NN:449,10:industry_details_making:NN:449,11:pos_bill:NN:41,"
            "12:pos_bill_detail:NN:449,3:acc_bonds:NY:142,6:acc_moneymoves:NY:4910,13:acc_collation_det:NN:4910,"
            "14:paper_note:NY:377");
  // The uuid is a fixed value and is not made during the upgrade, so this form has the same one in
  // each upgraded database.
  EXPECT_EQ(db_->Scalar("select fm_uuid from custom_forms where fm_id=13"), "03a07230-4f74-11eb-a972-0a002700000b");
  // The new row stays in the shared database, so it has to come after the listing of the built-in
  // forms. It gets 201, far from the built-in ids, which end at 14.
  db_->Exec("insert into custom_forms (fm_tbname) values ('mine')");
  EXPECT_EQ(db_->Scalar("select fm_id from custom_forms where fm_tbname='mine'"), "201");
}


// Step 814 fills the new column from WorkAsbillpayment in the run that adds it, so a user's later
// settings are not overwritten by a repeated upgrade.
TEST(CompanySteps813To905, WhenAddedWorkRunsOnlyInTheRunThatAddsTheColumn) {
  Db813 db("whenadded");
  db.Exec("create table bond_type (id int primary key, WorkAsbillpayment set('Y','N') NOT NULL default 'N');"
          "insert into bond_type values (1,'Y'),(2,'N');");
  db.Step(814);
  EXPECT_EQ(db.Column("select WorkAsclientpayment from bond_type order by id"), "Y,N");
  // Changes the source before the second run. If the step copied again, the result would be N,N
  // and not Y,N.
  db.Exec("update bond_type set WorkAsbillpayment='N'");
  db.Step(814);
  EXPECT_EQ(db.Column("select WorkAsclientpayment from bond_type order by id"), "Y,N");
}

// The price table lacks columns that step 815 wants to change or drop. These parts are passed over
// without a server error, and mat_sellprice does not appear out of nothing, while the plain
// additions mat_expprice and Create_Date are still made.
TEST(CompanySteps813To905, ChangesAndDropsOfMissingColumnsDoNothing) {
  Db813 db("missingcols");
  db.Exec("create table mat_reprice_det (id int primary key, reprice_id int, mat_oldsellprice double);"
          "create table mat_reprice (id int primary key);");
  db.CleanStep(815);
  EXPECT_TRUE(db.HasColumn("mat_reprice_det", "mat_oldsellprice"));
  EXPECT_FALSE(db.HasColumn("mat_reprice_det", "mat_sellprice"));
  EXPECT_TRUE(db.HasColumn("mat_reprice_det", "mat_expprice"));
  EXPECT_TRUE(db.HasColumn("mat_reprice", "Create_Date"));
}

TEST(CompanySteps813To905, PriceChangeLinesTakeTheUserAndDateOfTheirChange) {
  Db813 db("reprice");
  db.Exec("create table mat_reprice (id int primary key, User_ID int, Create_Date datetime);"
          "create table mat_reprice_det (id int primary key, reprice_id int, User_ID int);"
          "insert into mat_reprice values (1,7,'2018-02-01 10:00:00');"
          "insert into mat_reprice_det values (1,1,NULL),(2,1,9),(3,5,NULL);");
  db.CleanStep(816);
  EXPECT_EQ(db.Column("select concat_ws('/',ifnull(User_ID,'-'),ifnull(Create_Date,'-')) from mat_reprice_det "
                      "order by id"),
            "7/2018-02-01 10:00:00,9/2018-02-01 10:00:00,-/-");
}

// The steps whose first read raises leave at once when its table is missing.
TEST(CompanySteps813To905, AMissingTableMakesARaisingReadLeaveTheStep) {
  Db813 db("missingtable");
  // The database is still empty here, so the first table each of these steps reads is missing and
  // the error has to reach the caller.
  for (int id : {823, 844, 846, 874, 895}) EXPECT_ANY_THROW(db.Step(id)) << id;
  db.Exec("create table industry_order (io_id int primary key);");
  EXPECT_NO_THROW(db.Step(829));  // without pos_users there is nothing to move
  // Step 869 also ends without raising, although this database has no material table to read from.
  EXPECT_NO_THROW(db.Step(869));
}

// Each step runs twice under CleanStep, so the second run must find the index or the report and
// must not try to create it again.
TEST(CompanySteps813To905, Step819And823DoNothingWhenTheirIndexOrReportExists) {
  Db813 db("existing");
  db.Exec("create table client_points (cp_id int primary key, Client_Id int);"
          "create table tbl_reports (rep_id int auto_increment primary key, rep_caption int, rep_ref_id int, "
          "rep_cat_id int, rep_result_type int);");
  db.CleanStep(819);
  db.CleanStep(819);
  db.CleanStep(823);
  db.CleanStep(823);
  EXPECT_EQ(db.Scalar("select count(*) from information_schema.statistics where table_schema=database() and "
                      "index_name='UK_client_points_Client_Id'"),
            "1");
  // Without ifnull the NULL in rep_cat_id would be skipped and the row would read as three values.
  // One row in the result shows that the second run added no copy.
  EXPECT_EQ(db.Column("select concat_ws(',',rep_caption,rep_ref_id,ifnull(rep_cat_id,'-'),rep_result_type) "
                      "from tbl_reports"),
            "1908,534,-,1");
}

// Prepares the two tables that keep privileges as text. The character at position n is privilege
// n, with 1 for granted, and parts for other applications follow after commas in the form of
// number, colon and flags.
class Privileges : public ::testing::Test {
 protected:
  Privileges() : db_("privileges") {
    db_.Exec("create table user_permissions (User_Permissions_ID int primary key, Permision text, Password "
             "varchar(100));"
             "create table user_pertemplate (template_ID int primary key, pos_permissions varchar(100), Permision "
             "text);");
  }
  // SQL substring counts from 1, so the start is the privilege number itself: from 807 with a
  // count of 5 reads privileges 807 to 811.
  std::string UserBits(int user, int from, int count) {
    return db_.Scalar("select substring(Permision," + std::to_string(from) + "," + std::to_string(count) +
                      ") from user_permissions where User_Permissions_ID=" + std::to_string(user));
  }
  Db813 db_;
};

// Pos permission 1 becomes privilege 808, 2 becomes 809 and 4 becomes 811, but 3 goes to 841. User
// 2 with 0101 shows this: 808 to 811 read 0101 and 841 is 0. Users 1 and 3 and the template cover
// texts that are too short or empty.
TEST_F(Privileges, PosPermissionsMoveIntoTheTextsAndTheirTableGoes) {
  db_.Exec("create table pos_users (USER_ID int, pu_permissions varchar(100));"
           "create table pos_activitylog (pal_id int primary key, pml_recordtype int, pml_matid int);"
           "insert into pos_users values (1,'10'),(2,'0101'),(3,'1');"
           "insert into user_permissions values (1,'1',''),(2,'11,3:1',''),(3,'','');"
           "insert into user_pertemplate values (5,'00','');"
           "insert into pos_activitylog values (1,6,1),(2,6,3),(3,6,4),(4,5,2);");
  db_.CleanStep(829);
  // "10": 808 granted, 809 refused, the rest of the 31 granted because the text is shorter.
  EXPECT_EQ(UserBits(1, 807, 5), "01001");
  // Privilege 838 is the last of the row and granted, 839 and 840 are filler, and 841 holds the
  // third pos permission, which counts as granted because the text 10 ends before it. Position 810
  // is not used, so it is 0 in the check above.
  EXPECT_EQ(UserBits(1, 838, 4), "1001");
  EXPECT_EQ(db_.Scalar("select length(Permision) from user_permissions where User_Permissions_ID=1"), "841");
  EXPECT_EQ(UserBits(2, 808, 4), "0101");
  EXPECT_EQ(UserBits(2, 841, 1), "0");
  // Only the first part of the text is rewritten; the part for application 3 after the comma has
  // to come through unchanged.
  EXPECT_EQ(db_.Scalar("select substring_index(Permision,',',-1) from user_permissions where User_Permissions_ID=2"),
            "3:1");
  // An empty privilege text stays empty even though this user has a row in pos_users. The same
  // holds for the template below.
  EXPECT_EQ(db_.Scalar("select Permision from user_permissions where User_Permissions_ID=3"), "");
  EXPECT_EQ(db_.Scalar("select Permision from user_pertemplate"), "");
  // Log rows of record type 6 name a pos permission, so they follow the same numbering: 1, 3 and 4
  // become 808, 841 and 811. The row of type 5 uses the field for something else and keeps its 2.
  EXPECT_EQ(db_.Column("select pml_matid from pos_activitylog order by pal_id"), "808,841,811,2");
  EXPECT_EQ(db_.Scalar("select count(*) from information_schema.tables where table_schema=database() and "
                       "table_name='pos_users'"),
            "0");
}

TEST_F(Privileges, ShortTextsAreWidenedTo841) {
  db_.Exec("insert into user_permissions values (1,repeat('0',100),''),(2,repeat('1',900),'');");
  db_.CleanStep(830);
  EXPECT_EQ(db_.Scalar("select length(Permision) from user_permissions where User_Permissions_ID=1"), "841");
  // Positions 100 to 841 are 742 characters: the last old 0 and the 740 added ones give 741 zeros,
  // and then privilege 841 is granted. User 2 is longer than that already and must not be cut or
  // changed.
  EXPECT_EQ(UserBits(1, 100, 742), std::string(741, '0') + "1");
  EXPECT_EQ(db_.Scalar("select Permision=repeat('1',900) from user_permissions where User_Permissions_ID=2"), "1");
}

// User 4 has 22 characters with privileges 2, 3, 5, 21 and 22 granted. The template has a second
// part for application 2, which both steps have to leave alone.
TEST_F(Privileges, GrantingAndCopyingRewriteApplicationZeroOnly) {
  db_.Exec("insert into user_permissions values (2,repeat('1',900),''),(3,'',''),"
           "(4,concat('01101',repeat('0',15),'11'),'');"
           "insert into user_pertemplate values (1,'',concat('0',repeat('1',200),',2:0'));");
  db_.CleanStep(846);
  EXPECT_EQ(UserBits(2, 848, 4), "1111");
  // The old text ends at 22, so it has to be filled up first for the new privileges to land at 849
  // to 851.
  EXPECT_EQ(UserBits(4, 849, 3), "111");
  EXPECT_EQ(db_.Scalar("select Permision from user_permissions where User_Permissions_ID=3"), "");
  EXPECT_EQ(db_.Scalar("select substring_index(Permision,',',-1) from user_pertemplate"), "2:0");
  db_.CleanStep(897);
  // 884..890 copy privileges 2, 3, 4, 21, 22, 62 and 174.
  EXPECT_EQ(UserBits(4, 884, 7), "1101100");
  EXPECT_EQ(db_.Scalar("select substring(Permision,884,7) from user_pertemplate"), "1111111");
}

// A value counts as a digest when it is 32 hex digits in upper or lower case. The third one is and
// stays exactly as it is; the fourth has the right length but ends in g, so it is digested like an
// ordinary text. This also lets the step run again without digesting its own results.
TEST_F(Privileges, PasswordsBecomeUpperCaseDigestsUnlessAlreadyDigests) {
  db_.Exec("insert into user_permissions values (1,'','secret'),(2,'',''),(3,'','0123456789abcdef0123456789ABCDEF'),"
           "(4,'','0123456789abcdef0123456789abcdeg');");
  db_.CleanStep(858);
  EXPECT_EQ(db_.Column("select Password from user_permissions order by User_Permissions_ID"),
            "5EBE2294ECD0E0F08EAB7690D2A6EE69,D41D8CD98F00B204E9800998ECF8427E,0123456789abcdef0123456789ABCDEF," +
                db_.Scalar("select upper(md5('0123456789abcdef0123456789abcdeg'))"));
}

// The bill and the note both have id 10, so only cp_origin tells them apart: 0 leads to the bill
// and 1 to the note. Origin 2 leads to neither, and that row ends with branch 0 and no date.
TEST(CompanySteps813To905, ClientPointsTakeBranchAndDateFromTheirOrigin) {
  Db813 db("points");
  db.Exec("create table client_points (cp_id int primary key, cp_origin int, cp_origin_id int);"
          "create table bill (bill_id int primary key, bill_brid int, Movement_Date date);"
          "create table paper_note (pn_id int primary key, pn_brid int, pn_releasedate date);"
          "insert into bill values (10,3,'2018-01-05');insert into paper_note values (10,4,'2018-02-06');"
          "insert into client_points values (1,0,10),(2,1,10),(3,2,10);");
  db.CleanStep(834);
  EXPECT_EQ(db.Column("select concat(cp_brid,'/',ifnull(cp_date,'-')) from client_points order by cp_id"),
            "3/2018-01-05,4/2018-02-06,0/-");
}

// The way goes from the account 100 of the relation to the client that owns it, and from there to
// 555 in client_accs. Account 200 belongs to no client, so that relation keeps 0.
TEST(CompanySteps813To905, VoucherRelationsTakeTheAccountOfTheirClient) {
  Db813 db("relations");
  db.Exec("create table bond_relations (br_id int primary key, br_accid int);"
          "create table client (client_id int primary key, Client_Acc_ID int);"
          "create table client_accs (id int primary key, client_id int, Client_accId int, Client_Id2 int);"
          "insert into client values (1,100);insert into client_accs values (1,1,555,0);"
          "insert into bond_relations values (1,100),(2,200);");
  db.CleanStep(838);
  EXPECT_EQ(db.Column("select br_Client_accid from bond_relations order by br_id"), "555,0");
  EXPECT_EQ(db.Scalar("select count(*) from information_schema.statistics where table_schema=database() and "
                      "index_name='UK_br_Client_accid'"),
            "1");
}

// Client and group both have id 1, so IS_client alone decides whose name follows the prefix.
TEST(CompanySteps813To905, ClientTargetsAreNamedAfterTheirClientOrGroup) {
  Db813 db("targets");
  db.Exec("create table client_target (ID int primary key, client_ID int, IS_client set('Y','N'));"
          "create table client (client_ID int primary key, client_Name varchar(50));"
          "create table cust_group (ID int primary key, Group_Name varchar(50));"
          "insert into client values (1,'Salem');insert into cust_group values (1,'Retail');"
          "insert into client_target values (1,1,'Y'),(2,1,'N');");
  db.CleanStep(839);
  // No languages here: the shipped text, never a placeholder.
  const std::string prefix = ShippedTermTexts().Text(8359, true);
  EXPECT_EQ(db.Column("select client_target_name from client_target order by ID"),
            prefix + "Salem," + prefix + "Retail");
  EXPECT_TRUE(db.HasColumn("client_target", "client_target_edate"));
}

// Prepares three stored reports for the dashboard sections to refer to: 5 has two account
// controls, 41 and then 42, whose names differ only in case, 6 has none, and 7 has the account 77.
class Dashboard : public ::testing::Test {
 protected:
  Dashboard() : db_("dashboard") {
    db_.Exec("create table user_dashboard (user_snap_id int auto_increment primary key, user_id int, "
             "user_snap_funcid int, user_snap_Order int, user_snap_isvisible set('Y','N'), user_func_params text, "
             "user_snap_caption varchar(255), user_snap_group varchar(255));"
             "create table tbl_rtd (rtd_id int primary key, rtd_params text);"
             "insert into tbl_rtd values (5,'{\"cat\":[{\"controls\":[{\"controlname\":\"edit1\",\"IntVal\":1},"
             "{\"controlname\":\"frame_acc1\",\"IntVal\":41},{\"controlname\":\"Frame_Acc1\",\"IntVal\":42}]}]}'),"
             "(6,'{\"cat\":[{\"controls\":[{\"controlname\":\"edit1\",\"IntVal\":1}]}]}'),"
             "(7,'{\"cat\":[{\"controls\":[{\"controlname\":\"Frame_Acc1\",\"IntVal\":77}]}]}');");
  }
  Db813 db_;
};

// Section 1 gives its type as text and section 2 as a number, and both count as type 25. Section 3
// has another type and section 4 cannot be parsed, so these two stay visible and unchanged.
TEST_F(Dashboard, RealTimeSectionsOfType25BecomeAccountSections) {
  db_.Exec("insert into user_dashboard values "
           "(1,3,30,4,'Y','{\"rtdtypeid\":\"25\",\"ids\":[5,\"9\",7]}','Cash','g1'),"
           "(2,3,30,5,'Y','{\"rtdtypeid\":25,\"ids\":[6,99]}','None','g1'),"
           "(3,3,30,6,'Y','{\"rtdtypeid\":\"24\",\"ids\":[5]}','Other','g1'),"
           "(4,3,30,7,'Y','not json','Broken','g1'),"
           "(5,3,30,8,'Y','{\"rtdtypeid\":\"25\",\"ids\":[\"5 or 1=1\",7]}','Odd','g2');");
  db_.CleanStep(844);
  // The old sections are hidden and not deleted. Section 2 is hidden too, although its reports 6
  // and 99 yield no account and no new section is made for it.
  EXPECT_EQ(db_.Column("select concat(user_snap_id,user_snap_isvisible) from user_dashboard where user_snap_id<=5 "
                       "order by user_snap_id"),
            "1N,2N,3Y,4Y,5N");
  const auto added = db_.Column("select concat_ws('|',user_id,user_snap_funcid,user_snap_Order,user_snap_isvisible,"
                                "user_snap_caption,user_snap_group) from user_dashboard where user_snap_id>5 order by "
                                "user_snap_id");
  // The new section takes user, order, caption and group from the one it replaces, so it appears
  // in the same place. In section 5 the first id is not a plain number and is passed over, which
  // leaves 77.
  EXPECT_EQ(added, "3|11|4|Y|Cash|g1,3|11|8|Y|Odd|g2");
  const std::string params = db_.Scalar("select user_func_params from user_dashboard where user_snap_id=6");
  // Report 5 gives only its first account control, 41, report 9 does not exist and report 7 gives
  // 77. The text up to the first colour is 26 characters long.
  ASSERT_EQ(params.substr(0, 26), "{\"ids\":[41,77],\"colors\":[\"");
  static const std::set<std::string> kColours = {"5e4242", "b43131", "3158b4", "3fb431",
                                                 "a7b431", "b48231", "31a3b4", "ac31b4"};
  // The colours are checked against a set because the choice among them is not fixed. The first
  // takes positions 26 to 31, three characters of punctuation follow, the second starts at 35 and
  // ends at 40, and three closing characters make 44.
  EXPECT_TRUE(kColours.count(params.substr(26, 6))) << params;
  EXPECT_TRUE(kColours.count(params.substr(35, 6))) << params;
  EXPECT_EQ(params.size(), 44u) << params;
  EXPECT_EQ(db_.Scalar("select user_func_params like '{\"ids\":[77],%' from user_dashboard where user_snap_id=7"), "1");
}

TEST(CompanySteps813To905, ExistingPosBillTablesMoveToInnoDBAndGainTheReference) {
  Db813 db("posbill");
  db.Exec("create table pos_bill (Bill_ID int primary key) engine=MyISAM;"
          "create table pos_bill_detail (Bill_Detail_ID int primary key, Bill_ID int) engine=MyISAM;"
          "create table pos_bill_references (billref_id int primary key) engine=MyISAM;"
          "create table pos_bill_paymentsdet (bp_id int primary key) engine=MyISAM;"
          "insert into pos_bill_detail values (1,1);");
  db.CleanStep(845);
  // Four entries for the four tables made above, so the step changed their engine and added no
  // table of its own.
  EXPECT_EQ(db.Column("select engine from information_schema.tables where table_schema=database() order by 1"),
            "InnoDB,InnoDB,InnoDB,InnoDB");
  EXPECT_FALSE(db.HasColumn("pos_bill", "Total"));  // not created again
  // The new reference is an empty text in the old row. With NULL in it, concat would give NULL for
  // the whole expression.
  EXPECT_EQ(db.Scalar("select concat(Bill_ID,'[',bd_Ref_uuid,']') from pos_bill_detail"), "1[]");
}

// Runs on a company upgraded up to 813, because these steps compute their values from rows in
// several linked tables.
TEST(CompanySteps813To905, TableWorkOnExistingDataGivesThePartsResults) {
  Db813 db(Db813::Existing{DatabaseBeforeStep(813, "data")});
  db.Exec("insert into assets_class (AC_Id,AC_Name,Father_id) values (1,'a',0),(2,'b',1),(3,'c',1),(4,'d',2);"
          "insert into bill (Bill_ID,Bill_Bonds_ID,bill_uuid) values (1,5,uuid()),(2,0,uuid()),(3,7,uuid());"
          "insert into add_tb (bill_id,bill_tax,tb_Closedt) values (1,2,NULL),(2,0,NULL),(3,0,'2019-01-01 00:00:00');"
          "insert into material (material_id,Material_Class_ID) values (1,4),(2,6);"
          "create table material_class_relations (material_id int, class_id int, class_index int);");
  for (int id : {862, 865, 866}) db.CleanStep(id);
  // Only direct children count: class 1 is the father of 2 and 3, class 2 of 4, so class 1 gets 2
  // and not 3.
  EXPECT_EQ(db.Column("select ac_Sons from assets_class order by AC_Id"), "2,1,0,0");
  // Bill 1 has tax and a voucher, so it becomes Y and gets a closing time. Bill 2 has neither, so
  // it stays N and open. Bill 3 has no tax and had its closing time already.
  EXPECT_EQ(db.Column("select concat(havetax,isnull(tb_Closedt)) from add_tb order by bill_id"), "Y0,N1,N0");
  db.CleanStep(869);
  // The relations table is there but empty, and the step takes its existence as a sign that the
  // work is done, so it stays empty.
  EXPECT_EQ(db.Scalar("select count(*) from material_class_relations"), "0");
  // With the table gone, the step creates it and gives each item its own class at index 0.
  db.Exec("drop table material_class_relations");
  db.CleanStep(869);
  EXPECT_EQ(db.Column("select concat(material_id,':',class_id,':',class_index) from material_class_relations order "
                      "by material_id"),
            "1:4:0,2:6:0");
}

TEST(CompanySteps813To905, ProductionOrdersAreNumberedInIdOrderOnce) {
  Db813 db("orders");
  db.Exec("create table industry_order (io_id int primary key);insert into industry_order values (12),(5),(9);");
  db.CleanStep(874);
  // The orders were inserted as 12, 5 and 9, so the numbers show that the step goes by id and not
  // by the order of insertion.
  EXPECT_EQ(db.Column("select concat(io_id,'=',io_tid) from industry_order order by io_id"), "5=1,9=2,12=3");
  // The column exists by the second run, so the step must leave this late order without a number
  // and must not renumber the others.
  db.Exec("insert into industry_order (io_id) values (1)");
  db.CleanStep(874);
  EXPECT_EQ(db.Scalar("select ifnull(io_tid,'-') from industry_order where io_id=1"), "-");
}

TEST(CompanySteps813To905, LaterOrdersWithoutDeliveryGetOneRequestedAtTheirFirstLine) {
  Db813 db("later");
  // The step works on two sets of tables that have the same shape and differ in the prefix of
  // their names, so both are built by one loop.
  for (const std::string prefix : {"", "pos_"})
    db.Exec("create table " + prefix + "bill (bill_id int primary key, Operation_Kind int, Bill_CheckTime datetime);"
            "create table " + prefix + "bill_detail (id int primary key, bill_id int, Bill_CreateTime datetime);"
            "create table " + prefix + "bill_Delivery (bdel_id INT(11) NOT NULL AUTO_INCREMENT primary key, "
            "bdel_Billid INT(11) NOT NULL DEFAULT 0, Bdel_DriverId INT(11) NOT NULL DEFAULT 0, "
            "Bdel_value Double NOT NULL DEFAULT 0, Bdel_requestdatetime DATETIME, Bdel_Deliverdatetime DATETIME, "
            "Bdel_Delivereddatetime DATETIME, Bdel_stat INT(1) NOT NULL DEFAULT 0, "
            "Bdel_clientaddress VARCHAR(255) NOT NULL DEFAULT '', Bdel_clienttel VARCHAR(15) NOT NULL DEFAULT '', "
            "Bdel_clientcountry varchar(255) NOT NULL default '');");
  // Bill 1 qualifies and has a line; bill 2 has a delivery already, bill 3 has a real check time,
  // bill 4 is of another kind and bill 5 qualifies but has no line.
  db.Exec("insert into bill values (1,3,'1899-12-30 00:00:00'),(2,3,'1899-12-30 00:00:00'),(3,3,'2020-01-01 10:00:00'),"
          "(4,1,'1899-12-30 00:00:00'),(5,3,'1899-12-30 00:00:00');"
          "insert into bill_detail values (1,1,'2020-08-01 09:30:00'),(2,2,'2020-08-02 09:30:00');"
          "insert into bill_Delivery (bdel_Billid) values (2);"
          "insert into pos_bill values (7,3,'1899-12-30 00:00:00');");
  db.CleanStep(895);
  // The row of bill 2 was seeded and stays the only one for it. Bill 1 takes the time of its line,
  // and bill 5 gets a delivery without a request time, as it has no line to take it from.
  EXPECT_EQ(db.Column("select concat(bdel_Billid,'@',ifnull(Bdel_requestdatetime,'-')) from bill_Delivery order by "
                      "bdel_id"),
            "2@-,1@2020-08-01 09:30:00,5@-");
  // The digits are bill 7, state 0 and driver 0, followed by an empty address, which is how a
  // delivery that has only been requested looks.
  EXPECT_EQ(db.Scalar("select concat(bdel_Billid,Bdel_stat,Bdel_DriverId,'[',Bdel_clientaddress,']') from "
                      "pos_bill_Delivery"),
            "700[]");
}

// Step 904 takes an existing custom_forms as done and adds no built-in forms. Step 818 finds a
// field on card 13 and leaves before it changes any columns, so the old one stays and the uuid
// column is not added.
TEST(CompanySteps813To905, CustomFormsAndCollationFieldsStopWhenAlreadyThere) {
  Db813 db("forms");
  db.Exec("create table custom_forms (fm_id int primary key);"
          "create table custom_fields (CustomFields_ID int primary key, CustomFields_CardID int, "
          "CustomFields_DisplayLineNo int);"
          "insert into custom_fields values (1,13,1000);");
  db.CleanStep(904);
  db.CleanStep(818);
  EXPECT_EQ(db.Scalar("select count(*) from custom_forms"), "0");
  EXPECT_TRUE(db.HasColumn("custom_fields", "CustomFields_DisplayLineNo"));
  EXPECT_FALSE(db.HasColumn("custom_fields", "CustomFields_uuid"));
}

TEST(CompanySteps813To905, IndexWorkClosesTheProgressAlsoWhenItRaises) {
  Db813 db("progress");
  int shown = 0, closed = 0;
  TDC_Account_update u(db.Connection(), "test", UpgradeEnvironment{});
  // The part counts are summed, so two displays of one part and one display of two parts both give
  // 2. No callback is given for the single parts.
  u.SetClassExternalEvents([&](const std::string&, int parts) { shown += parts; }, nullptr, [&] { ++closed; });
  for (const auto& step : Range813()) {
    if (step.Id == 899) {
      // The routine is called directly so that it uses the object with the counting callbacks. The
      // database is empty, so the index work raises, and the display still has to be closed once.
      EXPECT_ANY_THROW(step.routine(u));
    }
  }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(closed, 1);
}

// Prepares a picture folder on disk and a database whose option mpicpath points to it.
class Pictures : public ::testing::Test {
 protected:
  Pictures() : db_("pictures") {
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    folder_ = std::filesystem::temp_directory_path() / ("quenda_pics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // Two files match an item code, one is the org_ companion of such a file, and 777 belongs to
    // no item.
    for (const char* name : {"1001.jpg", "org_1001.jpg", "2002.png", "777.jpg"}) std::ofstream(folder_ / name) << name;
    db_.Connection().execute_script(SchemaFileText(kCompanyRoutines));
    db_.Exec("create table a_options (OP_Var varchar(100) primary key, OP_Value varchar(255));"
             "create table material (material_id int primary key, material_code varchar(50));"
             "insert into material values (1,'1001'),(2,'2002'),(3,'3003');"
             "insert into a_options values ('mpicpath'," + SqlQuotedStr(folder_.string()) + ");");
  }
  // Runs after failed checks too, so the next test in this process, which uses the same folder
  // name, starts without old files.
  ~Pictures() override { std::filesystem::remove_all(folder_); }
  // Builds the update object itself because the company name decides the target folder. An id
  // outside the range runs nothing.
  void Run(int id, const std::string& company) {
    for (const auto& step : Range813())
      if (step.Id == id) {
        TDC_Account_update u(db_.Connection(), company, UpgradeEnvironment{});
        step.routine(u);
      }
  }
  Db813 db_;
  std::filesystem::path folder_;
};

TEST_F(Pictures, FilesAreCopiedToTheCompanyFolderAndLinkedToTheirItems) {
  Run(892, "Shop");
  // The files without an item, 777.jpg and the org_ one, are copied as well, since copying does
  // not look at the item list.
  for (const char* name : {"1001.jpg", "org_1001.jpg", "2002.png", "777.jpg"})
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Shop" / name)) << name;
  // The company folder lies inside the folder that is being copied, so it must not be copied into
  // itself.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Shop" / "Shop"));
  // Has to follow step 892, which puts the files where this one looks for them. Items 1 and 2 get
  // the file named after their code, whatever its extension, and item 3 has no file, which is the
  // empty value at the end.
  Run(893, "Shop");
  EXPECT_EQ(db_.Column("select Material_PicFileName from material order by material_id"), "1001.jpg,2002.png,");
}

// First the option says that pictures are kept in the database, so not even the company folder may
// appear. The option is then set to 0, so that the second run gets past this check and depends on
// the company name alone.
TEST_F(Pictures, NothingIsCopiedWhenPicturesLiveInTheDatabaseOrTheNameLeavesTheFolder) {
  db_.Exec("insert into a_options values ('savempicindb','1')");
  Run(892, "Shop");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Shop"));
  db_.Exec("update a_options set OP_Value='0' where OP_Var='savempicindb'");
  // A company name that would lead out of the picture folder must create nothing beside it.
  Run(892, "../escaped");
  EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "escaped"));
}

// Uses a complete company schema and a session, and runs the step on the session's own connection.
// Fields 1 and 3 lie on card 6 and are to be copied; field 2 lies on card 7 and is not.
TEST(CompanySteps813To905, VoucherLineFieldsAreCopiedToCollationLinesThroughTheSession) {
  const std::string company = CompanySchemaDatabase("fields818");
  auto session = NewSession(company, company);
  RawSql(company).Exec(
      "insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_FieldName,CustomFields_Index,"
      "CustomFields_CardID,CustomFields_Type,CustomFields_DisplayWidth,CustomFields_length,CustomFields_uuid) values "
      "(1,'Due','cf_due',2,6,1,80,999,'u1'),(2,'Other','cf_other',1,7,1,0,256,'u2'),(3,'Ref','cf_ref',1,6,0,0,256,'u3')");
  Tconnection& c = session->Connection();
  ServerErrors errors(c);
  RunStep(Range813(), 818, c);
  EXPECT_TRUE(errors.List().empty());
  RawSql sql(company);
  // The copies keep name, index and display width, but the length 999 comes out as 256 and both
  // are shown in reports.
  EXPECT_EQ(sql.Scalar("select group_concat(concat_ws('|',CustomFields_Name,CustomFields_FieldName,CustomFields_Index,"
                       "CustomFields_DisplayWidth,CustomFields_ShowInRep,CustomFields_length) order by CustomFields_ID) "
                       "from custom_fields where CustomFields_CardID=13"),
            "Due|cf_due|2|80|Y|256,Ref|cf_ref|1|0|Y|256");
  // Each copy needs a uuid of its own, so the two have to differ from each other and from those of
  // the fields they were made from.
  EXPECT_EQ(sql.Scalar("select count(distinct CustomFields_uuid) from custom_fields where CustomFields_CardID=13 and "
                       "CustomFields_uuid not in ('','u1','u3')"),
            "2");
  // The second run finds fields on card 13 and adds none, so the count stays at 2 and does not
  // become 4.
  RunStep(Range813(), 818, c);
  EXPECT_EQ(sql.Scalar("select count(*) from custom_fields where CustomFields_CardID=13"), "2");
}

}  // namespace
}  // namespace quenda::test
