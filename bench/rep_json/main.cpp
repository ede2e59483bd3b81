// Turns a 200,000-row, 12-column result set into report result JSON and compares it with the
// plain way: the same rows as an array of objects built and serialised with Boost.JSON.
// Both read the same stored result, so the figure compares the writers, not the server.
#include <mysql.h>

#include <boost/json.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "core/json/json_helper.h"
#include "core/json/mysql_dataset.h"
#include "core/json/rep_json_env.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace bj = boost::json;
using namespace quenda;

namespace {

constexpr int kRows = 200000;

MYSQL* Connect(const std::string& db) {
  const char* host = std::getenv("QUENDA_DB_HOST");
  const char* port = std::getenv("QUENDA_DB_PORT");
  if (!host || !port) throw std::runtime_error("QUENDA_DB_HOST/QUENDA_DB_PORT not set: run under scripts/bench");
  MYSQL* m = mysql_init(nullptr);
  if (!mysql_real_connect(m, host, std::getenv("QUENDA_DB_USER"), std::getenv("QUENDA_DB_PASSWORD"), db.c_str(),
                          static_cast<unsigned>(std::atoi(port)), nullptr, 0))
    throw std::runtime_error(mysql_error(m));
  return m;
}

void Exec(MYSQL* m, const std::string& sql) {
  if (mysql_query(m, sql.c_str()) != 0) throw std::runtime_error(mysql_error(m));
}

const char* kSelect =
    "select id, code, name, qty, price, amount, day, stamp, posted, note, branch, rate from moves order by id";

void Declare(bj::object& res) {
  TJsonHelper::AddRefColumn(res, "id");
  TJsonHelper::AddColumn(res, "Code", "code", 1, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Name", "name", 1, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Qty", "qty", 2, "right", "right", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Price", "price", 3, "right", "right", 0, 5, ftCurrency);
  TJsonHelper::AddColumn(res, "Amount", "amount", 3, "right", "right", 0, 5, ftCurrency);
  TJsonHelper::AddColumn(res, "Day", "day", 4, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Stamp", "stamp", 1, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Posted", "posted", 5, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Note", "note", 1, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Branch", "branch", 2, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(res, "Rate", "rate", 3, "right", "right", 0, 5, ftNormal);
}

size_t Ours(MYSQL_RES* r) {
  TMysqlDataSet qry(r);
  bj::object res;
  Declare(res);
  TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), qry, res);
  return bj::serialize(res).size();
}

// The reference: rows as plain objects typed by the column kind, serialised.
size_t Plain(MYSQL_RES* r) {
  unsigned n = mysql_num_fields(r);
  MYSQL_FIELD* fields = mysql_fetch_fields(r);
  bj::array rows;
  while (MYSQL_ROW row = mysql_fetch_row(r)) {
    unsigned long* len = mysql_fetch_lengths(r);
    bj::object o(rows.storage());
    o.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
      std::string_view text(row[i] ? row[i] : "", row[i] ? len[i] : 0);
      switch (fields[i].type) {
        case MYSQL_TYPE_LONG: case MYSQL_TYPE_TINY: {
          int64_t v = 0;
          std::from_chars(text.data(), text.data() + text.size(), v);
          o.emplace(fields[i].name, v);
          break;
        }
        case MYSQL_TYPE_NEWDECIMAL: case MYSQL_TYPE_DOUBLE: {
          double v = 0;
          std::from_chars(text.data(), text.data() + text.size(), v);
          o.emplace(fields[i].name, v);
          break;
        }
        default:
          o.emplace(fields[i].name, bj::string_view(text));
      }
    }
    rows.push_back(std::move(o));
  }
  mysql_free_result(r);
  return bj::serialize(rows).size();
}

double Seconds(MYSQL* m, const std::function<size_t(MYSQL_RES*)>& run, size_t& bytes) {
  Exec(m, kSelect);
  MYSQL_RES* r = mysql_store_result(m);
  auto t0 = std::chrono::steady_clock::now();
  bytes = run(r);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  try {
    std::string db = test::ScratchDatabase("bench");
    MYSQL* m = Connect(db);
    Exec(m,
         "create table moves (id int primary key, code varchar(20), name varchar(60), qty int, price decimal(14,3),"
         " amount double, day date, stamp datetime, posted tinyint, note varchar(40), branch int, rate decimal(10,4))");
    Exec(m, "insert into moves select seq, concat('C', seq), concat('item name number ', seq), seq % 97,"
            " seq * 1.125, seq / 7, '2024-01-01' + interval (seq % 700) day,"
            " '2024-01-01 08:30:00' + interval seq minute, seq % 2, if(seq % 5 = 0, null, 'some note'),"
            " seq % 9, 1.0625 from seq_1_to_" + std::to_string(kRows));
    double best_ours = 1e9, best_plain = 1e9;
    size_t ours_bytes = 0, plain_bytes = 0;
    for (int i = 0; i < 5; ++i) {
      best_ours = std::min(best_ours, Seconds(m, Ours, ours_bytes));
      best_plain = std::min(best_plain, Seconds(m, Plain, plain_bytes));
    }
    mysql_close(m);
    test::DropScratchDatabases();
    std::printf("result JSON: %.3f s (%zu bytes); plain array: %.3f s (%zu bytes)\n", best_ours, ours_bytes,
                best_plain, plain_bytes);
    std::printf("bench rep_json ratio %.2f\n", best_ours / best_plain);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_rep_json: %s\n", e.what());
    test::DropScratchDatabases();
    return 1;
  }
}
