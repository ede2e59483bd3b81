/*
 * Exercises the settings object that a session hands out through ini_option(), over its two
 * stores: the keys of config.ini in the fixture's folder and the numbered rows of controls_options
 * in the company database. The file tests prepare config.ini first, open a session on it and read
 * typed values, then look at the file again with FileValue to see what a setter wrote. The
 * database tests open the company connection before LoadDbSettings and compare the object with the
 * rows themselves. The last test joins both stores in ToJson.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/ini_file.h"
#include "core/db/connection.h"
#include "core/service/service_settings.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

namespace fs = std::filesystem;

using IniOptionTest = test::SettingsFileTest;

TEST_F(IniOptionTest, MissingFileGivesDefaults) {
  auto s = Session(0, true);
  const TIni_option& ini = s->ini_option();
  EXPECT_EQ(ini.GetInitFilePath(), folder_ + "config.ini");
  // With no file the "not found" marker itself comes through as text; ServerDB falls back to the
  // server service and so shows the same marker.
  EXPECT_EQ(ini.ServerService(), "-987654321");
  EXPECT_EQ(ini.ServerDB(), "-987654321");
  EXPECT_TRUE(ini.ShowLangSelect());
  EXPECT_EQ(ini.Land_Id(), -1);
  EXPECT_EQ(ini.GridsColor(), -1);
  EXPECT_EQ(ini.MysqlCOM_Port(), "3308");
  EXPECT_EQ(ini.MySqlServiceName(), "MySQL41");
  EXPECT_EQ(ini.CompanyName(), "Marlux");
  EXPECT_EQ(ini.FontName(), "Tahoma");
  EXPECT_EQ(ini.CON_PASSWORD(), "0");
  EXPECT_FALSE(fs::exists(folder_ + "config.ini"));  // reading writes nothing
}

TEST_F(IniOptionTest, FileValuesConvert) {
  WriteFile(
      "Server=srv1\nAddExcepToLog=AddExpToLog\nShowSelectLang=1\nLangId=x\nGridsColor=y\n"
      "update_checked=1\nPriceCheckerCurId=4\nCON_Port=8080\nFontSize=big\nCON_PASSWORD=plain\n");
  auto s = Session(0, true);
  const TIni_option& ini = s->ini_option();
  EXPECT_EQ(ini.ServerDB(), "srv1");    // no "ServerDB": the server service
  EXPECT_FALSE(ini.AddExceptionToLog());  // only the exact text switches it on
  // The key holds the opposite of the property: a stored 1 means the language choice is not shown,
  // and without the key it is shown.
  EXPECT_FALSE(ini.ShowLangSelect());
  EXPECT_EQ(ini.Land_Id(), 0);  // present but no integer
  // Unreadable text gives GridsColor the same -1 as a key that is absent, whereas LangId tells the
  // two apart: 0 for text, -1 for no key.
  EXPECT_EQ(ini.GridsColor(), -1);
  EXPECT_TRUE(ini.ThereUpdate());
  EXPECT_EQ(ini.PriceCheckerCurId(), 4);
  EXPECT_EQ(ini.CON_Port(), 8080);
  EXPECT_EQ(ini.FontSize(), 0);
  EXPECT_EQ(ini.CON_PASSWORD(), "plain");  // a value in clear is read unchanged
}

// A setter changes the value in memory in both sessions below; only the one opened without an
// argument carries it into config.ini.
TEST_F(IniOptionTest, WritesGoThroughOnlyForTheMainProgram) {
  WriteFile("Theme=old\n");
  {
    auto other = Session(2);
    other->ini_option().SetTheme("dark");
    EXPECT_EQ(other->ini_option().Theme(), "dark");
    EXPECT_EQ(FileValue("Theme"), "old");
  }
  auto s = Session();
  TIni_option& ini = s->ini_option();
  ini.SetTheme("dark");
  ini.SetShowLangSelect(false);
  ini.SetLand_Id(3);
  ini.SetServerDB("db-host");  // memory only
  EXPECT_EQ(FileValue("Theme"), "dark");
  // SetShowLangSelect(false) is stored inverted, as 1, to match how the key is read.
  EXPECT_EQ(FileValue("ShowSelectLang"), "1");
  EXPECT_EQ(FileValue("LangId"), "3");
  EXPECT_EQ(FileValue("ServerDB"), "<none>");

  // The same value again writes nothing: a file changed meanwhile keeps its value.
  IniFile f(folder_ + "config.ini");
  // Writing through a separate IniFile changes the file behind the session's back. The setter
  // compares with the value it holds in memory, "dark", so it sees no change and leaves the other
  // text in place.
  f.WriteString("Account", "Theme", "by another program");
  f.UpdateFile();
  ini.SetTheme("dark");
  EXPECT_EQ(FileValue("Theme"), "by another program");

  // With the alternate server in use even a changed value stays out of the file, although this
  // session wrote to it before.
  s->UseAlternateServer = true;
  ini.SetTheme("light");
  EXPECT_EQ(FileValue("Theme"), "by another program");
}

TEST_F(IniOptionTest, DialUpPasswordIsStoredSealed) {
  {
    auto s = Session();
    s->ini_option().SetCON_PASSWORD("s3cret");
  }
  const std::string stored = FileValue("CON_PASSWORD");
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);
  EXPECT_NE(stored, "<none>");
  // A fresh session has nothing in memory, so the clear text can only come from opening the stored
  // value with the key beside it.
  EXPECT_EQ(Session()->ini_option().CON_PASSWORD(), "s3cret");

  fs::remove(folder_ + "config.key");  // another computer's key: the value does not open
  EXPECT_EQ(Session()->ini_option().CON_PASSWORD(), "");
}

// The server-service passwords are the installation's: sealed or in clear in the file, the
// built-in ones where the file names none.
TEST_F(IniOptionTest, ServerServicePasswordsComeFromTheFile) {
  {
    auto s = Session();
    s->ini_option().SetServicePassword("EntityPassword", "lock-pw");
    // The setter takes the names of service passwords only; the dial-up password has its own
    // setter and is refused here by an exception.
    EXPECT_THROW(s->ini_option().SetServicePassword("CON_PASSWORD", "x"), std::invalid_argument);
  }
  // rfind with position 0 can match only at the start, so this is a test for the prefix that marks
  // a sealed value.
  EXPECT_EQ(FileValue("EntityPassword").rfind("enc1:", 0), 0u);
  {
    // Written past the setter, the value stays in clear, which gives the file one sealed and one
    // clear password to apply.
    IniFile f(folder_ + "config.ini");
    f.WriteString("Account", "MiscUserPassword", "misc in clear");
    f.UpdateFile();
  }
  TServerServiceSettings settings;
  Session()->ini_option().ApplyServiceAccounts(settings);
  EXPECT_EQ(settings.entity_account.user, "entity");
  EXPECT_EQ(settings.entity_account.password, "lock-pw");
  EXPECT_EQ(settings.misc_account.password, "misc in clear");
  // The file names no channel password, so applying the accounts must leave the one that a
  // default-constructed settings object has.
  EXPECT_EQ(settings.channel_account.password, TServerServiceSettings().channel_account.password);
}

TEST_F(IniOptionTest, ValuesOfAnySettingsFile) {
  const std::string path = folder_ + "other.ini";
  TIni_option::SaveVal("Sec", "Key", "v1", path);
  // Section and key are found whatever their case: saved as Sec/Key, read as sec/key.
  EXPECT_EQ(TIni_option::GetVal("sec", "key", "def", path), "v1");
  EXPECT_EQ(TIni_option::GetVal("Sec", "Missing", "def", path), "def");
  // A folder that does not exist is reported by an exception, so a caller learns that the value
  // was not kept.
  EXPECT_THROW(TIni_option::SaveVal("Sec", "Key", "v", folder_ + "no/such/folder/x.ini"), std::runtime_error);
}

TEST_F(IniOptionTest, SharedFolderGetsTheProgramsFileOnce) {
  const char* saved = std::getenv("QUENDA_COMMON_APPDATA");
  // The value is copied because setenv may invalidate the pointer that getenv returned; the
  // pointer itself serves later only to tell "was set" from "was not set".
  const std::string old = saved ? saved : "";
  setenv("QUENDA_COMMON_APPDATA", (folder_ + "appdata").c_str(), 1);
  fs::create_directories(folder_ + "app");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // GetPcDataDir copies the file.
  std::ofstream(folder_ + "app/config.ini") << "[Account]\nTheme=shipped\n";
  auto s = Session();
  s->ini_option().SetApplicationFilesDir(folder_ + "app/");

  const std::string dir = s->ini_option().GetPcDataDir();
  EXPECT_EQ(dir, TIni_option::GetProgramTempDir());
  // Without a path, GetVal and SaveVal work on the config.ini in the shared folder, not on the one
  // in the program's folder.
  EXPECT_EQ(TIni_option::GetVal("Account", "Theme", ""), "shipped");
  TIni_option::SaveVal("Account", "Theme", "mine");
  s->ini_option().GetPcDataDir();  // an existing file is never overwritten
  EXPECT_EQ(TIni_option::GetVal("Account", "Theme", ""), "mine");

  // The environment belongs to the whole process, so the variable goes back to its former state,
  // unset if it was unset, for the tests that follow.
  if (saved) setenv("QUENDA_COMMON_APPDATA", old.c_str(), 1);
  else unsetenv("QUENDA_COMMON_APPDATA");
}

TEST_F(IniOptionTest, ComputerSettingsLiveInTheCompanyDatabase) {
  auto s = Session();
  s->OpenCompanyConnection();
  Tconnection& c = s->Connection();
  c.execute_script("delete from controls_options");
  TIni_option& ini = s->ini_option();
  const std::string pc = s->UserPcMac();

  // The table has just been emptied, so the values below are the defaults for settings without a
  // row.
  ini.LoadDbSettings();
  EXPECT_EQ(ini.AutoPrintBill(), "1");
  EXPECT_EQ(ini.KetHieght(), "200");
  EXPECT_EQ(ini.Use_PosProperty(), "0");

  // The setter writes its row at once, under USER_ID 0, without waiting for SaveDbSettings.
  ini.SetOrderType(3);
  EXPECT_EQ(c.RunSelect("select concat(USER_ID,'/',CONTROL_VALUE) from controls_options where CONTROL_ID=4092")
                .ToString(),
            "0/3");
  ini.SetCD_Enalble(true);
  ini.SetPosClasses("1,2");
  s->Options().WriteComputerOption(nullptr, 4078, "someone");  // Last_User is read at every read
  EXPECT_EQ(ini.Last_User(), "someone");

  // Reloading replaces what the setters left in memory, so the values below prove the rows were
  // stored and convert back.
  ini.LoadDbSettings();
  EXPECT_EQ(ini.OrderType(), 3);
  EXPECT_TRUE(ini.CD_Enalble());
  EXPECT_EQ(ini.PosClasses(), "1,2");
  EXPECT_EQ(c.RunSelect("select CONTROL_VALUE from controls_options where CONTROL_ID=4088").ToString(), "1");
  EXPECT_EQ(c.RunSelect("select count(distinct COMPUTER_NAME) from controls_options").ToInt64(), 1);
  EXPECT_EQ(c.RunSelect("select max(COMPUTER_NAME) from controls_options").ToString(), pc);

  // Saving all writes every setting, empty new ones excepted, or none when one is refused.
  c.execute_script("delete from controls_options");
  // The trigger fires on inserts only, which is why the rows are deleted first: an update of an
  // existing 4088 row would pass. The count of 0 after the exception shows that no other setting
  // stays stored when one fails.
  c.execute_script("DELIMITER $$\ncreate trigger setting_fail before insert on controls_options for each row "
                   "begin if new.CONTROL_ID = 4088 then signal sqlstate '45000' set message_text = 'refused'; "
                   "end if; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(ini.SaveDbSettings());
  // The trigger has to go before the next save, which would otherwise be refused in the same way.
  c.execute_script("drop trigger setting_fail");
  EXPECT_EQ(c.RunSelect("select count(*) from controls_options").ToInt64(), 0);
  ini.SaveDbSettings();
  EXPECT_EQ(c.RunSelect("select CONTROL_VALUE from controls_options where CONTROL_ID=4080").ToString(), "1");
  EXPECT_EQ(c.RunSelect("select count(*) from controls_options where CONTROL_ID=4082").ToInt64(), 0);
}

// The JSON form names every setting of both stores by its property, with its value's own type,
// and carries no secret: the dial-up password is empty, and neither the server-service passwords
// nor the administrator's are there, sealed or in clear.
TEST_F(IniOptionTest, TheJsonFormHoldsEverySettingButNoSecret) {
  WriteFile("Server=srv1\nShowSelectLang=1\nCON_Port=8080\nCON_NAME=dial\nMiscUserPassword=misc-clear\n"
            "AdminUser=root\nAdminPassword=admin-clear\n");
  auto s = Session();
  s->OpenCompanyConnection();
  s->Connection().execute_script("delete from controls_options");
  TIni_option& ini = s->ini_option();
  ini.SetCON_PASSWORD("dial-pw");
  ini.SetServicePassword("EntityPassword", "lock-pw");
  ini.LoadDbSettings();
  ini.SetOrderType(3);
  ini.SetCD_Enalble(true);
  s->Options().WriteComputerOption(nullptr, 4078, "someone");

  const std::string text = ini.ToJson();
  const boost::json::object o = boost::json::parse(text).as_object();
  // The exact count, 64, makes this fail when a setting is added to or dropped from the JSON form,
  // so the numbers change together with the settings.
  EXPECT_EQ(o.size(), 1u + 30u + 33u);  // the files folder, the file's values, the computer settings
  EXPECT_EQ(o.at("ServerService"), "srv1");
  EXPECT_EQ(o.at("ServerDB").as_string(), ini.ServerDB());  // the session's own host
  EXPECT_EQ(o.at("ShowLangSelect"), false);
  EXPECT_EQ(o.at("CON_Port"), 8080);
  EXPECT_EQ(o.at("CON_NAME"), "dial");
  EXPECT_EQ(o.at("Land_Id"), -1);
  EXPECT_EQ(o.at("MysqlCOM_Port"), "3308");
  EXPECT_EQ(o.at("ApplicationFilesDir").as_string(), ini.ApplicationFilesDir());
  EXPECT_EQ(o.at("OrderType"), 3);
  EXPECT_EQ(o.at("CD_Enalble"), true);
  EXPECT_EQ(o.at("AutoPrintBill"), "1");
  EXPECT_EQ(o.at("Last_User"), "someone");  // read now
  EXPECT_EQ(o.at("CON_PASSWORD"), "");
  // The list holds the passwords in clear and also the two sealed texts as config.ini now has
  // them, so neither form may appear anywhere in the JSON.
  for (const std::string& secret : std::vector<std::string>{"dial-pw", "lock-pw", "misc-clear", "admin-clear", FileValue("CON_PASSWORD"),
                                   FileValue("EntityPassword")})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace quenda
