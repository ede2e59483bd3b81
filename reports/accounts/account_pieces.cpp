/*
 * Builds the parts that account reports share: form controls, the reading of those controls, and
 * pieces of SQL text. Form helpers and readers agree on control names, so BalanceKindsCombo offers
 * the list that BalanceKindsParam later reads. The SQL helpers append text to the caller's
 * SqlLines or return it and run nothing, so the caller keeps the order: joins first, then the
 * piece that brings "where", then the pieces that start with "and". They hold no state of their
 * own; what they need comes from the session or the arguments.
 */
#include "reports/accounts/account_pieces.h"

#include "core/db/sql_lines.h"
#include "core/json/form_keys.h"
#include "core/json/json_helper.h"
#include "core/json/json_control.h"
#include "core/json/json_keys.h"
#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

void CurrencyFrame(TReportForm& f, int level) {
  // The default id and its code come from the same lookup, so the form shows the currency that it
  // will send back.
  TBc_AccFunctions& acc = AccFunctions(f.Session());
  const int basic = acc.GetBasicCurrencyId();
  f.Frame({.name = "Frm_Currency", .caption = 135, .level = level, .tag = 21, .defaultId = basic,
           .defaultText = acc.GetCurrencyCode(basic)});
}

void TypeListCombos(TReportForm& f) {
  f.MultiCombo({.name = "Frm_Bills", .caption = 41, .items = FillDocTypeCheckList(f.Session(), dtkBill),
                .withFilter = true, .style = 1});
  f.MultiCombo({.name = "Frm_bn", .caption = 142, .items = FillDocTypeCheckList(f.Session(), dtkBond),
                .withFilter = true, .style = 1});
}

std::optional<IntArray> TypeListParam(const TReportParams& p, const char* name) {
  IntArray ids = p.Ids(name);
  // An empty list would read as "given, but with no types", so it is turned into nullopt here and
  // callers can tell the two apart.
  if (ids.empty()) return std::nullopt;
  return ids;
}

std::string KeyList(const char* head, const std::vector<std::string>& keys) {
  std::string out;
  // The head goes in front of the first key only, as `out` is empty just then: "group by" with a
  // and b gives "group by a,b".
  for (const std::string& k : keys) out += (out.empty() ? std::string(head) + " " : ",") + k;
  return out;
}

void DateRangeGroup(TReportForm& f, const char* group, int dateLevel) {
  f.Group(group, 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .level = dateLevel, .def = f.Session().Options().AccFileStartDate});
  f.Date({.name = "DTo", .caption = 26, .level = dateLevel, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
}

void ClearedDate(TReportForm& f, const char* name, int caption, int level, TDateTime def) {
  f.Json().AddType_Date(name, TermText(caption), true, false, def, "", true, level, false);
}

void AddAccListJoin(SqlLines& sql, const std::string& accTable) {
  if (!accTable.empty())
    sql.Add("  inner join " + accTable + " on (" +
            TDc_AccFunctions::GetAccDomainCondition(accTable + ".acc_domain", false, false, "acc_account") + ")");
}

// The ancestors' domains are the row's domain cut after each of its dots, found by equality on
// the domain's index: a LIKE on the parent's domain would compare every account with every account.
void AddAncestorsJoin(SqlLines& sql, const std::string& rowTable, const std::string& alias) {
  // Pairs the row with the depths from the top down to its own; substring_index then cuts its
  // domain there. For domain 1.4.9, depth 2 gives 1.4. Both joins are inner, so a cut that matches
  // no account adds no row.
  sql.Add("  inner join (select distinct " + TDc_AccFunctions::GetAccountLevel("acc_account") +
          " as AccDepth from acc_account) depths on depths.AccDepth<=" + TDc_AccFunctions::GetAccountLevel(rowTable));
  sql.Add("  inner join acc_account " + alias + " on " + alias + ".acc_domain=substring_index(" + rowTable +
          ".acc_domain,'.',depths.AccDepth)");
}

// Leaf-account scope of the dormant-account and ageing reports.
void AddLeafAccountConditions(SqlLines& sql, const std::string& accTable, const std::vector<std::string>& accLists) {
  AddAccListJoin(sql, accTable);
  sql.Add("where acc_account.acc_id>0");
  // The list is pasted bare after "in", so it must bring its own parentheses. Several lists narrow
  // one another, since an account has to be in each of them.
  for (const std::string& list : accLists) sql.Add(" and ( acc_account.Acc_Id in " + list + ")");
  sql.Add("and acc_account.acc_sons = 0 ");
  sql.Add("and acc_account.acc_type != 1 ");
}

int LookupExtraId(const TReportParams& p, const char* name) {
  TJsonControl* c = p.Control(name);
  return c && json::FindKey(c->Node(), form_keys::kExtraInt1) ? c->ControlExtraInt1() : 0;
}

// Only writes the statements; the table exists once the caller's script has run them, so they must
// stand before any statement that reads it.
std::string AddItemBillList(SqlLines& sql, const IntArray& items, int store) {
  if (items.empty() && store == 0) return "";
  for (const char* line :
       {"drop temporary table IF  EXISTS  BillList_TEMP  ;", "CREATE Temporary TABLE  IF NOT EXISTS BillList_TEMP  ENGINE = MEMORY  AS (",
        " SELECT  ", "    DISTINCT(bill.bill_id) as billid  ", " FROM ", "   Bill ",
        "   INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) ",
        "  inner join bill_detail on (bill.Bill_ID = bill_detail.Bill_ID) ", " where bill.bill_id>0"})
    sql.Add(line);
  if (!items.empty()) sql.Add(" and Process_Material_ID in (" + IntsToCommaText(items) + ")");
  // The item and store conditions test the same bill line. A bill with the item on one line and
  // the store on another is not kept.
  if (store) {
    const std::string id = std::to_string(store);
    sql.Add(" and (bill_detail.Store_To_ID=" + id + " or bill_detail.Store_From_ID=" + id + ")");
  }
  sql.Add(" group by bill.bill_id");
  sql.Add(");");
  // The select yields a bill once, however many of its lines match, so the key holds and joining
  // the table does not multiply rows.
  sql.Add("ALTER TABLE  BillList_TEMP  ADD PRIMARY KEY (billid);");
  return "BillList_TEMP";
}

void BalanceKindsCombo(TReportForm& f) {
  f.MultiCombo({.name = "ch_ViewAccs", .caption = 5550, .items = TermItems({{1325, 0}, {1326, 1}, {1698, 2}}),
                .selected = "0,1,2", .style = 1});
}

// The numbers tested are the item ids set in BalanceKindsCombo and must change together with them.
// If none of the three is in the list, all three flags come out false.
void BalanceKindsParam(const TReportParams& p, bool& credit, bool& debit, bool& zero) {
  const IntArray shown = p.Ids("ch_ViewAccs");
  credit = IntArrayContains(0, shown);
  debit = IntArrayContains(1, shown);
  zero = IntArrayContains(2, shown);
}

// The note filter of the voucher and bill searches.
void NoteFilterGroup(TReportForm& f) {
  f.Group("RzPanel_grouprep_ledger2", 0, 2);
  f.Combo({.name = "cb_notestate", .caption = 70, .items = TermItems({{153, 0}, {4882, 1}})});
  f.Text({.name = "ENote", .def = std::string()});
  f.EndGroup();
}

std::string NoteLikeCondition(const std::string& column, const std::string& text, bool missing) {
  if (text.empty()) return "";
  // A record without a note lacks the text too.
  const std::string subject = missing ? "ifnull(" + column + ",'')" : column;
  // In SQL, NOT of a null LIKE is null and would drop the row, hence the ifnull above when
  // `missing` is set. Text "rent" then gives " and ( not(ifnull(col,'')  LIKE '%rent%'))".
  return std::string(" and ( ") + (missing ? "not" : "") + "(" + subject + "  LIKE " + SqlQuotedStr("%" + text + "%") +
         "))";
}

void AddLeafAccountTypeLines(SqlLines& sql) {
  for (const char* line : {" And   (acc_account.Acc_Type <> 1) ", " And   (acc_account.Acc_Type <> 10) ",
                           " And   (acc_account.Acc_Type <> 11) ", " And   (acc_account.Acc_Sons = 0)"})
    sql.Add(line);
}

void AddMoveDateLevelLines(Tu_session& session, SqlLines& sql, TDateTime from, TDateTime to) {
  // Both bounds are written whatever their value, so a 0 date does not leave an end open here. The
  // statement must already have its "where" and name both acc_moneymoves and Acc_Bonds.
  sql.Add("AND");
  sql.Add("acc_moneymoves.mm_Date >= " + SqlDateStr(from));
  sql.Add("And");
  sql.Add("acc_moneymoves.mm_Date <= " + SqlDateStr(to));
  const std::string level = std::to_string(session.user().per_level);
  sql.Add("And acc_moneymoves.per_level<= " + level);
  sql.Add("And Acc_Bonds.per_level<= " + level);
}

void LoadReportFields(Tu_session& session, TCustomFields& fields, int card) {
  fields.GetCustomFieldForCard(session, card, nullptr, -1, false, "-", -1, "custom_fields", "", "", false, true);
}

StrArray FieldAliases(const TCustomFields& fields) {
  StrArray out;
  // Aliases keep the order of the fields, so index i here belongs to fields[i].
  for (int i = 0; i < fields.Count(); ++i) out.push_back(fields[i].QueryFieldCaption);
  return out;
}

StrArray SectionNames(Tu_session& session) {
  StrArray names;
  TQuery q(&session.Connection());
  StorFunctions(session).GetMatSection(q);
  for (q.First(); !q.Eof(); q.Next()) names.push_back(q.FieldByName("Sec_Name").AsString());
  return names;
}

}  // namespace quenda
