#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "stock/service/session_cache.h"

namespace quenda {
namespace {

std::function<std::shared_ptr<std::string>()> Maker(int& made, std::string v) {
  return [&made, v] {
    ++made;
    return std::make_shared<std::string>(v);
  };
}

TEST(SessionKeyedCacheTest, SessionsKeepTheirOwnValuesAndHeldValuesOutliveAClear) {
  SessionKeyedCache<std::string> cache;
  int made = 0;
  std::shared_ptr<std::string> a = cache.Get("A", 1, Maker(made, "a1"));
  EXPECT_EQ(*cache.Get("B", 1, Maker(made, "b1")), "b1");
  EXPECT_EQ(*cache.Get("A", 1, Maker(made, "x")), "a1");  // another session did not push A's out
  EXPECT_EQ(made, 2);
  cache.Clear();
  EXPECT_EQ(*a, "a1");  // what a caller holds survives
  EXPECT_EQ(*cache.Get("A", 1, Maker(made, "a2")), "a2");
  for (int i = 0; i < 100; ++i) cache.Get("G" + std::to_string(i), 1, Maker(made, "g"));
  EXPECT_LE(cache.Count(), 64u);  // old generations go
  EXPECT_EQ(*cache.Get("G99", 1, Maker(made, "new")), "g");
}

// Two sessions on two threads read side by side; each value stays readable while held.
TEST(SessionKeyedCacheTest, ParallelSessionsReadSafely) {
  SessionKeyedCache<std::string> cache;
  auto work = [&cache](const std::string& key) {
    for (int i = 0; i < 2000; ++i) {
      std::shared_ptr<std::string> v =
          cache.Get(key, i % 7, [&] { return std::make_shared<std::string>(key + std::to_string(i % 7)); });
      ASSERT_EQ(*v, key + std::to_string(i % 7));
    }
  };
  std::thread one(work, "one"), two(work, "two");
  one.join();
  two.join();
}

}  // namespace
}  // namespace quenda
