// Report 695: the bills that took an item out of a store below zero. The stock balance of each
// item and store (and of each cost key the company keeps apart) runs bill by bill in time order
// from the first bill on; a bill is listed when the balance after it is below zero.
#include <boost/json.hpp>

#include <vector>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/item_activity_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_negative_output {

// A specification key: its flag, the line's id column and the name column of its text.
struct NegSpecKey {
  // A pointer to member lets one loop test the four flags on whichever arguments it is given,
  // through a.*k.by.
  bool TNegativeOutputArgs::*by;
  const char* idField;
  const char* name;
};
// The position is significant: the loops in GetNegativeOutputReport pass the index as the
// specification number to AddMatSpecSelectFieldsToSql and AddMatSpecJoinsToSql. A new order here
// would pair a flag with another specification's columns.
constexpr NegSpecKey kNegSpecKeys[] = {{&TNegativeOutputArgs::ByColor, "bd_colorid", "Mcolor"},
                                       {&TNegativeOutputArgs::BySize, "bd_sizeid", "Msize"},
                                       {&TNegativeOutputArgs::BySource, "bd_Sourceid", "MSource"},
                                       {&TNegativeOutputArgs::ByPercent, "bd_percentid", "MPercent"}};

// The columns of tbl_TEMP that key one running balance besides item and store.
std::vector<std::string> BalanceKeys(const TNegativeOutputArgs& a) {
  // The names are those of tbl_TEMP's columns, so each flag tested here needs its matching select
  // in GetNegativeOutputReport. The same list also feeds the grouping, the partition and the
  // listing order, which keeps the four in step.
  std::vector<std::string> keys;
  if (a.BySn) keys.push_back("m_sn");
  if (a.ByCC) keys.push_back("cc_id");
  if (a.ByBranch) keys.push_back("bill_brid");
  for (const NegSpecKey& k : kNegSpecKeys)
    if (a.*k.by) keys.push_back(k.idField);
  return keys;
}

// Each key gets a leading comma, so the result can be appended to a list that already has an
// entry: m_sn and cc_id give ",m_sn,cc_id", and no keys give an empty text that changes nothing.
std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string s;
  for (const std::string& k : keys) s += "," + k;
  return s;
}

}  // namespace detail_negative_output

void GetNegativeOutputReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 20, .tag = 96});
  f.Frame({.name = "Fram_Store", .caption = 185, .level = 100, .tag = 8, .defaultId = 0});
  TStockFilterForm::Branch(f, 20);
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 52, .level = 20, .tag = 16});
  TStockFilterForm::Sections(f);
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  TStockFilterForm::Attributes(f, "TabSheet5");
  f.Category("PageOther", 3526);
  // The date controls have their own names here, and DoNegativeOutputReport passes the same DFrom
  // and DTo when it reads the filters.
  TStockFilterForm::Period(f, {.From = "DFrom", .To = "DTo"}, 5);
}

// The serial, cost centre and branch columns depend on the same options that make them balance
// keys in DoNegativeOutputReport, so a column and its key come and go together.
void GetNegativeOutputReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  const TBC_Options& o = session.Options();
  AddRefColumns(dest, {"Bill_Id", "bill_detail_id"});
  AddReportColumns(dest, {
      {"Material_name", 52, 1, true, 5},
      {"Material_code", 243, 1},
      {"barcode", 275, 1, false},
      {"Storage_Name", 185, 1, true, 5},
      {"BType_Name", 165, 1},
      {"Movement_Date", 352, 4, true, 5},
      {"M_sn", 248, 1, true, 100, TColFilter::Textbox, o.SepeateCostBySn},
      {"cc_name", 43, 1, true, 100, TColFilter::Textbox, o.SepeatecostByCC},
      {"br_name", 61, 1, true, 100, TColFilter::Textbox, o.SepeatecostByBr},
      {"Mcolor", 556, 1, false},
      {"Msize", 557, 1, false},
      {"MSource", 253, 1, false},
      {"MPercent", 558, 1, false},
      {"MatBal", 128, 3, true, 5},
  });
}

void DoNegativeOutputReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  const TBC_Options& o = run.Session.Options();
  TNegativeOutputArgs a;
  a.Filters = ReadStockFilters(p, {.ItemMulti = "F_MultiSelect1", .Store = "Fram_Store", .From = "DFrom", .To = "DTo",
                                   .PeriodDefault = 0});
  // An empty check list lets no bill qualify.
  a.Filters.BillTypes = p.IdList("Frm_Bills");
  // A specification becomes a key only when costs are separated by specification and that
  // particular one is in use. With the first option on and only colour and size in use, the
  // balance splits by those two.
  const bool spec = o.SepeatecostBySpecifications;
  a.BySn = o.SepeateCostBySn;
  a.ByColor = spec && o.ThereISColor;
  a.BySize = spec && o.ThereISSize;
  a.BySource = spec && o.ThereISSource;
  a.ByPercent = spec && o.ThereISPercent;
  a.ByCC = o.SepeatecostByCC;
  a.ByBranch = o.SepeatecostByBr;
  GetNegativeOutputReport(run.Qry, run.Session, a,
                          OpenWithFill(run, HeaderFill(run, &GetNegativeOutputReportColumnHeader)));
}

// Three stages: tbl_TEMP nets each bill, tbl_TEMP2 turns the nets into running balances, and the
// last select keeps the negative ones. Nets of +10, -12 and +5 for one item and store run to 10,
// -2 and 3, so only the second bill is listed.
void GetNegativeOutputReport(TQuery& qry, Tu_session& session, const TNegativeOutputArgs& a, TReportOpen open) {
  using namespace detail_negative_output;
  const TStockFilters& f = a.Filters;
  const TBC_Options& o = session.Options();
  const bool multi = o.EnabelMultiItemSpecification;
  const std::vector<std::string> keys = BalanceKeys(a);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // The net quantity of each bill, item and store (and key values).
  AddMemoryTableHead(sql, "tbl_TEMP");
  sql.Add("select bill.bill_id");
  sql.Add(",bill_tid");
  // A line naming two stores is joined once for each, and the sign tells them apart: moving 5 from
  // store 1 to store 2 gives -5 on store 1's row and +5 on store 2's. Where both store ids are 0,
  // the bill type's direction sets the sign.
  sql.Add(",sum((Bill_detail.Amount+Bill_detail.Mat_Gift)*  if( (Bill_detail.Store_From_ID=0 and "
          "Bill_detail.Store_TO_ID=0),BType_iO, if(Storage.Storage_ID=Bill_detail.Store_From_ID,-1,1)  ))  as amount");
  sql.Add(",process_material_id");
  sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  sql.Add(",Movement_Date");
  sql.Add(",Storage_ID");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  // What ranks the bills of one day by their effect on the cost.
  if (o.FixCostDurSameDay) sql.Add(",BType_iO,WorkasResturn,effect_avg");
  if (a.BySn) sql.Add(",bill_detail.m_sn");
  // A line without its own cost centre takes the bill's. The group by below repeats the whole
  // expression so that rows are grouped by the value shown here and not by one table's cc_id; both
  // have to change together.
  if (a.ByCC) sql.Add(",if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid) as cc_id");
  if (a.ByBranch) sql.Add(",bill.bill_brid");
  for (int k = 0; k < 4; ++k) {
    if (!(a.*kNegSpecKeys[k].by)) continue;
    AddMatSpecSelectFieldsToSql(multi, session.lang_id(), sql, k);
    // A missing specification id becomes 0, so null and 0 fall into the same partition and run one
    // balance instead of two.
    sql.Add(std::string(",ifnull(Bill_detail.") + kNegSpecKeys[k].idField + ",0) as " + kNegSpecKeys[k].idField);
  }
  sql.Add(",bill_detail_id");
  sql.Add("from Bill_detail");
  sql.Add("INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  sql.Add("INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
  sql.Add("inner  join Storage on (((Bill_detail.Store_From_ID = Storage.Storage_ID) OR"
          "(Bill_detail.Store_TO_ID = Storage.Storage_ID)))");
  for (int k = 0; k < 4; ++k)
    if (a.*kNegSpecKeys[k].by)
      AddMatSpecJoinsToSql(multi, sql, "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid", "Bill_detail.bd_Sourceid",
                           "Bill_detail.bd_percentid", k);
  // The period is deliberately absent from this statement's conditions: bills before the start
  // date still have to feed the balance. The other filters do apply here, so a bill they exclude
  // is missing from the running balance as well as from the listing.
  sql.Add(" where bill.bill_id>0");
  sql.Add(" and Is_Process='N'");
  TBc_Functions& fn = Functions(session);
  fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
  fn.AddBranshBill(&sql);
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  fn.AddGeneralMatCondtions(&sql, false, "bill_detail.process_material_id", false);
  if (o.DEF_HASManf) sql.Add(" AND bill_detail.process_id=0");
  AddAttributeConditions(session, sql, f, true);
  AddStoreCondition(session, sql, "Storage.Storage_ID", f.Store);
  AddClassCondition(session, sql, "bill_detail.process_material_id", f.Classes);
  AddItemCondition(sql, "bill_detail.process_material_id", f.Items);
  if (!AddBillTypeCondition(sql, f.BillTypes)) sql.Add("  AND(Bill.Bill_Type_ID  in (''))");
  AddSectionConditions(session, sql, f);
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, "bill", false);
  sql.Add("And Bill_detail.per_level<= " + std::to_string(session.user().per_level));
  // Grouping makes the bill the step of the balance. Two lines of one bill that take 3 and 4 of an
  // item from the same store, with equal keys, become a single -7, and no balance between the two
  // lines is ever tested.
  sql.Add("group by bill_id,process_material_id,Storage_ID" +
          std::string(a.ByCC ? ",if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)" : "") +
          [&] {
            std::string rest;
            // the branch is the bill's; the other keys are the line's
            for (const std::string& k : keys)
              if (k != "cc_id") rest += (k == "bill_brid" ? ",bill." : ",bill_detail.") + k;
            return rest;
          }());
  sql.Add(");");

  // The running balance of each item, store and key combination in time order; within one day
  // the bills that feed the cost come first, the sales rank with the rest. The listing goes by
  // item, keys, store and that time order.
  const std::string partition = "process_material_id,Storage_ID" + JoinKeys(keys);
  // With FixCostDurSameDay on, the ranking expression needs the bill type columns that tbl_TEMP
  // selects under the same option. The bill id settles ties, so bills of one day are taken in a
  // repeatable order.
  const std::string timeOrder =
      "Movement_Date" +
      (o.FixCostDurSameDay ? "," + TDc_Functions::GetBillTypeCostDirectionExpr(false, false, true) : std::string()) +
      ",bill_id";
  const std::string chosen = ChosenItemsOrder("process_material_id", f.Items);
  const std::string listOrder =
      (chosen.empty() ? "" : chosen + ",") + "process_material_id" + JoinKeys(keys) + ",Storage_ID," + timeOrder;
  AddMemoryTableHead(sql, "tbl_TEMP2");
  sql.Add("SELECT bill_id, Movement_Date, Storage_Name");
  sql.Add(" ,concat(BType_Name," + SqlQuotedStr(":") + ",bill_tid) as BType_Name");
  // Rounding precedes the test for a negative balance, so tiny remainders are not reported: with
  // two decimals, -0.004 becomes 0 and is left out, while -0.006 becomes -0.01 and is listed.
  sql.Add(" ,round(" + RunningSum("amount", timeOrder, partition) + "," +
          std::to_string(o.COUNT_AFTER_COMMA_COUNT) + ") as MatBal");
  sql.Add(" ,process_material_id, Storage_ID" + JoinKeys(keys));
  for (const NegSpecKey& k : kNegSpecKeys)
    if (a.*k.by) sql.Add(std::string(",") + k.name);
  sql.Add(" ,bill_detail_id");
  // The listing order is stored as a number because tbl_TEMP2 does not keep the bill type columns
  // the order may depend on. The final select can then sort by RowSeq after tbl_TEMP is gone.
  sql.Add(" ,row_number() over (order by " + listOrder + ") as RowSeq");
  sql.Add("from tbl_TEMP");
  sql.Add(");");
  // Nothing after this reads tbl_TEMP, so its memory is freed before the result is built;
  // tbl_TEMP2 has to last until the result has been read.
  sql.Add("drop temporary table   IF  EXISTS  tbl_TEMP  ;");

  script.ResultHead();
  sql.Add("select tbl_TEMP2.* ");
  if (a.ByCC) sql.Add("," + LangName(session, "CC_Name", "CC_eName", "CC_Name"));
  if (a.ByBranch) sql.Add("," + LangName(session, "br_name", "br_latinname", "br_name"));
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Material_name"));
  sql.Add(",Material_code");
  sql.Add(StorFunctions(session).GetBarcodeField("Material_BarCode", "barcode", true, true));
  AddMaterialSpecFieldsToSql(session, sql, false);
  sql.Add("from  tbl_TEMP2 ");
  sql.Add("inner join  material on (process_material_id=material_id)");
  // Outer joins for cost centre and branch, so a negative balance whose cost centre id is 0 or has
  // no matching row is still listed, with an empty name.
  if (a.ByCC) sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=tbl_TEMP2.cc_id)");
  if (a.ByBranch) sql.Add("left outer join  comp_branchs on (tbl_TEMP2.bill_brid=comp_branchs.br_id)");
  sql.Add("where is_pr='N'");
  AddAttributeConditions(session, sql, f, false);
  // The test needs this outer select, since SQL does not let a where clause refer to a window
  // function of its own level.
  sql.Add("and  MatBal<0");
  // A date whose check box is cleared bounds nothing.
  if (f.To.Value() > 0) sql.Add(" And (Movement_Date <= " + SqlDateStr(f.To) + ") ");
  // The dates only choose which balances are shown. With a start in March, a bill in March is
  // still judged by a balance that includes January's and February's bills.
  if (f.From.Value() > 0) sql.Add(" And (Movement_Date >= " + SqlDateStr(f.From) + ") ");
  sql.Add("order by RowSeq");
  script.ResultTail();
  script.DropAfter("tbl_TEMP2");
  script.Run();
}

}  // namespace quenda
