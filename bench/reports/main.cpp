// bench reports: the reports that matter most on a company at scale (1,000,000 journal lines over
// 2,000 accounts under 20 groups, 300,000 bill lines of 50,000 bills over 20,000 items and 5
// stores), each run through the report object to its serialised result JSON, against one
// hand-written SELECT through the mariadb client that gives the same figures (row count and column
// sums, a date summed as its day and a name as a checksum, checked equal): the trial balance, a customer statement, bill list, item balance, stock
// valuation, an item movement card, the balance sheet (with its closing stock, valued from the costs
// the bill lines carry, and checked to balance) and the income statement. Each also runs on a
// company a tenth of the size: the growth of its time against 10 shows whether it stays linear, the
// reference's growth beside it what the server's own scaling adds. The peak memory a run of ours
// adds to the process is printed with it. The test suite runs it on a company a hundredth of the
// size (and on a tenth of that).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/datetime.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "maintenance/upgrade/testing/company_session.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "reports/accounts/account_reports.h"
#include "reports/accounts/customer_statement_report.h"
#include "reports/accounts/rebalance_report.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/find_bill_report.h"
#include "reports/framework/report.h"
#include "reports/stock/mat_bal_report.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/stock_valuation_report.h"
#include "reports/sales/material_movement_report.h"
#include "reports/sales/sales_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "startup/business_startup.h"
#include "testsupport/bench_size.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace {

namespace bj = boost::json;
using Clock = std::chrono::steady_clock;
using namespace quenda;

// The accounts hang under this many groups; the balance sheet is the final account of them all.
constexpr int kGroups = 20, kSheet = 100000;
// Below the balance sheet: profit and loss, trading, and the goods account of the closing stock.
constexpr int kProfitLoss = kSheet + 1, kTrading = kSheet + 2, kGoods = kSheet + 3;
// The bills go to this many clients in turn.
constexpr int kClients = 50;

// The company's size at scale 1; a tenth of each at scale 0.1.
struct Size {
  int journal_lines = 1000000, accounts = 2000, bill_lines = 300000, bills = 50000, items = 20000, stores = 5;
  Size Tenth() const {
    return {journal_lines / 10, accounts / 10, bill_lines / 10, bills / 10, items / 10, stores};
  }
};

std::string N(long long v) { return std::to_string(v); }

// Fills an empty company with multi-row inserts from a table of numbers: accounts, two-line
// vouchers dated over 2025 and 2026, stores, items with one unit each, purchases (the first
// tenth of the bills, into the stores) and sales (out of them), six lines a bill; then the
// figures stored beside them: the lines' costs, item balances per store and account balances, as
// the writers keep them.
void Fill(const std::string& db, const Size& z) {
  test::RawSql sql(db);
  const int vouchers = z.journal_lines / 2, purchases = z.bills / 10;
  const int per_bill = z.bill_lines / z.bills;
  sql.Exec("create table bench_n (n int primary key) engine=InnoDB;"
           "insert into bench_n with recursive d(n) as (select 0 union all select n+1 from d where n<9) "
           "select a.n+10*b.n+100*c.n+1000*e.n+10000*f.n+100000*g.n from d a, d b, d c, d e, d f, d g "
           "where a.n+10*b.n+100*c.n+1000*e.n+10000*f.n+100000*g.n < " + N(std::max(vouchers, z.bill_lines)) + ";");
  sql.Exec("delete from acc_account; delete from acc_bonds; delete from acc_moneymoves; delete from storage;"
           "delete from material; delete from units; delete from material_class; delete from mat_balancing;"
           "delete from bill_type; delete from bill; delete from bill_detail; delete from bill_paymentsdet; delete from client;"
           "delete from client_accs;");
  sql.Exec("insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,per_level,cur_id,acc_uuid) "
           "select n+1, n+1, concat('Account ',n+1), " + N(z.accounts + 1) + " + n % " + N(kGroups) + ", concat(" +
           N(z.accounts + 1) + " + n % " + N(kGroups) + ",'.',n+1), 0, 1, uuid() from bench_n where n < " +
           N(z.accounts) + ";"
           // the groups above them and the balance sheet, the final account of every account
           "insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,per_level,cur_id,acc_uuid) "
           "select n+1, n+1, concat('Group ',n+1), 0, n+1, 1, 0, 1, uuid() from bench_n where n >= " + N(z.accounts) +
           " and n < " + N(z.accounts + kGroups) + ";"
           "insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Type,per_level,cur_id,acc_uuid) "
           "values (" + N(kSheet) + ",'00','Balance sheet',0,'" + N(kSheet) + "',1,0,1,uuid());"
           "update acc_account set Acc_FinalAcc=" + N(kSheet) + " where Acc_Id<>" + N(kSheet) + ";"
           // the chain below the balance sheet that carries the closing stock into the profit, and
           // the assets' account that takes it
           "insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Type,per_level,cur_id,acc_uuid) "
           "values (" + N(kProfitLoss) + ",'01','Profit and loss'," + N(kSheet) + ",'" + N(kSheet) + "." +
           N(kProfitLoss) + "',1,0,1,uuid()),(" + N(kTrading) + ",'02','Trading'," + N(kProfitLoss) + ",'" + N(kSheet) +
           "." + N(kProfitLoss) + "." + N(kTrading) + "',1,0,1,uuid());"
           "insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_FinalAcc,per_level,cur_id,acc_uuid) "
           "values (" + N(kGoods) + ",'" + N(kGoods) + "','Goods'," + N(z.accounts + 1) + ",'" + N(z.accounts + 1) + "." +
           N(kGoods) + "'," + N(kSheet) + ",0,1,uuid());"
           "insert into acc_bonds (Bn_Id,Bn_Type,Bn_Origin,Bn_Date,bn_isposted,per_level,Bn_Orgin2,Bond_Type_ID,"
           "Bn_UserId,bond_brid,Bn_Note,bn_uuid) select n+1,1,0,'2025-01-01' + interval (n % 700) day,'Y',0,0,0,1,0,"
           "'',uuid() from bench_n where n < " + N(vouchers) + ";"
           "insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_RAcc_Id,MM_Val,cur_id,cur_equal,mm_Date,MM_Note,"
           "per_level) select 2*n+1,n+1,1 + n % " + N(z.accounts) + ",1 + (7*n+3) % " + N(z.accounts) +
           ",(n % 97) + 0.25,1,1,'2025-01-01' + interval (n % 700) day,'',0 from bench_n where n < " + N(vouchers) + ";"
           "insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_RAcc_Id,MM_Val,cur_id,cur_equal,mm_Date,MM_Note,"
           "per_level) select 2*n+2,n+1,1 + (7*n+3) % " + N(z.accounts) + ",1 + n % " + N(z.accounts) +
           ",-((n % 97) + 0.25),1,1,'2025-01-01' + interval (n % 700) day,'',0 from bench_n where n < " + N(vouchers) + ";");
  sql.Exec("update acc_account set Acc_Type=2 where Acc_Id=1;"
           "insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) values "
           "(1,'Client 1',1,1,0,uuid());"
           "insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values "
           "(1,1,'Main',1,uuid());");
  sql.Exec("insert into storage (Storage_ID,Storage_Name,Storage_father_ID,storage_uuid) select n+1, concat('Store ',n+1),"
           "0, uuid() from bench_n where n < " + N(z.stores) + ";"
           "insert into material_class (Material_Class_ID,Material_Class_Name,per_level,material_class_uuid) "
           "values (1,'goods',0,uuid());"
           "insert into material (Material_id,Material_code,Material_aname,cur_id,Material_Class_ID,per_level,mat_isfrez,"
           "material_uuid) select n+1, concat('M',n+1), concat('Item ',n+1), 1, 1, 0, 'N', uuid() from bench_n where n < " +
           N(z.items) + ";"
           "insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,Ut_Sell_Price,Ut_BuyPrice,ut_barcode,Ut_Def,UT_order,ut_uuid) "
           "select n+1,'piece',n+1,1,10 + n % 50,8 + n % 40,'',1,1,uuid() from bench_n where n < " + N(z.items) + ";"
           // as their card saves them: their lines move the average cost
           "insert into bill_type (BType_ID,BType_Name,BType_iO,BType_Has_Store,effect_avg) values "
           "(1,'Purchase',1,1,'Y'),(2,'Sale',-1,1,'Y');"
           "insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) select n+1,"
           "concat('Client ',n+1),0,1,0,uuid() from bench_n where n between 1 and " + N(kClients - 1) + ";"
           // every third bill on credit
           "insert into bill (Bill_ID,Bill_Type_ID,bill_tid,Client_ID,Movement_Date,bill_cdatetime,Pay_Type,total,"
           "Payment_Val,cur_id,Cur_Equal,Notes,bill_uuid) select n+1, if(n < " + N(purchases) + ",1,2), n+1, 1 + n % " +
           N(kClients) + ", '2025-01-01' + interval (n % 700) day, '2025-01-01 10:00:00' + interval (n % 700) day,"
           "if(n % 3 = 0,'N','Y'),0,0,1,1,'',uuid() from bench_n where n < " + N(z.bills) + ";"
           // a line's cost price is its price: the bills have no discounts
           "insert into bill_detail (Bill_Detail_ID,Bill_ID,Process_Material_ID,Unit_ID,Amount,Price,costprice,"
           "Store_From_ID,Store_To_ID) select n+1, n div " + N(per_bill) + " + 1, 1 + (n*7919) % " + N(z.items) +
           ", 1 + (n*7919) % " + N(z.items) + ", if(n div " + N(per_bill) + " < " + N(purchases) +
           ", 40, 1 + n % 5), 5 + n % 20, 5 + n % 20, if(n div " +
           N(per_bill) + " < " + N(purchases) + ", 0, 1 + n % " + N(z.stores) + "), if(n div " + N(per_bill) + " < " +
           N(purchases) + ", 1 + n % " + N(z.stores) + ", 0) from bench_n where n < " + N(z.bill_lines) + ";"
           "update bill join (select Bill_ID, sum(Amount*Price) t from bill_detail group by Bill_ID) d "
           "using (Bill_ID) set bill.total=d.t;"
           // a payment line on a third of the bills: half of a credit bill, the whole of a cash bill
           "insert into bill_paymentsdet (bp_bill_id,bp_type,bp_val,bp_curid,bp_cur_equal,bp_cardSn) select Bill_ID,1,"
           "if(Pay_Type='N',round(total/2,2),total),1,1,concat('A',Bill_ID) from bill where Bill_ID % 6 in (1,2);"
           // The costs the saves in bill order store. Every purchase is saved before any sale: a
           // purchase line costs the item's moving average after it, a sale line the average the
           // purchases left. An item's lines all use the store of its first purchase, so no sale
           // opens a balance row without a cost.
           "update bill_detail d join (select Bill_Detail_ID i, sum(Amount*Price) over (partition by "
           "Process_Material_ID order by Bill_Detail_ID) / sum(Amount) over (partition by Process_Material_ID order by "
           "Bill_Detail_ID) c from bill_detail where Store_To_ID<>0) r on r.i=d.Bill_Detail_ID set d.costbuyprice=r.c;"
           "create table bench_cost (m int primary key, c double) engine=InnoDB;"
           "insert into bench_cost select Process_Material_ID, sum(Amount*Price)/sum(Amount) from bill_detail "
           "where Store_To_ID<>0 group by Process_Material_ID;"
           "update bill_detail d join bench_cost on m=d.Process_Material_ID set d.costbuyprice=c where d.Store_From_ID<>0;"
           // the balance rows: quantities and values in (at the line's cost price) and out (at
           // the average), and the last purchase's cost
           "insert into mat_balancing (mat_id,storage_id,mat_amount,mat_inamount,mat_outamount,mat_intotalprice,"
           "mat_outtotalprice,mat_totalprice,mat_lastcost) select m, s, sum(qi-qo), sum(qi), sum(qo), sum(vi), sum(vo),"
           " sum(vi-vo), max(c) from (select Process_Material_ID m, Store_To_ID s, Amount qi, 0 qo, Amount*costprice vi,"
           " 0 vo from bill_detail where Store_To_ID<>0 union all select Process_Material_ID, Store_From_ID, 0, Amount, 0,"
           " Amount*costbuyprice from bill_detail where Store_From_ID<>0) x join bench_cost using (m) group by m, s;"
           "drop table bench_cost;"
           "call acc_RecalcBalances();"
           "drop table bench_n; analyze table acc_moneymoves, bill, bill_detail, bill_paymentsdet, acc_account;");
}

// The resident memory of the process, sampled while a run lasts; answers the most it grew by.
class PeakMemory {
 public:
  PeakMemory() : base_(Resident()), peak_(base_), sampler_([this] {
    while (!stop_) {
      peak_ = std::max(peak_.load(), Resident());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }) {}
  double GrowthMb() {
    stop_ = true;
    sampler_.join();
    peak_ = std::max(peak_.load(), Resident());
    return static_cast<double>(peak_ - base_) / (1024.0 * 1024.0);
  }

 private:
  static long long Resident() {
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
  }
  long long base_;
  std::atomic<long long> peak_;
  std::atomic<bool> stop_{false};
  std::thread sampler_;
};

// What both sides answer: the number of rows and the sum of each compared column.
struct Figures {
  size_t rows = 0;
  std::vector<double> sums;
};

bool Same(const Figures& a, const Figures& b) {
  if (a.rows != b.rows || a.sums.size() != b.sums.size()) return false;
  for (size_t i = 0; i < a.sums.size(); ++i)
    if (std::fabs(a.sums[i] - b.sums[i]) > 0.01 + 1e-9 * std::fabs(a.sums[i])) return false;
  return true;
}

// A shown text as a figure both sides can sum: a number as it stands, a date as its day, any other
// text (a name) as a checksum of its characters; the client's NULL and an empty text are 0.
double TextFigure(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  const auto blank = [](char c) { return c == ' '; };
  if (end != s.c_str() && std::all_of(static_cast<const char*>(end), s.c_str() + s.size(), blank)) return v;
  int y = 0, m = 0, d = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3 || std::sscanf(s.c_str(), "%2d/%2d/%4d", &d, &m, &y) == 3)
    return y * 372.0 + m * 31.0 + d;
  if (s == "NULL") return 0;
  double sum = 0;
  for (size_t i = 0; i < s.size(); ++i) sum += static_cast<unsigned char>(s[i]) * static_cast<double>(i % 7 + 1);
  return sum;
}

double Number(const bj::value& v) {
  if (v.is_double()) return v.get_double();
  if (v.is_int64()) return static_cast<double>(v.get_int64());
  if (v.is_uint64()) return static_cast<double>(v.get_uint64());
  if (v.is_string()) return TextFigure(std::string(v.get_string()));
  return 0;
}

struct Case {
  const char* name;
  int id;
  std::map<std::string, Variant> controls;
  std::vector<std::string> columns;  // summed on both sides, in this order
  std::string reference;  // one SELECT whose columns are these, one row per report row
  std::pair<std::string, std::string> skip;  // ours: rows whose field has this text are a summary
  std::pair<std::string, std::vector<std::string>> keep = {};  // ours: when set, only rows whose field has one of these
  // Work the report must do beside its rows: one SELECT of one value, timed with the reference
  // and checked equal to `ours_value` of our own code; where the report posts the value to a row,
  // the reference's sum of that compared column counts it too.
  std::string extra = {};
  std::function<double(Tu_session&)> ours_value = {};
  const char* extra_name = "extra value";
  int extra_column = -1;
  // ours: rows whose field has one of these are the two sides' totals, which must cancel in the
  // first compared column
  std::pair<std::string, std::vector<std::string>> totals = {};
};

bool FieldIs(const bj::object& row, const std::pair<std::string, std::string>& f) {
  const bj::value* v = row.if_contains(f.first);
  return v && ((v->is_string() && v->get_string() == f.second) || (!v->is_string() && bj::serialize(*v) == f.second));
}

bool FieldIsOneOf(const bj::object& row, const std::pair<std::string, std::vector<std::string>>& f) {
  return std::any_of(f.second.begin(), f.second.end(), [&](const std::string& v) { return FieldIs(row, {f.first, v}); });
}

struct Run {
  double secs = 0, memory_mb = 0;
  double totals = 0;  // ours: the sum of the totals rows
  Figures figures;
  std::string script;  // ours: the statements the report ran
};

Run Ours(Tu_session& session, const Case& c) {
  Run run;
  PeakMemory memory;
  const auto start = Clock::now();
  TBC_Report report(session, c.id);
  report.get_param_search(false, true, false);
  for (const auto& [k, v] : c.controls) {
    report.json.SetControlValue(k, v);
    if (v.kind() == Variant::Kind::DateTime) report.json.GetControl(k)->SetBoolVal(true);
  }
  auto q = session.Connection().CreateQuery();
  auto q2 = session.Connection().CreateQuery();
  const std::string text = report.DoSearchJson(*q, q2.get(), nullptr, true);
  run.secs = std::chrono::duration<double>(Clock::now() - start).count();
  run.script = q->SQL().Text();
  // QUENDA_BENCH_SQL=1 shows the statements of our runs
  if (std::getenv("QUENDA_BENCH_SQL")) std::fprintf(stderr, "-- %s\n%s\n", c.name, run.script.c_str());
  run.memory_mb = memory.GrowthMb();
  const bj::object res = bj::parse(text).as_object();
  const bj::value* data = res.if_contains("DATA");
  run.figures.sums.assign(c.columns.size(), 0);
  if (data && data->is_array())
    for (const bj::value& row : data->as_array()) {
      if (!c.totals.first.empty() && FieldIsOneOf(row.as_object(), c.totals))
        if (const bj::value* v = row.as_object().if_contains(c.columns[0])) run.totals += Number(*v);
      if (!c.skip.first.empty() && FieldIs(row.as_object(), c.skip)) continue;
      if (!c.keep.first.empty() && !FieldIsOneOf(row.as_object(), c.keep)) continue;
      ++run.figures.rows;
      for (size_t i = 0; i < c.columns.size(); ++i)
        if (const bj::value* v = row.as_object().if_contains(c.columns[i])) run.figures.sums[i] += Number(*v);
    }
  if (text.empty()) throw std::runtime_error("no result");
  return run;
}

// `sql` through the mariadb client, its rows read as text; `c` names the compared columns.
Run Reference(const std::string& db, const Case& c, const std::string& settings, const std::string& sql) {
  Run run;
  const std::string text = test::MariadbClientOutput(db, settings + "\n" + sql, run.secs);
  run.figures.sums.assign(c.columns.size(), 0);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    ++run.figures.rows;
    std::istringstream fields(line);
    std::string f;
    for (size_t i = 0; i < c.columns.size() && std::getline(fields, f, '\t'); ++i) run.figures.sums[i] += TextFigure(f);
  }
  return run;
}

// The reference's rows and, where the case has one, its extra value; its time is the better of two
// runs of both SELECTs.
// Each side is timed this many times and its best kept: a report of a fifth of a second moves by
// half its time from run to run on a shared machine.
const int kTries = test::BenchSize(5, 1);

Run BestReference(const std::string& db, const Case& c, const std::string& settings, double& extra) {
  Run best;
  for (int i = 0; i < kTries; ++i) {
    Run run = Reference(db, c, settings, c.reference);
    if (!c.extra.empty()) {
      const Run value = Reference(db, Case{c.name, c.id, {}, {"value"}}, settings, c.extra);
      run.secs += value.secs;
      extra = value.figures.sums[0];
    }
    if (i == 0 || run.secs < best.secs) best = std::move(run);
  }
  return best;
}

std::vector<Case> Cases(const Size& z) {
  const std::string from = "'2026-01-01'", to = "'2026-06-30'";
  const TDateTime dfrom = TDateTime::FromDate(2026, 1, 1), dto = TDateTime::FromDate(2026, 6, 30);
  // groups: the first is the balance sheet's assets; the next five the income statement's sections
  const auto group = [&](int k) { return z.accounts + k; };
  const std::string sell = N(group(2)), sections = N(group(2)) + "," + N(group(3)) + "," + N(group(4)) + "," + N(group(5));
  const std::string sums = "sum(if(mm_Date<" + from + ",MM_Val,0)) o, sum(if(mm_Date>=" + from +
                           " and MM_Val>0,MM_Val,0)) d, sum(if(mm_Date>=" + from + " and MM_Val<0,-MM_Val,0)) c";
  const std::string period = " from acc_moneymoves join acc_account on Acc_Id=MM_Acc_Id where mm_Date between " + from +
                             " and " + to;
  return {
      {"trial balance", kReBalanceReportId,
       {{"DFrom", Variant(dfrom)}, {"DTo", Variant(dto)}},
       {"MOldBal", "DOldBal", "Madean", "Daen", "MAllBal", "DAllBal"},
       // the accounts and their groups
       "select greatest(o,0), greatest(-o,0), d, c, greatest(o+d-c,0), greatest(c-d-o,0) from ("
       "select MM_Acc_Id, " + sums + " from acc_moneymoves where mm_Date<=" + to +
           " group by MM_Acc_Id having round(o+d-c,2)<>0 union all "
       "select Acc_FatherAcc, " + sums + " from acc_moneymoves join acc_account on Acc_Id=MM_Acc_Id where mm_Date<=" + to +
           " group by Acc_FatherAcc having round(o+d-c,2)<>0) t"},
      {"bill list", kFindBillReportId,
       {{"DatetimeFrom", Variant(dfrom)}, {"DateTimeTo", Variant(TDateTime(dto.Value() + 0.99998))},
        {"Frm_Bill", Variant("1,2")}},
       {"Bill_ID", "bill_tid", "Movement_Date", "Client_Name", "total", "Cnst_Pt_1", "bill_laterval"},
       // every column the list shows, the cash paid per bill from its payment lines (in the bill's
       // currency) or, without lines, a cash bill's whole total
       "select b.Bill_ID, b.bill_tid, b.Movement_Date, cl.Client_Name, b.total, if(p.bp_bill_id is null,"
       " if(b.Pay_Type='Y', b.total-b.bill_insval, 0), p.cash), if(b.Pay_Type='N', round(b.total-b.bill_insval-"
       "ifnull(p.paid, b.Payment_Val), 2), 0), b.r_id, t.BType_Name, b.bill_cdatetime,"
       " if(bn.Bond_Type_ID=0, ifnull(bn.bn_series,0), bn.Bn_Origin), cur.cur_code, if(b.Pay_Type='Y','cash','credit'),"
       " u.Name, tb.TB_Code, b.Operation_Kind, cc.CC_Name, b.Notes, br.br_name"
       " from bill b join bill_type t on t.BType_ID=b.Bill_Type_ID join currency cur on cur.Cur_id=b.cur_id"
       " left join client cl on cl.Client_ID=b.Client_ID left join acc_bonds bn on bn.Bn_Id=b.Bill_Bonds_ID"
       " left join tb on tb.TB_ID=b.tb_id left join user_permissions u on u.User_Permissions_ID=b.User_ID"
       " left join acc_costcenter cc on cc.CC_Id=b.cc_id left join comp_branchs br on br.br_id=b.bill_brid"
       " left join (select bp_bill_id, sum(round(if(bp_type=1, if(bp_curid=pb.cur_id, bp_val, bp_val*bp_cur_equal/"
       "pb.Cur_Equal), 0), 2)) cash, sum(if(bp_curid=pb.cur_id, bp_val, bp_val*bp_cur_equal/pb.Cur_Equal)) paid"
       " from bill_paymentsdet join bill pb on pb.Bill_ID=bp_bill_id group by bp_bill_id) p on p.bp_bill_id=b.Bill_ID"
       " where b.Movement_Date between " + from + " and " + to + " and b.Bill_Type_ID in (1,2)"
       " order by b.Bill_Type_ID, b.bill_tid"},
      {"item balance", kMatBalReportId,
       {{"DTP_From", Variant(dfrom)}, {"DTP_To", Variant(dto)}, {"Frm_Bills", Variant("1,2")}},
       {"St_BAmount", "St_InAmount", "St_OutAmount", "St_AAmount"},
       // with the names the rows show (item, code, unit, store) in the report's order
       "select b, i, o, e, Material_aname, Material_Code, ut_name, Storage_Name from (select m, s,"
       " sum(if(Movement_Date<" + from + ",a,0)) b, sum(if(Movement_Date>=" + from + " and a>0,a,0)) i,"
       " sum(if(Movement_Date>=" + from + " and a<0,-a,0)) o, sum(a) e from ("
       "select Process_Material_ID m, Store_To_ID s, Amount a, Movement_Date from bill_detail join bill using (Bill_ID)"
       " where Store_To_ID<>0 and Movement_Date<=" + to + " union all "
       "select Process_Material_ID, Store_From_ID, -Amount, Movement_Date from bill_detail join bill using (Bill_ID)"
       " where Store_From_ID<>0 and Movement_Date<=" + to + ") x group by m, s) g join material on Material_id=m"
       " join units on Ut_Mat_ID=m join storage on Storage_ID=s order by Material_Code, s"},
      {"stock value", kStockValuationReportId,
       {{"DFrom", Variant(TDateTime::FromDate(2025, 1, 1))}, {"DTo", Variant(dto)}, {"Frm_Bills", Variant("1,2")},
        {"Frm_PrType1", Variant(0)}, {"ch_GroupBy", Variant("0,2")}},
       {"St_TotAmount", "Mat_Amount"},
       // with the names the rows show (item, code, unit, store) in the report's order
       "select q, q*Ut_BuyPrice, Material_aname, Material_Code, ut_name, Storage_Name from (select m, s, sum(a) q from ("
       "select Process_Material_ID m, Store_To_ID s, Amount a from bill_detail join bill using (Bill_ID)"
       " where Store_To_ID<>0 and Movement_Date<=" + to + " union all "
       "select Process_Material_ID, Store_From_ID, -Amount from bill_detail join bill using (Bill_ID)"
       " where Store_From_ID<>0 and Movement_Date<=" + to + ") x group by m, s having sum(a)>0) g"
       " join material on Material_id=m join units on Ut_Mat_ID=m join storage on Storage_ID=s order by Material_Code, s"},
      {"statement", kCustomerStatementReportId,
       {{"DFrom", Variant(dfrom)}, {"DTo", Variant(dto)}, {"frm_period", Variant(9)}, {"Frame_Acc_Client", Variant(1)},
        {"Frm_Currency", Variant(1)}, {"cb_show_options", Variant("8")}},
       {"madean", "daen"},
       "select if(MM_Val>0,MM_Val,0), if(MM_Val<0,-MM_Val,0) from acc_moneymoves where MM_Acc_Id=1 and mm_Date "
       "between " + from + " and " + to + " order by mm_Date, MM_Id",
       std::pair<std::string, std::string>{"Recordtype", "8"}},
      {"item card", kMaterialMovementReportId,
       {{"DTP_From", Variant(TDateTime::FromDate(2025, 1, 1))}, {"DTP_To", Variant(dto)}, {"frm_period", Variant(9)},
        {"CB_Ut", Variant(1)}, {"F_MultiSelect1", Variant("1")}},
       {"InAmount", "OutAmount"},
       "select if(Store_To_ID<>0,Amount,0), if(Store_From_ID<>0,Amount,0) from bill_detail join bill using (Bill_ID)"
       " where Process_Material_ID=1 and Movement_Date<=" + to + " order by Movement_Date, Bill_ID"},
      // a row per group: its leaves' balance, the credit side shown positive; the assets' group also
      // holds the goods account, which takes the closing stock
      {"balance sheet", kBalanceSheetReportId,
       {{"frm_finalacc", Variant(kSheet)}, {"DT_Frm", Variant(dfrom)}, {"DT_To", Variant(dto)}, {"Frm_Currency", Variant(1)},
        {"Cb_BalanceStyle", Variant(0)}, {"Frm_asset", Variant(group(1))}},
       {"AccBal"},
       "select if(g=" + N(group(1)) + ",b,-b) from (select Acc_FatherAcc g, sum(MM_Val) b" + period +
           " group by g having round(b,2)<>0) x",
       {}, {"RecType", {"1", "6"}},
       // The statement values the trading closing stock (price kind 13, the recorded cost: with the
       // cost kept on the lines, the latest purchase line's), posts it to the goods account and
       // carries it into the profit, so that the sheet balances. Every store counts: the stores name
       // no final account.
       "select round(ifnull(sum(g.q * p.c), 0), 2) from (select m, s, sum(a) q from ("
       "select Process_Material_ID m, Store_To_ID s, Amount a from bill_detail join bill using (Bill_ID)"
       " where Store_To_ID<>0 and Movement_Date<=" + to + " union all "
       "select Process_Material_ID, Store_From_ID, -Amount from bill_detail join bill using (Bill_ID)"
       " where Store_From_ID<>0 and Movement_Date<=" + to + ") x group by m, s having sum(a)<>0) g join ("
       "select Process_Material_ID m, cast(substring(max(concat(date_format(Movement_Date,'%Y%m%d'),"
       " lpad(Bill_Detail_ID,11,'0'), costbuyprice)), 20) as decimal(30,6)) c from bill_detail join bill using (Bill_ID)"
       " where Bill_Type_ID=1 and Movement_Date<=" + to + " group by Process_Material_ID) p using (m)",
       [dto](Tu_session& s) { return StockValueOfFinalAccount(s, 13, "02", dto, 1, 1, 0, 0, TStockFilters{}, false); },
       "closing stock", 0, {"RecType", {"5", "10"}}},
      // the detail rows of the sections: each group in its section's first level column, its
      // accounts in the next (sales shown as credits)
      {"income", kIncomeListReportId,
       {{"DFrom", Variant(dfrom)}, {"DTo", Variant(dto)}, {"Frm_Currency", Variant(1)}, {"frm_SellAcc", Variant(group(2))},
        {"Frm_BuyAcc", Variant(group(3))}, {"frm_otherIncome", Variant(group(4))},
        {"frm_otherexpence", Variant(group(5))}, {"frm_FirstPeriodAcc", Variant(group(6))},
        {"ch_enabletreelevel", Variant(true)}, {"Edit_Level", Variant(3)}},
       {"Sub0", "Sub1", "Sub2"},
       "select if(s=" + sell + " and l=1,-v,0), if(s=" + sell + ",if(l=2,-v,0),if(l=1,v,0)), if(s<>" + sell +
           " and l=2,v,0) from (select Acc_FatherAcc s, 2 l, sum(MM_Val) v" + period + " and Acc_FatherAcc in (" +
           sections + ") group by MM_Acc_Id having round(v,2)<>0 union all select Acc_FatherAcc, 1, sum(MM_Val)" +
           period + " and Acc_FatherAcc in (" + sections + ") group by Acc_FatherAcc) x",
       {}, {"RecType", {"0"}}},
  };
}

}  // namespace

int main() {
  try {
    StartBusinessLayer();
    RegisterAccountReports();
    RegisterBillReports();
    RegisterStockReports();
    RegisterSalesReports();
    const Size full = test::BenchSize(Size{}, Size{}.Tenth().Tenth()), tenth = full.Tenth();
    const std::string db = test::CompanyDatabase("bench"), small = test::CompanyDatabase("benchtenth");
    auto t0 = Clock::now();
    Fill(db, full);
    Fill(small, tenth);
    std::printf("companies filled in %.1f s\n", std::chrono::duration<double>(Clock::now() - t0).count());
    auto session = test::CompanySession(db), small_session = test::CompanySession(small);
    // the closing stock's account, which the balance sheet offers by default
    for (Tu_session* s : {session.get(), small_session.get()})
      s->Options().SaveOption("lastpermotAccID", N(kGoods), "branch_a_options");
    const std::string settings = session->Connection().AfterConnectCommand();
    double worst = 0;
    bool equal = true;
    // the tenth runs each case with the ids of its own company (its groups are numbered after its accounts)
    const std::vector<Case> cases = Cases(full), small_cases = Cases(tenth);
    // QUENDA_BENCH_ONLY="bill list,item card" runs only the cases named
    const char* only = std::getenv("QUENDA_BENCH_ONLY");
    for (size_t k = 0; k < cases.size(); ++k) {
      const Case& c = cases[k];
      if (only && ("," + std::string(only) + ",").find("," + std::string(c.name) + ",") == std::string::npos) continue;
      // the best of kTries runs on each side: the machine is shared
      double extra = 0;
      Run ours = Ours(*session, c), ref = BestReference(db, c, settings, extra);
      for (int i = 1; i < kTries; ++i) ours.secs = std::min(ours.secs, Ours(*session, c).secs);
      bool same_extra = true;
      if (!c.extra.empty()) {
        const double value = c.ours_value(*session);
        // a value of 0 would check nothing: the data must give the report that work to do
        same_extra = extra != 0 && std::fabs(value - extra) <= 0.01;
        if (c.extra_column >= 0) ref.figures.sums[static_cast<size_t>(c.extra_column)] += extra;
        std::printf("%-14s %s: reference %.2f, ours %.2f\n", c.name, c.extra_name, extra, value);
      }
      if (!c.totals.first.empty()) {
        same_extra = same_extra && std::fabs(ours.totals) <= 0.01;
        std::printf("%-14s the two sides' totals differ by %.2f\n", c.name, ours.totals);
      }
      // where our time goes: our own statements through the client, the rest is ours
      const double our_sql = Reference(db, c, settings, ours.script).secs;
      Run ours_small = Ours(*small_session, small_cases[k]);
      for (int i = 1; i < kTries; ++i)
        ours_small.secs = std::min(ours_small.secs, Ours(*small_session, small_cases[k]).secs);
      double small_extra = 0;
      const double ref_small = BestReference(small, small_cases[k], settings, small_extra).secs;
      const bool same = Same(ours.figures, ref.figures) && same_extra;
      equal = equal && same;
      const double ratio = ours.secs / ref.secs;
      worst = std::max(worst, ratio);
      std::printf("%-14s rows %zu, ours %.3f s (its statements alone through the client %.3f s), mariadb client "
                  "%.3f s, ratio %.2f, figures %s; peak memory +%.1f MB; a tenth of the size %.3f s, growth %.1f "
                  "against 10 (the reference's %.1f)\n",
                  c.name, ours.figures.rows, ours.secs, our_sql, ref.secs, ratio, same ? "equal" : "DIFFER",
                  ours.memory_mb, ours_small.secs, ours.secs / ours_small.secs, ref.secs / ref_small);
      if (!same) {
        std::printf("  ours rows %zu:", ours.figures.rows);
        for (double v : ours.figures.sums) std::printf(" %.2f", v);
        std::printf("\n  reference rows %zu:", ref.figures.rows);
        for (double v : ref.figures.sums) std::printf(" %.2f", v);
        std::printf("\n");
      }
    }
    session.reset();
    small_session.reset();
    test::DropScratchDatabases();
    std::printf("bench reports ratio %.2f%s\n", worst, equal ? "" : " (figures differ)");
    return equal ? 0 : 1;
  } catch (const std::exception& e) {
    test::DropScratchDatabases();
    std::fprintf(stderr, "bench reports failed: %s\n", e.what());
    return 1;
  }
}
