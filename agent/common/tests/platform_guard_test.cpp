#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "agent/common/platform/data_folder.h"
#include "agent/common/platform/single_instance.h"

namespace quenda {
namespace {

std::string TempDir() {
  char tmpl[] = "/tmp/quenda-platform-XXXXXX";
  return mkdtemp(tmpl);
}

TEST(DataFolder, CreatesTheSubFolderUnderTheOverrideAndEndsWithADelimiter) {
  auto root = TempDir();
  setenv("QUENDA_COMMON_APPDATA", root.c_str(), 1);
  auto dir = GetCommonAppDataDir("{C57FE420-6939-4E16-A1BD-CAA50C9F1884}", true);
  EXPECT_EQ(dir, root + "/{C57FE420-6939-4E16-A1BD-CAA50C9F1884}/");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  unsetenv("QUENDA_COMMON_APPDATA");
  std::filesystem::remove_all(root);
}

TEST(DataFolder, FallsBackToTheXdgDataHomeAndThenToTheProgramFolder) {
  auto root = TempDir();
  unsetenv("QUENDA_COMMON_APPDATA");
  std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  EXPECT_EQ(GetCommonAppDataDir("x", false), root + "/x/");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  auto exe_dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(GetCommonAppDataDir("x", true), exe_dir);
  EXPECT_EQ(GetCommonAppDataDir("x", false), "");
  setenv("HOME", old_home.c_str(), 1);
  std::filesystem::remove_all(root);
}

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstEnds) {
  auto dir = TempDir();
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  EXPECT_FALSE(SingleInstanceMutex("QuendaCloudPrint", true));
  EXPECT_TRUE(SingleInstanceMutex("QuendaCloudPrint", false));
  // Another process sees the name taken while this one lives ...
  pid_t child = fork();
  if (child == 0) _exit(SingleInstanceMutex("QuendaCloudPrint", false) ? 1 : 0);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // ... and a name that was not kept is free again at once.
  EXPECT_FALSE(SingleInstanceMutex("Other/Name", false));
  EXPECT_FALSE(SingleInstanceMutex("Other/Name", false));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quenda
