// What a customer order still has to deliver, and whether it is closed.
#include "stock/service/order_delivery.h"

#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "core/lang/languages_list.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// The item name column in language LangId, else the session's, else the first column.
std::string ItemNameField(Tu_session& s, int LangId) {
  const TDC_Languages* lang = s.LanguagesList() ? s.LanguagesList()->ById(LangId) : nullptr;
  if (!lang) lang = s.Languages();
  if (lang) return lang->GetLangFieldName("material.Material_aname", "material.Material_ename", "Mat_NAme", true);
  return ",material.Material_aname as Mat_NAme";
}

// The key that deliveries are matched on, for a line table: item, component or main line, and
// with sections the section text.
std::string DeliveryKey(const std::string& table, bool sections) {
  std::string key = table + ".Process_Material_ID," + table + ".Process_Id<>0";
  if (sections) key += ",ifnull(" + table + ".mat_col,'')";
  return key;
}

void AddDeliveredJoin(SqlLines& sql, const std::string& order, bool sections) {
  sql.Add("  LEFT OUTER JOIN (select bill_detail.Process_Material_ID as dl_matid");
  sql.Add("    ,bill_detail.Process_Id<>0 as dl_sub");
  if (sections) sql.Add("    ,ifnull(bill_detail.mat_col,'') as dl_sec");
  sql.Add("    ,sum(bill_detail.Amount) as dl_amount");
  sql.Add("    from bill_detail inner join bill on (bill.Bill_ID=bill_detail.Bill_ID)");
  sql.Add("    where bill.Bill_Orgin=1 and bill.Bill_OrginId=" + order);
  sql.Add("    group by " + DeliveryKey("bill_detail", sections) + ") as dlv");
  sql.Add("    ON ((dlv.dl_matid=or_detail.Process_Material_ID) and (dlv.dl_sub=(or_detail.Process_Id<>0))" +
          std::string(sections ? " and (dlv.dl_sec=ifnull(or_detail.mat_col,''))" : "") + ")");
}

}  // namespace

void BuildOrderRemainingItemsSql(Tu_session& session, int Or_Id, SqlLines& sql, bool IgnorProcessDet,
                                 bool justpostive, int LangId, bool UseMatSections, bool MatSecAsVariableut) {
  const std::string order = std::to_string(Or_Id);
  const bool sections = UseMatSections && !MatSecAsVariableut;
  sql.Clear();
  sql.Add("SELECT");
  sql.Add("  or_detail.Process_Id as prid");
  sql.Add("  ,round(sum(or_detail.Amount)-ifnull(max(dlv.dl_amount),0),3) as subMat");
  sql.Add("  ,or_detail.Unit_ID");
  sql.Add("  ,or_detail.Process_Material_ID as mid1");
  sql.Add(ItemNameField(session, LangId));
  sql.Add("  ,or_detail.Price,or_detail.MatAdd,or_detail.MatDiscount,or_detail.RefId");
  sql.Add("  ,or_detail.m_length,or_detail.m_width,or_detail.m_height,or_detail.m_count");
  sql.Add("  ,or_detail.Matserv_id,or_detail.CalcUt_id");
  // The order line's own section texts (or quantities), which a bill made from it takes over.
  TDc_StorFunctions::Get_SQl_MAtAddCol(sql, UseMatSections || MatSecAsVariableut, MatSecAsVariableut, true, false,
                                       "or_detail");
  sql.Add("  ,or_detail.or_colorid,or_detail.or_sizeid,or_detail.or_Sourceid,or_detail.or_percentid");
  sql.Add("  ,cust_or.or_storageid,cust_or.Client_accid,cust_or.Client_ID,cust_or.Movement_Date");
  sql.Add("FROM cust_or");
  sql.Add("  INNER JOIN or_detail ON (cust_or.Or_ID = or_detail.Or_ID)");
  sql.Add("  LEFT OUTER JOIN material ON (material.Material_id = or_detail.Process_Material_ID)");
  AddDeliveredJoin(sql, order, sections);
  sql.Add("WHERE cust_or.Or_ID=" + order);
  if (IgnorProcessDet) sql.Add("  and or_detail.Process_Id=0");
  sql.Add("GROUP BY " + DeliveryKey("or_detail", sections));
  sql.Add(justpostive ? "HAVING subMat>0" : "HAVING subMat<>0");
  sql.Add("ORDER BY min(or_detail.Or_Detail_ID)");
}

bool TDc_StorFunctions::CheckIsOrderISClosed(int Or_Id, TQuery& qry_orderdlev, bool justpostive,
                                             bool IgnorProcessDet) const {
  qry_orderdlev.close();
  BuildOrderRemainingItemsSql(ParentSession(), Or_Id, qry_orderdlev.SQL(), IgnorProcessDet, justpostive,
                              ParentSession().lang_id(),
                              CheckMatSection(false), Options().MatSecAsVariableut);
  qry_orderdlev.Open();
  return qry_orderdlev.IsEmpty();
}

bool TDc_StorFunctions::CheckOrderStatus(int Or_Id, TQuery& qry_orderdlev) const {
  const bool closed = CheckIsOrderISClosed(Or_Id, qry_orderdlev, true, true);
  Connection().RunCommand("UPDATE cust_or SET  IS_Get = " + std::string(closed ? "'Y'" : "'N'") +
                          " WHERE Or_ID = " + std::to_string(Or_Id) + " ; commit;");
  return closed;
}

}  // namespace quenda
