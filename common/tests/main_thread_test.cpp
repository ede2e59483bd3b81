#include "common/main_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace quenda {
namespace {

TEST(CallAfterDelay, RunsOnTheLoopThreadInDueOrder) {
  SimpleMainLoop loop;
  SetMainThreadQueue(&loop);
  std::vector<int> order;
  std::thread::id ran_on;
  auto start = std::chrono::steady_clock::now();
  CallAfterDelay(60, [&] { order.push_back(2); });
  std::thread worker([&] { CallAfterDelay(0, [&] { order.push_back(1); ran_on = std::this_thread::get_id(); }); });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs until the main thread drains the queue
  ASSERT_TRUE(loop.RunUntil([&] { return order.size() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  SetMainThreadQueue(nullptr);
}

TEST(CallAfterDelay, NeedsAnInstalledQueue) {
  SetMainThreadQueue(nullptr);
  EXPECT_THROW(CallAfterDelay(1, [] {}), std::logic_error);
}

TEST(SimpleMainLoop, RunPendingLeavesFutureTasks) {
  SimpleMainLoop loop;
  int ran = 0;
  loop.Post([&] { ++ran; });
  loop.Post([&] { ++ran; }, std::chrono::hours(1));
  EXPECT_EQ(loop.RunPending(), 1u);
  EXPECT_FALSE(loop.RunUntil([&] { return ran == 2; }, std::chrono::milliseconds(20)));
}

}  // namespace
}  // namespace quenda
