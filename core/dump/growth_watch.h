// TGrowthWatch: keeps a restore of outside input within bounds of size and time taken from the
// file it reads. It counts the rows and bytes every statement of the restore wrote (the sender
// reports them), and a thread of its own, on a connection of an account that sees every session
// and may end any statement, reads every quarter second the rows the running statements have
// changed so far and how long they have run, and every two seconds the size and number of the
// database's tables, from the first session it watches on (before that the database may still
// be the one the restore replaces). Past a bound it ends the restore's running statements (KILL
// QUERY, then KILL CONNECTION of a session whose statement does not end), and the restore raises
// TGrowthExceeded. Given the restore's server-wide lock, it also ends the restore, every quarter
// second alike, once the session that took the lock no longer holds it: another restore may then
// be on its way.
//
// What callers may rely on:
// - The rows and bytes the sender reports are counted at once; the size the server's table
//   statistics give lags by seconds while the restore runs, but Finish takes the statistics
//   afresh and measures again, so a restore that grew too large never passes.
// - The time of the whole restore runs from the bound's start, or else from the first session
//   watched; a statement that runs
//   past the bound of one statement ends too (MariaDB's own statement time bound may end it
//   first).
// - A reading the watcher cannot make (a missing right, a lost connection) fails the restore:
//   Ran or Finish raises the server's error. The constructor makes each reading once and
//   raises at once; TryRights also ends a statement of a harmless session, so that a restore
//   can learn before it changes anything that the watch could stop it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/db/connection_settings.h"

namespace quenda {

class TMyConnection;

// How far and how long a restore may go, against the packed size of its file. Measured on
// genuine dumps: their text packs 4 to 6 times (rows that differ in their id alone some 25
// times); a million rows of bills pack into 11 MB (a tenth of a row a packed byte) and take
// 92 MB on the server (8 bytes a packed byte); a company made by the base schema holds some 230
// tables in a 40 KB file. The fixed parts leave room for small files, whose empty tables still
// take pages.
struct TGrowthBound {
  double rows_per_byte = 4;
  std::uint64_t rows = 100'000;
  double bytes_per_byte = 64;
  std::uint64_t bytes = std::uint64_t{256} << 20;
  double tables_per_byte = 1.0 / 1024;
  std::uint64_t tables = 1'000;
  // A stream may unpack to this many bytes per packed byte, plus the fixed part.
  double unpacked_per_byte = 128;
  std::uint64_t unpacked = std::uint64_t{1} << 20;
  // The whole restore: `seconds`, and `seconds_per_mb` for every packed megabyte.
  double seconds = 60;
  double seconds_per_mb = 10;
  // One statement of the restore.
  std::chrono::seconds statement{60};
  // The packed size of the file, where the caller knows it; otherwise the size the restore
  // gives the watch stands for it.
  std::uint64_t file_bytes = 0;
  // When the restore was called, where the caller knows it: its time runs from then, the parse
  // and whatever comes before the first statement included; otherwise from the first session
  // watched.
  std::optional<std::chrono::steady_clock::time_point> since;

  // Whether a stream of `packed` bytes may declare `unpacked` bytes.
  bool Unpacks(std::uint64_t packed, std::uint64_t unpacked_bytes) const;
  // The tables a file of `file` bytes may create.
  std::uint64_t MaxTables(std::uint64_t file) const;
  // How long a restore of a file of `file` bytes may take.
  std::chrono::steady_clock::duration MaxTime(std::uint64_t file) const;
  // When a restore that started at `since` must have ended; none without `since`.
  std::optional<std::chrono::steady_clock::time_point> Deadline(std::uint64_t file) const;
};

// The session settings of a restore's lock waits: `most` seconds, and none past `deadline` (at
// least one, the least both servers take), for row locks and table locks alike.
std::string LockWaits(long long most, std::optional<std::chrono::steady_clock::time_point> deadline);

class TGrowthExceeded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TGrowthWatch {
 public:
  // `watcher`: the account that reads the server's sessions and ends statements (the
  // administrator's); `database`: the database being restored; `file_bytes`: the size of what
  // the restore reads, unless the bound names one.
  TGrowthWatch(const ConnectionSettings& watcher, std::string database, std::uint64_t file_bytes,
               const TGrowthBound& bound);
  ~TGrowthWatch();
  TGrowthWatch(const TGrowthWatch&) = delete;
  TGrowthWatch& operator=(const TGrowthWatch&) = delete;

  // Makes every reading of a watch once, as `watcher`, and ends the statement of `session`, a
  // session of the restore's account that runs none: raises the server's error when one is
  // refused, or EDatabaseError when the watcher does not see that session.
  static void TryRights(const ConnectionSettings& watcher, const std::string& database, unsigned long session);

  // A server session that runs statements of the restore.
  void Watch(unsigned long thread);
  // The restore holds the server-wide lock `name` in session `holder` (TRestoreLock).
  void HoldLock(std::string name, unsigned long holder);
  // After a statement of the restore changed `rows`, sending `bytes` of rows (the values as the
  // sender wrote them); raises past a bound.
  void Ran(std::uint64_t rows, std::uint64_t bytes = 0);
  // After the last statement: stops watching and measures the database exactly; raises past the
  // bound.
  void Finish();
  // Whether a bound was passed; a statement that failed meanwhile was ended by the watch.
  bool Exceeded() const { return exceeded_; }
  [[noreturn]] void Raise() const;

 private:
  struct Size {
    std::uint64_t bytes = 0, tables = 0;
  };
  void Loop(std::stop_token stop);
  void Read(int tick);
  bool LockLost();
  void Measure();
  std::chrono::steady_clock::duration Elapsed();
  std::string Threads();
  std::uint64_t RunningRows();
  Size Measured();
  void Exceed(const std::string& why);
  void End(std::map<std::string, int>& ended, int tick);
  void Stop();
  void Check();

  std::unique_ptr<TMyConnection> watcher_;
  const std::string database_;
  const std::uint64_t max_rows_, max_bytes_, max_tables_;
  const std::chrono::steady_clock::duration max_time_;
  const std::chrono::seconds max_statement_;
  std::optional<std::chrono::steady_clock::time_point> started_;  // the first session watched
  const std::optional<std::chrono::steady_clock::time_point> since_;  // the restore's call
  std::atomic<std::uint64_t> done_rows_{0}, sent_bytes_{0};
  mutable std::mutex mutex_;
  std::vector<unsigned long> threads_;
  std::string lock_;  // the lock's name quoted, empty for none
  unsigned long lock_holder_ = 0;
  std::string why_;
  std::exception_ptr failed_;
  std::atomic<bool> exceeded_{false};
  std::jthread loop_;
};

}  // namespace quenda
