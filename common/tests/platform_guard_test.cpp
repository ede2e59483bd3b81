#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/platform/data_folder.h"
#include "common/platform/single_instance.h"

namespace quenda {
namespace {

// Sets (or with nullptr unsets) a variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

std::string TempDir() {
  char tmpl[] = "/tmp/quenda-platform-XXXXXX";
  return mkdtemp(tmpl);
}

TEST(DataFolder, CreatesTheSubFolderUnderTheOverrideAndEndsWithADelimiter) {
  auto root = TempDir();
  ScopedEnv common("QUENDA_COMMON_APPDATA", root.c_str());
  auto dir = GetCommonAppDataDir("{C57FE420-6939-4E16-A1BD-CAA50C9F1884}", true);
  EXPECT_EQ(dir, root + "/{C57FE420-6939-4E16-A1BD-CAA50C9F1884}/");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  std::filesystem::remove_all(root);
}

TEST(DataFolder, FallsBackToTheXdgDataHomeAndThenToTheProgramFolder) {
  auto root = TempDir();
  ScopedEnv common("QUENDA_COMMON_APPDATA", nullptr);
  {
    ScopedEnv data_home("XDG_DATA_HOME", root.c_str());
    EXPECT_EQ(GetCommonAppDataDir("x", false), root + "/x/");
  }
  ScopedEnv data_home("XDG_DATA_HOME", nullptr);
  {
    ScopedEnv home("HOME", root.c_str());
    EXPECT_EQ(GetCommonAppDataDir("x", false), root + "/.local/share/x/");
  }
  ScopedEnv home("HOME", nullptr);
  auto exe_dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(GetCommonAppDataDir("x", true), exe_dir);
  EXPECT_EQ(GetCommonAppDataDir("x", false), "");
  std::filesystem::remove_all(root);
}

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstEnds) {
  auto dir = TempDir();
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.c_str());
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
