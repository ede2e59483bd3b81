/*
 * Checks the company upgrade steps 459 to 560, partly on a base schema raised through steps 198 to
 * 458 and partly on scratch databases that hold the few tables a step touches. Db459 carries both
 * sides of a test: steps run on its conn, while setup and most checks go through its sql. Steps
 * usually go through RunStep; one that needs the language list is fetched with Routine and called
 * on an upgrade object that carries an environment. Results are mostly compared as one joined
 * string. The clock and an environment variable belong to the whole process, so the tests that
 * change them put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/datetime.h"
#include "common/ini_file.h"
#include "common/variant.h"
#include "core/db/dataset.h"
#include "core/lang/lang_tables.h"
#include "core/lang/languages_list.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/company_steps/steps_459_560_p.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "session/base/ini_option.h"

namespace quenda::test {
namespace {

using company_steps::Steps459To560;

// Held in a static, so the list is built once and later calls return the same object.
const std::vector<TDC_Account_update::Step>& Range459() {
  static const auto steps = Steps459To560();
  return steps;
}

// Hands out the routine alone, for a test that builds its own TDC_Account_update with an
// environment. An unknown id throws, so a wrong number fails the test at once instead of yielding
// an empty routine.
TDC_Account_update::Routine Routine(int id) {
  for (const auto& step : Range459())
    if (step.Id == id) return step.routine;
  throw std::invalid_argument("no step " + std::to_string(id));
}

// Option rows and the option routines, for databases made without the base schema.
constexpr const char* kOptionTables =
    "CREATE TABLE a_options (OP_Var varchar(100) NOT NULL DEFAULT '', OP_Value text, PRIMARY KEY (OP_Var));"
    "CREATE TABLE branch_a_options (OP_Var varchar(100) NOT NULL DEFAULT '', OP_Value varchar(255) NOT NULL "
    "DEFAULT '', PRIMARY KEY (OP_Var));";

// The branches as steps before this range leave them.
constexpr const char* kBranches = R"sql(
CREATE TABLE comp_branchs (br_id int(11) NOT NULL AUTO_INCREMENT, br_code varchar(30) NOT NULL DEFAULT '',
  br_fatherid int(11) NOT NULL DEFAULT 0, br_createdt datetime DEFAULT NULL, br_name varchar(255) NOT NULL DEFAULT '',
  br_latinname varchar(255) NOT NULL DEFAULT '', br_postions varchar(255) NOT NULL DEFAULT '',
  br_tel varchar(50) NOT NULL DEFAULT '', br_fax varchar(50) NOT NULL DEFAULT '', br_note text,
  br_bills varchar(254) DEFAULT '', br_bonds varchar(254) DEFAULT '', br_pos varchar(254) DEFAULT '',
  br_orders varchar(254) DEFAULT '', br_mat varchar(254) DEFAULT '', br_Class varchar(254) DEFAULT '',
  br_Pn varchar(254) DEFAULT '', br_sotre varchar(100) DEFAULT '', br_cc int(11) DEFAULT 0,
  br_fbalance int(11) DEFAULT 0, br_fwings int(11) DEFAULT 0, br_fmot int(11) DEFAULT 0, br_femp int(11) DEFAULT 0,
  user_id int(11) DEFAULT 0, per_level int(11) DEFAULT 0, br_syncbrid int(11) DEFAULT 0,
  br_enablesync set('Y','N') DEFAULT 'Y', br_curid int(11) DEFAULT 1, PRIMARY KEY (br_id));
)sql";

// A scratch database with its own connection.
struct Db459 {
  // Members are initialised in the order of their declaration: name, conn, sql. A setup text runs
  // through sql before the constructor ends, so a step finds its tables ready; an empty one is
  // skipped.
  Db459(const std::string& database, const std::string& setup) : name(database), conn(ConnectTo(database)), sql(database) {
    if (!setup.empty()) sql.Exec(setup);
  }
  std::string name;
  // The unique_ptr keeps the struct from being copied. The helpers below return a freshly built
  // value, which is constructed directly in the caller's variable.
  std::unique_ptr<Tconnection> conn;
  // Made from the database name and not from conn, so setup and checks do not share the connection
  // object that the steps use.
  RawSql sql;

  // Does not look at server errors itself; a test that wants them checked puts a ServerErrors on
  // conn around its calls.
  void Step(int id) { RunStep(Range459(), id, *conn); }
  // Installs the stored routines in this database. Tests whose steps work with options call it
  // once the option tables exist and before the first step.
  void Routines() { conn->execute_script(SchemaFileText(kCompanyRoutines)); }
  std::string Option(const std::string& table, const std::string& key) {
    return sql.Scalar("select OP_Value from " + table + " where OP_Var='" + key + "'");
  }
  // A missing table gives a count of 0 as well, so false does not prove that the table is there.
  bool HasColumn(const std::string& table, const std::string& column) {
    return sql.Scalar("select count(*) from information_schema.columns where table_schema='" + name +
                      "' and table_name='" + table + "' and column_name='" + column + "'") == "1";
  }
  // The text in what is pasted in as SQL, which lets the shape checks wrap column_default in
  // ifnull.
  std::string Column(const std::string& table, const std::string& column, const std::string& what) {
    return sql.Scalar("select " + what + " from information_schema.columns where table_schema='" + name +
                      "' and table_name='" + table + "' and column_name='" + column + "'");
  }
};

// The base schema brought to the range by the registered steps before it.
Db459 CompanyBeforeRange(const std::string& tag) {
  const std::string name = BaseDatabase(kCompanyBaseSchema, tag);
  // This connection serves the earlier steps and is released on return; the Db459 handed back
  // opens one of its own.
  auto conn = ConnectTo(name);
  conn->execute_script(SchemaFileText(kCompanyRoutines));
  // The two ranges run in ascending order, 198 to 458, because a step may count on what an earlier
  // one left behind.
  for (const auto& earlier : {company_steps::Steps198To330(), company_steps::Steps331To458()})
    for (const auto& step : earlier) RunStep(earlier, step.Id, *conn);
  // Older databases still hold the asset cost table that no step makes; its presence has the
  // assets recomputed.
  return Db459(name, "CREATE TABLE assets_costs (id int(11) NOT NULL AUTO_INCREMENT, PRIMARY KEY (id));");
}

// A database that holds only the tables a test makes.
Db459 Scratch(const std::string& tag, const std::string& tables) { return Db459(ScratchDatabase(tag), tables); }

// Closes each cell with a bar and each row with a semicolon, so a row of 1 and a null becomes
// 1|NULL|; and an empty text stays distinct from a null.
std::string Joined(const std::vector<Row>& rows) {
  std::string out;
  for (const Row& row : rows) {
    for (const auto& cell : row) out += (cell ? *cell : "NULL") + std::string("|");
    out += ";";
  }
  return out;
}

// The first column of every row, sorted.
std::vector<std::string> Lines(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& row : rows) out.push_back(row.at(0).value_or("NULL"));
  // Sorted here whatever order the server used: its collation may ignore case, while
  // std::set_symmetric_difference needs both lists in the order of std::string's own comparison.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Steps459To560, RegistryRowsAscendAndCoverTheRange) {
  const auto& steps = Range459();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().Id, 459);
  EXPECT_EQ(steps.back().Id, 560);
  // There are 560 - 459 + 1 = 102 ids in the range. With both ends fixed and the ids strictly
  // rising, this size leaves no room for a gap or a repeat.
  EXPECT_EQ(steps.size(), 102u);
  std::set<TDC_Account_update::Routine> seen;
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1].Id, steps[i].Id);
  for (const auto& s : steps) {
    EXPECT_STREQ(s.AuthorTag, company_steps::kAuthor);
    EXPECT_NE(s.routine, nullptr) << s.Id;
  }
  // Descriptions are registered as they are, trailing blanks included.
  auto description = [&](int id) {
    for (const auto& s : steps)
      if (s.Id == id) return std::string(s.Description);
    // An id that is not found yields a text that neither comparison expects, so it fails there.
    return std::string("?");
  };
  EXPECT_EQ(description(501), "adding branshuseroptions ");
  EXPECT_EQ(description(508), "adding Modify and delete to sync");
}

// Every step in order on a database shaped as before the range: the server accepts every
// statement, and every table ends as InnoDB without a latin1 character set.
TEST(Steps459To560, EveryStepIsAcceptedOnTheBaseSchema) {
  Db459 db = CompanyBeforeRange("all");
  db.Routines();
  // The process id in the name keeps test programs that run at the same time out of each other's
  // folder.
  const std::string appdata = std::filesystem::temp_directory_path() / ("q459_" + std::to_string(getpid()));
  const char* old_appdata = getenv("QUENDA_COMMON_APPDATA");
  // Copied before setenv, which may invalidate the text getenv points to. After that, old_appdata
  // serves just to tell an unset variable from an empty one.
  const std::string saved_appdata = old_appdata ? old_appdata : "";
  setenv("QUENDA_COMMON_APPDATA", appdata.c_str(), 1);
  // These rows give the data steps something to convert: a task list, a storage with a child below
  // it, and an asset.
  db.sql.Exec(
      "insert into pos (id,pos_name,pos_tasks) values (1,'a','1,2');"
      "insert into storage (Storage_ID,Storage_father_ID) values (1,0),(2,1);"
      "insert into assets (Ass_Id,Ass_Name) values (1,'a');");
  {
    ServerErrors errors(*db.conn);
    for (const auto& step : Range459())
      if (step.Id != 554) db.Step(step.Id);  // 554 calls routines of the packaged procedures
    EXPECT_EQ(errors.List(), std::vector<std::string>{});
  }
  std::filesystem::remove_all(appdata);
  // A variable that was not set has to be unset again; empty text would be a different state for
  // code that reads it later.
  if (old_appdata)
    setenv("QUENDA_COMMON_APPDATA", saved_appdata.c_str(), 1);
  else
    unsetenv("QUENDA_COMMON_APPDATA");
  // No table found means NULL from group_concat, which is compared as empty text. A failure lists
  // the names of the tables concerned.
  EXPECT_EQ(db.sql.Scalar("select group_concat(table_name) from information_schema.tables where table_schema='" +
                          db.name + "' and engine<>'InnoDB'"),
            "");
  EXPECT_EQ(db.sql.Scalar("select group_concat(table_name) from information_schema.tables where table_schema='" +
                          db.name + "' and table_collation like 'latin1%'"),
            "");
  // A few of the shapes the steps give.
  struct Expect {
    const char *table, *column, *type, *def;
  } const kShapes[] = {
      {"del_target_detail", "del_target_id", "int(11)", "0"},
      {"del_target_detail", "target_type", "tinyint(2)", "1"},
      {"bill_delivery", "Bdel_stat", "int(1)", "0"},
      {"comp_branchs", "br_syncStorbalperiod", "int(11)", "300"},
      {"comp_branchs", "br_bills", "varchar(400)", "''"},
      {"comp_branchs", "br_fatherid", "int(11)", "0"},
      {"mat_discount_det", "mat_discount_val", "double", "0"},
      {"user_permissions", "User_Name", "varchar(30)", "''"},
      {"calcut", "CalcUt_Equation", "blob", "NULL"},
      {"assets", "asset_case", "int(11)", "0"},
      {"tb_close", "close_cachedif", "double", "0"},
      {"pos_taskmenu", "task_color", "int(11)", "0"},
  };
  // MariaDB reports text defaults in quotes, so an entry of two quotes means a default of empty
  // text. ifnull turns a missing default into the word NULL, which keeps the two apart.
  for (const Expect& e : kShapes) {
    EXPECT_EQ(db.Column(e.table, e.column, "column_type"), e.type) << e.table << "." << e.column;
    EXPECT_EQ(db.Column(e.table, e.column, "ifnull(column_default,'NULL')"), e.def) << e.table << "." << e.column;
  }
  // Compared character for character, trailing blank included.
  EXPECT_EQ(db.Column("bill_delivery", "Bdel_stat", "column_comment"), "0 is equested , 1 on the way ,2 delivered ");
  EXPECT_FALSE(db.HasColumn("del_target_detail", "target_val"));
  EXPECT_FALSE(db.HasColumn("calcut", "CalcUt_LC"));
  EXPECT_FALSE(db.HasColumn("pos", "pos_tasks"));
  // The statistics view has one row for each column of an index, so 2 fits two indexes on a single
  // column each.
  EXPECT_EQ(db.sql.Scalar("select count(*) from information_schema.statistics where table_schema='" + db.name +
                          "' and table_name='mat_limits' and index_name in ('ml_matid','ml_strid')"),
            "2");
  // A child's code starts with its parent's: storage 1 gets 01, and storage 2 below it gets 01
  // followed by its own 01.
  EXPECT_EQ(db.sql.Scalar("select group_concat(storage_code order by Storage_ID) from storage"), "01,0101");
  // Every step again: adds on present columns and creates of present tables change nothing.
  const std::string kShapeSql =
      "select concat_ws('|',table_name,column_name,column_type,column_default) from information_schema.columns "
      "where table_schema='" + db.name + "' order by 1";
  // A line holds the type and default as well as the name, so a redefined column would show up
  // just like an added one.
  const auto shape = Lines(db.sql.Query(kShapeSql));
  // The ids in this list run a second time, on the database that the range has already changed.
  for (int id : {459, 467, 487, 507, 523, 533, 539, 550, 553, 556, 558, 560}) db.Step(id);
  const auto again = Lines(db.sql.Query(kShapeSql));
  std::vector<std::string> changed;
  // Collects the lines found in just one of the two lists. A column whose type changed appears
  // twice, once as it was and once as it is, so a failure names the difference instead of printing
  // two full schemas.
  std::set_symmetric_difference(shape.begin(), shape.end(), again.begin(), again.end(), std::back_inserter(changed));
  EXPECT_EQ(changed, std::vector<std::string>{});
  // Read after the repeated steps, so a second row for the tool would raise the count to 2.
  EXPECT_EQ(db.sql.Scalar("select count(*) from tools_external where app_name='Remote Support' and "
                          "app_path='support.exe' and id_sort=2"),
            "1");
}

TEST(Steps459To560, ChangesAndDropsOfMissingColumnsDoNothing) {
  // Each table has its key column alone, so the columns that the three steps below work on are
  // missing.
  Db459 db = Scratch("missing", "CREATE TABLE acc_moneymoves (MM_Id int(11) NOT NULL, PRIMARY KEY (MM_Id));"
                             "CREATE TABLE del_target_detail (id int(11) NOT NULL, PRIMARY KEY (id));"
                             "CREATE TABLE acc_bonds (bn_id int(11) NOT NULL, PRIMARY KEY (bn_id));");
  ServerErrors errors(*db.conn);
  db.Step(479);  // changes MM_Note
  db.Step(557);  // folds and drops target_val
  db.Step(512);  // modifies Bn_Note
  EXPECT_EQ(errors.List(), std::vector<std::string>{});
  // A change to a missing column must not create it either.
  EXPECT_FALSE(db.HasColumn("acc_moneymoves", "MM_Note"));
  EXPECT_FALSE(db.HasColumn("acc_bonds", "Bn_Note"));
}

TEST(Steps459To560, AMissingTableMakesTheReadingStepRaise) {
  Db459 db = Scratch("raise", kOptionTables);
  db.Routines();
  // One database serves the steps in turn. It starts with the option tables alone, so a step that
  // reads any other table has nothing to read and has to raise.
  for (int id : {495, 534, 514, 542, 548, 545})
    EXPECT_THROW(db.Step(id), EDatabaseError) << "step " << id;
}

TEST(Steps459To560, MainBranchIsCreatedOnlyWhenBranchZeroIsMissing) {
  // With branch 0 present, the rows stay as they are and web_user is not copied. With branch 5
  // alone, a row 0 appears with parent -1, the sync flag of branch 5 goes from Y to N, and
  // web_user arrives in the branch options.
  struct Case {
    const char* rows;
    const char* expect;  // br_id,br_code,br_name,br_latinname,br_fatherid,br_enablesync per row
    const char* web_user;
  } const kCases[] = {
      {"insert into comp_branchs (br_id,br_code,br_name,br_enablesync) values (0,'00','old','Y'),"
       "(5,'05','b','Y');",
       "0|00|old||0|Y|;5|05|b||0|Y|;", ""},
      {"insert into comp_branchs (br_id,br_code,br_name,br_enablesync) values (5,'05','b','Y');",
       "0|00|الفرع الرئيسي|Main branch|-1|N|;5|05|b||0|N|;", "me"},
  };
  for (const Case& c : kCases) {
    Db459 db = Scratch("branch", std::string(kOptionTables) + kBranches);
    db.Routines();
    // Without NO_AUTO_VALUE_ON_ZERO the server would replace a 0 in the AUTO_INCREMENT column by
    // the next free number, and the first case would have no branch 0. The mode belongs to the
    // session, so it is set in the same Exec as the inserts.
    db.sql.Exec("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO';" + std::string(c.rows) +
                "insert into a_options values ('web_user','me'),('lockdataaftertrans','1');" + kLanguageTablesSql +
                "insert into languages values (2,'English','en',0,0);"
                "insert into language_terms values (2,2929,'Main branch');");
    // Built after the language rows are in. Term 2929 supplies the text expected in br_latinname
    // of the new branch.
    TBC_LanguagesList languages(*db.conn);
    UpgradeEnvironment environment;
    environment.Languages = &languages;
    TDC_Account_update upgrade(*db.conn, "test", environment);
    // Called directly, since the environment with the languages travels on the upgrade object.
    Routine(468)(upgrade);
    // Ordering by br_id puts branch 0 first, whichever row went in first.
    EXPECT_EQ(Joined(db.sql.Query("select br_id,br_code,br_name,br_latinname,br_fatherid,br_enablesync "
                                  "from comp_branchs order by br_id")),
              c.expect);
    EXPECT_EQ(db.Option("branch_a_options", "web_user"), c.web_user);
    EXPECT_TRUE(db.HasColumn("comp_branchs", "br_syncperiod"));
    // OP_Var has to be the primary key after the step, as it was before.
    EXPECT_EQ(db.Column("branch_a_options", "OP_Var", "column_key"), "PRI");
  }
}

TEST(Steps459To560, TaskListsOfPointsOfSaleBecomeMenuRows) {
  // The task lists come in two forms, plain numbers and numbers in quotes, and both have to split
  // the same way. The empty list of row 3 gives no menu rows.
  Db459 db = Scratch("tasks", "CREATE TABLE pos (id int(11) NOT NULL, pos_tasks varchar(255) NOT NULL DEFAULT '',"
                           " PRIMARY KEY (id));"
                           "insert into pos values (1,'1,12,25,31'),(2,'\"0\",\"9\",\"10\",\"19\",\"20\",\"29\"'),"
                           "(3,'');");
  db.Step(495);
  // The shortcut follows from the task id. 0 to 9 give Ctrl and the id; 10 to 19 give Ctrl+Shift
  // and the id less 9, so 12 becomes 3; 20 to 29 give Alt+Ctrl+Shift and the id less 19, so 25
  // becomes 6. Task 31 lies beyond these and gets none.
  EXPECT_EQ(Joined(db.sql.Query(
                "select posid,taskid,task_shortcut,taskgroup,task_color from pos_taskmenu order by id")),
            "1|1|Ctrl+1||0|;1|12|Ctrl+Shift+3||0|;1|25|Alt+Ctrl+Shift+6||0|;1|31|||0|;"
            "2|0|Ctrl+0||0|;2|9|Ctrl+9||0|;2|10|Ctrl+Shift+1||0|;2|19|Ctrl+Shift+10||0|;"
            "2|20|Alt+Ctrl+Shift+1||0|;2|29|Alt+Ctrl+Shift+10||0|;");
  // The old list goes once its rows are made, so a later run finds nothing to convert a second
  // time.
  EXPECT_FALSE(db.HasColumn("pos", "pos_tasks"));

  // Without the old lists the step only creates the menu table.
  Db459 plain = Scratch("tasks2", "CREATE TABLE pos (id int(11) NOT NULL, PRIMARY KEY (id)); insert into pos values (1);");
  plain.Step(495);
  EXPECT_EQ(plain.sql.Scalar("select count(*) from pos_taskmenu"), "0");
}

TEST(Steps459To560, TaskColoursAndTheThreeDefaultTasks) {
  // pos_taskmenu starts without task_color, so the step has to add that column before it can
  // colour the rows.
  Db459 db = Scratch("colors", "CREATE TABLE pos (id int(11) NOT NULL, PRIMARY KEY (id)); insert into pos values (1),(2);"
                            "CREATE TABLE pos_taskmenu (id int(11) NOT NULL AUTO_INCREMENT, taskid int(11),"
                            " posid int(11), task_shortcut varchar(50), taskgroup varchar(50), PRIMARY KEY (id));"
                            "insert into pos_taskmenu (taskid,posid) values (1,1),(33,1),(20,2),(41,2);");
  db.Step(514);
  // The colour depends on the task id, and 41 gets 0. Point of sale 2 has none of 33, 34 and 35
  // and gains them on F3, F4 and F5. Point of sale 1 already has 33 and gains nothing, not even
  // the other two. Existing rows keep their NULL shortcut.
  EXPECT_EQ(Joined(db.sql.Query("select posid,taskid,task_shortcut,task_color from pos_taskmenu order by id")),
            "1|1|NULL|7303167|;1|33|NULL|15442108|;2|20|NULL|255|;2|41|NULL|0|;"
            "2|33|F3|15442108|;2|34|F4|15442108|;2|35|F5|15442108|;");
}

// A restored file may hold any text in any column: an id that a step writes back into its
// statements enters them as a number, so the SQL a stored value carries never runs.
TEST(Steps459To560, IdsReadFromTheCompanyEnterTheStepsStatementsAsNumbers) {
  // The single quotes are part of the string, which makes it a complete SQL text literal that the
  // inserts below can take as a value.
  const std::string injected = "'1; drop table canary'";
  struct Case {
    // The id columns in these tables are varchar, because an int column could not hold such a
    // text.
    int step;
    std::string tables;
  } const kCases[] = {
      {514, "CREATE TABLE pos (id int(11) NOT NULL, PRIMARY KEY (id)); insert into pos values (1);"
            "CREATE TABLE pos_taskmenu (id varchar(60) NOT NULL, taskid int(11), posid int(11), task_shortcut "
            "varchar(50), taskgroup varchar(50), PRIMARY KEY (id)); insert into pos_taskmenu values (" + injected +
                ", 1, 1, '', ''), ('2', 33, 1, '', '');"},
      {534, "CREATE TABLE calcut (CalcUt_id varchar(60) NOT NULL, CalcUt_LC double, CalcUt_LI double, CalcUt_WC "
            "double, CalcUt_WI double, CalcUt_HC double, CalcUt_HI double, CalcUt_NC double, CalcUt_NI double, "
            "CalcL_Cap varchar(20), CalcW_Cap varchar(20), CalcH_Cap varchar(20), CalcN_Cap varchar(20), CalcL_OP "
            "varchar(5), CalcW_OP varchar(5), CalcH_OP varchar(5), CalcN_OP varchar(5), calcut_round double, PRIMARY "
            "KEY (CalcUt_id)); insert into calcut (CalcUt_id, CalcUt_LC, CalcUt_LI) values (" + injected + ", 1, 1);"},
      {542, "CREATE TABLE user_options (ID varchar(60) NOT NULL, USER_ID int(10), CONTROL_ID int(10), CONTROL_VALUE "
            "text, PRIMARY KEY (ID)); insert into user_options values (" + injected + ", 3, 104, 'v');"},
  };
  for (const Case& c : kCases) {
    // canary is the table that the stored text names. That it still exists after the step shows
    // that the text stayed a value.
    Db459 db = Scratch("ids", "CREATE TABLE canary (a int);" + c.tables);
    db.Step(c.step);
    EXPECT_EQ(db.sql.Scalar("select count(*) from information_schema.tables where table_schema='" + db.name +
                            "' and table_name='canary'"),
              "1")
        << "step " << c.step;
  }
}

TEST(Steps459To560, CalculationUnitsBecomeEquations) {
  // The numbers come in pairs, in the column order of the insert below: a 0 or 1 that takes the
  // dimension into the equation, then its factor. There is no field for CalcN_OP, which therefore
  // stays NULL.
  struct Case {
    double li, lc, wi, wc, hi, hc, ni, nc;
    const char *lop, *wop, *hop;
    const char* equation;
  } const kCases[] = {
      {1, 2, 1, 1, 0, 1, 0, 1, "*", "", "",
       "1^0^0^0^Y^N^Amount@5^0^0^0^Y^N^=@0^2^0^0^Y^N^@2^0^0^0^Y^N^*@1^0^0^0^Y^N^m_length@2^0^0^0^Y^N^*"
       "@1^0^0^0^Y^N^m_width"},
      {0, 1, 0, 1, 0, 1, 0, 1, "", "", "", "1^0^0^0^Y^N^Amount@5^0^0^0^Y^N^="},
      // A first part that is not the length takes no operator before it.
      {0, 1, 0, 1, 1, 1.5, 1, 1, "+", "-", "/",
       "1^0^0^0^Y^N^Amount@5^0^0^0^Y^N^=@0^1.5^0^0^Y^N^@2^0^0^0^Y^N^*@1^0^0^0^Y^N^m_height@2^0^0^0^Y^N^/"
       "@1^0^0^0^Y^N^m_count"},
  };
  // The first equation reads Amount = 2 * m_length * m_width: the factor 2 is written out, the
  // width's factor 1 is not, and the star before the width is the one stored with the length. In
  // the third case length and width are out, so their + and - disappear, and the / stored with the
  // height stands before m_count. The second case takes in no dimension and ends at the equals
  // sign.
  Db459 db = Scratch("calcut", "");
  db.sql.Exec(
      "CREATE TABLE calcut (CalcUt_id int(11) NOT NULL AUTO_INCREMENT, CalcUt_LC double, CalcUt_LI double,"
      " CalcUt_WC double, CalcUt_WI double, CalcUt_HC double, CalcUt_HI double, CalcUt_NC double, CalcUt_NI double,"
      " CalcL_Cap varchar(20), CalcW_Cap varchar(20), CalcH_Cap varchar(20), CalcN_Cap varchar(20),"
      " CalcL_OP varchar(5), CalcW_OP varchar(5), CalcH_OP varchar(5), CalcN_OP varchar(5), calcut_round double,"
      " PRIMARY KEY (CalcUt_id));");
  for (const Case& c : kCases)
    db.sql.Exec("insert into calcut (CalcUt_LI,CalcUt_LC,CalcUt_WI,CalcUt_WC,CalcUt_HI,CalcUt_HC,CalcUt_NI,CalcUt_NC,"
                "CalcL_OP,CalcW_OP,CalcH_OP) values (" +
                FloatToStr(c.li) + "," + FloatToStr(c.lc) + "," + FloatToStr(c.wi) + "," + FloatToStr(c.wc) + "," +
                FloatToStr(c.hi) + "," + FloatToStr(c.hc) + "," + FloatToStr(c.ni) + "," + FloatToStr(c.nc) + ",'" +
                c.lop + "','" + c.wop + "','" + c.hop + "'" +
                ")");
  ServerErrors errors(*db.conn);
  db.Step(534);
  EXPECT_EQ(errors.List(), std::vector<std::string>{});
  // Ids are handed out in the order of the inserts, so row i belongs to case i.
  const auto rows = db.sql.Query("select CalcUt_Equation from calcut order by CalcUt_id");
  ASSERT_EQ(rows.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i][0].value_or("NULL"), kCases[i].equation) << i;
  // What remains is CalcUt_id and CalcUt_Equation; the columns for dimensions, captions, operators
  // and rounding are gone.
  EXPECT_EQ(db.sql.Scalar("select count(*) from information_schema.columns where table_schema='" + db.name +
                          "' and table_name='calcut'"),
            "2");

  // A database already on equations keeps its table as it is.
  db.Step(534);
  // With the old columns gone there is nothing left to build from, so the equations of the first
  // run have to survive.
  EXPECT_EQ(db.sql.Scalar("select count(*) from calcut where CalcUt_Equation is null"), "0");
  // This table has neither the old columns nor an equation. The step recognises it as not
  // convertible and adds no column.
  Db459 newer = Scratch("calcut2", "CREATE TABLE calcut (CalcUt_id int(11) NOT NULL, PRIMARY KEY (CalcUt_id));");
  newer.Step(534);
  EXPECT_FALSE(newer.HasColumn("calcut", "CalcUt_Equation"));
}

TEST(Steps459To560, PrivilegeStringsGainPrivilege674) {
  // Longer than 674 characters, so the privilege lands inside the text and not at its end.
  const std::string long_text(700, '0');
  const std::string granted = company_steps::r459::GrantPrivilege674(long_text);
  EXPECT_EQ(granted.size(), 701u);
  // Privilege 674 counts from one and therefore stands at index 673. It is inserted and not
  // written over the old character, which is why 700 characters become 701.
  EXPECT_EQ(granted[673], '1');
  EXPECT_EQ(granted.substr(0, 673), long_text.substr(0, 673));
  // A text shorter than that gets the 1 at its own end, without padding up to place 674.
  EXPECT_EQ(company_steps::r459::GrantPrivilege674("00"), "001");

  Db459 db = Scratch("priv", std::string(kOptionTables) +
                              "CREATE TABLE user_permissions (User_Permissions_ID int(11) NOT NULL, permision text,"
                              " PRIMARY KEY (User_Permissions_ID));"
                              "insert into user_permissions values (1,'" + long_text + "');");
  db.Routines();
  // Without the template table the step stops and leaves the users' strings as they were, so
  // that running it again does not grant twice.
  EXPECT_THROW(db.Step(548), EDatabaseError);
  EXPECT_EQ(db.sql.Scalar("select length(permision) from user_permissions"), "700");
  db.sql.Exec("CREATE TABLE user_pertemplate (template_ID int(11) NOT NULL, Permision text, PRIMARY KEY (template_ID));"
              "insert into user_pertemplate values (4,'1');"
              "insert into a_options values ('enablemultiitembarcode','1');");
  db.Step(548);
  // Equal to a single call on the original text, so the failed first attempt added nothing.
  EXPECT_EQ(db.sql.Scalar("select permision from user_permissions"), granted);
  // Templates go through the same rule: the text 1 is short, so the grant is appended and gives
  // 11.
  EXPECT_EQ(db.sql.Scalar("select Permision from user_pertemplate"), "11");
  EXPECT_EQ(db.Option("branch_a_options", "enablemultiitembarcode"), "1");
}

// Below step 562 the options hold dates as the program shows them; step 562 reads the end back.
TEST(Steps459To560, AccountingYearEndFollowsTheStartIntoTheCurrentYear) {
  // The end is the day before the start's day and month come round again, counted from the current
  // year. With the clock in 2014, 01/01/2010 gives 31/12/2014 and 01/04/2014 gives 31/03/2015. A
  // missing or unreadable start counts as 1 January. The last field is the same date with the year
  // first, as step 562 rewrites it.
  struct Case {
    const char *start, *end, *rewritten;
  } const kCases[] = {{"01/01/2010", "31/12/2014", "2014-12-31"},
                      {"01/04/2014", "31/03/2015", "2015-03-31"},
                      {"", "31/12/2014", "2014-12-31"},
                      {"garbage", "31/12/2014", "2014-12-31"}};
  // A fixed date keeps the expected years true whenever the test runs.
  SetClock([] { return TDateTime::FromDate(2014, 6, 15); });
  for (const Case& c : kCases) {
    Db459 db = Scratch("year", std::string(kOptionTables) +
                                "CREATE TABLE user_permissions (User_Permissions_ID int(11) NOT NULL,"
                                " User_Name varchar(20) NOT NULL DEFAULT '', PRIMARY KEY (User_Permissions_ID));");
    db.Routines();
    // An empty start means that there is no accSyear row at all, not a row with empty text.
    if (*c.start) db.sql.Exec(std::string("insert into a_options values ('accSyear','") + c.start + "')");
    db.Step(528);
    EXPECT_EQ(db.Option("a_options", "accEyear"), c.end) << c.start;
    EXPECT_EQ(db.Column("user_permissions", "User_Name", "column_type"), "varchar(30)");
    // The scratch database is made without this table, so it is added before step 562 runs.
    db.sql.Exec("CREATE TABLE IF NOT EXISTS tbl_pocket_options (option_code int(11))");
    RunStep(company_steps::Steps561To651(), 562, *db.conn);
    EXPECT_EQ(db.Option("a_options", "accEyear"), c.rewritten) << c.start;
  }
  // The replaced clock would otherwise stay in force for the tests that follow in the same
  // process.
  SetClock({});
}

TEST(Steps459To560, OptionMovesBetweenCompanyAndBranch) {
  Db459 db = Scratch("opts", std::string(kOptionTables) +
                              "CREATE TABLE material (mat_id int(11) NOT NULL, PRIMARY KEY (mat_id));"
                              "CREATE TABLE material_class (id int(11) NOT NULL, PRIMARY KEY (id));");
  db.Routines();
  db.sql.Exec("insert into a_options values ('exchangedatafolder','x:/share'),('comma_price','3'),"
              "('resetbillno','1'),('useoutlook','0'),('mcard','1'),('Mweight2','1'),('keep','1');");
  for (int id : {510, 521, 522, 527}) db.Step(id);
  EXPECT_EQ(db.Option("a_options", "worklocalwhenconlost"), "1");
  // comma_price arrives with the 3 stored for the company, while comma_count has no company row
  // and gets 2.
  EXPECT_EQ(Joined(db.sql.Query("select OP_Var,OP_Value from branch_a_options order by OP_Var")),
            "comma_count|2|;comma_price|3|;roundafet_comma|1|;showbillorderno|1|;showroundzero|0|;"
            "thousand_comma|0|;");
  EXPECT_EQ(db.Option("a_options", "useTLS_SSL"), "0");
  // mcard and Mweight2 are removed; keep stands for the options that the removal has to spare.
  EXPECT_EQ(db.sql.Scalar("select group_concat(OP_Var order by OP_Var) from a_options where OP_Var in "
                          "('mcard','Mweight2','keep')"),
            "keep");
}

TEST(Steps459To560, UserSettingsMoveToTheirNewTables) {
  // The rows set user 3 apart from user 0 and from a null user. One value holds an apostrophe,
  // which has to survive the copying from table to table.
  Db459 db = Scratch("users",
                  "CREATE TABLE controls_options (ID int(10) unsigned NOT NULL AUTO_INCREMENT, USER_ID int(10) unsigned"
                  " DEFAULT 0, CONTROL_ID int(10) unsigned, CONTROL_VALUE text NOT NULL, COMPUTER_NAME varchar(100)"
                  " NOT NULL DEFAULT '', PRIMARY KEY (ID));"
                  "insert into controls_options (USER_ID,CONTROL_ID,CONTROL_VALUE,COMPUTER_NAME) values"
                  " (0,104,'pc','A'),(3,104,'it''s','A'),(3,7,'x','A'),(null,105,'n','A');");
  db.Step(501);
  // The two rows of user 3 have left this table, while those of user 0 and of the null user stay.
  EXPECT_EQ(Joined(db.sql.Query("select USER_ID,CONTROL_ID,CONTROL_VALUE from controls_options order by ID")),
            "0|104|pc|;NULL|105|n|;");
  // Added by hand because step 501 moved no row with a null user, so that step 542 meets one too.
  db.sql.Exec("insert into user_options (USER_ID,CONTROL_ID,CONTROL_VALUE) values (null,4029,'z');");
  db.Step(542);
  // Controls 104 and 4029 move on and control 7 stays behind, so the choice goes by CONTROL_ID and
  // not by user. A null user remains null.
  EXPECT_EQ(Joined(db.sql.Query("select USER_ID,CONTROL_ID,CONTROL_VALUE from branch_user_options order by ID")),
            "3|104|it's|;NULL|4029|z|;");
  EXPECT_EQ(Joined(db.sql.Query("select USER_ID,CONTROL_ID from user_options")), "3|7|;");
}

TEST(Steps459To560, BillTypesListTheBillCustomFields) {
  Db459 db = Scratch("custom", "CREATE TABLE bill_type (btype_id int(11) NOT NULL, PRIMARY KEY (btype_id));"
                            "insert into bill_type values (1),(2);");
  db.Step(487);
  db.Step(545);
  // The brackets make empty text visible. A NULL list would turn the whole concat into NULL, which
  // group_concat drops, so two pairs of brackets also show that neither row holds a NULL.
  EXPECT_EQ(db.sql.Scalar("select group_concat(concat('[',BType_customfields,']')) from bill_type"), "[],[]");
  // With the column gone the step adds and fills it again, this time with custom fields to list.
  db.sql.Exec("alter table bill_type drop column BType_customfields;"
              "insert into custom_fields (CustomFields_ID,CustomFields_Index,CustomFields_CardID,CustomFields_Type)"
              " values (7,2,2,1),(8,1,2,0),(9,0,2,4),(10,0,1,1);");
  db.Step(545);
  // The list holds fields of card 2 in the order of CustomFields_Index, so 8 with index 1 comes
  // before 7 with index 2. Field 9, of type 4, is left out although its index is the lowest, and
  // field 10 belongs to card 1.
  EXPECT_EQ(db.sql.Scalar("select group_concat(concat('[',BType_customfields,']')) from bill_type"), "[8,7],[8,7]");
}

TEST(Steps459To560, TargetsFoldTheOldValueIntoMinimumAndMaximum) {
  Db459 db = Scratch("targets", "CREATE TABLE delegate (del_id int(11) NOT NULL, PRIMARY KEY (del_id));");
  // Step 473 makes del_target_detail with target_val still beside the minimum and maximum, which
  // is the state that step 557 converts.
  db.Step(473);
  db.sql.Exec("insert into del_target_detail (target_val,minimum_target,maximum_target) values (5,0,0),(5,2,9),"
              "(5,0,8);");
  db.Step(557);
  // The old value replaces a 0 only, and each column is judged by itself: 5,0,8 becomes 5 and 8,
  // while 5,2,9 keeps 2 and 9.
  EXPECT_EQ(Joined(db.sql.Query("select minimum_target,maximum_target from del_target_detail order by id")),
            "5|5|;2|9|;5|8|;");
  EXPECT_FALSE(db.HasColumn("del_target_detail", "target_val"));
}

TEST(Steps459To560, ClosesGetTheirCurrencyOnlyWhenTheColumnsAreNew) {
  // pos_close already has close_cachedif and tb_close does not; this is the difference that
  // decides whether the existing rows get a currency.
  Db459 db = Scratch("closes", "CREATE TABLE tb_close (id int(11) NOT NULL, PRIMARY KEY (id)); insert into tb_close"
                            " values (1);"
                            "CREATE TABLE pos_close (id int(11) NOT NULL, close_cachedif double DEFAULT 0,"
                            " PRIMARY KEY (id)); insert into pos_close values (1,0);");
  db.Step(560);
  EXPECT_EQ(Joined(db.sql.Query("select close_curid,close_curequal from tb_close")), "1|1|;");
  // The two currency columns are added here as well, but the existing row is left at 0 where
  // tb_close gets 1.
  EXPECT_EQ(Joined(db.sql.Query("select close_curid,close_curequal from pos_close")), "0|0|;");
}

TEST(Steps459To560, CounterAccountLinesOfBillVouchersAreMarkedManual) {
  Db459 db = Scratch("racc", R"sql(
CREATE TABLE bill (bill_id int(11) NOT NULL, bill_type_id int(11), bill_bonds_id int(11), Bill_Madeen_Acc int(11),
  Bill_Dean_Acc int(11), PRIMARY KEY (bill_id));
CREATE TABLE bill_type (btype_id int(11) NOT NULL, BType_iO int(11), PRIMARY KEY (btype_id));
CREATE TABLE acc_bonds (bn_id int(11) NOT NULL, PRIMARY KEY (bn_id));
CREATE TABLE acc_moneymoves (mm_id int(11) NOT NULL, mm_bn_id int(11), MM_BD_ID int(11), MM_RAcc_Id int(11),
  mm_val double, PRIMARY KEY (mm_id));
CREATE TABLE bill_paymentsdet (bp_bill_id int(11), bp_acc_id int(11));
insert into bill_type values (1,-1),(2,1);
insert into bill values (1,1,10,100,200),(2,2,20,100,200);
insert into acc_bonds values (10),(20);
insert into acc_moneymoves values
  (1,10,-1,100,-5),(2,10,-1,100,5),(3,10,-50,200,1),(4,10,-1,300,1),(5,10,-1,400,1),(6,10,3,300,1),
  (7,20,-1,100,1),(8,20,-1,200,1);
insert into bill_paymentsdet values (1,400);
)sql");
  db.Step(547);
  EXPECT_EQ(db.sql.Scalar("select group_concat(mm_id order by mm_id) from acc_moneymoves where mm_racc_autoset='N'"),
            "2,4,8");
}

TEST(Steps459To560, AssetsAreRecomputedAndDepreciationDetailsRebuilt) {
  Db459 db = CompanyBeforeRange("assets");
  db.Routines();
  // The operations carry the rate of their asset, 2 and 4, so their amounts come through unscaled.
  // For asset 1 the additions make 100 + 50 = 150 and the depreciation of headers 1 and 2 makes
  // 100 + 30 = 130. Asset 2 falls from 500 to 460 through its addition of 40.
  db.sql.Exec(R"sql(
insert into currency (Cur_id,Cur_Equal) values (2,4);
insert into assets (Ass_Id,Curr_ID,Ass_BookValue,ass_l_Depercount,ass_buydate) values (1,2,1000,3,'2011-05-06'),
  (2,2,500,0,'2012-01-01');
insert into acc_bonds (bn_id,Bn_Orgin2,Bn_OrginId,Cur_Equal) values (1,15,1,2);
insert into asset_operation (Ass_id,Asset_Optype,Asset_OpVal,Cur_Equal) values (1,1,100,2),(1,1,50,2),(1,2,20,2),
  (1,3,10,2),(2,1,40,4);
insert into assets_depr (Depr_ID,Ass_ID,Cur_Equal) values (1,1,2),(2,1,2),(3,1,2);
insert into assets_depr_detail (Ass_Depr_ID,Depr_Type,Depr_Value,From_Date) values
  (1,1,900,'2011-01-01'),(1,3,800,'2011-12-31'),(1,6,12,null),(1,2,100,null),
  (2,2,30,null),
  (3,1,700,'2012-01-01');
)sql");
  ServerErrors errors(*db.conn);
  db.Step(465);  // the branch column that 483 indexes
  db.Step(483);
  EXPECT_EQ(errors.List(), std::vector<std::string>{});
  // Asset 1: rate 2 from its purchase voucher; asset 2: rate 4 from its currency.
  EXPECT_EQ(Joined(db.sql.Query("select Ass_Id,Ass_BookValue,current_add_to_ass,current_exclussion,current_dep,"
                                "current_maintainance,ass_Dep_start,ass_isrouted from assets order by Ass_Id")),
            "1|860|150|20|130|10|2011-05-06|Y|;2|460|40|0|0|0|2012-01-01|N|;");
  // The table whose presence asks for the recomputation is gone afterwards, so it does not ask for
  // another.
  EXPECT_EQ(db.sql.Scalar("select count(*) from information_schema.tables where table_schema='" + db.name +
                          "' and table_name='assets_costs'"),
            "0");
  // Header 2 has only a depreciation and keeps the values header 1 set; header 3 has none.
  EXPECT_EQ(Joined(db.sql.Query("select Ass_Depr_ID,From_Date,To_Date,Total_Units,Depr_Value,ass_value,ass_NewValue,"
                                "Ass_ID from assets_depr_detail order by Ass_Depr_Detail_ID")),
            "1|2011-01-01|2011-12-31|12|100|900|800|1|;2|2011-01-01|2011-12-31|12|30|900|800|1|;");
  // Four typed rows of header 1 have become one: type 1 gave the value 900 and the first date,
  // type 3 the new value 800 and the last date, type 6 the 12 units and type 2 the depreciation of
  // 100. The type column has no use after that.
  EXPECT_FALSE(db.HasColumn("assets_depr_detail", "Depr_Type"));
  EXPECT_EQ(db.sql.Scalar("select count(*) from assets where uuid is null or uuid=''"), "0");
}

TEST(Steps459To560, ServerPacketLimitInItsConfigurationFile) {
  namespace r = company_steps::r459;
  // The path comes back without its quotes and ends at the closing one, so the word after it is
  // not included. A command line without the option gives empty text.
  EXPECT_EQ(r::DefaultsFileOf("\"C:\\srv\\mysqld.exe\" --defaults-file=\"C:\\srv\\my.ini\" MySQL"), "C:\\srv\\my.ini");
  EXPECT_EQ(r::DefaultsFileOf("mysqld --console"), "");
  struct Case {
    const char *before, *after;
  } const kCases[] = {
      {"[mysqld]\nport=3306\n#max_allowed_packet=1M\nmax_allowed_packet=4M\n",
       "[mysqld]\nport=3306\nmax_allowed_packet=64M\nmax_allowed_packet=4M\n"},
      {"[mysqld]\nport=3306\n[client]\nport=3306\n",
       "[mysqld]\nport=3306\n[client]\nport=3306\nmax_allowed_packet=64M\n"},
      {"[mysqld]\r\nmax_allowed_packet = 1M\r\n", "[mysqld]\r\nmax_allowed_packet=64M\r\n"},
  };
  const std::string path = std::filesystem::temp_directory_path() / ("q459_my_" + std::to_string(getpid()) + ".ini");
  for (const Case& c : kCases) {
    // Binary mode on both sides keeps the CRLF line ends of the last case from being translated.
    // The stream is a temporary, so the file is written and closed before RaisePacketLimit opens
    // it.
    std::ofstream(path, std::ios::binary) << c.before;
    r::RaisePacketLimit(path);
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(text.str(), c.after);
  }
  std::filesystem::remove(path);
  r::RaisePacketLimit(path);  // a missing file stays missing
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A company upgraded from the level before the step carries into the device settings what the
// user set in the program's own settings file.
TEST(Steps459To560, DeviceSettingsComeFromTheProgramsSettingsFile) {
  // Has to exist before SaveVal writes, so that the settings land in the data folder of this test.
  const SharedDataFolder data("s526");
  for (const auto& [key, value] : {std::pair{"COM_DISPLAY", "COM4"}, {"COM_DISPLAY_ALLOW", "1"},
                                   {"USB_CASH_ALLOW", "2"}, {"Drawer_Command", "Drawer 1"}})
    TIni_option::SaveVal("Account", key, value);
  const std::string db = CompanyDatabase("s526");
  auto conn = ConnectTo(db);
  // Taking out the log rows from 526 on makes the company count as not yet upgraded by that step;
  // the tables keep the shape they have.
  conn->execute_script("delete from update_database where update_id>=526");
  FilesDir files;
  WritePackagedFiles(files.Path());
  UpgradeEnvironment environment;
  environment.ApplicationFilesDir = files.Path();
  std::vector<TDC_Account_update::Step> registry;
  // The registry passed on holds step 526 alone, so no later step runs and 526 is the highest id
  // in the log at the end.
  for (const auto& step : TDC_Account_update::Registry())
    if (step.Id == 526) registry.push_back(step);
  ASSERT_EQ(registry.size(), 1u);
  // An ASSERT, because the checks below have no result to read if the upgrade fails.
  ASSERT_TRUE(TDC_Account_update(*conn, "c", environment).UpdateProject_Account(false, registry));

  // COM4, the allowed display, the connection type 2 and Drawer 1 are the values saved above, now
  // under the device file's own keys. The fallback in each read differs from the expected value,
  // so a key that was never written fails the check.
  const IniFile devices(TIni_option::GetProgramTempDir() + "MarluxExtention.ini");
  EXPECT_EQ(devices.ReadString("Extensions", "LDComPort", "?"), "COM4");
  EXPECT_TRUE(devices.ReadBool("Extensions", "LDEnabled", false));
  // None of the saved settings gives a baud rate, so the 7 comes from the step itself.
  EXPECT_EQ(devices.ReadInteger("Extensions", "LDBaudRate", -1), 7);
  EXPECT_EQ(devices.ReadInteger("Extensions", "CDConnType", -1), 2);
  EXPECT_EQ(devices.ReadString("Extensions", "CDComPort", "?"), "COM1");
  EXPECT_FALSE(devices.ReadBool("Extensions", "CDEnabled", true));
  EXPECT_EQ(devices.ReadString("Extensions", "CDPrinterName", "?"), "Drawer 1");
  // UpdateProject_Account also records the step, which brings the log back up to 526.
  EXPECT_EQ(conn->RunSelect("select max(update_id) from update_database", Variant(0)).ToInt64(), 526);
}

}  // namespace
}  // namespace quenda::test
