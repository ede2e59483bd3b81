// Report 902's unit: its form, its columns, the reading of the form and its script. The level
// states and the row state are plain expressions over the joined levels, computed in layered
// derived tables, so a caption never depends on the order in which the server evaluates a
// select list.
#include "reports/stock/ref_bills_report.h"

#include <boost/json.hpp>

#include <algorithm>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/arrays.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_ref_bills {

constexpr int kBillCard = 2;

// The level's number as names carry it: nothing at level 0.
std::string Lv(int level) { return level == 0 ? "" : std::to_string(level); }
std::string TypeTable(int level) { return "bill_type_TEMP" + Lv(level); }

// The states with their caption terms, in the order the caption cases test them.
constexpr std::pair<int, int> kStateTerms[] = {{rbExpired, 3135}, {rbCompleted, 6471}, {rbOpen, 8349}, {rbState2, 6385}};

std::string StateCaption(const std::string& state) {
  std::string s = "(case " + state;
  for (const auto& [value, term] : kStateTerms)
    s += " when " + std::to_string(value) + " then " + SqlQuotedStr(TermText(term), true);
  return s + " end)";
}

// The follow-up state of one level's bill.
std::string LevelState(int level) {
  const std::string B = "Bill" + Lv(level), T = TypeTable(level);
  return "(case when " + B + ".bill_status=0 and " + T + ".BType_refOrginvalidationDays>0 and DATE_ADD(" + B +
         ".Movement_Date, INTERVAL " + T + ".BType_refOrginvalidationDays DAY) < curdate() then 4" +
         " when ISNULL(" + T + ".nexttypeid) and (not isnull(" + B + ".bill_id)) then 2" +
         " when " + B + ".bill_status=0 then 1 when " + B + ".bill_status=1 then 2 when " + B +
         ".bill_status=2 then 3 else 5 end)";
}

// The row's state over levels 0..n: all levels done, else any of 3, 4, 1 in that order.
std::string RowState(int n) {
  std::string all, any3, any4, any1;
  for (int i = 0; i <= n; ++i) {
    const std::string st = "x.RefStat" + Lv(i);
    const std::string join = i == 0 ? "" : " and ", orJoin = i == 0 ? "" : " or ";
    all += join + "((" + st + "=2) or isnull(x.BType_Name" + Lv(i) + "))";
    any3 += orJoin + "(" + st + "=3)";
    any4 += orJoin + "(" + st + "=4)";
    any1 += orJoin + "(" + st + "=1)";
  }
  return "(case when " + all + " then 2 when " + any3 + " then 3 when " + any4 + " then 4 when " + any1 +
         " then 1 end)";
}

// The conditions on the root bill ("bill"), `T` naming its type table.
void AddBillConditions(Tu_session& session, SqlLines& sql, const TRefBillsArgs& a, const std::string& T) {
  if (!a.CustomConditions.empty()) sql.Add(a.CustomConditions);
  for (const TDateTime* d : {&a.RefFrom, &a.RefTo}) {
    if (d->Value() <= 0) continue;
    sql.Add(std::string("AND(date(bill.Bill_CheckTime) ") + (d == &a.RefFrom ? ">=" : "<=") + " " + SqlDateStr(*d) +
            ")");
    sql.Add("AND(" + T + ".btype_showRdate = 'Y')");
  }
  if (a.From.Value() > 0) sql.Add("AND(bill.Movement_Date >= " + SqlDateStr(a.From) + ")");
  if (a.To.Value() > 0) sql.Add("AND(bill.Movement_Date <= " + SqlDateStr(a.To) + ")");
  if (!a.Notes.empty()) sql.Add("AND(Bill.Notes like " + SqlQuotedStr("%" + a.Notes + "%", true) + ")");
  if (a.NoBond) sql.Add("AND(bill.Bill_Bonds_ID = 0)");
  if (a.CostCentre) sql.Add("And bill.cc_id in " + AccFunctions(session).Get_CCsons(a.CostCentre));
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, "bill", false);
  sql.Add("  AND(" + T + ".BType_ID in " + (a.RootTypes.empty() ? std::string("('')") : a.RootTypes) + ")");
  if (a.Pos) sql.Add("and bill.Pos_id=" + std::to_string(a.Pos));
  if (a.Client) sql.Add("  And (bill.Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.BillTid) sql.Add(" And  bill.bill_tid = " + std::to_string(a.BillTid));
  if (a.User) sql.Add("  AND(bill.User_ID = " + std::to_string(a.User) + ")");
  if (a.Delegate) sql.Add("and bill.Del_id=" + std::to_string(a.Delegate));
  Functions(session).AddBranshBill(&sql, T + ".BType_ID", true, false);
  // A bill of the branches on either side.
  if (TBC_branch* br = session.Branch()) {
    const std::string own = br->addbranchConditionToSql("bill.bill_brid", nullptr, "", "");
    if (!own.empty())
      sql.Add("and (" + own + " " + br->addbranchConditionToSql("bill.bill_tobrid", nullptr, "", " or ") + ")");
    if (a.Branch)
      sql.Add("and (" + br->addbranchSonsoSql(a.Branch, "bill.bill_brid", nullptr, &session.Connection(), "") + " " +
              br->addbranchSonsoSql(a.Branch, "bill.bill_tobrid", nullptr, &session.Connection(), " or ") + ")");
    if (a.ToBranch > 0) br->addbranchSonsoSql(a.ToBranch, "bill.bill_tobrid", &sql, &session.Connection(), "and");
  }
}

// The bills with a line that passes the store filters.
void AddStoreList(Tu_session& session, SqlLines& sql, const TRefBillsArgs& a) {
  AddMemoryTableHead(sql, "billStrlist_TEMP");
  for (const char* line : {"select bill.bill_id ", " FROM ", "   Bill ",
                           "   INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) ",
                           "   iNNER JOIN bill_detail ON (bill_detail.Bill_ID = bill.Bill_ID)", " where bill.bill_id>0"})
    sql.Add(line);
  AddBillConditions(session, sql, a, "bill_type");
  if (a.Store)
    sql.Add("and ((bill_detail.Store_From_ID=" + std::to_string(a.Store) + ") or (bill_detail.Store_To_ID=" +
            std::to_string(a.Store) + "))");
  if (a.FromStore) sql.Add("and (bill_detail.Store_From_ID=" + std::to_string(a.FromStore) + ")");
  if (a.ToStore) sql.Add("and (bill_detail.Store_To_ID=" + std::to_string(a.ToStore) + ")");
  if (a.NoStoreEffect) sql.Add("and ((Store_From_ID+Store_To_ID)=0)");
  sql.Add("group by bill.bill_id");
  sql.Add(");");
}

// Bill types named in some type's reference list ("-1" when none).
IntArray ReferencedTypes(Tu_session& session) {
  const std::string list =
      session.Connection()
          .RunSelect("select group_concat(replace(btype_refbills,'\"','')) from bill_type "
                     "where ifnull(btype_refbills,'')<>'' or BType_refmanualclose='Y'",
                     Variant("-1"))
          .ToString();
  IntArray ids;
  CommaTextToIntArray(list.empty() ? "-1" : list, ids);
  return ids;
}

}  // namespace detail_ref_bills

void GetRefBillsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 0, 3);
  f.Int({.name = "suiNumberEdit2", .caption = 176, .level = 5, .def = 0});
  f.EndGroup();
  f.Frame({.name = "Frame_Acc1", .caption = 134, .level = 5, .tag = 9});
  f.Frame({.name = "Frm_Stor", .caption = 185, .level = 100, .tag = 8});
  // Opens on every state (the first item), as the report reads a request without it.
  f.Combo({.name = "Cb_RefType", .caption = 2594, .level = 10,
           .items = TermItems({{23, 0}, {8349, 1}, {6471, 2}, {6385, 3}, {3135, 4}}), .selected = "0"});
  f.Text({.name = "EAcc_Notes", .caption = 105});
  f.Group("GroupBox2", 24, 4);
  const DateParts today = Now().Date();
  f.Date({.name = "DatetimeFrom", .caption = 25, .level = 10,
          .def = Variant(TDateTime::FromDate(today.year, today.month, 1))});
  f.Date({.name = "DateTimeTo", .caption = 26, .level = 10, .def = Variant(Now())});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Category("TabSheet5", 141);
  const IntArray referenced = detail_ref_bills::ReferencedTypes(session);
  TControlItems roots = FillDocTypeCheckList(session, dtkBill);
  std::erase_if(roots, [&](const TControlItem& i) {
    return std::find(referenced.begin(), referenced.end(), i.ItemValue) == referenced.end();
  });
  f.MultiCombo({.name = "Frm_bill", .caption = 41, .level = 30, .items = std::move(roots), .withFilter = true,
                .style = 1});
  f.Category("Tab_RefBillType", 4873);
  f.MultiCombo({.name = "Frm_RefbillTypes", .caption = 41, .level = 30,
                .items = FillDocTypeCheckList(session, dtkBill), .withFilter = true, .style = 1});
  f.Category("TabSheet2", 143);
  f.Group("GroupBox10", 186, 1);
  json.AddType_Date("DRFrom", TermText(25), true, false, Now(), "", true, 100, false);
  json.AddType_Date("to_RDate", TermText(26), true, false, Now(), "", true, 100, false);
  f.EndGroup();
  f.Check({.name = "CHNo_Bond", .caption = 183, .def = false});
  f.Check({.name = "Ch_NoStorEffect", .caption = 182, .def = false});
  f.Category("TabSheet3", 189);
  f.Frame({.name = "Frm_FmStor", .caption = 187, .tag = 8});
  f.Frame({.name = "frm_toStor", .caption = 188, .tag = 8});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73});
  f.Frame({.name = "Frm_cc", .caption = 43, .tag = 163});
  f.Frame({.name = "Frm_CustGrp", .caption = 20, .tag = 33});
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  TStockFilterForm::Currency(f, 135, 100);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 100});
  f.BranchFrame({.name = "frm_tobr", .caption = 355, .level = 100, .defaultId = 0});
  f.Category("TabCustomFields", 194);
  f.CustomFields(detail_ref_bills::kBillCard);
}

void GetRefBillsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  using F = TColFilter;
  const int n = StorFunctions(session).GetRefMaxListLength();
  AddRefColumns(dest, {"Client_ID", "RowStat"});
  for (int i = 0; i <= n; ++i) {
    const std::string bill = "Bill_ID" + detail_ref_bills::Lv(i), stat = "RefStat" + detail_ref_bills::Lv(i);
    AddRefColumns(dest, {bill.c_str(), stat.c_str()});
  }
  AddReportColumns(dest, {{"Client_Name", 220, 1, false, 100}, {"RowStatCap", 4772, 1, true, 5}});
  for (int i = 0; i <= n; ++i) {
    const std::string k = " (" + std::to_string(i + 1) + ")", lv = detail_ref_bills::Lv(i);
    const std::pair<const char*, int> cols[] = {{"bill_tid", 4873}, {"BType_Name", 178}, {"RefStatCap", 2594},
                                                {"Movement_Date", 352}};
    for (const auto& [name, term] : cols) {
      const std::string field = name + lv;
      const bool list = term == 178 || term == 2594;
      AddReportColumn(dest,
                      {.datafield = field.c_str(), .caption = term, .type = term == 352 ? 4 : 1,
                       .level = term == 352 || term == 178 ? 100 : 5, .filter = list ? F::Checked : F::Textbox,
                       .minwidth = term == 4873 ? 200 : 0},
                      TermText(term) + k);
    }
  }
}

void DoRefBillsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TRefBillsArgs a;
  a.From = p.Date("DatetimeFrom", run.Session.Options().AccFileStartDate);
  a.To = p.Date("DateTimeTo", Now());
  a.Period = p.Int("frm_period", 9);
  a.BillTid = p.Int("suiNumberEdit2");
  a.CostCentre = p.Int("Frm_cc");
  a.Pos = p.Int("posid");
  a.Store = p.Int("Frm_Stor");
  a.FromStore = p.Int("Frm_FmStor");
  a.ToStore = p.Int("frm_toStor");
  a.RefFrom = p.Date("DRFrom", TDateTime(0));
  a.RefTo = p.Date("to_RDate", TDateTime(0));
  a.Notes = p.Text("EAcc_Notes");
  a.CustomConditions = p.CustomFieldConditions("");
  a.NoStoreEffect = p.Bool("Ch_NoStorEffect");
  a.NoBond = p.Bool("CHNo_Bond");
  a.ClientGroup = p.Int("Frm_CustGrp");
  a.Client = p.Int("Frame_Acc1");
  a.Delegate = p.Int("frm_del");
  a.User = p.Int("frm_users");
  a.Branch = p.Int("frm_bransh");
  a.ToBranch = p.Int("frm_tobr");
  a.RootTypes = p.IdList("Frm_bill");
  a.FollowUpTypes = p.IdList("Frm_RefbillTypes");
  a.RowState = p.Int("Cb_RefType");
  GetRefBillsReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetRefBillsReportColumnHeader)));
}

void GetRefBillsReport(TQuery& qry, Tu_session& session, const TRefBillsArgs& in, TReportOpen open) {
  using namespace detail_ref_bills;
  TRefBillsArgs a = in;
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const int n = StorFunctions(session).GetRefMaxListLength();
  const bool storeList = a.Store || a.FromStore || a.ToStore || a.NoStoreEffect;

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  if (storeList) AddStoreList(session, sql, a);
  script.DropAfter("billStrlist_TEMP");
  for (int i = 0; i <= n; ++i) {
    // A temporary table may appear only once in a statement: one copy per level.
    AddMemoryTableHead(sql, TypeTable(i));
    if (i == 0) {
      sql.Add("select");
      sql.Add("BType_ID,BType_refOrginvalidationDays,btype_showRdate");
      sql.Add("," + LangName(session, "bill_type.BType_Name", "bill_type.BType_EName", "BType_Name"));
      // The follow-up type: the first type whose reference list holds this id as a whole item.
      sql.Add(",(select nextbill_type.BType_ID from bill_type nextbill_type where FIND_IN_SET(bill_type.BType_ID,"
              "replace(replace(nextbill_type.btype_refbills,'\"',''),' ',''))>0 order by nextbill_type.BType_ID "
              "limit 1) as nexttypeid");
      sql.Add("from bill_type");
    } else {
      sql.Add("select * from  " + TypeTable(0));
    }
    sql.Add(");");
    script.DropAfter(TypeTable(i));
  }

  script.ResultHead();
  sql.Add("SELECT y.*, " + StateCaption("y.RowStat") + " as RowStatCap");
  sql.Add("from (SELECT x.*, " + RowState(n) + " as RowStat");
  sql.Add("from ( ");
  sql.Add("SELECT ");
  sql.Add("   client.Client_ID ," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  for (int i = 0; i <= n; ++i) {
    const std::string lv = Lv(i), B = "Bill" + lv, T = TypeTable(i);
    sql.Add("   ," + B + ".Bill_ID  as  Bill_ID" + lv);
    sql.Add("   ," + B + ".Bill_Type_ID  as Bill_Type_ID" + lv);
    sql.Add("   ," + B + ".Movement_Date  as Movement_Date" + lv);
    sql.Add("   ," + T + ".BType_Name  as BType_Name" + lv);
    sql.Add("   ," + B + ".bill_tid  as bill_tid" + lv);
    sql.Add("," + LevelState(i) + " as RefStat" + lv);
    sql.Add("," + StateCaption(LevelState(i)) + " as RefStatCap" + lv);
  }
  sql.Add(" FROM ");
  sql.Add("   Bill ");
  if (storeList) sql.Add(" inner JOIN billStrlist_TEMP ON (bill.Bill_ID = billStrlist_TEMP.Bill_ID) ");
  sql.Add("   INNER JOIN bill_type_TEMP ON (Bill.Bill_Type_ID = bill_type_TEMP.BType_ID) ");
  sql.Add("   LEFT OUTER JOIN client ON (Bill.Client_ID = client.Client_ID) ");
  const std::string followUps = a.FollowUpTypes.empty() ? "('')" : a.FollowUpTypes;
  for (int i = 1; i <= n; ++i) {
    const std::string lv = Lv(i), prev = Lv(i - 1), B = "bill" + lv, R = "bill_references" + lv, T = TypeTable(i);
    sql.Add("   LEFT OUTER JOIN bill_references " + R + " ON (" + R + ".billref_orginbillid = bill" + prev +
            ".Bill_ID) ");
    sql.Add("   LEFT OUTER JOIN bill " + B + " ON (" + B + ".Bill_id = " + R + ".billref_subbillid) ");
    sql.Add("   LEFT OUTER JOIN " + T + " ON ((" + B + ".Bill_Type_ID = " + T + ".BType_ID) or (isnull(" + B +
            ".Bill_ID) and " + T + ".BType_ID = " + TypeTable(i - 1) + ".nexttypeid))");
    sql.Add("  AND(" + T + ".BType_ID in " + followUps + ")");
  }
  sql.Add("WHERE");
  sql.Add("Bill.bill_id NOT IN (SELECT billref_subbillid FROM bill_references)");
  if (a.ClientGroup)
    sql.Add(" and ( client.ID_GROUP in " + AccFunctions(session).Get_ClientGorupssons(a.ClientGroup, true) + ")");
  AddBillConditions(session, sql, a, "bill_type_TEMP");
  sql.Add(") as x) as y");
  if (a.RowState != 0) sql.Add("where y.RowStat=" + std::to_string(a.RowState));
  // Paths of one root keep the order of their follow-up bills.
  std::string order = "order by y.Movement_Date,y.Bill_ID";
  for (int i = 1; i <= n; ++i) order += ",y.Bill_ID" + Lv(i);
  sql.Add(order);
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
