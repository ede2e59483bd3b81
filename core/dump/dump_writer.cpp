#include "core/dump/dump_writer.h"

#include <mysql.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "common/sql_text.h"
#include "core/db/my_connection.h"
#include "core/dump/dump_sink.h"
#include "core/dump/dump_text.h"
#include "core/files/zlib_parallel.h"

namespace quenda {

namespace {

// The length of one INSERT statement before the next one starts: large enough to keep the
// statement count low, well under any server's max_allowed_packet.
constexpr std::size_t kInsertBytes = 1'000'000;
constexpr char kEnd[] = ";\r\n";

using Row = std::vector<std::optional<std::string>>;

enum class ValueForm { kNumber, kHex, kText };

ValueForm FormOf(const MYSQL_FIELD& f) {
  if (f.type == MYSQL_TYPE_BIT || f.type == MYSQL_TYPE_GEOMETRY) return ValueForm::kHex;
  if (IS_NUM(f.type)) return ValueForm::kNumber;
  bool stringish = f.type == MYSQL_TYPE_STRING || f.type == MYSQL_TYPE_VAR_STRING || f.type == MYSQL_TYPE_VARCHAR ||
                   (f.type >= MYSQL_TYPE_TINY_BLOB && f.type <= MYSQL_TYPE_BLOB);
  return stringish && f.charsetnr == 63 ? ValueForm::kHex : ValueForm::kText;
}

}  // namespace

struct TDumpWriter::Impl {
  TMyConnection& connection;
  TDumpObjects objects;
  Progress progress;
  std::vector<std::string> tables, views;
  std::vector<std::pair<std::string, std::string>> routines;  // (kind, name)
  std::vector<std::string> triggers;
  int done = 0;
  std::string buffer;  // the INSERT statement being built
  std::string escaped;

  Impl(TMyConnection& c, TDumpObjects o, Progress p) : connection(c), objects(o), progress(std::move(p)) {}

  MYSQL* Db() { return connection.Handle(); }

  void Run(const std::string& sql) {
    if (mysql_real_query(Db(), sql.data(), sql.size()) != 0) connection.RaiseLastError(sql);
  }

  std::vector<Row> Select(const std::string& sql) {
    Run(sql);
    MYSQL_RES* res = mysql_store_result(Db());
    if (!res) {
      if (mysql_field_count(Db()) != 0) connection.RaiseLastError(sql);
      return {};
    }
    std::vector<Row> rows;
    unsigned n = mysql_num_fields(res);
    while (MYSQL_ROW r = mysql_fetch_row(res)) {
      unsigned long* len = mysql_fetch_lengths(res);
      Row row;
      for (unsigned i = 0; i < n; ++i)
        row.push_back(r[i] ? std::optional<std::string>(std::string(r[i], len[i])) : std::nullopt);
      rows.push_back(std::move(row));
    }
    mysql_free_result(res);
    return rows;
  }

  std::vector<std::string> Column(const std::string& sql, std::size_t col = 0) {
    std::vector<std::string> out;
    for (auto& r : Select(sql))
      if (r.size() > col && r[col]) out.push_back(*r[col]);
    return out;
  }

  std::string Cell(const std::string& sql, std::size_t col) {
    auto rows = Select(sql);
    if (rows.empty() || rows[0].size() <= col || !rows[0][col])
      throw EDatabaseError(0, "no definition returned by: " + sql);
    return *rows[0][col];
  }

  void List() {
    const std::string db = SqlQuotedStr(CurrentDatabase());
    if (objects.Has(TDumpObject::doTables) || objects.Has(TDumpObject::doData))
      tables = Column("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'");
    if (objects.Has(TDumpObject::doViews)) views = Column("SHOW FULL TABLES WHERE Table_type = 'VIEW'");
    if (objects.Has(TDumpObject::doStoredProcs))
      for (const char* kind : {"PROCEDURE", "FUNCTION"})
        for (auto& name : Column(std::string("SHOW ") + kind + " STATUS WHERE Db = " + db, 1))
          routines.emplace_back(kind, name);
    if (objects.Has(TDumpObject::doTriggers)) triggers = Column("SHOW TRIGGERS");
  }

  std::string CurrentDatabase() {
    auto rows = Select("SELECT DATABASE()");
    if (rows.empty() || !rows[0][0]) throw EDatabaseError(0, "the dump needs a connection with a database");
    return *rows[0][0];
  }

  void Step(const std::string& name) {
    ++done;
    int count = static_cast<int>(tables.size() + views.size() + routines.size() + triggers.size());
    if (progress) progress(name, done, count, count ? done * 100 / count : 100);
  }

  void Statement(TDumpSink& sink, const std::string& text) {
    sink.Write(text);
    sink.Write(kEnd);
    sink.StatementEnd();
  }

  void Header(TDumpSink& sink) {
    Statement(sink, std::string("SET NAMES ") + mysql_character_set_name(Db()));
    Statement(sink, "SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0");
    Statement(sink, "SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0");
    Statement(sink, "SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO'");
    Statement(sink, "SET @OLD_TIME_ZONE=@@TIME_ZONE, TIME_ZONE='+00:00'");
  }

  void Footer(TDumpSink& sink) {
    Statement(sink, "SET TIME_ZONE=@OLD_TIME_ZONE");
    Statement(sink, "SET SQL_MODE=@OLD_SQL_MODE");
    Statement(sink, "SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS");
    Statement(sink, "SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS");
  }

  void Database(TDumpSink& sink) {
    std::string name = QuoteIdent(CurrentDatabase());
    Statement(sink, "CREATE DATABASE IF NOT EXISTS " + name);
    Statement(sink, "USE " + name);
  }

  void Table(TDumpSink& sink, const std::string& table, bool structure, bool data) {
    Step(table);
    TableText(sink, table, structure, data);
  }

  void TableText(TDumpSink& sink, const std::string& table, bool structure, bool data) {
    if (structure) {
      Statement(sink, "DROP TABLE IF EXISTS " + QuoteIdent(table));
      Statement(sink, Cell("SHOW CREATE TABLE " + QuoteIdent(table), 1));
    }
    if (data) Rows(sink, table);
  }

  void Tables(TDumpSink& sink, bool structure, bool data);

  // Takes a read lock on every table of the list, waiting a second at most; false when the
  // server refused or the wait ran out, the session as it was.
  bool HoldTables() {
    const auto waits = Select("SELECT @@SESSION.lock_wait_timeout, @@SESSION.innodb_lock_wait_timeout");
    Run("SET SESSION lock_wait_timeout = 1, SESSION innodb_lock_wait_timeout = 1");
    std::string sql = "LOCK TABLES ";
    for (std::size_t i = 0; i < tables.size(); ++i) sql += (i ? ", " : "") + QuoteIdent(tables[i]) + " READ";
    const bool held = mysql_real_query(Db(), sql.data(), sql.size()) == 0;
    if (!waits.empty() && waits[0].size() == 2 && waits[0][0] && waits[0][1])
      Run("SET SESSION lock_wait_timeout = " + *waits[0][0] + ", SESSION innodb_lock_wait_timeout = " + *waits[0][1]);
    return held;
  }

  // Generated columns take no values; every other column is listed by name.
  std::string ColumnList(const std::string& table) {
    std::string list;
    for (auto& c : Column("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                          " AND TABLE_NAME = " + SqlQuotedStr(table) +
                          " AND IFNULL(GENERATION_EXPRESSION, '') = '' ORDER BY ORDINAL_POSITION"))
    {
      if (!list.empty()) list += ',';
      list += QuoteIdent(c);
    }
    return list;
  }

  void Rows(TDumpSink& sink, const std::string& table) {
    const std::string columns = ColumnList(table);
    if (columns.empty()) return;
    Run("SELECT " + columns + " FROM " + QuoteIdent(table));
    MYSQL_RES* res = mysql_use_result(Db());
    if (!res) connection.RaiseLastError("SELECT FROM " + table);
    // freed also when the sink raises part way (a reader of a parallel dump told to stop)
    std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> owned(res, mysql_free_result);
    unsigned n = mysql_num_fields(res);
    std::vector<ValueForm> forms;
    for (unsigned i = 0; i < n; ++i) forms.push_back(FormOf(*mysql_fetch_field_direct(res, i)));
    const std::string head = "INSERT INTO " + QuoteIdent(table) + " (" + columns + ") VALUES ";
    buffer.clear();
    while (MYSQL_ROW r = mysql_fetch_row(res)) {
      if (buffer.empty()) buffer += head, buffer += '(';
      else buffer += ",(";
      AppendRow(r, mysql_fetch_lengths(res), forms);
      buffer += ')';
      if (buffer.size() >= kInsertBytes) FlushInsert(sink);
    }
    bool failed = mysql_errno(Db()) != 0;
    owned.reset();
    if (failed) connection.RaiseLastError("SELECT FROM " + table);
    if (!buffer.empty()) FlushInsert(sink);
  }

  void FlushInsert(TDumpSink& sink) {
    buffer += kEnd;
    sink.Write(buffer);
    sink.StatementEnd();
    buffer.clear();
  }

  void AppendRow(MYSQL_ROW r, const unsigned long* len, const std::vector<ValueForm>& forms) {
    for (std::size_t i = 0; i < forms.size(); ++i) {
      if (i) buffer += ',';
      if (!r[i]) {
        buffer += "NULL";
      } else if (forms[i] == ValueForm::kNumber) {
        buffer.append(r[i], len[i]);
      } else if (forms[i] == ValueForm::kHex) {
        AppendHexLiteral(buffer, std::string_view(r[i], len[i]));
      } else {
        escaped.resize(len[i] * 2 + 1);
        unsigned long n = mysql_real_escape_string(Db(), escaped.data(), r[i], len[i]);
        buffer += '\'';
        buffer.append(escaped.data(), n);
        buffer += '\'';
      }
    }
  }

  void Views(TDumpSink& sink) {
    std::vector<std::pair<std::string, std::string>> defs;
    for (auto& v : views) defs.emplace_back(v, StripDefiner(Cell("SHOW CREATE VIEW " + QuoteIdent(v), 1)));
    for (auto& [name, create] : OrderViews(std::move(defs))) {
      Step(name);
      Statement(sink, "DROP VIEW IF EXISTS " + QuoteIdent(name));
      Statement(sink, create);
    }
  }

  // A routine or trigger: its own sql_mode, then its CREATE inside a DELIMITER block.
  void Block(TDumpSink& sink, const std::string& kind, const std::string& name) {
    Step(name);
    auto rows = Select("SHOW CREATE " + kind + " " + QuoteIdent(name));
    if (rows.empty() || rows[0].size() < 3 || !rows[0][2])
      throw EDatabaseError(0, "no definition of " + kind + " " + name + " (missing privilege?)");
    Statement(sink, "DROP " + kind + " IF EXISTS " + QuoteIdent(name));
    Statement(sink, "SET SQL_MODE=" + SqlQuotedStr(rows[0][1].value_or("")));
    sink.Write("DELIMITER $$\r\n");
    sink.Write(StripDefiner(*rows[0][2]));
    sink.Write("$$\r\nDELIMITER ;\r\n");
    sink.StatementEnd();
    Statement(sink, "SET SQL_MODE='NO_AUTO_VALUE_ON_ZERO'");
  }
};

namespace {

// The text of one table as a reader thread wrote it, handed over in whole statements so that
// the container is cut at the same statement ends as a dump on one connection.
struct TableSlot {
  std::deque<std::pair<std::string, bool>> parts;  // (text, ends a statement)
  std::size_t bytes = 0;
  bool done = false;
  std::exception_ptr error;
};

// What the reader threads and the writing thread share. A reader waits while its table holds
// more than kSlotBytes that the writer has not taken yet, which bounds the memory.
struct TableExchange {
  static constexpr std::size_t kSlotBytes = 16u << 20;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<TableSlot> slots;
  std::atomic<std::size_t> next{0};
  bool abort = false;

  void Put(std::size_t k, std::string text, bool ends) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return abort || slots[k].bytes < kSlotBytes; });
    if (abort) throw std::runtime_error("the dump stopped");
    slots[k].bytes += text.size();
    slots[k].parts.emplace_back(std::move(text), ends);
    changed.notify_all();
  }
  void Close(std::size_t k, std::exception_ptr error) {
    std::lock_guard lock(mutex);
    slots[k].done = true;
    slots[k].error = error;
    if (error) abort = true;
    changed.notify_all();
  }
  void Abort() {
    std::lock_guard lock(mutex);
    abort = true;
    changed.notify_all();
  }
};

class TSlotSink : public TDumpSink {
 public:
  TSlotSink(TableExchange& exchange, std::size_t slot) : exchange_(exchange), slot_(slot) {}
  void Write(std::string_view text) override { text_.append(text); }
  void StatementEnd() override { exchange_.Put(slot_, std::exchange(text_, std::string()), true); }
  void Finish() {
    if (!text_.empty()) exchange_.Put(slot_, std::exchange(text_, std::string()), false);
  }

 private:
  TableExchange& exchange_;
  std::size_t slot_;
  std::string text_;
};

}  // namespace

// Tables are read on several connections that share one snapshot: the writer's connection
// holds the database's tables against writes (LOCK TABLES ... READ) while each reader starts its
// consistent-snapshot transaction, so that no commit to them falls between two readers' starts.
// The lock reaches no other database: a backup stage or a global read lock would block the DDL
// of every company on the server (another company's restore would find its own tables held) and
// let one backup run at a time. It waits a second at most for the writers of the database to
// commit, as they queue behind it; then, as without the privilege for the lock, inside the
// caller's transaction, or for a single table, one connection reads all. Readers take tables in
// turn; the text goes to the sink in table order, as a dump on one connection writes it.
void TDumpWriter::Impl::Tables(TDumpSink& sink, bool structure, bool data) {
  const int readers = std::min<int>(ZParallelDeflater::DefaultThreads(), static_cast<int>(tables.size()));
  std::vector<std::unique_ptr<TMyConnection>> links;
  if (readers > 1 && connection.Transaction().depth == 0) {
    ConnectionSettings settings = connection.Settings();
    settings.database = CurrentDatabase();
    try {
      for (int i = 0; i < readers; ++i) {
        links.push_back(std::make_unique<TMyConnection>(settings));
        links.back()->ExecuteUnfiltered("SET SESSION time_zone = '+00:00', SESSION net_write_timeout = 3600");
        links.back()->ExecuteUnfiltered("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ");
      }
    } catch (const EDatabaseError&) {
      links.clear();  // no more connections to be had: one is enough
    }
    if (!links.empty()) Run("COMMIT");  // the readers' snapshots replace the writer's own
    if (!links.empty() && !HoldTables()) {
      links.clear();
      Run("START TRANSACTION WITH CONSISTENT SNAPSHOT");
    } else if (!links.empty()) {
      try {
        for (auto& l : links) l->ExecuteUnfiltered("START TRANSACTION WITH CONSISTENT SNAPSHOT");
      } catch (...) {
        mysql_query(Db(), "UNLOCK TABLES");
        throw;
      }
      Run("UNLOCK TABLES");
    }
  }
  if (links.empty()) {
    for (auto& t : tables) Table(sink, t, structure, data);
    return;
  }
  TableExchange exchange;
  exchange.slots.resize(tables.size());
  std::vector<std::thread> threads;
  for (auto& link : links) {
    threads.emplace_back([&, c = link.get()] {
      Impl reader(*c, objects, nullptr);
      for (std::size_t k; (k = exchange.next++) < tables.size();) {
        std::exception_ptr error;
        try {
          TSlotSink slot(exchange, k);
          reader.TableText(slot, tables[k], structure, data);
          slot.Finish();
        } catch (...) {
          error = std::current_exception();
        }
        exchange.Close(k, error);
        if (error) return;
      }
    });
  }
  auto stop = [&] {
    exchange.Abort();
    for (auto& t : threads) t.join();
  };
  try {
    for (std::size_t k = 0; k < tables.size(); ++k) {
      Step(tables[k]);
      for (;;) {
        std::unique_lock lock(exchange.mutex);
        TableSlot& slot = exchange.slots[k];
        exchange.changed.wait(lock, [&] { return !slot.parts.empty() || slot.done; });
        if (slot.parts.empty()) {
          if (slot.error) std::rethrow_exception(slot.error);
          break;
        }
        auto [text, ends] = std::move(slot.parts.front());
        slot.parts.pop_front();
        slot.bytes -= text.size();
        exchange.changed.notify_all();
        lock.unlock();
        sink.Write(text);
        if (ends) sink.StatementEnd();
      }
    }
  } catch (const EDatabaseError& e) {
    stop();
    throw connection.Report(e);
  } catch (...) {
    stop();
    throw;
  }
  for (auto& t : threads) t.join();
  for (auto& l : links) mysql_query(l->Handle(), "COMMIT");
}

TDumpWriter::TDumpWriter(TMyConnection& connection, TDumpObjects objects, Progress progress)
    : impl_(std::make_unique<Impl>(connection, objects, std::move(progress))) {
  // Accounts belong to the server, not to a company database; no caller backs them up.
  if (objects.Has(TDumpObject::doUsers)) throw std::invalid_argument("the dump does not cover user accounts");
  impl_->List();
}

TDumpWriter::~TDumpWriter() = default;

int TDumpWriter::ObjectCount() const {
  return static_cast<int>(impl_->tables.size() + impl_->views.size() + impl_->routines.size() +
                          impl_->triggers.size());
}

void TDumpWriter::Write(TDumpSink& sink, TDumpObjects part) {
  Impl& d = *impl_;
  // The dump talks to the client handle itself: whatever the caller's scope keeps for the next
  // round trip (its begin among them) goes first.
  d.connection.FlushDeferred();
  // TIMESTAMP values read in UTC, matching the zone the script sets.
  std::string zone = d.Cell("SELECT @@SESSION.time_zone", 0);
  d.Run("SET SESSION time_zone = '+00:00', SESSION net_write_timeout = 600");
  // One snapshot for all tables, unless the caller's own transaction is open.
  bool snapshot = d.connection.Transaction().depth == 0;
  if (snapshot) d.Run("START TRANSACTION WITH CONSISTENT SNAPSHOT");
  try {
    d.Header(sink);
    if (part.Has(TDumpObject::doDatabase)) d.Database(sink);
    bool structure = part.Has(TDumpObject::doTables), data = part.Has(TDumpObject::doData);
    if (structure || data) d.Tables(sink, structure, data);
    if (part.Has(TDumpObject::doViews)) d.Views(sink);
    if (part.Has(TDumpObject::doStoredProcs))
      for (auto& [kind, name] : d.routines) d.Block(sink, kind, name);
    if (part.Has(TDumpObject::doTriggers))
      for (auto& t : d.triggers) d.Block(sink, "TRIGGER", t);
    d.Footer(sink);
  } catch (...) {
    if (snapshot) mysql_query(d.Db(), "COMMIT");
    mysql_query(d.Db(), ("SET SESSION time_zone = " + SqlQuotedStr(zone)).c_str());
    throw;
  }
  if (snapshot) d.Run("COMMIT");
  d.Run("SET SESSION time_zone = " + SqlQuotedStr(zone));
}

}  // namespace quenda
