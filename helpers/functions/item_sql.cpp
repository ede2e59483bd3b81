// Unit choice, price columns and bill-line value expressions.
#include <vector>

#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

// The privilege that shows a price kind; 0 for kinds without one.
int PricePrivilege(int kind) {
  switch (kind) {
    case 0: return 435;
    case 1: return 436;
    case 2: return 437;
    case 3: return 438;
    case 17: return 589;
    case 18: return 590;
    default: return 0;
  }
}

}  // namespace

std::string TDc_Functions::Get_SQl_FirstUnitCondition(const std::string& table) { return table + ".UT_order=1"; }

std::string TDc_Functions::Get_SQl_SpecialUnitOrder(SqlLines* Sql, int UnitOrder, const std::string& table,
                                                    bool AddAnd) {
  std::string text;
  if (AddAnd) text = "and";
  if (UnitOrder == 1) {
    AddMsgLine(Get_SQl_FirstUnitCondition(table), text);
  } else if (UnitOrder == 50000) {
    AddMsgLine("   (units.Ut_Def IN (1,3)) ", text);
  } else if (UnitOrder == 55000) {
    AddMsgLine("   (units.Ut_Def IN (2,3)) ", text);
  } else {
    const std::string n = std::to_string(UnitOrder);
    AddMsgLine(" (((" + table + ".UT_order=" + n + ")", text);
    AddMsgLine(" and (" + table + ".UT_count>=" + n + "))", text);
    AddMsgLine("or ((" + table + ".UT_order=" + table + ".UT_count)", text);
    AddMsgLine(" and (" + table + ".UT_count<" + n + ")))", text);
  }
  return EmitCondition(Sql, text);
}

std::string TDc_Functions::AddPricetoSql(int PriceIndex, const std::string& PriceName, bool addas,
                                         bool ACheckPricePrivilage, const std::string& aReultFieldName) const {
  const SessionFilters& f = Filters();
  const int privilege = PricePrivilege(PriceIndex);
  const bool hidden = ACheckPricePrivilage && privilege != 0 &&
                      !(f.HasPrivilege && f.HasPrivilege(privilege));
  std::string text = hidden ? "0.00 " : PriceName;
  if (addas) text += " as " + (aReultFieldName.empty() ? PriceName : aReultFieldName);
  return text;
}

std::string TDc_Functions::GetInputBillTypesCondition() {
  return " (((WorkasResturn='N') and (BType_iO=1)) or  ((WorkasResturn='Y') and (BType_iO=-1))) ";
}

namespace {

// The keys of the day's cost order, each true for the lines that come first.
std::vector<std::string> CostDirectionKeys(bool APrefix, bool AOmitLast) {
  const std::string t = APrefix ? "bill_type." : "";
  const std::string io = t + "BType_iO", ret = t + "WorkasResturn", avg = t + "effect_avg";
  const std::string buyAvg = "(" + io + "=1 and " + ret + "='N' and " + avg + "='Y')";
  std::vector<std::string> keys = {
      "(" + buyAvg + " or (" + io + "=-1 and " + ret + "='Y' and " + avg + "='Y'))",
      buyAvg,
      "(" + io + "=1 and " + ret + "='N')",
      "(" + io + "=0)",
  };
  if (!AOmitLast) keys.push_back("(" + io + "=-1 and " + ret + "='N')");
  return keys;
}

}  // namespace

std::string TDc_Functions::GetBillTypeCostDirectionExpr(bool APrefix, bool AAscending, bool AOmitLast) {
  std::string text;
  for (const std::string& k : CostDirectionKeys(APrefix, AOmitLast))
    text += (text.empty() ? "" : ",") + k + (AAscending ? "" : " desc ");
  return text;
}

std::string TDc_Functions::GetBillTypeCostDirectionRank(bool APrefix) {
  std::string text;
  for (const std::string& k : CostDirectionKeys(APrefix, false))
    text += std::string(text.empty() ? "" : ",") + "if(" + k + ",0,1)";
  return "concat(" + text + ")";
}

std::string TDc_Functions::GetBillItemUnitValueExpr(const std::string& E, int UserLevel, bool IgnorPricePrivilage,
                                                    bool CountGift, const std::string& LineTable,
                                                    const std::string& UnitTable, bool RowTotal) {
  const std::string& lt = LineTable.empty() ? std::string("Bill_detail") : LineTable;
  const std::string Q = CountGift ? "(" + lt + ".Amount+" + lt + ".Mat_Gift)" : lt + ".Amount";
  const std::string U = UnitTable.empty() ? "" : UnitTable + ".";
  if (IgnorPricePrivilage) {
    if (RowTotal) return "(((" + E + ")  )) ";
    return "(((" + E + ") / (if(" + Q + "=0,1," + Q + ")/ " + U + "Ut_Equal) )) ";
  }
  const std::string guard = "if( (bill_type.per_level<=" + std::to_string(UserLevel) + " ),";
  if (RowTotal) return guard + "(((" + E + ")  )) ,0 )";
  return guard + "(((" + E + ") / (if((" + Q + "=0),1," + Q + ")/ " + U + "Ut_Equal) )) ,0 )";
}

void TDc_Functions::BuildPayTypeListSql(SqlLines& sql, bool JustType1, int PayTypeId, bool KeepPointsType) const {
  const SessionFilters& f = Filters();
  sql.Add("select * from paytype ");
  sql.Add("where pt_id>0");
  if (JustType1) sql.Add("and pt_type=" + std::to_string(1));
  AddGeneralPayTypeCondtions(&sql, false);
  if (PayTypeId > 0) sql.Add("and pt_id=" + std::to_string(PayTypeId));
  if (!KeepPointsType && f.ClientPointpaytype != 0)
    sql.Add("and pt_id!=" + std::to_string(f.ClientPointpaytype));
  sql.Add("order by pt_id");
}

}  // namespace quenda
