/*
 * Checks the company upgrade steps 561 to 651 against a real database: a test builds the tables a
 * step touches, runs the step and reads the result back from the data or from information_schema.
 * The fixture holds the current database name and connection, which Make or MakeBeforeRange has to
 * set before any step or query, while the packaged files are written once and shared by the whole
 * suite. A step can report trouble in two ways, by throwing or through the server errors gathered
 * around it, and the tests tell these apart. One test runs the full range twice on an upgraded
 * company; the others use small tables whose rows each stand for one rule or edge case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/db/connection.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The step list is built on the first call and the same object is handed out afterwards, so
// references into it stay valid for the whole run.
const company_steps::Steps& Range561() {
  static const company_steps::Steps steps = company_steps::Steps561To651();
  return steps;
}

// The branches with their synchronisation settings, as earlier steps leave them.
const char* const kSyncBranches = R"sql(
CREATE TABLE IF NOT EXISTS comp_branchs (br_id int(11) NOT NULL AUTO_INCREMENT, br_name varchar(30) NOT NULL DEFAULT '',
  br_note varchar(200) NOT NULL DEFAULT '', br_enablesync set('Y','N') DEFAULT 'Y', br_syncbrid int(11) DEFAULT 0,
  br_expbills varchar(400) NOT NULL DEFAULT '', br_expbn varchar(400) NOT NULL DEFAULT '',
  br_exporders varchar(400) NOT NULL DEFAULT '',
  br_exppr varchar(400) NOT NULL DEFAULT '', br_impbills varchar(400) NOT NULL DEFAULT '',
  br_impbn varchar(400) NOT NULL DEFAULT '',
  br_imporders varchar(400) NOT NULL DEFAULT '', br_imppr varchar(400) NOT NULL DEFAULT '',
  br_ExpTbls varchar(255) DEFAULT '-',
  br_ImpTbls varchar(255) DEFAULT '-', br_Expstrbalance set('Y','N') DEFAULT 'N', br_syncperiod int(11) DEFAULT 60,
  br_syncStorbalperiod int(11) DEFAULT 300, br_locksyncb4date date DEFAULT NULL, br_syncedit set('Y','N') DEFAULT 'Y',
  br_syncdel set('Y','N') DEFAULT 'Y', br_imppns varchar(400) DEFAULT '', br_exppns varchar(400) DEFAULT '',
  br_uuid varchar(50) NOT NULL DEFAULT '', PRIMARY KEY (br_id));
)sql";

// A scratch database per test, a connection to it and the steps of the range run as the engine
// runs them (step 650 needs the packaged stored routines).
class Steps561 : public ::testing::Test {
 protected:
  // The database requirement comes first, before any files are written. The directory made here is
  // the one Run passes to each upgrade.
  static void SetUpTestSuite() {
    RequireDb();
    files_ = std::make_unique<FilesDir>();
    WritePackagedFiles(files_->Path());
  }
  // The directory is held by a static pointer, so it is released here, when the suite ends, rather
  // than at program exit.
  static void TearDownTestSuite() { files_.reset(); }

  // A database of the tables in `sql`; with the option routines when the steps read options.
  void Make(const std::string& sql, bool routines = false) {
    // Tests that loop over cases call Make repeatedly and rely on an empty database each time,
    // since their CREATE TABLE statements have no IF NOT EXISTS.
    db_ = ScratchDatabase("s561");
    if (!sql.empty()) RawSql(db_).Exec(sql);
    if (routines) InstallRoutines();
    // Replaces the connection of an earlier Make, so that the steps work on the same database that
    // Exec, Scalar and Column read through db_.
    conn_ = ConnectTo(db_);
  }
  // Unlike Make, this starts from the tables the earlier steps produce, so steps meet real column
  // definitions instead of the reduced ones written in the tests.
  void MakeBeforeRange() {
    db_ = DatabaseBeforeStep(561, "s561base");
    conn_ = ConnectTo(db_);
  }
  void InstallRoutines() {
    RawSql sql(db_);
    for (const std::string& statement : SplitSqlScript(SchemaFileText(kCompanyRoutines))) sql.Exec(statement);
  }
  // Runs one step and answers the server errors it met.
  std::vector<std::string> Run(int id) {
    // Must exist before the step starts, to catch errors that the step itself swallows. If the
    // step throws, the exception passes through Run and no list is returned; tests therefore
    // expect either a throw or a non-empty list.
    ServerErrors errors(*conn_);
    // The step is found by its Id, not by position. An id outside 561 to 651 matches nothing and
    // yields an empty list.
    for (const auto& step : Range561())
      if (step.Id == id) {
        // Each run gets a new upgrade object, so nothing kept in that object passes from one step
        // to the next; only the database and the connection carry over.
        TDC_Account_update upgrade(*conn_, "test", UpgradeEnvironment{files_->Path(), false, ""});
        step.routine(upgrade);
      }
    return errors.List();
  }
  // A recorded server error fails the test but lets it continue, whereas an exception from the
  // step ends it.
  void Apply(int id) { EXPECT_THAT(Run(id), IsEmpty()) << "step " << id; }
  // Each call makes its own RawSql, so a session setting has to travel in the same script as the
  // statements that depend on it.
  void Exec(const std::string& sql) { RawSql(db_).Exec(sql); }
  std::string Scalar(const std::string& sql) { return RawSql(db_).Scalar(sql); }
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    // Only the first column is kept, and an SQL null becomes the text NULL, so that results
    // compare as plain strings.
    for (const Row& row : RawSql(db_).Query(sql)) values.push_back(row.at(0).value_or("NULL"));
    return values;
  }
  // A column or table that does not exist gives an empty string, which the tests use as proof that
  // a column was dropped or never added.
  std::string ColumnType(const std::string& table, const std::string& column) {
    return Scalar("select column_type from information_schema.columns where table_schema=database() and table_name='" +
                  table + "' and column_name='" + column + "'");
  }

  static inline std::unique_ptr<FilesDir> files_;
  std::string db_;
  std::unique_ptr<Tconnection> conn_;
};

// The ids must run without gaps: 651 - 561 + 1 = 91 steps. The size check is an ASSERT because the
// lines below index the list directly, up to position 90.
TEST_F(Steps561, RegistryListsTheRangeInOrderWithItsRows) {
  const auto& steps = Range561();
  ASSERT_EQ(steps.size(), 91u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].Id, 561 + static_cast<int>(i));
    EXPECT_STREQ(steps[i].AuthorTag, company_steps::kAuthor);
    EXPECT_NE(steps[i].routine, nullptr);
  }
  // A step's position is its id less 561, so step 576 is at index 15.
  EXPECT_STREQ(steps[576 - 561].Date, "2013-12-1");
  EXPECT_STREQ(steps[606 - 561].Description, "siplit activity options");
  EXPECT_STREQ(steps[651 - 561].Description, "Adding Sync Card");
}

// Every statement of every step is accepted on a company upgraded up to the range, and a second
// run (a step that raised runs again from its beginning) is accepted as well.
TEST_F(Steps561, EveryStepIsAcceptedAfterTheEarlierStepsAndAgain) {
  MakeBeforeRange();
  // The second pass runs over a database that already has the end state of the range, so every
  // step has to cope with its own results and with those of later steps.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& step : Range561()) Apply(step.Id);
  for (const char* table : {"tbl_app_commands", "bill_references", "activetylog_option", "bill_addmmdetails",
                            "pos_voucherdiscount", "bank_group", "sync"})
    EXPECT_EQ(Scalar(std::string("select engine from information_schema.tables where table_schema=database() and "
                                 "table_name='") +
                     table + "'"),
              "InnoDB")
        << table;
  // The part of a collation name before the first underscore is its character set, for example
  // utf8 in utf8_general_ci. The database default and the new table must agree on it.
  EXPECT_EQ(Scalar("select default_character_set_name from information_schema.schemata where schema_name=database()"),
            Scalar("select substring_index(table_collation,'_',1) from information_schema.tables where "
                   "table_schema=database() and table_name='sync'"));
  // The statistics view has one row per indexed column, so three names without repeats also show
  // that each index covers a single column.
  EXPECT_THAT(Column("select index_name from information_schema.statistics where table_schema=database() and "
                     "table_name='bill_references' order by index_name"),
              ElementsAre("PRIMARY", "UK_billref_orginbillid", "UK_billref_subbillid"));
  EXPECT_EQ(Scalar("select count(*) from information_schema.statistics where table_schema=database() and "
                   "table_name='bill' and index_name='UK_bill_uuid' and non_unique=0"),
            "1");
  EXPECT_EQ(ColumnType("sync", "sync_syncperiod"), "int(11)");
  EXPECT_EQ(Scalar("select column_default from information_schema.columns where table_schema=database() and "
                   "table_name='sync' and column_name='sync_syncStorbalperiod'"),
            "300");
  EXPECT_EQ(ColumnType("acc_account", "acc_domain"), "varchar(255)");
  EXPECT_EQ(ColumnType("client_points", "cp_origin_id"), "int(11)");
  // From here on an empty type means the column is gone. For instance step 648 drops IS_process,
  // step 651 drops br_syncbrid and step 615 drops add_Total, after their contents have been
  // carried elsewhere or folded in.
  EXPECT_EQ(ColumnType("client_points", "IS_process"), "");
  EXPECT_EQ(ColumnType("comp_branchs", "br_syncbrid"), "");
  EXPECT_EQ(ColumnType("bond_type", "Bntype_autoeffectaccs"), "");
  EXPECT_EQ(ColumnType("bill_detail", "add_Total"), "");
}

TEST_F(Steps561, AStepOnAMissingTableLeavesAtItsRead) {
  Make("create table bill_type (BType_ID int primary key)");
  EXPECT_ANY_THROW(Run(585));  // the index check reads bill
  EXPECT_ANY_THROW(Run(576));  // the branch count reads comp_branchs
  // Step 576 added this column before its failing read, and the change stays although the step
  // threw. This is why a step has to accept its own partial results when it runs again.
  EXPECT_EQ(ColumnType("bill_type", "BType_brxchange"), "set('Y','N')");
}

TEST_F(Steps561, AddsKeepAnExistingColumnAndChangesSkipAMissingOne) {
  // BType_refloadcc is given an unusual type on purpose, so that any attempt to alter or recreate
  // the existing column would show.
  Make(
      "create table bill_type (BType_ID int primary key, BType_refloadcc varchar(3) default 'x');"
      "create table material (Material_ID int primary key, Material_Note varchar(300) NOT NULL DEFAULT '');"
      "create table bond_type (bn_typeid int primary key);"
      "create table acc_bonds (Bn_Id int primary key)");
  Apply(563);
  Apply(605);  // no Material_Min or Material_Max
  Apply(621);  // nothing to drop
  Apply(640);  // 300 characters already
  EXPECT_EQ(ColumnType("bill_type", "BType_refloadcc"), "varchar(3)");
  EXPECT_EQ(ColumnType("material", "Material_Min"), "");
  EXPECT_EQ(ColumnType("material", "Material_Note"), "varchar(300)");
  EXPECT_EQ(ColumnType("bond_type", "Bntype_autopost"), "set('Y','N')");
}

TEST_F(Steps561, NotesOfTheItemCardAreWidenedOnlyWhenShort) {
  Make("create table material (Material_ID int primary key, Material_Note varchar(150) NOT NULL DEFAULT '')");
  // Here 150 characters become 450, while the test above leaves 300 alone; together they fix the
  // widening as conditional on the present length.
  Apply(640);
  EXPECT_EQ(ColumnType("material", "Material_Note"), "varchar(450)");
}

TEST_F(Steps561, NamedIndexesAreAddedOnce) {
  Make("create table bill (Bill_ID int primary key, Bill_Orgin int, Bill_OrginId int, Bill_Man_ID int);");
  Apply(585);
  // MySQL refuses a second index of the same name, so without a check in the step this run would
  // report an error.
  Apply(585);
  EXPECT_THAT(Column("select index_name from information_schema.statistics where table_schema=database() and "
                     "table_name='bill' and index_name like 'UK%' order by index_name"),
              ElementsAre("UK_Bill_Man_ID", "UK_Bill_Orgin", "UK_Bill_OrginId"));
}

// Dates are read day first and numbers as days since 1899-12-30: 01/07/2013 becomes 2013-07-01,
// and 41455.75 becomes 2013-06-30 with its time part dropped. The end of the year is the day
// before the start's anniversary, here 2014-06-30. A time is a fraction of a day, so 0.25 gives
// 06:00:00. The flag orcstbytb is inverted, and a missing one ends as 0.
TEST_F(Steps561, DateAndTimeOptionsAreRewrittenInFixedFormats) {
  // The clock is fixed because a missing or unreadable accSyear falls back to 1 January of the
  // current year, which the cases expect to be 2013.
  SetClock([] { return TDateTime::FromDateTime(2013, 9, 26, 10, 0, 0); });
  struct Case {
    std::string stored;                 // rows of a_options
    std::vector<std::string> expected;  // accSyear, accEyear, filelockdate, orcstbytb, bkuptime, FromTime_AdvRest
  };
  const std::vector<Case> cases = {
      {"('accSyear','01/07/2013'),('orcstbytb','1'),('bkuptime','0.5'),('filelockdate','41455.75')",
       {"2013-07-01", "2014-06-30", "2013-06-30", "0", "12:00:00", "00:00:00"}},
      {"('orcstbytb','0'),('FromTime_AdvRest','0.25')",
       {"2013-01-01", "2013-12-31", "2013-01-01", "1", "00:00:00", "06:00:00"}},
      {"('accSyear','no date'),('filelockdate','x')",
       {"2013-01-01", "2013-12-31", "1899-12-30", "0", "00:00:00", "00:00:00"}},
  };
  for (const Case& c : cases) {
    Make(
        "create table a_options (OP_Var varchar(100) NOT NULL DEFAULT '' primary key, OP_Value text);"
        "create table tbl_pocket_options (option_id int auto_increment primary key, option_code int);"
        "insert into tbl_pocket_options (option_code) values (24),(25),(26);"
        "insert into a_options values " +
            c.stored,
        true);
    Apply(562);
    std::vector<std::string> got;
    for (const char* key : {"accSyear", "accEyear", "filelockdate", "orcstbytb", "bkuptime", "FromTime_AdvRest"})
      got.push_back(Scalar(std::string("select OP_Value from a_options where OP_Var='") + key + "'"));
    EXPECT_EQ(got, c.expected) << c.stored;
    // Of the codes 24, 25 and 26 only the first survives the step.
    EXPECT_THAT(Column("select option_code from tbl_pocket_options"), ElementsAre("24"));
  }
  // The clock set above is not part of the fixture, so it has to be given back here or later tests
  // would run with a fixed date.
  SetClock({});
}

// Besides the accounts, these are the tables whose columns hold account ids. A merge must redirect
// all five columns before an account may go.
const char* const kAccountTables =
    "create table acc_account (acc_id int primary key, acc_name varchar(50), acc_uuid varchar(50), "
    "acc_R_Id int default 0);"
    "create table acc_moneymoves (mm_id int auto_increment primary key, MM_Acc_Id int);"
    "create table paper_note (pn_id int auto_increment primary key, pn_fto_accid int, pn_accid int);"
    "create table bill (Bill_ID int auto_increment primary key, Bill_Madeen_Acc int, Bill_Dean_Acc int);";

// Accounts 7, 9 and 12 share both name and marker, so the lowest id stays and references to 9 and
// 12 become 7. Account 15 has the same name but its own uuid and is left alone; 20 has the marker
// but no double.
TEST_F(Steps561, AccountsSavedTwiceWithTheMarkerUuidAreMerged) {
  Make(std::string(kAccountTables) +
       "insert into acc_account values (7,'cash','getnewuuid',0),(9,'cash','getnewuuid',0),"
       "(12,'cash','getnewuuid',0),(15,'cash','u15',0),(20,'bank','getnewuuid',0);"
       "insert into acc_moneymoves (MM_Acc_Id) values (9),(12),(15),(20);"
       "insert into paper_note (pn_fto_accid,pn_accid) values (12,9);"
       "insert into bill (Bill_Madeen_Acc,Bill_Dean_Acc) values (9,12);");
  Apply(572);
  EXPECT_THAT(Column("select acc_id from acc_account order by acc_id"), ElementsAre("7", "15", "20"));
  EXPECT_THAT(Column("select MM_Acc_Id from acc_moneymoves order by mm_id"), ElementsAre("7", "7", "15", "20"));
  EXPECT_EQ(Scalar("select concat(pn_fto_accid,',',pn_accid) from paper_note"), "7,7");
  EXPECT_EQ(Scalar("select concat(Bill_Madeen_Acc,',',Bill_Dean_Acc) from bill"), "7,7");
  EXPECT_EQ(Scalar("select count(*) from acc_account where acc_uuid='getnewuuid'"), "0");
  // Three accounts remain with three different uuids, so the marker was replaced by a separate
  // value per account and not by one shared value.
  EXPECT_EQ(Scalar("select count(distinct acc_uuid) from acc_account"), "3");
}

// The merge cannot move references without acc_moneymoves, so the step throws, yet the markers are
// still replaced. Both accounts remain, so no account is lost while rows may still refer to it.
TEST_F(Steps561, AFailingMergeStillReplacesTheMarkerUuids) {
  Make(
      "create table acc_account (acc_id int primary key, acc_name varchar(50), acc_uuid varchar(50));"
      "insert into acc_account values (1,'a','getnewuuid'),(2,'a','getnewuuid');");  // no journal table
  EXPECT_ANY_THROW(Run(572));
  EXPECT_EQ(Scalar("select count(*) from acc_account where acc_uuid='getnewuuid'"), "0");
  EXPECT_EQ(Scalar("select count(*) from acc_account"), "2");
}

// The uuids differ here, as this step compares name and acc_R_Id instead. Accounts 3 and 4 share x
// and 5 and become 3; account 5 has another reference. Accounts 6 and 8 agree too, but a reference
// of 0 does not count as shared, so both stay.
TEST_F(Steps561, AccountsWithTheSameNameAndReferenceAreMerged) {
  Make(std::string(kAccountTables) +
       "insert into acc_account values (3,'x','a',5),(4,'x','b',5),(5,'x','c',6),(6,'y','d',0),(8,'y','e',0);"
       "insert into acc_moneymoves (MM_Acc_Id) values (4),(5),(8);");
  Apply(573);
  EXPECT_THAT(Column("select acc_id from acc_account order by acc_id"), ElementsAre("3", "5", "6", "8"));
  EXPECT_THAT(Column("select MM_Acc_Id from acc_moneymoves order by mm_id"), ElementsAre("3", "5", "8"));
}

// Account 3 has no final account and takes 40 from its father 2, while 4 keeps its own 41.
// Accounts 1 and 5 have no father and stay null, shown as a dash.
TEST_F(Steps561, AccountsWithoutFinalAccountTakeTheirFathers) {
  Make(
      "create table acc_account (acc_id int primary key, Acc_FatherAcc int, Acc_FinalAcc int);"
      "insert into acc_account values (1,0,NULL),(2,0,40),(3,2,NULL),(4,2,41),(5,0,NULL)");
  Apply(571);
  EXPECT_THAT(Column("select ifnull(Acc_FinalAcc,'-') from acc_account order by acc_id"),
              ElementsAre("-", "40", "40", "41", "-"));
}

// References are lists of quoted ids and must match whole: types 1 and 3 are not marked although
// their digits occur in "13". Type 4 is not marked either, because the type that refers to it has
// WorkasResturn set to Y.
TEST_F(Steps561, BillTypesReferredToByOthersTakePartInBranchExchange) {
  const std::string types =
      "create table bill_type (BType_ID int primary key, WorkasResturn set('Y','N') default 'N', "
      "btype_refbills varchar(250) default '');"
      "create table comp_branchs (br_id int primary key);"
      "insert into bill_type values (1,'N','\"2\",\"13\"'),(2,'N',''),(3,'Y','\"4\"'),(4,'N',''),(13,'N',''),"
      "(12,'N','');";
  // One row in comp_branchs is enough for the exchange to be switched on, even when its id is 0.
  Make(types + "create table bill (Bill_ID int primary key, Notes varchar(100)); insert into comp_branchs values (0);");
  Apply(576);
  EXPECT_THAT(Column("select BType_ID from bill_type where BType_brxchange='Y' order by BType_ID"),
              ElementsAre("2", "13"));
  EXPECT_EQ(ColumnType("bill", "Notes"), "varchar(255)");
  // No branches; notes longer than the new width are kept whole.
  Make(types + "create table bill (Bill_ID int primary key, Notes text); insert into bill values (1,repeat('n',300));");
  Apply(576);
  // The same references mark nothing when comp_branchs is empty.
  EXPECT_EQ(Scalar("select count(*) from bill_type where BType_brxchange='Y'"), "0");
  EXPECT_EQ(Scalar("select length(Notes) from bill"), "300");
}

// The lowest ml_id of each material and store pair is kept: rows 1, 2 and 4 are all (1,1), so 2
// and 4 go. A sole branch 5 is renumbered to 0, but with branches 3 and 5 neither is changed.
TEST_F(Steps561, DuplicateStockLimitsGoAndASingleBranchBecomesTheMainOne) {
  const std::string limits =
      "create table mat_limits (ml_matid int, ml_strid int, ml_id int auto_increment primary key);"
      "insert into mat_limits (ml_matid,ml_strid) values (1,1),(1,1),(1,2),(1,1),(2,1);"
      "create table comp_branchs (br_id int primary key);";
  struct Case {
    std::string branches;
    std::vector<std::string> after;
  };
  for (const Case& c : std::vector<Case>{{"(5)", {"0"}}, {"(3),(5)", {"3", "5"}}, {"(0)", {"0"}}}) {
    Make(limits + "insert into comp_branchs values " + c.branches);
    Apply(583);
    EXPECT_THAT(Column("select ml_id from mat_limits order by ml_id"), ElementsAre("1", "3", "5"));
    EXPECT_EQ(Column("select br_id from comp_branchs order by br_id"), c.after) << c.branches;
  }
}

// A type gets Y when a bond of Bn_Type 1 has a journal row with a delegate other than 0. Type 2
// fails on Bn_Type and type 3 on the delegate, so each condition is tested alone.
TEST_F(Steps561, BondTypesWithDelegatesOnTheirJournalAddTheClientsDelegate) {
  Make(
      "create table bond_type (bn_typeid int primary key);"
      "create table acc_bonds (Bn_Id int primary key, Bond_Type_ID int, Bn_Type int);"
      "create table acc_moneymoves (MM_Bn_Id int, mm_delid int);"
      "insert into bond_type values (1),(2),(3);"
      "insert into acc_bonds values (10,1,1),(11,2,2),(12,3,1);"
      "insert into acc_moneymoves values (10,4),(11,4),(12,0);");
  Apply(588);
  EXPECT_THAT(Column("select Bntype_addclientdel from bond_type order by bn_typeid"), ElementsAre("Y", "N", "N"));
}

TEST_F(Steps561, BillReferencesMoveToTheirOwnTable) {
  Make(
      "create table bill (Bill_ID int primary key, Bill_Man_ID int NOT NULL DEFAULT 0);"
      "insert into bill values (1,0),(2,1),(3,1),(4,2);");
  Apply(598);
  EXPECT_THAT(Column("select concat(billref_orginbillid,'>',billref_subbillid) from bill_references order by "
                     "billref_subbillid"),
              ElementsAre("1>2", "1>3", "2>4"));
  // The old column is cleared once its pairs are copied, so a repeated run finds no reference left
  // to move.
  EXPECT_EQ(Scalar("select count(*) from bill where Bill_Man_ID<>0"), "0");
}

// The apostrophe in the first value must survive the copy. Since concat_ws skips nulls, the two
// adjacent bars show that the absent second option is stored as an empty string and not as null.
TEST_F(Steps561, ActivityLogOptionsMoveToTheirTable) {
  Make(
      "create table a_options (OP_Var varchar(100) NOT NULL DEFAULT '' primary key, OP_Value text);"
      "insert into a_options values ('ActiveyProps1','a''b'),('ActiveyProps3','c'),('other','o');",
      true);
  Apply(606);
  EXPECT_EQ(Scalar("select concat_ws('|',activetylog_Props1,activetylog_Props2,activetylog_Props3) from "
                   "activetylog_option"),
            "a'b||c");
  EXPECT_THAT(Column("select OP_Var from a_options"), ElementsAre("other"));
}

TEST_F(Steps561, LineAdditionsAreFoldedIntoTheUnitPrice) {
  const char* const line =
      "(Id int auto_increment primary key, Unit_ID int, Price double NOT NULL DEFAULT 0, "
      "Amount double, add_Total double NOT NULL DEFAULT 0)";
  Make(std::string("create table units (ut_id int primary key, Ut_Equal double);"
                   "insert into units values (1,1),(2,12);"
                   "create table bill_detail ") +
       line + "; create table or_detail " + line +
       "; create table pr_detail (Id int primary key, Price double);"
       "insert into bill_detail (Unit_ID,Price,Amount,add_Total) values (1,10,4,2),(2,10,24,6),(1,10,0,5),(1,10,3,0);"
       "insert into or_detail (Unit_ID,Price,Amount,add_Total) values (1,7,2,1);");
  Apply(615);
  EXPECT_THAT(Column("select Price from bill_detail order by Id"), ElementsAre("10.5", "13", "10", "10"));
  EXPECT_THAT(Column("select Price from or_detail"), ElementsAre("7.5"));
  EXPECT_EQ(ColumnType("bill_detail", "add_Total"), "");
  EXPECT_EQ(ColumnType("or_detail", "add_Total"), "");
}

TEST_F(Steps561, TheLineAdditionStaysWhenItCannotBeFolded) {
  Make(
      "create table bill_detail (Id int primary key, Unit_ID int, Price double, Amount double, add_Total double);"
      "create table pr_detail (Id int primary key); create table or_detail (Id int primary key);"
      "insert into bill_detail values (1,1,10,2,4)");  // no units table
  // Run is used instead of Apply because server errors are allowed here, though an exception is
  // not. The column has to stay, as dropping it would lose the 4 that never reached the price.
  Run(615);
  EXPECT_EQ(ColumnType("bill_detail", "add_Total"), "double");
}

// The digits come from comma_price, plus two: 3 gives five decimals, 1.23457. A missing or
// non-numeric option counts as 2, giving four decimals, 1.2346.
TEST_F(Steps561, UnitPricesAreRoundedToTheBranchPriceDigitsPlusTwo) {
  const std::string units =
      "create table units (ut_id int primary key, Ut_Sell_Price float, Ut_BuyPrice double, Ut_HG_Price double, "
      "Ut_G_Price double, Ut_Dis_Price double, Ut_Exp_Price double);"
      "insert into units values (1,0,1.23456789,1.23456789,1.23456789,1.23456789,1.23456789);"
      "create table branch_a_options (OP_Var varchar(100) primary key, OP_Value varchar(255));";
  struct Case {
    std::string option;
    std::string price;
  };
  for (const Case& c :
       std::vector<Case>{{"", "1.2346"}, {"('comma_price','3')", "1.23457"}, {"('comma_price','x')", "1.2346"}}) {
    Make(units + (c.option.empty() ? "" : "insert into branch_a_options values " + c.option), true);
    Apply(616);
    EXPECT_EQ(Scalar("select Ut_BuyPrice from units"), c.price) << c.option;
    // Each comparison yields 1 when equal, so 11 means both other prices were rounded to the same
    // value.
    EXPECT_EQ(Scalar("select concat(Ut_Exp_Price=Ut_BuyPrice,Ut_HG_Price=Ut_BuyPrice)"
                     " from units"),
              "11");
    EXPECT_EQ(ColumnType("units", "Ut_Sell_Price"), "double unsigned");
  }
}

// The percentage is what remains of the final price after price and addition, relative to the
// price: (150 - 100 - 10) / 100 = 40 percent. A price of 0 or null gives 0 instead of a division.
TEST_F(Steps561, RepriceLinesGetTheirWinPercentOnlyWhenTheColumnIsNew) {
  Make(
      "create table mat_reprice_det (id int primary key, mat_price double, mat_add double, mat_final double);"
      "insert into mat_reprice_det values (1,100,10,150),(2,0,0,5),(3,NULL,0,5)");
  Apply(631);
  EXPECT_THAT(Column("select mat_winper from mat_reprice_det order by id"), ElementsAre("40", "0", "0"));
  Exec("update mat_reprice_det set mat_final=300");
  // With a final price of 300 a new calculation would give 190. The value stays 40 because the
  // column already exists, so a rerun does not overwrite later data.
  Apply(631);
  EXPECT_EQ(Scalar("select mat_winper from mat_reprice_det where id=1"), "40");
}

// One run takes away the lowest id of each group that has duplicates. Rows 1 and 2 leave 2, but
// the three rows 5, 6 and 7 still leave 6 and 7. Row 4 has another pc_orgin and forms its own
// group.
TEST_F(Steps561, OneDuplicatePaymentConditionPerOriginIsRemoved) {
  Make(
      "create table payment_conditions (pc_id int primary key, pc_orgin int, pc_orginid int);"
      "insert into payment_conditions values (1,1,10),(2,1,10),(3,1,11),(4,2,10),(5,1,12),(6,1,12),(7,1,12)");
  Apply(641);
  EXPECT_THAT(Column("select pc_id from payment_conditions order by pc_id"), ElementsAre("2", "3", "4", "6", "7"));
}

// The presence of Bill_Id decides everything: with it, 44 moves to cp_origin_id, cp_origin becomes
// 0 and IS_process is dropped; without it the table is left untouched.
TEST_F(Steps561, ClientPointsAreAdjustedOnlyWhenTheyHaveBillIds) {
  Make(
      "create table client_points (cp_id int primary key, Bill_Id int, IS_process int);"
      "insert into client_points values (1,44,1)");
  Apply(648);
  EXPECT_EQ(Scalar("select concat(cp_origin_id,',',cp_origin) from client_points"), "44,0");
  EXPECT_EQ(ColumnType("client_points", "IS_process"), "");
  Make("create table client_points (cp_id int primary key, IS_process int)");
  Apply(648);
  EXPECT_EQ(ColumnType("client_points", "IS_process"), "int(11)");
  EXPECT_EQ(ColumnType("client_points", "cp_origin"), "");
}

// Bank 1 uses account 2 and takes its currency 4; bank 2 names account 9, which does not exist,
// and ends with 0. In the second table the currency column is already there, so its 7 is kept
// although the account says 4.
TEST_F(Steps561, BanksTakeTheCurrencyOfTheirAccountOnce) {
  const std::string tables =
      "create table acc_account (acc_id int primary key, Cur_Id int);"
      "insert into acc_account values (1,3),(2,4);"
      "create table client (Client_ID int primary key);";
  Make(tables + "create table banks (bank_id int primary key, bank_accid int); insert into banks values (1,2),(2,9);");
  Apply(649);
  EXPECT_THAT(Column("select banks_Cur_id from banks order by bank_id"), ElementsAre("4", "0"));
  Make(tables +
       "create table banks (bank_id int primary key, bank_accid int, banks_Cur_id int default 0);"
       "insert into banks values (1,2,7);");
  Apply(649);
  EXPECT_EQ(Scalar("select banks_Cur_id from banks"), "7");
  EXPECT_EQ(ColumnType("client", "client_bankNote"), "varchar(255)");
}

TEST_F(Steps561, SyncSettingsOfTheBranchesBecomeCards) {
  Make(std::string(kSyncBranches) + "create table activety (id int primary key);");
  // Step 594 runs first because the rows below fill br_syncactivity, which the table definition
  // above does not have.
  Apply(594);
  // The id column is AUTO_INCREMENT, so MySQL would replace 0 by the next number;
  // NO_AUTO_VALUE_ON_ZERO keeps branch 0 as 0. It applies to the session, hence the single script.
  Exec(
      "set session sql_mode=concat(@@sql_mode,',NO_AUTO_VALUE_ON_ZERO');"
      "insert into comp_branchs (br_id,br_name,br_note,br_enablesync,br_syncbrid,br_expbills,br_syncperiod,"
      "br_locksyncb4date,br_uuid,br_syncactivity) values "
      "(0,'main','n0','Y',7,'1,2',30,'2014-05-06','u0','Y'),"
      "(2,'north','it''s','Y',9,'',NULL,NULL,'u2','N'),"
      "(3,'off','','N',9,'',60,NULL,'u3','N'),"
      "(4,'south','','Y',9,'3',60,NULL,'u4','N'),"
      "(5,'east','','Y',5,'',60,NULL,'u5','N')");
  Apply(651);
  // Enabled branches 0, 2, 4 and 5 become cards 1 to 4, and disabled branch 3 gets none. Branches
  // 2 and 4 share br_syncbrid 9, so both cards name 2, the first card of that pair. Branch 5 names
  // its own card 4, and the card of branch 0 has 0. Null periods and dates stay null.
  EXPECT_THAT(Column("select concat_ws('|',sync_id,sync_name,sync_note,sync_syncserverid,sync_expbills,"
                     "ifnull(sync_syncperiod,'null'),ifnull(sync_locksyncb4date,'null'),sync_uuid,sync_syncactivity,"
                     "sync_ExpTbls) from sync order by sync_id"),
              ElementsAre("1|main|n0|0|1,2|30|2014-05-06|u0|Y|-", "2|north|it's|2||null|null|u2|N|-",
                          "3|south||2|3|60|null|u4|N|-", "4|east||4||60|null|u5|N|-"));
  for (const char* column : {"br_enablesync", "br_syncbrid", "br_expbills", "br_syncactivity", "br_locksyncb4date"})
    EXPECT_EQ(ColumnType("comp_branchs", column), "") << column;
  // The uuid is copied to the card but also remains on the branch, unlike the synchronisation
  // columns.
  EXPECT_EQ(ColumnType("comp_branchs", "br_uuid"), "varchar(50)");
}

TEST_F(Steps561, BranchSyncSettingsStayWhenTheirCardsCannotBeWritten) {
  // A card table of another shape is left as it is, so the cards are refused.
  Make(std::string(kSyncBranches) + "alter table comp_branchs add br_syncactivity set('Y','N') default 'N';"
       "insert into comp_branchs (br_id,br_name,br_expbills) values (1,'a','x');"
       "create table sync (sync_id int primary key);");
  // The refused insert appears as a recorded server error, not as an exception, and the step must
  // then leave the old columns in place, as they hold the only copy of the settings.
  EXPECT_THAT(Run(651), ::testing::Not(IsEmpty()));
  EXPECT_EQ(Scalar("select br_expbills from comp_branchs where br_enablesync='Y'"), "x");
}

TEST_F(Steps561, WithoutBranchSyncSettingsOnlyTheCardTableIsMade) {
  Make(
      "create table comp_branchs (br_id int primary key, br_name varchar(30)); insert into comp_branchs values "
      "(1,'a')");
  // Without the br_ synchronisation columns there is nothing to copy, but the sync table must
  // still exist afterwards, empty.
  Apply(651);
  EXPECT_EQ(Scalar("select count(*) from sync"), "0");
  EXPECT_EQ(ColumnType("comp_branchs", "br_name"), "varchar(30)");
}

// Both occurrences of the placeholder in the text are replaced, not just the first. The existing
// destbwidth of 10 is overwritten with 75, and options that were absent are inserted.
TEST_F(Steps561, CompanyOptionsOfTheDesignAndTheSmsTextAreSet) {
  Make(
      "create table a_options (OP_Var varchar(100) NOT NULL DEFAULT '' primary key, OP_Value text);"
      "insert into a_options values ('Smstxt','quendabalance due, quendabalance'),('destbwidth','10')",
      true);
  Apply(635);
  Apply(636);
  Apply(637);
  // The expected order puts Smstxt last, which holds when OP_Var sorts without regard to case; a
  // binary collation would put the capital letter first.
  EXPECT_THAT(Column("select concat(OP_Var,'=',OP_Value) from a_options order by OP_Var"),
              ElementsAre("destbheight=75", "destbwidth=75", "enablesecdes=1", "ffcellhieght=60", "ffmcellwidth=90",
                          "Smstxt=%balance% due, %balance%"));
}

}  // namespace
}  // namespace quenda::test
