// Card visibility: which accounts, cost centres, classes, items, stores, clients and other
// cards the session user and branch may see.
#include "agent/common/sql_text.h"
#include "agent/common/text_util.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

std::string Level(const SessionFilters& f) { return std::to_string(f.UserLevel); }

// "and  " + field + " in (" + ids + ") " when the list limits.
void AddInList(std::string& text, const std::string& field, const IntArray& ids) {
  if (!ids.empty()) AddMsgLine("and  " + field + " in (" + IntArrayJoin(ids, ",") + ") ", text);
}

}  // namespace

std::string TDc_Functions::CardBranchCondition(const std::string& field) const {
  if (filters_.BranchId == 0) return "";
  return "and ((" + field + " in " + IdListInParens(filters_.BranchSeries) + ") or (" + field + "=0))";
}

std::string TDc_Functions::AddGeneralAccCondtions(SqlLines* Sql, bool FilterDisActiveItems, bool AddPerLevelCondition,
                                                  const std::string& BrField, const std::string& Tbname) const {
  std::string text = CardBranchCondition(Tbname + "." + BrField);
  if (AddPerLevelCondition) {
    AddMsgLine("AND " + Tbname + ".per_level <= " + Level(filters_), text);
    if (!filters_.UserAccs.empty())
      AddMsgLine("and  (" + Tbname + ".Acc_Id in (" + IntArrayJoin(filters_.UserAccs, ",") + ") or (" + Tbname +
                     ".Acc_Type=" + "1" + ")) ",
                 text);
  }
  if (FilterDisActiveItems) AddMsgLine("AND Acc_IsFreez = " + SqlQuotedStr("N"), text);
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralBranchCondtions(SqlLines* Sql, bool FilterBranches,
                                                     const std::string& Tbname) const {
  std::string text;
  if (FilterBranches && filters_.BranchId != 0)
    text = "and  " + Tbname + ".br_id in " + IdListInParens(filters_.BranchSeries) + " ";
  AddMsgLine("AND " + Tbname + ".per_level <= " + Level(filters_), text);
  AddInList(text, Tbname + ".br_id", filters_.UserBranchCards);
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralCCCondtions(SqlLines* Sql, const std::string& Tbname,
                                                 bool AddPerLevelCondition) const {
  std::string text;
  if (AddPerLevelCondition) {
    text = "and  " + Tbname + ".per_level<= " + Level(filters_) + " ";
    AddInList(text, Tbname + ".CC_Id", filters_.UserCCs);
  }
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralClassCondtions(SqlLines* sql, const std::string& sqlfieldname,
                                                    bool AddPerLevelCondition) const {
  std::string text;
  AddInList(text, sqlfieldname, filters_.BranchClasses);
  if (AddPerLevelCondition) {
    AddMsgLine("and  material_class.per_level<= " + Level(filters_) + " ", text);
    AddInList(text, sqlfieldname, filters_.UserClasses);
  }
  return EmitCondition(sql, text);
}

std::string TDc_Functions::AddGeneralCLientCondtions(SqlLines* Sql, const std::string& Tbname,
                                                     const std::string& BrField, bool AddPerLevelCondition) const {
  std::string text = CardBranchCondition(Tbname + "." + BrField);
  if (AddPerLevelCondition) {
    AddMsgLine("AND " + Tbname + ".per_level <= " + Level(filters_), text);
    if (!filters_.UserAccs.empty())
      AddMsgLine("and  (" + Tbname + ".Client_Acc_ID in (" + IntArrayJoin(filters_.UserAccs, ",") + ") ) ", text);
  }
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralCurrencyCondtions(SqlLines* sql, bool AddPerLevelCondition) const {
  if (!AddPerLevelCondition) return "";
  return EmitCondition(sql, "and  currency.per_level<= " + Level(filters_) + " ");
}

std::string TDc_Functions::AddGeneralDelegateCondtions(SqlLines* Sql) const {
  std::string text = CardBranchCondition("delegate.del_brid");
  if (filters_.Cur_PosDel != 0) AddMsgLine("and (delegate.Del_ID=" + std::to_string(filters_.Cur_PosDel) + " )", text);
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralDriverCondtions(SqlLines* Sql) const {
  return EmitCondition(Sql, CardBranchCondition("driver.driver_brid"));
}

std::string TDc_Functions::AddGeneralMatCondtions(SqlLines* sql, bool FilterDisActiveItems,
                                                  const std::string& sqlfieldname, bool AddPerLevelCondition) const {
  const bool by_item = SameText(sqlfieldname, "material.Material_id");
  std::string text;
  AddInList(text, sqlfieldname, filters_.BranchItems);
  if (by_item) AddInList(text, "material.Material_Class_ID", filters_.BranchClasses);
  if (AddPerLevelCondition) {
    AddMsgLine("and  material.per_level<= " + Level(filters_) + " ", text);
    if (by_item) AddInList(text, "material.Material_Class_ID", filters_.UserClasses);
  }
  if (FilterDisActiveItems) AddMsgLine("and material.mat_isfrez='N'", text);
  return EmitCondition(sql, text);
}

std::string TDc_Functions::AddGeneralPayTypeCondtions(SqlLines* Sql, bool aJustActive) const {
  std::string text;
  if (filters_.Cur_Use_PosProperty && !filters_.PosPayTypes.empty())
    text = " and pt_id in (" + IntArrayJoin(filters_.PosPayTypes, ",") + ")";
  if (aJustActive) AddMsgLine(" and pt_isactive = " + SqlQuotedStr("Y") + " ", text);
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralStorCondtions(SqlLines* Sql, const std::string& Tbname,
                                                   const std::string& fieldname, bool AddPerLevelCondition,
                                                   int Brid) const {
  const std::string field = Tbname + "." + fieldname;
  std::string text;
  if (filters_.Cur_Use_PosProperty && !filters_.PosStores.empty())
    text = " AND " + field + " in (" + IntArrayJoin(filters_.PosStores, ",") + ")";
  const int branch = Brid != 0 ? Brid : filters_.BranchId;
  if (branch != 0 && filters_.StoresOfBranch) {
    IntArray stores = filters_.StoresOfBranch(branch);
    if (stores.empty()) stores.push_back(-1);
    AddMsgLine(" AND " + field + " in (" + IntArrayJoin(stores, ",") + ")", text);
  }
  if (AddPerLevelCondition) {
    AddMsgLine("and  " + Tbname + ".per_level<= " + Level(filters_) + " ", text);
    AddInList(text, field, filters_.UserStores);
  }
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralUserCondtions(SqlLines* Sql) const {
  return EmitCondition(Sql, CardBranchCondition("user_brid"));
}

std::string TDc_Functions::AddGeneralClientPointsCondtions(SqlLines* Sql) const {
  if (filters_.PointExpiration == 0) return "";
  return EmitCondition(Sql, " and (client_points.cp_date>=DATE_ADD(curdate(), INTERVAL -" +
                                std::to_string(filters_.PointExpiration) + " DAY) )");
}

std::string TDc_Functions::AddGeneralBillDetailsCondtions(SqlLines* Sql, const std::string& LineTable) const {
  if (filters_.UserStores.empty()) return "";
  const std::string list = IdListInParens(filters_.UserStores);
  const std::string& t = LineTable;
  return EmitCondition(Sql, "and ((" + t + ".Store_From_ID in " + list + ") or (" + t + ".Store_To_ID in " + list +
                                ") or ((" + t + ".Store_From_ID=0) and (" + t + ".Store_To_ID=0)))");
}

}  // namespace quenda
