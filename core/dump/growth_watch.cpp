#include "core/dump/growth_watch.h"

#include <mysql.h>

#include <chrono>
#include <condition_variable>

#include "common/sql_text.h"
#include "core/db/my_connection.h"
#include "core/dump/dump_text.h"

namespace quenda {

namespace {

constexpr auto kTick = std::chrono::milliseconds(250);
constexpr int kSizeEvery = 8;  // ticks

std::uint64_t Limit(double per_byte, std::uint64_t bytes, std::uint64_t fixed) {
  return static_cast<std::uint64_t>(per_byte * static_cast<double>(bytes)) + fixed;
}

// The first column of the first row of a one-value read, or 0.
std::uint64_t Number(TMyConnection& c, const std::string& sql) {
  MYSQL_RES* res = c.ExecuteForResult(sql);
  std::uint64_t value = 0;
  if (res) {
    if (MYSQL_ROW row = mysql_fetch_row(res); row && row[0]) value = std::strtoull(row[0], nullptr, 10);
    mysql_free_result(res);
  }
  return value;
}

std::vector<std::string> Column(TMyConnection& c, const std::string& sql) {
  std::vector<std::string> out;
  if (MYSQL_RES* res = c.ExecuteForResult(sql)) {
    while (MYSQL_ROW row = mysql_fetch_row(res))
      if (row[0]) out.emplace_back(row[0]);
    mysql_free_result(res);
  }
  return out;
}

}  // namespace

TGrowthWatch::TGrowthWatch(const ConnectionSettings& watcher, std::string database, std::uint64_t script_bytes,
                           const TGrowthBound& bound)
    : watcher_(std::make_unique<TMyConnection>(watcher)),
      database_(std::move(database)),
      max_rows_(Limit(bound.rows_per_byte, script_bytes, bound.rows)),
      max_bytes_(Limit(bound.bytes_per_byte, script_bytes, bound.bytes)) {
  // MySQL keeps the tables' statistics for a day unless told otherwise; MariaDB has no such cache.
  const std::vector<std::string> version = Column(*watcher_, "SELECT VERSION()");
  if (version.empty() || version.front().find("MariaDB") == std::string::npos)
    watcher_->ExecuteStatement("SET SESSION information_schema_stats_expiry = 0");
  // The readings it will make, once: a missing right shows before the restore changes anything.
  Number(*watcher_, "SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = 0");
  Size();
}

TGrowthWatch::~TGrowthWatch() { Stop(); }

void TGrowthWatch::Stop() {
  if (!loop_.joinable()) return;
  loop_.request_stop();
  loop_.join();
}

void TGrowthWatch::Watch(unsigned long thread) {
  std::lock_guard lock(mutex_);
  threads_.push_back(thread);
  // the database measured is the restored one from the first statement on
  if (!loop_.joinable()) loop_ = std::jthread([this](std::stop_token stop) { Loop(stop); });
}

void TGrowthWatch::Ran(std::uint64_t rows) {
  if (done_rows_ += rows; done_rows_ > max_rows_) Exceed("the restore changed more rows than its file holds");
  Check();
}

void TGrowthWatch::Check() {
  std::lock_guard lock(mutex_);
  if (failed_) std::rethrow_exception(failed_);
  if (exceeded_) throw TGrowthExceeded(why_);
}

void TGrowthWatch::Raise() const { throw TGrowthExceeded(why_); }

void TGrowthWatch::Exceed(const std::string& why) {
  std::lock_guard lock(mutex_);
  if (exceeded_.exchange(true)) return;
  why_ = why + " (" + database_ + ")";
}

std::uint64_t TGrowthWatch::RunningRows() {
  std::string ids;
  {
    std::lock_guard lock(mutex_);
    for (unsigned long t : threads_) ids += (ids.empty() ? "" : ",") + std::to_string(t);
  }
  if (ids.empty()) return 0;
  return Number(*watcher_, "SELECT IFNULL(SUM(trx_rows_modified), 0) FROM information_schema.INNODB_TRX "
                           "WHERE trx_mysql_thread_id IN (" + ids + ")");
}

std::uint64_t TGrowthWatch::Size() {
  return Number(*watcher_, "SELECT IFNULL(SUM(DATA_LENGTH + INDEX_LENGTH), 0) FROM information_schema.TABLES "
                           "WHERE TABLE_SCHEMA = " + SqlQuotedStr(database_));
}

void TGrowthWatch::Read(bool with_size) {
  if (done_rows_ + RunningRows() > max_rows_) Exceed("the restore changed more rows than its file holds");
  if (with_size && Size() > max_bytes_) Exceed("the restored tables grew far beyond the size of the file");
}

void TGrowthWatch::Loop(std::stop_token stop) {
  std::mutex m;
  std::condition_variable_any wake;
  for (int tick = 1;; ++tick) {
    {
      std::unique_lock lock(m);
      if (wake.wait_for(lock, stop, kTick, [&stop] { return stop.stop_requested(); })) return;
    }
    try {
      Read(tick % kSizeEvery == 0);
      if (!exceeded_) continue;
      std::vector<unsigned long> threads;
      {
        std::lock_guard lock(mutex_);
        threads = threads_;
      }
      for (unsigned long t : threads) {
        try {
          watcher_->ExecuteStatement("KILL QUERY " + std::to_string(t));
        } catch (const EDatabaseError&) {
          // the session ended meanwhile
        }
      }
      return;
    } catch (...) {
      std::lock_guard lock(mutex_);
      failed_ = std::current_exception();
      return;
    }
  }
}

void TGrowthWatch::Finish() {
  Stop();
  Check();
  // The statistics of InnoDB tables follow their pages only now and then: taken afresh, the
  // size is exact. Other engines report their files as they are.
  const std::vector<std::string> tables =
      Column(*watcher_, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
                            SqlQuotedStr(database_) + " AND ENGINE = 'InnoDB'");
  constexpr std::size_t kPerStatement = 100;
  for (std::size_t from = 0; from < tables.size(); from += kPerStatement) {
    std::string list;
    for (std::size_t i = from; i < tables.size() && i < from + kPerStatement; ++i)
      list += (list.empty() ? "" : ", ") + QuoteIdent(database_) + "." + QuoteIdent(tables[i]);
    watcher_->ExecuteStatement("ANALYZE NO_WRITE_TO_BINLOG TABLE " + list);
  }
  Read(true);
  Check();
}

}  // namespace quenda
