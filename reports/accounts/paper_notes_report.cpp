/*
 * Lists paper notes that pass a set of filters, one row per note or summed by chosen keys, with
 * totals in the report currency. DoFind_PNReport reads the form into TPaperNotesArgs, and
 * GetFind_PNRepor writes one script that fills the temporary table pnlist_TEMP and selects the
 * result from it. The totals are a second query on the same table, so it has to outlive the main
 * result and is dropped only afterwards. The group-by numbers 1 to 7 are shared by the form, the
 * header and the SQL, where 1 stands for the detailed list.
 */
#include "reports/accounts/paper_notes_report.h"

#include <boost/json.hpp>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_paper_notes {

// The Bn_Orgin2 value that picks out bookings made by operations on notes. The prefilter and the
// last-operation join both use it, so they agree on which bookings count.
constexpr int kOperationOrigin = 75;

// "and <field>=<text>" for one number, "and <field> in (...)" for a list of double-quoted
// numbers; each number a quoted literal.
std::string NumberCondition(const std::string& field, const std::string& text) {
  // Blank text gives an empty string, which the callers take as no filter.
  const std::string t(TrimView(text));
  if (t.empty()) return "";
  // Text without a double quote is one number as a whole: 125 becomes an equality test on the
  // literal 125, and a comma would be part of that literal.
  if (t.find('"') == std::string::npos) return "and " + field + "=" + SqlQuotedStr(t);
  std::string list;
  size_t pos = 0;
  // Walks the quoted pieces and ignores what stands between them, so "12", "15" gives an in-list
  // of the literals 12 and 15. A quote without a partner ends the walk and keeps the numbers found
  // so far.
  while ((pos = t.find('"', pos)) != std::string::npos) {
    const size_t end = t.find('"', pos + 1);
    if (end == std::string::npos) break;
    list += (list.empty() ? "" : ",") + SqlQuotedStr(t.substr(pos + 1, end - pos - 1));
    pos = end + 1;
  }
  // With no complete pair the condition is left out, since an empty in () is not valid SQL.
  return list.empty() ? "" : "and " + field + " in (" + list + ")";
}

// A whole positive number from an edit's text; 0 otherwise.
int64_t PositiveNumber(const std::string& text) {
  const std::string t(TrimView(text));
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The parse must succeed and use up the whole text, so 12a, -5, a blank and a number too large
  // for 64 bits all give 0, which AddWhere reads as no bound.
  return ec == std::errc() && end == t.data() + t.size() && v > 0 ? v : 0;
}

// The grouped columns and keys of the group-by items 2 to 7.
struct GroupItem {
  int item;
  std::vector<const char*> columns;
  const char* key;
};
// Item 4 shows the translated pn_InOut text but groups on IsRec, the raw direction. Items 5 to 7
// likewise show a name and group on its id, so two clients with the same name stay apart.
const GroupItem kGroupItems[] = {
    {2, {"pn_MaturityDate", "pn_RestDayCount"}, "pn_MaturityDate"},
    {3, {"pn_stat"}, "pn_stat"},
    {4, {"pn_InOut"}, "IsRec"},
    {5, {"pnt_name"}, "pnt_id"},
    {6, {"Client_name"}, "pn_ClientId"},
    {7, {"br_name"}, "pn_brid"},
};

// Appends one condition for each filter that is set. Zero, blank text, an unset date and a
// direction of -1 all mean no filter, but an empty list of states or note types is not treated
// that way. Period codes are not looked at here, so they must already have been turned into dates.
void AddWhere(Tu_session& session, SqlLines& sql, const TPaperNotesArgs& a) {
  TBc_AccFunctions& acc = AccFunctions(session);
  // A condition that is present in every case lets each later piece begin with "and", whichever
  // filters are set.
  sql.Add("where pn_id!=0");
  // The bounds compare the size of the amount without its sign, in the note's own currency, not in
  // the report currency.
  if (a.ValueFrom > 0) sql.Add(" and abs(pn_value) >=" + SqlFloatStr(a.ValueFrom) + " ");
  if (a.ValueTo > 0) sql.Add("and abs(pn_value) <=" + SqlFloatStr(a.ValueTo) + " ");
  if (!a.CustomFieldConditions.empty()) sql.Add(a.CustomFieldConditions);
  // Get_Accsons gives a bare list that needs the parentheses added here, while the GetClients text
  // on the next line is used as it comes.
  if (a.Account) sql.Add("and pn_fto_accid in (" + acc.Get_Accsons(a.Account, false, false) + ")");
  if (a.Client) sql.Add("and pn_fto_accid in " + acc.GetClients(0, 0, "", true, true, a.Client));
  if (a.CostCentre) sql.Add("and pn_fto_ccid=" + std::to_string(a.CostCentre));
  if (a.User) sql.Add("and pn_uid=" + std::to_string(a.User));
  // The session's branches bound every note; a chosen branch is taken alone.
  AddBranchConditions(session, sql, "paper_note.pn_brid", 0);
  if (a.Branch) sql.Add("and pn_brid=" + std::to_string(a.Branch));
  if (std::string c = NumberCondition("pn_number", a.Numbers); !c.empty()) sql.Add(c);
  // The number is compared as an integer and not as text, where 9 would sort after 10.
  if (a.NumberFrom > 0) sql.Add("and cast(pn_number as UNSIGNED)>=" + std::to_string(a.NumberFrom));
  if (a.NumberTo > 0) sql.Add("and cast(pn_number as UNSIGNED)<=" + std::to_string(a.NumberTo));
  // No chosen state still adds a test, against -1, instead of dropping the filter and listing
  // notes in every state. An empty in () would not parse. Note types follow the same rule below.
  if (a.States.empty())
    sql.Add("and pn_stat =-1 ");
  else
    sql.Add("and pn_stat in " + IdListInParens(a.States));
  if (a.Direction != -1) sql.Add("and pn_InOut=" + std::to_string(a.Direction));
  if (const std::string note(TrimView(a.Note)); !note.empty())
    sql.Add("And pn_note like " + SqlQuotedStr("%" + note + "%") + " ");
  if (a.MaturityFrom.Value() > 0) sql.Add("And pn_MaturityDate >= " + SqlDateStr(a.MaturityFrom));
  if (a.MaturityTo.Value() > 0) sql.Add("And pn_MaturityDate <= " + SqlDateStr(a.MaturityTo));
  if (a.ReleaseFrom.Value() > 0) sql.Add("And pn_releasedate >= " + SqlDateStr(a.ReleaseFrom));
  if (a.ReleaseTo.Value() > 0) sql.Add("And pn_releasedate <= " + SqlDateStr(a.ReleaseTo));
  // Notes with a level above the user's own are left out, whatever the form asks for.
  sql.Add("And paper_note.pn_prelevel <= " + std::to_string(session.user().per_level) + " ");
  if (a.Salesman) sql.Add("and paper_note.pn_delid=" + std::to_string(a.Salesman));
  if (a.NoteTypes.empty())
    sql.Add(" and pn_type = -1");
  else
    sql.Add(" and pn_type in " + IdListInParens(a.NoteTypes));
  // The bank tables are outer joined, so a note without a bank is listed until one of these
  // filters is set; the comparison with null then removes it. The names must match the join
  // aliases in GetFind_PNRepor.
  if (a.Bank) sql.Add(" and banks.bank_id = " + std::to_string(a.Bank));
  if (a.IssuingBank) sql.Add(" and exporterbanks.bank_id = " + std::to_string(a.IssuingBank));
  if (std::string c = NumberCondition("pnt_enternalnum", a.InternalNumbers); !c.empty()) sql.Add(c);
  const std::pair<const char*, const std::string*> likes[] = {
      {"pn_drawer", &a.Drawer}, {"pn_drawee", &a.Drawee}, {"pn_payee", &a.Payee}};
  for (const auto& [field, text] : likes)
    if (const std::string t(TrimView(*text)); !t.empty()) sql.Add(std::string("and ") + field + " like " + SqlLikePattern(t));
}

// The totals of every listed note in the report currency, from the note list.
void AddTotalsSql(SqlLines& sql, const std::string& value, const std::string& remain) {
  // IsRec=0 puts a note in the Rec sums and any other value in the Pay sums. What has been
  // collected is the value less the remainder: a Rec note of 1000 with 300 remaining adds 700 to
  // TotalColRec, 300 to TotalUnColRec and 1000 to TotalRec.
  sql.Add("select");
  sql.Add("  sum(if(IsRec=0," + value + "-" + remain + ",0) ) as TotalColRec");
  sql.Add("  ,sum(if(IsRec=0," + remain + ",0) ) as TotalUnColRec");
  sql.Add("  ,sum(if(IsRec=0," + value + ",0) ) as TotalRec");
  sql.Add("  ,sum(if(IsRec!=0," + value + "-" + remain + ",0) ) as TotalColPay");
  sql.Add("  ,sum(if(IsRec!=0," + remain + ",0) ) as TotalUnColPay");
  sql.Add("  ,sum(if(IsRec!=0," + value + ",0) ) as TotalPay");
  sql.Add(" from pnlist_TEMP");
}

}  // namespace detail_paper_notes

void GetFind_PNRepor(TQuery& qry, TQuery* qryTotal, Tu_session& session, const TPaperNotesArgs& args,
                     TReportOpen open) {
  using namespace detail_paper_notes;
  // Worked on as a copy, because the period codes below may overwrite the date bounds.
  TPaperNotesArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  // One rate, taken as of now, serves the rows, the grouped sums and the totals, so they can be
  // compared with each other.
  const double rate = acc.GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.MaturityPeriod, a.MaturityFrom, a.MaturityTo);
  SessionPeriodToDates(session, a.ReleasePeriod, a.ReleaseFrom, a.ReleaseTo);
  const std::string R = acc.GetRoundPRiceExtraDigits();
  auto conv = [&](const char* field) {
    return TDc_AccFunctions::CorrectFieldCurrency(field, "pn_curid", "pn_curequal", a.CurId, rate, false);
  };
  // The operation filter needs both the type and the account; either one alone changes nothing.
  const bool prefilter = a.OperationType && a.OperationAccount;

  // The totals read the note list before it is dropped, on the connection that made it.
  auto cleanup = std::make_shared<std::string>();
  const bool toTable = !open.AddResultsToTempTable.empty();
  if (!toTable) {
    // Has to be set before open is moved into the script below. The earlier callback is handed on
    // to the new one, and the converted expressions are captured as finished strings, so nothing
    // refers to this function's locals when the callback runs.
    open.AAfterExecutePro = TotalsOnRunConnection(
        qryTotal,
        [value = conv("pn_value"), remain = conv("pn_remainVal")](SqlLines& sql) { AddTotalsSql(sql, value, remain); },
        [cleanup] { return *cleanup; }, std::move(open.AAfterExecutePro));
  }

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  std::vector<std::string> drops;
  if (prefilter) {
    // Collects the ids of notes that have a booking of the chosen operation type on the chosen
    // account. The inner join further down then keeps only those notes.
    AddMemoryTableHead(sql, "Pn_TEMP");
    sql.Add("select distinct(Bn_OrginId) as  Bn_OrginId");
    sql.Add("from");
    sql.Add("acc_moneymoves inner join acc_bonds on (acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id)");
    sql.Add("where ");
    sql.Add(" MM_Acc_Id= " + std::to_string(a.OperationAccount));
    sql.Add(" and Bn_Orgin2= " + std::to_string(kOperationOrigin));
    sql.Add(" and bn_extref1= " + std::to_string(a.OperationType));
    sql.Add(") ; ");
    // The distinct select yields each id once, as a primary key demands, and the key gives the
    // join to paper_note an index.
    sql.Add("ALTER TABLE  Pn_TEMP");
    sql.Add("  ADD PRIMARY KEY (Bn_OrginId);");
    drops.push_back("Pn_TEMP");
  }
  // Holds one row per note that passes the filters. The result and the totals both read it, so
  // they cover the same notes.
  AddMemoryTableHead(sql, "pnlist_TEMP");
  drops.push_back("pnlist_TEMP");
  sql.Add("SELECT");
  sql.Add("  paper_note.pn_id");
  sql.Add("  ," + LangName(session, "paper_notetype.pnt_name", "paper_notetype.pnt_ename", "pnt_name"));
  sql.Add("  , ifnull(acc_costcenter.CC_Name,'') as CC_Name");
  sql.Add("  ," + LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  sql.Add("  , user_permissions.Name");
  sql.Add("  , paper_note.pn_remainVal");
  sql.Add("  , paper_note.pn_ComValue");
  // State 0 has no operation behind it and takes a fixed term; other states show the operation's
  // name. The alias hides the number only for readers of the temporary table: a where clause
  // cannot see select aliases, so AddWhere still tests the numeric pn_stat and pn_InOut columns.
  sql.Add(" ,(case pn_stat when 0 then " + SqlQuotedStr(TermText(2668)) + " else " +
          SqlFieldExpression(LangName(session, "paper_operationType.Pnop_name", "paper_operationType.Pnop_ename", "n")) +
          " end) as pn_stat");
  sql.Add("  , IF(pn_InOut = 0," + SqlQuotedStr(TermText(29)) + ", " + SqlQuotedStr(TermText(28)) + "  ) AS pn_InOut");
  // IsRec keeps the raw direction beside the translated text, because the sums, the sign and the
  // grouping depend on it and must not vary with the language.
  for (const char* line : {"  , paper_note.pn_value", "  , paper_note.pn_curid", "  , paper_note.pn_curequal",
                           "  , currency.Cur_Code", "  ,paper_note.pn_number", "  , pn_MaturityDate",
                           "  , pn_InOut as IsRec", "  , paper_note.pnt_enternalnum"})
    sql.Add(line);
  sql.Add("  , ifnull(" + SqlFieldExpression(LangName(session, "banks.bank_name", "banks.bank_ename", "n")) +
          ",'') as bank_name");
  sql.Add("  , ifnull(" +
          SqlFieldExpression(LangName(session, "exporterbanks.bank_name", "exporterbanks.bank_ename", "n")) +
          ",'') as exporterbank_name");
  for (const char* line : {",pn_stat as pn_statindex", ",pn_note", ",pn_drawer", ",pn_drawee", ",pn_payee",
                           ",pn_releasedate"})
    sql.Add(line);
  sql.Add("  , ifnull(" + SqlFieldExpression(LangName(session, "delegate.del_Name", "delegate.del_EName", "n")) +
          ",'') as del_Name");
  sql.Add("  , ifnull(" + SqlFieldExpression(LangName(session, "client.Client_Name", "client.Client_EName", "n")) +
          ",'') as Client_Name");
  sql.Add(",pn_type");
  sql.Add(",ifnull(" + SqlFieldExpression(LangName(session, "comp_branchs.br_name", "comp_branchs.br_latinname", "n")) +
          "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  // Days left count only while something remains after rounding. With 50 remaining, a note due
  // three days ago gives -3; with two digits, a remainder of 0.001 rounds to 0 and gives 0
  // whatever the date.
  sql.Add(",if(round(pn_remainVal," + R + ")>0,DATEDIFF(pn_MaturityDate,CurDate()),0)  as pn_RestDayCount");
  // A movement without a matching operation booking has a null Bn_Orgin2 and counts as null, which
  // max skips. A note with no operation at all ends up with a null date.
  sql.Add(",max(if(isnull(Bn_Orgin2),null,mm_date)) as LastOperationDate");
  sql.Add(",pn_ClientId");
  sql.Add(",paper_note.pn_brid");
  sql.Add(",paper_notetype.pnt_id");
  sql.Add(",paper_note.pn_tid");
  // The list's order as a column: a MEMORY table promises no order of its own.
  sql.Add(",row_number() over (ORDER BY pn_releasedate,pn_tid,pn_type,pn_MaturityDate,pn_fto_accid,pn_id) as pn_seq");
  sql.Add("FROM");
  sql.Add("  paper_note");
  sql.Add("  INNER JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
  sql.Add("  LEFT OUTER JOIN paper_operationType ON paper_note.pn_stat = paper_operationType.Pnop_id");
  sql.Add("  LEFT OUTER JOIN acc_costcenter ON paper_note.pn_fto_ccid = acc_costcenter.CC_Id");
  sql.Add("  LEFT OUTER JOIN delegate ON delegate.del_ID = paper_note.pn_delid");
  sql.Add("  LEFT OUTER JOIN client ON client.Client_ID = paper_note.pn_ClientId");
  sql.Add("  INNER JOIN acc_account ON paper_note.pn_fto_accid = acc_account.Acc_Id");
  sql.Add("  INNER JOIN user_permissions ON paper_note.pn_uid = user_permissions.User_Permissions_ID");
  sql.Add("  INNER JOIN currency ON paper_note.pn_curid = currency.Cur_id");
  // An inner join here works as a filter and needs no condition in AddWhere.
  if (prefilter) sql.Add("  INNER JOIN Pn_TEMP ON Pn_TEMP.Bn_OrginId = paper_note.pn_id");
  sql.Add("  LEFT OUTER JOIN banks ON paper_note.pnt_bankid = banks.bank_id");
  sql.Add("  LEFT OUTER JOIN banks exporterbanks ON paper_note.pnt_exporterbankid = exporterbanks.bank_id");
  sql.Add("left outer join  comp_branchs on (paper_note.pn_brid=comp_branchs.br_id)");
  sql.Add(" left outer join  acc_moneymoves on (acc_moneymoves.MM_BD_ID=paper_note.pn_id)");
  // The origin test belongs in the join and not in the where clause, where it would drop every
  // note that has no operation yet.
  sql.Add(" left outer join  acc_bonds on (acc_bonds.Bn_ID=acc_moneymoves.mm_bn_id) and (Bn_Orgin2 in (" +
          std::to_string(kOperationOrigin) + "))");
  AddWhere(session, sql, a);
  // A note with several movements comes out of the joins several times. Grouping by its id brings
  // it back to one row, without which the totals would count its value once per movement.
  sql.Add("group by paper_note.pn_id");
  sql.Add(");");

  script.ResultHead();
  // Item 1 overrides the other items: if it is chosen along with 3 and 6, the result is still the
  // plain list.
  if (a.GroupBy.count(1)) {
    sql.Add("select * from pnlist_TEMP");
    sql.Add("order by pn_seq");
  } else {
    sql.Add("SELECT");
    // A grouped row stands for many notes, so it carries 0 in place of an id.
    sql.Add("0 as pn_id");
    std::vector<std::string> keys;
    for (const GroupItem& g : kGroupItems)
      if (a.GroupBy.count(g.item))
        for (const char* c : g.columns) sql.Add(std::string(",") + c);
    // With direction among the keys, each row holds one direction and is summed as it is.
    // Otherwise the directions are netted: 500 with IsRec 0 and 200 with IsRec 1 give 300.
    const std::string sign = a.GroupBy.count(4) ? "" : "*if(isrec=0,1,-1)";
    // Each note is converted at its own currency and rate before it is summed, and only the sum is
    // rounded, so rounding differences do not pile up over the notes.
    for (const char* f : {"pn_remainVal", "pn_ComValue", "pn_value"})
      sql.Add("  , round(sum(" + conv(f) + sign + ")," + R + ") as " + f);
    sql.Add("  , max(LastOperationDate) as LastOperationDate");
    // The sums are already in the report currency, so the row carries that currency and its rate,
    // not those of any note.
    sql.Add("  ," + std::to_string(a.CurId) + " as pn_curid");
    sql.Add("  ," + SqlFloatStr(rate) + " as pn_curequal");
    sql.Add("from pnlist_TEMP");
    for (int item : {4, 2, 3, 5, 6, 7})
      if (a.GroupBy.count(item))
        for (const GroupItem& g : kGroupItems)
          if (g.item == item) keys.push_back(g.key);
    // With no item chosen there are no keys, and the sums collapse into a single row over all the
    // notes.
    if (!keys.empty()) sql.Add(KeyList("group by", keys));
  }
  script.ResultTail();
  // Each table is dropped on one of two paths: by the script itself when the result goes into
  // another table, otherwise by the text the totals callback picks up. This has to be done before
  // Run, since the callback reads the text during it.
  for (const std::string& t : drops) {
    if (toTable)
      script.DropAfter(t);
    else
      AddMsgLine("drop temporary table   IF  EXISTS  " + t + "  ;", *cleanup);
  }
  script.Run();
}

void GetFind_PNReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const IntArray g = p.Ids("ch_GroupBy");
  const bool detail = IntArrayContains(1, g);
  // The detailed list shows every column, while a grouped one shows those of its chosen items.
  // With items 3 and 6, for example, the state and client columns are on and the bank and number
  // columns are off.
  auto shown = [&](int item) { return detail || IntArrayContains(item, g); };
  AddRefColumns(header, {"pn_id", "pn_type", "pn_statindex"});
  using F = TColFilter;
  const TReportColumn cols[] = {
      {"pn_tid", 537, 1, true, 5, F::Textbox, detail},
      {"pn_number", 2593, 1, true, 100, F::Textbox, detail},
      {"pnt_name", 586, 1, true, 100, F::Checked, shown(5)},
      {"pn_InOut", 251, 1, true, 100, F::Textbox, shown(4)},
      {"Acc_Name", 1338, 1, true, 100, F::Textbox, detail},
      {"Client_Name", 134, 1, true, 5, F::Textbox, shown(6)},
      {"br_name", 61, 1, true, 100, F::Checked, shown(7)},
      {"pn_stat", 2594, 1, true, 5, F::Textbox, shown(3)},
      {"pn_value", 529, 3, true, 30, F::Textbox, true},
      {"pn_remainVal", 367, 3, true, 5, F::Textbox, true},
      {"pn_ComValue", 2535, 3, true, 100, F::Textbox, true},
      {"Cur_Code", 135, 1, true, 100, F::Textbox, detail},
      {"pn_releasedate", 2564, 4, true, 100, F::Textbox, true},
      {"pn_MaturityDate", 7547, 4, true, 100, F::Textbox, shown(2)},
      {"Name", 60, 1, true, 100, F::Textbox, detail},
      {"bank_name", 2482, 1, true, 100, F::Checked, detail},
      {"pnt_enternalnum", 2595, 1, true, 100, F::Textbox, detail},
      {"exporterbank_name", 2566, 1, true, 100, F::Checked, detail},
      {"pn_note", 105, 1, true, 100, F::Textbox, detail},
      {"pn_drawer", 2596, 1, true, 100, F::Textbox, detail},
      {"pn_drawee", 2597, 1, true, 100, F::Textbox, detail},
      {"pn_payee", 2565, 1, true, 100, F::Textbox, detail},
      {"del_Name", 190, 1, true, 100, F::Checked, detail},
      {"pn_RestDayCount", 2633, 1, true, 5, F::Textbox, shown(2)},
      {"LastOperationDate", 5304, 1, true, 100, F::Textbox, true},
  };
  for (const TReportColumn& c : cols) AddReportColumn(header, c);
}

void GetFind_PNReportParamSearch(Tu_session& session, TJsonHelper& json, bool oneValueControls) {
  TBc_AccFunctions& acc = AccFunctions(session);
  // One query fills both lists: states takes every row, already ticked, and operations leaves out
  // state 0, which is not an operation.
  TControlItems states, operations;
  {
    auto q = session.Connection().CreateQuery();
    acc.GePaperOperationsList(*q, true);
    for (q->First(); !q->Eof(); q->Next()) {
      TControlItem item{.ItemId = q->Fields(0).AsInteger(), .ItemName = q->Fields(1).AsString(),
                        .ItemValue = q->Fields(0).AsInteger(), .Itemselected = true};
      states.push_back(item);
      if (item.ItemValue != 0) operations.push_back(item);
    }
    // The copied items all arrive ticked, but the operation combo takes one value, so only the
    // first stays selected. An empty list passes through the loop untouched.
    for (size_t i = 0; i < operations.size(); ++i) operations[i].Itemselected = i == 0;
  }
  // The salesman frame is visible only if delcolper has a row with a non-zero id; an empty table
  // gives the default 0.
  const bool salesmen = session.Connection().RunSelect("select dcp_id from delcolper limit 1", 0).AsInt() != 0;

  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "frm_acc", .caption = 1338, .level = 1, .tag = 23});
  f.Frame({.name = "frm_cc", .caption = 1327, .tag = 163});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  // The number edits take one number or, through their button, a list of them.
  json.AddEditText("E_R_Id", TermText(2593), "", "", true, true, 1);
  json.AddEditText("edt_InNo", TermText(2595), "", "", true, true, 100);
  f.MultiCombo({.name = "cb_pnstat", .caption = 2666, .items = states, .style = 1});
  f.Text({.name = "ENote", .caption = 70, .def = std::string()});
  f.Category("TabSheet5", 141);
  f.MultiCombo({.name = "Frm_bn", .caption = 1289, .items = FillDocTypeCheckList(session, dtkPaperNote),
                .withFilter = true, .style = 1});
  f.Category("TabSheet2", 143);
  f.Frame({.name = "frm_bank", .caption = 2482, .level = 1, .tag = 98});
  f.Frame({.name = "frm_exporterBank", .caption = 2566, .tag = 98});
  f.Frame({.name = "frm_client", .caption = 134, .level = 1, .tag = 5});
  f.Frame({.name = "frm_del", .caption = 190, .visible = salesmen, .tag = 37});
  CurrencyFrame(f, 1);
  f.Frame({.name = "edt_Drawer", .caption = 2596, .tag = 148});
  f.Frame({.name = "edt_Drawee", .caption = 2597, .tag = 149});
  f.Text({.name = "edt_payee", .caption = 2565, .def = std::string()});
  f.Group("GroupBox3", 0, 3);
  f.Float({.name = "edt_frmVal", .caption = 179, .level = 1, .def = 0.0});
  f.Float({.name = "edt_toval", .caption = 5629, .level = 1, .def = 0.0});
  f.EndGroup();
  f.Group("GroupBox4", 0, 3);
  f.Int({.name = "edt_fromid", .caption = 2843, .def = 0});
  f.Int({.name = "edt_toid", .caption = 2842, .def = 0});
  f.EndGroup();
  f.Category("TabSheet3", 280);
  // An operation is preselected here, yet it has no effect until an account is picked in the next
  // frame, because the query needs both.
  f.Combo({.name = "cb_OpType", .caption = 2288, .items = operations});
  f.Frame({.name = "frm_OPAcc", .caption = 5022, .tag = 0});
  f.Category("PageOther", 3526);
  f.Group("GroupBox1", 7547, 4);
  // Maturity is bounded from the start, running from the opening of the accounting file to now,
  // unlike the release dates below.
  f.Date({.name = "DT_Fm", .caption = 25, .level = 2, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DT_Tm", .caption = 26, .level = 2, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Group("GroupBox2", 2564, 4);
  // No release bound until the user ticks one.
  ClearedDate(f, "dt_fp", 25, 100, session.Options().AccFileStartDate);
  ClearedDate(f, "dt_tp", 26, 100, Now());
  f.Period("frm_period2", 100);
  f.EndGroup();
  f.Combo({.name = "cb_pntype", .caption = 251, .items = TermItems({{181, -1}, {29, 0}, {28, 1}}, -1)});
  f.Group("GroupBox20", 0, 4);
  // The second number of each pair is the group-by item that kGroupItems and the column header
  // test for, so a new item has to be added in all three places.
  TControlItems groups = TermItems({{3771, 1}, {7547, 2}, {2594, 3}, {251, 4}, {1289, 5}, {134, 6}});
  // Item 7 is offered only where the session shows branches.
  if (ShowBranches(session)) groups.push_back(TermItems({{61, 7}}).front());
  f.MultiCombo({.name = "ch_GroupBy", .caption = 196, .visible = !oneValueControls, .items = groups,
                .selected = oneValueControls ? "" : "0", .style = 1});
  f.EndGroup();
  f.Category("TabCustomFieldsPaperNote", 194);
  f.CustomFields(14, "PaperNote");
}

std::string GetFind_PNReportRtdParams() {
  // Maps form controls to parameter names and says which kind of value to take from each. The name
  // entries must stay equal to the control names in the search form.
  return R"({"items":[{"name":"frm_acc","fname":"Acc","value":"IntVal"},)"
         R"({"name":"frm_cc","fname":"CostCenter","value":"IntVal"},)"
         R"({"name":"DT_Fm","fname":"From","value":"DateVal"},)"
         R"({"name":"DT_Tm","fname":"To","value":"DateVal"},)"
         R"({"name":"frm_period","fname":"period","value":"IntVal"}]})";
}

// Reads the whole form first, then registers the totals on the fill, and only then starts the
// query, because the fill is moved into the call that runs it.
void DoFind_PNReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TPaperNotesArgs a;
  a.NoteTypes = p.Ids("Frm_bn");
  // Currency 1 is used when the form sends none.
  a.CurId = p.Int("Frm_Currency", 1);
  a.MaturityPeriod = p.Int("frm_period", 0);
  a.Account = p.Int("frm_acc");
  a.Client = p.Int("frm_client");
  a.CostCentre = p.Int("frm_cc");
  a.User = p.Int("frm_users");
  a.Branch = p.Int("frm_bransh");
  a.Numbers = p.Text("E_R_Id");
  // These are read as text and parsed strictly, so a malformed entry counts as no bound and cannot
  // reach the SQL.
  a.NumberFrom = detail_paper_notes::PositiveNumber(p.Text("edt_fromid", "0"));
  a.NumberTo = detail_paper_notes::PositiveNumber(p.Text("edt_toid", "0"));
  a.States = ParseIdList(p.Text("cb_pnstat", "0"));
  a.Direction = p.Int("cb_pntype", 0);
  a.Note = p.Text("ENote");
  a.MaturityFrom = p.Date("DT_Fm", TDateTime());
  a.MaturityTo = p.Date("DT_Tm", TDateTime());
  a.ReleasePeriod = p.Int("frm_period2", 0);
  a.ReleaseFrom = p.Date("dt_fp", TDateTime());
  a.ReleaseTo = p.Date("dt_tp", TDateTime());
  a.Salesman = p.Int("frm_del");
  a.Bank = p.Int("frm_bank");
  a.IssuingBank = p.Int("frm_exporterBank");
  a.InternalNumbers = p.Text("edt_InNo");
  a.Drawer = p.StrVal("edt_Drawer");
  a.Drawee = p.StrVal("edt_Drawee");
  a.Payee = p.Text("edt_payee");
  a.OperationType = p.Int("cb_OpType");
  a.OperationAccount = p.Int("frm_OPAcc");
  a.ValueFrom = p.Float("edt_frmVal");
  a.ValueTo = p.Float("edt_toval");
  // Numbers outside 1 to 7 are ignored, as neither the query nor the header has a meaning for
  // them.
  for (int item : p.Ids("ch_GroupBy"))
    if (item >= 1 && item <= 7) a.GroupBy.insert(item);
  a.CustomFieldConditions = p.CustomFieldConditions("TabCustomFieldsPaperNote");

  // Without the dispatcher's second query the run brings its own for the totals.
  const TSecondQueryTotals second(run);
  TQuery* total = second.Query();
  bj::object header;
  // Without a response object there is nothing to put a header in, so the fill receives an empty
  // one.
  if (run.res) GetFind_PNReportColumnHeader(run.Session, header, run.Json);
  TReportFill fill(run, std::move(header));
  // The names must equal the column aliases written by AddTotalsSql, since second.Value looks each
  // figure up by that name.
  fill.Total("TotalColRec", 2667, second.Value("TotalColRec"))
      .Total("TotalUnColRec", 2668, second.Value("TotalUnColRec"))
      .Total("TotalRec", 2670, second.Value("TotalRec"))
      .Total("TotalColPay", 2667, second.Value("TotalColPay"))
      .Total("TotalUnColPay", 2668, second.Value("TotalUnColPay"))
      .Total("TotalPay", 2669, second.Value("TotalPay"))
      .Total("Total", 123, [rec = second.Value("TotalRec"), pay = second.Value("TotalPay")](const TRepTotals& s) {
        return rec(s) - pay(s);
      });
  GetFind_PNRepor(run.Qry, total, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
