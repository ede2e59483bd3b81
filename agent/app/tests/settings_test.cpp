#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "agent/app/agent_settings.h"
#include "agent/app/autorun.h"
#include "common/ini_file.h"
#include "agent/app/login_check.h"
#include "common/secret_box.h"
#include "agent/app/tests/test_dir.h"

namespace quenda {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(IniFile, ReadsWithWindowsSemantics) {
  test::TempFolder dir;
  std::ofstream(dir.path() + "a.ini") << "; note\r\n[Print]\r\nUserName = ali \r\nusername=second\r\n"
                                         "quoted=\"  x  \"\r\nflag=1\r\nnum=12x\r\n[print]\r\nlater=1\r\n";
  IniFile ini(dir.path() + "a.ini");
  EXPECT_EQ(ini.ReadString("PRINT", "username", "-"), "ali");  // case-blind, first wins, trimmed
  EXPECT_EQ(ini.ReadString("print", "quoted", "-"), "  x  ");
  EXPECT_TRUE(ini.ReadBool("print", "flag", false));
  EXPECT_EQ(ini.ReadInteger("print", "num", 7), 7);
  EXPECT_EQ(ini.ReadString("print", "later", "-"), "-");  // only the first section of a name counts
  EXPECT_EQ(ini.ReadString("none", "x", "def"), "def");
}

TEST(IniFile, WritingKeepsTheOtherLinesAndRoundTrips) {
  test::TempFolder dir;
  std::string path = dir.path() + "b.ini";
  std::ofstream(path) << "; keep me\n[print]\nusername=ali\n\n[proxy]\nserver=p\n";
  IniFile ini(path);
  ini.WriteString("PRINT", "printcode", "C1");
  ini.WriteString("print", "USERNAME", "omar");
  ini.WriteInteger("proxy", "port", 8080);
  ini.WriteBool("new", "on", true);
  ini.DeleteKey("proxy", "server");
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(path), "; keep me\n[print]\nUSERNAME=omar\nprintcode=C1\n\n[proxy]\nport=8080\n\n[new]\non=1\n");
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SecretBox, SealsWithAPrivateKeyAndRefusesForeignOrChangedValues) {
  test::TempFolder dir;
  SecretBox box(dir.path() + "k");
  auto sealed = box.Protect("p@ss كلمة");
  EXPECT_TRUE(SecretBox::IsProtected(sealed));
  EXPECT_EQ(sealed.find("p@ss"), std::string::npos);
  EXPECT_NE(box.Protect("p@ss كلمة"), sealed);  // a fresh nonce each time
  EXPECT_EQ(box.Unprotect(sealed).value_or("-"), "p@ss كلمة");
  struct stat st {};
  stat((dir.path() + "k").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto changed = sealed;
  changed[changed.size() - 3] = changed[changed.size() - 3] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(box.Unprotect(changed));
  EXPECT_FALSE(SecretBox(dir.path() + "other").Unprotect(sealed));
  EXPECT_FALSE(box.Unprotect("plain"));
  EXPECT_FALSE(box.Unprotect("enc1:!!!"));
}

TEST(AgentSettings, StoreNoPasswordInClearAndSealHandWrittenOnes) {
  test::TempFolder dir;
  SecretBox box(dir.path() + kKeyFileName);
  std::ofstream(dir.path() + kSettingsFileName) << "[print]\nusername=ali\nprintpwd=hand-written\n"
                                                   "[cloud]\nbroker=localhost\nbrokerpwd=broker-secret\n";
  auto s = LoadAgentSettings(dir.path(), box);
  EXPECT_EQ(s.printpwd, "hand-written");
  EXPECT_EQ(s.broker_password, "broker-secret");
  EXPECT_TRUE(s.needs_sealing);
  EXPECT_EQ(s.broker_port, 8883);
  EXPECT_EQ(s.codepage, "windows-1256");
  s.printcode = "C-1";
  s.proxy_server = "proxy";
  s.proxy_port = 3128;
  SaveAgentSettings(dir.path(), box, s);

  auto text = ReadAll(dir.path() + kSettingsFileName);
  EXPECT_EQ(text.find("hand-written"), std::string::npos) << text;
  EXPECT_EQ(text.find("broker-secret"), std::string::npos) << text;
  auto again = LoadAgentSettings(dir.path(), box);
  EXPECT_FALSE(again.needs_sealing);
  EXPECT_EQ(again.printpwd, "hand-written");
  EXPECT_EQ(again.broker_password, "broker-secret");
  EXPECT_EQ(again.printcode, "C-1");
  EXPECT_EQ(again.proxy_port, 3128);
}

TEST(LoginCheck, ChecksTheThreeFieldsAndTheFormOfThePrintCode) {
  const std::string too_long(65, 'a');
  struct Case {
    const char *user, *pwd, *code;
    bool ok;
  } cases[] = {
      {"ali", "pw", "Shop-01_a", true}, {"", "pw", "C1", false},         {"  ", "pw", "C1", false},
      {"ali", "", "C1", false},         {"ali", "pw", "", false},         {"ali", "pw", "a/b", false},
      {"ali", "pw", "a+", false},       {"ali", "pw", "#", false},        {"ali", "pw", "مطبعة", false},
      {"ali", "pw", too_long.c_str(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckLoginFields(c.user, c.pwd, c.code).empty(), c.ok) << c.code;
}

TEST(Autorun, WritesAndRemovesTheStartUpEntry) {
  test::TempFolder dir;
  std::string old = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  ASSERT_TRUE(SetAutorun("QuendaCloudPrint", "/opt/my app/run$1", true));
  EXPECT_TRUE(AutorunEnabled("QuendaCloudPrint"));
  auto entry = ReadAll(dir.path() + "autostart/QuendaCloudPrint.desktop");
  EXPECT_NE(entry.find("Exec=\"/opt/my app/run\\\\$1\""), std::string::npos) << entry;
  ASSERT_TRUE(SetAutorun("QuendaCloudPrint", "", false));
  EXPECT_FALSE(AutorunEnabled("QuendaCloudPrint"));
  old.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}

}  // namespace
}  // namespace quenda
