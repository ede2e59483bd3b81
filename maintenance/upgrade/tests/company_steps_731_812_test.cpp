/*
 * Runs the company upgrade steps 731 to 812 against scratch databases and compares the rows,
 * columns, indexes and server errors they leave behind. Most tests share a fixture that builds a
 * small database, seeds and inspects it over one raw SQL connection and runs the step over a
 * second connection. Seeds have to go in before the step runs, because several steps move old data
 * to new tables and then drop the old columns. Two tests need more than the small database: one
 * walks the range in order on a company upgraded up to 731, the other converts the whole base
 * schema to utf8mb4.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "core/db/db_error.h"
#include "core/db/script.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "core/lang/shipped_terms.h"

namespace quenda::test {
namespace {

using company_steps::Steps;

// Tables of earlier steps that steps 731 to 812 change or read, in the shape they have then.
constexpr const char* kEarlierTables = R"sql(
CREATE TABLE paper_notetype (pnt_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, pnt_name varchar(40) DEFAULT NULL,
  pnt_recability set('Y','N') DEFAULT 'Y', pnt_forwordabel set('Y','N') DEFAULT 'Y',
  pnt_refoundabel set('Y','N') DEFAULT 'Y', pnt_cashaccid int(2) DEFAULT 0, pnt_bntypeid int(11) DEFAULT 0,
  pnt_underpayacc int(11) NOT NULL DEFAULT 0, pnt_bnrectypeid int(11) DEFAULT 0, pnt_bnpaytypeid int(11) DEFAULT 0,
  pnt_bnunderpaytypeid int(11) DEFAULT 0, pnt_transferpayacc int(11) NOT NULL DEFAULT 0,
  pnt_bntransfertypeid int(11) DEFAULT 0, pnt_bnforwardtypeid int(11) DEFAULT 0);
CREATE TABLE paper_note (pn_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, pn_type int(11) DEFAULT NULL,
  pn_stat int(11) DEFAULT NULL, pn_orgin int(11) DEFAULT NULL, pn_orginid int(11) DEFAULT NULL);
CREATE TABLE tbl_pockets (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, pocket_name varchar(50) NOT NULL DEFAULT '');
CREATE TABLE tbl_pocket_options (option_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  option_code int(11) NOT NULL DEFAULT 0, option_value varchar(255) NOT NULL DEFAULT '');
CREATE TABLE tbl_pocketslogs (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, dev_id int(11) DEFAULT NULL,
  cust_id int(11) DEFAULT NULL, bill_id int(11) DEFAULT NULL, logindate datetime DEFAULT NULL,
  logoutdate datetime DEFAULT NULL, note varchar(255) NOT NULL DEFAULT '', user_id int(11) unsigned DEFAULT NULL,
  logtype int(11) unsigned DEFAULT NULL, pl_uuid varchar(50) NOT NULL DEFAULT '');
CREATE TABLE tbl_delways (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, dev_id int(11) DEFAULT NULL,
  mdate date DEFAULT NULL, client_id int(11) unsigned DEFAULT NULL, user_id int(11) unsigned DEFAULT NULL,
  edate date DEFAULT NULL, repeatationmode int(1) DEFAULT 0, repcount int(11) DEFAULT 0,
  repdayes varchar(10) NOT NULL DEFAULT '1111111');
CREATE TABLE custom_fields (CustomFields_ID int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  CustomFields_Name varchar(100) DEFAULT NULL, CustomFields_EName varchar(100) DEFAULT NULL,
  CustomFields_FieldName varchar(100) DEFAULT NULL, CustomFields_Index int(11) NOT NULL DEFAULT 0,
  CustomFields_CardID int(11) DEFAULT NULL, CustomFields_Type int(11) DEFAULT NULL,
  CustomFields_ENumValues varchar(255) DEFAULT NULL, CustomFields_Reciure set('Y','N') DEFAULT NULL,
  CustomFields_Unique set('Y','N') DEFAULT NULL, CustomFields_DefVal varchar(255) DEFAULT NULL);
CREATE TABLE comp_branchs (br_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, br_fatherid int(11) unsigned default 0);
CREATE TABLE del_group (ID int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, Group_Name varchar(100) NOT NULL DEFAULT '');
CREATE TABLE del_target (ID int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, del_id int(11) NOT NULL DEFAULT 0,
  IS_Del set('Y','N') NOT NULL DEFAULT 'Y');
CREATE TABLE client_target (ID int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, client_id int(11) NOT NULL DEFAULT 0);
CREATE TABLE pos_offers (poffer_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, poffer_name varchar(255) DEFAULT NULL);
CREATE TABLE pos_conditiondiscount (pcd_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,
  mg_ID int(11) NOT NULL default '0');
CREATE TABLE Res_ActivityLog (ral_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, rml_billid int(11) DEFAULT NULL);
CREATE TABLE ScheduleTask_tbl (sch_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, sch_Name varchar(255) DEFAULT NULL);
CREATE TABLE Report_Template (ID int(10) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, report_params text);
CREATE TABLE auto_reporting (auto_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, auto_params text);
CREATE TABLE sync (sync_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, sync_name varchar(30) DEFAULT '');
CREATE TABLE delcolper (dcp_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, dcp_per double NOT NULL default '0');
CREATE TABLE payment_conditions (pc_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, pc_name varchar(100) DEFAULT '');
CREATE TABLE branch_user_options (ID int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, USER_ID int(11) DEFAULT 0,
  CONTROL_ID int(11) DEFAULT 0, CONTROL_VALUE varchar(255) DEFAULT '');
CREATE TABLE tbl_reports (rep_id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, rep_caption int(11) NOT NULL,
  rep_ref_id int(11) NOT NULL, rep_cat_id int(11) DEFAULT NULL, rep_result_type int(11) NOT NULL DEFAULT 1);
ALTER TABLE acc_bonds ADD COLUMN bn_extref1 int(11) DEFAULT 0;
ALTER TABLE acc_moneymoves ADD COLUMN mm_delid int(11) DEFAULT 0;
ALTER TABLE material ADD COLUMN mat_modifiers varchar(500) NOT NULL default '',
  ADD COLUMN mat_modifiers_quest varchar(255) NOT NULL default '',
  ADD COLUMN material_itemsepc_forcein set('Y','N') default 'N';
ALTER TABLE material_class ADD COLUMN Material_Class_modifier varchar(500) NOT NULL default '',
  ADD COLUMN Material_Class_modifier_quest varchar(255) NOT NULL default '';
ALTER TABLE tb_close ADD COLUMN close_bond_id int(11) NOT NULL default '0',
  ADD COLUMN close_cashdif_bnid int(11) NOT NULL default 0, ADD COLUMN close_cacheloan Double DEFAULT 0,
  ADD COLUMN close_curid int(11) default 0, ADD COLUMN close_cachedif Double DEFAULT 0;
)sql";

// The list is built on the first call and kept until the program ends, so callers may hold
// references to its steps while they loop.
const Steps& Range731() {
  static const Steps steps = company_steps::Steps731To812();
  return steps;
}

// Searches the list from the front and answers false for an unknown id, so a test can ask about an
// id that is deliberately not registered.
bool HasStep(const Steps& steps, int id) {
  for (const auto& step : steps)
    if (step.Id == id) return true;
  return false;
}

// The custom-field upgrade that step 805 repeats belongs to the next range.
bool CustomFieldUpgradeAvailable() {
  // All three ids have to be registered. If one is absent, the run over the whole range leaves out
  // step 805 and the test of the pos bill fields is skipped.
  const Steps later = company_steps::Steps813To905();
  return HasStep(later, 820) && HasStep(later, 826) && HasStep(later, 871);
}

// The base tables the range touches, as the base schema has them.
const std::set<std::string> kBaseTables{
    "a_options",  "acc_bonds", "acc_moneymoves", "acc_plugin", "activety",    "add_tb",
    "bill",       "bill_detail", "bill_type",    "bond_type",  "client",      "delegate",
    "mat_balancing", "mat_reprice", "material",  "material_class", "permission_details", "pos",
    "res_printer", "tb_close",  "tmarluxstringgrid_options"};

// Picks the table name out of a schema statement and compares the whole name with the set. For a
// statement that starts with the head and then bill, the name starts at 28, the next backtick is
// at 32, and the four characters between them are looked up. A longer name such as bill_detail
// therefore does not pass as bill.
bool CreatesBaseTable(const std::string& statement) {
  const std::string head = "CREATE TABLE IF NOT EXISTS `";
  const size_t at = statement.find(head);
  // Inserts, alterations and differently worded create statements lack this head and are left out
  // of the small database.
  if (at == std::string::npos) return false;
  const size_t start = at + head.size();
  return kBaseTables.count(statement.substr(start, statement.find('`', start) - start)) > 0;
}

// Gives each test a fresh fixture with two connections to the same database. The raw one seeds and
// inspects, and the other carries the steps, so server errors recorded on it come from the step
// under test and not from the seeds.
class Steps731To812 : public ::testing::Test {
 protected:
  // The base tables of the range and the earlier steps' tables it needs; the whole base schema
  // takes several seconds per database.
  void SetUp() override {
    db_ = ScratchDatabase("s731");
    sql_ = std::make_unique<RawSql>(db_);
    // The base script is cut into single statements and filtered, so a table that a step newly
    // needs must also be added to the name set above or to the earlier tables.
    for (const std::string& statement : SplitSqlScript(SchemaFileText(kCompanyBaseSchema)))
      if (CreatesBaseTable(statement)) sql_->Exec(statement);
    // This has to follow the base tables, because the script ends by adding columns to acc_bonds,
    // acc_moneymoves, material, material_class and tb_close.
    sql_->Exec(kEarlierTables);
    conn_ = ConnectTo(db_);
  }
  // The stored routines of options and sons counts, for the steps that use them.
  void InstallRoutines() { conn_->execute_script(SchemaFileText(kCompanyRoutines)); }
  // Takes the step from the registered list, so a test runs the same entry that the registry test
  // checks.
  void Step(int id) { RunStep(Range731(), id, *conn_); }
  std::string Scalar(const std::string& sql) { return sql_->Scalar(sql); }
  // Looks in the current database of the raw connection. The answer is false when the column is
  // absent and also when its whole table is absent.
  bool HasColumn(const std::string& table, const std::string& column) {
    return Scalar("select count(*) from information_schema.columns where table_schema=database() and table_name='" +
                  table + "' and column_name='" + column + "'") == "1";
  }
  // Returns the first field of each row in the order the server sends them, so the query needs an
  // order by. SQL NULL becomes the text NULL, which keeps it apart from an empty string in the
  // expected lists.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> out;
    for (const Row& row : sql_->Query(sql)) out.push_back(row[0].value_or("NULL"));
    return out;
  }

  std::string db_;
  std::unique_ptr<RawSql> sql_;
  // The steps run on this connection. A test that wants to see refused statements attaches its
  // ServerErrors here before it calls Step.
  std::unique_ptr<Tconnection> conn_;
};

// The checks work together: 731 to 812 spans 82 ids, the list holds 80 in strictly rising order,
// and 774 and 811 are not in it. So each other id in the span is there exactly once.
TEST(Steps731To812Registry, AscendingWithoutTheUnregisteredIds) {
  const Steps& steps = Range731();
  // This is an assertion that stops the test, because front and back below must not be called on
  // an empty list.
  ASSERT_EQ(steps.size(), 80u);
  EXPECT_EQ(steps.front().Id, 731);
  EXPECT_EQ(steps.back().Id, 812);
  // The strict comparison also rules out an id that is registered twice.
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1].Id, steps[i].Id);
  EXPECT_FALSE(HasStep(steps, 774));
  EXPECT_FALSE(HasStep(steps, 811));
  for (const auto& step : steps) EXPECT_STREQ(step.AuthorTag, company_steps::kAuthor);
}

// Every step in order on a company upgraded up to the range: the server accepts every statement.
TEST_F(Steps731To812, EveryStepIsAcceptedInOrder) {
  // SetUp has already prepared its small database. Name, raw connection and step connection are
  // now all replaced, and they have to change together, or the seeds and the steps would go to
  // different databases.
  db_ = DatabaseBeforeStep(731, "s731all");
  sql_ = std::make_unique<RawSql>(db_);
  conn_ = ConnectTo(db_);
  // One row in each of these tables gives steps 733, 742, 793 and 753 real data to move, so their
  // conversion statements are tried as well as their table changes.
  sql_->Exec("insert into paper_notetype (pnt_name,pnt_bntypeid) values ('cheque',3);"
             "insert into tbl_pocketslogs (dev_id,logtype,note) values (1,0,'closed');"
             "insert into tbl_delways (dev_id,mdate,client_id) values (5,'2017-01-01',7);"
             "insert into material (mat_modifiers) values ('a#b');");
  // Has to exist before the first step so that it sees the whole run. The list is compared once,
  // after the loop.
  ServerErrors errors(*conn_);
  for (const auto& step : Range731()) {
    if (step.Id == 805 && !CustomFieldUpgradeAvailable()) continue;
    // Puts the id of the running step into a failure message, which would otherwise only point at
    // the loop.
    SCOPED_TRACE(step.Id);
    Step(step.Id);
  }
  // Comparing with an empty list, and not just asking whether the list is empty, makes a failure
  // print the refused statements.
  EXPECT_EQ(errors.List(), std::vector<std::string>{});
  // Each table is asked for separately and its name is added to the message, so a failure shows
  // which table has another engine.
  for (const char* table : {"paper_operationType", "salesdelegate_visits", "salesdelegate_events", "modifiertemplate",
                            "modifiergroup", "modifiertemplatequestion", "modifier", "modifierquestion",
                            "driver_close", "client_address", "custom_fields_groups", "tb_close_consumptions",
                            "tbl_delwaysdet", "pos_bill_post", "Pos_ActivityLog"})
    EXPECT_EQ(Scalar("select engine from information_schema.tables where table_schema=database() and table_name='" +
                     std::string(table) + "'"),
              "InnoDB")
        << table;
  // Read after the whole range has run, so this is the width that is left once all later changes
  // to the column are done.
  EXPECT_EQ(Scalar("select column_type from information_schema.columns where table_schema=database() and "
                   "table_name='salesdelegate_events' and column_name='eve_note'"),
            "varchar(510)");
  EXPECT_TRUE(HasColumn("Pos_ActivityLog", "pml_adminid"));
  EXPECT_FALSE(HasColumn("tbl_pockets", "cost_pay_id"));
  // The statistics view has one row per index column, so a count of 1 means that the index exists
  // and covers a single column.
  EXPECT_EQ(Scalar("select count(*) from information_schema.statistics where table_schema=database() and "
                   "table_name='add_tb' and index_name='UK_addtb_Bill_Id'"),
            "1");
}

// Three situations on one database: a column that is there already keeps its type, a missing table
// raises to the caller, and a missing column is passed over in silence.
TEST_F(Steps731To812, AddsLeaveExistingColumnsAndMissingTablesRaise) {
  sql_->Exec("alter table bond_type add column Bntype_EnforceRid int(11) NOT NULL DEFAULT 7");
  Step(732);
  EXPECT_EQ(Scalar("select column_type from information_schema.columns where table_schema=database() and "
                   "table_name='bond_type' and column_name='Bntype_EnforceRid'"),
            "int(11)");
  // With the table gone, the error must come out of step 751 as an EDatabaseError and must not be
  // swallowed inside the step.
  sql_->Exec("drop table Report_Template");
  EXPECT_THROW(Step(751), EDatabaseError);
  // A change of a missing column and a drop of a missing one do nothing.
  sql_->Exec("alter table bill_type drop column bfooter");
  // Attached only now, so the failure provoked in step 751 stays out of the list that is checked
  // below.
  ServerErrors errors(*conn_);
  Step(784);
  EXPECT_TRUE(errors.List().empty());
  // The missing bfooter must not end the step early; the rest of its work still has to be in
  // place.
  EXPECT_TRUE(HasColumn("bill_type", "BType_inbillid"));
}

// The seeds use a different number in each old column, so every value in the new rows can be
// traced to the column it came from. The ten notes and six vouchers cover the converted codes as
// well as codes outside the conversion.
TEST_F(Steps731To812, PaperNoteOperationsReplaceTheFixedColumns) {
  sql_->Exec(
      "insert into paper_notetype (pnt_cashaccid,pnt_bnrectypeid,pnt_bnpaytypeid,pnt_underpayacc,pnt_bnunderpaytypeid,"
      "pnt_transferpayacc,pnt_bntransfertypeid,pnt_bnforwardtypeid,pnt_bntypeid) values (11,0,21,12,22,13,23,24,25);"
      "insert into paper_note (pn_stat) values (0),(1),(2),(3),(4),(5),(6),(7),(8),(NULL);"
      "insert into acc_bonds (Bn_Orgin2) values (58),(71),(72),(59),(60),(3);");
  Step(733);
  // Read in id order because the comparison below goes by position.
  const std::vector<Row> ops = sql_->Query(
      "select Pnop_id,Pnop_name,Pnop_BnTypeId,Pnop_SAccId,Pnop_SAccType,Pnop_direction,Pnop_InitialOP,Pnop_FinalOP,"
      "Pnop_divisible,Pnop_Calccommision,Pnop_AvilabelAfterPnops from paper_operationType order by Pnop_id");
  ASSERT_EQ(ops.size(), 5u);
  // Upgraded with no session and no languages: the names are the shipped texts.
  const auto name = [](int term) { return ShippedTermTexts().Text(term, true); };
  // Voucher types pair with accounts as 21 with 11, 22 with 12 and 23 with 13, while 24 and 25
  // have no account and get 0. As pnt_bnrectypeid is 0 in the seed, the first operation carries
  // the pay type 21. The last column holds operation ids as a list in quotes.
  const std::vector<Row> expected{
      {"1", name(1290), "21", "11", "2", "-1", "Y", "Y", "Y", "Y", "\"2\",\"3\""},
      {"2", name(2671), "22", "12", "1", "0", "Y", "N", "N", "N", ""},
      {"3", name(2672), "23", "13", "1", "0", "N", "N", "N", "N", "\"2\""},
      {"4", name(1291), "24", "0", "1", "-1", "Y", "Y", "N", "N", ""},
      {"5", name(4368), "25", "0", "3", "-1", "Y", "Y", "N", "Y", ""}};
  EXPECT_EQ(ops, expected);
  // The states 0 to 8 become 0, 0, 1, 1, 4, 5, 2, 3 and NULL, and a note without a state ends at
  // 0. Since old and new codes overlap (2 becomes 1, and 6 becomes 2), converting them one after
  // another in place could change a note twice.
  EXPECT_EQ(Column("select ifnull(pn_stat,'NULL') from paper_note order by pn_id"),
            (std::vector<std::string>{"0", "0", "1", "1", "4", "5", "2", "3", "NULL", "0"}));
  // The origins 58, 71, 72, 59 and 60 all become 75, and the new reference tells them apart as
  // operations 1 to 5. Origin 3 is not one of them and stays as it was with reference 0.
  EXPECT_EQ(Column("select concat(Bn_Orgin2,':',ifnull(bn_extref1,0)) from acc_bonds order by Bn_Id"),
            (std::vector<std::string>{"75:1", "75:2", "75:3", "75:4", "75:5", "3:0"}));
  // The old columns may go only after their values are in the operation rows checked above; the
  // name column is not part of the move and stays.
  EXPECT_FALSE(HasColumn("paper_notetype", "pnt_cashaccid"));
  EXPECT_FALSE(HasColumn("paper_notetype", "pnt_recability"));
  EXPECT_TRUE(HasColumn("paper_notetype", "pnt_name"));
}

// One absent old column is enough to leave out the whole conversion. State 2 stays 2 here, whereas
// the full conversion in the test above turns it into 1.
TEST_F(Steps731To812, PaperNoteOperationsWithoutTheOldColumnsOnlyCreateTheTable) {
  sql_->Exec("alter table paper_notetype drop column pnt_bnunderpaytypeid;"
             "insert into paper_note (pn_stat) values (2);");
  Step(733);
  EXPECT_EQ(Scalar("select count(*) from paper_operationType"), "0");
  EXPECT_EQ(Scalar("select pn_stat from paper_note"), "2");
}

// A series belongs to the pair of pn_orgin and pn_orginid, and pn_type plays no part. The pairs 1
// and 10, 2 and 10, 1 and 11 get 1, 2 and 3 in order of appearance, so the last note, though of
// type 2, rejoins series 1. The note of origin 3 gets no series and stays at 0.
TEST_F(Steps731To812, NotesOfOneOriginDocumentShareASeries) {
  sql_->Exec("insert into paper_note (pn_type,pn_orgin,pn_orginid) values "
             "(1,1,10),(1,1,10),(2,1,10),(1,2,10),(1,1,11),(1,3,10),(2,1,10)");
  Step(737);
  EXPECT_EQ(Column("select pn_mseries from paper_note order by pn_id"),
            (std::vector<std::string>{"1", "1", "1", "2", "3", "0", "1"}));
}

// The four logs differ in logtype: 0, 1, 2 and 5. Each becomes a visit under its old id, but only
// types 1 and 2 also produce an event.
TEST_F(Steps731To812, PocketLogsBecomeVisitsAndEvents) {
  sql_->Exec("insert into tbl_pocketslogs (id,dev_id,cust_id,bill_id,logindate,logoutdate,note,user_id,logtype,pl_uuid)"
             " values (4,1,2,30,'2016-08-01 10:00:00',NULL,'no money',3,0,'u4'),"
             "(5,1,2,31,'2016-08-01 11:00:00','2016-08-01 11:30:00','sold',3,1,'u5'),"
             "(6,1,2,32,'2016-08-01 12:00:00',NULL,'back',3,2,'u6'),(7,1,2,33,NULL,NULL,'other',3,5,'u7')");
  Step(742);
  // The note of the log with type 0 lands in vst_notsalereasons, while the other notes land in
  // vst_note. A missing login or logout date has to stay a real NULL, which nullopt stands for,
  // and must not turn into an empty text.
  EXPECT_EQ(sql_->Query("select vst_id,dev_id,cli_id,usr_id,vst_indate,vst_outdate,vst_note,vst_notsalereasons,"
                        "vst_uuid from salesdelegate_visits order by vst_id"),
            (std::vector<Row>{{"4", "1", "2", "3", "2016-08-01 10:00:00", std::nullopt, "", "no money", "u4"},
                              {"5", "1", "2", "3", "2016-08-01 11:00:00", "2016-08-01 11:30:00", "sold", "", "u5"},
                              {"6", "1", "2", "3", "2016-08-01 12:00:00", std::nullopt, "back", "", "u6"},
                              {"7", "1", "2", "3", std::nullopt, std::nullopt, "other", "", "u7"}}));
  // An event points to its visit and bill and takes the login time: log 5 gives 11:00, not its
  // logout at 11:30.
  EXPECT_EQ(sql_->Query("select vst_id,eve_type,eve_orgin_id,eve_date from salesdelegate_events order by eve_id"),
            (std::vector<Row>{{"5", "1", "31", "2016-08-01 11:00:00"}, {"6", "2", "32", "2016-08-01 12:00:00"}}));
  // The old table goes once its rows are in the two new ones.
  EXPECT_EQ(Scalar("select count(*) from information_schema.tables where table_schema=database() and "
                   "table_name='tbl_pocketslogs'"),
            "0");
}

// The six items cover shared texts, questions without modifiers, quoted entries, a dash for the
// questions, nothing at all, and known modifiers with a question of their own.
TEST_F(Steps731To812, ModifierTextsBecomeTemplates) {
  sql_->Exec("insert into material (Material_id,mat_modifiers,mat_modifiers_quest) values "
             "(1,'a#b',''),(2,'a#b',''),(3,'','big'),(4,'|Extra cheese|#x','-'),(5,'',''),(6,'a#b','q')");
  sql_->Exec("insert into material_class (Material_Class_ID,Material_Class_modifier) values (1,'c')");
  Step(753);
  // Upgraded with no session and no languages: the names are the shipped texts.
  const auto name = [](int term) { return ShippedTermTexts().Text(term, true); };
  // A template stands for one combination of modifiers and questions. Items 1 and 2 match and
  // share template 1, item 6 has the same modifiers but its own question and gets 2, and item 4
  // gets 3. Items 3 and 5 have no modifiers, so they keep 0 even though item 3 has a question
  // text.
  EXPECT_EQ(Column("select material_modifiertemplate_id from material order by Material_id"),
            (std::vector<std::string>{"1", "1", "0", "3", "0", "2"}));
  // The hash separates the entries and the bars around an entry are removed, and modifier_index
  // keeps the order of the old text.
  EXPECT_EQ(Column("select modifier_name from modifier inner join modifiergroup on modifier_group_id=modifiergroup_id "
                   "where modifiergroup_template_id=3 order by modifier_index"),
            (std::vector<std::string>{"Extra cheese", "x"}));
  // An empty question text does not mean no questions: the template gets four standard ones.
  EXPECT_EQ(Column("select modifiertemplatequestion_name from modifiertemplatequestion "
                   "where modifiertemplatequestion_template_id=1 order by modifiertemplatequestion_index"),
            (std::vector<std::string>{name(4392), name(4393), name(4394), name(4395)}));
  // Each modifier is linked to each question of its template, so a and b with four questions give
  // 2 times 4, which is 8.
  EXPECT_EQ(Scalar("select count(*) from modifierquestion inner join modifier using (modifier_id) "
                   "inner join modifiergroup on modifier_group_id=modifiergroup_id where modifiergroup_template_id=1"),
            "8");
  // A question text of its own replaces the standard four, and it belongs to template 2 only.
  EXPECT_EQ(Column("select modifiertemplatequestion_template_id from modifiertemplatequestion "
                   "where modifiertemplatequestion_name='q'"),
            (std::vector<std::string>{"2"}));
  // A single dash is how an item asks for no questions, as opposed to the empty text, which brings
  // in the standard ones.
  EXPECT_EQ(Scalar("select count(*) from modifiertemplatequestion where modifiertemplatequestion_template_id=3"), "0");
  EXPECT_EQ(Scalar("select material_class_modifiertemplate_id from material_class"), "4");
  // Item templates and class templates each have their own word and their own count. The item
  // names run from 2 to 4 for the ids 1 to 3, and the class template starts at 1.
  EXPECT_EQ(Column("select modifiertemplate_name from modifiertemplate order by modifiertemplate_id"),
            (std::vector<std::string>{name(598) + " 2", name(598) + " 3", name(598) + " 4", name(2362) + " 1"}));
  EXPECT_NE(Scalar("select modifiertemplate_uuid from modifiertemplate limit 1"), "");
  EXPECT_FALSE(HasColumn("material", "mat_modifiers"));
  EXPECT_FALSE(HasColumn("material_class", "Material_Class_modifier_quest"));
}

// The close names bond 1, amount 50 and currency 1. The first move fits with -50 and gets the mark
// -58; the second has another currency, the third another amount and the fourth another bond, so
// these three keep 0.
TEST_F(Steps731To812, CashLoanMovesOfClosesAreMarked) {
  sql_->Exec("insert into acc_bonds (Bn_Id) values (1),(2);"
             "insert into acc_moneymoves (MM_Bn_Id,MM_Val,cur_id) values (1,-50,1),(1,50,2),(1,40,1),(2,50,1);"
             "insert into tb_close (close_bond_id,close_cacheloan,close_curid) values (1,50,1)");
  Step(757);
  EXPECT_EQ(Column("select MM_BD_ID from acc_moneymoves order by MM_Id"),
            (std::vector<std::string>{"-58", "0", "0", "0"}));
  EXPECT_FALSE(HasColumn("tb_close", "close_cacheloan"));
  EXPECT_FALSE(HasColumn("tb_close", "close_cashdif_bnid"));
  // A uuid written as text has 32 hex digits and 4 hyphens, 36 characters in all, so the existing
  // close has received one.
  EXPECT_EQ(Scalar("select length(close_uuid) from tb_close"), "36");
}

// Without close_cacheloan there is no amount to look for, so the move stays unmarked. The column
// changes do not depend on it and still have to be made.
TEST_F(Steps731To812, CashLoanStepWithoutTheLoanColumnStillReshapesTheClose) {
  sql_->Exec("alter table tb_close drop column close_cacheloan;"
             "insert into acc_moneymoves (MM_Bn_Id,MM_Val,cur_id) values (1,50,1)");
  Step(757);
  EXPECT_EQ(Scalar("select MM_BD_ID from acc_moneymoves"), "0");
  EXPECT_FALSE(HasColumn("tb_close", "close_cachedif"));
  EXPECT_TRUE(HasColumn("tb_close", "close_uuid"));
}

// The table mixes a required code without a default, a nullable text, a set and a name with a
// default, because changing the character set of a column must not lose these properties.
TEST_F(Steps731To812, TextColumnsMoveToTheFullUtf8) {
  sql_->Exec("create table latin_texts (id int primary key, code varchar(50) NOT NULL, note text NULL, "
             "flag set('Y','N') NOT NULL DEFAULT 'Y', name varchar(20) NOT NULL DEFAULT 'x') DEFAULT CHARSET=latin1");
  int shown = -1, steps = 0, closed = 0;
  TDC_Account_update u(*conn_, "c", UpgradeEnvironment{});
  // The three callbacks count what a progress window would be told: the number of parts at the
  // start, one call per finished part, and the closing. One table name therefore gives 1, 1 and 1.
  u.SetClassExternalEvents([&](const std::string&, int parts) { shown = parts; }, [&](bool) { ++steps; },
                           [&] { ++closed; });
  company_steps::ConvertTablesToUtf8(u, "latin_texts");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(closed, 1);
  // MariaDB reports defaults in the form of SQL text, so two quotes mean an empty string and the
  // word NULL means a null default. The code column had no default before and has an empty one
  // afterwards; the other three keep theirs.
  EXPECT_EQ(sql_->Query("select column_name,character_set_name,is_nullable,column_default from "
                        "information_schema.columns where table_schema=database() and table_name='latin_texts' "
                        "and column_name<>'id' order by ordinal_position"),
            (std::vector<Row>{{"code", "utf8mb4", "NO", "''"},
                              {"note", "utf8mb4", "YES", "NULL"},
                              {"flag", "utf8mb4", "NO", "'Y'"},
                              {"name", "utf8mb4", "NO", "'x'"}}));
  // Only the start of the collation is compared, since the rest of its name depends on the
  // server's default for utf8mb4.
  EXPECT_EQ(Scalar("select table_collation like 'utf8mb4%' from information_schema.tables where "
                   "table_schema=database() and table_name='latin_texts'"),
            "1");
  // The default of the database has to change too, or tables created later without a character set
  // of their own would fall back to the old one.
  EXPECT_EQ(Scalar("select default_character_set_name from information_schema.schemata where schema_name=database()"),
            "utf8mb4");
  // A table that is missing raises, and the progress display still closes.
  EXPECT_THROW(company_steps::ConvertTablesToUtf8(u, "no_such_table"), EDatabaseError);
  EXPECT_EQ(closed, 2);
}

// Every table of the base schema takes the conversion (keys on long texts included).
TEST(Steps731To812Utf8, TheWholeBaseSchemaConverts) {
  // This test uses the complete base schema and not the small set of the fixture, so every table
  // and key in it has to survive the change.
  const std::string db = BaseDatabase(kCompanyBaseSchema, "s731utf8");
  auto conn = ConnectTo(db);
  ServerErrors errors(*conn);
  RunStep(Range731(), 767, *conn);
  EXPECT_EQ(errors.List(), std::vector<std::string>{});
  RawSql sql(db);
  // Columns of numbers and dates have no character set and report NULL, so they are left out of
  // the count.
  EXPECT_EQ(sql.Scalar("select count(*) from information_schema.columns where table_schema=database() and "
                       "character_set_name is not null and character_set_name<>'utf8mb4'"),
            "0");
}

// The four old rows hold one client each. Rows with the same dev_id and date become one route, and
// the routes are numbered anew by dev_id and then date, which is why the row of 2017-01-02,
// inserted first, ends up as route 2.
TEST_F(Steps731To812, DeliveryRoutesSplitIntoHeadsAndClients) {
  sql_->Exec("insert into tbl_delways (dev_id,mdate,client_id,user_id,repdayes) values "
             "(5,'2017-01-02',7,1,'1010000'),(5,'2017-01-01',7,1,'1111111'),(5,'2017-01-01',9,1,'1111111'),"
             "(6,'2017-01-01',8,2,'10,1')");
  Step(793);
  // The name of a route is its date written day first, so 2017-01-02 becomes 02/01/2017.
  EXPECT_EQ(sql_->Query("select id,dev_id,mdate,delway_name from tbl_delways order by id"),
            (std::vector<Row>{{"1", "5", "2017-01-01", "01/01/2017"},
                              {"2", "5", "2017-01-02", "02/01/2017"},
                              {"3", "6", "2017-01-01", "01/01/2017"}}));
  // Seven flags turn into the numbers of the days that are set: 1010000 gives 1,3. The text 10,1
  // is not such a mask and passes unchanged.
  EXPECT_EQ(sql_->Query("select delways_id,delwaysdet_orginid,repdayesids from tbl_delwaysdet order by id"),
            (std::vector<Row>{{"1", "7", "1,2,3,4,5,6,7"}, {"1", "9", "1,2,3,4,5,6,7"}, {"2", "7", "1,3"},
                              {"3", "8", "10,1"}}));
  EXPECT_FALSE(HasColumn("tbl_delways", "client_id"));
}

// Both targets carry the id 3, which exists as a representative and as a group, so only IS_Del can
// decide which of the two names is used.
TEST_F(Steps731To812, TargetsAreNamedAfterTheirGroupOrRepresentative) {
  sql_->Exec("insert into delegate (Del_ID,del_Name) values (3,'Sami');"
             "insert into del_group (ID,Group_Name) values (3,'North');"
             "insert into del_target (del_id,IS_Del) values (3,'Y'),(3,'N')");
  Step(794);
  // No languages here: the shipped text, never a placeholder.
  const std::string group = ShippedTermTexts().Text(551, true);
  EXPECT_EQ(Column("select del_target_name from del_target order by ID"),
            (std::vector<std::string>{group + "Sami", group + "North"}));
  EXPECT_TRUE(HasColumn("del_target", "del_target_edate"));
}

// A NULL option value is read as empty text, so it compares equal to the empty expectations in the
// table of cases.
std::string OptionValue(RawSql& sql, const std::string& name) {
  return sql.Scalar("select ifnull(OP_Value,'') from a_options where OP_Var='" + name + "'");
}

TEST_F(Steps731To812, OptionSteps) {
  // One run of a step: the rows to prepare, the option to read afterwards and the value it must
  // have.
  struct Case {
    int step;
    std::string setup, option, expected;
  };
  // Step 731 sets its option only while there are no bills. Step 783 writes 1 when a bill line has
  // a process and 0 when none has, but does nothing when tb_close_consumptions exists. Step 803
  // carries over the number 2.5, while abc is not a number and leaves the option empty.
  const std::vector<Case> cases{
      {731, "", "peditortype", "1"},
      {731, "insert into bill (Bill_ID) values (1);", "peditortype", ""},
      {744, "insert into a_options values ('pocketNonsallRes','closed');", "pocketNonsallRes", ""},
      {783, "insert into bill_detail (Process_Id) values (4);", "AutoConsumption", "1"},
      {783, "", "AutoConsumption", "0"},
      {783, "create table tb_close_consumptions (ccon_id int);", "AutoConsumption", ""},
      {803, "insert into a_options values ('Curpoint','2.5');", "pointperofbill", "2.5"},
      {803, "insert into a_options values ('Curpoint','abc');", "groupperasper", ""},
  };
  InstallRoutines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Clears what the case before left behind. A remaining bill would change the result of step
    // 731, and a remaining tb_close_consumptions would make step 783 stop early.
    sql_->Exec("delete from a_options; delete from bill; delete from bill_detail; "
               "drop table if exists tb_close_consumptions");
    if (!c.setup.empty()) sql_->Exec(c.setup);
    Step(c.step);
    EXPECT_EQ(OptionValue(*sql_, c.option), c.expected) << c.setup;
  }
  // The second half of step 744: without the option no pocket row may appear, and with it the text
  // moves to the row with code 41.
  sql_->Exec("delete from a_options; delete from tbl_pocket_options");
  Step(744);
  EXPECT_EQ(Scalar("select count(*) from tbl_pocket_options"), "0");
  sql_->Exec("insert into a_options values ('pocketNonsallRes','closed');");
  Step(744);
  EXPECT_EQ(Scalar("select option_value from tbl_pocket_options where option_code=41"), "closed");
}

TEST_F(Steps731To812, PosBillsGetTheCustomFieldsOfBills) {
  if (!CustomFieldUpgradeAvailable()) GTEST_SKIP() << "the custom-field upgrade of step 820 is not registered here";
  // The earlier custom_fields table lacks these two columns, so they are added by hand before the
  // step. The fields lie on cards 7, 2 and 12, and card 12 already has one of its own.
  sql_->Exec("alter table custom_fields add column CustomFields_GroupId int(11) NOT NULL default 0,"
             " add column CustomFields_DisplayWidth int(11) NOT NULL default 25;"
             "insert into custom_fields (CustomFields_Name,CustomFields_FieldName,CustomFields_CardID,CustomFields_Index)"
             " values ('line a','cf_a',7,1),('line b','cf_b',7,2),('bill c','cf_c',2,1),('pos line','cf_p',12,1)");
  Step(805);
  // The field of card 2 is copied to card 11, which was empty. Card 12 holds cf_p already, so the
  // two fields of card 7 are not copied to it.
  EXPECT_EQ(Column("select concat(CustomFields_CardID,':',CustomFields_FieldName) from custom_fields "
                   "where CustomFields_CardID in (11,12) order by CustomFields_ID"),
            (std::vector<std::string>{"12:cf_p", "11:cf_c"}));
  EXPECT_EQ(Scalar("select CustomFields_ShowInRep from custom_fields where CustomFields_CardID=11"), "Y");
}

}  // namespace
}  // namespace quenda::test
