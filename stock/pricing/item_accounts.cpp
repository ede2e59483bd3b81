// Posting accounts of an item (its own row, then its class, then the store) and its dated
// discounts.
#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

namespace {

// Ties a column of mat_account to its alias in the result and to the Tmat_accs member that
// receives it.
struct AccountColumn {
  const char* column;
  const char* alias;
  int Tmat_accs::*field;
};

// Drives both the select list and the reading of the rows, so one entry here adds an account to
// both. Aliases must differ, since values are fetched by them.
constexpr AccountColumn kAccountColumns[] = {
    {"mat_acc_mat", "matacc", &Tmat_accs::m_acc},           {"mat_acc_disc", "matdis", &Tmat_accs::m_dic},
    {"mat_acc_disc2", "matdis2", &Tmat_accs::m_dic2},       {"mat_acc_add", "matadd", &Tmat_accs::m_add},
    {"mat_acc_gift", "matgift", &Tmat_accs::m_gift},        {"mat_acc_add_gift", "mataddgift", &Tmat_accs::m_addgift},
    {"mat_acc_Cost", "matcost", &Tmat_accs::m_acccost},     {"mat_acc_Storage", "accsotrage", &Tmat_accs::m_accstor},
    {"mat_cc", "matcc", &Tmat_accs::m_cc},                  {"mat_acc_sup", "matsup", &Tmat_accs::m_sup_acc},
    {"mat_acc_vat", "matvat", &Tmat_accs::m_vat},
};

// The prefix must bring the bracket that is closed at the end: "( " with id 7 and type 0 gives "(
// (mat_id=7) and (recordtype=0) )". mat_id holds an item, class or store number depending on
// recordtype, so the two are tested together.
std::string Level(const std::string& prefix, int id, int recordtype) {
  return prefix + "(mat_id=" + std::to_string(id) + ") and (recordtype=" + std::to_string(recordtype) + ") )";
}

// The current time of day against a discount's window: all day when start and end are equal,
// else between them, or, over midnight, after both or before both.
void AddDiscountTimeWindow(SqlLines& sql) {
  const std::string t = "time(" + SqlNowExpr(0) + ")";
  sql.Add("and ( ");
  sql.Add("(discount_start_time=discount_end_time)");
  sql.Add(" or ((discount_start_time<discount_end_time) and (" + t + " between discount_start_time and "
          "discount_end_time))");
  // For a window from 22:00 to 02:00, 23:00 is after both ends and 01:00 is before both, so they
  // pass; 12:00 lies between them and fails.
  sql.Add(" or ((discount_start_time>discount_end_time) and (((" + t + ">=discount_start_time) and (" + t +
          ">=discount_end_time)) or ((" + t + "<=discount_start_time) and (" + t + "<=discount_end_time))))");
  sql.Add(")");
}

}  // namespace

Tmat_accs TDc_StorPricing::Get_Mat_Allaccount(int Mat_id, int StorId, int bill_type, int BranchID) const {
  const int classId = static_cast<int>(
      Connection()
          .RunSelect("select Material_Class_ID from material where Material_id=" + std::to_string(Mat_id),
                     Variant(int64_t{0}))
          .ToInt64());
  TQuery q(&Connection());
  SqlLines& sql = q.SQL();
  sql.Add("select ");
  for (size_t i = 0; i < std::size(kAccountColumns); ++i) {
    const AccountColumn& a = kAccountColumns[i];
    // An account of 0 counts as not set and becomes -1, the value the merge below still
    // overwrites. If the item row holds 0 and the class row 45, the result is 45.
    sql.Add(std::string(i ? "," : "") + "IF(" + a.column + "=0,-1," + a.column + ")      as " + a.alias);
  }
  sql.Add("FROM mat_account");
  sql.Add("where");
  sql.Add("(");
  sql.Add(Level("  ( ", Mat_id, 0));
  sql.Add(Level("   or ( ", classId, 1));
  sql.Add(Level("   or ( ", StorId, 2));
  sql.Add(")");
  sql.Add("and mat_bill_type_id=" + std::to_string(bill_type));
  if (TBC_branch* branch = session_->Branch()) branch->adbranchConditionForCardToSql(BranchID, "mat_brid", &sql, "");
  // The comparison is 1 for rows of the asked branch, so `desc` puts them first, but only within
  // one recordtype: an item row of another branch still goes ahead of a class row of this one.
  sql.Add("order by recordtype,mat_brid=" + std::to_string(BranchID) + " desc");
  q.Open();
  Tmat_accs result;
  // Each account comes from the first row that sets it: item before class before store.
  for (q.First(); !q.Eof(); q.Next())
    for (const AccountColumn& a : kAccountColumns)
      if (result.*a.field == -1) result.*a.field = static_cast<int>(q.FieldByName(a.alias).AsInteger());
  return result;
}

// The result is a percentage unless `IsFixedDiscount` comes back true, when it is an amount. No
// matching discount gives 0 with `DiscountId` 0.
long double TDc_StorPricing::GetMatDiscount(int ID, int posid, int ABrId, int prtpe, int& DiscountId, int,
                                            long double BillCurEqual, bool& IsFixedDiscount,
                                            long double ItemUtEQual) const {
  IsFixedDiscount = false;
  DiscountId = 0;
  const std::string day = SqlCurDateExpr(Options().HoursShift);
  const std::string pos = std::to_string(posid), kind = std::to_string(prtpe);
  // byClass: the discounts of the item's classes, asked when the item has none of its own.
  auto open = [&](TQuery& q, bool byClass) {
    SqlLines& sql = q.SQL();
    sql.Add("SELECT");
    for (const char* column : {"  `mat_discount`.`discount_id`,", "  `mat_discount`.`discount_name`,",
                               "  `mat_discount`.`discount_start_date`,", "  `mat_discount`.`discount_end_date`,",
                               "  `mat_discount_det`.`mat_discount_per`,", "  `mat_discount_det`.`mat_discount_val`,",
                               "  `mat_discount_det`.`discount_type`,", "  `mat_discount_det`.`mat_id`,",
                               "  `mat_discount_det`.`mat_type`", "FROM", "  `mat_discount`",
                               "  inner join mat_discount_det on (mat_discount.discount_id = mat_discount_det.discount_id)"})
      sql.Add(column);
    // mat_id of the detail row holds a class number when mat_type is 2 and an item number when it
    // is 0; the type test keeps equal numbers of the two apart.
    if (byClass)
      sql.Add("  inner join material_class_relations on (material_class_relations.class_id = mat_discount_det.mat_id) "
              "and (mat_type=2)");
    sql.Add("where");
    sql.Add("  (`mat_discount`.`discount_start_date` <= " + day + ") and");
    sql.Add("  (`mat_discount`.`discount_end_date`   >= " + day + ") AND");
    if (byClass) {
      sql.Add("  (`material_class_relations`.`material_id` = " + std::to_string(ID) + ") and");
      sql.Add("  (`mat_discount_det`.`mat_type` = 2)");
    } else {
      sql.Add("  (`mat_discount_det`.`mat_id` = " + std::to_string(ID) + ") and");
      sql.Add("  (`mat_discount_det`.`mat_type` = 0)");
    }
    if (TBC_branch* branch = session_->Branch()) branch->adbranchConditionForCardToSql(ABrId, "discount_brid", &sql, "");
    AddDiscountTimeWindow(sql);
    sql.Add(" and ((mat_discount.discount_posid=" + pos + ")");
    sql.Add(" or (mat_discount.discount_posid=0))");
    sql.Add(" and (");
    // Rows marked -10 pass for any `prtpe`; the sorting below places them after an exact match.
    sql.Add("discount_prtype=-10");
    sql.Add("or discount_prtype=" + kind);
    sql.Add("      )");
    sql.Add("order by ");
    // An inequality is 0 when the values match, so exact rows come first, and `posid` outranks
    // `prtpe`: for 3 and 2, a row with 3 and -10 beats one with 0 and 2.
    sql.Add("  (mat_discount.discount_posid!=" + pos + ")");
    sql.Add("  ,(mat_discount.discount_prtype!=" + kind + ")");
    if (!byClass) sql.Add("  ,mat_discount.discount_id desc");
    q.Open();
  };
  TQuery q(&Connection());
  open(q, false);
  if (q.IsEmpty()) {
    q.close();
    // `open` only appends lines, so the class statement would otherwise be joined to the end of
    // the item statement.
    q.SQL().Clear();
    open(q, true);
  }
  if (q.IsEmpty()) return 0;
  q.First();
  DiscountId = q.FieldByName("discount_id").AsInteger();
  const double value = q.FieldByName("mat_discount_val").AsFloat();
  // A fixed value takes precedence; the percentage is used only when that value is 0.
  if (value == 0) return q.FieldByName("mat_discount_per").AsFloat();
  IsFixedDiscount = true;
  // A rate of 0 counts as 1, which avoids dividing by zero. A value of 5 with a unit equivalent of
  // 12 and a rate of 2 gives 12 * 5 / 2 = 30 before rounding.
  const long double rate = BillCurEqual == 0 ? 1 : BillCurEqual;
  return Functions().RoundVal(static_cast<double>(ItemUtEQual * value / rate), ftNormal);
}

}  // namespace quenda
