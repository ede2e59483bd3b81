// The SQL of the deleted lines of the restaurant log (report 733); in sum mode one row whose
// "total" is the value of every matching line, which the restaurant sales summary reads.
#include "agent/common/sql_text.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/pos/pos_reports.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// List and sum mode share the joins and the filters, so the sum covers the same log rows the list
// would show. A condition added for one mode alone would make the two disagree.
void GetResturantDelMatReport(TQuery& qry, Tu_session& session, const TResDelMatArgs& args, TReportOpen open) {
  TResDelMatArgs a = args;
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const TBc_StorFunctions& stor = StorFunctions(session);
  const std::string B = stor.GetPOsBilltblName(true);
  const std::string A = stor.GetPOsAddTbName(true);
  // Currency 0 or 1 needs no lookup and gets rate 1. Another currency is converted at its rate of
  // this moment, not of the day the line was deleted.
  const double rate = a.Currency <= 1 ? 1.0 : AccFunctions(session).GetCurEqual(a.Currency, Now());
  // The bill is outer joined, so its currency columns can be null. Currency 1 with rate 1 stands
  // in then, which keeps the logged value from turning null in the conversion.
  const auto converted = [&](const std::string& value) {
    return TDc_AccFunctions::CorrectFieldCurrency(value, "ifnull(" + B + ".cur_id,1)", "ifnull(" + B + ".cur_equal,1)",
                                                  a.Currency, rate, true);
  };
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("SELECT ");
  sql.Add("   " + B + ".Bill_ID   ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "btype_name"));
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("," + LangName(session, "garcon_Name", "garcon_EName", "garcon_Name"));
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "mat_name"));
  sql.Add("   ," + B + ".bill_tid");
  sql.Add(",tb.TB_Code");
  sql.Add(",rml_Qnt as Qnt");
  sql.Add(",rml_giftqnt as Gift");
  sql.Add(",rml_datetime");
  sql.Add(",rml_pcname as pcname");
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add(" ,user_permissions2.Name as admin ");
  sql.Add("," + converted("rml_oldval") + " as sprice");
  // In list mode the bare parentheses just group the value: 25 times a quantity of 3 gives 75. In
  // sum mode the same text becomes an aggregate with no group by, so one row comes back even when
  // no line matches, with a null total.
  sql.Add("," + std::string(a.SumTotal ? "Sum" : "") + "(" + converted("rml_oldval*rml_Qnt") + ") as total");
  sql.Add(" FROM  res_activitylog");
  // The branch, level and bill-type conditions belong to the outer joins: they empty the bill's
  // columns of a log row, they do not remove the row.
  sql.Add("   left outer join  " + B + " on (" + B + ".bill_uuid=res_activitylog.rml_bill_uuid)");
  stor.AddBillGeneralConDtions(&sql, true, B, false);
  AddBranchConditions(session, sql, "bill_brid", a.Branch);
  // The bill's join condition ends here. A bill condition moved below this line would restrict the
  // bill type join instead.
  sql.Add("   left outer JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  Functions(session).AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, B + ".Movement_Date", std::to_string(a.Currency), "Currency_Bulletin");
  sql.Add(" left outer join currency on (currency.cur_id=" + B + ".cur_id)");
  sql.Add(" left outer JOIN " + A + " ON (" + B + ".Bill_ID = " + A + ".Bill_id) ");
  sql.Add(" left outer join tb on res_activitylog.rml_tbid=tb.tb_id");
  sql.Add("   LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  sql.Add("   left outer JOIN garcon ON (garcon.garcon_ID = res_activitylog.rml_garsonid)  ");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=rml_userid");
  sql.Add(" left outer join user_permissions user_permissions2 on user_permissions2.User_Permissions_ID=rml_adminid");
  sql.Add(" left outer join material on material.Material_id=rml_matid");
  sql.Add("where rml_recordtype=4");
  // Unlike the join conditions, these filters stand in the WHERE: once a client is chosen, log
  // rows without a joined bill drop out, as null equals no id.
  if (a.Client != 0) sql.Add(" And (" + B + ".Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.FromBillTid > 0) sql.Add(" And  bill_tid >= " + std::to_string(a.FromBillTid));
  if (a.ToBillTid > 0) sql.Add(" And  bill_tid <= " + std::to_string(a.ToBillTid));
  if (a.TbCode != 0) sql.Add(" And  tb.tb_code = " + SqlQuotedStr(std::to_string(a.TbCode)));
  // The date() call cuts off the time, so the whole last day is included. A zero date leaves its
  // side open.
  if (a.From.Value() > 0) sql.Add("And (date(rml_datetime) >= " + SqlDateStr(a.From) + ")  ");
  if (a.To.Value() > 0) sql.Add("And (date(rml_datetime) <= " + SqlDateStr(a.To) + ")  ");
  if (a.User != 0) sql.Add("  AND(rml_userid = " + std::to_string(a.User) + ")");
  if (a.Delegate != 0) sql.Add("  AND(rml_delid = " + std::to_string(a.Delegate) + ")");
  if (a.Waiter != 0) sql.Add(" and rml_garsonid = " + std::to_string(a.Waiter));
  if (a.Admin != 0) sql.Add("  AND(rml_adminid = " + std::to_string(a.Admin) + ")");
  // The no-filter constant differs from an empty list: the constant adds no condition, an empty
  // list still adds one. Text such as "(3,7)" loses its outer brackets, is parsed to the ids 3 and
  // 7 and is written back from those numbers.
  if (a.BillTypes != kResNoBillTypeFilter) {
    const IntArray ids = ParseIdList(a.BillTypes.starts_with("(") ? a.BillTypes.substr(1, a.BillTypes.size() - 2)
                                                                   : a.BillTypes);
    sql.Add("  AND(bill_type.BType_ID in " + (ids.empty() ? std::string("('')") : IdListInParens(ids)) + ")");
  }
  // Sum mode yields a single row, so there is nothing to sort.
  if (!a.SumTotal) sql.Add("order by ral_id");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
