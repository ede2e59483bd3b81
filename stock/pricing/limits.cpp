// Stock limits, restaurant quotas and small stock lookups.
#include <string>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

// With store limits on, the store's value wins and a null one falls back to FIeld. The ml_ column
// is unqualified, so the query that takes this text must join the table holding it. asfield
// matters only with AddAs.
std::string TDc_StorPricing::LimitColumn(SqlLines* Str, bool AddComma, bool AddAs, const std::string& FIeld,
                                         const std::string& asfield, const char* limitField) const {
  std::string text = AddComma ? "," : "";
  text += Options().UseStorLimit ? "ifnull(" + std::string(limitField) + "," + FIeld + ")" : FIeld;
  if (AddAs) text += " as " + asfield;
  if (Str) Str->Add(text);
  return text;
}

std::string TDc_StorPricing::GetMatMax(SqlLines* Str, bool AddComma, bool AddAs, const std::string& FIeld,
                                       const std::string& asfield) const {
  return LimitColumn(Str, AddComma, AddAs, FIeld, asfield, "ml_maxlimit");
}

std::string TDc_StorPricing::GetMatMin(SqlLines* Str, bool AddComma, bool AddAs, const std::string& FIeld,
                                       const std::string& asfield) const {
  return LimitColumn(Str, AddComma, AddAs, FIeld, asfield, "ml_minlimit");
}

// Tries the store's limit, then the item card if asked, then DefVal. A result equal to DefVal
// counts as no limit: with DefVal 0, a store without a row and a card minimum of 25 give 25.
double TDc_StorPricing::GetMatMinMaxLimt(int mid, int strid, bool MInLimit, double DefVal,
                                         bool GetFrmItemCardIfNoLimit) const {
  double result = DefVal;
  if (Options().UseStorLimit && strid != 0)
    result = Connection()
                 .RunSelect(std::string("select ") + (MInLimit ? "ml_minlimit" : "ml_maxlimit") +
                                " from mat_limits where ml_matid=" + std::to_string(mid) +
                                " and ml_strid=" + std::to_string(strid) + " ",
                            Variant(DefVal))
                 .ToFloat(DefVal);
  if (GetFrmItemCardIfNoLimit && result == DefVal)
    result = Connection()
                 .RunSelect(std::string("select ") + (MInLimit ? "Material_Min" : "Material_Max") +
                                " from material where Material_id=" + std::to_string(mid),
                            Variant(DefVal))
                 .ToFloat(DefVal);
  return result;
}

// Replaces the item's quota, kept in base units: 5 of a unit whose Ut_Equal is 12 is stored as 60,
// and without such a unit the factor is 1. The row also records the highest bill_id in pos_bill at
// that moment.
void TDc_StorPricing::SetResturantmatLimit(int Matid, double LimitBal) const {
  if (Matid <= 0) return;
  const std::string mat = std::to_string(Matid);
  const double factor =
      Connection()
          .RunSelect("select Ut_Equal from units where Ut_Mat_ID=" + mat + " and (UT_Def in (1,3))", Variant(1.0))
          .ToFloat(1);
  // Must come before the insert, or the item would keep its earlier quota row beside the new one.
  ReesetResturantmatLimit(Matid);
  Connection().RunCommand("insert into Res_MatsLimit(rml_matid,rml_permitamt,rml_frmbillid) values(" + mat + "," +
                          SqlFloatStr(LimitBal * factor) + ",(select max(bill_id) from pos_bill));");
}

void TDc_StorPricing::ReesetResturantmatLimit(int Matid) const {
  if (Matid > 0) Connection().RunCommand("delete from Res_MatsLimit where rml_matid=" + std::to_string(Matid) + ";");
}

// Each side falls back to its delivery store when its own is 0. With GetFrmStore the sending store
// is given, or the receiving one if there is no sender; without it the receiving store is given
// only when both exist. A move from 3 to 5 thus yields 3 and 5, while a line with only a receiving
// store 5 yields 5 and 0, so it is not counted twice.
std::string TDc_StorPricing::GetBillDetailStorIdSql(bool GetFrmStore) {
  const std::string from = "if(bill_detail.Store_From_ID=0,bill_detail.bd_delvstor,bill_detail.Store_From_ID)";
  const std::string to = "if(bill_detail.Store_to_ID=0,bill_detail.bd_delvtostor,bill_detail.Store_to_ID)";
  if (GetFrmStore) return "if(" + from + "=0," + to + "," + from + ")";
  return "if(" + from + "<>0 and " + to + "<>0," + to + ",0)";
}

// Gives 0 when the bill is on no packing list.
int TDc_StorPricing::get_pack_list(int bill_id) const {
  return static_cast<int>(
      Connection()
          .RunSelect("select pl_id from packing_list_bills where bill_id=" + std::to_string(bill_id), Variant(int64_t{0}))
          .ToInt64());
}

}  // namespace quenda
