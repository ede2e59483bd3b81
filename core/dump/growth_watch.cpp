#include "core/dump/growth_watch.h"

#include <mysql.h>

#include <algorithm>
#include <condition_variable>
#include <map>

#include "common/sql_text.h"
#include "core/db/my_connection.h"
#include "core/dump/dump_text.h"

namespace quenda {

namespace {

constexpr auto kTick = std::chrono::milliseconds(250);
constexpr int kStatementsEvery = 4;  // ticks
constexpr int kSizeEvery = 8;
// How long the statements the watch ended may take to end before their sessions are ended.
constexpr int kGraceTicks = 8;

std::uint64_t Limit(double per_byte, std::uint64_t bytes, std::uint64_t fixed) {
  return static_cast<std::uint64_t>(per_byte * static_cast<double>(bytes)) + fixed;
}

MYSQL_ROW FirstRow(MYSQL_RES* res) { return res ? mysql_fetch_row(res) : nullptr; }

// The first column of the first row of a one-value read, or 0.
std::uint64_t Number(TMyConnection& c, const std::string& sql) {
  MYSQL_RES* res = c.ExecuteForResult(sql);
  std::uint64_t value = 0;
  if (MYSQL_ROW row = FirstRow(res); row && row[0]) value = std::strtoull(row[0], nullptr, 10);
  if (res) mysql_free_result(res);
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

// Sessions of `ids` that run a statement, and for at least `seconds` when given.
std::string BusySessions(const std::string& ids, long long seconds = -1) {
  std::string sql = "SELECT ID FROM information_schema.PROCESSLIST WHERE ID IN (" + ids + ") AND COMMAND = 'Query'";
  if (seconds >= 0) sql += " AND TIME >= " + std::to_string(seconds);
  return sql;
}

}  // namespace

bool TGrowthBound::Unpacks(std::uint64_t packed, std::uint64_t unpacked_bytes) const {
  return unpacked_bytes <= Limit(unpacked_per_byte, packed, unpacked);
}

std::uint64_t TGrowthBound::MaxTables(std::uint64_t file) const { return Limit(tables_per_byte, file, tables); }

std::chrono::steady_clock::duration TGrowthBound::MaxTime(std::uint64_t file) const {
  const double s = seconds + seconds_per_mb * static_cast<double>(file) / (1 << 20);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

std::optional<std::chrono::steady_clock::time_point> TGrowthBound::Deadline(std::uint64_t file) const {
  if (!since) return std::nullopt;
  return *since + MaxTime(file_bytes ? file_bytes : file);
}

std::string LockWaits(long long most, std::optional<std::chrono::steady_clock::time_point> deadline) {
  long long seconds = most;
  if (deadline)
    seconds = std::min<long long>(
        seconds, std::chrono::duration_cast<std::chrono::seconds>(*deadline - std::chrono::steady_clock::now()).count());
  const std::string n = std::to_string(std::max(seconds, 1LL));
  return "innodb_lock_wait_timeout = " + n + ", lock_wait_timeout = " + n;
}

TGrowthWatch::TGrowthWatch(const ConnectionSettings& watcher, std::string database, std::uint64_t file_bytes,
                           const TGrowthBound& bound)
    : watcher_(std::make_unique<TMyConnection>(watcher)),
      database_(std::move(database)),
      max_rows_(Limit(bound.rows_per_byte, bound.file_bytes ? bound.file_bytes : file_bytes, bound.rows)),
      max_bytes_(Limit(bound.bytes_per_byte, bound.file_bytes ? bound.file_bytes : file_bytes, bound.bytes)),
      max_tables_(bound.MaxTables(bound.file_bytes ? bound.file_bytes : file_bytes)),
      max_time_(bound.MaxTime(bound.file_bytes ? bound.file_bytes : file_bytes)),
      max_statement_(bound.statement),
      since_(bound.since) {
  // MySQL keeps the tables' statistics for a day unless told otherwise; MariaDB has no such cache.
  const std::vector<std::string> version = Column(*watcher_, "SELECT VERSION()");
  if (version.empty() || version.front().find("MariaDB") == std::string::npos)
    watcher_->ExecuteStatement("SET SESSION information_schema_stats_expiry = 0");
  // Nothing it reads waits longer than the restore may take.
  watcher_->ExecuteStatement(
      "SET SESSION " +
      LockWaits(std::min<long long>(std::chrono::duration_cast<std::chrono::seconds>(max_time_).count() + 1, 31536000),
                std::nullopt));
  // The readings it will make, once: a missing right shows before the restore changes anything.
  Number(*watcher_, "SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = 0");
  Number(*watcher_, BusySessions("0", 0));
  Measured();
}

TGrowthWatch::~TGrowthWatch() { Stop(); }

void TGrowthWatch::TryRights(const ConnectionSettings& watcher, const std::string& database, unsigned long session) {
  TGrowthWatch probe(watcher, database, 0, {});
  const std::string id = std::to_string(session);
  // Without the right to see other accounts' sessions the list holds the watcher's own alone.
  if (Number(*probe.watcher_, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id) == 0)
    throw EDatabaseError(0, "the account of the restore's watch does not see the restore's sessions (it needs PROCESS)");
  probe.watcher_->ExecuteStatement("KILL QUERY " + id);
}

void TGrowthWatch::Stop() {
  if (!loop_.joinable()) return;
  loop_.request_stop();
  loop_.join();
}

void TGrowthWatch::Watch(unsigned long thread) {
  std::lock_guard lock(mutex_);
  threads_.push_back(thread);
  // the database measured is the restored one from the first statement on
  if (started_) return;
  started_ = std::chrono::steady_clock::now();
  loop_ = std::jthread([this](std::stop_token stop) { Loop(stop); });
}

void TGrowthWatch::HoldLock(std::string name, unsigned long holder) {
  std::lock_guard lock(mutex_);
  lock_ = SqlQuotedStr(name);
  lock_holder_ = holder;
}

void TGrowthWatch::Ran(std::uint64_t rows, std::uint64_t bytes) {
  if (done_rows_ += rows; done_rows_ > max_rows_) Exceed("the restore changed more rows than its file holds");
  if (sent_bytes_ += bytes; sent_bytes_ > max_bytes_) Exceed("the restore sent more rows than the size of its file holds");
  Check();
}

void TGrowthWatch::Check() {
  std::lock_guard lock(mutex_);
  if (failed_) std::rethrow_exception(failed_);
  if (exceeded_) throw TGrowthExceeded(why_);
}

void TGrowthWatch::Raise() const {
  std::lock_guard lock(mutex_);
  throw TGrowthExceeded(why_);
}

void TGrowthWatch::Exceed(const std::string& why) {
  std::lock_guard lock(mutex_);
  if (exceeded_.exchange(true)) return;
  why_ = why + " (" + database_ + ")";
}

std::chrono::steady_clock::duration TGrowthWatch::Elapsed() {
  std::lock_guard lock(mutex_);
  const auto from = since_ ? since_ : started_;
  return from ? std::chrono::steady_clock::now() - *from : std::chrono::steady_clock::duration::zero();
}

std::string TGrowthWatch::Threads() {
  std::lock_guard lock(mutex_);
  std::string ids;
  for (unsigned long t : threads_) ids += (ids.empty() ? "" : ",") + std::to_string(t);
  return ids;
}

std::uint64_t TGrowthWatch::RunningRows() {
  return Number(*watcher_, "SELECT IFNULL(SUM(trx_rows_modified), 0) FROM information_schema.INNODB_TRX "
                           "WHERE trx_mysql_thread_id IN (" + Threads() + ")");
}

TGrowthWatch::Size TGrowthWatch::Measured() {
  MYSQL_RES* res = watcher_->ExecuteForResult(
      "SELECT IFNULL(SUM(DATA_LENGTH + INDEX_LENGTH), 0), COUNT(*) FROM information_schema.TABLES "
      "WHERE TABLE_SCHEMA = " + SqlQuotedStr(database_));
  Size size;
  if (MYSQL_ROW row = FirstRow(res); row && row[0] && row[1])
    size = {std::strtoull(row[0], nullptr, 10), std::strtoull(row[1], nullptr, 10)};
  if (res) mysql_free_result(res);
  return size;
}

void TGrowthWatch::Measure() {
  const Size size = Measured();
  if (size.bytes > max_bytes_) Exceed("the restored tables grew far beyond the size of the file");
  if (size.tables > max_tables_) Exceed("the restore made more tables than the size of its file holds");
}

bool TGrowthWatch::LockLost() {
  std::string lock;
  unsigned long holder = 0;
  {
    std::lock_guard guard(mutex_);
    lock = lock_;
    holder = lock_holder_;
  }
  return !lock.empty() && Number(*watcher_, "SELECT IFNULL(IS_USED_LOCK(" + lock + "), 0)") != holder;
}

void TGrowthWatch::Read(int tick) {
  if (LockLost()) Exceed("the restore's lock was lost");
  if (Elapsed() > max_time_) Exceed("the restore ran past its time bound");
  if (done_rows_ + RunningRows() > max_rows_) Exceed("the restore changed more rows than its file holds");
  if (tick % kStatementsEvery == 0 && !Column(*watcher_, BusySessions(Threads(), max_statement_.count())).empty())
    Exceed("a statement of the restore ran past its time bound");
  if (tick % kSizeEvery == 0) Measure();
}

// Ends the running statements, tick after tick until the restore stops; a session whose
// statement does not end in a while (some server work does not look at the end asked of it) is
// ended whole, which also frees the restore waiting on it.
void TGrowthWatch::End(std::map<std::string, int>& ended, int tick) {
  for (const std::string& id : Column(*watcher_, BusySessions(Threads()))) {
    const auto [at, fresh] = ended.try_emplace(id, tick);
    if (!fresh && tick - at->second != kGraceTicks) continue;
    try {
      watcher_->ExecuteStatement((fresh ? "KILL QUERY " : "KILL CONNECTION ") + id);
    } catch (const EDatabaseError&) {
      // the session ended meanwhile
    }
  }
}

void TGrowthWatch::Loop(std::stop_token stop) {
  std::mutex m;
  std::condition_variable_any wake;
  std::map<std::string, int> ended;  // session, tick its statement was ended
  for (int tick = 1;; ++tick) {
    {
      std::unique_lock lock(m);
      if (wake.wait_for(lock, stop, kTick, [&stop] { return stop.stop_requested(); })) return;
    }
    try {
      if (!exceeded_) Read(tick);
      if (exceeded_) End(ended, tick);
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
  if (done_rows_ > max_rows_) Exceed("the restore changed more rows than its file holds");
  if (Elapsed() > max_time_) Exceed("the restore ran past its time bound");
  Measure();
  Check();
}

}  // namespace quenda
