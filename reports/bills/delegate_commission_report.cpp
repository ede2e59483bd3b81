// Report 175: per sales representative, the voucher lines and the bills that carry him, with the
// commission that bill posting wrote into each bill's voucher (amount and share of the net
// total); optionally the bill lines. Summed per representative, client, user or branch outside
// the detail mode.
#include <boost/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/accounts/account_pieces.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_delegate_commission {

// The values index TUnionColumn::expr, so their order must match the order in which Table() lists
// the expressions of a column: voucher line first, then bill, then bill line.
enum TPart { kVouchers, kBills, kLines };

// One result column: its alias and its expression in the voucher, bill and bill-line parts.
struct TUnionColumn {
  // The alias is written in all three selects, and the summing query in GetDeledateSerBookReport
  // refers to its columns by these names, so a renamed alias has to be followed there and in the
  // column header.
  std::string alias;
  std::array<std::string, 3> expr;
  // Marks a column that Columns() leaves out of each part when the session shows no branches. The
  // joins to comp_branchs are skipped under the same flag, so the expression would otherwise name
  // a table that is not joined.
  bool branchOnly = false;
};

// Writes the union of voucher lines, bills and optional bill lines into a caller's SQL buffer. It
// runs nothing itself. Each part is written in the order columns, sources, conditions, and the
// aliases that the sources introduce (delmm, units1, currency_bulletin) are the ones that the
// column expressions use.
class TDelegateSerBuilder {
 public:
  TDelegateSerBuilder(Tu_session& session, const TDelegateSerArgs& a, SqlLines& sql)
      : session_(session), a_(a), sql_(sql), acc_(AccFunctions(session)), branches_(ShowBranches(session)) {
    // One rate, taken for the moment of the run, serves the whole report. MoveValue and BillValue
    // pass it on together with the currency_bulletin alias that supplies the rate of the row's own
    // date.
    rate_ = acc_.GetCurEqual(a.CurId, Now());
    digits_ = acc_.GetRoundPRiceExtraDigits();
    // With no representative chosen the list stays empty, and DelegateFilters then adds no
    // condition on it.
    if (a.Delegate) delegates_ = acc_.GetSupDelsList(a.Delegate);
  }

  // The parts are joined with "union all" because two voucher lines may be equal in all the listed
  // columns. A plain union would merge them, and the sums built on top would lose an amount.
  void Union() {
    Columns(kVouchers);
    VoucherSources();
    VoucherConditions();
    sql_.Add("union all");
    Columns(kBills);
    BillSources(false);
    BillConditions();
    // The bill rows already hold the full bill value, so the lines are detail beneath them and not
    // further amounts. Adding them to a summed report would count each bill a second time.
    if (a_.Detail && a_.BillLines) {
      sql_.Add("union all");
      Columns(kLines);
      BillSources(true);
      BillConditions();
    }
    sql_.Add("ORDER BY  del_ID,Rec_type desc,mm_Date,Bn_Id,bill_id,Bill_Detail_ID");
  }

 private:
  // The report currency at today's rate, with the rate history of the move or bill date.
  std::string MoveValue(const std::string& value) const {
    // The alias passed here must be the one that VoucherSources gives to AddCurrBulletinjoin,
    // since the expression reads the joined rate row.
    return TDc_AccFunctions::CorrectMMValForCurrency(a_.CurId, rate_, value, true, "currency_bulletin", true);
  }
  std::string BillValue(const std::string& value) const {
    return TDc_StorFunctions::CorrectBillValForCurrency(a_.CurId, rate_, value, "bill.Cur_Id", "bill.Cur_Equal",
                                                        "currency_bulletin");
  }
  // The voucher rows read the voucher line, the bill rows only the bill's account.
  std::string AccountName(AccountNameTables tables) const {
    // The session options may supply no expression for the account's name. The fallback is then
    // code and name joined by a hyphen, such as "1201-Cash".
    return ShowingAccNameExpression(session_.Options(), tables)
        .value_or("concat(acc_account.Acc_Code,'-',acc_account.Acc_Name)");
  }

  // A union pairs columns by position, so each entry gives one expression per part, and a part
  // with nothing to show gives "NULL", "0" or an empty text instead of leaving the column out.
  std::vector<TUnionColumn> Table() const {
    TBc_StorFunctions& stor = StorFunctions(session_);
    const std::string gross = BillValue(stor.CorrectBilltotalPrivilage(false, false, false, false, "bill"));
    // Unlike the gross value, the net total is not passed through BillValue. It serves only as the
    // divisor of the commission share, where the commission move is likewise taken as stored.
    const std::string net = stor.CorrectBilltotalPrivilage(false, false, true, false, "bill");
    const std::string price = session_.user().CorrectPricePrivilage(false, false, true, true, false, "units1.Ut_Equal",
                                                                     "bill_type", "bill_detail");
    const std::string cc = SqlFieldExpression(LangName(session_, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "n"));
    const std::string user = "user_permissions.Name";
    const std::string client = SqlFieldExpression(LangName(session_, "client.Client_Name", "client.Client_EName", "n"));
    const std::string del = SqlFieldExpression(LangName(session_, "delegate.del_Name", "delegate.del_EName", "n"));
    const std::string branch = SqlFieldExpression(LangName(session_, "comp_branchs.br_name", "comp_branchs.br_latinname", "n"));
    // The number shown as the voucher's source depends on its origin. A zero Bn_Origin shows the
    // voucher's own id; otherwise Bn_Orgin2 decides: 65 looks up bill_tid through Bn_OrginId, 57
    // takes pn_tid from the joined paper note, and other values show Bn_Origin itself.
    const std::string origin = std::string("if(Bn_Origin=0,Bn_ID,case acc_bonds.Bn_Orgin2") +
                               " when 65 then (select b.bill_tid from bill b where b.bill_id=acc_bonds.Bn_OrginId)" +
                               " when 57 then pn_tid else Bn_Origin end)";
    // Bill amounts are multiplied by BType_iO*-1, so a type with -1 counts positive and one with 1
    // negative. A line of amount 24 in a unit with Ut_Equal 12 and BType_iO -1 gives 24*-1*-1/12 =
    // 2 times the price. A commission move of -50 on a net total of 1000 shows as 50 and as
    // 50*100/1000 = 5 percent. A net total of 0 is replaced by the divisor 1, and a bill without a
    // commission move shows 0 percent and a null amount, which sum() skips.
    return {
        {"Rec_type", {"0", "1", "1"}},
        {"bn_Type", {SqlQuotedStr(TermText(3042)), SqlQuotedStr(TermText(1932)), SqlQuotedStr(TermText(3427))}},
        {"MM_Val",
         {"round(" + MoveValue("MM_Val") + " ," + digits_ + ")", "(" + gross + " *BType_iO*-1 )",
          BillValue(price) + " *((Bill_detail.Amount*BType_iO*-1) / units1.Ut_Equal)"}},
        {"MM_Note", {TDc_Functions::GetBondNoteSQl(false), "bill.Notes", "''"}},
        {"Cur_Equal", {"acc_moneymoves.Cur_Equal", "bill.Cur_Equal", "bill.Cur_Equal"}},
        {"Bn_Id", {"acc_bonds.Bn_Id", "bill.bill_id", "bill.bill_id"}},
        {"Bn_Origin", {origin, "bill.bill_tid", "bill.bill_tid"}},
        {"Bill_RId",
         {"if(bn_type=1 and Bn_Orgin2=57,pnt_enternalnum,acc_moneymoves.mm_r_id)", "bill.r_id", "bill.r_id"}},
        {"mm_Date", {"acc_moneymoves.mm_Date", "bill.Movement_Date", "bill.Movement_Date"}},
        {"acnc", {AccountName(AccountNameTables::AccountAndLine), AccountName(AccountNameTables::Account), "NULL"}},
        {"CC_Name", {cc, cc, "NULL"}},
        {"bn_orginname",
         {OriginName(),
          SqlFieldExpression(LangName(session_, "bill_type.BType_Name", "bill_type.BType_EName", "n")),
          SqlFieldExpression(LangName(session_, "material.Material_aname", "material.Material_ename", "n"))}},
        {"br_name", {branch, branch, "NULL"}, true},
        {"Acc_Code", {"acc_account.Acc_Code", "acc_account.Acc_Code", "NULL"}},
        {"Cur_Name", {"currency.Cur_Name", "currency.Cur_Name", "NULL"}},
        {"Cur_Code", {"currency.Cur_Code", "currency.Cur_Code", "currency.Cur_Code"}},
        {"User", {user, user, "NULL"}},
        {"Client_Name", {client, client, "NULL"}},
        {"del_Name", {del, del, "NULL"}},
        {"del_ID", {"delegate.del_ID", "delegate.del_ID", "delegate.del_ID"}},
        {"Del_PerVal",
         {"0", "ifnull(round(abs(delmm.MM_Val)*100/if((" + net + ")=0,1,(" + net + ")),4),0)", "NULL"}},
        {"Del_Pers", {"0", "delmm.MM_Val*-1", "NULL"}},
        {"bill_id", {"0", "bill.bill_id", "bill.bill_id"}},
        {"Bill_Detail_ID", {"0", "0", "bill_detail.Bill_Detail_ID"}},
        {"client_id", {"client.client_id", "bill.Client_ID", "bill.Client_ID"}},
        {"User_Permissions_ID",
         {"user_permissions.User_Permissions_ID", "user_permissions.User_Permissions_ID",
          "user_permissions.User_Permissions_ID"}},
        {"br_id", {"acc_bonds.bond_brid", "bill.bill_brid", "bill.bill_brid"}, true},
    };
  }

  std::string OriginName() const {
    return SqlFieldExpression(Functions(session_).GetBnOrginName(nullptr, false, "n", "", true));
  }

  // The column table is built at the first call and reused for the other parts. Branch columns are
  // skipped by the same test in each part, which keeps the selects equally wide, as a union
  // requires.
  void Columns(TPart part) {
    if (table_.empty()) table_ = Table();
    sql_.Add("select");
    bool first = true;
    for (const TUnionColumn& c : table_) {
      if (c.branchOnly && !branches_) continue;
      sql_.Add(std::string(first ? "   " : "  ,") + c.expr[part] + " as " + c.alias);
      first = false;
    }
  }

  // The inner join on the representative is what limits the vouchers to lines that carry one.
  // Client, cost centre, paper note, branch and user are outer joins, so a line lacking any of
  // them still appears with nulls.
  void VoucherSources() {
    sql_.Add("from");
    sql_.Add("  Acc_Bonds inner join acc_moneymoves on (MM_Bn_ID = Bn_ID)");
    sql_.Add("  inner join acc_account on (acc_account.acc_id=acc_moneymoves.MM_Acc_Id)");
    sql_.Add("  INNER JOIN currency ON (acc_moneymoves.Cur_Id = currency.Cur_id)");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql_, "acc_moneymoves.mm_Date", std::to_string(a_.CurId), "currency_bulletin");
    sql_.Add("  inner JOIN delegate ON (delegate.del_ID = acc_moneymoves.mm_delid)");
    sql_.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=acc_moneymoves.mm_cc)");
    sql_.Add("  left outer join paper_note ON " + TDc_AccFunctions::GetPaperJoinwithMMCondition());
    if (branches_) sql_.Add("  left outer join comp_branchs on (comp_branchs.br_id=acc_bonds.bond_brid)");
    sql_.Add("  left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
    sql_.Add("  left outer join client_accs on (client_accs.client_accid=acc_moneymoves.client_accid)");
    sql_.Add("  left outer join client on (client.client_id=client_accs.client_id)");
    sql_.Add("  left outer join user_permissions on (user_permissions.User_Permissions_ID=acc_bonds.Bn_UserId)");
  }

  // The user's level is compared with both the line and its voucher, so a line is hidden when
  // either of them ranks above the user. A From or To date of zero leaves that end of the range
  // open.
  void VoucherConditions() {
    const std::string level = std::to_string(session_.user().per_level);
    sql_.Add("where acc_moneymoves.per_level<= " + level);
    sql_.Add("  And Acc_Bonds.per_level<= " + level);
    if (a_.From.Value() > 0) sql_.Add("  and mm_Date >= " + SqlDateStr(a_.From));
    if (a_.To.Value() > 0) sql_.Add("  And mm_Date <= " + SqlDateStr(a_.To));
    acc_.AddGeneralAccCondtions(&sql_, false, true, "acc_brid", "acc_account");
    // An empty choice of voucher types means no vouchers, not all of them. The condition on id -1
    // keeps the select in place, so the union stays valid while this part contributes nothing.
    if (a_.VoucherTypes.empty()) {
      sql_.Add("And Bn_ID=-1");
    } else {
      // When all bill types are chosen, the one-element list with -100 is passed in place of the
      // ids, because the id list itself does not express that choice.
      acc_.AddAccResourceFilter(a_.VoucherTypes, a_.AllBillTypes ? IntArray{-100} : a_.BillTypes, &sql_);
    }
    TDc_AccFunctions::CorrectCurrency(a_.CurId, &sql_);
    AddBranchConditions(session_, sql_, "bond_brid", a_.Branch);
    DelegateFilters();
  }

  // Serves the bill rows and the line rows. For bill rows the commission is the move of the bill's
  // voucher marked MM_BD_ID -59 whose sign equals BType_iO; the outer join keeps bills without
  // one. A type with -1 thus picks a negative move, which Del_Pers turns positive, while a type
  // with 1 yields a negative commission that reduces the sum.
  void BillSources(bool lines) {
    sql_.Add("from");
    sql_.Add("  bill");
    sql_.Add("  INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID) ");
    if (lines) {
      // The inner joins drop a line whose material or unit row is missing. The unit must be
      // aliased units1, because the price and quantity expressions in Table() divide by
      // units1.Ut_Equal.
      sql_.Add("  inner join bill_detail on (bill_detail.bill_id=bill.bill_id and bill_detail.Process_Id=0)");
      sql_.Add("  inner join material on (material.Material_id=bill_detail.process_material_id)");
      sql_.Add("  inner join units units1 on (units1.ut_id=bill_detail.unit_id)");
    }
    sql_.Add(" inner join currency on (currency.cur_id=bill.cur_id)");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql_, "bill.Movement_Date", std::to_string(a_.CurId), "currency_bulletin");
    // The lines carry no commission: joined to the commission moves, a bill with two of them
    // would list every line twice.
    if (!lines)
      sql_.Add("  left outer join acc_moneymoves delmm on (delmm.MM_Bn_ID=bill.Bill_Bonds_ID and delmm.MM_BD_ID=-59"
               " and if(delmm.MM_Val>0,1,-1)=bill_type.BType_iO)");
    sql_.Add("  inner JOIN delegate ON (delegate.del_ID = bill.del_id)");
    // The bill's account is picked by direction: Bill_Madeen_Acc for a type with BType_iO -1 and
    // Bill_Dean_Acc for the others. The join is an outer one, so a bill without such an account is
    // still listed.
    sql_.Add("  left outer join acc_account on "
             "(acc_account.acc_id=if(bill_type.BType_iO=-1,bill.Bill_Madeen_Acc,bill.Bill_Dean_Acc))");
    sql_.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=bill.cc_id)");
    if (branches_) sql_.Add("  left outer join comp_branchs on (comp_branchs.br_id=bill.bill_brid)");
    sql_.Add("  left outer join client on (client.client_id=bill.Client_ID)");
    sql_.Add("  left outer join user_permissions on (user_permissions.User_Permissions_ID=bill.User_ID)");
  }

  // Used unchanged for the bill rows and the line rows, so the lines shown are those of the bills
  // shown. The first condition opens the where clause, to which the later ones are appended with
  // "and".
  void BillConditions() {
    sql_.Add("where bill.bill_id!=0");
    Functions(session_).AddBranshBill(&sql_);
    AddBranchConditions(session_, sql_, "bill_brid", a_.Branch);
    if (a_.From.Value() > 0) sql_.Add("  AND(Movement_Date >= " + SqlDateStr(a_.From) + ")");
    if (a_.To.Value() > 0) sql_.Add("  AND(Movement_Date <= " + SqlDateStr(a_.To) + ")");
    if (!a_.AllBillTypes) {
      // IdListInParens is reached with at least one id. An empty selection still writes a type
      // condition, so that choosing no bill type does not turn into a report over all of them.
      if (a_.BillTypes.empty())
        sql_.Add("  AND(BType_ID in (''))");
      else
        sql_.Add("  AND(BType_ID in " + IdListInParens(a_.BillTypes) + ")");
    }
    DelegateFilters();
  }

  // Shared by all parts, so each from clause must offer client, delegate, user_permissions and
  // acc_costcenter under exactly these names. A filter on an outer-joined table also removes the
  // rows without a partner: with a client chosen, voucher lines without a client disappear.
  void DelegateFilters() {
    const std::pair<const char*, const std::string*> address[] = {
        {"Client_street", &a_.Street}, {"Client_region", &a_.Region}, {"Client_city", &a_.City},
        {"Client_country", &a_.Country}};
    // A blank or all-space address field counts as not set. Otherwise the value is compared as
    // entered, without trimming, and must equal the client's column.
    for (const auto& [column, value] : address)
      if (!TrimView(*value).empty())
        sql_.Add(std::string(" and `client`.`") + column + "`=" + SqlQuotedStr(*value, true));
    if (a_.User) sql_.Add("  AND(user_permissions.User_Permissions_ID = " + std::to_string(a_.User) + ")");
    if (!delegates_.empty()) sql_.Add(" And delegate.del_ID in (" + delegates_ + ")");
    if (a_.DelegateGroup) sql_.Add(" and delegate.del_group_id in " + acc_.GetDelGroupsSons(a_.DelegateGroup, true));
    if (a_.Client) sql_.Add("and client.client_id=" + std::to_string(a_.Client));
    if (a_.ClientGroup) sql_.Add(" and ( client.ID_GROUP in " + acc_.Get_ClientGorupssons(a_.ClientGroup, true) + ")");
    if (a_.CostCentre) sql_.Add("AND acc_costcenter.cc_id in " + acc_.Get_CCsons(a_.CostCentre));
  }

  Tu_session& session_;
  // Held by reference, so the arguments and the SQL buffer must outlive the builder, and the
  // arguments must be in their final state before Union() reads them.
  const TDelegateSerArgs& a_;
  SqlLines& sql_;
  TBc_AccFunctions& acc_;
  // Read once at construction, so that the columns and the joins of all parts agree on whether
  // branches are present.
  const bool branches_;
  double rate_ = 1;
  std::string digits_;
  std::string delegates_;
  std::vector<TUnionColumn> table_;
};

}  // namespace detail_delegate_commission

// Works on a copy of the arguments because the period, the bill lines and the branch grouping are
// adjusted first. Detail mode returns the union itself; otherwise the union becomes a derived
// table that is summed by the chosen keys.
void GetDeledateSerBookReport(TQuery& qry, Tu_session& session, const TDelegateSerArgs& args, TReportOpen open) {
  TDelegateSerArgs a = args;
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  // In a summed report the lines would repeat their bill's value: a bill of 1000 with lines adding
  // up to 1000 would be summed as 2000.
  if (!a.Detail) a.BillLines = false;
  // The branch grouping exists only where the branch columns do.
  if (!ShowBranches(session)) a.ByBranch = false;

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  detail_delegate_commission::TDelegateSerBuilder builder(session, a, sql);
  if (a.Detail) {
    builder.Union();
  } else {
    sql.Add(" select ");
    // This first column has no leading comma, and each optional column after it brings its own, so
    // any combination of groupings gives a valid select list. The commission percentage is not
    // summed, since adding shares of different totals has no meaning.
    sql.Add(" sum(MM_Val) as MM_Val");
    if (a.ByBranch) sql.Add(" ,br_id  ,br_name ");
    if (a.ByUser) sql.Add(" ,User_Permissions_ID  ,User ");
    if (a.ByClient) sql.Add(" ,client_id  ,Client_Name ");
    if (a.ByDelegate) sql.Add(" ,del_Name  ,del_ID ");
    sql.Add(" ,sum(Del_Pers) as  Del_Pers");
    sql.Add(" from (");
    builder.Union();
    sql.Add(") as x");
    std::vector<std::string> keys;
    if (a.ByDelegate) keys.push_back("del_ID");
    if (a.ByClient) keys.push_back("client_id");
    if (a.ByUser) keys.push_back("User_Permissions_ID");
    if (a.ByBranch) keys.push_back("br_id");
    // Rows are grouped by id and the names merely come along, so two clients of the same name stay
    // apart. Without any key the group by is omitted and the query returns a single total row.
    if (!keys.empty()) sql.Add(KeyList("group by", keys));
  }
  script.ResultTail();
  script.Run();
}

// Decides the visible columns from the same ch_GroupBy items that DoDeledateSerReport reads: 1
// detail, 2 representative, 3 client, 4 user, 5 branch. The value and the commission carry no
// condition and appear in both modes.
void GetDeledateSerReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  const IntArray groups = p.Ids("ch_GroupBy");
  auto ticked = [&](int item) { return IntArrayContains(item, groups); };
  const bool detail = ticked(1), branches = ShowBranches(session);
  using F = TColFilter;
  AddRefColumns(dest, {"Rec_type", "Bn_ID", "Bill_Detail_ID"});
  AddReportColumns(dest, {
      {"Bn_Origin", 151, 2, true, 100, F::Textbox, detail},
      {"del_Name", 190, 1, true, 5, F::Textbox, detail || ticked(2)},
      {"Client_Name", 134, 1, true, 5, F::Textbox, detail || ticked(3)},
      {"bn_Type", 3784, 1, true, 5, F::Textbox, detail},
      {"bn_orginname", 251, 1, true, 20, F::Checked, detail},
      {"Bill_RId", 107, 1, false, 100, F::Untyped, detail},
      {"Acc_Code", 243, 1, false, 100, F::Untyped, detail},
      {"acnc", 1338, 1, false, 100, F::Untyped, detail},
      {"CC_Name", 43, 1, false, 100, F::Checked, detail},
      {"br_name", 61, 1, false, 100, F::Checked, branches && (detail || ticked(5))},
      {"mm_Date", 24, 4, true, 5, F::None, detail},
      {"MM_Val", 529, 3, true, 5},
      {"MM_Note", 70, 1, true, 5, F::Textbox, detail},
      {"Del_Pers", 3655, 3, false, 100},
      {"Del_PerVal", 3654, 3, false, 100, F::Textbox, detail},
      {"Cur_Code", 135, 1, false, 100, F::Textbox, detail},
      {"cur_equal", 276, 3, false, 100, F::Untyped, detail, ftCurrency},
      {"User", 60, 1, false, 100, F::Untyped, detail || ticked(4)},
  });
}

// The control names are the keys by which DoDeledateSerReport reads the answers, so a control
// renamed here must be renamed there too.
void GetDeledateSerReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "frm_del", .caption = 190, .level = 100, .tag = 37});
  f.Frame({.name = "frm_delGrp", .caption = 1706, .level = 100, .tag = 120});
  f.Frame({.name = "Frm_Client", .caption = 134, .level = 10, .tag = 9});
  f.Frame({.name = "Frm_CustGrp", .caption = 20, .level = 10, .tag = 33});
  f.Frame({.name = "frm_cc", .caption = 1327, .level = 100, .tag = 163});
  CurrencyFrame(f, 20);
  f.Frame({.name = "frm_users", .caption = 60, .level = 100, .tag = 73});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Check({.name = "ch_showbilldet", .caption = 1452, .level = 100, .def = false});
  DateRangeGroup(f, "GroupBox1", 10);
  f.Group("GroupBox20", 0, 4);
  // The second number of each pair is the item value that ticked() tests in the header and in the
  // run. The branch item is offered under the same ShowBranches test that clears ByBranch in the
  // report itself.
  TControlItems groups = TermItems({{273, 1}, {190, 2}, {134, 3}, {60, 4}}, 1);
  if (ShowBranches(session)) groups.push_back(TermItems({{61, 5}}).front());
  f.MultiCombo({.name = "ch_GroupBy", .caption = 196, .level = 10, .items = groups, .selected = "", .style = 1});
  f.EndGroup();
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
  f.Category("TabSheet3", 239);
  f.Frame({.name = "frm_region", .caption = 625, .level = 100, .tag = 137});
  f.Frame({.name = "frm_street", .caption = 627, .level = 100, .tag = 138});
  f.Frame({.name = "frm_city", .caption = 628, .level = 100, .tag = 139});
  f.Frame({.name = "frm_country", .caption = 626, .level = 100, .tag = 140});
}

void DoDeledateSerReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  const IntArray groups = p.Ids("ch_GroupBy");
  auto ticked = [&](int item) { return IntArrayContains(item, groups); };
  // AllBillTypes is recognised by the text of Frm_Bills being a lone double quote after trimming.
  // It is kept apart from the id list because an empty list means that no type was chosen.
  const TDelegateSerArgs a{
      .CurId = p.Int("Frm_Currency"),
      .Detail = ticked(1),
      .ByDelegate = ticked(2),
      .ByClient = ticked(3),
      .ByUser = ticked(4),
      .ByBranch = ticked(5),
      .BillLines = p.Bool("ch_showbilldet"),
      .Street = p.StrVal("frm_street"),
      .Region = p.StrVal("frm_region"),
      .City = p.StrVal("frm_city"),
      .Country = p.StrVal("frm_country"),
      .BillTypes = p.Ids("Frm_Bills"),
      .AllBillTypes = TrimView(p.Text("Frm_Bills")) == "\"",
      .VoucherTypes = p.Ids("Frm_bn"),
      .Branch = p.Int("Frm_bransh"),
      .User = p.Int("frm_users"),
      .CostCentre = p.Int("frm_cc"),
      .ClientGroup = p.Int("Frm_CustGrp"),
      .Client = p.Int("Frm_Client"),
      .DelegateGroup = p.Int("frm_delGrp"),
      .Delegate = p.Int("frm_del"),
      .Period = p.Int("frm_period", 0),
      .From = p.FromDate("DFrom"),
      .To = p.ToDate("DTo"),
  };
  // No totals row: the fill converts the rows only.
  GetDeledateSerBookReport(run.Qry, run.Session, a,
                           OpenWithFill(run, HeaderFill(run, &GetDeledateSerReportColumnHeader)));
}

}  // namespace quenda
