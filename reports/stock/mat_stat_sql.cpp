// Report 11's script: unit_temp holds the items in their chosen unit, limit_temp the balance and
// the period's net sales and purchases per item and chosen grouping, and the final SELECT puts
// them beside the item's limits, the averages, the required quantity and the status text.
#include <string>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/mat_stat_report.h"
#include "reports/stock/stock_reports_p.h"
#include "reports/stock/unit_items_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// A number of the form as SQL text.
std::string MatStatNumber(double v) { return FloatToStr(v); }

}  // namespace

void GetMatStatReport(TQuery& qry, Tu_session& session, const TMatStatArgs& a, TReportOpen open) {
  const TBC_Options& o = session.Options();
  const TStockFilters& f = a.Filters;
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  const TDc_StorPricing pricing(session);
  const std::string classItems = ClassItemList(session, f.Classes);
  const std::string items = f.Items;  // "(" ids ")" rebuilt from integers, or ""
  const std::string q = std::to_string(o.COUNT_AFTER_COMMA_COUNT);
  const std::string MIN = pricing.GetMatMin(nullptr, false, false, "Material_Min", "");
  const std::string MAX = pricing.GetMatMax(nullptr, false, false, "Material_Max", "");
  // True unless the bill is a reservation (origin 11) of an incoming type.
  SqlLines origin;
  AddBillOriginConditionsToSql(session, origin, true, "bill.", false, 11, false);
  std::string ORIG;
  for (const std::string& line : origin.Lines()) ORIG += line + " ";
  const std::string E = f.To.Value() == 0 ? "curdate()"
                                          : "if(" + SqlDateStr(f.To) + ">Curdate(),Curdate()," + SqlDateStr(f.To) + ")";
  const std::string days = "(DATEDIFF(" + E + ",Movement_Date)+1)";
  const bool bySpec[4] = {a.ByColor, a.BySize, a.BySource, a.ByPercent};
  const bool multi = o.EnabelMultiItemSpecification;

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();

  // ---- the items in their chosen unit ----
  AddMemoryTableHead(sql, "unit_temp");
  sql.Add("select material_id,");
  sql.Add(LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  for (const char* line : {",Material_Code as Mat_Code", ",material.Material_min ", ",material.Material_max ",
                           ",units.ut_id", ",units.ut_name", ",units.Ut_Equal"})
    sql.Add(line);
  AddUnitItemsTail(session, sql, f, classItems);

  // ---- balances and the period's net sales and purchases ----
  AddMemoryTableHead(sql, "limit_temp");
  for (const char* line : {"SELECT", "      distinct(Bill_Detail.Bill_Detail_ID) as bdid", "      ,process_material_id",
                           "      ,Storage.Storage_ID"})
    sql.Add(line);
  sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  const std::string lineQty = "(Bill_detail.Amount+Bill_detail.Mat_Gift)";
  sql.Add("      ,round(sum(Case ");
  sql.Add("               WHEN (Storage.Storage_ID=Bill_detail.Store_From_ID) and (" + ORIG + ") then " + lineQty +
          "*(-1)");
  sql.Add("               WHEN (Storage.Storage_ID=Bill_detail.Store_TO_ID) and (" + ORIG + ") then " + lineQty);
  sql.Add("               when (Storage.Storage_ID=Bill_detail.bd_delvstor) and (not (" + ORIG + ")) then  " +
          lineQty + " ");
  sql.Add("           end),3) As St_Amount");
  sql.Add(",Bill_Detail.Is_Process");
  for (int k = 0; k < 4; ++k)
    if (bySpec[k]) AddMatSpecSelectFieldsToSql(multi, session.lang_id(), sql, k);
  if (a.ByExpiry) sql.Add(",if(Material_expired_Date='Y',Expire_Date,null) as Expire_Date");
  if (a.BySerial) sql.Add(",m_sn");
  sql.Add(f.From.Value() > 0 ? "," + SqlDateStr(f.From) + " as Movement_Date" : ",min(bill.Movement_Date) as Movement_Date");
  // Net quantities of the period: sales (returns of sales less) and purchases (their returns less).
  std::string period;
  if (f.From.Value() > 0) period += " and Bill.Movement_Date>=" + SqlDateStr(f.From);
  if (f.To.Value() > 0) period += " and Bill.Movement_Date<=" + SqlDateStr(f.To);
  SqlLines types;
  if (!AddBillTypeCondition(types, f.BillTypes, "Bill_Type_ID"))
    period += " and (Bill_Type_ID =-1 )";
  else if (!types.empty())
    period += types[0];
  sql.Add("   ,IFNULL(SUM(ROUND(if(((BType_iO = -1 and WorkasResturn='N') or (BType_iO = 1 and WorkasResturn='Y'))" +
          period + ",(Amount+Mat_Gift)*if(WorkasResturn='Y',-1,1),0) ,5)),0) as sellamt");
  sql.Add("   ,IFNULL(SUM(ROUND(if(((BType_iO = 1 and WorkasResturn='N') or (BType_iO = -1 and WorkasResturn='Y'))" +
          period + ",(Amount+Mat_Gift)*if(WorkasResturn='Y',-1,1),0) ,5)),0) as buyamt");
  sql.Add(",bill_brid");
  sql.Add("FROM");
  sql.Add("    Bill_detail");
  sql.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  sql.Add("    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
  if (a.ByExpiry || a.BySerial)
    sql.Add("    INNER JOIN material ON (material.Material_id = Bill_detail.process_material_id)");
  sql.Add("    INNER JOIN storage ON  ( ((Bill_detail.Store_From_ID = Storage.Storage_ID and (" + ORIG + ")) OR");
  sql.Add("     (Bill_detail.Store_TO_ID = Storage.Storage_ID and (" + ORIG + ") )");
  sql.Add("  or (Storage.Storage_ID=Bill_detail.bd_delvstor and (not (" + ORIG + ")))))  ");
  for (int k = 0; k < 4; ++k)
    if (bySpec[k])
      AddMatSpecJoinsToSql(multi, sql, "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid", "Bill_detail.bd_Sourceid",
                           "Bill_detail.bd_percentid", k);
  sql.Add("WHERE");
  sql.Add("  Bill.Bill_ID>0");
  const IntArray reserve = ParseIdList(a.ReserveStores);
  if (!reserve.empty()) sql.Add(" and  (not(Storage.Storage_ID in  (" + IntsToCommaText(reserve) + "))) ");
  AddCostCentreCondition(session, sql, f.CostCentre);
  if (o.DEF_HASManf) sql.Add(" AND bill_detail.process_id=0");
  sql.Add("AND (Bill_Detail.Is_Process = 'N' ) ");
  if (!items.empty()) sql.Add("And (process_material_id in " + items + " )  ");
  fn.AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  if (f.Store) sql.Add("AND (Storage.Storage_ID IN " + StoreWithSons(session, f.Store) + ") ");
  if (!classItems.empty()) sql.Add("And (process_material_id in " + classItems + " )  ");
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  AddAttributeConditions(session, sql, f, true);
  sql.Add("group by process_material_id,Bill_Detail.Is_Process");
  if (a.ByStore) sql.Add(",storage.storage_id");
  if (a.ByBranch) sql.Add(",bill_brid");
  const char* specIds[] = {",Mcolorid", ",Msizeid", ",MSourceid", ",MPercentid"};
  for (int k = 0; k < 4; ++k)
    if (bySpec[k]) sql.Add(specIds[k]);
  if (a.ByExpiry) sql.Add(",if(Material_expired_Date='Y',Expire_Date,null)");
  if (a.BySerial) sql.Add(",if(material_hassn='Y',m_sn,null)");
  sql.Add(");");
  sql.Add("ALTER TABLE  limit_temp");
  sql.Add("ADD index (process_material_id);");

  // ---- the required quantity (base units) ----
  std::string R;
  if (a.Status == msRequiredBySales)
    R = "  round(((sellamt / " + days + ")*" + std::to_string(a.Days) + ")-ifnull(St_Amount,0)," + q + ") ";
  else if (a.FromValue > 0)
    R = "  round(" + MatStatNumber(a.FromValue) + "-ifnull(St_Amount,0)," + q + ") ";
  else
    R = "  round(if((" + MAX + ">0) and (" + MAX + ">ifnull(St_Amount,0))," + MAX + "-ifnull(St_Amount,0),0)," + q +
        ") ";

  // ---- final SELECT ----
  script.ResultHead();
  for (const char* line : {"select ", "unit_temp.Material_id", ",Storage_ID", ",Storage_Name", ",Mat_NAme", ",Mat_Code",
                           ",barcode", ",Is_Process", ",ut_id", ",ut_name", ",Ut_Equal", ",Material_SupId"})
    sql.Add(line);
  sql.Add(",round(" + MIN + "  / Ut_Equal," + q + ") as Mat_min");
  sql.Add(",round(" + MAX + "  / Ut_Equal," + q + ") as Mat_Max");
  sql.Add(",round(ifnull(St_Amount,0)  / Ut_Equal," + q + ") as St_Amount");
  const std::string required = "round(" + R + "  / Ut_Equal," + q + ") ";
  // Stepping rounds up to a multiple of the step.
  if (a.RoundTo != 0) {
    const std::string step = MatStatNumber(a.RoundTo);
    sql.Add(",(ceiling(" + required + " / " + step + ") * " + step + ") as Mat_required");
  } else {
    sql.Add("," + required + " as Mat_required");
  }
  sql.Add(",round(ifnull(sellamt,0)  / Ut_Equal," + q + ") as mat_sellamt");
  sql.Add(",round(ifnull(buyamt,0)  / Ut_Equal," + q + ") as mat_buyamt");
  sql.Add(",round((ifnull(sellamt,0)  / Ut_Equal) / if(" + days + "=0,1," + days + ")," + q + ") as MatDailyAvg");
  const std::string months = "round(" + days + " / 30,9)";
  sql.Add(",round((ifnull(sellamt,0)  / Ut_Equal) / if(" + months + "=0,1," + months + ")," + q +
          ") as MatmonthlyAvg");
  sql.Add(",case  ");
  sql.Add(" when ifnull(St_Amount,0)<0  then " + SqlQuotedStr(TermText(3904)));
  sql.Add(" when ifnull(St_Amount,0)<if(ifnull(" + MIN + ",0)=0,St_Amount-1,ifnull(" + MIN + ",0))  then " +
          SqlQuotedStr(TermText(2945)));
  sql.Add(" when ifnull(St_Amount,0)>if(ifnull(" + MAX + ",0)=0,St_Amount+1,ifnull(" + MAX + ",0))  then " +
          SqlQuotedStr(TermText(2946)));
  sql.Add(" else '----' ");
  sql.Add("end as matstat ");
  sql.Add("," + days + " as dayscount");
  sql.Add("," + months + " as monthcount");
  AddMaterialSpecFieldsToSql(session, sql, true);
  const char* specCols[] = {",Mcolor,Mcolorid", ",Msize,Msizeid", ",MSource,MSourceid", ",MPercent,MPercentid"};
  for (int k = 0; k < 4; ++k)
    if (bySpec[k]) sql.Add(specCols[k]);
  sql.Add(",limit_temp.bdid");
  if (a.ByExpiry) sql.Add(",Expire_Date");
  if (a.BySerial) sql.Add(",m_sn");
  if (a.ByBranch) {
    const TBC_Languages* lang = session.Languages();
    const std::string name = lang ? lang->GetLangFieldName("br_name", "br_latinname", "", false, false) : "br_name";
    sql.Add(",comp_branchs.br_id");
    sql.Add(",ifnull(" + name + "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  }
  sql.Add("from unit_temp");
  sql.Add("  left outer JOIN limit_temp ON (unit_temp.Material_id = limit_temp.process_material_id)");
  stor.addMatLimitTb(sql, "unit_temp.Material_id", false, 0, "limit_temp.Storage_ID");
  if (a.ByBranch) sql.Add("left outer join  comp_branchs on (limit_temp.bill_brid=comp_branchs.br_id)");

  sql.Add("where Material_id=0");
  switch (a.Status) {
    case msNegative:
      sql.Add("or ( ifnull(St_Amount,0)< 0 )");
      break;
    case msBelowMin:
      sql.Add("or ( ifnull(St_Amount,0)< if(" + MIN + "=0,st_amount," + MIN + "))");
      break;
    case msAboveMax:
      sql.Add("or (ifnull(St_Amount,0)> if(" + MAX + "=0,st_amount," + MAX + "))");
      break;
    case msRequired:
      sql.Add(" or " + R + " >0");
      break;
    case msInRange: {
      const std::string from = MatStatNumber(a.FromValue), to = MatStatNumber(a.ToValue);
      if (a.FromValue != 0 && a.ToValue != 0)
        sql.Add("or (ifnull(St_Amount,0)>=" + from + " and ifnull(St_Amount,0)<=" + to + ")");
      else if (a.FromValue != 0)
        sql.Add("or ifnull(St_Amount,0)>=" + from);
      else if (a.ToValue != 0)
        sql.Add("or ifnull(St_Amount,0)<=" + to);
      else
        sql.Add("or ifnull(St_Amount,0)=" + to);
      break;
    }
    default:
      break;
  }
  const bool bySales = a.Status == msRequiredBySales;
  if (!bySales && a.ShowEmptyItems) sql.Add("or isnull(bdid)");
  if (!bySales && a.ShowZeroItems) sql.Add("or (St_Amount=0 and !isnull(bdid))");
  if (bySales) {
    sql.Add("or true");
    sql.Add("having Mat_required>0");
    if (a.ShowEmptyItems) sql.Add("or isnull(bdid)");
    if (a.ShowZeroItems) {
      sql.Add("or (St_Amount=0 and !isnull(bdid))");
      sql.Add("or (Mat_required<=0)");
    }
  }
  sql.Add("ORDER BY ");
  if (!items.empty()) sql.Add("field(material_id," + StripOuterChars(items) + "),");
  sql.Add("Mat_Code");
  if (a.ByStore) sql.Add(",Storage_ID");
  if (a.ByBranch) sql.Add(",br_id");
  for (int k = 0; k < 4; ++k)
    if (bySpec[k]) sql.Add(specIds[k]);
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
