// Document types (bills, vouchers, orders, paper notes, points of sale) allowed to the
// session branch and user.
#include <vector>

#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

// "and  " + field + " in(" + ids + ")", or the none form when no type is allowed.
std::string AllowedTypes(const std::string& field, const IntArray& ids, const std::string& none_suffix) {
  // An empty id list would give "in()", which is not valid SQL, so the caller's suffix closes the
  // condition instead, as in "and  pos.id =-1".
  if (ids.empty()) return "and  " + field + none_suffix;
  return "and  " + field + " in(" + IntArrayJoin(ids, ",") + ")";
}

}  // namespace

// Joins the branch's and the user's restriction, so a type has to pass both. Without a session
// branch the branch list is not read. A user list that is nullopt means no restriction, while one
// that is present but empty selects the none form, so the two must not be confused.
std::string TDc_Functions::DocTypeConditions(const std::string& field, const IntArray& branch_list,
                                             const std::optional<IntArray>& user_list, bool with_user,
                                             const std::string& none_suffix) const {
  const SessionFilters& f = Filters();
  std::string text;
  if (f.BranchId != 0) text = AllowedTypes(field, branch_list, none_suffix);
  if (with_user && user_list) AddMsgLine(AllowedTypes(field, *user_list, none_suffix), text);
  return text;
}

// Works like DocTypeConditions, but takes the branch and both lists from the caller rather than
// from the session filters. Its none suffix ends with a blank, unlike the " =-1" of the other
// builders; callers compare the exact text, so the difference has to stay.
std::string TDc_Functions::Get_SQl_BranshBill(SqlLines* sql, const IntArray& BranchBills,
                                              const std::optional<IntArray>& UserBills, int CurBranchId,
                                              const std::string& Sqlfieldname, bool addUserPermissions) const {
  std::string text;
  if (CurBranchId != 0) text = AllowedTypes(Sqlfieldname, BranchBills, " =-1 ");
  if (addUserPermissions && UserBills) AddMsgLine(AllowedTypes(Sqlfieldname, *UserBills, " =-1 "), text);
  return EmitCondition(sql, text);
}

std::string TDc_Functions::AddBranshBill(SqlLines* sql, const std::string& Sqlfieldname, bool addUserPermissions,
                                         bool GetRefBillType) const {
  const SessionFilters& f = Filters();
  // The conditional yields a temporary string, which this reference keeps alive until the method
  // ends.
  const std::string& field = Sqlfieldname.empty() ? std::string("bill_type.BType_ID") : Sqlfieldname;
  // GetRefBillType swaps the branch list only; the user's list stays UserBills in both cases.
  return Get_SQl_BranshBill(sql, GetRefBillType ? f.BranchRefBills : f.BranchBills,
                            f.UserBills, f.BranchId, field, addUserPermissions);
}

std::string TDc_Functions::AddBranshBn(SqlLines* sql) const {
  const SessionFilters& f = Filters();
  return EmitCondition(
      sql, DocTypeConditions("bond_type.bn_typeid", f.BranchBonds, f.UserBonds, true, " =-1"));
}

std::string TDc_Functions::AddBranshOrder(SqlLines* sql, bool AddUserPermissions) const {
  const SessionFilters& f = Filters();
  return EmitCondition(sql, DocTypeConditions("or_type.Ortype_Id", f.BranchOrders, f.UserOrders,
                                              AddUserPermissions, " =-1"));
}

std::string TDc_Functions::AddBranshPn(SqlLines* sql, const std::string& pnt_idField, bool AddUserPer) const {
  const SessionFilters& f = Filters();
  return EmitCondition(
      sql, DocTypeConditions(pnt_idField, f.BranchPaperNotes, f.UserPaperNotes, AddUserPer, " =-1"));
}

std::string TDc_Functions::AddBranshPos(SqlLines* sql, bool AddPosSpecifiyFilter) const {
  const SessionFilters& f = Filters();
  std::string text = DocTypeConditions("pos.id", f.BranchPos, f.UserPos, true, " =-1");
  // The current point of sale narrows the result further: its condition is added to the branch and
  // user conditions and does not replace them.
  if (AddPosSpecifiyFilter && f.CurPos != 0)
    AddMsgLine(" and pos.id=" + std::to_string(f.CurPos), text);
  return EmitCondition(sql, text);
}

// Builds one condition for bill vouchers and one for manual vouchers, then joins them with Or when
// both lists are given. Here nullopt and an empty list mean the same, unlike in DocTypeConditions.
std::string TDc_Functions::AddAccResourceFilter(const std::optional<IntArray>& BnTypes,
                                                const std::optional<IntArray>& BillTypes, SqlLines* Sql,
                                                const std::string& ABondTb) const {
  const std::string& t = ABondTb;
  const auto given = [](const std::optional<IntArray>& ids) { return ids && !ids->empty(); };
  // -100 stands for any type: the source still counts, its type does not.
  const auto typeIn = [&t](const std::string& field, const IntArray& ids) {
    // With {3,5} the type test lists both ids; with {3,-100} it disappears, and only the test on
    // origin or voucher type is left.
    return IntArrayContains(-100, ids) ? std::string()
                                       : " And (" + t + "." + field + " in " + IdListInParens(ids) + " )";
  };
  const std::string bills =
      given(BillTypes) ? "((" + t + ".Bn_Orgin2=65)  " + typeIn("bn_extref1", *BillTypes) + "  )" : "";
  // Origin 65 is excluded here so that a voucher made from a bill is judged by the bill list
  // alone, even when its Bn_Type is 1.
  const std::string manual = given(BnTypes) ? "((" + t + ".Bn_Type=1)  and (" + t + ".Bn_Orgin2!=65) " +
                                                  typeIn("Bond_Type_ID", *BnTypes) + "   )"
                                            : "";
  std::vector<std::string> lines;
  // The brackets around both parts keep the Or from reaching the conditions the caller has before
  // or after it.
  if (!bills.empty() && !manual.empty())
    lines = {"And (", bills, "  Or   ", manual, "     )"};
  else if (!bills.empty() || !manual.empty())
    lines = {"And", bills + manual};
  else  // Neither list: vouchers of bills and manual vouchers both stay out.
    lines = {"And (" + t + ".Bn_Orgin2<>65) ", "And (" + t + ".Bn_Type<>1) "};
  std::string text;
  for (const std::string& line : lines) {
    // Each part goes into the list as a line of its own, while the returned text holds the same
    // parts joined.
    if (Sql) Sql->Add(line);
    AddMsgLine(line, text);
  }
  return text;
}

}  // namespace quenda
