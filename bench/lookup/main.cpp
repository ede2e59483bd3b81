// bench lookup: the item search (search tag 11) by a part of the name over 100,000 items (10,000
// in the test suite) with one unit each, on a company database cloned from the template. Ours is the engine's whole
// call on an open session: the unit-barcode look-up, building and running the statement and
// the rows as JSON text. The reference is the same SELECT sent through the mariadb client in
// batch mode, in the program's session mode, its start and connection included. Best of five
// each, in the same run.
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "catalogue/lookup/find.h"
#include "core/db/query.h"
#include "maintenance/upgrade/testing/company_session.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "session/base/session.h"
#include "startup/business_startup.h"
#include "testsupport/bench_size.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kText = "number 4711";
const int kItems = quenda::test::BenchSize(100000, 10000);

void AddItems(const std::string& db) {
  quenda::test::RawSql sql(db);
  sql.Exec(
      "create temporary table digits (n int);"
      "insert into digits values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);"
      "create temporary table numbers (n int primary key);"
      "insert into numbers select 1 + a.n + 10*b.n + 100*c.n + 1000*d.n + 10000*e.n "
      "from digits a, digits b, digits c, digits d, digits e "
      "where a.n + 10*b.n + 100*c.n + 1000*d.n + 10000*e.n < " + std::to_string(kItems) + ";"
      "insert into material (Material_ID,Material_Code,Material_AName,Material_ename,Material_BarCode,is_pr) "
      "select n, concat('C', n), concat('Item number ', n, ' of the catalogue'), concat('Article ', n), "
      "concat('200', lpad(n, 9, '0')), 'N' from numbers;"
      "insert into units (ut_id,Ut_Mat_ID,Ut_Name,UT_order,UT_Equal,ut_barcode) "
      "select n, n, 'piece', 1, 1, concat('U', n) from numbers;");
}

// The whole call; `statement` gets the SELECT the server ran, `rows` the rows it gave.
double Ours(quenda::Tu_session& session, std::string& statement, size_t& rows) {
  const auto start = Clock::now();
  quenda::TBC_Find find(session, 11);
  find.find(kText);
  const std::string json = boost::json::serialize(find.getjson("id", "name", "", ""));
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  statement = find.QFind->PreparedText();
  rows = find.QFind->RecordCount();
  if (json.empty()) std::puts("");  // keep the text
  return secs;
}

}  // namespace

int main() {
  try {
    quenda::StartBusinessLayer();
    const std::string db = quenda::test::CompanyDatabase("bench_lookup");
    AddItems(db);
    auto session = quenda::test::CompanySession(db, 0);
    std::string statement;
    size_t rows = 0;
    double ours = 1e9, reference = 1e9;
    Ours(*session, statement, rows);  // warms the server's caches for both
    for (int i = 0, tries = quenda::test::BenchSize(5, 1); i < tries; ++i) {
      ours = std::min(ours, Ours(*session, statement, rows));
      reference = std::min(reference, quenda::test::TimeMariadbClient(db, statement));
    }
    session.reset();
    quenda::test::DropScratchDatabases();
    std::printf("items %d, rows found %zu\nours %.3f s\nmariadb client %.3f s\n", kItems, rows, ours, reference);
    std::printf("bench lookup ratio %.2f\n", ours / reference);
    return 0;
  } catch (const std::exception& e) {
    quenda::test::DropScratchDatabases();
    std::fprintf(stderr, "bench lookup failed: %s\n", e.what());
    return 1;
  }
}
