/*
 * Lists accounts with their debit, credit and balance over a date range and, at depth 1, the
 * vouchers behind each of them. GetAccStaticsReport writes one select with a summary row per
 * account and joins to it, by union, a second select with a row per voucher and account. Both take
 * their sources, notes and conditions from the same helpers, so they cover the same moves except
 * for the from date. The union matches columns by position, so a column added to one select needs
 * its partner in the other. The final sort puts each summary row above its movements.
 */
#include "reports/accounts/acc_statics_report.h"

#include <boost/json.hpp>
#include <string>

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_acc_statics {

// The query, the header and the search form all pass this value, so the custom fields selected,
// shown and searched belong to the same card.
constexpr int kVoucherCard = 3;

// The conditions after each FROM; `period` bounds the moves by the from date (the movement part,
// or every part without the past balance).
void AddConditions(Tu_session& session, SqlLines& sql, const TAccStaticsArgs& a, const std::string& accTable,
                   const std::string& billTable, bool period) {
  // Adds the last joins and then opens the where, so the caller must have written its own joins
  // before.
  TBc_AccFunctions& acc = AccFunctions(session);
  AddAccListJoin(sql, accTable);
  TDc_AccFunctions::AddBillListFilter(billTable, &sql);
  sql.Add("where bn_id>0");
  // The summary part passes period as false: with the past balance on, it keeps the older moves
  // and splits them off in its columns. The movement part passes true and starts at the from date.
  if (a.From.Value() != 0 && (period || !a.PastBalance)) sql.Add("and mm_Date >= " + SqlDateStr(a.From));
  if (a.To.Value() != 0) sql.Add("And mm_Date <= " + SqlDateStr(a.To));
  if (a.CostCentre) sql.Add("AND MM_CC in " + acc.Get_CCsons(a.CostCentre));
  if (a.CounterAccount) {
    const std::string sons = acc.Get_Accsons(a.CounterAccount, true, false);
    // An empty result would leave an "in" without a list, so -1 stands in for it.
    sql.Add("And MM_RAcc_Id in " + (sons.empty() ? std::string("(-1)") : sons));
  }
  // The text is appended as it stands and has to bring its own leading "and".
  if (!a.CustomFieldConditions.empty()) sql.Add(a.CustomFieldConditions);
  TDc_AccFunctions::AddPostedBnCondition(&sql);
  if (a.ClientGroup) sql.Add(" and ( acc_account.Acc_Id in " + acc.GetClients(a.ClientGroup, 0, "", true, true) + ")");
  // These three tests use the balance columns acc_madeanBal and acc_daenBal, not the sums of the
  // range. Switching off one side still lets zero balances through, and the third test decides on
  // those: with Credit off, -50 goes, 0 stays unless Zero is off too, and 300 stays.
  if (!a.Credit) sql.Add("and  ( (acc_madeanBal+acc_daenBal) >= 0 )");
  if (!a.Debit) sql.Add("and  ( (acc_madeanBal+acc_daenBal) <= 0  )");
  if (!a.Zero) sql.Add("and ( (acc_madeanBal+acc_daenBal) <> 0   )");
  const std::string level = std::to_string(session.user().per_level);
  sql.Add("And acc_moneymoves.per_level<= " + level);
  sql.Add("And Acc_Bonds.per_level<= " + level);
  // Only accounts without sub-accounts are listed.
  sql.Add("and acc_account.acc_sons = 0 ");
  sql.Add("and acc_account.acc_type != 1");
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  TDc_AccFunctions::CorrectCurrency(a.CurId, &sql);
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
}

// The voucher custom fields, the line note and the voucher note: the tail of both parts' select.
void AddNotes(Tu_session& session, SqlLines& sql, std::string& customJoin) {
  // customJoin is filled for the caller, who must pass it on to AddSources, as the selected fields
  // come from those joins. The captions are not needed here because the header adds its own.
  std::string captions;
  TCustomFields::AddCustomFieldsToQuery(session, sql, customJoin, captions, kVoucherCard);
  sql.Add("," + TDc_Functions::GetBondNoteSQl(false) + " as MM_Note");
  sql.Add("  ,acc_bonds.Bn_Note");
}

void AddSources(SqlLines& sql, const std::string& customJoin) {
  sql.Add("    From acc_moneymoves ");
  sql.Add("    Inner join acc_account On (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id) ");
  sql.Add("    Inner join acc_bonds   On (acc_moneymoves.MM_Bn_Id  = acc_bonds.Bn_Id) ");
  if (!customJoin.empty()) sql.Add(customJoin);
}

}  // namespace detail_acc_statics

void GetAccStaticsReport(TQuery& qry, Tu_session& session, const TAccStaticsArgs& args, TReportOpen open) {
  using namespace detail_acc_statics;
  TAccStaticsArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  // The chosen period can change both dates, so this has to run before anything below is derived
  // from them.
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  if (a.ExtraAccount) a.Accounts.push_back(a.ExtraAccount);
  const std::string R = acc.GetRoundPRiceExtraDigits();
  // Each move is rounded before it is summed, so totals agree with the rows beneath them. At 2
  // digits, two moves of 10.004 give 20.00, where rounding the sum would give 20.01.
  const std::string V = "round(" +
                        TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true, "currency_bulletin", true) +
                        " ," + R + ")";
  // Without a from date nothing lies before the range, so there is no past balance to split off.
  const bool past = a.PastBalance && a.From.Value() != 0;
  // Keeps the older moves out of the summary's debit and credit while its balance still counts
  // them. With 100 before the start, then 50 debit and 30 credit, the row shows 100, 50, 30 and a
  // balance of 120.
  const std::string P = past ? " and mm_date>=" + SqlDateStr(a.From) : "";
  const std::string cur = std::to_string(a.CurId);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);
  const std::string billTable = AddItemBillList(sql, a.Items, a.Store);
  const bool detailed = a.Depth == 1;
  std::string movesAccTable;
  if (detailed && !accTable.empty()) {
    // The movement part reads its own copy: a temporary table can be opened once per statement.
    movesAccTable = "AccList_TEMP2";
    sql.Add("drop temporary table IF  EXISTS  AccList_TEMP2  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS AccList_TEMP2  ENGINE = MEMORY  AS ( select * from " + accTable + ");");
  }
  script.ResultHead();
  std::string customJoin;
  // The first select of a union names the result's columns, so the names the header relies on are
  // set here, even for the movement rows.
  sql.Add("  Select ");
  sql.Add("   SUM(" + V + ") AS acc_balace");
  sql.Add("   ,0 as tempaccid ");
  sql.Add("   ,acc_account.Acc_ID ");
  sql.Add("," + LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  sql.Add("   ,acc_account.acc_code ");
  sql.Add("   ,SUM(if((MM_Val >= 0)" + P + ",");
  sql.Add("                 " + V);
  sql.Add("       ,0)) AS acc_madean");
  // Credits are stored as negative moves and shown as positive amounts, so a balance is debit
  // minus credit. A move of 0 passes both tests and adds nothing to either.
  sql.Add("   ,SUM(if((MM_Val <= 0)" + P + ",abs(");
  sql.Add("           " + V);
  sql.Add("),0)) AS acc_daen");
  // The column exists only with a past balance, and the movement part adds its own under the same
  // test to keep the column counts equal.
  if (past) sql.Add("   ,SUM(if(mm_date<" + SqlDateStr(a.From) + "," + V + ",0) ) AS acc_oldbalace");
  // A summary row has no voucher. The empty date also sorts it first, and the empty Bn_Tid is what
  // the row style in DoAccStaticsReport looks for.
  sql.Add("   ,null as MM_Bn_Id ");
  sql.Add("   ,date(null) as mm_Date ");
  sql.Add("   ,null as Bond_name ");
  sql.Add("   ,null as Bn_Tid ");
  AddNotes(session, sql, customJoin);
  AddSources(sql, customJoin);
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", cur, "currency_bulletin");
  AddConditions(session, sql, a, accTable, billTable, false);
  sql.Add("   Group By acc_moneymoves.MM_Acc_Id   ");
  if (detailed) {
    // The running balance restarts with each account and adds voucher by voucher in date order.
    sql.Add(" union ");
    sql.Add("   Select ");
    // The running sum needs the debit and credit already summed per voucher, so it sits one level
    // outside the grouped select x. Moves before the from date are not in x and do not enter it.
    sql.Add(RunningSum("acc_madean-acc_daen", "mm_Date,MM_Bn_Id", "Acc_ID") + "  as acc_balace");
    sql.Add(",Acc_ID as tempaccid");
    sql.Add("  , x.* ");
    sql.Add("   FROM");
    sql.Add("   (");
    sql.Add("   Select ");
    sql.Add("    acc_account.Acc_ID ");
    // The name stays empty so that it appears on the summary row alone; the code is repeated
    // because the sort needs it to keep movements with their account.
    sql.Add("   ,null as Acc_Name ");
    sql.Add("   ,acc_account.acc_code as acc_code ");
    sql.Add("   ,SUM(if((MM_Val >= 0)," + V + "       ,0)) AS acc_madean");
    sql.Add("   ,SUM(if((MM_Val <= 0),abs(" + V + "),0)) AS acc_daen");
    if (past) sql.Add("   ,0 AS acc_oldbalace");
    sql.Add("   ,acc_moneymoves.MM_Bn_Id ");
    sql.Add("   ,acc_moneymoves.mm_Date ");
    Functions(session).GetBnOrginName(&sql, true, "Bond_name", "", true);
    // For vouchers with Bn_Orgin2 65 the type is read from the bill itself; the others show
    // Bn_Origin.
    sql.Add("  ,if(acc_bonds.Bn_Orgin2 = 65,(select bill.bill_tid from bill where bill_id=Bn_OrginId),Bn_Origin) as Bn_Tid");
    // This part collects its joins in a string of its own, so those of the summary part are not
    // added twice.
    std::string movesJoin;
    AddNotes(session, sql, movesJoin);
    AddSources(sql, movesJoin);
    // Outer joins, so that movements without a paper note keep their row.
    sql.Add("  left outer join paper_note ON (acc_bonds.Bn_Orgin2=57 and acc_moneymoves.MM_BD_ID= paper_note.pn_id)");
    sql.Add("  left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", cur, "currency_bulletin");
    AddConditions(session, sql, a, movesAccTable, billTable, true);
    // Lines of one voucher on the same account become one row: 70 debit and 20 credit show side by
    // side.
    sql.Add(" Group By acc_moneymoves.MM_Bn_Id,acc_moneymoves.MM_Acc_Id  ");
    sql.Add("   ) as x");
  }
  // MySQL sorts NULL first in ascending order, which places the summary row, with its NULL date,
  // ahead of the vouchers of its account.
  sql.Add(std::string("   Order by Acc_code   ") + (detailed ? ",mm_Date,MM_Bn_Id" : ""));
  script.ResultTail();
  if (!accTable.empty()) script.DropAfter(accTable);
  if (!movesAccTable.empty()) script.DropAfter(movesAccTable);
  if (!billTable.empty()) script.DropAfter(billTable);
  script.Run();
}

void GetAccStaticsReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  // The voucher columns have values on movement rows only: they can be shown at the detailed
  // depth alone.
  const bool detailed = p.Int("Cb_SearchDepth") == 1;
  using F = TColFilter;
  // Acc_ID and MM_Bn_Id come from the query, while rowstyle is written by the style function in
  // DoAccStaticsReport.
  AddRefColumns(header, {"rowstyle", "Acc_ID", "MM_Bn_Id"});
  AddReportColumns(header, {
      {"Acc_Name", 1338, 1, true, 5},
      {"acc_code", 243, 1, true, 100},
      {"Bond_name", 3432, 1, true, 5, F::Textbox, detailed},
      {"Bn_Tid", 151, 1, true, 5, F::Textbox, detailed},
      {"mm_Date", 106, 4, true, 5, F::Textbox, detailed},
      {"acc_oldbalace", 1305, 3, true, 100},
      {"acc_madean", 79, 3, true, 5},
      {"acc_daen", 81, 3, true, 5},
      {"acc_balace", 82, 3, true, 5},
  });
  // The custom fields are selected between the voucher type and the notes, and their columns take
  // the same place here.
  AddCustomFieldColumns(session, header, detail_acc_statics::kVoucherCard, "center", detailed, false);
  AddReportColumns(header, {
      {"MM_Note", 70, 1, true, 100, F::Textbox, detailed},
      {"Bn_Note", 2997, 1, true, 100, F::Textbox, detailed},
  });
}

void GetAccStaticsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 5, .tag = 23, .multi = true});
  f.Frame({.name = "frm_AginstAcc", .caption = 1304, .tag = 23});
  f.Frame({.name = "Frm_Cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 5);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  // The value 1 of the second entry is the detailed depth that the query and the header both test
  // for.
  f.Combo({.name = "Cb_SearchDepth", .caption = 2074, .level = 1, .items = TermItems({{280, 0}, {142, 1}})});
  f.Category("TabSheet2", 189);
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33});
  f.Frame({.name = "Fram_Store", .caption = 185, .tag = 8});
  BalanceKindsCombo(f);
  f.Category("TabSheet3", 280);
  f.MultiFrame({.name = "F_MSAccs", .caption = 1338, .tag = 0});
  f.Category("TSH_Mats", 51);
  f.MultiFrame({.name = "F_MSMats", .caption = 52, .tag = 16});
  f.Category("TabSheet5", 141);
  TypeListCombos(f);
  f.Category("PageOther", 3526);
  DateRangeGroup(f, "GroupBox1", 2);
  f.Group("Grp_BillId", 0, 4);
  f.Check({.name = "Ch_showPastBal", .caption = 1334, .def = true});
  f.EndGroup();
  f.Category("PageCustomFieldsSearch", 194);
  // DoAccStaticsReport reads the conditions under the name of the category opened just above, so
  // the two names must match.
  f.CustomFields(detail_acc_statics::kVoucherCard);
}

void DoAccStaticsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TAccStaticsArgs a;
  a.Accounts = p.SelectedIds("Frame_Acc1", "F_MSAccs");
  a.Items = p.Ids("F_MSMats");
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.Period = p.Int("frm_period", 0);
  a.CostCentre = p.Int("Frm_Cc");
  a.CounterAccount = p.Int("frm_AginstAcc");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Branch = p.Int("frm_bransh");
  a.Store = p.Int("Fram_Store");
  // Sets the three balance flags from the combo that BalanceKindsCombo puts on the form.
  BalanceKindsParam(p, a.Credit, a.Debit, a.Zero);
  a.Depth = p.Int("Cb_SearchDepth");
  a.CustomFieldConditions = p.CustomFieldConditions("PageCustomFieldsSearch");
  a.PastBalance = p.Bool("Ch_showPastBal", true);
  a.CurId = p.Int("Frm_Currency", 0);
  TReportFill fill = HeaderFill(run, GetAccStaticsReportColumnHeader);
  // A summary row (no voucher number; the writer gives a NULL text as "") stands out from the
  // movements under it.
  fill.Style([](int, int, int, int, const std::string& field, const Variant& value, bj::object& json) {
    // Acting on Bn_Tid alone handles each row once. The row being written is the last one in DATA,
    // so it must already have been added there when this runs. At summary depth Bn_Tid is empty
    // throughout, and every row gets the colour.
    if (field != "Bn_Tid" || !value.ToString().empty()) return;
    bj::value* data = json.if_contains("DATA");
    if (data && data->is_array() && !data->as_array().empty())
      data->as_array().back().as_object()["rowstyle"] = "color:antiquewhite;";
  });
  GetAccStaticsReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
