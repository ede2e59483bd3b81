// bench report_ledger: the account ledger (report 25) of one account over a journal of
// 1,000,000 lines (10,000 in the test suite), run through the report object to its serialised
// result JSON, against the same script through the mariadb command-line client in the program's
// session mode, whose final SELECT writes each row as a JSON object with the same fields (output
// of the same size, to /dev/null). Both in the same run, best of three each.
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_keys.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "maintenance/upgrade/testing/company_session.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "reports/accounts/account_reports.h"
#include "reports/framework/report.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "testsupport/bench_size.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace {

namespace bj = boost::json;
using Clock = std::chrono::steady_clock;
using namespace quenda;

const int kVouchers = test::BenchSize(500000, 5000);  // two lines each
constexpr int kAccounts = 20;  // the ledger's account holds one line in ten

// General vouchers n = 0..kVouchers-1, as the program writes them: line 2n on account 1 + n % 20
// (debit), line 2n+1 on account 21 (credit), dated over 2025 and 2026.
void Fill(const std::string& db) {
  test::RawSql sql(db);
  std::string accounts = "delete from acc_account; insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,"
                         "acc_domain,per_level,acc_uuid) values ";
  for (int a = 1; a <= kAccounts + 1; ++a)
    accounts += (a > 1 ? "," : "") + std::string("(") + std::to_string(a) + ",'" + std::to_string(a) + "','Account " +
                std::to_string(a) + "',0,'" + std::to_string(a) + "',0,uuid())";
  sql.Exec(accounts);
  sql.Exec(
      "create table bench_n (n int primary key) engine=InnoDB;"
      "insert into bench_n select a.n + 10*b.n + 100*c.n + 1000*d.n + 10000*e.n + 100000*f.n from "
      "(select 0 n union all select 1 union all select 2 union all select 3 union all select 4 union all select 5 "
      "union all select 6 union all select 7 union all select 8 union all select 9) a,"
      "(select 0 n union all select 1 union all select 2 union all select 3 union all select 4 union all select 5 "
      "union all select 6 union all select 7 union all select 8 union all select 9) b,"
      "(select 0 n union all select 1 union all select 2 union all select 3 union all select 4 union all select 5 "
      "union all select 6 union all select 7 union all select 8 union all select 9) c,"
      "(select 0 n union all select 1 union all select 2 union all select 3 union all select 4 union all select 5 "
      "union all select 6 union all select 7 union all select 8 union all select 9) d,"
      "(select 0 n union all select 1 union all select 2 union all select 3 union all select 4 union all select 5 "
      "union all select 6 union all select 7 union all select 8 union all select 9) e,"
      "(select 0 n union all select 1 union all select 2 union all select 3 union all select 4) f "
      "where a.n + 10*b.n + 100*c.n + 1000*d.n + 10000*e.n + 100000*f.n < " + std::to_string(kVouchers) + ";"
      "delete from acc_bonds; delete from acc_moneymoves;"
      "insert into acc_bonds (Bn_Id,Bn_Type,Bn_Origin,Bn_Date,bn_isposted,per_level,Bn_Orgin2,Bond_Type_ID,Bn_UserId,"
      "bond_brid,Bn_Note,bn_uuid) select n+1,1,0,'2025-01-01' + interval (n % 700) day,'Y',0,0,0,1,0,'',uuid() "
      "from bench_n;"
      "insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_RAcc_Id,MM_Val,cur_id,cur_equal,mm_Date,MM_Note,"
      "per_level) select 2*n+1,n+1,1 + n % 20,21,(n % 97) + 0.25,1,1,'2025-01-01' + interval (n % 700) day,"
      "concat('line ',n),0 from bench_n;"
      "insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_RAcc_Id,MM_Val,cur_id,cur_equal,mm_Date,MM_Note,"
      "per_level) select 2*n+2,n+1,21,1 + n % 20,-((n % 97) + 0.25),1,1,'2025-01-01' + interval (n % 700) day,'',0 "
      "from bench_n;"
      "drop table bench_n;");
}

// The ledger of account 1 for the second half of 2025 with its opening line.
std::unique_ptr<TBC_Report> Ledger(Tu_session& session) {
  auto report = std::make_unique<TBC_Report>(session, 25);
  report->get_param_search(false, true, false);
  report->json.SetControlValue("Frame_Acc1", 1);
  report->json.SetControlValue("Frm_Currency", 1);
  report->json.SetControlValue("DFrom", TDateTime::FromDate(2025, 7, 1));
  report->json.SetControlValue("DTo", TDateTime::FromDate(2026, 12, 31));
  report->json.SetControlValue("frm_period", 9);
  return report;
}

double Ours(Tu_session& session, std::string& script, bj::array& datafields, size_t& bytes, size_t& rows) {
  auto report = Ledger(session);
  auto q = session.Connection().CreateQuery();
  const auto start = Clock::now();
  bj::object res;
  report->DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  bytes = bj::serialize(res).size();
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  script = q->SQL().Text();
  // the fields the rows carry (declared fields the statement does not select are left out)
  datafields.clear();
  for (const auto& [key, value] : res.at("DATA").as_array().at(0).as_object())
    datafields.push_back(bj::object{{"name", key}});
  rows = res.at("DATA").as_array().size();
  return secs;
}

// The same script whose final SELECT writes every row as one JSON object of the result's fields.
std::string JsonScript(const std::string& script, const bj::array& datafields) {
  const size_t final = script.rfind("select tbl1_TEMP.*");
  if (final == std::string::npos) throw std::runtime_error("no final select in the ledger script");
  std::string fields;
  for (const auto& f : datafields) {
    const std::string name = json::GetStr(f.as_object(), "name");
    fields += (fields.empty() ? "" : ",") + std::string("'") + name + "'," + name;
  }
  return script.substr(0, final) + "select json_object(" + fields + ") from (\n" + script.substr(final) +
         "\n) ledger_rows;\n";
}

}  // namespace

int main() {
  try {
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterAccountReports();
    const std::string db = test::CompanyDatabase("bench");
    Fill(db);
    auto session = test::CompanySession(db);
    double ours = 1e9, reference = 1e9;
    size_t bytes = 0, rows = 0;
    std::string script;
    bj::array datafields;
    for (int i = 0, tries = test::BenchSize(3, 1); i < tries; ++i) {
      ours = std::min(ours, Ours(*session, script, datafields, bytes, rows));
      // the client's session gets the same settings as ours (the size of MEMORY tables)
      const std::string settings = session->Connection().AfterConnectCommand();
      reference = std::min(reference,
                           test::TimeMariadbScript(db, settings + "\n" + JsonScript(script, datafields), "--raw"));
    }
    session.reset();
    test::DropScratchDatabases();
    std::printf("rows %zu, result JSON %zu bytes\nours %.3f s\nmariadb client %.3f s\n", rows, bytes, ours, reference);
    std::printf("bench report_ledger ratio %.2f\n", ours / reference);
    return 0;
  } catch (const std::exception& e) {
    test::DropScratchDatabases();
    std::fprintf(stderr, "bench report_ledger failed: %s\n", e.what());
    return 1;
  }
}
