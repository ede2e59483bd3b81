// Price kinds kept per unit of measure and per branch.
#include <string>

#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/read_ahead_p.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

namespace {

// Ties a price kind number to its column in units and to the column of branch_matprice that can
// override it for a branch.
struct StandardPrice {
  int kind;
  const char* unit_column;
  const char* branch_column;
};

// A kind that is not listed here is no standard price: GetBranshSpecialPrice then returns its
// default, and GetMatPriceWithPS hands the kind to BillLinePriceKind. The column names go into SQL
// text as they stand, so both must exist in their tables.
constexpr StandardPrice kStandardPrices[] = {
    {0, "Ut_BuyPrice", "brp_buyprice"},   {1, "Ut_Sell_Price", "brp_sellprice"},
    {2, "Ut_HG_Price", "brp_hgprice"},    {3, "Ut_G_Price", "brp_gprice"},
    {17, "Ut_Exp_Price", "brp_Exp_Price"}, {18, "Ut_Dis_Price", "brp_Dis_Price"},
};

// The pointer leads into the constant table and stays valid for the whole run. Null means an
// unlisted kind; StandardPriceSql does not test for it, so its callers must.
const StandardPrice* FindStandard(int kind) {
  for (const StandardPrice& p : kStandardPrices)
    if (p.kind == kind) return &p;
  return nullptr;
}

}  // namespace

std::string TDc_StorPricing::GetMatBalancingAmountField(bool ForSell) {
  return ForSell ? "mat_outamount" : "mat_inamount";
}

std::string TDc_StorPricing::GetMatBalancingTotalField(bool ForSell) {
  return ForSell ? "mat_outtotalprice" : "mat_intotalprice";
}

// One row is enough to answer; an empty table falls back to the default 0 and gives false.
bool TDc_StorPricing::HaveBranchSpecialPrice() const {
  return Connection().RunSelect("select brp_ID from branch_matprice limit 1", Variant(int64_t{0})).ToInt64() != 0;
}

// Branch 0 stands for the session's branch. With no branch at all, or a kind outside the table,
// the default comes back and no statement is run.
long double TDc_StorPricing::GetBranshSpecialPrice(int Brid, int Pr_type, int pr_id, int utid, double Pr_Equal,
                                                   long double DeFaultVal) const {
  if (Brid == 0 && session_->Branch()) Brid = session_->Branch()->br_id;
  const StandardPrice* price = FindStandard(Pr_type);
  if (Brid == 0 || !price) return DeFaultVal;
  const std::string column = TDc_AccFunctions::CorrectFieldCurrency(
      Functions().AddPricetoSql(Pr_type, price->branch_column, false, true), "currency.cur_id", "currency.Cur_Equal",
      pr_id, Pr_Equal, false);
  // For branch 7 the test brp_brid!=7 is 0 on its own row and 1 on the others, so its own price
  // sorts first; the other branches of the list follow from the highest id down.
  const std::string sql = "select round(" + column + "," + Functions().GetRoundPRiceExtraDigits() +
                          ") as Price from branch_matprice" +
                          " INNER JOIN currency ON (branch_matprice.brp_curid = currency.Cur_id)" +
                          " where brp_utid=" + std::to_string(utid) + " and brp_brid in " + BranchFatherList(Brid) +
                          " order by brp_brid!=" + std::to_string(Brid) + ",brp_brid desc";
  return Connection().RunSelect(sql, Variant(static_cast<double>(DeFaultVal))).ToFloat(0);
}

// Builds two forms of one read. Without units it is the single read with the parameters :pmid and
// :puid; with a list such as "4,9" it reads all those units at once for the read-ahead. PStype
// must be a kind of the table.
std::string TDc_StorPricing::StandardPriceSql(int PStype, int pr_id, double Pr_Equal, bool IgnorPricePrivilage,
                                              const std::string& units) const {
  const StandardPrice* price = FindStandard(PStype);
  const std::string column = TDc_AccFunctions::CorrectFieldCurrency(
      Functions().AddPricetoSql(PStype, price->unit_column, false, !IgnorPricePrivilage), "currency.cur_id",
      "currency.Cur_Equal", pr_id, Pr_Equal, false);
  // The buy price keeps the quantity digits; the others the extended price digits.
  const std::string digits = PStype == 0 ? std::to_string(Functions().GetRoundCountDigits())
                                         : Functions().GetRoundPRiceExtraDigits();
  SqlLines sql{"SELECT",
               "round(" + column + "," + digits + ") as " + price->unit_column,
               "FROM",
               "units",
               "INNER JOIN material ON (units.Ut_Mat_ID = material.Material_id)",
               "INNER JOIN currency ON (material.Cur_Id = currency.Cur_id)",
               "WHERE"};
  if (units.empty()) {
    sql.Add("(material.Material_id = :pmid) AND");
    sql.Add("(units.Ut_Id = :puid)");
  } else {
    // Index 1 is the line with the price column, so the lines above it must keep their order. The
    // price stays the first field, and ra_item must stay the last one, because PutAnswers takes
    // the last column as the line id.
    sql[1] += ",material.Material_id as ra_material,units.Ut_Id as ra_item";
    sql.Add("(units.Ut_Id in (" + units + "))");
  }
  return sql.Text();
}

// Tries the sources from the most specific to the most general: serial number, branch, then the
// unit's own price. A result of 0 counts as not found, so a price stored as 0 also passes on to
// the next source.
long double TDc_StorPricing::GetMatPriceWithPS(int PStype, int MAtid, int unid, int pr_id, double Pr_Equal,
                                               bool IgnorPricePrivilage, int brid, const TPriceLookup& more) const {
  long double result = 0;
  if (!FindStandard(PStype)) {
    result = BillLinePriceKind(PStype, MAtid, unid, pr_id, Pr_Equal, IgnorPricePrivilage, brid, more);
    return Functions().RoundVal(static_cast<double>(result), ftExtendRound);
  }
  // A serial number sells at the sell price its purchase line recorded.
  if (PStype == 1 && Options().SetSnPriceFromBuyBills && !more.key.mat_sn.empty()) {
    // The key takes over just the serial number and ccid; the other parts of more.key are left at
    // their defaults.
    TStockKey sn;
    sn.mat_sn = more.key.mat_sn;
    sn.ccid = more.key.ccid;
    result = GetMatLastPrice(4, MAtid, unid, pr_id, Pr_Equal, sn, TDateTime(), brid, 0, more.IgnorBillId, false,
                             false, "bd_sellprice", true, nullptr);
  }
  if (result == 0) result = GetBranshSpecialPrice(brid, PStype, pr_id, unid, Pr_Equal, 0);
  if (result == 0) {
    // The text this prepares is also the key under which an answer is stored and looked up. Both
    // sides go through this one lambda, since a difference of one character would miss the answer.
    auto prepare = [&](TQuery& q, int64_t item, int64_t unit) {
      q.SQL().SetText(StandardPriceSql(PStype, pr_id, Pr_Equal, IgnorPricePrivilage));
      q.ParamByName("pmid").SetAsInteger(item);
      q.ParamByName("puid").SetAsInteger(unit);
    };
    auto single = [&](int64_t item, int64_t unit) {
      TQuery q(&Connection());
      prepare(q, item, unit);
      return q.PreparedText();
    };
    // The lines of a bill being written read the prices of their units with one statement.
    pricing_detail::TReadAheadPlan plan;
    // absent stays None, so single_of_id may stay unset; an announced unit without a row gets no
    // answer and is read alone.
    plan.kind = kReadAheadUnits;
    plan.grouped = [&](const std::string& ids) {
      return StandardPriceSql(PStype, pr_id, Pr_Equal, IgnorPricePrivilage, ids);
    };
    // The item comes from the row, not from MAtid, because the grouped rows belong to different
    // items.
    plan.single_of_row = [&](const TDataSet& row) {
      return single(row.FieldByName("ra_material").AsLargeInt(), row.FieldByName("ra_item").AsLargeInt());
    };
    TClientDataSet ahead;
    TQuery q(&Connection());
    prepare(q, MAtid, unid);
    const bool answered = pricing_detail::ReadAhead(Connection(), plan, unid, q.PreparedText(), ahead);
    // The single read runs when the read-ahead has nothing for this unit; no row in either place
    // leaves the result at 0.
    if (!answered) q.Open();
    const TDataSet& rows = answered ? static_cast<const TDataSet&>(ahead) : q;
    if (!rows.IsEmpty()) result = rows.Fields(0).AsFloat();
  }
  return Functions().RoundVal(static_cast<double>(result), ftExtendRound);
}

}  // namespace quenda
