// The class storage against a clone of the template company: scopes, the insert that learns its
// row id, writes skipped when nothing changed, the all-users cache, commits, the upgrade of
// tables made by older versions and the details storage.
#include <gtest/gtest.h>

#include <thread>

#include "core/db/sql_lines.h"
#include "grid/save/tests/save_fixture.h"

namespace quenda::test {
namespace {

// Adds no members to StorageTest; the name of its own only puts these tests in a suite of their
// own.
class ClassStorageTest : public StorageTest {};

// Each case spoils one thing in an otherwise valid setup, and the write must then raise
// EMarluxStorage with exactly the listed text.
TEST_F(ClassStorageTest, ParameterChecksRaiseTheirMessages) {
  TMarluxClassStorage storage("TMarluxStringGrid", &GridClassSaveOptions());
  // Both arguments are references, so a case can spoil the shared options, the parameters of the
  // call, or both.
  struct Case {
    std::function<void(TmsClassSaveOptions&, TmsSaveParameters&)> change;
    std::string message;
  };
  // The texts are compared letter for letter, odd spelling included, so a change of wording in the
  // storage must be made here as well.
  const std::vector<Case> cases = {
      {[](TmsClassSaveOptions& o, TmsSaveParameters&) { o.DBConnection = nullptr; },
       "Marlux Stoarge :DB Connection is nil"},
      {[](TmsClassSaveOptions& o, TmsSaveParameters& p) { p.SaveMethod = smLocalFile; }, "LocalSaveFolder is empty"},
      {[](TmsClassSaveOptions& o, TmsSaveParameters&) { o.UserID = 0; }, "UserID is 0"},
      {[](TmsClassSaveOptions& o, TmsSaveParameters& p) {
         // Two changes are needed here: the name is emptied and the computer is made part of the
         // scope.
         o.ComputerName.clear();
         p.IncludeParameters.Include(spComputer);
       },
       "ComputerName is Empty"},
      {[](TmsClassSaveOptions&, TmsSaveParameters& p) { p.IncludeParameters.Include(spWindowID); }, "WindowID is 0"},
  };
  for (const Case& c : cases) {
    // A copy, not a reference: the storage was given the address of the shared options, so the
    // cases have to edit that very object and put it back afterwards.
    TmsClassSaveOptions saved = GridClassSaveOptions();
    TmsSaveParameters p = Scope();
    c.change(GridClassSaveOptions(), p);
    try {
      storage.SetValue(p, "grd", "TfrmX", "Key", "v");
      // ADD_FAILURE only records the failure and does not leave the test, so the options are still
      // restored below and the remaining cases run.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EMarluxStorage& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Without this the first case would leave a null connection behind and the later cases would
    // raise its message instead of their own.
    GridClassSaveOptions() = saved;
  }
  // An empty window name is refused on a read as well as a write would be worth refusing: the
  // options are valid again here, so the error comes from the name alone.
  EXPECT_THROW(storage.GetValue(Scope(), "grd", "", "Key"), std::logic_error);
}

// Four workstations (storages with connections of their own) add to one shared value at once:
// every addition is kept, and the first writes of the value made a single row.
TEST_F(ClassStorageTest, ChangesOfOneValueFromManyStationsAtOnceAreAllKept) {
  // Four stations with 15 changes each make 60 additions; a station that wrote back a text read
  // before another's write would lose some of them.
  constexpr int kStations = 4, kChanges = 15;
  std::vector<std::thread> stations;
  for (int n = 0; n < kStations; ++n)
    stations.emplace_back([n] {
      // Connection, options and storage are locals of the thread, declared so that each outlives
      // the one that points to it.
      Tconnection connection(TestSettings(Company()));
      TmsClassSaveOptions options;
      options.DBConnection = &connection;
      options.AppID = 3;
      // The users are 10 to 13 and the computers pc0 to pc3, so a scope that took in the user
      // would give a row for each station.
      options.UserID = 10 + n;
      options.ComputerName = "pc" + std::to_string(n);
      TMarluxClassStorage storage("TMarluxStringGrid", &options);
      TmsSaveParameters general = Scope();
      // Taking the user out of the scope is what makes all four stations meet on one value.
      general.IncludeParameters.Exclude(spUser);
      // The callback gets the text stored so far and returns the whole new text. Station 2 at its
      // change 7 appends "2.7;", and the closing semicolon keeps "1.1;" from being found inside
      // "1.10;".
      for (int i = 0; i < kChanges; ++i)
        storage.ChangeValue(general, "grdShared", "TfrmX", "List", [&](const std::string& stored) {
          return stored + std::to_string(n) + "." + std::to_string(i) + ";";
        });
    });
  // The table is read only after every station has finished, and joining is also required before
  // the thread objects are destroyed.
  for (auto& t : stations) t.join();
  // The first write of each station may find no row yet; several inserts at that moment would show
  // here as a count above 1.
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options where KeyName='List'"), "1");
  const std::string list = Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='List'");
  // Only the presence of the 60 pieces is checked, not their order, since the stations interleave
  // differently on each run.
  for (int n = 0; n < kStations; ++n)
    for (int i = 0; i < kChanges; ++i)
      EXPECT_NE(list.find(std::to_string(n) + "." + std::to_string(i) + ";"), std::string::npos) << n << "." << i;
}

TEST_F(ClassStorageTest, FirstWriteInsertsAndLearnsItsRowLaterWritesUpdateIt) {
  TMarluxClassStorage storage("TMarluxStringGrid", &GridClassSaveOptions());
  // Reading a key that has no row gives an empty text, yet leaves a cache entry with ID 0, which
  // stands for "no row in the table yet".
  EXPECT_EQ(storage.GetValue(Scope(), "grdA", "TfrmX", "Layout"), "");
  ASSERT_NE(storage.FindCached(Scope(), "grdA", "TfrmX", "Layout"), nullptr);
  EXPECT_EQ(storage.FindCached(Scope(), "grdA", "TfrmX", "Layout")->ID, 0);

  // The single quote, the backslashes and the double quotes would end or alter an SQL literal that
  // was not escaped; the row is compared with the same text below.
  const std::string tricky = R"({"t":"it's a \\ back\"slash"})";
  storage.SetValue(Scope(), "grdA", "TfrmX", "Layout", tricky);
  // After the insert the cache entry has to carry the generated ID, because the next write needs
  // it to address the row.
  const int id = storage.FindCached(Scope(), "grdA", "TfrmX", "Layout")->ID;
  EXPECT_GT(id, 0);
  EXPECT_EQ(Scalar("select ID from TMarluxStringGrid_Options"), std::to_string(id));
  // In MySQL concat gives NULL as soon as one argument is NULL, so this single comparison also
  // shows that none of the five columns was left unset.
  EXPECT_EQ(Scalar("select concat(AppID,'/',UserID,'/',ComputerName,'/',ClassName,'/',KeyValue) "
                   "from TMarluxStringGrid_Options"),
            "3/2/pc1/TMarluxStringGrid/" + tricky);

  // The entry now has an ID, so this write must update: the count stays 1 and the new text is
  // found under the old ID.
  storage.SetValue(Scope(), "grdA", "TfrmX", "Layout", "second");
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options"), "1");
  EXPECT_EQ(Scalar("select KeyValue from TMarluxStringGrid_Options where ID=" + std::to_string(id)), "second");

  // An unchanged or an empty text writes nothing: the row removed behind its back stays gone.
  RawSql(Company()).Exec("delete from TMarluxStringGrid_Options");
  // The cache still holds "second", so no statement is sent; an attempt to write would not be
  // skipped merely because the row has gone.
  storage.SetValue(Scope(), "grdA", "TfrmX", "Layout", "second");
  // This key was never stored, and an empty text for it means the same as no row, so none is
  // inserted.
  storage.SetValue(Scope(), "grdA", "TfrmX", "Other", "");
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options"), "0");
}

TEST_F(ClassStorageTest, ScopesKeepSeparateRowsAndAnotherStorageReadsThemBack) {
  {
    // The four writes differ from the first in one point each: the component, the argument of
    // Scope or the user. Each must get a row of its own, which the count of 4 confirms.
    TMarluxClassStorage storage("TMarluxStringGrid", &GridClassSaveOptions());
    storage.SetValue(Scope(), "grdA", "TfrmX", "Layout", "a");
    storage.SetValue(Scope(), "grdB", "TfrmX", "Layout", "b");
    storage.SetValue(Scope(2), "grdA", "TfrmX", "Layout", "a-mode2");
    // The storage works through the pointer to the options, so changing the user after
    // construction moves the next write to user 5.
    GridClassSaveOptions().UserID = 5;
    storage.SetValue(Scope(), "grdA", "TfrmX", "Layout", "a-user5");
  }
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options"), "4");
  // Back to the user of the first three writes; as user 5 the read of grdA would look for
  // "a-user5".
  GridClassSaveOptions().UserID = 2;
  TMarluxClassStorage again("TMarluxStringGrid", &GridClassSaveOptions());
  EXPECT_EQ(again.GetValue(Scope(), "grdA", "TfrmX", "Layout"), "a");
  EXPECT_EQ(again.GetValue(Scope(), "grdB", "TfrmX", "Layout"), "b");
  EXPECT_EQ(again.GetValue(Scope(2), "grdA", "TfrmX", "Layout"), "a-mode2");
}

TEST_F(ClassStorageTest, CommitReadsTheTableAgain) {
  TMarluxClassStorage storage("TMarluxStringGrid", &GridClassSaveOptions());
  storage.SetValue(Scope(), "grdA", "TfrmX", "Layout", "old");
  // This goes past the storage, so its cache does not learn of the change and the next read still
  // answers "old".
  RawSql(Company()).Exec("update TMarluxStringGrid_Options set KeyValue='changed elsewhere'");
  EXPECT_EQ(storage.GetValue(Scope(), "grdA", "TfrmX", "Layout"), "old");
  // Commit drops what was cached, and the table check becomes due again too, as NeedToCreateTable
  // shows; the read after it fetches the text from the table.
  storage.Commit();
  EXPECT_TRUE(storage.NeedToCreateTable());
  EXPECT_EQ(storage.GetValue(Scope(), "grdA", "TfrmX", "Layout"), "changed elsewhere");
}

TEST_F(ClassStorageTest, AllUsersValuesComeInCacheOrderEachOnce) {
  TMarluxClassStorage storage("TMarluxStringGrid", &GridClassSaveOptions());
  TmsSaveParameters all;
  all.InitSaveParameters();
  // The set is replaced, not extended, so the user is not part of this scope and one value is
  // shared by all users.
  all.IncludeParameters = {spSubWindowID};
  // With nothing stored the result is one empty text, not an empty list, so a caller cannot use
  // the size to tell whether a value exists.
  EXPECT_EQ(storage.GetAllUsersValues(all, "grdA", "TfrmX", "AllUsersColumns"), std::vector<std::string>{""});
  storage.SetAllUsersValue(all, "grdA", "TfrmX", "AllUsersColumns", "[1]");
  // Two more rows of the same scope, written by other workstations.
  for (const char* text : {"[2]", "[3]"})
    RawSql(Company()).Exec(
        std::string("insert into TMarluxStringGrid_Options (AppID,UserID,WindowID,SubWindowID,ParamID,ViewModeID,"
                    "ClassName,ComponentName,WindowName,KeyName,TemplateGUID,TemplateOwnerUserID,TemplateAccessUsers,"
                    "TemplateFullAccessUsers,TemplateDefForUsers,TemplateIsDef,TemplateData,KeyValue) values "
                    "(3,9,0,0,0,0,'TMarluxStringGrid','grdA','TfrmX','AllUsersColumns','',0,'','','',0,'','") +
        text + "')");
  // The table now holds three rows under this key, "[1]" from the storage above and two of user 9,
  // and this storage has not read the key before.
  TMarluxClassStorage fresh("TMarluxStringGrid", &GridClassSaveOptions());
  // Only the first stored row is loaded; the cache then holds it once.
  EXPECT_EQ(fresh.GetAllUsersValues(all, "grdA", "TfrmX", "AllUsersColumns"), std::vector<std::string>{"[1]"});
}

TEST_F(ClassStorageTest, AnOlderTableGainsTheTemplateAndViewModeColumnsAndKeepsItsRows) {
  TmsClassSaveOptions& o = GridClassSaveOptions();
  // A table name in the options takes the place of the one derived from the class name.
  o.DBTableName = "OldGrid_Options";
  // The table lacks the template columns, CreateDT, EditDT and ViewModeID, and uses MyISAM. Its
  // one row belongs to application 3 and user 2, the scope that is read below.
  RawSql(Company()).Exec(
      "DROP TABLE IF EXISTS OldGrid_Options;"
      "CREATE TABLE OldGrid_Options (ID int(11) NOT NULL AUTO_INCREMENT, ClassName varchar(50) DEFAULT NULL,"
      " ComponentName varchar(50) DEFAULT NULL, WindowName varchar(50) DEFAULT NULL, AppID int(11) DEFAULT NULL,"
      " UserID int(11) DEFAULT NULL, WindowID int(11) DEFAULT NULL, SubWindowID int(11) DEFAULT NULL,"
      " ParamID int(11) DEFAULT NULL, ComputerName varchar(50) DEFAULT NULL, KeyName varchar(100) DEFAULT NULL,"
      " KeyValue longtext DEFAULT NULL, PRIMARY KEY (ID)) ENGINE=MyISAM;"
      "INSERT INTO OldGrid_Options (ClassName,ComponentName,WindowName,AppID,UserID,WindowID,SubWindowID,ParamID,"
      " KeyName,KeyValue) VALUES ('TMarluxStringGrid','grdA','TfrmX',3,2,0,0,0,'Layout','kept')");
  // A static call: it clears state kept for the classes rather than for one storage, so the
  // storage created next has to look at the table itself.
  TMarluxClassStorage::ClearClassContainers();
  TMarluxClassStorage storage("TMarluxStringGrid", &o);
  // This first read brings the table up to date, and the old row must still match a scope with a
  // view mode although it was stored without one.
  EXPECT_EQ(storage.GetValue(Scope(), "grdA", "TfrmX", "Layout"), "kept");
  // The order by makes the list comparable as one text. It shows where the new columns go: the
  // template columns between KeyName and KeyValue, the two dates after KeyValue and ViewModeID
  // last.
  const std::string columns = Scalar(
      "select group_concat(COLUMN_NAME order by ORDINAL_POSITION) from information_schema.COLUMNS "
      "where TABLE_SCHEMA=database() and TABLE_NAME='OldGrid_Options'");
  EXPECT_EQ(columns,
            "ID,ClassName,ComponentName,WindowName,AppID,UserID,WindowID,SubWindowID,ParamID,ComputerName,KeyName,"
            "HasTemplates,IsTemplate,TemplateGUID,TemplateOwnerUserID,TemplateAccessUsers,TemplateFullAccessUsers,"
            "TemplateDefForUsers,TemplateIsDef,TemplateData,KeyValue,CreateDT,EditDT,ViewModeID");
  // The upgrade changes the engine too; unlike MyISAM, InnoDB supports transactions.
  EXPECT_EQ(Scalar("select ENGINE from information_schema.TABLES where TABLE_SCHEMA=database() and "
                   "TABLE_NAME='OldGrid_Options'"),
            "InnoDB");
  // The second column of SHOW CREATE TABLE is the full statement, so comparing it later covers
  // columns, keys and engine at once. It also carries the AUTO_INCREMENT counter, so the write
  // below must update the row and not insert one.
  const std::string shape = RawSql(Company()).Query("SHOW CREATE TABLE OldGrid_Options").at(0).at(1).value_or("");
  // A current table is left as it is by the next storage.
  TMarluxClassStorage::ClearClassContainers();
  TMarluxClassStorage again("TMarluxStringGrid", &o);
  storage.SetValue(Scope(), "grdA", "TfrmX", "Layout", "new");
  EXPECT_EQ(again.GetValue(Scope(), "grdA", "TfrmX", "Layout"), "new");
  EXPECT_EQ(RawSql(Company()).Query("SHOW CREATE TABLE OldGrid_Options").at(0).at(1).value_or(""), shape);
  // The table has a name used by this test alone, so it is removed here.
  RawSql(Company()).Exec("DROP TABLE OldGrid_Options");
}

TEST_F(ClassStorageTest, ATableNameFromSettingsMustBeAPlainName) {
  // The name becomes part of the SQL text. The constructor accepts it, and the refusal comes with
  // the first use of the table.
  GridClassSaveOptions().DBTableName = "x; drop table y";
  TMarluxClassStorage storage("TMarluxStringGrid", &GridClassSaveOptions());
  EXPECT_THROW(storage.GetValue(Scope(), "grdA", "TfrmX", "Layout"), EMarluxStorage);
}

TEST_F(ClassStorageTest, DetailRowsAreWrittenMeasuredAndJoined) {
  // The last argument completes the table name, here TMarluxStringGrid_UserRows.
  TMarluxClassDetailsStorage details("TMarluxStringGrid", &GridClassSaveOptions(), "UserRows");
  TmsSaveParameters p = Scope();
  p.SubWindowID = 4;
  // ID 0 asks for a new row; 7 goes to Ref1, the following 1 is the second reference, and the text
  // goes to Data.
  details.SaveValue(p, "grdA", "TfrmX", 0, 7, 1, "seven");
  details.SaveValue(p, "grdA", "TfrmX", 0, 12, 2, "twelve 'quoted'");
  // Without the filter on the component this row would raise the maximum below from 12 to 99.
  details.SaveValue(p, "grdB", "TfrmX", 0, 99, 0, "other grid");
  const std::string id = Scalar("select ID from TMarluxStringGrid_UserRows where Ref1=7");
  // With the ID of an existing row the same call replaces its data.
  details.SaveValue(p, "grdA", "TfrmX", std::stoi(id), 7, 1, "seven again");
  EXPECT_EQ(Scalar("select concat(Path,'|',SubWindowID,'|',Data) from TMarluxStringGrid_UserRows where ID=" + id),
            "TfrmX.grdA|4|seven again");
  // The -1 values show that both results were really written.
  int min = -1, max = -1;
  details.GetValuesParameters(p, "grdA", "TfrmX", min, max);
  EXPECT_EQ(min, 7);
  EXPECT_EQ(max, 12);

  // The row (1, 12, 2) meets the detail with references 12 and 2, and (2, 7, 1) the one with 7 and
  // 1. The row (3, 5, 5) has no detail and must drop out of the join.
  RawSql(Company()).Exec("DROP TABLE IF EXISTS grid_rows; CREATE TABLE grid_rows (__RowNum int, RowID int, RefID int);"
                         "INSERT INTO grid_rows VALUES (1, 12, 2), (2, 7, 1), (3, 5, 5)");
  SqlLines sql;
  // The call only adds the text of a query to sql; the test runs it as a subselect. RowID in its
  // result is the __RowNum of the joined table, hence "1=" for reference 12 and "2=" for reference
  // 7.
  details.JoinReferTable(p, "grdA", "TfrmX", "grid_rows", "RowID", "RefID", &sql);
  EXPECT_EQ(RawSql(Company()).Scalar("select group_concat(concat(RowID,'=',Data) order by RowID) from (" + sql.Text() +
                                     ") t"),
            "1=twelve 'quoted',2=seven again");
  EXPECT_THROW(details.JoinReferTable(p, "grdA", "TfrmX", "grid_rows", "RowID", "RefID", nullptr), std::runtime_error);
  RawSql(Company()).Exec("DROP TABLE grid_rows");
}

}  // namespace
}  // namespace quenda::test
