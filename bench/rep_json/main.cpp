// Turns a 200,000-row (2,000 in the test suite), 12-column query into report result JSON text, the rows streamed into it,
// and compares it with the plain way: the same rows as an array of objects built and serialised
// with Boost.JSON. Both read the same opened query of the data layer, so the figure compares the
// writers. The text is checked against the result built as objects and serialised.
#include <boost/json.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/json/query_dataset.h"
#include "core/json/rep_json_env.h"
#include "testsupport/bench_size.h"
#include "testsupport/scratch_db.h"

namespace bj = boost::json;
using namespace quenda;

namespace {

const int kRows = test::BenchSize(200000, 2000);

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

std::string Text(TQuery& q, bool streamed) {
  TQueryRepDataSet rows(q);
  bj::object res;
  Declare(res);
  TRepJsonEnv env;
  std::string text;
  env.StreamRowsTo(streamed ? &text : nullptr);
  TJsonHelper::QryRepToJsonByCol(env, rows, res);
  return TJsonHelper::ResultText(res, std::move(text));
}

size_t Ours(TQuery& q) { return Text(q, true).size(); }

// The reference: every row as a plain object typed by its column, serialised.
size_t Plain(TQuery& q) {
  int n = q.FieldCount();
  bj::array rows;
  for (q.First(); !q.Eof(); q.Next()) {
    bj::object o(rows.storage());
    o.reserve(n);
    for (int i = 0; i < n; ++i) {
      TField f = q.Fields(i);
      switch (f.DataType()) {
        case TFieldType::Integer: o.emplace(f.FieldName(), f.AsLargeInt()); break;
        case TFieldType::Float: o.emplace(f.FieldName(), f.AsFloat()); break;
        default: o.emplace(f.FieldName(), bj::string_view(f.AsStringView()));
      }
    }
    rows.push_back(std::move(o));
  }
  return bj::serialize(rows).size();
}

double Seconds(TQuery& q, size_t (*run)(TQuery&), size_t& bytes) {
  auto t0 = std::chrono::steady_clock::now();
  bytes = run(q);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  try {
    std::string db = test::ScratchDatabase("bench");
    ConnectionSettings settings = ConnectionSettings::FromEnvironment();
    settings.database = db;
    Tconnection conn(settings);
    // The table is the benchmark's own, filled from MariaDB's sequence engine.
    test::RawSql fixture(db);
    fixture.Exec(
        "create table moves (id int primary key, code varchar(20), name varchar(60), qty int, price decimal(14,3),"
        " amount double, day date, stamp datetime, posted tinyint, note varchar(40), branch int, rate decimal(10,4))");
    fixture.Exec(
        "insert into moves select seq, concat('C', seq), concat('item name number ', seq), seq % 97,"
        " seq * 1.125, seq / 7, '2024-01-01' + interval (seq % 700) day,"
        " '2024-01-01 08:30:00' + interval seq minute, seq % 2, if(seq % 5 = 0, null, 'some note'),"
        " seq % 9, 1.0625 from seq_1_to_" + std::to_string(kRows));
    auto q = conn.CreateQuery();
    q->SQL().Add(kSelect);
    q->Open();
    if (Text(*q, true) != Text(*q, false)) throw std::runtime_error("the streamed rows differ from the objects");
    double best_ours = 1e9, best_plain = 1e9;
    size_t ours_bytes = 0, plain_bytes = 0;
    for (int i = 0, tries = test::BenchSize(5, 1); i < tries; ++i) {
      best_ours = std::min(best_ours, Seconds(*q, Ours, ours_bytes));
      best_plain = std::min(best_plain, Seconds(*q, Plain, plain_bytes));
    }
    q.reset();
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
