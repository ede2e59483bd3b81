// Card visibility: which accounts, cost centres, classes, items, stores, clients and other
// cards the session user and branch may see.
#include "common/sql_text.h"
#include "common/text_util.h"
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
  const SessionFilters& f = Filters();
  if (f.BranchId == 0) return "";
  return "and ((" + field + " in " + IdListInParens(f.BranchSeries) + ") or (" + field + "=0))";
}

std::string TDc_Functions::AddGeneralAccCondtions(SqlLines* Sql, bool FilterDisActiveItems, bool AddPerLevelCondition,
                                                  const std::string& BrField, const std::string& Tbname) const {
  const SessionFilters& f = Filters();
  std::string text = CardBranchCondition(Tbname + "." + BrField);
  if (AddPerLevelCondition) {
    AddMsgLine("AND " + Tbname + ".per_level <= " + Level(f), text);
    if (!f.UserAccs.empty())
      AddMsgLine("and  (" + Tbname + ".Acc_Id in (" + IntArrayJoin(f.UserAccs, ",") + ") or (" + Tbname +
                     ".Acc_Type=" + "1" + ")) ",
                 text);
  }
  if (FilterDisActiveItems) AddMsgLine("AND Acc_IsFreez = " + SqlQuotedStr("N"), text);
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralBranchCondtions(SqlLines* Sql, bool FilterBranches,
                                                     const std::string& Tbname) const {
  const SessionFilters& f = Filters();
  std::string text;
  if (FilterBranches && f.BranchId != 0)
    text = "and  " + Tbname + ".br_id in " + IdListInParens(f.BranchSeries) + " ";
  AddMsgLine("AND " + Tbname + ".per_level <= " + Level(f), text);
  AddInList(text, Tbname + ".br_id", f.UserBranchCards);
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralCCCondtions(SqlLines* Sql, const std::string& Tbname,
                                                 bool AddPerLevelCondition) const {
  const SessionFilters& f = Filters();
  std::string text;
  if (AddPerLevelCondition) {
    text = "and  " + Tbname + ".per_level<= " + Level(f) + " ";
    AddInList(text, Tbname + ".CC_Id", f.UserCCs);
  }
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralClassCondtions(SqlLines* sql, const std::string& sqlfieldname,
                                                    bool AddPerLevelCondition) const {
  const SessionFilters& f = Filters();
  std::string text;
  AddInList(text, sqlfieldname, f.BranchClasses);
  if (AddPerLevelCondition) {
    AddMsgLine("and  material_class.per_level<= " + Level(f) + " ", text);
    AddInList(text, sqlfieldname, f.UserClasses);
  }
  return EmitCondition(sql, text);
}

std::string TDc_Functions::AddGeneralCLientCondtions(SqlLines* Sql, const std::string& Tbname,
                                                     const std::string& BrField, bool AddPerLevelCondition) const {
  const SessionFilters& f = Filters();
  std::string text = CardBranchCondition(Tbname + "." + BrField);
  if (AddPerLevelCondition) {
    AddMsgLine("AND " + Tbname + ".per_level <= " + Level(f), text);
    if (!f.UserAccs.empty())
      AddMsgLine("and  (" + Tbname + ".Client_Acc_ID in (" + IntArrayJoin(f.UserAccs, ",") + ") ) ", text);
  }
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralCurrencyCondtions(SqlLines* sql, bool AddPerLevelCondition) const {
  const SessionFilters& f = Filters();
  if (!AddPerLevelCondition) return "";
  return EmitCondition(sql, "and  currency.per_level<= " + Level(f) + " ");
}

std::string TDc_Functions::AddGeneralDelegateCondtions(SqlLines* Sql) const {
  const SessionFilters& f = Filters();
  std::string text = CardBranchCondition("delegate.del_brid");
  if (f.Cur_PosDel != 0) AddMsgLine("and (delegate.Del_ID=" + std::to_string(f.Cur_PosDel) + " )", text);
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralDriverCondtions(SqlLines* Sql) const {
  return EmitCondition(Sql, CardBranchCondition("driver.driver_brid"));
}

std::string TDc_Functions::AddGeneralMatCondtions(SqlLines* sql, bool FilterDisActiveItems,
                                                  const std::string& sqlfieldname, bool AddPerLevelCondition) const {
  const SessionFilters& f = Filters();
  const bool by_item = SameText(sqlfieldname, "material.Material_id");
  std::string text;
  AddInList(text, sqlfieldname, f.BranchItems);
  if (by_item) AddInList(text, "material.Material_Class_ID", f.BranchClasses);
  if (AddPerLevelCondition) {
    AddMsgLine("and  material.per_level<= " + Level(f) + " ", text);
    if (by_item) AddInList(text, "material.Material_Class_ID", f.UserClasses);
  }
  if (FilterDisActiveItems) AddMsgLine("and material.mat_isfrez='N'", text);
  return EmitCondition(sql, text);
}

std::string TDc_Functions::AddGeneralPayTypeCondtions(SqlLines* Sql, bool aJustActive) const {
  const SessionFilters& f = Filters();
  std::string text;
  if (f.Cur_Use_PosProperty && !f.PosPayTypes.empty())
    text = " and pt_id in (" + IntArrayJoin(f.PosPayTypes, ",") + ")";
  if (aJustActive) AddMsgLine(" and pt_isactive = " + SqlQuotedStr("Y") + " ", text);
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralStorCondtions(SqlLines* Sql, const std::string& Tbname,
                                                   const std::string& fieldname, bool AddPerLevelCondition,
                                                   int Brid) const {
  const SessionFilters& f = Filters();
  const std::string field = Tbname + "." + fieldname;
  std::string text;
  if (f.Cur_Use_PosProperty && !f.PosStores.empty())
    text = " AND " + field + " in (" + IntArrayJoin(f.PosStores, ",") + ")";
  const int branch = Brid != 0 ? Brid : f.BranchId;
  if (branch != 0 && f.StoresOfBranch) {
    IntArray stores = f.StoresOfBranch(branch);
    if (stores.empty()) stores.push_back(-1);
    AddMsgLine(" AND " + field + " in (" + IntArrayJoin(stores, ",") + ")", text);
  }
  if (AddPerLevelCondition) {
    AddMsgLine("and  " + Tbname + ".per_level<= " + Level(f) + " ", text);
    AddInList(text, field, f.UserStores);
  }
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddGeneralUserCondtions(SqlLines* Sql) const {
  return EmitCondition(Sql, CardBranchCondition("user_brid"));
}

std::string TDc_Functions::AddGeneralClientPointsCondtions(SqlLines* Sql) const {
  const SessionFilters& f = Filters();
  if (f.PointExpiration == 0) return "";
  return EmitCondition(Sql, " and (client_points.cp_date>=DATE_ADD(curdate(), INTERVAL -" +
                                std::to_string(f.PointExpiration) + " DAY) )");
}

std::string TDc_Functions::AddGeneralBillDetailsCondtions(SqlLines* Sql, const std::string& LineTable) const {
  const SessionFilters& f = Filters();
  if (f.UserStores.empty()) return "";
  const std::string list = IdListInParens(f.UserStores);
  const std::string& t = LineTable;
  return EmitCondition(Sql, "and ((" + t + ".Store_From_ID in " + list + ") or (" + t + ".Store_To_ID in " + list +
                                ") or (" + t + ".bd_delvstor in " + list + ") or (" + t + ".bd_delvtostor in " + list +
                                ") or ((" + t + ".Store_From_ID=0) and (" + t + ".Store_To_ID=0)))");
}

}  // namespace quenda
