// The main of every test program: runs the tests, then drops the scratch databases.
#include <gtest/gtest.h>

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
  return RUN_ALL_TESTS();
}
