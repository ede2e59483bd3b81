/*
 * Builds the command tree against a scratch company database and checks which commands appear, in
 * what order and with what numbers. Most tests change the fixture's inputs or insert table rows,
 * call Build, and then look entries up by name, so facts and rows have to be in place before the
 * build they should affect. Repeated builds within one test show how a single change alters the
 * tree. The last two tests bypass those inputs and let the session supply the facts itself,
 * through its options, its plugin list and the login's synchronisation step.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/functions/session_binding.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/ptp_launcher.h"
#include "common/platform/data_folder.h"
#include "admin/extensions/register.h"
#include "session/base/options.h"

#include "admin/menus/tests/menu_db_fixture.h"

namespace quenda::test {
namespace {

// The full list pins both order and numbering. Separator numbers are given before redundant ones
// are removed, so the survivors keep the numbers they had and gaps can appear.
TEST_F(MenuDbTest, SeparatorsAreNumberedAndRedundantOnesGo) {
  Build();
  const std::vector<std::string> all{"N_76",          "NSeparator_1", "n_branches",         "NSeparator_2",
                                     "N_Sync",        "NSeparator_3", "N_GetposData",       "N_posTransData",
                                     "NSeparator_4",  "N_ExportServerData", "N_ImportServerData", "NSeparator_5",
                                     "N_ExportData",  "N_ImportrData", "NSeparator_6",      "N_ImportCards",
                                     "NSeparator_7",  "N_32"};
  EXPECT_EQ(NamesUnder("N_31"), all);

  inputs.OptionsSet.insert("LockBranchDefCard");
  Build();
  // With n_branches hidden, NSeparator_1 and NSeparator_2 become neighbours. Erasing positions 1
  // and 2 takes out NSeparator_1 and n_branches, so the expected list runs N_76, NSeparator_2,
  // N_Sync and so on, with no renumbering.
  std::vector<std::string> hidden = all;
  hidden.erase(hidden.begin() + 1, hidden.begin() + 3);  // the earlier of two adjacent separators goes
  EXPECT_EQ(NamesUnder("N_31"), hidden);
  // Invariants of the clean-up over the whole tree. A level may still start with a separator
  // when an empty main menu before it goes after the separators were cleaned (N_ordermen).
  ForEach([](const TDC_Menu& m) {
    const TDC_MenuItems& l = m.Items();
    // A command without sub-entries has a count of 0 and passes straight through. The first check
    // forbids a separator at the end of a level, the second forbids two in a row.
    for (int i = 0; i < l.Count(); ++i) {
      EXPECT_FALSE(i == l.Count() - 1 && l.Get(i)->IsSeparator()) << m.Name;
      EXPECT_FALSE(i > 0 && l.Get(i)->IsSeparator() && l.Get(i - 1)->IsSeparator()) << m.Name;
    }
  });
}

TEST_F(MenuDbTest, CatalogueNumbersAndLookups) {
  Build();
  // The caption "&T1" shows that term 1 went through the fixture's TranslateLang with its
  // accelerator mark intact, which is what the default build options give.
  const TDC_Menu* acc = Menu().ItemByName("N_AccCard");
  ASSERT_NE(acc, nullptr);
  EXPECT_EQ(acc->MenuId, 21);
  EXPECT_EQ(acc->ShortCut, "Ctrl+T");
  EXPECT_EQ(acc->Caption, "&T1");
  EXPECT_EQ(Menu().ItemById(165009)->Name, "N_27");
  // Id 894 is not unique: N_CustFromsReports carries it too once custom forms exist, and a lookup
  // by id returns the first match in menu order. This expectation therefore depends on there being
  // no custom forms.
  EXPECT_EQ(Menu().ItemById(894)->Name, "N_CustomizeForm");  // no custom forms
  EXPECT_EQ(Menu().ItemByFromId(497, 0)->Name, "N_CustRep");
  EXPECT_EQ(Menu().ItemByName("N_32")->FormId, -1);
  EXPECT_EQ(Menu().ItemByName("N_26")->FormId, 165);
  EXPECT_TRUE(Menu().ItemByName("N_Lastmat")->Defalut);
  EXPECT_EQ(Menu().ItemByName("N_Updateprogram"), nullptr);  // no update waiting
  EXPECT_EQ(Menu().ItemByName("N_Insur"), nullptr);          // insurance off

  // One command can be of several kinds. N_MatBal has to turn up in both lists, while N_DailyRep
  // is a report only, so the second list must not contain it.
  std::vector<TDC_Menu*> reports, totals;
  Menu().GetMenuList({TMenuType::mtReport}, reports);
  Menu().GetMenuList({TMenuType::mtRTD}, totals);
  auto has = [](const std::vector<TDC_Menu*>& l, const std::string& n) {
    return std::any_of(l.begin(), l.end(), [&](const TDC_Menu* m) { return m->Name == n; });
  };
  EXPECT_TRUE(has(reports, "N_MatBal") && has(totals, "N_MatBal"));
  EXPECT_TRUE(has(reports, "N_DailyRep"));
  EXPECT_FALSE(has(totals, "N_DailyRep"));
}

// Each row changes one or two facts and names a command whose presence depends on them. The rows
// with an empty setter prove that the command is absent by default, so the matching row with the
// option set really tests that option. The two N_PosSync rows show that feature 48 overrides the
// local server service.
TEST_F(MenuDbTest, ConditionsOfTheSession) {
  struct Case {
    std::function<void(TMenuBuildInputs&)> set;
    std::string name;
    bool present;
  };
  const std::vector<Case> cases{
      {[](TMenuBuildInputs& i) { i.IsAdmin = false; }, "N_Apps", false},
      {[](TMenuBuildInputs& i) { i.IsAdmin = false; i.Privilege516 = true; }, "N_OnlineUsers", true},
      {[](TMenuBuildInputs& i) { i.br_id = 3; }, "N_Sync", false},
      {[](TMenuBuildInputs& i) { i.PtpEnabled = true; }, "N_GetposData", false},
      {[](TMenuBuildInputs& i) { i.comp_RepDb = true; }, "N_Backup", false},
      {[](TMenuBuildInputs& i) { i.ThereUpdate = true; }, "N_Updateprogram", true},
      {[](TMenuBuildInputs& i) { i.OptionsSet.insert("EnableVat"); }, "N_VatStatment", true},
      {[](TMenuBuildInputs&) {}, "N_VatStatment", false},
      {[](TMenuBuildInputs& i) { i.OptionTexts["Pocket_GpsGuid"] = "g"; }, "N_POcketFollowUp", true},
      {[](TMenuBuildInputs&) {}, "N_POcketFollowUp", false},
      {[](TMenuBuildInputs& i) { i.IsLocalServerService = true; }, "N_PosSync", true},
      {[](TMenuBuildInputs& i) { i.IsLocalServerService = true; i.FeatureId = 48; }, "N_PosSync", false},
  };
  // Every case starts from this copy. Without it the facts of earlier rows would pile up, and
  // IsAdmin = false from the first row would still hold in the last.
  const TMenuBuildInputs base = inputs;
  for (const Case& c : cases) {
    inputs = base;
    c.set(inputs);
    Build();
    EXPECT_EQ(Menu().ItemByName(c.name) != nullptr, c.present) << c.name;
  }
}

TEST_F(MenuDbTest, BillTypesShareGroupsByMenuNameAndFeature48DropsDocuments) {
  // Types 7 and 5 share the menu name Sales and form a group, while type 9 has an empty menu name
  // and stands directly under N_Bills. Only type 5 uses stock reservation, so one such row is
  // enough to switch it on.
  Sql("insert into bill_type (BType_ID, BType_Name, menuName, btype_usestockres, BType_order) values"
      " (7,'Sale','Sales','N',1),(5,'Return','Sales','Y',2),(9,'Buy','','N',3);");
  bool reserves = false;
  // The callback writes to a local variable, so it may only run while this test body is active.
  inputs.SetUseResSotck = [&](bool on) { reserves = on; };
  Build();
  EXPECT_TRUE(Menu().HaveBills());
  EXPECT_TRUE(reserves);
  EXPECT_EQ(NamesUnder("N_Bills"), (std::vector<std::string>{"DynamicBill_Group_5", "DynamicBill_9"}));
  // A group's number is 1,000,000 above the number of the type that names it: 1,000,000 + 39,000 +
  // 5 = 1039005. The group is named after type 5 although type 7 comes first inside it, because
  // BType_order sorts the members but does not choose that id.
  EXPECT_EQ(Menu().ItemByName("DynamicBill_Group_5")->MenuId, 1039005);
  EXPECT_EQ(NamesUnder("DynamicBill_Group_5"), (std::vector<std::string>{"DynamicBill_7", "DynamicBill_5"}));
  EXPECT_EQ(Menu().ItemByName("DynamicBill_7")->MenuId, 39007);

  // A user without the right on bill type 9 does not get it.
  inputs.IsAdmin = false;
  // Only the pair of kind 1 and id 9 is refused. DynamicBill_7 staying in the tree shows that the
  // right is asked for each bill type separately, not once for the whole menu.
  inputs.Allowed = [](int kind, int id) { return !(kind == 1 && id == 9); };
  Build();
  EXPECT_EQ(Menu().ItemByName("DynamicBill_9"), nullptr);
  EXPECT_NE(Menu().ItemByName("DynamicBill_7"), nullptr);

  // The bill_type rows are still in the table, so N_Bills disappears because of the feature and
  // not for lack of data. HaveBills has to fall back to false as well, since it was true after the
  // earlier builds.
  inputs.FeatureId = 48;
  Build();
  for (const char* name : {"N_Bills", "n_mnuPOS", "NOrder", "N_OtherBillOPtion", "N_repatiationManufacutre"})
    EXPECT_EQ(Menu().ItemByName(name), nullptr) << name;
  EXPECT_FALSE(Menu().HaveBills());
  EXPECT_FALSE(Menu().HavePaperNotes());
  EXPECT_TRUE(reserves);  // kept from before: bill types were not read
}

TEST_F(MenuDbTest, SeparatorsAcceleratorsAndShortcutsByArguments) {
  // Of several entries for one command, the first with a non-empty text wins: the empty one is
  // passed over, Ctrl+K is taken and Ctrl+L is ignored. It also replaces the Ctrl+T that the
  // command has by default.
  inputs.MenusShortCuts = {{"N_AccCard", ""}, {"N_AccCard", "Ctrl+K"}, {"N_AccCard", "Ctrl+L"}};
  TMenuBuildOptions o;
  o.AddSeparators = false;
  o.AddShortCuts = false;
  Build(o);
  EXPECT_EQ(Menu().ItemByName("N_AccCard")->ShortCut, "Ctrl+K");
  // With both switches off, no entry may have the separator caption "-" or an accelerator mark.
  // OriginCaption has to match as well, so the mark is missing from both texts.
  ForEach([](const TDC_Menu& m) {
    EXPECT_NE(m.Caption, "-");
    EXPECT_EQ(m.Caption.find('&'), std::string::npos) << m.Name;
    EXPECT_EQ(m.Caption, m.OriginCaption);
  });
}

TEST_F(MenuDbTest, FilteringByKindAndForTheWeb) {
  TMenuBuildOptions o;
  o.AMenuTypes = {TMenuType::mtShowOnWeb};
  Build(o);
  EXPECT_EQ(Menu().ItemByName("N_customerbal"), nullptr);  // its only entry N_9 is not for the web
  EXPECT_NE(Menu().ItemByName("N_MatBal"), nullptr);

  // Resetting the options keeps the previous filter from carrying over into the next build.
  o = {};
  o.AMenuTypes = {TMenuType::mtReport};
  Build(o);
  // Only entries without sub-entries are checked. A father may stay in the tree without being a
  // report itself, because it is needed to reach the reports below it.
  ForEach([](const TDC_Menu& m) {
    if (m.Items().Count() == 0) {
      EXPECT_TRUE(m.MenuTypes.Has(TMenuType::mtReport)) << m.Name;
    }
  });
  EXPECT_EQ(Menu().ItemByName("N_MaterialC"), nullptr);

  o = {};
  o.ClearNonWeb = true;
  Build(o);
  // ClearNonWeb follows the same rule for the web: each entry without sub-entries must be marked
  // for it, while fathers are left unchecked.
  ForEach([](const TDC_Menu& m) {
    if (m.Items().Count() == 0) {
      EXPECT_TRUE(m.MenuTypes.Has(TMenuType::mtShowOnWeb)) << m.Name;
    }
  });
  EXPECT_NE(Menu().ItemByName("N_MaterialC"), nullptr);
  EXPECT_NE(Menu().ItemByName("N_GeneralBond"), nullptr);
  EXPECT_NE(Menu().ItemByName("N_MatBal"), nullptr);
  EXPECT_EQ(Menu().ItemByName("N_DailyRep"), nullptr);

  // Origin 1 with id 0 is the template a web build reads; the ordinary company template is stored
  // under origin 0 and a user's under origin 4. Father 0 places both commands at the top level, in
  // the order of the rows.
  Sql("insert into custom_menu (cm_menuid, cm_fatherid, cm_Origin, cm_OriginId, cm_visible) values"
      " (2,0,1,0,'Y'),(35,0,1,0,'Y');");
  o = {};
  o.ClearNonWeb = true;
  o.LoadUserTemplate = false;
  Build(o);
  // The company's web template applies: only its two commands remain.
  ASSERT_EQ(Menu().Count(), 2);
  EXPECT_EQ(Menu().Get(0)->Name, "N_MaterialC");
  EXPECT_EQ(Menu().Get(1)->Name, "N_GeneralBond");
}

// Each row of tools_external uses up a number, even when its file is missing and no command is
// shown. Row k gets 67000 + k, so Calc, the second row, is 67002 and Abs, the third, is 67003. The
// fixed command after them moves from 67002 to 67005 with three rows.
TEST_F(MenuDbTest, ExternalToolsCountEveryRowAndShowExistingFiles) {
  Build();
  EXPECT_EQ(Menu().ItemByName("N_CustomExternal_Tools")->MenuId, 67002);

  const auto dir = std::filesystem::temp_directory_path() / "menus_tools_test";
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the file exists before Build
  // looks for it.
  std::ofstream(dir / "calc").put('x');
  // The relative path "calc" is resolved against this folder, while the row with the absolute path
  // is used as it stands.
  inputs.ProgramFolder = dir.string();
  Sql("insert into tools_external (id, app_name, app_path) values (4,'Missing','nothere'),(6,'Calc','calc'),"
      "(8,'Abs','" + (dir / "calc").string() + "');");
  Build();
  EXPECT_EQ(Menu().ItemByName("N_CustomExternal_Tools")->MenuId, 67005);
  EXPECT_EQ(Menu().ItemByName("ExtrnalTools_4"), nullptr);
  EXPECT_EQ(Menu().ItemByName("ExtrnalTools_6")->MenuId, 67002);
  EXPECT_EQ(Menu().ItemByName("ExtrnalTools_8")->MenuId, 67003);
  std::filesystem::remove_all(dir);
}

TEST_F(MenuDbTest, PluginMenusAreCopiedAfterInsuranceWithTheUsersShortcuts) {
  auto plugins = std::make_shared<TBC_MenuItems>(session.get());
  // The parent given to the constructor does not place an entry in the tree. It also has to be
  // added to a level, which from then on owns it, so nothing here deletes top or sub.
  auto* top = new TBC_Menu(session.get(), nullptr);
  top->Name = "Plug_Top";
  top->Caption = "Hotel";
  top->MenuTypes = {TMenuType::mtParent};
  top->MenuId = 900001;
  plugins->Add(top);
  auto* sub = new TBC_Menu(session.get(), top);
  sub->Name = "Plug_Rooms";
  sub->Caption = "Rooms";
  sub->StrParam = "rooms";
  sub->MenuId = 900002;
  top->Items().Add(sub);
  inputs.PluginMenu = plugins;
  // The user's shortcuts are matched by command name, so they reach plugin commands in the same
  // way as built-in ones.
  inputs.MenusShortCuts = {{"Plug_Rooms", "Ctrl+R"}};
  Build();
  const TDC_Menu* rooms = Menu().ItemByName("Plug_Rooms");
  ASSERT_NE(rooms, nullptr);
  EXPECT_EQ(rooms->Parent->Name, "Plug_Top");
  EXPECT_EQ(rooms->StrParam, "rooms");
  EXPECT_EQ(rooms->ShortCut, "Ctrl+R");
  // The neighbours pin down the position: the plugin's top menu stands between N_Bank and
  // N_CustFroms, with the insurance menu ahead of it when insurance is on.
  int at = -1;
  for (int i = 0; i < Menu().Count(); ++i)
    if (Menu().Get(i)->Name == "Plug_Top") at = i;
  EXPECT_EQ(Menu().Get(at - 1)->Name, "N_Bank");  // insurance is off
  EXPECT_EQ(Menu().Get(at + 1)->Name, "N_CustFroms");
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

// SetUp made its session before these parts were registered, so a new one takes its place. The
// fixture's inputs still point to the connection of the replaced session. For that reason this
// test calls the BuildMenus that takes its facts from the session, and not Build.
TEST_F(MenuDbTest, SessionOwnsTheTreeAndBuildsItFromItsOwnFacts) {
  RegisterFunctionsSessionPart();
  RegisterAccFunctionsSessionPart();
  RegisterExtensionSessionParts();
  session = NewSuiteSession();
  // The sub-entry's values have to arrive unchanged in the built command: "5;;rooms" as StrParam,
  // 2005001 as MenuId and 7 as IntParam.
  session->Plugins()->DLLMenu = {{"ExternalDll_x", "Hotel", "x", 2005000, 0, {{"ExternalDll_x1", "Rooms", "5;;rooms", 2005001, 7, {}}}}};
  ASSERT_NE(session->Menu(), nullptr);
  // The account with code '00' supplies the caption of N_balancesheet, which would otherwise not
  // read "Balance".
  Sql("insert into bill_type (BType_ID, BType_Name, btype_usestockres) values (3,'Sale','Y');"
      "delete from acc_account where Acc_Code='00';"
      "insert into acc_account (Acc_Code, Acc_Name, Acc_ename) values ('00','Balance','Balance');");
  TMenusShortCuts own;
  own.MenuName = "N_AccCard";
  own.ShortCutText = "Ctrl+Q";
  session->Options().MenusShortCuts = {own};
  // These options decide three of the checks below: the first removes n_branches, the second
  // brings in N_Insur and the third N_DriverFollowUp.
  session->Options().SaveOption("LockBranchDefCard", "1");
  session->Options().SaveOption("EnableInsurance", "1");
  session->Options().SaveOption("DriverGPSGuid", "guid");
  // The session's user is nobody (not an administrator) and has no rights rows.
  Menu().BuildMenus({}, true, true, false, false, false, true, true, 0);
  // Having no rights rows does not empty the menu. N_AccCard stays, whereas N_Apps needs an
  // administrator and DynamicBill_3 needs a right on that bill type.
  EXPECT_NE(Menu().ItemByName("N_AccCard"), nullptr);
  EXPECT_EQ(Menu().ItemByName("N_Apps"), nullptr);
  EXPECT_EQ(Menu().ItemByName("DynamicBill_3"), nullptr);
  EXPECT_FALSE(Menu().HaveBills());
  EXPECT_TRUE(session->Options().UseResSotck);  // whether or not the user may use the type
  EXPECT_EQ(Menu().ItemByName("N_AccCard")->ShortCut, "Ctrl+Q");
  const TDC_Menu* rooms = Menu().ItemByName("ExternalDll_x1");
  ASSERT_NE(rooms, nullptr);
  EXPECT_EQ(rooms->Parent->Name, "ExternalDll_x");
  EXPECT_EQ(rooms->StrParam, "5;;rooms");
  EXPECT_EQ(rooms->IntParam, 7);
  EXPECT_EQ(rooms->MenuId, 2005001);
  EXPECT_EQ(Menu().ItemByName("N_balancesheet")->Caption, "Balance");
  EXPECT_EQ(Menu().ItemByName("n_branches"), nullptr);
  EXPECT_NE(Menu().ItemByName("N_Insur"), nullptr);
  EXPECT_NE(Menu().ItemByName("N_DriverFollowUp"), nullptr);
  EXPECT_EQ(Menu().ItemByName("N_BondType")->MenuId, 205);  // its option is off
  EXPECT_NE(Menu().ItemByName("N_GetposData"), nullptr);
}

// What the session itself says of branch synchronisation and of the program's folder reaches the
// conditions and the external tools, as the login leaves them.
TEST_F(MenuDbTest, SynchronisationAndToolsFolderComeFromTheSession) {
  RegisterExtensionSessionParts();
  session = NewSuiteSession();
  session->Options().SaveOption("ptp_enabled", "1");
  // This has to come after the option is saved and before the build: the saved value alone is not
  // what the menu conditions look at.
  session->Ptp()->GetPtpOptions();  // the login's option step
  // The process id keeps test runs that share the program folder from using each other's file.
  const std::string tool = "menu_tool_probe_" + std::to_string(::getpid());
  const std::filesystem::path file = std::filesystem::path(GetProgramDir()) / tool;
  std::ofstream(file).put('x');
  Sql("insert into tools_external (id, app_name, app_path) values (5,'Probe','" + tool + "');");
  Menu().BuildMenus({}, true, true, false, false, false, false, false, 0);
  // The file is needed only during the build. Removing it before the assertions means that a
  // failed ASSERT, which leaves the test at once, cannot leave it behind in the program folder.
  std::filesystem::remove(file);
  EXPECT_EQ(Menu().ItemByName("N_GetposData"), nullptr);
  EXPECT_EQ(Menu().ItemByName("N_posTransData"), nullptr);
  ASSERT_NE(Menu().ItemByName("ExtrnalTools_5"), nullptr);
  EXPECT_EQ(Menu().ItemByName("ExtrnalTools_5")->MenuId, 67001);
}

}  // namespace
}  // namespace quenda::test
