// bench bill_save: 1,000 five-line cash sales (40 in the test suite) saved through the bill business object (checks,
// header, lines, stock postings with their cost, the voucher and its journal lines, each bill
// in its own transaction), against the mariadb client running the same writes bill by bill (the
// statements our saves sent that change data or take a lock, one transaction per bill), which is
// the ratio that counts: the two run in turn in eight rounds, and the median of the rounds'
// ratios is the figure (the ratio of the totals, the lowest and the highest beside it); for scale
// also against one INSERT script of all the rows. The databases are prepared the same way and
// timed in the same run. Then the throughput of 1, 2, 4 and 8
// sessions saving at once, and, with a replica, the trial balance read from it alone and while
// eight stations save on the primary.
#include <time.h>
#include <unistd.h>

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/register.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/row_version.h"
#include "reports/accounts/account_reports.h"
#include "reports/accounts/rebalance_report.h"
#include "reports/framework/report.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "session/base/tests/session_fixture.h"
#include "maintenance/upgrade/testing/company_session.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "masterdata/taxes/taxes.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/register.h"
#include "stock/service/stor_functions.h"
#include "testsupport/bench_size.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/services.h"
#include "testsupport/scratch_db.h"
#include "vouchers/voucher_side.h"

namespace {

using namespace quenda;
using Clock = std::chrono::steady_clock;

const int kBills = test::BenchSize(1000, 40);
const int kRounds = test::BenchSize(8, 2);  // of ours and the reference in turn
constexpr int kLines = 5;

// Cash 10, goods 20; store 1; items 1..5 with a unit each and stock enough for every sale.
constexpr const char* kRows = R"sql(
INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES
  (10,1,'10','cash',1,uuid()),(20,1,'20','goods',1,uuid());
INSERT INTO storage (Storage_ID, Storage_Name, Storage_father_ID, storage_uuid) VALUES (1,'main',0,uuid());
INSERT INTO material_class (Material_Class_ID, Material_Class_Name, per_level, material_class_uuid)
  VALUES (1,'goods',0,uuid());
INSERT INTO material (Material_id, Material_code, Material_aname, cur_id, Material_Class_ID, per_level, mat_isfrez,
    material_uuid) VALUES
  (1,'B1','item 1',1,1,0,'N',uuid()),(2,'B2','item 2',1,1,0,'N',uuid()),(3,'B3','item 3',1,1,0,'N',uuid()),
  (4,'B4','item 4',1,1,0,'N',uuid()),(5,'B5','item 5',1,1,0,'N',uuid());
INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) VALUES
  (1,'piece',1,1,10,8,'',uuid()),(2,'piece',2,1,11,8,'',uuid()),(3,'piece',3,1,12,8,'',uuid()),
  (4,'piece',4,1,13,8,'',uuid()),(5,'piece',5,1,14,8,'',uuid());
INSERT INTO mat_balancing (mat_id, storage_id, mat_amount) VALUES (1,1,100000),(2,1,100000),(3,1,100000),
  (4,1,100000),(5,1,100000);
)sql";

// A cash sale type that books its voucher and moves its stock by itself.
int SaleType(Tu_session& session) {
  TDC_bill_type t(session);
  t.Clear();
  t.BType_Name = "bench sale";
  t.BType_iO = -1;
  t.BType_Madeen_Acc = 10;
  t.BType_Daen_Acc = 20;
  t.BType_Def_Store = 1;
  t.BType_Has_Bond = true;
  t.BType_Has_Store = true;
  t.BType_autogeneratebn = true;
  t.BType_autoeffectstor = true;
  t.IsCashBill = true;
  t.SaveData(MyInsert);
  return t.BType_ID;
}

std::unique_ptr<Tu_session> Prepared(const std::string& db, int& type) {
  auto session = test::CompanySession(db);
  session->Connection().execute_script(kRows);
  type = SaleType(*session);
  return session;
}

// The integer primary key of every table that has one, with its largest value now.
std::map<std::string, std::pair<std::string, long long>> KeyMarks(Tconnection& c) {
  std::map<std::string, std::pair<std::string, long long>> marks;
  auto q = c.CreateQuery();
  q->SQL().Add(
      "select k.TABLE_NAME, min(k.COLUMN_NAME) from information_schema.KEY_COLUMN_USAGE k "
      "join information_schema.COLUMNS col on col.TABLE_SCHEMA=k.TABLE_SCHEMA and col.TABLE_NAME=k.TABLE_NAME "
      "and col.COLUMN_NAME=k.COLUMN_NAME where k.TABLE_SCHEMA=database() and k.CONSTRAINT_NAME='PRIMARY' "
      "and col.DATA_TYPE in ('int','bigint') group by k.TABLE_NAME having count(*)=1");
  q->Open();
  for (; !q->Eof(); q->Next()) marks[q->Fields(0).AsString()] = {q->Fields(1).AsString(), 0};
  // written by the bills' triggers as the rows go in
  marks.erase("doc_versions");
  for (auto& [table, mark] : marks)
    mark.second = c.RunSelect("select ifnull(max(`" + mark.first + "`),0) from `" + table + "`", Variant(0)).ToInt64(0);
  return marks;
}

// The rows the saves added (keys above the marks), as one INSERT script in one transaction.
std::string InsertScript(Tconnection& c, const std::map<std::string, std::pair<std::string, long long>>& before,
                         size_t& rows) {
  std::string script = "START TRANSACTION;\n";
  rows = 0;
  for (const auto& [table, mark] : before) {
    const std::string where = " from `" + table + "` where `" + mark.first + "`>" + std::to_string(mark.second);
    if (c.RunSelect("select count(*)" + where, Variant(0)).ToInt64(0) == 0) continue;
    const std::string columns =
        c.RunSelect("select group_concat(concat('`',COLUMN_NAME,'`') order by ORDINAL_POSITION) from "
                    "information_schema.COLUMNS where TABLE_SCHEMA=database() and TABLE_NAME='" + table + "'",
                    Variant(""))
            .ToString();
    const std::string quoted =
        c.RunSelect("select group_concat(concat('quote(`',COLUMN_NAME,'`)') order by ORDINAL_POSITION) from "
                    "information_schema.COLUMNS where TABLE_SCHEMA=database() and TABLE_NAME='" + table + "'",
                    Variant(""))
            .ToString();
    auto q = c.CreateQuery();
    q->SQL().Add("select concat('(', concat_ws(','," + quoted + "), ')')" + where);
    q->Open();
    int in_statement = 0;
    for (; !q->Eof(); q->Next(), ++rows) {
      if (in_statement == 0) script += "INSERT INTO `" + table + "` (" + columns + ") VALUES\n";
      else script += ",\n";
      script += q->Fields(0).AsString();
      if (++in_statement == 500) {
        script += ";\n";
        in_statement = 0;
      }
    }
    if (in_statement != 0) script += ";\n";
  }
  return script + "COMMIT;\n";
}

// The statements of one bill's save that change data, take a lock or steer the transaction:
// the numbering, header, lines, stock, journal and voucher writes inside the save's own one
// transaction; the reads that only check stay out (the version read with the commit).
bool Replayed(std::string_view sql) {
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  std::string head;
  for (; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])) && head.size() < 12; ++i)
    head += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[i])));
  if (head == "show") return false;
  if (head != "select") return true;
  std::string lower(sql);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("for update") != std::string::npos || lower.find("lock in share mode") != std::string::npos ||
         lower.find(" into @") != std::string::npos || lower.find("get_lock") != std::string::npos;
}

// A sale of five lines, varied by `i`.
std::unique_ptr<TBC_bill> Sale(Tu_session& session, int type, int i) {
  auto bill = std::make_unique<TBC_bill>(session, type, true);
  bill->SetStorId(1);
  for (int k = 1; k <= kLines; ++k) {
    TDc_bill_detailsList& list = bill->bill_detailsList();
    std::unique_ptr<TDc_bill_detail> line(list.CreateBillDetail());
    line->Material_ID = k;
    line->Material_Class_ID = 1;
    line->SetUnit(k, 1, "piece");
    TDc_bill_detail& added = list.Add(line.release(), true, nullptr);
    added.SetAmount(1 + (i + k) % 4);
    added.SetPrice(9 + k);
  }
  return bill;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool Save(TBC_bill& bill) { return bill.SaveData(true, false, false, true, true, false, true, true, false, false); }

// `sessions` sessions on `db` saving `each` bills at once; answers bills per second.
double Throughput(const std::string& db, int type, int sessions, int each) {
  std::vector<std::unique_ptr<Tu_session>> open;
  for (int s = 0; s < sessions; ++s) open.push_back(test::CompanySession(db));
  std::atomic<int> failed{0};
  const auto start = Clock::now();
  {
    std::vector<std::jthread> workers;
    for (int s = 0; s < sessions; ++s)
      workers.emplace_back([&, s] {
        try {
          for (int i = 0; i < each; ++i)
            if (!Save(*Sale(*open[s], type, i))) ++failed;
        } catch (const std::exception& e) {
          std::fprintf(stderr, "session %d: %s\n", s, e.what());
          ++failed;
        }
      });
  }
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  if (failed) throw std::runtime_error(std::to_string(failed.load()) + " concurrent saves failed");
  return sessions * each / secs;
}


// Bills per second of `stations` sessions on `db` saving until `until`.
int SaveUntil(const std::string& db, int type, int stations, Clock::time_point until) {
  std::vector<std::unique_ptr<Tu_session>> open;
  for (int s = 0; s < stations; ++s) open.push_back(test::CompanySession(db));
  std::atomic<int> saved{0};
  {
    std::vector<std::jthread> workers;
    for (int s = 0; s < stations; ++s)
      workers.emplace_back([&, s] {
        for (int i = 0; Clock::now() < until; ++i)
          if (Save(*Sale(*open[s], type, i))) ++saved;
      });
  }
  return saved;
}

// Trial balances run on the replica until `until`.
int TrialBalancesUntil(Tu_session& session, Tconnection& replica, Clock::time_point until) {
  int runs = 0;
  while (Clock::now() < until) {
    TBC_Report report(session, kReBalanceReportId);
    report.get_param_search(false, true, false);
    report.json.SetControlValue("DFrom", TDateTime::FromDate(2026, 1, 1));
    report.json.SetControlValue("DTo", TDateTime::FromDate(2026, 12, 31));
    boost::json::object res;
    auto q = replica.CreateQuery(), q2 = replica.CreateQuery();
    std::string error;
    report.DoSearch(*q, &res, q2.get(), nullptr, nullptr, nullptr, false, true,
                    [&error](int, const std::string& message) { error = message; });
    if (!error.empty() || !res.contains("DATA"))
      throw std::runtime_error("the trial balance on the replica failed: " + error);
    ++runs;
  }
  return runs;
}

// The trial balance read from the replica through the read-only account, alone and while eight
// stations save bills on the primary; the company is `from` with a journal of 100,000 lines
// more, copied into the database the primary logs for the replica.
void ReplicaUnderLoad(const std::string& from, int type) {
  if (test::Env("QUENDA_REPLICA_PORT").empty()) {
    std::printf("replica: not started (scripts/services start DIR ... replica)\n");
    return;
  }
  const std::string rep = test::ReplicatedDatabase();
  test::DropDatabaseWhole(rep);
  test::RawSql().Exec("CREATE DATABASE `" + rep + "`");
  test::CloneDatabase(from, rep);
  test::RawSql(rep).Exec(
      "insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,per_level,cur_id,acc_uuid) "
      "select 1000+seq, 1000+seq, concat('Account ',seq), 0, 1000+seq, 0, 1, uuid() from "
      "(select a.n+10*b.n+100*c.n seq from (select 0 n union all select 1 union all select 2 union all select 3 "
      "union all select 4 union all select 5 union all select 6 union all select 7 union all select 8 union all "
      "select 9) a, (select 0 n union all select 1 union all select 2 union all select 3 union all select 4 union all "
      "select 5 union all select 6 union all select 7 union all select 8 union all select 9) b, (select 0 n union all "
      "select 1 union all select 2 union all select 3 union all select 4 union all select 5 union all select 6 union "
      "all select 7 union all select 8 union all select 9) c) s;"
      "insert into acc_moneymoves (MM_Bn_Id,MM_Acc_Id,MM_RAcc_Id,MM_Val,cur_id,cur_equal,mm_Date,MM_Note,per_level) "
      "select m.MM_Bn_Id, 1000 + (m.MM_Id * 7 + k.seq) % 1000, 0, if(k.seq % 2, -1, 1) * (m.MM_Id % 97 + 0.5), 1, 1, "
      "'2026-01-01' + interval (k.seq % 300) day, '', 0 from acc_moneymoves m, "
      "(select a.n+10*b.n seq from (select 0 n union all select 1 union all select 2 union all select 3 union all "
      "select 4 union all select 5 union all select 6 union all select 7 union all select 8 union all select 9) a, "
      "(select 0 n union all select 1 union all select 2 union all select 3 union all select 4 union all select 5 "
      "union all select 6 union all select 7 union all select 8 union all select 9) b) k limit " +
      std::to_string(test::BenchSize(100000, 1000)) + ";"
      "update acc_account set acc_domain=Acc_Code where acc_domain='';"
      // the stored balances the trial balance starts from, as the writers keep them
      "update acc_account join (select MM_Acc_Id, sum(if(MM_Val>0,MM_Val,0)) d, sum(if(MM_Val<0,-MM_Val,0)) c "
      "from acc_moneymoves group by MM_Acc_Id) m on m.MM_Acc_Id=acc_account.Acc_Id "
      "set acc_madeanBal=m.d, acc_daenBal=m.c, Acc_Balance=m.d-m.c");
  test::SeedReplica(rep);
  // The read-only account, made on the primary in the replicated database, reaches the replica.
  const std::string pw = "bench-" + std::to_string(::getpid());
  test::RawSql(rep).Exec("DROP USER IF EXISTS 'slave'@'%'; CREATE USER 'slave'@'%' IDENTIFIED BY '" + pw +
                         "'; GRANT SELECT, SHOW VIEW, EXECUTE, CREATE TEMPORARY TABLES ON *.* TO 'slave'@'%'");
  if (!test::WaitForReplica(120)) throw std::runtime_error("the replica did not catch up");
  auto reader = test::CompanySession(rep);
  ConnectionSettings settings = reader->Connection().Settings();
  settings.port = test::RequireReplica().port;
  settings.socket.clear();
  settings.user = "slave";
  settings.password = pw;
  Tconnection replica(settings);
  replica.SetAfterConnectCommand(reader->Connection().AfterConnectCommand());
  replica.open_connecttion();

  const auto kPhase = std::chrono::milliseconds(test::BenchSize(5000, 300));
  const double secs = std::chrono::duration<double>(kPhase).count();
  const int alone = TrialBalancesUntil(*reader, replica, Clock::now() + kPhase);
  const int bills_alone = SaveUntil(rep, type, 8, Clock::now() + kPhase);
  int under_load = 0;
  const auto until = Clock::now() + kPhase;
  std::jthread reports([&] { under_load = TrialBalancesUntil(*reader, replica, until); });
  const int bills_with_reports = SaveUntil(rep, type, 8, until);
  reports.join();
  const auto caught = Clock::now();
  if (!test::WaitForReplica(120)) throw std::runtime_error("the replica did not catch up");
  std::printf("replica: trial balance (%lld journal lines) %.2f a second alone, %.2f a second while 8 stations save\n"
              "replica: 8 stations %.0f bills a second alone, %.0f while the replica reports; the replica caught "
              "up %.2f s after the saves\n",
              static_cast<long long>(std::stoll(test::RawSql(rep).Scalar("select count(*) from acc_moneymoves"))),
              alone / secs, under_load / secs, bills_alone / secs, bills_with_reports / secs,
              std::chrono::duration<double>(Clock::now() - caught).count());
  reader.reset();
  test::RawSql(rep).Exec("DROP USER IF EXISTS 'slave'@'%'");
  test::DropDatabaseWhole(rep);
}

}  // namespace

int main() {
  try {
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterTaxesSessionPart();
    RegisterExtensionSessionParts();
    RegisterVoucherSide();
    RegisterBillRules();
    RegisterAccountReports();
    const std::string db = test::CompanyDatabase("bench"), reference_db = test::CompanyDatabase("benchref");
    int type = 0, reference_type = 0;
    auto session = Prepared(db, type);
    Prepared(reference_db, reference_type).reset();
    if (reference_type != type) throw std::runtime_error("the two databases differ");

    const std::string bulk_db = test::CompanyDatabase("benchbulk");
    int bulk_type = 0;
    Prepared(bulk_db, bulk_type).reset();
    if (bulk_type != type) throw std::runtime_error("the databases differ");
    const auto marks = KeyMarks(session->Connection());

    // Rounds of ours and the reference in turn (A B A B ...), so that a quiet or a busy spell of
    // a shared machine falls on both: each round saves kBills / kRounds bills through the bill
    // object, noting the statements of each, and then the mariadb client runs those statements
    // bill by bill on the reference database. The client's start and connection are timed alone
    // before each reference round and taken off, as our session connected before the timing.
    std::string round_script;
    size_t statements = 0;
    std::string current;
    int transactions = 0;
    session->Connection().get_my_connection()->SetOnStatement([&](std::string_view sql) {
      if (!Replayed(sql)) return;
      current.append(sql);
      current += ";\n";
      if (sql.size() >= 6 && (sql.substr(0, 6) == "COMMIT" || sql.substr(0, 6) == "commit")) ++transactions;
      ++statements;
    });
    double ours = 0, ours_cpu = 0, per_bill = 0, client_start = 0;
    std::vector<double> ratios;
    int saved = 0;
    for (int round = 0, i = 0; round < kRounds; ++round) {
      round_script.clear();
      double round_ours = 0;
      for (int end = i + kBills / kRounds; i < end; ++i) {
        auto bill = Sale(*session, type, i);
        current.clear();
        const auto start = Clock::now();
        const double cpu = CpuSeconds();
        if (Save(*bill)) ++saved;
        ours_cpu += CpuSeconds() - cpu;
        round_ours += std::chrono::duration<double>(Clock::now() - start).count();
        round_script += current;
      }
      const double start_alone = test::TimeMariadbClient(reference_db, "do 0");
      const double round_ref = test::TimeMariadbClient(reference_db, round_script) - start_alone;
      ours += round_ours;
      per_bill += round_ref;
      client_start += start_alone;
      ratios.push_back(round_ours / round_ref);
    }
    session->Connection().get_my_connection()->SetOnStatement(nullptr);
    if (saved != kBills) throw std::runtime_error("only " + std::to_string(saved) + " bills were saved");
    size_t rows = 0;
    const std::string bulk = InsertScript(session->Connection(), marks, rows);
    session.reset();
    const double all_at_once = test::TimeMariadbClient(bulk_db, bulk);

    const long long ours_lines = std::stoll(test::RawSql(db).Scalar("select count(*) from bill_detail"));
    const long long ref_lines = std::stoll(test::RawSql(reference_db).Scalar("select count(*) from bill_detail"));
    if (ours_lines != ref_lines) throw std::runtime_error("the reference script wrote other rows");
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    const double median = kRounds % 2 ? sorted[kRounds / 2] : (sorted[kRounds / 2 - 1] + sorted[kRounds / 2]) / 2;
    std::string each;
    for (double r : ratios) each += (each.empty() ? "" : " ") + std::to_string(r).substr(0, 4);
    std::printf("bills %d, rows %zu, statements replayed %zu (%.1f a bill, %d with a commit)\n"
                "ours %.3f s (%.3f s of it on this process's processor)\n"
                "mariadb client, per-bill script %.3f s (ratio of totals %.2f; client start %.3f s taken off)\n"
                "rounds of %d bills, ratio each: %s (median %.2f, min %.2f, max %.2f)\n"
                "mariadb client, all rows in one INSERT script %.3f s (ratio %.2f)\n",
                saved, rows, statements, double(statements) / saved, transactions, ours, ours_cpu, per_bill,
                ours / per_bill, client_start, kBills / kRounds, each.c_str(), median, sorted.front(), sorted.back(),
                all_at_once, ours / all_at_once);

    // Several stations at once, each its own session, on the same items and accounts.
    const int kEach = test::BenchSize(60, 5);
    const double one = Throughput(db, type, 1, kEach);
    std::printf("sessions 1: %.0f bills/s\n", one);
    for (int n : {2, 4, 8}) {
      const double many = Throughput(db, type, n, kEach);
      std::printf("sessions %d: %.0f bills/s (%.2f x one session)\n", n, many, many / one);
    }
    ReplicaUnderLoad(db, type);
    test::DropScratchDatabases();
    std::printf("bench bill_save ratio %.2f\n", median);
    return 0;
  } catch (const std::exception& e) {
    test::DropScratchDatabases();
    std::fprintf(stderr, "bench bill_save failed: %s\n", e.what());
    return 1;
  }
}
