// Bill value, condition and standard-price SQL fragments.
#include <array>

#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/numbers/rounding.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/sql_out_p.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
using stock_detail::AddTo;
using stock_detail::Trim;
// Ties a price index to its column in the units table and to the branch column that may replace
// it. The index is the kind callers pass, not the position in the table: 17 stands at position 4.
struct StandardPrice {
  int kind;
  const char* unit_column;
  const char* branch_column;
};
// The order here is also the column order AddStandardPricessToSql writes. The size has to match
// the rows: a size larger than the list would add zeroed entries with null column names and kind
// 0.
constexpr std::array<StandardPrice, 6> kStandardPrices{{{0, "Ut_BuyPrice", "brp_buyprice"},
                                                        {1, "Ut_Sell_Price", "brp_sellprice"},
                                                        {2, "Ut_HG_Price", "brp_hgprice"},
                                                        {3, "Ut_G_Price", "brp_gprice"},
                                                        {17, "Ut_Exp_Price", "brp_Exp_Price"},
                                                        {18, "Ut_Dis_Price", "brp_Dis_Price"}}};

// Points into the constant table, so the result stays valid. An index outside the table gives
// nullptr, which callers must test before reading a column name.
const StandardPrice* FindStandard(int kind) {
  for (const auto& p : kStandardPrices)
    if (p.kind == kind) return &p;
  return nullptr;
}
}  // namespace

// For level 5 and table bill this gives " And bill.per_level<= 5 ". AddAnd is false when the
// condition comes first after "where".
std::string TDc_StorFunctions::AddBillGeneralConDtions(SqlLines* sql, bool AddAnd, const std::string& TblName,
                                                       bool ShowHideRoutedPerLevel) const {
  const std::string L = std::to_string(UserLevel());
  std::string r = AddAnd ? " And " : " ";
  if (ShowHideRoutedPerLevel) r += "(";
  r += TblName + ".per_level<= " + L + " ";
  // Closes the bracket opened above under the same flag. The bracket is needed because "and" binds
  // tighter than "or": without it rows at per_level 1000 would slip past the caller's other
  // conditions.
  if (ShowHideRoutedPerLevel) r += " or " + TblName + ".per_level=" + "1000" + ")";
  // Stands outside the bracket, so it also limits the rows let in by the 1000 case to the user's
  // own.
  if (Options().User_HideOtherUsersBills)
    r += "\r\n and " + TblName + ".User_ID=" + std::to_string(ParentSession().user().UserID);
  return AddTo(sql, r);
}

// The level is tested per row by the database: for level 5 with VAT taken off the text is "if(
// (bill_type.per_level<=5 ),bill.total-Bill_VAtVal,0 )". The statement therefore has to join
// bill_type unless IgnorPricePrivilage is set.
std::string TDc_StorFunctions::CorrectBilltotalPrivilage(bool addas, bool IgnorPricePrivilage, bool DecVatValue,
                                                         bool decInsurVal, const std::string& ATbBill) const {
  // Both deductions are written without a table name, so these column names must be unique among
  // the joined tables.
  const std::string V = DecVatValue ? "-Bill_VAtVal" : "";
  const std::string I = decInsurVal ? "-bill_insval" : "";
  const std::string A = addas ? " as total" : "";
  if (IgnorPricePrivilage) return ATbBill + ".total" + V + I + " " + A;
  return "if( (bill_type.per_level<=" + std::to_string(UserLevel()) + " )," + ATbBill + ".total" + V + I + ",0 )" + A;
}

// Starts from costbuyprice and wraps it in up to two conditions, the outer one deciding first.
std::string TDc_StorFunctions::GetcostbuypriceField(const std::string& ABill_typeTbl,
                                                    const std::string& Abill_detailTbl) const {
  const std::string& D = Abill_detailTbl;
  std::string R = D + ".costbuyprice";
  if (Options().BillcostPrIndex == 12) {
    const std::string C = TDc_Functions::GetInputBillTypesCondition();
    R = "if(not " + C + "," + D + ".continuousinv_price," + R + ") ";
  }
  // Wraps whatever was built above, so it takes precedence: a type with continuous inventory uses
  // continuousinv_price, and the others fall through to the earlier expression.
  if (Options().UseContinousInvCost)
    R = "if(" + ABill_typeTbl + ".BType_continuousinv='Y'," + D + ".continuousinv_price," + R + ") ";
  return R;
}

// The table names are fixed, so the statement must use bill_type and bill_detail under those
// names. The alias depends on the path: costprice on the first two, costbuyprice on the last.
std::string TDc_StorFunctions::CorrectCostbuyPricePrivilage(bool addas, bool IgnorPricePrivilage,
                                                            bool CheckCostPricePrivilage) const {
  const std::string F = GetcostbuypriceField("bill_type", "bill_detail");
  if (IgnorPricePrivilage) return F + " " + (addas ? " as costprice" : "");
  // Without the privilege the cost is a plain 0 for all rows, whatever the level of their bill
  // type.
  if (CheckCostPricePrivilage && !HasPrivilege(448)) return std::string("0 ") + (addas ? " as costprice" : "");
  return "if( (bill_type.per_level<=" + std::to_string(UserLevel()) + " )," + F + ",0 )" +
         (addas ? " as costbuyprice" : "");
}

// Multiplies by the bill's rate and divides by the rate of the wanted currency: 100 at bill rate 4
// and wanted rate 2 gives 200. If the bill is already in the wanted currency it divides by the
// bill's own rate, so 100 stays 100 even if that currency's rate is different now.
std::string TDc_StorFunctions::CorrectBillValForCurrency(const std::string& CurFld, const std::string& CurEqualFld,
                                                         const std::string& ValFld, const std::string& BillCurId,
                                                         const std::string& BillCurEqaul,
                                                         const std::string& CurBullTbl) {
  const std::string BI = BillCurId.empty() ? "bill.Cur_Id" : BillCurId;
  const std::string BE = BillCurEqaul.empty() ? "bill.Cur_Equal" : BillCurEqaul;
  // A cb_CurEqaul rate wins over CurEqualFld, which serves only when the former is NULL. The name
  // is written even with an empty CurBullTbl, so the statement must always supply that column.
  return "(" + ValFld + "*" + BE + " / if(" + BI + "=" + CurFld + "," + BE + "," + "ifnull(" +
         (CurBullTbl.empty() ? "" : CurBullTbl + ".") + "cb_CurEqaul," + CurEqualFld + ")" + "))";
}

// Same formula with a fixed currency and rate, which go into the text as literals in place of
// column names.
std::string TDc_StorFunctions::CorrectBillValForCurrency(int CurId, double CurEqual, const std::string& ValFld,
                                                         const std::string& BillCurId, const std::string& BillCurEqaul,
                                                         const std::string& CurBullTbl) {
  return CorrectBillValForCurrency(std::to_string(CurId), FloatToStr(CurEqual), ValFld, BillCurId, BillCurEqaul,
                                   CurBullTbl);
}

// Orders keep currency and rate in cust_or, so these replace the bill columns that empty arguments
// would select.
std::string TDc_StorFunctions::CorrectOrderValForCurrency(const std::string& CurFld, const std::string& CurEqualFld,
                                                          const std::string& ValFld) {
  return CorrectBillValForCurrency(CurFld, CurEqualFld, ValFld, "cust_or.cur_id", "cust_or.cur_equal", "");
}

std::string TDc_StorFunctions::CorrectOrderValForCurrency(int CurId, double CurEqual, const std::string& ValFld) {
  return CorrectOrderValForCurrency(std::to_string(CurId), FloatToStr(CurEqual), ValFld);
}

// The option is the main switch: when it is off, neither flag of the bill type counts.
bool TDc_StorFunctions::CheckVatEnabled(bool BType_usevat, bool BType_usettc) const {
  return Options().EnableVat && (BType_usettc || BType_usevat);
}

// Gives the ids as text for an "in (...)". The list of groups must not be empty, since it goes
// into such a bracket itself; the callers here see to that.
std::string TDc_StorFunctions::GetItemGruopItems(const IntArray& MatGroupId) const {
  // Stands in when the groups hold no materials, so the caller gets "-1" and not an empty bracket.
  // It is cleared as soon as there is a row.
  std::string r = "-1,";
  auto q = Connection().CreateQuery();
  q->SQL().Add("select mat_ID from mat_group_det");
  q->SQL().Add("where mg_ID in (" + IntArrayJoin(MatGroupId, ",") + ")");
  q->Open();
  if (!q->IsEmpty()) r.clear();
  for (; !q->Eof(); q->Next()) r += std::to_string(q->Fields(0).AsInteger()) + ",";
  // Drops the last comma: "4,9," becomes "4,9". The text cannot be empty here, as it holds either
  // "-1," or at least one id.
  r.pop_back();
  return r;
}

// No group gives empty text, while a group without materials gives "-1", so the two cases can be
// told apart.
std::string TDc_StorFunctions::GetItemGruopItems(int MatGroupId) const {
  return MatGroupId == 0 ? std::string() : GetItemGruopItems(IntArray{MatGroupId});
}

// No groups means no condition, and nothing is added. With "in" as condition and items 4 and 9 the
// text ends in "in (4,9)"; an empty group then matches only material -1.
std::string TDc_StorFunctions::AddMatGroupCondition(SqlLines* Sql, const IntArray& group_id,
                                                    const std::string& MaterialIdField,
                                                    const std::string& condition) const {
  if (group_id.empty()) return "";
  const std::string G = GetItemGruopItems(group_id);
  if (G.empty()) return "";
  return AddTo(Sql, " and " + MaterialIdField + " " + condition + " (" + G + ")");
}

std::string TDc_StorFunctions::AddMatGroupCondition(SqlLines* Sql, int group_id, const std::string& MaterialIdField,
                                                    const std::string& condition) const {
  if (group_id == 0) return "";
  return AddMatGroupCondition(Sql, IntArray{group_id}, MaterialIdField, condition);
}

// The outer join keeps materials that have no limit row. When the option is off nothing is joined,
// so the statement must not name mat_limits columns in that case.
void TDc_StorFunctions::addMatLimitTb(SqlLines& str, const std::string& MatIdField, bool AddStorageTojoin, int StrId,
                                      const std::string& StorageField) const {
  if (!Options().UseStorLimit) return;
  const std::string head = "  left outer JOIN mat_limits ON ((mat_limits.ml_matid= " + MatIdField + ") and ";
  // Here the store comes from the row itself through StorageField; the other two cases fix it by
  // StrId.
  if (!AddStorageTojoin) {
    str.Add(head + " (" + StorageField + "=mat_limits.ml_strid) )");
  } else if (StrId == 0) {
    // Without a store the limits filed under store -1 are used.
    str.Add(head + " (mat_limits.ml_strid=-1) )");
  } else {
    str.Add(head + "(mat_limits.ml_strid=" + std::to_string(StrId) + ")) ");
    // Only this case brings in the storage table, and through the limit row: a material without a
    // limit gets NULL storage columns.
    str.Add("  left outer JOIN storage ON (mat_limits.ml_strid= storage.Storage_ID)  ");
  }
}

bool TDc_StorFunctions::CheckIfStandardPr(int Prindex) { return FindStandard(Prindex) != nullptr; }

// Price 1 with branch prices gives "ifnull(brp_sellprice,units.Ut_Sell_Price)". The branch column
// has no table name and must come from a join of the caller. Only NULL falls back to the unit
// price; a branch price of 0 is kept.
std::string TDc_StorFunctions::GetPriceFieldByIndex(int Prindex, bool SetBranchPrice, const std::string& AUnitTb) {
  const StandardPrice* p = FindStandard(Prindex);
  if (!p) return "";
  const std::string U = (AUnitTb.empty() ? std::string("units") : AUnitTb) + ".";
  if (SetBranchPrice) return std::string("ifnull(") + p->branch_column + "," + U + p->unit_column + ")";
  return U + p->unit_column;
}

namespace {
std::string LineTable(const std::string& t) { return t.empty() ? std::string("Bill_detail") : t; }
std::string UnitPrefix(const std::string& u) { return u.empty() ? std::string() : u + "."; }
// The expression is written twice into the text, once for the test and once for the value, so it
// has to give the same result both times.
std::string PositiveOnly(const std::string& e) { return "if(" + e + ">0," + e + ",0)"; }

// A value of the row's currency (CurTbl.cur_id at CurTbl.Cur_Equal) in currency Pr_Id at Pr_Equal.
std::string InCurrency(const std::string& column, const std::string& CurTbl, int Pr_Id, double Pr_Equal) {
  // A price of 100 at row rate 4 becomes 200 for Pr_Equal 2. In the same currency the row's rate
  // cancels out and Pr_Equal is ignored.
  return "(" + column + "*" + CurTbl + ".Cur_Equal" + " / if(" + CurTbl + ".cur_id" + "=" + std::to_string(Pr_Id) +
         "," + CurTbl + ".Cur_Equal" + "," + FloatToStr(Pr_Equal) + "))";
}
}  // namespace

// By default the discount is the sum of the two stored fields. With GetOverDiscount it is what
// price exceeds costprice by, times the quantity in units, gifts included: price 10, costprice 8,
// amount 20, gift 4 and Ut_Equal 12 give 2*2 = 4.
std::string TDc_StorFunctions::GetBillItemDiscount(bool IgnorPricePrivilage, bool GetRowTotal, bool GetOverDiscount,
                                                   const std::string& UnitTbl, bool ExcludeVat,
                                                   const std::string& ATbBillDet) const {
  const std::string T = LineTable(ATbBillDet);
  std::string E = "MatDiscount+MatDiscount2";
  if (GetOverDiscount) {
    E = "((price-costprice)*((" + T + ".Amount+" + T + ".Mat_Gift)/" + UnitPrefix(UnitTbl) + "Ut_Equal))";
    // VAT comes off only for types with btype_usettc 'Y', and before the cut at zero below, so a
    // VAT larger than the gap gives 0 and not a negative discount.
    if (ExcludeVat) E = "(" + E + ")- if(btype_usettc='Y',bd_vatval,0) ";
    E = PositiveOnly(E);
  }
  return TDc_Functions::GetBillItemUnitValueExpr(E, UserLevel(), IgnorPricePrivilage, true, T, UnitTbl, GetRowTotal);
}

// The reverse of GetBillItemDiscount: costprice 10, price 8, amount 24 and Ut_Equal 12 give 4.
// Gifts are not counted here, and VAT is taken off without asking for btype_usettc.
std::string TDc_StorFunctions::GetBillItemAdd(bool IgnorPricePrivilage, bool GetRowTotal, bool GetOverAdd,
                                              const std::string& UnitTbl, bool ExcludeVat,
                                              const std::string& ATbBillDet) const {
  const std::string T = LineTable(ATbBillDet);
  std::string E = "MatAdd";
  if (GetOverAdd) {
    E = "((costprice-price)*(" + T + ".Amount/" + UnitPrefix(UnitTbl) + "Ut_Equal))";
    if (ExcludeVat) E = "(" + E + ")- bd_vatval";
    E = PositiveOnly(E);
  }
  return TDc_Functions::GetBillItemUnitValueExpr(E, UserLevel(), IgnorPricePrivilage, false, T, UnitTbl, GetRowTotal);
}

std::string TDc_StorFunctions::GetBillItemVat(bool IgnorPricePrivilage, bool GetRowTotal,
                                              const std::string& ATbBillDet) const {
  return TDc_Functions::GetBillItemUnitValueExpr("bd_vatval", UserLevel(), IgnorPricePrivilage, false,
                                                 LineTable(ATbBillDet), "", GetRowTotal);
}

std::string TDc_StorFunctions::GetPriceColNameByIndex(int Prindex, bool AddCommaB4, bool CheckPermissions,
                                                      bool SetBranchPrice) const {
  std::string r = GetPriceFieldByIndex(Prindex, SetBranchPrice, "");
  // Leaves before the comma is added, so an unknown index puts no stray comma into the select
  // list.
  if (r.empty()) return r;
  if (CheckPermissions) r = Functions().AddPricetoSql(Prindex, r, false, true);
  return AddCommaB4 ? "," + r : r;
}

std::string TDc_StorFunctions::GetStandardPrField(int PriceIndex, int Pr_Id, double Pr_Equal, bool AddBranchPrice,
                                                  const std::string& UnitTbl, const std::string& CurTbl) const {
  const StandardPrice* p = FindStandard(PriceIndex);
  if (!p) return "";
  std::string C = UnitTbl + "." + p->unit_column;
  // Done before the conversion, so a branch price is converted at the same rates as the unit price
  // it replaces.
  if (AddBranchPrice) C = std::string("ifnull(") + p->branch_column + "," + C + ")";
  // Currency 0 means no conversion: the price stays in the row's own currency and is not rounded
  // either.
  if (Pr_Id == 0) return C;
  return "round(" + InCurrency(C, CurTbl, Pr_Id, Pr_Equal) + "," + Functions().GetRoundPRiceExtraDigits() + ")";
}

// Writes one column per entry of kStandardPrices. Unlike GetStandardPrField it has no shortcut for
// currency 0; each price is converted and rounded. The rates come from a table named currency,
// which the statement must join.
void TDc_StorFunctions::AddStandardPricessToSql(SqlLines& sql, bool AddComma, int Pr_Id, double Pr_Equal,
                                                bool ACheckPricePrivilage, bool SetBranchPrice) const {
  const std::string digits = std::to_string(GetRoundDigit(Functions().Filters().Numbers, ftNormal));
  bool first = true;
  for (const StandardPrice& p : kStandardPrices) {
    std::string column = p.unit_column;
    if (SetBranchPrice) column = std::string("ifnull(") + p.branch_column + "," + column + ")";
    column = Functions().AddPricetoSql(p.kind, column, false, ACheckPricePrivilage);
    const std::string X = InCurrency(column, "currency", Pr_Id, Pr_Equal);
    // The first column gets its comma only on request, the later ones always. The alias is the
    // unit column's name even for a branch price, so readers find the value under the same name
    // either way.
    sql.Add(std::string(first ? (AddComma ? "," : "") : ",") + "round(" + X + "," + digits + ") as " + p.unit_column);
    first = false;
  }
}

}  // namespace quenda
