// Moving-average item costs: the recalculation that walks the stored lines of the affected
// items in date order and rewrites their line costs where they changed, the check after a save
// or delete whether later movements exist, and the scheduled task that carries the work to
// the night.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "common/numbers.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/name_lock.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/dates/date_text.h"
#include "helpers/functions/functions.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/schedule_task.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

using rules_sql::I;

namespace detail_cost_recalc {

// 'Y' or 1.
bool Flag(const TQuery& q, const char* field) {
  const std::string v = q.FieldByName(field).AsString();
  return v == "Y" || v == "y" || v == "1";
}

// The parts of a stock key that the options separate, but for the store: the stores of one key
// are walked together, so that a move between them is costed in date order.
struct RowKey {
  int item = 0, cc = 0, brid = 0, color = 0, size = 0, source = 0, percent = 0;
  std::string sections, sn;
  auto Tie() const { return std::tie(item, sections, sn, cc, brid, color, size, source, percent); }
  bool operator==(const RowKey& o) const { return Tie() == o.Tie(); }
};

// The running state of one store of the current key: Q, the quantity on hand in base units,
// and C, the average cost per base unit in the averaging currency.
struct StoreState {
  double Q = 0, C = 0;
};

// Update statements gathered during the walk and run as one script.
class PendingUpdates {
 public:
  explicit PendingUpdates(Tconnection& c) : c_(c) {}
  ~PendingUpdates() {
    try {
      Run();
    } catch (...) {
      // Raised by the caller's own Run on the normal path; here only after another failure.
    }
  }
  void Add(std::string sql) { lines_.push_back(std::move(sql)); }
  size_t Count() const { return lines_.size(); }
  void Run() {
    if (lines_.empty()) return;
    std::string script;
    for (const std::string& l : lines_) script += l;
    lines_.clear();
    c_.execute_script(script);
  }

 private:
  Tconnection& c_;
  std::vector<std::string> lines_;
};

// The walk of RecalBillCostPrice. With StoreCosts (stores costed apart) it also gives, for every
// store of every stock key it walked to the end, the statement that records the average the
// store ends with as its last cost.
void WalkLineCosts(Tu_session& Session, int Bill_Id, int BillTypeid, int Brid, TDateTime Frmdate, TDateTime todate,
                   const TCheckCancelFunc& CheckCancelFunc, const TIncProgress& IncProgressPro,
                   const TShowProgress& SetProgressMax, const IntArray& MatList, std::vector<std::string>* StoreCosts);

}  // namespace detail_cost_recalc

bool TBC_bill::RecalBillCostPrice(Tu_session& Session, int Bill_Id, int BillTypeid, int Brid, TDateTime Frmdate,
                                  TDateTime todate, const TCheckCancelFunc& CheckCancelFunc,
                                  const TIncProgress& IncProgressPro, const TShowProgress& SetProgressMax,
                                  const IntArray& MatList) {
  detail_cost_recalc::WalkLineCosts(Session, Bill_Id, BillTypeid, Brid, Frmdate, todate, CheckCancelFunc,
                                    IncProgressPro, SetProgressMax, MatList, nullptr);
  return false;
}

void detail_cost_recalc::WalkLineCosts(Tu_session& Session, int Bill_Id, int BillTypeid, int Brid, TDateTime Frmdate,
                                       TDateTime todate, const TCheckCancelFunc& CheckCancelFunc,
                                       const TIncProgress& IncProgressPro, const TShowProgress& SetProgressMax,
                                       const IntArray& MatList, std::vector<std::string>* StoreCosts) {
  Tconnection& c = Session.Connection();
  const TBC_Options& o = Session.Options();
  const TBc_Functions& f = *Session.Functions();
  TBc_StorFunctions& stor = *Session.StorFunctions();
  TDc_StorPricing pricing(Session);
  // The walk rewrites many lines in batches: all of them or none.
  TTransactionScope tx(c);
  const bool per_store = o.SeperateMatCostForStor;
  const bool sections = stor.CheckMatSection(false);
  auto ext = [&f](double v) { return f.RoundVal(v, true); };

  auto q = c.CreateQuery();
  SqlLines& sql = q->SQL();
  for (const char* line :
       {"SELECT ", "  bill.bill_id", "  ,units.Ut_Equal", "  ,bill_detail.Unit_ID", "  ,bill_detail.Bill_Detail_ID",
        "  ,bill_detail.Bill_ID", "  ,bill_detail.Process_Material_ID", "  ,bill_detail.Is_Process",
        "  ,bill_detail.Process_Id", "  ,bill_detail.costprice", "  ,bill_detail.Amount", "  ,Statistics_Amount",
        "  ,Bill_detail.Mat_Gift", "  ,Bill_detail.Store_From_ID", "  ,Bill_detail.Store_To_ID"})
    sql.Add(line);
  stor.addmatcolres(sql, true, false, false, "Bill_detail");
  for (const char* line :
       {",Bill_Detail.bd_colorid", ",Bill_Detail.bd_sizeid", ",Bill_Detail.bd_Sourceid", ",Bill_Detail.bd_percentid",
        ",bill_type.BType_ID", ",bill.Cur_Id", ",bill.Cur_Equal", ",bill.bill_brid", ",bill.Movement_Date",
        ",bill_type.BType_iO", ",bill_type.WorkasResturn", ",bill_type.effect_avg", ",bill_type.BType_continuousinv",
        ",bill_type.BType_Has_Bond", ",bill_type.BType_CostPrType", ",bill_detail.costBuyprice", ",bill_detail.m_sn",
        ",if(bd_ccid=0,cc_id,bd_ccid) as cc_id", ",bill_detail.continuousinv_price"})
    sql.Add(line);
  if (per_store) sql.Add(",Storage.Storage_ID");
  if (o.UseMatCurForCost) {
    sql.Add(",currency.Cur_id as Mat_CurID");
    sql.Add("," + TDc_AccFunctions::GetCurrBulletinEqual("currency.Cur_Equal") + " as Mat_CurEqual");
  } else {
    sql.Add(",1 as Mat_CurID");
    sql.Add(",1 as Mat_CurEqual");
  }
  for (const char* line : {"FROM", "  bill_detail", "  INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)",
                           "  INNER JOIN bill_type ON (bill_type.BType_ID = bill.Bill_Type_ID)",
                           "  INNER JOIN units ON (bill_detail.Unit_ID = units.Ut_Id)"})
    sql.Add(line);
  if (per_store) {
    sql.Add("  inner  join Storage on ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR");
    sql.Add("     (Bill_detail.Store_TO_ID = Storage.Storage_ID)) ");
  }
  if (o.UseMatCurForCost) {
    sql.Add("  INNER JOIN material ON (material.material_id = bill_detail.process_material_id)");
    sql.Add("  INNER JOIN currency ON (currency.Cur_id = material.Cur_id)");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", "currency.Cur_id", "Currency_Bulletin");
  }
  sql.Add("WHERE");
  sql.Add("  (Bill_detail.Bill_ID != 0)  ");
  sql.Add(" and bill.per_level!=" + I(1000));
  sql.Add("  and Is_Process = 'N'  ");
  if (Bill_Id != 0) sql.Add(" and  (Bill_detail.Bill_ID = " + I(Bill_Id) + ")  ");
  if (BillTypeid != 0) sql.Add(" and Bill_Type_ID=" + I(BillTypeid));
  if (Frmdate.Value() != 0) sql.Add("and Movement_Date>=" + SqlDateStr(Frmdate));
  if (todate.Value() != 0) sql.Add("and Movement_Date<=" + SqlDateStr(todate));
  if (MatList.size() >= 2 || (MatList.size() == 1 && MatList[0] != 0))
    sql.Add("and bill_detail.Process_Material_ID in (" + IntArrayJoin(MatList, ",") + ")");
  if (TBC_branch* branch = Session.Branch()) {
    branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
    if (Brid != 0) branch->addbranchSonsoSql(Brid, "bill_brid", &sql, nullptr, "and");
  }
  // The stores of a key are not ordered apart: each move then comes after everything before it in
  // both stores, whichever store has the lower id, and its sending row before its receiving row.
  sql.Add("ORDER BY");
  sql.Add("Process_Material_ID");
  if (sections) sql.Add(",mat_col");
  if (o.SepeateCostBySn) sql.Add("  ,bill_detail.m_sn  ");
  if (o.SepeatecostByCC) sql.Add("  ,if(bd_ccid=0,cc_id,bd_ccid)  ");
  if (o.SepeatecostByBr) sql.Add("  ,bill_brid  ");
  if (o.SepeatecostBySpecifications) sql.Add(",bd_colorid,bd_sizeid,bd_Sourceid,bd_percentid");
  sql.Add(",Movement_Date");
  if (o.FixCostDurSameDay) sql.Add("," + TDc_Functions::GetBillTypeCostDirectionExpr(true, false, false));
  sql.Add(",bill.bill_id");
  sql.Add(",Bill_detail.Bill_Detail_ID");
  if (per_store) sql.Add(",(Storage.Storage_ID=Bill_detail.Store_To_ID)");
  q->Open();
  if (!q->IsEmpty() && SetProgressMax) SetProgressMax("", q->RecordCount());

  PendingUpdates updates(c);
  std::map<int, double> sent_costs;  // store-to-store lines: the sending side's cost
  RowKey current;
  TStockKey current_stock;
  bool have_key = false;
  std::map<int, StoreState> stores;  // of the current key; one entry when stores are not apart
  // The walk has seen every line of the current key: what each of its stores ends with is its cost.
  const auto storeCosts = [&] {
    if (!StoreCosts || !have_key || !per_store) return;
    for (const auto& [store, state] : stores)
      StoreCosts->push_back("update mat_balancing set mat_lastcost=" + FloatToStr(ext(state.C)) + " where id>0 " +
                            pricing.GetMAtBalancingCondtion(current.item, current_stock) +
                            " AND storage_id=" + I(store) + ";");
  };
  int last_bill = -1;
  bool bill_affects = false;
  for (q->First(); !q->Eof(); q->Next()) {
    if (IncProgressPro) IncProgressPro(false);
    if (o.DEF_HASManf && q->FieldByName("Process_Id").AsInteger() != 0) continue;
    const int line_id = q->FieldByName("Bill_Detail_ID").AsInteger();
    const int bill = q->FieldByName("bill_id").AsInteger();
    const int from = q->FieldByName("Store_From_ID").AsInteger();
    const int to = q->FieldByName("Store_To_ID").AsInteger();
    const int S = per_store ? q->FieldByName("Storage_ID").AsInteger() : (from != 0 ? from : to);
    double amount = q->FieldByName("Amount").AsFloat(), gift = q->FieldByName("Mat_Gift").AsFloat();
    if (from == 0 && to == 0) amount = gift = 0;
    const int io = q->FieldByName("BType_iO").AsInteger();
    const bool ret = Flag(*q, "WorkasResturn");
    if (bill != last_bill) {
      last_bill = bill;
      bill_affects = TBC_bill::CheckIFBillEffectCost(Session, io, ret) && Flag(*q, "effect_avg");
    }
    // Per row, not per bill: the two rows of a store-to-store line come one after the other.
    const bool transfer_in = per_store && from != 0 && to != 0 && to == S;
    const bool affects = transfer_in || bill_affects;
    const double ut = NonZeroDivisor(q->FieldByName("Ut_Equal").AsFloat());
    const int bill_cur = q->FieldByName("Cur_Id").AsInteger();
    const double bill_rate = q->FieldByName("Cur_Equal").AsFloat();
    const int avg_cur = q->FieldByName("Mat_CurID").AsInteger();
    const double avg_rate = q->FieldByName("Mat_CurEqual").AsFloat();
    double K = q->FieldByName("costprice").AsFloat();
    if (transfer_in) {
      const auto it = sent_costs.find(line_id);
      K = it != sent_costs.end() ? it->second : q->FieldByName("costBuyprice").AsFloat();
      if (it != sent_costs.end()) sent_costs.erase(it);
    }
    const int sign = per_store && from != 0 && to != 0 ? (S == from ? -1 : 1) : (from != 0 ? -1 : 1);
    const double R = !per_store && from != 0 && to != 0 ? 0 : ext((amount + gift) * sign);
    RowKey key;
    key.item = q->FieldByName("Process_Material_ID").AsInteger();
    if (sections)
      for (int k = 1; k <= 6; ++k) key.sections += q->FieldByName("Mat_Col" + std::to_string(k)).AsString() + "~";
    if (o.SepeateCostBySn) key.sn = q->FieldByName("m_sn").AsString();
    if (o.SepeatecostByCC) key.cc = q->FieldByName("cc_id").AsInteger();
    if (o.SepeatecostByBr) key.brid = q->FieldByName("bill_brid").AsInteger();
    if (o.SepeatecostBySpecifications) {
      key.color = q->FieldByName("bd_colorid").AsInteger();
      key.size = q->FieldByName("bd_sizeid").AsInteger();
      key.source = q->FieldByName("bd_Sourceid").AsInteger();
      key.percent = q->FieldByName("bd_percentid").AsInteger();
    }
    TStockKey stock_key;
    for (int k = 1; k <= 6; ++k) stock_key.mat_sec.push_back(q->FieldByName("Mat_Col" + std::to_string(k)).AsString());
    stock_key.mat_sn = q->FieldByName("m_sn").AsString();
    stock_key.colorid = q->FieldByName("bd_colorid").AsInteger();
    stock_key.sizeid = q->FieldByName("bd_sizeid").AsInteger();
    stock_key.sourceid = q->FieldByName("bd_Sourceid").AsInteger();
    stock_key.percentid = q->FieldByName("bd_percentid").AsInteger();
    stock_key.ccid = q->FieldByName("cc_id").AsInteger();
    stock_key.brid = q->FieldByName("bill_brid").AsInteger();
    const TDateTime date = q->FieldByName("Movement_Date").AsDateTime();
    if (!have_key || !(key == current)) {
      storeCosts();
      if (updates.Count() > 10000) updates.Run();
      if (CheckCancelFunc && CheckCancelFunc()) {
        have_key = false;
        break;
      }
      current = key;
      current_stock = stock_key;
      have_key = true;
      stores.clear();
    }
    const auto [state, first_of_store] = stores.try_emplace(per_store ? S : 0);
    double& Q = state->second.Q;
    double& C = state->second.C;
    double L;
    if (first_of_store) {
      // The stock before the bill in the row's own store: a receiving row counts in the store it enters.
      // Ranked by their effect on the cost, a day's bills do not come in the order of their ids:
      // a walk that starts on a day starts from the stock and cost before that day, so that no
      // bill of the day counts in the start and again when the walk meets it.
      long double on_hand = 0;
      pricing.ForgetCostLookups();
      L = static_cast<double>(pricing.GetMatCostPriceBeforeBill(
          key.item, bill, ut, date, bill_cur, bill_rate, stock_key, S, on_hand, avg_cur, avg_rate, true,
          affects ? R : 0, affects ? (amount + gift) * K / ut * sign : 0, 0, 0, !affects, o.FixCostDurSameDay));
      Q = static_cast<double>(on_hand);
      C = TDc_AccFunctions::CalcCurVal(L, bill_cur, bill_rate, avg_cur, avg_rate) / ut;
    } else {
      if (affects) {
        const double V = TDc_AccFunctions::CalcCurVal(K, bill_cur, bill_rate, avg_cur, avg_rate) * (amount + gift) /
                         ut * sign;
        const double N = ext(Q + R);
        if (Q < 0 || N == 0) C = V / (R == 0 ? 1 : R);
        else C = (Q * C + V) / N;
      }
      L = TDc_AccFunctions::CalcCurVal(C * ut, avg_cur, avg_rate, bill_cur, bill_rate);
    }
    Q = ext(Q + R);
    // A moved line keeps the cost it left the sending store at; its receiving row only moves
    // the receiving store's average, and writing the receiver's cost too would make the line's
    // figure depend on which row the previous run wrote last.
    if (transfer_in) continue;
    const bool has_bond = q->FieldByName("BType_Has_Bond").AsInteger() == 1 || Flag(*q, "BType_Has_Bond");
    const bool eff = Flag(*q, "effect_avg"), cont = Flag(*q, "BType_continuousinv");
    if (TDc_bill::CheckIfBillMustCalcContinuousinv_Price(Session, io, ret, eff, cont, has_bond)) {
      const int kind = TDc_bill::GetContinuousinv_PriceId(Session, io, ret, eff, cont, has_bond,
                                                          q->FieldByName("BType_CostPrType").AsInteger());
      // As the line writer books it: a line that moves the average at its own price.
      double P = affects ? K : L;
      if (kind != 16) {
        TPriceLookup more;
        more.key = stock_key;
        more.key.mat_sec.clear();
        more.StorId = from != 0 ? from : to;
        more.requestAmt = f.RoundCount(amount + gift) / ut;
        more.IgnorBillId = bill;
        more.GetCostPrice = true;
        more.GetLastCostIfNoAmount = true;
        more.CurrentBillId = bill;
        more.CurrentBillMOvementDAta = date;
        more.UseCostRoundDigits = true;
        more.BeforeBDId = line_id;
        P = TDc_AccFunctions::CalcCurVal(
            static_cast<double>(pricing.GetMatPriceWithPS(kind, key.item, q->FieldByName("Unit_ID").AsInteger(),
                                                          avg_cur, avg_rate, true,
                                                          q->FieldByName("bill_brid").AsInteger(), more)),
            avg_cur, avg_rate, bill_cur, bill_rate);
      }
      if (ext(q->FieldByName("continuousinv_price").AsFloat()) != ext(P))
        updates.Add("update bill_detail set continuousinv_price=" + FloatToStr(P) + " where Bill_Detail_ID=" +
                    I(line_id) + ";");
    }
    L = ext(L);
    if (per_store && from != 0 && to != 0 && from == S) sent_costs[line_id] = L;
    if (ext(q->FieldByName("costBuyprice").AsFloat()) != L)
      updates.Add("update bill_detail set costBuyprice=" + FloatToStr(L) + " where Bill_Detail_ID=" + I(line_id) +
                  ";");
  }
  storeCosts();
  updates.Run();
  tx.Commit();
}

void TBC_bill::RecalcMatCost(Tu_session& Session, TDateTime FrmDate, TDateTime todate, const IntArray& MatList,
                             int brid, const TIncProgress& IncProgressPro, const TCheckCancelFunc& CheckCancelFunc,
                             const TShowProgress& SetProgressMax, bool AddToSchedule) {
  if (!AddToSchedule) {
    // One transaction: a failure part-way leaves every line cost and last cost as it was.
    TTransactionScope tx(Session.Connection());
    // Each store costed apart ends the walk with its own average, which purchase lines alone do
    // not give once a move brought another store's cost in: a walk to the end records it last.
    std::vector<std::string> store_costs;
    detail_cost_recalc::WalkLineCosts(Session, 0, 0, brid, FrmDate, todate, CheckCancelFunc, IncProgressPro,
                                      SetProgressMax, MatList, todate.Value() == 0 ? &store_costs : nullptr);
    TDc_StorPricing(Session).UpdateMatLastCostForBill(0, 0, FrmDate, todate, MatList, brid, "\"");
    std::string script;
    for (const std::string& s : store_costs) script += s;
    if (!script.empty()) Session.Connection().execute_script(script);
    tx.Commit();
    return;
  }
  if (!CheckLockDate(DateOptionsOf(Session.Options()), FrmDate)) return;
  // The task is a convenience: a failure to record it leaves the bill's save intact (a savepoint
  // in the bill's transaction). Two stations must not each make one: the lookup runs under the
  // task table's lock.
  RunOptionalPart(Session.Connection(), [&] { AddToRecalcTask(Session, FrmDate, MatList); });
}

void TBC_bill::AddToRecalcTask(Tu_session& Session, TDateTime FrmDate, const IntArray& MatList) {
  Tconnection& c = Session.Connection();
  TNamesScope::Lock(c, "scheduletask_tbl");
  const int id = rules_sql::ToInt(c.RunSelect(
      std::string("select sch_id ") + "from scheduletask_tbl " + "where sch_TypeId=" + I(4) + " " +
          "order by  (sch_Name=" + SqlQuotedStr("Recalculate items cost") + ") desc,sch_id desc   " + "limit 1",
      0));
  TDC_ScheduleTask task(Session, nullptr, "ScheduleTask_tbl");
  if (id == 0) {
    task.Clear();
    task.sch_TypeId = 4;
    task.sch_Name = "Recalculate items cost";
    task.sch_RepeatType = 0;
    task.sch_PeriodLength = 1;
    task.scheduletask_count = 1;
    task.sch_Time = SqlStrToTime("03:00:00", TDateTime());
    task.ReCalcCostPeriodSdate = FrmDate;
    task.ReCalcCostItems = MatList;
    task.insupd_ScheduleTask(1);
    return;
  }
  task.LoadRecord(id);
  if (task.scheduletask_executedcount > 0) {
    task.scheduletask_executedcount = 0;
    task.ReCalcCostItems.clear();
  }
  task.sch_LastExcute = TDateTime();
  task.scheduletask_count = 1;
  if (FrmDate <= task.ReCalcCostPeriodSdate || task.ReCalcCostPeriodSdate.Value() == 0)
    task.ReCalcCostPeriodSdate = FrmDate;
  for (int item : MatList) IntArrayAdd(item, task.ReCalcCostItems, true);
  task.insupd_ScheduleTask(2);
  // Told once the task is committed: an instance that refreshed before would read the old one.
  if (const TBc_Functions* functions = Session.Functions())
    c.get_my_connection()->AfterCommit([functions] { functions->RefreshHotBackup(5); });
}

void TBC_bill::NoteCostsBefore() {
  Tu_session& s = Session();
  auto q = s.Connection().CreateQuery();
  q->SQL().Add("select Movement_Date,Bill_Type_ID from bill where Bill_ID=" + I(bill_id));
  q->Open();
  TCostsBefore before;
  before.keys = TDc_StorPricing(s).BillCostKeys(bill_id);
  before.date = q->Eof() ? Movement_Date() : q->FieldByName("Movement_Date").AsDateTime();
  before.type = q->Eof() ? Bill_Type_ID() : q->FieldByName("Bill_Type_ID").AsInteger();
  FCostsBefore = std::move(before);
}

// An outgoing bill leaves the average as it was and matters only to what comes in after it;
// not so one that moves the average (a purchase return that changes cost), nor one that a day
// ranked by cost puts before that day's other lines (a purchase return on the average), nor a
// move where each store keeps its own cost (it brings the sender's cost into the receiver's
// average). A bill whose type changed may have been either.
bool TBC_bill::LeavesTheAverage(const TCostsBefore* before) {
  Tu_session& s = Session();
  const TBC_Options& o = s.Options();
  const TDC_bill_type& t = bill_type();
  const bool moves_average = CheckIFBillEffectCost(s, t.BType_iO, t.WorkasResturn) && t.effect_avg;
  const bool ranked_early = o.FixCostDurSameDay && t.BType_iO == -1 && t.WorkasResturn && t.effect_avg;
  const bool moves_cost = o.SeperateMatCostForStor && t.ISXchange();
  return t.BType_iO == -1 && !moves_average && !ranked_early && !moves_cost &&
         (!before || before->type == Bill_Type_ID());
}

void TBC_bill::SetChangedKeysLastCost(OPerationMode mode) {
  if (!FCostsBefore) return;
  std::vector<TCostKey> keys = std::move(FCostsBefore->keys);
  const bool leaves = LeavesTheAverage(&*FCostsBefore);
  FCostsBefore.reset();
  // What it takes out changes a key's cost only through what comes in after it, which the
  // recalculation walks.
  if (leaves) return;
  TDc_StorPricing pricing(Session());
  if (mode == Myedit)
    for (TCostKey& k : pricing.BillCostKeys(bill_id)) keys.push_back(std::move(k));
  // Cost lookups replayed from before the change would answer for lines that are gone.
  pricing.ForgetCostLookups();
  pricing.UpdateKeysLastCost(keys);
}

void TBC_bill::CheckCostRecalcing(IntArray MatList, IntArray ABill_List, bool AddToSchedule,
                                  const TCostsBefore* before) {
  Tu_session& s = Session();
  const TBC_Options& o = s.Options();
  if (!(o.AutoRetransFer || FroceRecalcCost) || UsePos_bill()) return;
  IntArrayRemove(0, ABill_List, true);
  IntArrayRemove(0, MatList, true);
  // The items the bill's lines had before the change matter as much as those it has now.
  IntArray items_before;
  if (before)
    for (const TCostKey& k : before->keys) IntArrayAdd(k.item, items_before, true);
  if (ABill_List.empty()) IntArrayAddArray(items_before, MatList, false, true);
  if (MatList.empty() && ABill_List.empty()) return;
  Tconnection& c = s.Connection();
  auto q = c.CreateQuery();
  SqlLines& sql = q->SQL();
  // A bill moved to a later day changed the days between as well.
  const TDateTime from = before && before->date < Movement_Date() ? before->date : Movement_Date();
  const std::string date = SqlDateStr(from);
  // After any other bill what follows it is walked again.
  const bool outgoing = LeavesTheAverage(before);
  if (!ABill_List.empty()) {
    sql.Add("drop temporary table   IF  EXISTS  Matlist_TEMP  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS Matlist_TEMP  ENGINE = MEMORY  AS (");
    sql.Add("select distinct(Process_Material_ID) as mid");
    sql.Add(" from bill_detail where Bill_ID in (" + IntArrayJoin(ABill_List, ",") + ")");
    sql.Add(");");
    if (!items_before.empty())
      sql.Add("insert into Matlist_TEMP (mid) values (" + IntArrayJoin(items_before, "),(") + ");");
  }
  for (const char* line : {"select Process_Material_ID", "from ", "    Bill_detail",
                           "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)"})
    sql.Add(line);
  if (!ABill_List.empty()) sql.Add("    INNER JOIN Matlist_TEMP ON (Matlist_TEMP.mid = Bill_detail.Process_Material_ID)");
  sql.Add(" where ");
  sql.Add(" ((Movement_Date>" + date + " )");
  sql.Add(" or (");
  if ((!o.FixCostDurSameDay || outgoing) && !ABill_List.empty()) {
    sql.Add("( ");
    for (size_t i = 0; i < ABill_List.size(); ++i)
      sql.Add(std::string(i ? " or " : "") + "(bill.Bill_ID>" + I(ABill_List[i]) + ") ");
    sql.Add(" ) ");
    sql.Add("and");
  }
  sql.Add(" (Movement_Date=" + date + " )))");
  // The bill's own lines were costed as they were written.
  if (before) sql.Add("and Bill_detail.Bill_ID<>" + I(bill_id));
  // Where each store keeps its own cost, a move into the store after the bill joins the
  // store's stock to its average as a purchase does.
  if (outgoing) {
    std::string incoming = TDc_Functions::GetInputBillTypesCondition();
    if (o.SeperateMatCostForStor)
      incoming = "(" + incoming + " or (Bill_detail.Store_From_ID<>0 and Bill_detail.Store_TO_ID<>0))";
    sql.Add("and " + incoming);
  }
  if (!MatList.empty()) sql.Add("and Process_Material_ID in (" + IntArrayJoin(MatList, ",") + ")");
  sql.Add("group by Process_Material_ID");
  q->Open();
  const bool found = !q->IsEmpty();
  IntArray items;
  for (q->First(); !q->Eof(); q->Next()) items.push_back(q->FieldByName("Process_Material_ID").AsInteger());
  q->close();
  if (!ABill_List.empty()) c.execute_script("drop temporary table if exists Matlist_TEMP");
  if (!found) return;
  if (FDialogMsg && o.AskForCostReCalc && !DoDialogMsg(TermText(4861), true)) return;
  DoShowProgress(TermText(1937), static_cast<int>(items.size()));
  RecalcMatCost(
      s, from, TDateTime(), items, 0, [this](bool close) { DoIncProgress(close); }, {},
      [this](const std::string& text, int parts) { DoShowProgress(text, parts); }, AddToSchedule);
  DoCloseProgress();
}

}  // namespace quenda
