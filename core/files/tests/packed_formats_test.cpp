/*
 * Tests the script and packed formats through files and in-memory images, and the output limit of
 * ZUncompressAll. Damage is made by changing or cutting a sound image, so a refusal can be traced
 * to that one change. Some output variables start with old content, which shows that a refused
 * load clears them.
 */
#include <gtest/gtest.h>

#include "core/files/byte_io.h"
#include "core/files/packed_file.h"
#include "core/files/script_file.h"
#include "core/files/zlib_codec.h"
#include "core/files/tests/files_test_util.h"

namespace quenda {
namespace {

using test::TempPath;

TEST(ScriptFile, HeaderNameAndVersionAreRead) {
  std::string path = TempPath("accspro.dll");
  SaveScriptFile(path, "Acc_StoredProcedures", 7, "select 1;");
  std::string name;
  // A start value of -1 ensures that the 7 below comes from the file.
  int version = -1;
  ASSERT_TRUE(ReadScriptFileHeader(path, name, version));
  EXPECT_EQ(name, "Acc_StoredProcedures");
  EXPECT_EQ(version, 7);

  // The head is the documented one: magic, unit count, UTF-16LE name, version.
  std::string raw;
  ASSERT_TRUE(ReadWholeFile(path, raw));
  std::string head;
  AppendMagic(head, "HC7");
  // The name has 20 letters and underscores, each one UTF-16 unit.
  AppendU32(head, 20);
  head += Utf8ToUtf16Le("Acc_StoredProcedures");
  AppendU32(head, 7);
  EXPECT_EQ(raw.substr(0, head.size()), head);
}

TEST(ScriptFile, OnlyTheNamedNewerFileRuns) {
  std::string path = TempPath("perm.dll");
  const std::string script = "insert into t values ('صلاحية');\n";
  SaveScriptFile(path, "Acc_UserPermissions", 5, script);
  struct Case {
    const char* name;
    int min_version;
    bool runs;
  } cases[] = {
      {"Acc_UserPermissions", 4, true}, {"Acc_UserPermissions", 5, false},
      {"Acc_UserPermissions", 6, false}, {"acc_userpermissions", 0, false},
      {"Acc_StoredProcedures", 0, false},
  };
  // The file has version 5, so a minimum of 4 runs it and 5 does not; a name differing only in
  // case is refused even at minimum 0.
  for (const Case& c : cases) {
    std::string text = "stale";
    EXPECT_EQ(LoadScriptFile(path, c.name, c.min_version, text), c.runs) << c.name << c.min_version;
    EXPECT_EQ(text, c.runs ? script : "");
  }
}

TEST(ScriptFile, OtherOrDamagedFilesAreNotRun) {
  std::string name;
  int version = 3;
  EXPECT_FALSE(ReadScriptFileHeader(TempPath("none.dll"), name, version));
  EXPECT_EQ(version, 0);

  std::string packed = TempPath("packed.dll");
  // The first line is a valid script name, but the file starts with the other magic.
  SavePackedFile("select 1;", packed, {"Acc_StoredProcedures"});
  EXPECT_FALSE(ReadScriptFileHeader(packed, name, version));

  std::string unnamed = TempPath("unnamed.dll");
  SaveScriptFile(unnamed, "", 9, "select 1;");
  EXPECT_FALSE(ReadScriptFileHeader(unnamed, name, version));

  std::string cut = TempPath("cut.dll"), raw;
  SaveScriptFile(cut, "X", 2, std::string(5000, 'a') + "select 1;");
  ASSERT_TRUE(ReadWholeFile(cut, raw));
  // Three bytes off the end break zlib's closing checksum while the head stays whole: the header
  // still reads, the script does not load.
  WriteWholeFile(cut, raw.substr(0, raw.size() - 3));
  std::string text;
  EXPECT_TRUE(ReadScriptFileHeader(cut, name, version));
  EXPECT_FALSE(LoadScriptFile(cut, "X", 1, text));
}

TEST(PackedFile, LinesAndContentRoundTrip) {
  std::string path = TempPath("acc.pft");
  const std::vector<std::string> lines{"Acc_TreeFile", "", "شركة", "last"};
  // The 18 counts the leading NUL, 15 characters of text and CR LF.
  const std::string main = std::string("\0CREATE TABLE a;\r\n", 18) + std::string(100000, 'x');
  SavePackedFile(main, path, lines);

  std::vector<std::string> got;
  ASSERT_TRUE(ReadPackedFileParams(path, got));
  EXPECT_EQ(got, lines);
  std::string content;
  ASSERT_TRUE(LoadPackedFile(content, path, got));
  EXPECT_EQ(content, main);
  EXPECT_EQ(got, lines);
}

TEST(PackedFile, ALengthThatDoesNotMatchIsRefused) {
  std::vector<std::string> lines{"Acc_TreeFile"}, got;
  std::string image = SavePackedStream("some dump text", lines), main;
  ASSERT_TRUE(LoadPackedStream(image, main, got));

  // 6 + 4 + 14 = 24 is the lowest byte of the stored length; raising it by one makes the 14
  // characters of content count as 15.
  std::size_t length_at = 6 + 4 + std::string("Acc_TreeFile\r\n").size();
  std::string longer = image;
  longer[length_at] = static_cast<char>(longer[length_at] + 1);
  EXPECT_FALSE(LoadPackedStream(longer, main, got));
  // The sound load above had filled `main`, so this shows it being cleared.
  EXPECT_EQ(main, "");
  EXPECT_TRUE(ReadPackedStreamParams(longer, got));  // the head itself is sound

  EXPECT_FALSE(LoadPackedStream(image.substr(0, image.size() - 2), main, got));
  EXPECT_FALSE(ReadPackedStreamParams("not a packed file", got));
  EXPECT_FALSE(LoadPackedFile(main, TempPath("missing.pft"), got));
}

TEST(ZlibCodec, UnpackingStopsAtTheLimit) {
  const std::string packed = ZCompress(std::string(100000, 'x'));
  std::string out = "stale";
  EXPECT_TRUE(ZUncompressAll(packed, out, 100000));
  EXPECT_EQ(out.size(), 100000u);
  EXPECT_FALSE(ZUncompressAll(packed, out, 99999));
  EXPECT_EQ(out, "");
  // A limit of 0 refuses real content but accepts an empty result.
  EXPECT_FALSE(ZUncompressAll(packed, out, 0));
  EXPECT_TRUE(ZUncompressAll(ZCompress(""), out, 0));
}

}  // namespace
}  // namespace quenda
