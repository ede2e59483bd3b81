// bench item_profit: the item profit report (685) over 100,000 sale lines of 200 items in 20,000
// bills, with 10,000 purchase lines and 2,000 sale-return lines among them (a hundredth of the
// lines in the test suite), run through the
// report object to its serialised result JSON. First-in-first-out costing (kind 12) is timed
// against the recorded line cost (kind 13) on the same data and grouping, best of three each:
// per item, and per bill and item. Arguments name the runs to time
// ("fifo-item", "fifo-bill", "recorded-item", "recorded-bill"); none: all of them.
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "maintenance/upgrade/testing/company_session.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "reports/framework/report.h"
#include "reports/stock/mat_wins_report.h"
#include "reports/stock/stock_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"
#include "testsupport/bench_size.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace {

namespace bj = boost::json;
using Clock = std::chrono::steady_clock;
using namespace quenda;

constexpr int kItems = 200;
const int kSaleLines = test::BenchSize(100000, 1000);  // five lines a bill
const int kPurchaseLines = test::BenchSize(10000, 200);
const int kReturnLines = test::BenchSize(2000, 20);

// 0 .. 10^digits - 1 as a derived table of digit cross joins.
std::string Numbers(int digits) {
  std::string digit = "(select 0 n";
  for (int d = 1; d <= 9; ++d) digit += " union all select " + std::to_string(d);
  digit += ")";
  std::string value, from;
  for (int i = 0, scale = 1; i < digits; ++i, scale *= 10) {
    const std::string a = "d" + std::to_string(i);
    value += (i ? " + " : "") + std::to_string(scale) + "*" + a + ".n";
    from += (i ? "," : "") + digit + " " + a;
  }
  return "(select " + value + " as n from " + from + ")";
}

// Items 1..200 with one unit each in stores 1 and 2; purchases of 100 at 8..12 on the first
// days of 2025, sales of 1..3 at 20..26 over the year, returns of one piece of a sale.
void Fill(const std::string& db) {
  test::RawSql sql(db);
  const std::string N = Numbers(5), day = "'2025-01-01' + interval ";
  sql.Exec(
      "insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values "
      "(1,'Goods',0,0);"
      "insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values "
      "(1,'Main',0,0,uuid()), (2,'Shelf',0,0,uuid());"
      "insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values "
      "(1,'Purchase',1,'N',0), (2,'Sale',-1,'N',0), (3,'Sale return',1,'Y',0);"
      "insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez, "
      "is_pr, Cur_Id, material_uuid) select n+1, concat('M',n+1), concat('Item ',n+1), 1, 0, 'N', 'N', 1, uuid() "
      "from " + N + " s where n < " + std::to_string(kItems) + ";"
      "insert into material_class_relations (material_id, class_id) select Material_id, 1 from material;"
      "insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, Ut_BuyPrice, ut_uuid) "
      "select Material_id, 'pc', Material_id, 1, 1, 1, 3, 9, uuid() from material;"
      // purchases: bills 1..10000
      "insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, "
      "per_level, bill_brid, bill_uuid) select n+1, n+1, 1, " + day + "(n div 100) day, 1, 1, 0, 'N', 0, 0, uuid() "
      "from " + N + " s where n < " + std::to_string(kPurchaseLines) + ";"
      "insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Price, costprice, costbuyprice, "
      "Store_From_ID, Store_To_ID, Is_Process, Process_Id) select n+1, 1 + n % 200, 1 + n % 200, 100, 8 + n % 5, "
      "8 + n % 5, 8 + n % 5, 0, 1 + (n div 200) % 2, 'N', 0 from " + N + " s where n < " +
      std::to_string(kPurchaseLines) + ";"
      // sales: bills 100001..120000 of five lines
      "insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, "
      "per_level, bill_brid, bill_uuid) select 100001 + n, n+1, 2, " + day + "(n * 360 div 20000) day, 1, 1, 0, 'Y', "
      "0, 0, uuid() from " + N + " s where n < " + std::to_string(kSaleLines / 5) + ";"
      "insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Price, costprice, costbuyprice, "
      "Store_From_ID, Store_To_ID, Is_Process, Process_Id) select 100001 + n div 5, 1 + (n * 7) % 200, "
      "1 + (n * 7) % 200, 1 + n % 3, 20 + n % 7, 20 + n % 7, 10, 1 + (n div 5) % 2, 0, 'N', 0 from " + N +
      " s where n < " + std::to_string(kSaleLines) + ";"
      // returns: bills 200001..202000 of one piece each
      "insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, "
      "per_level, bill_brid, bill_uuid) select 200001 + n, n+1, 3, " + day + "(n * 360 div 2000) day, 1, 1, 0, 'Y', "
      "0, 0, uuid() from " + N + " s where n < " + std::to_string(kReturnLines) + ";"
      "insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Price, costprice, costbuyprice, "
      "Store_From_ID, Store_To_ID, Is_Process, Process_Id) select 200001 + n, 1 + (n * 13) % 200, 1 + (n * 13) % 200, "
      "1, 21, 21, 10, 0, 1 + n % 2, 'N', 0 from " + N + " s where n < " + std::to_string(kReturnLines) + ";"
      "insert into mat_balancing (mat_id, storage_id, mat_amount) select process_material_id, "
      "if(Store_To_ID<>0, Store_To_ID, Store_From_ID), sum(if(Store_To_ID<>0, 1, -1) * Amount) from bill_detail "
      "group by 1, 2;");
}

double Run(Tu_session& session, int kind, const char* groups, size_t& rows, size_t& bytes) {
  TBC_Report report(session, kMatWinsReportId);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("DTP_From", TDateTime::FromDate(2025, 1, 1));
  report.json.SetControlValue("DTP_To", TDateTime::FromDate(2025, 12, 31));
  report.json.SetControlValue("Frm_Bills", "2,3");
  report.json.SetControlValue("CB_PriceType", kind);
  report.json.SetControlValue("ch_GroupBy", groups);
  auto q = session.Connection().CreateQuery();
  const auto start = Clock::now();
  bj::object res;
  report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  bytes = bj::serialize(res).size();
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  rows = res.at("DATA").as_array().size();
  return secs;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterStockReports();
    const std::string db = test::CompanyDatabase("bench");
    Fill(db);
    auto session = test::CompanySession(db);
    // One row per bill and item outgrows the default size of the report's MEMORY tables; the
    // company option that sizes them is raised as a site with such volumes would.
    TDC_Options::SaveOption_account(session->Connection(), "max_heap_table_size", "2147483648", "branch_a_options");
    session->SetDefaultConnectionSettings(1);
    struct RunSpec {
      const char* name;
      int kind;
      const char* groups;
    };
    const RunSpec all[] = {{"fifo-item", kFifoCostKind, "1"},
                           {"recorded-item", kRecordedCostKind, "1"},
                           {"fifo-bill", kFifoCostKind, "1,12"},
                           {"recorded-bill", kRecordedCostKind, "1,12"}};
    std::vector<std::string> chosen(argv + 1, argv + argc);
    std::map<std::string, double> best;
    for (const RunSpec& r : all) {
      if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), r.name) == chosen.end()) continue;
      size_t rows = 0, bytes = 0;
      double secs = 1e9;
      for (int i = 0, tries = test::BenchSize(3, 1); i < tries; ++i) secs = std::min(secs, Run(*session, r.kind, r.groups, rows, bytes));
      best[r.name] = secs;
      std::printf("%-14s rows %6zu, result JSON %9zu bytes, %.3f s\n", r.name, rows, bytes, secs);
    }
    session.reset();
    test::DropScratchDatabases();
    if (best.count("fifo-bill") && best.count("recorded-bill"))
      std::printf("bench item_profit ratio %.2f\n", best["fifo-bill"] / best["recorded-bill"]);
    return 0;
  } catch (const std::exception& e) {
    test::DropScratchDatabases();
    std::fprintf(stderr, "bench item_profit failed: %s\n", e.what());
    return 1;
  }
}
