/*
 * Exercises a session against real scratch databases: its fallbacks without a host, its two
 * connections, languages, connection settings, cache ids, the list of sessions and the user
 * record. The fixture makes one company and one master database for the suite, so what a test
 * writes there is visible to the next ones. Tests that add language tables therefore drop them,
 * and they also clear the term translator, which is shared by the process. The last test uses a
 * master database name of its own, because it needs one that does not exist yet.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/db/connection.h"
#include "core/files/packed_file.h"
#include "core/lang/lang_tables.h"
#include "core/lang/languages_list.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"

namespace quenda {
namespace {

using SessionTest = test::SessionDbTest;

// Without callbacks an error message becomes an exception with code 1, and a question answers with
// the default its caller passed.
TEST_F(SessionTest, HeadlessCallbacksFallBack) {
  auto s = NewSuiteSession();
  try {
    s->ErrorMsg("boom");
    FAIL() << "no error raised";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1);
    EXPECT_EQ(e.Message(), "boom");
  }
  EXPECT_TRUE(s->DialogMsg("sure?", true));
  EXPECT_FALSE(s->DialogMsg("sure?", false));
  EXPECT_EQ(s->DialogMsgAdv(TMsgDlgType::mtWarning, 3, 7, "x", true), 7);
  // Input does not fall back to the offered "def": without a host the answer is empty.
  EXPECT_EQ(s->InputDialoge("name", "def", '*'), "");
  s->ShowProgress("x", 3);  // no host: nothing happens
  s->IncProgress(true);
  s->CloseProgress();

  std::string shown;
  // The dialog callback answers the opposite of the focus it is given. A `true` that comes back as
  // false therefore proves the host was asked, since the headless fallback would have returned
  // true.
  s->SetClassExternalEvents([&](const std::string& m) { shown = m; },
                            [](const std::string&, bool focus) { return !focus; }, {}, {}, {},
                            [](const std::string&, const std::string& def, char) { return def + "!"; }, {});
  s->ErrorMsg("boom");
  EXPECT_EQ(shown, "boom");
  EXPECT_FALSE(s->DialogMsg("sure?", true));  // the host is asked with the focus on OK
  EXPECT_EQ(s->InputDialoge("name", "def", '*'), "def!");
}

TEST_F(SessionTest, ConnectionsGoToTheirDatabases) {
  auto s = NewSuiteSession();
  // Creating a session connects nothing; the connection is opened by the call that follows.
  EXPECT_FALSE(s->Connection().Connected());
  ASSERT_TRUE(s->OpenCompanyConnection());
  EXPECT_EQ(s->Connection().RunSelect("select database()").ToString(), CompanyDb());
  s->ConnectToAccountM();
  EXPECT_EQ(s->MConnection().RunSelect("select database()").ToString(), MasterDb());
  EXPECT_EQ(&s->SlaveConnection(), &s->Connection());  // no slave server configured
  EXPECT_EQ(s->company(), nullptr);                     // no company library registered here
  EXPECT_EQ(s->Functions(), nullptr);
}

TEST_F(SessionTest, LanguagesLoadWithTheMasterConnection) {
  // The translator is global to the process, so texts from another session would otherwise hide
  // what this one loads.
  SetTermTranslator({});  // the texts an earlier test's session installed
  auto s = NewSuiteSession();
  s->ConnectToAccountM();
  EXPECT_EQ(s->LanguagesList(), nullptr);  // this master has no language tables yet
  EXPECT_EQ(s->Languages(), nullptr);

  test::RawSql(MasterDb()).Exec(std::string(kLanguageTablesSql) +
                              "delete from languages; insert into languages (lang_id, lang_name, lang_order) "
                              "values (0, 'Arabic', 0), (1, 'English', 1); delete from language_terms; "
                              "insert into language_terms (lang_id, term_id, term_text) values "
                              "(0, 61, 'المخزن'), (1, 61, 'Store')");
  // With no list to check against, the id is remembered and takes effect at the next load. Once a
  // list is loaded, an unknown id is refused, as with 2 below.
  s->Setlang_id(1);  // kept until the list loads
  // Connecting again is what loads the list, now that the tables exist.
  s->ConnectToAccountM();
  ASSERT_NE(s->Languages(), nullptr);
  EXPECT_EQ(s->Languages()->lang_name, "English");
  // The program's messages read from the session's languages, in the language it selected.
  EXPECT_EQ(TermText(61), "Store");
  EXPECT_EQ(EAccountException::CreateTerm(61, 1).Message(), "Store");
  s->Setlang_id(2);  // no such language: nothing changes
  EXPECT_EQ(s->lang_id(), 1);
  s->Setlang_id(0);
  EXPECT_EQ(s->Languages()->lang_name, "Arabic");
  EXPECT_EQ(s->LanguagesList()->SelectedLangIndex, 0);
  EXPECT_EQ(TermText(61), "المخزن");
  {
    // The second session selects English, yet term 61 must stay Arabic: the texts installed first
    // remain the ones in use.
    auto other = NewSuiteSession();  // a second session leaves the first one's texts in place
    other->Setlang_id(1);
    other->ConnectToAccountM();
  }
  EXPECT_EQ(TermText(61), "المخزن");
  s.reset();
  EXPECT_EQ(TermText(61), "المخزن");  // they outlive the session that loaded them
  // Clears the global translator before the tables go, so that no later test reads the texts of
  // this one.
  SetTermTranslator({});
  test::RawSql(MasterDb()).Exec("drop table languages; drop table language_terms");
}

TEST_F(SessionTest, AfterConnectSettingsComeFromBranchOptions) {
  auto s = NewSuiteSession();
  ASSERT_TRUE(s->OpenCompanyConnection());
  Tconnection& c = s->Connection();
  // The argument 2 below doubles this saved value: 2 * 20480000 = 40960000.
  TDC_Options::SaveOption_account(c, "tmp_table_size", "20480000", "branch_a_options");
  s->SetDefaultConnectionSettings(2);
  EXPECT_EQ(c.AfterConnectCommand(),
            "SET @@group_concat_max_len = 5000000;set session tmp_table_size = 40960000;"
            "set session max_heap_table_size = 829145600;");
  // The setting must also hold on the connection that is already open, not just in the command
  // kept for later connects.
  EXPECT_EQ(c.RunSelect("select @@session.tmp_table_size").ToInt64(), 40960000);
}

TEST_F(SessionTest, CacheGenerationsAreNewUuids) {
  auto s = NewSuiteSession();
  s->ClearCach();
  const std::string first = s->SessionCachId();
  s->ClearCach();
  // A UUID in text form has 32 hex digits and 4 hyphens, 36 characters.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_NE(s->SessionCachId(), first);
}

TEST_F(SessionTest, SessionsListKnowsWhoIsConnected) {
  auto a = NewSuiteSession();
  auto b = NewSuiteSession();
  // True means that no other session is connected to the company. Here `b` exists but has not
  // opened its connection, so it does not count.
  EXPECT_TRUE(TSessionsList::UpdateAccount(a.get()));
  ASSERT_TRUE(b->OpenCompanyConnection());
  EXPECT_FALSE(TSessionsList::UpdateAccount(a.get()));
  // A session does not count itself: `b` is connected, but `a` is not.
  EXPECT_TRUE(TSessionsList::UpdateAccount(b.get()));
  EXPECT_TRUE(TSessionsList::UpdateAccount_M(a.get()));
  // Destroying the session takes it off the list, so `a` is free to update again.
  b.reset();
  EXPECT_TRUE(TSessionsList::UpdateAccount(a.get()));
}

TEST_F(SessionTest, UserLoadsFromItsRow) {
  auto s = NewSuiteSession();
  Tconnection& c = s->Connection();
  // Both ids are deleted first, so the insert cannot collide with rows the schema or another test
  // put there. No call opens the connection beforehand; it connects on first use.
  c.execute_script("delete from user_permissions where User_Permissions_ID in (1,7);"
                   "insert into user_permissions (User_Permissions_ID,Name,User_Name,per_level,Super_User,"
                   "Perm_StorCard) values (7,'Sara','sara',1,'Y','4,5'),(1,'Admin','admin',0,'N','')");
  TBC_user& u = s->user();
  EXPECT_EQ(u.UserID, 0);
  u.SetUserInfo(7);
  EXPECT_EQ(u.UserID, 7);
  EXPECT_EQ(u.UserName(), "Sara");
  EXPECT_EQ(u.Login_Name, "sara");
  EXPECT_EQ(u.per_level, 1);
  EXPECT_TRUE(u.Super_User);
  EXPECT_EQ(u.Perm_StorCard, "4,5");
  // Super_User and IsAdmin are separate: this user has the first and not the second.
  EXPECT_FALSE(u.IsAdmin());
  EXPECT_EQ(u.workingdays, "1111111");  // a column the database does not have yet
  u.SetUserInfo(1);
  EXPECT_TRUE(u.IsAdmin());
  EXPECT_EQ(u.per_level, 3);  // the administrator sees every level
  // An id without a row leaves an emptied record rather than the previous user's data.
  u.SetUserInfo(99);
  EXPECT_EQ(u.UserID, 0);
}

TEST(UserPassword, StoredFormIsTheUpperCaseDigest) {
  std::string typed = "secret";
  // The argument is changed in place as well as returned, which the next line checks.
  EXPECT_EQ(TDC_user::CorrectPWd(typed), "5EBE2294ECD0E0F08EAB7690D2A6EE69");
  EXPECT_EQ(typed, "5EBE2294ECD0E0F08EAB7690D2A6EE69");
  // A text that already has the form of a digest is kept as it is, lower case included.
  std::string digest = "5ebe2294ecd0e0f08eab7690d2a6ee69";
  EXPECT_EQ(TDC_user::CorrectPWd(digest), "5ebe2294ecd0e0f08eab7690d2a6ee69");
}

// A server without the master database gets one from the program's packed file, with the
// record-lock account and its rights; without the file, or on a server that cannot be reached,
// the answer is false.
TEST_F(SessionTest, AccountServerGetsItsMasterDatabaseFromThePackedFile) {
  const std::string host = test::ServerSettings().host;
  EXPECT_TRUE(NewSuiteSession()->CheckAccountServer(host));
  // The .invalid top-level domain is reserved and never resolves, so this host is unreachable on
  // every network.
  EXPECT_FALSE(NewSuiteSession()->CheckAccountServer("no-such-host.invalid"));

  // Takes a scratch name, then drops any database under it, so that the server lacks the master
  // the session asks for.
  const std::string missing = test::ScratchDatabase("newmaster");
  test::RawSql().Exec("drop database if exists `" + missing + "`");
  auto s = test::NewSession("", missing);
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "accm";
  std::filesystem::create_directories(folder);
  s->ini_option().SetApplicationFilesDir(folder.string() + "/");
  // The folder is still empty here. The same call succeeds once the packed file is in it, so a
  // failed attempt does not block a later one.
  EXPECT_FALSE(s->CheckAccountServer(host));
  SavePackedFile("CREATE TABLE company (Comp_Id int);\n", (folder / "AccM.pft").string(), {"MAcc_TreeFile"});
  EXPECT_TRUE(s->CheckAccountServer(host));
  EXPECT_EQ(test::RawSql().Scalar("select count(*) from information_schema.tables where table_schema='" +
                                         missing + "' and table_name='company'"),
            "1");
  // The lock account may only read, insert and delete in the lock table, and has no rights on
  // `company`.
  EXPECT_EQ(test::TableRights(s->MConnection(), "entity", missing),
            "entity_locks:DELETE,entity_locks:INSERT,entity_locks:SELECT");
  test::RawSql().Exec("drop database if exists `" + missing + "`");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quenda
