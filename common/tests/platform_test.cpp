#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "common/platform/clipboard.h"
#include "common/platform/computer_info.h"
#include "common/platform/files.h"
#include "common/platform/process.h"
#include "common/platform/services.h"
#include "common/platform/version_info.h"

namespace quenda {
namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("quenda_common_" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void Touch(const std::string& rel) const {
    fs::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel) << "x";
  }

 private:
  fs::path path_;
};

TEST(Process, SplitsParametersWithoutAShell) {
  EXPECT_EQ(SplitCommandLine(R"(a  "b c" "say ""hi""" d\e "")"),
            (std::vector<std::string>{"a", "b c", "say \"hi\"", "d\\e", ""}));
  EXPECT_TRUE(SplitCommandLine("  ").empty());
}

TEST(Process, RunWaitsAndGivesTheExitCode) {
  EXPECT_EQ(RunInActiveUserSession("/bin/sh", R"(-c "exit 7")", true), 7);
  EXPECT_EQ(RunInActiveUserSession("/no/such/program", "", true), ENOENT);
  EXPECT_TRUE(ShellExecuteAndWait("false", "", true));  // started and ended
  EXPECT_FALSE(ShellExecuteAndWait("no-such-program-4711", "", true));
}

TEST(Process, RunsInTheProgramsFolderAndParametersStayArguments) {
  TempFolder dir;
  // The marker is made by the program in its own folder; the ";" stays part of an argument.
  fs::path script = dir.path() / "mark.sh";
  std::ofstream(script) << "#!/bin/sh\ntouch \"$1\"\n";
  fs::permissions(script, fs::perms::owner_all);
  EXPECT_EQ(RunInActiveUserSession(script.string(), "\"m; touch injected\"", true), 0);
  EXPECT_TRUE(fs::exists(dir.path() / "m; touch injected"));
  EXPECT_FALSE(fs::exists(dir.path() / "injected"));
}

TEST(Process, ShellOpenStartsWithoutWaiting) {
  TempFolder dir;
  fs::path script = dir.path() / "open.sh";
  std::ofstream(script) << "#!/bin/sh\nsleep 0.2\ntouch \"$1\"\n";
  fs::permissions(script, fs::perms::owner_all);
  fs::path marker = dir.path() / "opened";
  ShellOpen(script.string(), "\"" + marker.string() + "\"");
  EXPECT_FALSE(fs::exists(marker));
  for (int i = 0; i < 100 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(marker));
}

TEST(Process, FindsRunningProgramsByNameOrPath) {
  fs::path self = fs::read_symlink("/proc/self/exe");
  std::string upper = self.filename().string();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(IsProcessRunning(self.string()));
  EXPECT_TRUE(IsProcessRunning(upper));
  EXPECT_FALSE(IsProcessRunning("no-such-program-4711"));
}

TEST(ListFiles, FiltersByExtensionAndNameAndWalksSubFolders) {
  TempFolder dir;
  for (auto f : {"a.sql", "B.SQL", "note.txt", "sub/c.sql", "sub/deep/backup_d.sql"}) dir.Touch(f);
  std::string root = dir.path().string();
  auto rel = [&](std::vector<std::string> list) {
    for (auto& p : list) p = fs::relative(p, dir.path()).string();
    return list;
  };
  std::vector<std::string> list;
  ListFiles(root, list, "sql", false, "");
  EXPECT_EQ(rel(list), (std::vector<std::string>{"B.SQL", "a.sql"}));
  list.clear();
  ListFiles(root + "/", list, ".SQL", true, "");
  EXPECT_EQ(rel(list), (std::vector<std::string>{"B.SQL", "a.sql", "sub/c.sql", "sub/deep/backup_d.sql"}));
  list.clear();
  ListFiles(root, list, "", true, "BACKUP");
  EXPECT_EQ(rel(list), (std::vector<std::string>{"sub/deep/backup_d.sql"}));
  list = {"kept"};
  ListFiles(root, list, "", false, "");  // a sub-folder is listed like a file
  EXPECT_EQ(rel({list.begin() + 1, list.end()}), (std::vector<std::string>{"B.SQL", "a.sql", "note.txt", "sub"}));
  ListFiles(root + "/missing", list, "", true, "");
  EXPECT_EQ(list.size(), 5u);
}

TEST(ComputerInfo, KnowsTheLocalNames) {
  TComputerInfo info;
  EXPECT_FALSE(info.ComputerName().empty());
  for (std::string name : {std::string(), std::string("  "), std::string("127.0.0.1"), std::string("LOCALHOST"),
                           " " + info.ComputerName() + " ", info.ComputerIp()})
    EXPECT_TRUE(info.IsLocalPc(name)) << name;
  EXPECT_FALSE(info.IsLocalPc("db-server-elsewhere"));
}

TEST(VersionInfo, TheRunningProgramKnowsItsVersion) {
  std::string v = GetExeFileVersion("/proc/self/exe");
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 3) << v;
  EXPECT_EQ(GetExeFileVersion("/bin/sh"), "");
  EXPECT_EQ(GetFileVersionInfoValue("/proc/self/exe", "ProgramID"), "");
}

TEST(Services, ReadAsMissing) {
  EXPECT_EQ(GetServiceStatusName("MySQL80", ""), "service not exist!");
  EXPECT_THROW(GetServiceBinaryPath("MySQL80"), std::system_error);
}

TEST(Clipboard, PrefersTheFirstPresentFormat) {
  TMarluxClipboard& clip = MarluxClipboard();
  clip.Clear();
  clip.SetAsText(TMarluxClipboard::kPlainText, "plain");
  EXPECT_EQ(clip.AsTextPriorty("grid/json", "grid/cells"), "plain");
  clip.SetAsText("grid/cells", "cells");
  EXPECT_EQ(clip.AsTextPriorty("grid/json", "grid/cells"), "cells");
  clip.SetAsText("grid/json", "{}");
  EXPECT_EQ(clip.AsTextPriorty("grid/json", "grid/cells"), "{}");
  EXPECT_EQ(clip.AsText("absent"), "");
  clip.Clear();
  EXPECT_EQ(clip.AsText("grid/json"), "");
}

}  // namespace
}  // namespace quenda
