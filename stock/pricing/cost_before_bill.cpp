// The cost of an item before a bill: of the last purchase line, and the moving average of the
// stock before it.
#include <cmath>
#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/sql_names.h"
#include "session/base/session.h"
#include "stock/pricing/mat_cost_before_bill_sql.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// Whether the previous run of a cached lookup was less than two whole seconds ago.
bool WithinTwoSeconds(TDateTime last, TDateTime now) { return std::floor((now.Value() - last.Value()) * 86400.0) < 2; }

}  // namespace

// The same statement within two seconds replays the previous answer instead of reading the
// bill lines again: the lines of one bill ask for the same item's cost line after line.
Variant TDc_StorPricing::LastCostLookup(const std::string& statement) const {
  // The saved statement sits in the session's shared store functions and there is just one slot. A
  // different statement replaces it, so alternating between two items reads the bill lines each
  // time.
  TBc_StorFunctions& stor = Stor();
  const TDateTime now = Now();
  Variant found;
  // The age is cut to whole seconds: after 1.9 seconds the answer is replayed, after 2.0 it is
  // read again.
  if (statement == stor.FLastCostSql && WithinTwoSeconds(stor.FLastCostDAteTime, now)) {
    // An empty answer stands for no row.
    if (!stor.FLastCostResult.empty())
      found = Connection().RunSelect("  select " + stor.FLastCostResult + " as MAinUnitPric");
  } else {
    stor.FLastCostSql = statement;
    found = Connection().RunSelect(statement);
  }
  // A replay renews the time as well. Calls at 0, 1.5 and 3 seconds share the first answer, so a
  // steady run of calls can keep it longer than two seconds.
  stor.FLastCostDAteTime = now;
  stor.FLastCostResult = found.IsNull() ? std::string() : SqlFloatStr(found.ToFloat(0));
  return found;
}

// Tries up to three statements: the last purchase line before the bill, the same in last year's
// database, and finally the earliest line of this database. The cost is worked out in the item's
// cost currency and converted to pr_id at the end. Finding no line gives 0.
long double TDc_StorPricing::GetLAstCostBuyPRiceBeforeBill(int MAtid, int pr_id, int bill_id, long double unitEqual,
                                                           TDateTime Bill_MovementDAte, long double Pr_Equal,
                                                           int Mat_CurId, long double Mat_CurEqual, int Storid,
                                                           const TStockKey& key, bool GetCostPrice,
                                                           bool IgnorPricePrivilage) const {
  const TBC_Options& o = Options();
  TBc_Functions& f = Functions();
  // The currency must be settled before its rate, because GetMatCostCurEqual compares it with the
  // transaction's currency.
  if (Mat_CurId < 1) Mat_CurId = GetMatCostCurId(MAtid, 0);
  Mat_CurEqual = GetMatCostCurEqual(Mat_CurId, static_cast<double>(Mat_CurEqual), Bill_MovementDAte, pr_id,
                                    static_cast<double>(Pr_Equal));
  const std::string date = SqlDateStr(Bill_MovementDAte);
  const std::string column = GetCostPrice ? "bill_detail.costprice" : "bill_detail.Costbuyprice";

  // beforeBill: lookups a and b; prefix: the database of the bill tables.
  auto statement = [&](bool beforeBill, const std::string& prefix) {
    // Just the three bill tables take the prefix; units and currency_bulletin are read from the
    // current database even for last year's lines. The line cost is divided by the factor of its
    // unit and multiplied by unitEqual: 24 in a unit of 12 with unitEqual 6 gives 12.
    SqlLines sql{" SELECT  ",
                 "ROund( ((" +
                     TDc_StorFunctions::CorrectBillValForCurrency(Mat_CurId, static_cast<double>(Mat_CurEqual), column,
                                                                  "", "", "currency_bulletin") +
                     ") ",
                 " /(select units.ut_equal from units where bill_detail.Unit_ID= units.Ut_Id)) * " +
                     FloatToStr(static_cast<double>(unitEqual)) + " ," + f.GetRoundPRiceExtraDigits() +
                     ")as MAinUnitPric ",
                 " FROM " + prefix + "bill",
                 "INNER JOIN " + prefix + "bill_detail   ON (bill_detail.Bill_ID = bill.Bill_ID) ",
                 "INNER JOIN " + prefix + "bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)"};
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(Mat_CurId));
    sql.Add(" WHERE ");
    // With ReturnBuyEffectCost set the shared condition for input bill types decides; otherwise
    // purchases that do not work as returns count.
    sql.Add(o.ReturnBuyEffectCost ? TDc_Functions::GetInputBillTypesCondition()
                                  : "  (BType_iO=1) and (WorkasResturn='N') ");
    sql.Add(" and effect_avg='Y' ");
    sql.Add("  AND (bill_detail.Process_Material_ID = " + std::to_string(MAtid) + ") ");
    if (CheckMatSection()) Stor().addmatcolcondition(sql, key.mat_sec, "bill_detail", false, false);
    f.AddBranshBill(&sql, "bill_type.BType_ID", !IgnorPricePrivilage);
    TBC_branch* branch = session_->Branch();
    if (branch) branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
    if (Storid != 0 && o.SeperateMatCostForStor) {
      // The store may stand on either side of the line, so a line that names it as source or as
      // target is accepted.
      sql.Add("  and    ((Bill_detail.Store_From_ID = " + std::to_string(Storid) + ") OR");
      sql.Add("     (Bill_detail.Store_TO_ID = " + std::to_string(Storid) + "))");
    }
    if (beforeBill) {
      if (!o.FixCostDurSameDay) {
        // Together with the date limit below this means an earlier day, or the same day with a
        // smaller bill id. For bill 50 on the 10th, bill 40 on the 10th and bill 60 on the 9th
        // count, while bill 60 on the 10th and bill 40 on the 11th do not. With FixCostDurSameDay
        // the ids are not compared and the whole day is open.
        sql.Add("And ((bill.bill_id < " + std::to_string(bill_id) + ")  ");
        sql.Add("     or (Bill.Movement_Date < " + date + "))");
      } else if (!o.SeperateMatCostForStor) {
        sql.Add(" and BType_iO!=0");
      }
      sql.Add("And (Bill.Movement_Date <= " + date + ")");
    }
    if (o.SepeateCostBySn) sql.Add("  AND (bill_detail.m_sn = " + SqlQuotedStr(key.mat_sn) + ")   ");
    if (o.SepeatecostByCC)
      sql.Add("  AND (if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid) = " + std::to_string(key.ccid) + ")   ");
    if (o.SepeatecostByBr) {
      sql.Add("  AND (bill.bill_brid = " + std::to_string(key.brid) + ")   ");
      if (branch) branch->addbranchSonsoSql(key.brid, "bill_brid", &sql, nullptr, "and");
    }
    if (o.SepeatecostBySpecifications)
      Stor().AddMatSpecificationConditionSql(sql, key.colorid, key.sizeid, key.sourceid, key.percentid,
                                             "bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid");
    sql.Add(" ORDER BY ");
    if (beforeBill) {
      // The latest line as the costs are walked: a day ranked by cost takes its lines by that
      // rank, so the last of them is the last the walk meets (a purchase return that moves the
      // average comes after the day's purchases), not the first-ranked.
      sql.Add("   bill.Movement_Date desc " +
              (o.FixCostDurSameDay ? "," + TDc_Functions::GetBillTypeCostDirectionRank(false) + " desc"
                                   : std::string()));
      sql.Add(",bill.Bill_ID desc,bill_detail.Bill_Detail_ID desc");
    } else {
      // The last resort has no date limit and sorts upward, so it takes the item's first known
      // cost when nothing came before the bill.
      sql.Add("   bill.Movement_Date ,bill.Bill_ID ,bill_detail.Bill_Detail_ID  ");
    }
    sql.Add("  limit 1 ");
    return sql.Text();
  };

  // The order matters: a line of last year is preferred to a later line of this year, which is
  // tried only when both earlier lookups found nothing.
  Variant found = LastCostLookup(statement(true, ""));
  if (found.IsNull())
    if (const std::string last_year = o.LastYearDatabase(); !last_year.empty())
      found = LastCostLookup(statement(true, QuotedName(last_year) + "."));
  if (found.IsNull()) found = LastCostLookup(statement(false, ""));
  if (found.IsNull()) return 0;
  const double value = TDc_AccFunctions::CalcCurVal(found.ToFloat(0), Mat_CurId, static_cast<double>(Mat_CurEqual),
                                                    pr_id, static_cast<double>(Pr_Equal));
  return f.RoundVal(value, ftExtendRound);
}

// Takes the quantity and the average before the bill from the built statement, mixes in an
// optional extra quantity with its value, and returns the cost for unitEqual in currency Pr_id.
// MatAmount reports the quantity before that addition. AddAmountPrice is the value of the whole
// addition, not a price per unit.
long double TDc_StorPricing::GetMatCostPriceBeforeBill(int MAtid, int bill_id, long double unitEqual,
                                                       TDateTime Bill_MovementDAte, int Pr_id, long double Pr_Equal,
                                                       const TStockKey& key, int Storid,
                                                       long double& MatAmount, int MatCurId, long double MatCurEqual,
                                                       bool ExceptBillItems, long double AddAmount,
                                                       long double AddAmountPrice, int uptoBillId,
                                                       int uptobilldetailid, bool GetLastCostIfNotExists,
                                                       bool BeforeTheDay) const {
  TBc_Functions& f = Functions();
  TBc_StorFunctions& stor = Stor();
  MatAmount = 0;
  auto q = Connection().CreateQuery();
  BuildMatCostBeforeBillSql(*session_, q->SQL(), MAtid, bill_id, Bill_MovementDAte, key, Storid, MatCurId,
                            static_cast<double>(MatCurEqual), ExceptBillItems, uptoBillId, uptobilldetailid,
                            BeforeTheDay);
  const std::string statement = q->SQL().Text();
  const TDateTime now = Now();
  // An empty saved result means that no row was found; unlike in LastCostLookup it is not
  // replayed, and the statement runs again.
  const bool replay = statement == stor.FMatCostPriceBeforeBillSql && !stor.FMatCostPriceBeforeBillResult.empty() &&
                      WithinTwoSeconds(stor.FMatCostPriceBeforeBillDAteTime, now);
  if (!replay) stor.FMatCostPriceBeforeBillSql = statement;
  if (replay) {
    // The saved text selects totalamount and lastVal but no movesin, which is why the store moves
    // are folded in for a fresh row only.
    q->SQL().Clear();
    q->SQL().Add(stor.FMatCostPriceBeforeBillResult);
  }
  q->Open();
  const bool row = !q->IsEmpty();
  long double qty = row ? q->FieldByName("totalamount").AsFloat() : 0;
  double last = row ? q->FieldByName("lastVal").AsFloat() : 0;
  // A store costed apart: its own average, with the moves into it since its latest purchase.
  if (row && !replay && StoreMovesFold(*session_, Storid))
    last = FoldStoreMoves(*session_, q->FieldByName("movesin").AsString(), static_cast<double>(qty));
  long double value = last * qty;
  MatAmount = qty;
  auto extended = [&](long double v) { return static_cast<long double>(f.RoundVal(static_cast<double>(v), ftExtendRound)); };
  // Stock at or below zero is dropped with its value before the addition. With -5 at 10 and an
  // addition of 10 worth 120 the cost is 120 / 10 = 12; kept in, the shortage would give (-50 +
  // 120) / 5 = 14.
  if (qty <= 0 || extended(qty + AddAmount) == 0) qty = 0, value = 0;
  // With no stock and nothing added, a quantity of 1 carries the last value through the division
  // below: 0 in stock with a last value of 8 gives 8, not 0. MatAmount keeps the true quantity.
  if (MatAmount <= 0 && AddAmount == 0 && AddAmountPrice == 0 && row && last != 0) qty = 1, value = last;
  qty = extended(qty + AddAmount);
  // The added value is in the transaction's currency and has to be converted to the item's before
  // the two are summed: 10 at 5 plus 10 worth 70 give 120 / 20 = 6.
  value += TDc_AccFunctions::CalcCurVal(static_cast<double>(AddAmountPrice), Pr_id, static_cast<double>(Pr_Equal),
                                        MatCurId, static_cast<double>(MatCurEqual));
  // A quantity of 0 is divided as 1, which avoids a division by zero.
  long double result = extended(value / (qty == 0 ? 1 : qty) * unitEqual);
  result = TDc_AccFunctions::CalcCurVal(static_cast<double>(result), MatCurId, static_cast<double>(MatCurEqual), Pr_id,
                                        static_cast<double>(Pr_Equal));
  // Here the fallback reads the costprice column, since GetCostPrice is passed as true.
  if (result == 0 && GetLastCostIfNotExists)
    result = GetLAstCostBuyPRiceBeforeBill(MAtid, Pr_id, bill_id, unitEqual, Bill_MovementDAte, Pr_Equal, MatCurId,
                                           MatCurEqual, Storid, key, true, false);
  stor.FMatCostPriceBeforeBillDAteTime = now;
  // The cost is saved per base unit, because unitEqual is not part of the statement that
  // identifies the answer: 24 for a factor of 12 is kept as 2 and can serve a call for another
  // unit.
  stor.FMatCostPriceBeforeBillResult =
      row ? "select " + FloatToStr(static_cast<double>(MatAmount + AddAmount)) + " as totalamount," +
                FloatToStr(static_cast<double>(result / (unitEqual == 0 ? 1 : unitEqual))) + " as lastVal"
          : std::string();
  return result;
}

// Makes the next lookup read the tables again. Code that changes bill lines and asks for a cost
// within two seconds needs this call, since the statement text would still match. The saved times
// can stay, as they count only after a match.
void TDc_StorPricing::ForgetCostLookups() const {
  TBc_StorFunctions& stor = Stor();
  stor.FLastCostSql.clear();
  stor.FLastCostResult.clear();
  stor.FMatCostPriceBeforeBillSql.clear();
  stor.FMatCostPriceBeforeBillResult.clear();
}

// Chooses between two costs: with a beforebill it is the last purchase cost before that bill,
// otherwise the average of the present balances. A UtEQaul of -1 is replaced by the factor of unid
// first, as both paths multiply by it.
long double TDc_StorPricing::getActualMatMedAvg(int mat_id, const TStockKey& key, int StroID, int pr_id, int unid,
                                                long double Pr_Equal, int brid, int beforebill,
                                                TDateTime Movement_Date, long double UtEQaul,
                                                bool GetLastCostIfNoAmount, int CurrentBillId) const {
  if (UtEQaul == -1) UtEQaul = Stor().GetUtEqual(unid);
  if (beforebill != 0) {
    TStockKey k = key;
    // The lookup before a bill takes its branch from the key, whereas GetMatCostPrice below gets
    // brid as an argument.
    k.brid = brid;
    return GetLAstCostBuyPRiceBeforeBill(mat_id, pr_id, beforebill, UtEQaul, Movement_Date, Pr_Equal, 0, 0, StroID, k,
                                         false, false);
  }
  long double amount = 0;
  return GetMatCostPrice(mat_id, unid, UtEQaul, pr_id, static_cast<double>(Pr_Equal), key, StroID, false, amount,
                         brid, GetLastCostIfNoAmount, CurrentBillId, Movement_Date);
}

}  // namespace quenda
