// bench db_fetch: one SELECT over a table of 1,000,000 rows (1,000 in the test suite), fetched into a TQuery and walked
// with every field read typed, against two references timed in the same run (best of three
// each): a bare MariaDB Connector/C loop that stores the result and converts every field to
// the same types (the limit the query layer can reach; its ratio ends the output), and the
// mariadb command-line client running the same SELECT in batch mode into /dev/null. Both
// references run in the program's session mode.
#include <mysql.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/session_mode.h"
#include "testsupport/bench_size.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace {

using quenda::test::RequireDb;
using Clock = std::chrono::steady_clock;

constexpr const char* kSelect = "select id, code, name, qty, price, created from items order by id";
const int kRows = quenda::test::BenchSize(1000000, 1000);

void CreateTable(const std::string& db) {
  quenda::test::RawSql sql(db);
  sql.Exec(
      "create table digits (n int) engine=InnoDB;"
      "insert into digits values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);"
      "create table items (id int primary key, code varchar(20), name varchar(60), qty int, "
      "price decimal(12,2), created datetime) engine=InnoDB;"
      "insert into items select n, concat('C', n), concat('Item number ', n, ' of the catalogue'), n % 1000, "
      "(n % 10000) / 100, '2024-01-01' + interval (n % 100000) minute from "
      "(select a.n + 10*b.n + 100*c.n + 1000*d.n + 10000*e.n + 100000*f.n as n "
      "from digits a, digits b, digits c, digits d, digits e, digits f) s where n < " + std::to_string(kRows));
}

double Ours(const std::string& db, size_t& rows) {
  const quenda::test::DbServer& s = RequireDb();
  quenda::ConnectionSettings cs;
  cs.host = s.host;
  cs.port = s.port;
  cs.user = s.user;
  cs.password = s.password;
  cs.database = db;
  auto start = Clock::now();  // connecting counts, as it does for the client
  quenda::Tconnection conn(cs);
  quenda::TQuery q(&conn);
  q.SQL().Add(kSelect);
  q.Open();
  quenda::TField id = q.FieldByName("id"), code = q.FieldByName("code"), name = q.FieldByName("name"),
                 qty = q.FieldByName("qty"), price = q.FieldByName("price"), created = q.FieldByName("created");
  int64_t sum = 0;
  size_t bytes = 0;
  double money = 0, days = 0;
  rows = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    sum += id.AsLargeInt() + qty.AsInteger();
    bytes += code.AsStringView().size() + name.AsStringView().size();
    money += price.AsFloat();
    days += created.AsDateTime().Value();
    ++rows;
  }
  double secs = std::chrono::duration<double>(Clock::now() - start).count();
  if (sum == 42 && bytes == 0 && money < 0 && days < 0) std::puts("");  // keep the reads
  return secs;
}

// The same typed reads written straight on the client library: integers and decimals through
// from_chars, the date-time as days since 1899-12-30 with the time as fraction.
double DaysOf(const char* p) {
  auto num = [p](int at, int n) {
    int v = 0;
    for (int i = at; i < at + n; ++i) v = v * 10 + (p[i] - '0');
    return v;
  };
  int y = num(0, 4), m = num(5, 2), d = num(8, 2);
  // days from civil (proleptic Gregorian), shifted to the 1899-12-30 epoch
  y -= m <= 2;
  int era = (y >= 0 ? y : y - 399) / 400, yoe = y - era * 400;
  int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1, doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  double days = era * 146097.0 + doe - 719468 + 25569;
  return days + (num(11, 2) * 3600 + num(14, 2) * 60 + num(17, 2)) / 86400.0;
}

double BareLoop(const std::string& db, size_t& rows) {
  const quenda::test::DbServer& s = RequireDb();
  auto start = Clock::now();
  MYSQL* c = mysql_init(nullptr);
  mysql_options(c, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_options(c, MYSQL_INIT_COMMAND, quenda::kSessionSqlMode);
  if (!mysql_real_connect(c, s.host.c_str(), s.user.c_str(), s.password.c_str(), db.c_str(), s.port, nullptr, 0) ||
      mysql_real_query(c, kSelect, std::strlen(kSelect)) != 0)
    throw std::runtime_error(std::string("bare loop: ") + mysql_error(c));
  MYSQL_RES* res = mysql_store_result(c);
  if (!res) throw std::runtime_error(std::string("bare loop: ") + mysql_error(c));
  int64_t sum = 0;
  size_t bytes = 0;
  double money = 0, days = 0;
  rows = 0;
  while (MYSQL_ROW r = mysql_fetch_row(res)) {
    unsigned long* len = mysql_fetch_lengths(res);
    int64_t id = 0, qty = 0;
    double price = 0;
    std::from_chars(r[0], r[0] + len[0], id);
    std::from_chars(r[3], r[3] + len[3], qty);
    std::from_chars(r[4], r[4] + len[4], price);
    sum += id + qty;
    bytes += len[1] + len[2];
    money += price;
    days += DaysOf(r[5]);
    ++rows;
  }
  mysql_free_result(res);
  mysql_close(c);
  double secs = std::chrono::duration<double>(Clock::now() - start).count();
  if (sum == 42 && bytes == 0 && money < 0 && days < 0) std::puts("");  // keep the reads
  return secs;
}

double Reference(const std::string& db) { return quenda::test::TimeMariadbClient(db, kSelect); }

}  // namespace

int main() {
  try {
    std::string db = quenda::test::ScratchDatabase("bench");
    CreateTable(db);
    double ours = 1e9, bare = 1e9, client = 1e9;
    size_t rows = 0, bare_rows = 0;
    for (int i = 0, tries = quenda::test::BenchSize(3, 1); i < tries; ++i) {
      ours = std::min(ours, Ours(db, rows));
      bare = std::min(bare, BareLoop(db, bare_rows));
      client = std::min(client, Reference(db));
    }
    quenda::test::DropScratchDatabases();
    if (rows != bare_rows) throw std::runtime_error("the bare loop read another number of rows");
    std::printf("rows %zu\nours %.3f s\nbare Connector/C loop %.3f s\nmariadb client %.3f s\n", rows, ours, bare,
                client);
    std::printf("ratio against the mariadb client %.2f\n", ours / client);
    std::printf("bench db_fetch ratio %.2f\n", ours / bare);
    return 0;
  } catch (const std::exception& e) {
    quenda::test::DropScratchDatabases();
    std::fprintf(stderr, "bench db_fetch failed: %s\n", e.what());
    return 1;
  }
}
