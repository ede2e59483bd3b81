// TGrowthWatch: keeps a restore of outside input from growing its database far past what its
// scripts hold. It counts the rows every statement of the restore changed (the runner reports
// them), and a thread of its own, on a connection of an account that sees every transaction,
// reads every quarter second the rows the running statements have changed so far and, every two
// seconds, the size of the database's tables, from the first session it watches on (before that
// the database may still be the one the restore replaces). Past the bound it ends the
// restore's running statements (KILL QUERY) and the restore raises TGrowthExceeded.
//
// What callers may rely on:
// - The rows bound is exact: the rows changed by finished statements and those the running ones
//   changed until the last reading. The size read while the restore runs follows the server's
//   table statistics, which lag behind by seconds; Finish takes the statistics afresh and
//   measures again, so a restore that grew too large never passes.
// - A reading the watcher cannot make (a missing right, a lost connection) fails the restore:
//   Ran or Finish raises the server's error. The constructor makes each reading once and
//   raises at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/db/connection_settings.h"

namespace quenda {

class TMyConnection;

// How far a restore may grow, against the bytes of its scripts: a row of a dump takes a few
// bytes of text at the least, and a table on the server rarely more than a few dozen times the
// text of its rows; the fixed parts leave room for small files and for the tables' own pages.
struct TGrowthBound {
  double rows_per_byte = 1;
  std::uint64_t rows = 100'000;
  double bytes_per_byte = 64;
  std::uint64_t bytes = std::uint64_t{256} << 20;
};

class TGrowthExceeded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TGrowthWatch {
 public:
  // `watcher`: the account that reads the server's transactions and ends statements (the
  // administrator's); `database`: the database being restored.
  TGrowthWatch(const ConnectionSettings& watcher, std::string database, std::uint64_t script_bytes,
               const TGrowthBound& bound);
  ~TGrowthWatch();
  TGrowthWatch(const TGrowthWatch&) = delete;
  TGrowthWatch& operator=(const TGrowthWatch&) = delete;

  // A server session that runs statements of the restore.
  void Watch(unsigned long thread);
  // After a statement of the restore changed `rows`; raises past the bound.
  void Ran(std::uint64_t rows);
  // After the last statement: stops watching and measures the database exactly; raises past the
  // bound.
  void Finish();
  // Whether the bound was passed; a statement that failed meanwhile was ended by the watch.
  bool Exceeded() const { return exceeded_; }
  [[noreturn]] void Raise() const;

 private:
  void Loop(std::stop_token stop);
  void Read(bool with_size);
  std::uint64_t RunningRows();
  std::uint64_t Size();
  void Exceed(const std::string& why);
  void Stop();
  void Check();

  std::unique_ptr<TMyConnection> watcher_;
  const std::string database_;
  const std::uint64_t max_rows_, max_bytes_;
  std::atomic<std::uint64_t> done_rows_{0};
  std::mutex mutex_;
  std::vector<unsigned long> threads_;
  std::string why_;
  std::exception_ptr failed_;
  std::atomic<bool> exceeded_{false};
  std::jthread loop_;
};

}  // namespace quenda
