// What a session takes from the settings file and its host at creation: where its connections
// go, its language, the server service and the diagnostic mode; and what its host-application
// object learns of a login.
#include <gtest/gtest.h>

#include "common/hash.h"
#include "common/numbers.h"
#include "common/platform/computer_info.h"
#include "core/app/marlux_application.h"
#include "core/db/connection.h"
#include "core/lang/lang_tables.h"
#include "core/lang/languages.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"

namespace quenda {
namespace {

using SessionSettingsTest = test::SettingsFileTest;

// Gives the session settings without a server, so the host, port and language it shows can only
// come from the file.
TEST_F(SessionSettingsTest, TheSettingsFilePlacesBothConnectionsAndChoosesTheLanguage) {
  const ConnectionSettings server = test::ServerSettings();  // also the administrator account
  // The language tables go into the master database the whole suite shares, which is why the last
  // line drops them again. Arabic gets id 0 and English id 1, so id 2 and code "fr" have no row.
  test::RawSql(MasterDb()).Exec(std::string(kLanguageTablesSql) +
                                "delete from languages; insert into languages (lang_id, lang_name, lang_Code, "
                                "lang_order) values (0, 'Arabic', 'ar', 0), (1, 'English', 'en', 1)");
  WriteFile("Server=" + server.host + "\nMPort=" + std::to_string(server.port) + "\nLangId=1\n");
  auto s = std::make_unique<Tu_session>(Settings());
  EXPECT_EQ(s->PortDB(), server.port);
  EXPECT_EQ(s->ServerDB(), server.host);
  EXPECT_EQ(s->ServerService(), server.host);
  EXPECT_TRUE(s->IsLocalServerService());
  ASSERT_TRUE(s->OpenCompanyConnection());
  s->ConnectToAccountM();
  // The configured host is compared as text, but the port is asked of the server itself, which
  // proves that each connection really reached it.
  for (Tconnection* c : {&s->Connection(), &s->MConnection()}) {
    EXPECT_EQ(c->server(), server.host);
    EXPECT_EQ(c->RunSelect("select @@port").ToInt64(), server.port);
  }
  EXPECT_EQ(s->MConnection().RunSelect("select database()").ToString(), MasterDb());

  // The file's language, told to the host-application object; choosing another writes it back.
  ASSERT_NE(s->Languages(), nullptr);
  EXPECT_EQ(s->lang_id(), 1);
  EXPECT_EQ(s->Languages()->lang_name, "English");
  EXPECT_EQ(s->AccApp().Lang_Id, 1);
  EXPECT_FALSE(s->AccApp().RTL_Layout);
  // Selecting by code finds the row with id 0. The new id reaches the file, and the
  // host-application object turns to right-to-left layout.
  s->Setlang_Code("ar");
  EXPECT_EQ(s->Languages()->lang_name, "Arabic");
  EXPECT_EQ(FileValue("LangId"), "0");
  EXPECT_TRUE(s->AccApp().RTL_Layout);
  s->Setlang_Code("fr");  // no such language: nothing changes
  s->Setlang_id(2);
  EXPECT_EQ(s->lang_id(), 0);
  EXPECT_EQ(FileValue("LangId"), "0");
  test::RawSql(MasterDb()).Exec("drop table languages; drop table language_terms");
}

// Each row gives a file text and the host's own values, then what the session must make of them. A
// special port of -1 leaves the choice to the file: a missing MPort gives 3308, an unreadable one
// 3306. In the fourth row the host's 4000 wins over the file's 3307. A host that names only a
// server service gets its databases from there too, as "host-a" does in the fifth row.
TEST_F(SessionSettingsTest, PortsAndHostsByTheFileAndTheHost) {
  struct Case {
    const char* file;
    int special_port;
    const char* service;
    const char* db;
    unsigned port;
    const char* expect_db;
    const char* expect_service;
    const char* file_server;  // the file's "Server" afterwards
  } cases[] = {
      {"MPort=3307\n", -1, "", "", 3307, "-987654321", "-987654321", "<none>"},
      {"MPort=x\n", -1, "", "", 3306, "-987654321", "-987654321", "<none>"},
      {"", -1, "", "", 3308, "-987654321", "-987654321", "<none>"},
      {"MPort=3307\nServer=svc\nServerDB=db\n", 4000, "", "", 4000, "db", "svc", "svc"},
      // The main program writes a host's server service back; the database host stays in memory.
      {"Server=old\n", -1, "host-a", "", 3308, "host-a", "host-a", "host-a"},
      {"Server=old\n", -1, "host-a", "host-b", 3308, "host-b", "host-a", "host-a"},
  };
  // No connection is opened in this loop, so host names such as "svc" need not exist; only the
  // addresses the session has worked out are compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string("|") + c.service + "|" + c.db);
    WriteFile(c.file);
    SessionSettings settings = Settings();
    settings.SpecialMySqlPort = c.special_port;
    settings.AServerService = c.service;
    settings.AServerDB = c.db;
    auto s = std::make_unique<Tu_session>(settings);
    EXPECT_EQ(s->PortDB(), c.port);
    EXPECT_EQ(s->MConnection().Getport(), c.port);
    EXPECT_EQ(s->Connection().server(), c.expect_db);
    EXPECT_EQ(s->MConnection().server(), c.expect_db);
    EXPECT_EQ(s->ServerDB(), c.expect_db);
    EXPECT_EQ(s->ServerService(), c.expect_service);
    EXPECT_EQ(FileValue("Server"), c.file_server);
    // Only the fourth row, the one with port 4000, has a ServerDB in its file. In the last row
    // "host-b" must not appear there.
    EXPECT_EQ(FileValue("ServerDB"), c.special_port == 4000 ? "db" : "<none>");
  }
  // The setters change the settings, not the connections.
  auto s = Session(0, true);
  // This session reads the file the last case left, where Server had been rewritten from "old" to
  // "host-a". That is the host its connection keeps below.
  s->SetServerDB("elsewhere");
  EXPECT_EQ(s->ServerDB(), "elsewhere");
  EXPECT_EQ(s->Connection().server(), "host-a");
  s->SetServerService("svc-2");
  EXPECT_EQ(FileValue("Server"), "svc-2");
  EXPECT_FALSE(s->IsLocalServerService());
  s->UseAlternateServer = true;
  EXPECT_EQ(s->ServerService(), "127.0.0.1");
  EXPECT_TRUE(s->IsLocalServerService());
}

// The code is derived from the computer's MAC address, so the test computes it at run time and
// cannot hold a fixed text.
TEST_F(SessionSettingsTest, DiagnosticModeNeedsThisComputersCode) {
  const std::string mac = TComputerInfo().MacAddress();
  const std::string code = Tu_session::TestCodeOf(mac);
  EXPECT_EQ(code.size(), 32u);
  EXPECT_TRUE(IsHex32Str(code));
  // Another address text must give another code, or one code would serve for several computers.
  EXPECT_NE(code, Tu_session::TestCodeOf("00-11-22-33-44-55" + mac));
  struct Case {
    std::string file;
    bool on;
  } cases[] = {{"", false}, {"TestMode=\n", false}, {"TestMode=" + code + "\n", true},
               {"TestMode=" + Md5HexUpper(mac) + "\n", false}};
  // A new session is made for each file because the mode is taken at creation. The last case shows
  // that the plain digest of the address is not the code.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file);
    EXPECT_EQ(Session()->TestMode, c.on);
  }
}

// The separators belong to the process, not to the session: what `s` sets is seen by a new session
// and by NormalizeFloatStr, which gets no session at all.
TEST_F(SessionSettingsTest, SeparatorsAreTheProcesses) {
  auto s = Session();
  EXPECT_EQ(s->DecimalSeparator(), ".");
  EXPECT_EQ(s->ThousandSeparator(), ",");
  // The thousand separator moves away from the comma before the decimal separator takes it, and
  // the restore below runs in the opposite order. So the two are never the same character.
  s->SetThousandSeparator(" ");
  s->SetDecimalSeparator(",x");  // the first character counts
  s->SetDecimalSeparator("");    // changes nothing
  EXPECT_EQ(Session()->DecimalSeparator(), ",");
  // The space is dropped as the thousand separator and the comma becomes the point, which gives
  // "1234.5".
  EXPECT_EQ(NormalizeFloatStr("1 234,5"), "1234.5");
  // Without this restore, later tests in the same process would read and write numbers with the
  // changed separators.
  s->SetDecimalSeparator(".");
  s->SetThousandSeparator(",");
  EXPECT_EQ(NormalizeFloatStr("1,234.5"), "1234.5");
}

TEST_F(SessionSettingsTest, TheHostApplicationObjectKnowsTheComputerTheLoginAndTheOptions) {
  auto s = Session();
  TMarluxAccApplication& app = s->AccApp();
  EXPECT_EQ(app.ComputerIniFile, folder_ + "MarluxExtention.ini");
  EXPECT_EQ(app.TempDir, folder_);
  EXPECT_EQ(app.ComputerName, s->UserPcName());
  EXPECT_EQ(s->AccountSenderApp().AppName, "Quenda");
  EXPECT_EQ(s->AccountSenderApp().AppId, 0);
  EXPECT_EQ(s->AccountSenderApp().AppNameID, 280);
  EXPECT_EQ(s->AccountSenderApp().PermissionTable, "user_privileges");
  EXPECT_EQ(app.GetOption("hostopt", "none"), "none");  // nobody logged in yet

  ASSERT_TRUE(s->OpenCompanyConnection());
  // The column holds the upper-case MD5 digest, so the test stores that form and then logs in with
  // the plain "pw".
  s->Connection().execute_script("update user_permissions set Password='" + Md5HexUpper("pw") +
                                 "' where User_Permissions_ID=1");
  ASSERT_TRUE(s->authenticate("admin", "pw", 0));
  EXPECT_EQ(app.User_Info.UserID, 1);
  EXPECT_TRUE(app.User_Info.IsAdmin);
  EXPECT_EQ(app.User_Info.UserName, s->user().Name);
  // The host-application object receives the stored digest, not the text that was typed.
  EXPECT_EQ(app.User_Info.password, Md5HexUpper("pw"));
  EXPECT_EQ(app.Connection, &s->Connection());
  // Two values are kept under one name: the one saved with the extra `true` does not replace the
  // first, and each is read back with the same flag it was saved with. The session's own Options
  // see the unflagged "7".
  app.SaveOption("hostopt", "7");
  app.SaveOption("hostopt", "8", true);
  EXPECT_EQ(s->Options().GetOption("hostopt", ""), "7");
  EXPECT_EQ(app.GetOption("hostopt", ""), "7");
  EXPECT_EQ(app.GetOption("hostopt", "", true), "8");
}

}  // namespace
}  // namespace quenda
