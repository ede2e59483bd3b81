/*
 * Packs a small folder with TBackupFile, restores the archive and compares the results byte for
 * byte. The fixture writes the input under in/ of a scratch folder, its Archive helper packs that
 * into one archive, and the tests restore into out/ and read the files back. Entries whose name,
 * signature or block length a test must choose are built by hand in OneEntry instead. Modes and
 * handlers are set on the TBackupFile before the call they are to affect.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "maintenance/backup/legacy_archive.h"

namespace quenda::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, so comparing with non-empty text also proves that
// the file exists.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The temporary stream closes at the end of its statement, so the data is flushed before the
// function returns.
void Write(const fs::path& p, const std::string& data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
}
// The fixed seed gives the same bytes on every run, so archive sizes do not vary between runs.
std::string Noise(size_t n) {
  std::mt19937 gen(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

class LegacyArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at once out of each other's folder; the removal
    // below clears what an earlier process with the same id left.
    dir_ = fs::temp_directory_path() / ("legacy_archive_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    Write(dir_ / "in/a.sql", std::string(40000, 'x') + "end");
    Write(dir_ / "in/b.bin", Noise(20000));  // does not shrink: stored blocks
    Write(dir_ / "in/sub/c.sql", "nested");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Archive(TBackupFile& f, const std::string& name = "arc.bak") {
    const std::string target = (dir_ / name).string();
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string cannot do.
    EXPECT_TRUE(f.Backup({(dir_ / "in/*.*").string() + " /s"}, target));
    return target;
  }
  fs::path dir_;
};

TEST_F(LegacyArchiveTest, PacksAndRestoresFilesAcrossVolumes) {
  TBackupFile f;
  // The 20000 bytes of b.bin are stored unshrunk, so with the other entries the archive must
  // exceed this limit and run on into arc.002.
  f.MaxSize = 20000;
  const std::string arc = Archive(f);
  EXPECT_EQ(f.FilesProcessed(), 3);
  EXPECT_TRUE(fs::exists(dir_ / "arc.002"));
  EXPECT_NE(Read(arc).find("NEXT:DISK002"), std::string::npos);
  EXPECT_TRUE(f.CheckFile(arc));

  // A fresh object shows that the restore needs only the archive, not settings left from packing.
  TBackupFile r;
  ASSERT_TRUE(r.Restore(arc, (dir_ / "out").string()));
  for (const char* name : {"a.sql", "b.bin"})
    EXPECT_EQ(Read(dir_ / "out" / name), Read(dir_ / "in" / name)) << name;
  // Packed from in/sub but restored directly into out: without RestoreFullPath the subfolder is
  // dropped.
  EXPECT_EQ(Read(dir_ / "out/c.sql"), "nested");
}

TEST_F(LegacyArchiveTest, TitledArchiveIsNotTakenForABackupButStillRestores) {
  TBackupFile f;
  f.BackupTitle = "old";
  f.SaveFileID = true;
  const std::string arc = Archive(f);
  EXPECT_FALSE(f.CheckFile(arc));
  std::vector<std::string> list;
  std::string title;
  ASSERT_TRUE(f.GetArchiveTitle(arc, &list, title));
  EXPECT_EQ(title, "old");
  // Three for the packed files; the list's own entry is not counted, and the restore below does
  // not write it out as a file either.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_NE(list[0].find("a.sql\t"), std::string::npos);
  ASSERT_TRUE(f.Restore(arc, (dir_ / "out").string()));
  EXPECT_FALSE(fs::exists(dir_ / "out/FILE:LIST"));
  EXPECT_EQ(Read(dir_ / "out/b.bin"), Read(dir_ / "in/b.bin"));
}

TEST_F(LegacyArchiveTest, StreamsHoldTheWholeArchiveInOneVolume) {
  TBackupFile f;
  f.BackupTitle = "in memory";
  f.SaveFileID = true;
  f.MaxSize = 20000;  // no volumes on a stream
  std::stringstream arc;
  ASSERT_TRUE(f.BackupToStream({(dir_ / "in/*.*").string() + " /s"}, &arc));
  EXPECT_EQ(f.MaxSize, 0);
  EXPECT_EQ(arc.str().find("NEXT:DISK"), std::string::npos);

  std::vector<std::string> list;
  std::string title;
  ASSERT_TRUE(f.GetArchiveTitleFromStream(&arc, &list, title));
  EXPECT_EQ(title, "in memory");
  EXPECT_EQ(list.size(), 3u);

  // Each written file is handed over before it is closed.
  std::vector<std::string> restored;
  f.OnFileRestored = [&](std::string& name, std::ostream& out) {
    restored.push_back(fs::path(name).filename().string());
    out << "+";
  };
  // Reading the title moved the read position and may have set the fail state, in which seekg does
  // nothing; hence clear comes first.
  arc.clear();
  arc.seekg(0);
  ASSERT_TRUE(f.RestoreFromStream(&arc, (dir_ / "out").string()));
  EXPECT_EQ(restored, (std::vector<std::string>{"a.sql", "b.bin", "c.sql"}));
  EXPECT_EQ(Read(dir_ / "out/c.sql"), "nested+");

  EXPECT_FALSE(f.BackupToStream({}, nullptr));
  EXPECT_FALSE(f.RestoreFromStream(nullptr, (dir_ / "out").string()));
  std::stringstream junk("not an archive");
  EXPECT_FALSE(f.RestoreFromStream(&junk, (dir_ / "out").string()));  // no exception leaves
}

TEST_F(LegacyArchiveTest, NoOverwriteKeepsExistingFilesAndReadsOn) {
  TBackupFile f;
  const std::string arc = Archive(f);
  Write(dir_ / "out/a.sql", "mine");
  f.RestoreMode = TRestoreMode::rmNoOverwrite;
  ASSERT_TRUE(f.Restore(arc, (dir_ / "out").string()));
  // The later c.sql arrives intact only if the skipped entry's blocks are still read past.
  EXPECT_EQ(Read(dir_ / "out/a.sql"), "mine");
  EXPECT_EQ(Read(dir_ / "out/c.sql"), "nested");
}

// The restore handler is asked about every file, also one the mode would skip, and may take it.
TEST_F(LegacyArchiveTest, TheRestoreHandlerMayTakeAFileTheModeSkips) {
  TBackupFile f;
  const std::string arc = Archive(f);
  Write(dir_ / "out/a.sql", "mine");
  f.RestoreMode = TRestoreMode::rmNoOverwrite;
  std::vector<std::string> asked;
  f.OnRestoreFile = [&](std::string& name, int, bool& restore) {
    asked.push_back(fs::path(name).filename().string());
    if (asked.back() == "a.sql") restore = true;
  };
  ASSERT_TRUE(f.Restore(arc, (dir_ / "out").string()));
  EXPECT_EQ(asked, (std::vector<std::string>{"a.sql", "b.bin", "c.sql"}));
  EXPECT_EQ(Read(dir_ / "out/a.sql"), Read(dir_ / "in/a.sql"));
}

// An archive of one entry named `name` holding "abc" as a stored block.
std::string OneEntry(const std::string& name, const std::string& signature = std::string("EC2\0", 4)) {
  // Copies the integer in the machine's own byte order.
  auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // The block length is negative for stored data: -3 is followed by the three bytes of "abc".
  return i32(0) + i32(3) + i32(1) + i32(static_cast<int32_t>(name.size())) + name + i32(0) + signature + i32(-3) +
         "abc" + i32(0) + i32(0);
}

TEST_F(LegacyArchiveTest, NamesNeverLeaveTheTargetFolder) {
  // From out/deep the two steps up reach the scratch folder, or only out if "c:" counts as a
  // folder; both places are checked below.
  Write(dir_ / "evil.bak", OneEntry("c:/../../escaped.txt"));
  TBackupFile f;
  f.RestoreFullPath = true;
  ASSERT_TRUE(f.Restore((dir_ / "evil.bak").string(), (dir_ / "out/deep").string()));
  EXPECT_FALSE(fs::exists(dir_ / "escaped.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "out/escaped.txt"));
  f.RestoreFullPath = false;
  ASSERT_TRUE(f.Restore((dir_ / "evil.bak").string(), (dir_ / "out/deep").string()));
  EXPECT_EQ(Read(dir_ / "out/deep/escaped.txt"), "abc");
}

TEST_F(LegacyArchiveTest, DamagedArchivesAreReported) {
  Write(dir_ / "badsig.bak", OneEntry("x.txt", "ZZZ "));
  Write(dir_ / "junk.bak", "not an archive at all");
  TBackupFile f;
  int error = 0;
  f.OnError = [&](int code, const std::string&) { error = code; };
  EXPECT_FALSE(f.CheckFile((dir_ / "badsig.bak").string()));
  EXPECT_FALSE(f.CheckFile((dir_ / "junk.bak").string()));
  EXPECT_FALSE(f.Restore((dir_ / "badsig.bak").string(), (dir_ / "out").string()));
  EXPECT_EQ(error, 1);
  // Junk in a file throws here, while the same kind of junk in a stream makes RestoreFromStream
  // return false.
  EXPECT_THROW(f.Restore((dir_ / "junk.bak").string(), (dir_ / "out").string()), std::runtime_error);
}

TEST_F(LegacyArchiveTest, BlockLengthWithoutPositiveCounterpartIsRefused) {
  // One entry whose first block claims INT32_MIN bytes: 29 bytes in all.
  std::string arc = OneEntry("a");
  // Four integers (16 bytes), the one-letter name, another integer and the signature make 25, so
  // the cut falls just before the block length.
  arc.resize(25);
  // Little-endian 0x80000000 is INT32_MIN, whose negation does not fit in 32 bits.
  arc += std::string("\0\0\0\x80", 4);
  ASSERT_EQ(arc.size(), 29u);
  Write(dir_ / "min.bak", arc);
  TBackupFile f;
  int error = 0;
  f.OnError = [&](int code, const std::string&) { error = code; };
  EXPECT_FALSE(f.Restore((dir_ / "min.bak").string(), (dir_ / "out").string()));
  EXPECT_EQ(error, 3);

  // The same block behind the file-ID list that GetArchiveTitle reads.
  std::string titled = OneEntry("FILE:LIST");
  // The same cut for a nine-letter name: 16 + 9 + 4 + 4 = 33.
  titled.resize(33);
  Write(dir_ / "list.bak", titled + std::string("\0\0\0\x80", 4));
  std::vector<std::string> list;
  std::string title;
  EXPECT_FALSE(f.GetArchiveTitle((dir_ / "list.bak").string(), &list, title));
  // The variable still held 3 from the restore, so 5 proves that this call reported an error of
  // its own.
  EXPECT_EQ(error, 5);
}

}  // namespace
}  // namespace quenda::test
