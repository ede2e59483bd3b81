// The archive of the oldest company backups: title, file list, and a restore into a folder.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "fuzz/fuzz_target.h"
#include "maintenance/backup/legacy_archive.h"

namespace quenda::fuzz::detail_legacy_archive {

namespace fs = std::filesystem;

// Restored files must stay in their folder: anything else appearing beside the archive is a
// finding.
void CheckNothingEscaped(const fs::path& archive, const fs::path& target) {
  for (const auto& e : fs::recursive_directory_iterator(archive.parent_path())) {
    const fs::path& p = e.path();
    if (p == archive || p == target.parent_path() || p.string().rfind(target.string(), 0) == 0) continue;
    std::abort();
  }
}

}  // namespace quenda::fuzz::detail_legacy_archive

QUENDA_FUZZ_TARGET(legacy_archive) {
  namespace fs = std::filesystem;
  const fs::path archive = quenda::fuzz::ScratchFile("legacy/archive.bak", quenda::fuzz::Text(data, size));
  const fs::path target = archive.parent_path() / "deep" / "restored";
  quenda::TBackupFile file;
  std::vector<std::string> list;
  std::string title;
  file.CheckFile(archive);
  file.GetArchiveTitle(archive, &list, title);
  file.RestoreFullPath = size % 2 == 1;  // both ways of naming the restored files
  try {
    file.Restore(archive, target.string());
  } catch (const std::runtime_error&) {
    // no archive, or one of another type
  }
  quenda::fuzz::detail_legacy_archive::CheckNothingEscaped(archive, target);
  fs::remove_all(target.parent_path());
  return 0;
}

QUENDA_FUZZ_SEEDS(legacy_archive) {
  namespace fs = std::filesystem;
  using namespace std::chrono;
  // A fixed folder and file times, so that the seeds come out the same from run to run.
  const fs::path in = fs::temp_directory_path() / "quenda-legacy-seeds";
  fs::remove_all(in);
  const auto put = [&](const std::string& name, const std::string& content) {
    quenda::fuzz::WriteFile((in / name).string(), content);
    fs::last_write_time(in / name, file_clock::from_sys(system_clock::time_point(sys_days{2024y / March / 9} + 10h)));
  };
  put("a.sql", "create table a (id int);\r\n" + std::string(2000, 'x'));
  put("b.bin", std::string("\x01\x02\x7f\xff\x00 noise", 12));
  put("sub/c.sql", "nested");
  quenda::fuzz::Seeds seeds;
  const auto pack = [&](const std::string& seed, auto&& set) {
    quenda::TBackupFile file;
    set(file);
    const std::string arc = quenda::fuzz::ScratchFile("legacy-seeds/seed.bak", "");
    file.Backup({(in / "*.*").string() + " /s"}, arc);
    seeds.emplace_back(seed, quenda::fuzz::ReadFile(arc));
  };
  pack("plain", [](quenda::TBackupFile&) {});
  pack("titled-stored-with-list", [](quenda::TBackupFile& f) {
    f.BackupTitle = "old";
    f.CompressionLevel = quenda::TCompressionLevel::clNone;
    f.SaveFileID = true;  // the list's entry carries the time of packing
  });
  pack("first-volume", [](quenda::TBackupFile& f) { f.MaxSize = 100; });  // a new volume at every block
  fs::remove_all(in);
  // A block length of INT32_MIN, whose negation overflowed.
  const auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  seeds.emplace_back("regress-block-length-min",
                     i32(0) + i32(3) + i32(1) + i32(1) + "a" + i32(0) + std::string("EC2\0", 4) + i32(INT32_MIN));
  return seeds;
}
