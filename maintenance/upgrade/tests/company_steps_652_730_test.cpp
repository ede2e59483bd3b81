/*
 * Runs the company upgrade steps 652 to 730 on real databases and reads the outcome back with SQL.
 * The suite prepares one shape database. Each fixture test then calls Use, which makes a scratch
 * database, copies the named tables into it and opens two connections: a raw one that seeds and
 * inspects rows, and the one the steps run on. Both are null until Use has run, so it comes before
 * any other helper. A typical test seeds rows, runs a step through CleanStep, which also checks
 * for server errors, and compares one string built by a query.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/extensions/schedule_task.h"
#include "common/datetime.h"
#include "common/sql_text.h"
#include "core/lang/shipped_terms.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"

namespace quenda::test {
namespace {

using ::testing::IsEmpty;

// The suite builds a company upgraded up to the range once, and each test copies only the
// tables it works on (with their rows) into a database of its own.
class CompanySteps652 : public ::testing::Test {
 protected:
  // Keeps only the name of the shape database. The tests read from it and never write to it, so
  // one copy can serve the whole suite.
  static void SetUpTestSuite() { shape_ = DatabaseBeforeStep(652, "s652_shape"); }

  // A new database holding the stored routines and the named tables of the shape.
  void Use(const std::vector<std::string>& tables) {
    db_ = ScratchDatabase("s652");
    sql_ = std::make_unique<RawSql>(db_);
    std::string copy;
    // CREATE TABLE LIKE takes over columns, defaults and indexes but no rows, triggers or foreign
    // keys, so the INSERT SELECT has to follow to bring the rows. A step that reads a table left
    // out of the list meets a missing table.
    for (const std::string& t : tables)
      copy += "CREATE TABLE `" + t + "` LIKE `" + shape_ + "`.`" + t + "`;INSERT INTO `" + t + "` SELECT * FROM `" +
              shape_ + "`.`" + t + "`;";
    // An empty list is valid and gives a database with routines but no tables. There is then no
    // statement to send.
    if (!copy.empty()) sql_->Exec(copy);
    conn_ = ConnectTo(db_);
    conn_->execute_script(SchemaFileText(kCompanyRoutines));
  }
  void UseWholeShape() {
    std::vector<std::string> tables;
    // Uses a separate connection without a database of its own, because db_ is only created later,
    // inside Use. The filter on table_schema picks the shape.
    for (const Row& r : RawSql().Query("select table_name from information_schema.tables where table_schema='" +
                                       shape_ + "'"))
      tables.push_back(r.at(0).value_or(""));
    Use(tables);
  }

  // Runs one registered step on conn_ and lets its exceptions through, so tests that expect a
  // failure call this directly instead of CleanStep.
  void Step(int id) { RunStep(company_steps::Steps652To730(), id, *conn_); }
  // Runs the step and fails the test on any server error, swallowed ones included.
  void CleanStep(int id) {
    // Has to exist before the step starts, since it is the step's own statements whose errors are
    // listed afterwards.
    ServerErrors errors(*conn_);
    Step(id);
    EXPECT_THAT(errors.List(), IsEmpty()) << "step " << id;
  }
  void Exec(const std::string& sql) { sql_->Exec(sql); }
  // Returns a single value as text. Tests fold several rows into that one value with group_concat,
  // mostly with an explicit order so that the string is stable.
  std::string Q(const std::string& sql) { return sql_->Scalar(sql); }
  // Writes through the step connection into a_options, so that table must be among those given to
  // Use. Saving the same key again replaces the value, which tests that run a step twice rely on.
  void Option(const std::string& key, const std::string& value) {
    TDC_Options::SaveOption_account(*conn_, key, value, "a_options");
  }
  std::string OptionValue(const std::string& key) {
    return Q("select OP_Value from a_options where OP_Var=" + SqlQuotedStr(key));
  }
  // Gives an empty string when the table or column does not exist, so comparing with "" is how the
  // tests assert that a column is absent. database() limits the lookup to the scratch database,
  // leaving the shape out.
  std::string ColumnType(const std::string& table, const std::string& column) {
    return Q("select column_type from information_schema.columns where table_schema=database() and table_name=" +
             SqlQuotedStr(table) + " and column_name=" + SqlQuotedStr(column));
  }
  bool HasTable(const std::string& table) { return conn_->CheckTableIfExists(table); }
  std::string Engine(const std::string& table) {
    return Q("select engine from information_schema.tables where table_schema=database() and table_name=" +
             SqlQuotedStr(table));
  }

  // Static because SetUpTestSuite fills it before any fixture object exists. The members below
  // belong to one test each.
  static inline std::string shape_;
  std::string db_;
  std::unique_ptr<Tconnection> conn_;
  std::unique_ptr<RawSql> sql_;
};

// Needs no database, as it only looks at the registry. A renumbered, reordered or missing step
// fails here before any SQL is involved.
TEST(CompanySteps652Registry, IdsDescriptionsAndDatesAsRegistered) {
  const auto steps = company_steps::Steps652To730();
  std::vector<int> ids;
  for (const auto& s : steps) ids.push_back(s.Id);
  std::vector<int> expected;
  // The range has a gap from 663 to 669, which leaves 72 ids out of 79. The vectors are compared
  // in order, so the registry must also list the steps in ascending order.
  for (int id = 652; id <= 730; ++id)
    if (id < 663 || id > 669) expected.push_back(id);
  EXPECT_EQ(ids, expected);
  // An unknown id yields an empty string, which matches none of the expected rows. A result that
  // begins with the separator means the step has an empty description.
  auto row = [&](int id) {
    for (const auto& s : steps)
      if (s.Id == id) return std::string(s.Description) + "|" + s.Date + "|" + s.AuthorTag;
    return std::string();
  };
  EXPECT_EQ(row(655), "|2014-12-15|quenda");
  EXPECT_EQ(row(675), "|2015-02-08|quenda");
  EXPECT_EQ(row(702), "adding SdhortCusts to payment methods|2015-10-04|quenda");
  EXPECT_EQ(row(730), "Adding Option to Lock bill when loaded as ref|2016-04-12|quenda");
}

// Every step in id order on a database shaped as before the range, with the packaged files
// present: the server accepts every statement except the calls of the two stored routines
// that the packaged routines of this build do not hold. A second pass of the chained steps
// finds its work done.
TEST_F(CompanySteps652, EveryStepInOrderIsAcceptedAndTheChainRepeatsHarmlessly) {
  // Steps in this range touch many tables, so the full run needs all of them and not a chosen
  // list.
  UseWholeShape();
  FilesDir files;
  WritePackagedFiles(files.Path());
  UpgradeEnvironment env;
  env.ApplicationFilesDir = files.Path();
  // The old schema's rows the steps rework: the bill object cannot save into a schema this old.
  Exec("insert into bill (Bill_ID) values (1)");
  Exec("insert into barcode_combination (bc_type,bc_length,Bc_groupid) values (1,13,0)");
  Option("bartype", "1");
  // Created after the seeding, so that only errors from the steps themselves are collected.
  ServerErrors errors(*conn_);
  TDC_Account_update upgrade(*conn_, "test", env);
  // One upgrade object carries all steps, as opposed to Step, which is called for a single id.
  for (const auto& step : company_steps::Steps652To730()) step.routine(upgrade);
  // Repeats the steps from 722 on against their own results. The counts below would show rows
  // added twice by the second pass.
  for (const auto& step : company_steps::Steps652To730())
    if (step.Id >= 722) step.routine(upgrade);
  std::vector<std::string> unexpected;
  for (const std::string& e : errors.List())
    if (e.find("acc_ReBuildAccDomain") == std::string::npos && e.find("Acc_ReBuildCurrBulletin") == std::string::npos)
      unexpected.push_back(e);
  EXPECT_THAT(unexpected, IsEmpty());
  EXPECT_EQ(Q("select count(*) from tbl_reports"), "49");
  // With bartype 1 there is a single group, here with start code 0, and the second pass has not
  // added another.
  EXPECT_EQ(Q("select group_concat(concat(bgroup_id,':',bgroup_startcode)) from barcode_groups"), "1:0");
  // The statistics view holds one row per indexed column, so 1 means that the index exists once
  // and covers one column. CreatedTablesHaveTheirColumnsKeysAndRows does not find it after its own
  // steps, so it comes from another step of the run.
  EXPECT_EQ(Q("select count(*) from information_schema.statistics where table_schema=database() and "
              "index_name='UK_cb_curId'"),
            "1");
  // Step 682 alone leaves this column absent, as ChangesAndDropsOfMissingColumnsDoNothing shows,
  // so this checks the combined result of the whole run.
  EXPECT_EQ(ColumnType("user_privileges", "record_type"), "int(11)");
  for (const char* table : {"currency_bulletin", "user_dashboard", "users_rss", "mail_attachments", "mail_folders",
                            "mail_to", "mails", "scheduletask_tbl", "res_matslimit", "res_activitylog", "custom_menu",
                            "pos_offers", "client_target", "client_target_detail", "acc_mmdet", "barcode_groups",
                            "tbl_rtd", "tbl_reports"})
    EXPECT_EQ(Engine(table), "InnoDB") << table;
}

// Runs only steps that create tables or fill them, together with the few existing tables given to
// Use, then samples one column per table instead of comparing whole definitions.
TEST_F(CompanySteps652, CreatedTablesHaveTheirColumnsKeysAndRows) {
  Use({"currency", "user_permissions", "a_options"});
  for (int id : {654, 675, 676, 692, 694, 695, 703, 720, 721}) CleanStep(id);
  struct Expect {
    const char* table;
    const char* column;
    const char* type;
    const char* default_value;
  };
  for (const Expect& e : std::vector<Expect>{{"currency_bulletin", "cb_CurEqaul", "double", "0"},
                                             {"user_dashboard", "user_snap_isvisible", "set('Y','N')", "NULL"},
                                             {"mail_attachments", "ma_type", "int(11)", "NULL"},
                                             {"mails", "is_deleted", "int(11)", "0"},
                                             {"scheduletask_tbl", "sch_Time", "time", "NULL"},
                                             {"res_activitylog", "rml_pcname", "varchar(255)", "NULL"},
                                             {"custom_menu", "cm_visible", "set('Y','N')", "'Y'"},
                                             {"client_target", "client_target_count", "int(10) unsigned", "0"},
                                             {"client_target_detail", "target_type", "tinyint(2)", "1"},
                                             {"acc_mmdet", "mmdet_mm_date", "date", "NULL"}}) {
    EXPECT_EQ(ColumnType(e.table, e.column), e.type) << e.table << "." << e.column;
    // The expected defaults follow MariaDB, whose information_schema shows a default as an
    // expression: a string keeps its quotes, as in 'Y', and a nullable column without a default
    // shows the word NULL.
    EXPECT_EQ(Q(std::string("select column_default from information_schema.columns where table_schema=database() and "
                            "table_name='") +
                e.table + "' and column_name='" + e.column + "'"),
              e.default_value)
        << e.table << "." << e.column;
  }
  EXPECT_EQ(Q("select column_comment from information_schema.columns where table_schema=database() and "
              "column_name='ma_type'"),
            "1 bil, 2 bond, 3 security");
  // Each entry runs id, name, parent and user together, so 1Inbox00 is folder 1 named Inbox with
  // parent 0 and user 0.
  EXPECT_EQ(Q("select group_concat(concat(folder_id,folder_name,parent_folder,user_id) order by folder_id) from "
              "mail_folders"),
            "1Inbox00,2Trash00");
  // The last figure is non_unique. It is 1 for both, so these indexes accept duplicate values even
  // though their names begin with UK.
  EXPECT_EQ(Q("select group_concat(concat(index_name,':',column_name,':',non_unique) order by index_name) from "
              "information_schema.statistics where table_schema=database() and index_name like 'UK%'"),
            "UK_mmdet_mm_id:mmdet_mm_id:1,UK_rml_id:rml_matid:1");
}

TEST_F(CompanySteps652, AddsLeaveExistingColumnsAndSkipTheirDataWork) {
  Use({"attachments", "activety", "client"});
  // The columns are added beforehand with types and defaults that differ from those the steps use,
  // so a step that replaced or refilled them would be noticed. pr_type stays 3 here, while
  // AddedColumnsRunTheirDataWork sees it become 2.
  Exec("alter table attachments add column att_uuid varchar(10) NOT NULL DEFAULT 'x'");
  Exec("insert into attachments (att_filename) values ('a')");
  Exec("alter table activety add column activety_Tran_uuid int NOT NULL DEFAULT 7");
  Exec("insert into client (Client_ID, pr_type) values (1, 3)");
  CleanStep(653);
  CleanStep(700);
  EXPECT_EQ(ColumnType("attachments", "att_uuid"), "varchar(10)");
  EXPECT_EQ(Q("select att_uuid from attachments"), "x");
  EXPECT_EQ(ColumnType("activety", "activety_Tran_uuid"), "int(11)");
  EXPECT_EQ(Q("select pr_type from client"), "3");
}

TEST_F(CompanySteps652, AddedColumnsRunTheirDataWork) {
  Use({"attachments", "activety", "client"});
  Exec("insert into attachments (att_filename) values ('a'),('b')");
  Exec("insert into client (Client_ID, pr_type) values (1, 3)");
  CleanStep(653);
  CleanStep(700);
  // A uuid in text form has 36 characters. Counting distinct values also proves that each row got
  // its own and not one value shared by the whole update.
  EXPECT_EQ(Q("select count(distinct att_uuid) from attachments where char_length(att_uuid)=36"), "2");
  EXPECT_EQ(Q("select pr_type from client"), "2");
}

TEST_F(CompanySteps652, ChangesAndDropsOfMissingColumnsDoNothing) {
  Use({"material", "material_class", "user_privileges"});
  // Takes away the column that step 652 changes. CleanStep then also proves that the step does not
  // send an ALTER that the server would reject.
  Exec("alter table material drop column mat_modifiers");
  CleanStep(652);
  CleanStep(682);
  EXPECT_EQ(ColumnType("material", "mat_modifiers"), "");
  EXPECT_EQ(ColumnType("user_privileges", "record_type"), "");
}

TEST_F(CompanySteps652, ModifierColumnsWidenOnlyWhenShorterThan500) {
  Use({"material", "material_class"});
  // Set wider than the target of 500 on purpose: shrinking it could cut stored text, so the step
  // has to leave 600 as it is.
  Exec("alter table material_class modify Material_Class_modifier varchar(600) NOT NULL DEFAULT ''");
  CleanStep(652);
  EXPECT_EQ(ColumnType("material", "mat_modifiers"), "varchar(500)");
  EXPECT_EQ(ColumnType("material_class", "Material_Class_modifier"), "varchar(600)");
}

TEST_F(CompanySteps652, MissingTablesMakeRaisingReadsLeaveTheStep) {
  Use({"currency", "acc_moneymoves", "User_options", "bill", "Report_Template", "a_options", "bond_type", "col_options", "barcode_combination"});
  struct Case {
    int step;
    const char* drop;
  };
  // Step 718 gets a pos_offers table here, so that its failure is left to the missing
  // User_options. MailSettingsOfUserOneBecomeCompanyOptions likewise has that table in place
  // before the step.
  Exec("create table pos_offers (poffer_id int primary key) engine=InnoDB");
  // The drops add up from case to case, so the order matters. a_options goes last because step 723
  // takes its barcode settings from there.
  for (const Case& c : std::vector<Case>{{654, "currency"},
                                         {716, "acc_moneymoves"},
                                         {718, "User_options"},
                                         {723, "bill"},
                                         {679, "Report_Template"},
                                         {692, "a_options"}}) {
    SCOPED_TRACE(c.step);
    Exec(std::string("drop table if exists ") + c.drop);
    EXPECT_ANY_THROW(Step(c.step));
  }
}

TEST_F(CompanySteps652, CurrencyBulletinGetsEveryCurrencyButTheFirst) {
  Use({"currency"});
  // The expected results below hold only if the shape brings exactly currency 1, so the test stops
  // at once if that changes.
  ASSERT_EQ(Q("select group_concat(Cur_id) from currency"), "1");
  CleanStep(654);
  EXPECT_EQ(Q("select count(*) from currency_bulletin"), "0");
  Exec("insert into currency (Cur_id, Cur_Equal) values (2, 3.5), (3, 0.25)");
  // The table already exists from the first run, yet the new currencies are still copied, so the
  // filling does not depend on the table being created in the same run.
  CleanStep(654);
  // A NULL inside concat makes the whole result NULL, and group_concat would then drop the row
  // silently. The ifnull turns an unset date into a visible dash.
  EXPECT_EQ(Q("select group_concat(concat(cb_curId,'=',cb_CurEqaul,':',ifnull(cb_Sdate,'-')) order by cb_curId) "
              "from currency_bulletin"),
            "2=3.5:-,3=0.25:-");
}

TEST_F(CompanySteps652, ShortcutParametersGetTheirNewPrefixes) {
  Use({"shortcuts"});
  // Covers texts that must change and those that must not. Already prefixed values stay as they
  // are, so a repeated step would not stack prefixes, and DLLTools shows that DLL at the front of
  // the text is not enough to get the external prefix.
  const std::vector<std::pair<std::string, std::string>> cases = {{"pos", "DynamicPos_"},
                                                                   {"posPrint", "DynamicPos_Print"},
                                                                   {"DynamicPos_Print", "DynamicPos_Print"},
                                                                   {"MyDLL", "ExternalDll_MyDLL"},
                                                                   {"DLLTools", "DLLTools"},
                                                                   {"ExternalDll_MyDLL", "ExternalDll_MyDLL"},
                                                                   {"Sales", "Sales"}};
  for (const auto& [before, after] : cases)
    Exec("insert into shortcuts (ShortCut_ParamStr) values (" + SqlQuotedStr(before) + ")");
  CleanStep(656);
  // Rows were inserted in the order of the cases into a table with no rows, so the automatic id i
  // + 1 belongs to cases[i].
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Q("select ShortCut_ParamStr from shortcuts where ShortCut_id=" + std::to_string(i + 1)), cases[i].second)
        << cases[i].first;
}

TEST_F(CompanySteps652, SnapshotUserOptionsBecomeZero) {
  Use({"User_options"});
  // Control 111 lies between the two that are reset and keeps its 5, so the step works on
  // particular ids and not on the span from 110 to 122. The user and the old value, numeric or
  // not, make no difference.
  Exec("insert into User_options (USER_ID,CONTROL_ID,CONTROL_VALUE) values (1,110,'5'),(2,122,'x'),(1,111,'5')");
  CleanStep(657);
  EXPECT_EQ(Q("select group_concat(CONTROL_VALUE order by ID) from User_options"), "0,0,5");
}

TEST_F(CompanySteps652, BackupDateComesFromTheYearStartOrToday) {
  Use({"a_options"});
  Option("accSyear", "2024-04-01");
  CleanStep(658);
  EXPECT_EQ(OptionValue("quendaversion"), "1.0.0.0");
  EXPECT_EQ(OptionValue("bdate"), "2024-04-01");
  // Text that is no date makes the step fall back to today, and the second run overwrites the
  // bdate stored by the first.
  Option("accSyear", "no date");
  CleanStep(658);
  EXPECT_EQ(OptionValue("bdate"), SqlDateStr(Today(), false));
}

// Balance rows of one item and place: two purchases (average cost), a sale and a sales return
// (signed out-rows); a second item moved only by a store bill; a third whose average-cost
// quantity nets to zero.
const char* const kBalanceRows = R"sql(
insert into bill_type (BType_ID, BType_iO, WorkasResturn, effect_avg) values
  (1, 1, 'N', 'Y'), (2, -1, 'N', 'N'), (3, -1, 'Y', 'N'), (4, 0, 'N', 'Y'), (5, -1, 'N', 'Y');
insert into mat_balancing (mat_id, storage_id, mat_amount, mat_totalprice, mat_totalcost, mat_statstic,
    mat_zerocostamount, mat_bill_type_id) values
  (1, 1, 10, 100, 100, 10, 0, 1), (1, 1, 5, 80, 80, 5, 1, 1), (1, 1, -4, -60, 40, -4, 0, 2),
  (1, 1, 1, 15, 10, 1, 0, 3), (2, 1, 3, 0, 30, 3, 0, 4), (3, 2, 2, 20, 20, 2, 0, 1), (3, 2, -2, -30, 20, -2, 0, 5);
)sql";

TEST_F(CompanySteps652, StockBalancesBecomeOneRowPerItemAndPlace) {
  Use({"mat_balancing", "bill_type", "a_options"});
  // Must come before the rows are inserted, because the shape's table lacks mat_zerocostamount,
  // which kBalanceRows fills.
  CleanStep(671);
  Exec(kBalanceRows);
  Option("seperatematcostforstor", "1");
  CleanStep(674);
  // Item 1: the amount is 10+5-4+1=12 and the price 100+80-60+15=135. Purchases give 15 in, and
  // the sale less the return gives 4-1=3 out, so mat_statstic is 18. The last cost uses only rows
  // whose bill type has effect_avg Y: cost 180 over 15 less 1 zero-cost piece, 180/14=12.857143.
  // Item 3 has an average quantity of 2-2=0, so its cost stays NULL instead of dividing by zero.
  EXPECT_EQ(Q("select group_concat(concat_ws('/',mat_id,storage_id,mat_amount,mat_totalprice,mat_statstic,"
              "mat_inamount,mat_outamount,mat_intotalprice,mat_outtotalprice,ifnull(round(mat_lastcost,6),'-')) "
              "order by mat_id separator ' ') from mat_balancing"),
            "1/1/12/135/18/15/3/180/45/12.857143 2/1/3/0/3/3/0/0/0/10.000000 3/2/0/-10/4/2/2/20/30/-");
  for (const char* gone : {"mat_zerocostamount", "last_modify", "mat_bill_type_id", "mat_proc", "mat_totalcost"})
    EXPECT_EQ(ColumnType("mat_balancing", gone), "") << gone;
}

// Item 2 was moved only by bill type 4, whose BType_iO is 0. Without the seperatematcostforstor
// option that row does not enter the average, so no cost is left, whereas the test above gets
// 30/3=10.
TEST_F(CompanySteps652, StoreBillsCountForTheAverageOnlyWithSeparateStoreCosts) {
  Use({"mat_balancing", "bill_type", "a_options"});
  CleanStep(671);
  Exec(kBalanceRows);
  CleanStep(674);
  EXPECT_EQ(Q("select ifnull(mat_lastcost,'-') from mat_balancing where mat_id=2"), "-");
}

TEST_F(CompanySteps652, FailedRefillOfStockBalancesKeepsTheOldRows) {
  Use({"mat_balancing", "bill_type", "a_options"});
  CleanStep(671);
  Exec(kBalanceRows);
  // The trigger has to be created after the seed rows, which it would refuse as well. It lets the
  // step read the old rows but makes every insert of a new balance fail.
  Exec("create trigger refuse_balance before insert on mat_balancing for each row "
       "signal sqlstate '45000' set message_text='refused'");
  EXPECT_ANY_THROW(Step(674));
  EXPECT_EQ(Q("select count(*) from mat_balancing"), "7");
  // The old columns must survive too, so they may be dropped only after the refill has succeeded.
  // An ALTER TABLE commits implicitly and cannot be rolled back.
  EXPECT_EQ(ColumnType("mat_balancing", "mat_bill_type_id"), "int(11)");
}

// Step 671 is left out here, so the table has no mat_zerocostamount. Step 674 must then neither
// merge the two rows nor add or drop columns.
TEST_F(CompanySteps652, StockBalancesStayWithoutTheZeroCostColumn) {
  Use({"mat_balancing", "bill_type", "a_options"});
  Exec("insert into mat_balancing (mat_id, mat_amount) values (1, 5), (1, 6)");
  CleanStep(674);
  EXPECT_EQ(Q("select count(*) from mat_balancing"), "2");
  EXPECT_EQ(ColumnType("mat_balancing", "mat_inamount"), "");
  EXPECT_EQ(ColumnType("mat_balancing", "mat_totalcost"), "double");
}

TEST_F(CompanySteps652, PrivilegeStringsGrowTo778Positions) {
  Use({"user_permissions"});
  Exec("insert into user_permissions (User_Permissions_ID, Permision) values (11,'10'),(12,''),(13,';'),(14,NULL),"
       "(15,repeat('0',780))");
  CleanStep(675);
  // Short strings are filled up with 1, so 10 becomes 101 and so on up to 778 characters. Empty,
  // lone semicolon, NULL and longer values are kept. concat_ws skips NULL, which is why row 14
  // shows only its id. The filter on ids above 10 leaves out rows that came with the shape.
  EXPECT_EQ(Q("select group_concat(concat_ws(':',User_Permissions_ID,char_length(Permision),"
              "left(Permision,3)) order by User_Permissions_ID) from user_permissions where User_Permissions_ID>10"),
            "11:778:101,12:0:,13:1:;,14,15:780:000");
}

TEST_F(CompanySteps652, MailTablesOnlyWhenTheFeedTableIsMissing) {
  Use({});
  // The presence of users_rss alone makes step 676 skip the mail tables as well, even though none
  // of them exists yet.
  Exec("create table users_rss (rss_id int primary key) engine=InnoDB");
  CleanStep(676);
  EXPECT_FALSE(HasTable("mails"));
  EXPECT_FALSE(HasTable("mail_folders"));
}

TEST_F(CompanySteps652, VoucherTypesGetTheVoucherCustomFieldsInOrder) {
  Use({"custom_fields", "bond_type"});
  Exec("insert into custom_fields (CustomFields_ID,CustomFields_CardID,CustomFields_Type,CustomFields_Index) values "
       "(1,3,1,2),(2,3,4,0),(3,3,0,1),(4,2,1,0),(5,3,2,3)");
  Exec("insert into bond_type (bn_typeid) values (1),(2)");
  CleanStep(684);
  // Fields 1, 3 and 5 qualify, with card 3 and types 1, 0 and 2. Field 2 is out for its type 4 and
  // field 4 for its card 2. Sorting by index gives 3,1,5, and distinct shows that both voucher
  // types received the same list.
  EXPECT_EQ(Q("select group_concat(distinct Bntype_customfields) from bond_type"), "3,1,5");
}

TEST_F(CompanySteps652, FirstFreeMoveOfEachPaperNoteVoucherTakesItsOrigin) {
  Use({"acc_bonds", "acc_moneymoves"});
  Exec("insert into acc_bonds (Bn_Id, Bn_Orgin2, Bn_OrginId, bn_uuid) values (1, 58, 500, uuid()), "
       "(2, 10, 600, uuid()), (3, 72, 700, uuid())");
  // Move 3 is inserted before move 2, so the expected result shows that the lowest MM_Id decides,
  // not the insertion order. Voucher 1 skips move 1, which already holds 7, and gives 500 to move
  // 2 only. Voucher 2 has origin kind 10 and is left alone.
  Exec("insert into acc_moneymoves (MM_Id, MM_Bn_Id, MM_BD_ID) values (1,1,7),(3,1,0),(2,1,0),(4,2,0),(5,3,0),(6,3,0)");
  CleanStep(688);
  EXPECT_EQ(Q("select group_concat(concat(MM_Id,'=',MM_BD_ID) order by MM_Id) from acc_moneymoves"),
            "1=7,2=500,3=0,4=0,5=700,6=0");
}

TEST_F(CompanySteps652, BillTypesTakeTheSmsOptions) {
  Use({"bill_type", "a_options"});
  Exec("insert into bill_type (BType_ID, BType_iO, WorkasResturn) values (1,-1,'N'),(2,1,'Y'),(3,1,'N')");
  Option("sendinvoicesassms", "1");
  Option("InvoiceSMS", "  Thanks 'dear' client  ");
  CleanStep(691);
  // Type 1 qualifies through BType_iO -1 and type 2 through being a return with BType_iO 1. Type 3
  // is neither and stays N.
  EXPECT_EQ(Q("select group_concat(concat(BType_ID,BType_SendSmsForClient) order by BType_ID) from bill_type"), "1Y,2Y,3N");
  // The text goes to all types, including the one that does not send. The outer spaces are
  // trimmed, and the quotes inside must survive being put into SQL.
  EXPECT_EQ(Q("select distinct BType_SmsText from bill_type"), "Thanks 'dear' client");
}

TEST_F(CompanySteps652, ScheduledTasksComeFromTheBackupAndMailOptions) {
  Use({"a_options"});
  Option("activeautbk", "1");
  Option("bkuptime", "21:30:00");
  Option("enautorep", "0");
  Option("Bpath", "D:\\Backups\\");
  Option("onlinebkuser", "u");
  CleanStep(692);
  // Step 692 creates the task table and step 693 adds sch_param and fills it, so the two run in
  // this order.
  CleanStep(693);
  // The parameters are joined by $$$ and empty ones keep their place, so u is the fifth part after
  // an empty fourth. The backslashes of Bpath are stored as forward slashes.
  EXPECT_EQ(Q("select group_concat(concat_ws('|',sch_Name,sch_TypeId,sch_RepeatType,sch_PeriodLength,sch_Time,"
              "sch_param)) from ScheduleTask_tbl"),
            "BackUp|0|0|1|21:30:00|D:/Backups/$$$C:/$$$0$$$$$$u$$$$$$");
  Option("enautorep", "1");
  // The table exists by now, so turning on the report option afterwards adds no second task.
  CleanStep(692);
  EXPECT_EQ(Q("select count(*) from ScheduleTask_tbl"), "1");
}

TEST_F(CompanySteps652, BackupTaskTakesTheFtpPasswordSealed) {
  Use({"a_options"});
  Option("activeautbk", "1");
  Option("onlinebkuser", "u");
  Option("onlinebkpwd", "s3cret");
  CleanStep(692);
  {
    // The session must be alive while step 693 runs, although the step is not given it as an
    // argument. The surrounding block ends it before the second half of the test.
    auto session = NewSession(db_, db_);
    CleanStep(693);
    const std::string param = Q("select sch_param from ScheduleTask_tbl");
    EXPECT_EQ(param.find("s3cret"), std::string::npos);
    // Unpacks the stored text with the class that uses it, which proves that the sealed password
    // can be read back and is not merely missing.
    TDC_ScheduleTask task(*session, nullptr, "ScheduleTask_tbl");
    task.UnpackParams(param);
    EXPECT_EQ(task.BackUpFtpUserName, "u");
    EXPECT_EQ(task.BackUpFtpPwd, "s3cret");
  }
  // Without a session there is no key to seal with: the password stays out of the table.
  Exec("alter table ScheduleTask_tbl drop column sch_param");
  CleanStep(693);
  EXPECT_EQ(Q("select sch_param from ScheduleTask_tbl"), "C:/$$$C:/$$$0$$$$$$u$$$$$$");
}

TEST_F(CompanySteps652, PaperNotesTakeTheClientOfTheirAccount) {
  Use({"client_accs", "paper_note"});
  Exec("insert into client_accs (Client_accId, acc_id, client_id) values (9, 40, 4)");
  Exec("insert into paper_note (pn_id, pn_fto_accid) values (1, 40), (2, 41)");
  CleanStep(707);
  // Account 40 belongs to client 4 through link row 9, so note 1 gets both ids. Account 41 has no
  // link and its note ends with 0 in both columns, not NULL.
  EXPECT_EQ(Q("select group_concat(concat(pn_id,':',pn_ClientId,':',pn_Client_accid) order by pn_id) from paper_note"),
            "1:4:9,2:0:0");
}

TEST_F(CompanySteps652, EachKindOfPosDiscountGetsAnOffer) {
  Use({"posdiscount", "pos_voucherdiscount", "pos_conditionDiscount"});
  Exec("insert into posdiscount (pdis_id) values (1),(2)");
  Exec("insert into pos_conditionDiscount (pcd_id, quan_discount) values (1,'N'),(2,'Y'),(3,'Y')");
  CleanStep(709);
  // Offers are made per kind, not per row: both posdiscount rows share offer 1, the condition row
  // with quan_discount N gets offer 2, and the two with Y share offer 3. pos_voucherdiscount has
  // no rows and gets no offer, only the new column.
  EXPECT_EQ(Q("select group_concat(concat(poffer_id,':',poffer_typeid,':',poffer_name) order by poffer_id) from "
              "pos_offers"),
            "1:0:Total discount,2:1:Value Discount,3:2:Amount Discount");
  EXPECT_EQ(Q("select group_concat(distinct pdis_poffer_id) from posdiscount"), "1");
  // The table was created as pos_conditionDiscount and is read here in lower case, so the test
  // needs a server that ignores letter case in table names.
  EXPECT_EQ(Q("select group_concat(pcd_poffer_id order by pcd_id) from pos_conditiondiscount"), "2,3,3");
  EXPECT_EQ(ColumnType("pos_voucherdiscount", "pvhr_poffer_id"), "int(11) unsigned");
}

TEST_F(CompanySteps652, ExistingOffersTableLeavesTheDiscountsAlone) {
  Use({"posdiscount", "pos_voucherdiscount", "pos_conditionDiscount"});
  // A table of this name is the sign that the work was done, so step 709 must not add the offer
  // columns to the discount tables either.
  Exec("create table pos_offers (poffer_id int primary key) engine=InnoDB");
  Exec("insert into posdiscount (pdis_id) values (1)");
  CleanStep(709);
  EXPECT_EQ(ColumnType("posdiscount", "pdis_poffer_id"), "");
  EXPECT_EQ(ColumnType("pos_conditiondiscount", "pcd_poffer_id"), "");
}

TEST_F(CompanySteps652, MailSettingsOfUserOneBecomeCompanyOptions) {
  Use({"posdiscount", "pos_voucherdiscount", "pos_conditionDiscount", "User_options", "a_options"});
  // Creates pos_offers, which the check of poffer_brid at the end needs.
  CleanStep(709);
  Exec("insert into User_options (USER_ID,CONTROL_ID,CONTROL_VALUE) values (1,501,'a@b.c'),(2,502,'other'),"
       "(1,4027,'pw')");
  CleanStep(718);
  EXPECT_EQ(OptionValue("UserSendMail"), "a@b.c");
  // User 1 has no setting 502, and the value of user 2 must not be taken over. Counting the row is
  // needed because OptionValue gives an empty string both for an empty option and for a missing
  // one.
  EXPECT_EQ(Q("select count(*) from a_options where OP_Var='UserSendname' and OP_Value=''"), "1");
  EXPECT_EQ(OptionValue("MailPass"), "pw");
  EXPECT_EQ(ColumnType("pos_offers", "poffer_brid"), "int(11) unsigned");
}

TEST_F(CompanySteps652, BranchAndSyncListsWidenTo1000) {
  Use({"comp_branchs", "sync"});
  CleanStep(719);
  for (const auto& [table, column] : std::vector<std::pair<std::string, std::string>>{
           {"comp_branchs", "br_pos"}, {"sync", "sync_impbn"}, {"sync", "sync_expbills"}})
    EXPECT_EQ(ColumnType(table, column), "varchar(1000)") << column;
}

TEST_F(CompanySteps652, VoucherTypeDirectionFromTheHiddenColumnsOfItsForm) {
  Use({"bond_type", "col_options"});
  Exec("insert into bond_type (bn_typeid, WorkAsGeneralBn, WorkAsDailyBn) values (1,'N','N'),(2,'N','N'),(3,'Y','N'),"
       "(4,'N','N')");
  Exec("insert into col_options (frm_tag, frm_type, col_visible, col_orgin) values ('1',4,'N',2),('2',4,'N',3),"
       "('3',4,'N',2),('4',4,'Y',2)");
  CleanStep(722);
  // frm_tag holds the voucher type id as text. A hidden column 2 gives 1 and a hidden column 3
  // gives 2. Type 3 hides column 2 as well but works as a general voucher and stays 0, and type 4
  // stays 0 because its column is visible.
  EXPECT_EQ(Q("select group_concat(concat(bn_typeid,':',Bntype_io) order by bn_typeid) from bond_type"), "1:1,2:2,3:0,4:0");
}

// One row of the table in the test below: the state before step 723 and the groups and
// combinations expected after it.
struct BarcodeCase {
  const char* name;
  // Whether a bill exists. Without one the step creates no groups, whatever the options say.
  bool has_bill;
  std::vector<std::pair<const char*, const char*>> options;
  std::string groups;        // id:name:start code
  const char* combinations;  // type:start:length:group
};

TEST_F(CompanySteps652, BarcodeGroupsFromTheOlderBarcodeOptions) {
  Use({"bond_type", "col_options", "barcode_combination", "bill", "a_options"});
  // No languages here: the groups take the shipped names, never a placeholder.
  const std::string item_group = ShippedTermTexts().Text(950, true), card_group = ShippedTermTexts().Text(957, true);
  // In the last case the item group comes first with no start code, and the card group takes
  // firstbrchar 9. Combinations with group 0 move to the card group, 2 here, or vanish when there
  // is none. mbc 13 adds a combination of that length, and barcodespe 27 with mwc 5 adds one of
  // type 2.
  const std::vector<BarcodeCase> cases = {
      {"no bills", false, {{"bartype", "1"}}, "", "1::5:1"},
      {"card barcodes only", true, {{"bartype", "1"}, {"firstbrchar", "2"}}, "1:" + card_group + ":2", "1::5:1,1::6:1,1::7:1"},
      {"no item barcode", true, {{"bartype", "0"}, {"mbc", "0"}}, "", "1::5:1"},
      {"both kinds", true, {{"bartype", "2"}, {"mbc", "13"}, {"barcodespe", "27"}, {"mwc", "5"}, {"firstbrchar", "9"}},
       "1:" + item_group + ":,2:" + card_group + ":9", "1::5:1,1::6:2,1::7:2,1::13:1,2:27:5:1"}};
  for (const BarcodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Use runs once for all cases, so each has to clear what the previous one left, including the
    // group table made by the step.
    Exec("drop table if exists barcode_groups");
    Exec("delete from barcode_combination");
    Exec("delete from bill");
    Exec("delete from a_options");
    if (c.has_bill) Exec("insert into bill (Bill_ID) values (1)");
    // Covers the three group states: 1 is kept, 0 depends on whether a card group is made, and -1
    // is removed in every case, so length 8 never appears in the results.
    Exec("insert into barcode_combination (bc_type,bc_startcode,bc_endcode,bc_length,Bc_groupid) values "
         "(1,'','',5,1),(1,'','',6,0),(1,'','',7,0),(1,'','',8,-1)");
    for (const auto& [key, value] : c.options) Option(key, value);
    CleanStep(723);
    // group_concat over no rows gives NULL, which the ifnull turns into the empty string expected
    // by the cases without groups.
    EXPECT_EQ(Q("select ifnull(group_concat(concat_ws(':',bgroup_id,bgroup_name,bgroup_startcode) order by bgroup_id),'') "
                "from barcode_groups"),
              c.groups);
    EXPECT_EQ(Q("select group_concat(concat_ws(':',bc_type,bc_startcode,bc_length,Bc_groupid) order by bc_type,"
                "bc_length) from barcode_combination"),
              c.combinations);
  }
}

TEST_F(CompanySteps652, ReportCatalogueOnlyWhenItsTableIsMissing) {
  Use({"bond_type", "col_options", "barcode_combination", "bill", "a_options", "required_mat"});
  // A stand-alone empty table with the catalogue's name is enough to make the step leave it
  // unfilled.
  Exec("create table tbl_reports (rep_id int primary key, rep_caption int, rep_ref_id int, rep_cat_id int, "
       "rep_result_type int) engine=InnoDB");
  CleanStep(728);
  EXPECT_EQ(Q("select count(*) from tbl_reports"), "0");
  Exec("drop table tbl_reports");
  CleanStep(728);
  // Sums and counts watch over the whole catalogue in one string: 49 rows whose result types add
  // up to 46. count ignores NULL, so the final 0 says that rep_cat_id is unset in all rows.
  EXPECT_EQ(Q("select concat_ws('|',count(*),sum(rep_result_type),count(rep_cat_id)) from tbl_reports"), "49|46|0");
  EXPECT_EQ(Q("select group_concat(concat(rep_id,':',rep_caption,':',rep_ref_id,':',rep_result_type) order by rep_id) "
              "from tbl_reports where rep_id in (1,3,4,26,49)"),
            "1:1842:13:0,3:1392:10:0,4:1325:25:1,26:8193:730:1,49:1570:361:1");
}

}  // namespace
}  // namespace quenda::test
