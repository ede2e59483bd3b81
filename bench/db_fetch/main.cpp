// bench db_fetch: one SELECT over a table of 1,000,000 rows, fetched into a TQuery and walked
// with every field read typed, against the mariadb command-line client running the same
// SELECT in batch mode into /dev/null. Both are timed in the same run, best of three each.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace {

using quenda::test::RequireDb;
using Clock = std::chrono::steady_clock;

constexpr const char* kSelect = "select id, code, name, qty, price, created from items order by id";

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
      "from digits a, digits b, digits c, digits d, digits e, digits f) s");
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

double Reference(const std::string& db) { return quenda::test::TimeMariadbClient(db, kSelect); }

}  // namespace

int main() {
  try {
    std::string db = quenda::test::ScratchDatabase("bench");
    CreateTable(db);
    double ours = 1e9, reference = 1e9;
    size_t rows = 0;
    for (int i = 0; i < 3; ++i) {
      ours = std::min(ours, Ours(db, rows));
      reference = std::min(reference, Reference(db));
    }
    quenda::test::DropScratchDatabases();
    std::printf("rows %zu\nours %.3f s\nmariadb client %.3f s\n", rows, ours, reference);
    std::printf("bench db_fetch ratio %.2f\n", ours / reference);
    return 0;
  } catch (const std::exception& e) {
    quenda::test::DropScratchDatabases();
    std::fprintf(stderr, "bench db_fetch failed: %s\n", e.what());
    return 1;
  }
}
