/*
 * Builds a multi-statement SQL script that sets client voucher values against the relations
 * settling them, and ties it to a report form. The handler turns form values into the argument
 * struct, prepares columns and totals, and calls the builder. The builder fills bn_TEMP with one
 * row per voucher, account and client account, then joins the relations for the paid, returned and
 * remaining values, either as the result or into bn_TEMP2 for grouped sums. A registered check
 * reuses the builder without the form. Form, columns and handler share control names and grouping
 * keys, so these have to change together.
 */
#include "reports/accounts/payment_condition_report.h"

#include <algorithm>
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "bills/model/bill_hooks.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/dataset.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/json/rep_dataset.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/numbers/rounding.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_payment_condition {

// The Bn_Orgin2 value under which Bn_OrginId is joined to bill_id. It is text because it is only
// ever concatenated into SQL.
constexpr const char* kBillOrigin = "65";

// Writes the filter of the bn_TEMP select. The opening condition is unconditional, so that each
// later one can be appended with "and" whatever filters are set. It names client, delegate and
// acc_account, which the caller has to have joined before.
void AddWhere(Tu_session& session, SqlLines& sql, const TPaymentConditionArgs& a) {
  TBc_AccFunctions& acc = AccFunctions(session);
  sql.Add("where mm_bn_id!=0");
  if (a.Client) sql.Add(" and client.Client_ID=" + std::to_string(a.Client));
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  // A maturity is a voucher line: as every row a report shows, it stays within the user's
  // privacy level (its value, number and note would show otherwise).
  if (a.UserLevel) {
    const std::string level = std::to_string(session.user().per_level);
    sql.Add("And acc_moneymoves.per_level<= " + level);
    sql.Add("And Acc_Bonds.per_level<= " + level);
  }
  if (a.Delegate) sql.Add("and delegate.del_ID=" + std::to_string(a.Delegate));
  if (a.CounterAcc) sql.Add("And MM_RAcc_Id= " + std::to_string(a.CounterAcc));
  if (a.CostCentre) sql.Add("AND MM_CC in " + acc.Get_CCsons(a.CostCentre));
  // The client account narrows the lines only under this option; otherwise a.ClientAcc is ignored
  // even when it is filled.
  if (session.Options().UseSameAccForClients && a.ClientAcc)
    sql.Add("And acc_moneymoves.Client_accId= " + std::to_string(a.ClientAcc));
  if (!a.Note.empty()) {
    const std::string pattern = SqlQuotedStr("%" + a.Note + "%");
    // The text may stand in the voucher's note or in the line's. The "not" goes before the bracket
    // around both tests, so excluding a text drops a row as soon as either note contains it.
    sql.Add(std::string(" and ( ") + (a.NoteExcluded ? "not" : "") + "(Bn_Note  LIKE " + pattern +
            "or acc_moneymoves.MM_Note  LIKE " + pattern + "))");
  }
  if (a.ClientGroup) sql.Add(" and ( client.client_id in " + acc.GetClients(a.ClientGroup, 0, "", true) + ")");
  const std::pair<const char*, const std::string*> address[] = {{"And  client.Client_region like", &a.Region},
                                                                {"And  client.Client_street like", &a.Street},
                                                                {"And  client.Client_city like", &a.City},
                                                                {"And  client.Client_country like", &a.Country},
                                                                {"And  client.Client_Address like ", &a.Address}};
  for (const auto& [head, text] : address) {
    // Trimmed first, so that a field holding only blanks sets no filter instead of searching for
    // the blanks; " Main " searches for %Main%.
    const std::string t(TrimView(*text));
    if (!t.empty()) sql.Add(std::string(head) + SqlQuotedStr("%" + t + "%"));
  }
  if (!a.CustomConditions.empty()) sql.Add(a.CustomConditions);
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  if (a.MoveFrom.Value() > 0) sql.Add("and mm_Date >= " + SqlDateStr(a.MoveFrom));
  if (a.MoveTo.Value() > 0) sql.Add("And mm_Date <= " + SqlDateStr(a.MoveTo));
  // Both maturity bounds are inclusive. A line joined without a payment condition has a null
  // maturity and fails either comparison, so setting a bound also leaves such lines out.
  if (a.MaturityFrom.Value() > 0) sql.Add("and pc_MaturityDate >= " + SqlDateStr(a.MaturityFrom));
  if (a.MaturityTo.Value() > 0) sql.Add("And pc_MaturityDate <= " + SqlDateStr(a.MaturityTo));
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
  // In SQL a null origin compared with 3 is not true, so this also drops lines that have no
  // payment condition, even when ConditionsOnly is off.
  if (!a.WithOrigin3) sql.Add("and pc_Orgin!=3");
  // This tests the maturity's own voucher; AddRelations applies the same state to the voucher on
  // the other side. With -1 neither line adds anything.
  if (a.Posting == 1) TDc_AccFunctions::AddPostedBnCondition(&sql);
  if (a.Posting == 0) TDc_AccFunctions::AddUnPostedBnCondition(&sql);
}

// The relations of both directions, so that a relation counts whichever side the maturity's
// voucher is on; a posting state applies to the relation's other voucher.
void AddRelations(SqlLines& sql, int posting) {
  // Closes one half of the union. The "where true" gives the helper's condition a clause to
  // extend, and the inner join drops relations whose other voucher fails it. With -1 nothing is
  // joined and every relation stays.
  const auto posted = [&](const char* other) {
    if (posting == -1) return;
    sql.Add(std::string("inner join acc_bonds payment  on (payment.Bn_Id=") + other + ") where true");
    if (posting == 1) TDc_AccFunctions::AddPostedBnCondition(&sql, "payment");
    if (posting == 0) TDc_AccFunctions::AddUnPostedBnCondition(&sql, "payment");
  };
  sql.Add("  Left outer join ");
  sql.Add("  (select br_id,br_fbn_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal,br_autorec,br_Client_accid "
          "from bond_relations");
  posted("br_sbn_id");
  // The two voucher columns are swapped here, and a union takes its column names from the first
  // select. A relation between vouchers 10 and 20 thus appears as (10,20) and (20,10), so
  // br_fbn_id can be matched to the maturity's voucher and br_sbn_id is the other one in both
  // halves.
  sql.Add("  union all select br_id,br_sbn_id,br_fbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal,br_autorec,"
          "br_Client_accid from bond_relations");
  posted("br_fbn_id");
  sql.Add(" ) as bnr");
  // Voucher alone is not enough: account and client account must match too, or a relation would
  // count against another client's row of the same voucher.
  sql.Add("   on (bnr.br_fbn_id=mm_bn_id and bnr.br_accid=bn_TEMP.mm_acc_id and "
          "br_Client_accid=bn_TEMP.Client_accid)");
}

// Income (the client owes) and payment sides of the rows, both as positive amounts.
void AddRowTotals(TRepTotals& totals, TRepDataSet& rows, int, TJsonHelper*) {
  // Called for the rows of the result. A payment-side row of -500 with -200 paid and -300
  // remaining adds 500, 200 and 300 to entries 3 to 5; an income row adds to entries 0 to 2.
  TDataSet* q = rows.Query();
  if (!q) return;
  const double original = q->FieldByName("orginalVal").AsFloat();
  double paid = q->FieldByName("PaymentVal").AsFloat();
  // ReturnVal exists only when the builder splits returns. It is added to the paid amount, so that
  // original less paid still agrees with the rest, which is reduced by both.
  if (q->FindField("ReturnVal") >= 0) paid += q->FieldByName("ReturnVal").AsFloat();
  const double rest = q->FieldByName("remainval").AsFloat();
  const bool income = q->FieldByName("daean").AsInteger() == 1;
  const double sign = income ? 1 : -1;
  const size_t base = income ? 0 : 3;
  totals[base].res += sign * original;
  totals[base + 1].res += sign * paid;
  totals[base + 2].res += sign * rest;
}

}  // namespace detail_payment_condition

void GetPaymentConditionReport(TQuery& qry, Tu_session& session, const TPaymentConditionArgs& args,
                               TReportOpen open) {
  using namespace detail_payment_condition;
  // Worked on as a copy, because the periods overwrite its dates and the zero account is removed
  // from its list.
  TPaymentConditionArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  SessionPeriodToDates(session, a.MovePeriod, a.MoveFrom, a.MoveTo);
  SessionPeriodToDates(session, a.MaturityPeriod, a.MaturityFrom, a.MaturityTo);
  // The handler passes {0} when no account is chosen. Removing the zero makes that an empty list,
  // which stands for the clients' own accounts.
  std::erase(a.Accounts, 0);
  const std::string C = std::to_string(a.CurId);
  // Today's rate of the report currency, used below to convert relations made in other currencies.
  const std::string Q = SqlFloatStr(acc.GetCurEqual(a.CurId, Now()));
  const std::string D = GetRoundReportPriceDigits(NumberOptionsOf(session.Options()));
  const std::string V =
      TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, acc.GetCurEqual(a.CurId, Now()), "MM_Val", true,
                                                "currency_bulletin", true);
  // A relation's value in the report currency. With value 100, rate 1.5 and a report rate of 2 it
  // gives 100*1.5/2 = 75; if the relation is already in the report currency its own rate cancels
  // out and 100 stays. Missing relations give 0. The text ends with a comma and the digits, so it
  // fits only directly inside round().
  const std::string B = "(ifnull(bnr.br_value,0) *  ifnull(bnr.br_Cur_equal,1)) / if(br_Cur_id=" + C +
                        " ,ifnull(bnr.br_Cur_equal,1)," + Q + " ) ," + D;
  // The delegate filter needs the join as much as the delegate columns do, since AddWhere tests
  // delegate.del_ID.
  const bool delegateJoin = a.Delegate || a.WithDelegate;

  // Read before the next line moves `open` away.
  const bool keepText = open.JustFillSql;
  TReportScript script(qry, std::move(open), keepText);
  SqlLines& sql = script.SQL();
  // Called before the head of bn_TEMP is written, because it receives the script and must not
  // write into the middle of that statement. The returned name is joined below and dropped at the
  // end.
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);

  AddMemoryTableHead(sql, "bn_TEMP");
  sql.Add("  select sum(round(" + V + " ," + D + ")) as bn_val");
  sql.Add(",mm_bn_id,mm_date");
  sql.Add(",bn_type,bond_type_id,acc_moneymoves.cur_equal");
  sql.Add(",acc_moneymoves.cur_Id,pc_MaturityDate");
  // For a voucher made by a bill the origin is replaced by the bill's type, so a voucher whose
  // bill has bill_tid 3 shows 3 and others keep their own Bn_Origin.
  sql.Add(std::string(",if(acc_bonds.Bn_Orgin2 = ") + kBillOrigin +
          ",(select bill.bill_tid from bill where bill_id=Bn_OrginId),Bn_Origin) as Bn_Origin");
  sql.Add(",bn_extref1,Bn_Orgin2");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  for (const char* line : {",mm_acc_id", ",mm_id", ",Bn_OrginId", ",acc_moneymoves.mm_r_id as Bill_RId ",
                           ",client.Client_ID", ",acc_moneymoves.Client_accid"})
    sql.Add(line);
  sql.Add("," + TDc_Functions::GetBondNoteSQl(true) + " as Bn_Note");
  if (a.WithDelegate) {
    sql.Add(",delegate.del_ID");
    sql.Add("," + LangName(session, "del_Name", "del_EName", "del_Name"));
  }
  sql.Add(",payment_conditions.pc_id");
  sql.Add(",payment_conditions.pc_Orgin");
  if (a.WithGroupName) sql.Add(",Group_Name");
  sql.Add(" from acc_bonds ");
  // With conditions required, the client comes from the condition and the line must be on the
  // condition's account. Otherwise the client is reached through the line's client account and the
  // condition is optional, leaving pc_ columns null where there is none.
  if (a.ConditionsOnly) {
    sql.Add("inner join payment_conditions on pc_Bnid=bn_id");
    sql.Add("inner join  acc_moneymoves FORCE INDEX FOR JOIN (`mm_bn_id`)  on (bn_id=mm_bn_id) and "
            "(mm_acc_id=payment_conditions.pc_accid)");
    sql.Add(" inner JOIN client ON (payment_conditions.pc_Clientid = client.Client_ID) ");
  } else {
    sql.Add("inner join  acc_moneymoves  on (bn_id=mm_bn_id) ");
    sql.Add(" inner JOIN client_accs ON (client_accs.Client_accId = acc_moneymoves.Client_accid) ");
    sql.Add(" inner JOIN client ON (client.Client_Id = client_accs.Client_Id) ");
    sql.Add("left outer join payment_conditions on pc_Bnid=bn_id");
  }
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", C, "Currency_Bulletin");
  if (delegateJoin) {
    sql.Add(std::string("left outer join bill on (bill_id=Bn_OrginId and acc_bonds.Bn_Orgin2 =") + kBillOrigin + " )");
    // The line's own delegate wins; if mm_delid is 0 the bill's delegate is taken, which is why
    // bill is joined first.
    sql.Add("   LEFT OUTER JOIN delegate ON (delegate.del_ID=if(mm_delid=0,Bill.Del_id,mm_delid)) ");
  }
  if (a.WithGroupName) sql.Add("  left outer JOIN cust_group ON (client.ID_GROUP = cust_group.ID)");
  // Both branches join acc_account, because AddWhere passes that name to the general account
  // conditions.
  if (!accTable.empty()) {
    sql.Add("inner join  acc_account  on (acc_id=mm_acc_id) ");
    sql.Add("  inner join " + accTable + " on (" +
            TDc_AccFunctions::GetAccDomainCondition(accTable + ".acc_domain", false, false, "acc_account") + ")");
  } else {
    sql.Add("  inner  JOIN acc_account ON (client.client_acc_id = acc_account.acc_id)");
  }
  AddWhere(session, sql, a);
  // Lines of one voucher on the same account and client account become one row, so lines of 60 and
  // 40 give a bn_val of 100.
  sql.Add("  group by mm_bn_id,mm_acc_id,acc_moneymoves.Client_accid");
  sql.Add(");");
  sql.Add("ALTER TABLE  bn_TEMP");
  // mm_id comes from a line within the group, and no line belongs to two groups, so it is unique
  // here.
  sql.Add("  ADD PRIMARY KEY (mm_id);");

  // The select that follows is the same in both cases: for details it is the result itself,
  // otherwise it fills bn_TEMP2 for the grouped sums.
  if (!a.Details)
    AddMemoryTableHead(sql, "bn_TEMP2");
  else
    script.ResultHead();
  sql.Add("SELECT");
  // Amounts carry the sign of bn_val while the arithmetic is done on absolute values. For -500
  // with relations of 200 the row gets -500, -200 and a rest of -300.
  sql.Add("abs(bn_val)*if(bn_val>0,1,-1) as orginalVal,");
  // With the split, relations whose btype_id is null count as payments and the others as returns.
  // The rest below takes both: 500 with 200 paid and 50 returned leaves 250.
  sql.Add(std::string("(ifnull(abs(sum(round(") + (a.SplitReturns ? "If(isnull(btype_id),1,0)*" : "") + B +
          "))),0) ) *if(bn_val>0,1,-1) as PaymentVal,");
  if (a.SplitReturns)
    sql.Add("(ifnull(abs(sum(round(If(isnull(btype_id),0,1)*" + B + "))),0) ) *if(bn_val>0,1,-1) as ReturnVal,");
  sql.Add("bn_val>0 as daean,");
  sql.Add("round((abs(bn_val)-(ifnull(abs(sum(round(" + B + "))),0) )) *if(bn_val>0,1,-1)," + D + ") as remainval,");
  sql.Add("mm_bn_id");
  sql.Add(",mm_date");
  // This one flag goes to the name builder and also decides on the paper_note joins further down,
  // so the two have to stay in step.
  const bool paperNames = !session.Options().BuildGroupedBnForMultPn;
  Functions(session).GetBnOrginName(&sql, true, "bn_orginname", TermText(2934), paperNames, "bn_TEMP");
  for (const char* line : {",bn_TEMP.Bn_Origin", ",bn_TEMP.Bn_OrginId", ",Bill_RId", ",bn_TEMP.Client_ID",
                           ",bn_TEMP.cur_id", ",bn_TEMP.cur_Equal", ",bn_TEMP.Bn_Note", ",bn_TEMP.pc_MaturityDate",
                           ",bn_TEMP.Client_Name", ",bn_TEMP.pc_id", ",bn_TEMP.pc_Orgin",
                           ",datediff(bn_TEMP.pc_MaturityDate, curdate()) as pc_DayCount"})
    sql.Add(line);
  if (a.WithDelegate) sql.Add(",bn_TEMP.del_ID"), sql.Add(",bn_TEMP.del_Name");
  if (a.WithGroupName) sql.Add(",bn_TEMP.Group_Name");
  // The grouped path needs mm_acc_id because it is part of the primary key of bn_TEMP2.
  sql.Add(a.Details ? ",mm_bn_id as rowid" : ",mm_acc_id");
  sql.Add("FROM ");
  sql.Add("  bn_TEMP");
  AddRelations(sql, a.Posting);
  if (a.SplitReturns) {
    // After the union br_sbn_id is the other voucher in either direction, so this leads to the
    // bill behind the payment. The joins are outer, so relations without such a bill are kept and
    // count as payments.
    sql.Add("left outer join acc_bonds payment  on (payment.Bn_Id=bnr.br_sbn_id)");
    sql.Add(std::string("left outer join bill on (bill_id=payment.Bn_OrginId and payment.Bn_Orgin2 =") + kBillOrigin +
            " )");
    sql.Add("left outer join bill_type on (bill_type_id=btype_id and bill_type.WorkasResturn='Y' )");
  }
  if (paperNames) {
    sql.Add("  left outer join paper_note ON (paper_note.pb_bnid = mm_bn_id)");
    sql.Add("  left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
  }
  // A bn_val of exactly 0 passes neither sign filter and shows only when all values are asked for.
  if (a.ValueSign == 1) sql.Add("where bn_val>0");
  if (a.ValueSign == 2) sql.Add("where bn_val<0");
  sql.Add("group by mm_bn_id,mm_acc_id,bn_TEMP.Client_id");
  // Tested in "having" because remainval comes from an aggregate. Its rounding makes the
  // comparison with 0 usable. An overpaid row, such as 100 with 120 paid and a rest of -20, also
  // counts as open.
  if (a.Settlement == 1) sql.Add("having remainval<>0");
  if (a.Settlement == 2) sql.Add("having remainval=0");

  if (a.Details) {
    sql.Add("order by ");
    sql.Add(" pc_MaturityDate,client_id,mm_date,mm_bn_id");
  } else {
    sql.Add(");");
    // keyed as grouped: one row per voucher, account and client
    sql.Add("ALTER TABLE  bn_TEMP2");
    sql.Add("  ADD PRIMARY KEY (mm_bn_id,mm_acc_id,Client_ID);");
    script.ResultHead();
    sql.Add("SELECT");
    sql.Add("sum(orginalVal) as orginalVal");
    sql.Add(",sum(PaymentVal) as PaymentVal");
    sql.Add(",sum(remainval) as remainval");
    if (a.SplitReturns) sql.Add(",sum(ReturnVal) as ReturnVal");
    // Only what has matured by today is due. A null maturity date fails the test and adds 0.
    sql.Add(",sum(if(pc_MaturityDate<=curdate(),remainval,0)) as duevalue");
    // The sign is judged on the group's sum: a client with 500 and -200 becomes one income row of
    // 300, and AddRowTotals puts it wholly on that side.
    sql.Add(",sum(orginalVal)>0 as daean");
    if (a.ByDate) sql.Add(",mm_date");
    if (a.ByClient) sql.Add(",Client_ID"), sql.Add(",Client_Name");
    if (a.ByDelegate) sql.Add(",del_Name"), sql.Add(",Del_id");
    if (a.ByGroup) sql.Add(",Group_Name");
    sql.Add("FROM ");
    sql.Add("  bn_TEMP2");
    // Clients and delegates are grouped by id but ordered by name, so two clients of the same name
    // stay separate rows. With no key chosen there is no "group by" and one row of overall sums
    // comes back, with null sums if nothing matched.
    std::vector<std::string> groups, order;
    if (a.ByClient) groups.push_back("Client_ID"), order.push_back("Client_Name");
    if (a.ByDate) groups.push_back("mm_date"), order.push_back("mm_date");
    if (a.ByDelegate) groups.push_back("Del_id"), order.push_back("del_Name");
    if (a.ByGroup) groups.push_back("Group_Name"), order.push_back("Group_Name");
    if (!groups.empty()) sql.Add(KeyList("group by", groups)), sql.Add(KeyList("order by", order));
  }
  script.ResultTail();
  // Each drop repeats the condition under which its table was made.
  script.DropAfter("bn_TEMP");
  if (!a.Details) script.DropAfter("bn_TEMP2");
  if (!accTable.empty()) script.DropAfter(accTable);
  script.Run();
}

// A column is visible when its grouping key is chosen, and key 1, the detail rows, shows nearly
// all. duevalue is the reverse, because only the grouped select produces it.
void GetPaymentConditionReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const IntArray keys = p.Ids("ch_GroupBy");
  auto key = [&](int k) { return IntArrayContains(k, keys); };
  const bool details = key(1);
  using F = TColFilter;
  AddRefColumns(header, {"mm_bn_id", "Bn_OrginId", "pc_id", "pc_Orgin", "Client_ID", "del_id", "cur_id", "Cur_Equal",
                         "Bn_OrginalRemainVal"});
  AddReportColumns(header, {
      {"Bn_Origin", 151, 2, true, 100, F::Textbox, details},
      {"bn_orginname", 251, 1, true, 5, F::Textbox, details},
      {"Bill_RId", 107, 1, false, 100, F::Textbox, details},
      {"Client_Name", 134, 1, true, 5, F::Textbox, details || key(2)},
      {"Group_Name", 136, 1, false, 100, F::Textbox, details || key(3)},
      {"del_Name", 190, 1, false, 100, F::Textbox, details || key(5)},
      {"mm_date", 24, 4, true, 5, F::Textbox, details || key(4)},
      {"pc_MaturityDate", 7547, 4, true, 10, F::Textbox, details},
      {"pc_DayCount", 2633, 2, false, 5, F::Textbox, details},
      {"orginalVal", 529, 3, true, 5},
      {"ReturnVal", 2146, 3, true, 5},
      {"PaymentVal", 2556, 3, true, 5},
      {"remainval", 367, 3, true, 5},
      {"duevalue", 9463, 1, true, 5, F::Textbox, !details},
      {"Bn_Note", 105, 1, false, 100, F::Textbox, details},
  });
}

void GetPaymentConditionReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const bool delivery = session.Options().IsThereDelivary;
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Client", .caption = 134, .level = 5, .tag = 9});
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Combo({.name = "Cb_PayType", .caption = 251, .items = TermItems({{181, 0}, {29, 1}, {28, 2}})});
  // Starts on the open maturities, the same value the handler falls back on when the control is
  // missing.
  f.Combo({.name = "cb_PaidType", .caption = 1290, .items = TermItems({{23, 0}, {2668, 1}, {2667, 2}}),
           .selected = "1"});
  // The values start at 1, so the "0" selected is a position: the form opens on the detail rows.
  // The handler and the column header test these same values.
  f.MultiCombo({.name = "ch_GroupBy", .caption = 196, .level = 10,
                .items = TermItems({{273, 1}, {134, 2}, {136, 3}, {24, 4}, {190, 5}}), .selected = "0", .style = 1});
  f.Group("GroupBox2", 7547, 4);
  ClearedDate(f, "DTP_MatFrom", 25, 10, session.Options().AccFileStartDate);
  ClearedDate(f, "DTP_MatTo", 26, 10, Now());
  f.Period("frm_Matperiod", 10);
  f.EndGroup();
  f.Group("GroupBox1", 24, 4);
  ClearedDate(f, "DTP_From", 25, 10, session.Options().AccFileStartDate);
  ClearedDate(f, "DTP_To", 26, 10, Now());
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Category("PageAdvanced", 189);
  f.Frame({.name = "frm_acc", .caption = 1338, .level = 5, .tag = 23});
  f.Frame({.name = "frm_AginstAcc", .caption = 1304, .tag = 23});
  f.Frame({.name = "frm_cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 20);
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  f.Group("RzPanel_grouprep_ledger2", 0, 2);
  f.Combo({.name = "cb_notestate", .caption = 70, .items = TermItems({{153, 0}, {4882, 1}}), .selected = ""});
  f.Text({.name = "ENote", .def = std::string()});
  f.EndGroup();
  f.Combo({.name = "cb_BnPostStat", .caption = 2594, .items = TermItems({{147, -1}, {4841, 1}, {4840, 0}}, -1)});
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
  // Two independent switches: 1 lets conditions of origin 3 count, 2 limits the report to lines
  // that carry a condition. Clearing 2 therefore widens the result.
  f.MultiCombo({.name = "cb_PcSource", .caption = 2504, .items = TermItems({{1967, 1}, {2602, 2}}),
                .selected = "0,1", .style = 1});
  f.Category("TabSheet2", 239);
  // The delivery option changes the tag of region, street and city; country keeps the same one.
  f.Frame({.name = "frm_region", .caption = 625, .tag = delivery ? 151 : 137});
  f.Frame({.name = "frm_street", .caption = 627, .tag = delivery ? 152 : 138});
  f.Frame({.name = "frm_city", .caption = 628, .tag = delivery ? 153 : 139});
  f.Frame({.name = "frm_country", .caption = 626, .tag = 140});
  f.Category("PageCustomFieldsClient", TermText(1421) + " - " + TermText(194));
  AddCustomFieldFilterPanels(session, 1, json, "Client");
}

// Reads the controls by the names given in the form, then runs the builder. UserLevel is left at
// its default, so the user's privacy level applies here.
void DoPaymentConditionReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TPaymentConditionArgs a;
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.CustomConditions = p.CustomFieldConditions("PageCustomFieldsClient");
  a.MoveFrom = p.Date("DTP_From", TDateTime());
  a.MoveTo = p.Date("DTP_To", TDateTime());
  a.MovePeriod = p.Int("frm_period", 9);
  a.MaturityFrom = p.FromDate("DTP_MatFrom");
  a.MaturityTo = p.ToDate("DTP_MatTo");
  a.MaturityPeriod = p.Int("frm_Matperiod", 9);
  a.CurId = p.Int("Frm_Currency", 1);
  a.Branch = p.Int("frm_bransh");
  a.Accounts = {p.Int("frm_acc")};
  a.CounterAcc = p.Int("frm_AginstAcc");
  a.CostCentre = p.Int("frm_cc");
  a.Delegate = p.Int("frm_del");
  a.Client = p.Int("F_Client");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Note = p.Text("ENote");
  a.NoteExcluded = p.Int("cb_notestate") == 1;
  a.ValueSign = p.Int("Cb_PayType", 1);
  a.Settlement = p.Int("cb_PaidType", 1);
  const IntArray sources = p.Ids("cb_PcSource");
  a.WithOrigin3 = IntArrayContains(1, sources);
  a.ConditionsOnly = IntArrayContains(2, sources);
  a.Region = p.StrVal("frm_region");
  a.Street = p.StrVal("frm_street");
  a.City = p.StrVal("frm_city");
  a.Country = p.StrVal("frm_country");
  a.ClientAcc = LookupExtraId(p, "F_Client");
  const IntArray keys = p.Ids("ch_GroupBy");
  a.Details = IntArrayContains(1, keys);
  a.ByClient = IntArrayContains(2, keys);
  a.ByGroup = IntArrayContains(3, keys);
  a.ByDate = IntArrayContains(4, keys);
  a.ByDelegate = IntArrayContains(5, keys);
  a.Posting = p.Int("cb_BnPostStat", -1);
  // Always on, since the column header lists the delegate, group and return columns whatever the
  // form says.
  a.WithDelegate = a.WithGroupName = a.SplitReturns = true;

  bj::object header;
  if (run.res) GetPaymentConditionReportColumnHeader(run.Session, header, run.Json);
  TReportFill fill(run, std::move(header));
  TRepTotals totals;
  // AddRowTotals addresses these by position: total, paid and rest of income first, then the same
  // three for payment. Reordering them would put amounts under the wrong caption.
  const std::pair<const char*, int> entries[] = {{"income_total", 2557},  {"income_paid", 2556},
                                                 {"income_rest", 367},    {"payment_total", 2555},
                                                 {"payment_paid", 2556},  {"payment_rest", 367}};
  for (const auto& [name, term] : entries) totals.push_back({.fieldname = name, .fieldcaption = TermText(term)});
  fill.RowTotals(std::move(totals), detail_payment_condition::AddRowTotals);
  GetPaymentConditionReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

// Installs a callback that answers whether a client account has an open maturity up to a date. One
// dated exactly UpTo counts, and an UpTo of 0 sets no bound. ConditionsOnly stays at its default,
// so lines without a payment condition are not considered.
void RegisterMaturedInstalmentsCheck() {
  SetMaturedInstalmentsCheck([](Tu_session& session, int ClientAccId, int CurId, int BrId, TDateTime UpTo) {
    TPaymentConditionArgs a;
    a.CurId = CurId;
    a.Branch = BrId;
    a.Accounts = {ClientAccId};
    a.MaturityTo = UpTo;
    a.ValueSign = 1;   // the client owes
    a.Settlement = 1;  // not paid off
    a.Details = true;
    // Stands for every type, whereas an unset optional would mean that no type list was given.
    a.BillTypes = a.BondTypes = IntArray{-100};
    a.UserLevel = false;  // the clerk's own level does not hide what the client owes from the check
    auto q = session.Connection().CreateQuery();
    GetPaymentConditionReport(*q, session, a, TReportOpen{});
    // One row is enough for a yes, because the filters above already leave only positive values
    // with a rest other than 0.
    return q->Active() && !q->Eof();
  });
}

}  // namespace quenda
