// Dumps a company database of about a million rows to a backup container and restores it
// (streams verified and confined to the target database first, as a company restore does),
// and does the same with other tools in the same run: "mariadb-dump | gzip" and mydumper
// (with as many threads as our dump uses, compressing its files) for the dump, "mariadb < dump"
// for the restore. Prints each ratio (ours / theirs); the last line carries the largest.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

#include <chrono>

#include "core/db/connection.h"
#include "core/dump/dump.h"
#include "core/files/zlib_parallel.h"
#include "testsupport/bench_size.h"
#include "testsupport/peak_memory.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace fs = std::filesystem;
using namespace quenda;

namespace {

double Seconds(const std::function<void()>& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Shell(const std::string& command) {
  if (std::system(("bash -o pipefail -c '" + command + "'").c_str()) != 0)
    throw std::runtime_error("command failed: " + command);
}

// The server's tools send statements of their own, in their own modes: scripts/check-mysql8
// leaves their connections out as it does the tests' own (mariadb-dump, which can take no first
// statement, sets its own mode first and stays checked).
constexpr const char* kToolConnection = "SET @quenda_test_fixture=1";

// Client options of the server's tools; the password travels in MYSQL_PWD, not on the line.
std::string ClientArgs() {
  const test::DbServer& s = test::RequireDb();
  setenv("MYSQL_PWD", s.password.c_str(), 1);
  return "--no-defaults -h " + s.host + " -P " + std::to_string(s.port) + " -u " + s.user;
}

// About a million rows: 20,000 accounts, 200,000 bills and 780,000 bill lines (a hundredth of
// each in the test suite).
const int kAccounts = test::BenchSize(20000, 200), kBills = 10 * kAccounts, kLines = 39 * kAccounts;

void FillCompany(const std::string& db) {
  test::RawSql sql(db);
  const std::string accounts = std::to_string(kAccounts), bills = std::to_string(kBills);
  sql.Exec(R"(
    CREATE TABLE digits (d INT PRIMARY KEY);
    INSERT INTO digits VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);
    CREATE TABLE accounts (acc_id INT PRIMARY KEY, acc_name VARCHAR(100), balance DECIMAL(18,4),
      opened DATE, note TEXT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
    CREATE TABLE bills (bill_id INT PRIMARY KEY, acc_id INT, bill_date DATETIME, total DECIMAL(18,4),
      remark VARCHAR(200), KEY (acc_id)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
    CREATE TABLE bill_lines (line_id INT PRIMARY KEY, bill_id INT, item VARCHAR(60), qty DOUBLE,
      price DECIMAL(18,4), KEY (bill_id)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
    CREATE TABLE n (i INT PRIMARY KEY);
    INSERT INTO n SELECT * FROM (SELECT a.d + 10*b.d + 100*c.d + 1000*e.d + 10000*f.d + 100000*g.d AS i
      FROM digits a, digits b, digits c, digits e, digits f, digits g) s WHERE i < )" +
           std::to_string(kLines) + R"(;
    INSERT INTO accounts SELECT i, CONCAT('حساب العميل ', i, ' it''s'), i % 1000 + 0.25,
      '2024-01-01' + INTERVAL (i % 365) DAY, IF(i % 3 = 0, NULL, CONCAT('note ', i)) FROM n WHERE i < )" +
           accounts + R"(;
    INSERT INTO bills SELECT i, i % )" + accounts + R"(, '2024-01-01 08:00:00' + INTERVAL i MINUTE, i % 5000 + 0.5,
      CONCAT('bill remark number ', i) FROM n WHERE i < )" + bills + R"(;
    INSERT INTO bill_lines SELECT i, i % )" + bills + R"(, CONCAT('item-', i % 777), (i % 13) / 4, i % 900 + 0.75
      FROM n;
    DROP TABLE n;
    CREATE TRIGGER bills_bi BEFORE INSERT ON bills FOR EACH ROW SET NEW.remark = IFNULL(NEW.remark, '');
  )");
}

std::unique_ptr<Tconnection> Connect(const std::string& db) {
  const test::DbServer& s = test::RequireDb();
  ConnectionSettings cs;
  cs.host = s.host, cs.port = s.port, cs.user = s.user, cs.password = s.password, cs.database = db;
  return std::make_unique<Tconnection>(cs);
}

}  // namespace

int main() {
  try {
    const fs::path dir = fs::temp_directory_path() / ("bench_dump." + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string source = test::ScratchDatabase("source");
    FillCompany(source);
    const std::string ours_db = test::ScratchDatabase("ours"), theirs_db = test::ScratchDatabase("theirs");
    const std::string args = ClientArgs(), pbak = (dir / "company.pbak").string();
    const std::string gz = (dir / "company.sql.gz").string(), sql = (dir / "company.sql").string();

    auto from = Connect(source);
    Tdump dump;
    dump.SetConnection(from.get());
    dump.SetObjects({TDumpObject::doTables, TDumpObject::doData, TDumpObject::doTriggers});
    double our_dump = Seconds([&] {
      if (!dump.BackUpToFile(pbak, {" <Items>", " </Items>"})) throw std::runtime_error("backup failed");
    });
    double their_dump = Seconds([&] { Shell("mariadb-dump " + args + " " + source + " | gzip > " + gz); });
    const int threads = ZParallelDeflater::DefaultThreads();
    const std::string mydumper_dir = (dir / "mydumper").string();
    const fs::path mydumper_options = dir / "mydumper.cnf";
    std::ofstream(mydumper_options) << "[mydumper]\ninit-command=" << kToolConnection << "\n";
    // It locks the source's own tables instead of taking the server-wide read lock, which would
    // stall every other program on the server behind its longest transaction.
    double mydumper_dump = Seconds([&] {
      Shell("mydumper --defaults-file=" + mydumper_options.string() + " -h " + test::RequireDb().host + " -P " + std::to_string(test::RequireDb().port) + " -u " +
            test::RequireDb().user + " -B " + source + " -o " + mydumper_dir + " -t " + std::to_string(threads) +
            " -c -G --trx-consistency-only --lock-all-tables");
    });

    Shell("gunzip -c " + gz + " > " + sql);
    auto to = Connect(ours_db);
    Tdump restore;
    restore.SetConnection(to.get());
    // as a company restore runs: every statement checked first, the growth watched
    restore.SetConfinedTo(ours_db);
    restore.SetGrowthWatcher(to->Settings());
    bool refused = false;
    // the peak of the restore alone: the kernel's high-water mark starts again here
    const double held_before = test::ResetPeak() / 1048576.0;
    double our_restore = Seconds([&] {
      if (!restore.RestorFromFile(pbak, nullptr, refused, nullptr, nullptr)) throw std::runtime_error("restore failed");
    });
    const double restore_peak = test::PeakBytes() / 1048576.0;
    double their_restore = Seconds([&] {
      Shell("mariadb " + args + " --init-command=\"" + kToolConnection + "\" " + theirs_db + " < " + sql);
    });

    test::RawSql a(source), b(ours_db);
    for (const char* t : {"accounts", "bills", "bill_lines"})
      if (a.Query(std::string("CHECKSUM TABLE ") + t)[0][1] != b.Query(std::string("CHECKSUM TABLE ") + t)[0][1])
        throw std::runtime_error(std::string("restored table differs: ") + t);

    double dump_ratio = our_dump / their_dump, mydumper_ratio = our_dump / mydumper_dump,
           restore_ratio = our_restore / their_restore;
    std::printf("rows %d, container %.1f MB, mariadb-dump|gzip %.1f MB\n", kAccounts + kBills + kLines,
                fs::file_size(pbak) / 1e6, fs::file_size(gz) / 1e6);
    std::printf("dump    ours %.2f s, mariadb-dump | gzip %.2f s, ratio %.2f\n", our_dump, their_dump, dump_ratio);
    std::printf("dump    ours %.2f s, mydumper -t %d -c %.2f s, ratio %.2f\n", our_dump, threads, mydumper_dump,
                mydumper_ratio);
    std::printf("restore ours %.2f s, mariadb < dump %.2f s, ratio %.2f\n", our_restore, their_restore,
                restore_ratio);
    // besides its file, a restore holds no more than its budget, however far the file unpacks
    const double grown = restore_peak - held_before, budget = Tdump::kHeldBytes / 1048576.0;
    std::printf("restore peak memory %.1f MB (%.1f MB over what the process held; budget %.0f MB), container %.1f MB\n",
                restore_peak, grown, budget, fs::file_size(pbak) / 1e6);
    if (grown > budget + fs::file_size(pbak) / 1048576.0) throw std::runtime_error("the restore held more than its budget");
    std::printf("bench dump ratio %.2f\n", std::max({dump_ratio, mydumper_ratio, restore_ratio}));
    fs::remove_all(dir);
    test::DropScratchDatabases();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "bench_dump: " << e.what() << "\n";
    test::DropScratchDatabases();
    return 1;
  }
}
