#include <gtest/gtest.h>

#include <random>

#include "core/files/zlib_codec.h"
#include "core/files/zlib_parallel.h"

namespace quenda {
namespace {

// Dump-like text with some noise, so that blocks reach back into the block before them.
std::string SampleText(std::size_t n) {
  std::mt19937 random(7);
  std::string s;
  while (s.size() < n) s += "INSERT INTO `bills` VALUES (" + std::to_string(random() % 100000) + ",'remark'),";
  s.resize(n);
  return s;
}

TEST(ZParallelDeflater, GivesOneZlibStreamThatInflatesToTheInputAtEverySize) {
  constexpr std::size_t kMiB = 1u << 20;
  for (std::size_t size : {std::size_t{0}, std::size_t{5}, kMiB, kMiB + 1, 3 * kMiB + 12345}) {
    std::string input = SampleText(size);
    for (int threads : {1, 3}) {
      ZParallelDeflater deflater(6, threads);
      std::string packed;
      // fed in uneven pieces, as the dump sink hands them over
      for (std::size_t at = 0; at < input.size(); at += 300001)
        packed += deflater.Feed(std::string_view(input).substr(at, 300001), false);
      packed += deflater.Feed({}, true);
      std::string out;
      ASSERT_TRUE(ZUncompress(packed, input.size(), out)) << size << " bytes, " << threads << " threads";
      EXPECT_EQ(out, input);
      // the blocks share their history, so packing stays close to one deflater's
      EXPECT_LE(packed.size(), ZCompress(input, 6).size() * 105 / 100 + 64);
    }
  }
}

}  // namespace
}  // namespace quenda
