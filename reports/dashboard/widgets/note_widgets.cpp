// The rate history of a currency and the paper notes that mature soon.
#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

// Gives one row per recorded rate of the currency, oldest first, with the rate and its inverse. It
// works on the caller's query and leaves it open.
void GetCurrencyChangesReport(TQuery& qry, Tu_session& session, int curId) {
  qry.close();
  SqlLines& sql = qry.SQL();
  sql.Clear();
  const std::string rate = TDc_AccFunctions::GetCurrBulletinEqual("Cur_Equal");
  sql.Add("select");
  sql.Add("Cur_id,Cur_Name");
  sql.Add("," + rate + " as Cur_eqaul");
  // The inverse is what the chart plots: a rate of 0.25 becomes 1 / 0.25 = 4.
  sql.Add(",round(1 / " + rate + "," + Functions(session).GetRoundPRiceExtraDigits() + ") as Cur_Rate");
  // A currency with no bulletin still yields one row through the outer join. Its cb_Sdate is NULL,
  // so the start date of the accounting file takes its place.
  sql.Add(",date(ifnull(Currency_Bulletin.cb_Sdate," + SqlDateStr(session.Options().AccFileStartDate) +
          ")) as ChangeSartDate");
  sql.Add("from currency");
  sql.Add("left outer join Currency_Bulletin on (currency.cur_id=Currency_Bulletin.cb_curid) where Cur_id=" +
          std::to_string(curId));
  sql.Add("ORDER BY ChangeSartDate");
  qry.Open();
}

// ---- currency history -----------------------------------------------------------------------------

void TDC_CompSnapShot_CurrencyHistoryChart::SetParams(const bj::object& p) { CurId = PInt(p, "curid"); }

// The name is looked up afresh on each call and sent with the id, since only the id is kept in the
// section.
std::string TDC_CompSnapShot_CurrencyHistoryChart::GetMyParam() {
  return bj::serialize(bj::object{{"cur", IdName(CurId, AccFunctions(S()).GetCurrencyName(CurId))}});
}

std::string TDC_CompSnapShot_CurrencyHistoryChart::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("curid", CurId) +
         JsStr("cur_name", AccFunctions(S()).GetCurrencyName(CurId));
}

void TDC_CompSnapShot_CurrencyHistoryChart::Do_new_Report() { GetCurrencyChangesReport(*Tq, S(), CurId); }

// Reads from the query's current row to the end without going back to the first, so a second call
// on the same open query gives an empty array. A query that isn't active also gives an empty
// array.
std::string TDC_CompSnapShot_CurrencyHistoryChart::AsJson() {
  bj::array out;
  if (Tq->Active())
    for (; !Tq->Eof(); Tq->Next()) {
      // The date is sent as separate numbers, with the month as DateParts holds it.
      const DateParts d = Tq->FieldByName("ChangeSartDate").AsDateTime().Date();
      out.push_back(bj::object{{"day", d.day},
                               {"month", d.month},
                               {"year", d.year},
                               {"val", RoundNormal(S(), Tq->FieldByName("Cur_Rate").AsFloat())}});
    }
  return bj::serialize(out);
}

// ---- maturing paper notes ---------------------------------------------------------------------------

void TDC_CompSnapShot_Securities::SetParams(const bj::object& p) {
  // Emptied first so that note types from an earlier call don't remain in the filter.
  source_list.clear();
  during = PInt(p, "duration");
  accid = PInt(p, "accid");
  operationid = PInt(p, "operationid");
  PList(p, "ids", source_list);
}

namespace detail_note_widgets {
// Used by both parameter writers to name the chosen note types; the session is held by reference.
TNamer TypeNames(Tu_session& s) {
  return [&s](int id) { return AccFunctions(s).GetPnname(id); };
}
}  // namespace detail_note_widgets

std::string TDC_CompSnapShot_Securities::GetMyParam() {
  Tu_session& s = S();
  bj::object o{{"duration", during},
               {"operationid", operationid},
               {"accid", IdName(accid, AccFunctions(s).GetAccName(accid, false))},
               {"ids", IdNameList(source_list, detail_note_widgets::TypeNames(s))}};
  return bj::serialize(o);
}

std::string TDC_CompSnapShot_Securities::get_params_as_JSstring() {
  Tu_session& s = S();
  return TDC_section::get_params_as_JSstring() + JsNum("duration", during) + JsNum("accid", accid) +
         JsNum("operationid", operationid) + JsStr("accname", AccFunctions(s).GetAccName(accid, false)) +
         JsList("source_list", source_list, detail_note_widgets::TypeNames(s));
}

// Selects the notes with an open remainder that mature within the chosen number of days, then
// narrows them by account, note type and state where those are set. AsJson later reads the rows
// from Tq.
void TDC_CompSnapShot_Securities::Do_new_Report() {
  Tu_session& s = S();
  const std::string types = IntList(source_list);
  Tq->close();
  SqlLines& sql = Tq->SQL();
  sql.Clear();
  sql.Add("SELECT");
  sql.Add("  paper_note.pn_id,pn_payee");
  sql.Add("  , " + LangName(s, "pnt_name", "pnt_ename", "pnt_name"));
  sql.Add(NameCol(s, "Acc_Name", "Acc_ename", "Acc_Name", true));
  sql.Add("  , (paper_note.pn_remainVal) as val");
  sql.Add("  , paper_note.pn_curid");
  sql.Add("  , paper_note.pn_curequal");
  sql.Add("  , currency.Cur_Code");
  sql.Add("  , pn_MaturityDate");
  sql.Add("  , pn_InOut as IsRec");
  sql.Add("FROM");
  sql.Add("  paper_note");
  sql.Add("  INNER JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
  sql.Add("  INNER JOIN acc_account ON paper_note.pn_fto_accid = acc_account.Acc_Id");
  sql.Add("  INNER JOIN currency ON paper_note.pn_curid = currency.Cur_id");
  // Rounding keeps tiny remainders out: 0.0004 rounds to 0 and is dropped, while 0.0006 rounds to
  // 0.001 and stays.
  sql.Add("where round(pn_remainVal,3)!=0 ");
  if (accid != 0) {
    // The account's sub-accounts are included. The text is placed directly after "in", so it must
    // carry its own parentheses, as the fallback to the single account does.
    std::string sons = AccFunctions(s).Get_Accsons(accid, true, false);
    if (sons.empty()) sons = "(" + std::to_string(accid) + ")";
    sql.Add("and pn_fto_accid in " + sons + " ");
  }
  Functions(s).AddBranshPn(&sql, "paper_notetype.pnt_id", true);
  BranchCondition(s, sql, "pn_brid");
  sql.Add("And paper_note.pn_prelevel <= " + Level(s) + " ");
  // The date comes from the database server. Notes whose maturity has already passed are included,
  // since only the upper end is bounded.
  sql.Add("And pn_MaturityDate <= DATE_add(curdate(),   INTERVAL " + std::to_string(during) + " DAY)");
  if (!types.empty()) sql.Add(" and pn_type in (" + types + ")");
  // Zero is a state that can be filtered on, so a negative value is what stands for no filter.
  if (operationid >= 0) sql.Add("and pn_stat in (" + std::to_string(operationid) + ")");
  sql.Add("order by pn_MaturityDate,pnt_id");
  Tq->Open();
  Tq->First();
}

// Builds the grid by declaring the columns, then adding one object per note and summing the values
// for a possible total row. The keys set on each row must match the column names declared first.
std::string TDC_CompSnapShot_Securities::AsJson() {
  Tu_session& s = S();
  bj::object res;
  TJsonHelper::AddRefColumn(res, "pn_id");
  AddRowStyleColumn(res);
  AddWidgetColumn(res, 535, "pnt_name", 1, "15%", true);
  AddWidgetColumn(res, 67, "Acc_Name", 1, "15%", true);
  AddWidgetColumn(res, 529, "val_Formatted", 1, "10%", true);
  AddWidgetColumn(res, 135, "Cur_Code", 1, "10%", true);
  AddWidgetColumn(res, 7547, "pn_MaturityDate", 1, "15%", true);
  AddWidgetColumn(res, 2565, "pn_payee", 1, "15%", true);
  AddWidgetColumn(res, 2591, "pnoperation", 1, "10%", false);
  double sum = 0;
  // A sum over different currencies would mean nothing, so the total depends on all rows sharing
  // one.
  bool oneCurrency = true, any = false;
  int cur = 0;
  ForEachRow(*Tq, [&] {
    const int id = Tq->FieldByName("pn_id").AsInteger();
    const double val = Tq->FieldByName("val").AsFloat();
    const int rowCur = Tq->FieldByName("pn_curid").AsInteger();
    // The test on any skips the first row, where cur is still the initial 0. Currencies 2, 2 keep
    // the flag; 2, 3 clear it, and it is never set again.
    if (any && rowCur != cur) oneCurrency = false;
    any = true;
    cur = rowCur;
    sum += val;
    bj::object& row = TJsonHelper::AddData(res);
    row["pn_id"] = id;
    row["pnt_name"] = Tq->FieldByName("pnt_name").AsString();
    row["Acc_Name"] = Tq->FieldByName("Acc_Name").AsString();
    row["Cur_Code"] = Tq->FieldByName("Cur_Code").AsString();
    row["val_Formatted"] = FloatText(s, val);
    row["pn_MaturityDate"] = DateText(s, Tq->FieldByName("pn_MaturityDate").AsDateTime());
    row["pn_payee"] = Tq->FieldByName("pn_payee").AsString();
    // This column carries the note's id as text, not a description of an operation.
    row["pnoperation"] = std::to_string(id);
  });
  // With no rows the flag is still true, so a total of 0 is written.
  if (oneCurrency) TJsonHelper::AddTotal(res, "total", TermText(3037), Thousands(s, sum));
  return bj::serialize(res);
}

}  // namespace quenda
