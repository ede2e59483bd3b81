// The main of every test program: runs the tests, then drops the scratch databases. Each program
// keeps the program's data folder (options files, backups, safety copies) in a folder of its
// own, so that programs running at once never write or remove each other's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/library_threads.h"
#include "testsupport/scratch_db.h"

namespace {
class ScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override { quenda::test::DropScratchDatabases(); }
};
}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path data;
  if (!std::getenv("QUENDA_COMMON_APPDATA")) {
    data = std::filesystem::temp_directory_path() / ("quenda_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    ::setenv("QUENDA_COMMON_APPDATA", data.c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ScratchCleanup);
  const int result = RUN_ALL_TESTS();
  if (!data.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
#ifdef __SANITIZE_ADDRESS__
  quenda::test::WaitForLibraryThreads();
#endif
  return result;
}
