// The actual average cost from the stock balances and the currency costs are kept in.
#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "common/numbers.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/avg_cost_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/read_ahead_p.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// Without costs per item currency this is currency 1 and the arguments are not looked at. A
// non-zero ACurId saves the read of the item's row; 0 asks for it.
int TDc_StorPricing::GetMatCostCurId(int AMatId, int ACurId) const {
  if (!Options().UseMatCurForCost) return 1;
  if (ACurId != 0) return ACurId;
  return static_cast<int>(
      Connection()
          .RunSelect("select cur_id from material where material_id=" + std::to_string(AMatId), Variant(int64_t{0}))
          .ToInt64());
}

// The order of the tests decides which rate wins. In the transaction's own currency its rate is
// taken even over a given AMatCurEqual: currency 2 on both sides with rates 3.75 (transaction) and
// 3.70 (item) gives 3.75. Next comes a positive given rate, then the rate of the date; 1 is left
// when there are no account functions to ask.
double TDc_StorPricing::GetMatCostCurEqual(int AMatCurId, double AMatCurEqual, TDateTime ATransactionDate,
                                           int ATransactionCurId, double ATransactionCurEqual) const {
  if (!Options().UseMatCurForCost) return 1;
  if (AMatCurId == ATransactionCurId) return ATransactionCurEqual;
  if (AMatCurEqual > 0) return AMatCurEqual;
  if (!session_->AccFunctions()) return 1;
  return session_->AccFunctions()->GetCurrencyEqual(AMatCurId, ATransactionDate);
}

// One builder serves two shapes: a single item, or a list of items grouped with one row apiece.
// Both have to carry the same conditions, or an item's cost would depend on whether it was read
// alone or with others, so a new condition belongs outside the per_item branches.
std::string TDc_StorPricing::MatCostPriceSql(const std::string& items, bool per_item, int pr_id, double Pr_equal,
                                             const TStockKey& key, int Storid, bool GetMatAmount, int brid) const {
  const TBC_Options& o = Options();
  const std::string d = Functions().GetRoundPRiceExtraDigits();
  const bool itemCurrency = o.UseMatCurForCost;
  SqlLines sql;
  sql.Add("SELECT ");
  AvgCostFields f;
  if (itemCurrency) f.CurIdFld = "currency.Cur_id", f.CurEqualFld = "currency.Cur_Equal";
  f.Alias = "MatAvg";
  f.AddBalance = GetMatAmount;
  f.Decimals = StrToIntSafe(d, 0);
  f.WantedCurId = pr_id;
  f.WantedEqual = Pr_equal;
  AddAvgCostFieldsToSql(f, sql);
  // Names the item of a grouped row; CostPricePlan reads ra_item to tell which item the row
  // answers.
  if (per_item) sql.Add(",mat_balancing.mat_id as ra_item");
  sql.Add("FROM");
  sql.Add("  mat_balancing");
  if (itemCurrency) {
    sql.Add("INNER JOIN material ON (material.material_id = mat_id)");
    sql.Add("INNER JOIN currency ON (currency.Cur_id = material.Cur_id)");
  }
  sql.Add("WHERE");
  sql.Add(per_item ? "(mat_balancing.mat_id in (" + items + ") )" : "(mat_balancing.mat_id=" + items + " )");
  if (CheckMatSection()) sql.Add(Stor().addmatbalancecond(key.mat_sec));
  Functions().AddGeneralStorCondtions(&sql, "mat_balancing", "storage_id", false, brid);
  if (o.SepeatecostBySpecifications) sql.Add(SpecCondition(key));
  // Storid 0 and an empty mat_sn drop their condition, while ccid below is compared even when it
  // is 0.
  if (Storid != 0 && o.SeperateMatCostForStor) sql.Add("and mat_balancing.storage_id=" + std::to_string(Storid));
  if (o.SepeateCostBySn && !key.mat_sn.empty()) sql.Add("and matbal_sn=" + SqlQuotedStr(key.mat_sn));
  if (o.SepeatecostByCC) sql.Add("and mat_cc=" + std::to_string(key.ccid));
  // The main branch is branch 0: with costs kept per branch it is a key like any other.
  if (o.SepeatecostByBr) sql.Add("and mat_brid=" + std::to_string(brid));
  if (per_item) sql.Add("group by mat_balancing.mat_id");
  return sql.Text();
}

// Describes how the averages of many items can be read together with the same arguments. The
// lambdas copy the key, since the plan is used after this method returns, but hold a bare this, so
// the plan must not outlive the object.
pricing_detail::TReadAheadPlan TDc_StorPricing::CostPricePlan(int pr_id, double Pr_equal, const TStockKey& key,
                                                              int Storid, bool GetMatAmount, int brid) const {
  auto text = [this, pr_id, Pr_equal, key, Storid, GetMatAmount, brid](const std::string& items, bool per_item) {
    return MatCostPriceSql(items, per_item, pr_id, Pr_equal, key, Storid, GetMatAmount, brid);
  };
  pricing_detail::TReadAheadPlan plan;
  plan.kind = kReadAheadStockItems;
  plan.grouped = [text](const std::string& ids) { return text(ids, true); };
  // Rebuilds the one-item text for the item of a grouped row. AverageCostNow passes its own
  // one-item text along with the plan, so these texts must come from the same builder with the
  // same arguments.
  plan.single_of_row = [text](const TDataSet& row) { return text(row.FieldByName("ra_item").AsString(), false); };
  plan.single_of_id = [text](int64_t id) { return text(std::to_string(id), false); };
  // An item without balance rows has no group in the grouped result, but read alone it gives one
  // row with a null average. NullRow keeps the two alike, and AverageCostNow turns both into 0.
  plan.absent = pricing_detail::AbsentAnswer::NullRow;
  return plan;
}

long double TDc_StorPricing::GetMatCostPrice(int Mid, int unID, long double ut_eqaul, int pr_id, double Pr_equal,
                                             const TStockKey& key, int Storid, bool GetMatAmount,
                                             long double& Mamount, int brid, bool GetLastCostIfNotExists,
                                             int BillId, TDateTime movementDAte) const {
  // ut_eqaul goes in by reference and a -1 is resolved there only once an average was found, so it
  // can still be -1 here when the item has no balance.
  const long double average = AverageCostNow(Mid, unID, ut_eqaul, pr_id, Pr_equal, key, Storid, GetMatAmount,
                                             Mamount, brid);
  if (!GetMatAmount || Mamount > 0 || !GetLastCostIfNotExists || BillId < 1) return average;
  // Nothing in stock: the cost the item last came in at before the bill.
  if (ut_eqaul == -1) ut_eqaul = UnitFactor(unID);
  // The last-cost lookup has no branch argument and reads the branch from the key, so brid is put
  // into a copy.
  TStockKey before = key;
  before.brid = brid;
  return GetLAstCostBuyPRiceBeforeBill(Mid, pr_id, BillId, ut_eqaul, movementDAte, Pr_equal, 0, 0, Storid, before,
                                       false, false);
}

long double TDc_StorPricing::UnitFactor(int unID) const {
  return Connection()
      .RunSelect("select ut_equal from units where ut_id=" + std::to_string(unID), Variant(1.0))
      .ToFloat(1);
}

// Gives the average and, with GetMatAmount, the balance, both in the unit asked for. Mamount is 0
// on the early return and when no amount was asked, so 0 alone does not prove an empty stock.
long double TDc_StorPricing::AverageCostNow(int Mid, int unID, long double& ut_eqaul, int pr_id, double Pr_equal,
                                            const TStockKey& key, int Storid, bool GetMatAmount,
                                            long double& Mamount, int brid) const {
  Mamount = 0;
  auto text = [&](const std::string& items, bool per_item) {
    return MatCostPriceSql(items, per_item, pr_id, Pr_equal, key, Storid, GetMatAmount, brid);
  };
  TQuery q(&Connection());
  // The text is set even if the statement is not run, because ReadAhead below is given the
  // prepared text.
  q.SQL().SetText(text(std::to_string(Mid), false));
  // The lines of a bill being written read their items' averages with one statement.
  const pricing_detail::TReadAheadPlan plan = CostPricePlan(pr_id, Pr_equal, key, Storid, GetMatAmount, brid);
  TClientDataSet ahead;
  const bool answered = pricing_detail::ReadAhead(Connection(), plan, Mid, q.PreparedText(), ahead);
  if (!answered) q.Open();
  const TDataSet& rows = answered ? static_cast<const TDataSet&>(ahead) : q;
  // An aggregate always gives one row; without balance rows its average is null.
  if (rows.IsEmpty() || rows.FieldByName("MatAvg").IsNull()) return 0;
  if (ut_eqaul == -1) ut_eqaul = UnitFactor(unID);
  // The balance is divided by the unit factor and the average multiplied by it: 24 pieces at 1.5
  // in a unit of 12 are 2 units at 18. A factor of 0 leaves Mamount at 0 and avoids the division.
  if (GetMatAmount && ut_eqaul != 0) Mamount = rows.FieldByName("mbal").AsFloat() / ut_eqaul;
  return Functions().RoundVal(static_cast<double>(rows.FieldByName("MatAvg").AsFloat() * ut_eqaul), ftExtendRound);
}

}  // namespace quenda
