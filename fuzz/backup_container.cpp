// The ".pbak" backup container: header lines, index and streams, and the streams read as a
// restore reads them, as a dump.
#include <stdexcept>

#include "core/dump/dump_parse.h"
#include "core/files/backup_file.h"
#include "core/files/byte_io.h"
#include "fuzz/fuzz_target.h"

QUENDA_FUZZ_TARGET(backup_container) {
  const std::string path = quenda::fuzz::ScratchFile("container.pbak", quenda::fuzz::Text(data, size));
  quenda::TMarluxBackupFile file;
  // Input that is no container ends here; for the target that is an ordinary outcome.
  if (!file.LoadFile(path)) return 0;
  // One parser reads the streams in index order, and the loop stops at the first stream it
  // rejects.
  quenda::TDumpParser parser("company");
  for (int i = 0; i < file.StreamCount(); ++i) {
    // The try sits inside the loop so that a damaged stream does not keep the later ones from
    // being read.
    try {
      const std::string stream = file.LoadStream(i);
      quenda::Utf16LeToUtf8(stream);  // what a restore does with a UTF-16 dump
      if (!parser.Parse(stream)) break;
    } catch (const std::runtime_error&) {
      // a damaged stream is reported this way
    }
  }
  return 0;
}

QUENDA_FUZZ_SEEDS(backup_container) {
  const std::string path = quenda::fuzz::ScratchFile("seed.pbak", "");
  quenda::fuzz::Seeds seeds;
  // Writes one container and keeps its bytes as a seed. Params are set before NewFile and the file
  // is closed before ReadFile, so that the seed holds the complete container; every call reuses
  // the same path.
  auto write = [&](const std::string& seed, const std::vector<std::string>& params, auto&& streams) {
    quenda::TMarluxBackupFile file;
    file.Params() = params;
    file.NewFile(path);
    streams(file);
    file.CloseFile();
    seeds.emplace_back(seed, quenda::fuzz::ReadFile(path));
  };
  write("three-streams", {" <Items>", " </Items>"}, [](quenda::TMarluxBackupFile& f) {
    // The literal is split after the byte order mark because the c of "create" is a hex digit and
    // would be read as part of the \xBF escape.
    f.AddStream("\xEF\xBB\xBF" "create table t (id int);\r\n", "Tables");
    f.AddStream("insert into t values (1);\r\n");
    f.AddStream("end", "Last");
  });
  write("pieces", {"Backupversion=4"}, [](quenda::TMarluxBackupFile& f) {
    f.BeginStream("Data");
    f.WriteStream("insert into t values (2);\r\n");
    f.WriteStream(std::string(2000, 'r'));
    f.EndStream("Data.last");
  });
  write("dump", {" <Items>", " </Items>"}, [](quenda::TMarluxBackupFile& f) {
    f.AddStream("\xEF\xBB\xBFSET NAMES utf8mb4;\r\nCREATE TABLE `t` (`a` int(11) NOT NULL, PRIMARY KEY (`a`)) "
                "ENGINE=InnoDB;\r\nINSERT INTO `t` (`a`) VALUES (1),(2);\r\n",
                "Last Dump Stream");
    f.AddStream("DELIMITER $$\r\nCREATE TRIGGER `tr` BEFORE INSERT ON `t` FOR EACH ROW SET NEW.a = 1$$\r\n"
                "DELIMITER ;\r\n",
                "Triggers");
  });
  write("no-streams", {}, [](quenda::TMarluxBackupFile&) {});
  return seeds;
}
