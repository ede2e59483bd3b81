#include "common/hash.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "common/version_str.h"

namespace quenda {
namespace {

int32_t ByteCrc(const std::string& bytes) {
  auto crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

TEST(Md5HexUpper, DigestsTheUtf8Bytes) {
  EXPECT_EQ(Md5HexUpper(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Md5HexUpper("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Md5HexUpper("مرحبا"), "9530DB02D3C8217BE00C1AA98EC51861");
}

TEST(TextCrc32, EqualsTheByteCrcForAsciiAsASignedValue) {
  for (std::string s : {"", "a", "Acc.material:Defualt", "123456789"}) EXPECT_EQ(TextCrc32(s), ByteCrc(s)) << s;
  EXPECT_EQ(TextCrc32("Acc.material:Defualt"), -658043116);
}

TEST(TextCrc32, TakesTheLowByteOfEachCodeUnitAboveLatin1) {
  // U+0628 and U+062A index the table by 0x28 and 0x2A, as "(" and "*" do.
  EXPECT_EQ(TextCrc32("بت"), ByteCrc("(*"));
  // A character outside the basic plane is two code units: D83D DE00.
  EXPECT_EQ(TextCrc32("😀"), ByteCrc(std::string("\x3D\x00", 2)));
}

TEST(TextCrc32, ReadsAtMost65535CodeUnits) {
  std::string longer(70000, 'q');
  EXPECT_EQ(TextCrc32(longer), ByteCrc(std::string(65535, 'q')));
}

TEST(IsHex32Str, AcceptsExactly32HexDigits) {
  std::string md5 = Md5HexUpper("x");
  EXPECT_TRUE(IsHex32Str(md5));
  EXPECT_TRUE(IsHex32Str("0123456789abcdefABCDEF0123456789"));
  for (std::string bad : {md5.substr(1), md5 + "0", md5.substr(1) + "g", std::string(""), " " + md5.substr(1)})
    EXPECT_FALSE(IsHex32Str(bad)) << bad;
  EXPECT_EQ(Hex32Pattern(), "^[0-9a-fA-F]{32}$");
}

TEST(CompareVersionStr, ComparesPartCountThenNumbers) {
  struct Case {
    std::string a, b;
    bool last;
    int out;
  } cases[] = {
      {"1.2.10", "1.2.9", true, 1},  {"1.2.9", "1.2.10", true, -1}, {"1.2.9", "1.2.10", false, 0},
      {"1.2", "1.1.9", true, -1},    {"1.2.3.4", "1.2.3", true, 1}, {"1.x.3", "1.0.3", true, 0},
      {"2.0.0.1", "10.0.0.0", false, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareVersionStr(c.a, c.b, c.last), c.out) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace quenda
