// What the start-up gives a session beyond its objects: each login's own command tree, the
// host-application object filled from the company, branch, options and language, and edit locks
// that name and release waiters.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "admin/menus/menu.h"
#include "admin/users/editing_list.h"
#include "admin/users/user_admin.h"
#include "admin/users/user_form.h"
#include "catalogue/quenda_tables.h"
#include "common/hash.h"
#include "common/platform/version_info.h"
#include "core/types/account_exception.h"
#include "core/app/marlux_application.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/lang/languages_list.h"
#include "helpers/branch/branch.h"
#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "maintenance/backup/tests/company_db_fixture.h"
#include "masterdata/costcentres/cost_centre.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "reports/framework/report_list.h"
#include "session/base/ini_option.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "startup/business_startup.h"
#include "vouchers/bc_bond.h"

namespace quenda::test {
namespace {

class SessionServicesTest : public CompanyDbTest {
 protected:
  static void SetUpTestSuite() {
    StartBusinessLayer();
    CompanyDbTest::SetUpTestSuite();
  }
  void SetUp() override {
    CompanyDbTest::SetUp();
    session_->ConnectToAccountM();
    db_ = CompanyDatabase("services");
    RawSql(db_).Exec("update user_permissions set Password='" + Md5HexUpper("s3cret") +
                     "' where User_Permissions_ID=1");
    company_id_ = AddCompany("Services", db_);
  }
  // A user saved through the user editor, with no privilege at all.
  // Lists of the clerk's row-level rights: branches, accounts, cost centres, classes, stores.
  struct Rows {
    std::string branches, accounts, cost_centres, classes, stores;
  };
  void AddClerk(Tu_session& session, const Rows& rows = {}) {
    TEditedUser clerk(session, false);
    clerk.Perm_BranchCard = rows.branches;
    clerk.Perm_AccCard = rows.accounts;
    clerk.Perm_CcCard = rows.cost_centres;
    clerk.Perm_ClassCard = rows.classes;
    clerk.Perm_StorCard = rows.stores;
    clerk.Name = "Clerk";
    clerk.Login_Name = "clerk";
    clerk.Password = clerk.ConfirmPassword = "pw";
    clerk.PasswordTyped = true;
    clerk.Permision = std::string(1024, '0');
    ASSERT_TRUE(SaveData(clerk, MyInsert));
  }
  // A session on its own settings folder, so that what it writes there stays its own.
  std::unique_ptr<Tu_session> OwnFolderSession() {
    folder_ = std::filesystem::path(DataPath()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder_);
    SessionSettings s;
    s.server = ServerSettings();
    s.master_database = master_;
    s.settings_folder = folder_.string() + "/";
    auto session = std::make_unique<Tu_session>(s);
    session->ini_option().SetApplicationFilesDir(FilesPath());
    return session;
  }

  std::string db_;
  int company_id_ = 0;
  std::filesystem::path folder_;
};

// The report framework builds the command tree when it finds it empty: each login must leave it
// so, or the next user is served the commands of the one before, with his rights.
TEST_F(SessionServicesTest, EachLoginServesTheCommandTreeOfItsOwnUser) {
  ASSERT_TRUE(session_->ConnectToCompany(company_id_));
  AddClerk(*session_);
  auto admin_commands = [&] {
    TBC_Reports list(*session_, 100, 100);
    list.GetList(TResultType::RTAll);
    EXPECT_FALSE(list.Reportlist.empty());
    TBC_MenuItems& menu = *session_->Menu();
    return std::vector<bool>{menu.ItemByName("N_ChangeUpdatePwd") != nullptr, menu.ItemByName("N_WebHook") != nullptr};
  };
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));
  EXPECT_EQ(admin_commands(), (std::vector<bool>{true, true}));
  ASSERT_TRUE(session_->authenticate("clerk", "pw", 0));
  EXPECT_EQ(session_->Menu()->Count(), 0);
  EXPECT_EQ(admin_commands(), (std::vector<bool>{false, false}));
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));
  EXPECT_EQ(admin_commands(), (std::vector<bool>{true, true}));
}

TEST_F(SessionServicesTest, TheHostApplicationObjectTakesTheCompanyBranchOptionsAndLanguage) {
  auto session = OwnFolderSession();
  ASSERT_TRUE(session->ConnectToCompany(company_id_));
  session->Options().SaveOption("DateFormat", "yyyy/mm/dd");
  ASSERT_TRUE(session->authenticate("admin", "s3cret", 0));
  TMarluxAccApplication& app = session->AccApp();
  EXPECT_EQ(app.Company_Info.ID, company_id_);
  EXPECT_EQ(app.Company_Info.Name, "Services");
  EXPECT_EQ(app.Company_Info.DataBaseName, db_);
  EXPECT_EQ(app.Company_Info.Brname, session->Branch()->br_name);
  EXPECT_EQ(app.ProgramOptions.BackupPwd, session->company()->GetBackupPwd());
  EXPECT_EQ(app.User_Info.UserID, 1);

  // Dates and numbers in the session's options, as the plug-ins and the report library see them.
  const TDateTime day = TDateTime::FromDate(2024, 3, 7);
  EXPECT_EQ(app.ProgramOptions.DateFormat, "yyyy/mm/dd");
  EXPECT_EQ(app.DateToStr(day), Date2Str(DateOptionsOf(session->Options()), day));
  EXPECT_EQ(app.DateToStr(day), "2024/03/07");
  EXPECT_EQ(app.StrToDate("2024/03/07"), day);
  EXPECT_DOUBLE_EQ(app.StrToFloat("1,234.5"), 1234.5);
  EXPECT_EQ(app.StrToInt("1,234", -1), 1234);
  EXPECT_EQ(app.StrToInt("1.5", -1), -1);
  EXPECT_DOUBLE_EQ(app.RoundFloat(2.345678, ftNormal), 2.35);
  EXPECT_EQ(app.FloatToStr(ftNormal, 1234.5), FloatToStr(NumberOptionsOf(session->Options()), ftNormal, 1234.5));
  EXPECT_NE(app.TranslateByTag(280), "[term 280]");  // the program's languages translate

  // Another language reaches the host object and rebuilds the catalogue's views for it.
  ASSERT_NE(session->LanguagesList(), nullptr);
  ASSERT_GE(session->LanguagesList()->Count(), 2);
  EXPECT_EQ(session->QuendaTables()->Guid(), "1_0_0");
  session->Setlang_id(1);
  EXPECT_EQ(app.Lang_Id, 1);
  EXPECT_EQ(app.RTL_Layout, session->Languages()->RTL_Layout());
  EXPECT_EQ(session->QuendaTables()->Guid(), "1_0_1");
  EXPECT_EQ(TIni_option::GetVal("Account", "LangId", "", session->ini_option().GetInitFilePath()), "1");
}

// The newest live session lends the process its application object, so the upgrade's version
// checks run in every program: a company another program moved on is refused before anything
// of this one is written, and an older company takes this program's version.
TEST_F(SessionServicesTest, TheUpgradeKeepsTheProgramVersionAndRefusesACompanyOfANewerProgram) {
  {
    auto other = OwnFolderSession();
    EXPECT_EQ(quenda::AccApp(), &other->AccApp());
  }
  EXPECT_EQ(quenda::AccApp(), &session_->AccApp());

  auto option = [&](const std::string& name) {
    return Scalar(db_, "select OP_Value from a_options where OP_Var='" + name + "'");
  };
  RawSql(db_).Exec("call acc_SaveOption('quendaversion','0.0.1.0','a_options')");
  ASSERT_TRUE(session_->ConnectToCompany(company_id_));
  EXPECT_EQ(option("quendaversion"), GetExeFileVersion("/proc/self/exe"));

  RawSql(db_).Exec("call acc_SaveOption('quendaversion','999.0.0.0','a_options')");
  RawSql(db_).Exec("update a_options set OP_Value='0' where OP_Var='acc_permfilever'");
  try {
    session_->ConnectToCompany(company_id_);
    ADD_FAILURE() << "a newer program's company opened";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 301);
  }
  EXPECT_EQ(option("acc_permfilever"), "0");  // the permission file did not run
  EXPECT_EQ(option("quendaversion"), "999.0.0.0");
}

// The user editor's trees are narrowed to the acting user's own rows: a clerk restricted to the
// north of every card can grant nothing of the south, while the administrator sees both.
TEST_F(SessionServicesTest, ARestrictedUsersEditorTreesHoldOnlyHisOwnRows) {
  RawSql(db_).Exec("insert into comp_branchs (br_id,br_code,br_name,br_fatherid,br_sotre,per_level) values "
                   "(71,'71','North',0,'71,72',0),(72,'72','South',0,'71,72',0)");
  RawSql(db_).Exec("insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,Acc_Type,acc_uuid) values "
                   "(9071,'9071','North cash',0,0,uuid()),(9072,'9072','South cash',0,0,uuid())");
  RawSql(db_).Exec("insert into acc_costcenter (CC_Id,cc_Code,CC_Name) values (71,'71','North'),(72,'72','South')");
  RawSql(db_).Exec("insert into storage (Storage_ID,Storage_Name) values (71,'North'),(72,'South')");
  RawSql(db_).Exec("insert into material_class (Material_Class_ID,Material_Class_Code,Material_Class_Name) values "
                   "(71,'71','North'),(72,'72','South')");
  ASSERT_TRUE(session_->ConnectToCompany(company_id_));
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 71));
  AddClerk(*session_, {"71", "9071", "71", "71", "71"});

  struct Card {
    int id;
    const char* column;
    std::string north, south;
  } cards[] = {{477, "br_id", "71", "72"},
               {20, "Acc_Id", "9071", "9072"},
               {22, "CC_Id", "71", "72"},
               {1, "Storage_ID", "71", "72"},
               {3, "Material_Class_ID", "71", "72"}};
  auto tree = [&](const Card& card) {
    auto q = session_->Connection().CreateQuery();
    EXPECT_TRUE(GetCardPrivilegeQry(*session_, card.id, *q)) << card.id;
    std::set<std::string> ids;
    for (q->First(); !q->Eof(); q->Next()) ids.insert(q->FieldByName(card.column).AsString());
    return ids;
  };
  for (const Card& card : cards) {
    const std::set<std::string> all = tree(card);
    EXPECT_TRUE(all.count(card.north) && all.count(card.south)) << card.id;
  }
  ASSERT_TRUE(session_->authenticate("clerk", "pw", 71));
  for (const Card& card : cards) EXPECT_EQ(tree(card), std::set<std::string>{card.north}) << card.id;
}

// A lock names the holder's waiter, and releasing a waiter's locks leaves the user's others.
TEST_F(SessionServicesTest, EditLocksNameTheWaiterAndReleaseOnlyHis) {
  RawSql(db_).Exec("insert into garcon (garcon_ID, garcon_Name) values (5,'Ali'),(6,'Omar')");
  ASSERT_TRUE(session_->ConnectToCompany(company_id_));
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));
  AddClerk(*session_);
  auto other = NewCompanySession();
  ASSERT_TRUE(other->ConnectToCompany(company_id_));
  ASSERT_TRUE(other->authenticate("clerk", "pw", 0));

  TEditingList& mine = *session_->EditingList();
  TEditingList& theirs = *other->EditingList();
  int table1 = 0, table2 = 0, bill = 0, theirs_object = 0;
  ASSERT_TRUE(mine.Add(48, "svc-table-1", &table1, 5));
  ASSERT_TRUE(mine.Add(48, "svc-table-2", &table2, 6));
  ASSERT_TRUE(mine.Add(39, "svc-bill-1", &bill));
  auto refusal = [&](int type, const std::string& id) {
    try {
      theirs.Add(type, id, &theirs_object);
    } catch (const EAccountException& e) {
      EXPECT_EQ(e.ErrCode(), 1403);
      return e.Message();
    }
    return std::string("registered");
  };
  EXPECT_NE(refusal(48, "svc-table-1").find(session_->user().Name + " / Ali"), std::string::npos);
  mine.DeleteUserList(5);
  EXPECT_TRUE(theirs.Add(48, "svc-table-1", &theirs_object));
  EXPECT_NE(refusal(48, "svc-table-2").find(" / Omar"), std::string::npos);
  EXPECT_NE(refusal(39, "svc-bill-1"), "registered");
  mine.DeleteUserList(0);
  EXPECT_TRUE(theirs.Add(39, "svc-bill-1", &theirs_object));
  theirs.Delete(48, &theirs_object);
  theirs.Delete(39, &theirs_object);
  mine.Delete(48, &table2);
}

// A branch server receives the cards of the tables it imports from the main server: adding one
// there is refused; the main server adds them.
TEST_F(SessionServicesTest, ABranchServerAddsNoCardOfATableItImports) {
  ASSERT_TRUE(session_->ConnectToCompany(company_id_));
  RawSql(db_).Exec("insert into sync set sync_id=2, sync_ImpTbls='5,7'");
  auto add_cost_centre = [&](int sync_id) {
    TDC_Options::SaveOption_account(session_->Connection(), "ptp_syncid", std::to_string(sync_id), "a_options");
    EXPECT_TRUE(session_->authenticate("admin", "s3cret", 0));
    TDC_cc cc(*session_);
    cc.Clear(true);
    cc.CC_Name = "centre " + std::to_string(sync_id);
    try {
      return cc.SaveData(MyInsert, true) ? 0 : -1;
    } catch (const EAccountException& e) {
      return e.ErrCode();
    }
  };
  EXPECT_EQ(add_cost_centre(2), 1408);
  EXPECT_EQ(add_cost_centre(1), 0);
}

// An approval provider may ask the user before it holds a voucher: it reaches the user through
// the session, so the answer given at the workstation decides whether the voucher may be edited
// or posted.
TEST_F(SessionServicesTest, ApprovalProvidersAskTheSessionsUserAboutAVoucher) {
  ASSERT_TRUE(session_->ConnectToCompany(company_id_));
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));
  RawSql(db_).Exec("insert into acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) values "
                   "(901,1,'901','cash',1,uuid()),(902,1,'902','rent',1,uuid())");
  bool answer = false;
  std::vector<std::string> asked;
  session_->SetClassExternalEvents({}, [&](const std::string& msg, bool) {
    asked.push_back(msg);
    return answer;
  }, {}, {}, {}, {}, {});
  // Holds a voucher unless the user, asked, lets the action through; it outlives the session.
  static TMarluxDataBuliderTables::TApproverEvents provider;
  provider.OnCheckProcess = [](const std::string& table, const std::string& process, const std::string&, OPerationMode,
                               bool locked, bool& result, const TMarluxDataBuliderTables::TDialogMsgFn& dialog,
                               std::string& message) {
    if (table != "acc_bonds") return;
    const std::string question = locked ? "post " + process + "?" : "edit?";
    result = !(dialog && dialog(question, false));
    if (result) message = "held by its approval";
  };
  session_->QuendaTables()->AddApproverEvents(99, "approvals", &provider);

  TBC_Bond draft(*session_, true);
  for (const auto& [acc, val] : {std::pair{901, 100.0}, std::pair{902, -100.0}})
    draft.Acc_moneymovesList->Add(acc, val, 0, "", 0, 1, 1, 0, "N", 0, draft.Bn_Date, "", 0, 0, 0, true, 0, 0);
  ASSERT_TRUE(draft.SaveData(MyInsert, true, false, true, "getnewuuid", true, false, false, BEA_NotPosted, true));

  struct Case {
    const char* what;
    std::function<void(TBC_Bond&)> act;
    const char* question;
  };
  const std::vector<Case> cases = {
      {"edit", [](TBC_Bond& v) { v.SetEditMode(true); }, "edit?"},
      {"post", [](TBC_Bond& v) { v.SetBnPosted(); }, "post TransferAcc?"},
  };
  for (const Case& c : cases) {
    for (bool yes : {false, true}) {
      answer = yes;
      asked.clear();
      TBC_Bond v(*session_, true);
      ASSERT_TRUE(v.LoadBond(draft.Bn_Id));
      try {
        c.act(v);
        EXPECT_TRUE(yes) << c.what << " went through without the user's yes";
      } catch (const EAccountException& e) {
        EXPECT_FALSE(yes) << c.what << " refused after the user's yes";
        EXPECT_EQ(e.ErrCode(), 1) << c.what;
        EXPECT_EQ(e.Message(), "held by its approval") << c.what;
      }
      EXPECT_EQ(asked, std::vector<std::string>{c.question}) << c.what;
    }
  }
  EXPECT_EQ(Scalar(db_, "select bn_isposted from acc_bonds where Bn_Id=" + std::to_string(draft.Bn_Id)), "Y");
}

}  // namespace
}  // namespace quenda::test
