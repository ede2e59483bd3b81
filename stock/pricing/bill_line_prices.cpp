// Price kinds read from bill lines and stock balances: last, average, highest and lowest prices.
#include <string>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/sql_names.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/pricing/fifo_list.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

bool TDc_StorPricing::Privileged(int privilege) const { return session_->user().Check_privileges(privilege); }

// Takes the table names as arguments so that the same cost rule can be written for a statement
// that uses other aliases.
std::string TDc_StorPricing::LevelCostExpr(const std::string& typeTb, const std::string& detailTb,
                                           const std::string& unitTb, const std::string& field) const {
  return session_->user().CorrectCostPricePrivilage(false, false, false, typeTb + ".BType_iO", typeTb + ".WorkasResturn",
                                                    typeTb + ".per_level", field, false, detailTb + ".Amount",
                                                    unitTb + ".Ut_Equal", false);
}

// Picks the reader for a price kind and checks the privilege where the reader does not. An unknown
// kind, a refused privilege and a missing price are all returned as 0, so a caller cannot tell
// them apart by the result.
long double TDc_StorPricing::BillLinePriceKind(int PStype, int MAtid, int unid, int pr_id, double Pr_Equal,
                                               bool IgnorPricePrivilage, int brid, const TPriceLookup& more) const {
  const TStockKey& key = more.key;
  switch (PStype) {
    case 4: case 5: case 14: case 15: case 22:
      return LastPriceKind(PStype, MAtid, unid, pr_id, Pr_Equal, IgnorPricePrivilage, brid, more);
    case 6: case 7:
      return GetMedPrice(MAtid, PStype == 7, unid, pr_id, Pr_Equal, key, IgnorPricePrivilage, brid, more.StorId, 0);
    case 8: case 9: case 10: case 11:
      // The privilege follows from the kind: 8, 9, 10 and 11 need 444, 445, 446 and 447. A
      // renumbered kind would silently ask for another privilege.
      if (!IgnorPricePrivilage && !Privileged(444 + PStype - 8)) return 0;
      // Kinds 10 and 11 read sales, 8 and 9 purchases; the even ones take the highest price and
      // the odd ones the lowest, so 9 is the lowest purchase price.
      return GetMaxMinPrice(MAtid, PStype >= 10, unid, pr_id, Pr_Equal, PStype == 8 || PStype == 10, key, brid,
                            more.IgnorBillId);
    case 12: {
      // The branch travels in the key here, so the caller's key is copied and brid set in the
      // copy.
      TStockKey balance = key;
      balance.brid = brid;
      // ReturnAmt is handed on only when no bill is left out; with an IgnorBillId it becomes 0.
      return Get_Mat_FifoPriceBeforBill(MAtid, balance, more.StorId, pr_id, unid, Pr_Equal, more.requestAmt,
                                        more.IgnorBillId, more.CurrentBillMOvementDAta, false,
                                        more.IgnorBillId == 0 ? more.ReturnAmt : 0, more.FiFoList, more.BeforeBDId,
                                        more.ReversedAmount);
    }
    case 13: case 16:
      if (!IgnorPricePrivilage && !Privileged(442)) return 0;
      // The -1 stands for an unknown unit factor, which getActualMatMedAvg then reads from unid.
      return getActualMatMedAvg(MAtid, key, more.StorId, pr_id, unid, Pr_Equal, brid, more.BeforBillId,
                                more.CurrentBillMOvementDAta, -1, more.GetLastCostIfNoAmount, more.CurrentBillId);
    case 21:
      // Kind 21 reads the plain line price of the last purchase from any client. A named column
      // wins over GetCostPrice, so the false there changes nothing, and the column is used as it
      // stands, without a privilege expression built around it.
      return GetMatLastPrice(21, MAtid, unid, pr_id, Pr_Equal, key, more.Uptodate, brid, 0, more.IgnorBillId, false,
                             IgnorPricePrivilage, "bill_detail.Price", true, nullptr);
    default:
      return 0;
  }
}

// Finds the last price of the kind and, if that is 0, the price of the caller's secondary kind.
// For kinds 4, 5 and 14 the column stays empty, which leaves GetMatLastPrice to build the cost
// expression itself.
long double TDc_StorPricing::LastPriceKind(int PStype, int MAtid, int unid, int pr_id, double Pr_Equal,
                                           bool IgnorPricePrivilage, int brid, const TPriceLookup& more) const {
  // The column: the line price (22), the line cost with the VAT share of tax-inclusive types
  // (15), else the line cost; the privilege conditions hold whatever IgnorPricePrivilage says.
  std::string column;
  if (PStype == 22)
    column = session_->user().CorrectPricePrivilage(false, false, false, false, false, "Ut_Equal", "bill_type",
                                                    "Bill_detail");
  if (PStype == 15)
    column = session_->user().CorrectCostPricePrivilage(
        false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level",
        "bill_detail.costprice", true, "bill_detail.Amount", "units.Ut_Equal", false);
  // The last purchase or sale of any client.
  const int client = PStype == 4 || PStype == 5 ? 0 : more.ClientId;
  long double result = GetMatLastPrice(PStype, MAtid, unid, pr_id, Pr_Equal, more.key, more.Uptodate, brid, client,
                                       more.IgnorBillId, true, IgnorPricePrivilage, column, true, more.DiscountRec);
  // A secondary kind of -1 means none. One equal to PStype is refused as well, since asking the
  // same kind again would recurse without a new answer.
  if (result != 0 || more.SecondaryPrtype == -1 || more.SecondaryPrtype == PStype) return result;
  TPriceLookup fallback;
  // Of the key just mat_sec is carried over; the colour, size, source, percent and serial fields
  // keep their defaults, so the secondary price is not tied to the exact variant asked for.
  fallback.key.mat_sec = more.key.mat_sec;
  fallback.StorId = more.StorId;
  fallback.requestAmt = more.requestAmt;
  fallback.Uptodate = more.Uptodate;
  // Passes the client as used above, not more.ClientId, so that kinds 4 and 5 stay open to any
  // client in the second lookup too.
  fallback.ClientId = client;
  fallback.ReturnAmt = more.ReturnAmt;
  fallback.IgnorBillId = more.IgnorBillId;
  fallback.GetCostPrice = true;
  return GetMatPriceWithPS(more.SecondaryPrtype, MAtid, unid, pr_id, Pr_Equal, IgnorPricePrivilage, brid, fallback);
}

// Reads the newest matching bill line, first in the current database and then, if TryLastYear
// allows, in last year's. The price is converted to currency pr_id and to the unit unid. A
// non-null DiscountRec receives the two discounts of the same line.
long double TDc_StorPricing::GetMatLastPrice(int PStype, int MAtid, int unid, int pr_id, double Pr_Equal,
                                             const TStockKey& key, TDateTime Uptodate, int brid, int ClientId,
                                             int IgnorBillId, bool GetCostPrice, bool IgnorPricePrivilage,
                                             const std::string& SpecificField, bool TryLastYear,
                                             TDiscountRec* DiscountRec) const {
  // Cleared before the privilege test and the queries, so that an early return of 0 does not leave
  // discounts of an earlier call behind.
  if (DiscountRec) DiscountRec->DiscountPer = DiscountRec->DiscountPer2 = 0;
  // Whatever is not listed here counts as a sale: it needs privilege 440 instead of 439 and reads
  // bill types with BType_iO -1 instead of 1.
  const bool purchase = PStype == 4 || PStype == 14 || PStype == 21;
  if (!IgnorPricePrivilage && !Privileged(purchase ? 439 : 440)) return 0;
  const TBC_Options& o = Options();
  TBc_Functions& f = Functions();
  // The caller's column comes first, then the cost expression if GetCostPrice is set, and the line
  // price expression last. Both built expressions go through the user's privileges.
  std::string column = SpecificField;
  if (column.empty() && GetCostPrice)
    column = session_->user().CorrectCostPricePrivilage(
        false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level",
        "bill_detail.costprice", !purchase, "bill_detail.Amount", "units.Ut_Equal", false);
  if (column.empty())
    column = session_->user().CorrectPricePrivilage(false, false, false, false, false, "units.Ut_Equal", "bill_type",
                                                    "bill_detail");

  TQuery q(&Connection());
  // Builds and opens the whole statement for one database; P is empty or last year's quoted name
  // with a dot. Assigning to sql replaces the earlier text, so a second run does not append to the
  // first. The prefix is needed where a table is introduced; the conditions go on using the bare
  // table names.
  auto open = [&](const std::string& P) {
    SqlLines& sql = q.SQL();
    // The line price is divided by the factor of the line's unit and multiplied by that of the
    // wanted unit: 24 for a unit of 12 is 2 a piece, and 12 for a unit of 6. Rounding comes after
    // both steps, so the price per piece loses no digits in between.
    sql = SqlLines{"SELECT",
                   "ROund(  ((" +
                       TDc_StorFunctions::CorrectBillValForCurrency(pr_id, Pr_Equal, column, "bill.Cur_Id",
                                                                    "bill.Cur_Equal", P + "Currency_Bulletin") +
                       ")",
                   " /(ut_equal)) * (select units.ut_equal from " + P + "units where units.ut_id = " +
                       std::to_string(unid) + ")," + f.GetRoundPRiceExtraDigits() + ")as MAinUnitPric "};
    // These columns are selected under the same test as the one that reads them after the query;
    // the two have to change together.
    if (DiscountRec) sql.Add(",bd_dicountper,bd_dicountper2");
    sql.Add("FROM");
    sql.Add(P + "bill_detail");
    sql.Add("INNER JOIN " + P + "bill ON (bill_detail.Bill_ID = bill.Bill_ID)");
    sql.Add("INNER JOIN " + P + "bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)");
    sql.Add("INNER JOIN " + P + "units ON (bill_detail.Unit_ID = units.Ut_Id)");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(pr_id), P + "Currency_Bulletin");
    sql.Add("WHERE");
    sql.Add(purchase ? "(bill_type.BType_iO = 1) AND" : "(bill_type.BType_iO = -1) AND");
    sql.Add("(bill_type.effectlastpr = 'Y') AND");
    sql.Add("(bill_detail.Process_Material_ID = " + std::to_string(MAtid) + ")");
    if (CheckMatSection()) Stor().addmatcolcondition(sql, key.mat_sec, "bill_detail", false, false);
    Stor().AddMatSpecificationConditionSql(sql, key.colorid, key.sizeid, key.sourceid, key.percentid, "bd_colorid",
                                           "bd_sizeid", "bd_Sourceid", "bd_percentid");
    if (!key.mat_sn.empty()) sql.Add("and bill_detail.m_sn=" + SqlQuotedStr(key.mat_sn));
    f.AddBranshBill(&sql);
    // Without a branch object the statement gets no branch condition from here, and brid has no
    // effect.
    if (TBC_branch* branch = session_->Branch()) {
      branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
      branch->addbranchSonsoSql(brid, "bill_brid", &sql, nullptr, "and");
    }
    // A line's own bd_ccid counts, and 0 there falls back to the bill: bd_ccid 0 on a bill with
    // cc_id 5 matches ccid 5.
    if (o.SepeatecostByCC)
      sql.Add("and  if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)=" + std::to_string(key.ccid));
    // A zero date, client or bill id means no restriction, and its condition is left out.
    if (Uptodate.Value() != 0) sql.Add("And bill.Movement_Date <=" + SqlDateStr(Uptodate));
    if (ClientId != 0) sql.Add("And bill.client_id= " + std::to_string(ClientId));
    if (IgnorBillId != 0) sql.Add("and (bill.Bill_ID != " + std::to_string(IgnorBillId) + " ) ");
    // A line with amount 0 but a gift quantity still counts. The bill id and the line id break
    // ties within one date, so that limit 1 picks the same line on repeated runs.
    for (const char* line : {"and ((bill_detail.Amount+bill_detail.Mat_Gift) !=0)", "ORDER BY",
                             "bill.Movement_Date desc,bill.Bill_ID desc,bill_detail.Bill_Detail_ID desc", "limit 1"})
      sql.Add(line);
    q.Open();
  };
  open("");
  // The previous year's database answers only when this one has no line.
  if (q.IsEmpty() && TryLastYear)
    if (const std::string last_year = o.LastYearDatabase(); !last_year.empty()) open(QuotedName(last_year) + ".");
  if (q.IsEmpty()) return 0;
  if (DiscountRec) {
    DiscountRec->DiscountPer = q.FieldByName("bd_dicountper").AsFloat();
    DiscountRec->DiscountPer2 = q.FieldByName("bd_dicountper2").AsFloat();
  }
  return f.RoundVal(q.FieldByName("MAinUnitPric").AsFloat(), ftExtendRound);
}

// Divides the summed totals by the summed amounts, which weights the balance rows by quantity.
// Totals of 100 and 60 over amounts of 10 and 10 give 8, and with a Pr_equal of 2 the result is 4
// for the base unit.
long double TDc_StorPricing::GetMedPrice(int Mid, bool ForSell, int unID, int /*pr_id*/, double Pr_equal,
                                         const TStockKey& key, bool IgnorPricePrivilage, int /*brid*/, int StorId,
                                         int mat_brid) const {
  if (!IgnorPricePrivilage && !Privileged(ForSell ? 443 : 441)) return 0;
  const TBC_Options& o = Options();
  TBc_Functions& f = Functions();
  SqlLines sql{"SELECT",
               "round(sum( " + GetMatBalancingTotalField(ForSell) + ")/",
               "sum((" + GetMatBalancingAmountField(ForSell) + "))  / " + FloatToStr(Pr_equal) + "  ," +
                   f.GetRoundPRiceExtraDigits() + ") as MatAvg",
               "FROM",
               "mat_balancing",
               "WHERE",
               "(mat_balancing.mat_id=" + std::to_string(Mid) + " )"};
  if (o.SepeatecostBySpecifications)
    Stor().AddMatSpecificationConditionSql(sql, key.colorid, key.sizeid, key.sourceid, key.percentid, "mat_colorid",
                                           "mat_sizeid", "mat_Sourceid", "mat_percentid");
  sql.Add(Stor().addmatbalancecond(key.mat_sec));
  f.AddGeneralStorCondtions(&sql, "mat_balancing", "storage_id", false);
  if (o.SepeateCostBySn && !key.mat_sn.empty()) sql.Add("and matbal_sn=" + SqlQuotedStr(key.mat_sn));
  if (o.SepeatecostByCC) sql.Add("and mat_cc=" + std::to_string(key.ccid));
  if (o.SepeatecostByBr) sql.Add("and mat_brid=" + std::to_string(mat_brid));
  // The balance is narrowed to one store only when costs are kept per store and a store was named;
  // StorId 0 averages over the stores that the general conditions let through.
  if (o.SeperateMatCostForStor && StorId != 0) sql.Add("and storage_id=" + std::to_string(StorId));
  const Variant avg = Connection().RunSelect(sql.Text());
  // Sums over no rows are null, and MySQL also gives null for a division by zero, so an item
  // without balances or with amounts that cancel out ends here with 0.
  if (avg.IsNull()) return 0;
  // The average is per base unit; a unit that is not found counts with a factor of 1.
  const double factor =
      Connection().RunSelect("select ut_equal from units where ut_id= " + std::to_string(unID), Variant(1.0)).ToFloat(1);
  return RoundToDigit(avg.ToFloat(0) * factor, -3, 2);
}

// Takes the highest or lowest line cost over the purchases or the sales of an item, in one
// aggregate and without a date limit.
long double TDc_StorPricing::GetMaxMinPrice(int Mid, bool ForSell, int unID, int pr_id, double Pr_equal, bool IsMAxPr,
                                            const TStockKey& key, int brid, int IgnorBillId) const {
  const TBC_Options& o = Options();
  TBc_Functions& f = Functions();
  TQuery q(&Connection());
  SqlLines& sql = q.SQL();
  // The cost column goes in through the user's cost rule, so the extreme is taken over values this
  // user may see.
  const std::string cost = LevelCostExpr("bill_type", "bill_detail", "units", "bill_detail.costprice");
  // Currency and unit are converted inside the aggregate, so that unlike lines can be compared. Of
  // 24 for a unit of 12 and 3 for a piece the highest is the second, and asked for the unit of 12
  // it comes out as 36.
  sql = SqlLines{"SELECT",
                 std::string(IsMAxPr ? "Max" : "Min") + "( (( " +
                     TDc_StorFunctions::CorrectBillValForCurrency(pr_id, Pr_equal, cost, "bill.Cur_Id",
                                                                  "bill.Cur_Equal", "currency_bulletin") +
                     ") ",
                 "/units.ut_equal  )* (select units.ut_equal from units where units.ut_id = :PUID)) ",
                 "MP",
                 "FROM",
                 "bill_detail",
                 "INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)",
                 "INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)",
                 "INNER JOIN units ON (bill_detail.Unit_ID = units.Ut_Id)"};
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(pr_id));
  // Only Amount is tested here, not Amount plus gift as in GetMatLastPrice, so a line that is
  // purely a gift cannot become the lowest price.
  for (const char* line : {"WHERE", "(bill_type.BType_iO = :PIO) AND", "(bill_detail.Process_Material_ID = :PMID) AND",
                           "(bill_detail.Process_Id = 0)", "And  (bill_type.effectlastpr = 'Y')",
                           "and (bill_detail.Amount !=0)"})
    sql.Add(line);
  if (IgnorBillId != 0) sql.Add("and (bill.Bill_ID != " + std::to_string(IgnorBillId) + " ) ");
  if (CheckMatSection()) Stor().addmatcolcondition(sql, key.mat_sec, "bill_detail", false, false);
  Stor().AddMatSpecificationConditionSql(sql, key.colorid, key.sizeid, key.sourceid, key.percentid, "bd_colorid",
                                         "bd_sizeid", "bd_Sourceid", "bd_percentid");
  // As in GetMatLastPrice, a line with bd_ccid 0 takes the cc_id of its bill.
  if (o.SepeatecostByCC)
    sql.Add("and  if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)=" + std::to_string(key.ccid));
  f.AddBranshBill(&sql);
  if (TBC_branch* branch = session_->Branch()) {
    branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
    branch->addbranchSonsoSql(brid, "bill_brid", &sql, nullptr, "and");
  }
  // BType_iO is -1 for sales and 1 for purchases. The values are bound by name, so the early place
  // of PUID in the select list does not matter.
  q.ParamByName("PIO").SetAsInteger(ForSell ? -1 : 1);
  q.ParamByName("PMID").SetAsInteger(Mid);
  q.ParamByName("PUID").SetAsInteger(unID);
  q.Open();
  return q.IsEmpty() ? 0 : q.FieldByName("MP").AsFloat();
}

}  // namespace quenda
