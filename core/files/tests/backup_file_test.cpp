/*
 * Tests the backup container by writing real files in a temporary folder and reading them through
 * a second object. WriteThree produces the sample that the round-trip, damage and key tests share,
 * and returns what it wrote for comparison. Refused defines rejection for the negative tests:
 * either loading the file fails with an error text, or loading one of its streams throws.
 */
#include "core/files/backup_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/byte_io.h"
#include "core/files/tests/files_test_util.h"

namespace quenda {
namespace {

using test::TempPath;

// The fixed seed gives the same bytes on every run, and such noise hardly compresses, so the
// stream stays large in the file.
std::string Noise(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (auto& c : s) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
  return s;
}

// The samples cover leading spaces, non-ASCII text, an empty line, CR LF, zero bytes and an empty
// stream.
struct Written {
  std::string path;
  std::vector<std::string> params{" <Items>", "  <Caption>نسخة</Caption>", "", " </Items>"};
  // The explicit 6 keeps the bytes after the leading NUL, where a plain literal would end.
  std::vector<std::string> streams{"CREATE TABLE t (a int);\r\n", std::string("\0\1\2bin", 6) + Noise(300000), ""};
};

Written WriteThree(const std::string& name, TBackupFileSettings settings = {}) {
  Written w;
  w.path = TempPath(name);
  TMarluxBackupFile f(settings);
  f.Params() = w.params;
  f.NewFile(w.path);
  f.AddStream(w.streams[0], "Dump Stream");
  // The middle stream goes in pieces, as a large dump does.
  f.BeginStream();
  // 300006 bytes make four pieces of 70000 and a last one of 20006.
  for (std::size_t at = 0; at < w.streams[1].size(); at += 70000) f.WriteStream(w.streams[1].substr(at, 70000));
  f.EndStream();
  f.AddStream(w.streams[2], "Triggers");
  f.CloseFile();
  return w;
}

TEST(TMarluxBackupFile, ThreeStreamsAndHeaderReadBackByteForByte) {
  Written w = WriteThree("three.pbak");
  TMarluxBackupFile f;
  ASSERT_TRUE(f.LoadFile(w.path)) << f.Error();
  EXPECT_EQ(f.Params(), w.params);
  ASSERT_EQ(f.StreamCount(), 3);
  EXPECT_EQ(f.StreamName(0), "Dump Stream");
  // Begun without a name, the stream is expected to carry its index, 1.
  EXPECT_EQ(f.StreamName(1), "Stream1");
  EXPECT_EQ(f.StreamName(2), "Triggers");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.LoadStream(i), w.streams[i]) << i;
  // The header is found where the layout puts it.
  std::string raw;
  ASSERT_TRUE(ReadWholeFile(w.path, raw));
  // An octal escape ends after three digits, so the 1 behind \000 is a character of its own.
  EXPECT_EQ(raw.substr(0, 6), std::string("Q\0P\0001\0", 6));
  EXPECT_EQ(raw.substr(raw.size() - 6), std::string("B\0F\0005\0", 6));
}

// Whatever part of the file is cut off or changed, nothing damaged is handed out as data.
bool Refused(const std::string& path) {
  TMarluxBackupFile f;
  // A failed load without an error text does not count as a refusal.
  if (!f.LoadFile(path)) return !f.Error().empty();
  try {
    for (int i = 0; i < f.StreamCount(); ++i) f.LoadStream(i);
  } catch (const std::runtime_error&) {
    return true;
  }
  return false;
}

TEST(TMarluxBackupFile, TruncatedOrAlteredFilesAreRefused) {
  Written w = WriteThree("damage.pbak");
  std::string good;
  ASSERT_TRUE(ReadWholeFile(w.path, good));
  const std::size_t n = good.size();
  struct Case {
    const char* what;
    std::size_t keep;      // bytes kept from the start
    std::size_t flip = 0;  // position of a changed byte, 0 for none
  };
  const Case cases[] = {
      {"one byte short", n - 1},        {"trailer cut", n - 6},
      {"half", n / 2},                  {"magic only", 6},
      {"header byte", n, 20},           {"first stream byte", n, 60},
      {"middle of big stream", n, n / 2}, {"index byte", n, n - 20},
      {"index length", n, n - 9},       {"trailer", n, n - 2},
  };
  for (const Case& c : cases) {
    std::string bad = good.substr(0, c.keep);
    // XOR with a non-zero value is sure to change the byte.
    if (c.flip) bad[c.flip] = static_cast<char>(bad[c.flip] ^ 0x5A);
    std::string path = TempPath("bad.pbak");
    WriteWholeFile(path, bad);
    EXPECT_TRUE(Refused(path)) << c.what;
  }
}

TEST(TMarluxBackupFile, AnotherKeyDoesNotOpen) {
  TBackupFileSettings other;
  other.ScramblerKey = "Zz9Yy8";
  Written w = WriteThree("key.pbak", other);
  EXPECT_TRUE(Refused(w.path));
  // Opening with the right key shows that the key alone caused the refusal.
  TMarluxBackupFile f(other);
  EXPECT_TRUE(f.LoadFile(w.path)) << f.Error();
  EXPECT_THROW(TMarluxBackupFile(TBackupFileSettings{""}), std::invalid_argument);
}

TEST(TMarluxBackupFile, ByteOrderMarkOfTheFirstStreamGoesBeforeTheMiddleOnes) {
  std::string path = TempPath("bom.pbak");
  const std::string bom = "\xEF\xBB\xBF";
  {
    TMarluxBackupFile f;
    f.NewFile(path);
    for (const char* s : {"one", "two", "three", "last"}) f.AddStream(s == std::string("one") ? bom + s : s);
    f.CloseFile();
  }
  TMarluxBackupFile f;
  ASSERT_TRUE(f.LoadFile(path));
  EXPECT_EQ(f.LoadStream(0), bom + "one");
  // "two" was added without a mark but comes back with one; the last stream comes back as written.
  EXPECT_EQ(f.LoadStream(1), bom + "two");
  EXPECT_EQ(f.LoadStream(2), bom + "three");
  EXPECT_EQ(f.LoadStream(3), "last");
}

TEST(TMarluxBackupFile, OtherFilesAreNoContainers) {
  std::string path = TempPath("other.bin");
  WriteWholeFile(path, "-- just an SQL script, long enough to hold a trailer\n");
  EXPECT_TRUE(Refused(path));
  EXPECT_TRUE(Refused(TempPath("missing.pbak")));
}

}  // namespace
}  // namespace quenda
