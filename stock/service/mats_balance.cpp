// Balances of many items at once, from the balance rows and, for the dimensions those rows do
// not keep, from the bill lines.
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_mats_balance {

// What one of the two selects is made of.
struct Source {
  std::string quantity;            // signed quantity of one row, in base units
  std::string from;                // the table lines after "from material"
  std::string store, colorid, sizeid, sourceid, percentid, sn, expire;  // "" : a constant
  std::string where;               // the select's own condition
};

constexpr const char* kZeroDate = "cast('1899-12-30' as date)";

}  // namespace detail_mats_balance

void TDc_StorFunctions::Get_mats_balance(TQuery& Tq, const IntArray& aMatList, int aStorId, int aClassId, int aBrId,
                                         int aFromTransactionId, bool aGorupByMat, bool aGorupBySpecifications,
                                         bool aGorupByStor, bool aGorupBySn, bool aGorupByExpire, int UnitOrder,
                                         bool IgnoreBalanced, const std::string& SpecialCondition) const {
  using detail_mats_balance::Source;
  const TBC_Options& o = Options();
  Tconnection& c = Connection();

  // Items whose balance changed after a journal entry (none found: no filter).
  bool changed_only = false;
  if (aFromTransactionId > 0) {
    const Variant at = c.RunSelect("select tran_datetime from transactions_log where trlg_id=" +
                                   std::to_string(aFromTransactionId));
    if (!at.IsNull() && at.AsDateTime().Value() > 0) {
      changed_only = true;
      c.execute_script("drop temporary table if exists MatList_TEMP; drop temporary table if exists MatList_TEMP2;"
                       "create temporary table MatList_TEMP ENGINE=MEMORY as select distinct(mat_balancing.mat_id) "
                       "as mat_id from mat_balancing where (mat_balancing.mat_updatedt > " +
                       SqlDateTimeStr(at.AsDateTime()) +
                       ");create temporary table MatList_TEMP2 ENGINE=MEMORY as select mat_id from MatList_TEMP;");
    }
  }
  const bool by_unit = UnitOrder != 1;
  const std::string per_unit = by_unit ? "/units.ut_equal" : "";

  // Conditions both selects share.
  SqlLines shared;
  if (by_unit) TDc_Functions::Get_SQl_SpecialUnitOrder(&shared, UnitOrder, "units", true);
  Functions().AddGeneralMatCondtions(&shared, false);
  if (!aMatList.empty()) shared.Add(" And (material.Material_id In (" + IntArrayJoin(aMatList, ",") + "))  ");
  if (aClassId != 0) shared.Add(" And (material.Material_id In " + GetClassItemsList(aClassId) + ")");
  Functions().AddGeneralStorCondtions(&shared, "storage", "Storage_ID", true, aBrId);
  if (aStorId != 0) shared.Add(" AND (storage.Storage_ID IN (" + GetCashStorSons(ParentSession(), aStorId) + ")) ");
  if (!SpecialCondition.empty()) shared.Add(SpecialCondition);

  // Dimensions the balance rows cannot answer come from the bill lines of the items they apply to.
  std::vector<std::string> line_flags;
  if (aGorupByExpire) line_flags.push_back("material.Material_expired_Date");
  if (aGorupBySn && !o.SepeateCostBySn) line_flags.push_back("material.material_hassn");
  if (aGorupBySpecifications && !o.SepeatecostBySpecifications)
    for (const char* f : {"material.material_forcecolor", "material.material_forcesize",
                          "material.material_forcesource", "material.material_forcepercent"})
      line_flags.push_back(f);
  std::string none_applies, one_applies;
  // A flag that was never set (NULL) counts as 'N', so that every item lands in one select.
  for (const std::string& f : line_flags) {
    none_applies += " and ifnull(" + f + ",'N')='N'";
    one_applies += (one_applies.empty() ? "" : " or ") + f + "='Y'";
  }

  Source balance;
  balance.quantity = "mat_balancing.mat_amount";
  balance.from = " inner join mat_balancing on (mat_balancing.mat_id=material.Material_id)"
                 " inner join storage on (storage.Storage_ID=mat_balancing.storage_id)";
  if (changed_only) balance.from += " inner join MatList_TEMP on (MatList_TEMP.mat_id=material.Material_id)";
  balance.store = "mat_balancing.storage_id";
  if (o.SepeatecostBySpecifications) {
    balance.colorid = "mat_balancing.mat_colorid", balance.sizeid = "mat_balancing.mat_sizeid";
    balance.sourceid = "mat_balancing.mat_Sourceid", balance.percentid = "mat_balancing.mat_percentid";
  }
  if (o.SepeateCostBySn) balance.sn = "mat_balancing.matbal_sn";
  balance.where = none_applies;

  Source lines;
  lines.quantity = "(case storage.Storage_ID when bill_detail.Store_From_ID then -(bill_detail.Amount+bill_detail.Mat_Gift)"
                   " when bill_detail.Store_TO_ID then (bill_detail.Amount+bill_detail.Mat_Gift) else 0 end)";
  lines.from = " inner join bill_detail on (bill_detail.Process_Material_ID=material.Material_id)"
               " inner join storage on ((storage.Storage_ID=bill_detail.Store_From_ID)"
               " or (storage.Storage_ID=bill_detail.Store_TO_ID))";
  if (changed_only) lines.from += " inner join MatList_TEMP2 on (MatList_TEMP2.mat_id=material.Material_id)";
  lines.store = "storage.Storage_ID";
  lines.colorid = "bill_detail.bd_colorid", lines.sizeid = "bill_detail.bd_sizeid";
  lines.sourceid = "bill_detail.bd_Sourceid", lines.percentid = "bill_detail.bd_percentid";
  lines.sn = "bill_detail.m_sn";
  lines.expire = "bill_detail.Expire_Date";
  lines.where = " And bill_detail.process_id=0 and (" + one_applies + ")";

  SqlLines sql;
  const auto add_select = [&](const Source& s, bool rounded) {
    std::vector<std::string> group;
    const auto column = [&](bool wanted, const std::string& expr, const std::string& constant, const char* name) {
      if (!wanted) return;
      sql.Add(" ," + (expr.empty() ? constant : expr) + " as " + name);
      if (!expr.empty()) group.push_back(expr);
    };
    const std::string sum = "SUM(" + s.quantity + per_unit + ")";
    sql.Add("select");
    sql.Add(rounded ? "  ifnull(round(" + sum + ",3),0) as mat_ammount" : "  ifnull(" + sum + ",0) as mat_ammount");
    if (aGorupByMat) {
      sql.Add("  ,material.Material_id as Material_id");
      group.push_back("material.Material_id");
      if (by_unit) {
        sql.Add("  ,units.ut_equal");
        sql.Add("  ,units.ut_id");
        group.push_back("units.ut_id");
        group.push_back("units.ut_equal");
      }
    }
    column(aGorupByStor, s.store, "0", "storage_id");
    column(aGorupBySpecifications, s.colorid, "0", "mat_colorid");
    column(aGorupBySpecifications, s.sizeid, "0", "mat_sizeid");
    column(aGorupBySpecifications, s.sourceid, "0", "mat_Sourceid");
    column(aGorupBySpecifications, s.percentid, "0", "mat_percentid");
    column(aGorupBySn, s.sn, "''", "mat_sn");
    column(aGorupByExpire, s.expire, detail_mats_balance::kZeroDate, "Expire_Date");
    sql.Add("from material");
    sql.Add(s.from);
    if (by_unit) sql.Add(" inner join units on (units.Ut_Mat_ID=material.Material_id)");
    sql.Add("where true");
    for (size_t i = 0; i < shared.Count(); ++i) sql.Add(shared[i]);
    if (!s.where.empty()) sql.Add(s.where);
    if (!group.empty()) {
      std::string by;
      for (const std::string& g : group) by += (by.empty() ? "" : ",") + g;
      sql.Add("group by " + by);
    }
    if (IgnoreBalanced) sql.Add("having mat_ammount!=0");
  };
  add_select(balance, false);
  if (!line_flags.empty()) {
    sql.Add("union all");  // the two selects cover other items; equal rows must both count
    add_select(lines, true);
  }
  Tq.close();
  Tq.SQL() = std::move(sql);
  const auto drop_lists = [&] {
    if (changed_only)
      c.RunCommand("drop temporary table if exists MatList_TEMP; drop temporary table if exists MatList_TEMP2");
  };
  try {
    Tq.Open();
  } catch (...) {
    drop_lists();
    throw;
  }
  drop_lists();
}

}  // namespace quenda
