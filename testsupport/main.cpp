// The main of every test program: runs the tests, then drops the scratch databases.
#include <gtest/gtest.h>

#include "testsupport/library_threads.h"
#include "testsupport/scratch_db.h"

namespace {
class ScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override { quenda::test::DropScratchDatabases(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ScratchCleanup);
  const int result = RUN_ALL_TESTS();
#ifdef __SANITIZE_ADDRESS__
  quenda::test::WaitForLibraryThreads();
#endif
  return result;
}
