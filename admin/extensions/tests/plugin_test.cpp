/*
 * Drives the session's plug-in host against small test libraries and checks the traffic both ways.
 * A test writes rows to acc_plugin and calls GetPlugins, which turns the rows that apply into the
 * loaded list libarr, the menu and the point-of-sale entries. The libraries append what they are
 * called with to a log file named by an environment variable, and Calls reads it back, so many
 * checks rest on what really arrived. Requests from library to host are made through a library's
 * export or by calling AccGetDataVar directly with a value reader. The database and the process
 * environment outlive a test, so SetUp empties the table and some tests undo changes by hand.
 */
#include "admin/extensions/plugin.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>

#include <boost/json.hpp>

#include "common/platform/computer_info.h"
#include "core/types/account_exception.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/user.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/users/editing_list.h"
#include "admin/users/user_admin.h"
#include "admin/users/user_json.h"
#include "admin/extensions/tests/extensions_fixture.h"

namespace quenda {
namespace {

class PluginTest : public test::ExtensionsTest {
 protected:
  void SetUp() override {
    // The base goes first: it resets ExtensionSettings to its defaults, which would wipe PluginDir
    // if that were set earlier, and it creates the folder_ and session_ used below.
    ExtensionsTest::SetUp();
    ExtensionSettings().PluginDir = QUENDA_TEST_PLUGIN_DIR;
    log_ = folder_.string() + "/calls.log";
    // The libraries run in this process and read the variable at every call, so it has to be set
    // before GetPlugins for the calls made during loading to be logged.
    setenv("QUENDA_TEST_PLUGIN_LOG", log_.c_str(), 1);
    // The database belongs to the whole suite. A row left by another test would be loaded too and
    // upset the counts and the order in libarr.
    c().execute_script("delete from acc_plugin");
    session_->user().UserID = 15;
  }
  void TearDown() override {
    // Unset before the base destroys the session, so that a library called during that destruction
    // writes no log into the folder about to be removed.
    unsetenv("QUENDA_TEST_PLUGIN_LOG");
    ExtensionsTest::TearDown();
  }
  // Empty pcs and users set no limit on computer or user. The application id comes second here but
  // last in InsertPluginToDatabase. An id of 0 marks one not yet known; loading stores the
  // library's own.
  void AddRow(const std::string& name, int app_id, const std::string& pcs = "", const std::string& users = "") {
    TDC_Plugin::InsertPluginToDatabase(c(), name, pcs, users, app_id);
  }
  // The logged calls "<library> <export> ..." that start with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix = "") const {
    // A log that does not exist yet reads as no calls. The libraries have closed the file by the
    // time an export returns, so it can be read while they are still loaded. Lines accumulate over
    // the whole test, hence the use of back() for the latest call.
    std::ifstream in(log_);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  TBC_Plugin& host() { return *session_->Plugins(); }

  std::string log_;
};

// Three rows, one library loaded: Points matches this computer, Tables is meant for users 1 and 5
// while the session's user is 15, and Missing has no file in the folder and is passed over without
// an error.
TEST_F(PluginTest, LoadsTheRowsOfThisComputerAndUserFromThePluginFolderOnly) {
  std::string pc = session_->ComputerInfo().ComputerName();
  // The row holds the computer's name in capitals, whatever case the system reports, and must
  // still match.
  std::transform(pc.begin(), pc.end(), pc.begin(), ::toupper);
  AddRow("Points.dll", 0, "OTHER," + pc);
  AddRow("Tables.dll", 60, "", "1,5");
  AddRow("Missing.dll", 70);
  host().GetPlugins();

  ASSERT_EQ(host().Count(), 1);
  EXPECT_EQ(host().libarr[0].libname, std::string(QUENDA_TEST_PLUGIN_DIR) + "Points.dll");
  EXPECT_TRUE(host().HavePointsDll());
  EXPECT_FALSE(host().CHeckIfPluginExits(49));
  EXPECT_EQ(host().GetLibCaption(58), "");  // asked with the row's id 0
  EXPECT_EQ(c().RunSelect("select pl_applicationid from acc_plugin where pl_name like '%Points.dll'").ToInt64(), 58);

  session_->user().UserID = 5;
  // Loading again replaces the list instead of adding to it: Points is not counted twice, and
  // Tables joins because the user is now 5.
  host().GetPlugins();
  ASSERT_EQ(host().Count(), 2);
  EXPECT_EQ(host().GetLibCaption(58), "Points module");  // the row now holds the id
  EXPECT_EQ(host().GetLibCaption(60), "Tables module");
  // An application id narrows the load to that library and drops the others from the list.
  host().GetPlugins(60);
  EXPECT_EQ(host().Count(), 1);
  EXPECT_FALSE(host().HavePointsDll());

  std::string ids, versions;
  // The ids come from the rows, not from the loaded list: only 60 is loaded at this point, yet 58
  // is reported as well.
  host().GetDllsForUpdate(ids, versions);
  EXPECT_EQ(ids, "58#60");  // the missing library is left out
}

// A row whose name holds a folder stands for the file of that name in the plug-in folder: the
// session loads it, its id is asked of it, it is listed for updates and told of a restore.
TEST_F(PluginTest, ANameWithAFolderLoadsItsFileFromThePluginFolder) {
  const std::string dir = QUENDA_TEST_PLUGIN_DIR;
  // These names leave no usable file name once everything up to the last slash or backslash is cut
  // off: "sub/" leaves nothing and "../.." leaves "..". The empty path means there is nothing to
  // load.
  for (const char* name : {"..", ".", " ", "sub/", "C:\\Plugins\\", "../.."}) EXPECT_EQ(PluginPath(name), "") << name;
  AddRow("../../lib/Points.dll", 58);
  AddRow("C:\\Program Files\\Quenda\\Tables.dll", 60);
  host().GetPlugins();
  ASSERT_EQ(host().Count(), 2);
  EXPECT_EQ(host().libarr[0].libname, dir + "Points.dll");
  EXPECT_EQ(host().libarr[1].libname, dir + "Tables.dll");
  std::string ids, versions;
  host().GetDllsForUpdate(ids, versions);
  EXPECT_EQ(ids, "58#60");
  // The id query and the restore notice below come after the libraries are let go, so neither may
  // depend on GetPlugins having just run. The folder in "/elsewhere/Points.dll" is ignored just as
  // it is in a row.
  host().DestroyAllDll();
  EXPECT_EQ(host().GetAppID("/elsewhere/Points.dll"), 58);
  host().NotifyRestorBackup();
  EXPECT_EQ(Calls("Points AfterRestoreBackup").size(), 1u);
  EXPECT_EQ(Calls("Tables AfterRestoreBackup").size(), 1u);
  // Without a folder of its own, the folder lies in the program's data folder: a bare name
  // never reaches the system's library search.
  ExtensionSettings().PluginDir.clear();
  EXPECT_EQ(PluginPath("sub/Points.dll"), TIni_option::GetProgramTempDir() + "plugins/Points.dll");
  EXPECT_EQ(PluginPath("Points.dll").front(), '/');
}

// The library's list has seven lines: Open, "<", Sub1, Sub2, ">", a blank one and Last. "<" puts
// the lines that follow under the entry before it and ">" returns to the level above, so the root
// keeps two entries, Open and Last, and Open has two of its own.
TEST_F(PluginTest, BuildsTheMenuAndPointOfSaleProceduresOfALibrary) {
  AddRow("Points.dll", 58);
  host().GetPlugins();
  ASSERT_EQ(host().DLLMenu.size(), 1u);
  const TPluginMenuEntry& root = host().DLLMenu[0];
  EXPECT_EQ(root.Name, "ExternalDll_Pointsdll_58_");
  EXPECT_EQ(root.StrParam, "Pointsdll_58_");
  // The root's id is 2000000 plus 1000 times the application id: 58 gives 2058000.
  EXPECT_EQ(root.MenuId, 2058000);
  ASSERT_EQ(root.Items.size(), 2u);
  const TPluginMenuEntry& open = root.Items[0];
  EXPECT_EQ(open.Name, root.Name + "1");
  EXPECT_EQ(open.MenuId, 2058001);
  EXPECT_EQ(open.StrParam, "58;;Open");
  ASSERT_EQ(open.Items.size(), 2u);
  EXPECT_EQ(open.Items[0].Name, root.Name + "3");
  // An entry's name ends in its line position counted from 1, while the expected id offsets are
  // running sums of the positions that gave an entry. Positions 1, 3, 4 and 7 give 1, 1+3=4, 4+4=8
  // and 8+7=15; the marks and the blank line add nothing to the sum.
  EXPECT_EQ(open.Items[0].MenuId, 2058004);
  EXPECT_EQ(open.Items[0].Caption, "Sub one");
  // A number after "@" in the caption is split off into IntParam: "Sub one@1403" shows as "Sub
  // one".
  EXPECT_EQ(open.Items[0].IntParam, 1403);
  EXPECT_EQ(open.Items[1].MenuId, 2058008);
  EXPECT_EQ(root.Items[1].Name, root.Name + "7");  // the blank line still counts
  EXPECT_EQ(root.Items[1].MenuId, 2058015);

  const libRec& slot = host().libarr[0];
  ASSERT_EQ(slot.DllPosProcedures.size(), 1u);
  // The application id is put before the procedure name, the same form that RunPlugInProcedure
  // takes to find the library.
  EXPECT_EQ(slot.DllPosProcedures[0].Procname, "58;;Pay");
  EXPECT_EQ(slot.DllPosProcedures[0].ProCap, "Pay points");
  EXPECT_EQ(slot.POSPrintVariables, (std::vector<std::string>{"points_balance"}));
  EXPECT_TRUE(slot.HAveSync);
  EXPECT_TRUE(slot.MustHaveSync);
}

// Application 7 keeps its privileges in a table of its own; the user editor's round trip must
// carry them, and a library whose table the company lacks has no privileges to show.
TEST_F(PluginTest, APluginApplicationsPrivilegesSurviveTheUserEditor) {
  // Sara's text has one digit per privilege: "1101" for the host's own, then "7:0011" for
  // application 7, that is privileges 3 and 4. Rows of an earlier run are deleted first, because
  // the tables stay in the suite's database.
  c().execute_script(
      "delete from user_privileges; insert into user_privileges (privilege_id, privilege_no) values"
      " (1,1),(2,2),(3,3),(4,4);"
      "create table if not exists Loyalty_privileges like user_privileges; delete from Loyalty_privileges;"
      "insert into Loyalty_privileges (privilege_id, privilege_no) values (1,1),(2,2),(3,3),(4,4);"
      "delete from user_permissions where User_Permissions_ID=2;"
      "insert into user_permissions (User_Permissions_ID,Name,User_Name,Password,Permision) values"
      " (2,'Sara','sara',upper(md5('pw')),'1101,7:0011')");
  AddRow("Loyalty.dll", 7);
  AddRow("Points.dll", 58);  // names a table the company does not have
  host().GetPlugins();
  const App_Permissions apps = GetAppPermissions(*session_);
  // Points is loaded but adds no entry, since its table does not exist; only application 7 follows
  // the first entry.
  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(std::make_tuple(apps[1].MaxPrivilege, apps[1].AppId, apps[1].tablename),
            std::make_tuple(4, 7, std::string("Loyalty_privileges")));

  TEditedUser sara(*session_, true);
  sara.SetUserInfo(2);
  boost::json::object editor;
  AsQuendaJson(sara, editor);
  // The digits become a list of privilege numbers for the editor: "0011" is "3,4". The way back
  // must rebuild the zeros too, so the saved text is compared whole.
  EXPECT_EQ(editor["Permission7"], "3,4");
  FromQuendaJson(sara, editor);
  ASSERT_TRUE(SaveData(sara, Myedit));
  EXPECT_EQ(c().RunSelect("select Permision from user_permissions where User_Permissions_ID=2").ToString(),
            "1101,7:0011");
}

TEST_F(PluginTest, RequestsReachTheRightLibraryAndMissingExportsGiveTheirDefault) {
  session_->user().UserID = 5;
  AddRow("Points.dll", 58);
  AddRow("Tables.dll", 60);
  host().GetPlugins();
  // A library answers with an array written as text inside a JSON string; the host unpacks it into
  // one plain comma-separated list.
  EXPECT_EQ(host().GetServerInfoTbList(), "t1,t2,t3");

  std::string text = "as it was";
  // No library has id 99. The result code tells the caller so, and the output text must keep what
  // it held.
  EXPECT_EQ(host().DllGetDataJson(99, "x", "{}", text), crNotfound);
  EXPECT_EQ(text, "as it was");

  Variant v;
  // The library asks for "x" with the default 5 and doubles it. The result 42 shows that 21 came
  // from this reader; the default would have given 10.
  auto values = [](const std::string& name, TValueType, const Variant& def) { return name == "x" ? Variant(21) : def; };
  EXPECT_EQ(host().DllGetDataVar("double", 58, values, v), crOk);
  EXPECT_EQ(v.ToInt64(), 42);
  // Library 60 is loaded but lacks the export, which gives the same code as an unknown
  // application.
  EXPECT_EQ(host().DllGetDataVar("double", 60, values, v), crNotfound);
  EXPECT_FALSE(host().CheckDllsDataForRout());

  // The number before ";;" picks the library. 77 is not loaded, so this call does nothing and
  // raises nothing.
  host().RunPlugInProcedure("77;;Open", "none", "", false);
  host().RunPlugInProcedure("58;;Open", "Open it", "p3", true);
  const auto calls = Calls("Points ");
  ASSERT_GE(calls.size(), 2u);
  // Only the end of the argument array is compared, as the host puts values of its own before the
  // caption, parameter and flag.
  EXPECT_EQ(calls[calls.size() - 2].rfind("Points Open [", 0), 0u);
  EXPECT_NE(calls[calls.size() - 2].find("\"Open it\",\"p3\",true]"), std::string::npos);
  EXPECT_EQ(calls.back(), "Points DestroyDll []");
  EXPECT_TRUE(Calls("Tables Open").empty());
}

TEST_F(PluginTest, LibrariesAskTheHostForItsValues) {
  AddRow("Points.dll", 58);
  host().GetPlugins();
  session_->Ptp()->SyncPluginArr = {15};
  session_->user().Login_Name = "mona";
  session_->Options().DisableEditlist = true;
  session_->Options().MailPass = "hidden";
  // A request is either a bare procedure name or a JSON object that carries the name together with
  // its parameters. Result 0 comes with a value, while the other results here come with null.
  struct Case {
    std::string procedure;
    std::string answer;
  } cases[] = {
      {"getcurrentloginname", R"({"result":0,"value":"mona"})"},
      {"useadvancedgrid", R"({"result":0,"value":true})"},
      {"getbillstatus", R"({"result":3,"value":null})"},  // names are compared with case
      {R"({"procedurename":"pluginhavesync","pluginid":15})", R"({"result":0,"value":true})"},
      {R"({"procedurename":"nothing"})", R"({"result":3,"value":null})"},
      {R"({"procedurename":"getoption","optionname":"DisableEditlist"})", R"({"result":0,"value":"true"})"},
      {R"({"procedurename":"getoption","optionname":"MailPass"})", R"({"result":0,"value":""})"},  // no secrets
      {R"({"procedurename":"getoption","optionname":"NoSuchOption"})", R"({"result":0,"value":""})"},
      {"addbranchconditiontosql", R"({"result":2,"value":null})"},  // no field name: refused
  };
  for (const Case& k : cases) {
    // AskHost reads the request after "ask:" up to "|", so the closing bar is needed and a request
    // may not contain one.
    host().RunPlugInProcedure("58;;AskHost", "ask:" + k.procedure + "|", "", false);
    EXPECT_EQ(Calls("Points HostAnswered").back(), "Points HostAnswered " + k.answer) << k.procedure;
  }
  // All options at once, as one JSON text under their field names.
  Variant all;
  // In the single answers an option is text, "true", but here it keeps its JSON type, true. A
  // hidden option is left out altogether, whereas asked for alone it looks like an unknown one:
  // both give an empty string.
  ASSERT_EQ(host().AccGetDataVar("getoptions", nullptr, all), crOk);
  const boost::json::object options = boost::json::parse(all.ToString()).as_object();
  EXPECT_EQ(options.at("DisableEditlist"), true);
  EXPECT_FALSE(options.contains("MailPass"));
}

// A library written in C (no unwind tables) sends requests that fail in the host: malformed
// JSON texts, a refusal and a database error. Each is answered with an error result and a
// short message, nothing is raised through the library, and the next request is answered.
TEST_F(PluginTest, ALibraryInCGetsAnErrorAnswerForEveryFailedRequestAndTheHostGoesOn) {
  AddRow("CPlugin.dll", 61);
  host().GetPlugins();
  ASSERT_EQ(host().Count(), 1);
  session_->Ptp()->HaveSync = true;  // a branch server: libraries may not add cards
  // Well-formed JSON, but 200 arrays deep.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // The library sends one request per line, so none of these may contain a line break. The last
  // two are valid names: checkinsupcards is refused because HaveSync is set, and
  // getinsuraceclasslist fails because its table is renamed below.
  const std::vector<std::string> failing = {
      R"({"procedurename":)",
      R"({"procedurename":"getoption","optionname":"Theme"} and more)",
      R"([{"procedurename":"getoption","optionname":"Theme"}])",
      R"({"procedurename":"getoption","optionname":)" + deep + "}",
      "{\"procedurename\":\"\xff\xfe\"}",
      "x{",
      "checkinsupcards",
      "getinsuraceclasslist",
  };
  const std::string requests = folder_.string() + "/requests.txt";
  {
    std::ofstream out(requests);
    for (const std::string& r : failing) out << r << "\n";
    out << "useadvancedgrid\n";
  }
  setenv("QUENDA_TEST_PLUGIN_REQUESTS", requests.c_str(), 1);
  c().execute_script("rename table insurance_class_det to insurance_class_det_away");
  host().RunPlugInProcedure("61;;SendRequests", "", "", false);
  // Put back before any check, since a failed ASSERT leaves the test at once and later tests would
  // miss the table.
  c().execute_script("rename table insurance_class_det_away to insurance_class_det");
  unsetenv("QUENDA_TEST_PLUGIN_REQUESTS");

  const auto answers = Calls("CPlugin answer ");
  ASSERT_EQ(answers.size(), failing.size() + 1);
  for (size_t i = 0; i < failing.size(); ++i) {
    // 15 is the length of "CPlugin answer ", so the JSON text starts there.
    const boost::json::object a = boost::json::parse(answers[i].substr(15)).as_object();
    EXPECT_EQ(a.at("result"), 3) << failing[i];
    EXPECT_TRUE(a.at("value").is_null()) << failing[i];
    EXPECT_FALSE(a.at("message").as_string().empty()) << failing[i];
    EXPECT_LE(a.at("message").as_string().size(), 800u) << failing[i];
  }
  EXPECT_EQ(answers.back(), R"(CPlugin answer {"result":0,"value":true})");
}

// A value the host cannot use is refused by name, quoting only the head of what came.
TEST_F(PluginTest, RefusedValuesAreQuotedByTheirHeadOnly) {
  // Ten megabytes of digits and a letter, so not a date. Only the start may be quoted: the message
  // stays under 200 characters, and the result keeps its old value.
  const std::string huge = std::string(10 * 1024 * 1024, '7') + "x";
  auto values = [&](const std::string& name, TValueType, const Variant& def) {
    return name == "date" ? Variant(huge) : def;
  };
  Variant r = "untouched";
  const EAccountException e = test::RefusalOf([&] { host().AccGetDataVar("getcurequal", values, r); });
  EXPECT_EQ(e.ErrCode(), 1461);
  EXPECT_NE(e.Message().find("date: '777"), std::string::npos) << e.Message().substr(0, 300);
  EXPECT_LT(e.Message().size(), 200u);
  EXPECT_EQ(r.ToString(), "untouched");
}

TEST_F(PluginTest, LibrariesReceiveTheTableCatalogueAndPlaceControls) {
  // Set before GetPlugins, because the libraries are handed the catalogue while loading. The
  // writer is not tied to a session, so it is taken away again below or later tests would send it
  // too.
  SetPluginCatalogueWriter([](Tu_session&) { return std::string(R"({"Tables":[{"Name":"material"}]})"); });
  AddRow("Points.dll", 58);
  AddRow("Tables.dll", 60);
  host().GetPlugins();
  SetPluginCatalogueWriter({});
  EXPECT_EQ(Calls("Points SetDynamicTables"),
            std::vector<std::string>{R"(Points SetDynamicTables [{"Tables":[{"Name":"material"}]}])"});

  std::string control = "edit1";
  // The control is passed in and out: the library receives "edit1" and its answer replaces it.
  // Without the export, or with an unknown application, the caller's control stays as it was.
  host().SetDllControlParent(*host().libarr[0].SenderApp, "TEdit", control, "MainForm");
  EXPECT_EQ(control, "Points panel");
  EXPECT_EQ(Calls("Points SetControlParent"),
            std::vector<std::string>{R"(Points SetControlParent ["TEdit","edit1","MainForm"])"});
  std::string other = "edit2";
  host().SetDllControlParent(*host().libarr[1].SenderApp, "TEdit", other, "MainForm");  // lacks the export
  TSenderApplication nobody;
  nobody.AppId = 99;
  host().SetDllControlParent(nobody, "TEdit", other, "MainForm");
  EXPECT_EQ(other, "edit2");
  EXPECT_EQ(Calls("Points SetControlParent").size(), 1u);
}

TEST_F(PluginTest, LibrariesLockRecordsOfTheirOwnKindsThroughTheEditList) {
  // Registered before the two sessions are made. The fixture's session_ is older than this
  // registration and is not used here.
  RegisterEditingListSessionPart();
  auto mine = NewSuiteSession();
  auto theirs = NewSuiteSession();
  auto record = [](const std::string& name, TValueType, const Variant& def) {
    return name == "recordid" ? Variant("r-1") : name == "recordtype" ? Variant(5) : def;
  };
  Variant r = "untouched";
  ASSERT_EQ(mine->Plugins()->AccGetDataVar("addtoeditlist", record, r), crOk);
  int other = 0;
  // The host adds 99000000 to a library's record kind, so kind 5 is held as 99000005 and cannot
  // collide with the host's own kind 5.
  EXPECT_EQ(test::ErrCodeOf([&] { theirs->EditingList()->Add(99000005, "r-1", &other); }), 1403);
  EXPECT_TRUE(theirs->EditingList()->Add(5, "r-1", &other));  // a host kind of the same number is apart
  theirs->EditingList()->Delete(5, std::string("r-1"));
  ASSERT_EQ(mine->Plugins()->AccGetDataVar("deletefromeditlist", record, r), crOk);
  EXPECT_TRUE(theirs->EditingList()->Add(99000005, "r-1", &other));
  theirs->EditingList()->Delete(99000005, std::string("r-1"));
  EXPECT_EQ(r.ToString(), "untouched");
}

TEST_F(PluginTest, FieldNamesFromLibrariesArePlainIdentifiers) {
  Variant r = "untouched";
  // Builds a reader that gives the chosen text for one parameter and the default for the others,
  // so a refusal can only be due to that text.
  auto field = [](std::string wanted, std::string name) {
    return [wanted, name](const std::string& key, TValueType, const Variant& def) {
      return key == wanted ? Variant(name) : def;
    };
  };
  EXPECT_EQ(host().AccGetDataVar("addbranchsonstosql", field("fieldname", "bill.br_id) or (1=1"), r), crNoPermison);
  EXPECT_EQ(host().AccGetDataVar("correctfieldcurrency", field("valfield", "1);drop table bill;--"), r),
            crNoPermison);
  EXPECT_EQ(host().AccGetDataVar("correctfieldcurrency2", field("curid", "(select 1)"), r), crNoPermison);
  EXPECT_EQ(r.ToString(), "untouched");
}

TEST_F(PluginTest, ABranchServerThatImportsCardsRefusesNewOnesToLibraries) {
  Variant r;
  EXPECT_EQ(host().AccGetDataVar("checkinsupcards", {}, r), crOk);
  session_->Ptp()->HaveSync = true;  // a branch server: cards come from the main one
  // Called directly, the refusal is raised as an exception. A library gets the same refusal as an
  // error answer, as the C library's test shows.
  EXPECT_EQ(test::ErrCodeOf([&] { host().AccGetDataVar("checkinsupcards", {}, r); }), 1408);
}

TEST_F(PluginTest, TheTaxModuleIsListedWhenMissingAndRaisesWhenListedButAbsent) {
  session_->Options().TaxModuleEnabled = true;
  // The table is empty at this point; with the option on, GetPlugins adds the tax module's row
  // itself and loads it.
  host().GetPlugins();
  EXPECT_TRUE(host().CheckIfHaveTaxPlugin());
  EXPECT_TRUE(host().CHeckIfPluginExits(49));

  c().execute_script("update acc_plugin set pl_name='Gone.dll'");
  // An ordinary row without a file is skipped, but the tax module's absence stops the load with
  // error 104.
  EXPECT_EQ(test::ErrCodeOf([&] { host().GetPlugins(); }), 104);
}

TEST_F(PluginTest, TheBranchSynchronisationHostLoadsOnlyLibrariesThatSynchronise) {
  SessionSettings s;
  s.server = test::ServerSettings();
  s.company_database = CompanyDb();
  s.master_database = MasterDb();
  // The host program is part of the settings a session is built from, so this test makes its own
  // session. Tables has no HaveSync export and is left out; Points is loaded without its initDll
  // call and without a menu.
  s.HostProgramId = 3;
  Tu_session sync(s);
  sync.user().UserID = 5;
  AddRow("Points.dll", 58);
  AddRow("Tables.dll", 60);
  sync.Plugins()->GetPlugins();
  ASSERT_EQ(sync.Plugins()->Count(), 1);
  EXPECT_TRUE(sync.Plugins()->libarr[0].HAveSync);
  EXPECT_TRUE(sync.Plugins()->DLLMenu.empty());
  EXPECT_TRUE(Calls("Points initDll").empty());
}

TEST_F(PluginTest, ListsTheSuitesModulesAndCustomLibrariesOfThePluginFolder) {
  ExtensionSettings().PluginDir = folder_.string() + "/plugins";
  // The folder does not exist yet, which gives an empty list and no error.
  EXPECT_TRUE(TDC_Plugin::GetAvilablePlugins().empty());
  std::filesystem::create_directories(PluginFolder());
  // The files hold no library code, so the listing goes by name alone, and the ending may be in
  // capitals. Directory order is not fixed, hence the sort before comparing.
  for (const char* f : {"FiscalBridge.dll", "QuendaCustom_shop.DLL", "other.dll", "readme.txt"})
    std::ofstream(PluginFolder() + f) << "x";
  StrArray found = TDC_Plugin::GetAvilablePlugins();
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (StrArray{"FiscalBridge.dll", "QuendaCustom_shop.DLL"}));
}

}  // namespace
}  // namespace quenda
