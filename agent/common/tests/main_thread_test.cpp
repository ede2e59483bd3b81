#include "agent/common/main_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace quenda {
namespace {

using namespace std::chrono_literals;

TEST(LoopQueue, RunsWorkPostedFromOtherThreadsInOrderOnTheLoopThread) {
  LoopQueue loop;
  std::vector<int> seen;
  std::thread::id loop_id = std::this_thread::get_id();
  bool on_loop = true;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      loop.post([&, i] {
        on_loop = on_loop && std::this_thread::get_id() == loop_id;
        seen.push_back(i);
      });
  });
  EXPECT_TRUE(loop.RunUntil([&] { return seen.size() == 3; }, 5s));
  worker.join();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(on_loop);
  EXPECT_FALSE(loop.RunUntil([] { return false; }, 20ms));
}

TEST(MainThreadQueue, ProgramsInstallTheirOwnQueue) {
  struct Recorder : MainThreadQueue {
    int posted = 0;
    void post(std::function<void()>) override { ++posted; }
  } recorder;
  SetMainThreadQueue(&recorder);
  GetMainThreadQueue().post([] {});
  SetMainThreadQueue(nullptr);
  EXPECT_EQ(recorder.posted, 1);
  EXPECT_EQ(&GetMainThreadQueue(), &DefaultLoopQueue());
}

}  // namespace
}  // namespace quenda
