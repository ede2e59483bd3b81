// Reports 597, 740 and 878: what each sales representative, client or driver sold against the
// lines of his target, period by period, and what he earns on each line (commission, or
// discount for clients). The rows are computed here and written into the result table.
#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/dates/company_calendar.h"
#include "session/base/date_options.h"
#include "helpers/dates/date_text.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/option_views.h"
#include "helpers/numbers/number_text.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/target_reports_p.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// The three family tables hold whatever differs between the reports, so one body of code serves
// them all. Each is a function-local static because TTargetReport keeps a reference to it for its
// whole run. The order inside the term arrays matters: Rows reads DetailTerms as percent, per
// unit, fixed amount, and Row writes ResultTerms as percent, earning of the line, total.
const TTargetFamily& DelegateTargets() {
  static const TTargetFamily f{
      .RepId = kDelTargetReportId, .Prefix = "del", .IsFlag = "IS_Del", .SubjectTable = "delegate",
      .SubjectKey = "del_ID", .SubjectGroup = "del_group_id", .SubjectBranch = "del_brid", .AccCol = "del_Acc_ID",
      .NameCol = "del_Name", .ENameCol = "del_EName", .CurCol = "Del_Cur_id", .ResultTable = "DelTarget_temp",
      .ResultKey = "del_id", .ResultTerms = {"commision_perc", "commision_val", "ommision"},
      .DetailTerms = {"commision_perc", "commision_perunit", "commision_val"}, .GroupsTable = "temp_delgroups_list",
      .ClassItems = "del_class_items", .GroupTree = "del_group", .GroupParent = "ID_PARENT", .VoucherOrigin = 66,
      .Supervised = true, .HasPeriod = true, .SubjectCaption = 190, .SubjectTag = 37, .GroupTag = 120,
      .CompAccCaption = 4522, .TabCaption = 553, .CompAccOption = "delcomtaracc", .SubjectMandatory = true,
      .HasGroups = true, .TermCaptions = {2730, 4330, 4331}};
  return f;
}

// Clients earn a discount where the other two families earn a commission, hence the different term
// columns. Supervised is false, so a client is measured by his own id alone, and HasPeriod is
// false, so the report takes its dates straight from the two date fields.
const TTargetFamily& ClientTargets() {
  static const TTargetFamily f{
      .RepId = kClientTargetReportId, .Prefix = "client", .IsFlag = "IS_client", .SubjectTable = "client",
      .SubjectKey = "client_id", .SubjectGroup = "ID_GROUP", .SubjectBranch = "client_brid", .AccCol = "client_Acc_ID",
      .NameCol = "client_Name", .ENameCol = "client_EName", .CurCol = "Cur_id", .ResultTable = "clientTarget_temp",
      .ResultKey = "client_id", .ResultTerms = {"discount_perc", "discount_val", "discount"},
      .DetailTerms = {"discount_perc", "discount_perunit", "discount_val"}, .GroupsTable = "temp_clientgroups_list",
      .ClassItems = "client_class_items", .GroupTree = "cust_group", .GroupParent = "ID_PARENT", .VoucherOrigin = 74,
      .Supervised = false, .HasPeriod = false, .SubjectCaption = 134, .SubjectTag = 9, .GroupTag = 33,
      .CompAccCaption = 3739, .TabCaption = 204, .CompAccOption = "ClientTargetAcc", .SubjectMandatory = true,
      .HasGroups = true, .TermCaptions = {2372, 373, 5051}};
  return f;
}

// Drivers share the group tree and the temporary groups table with the representatives. HasGroups
// only removes the group choice from the form: LoadSubjects still hands group targets down to
// drivers through driver_group_id.
const TTargetFamily& DriverTargets() {
  static const TTargetFamily f{
      .RepId = kDriverTargetReportId, .Prefix = "driver", .IsFlag = "IS_driver", .SubjectTable = "driver",
      .SubjectKey = "driver_id", .SubjectGroup = "driver_group_id", .SubjectBranch = "driver_brid",
      .AccCol = "driver_Acc_ID", .NameCol = "driver_Name", .ENameCol = "driver_EName", .CurCol = "driver_Cur_id",
      .ResultTable = "DriverTarget_temp", .ResultKey = "driver_id",
      .ResultTerms = {"commision_perc", "commision_val", "ommision"},
      .DetailTerms = {"commision_perc", "commision_perunit", "commision_val"}, .GroupsTable = "temp_delgroups_list",
      .ClassItems = "driver_class_items", .GroupTree = "del_group", .GroupParent = "ID_PARENT", .VoucherOrigin = 77,
      .Supervised = false, .HasPeriod = false, .SubjectCaption = 191, .SubjectTag = 121, .GroupTag = 0,
      .CompAccCaption = 4522, .TabCaption = 191, .CompAccOption = "delcomtaracc", .SubjectMandatory = false,
      .HasGroups = false, .TermCaptions = {2730, 4330, 4331}};
  return f;
}

// Cuts the report range into consecutive target periods of Count days (DateType 0) or Count months
// (DateType 1). The result always holds at least one period, and callers use its positions as
// period numbers.
std::vector<TTargetPeriod> BuildTargetPeriods(Tu_session& session, const TTargetSubject& s, TDateTime from,
                                              TDateTime to) {
  std::vector<TTargetPeriod> out;
  // A target without a usable length is measured once over the whole range. Its RealEnd equals its
  // To, so it counts as a complete period. The test also keeps the loop below from running with a
  // day count that would never move forward.
  if (s.Count < 1 || (s.DateType != 0 && s.DateType != 1)) {
    out.push_back({from, to, to});
    return out;
  }
  const DateOptions o = DateOptionsOf(session.Options());
  TDateTime start = from.DateOnly();
  const TDateTime last = to.DateOnly();
  while (true) {
    // The next period would start Count units later, so the day before that is the full end. With
    // 7 days from 1 to 20 January the periods are 1-7, 8-14 and 15-20; the last one keeps 21
    // January as RealEnd, and that difference is how Rows recognises an unfinished period.
    const TDateTime real =
        (s.DateType == 0 ? start.AddDays(s.Count) : IncMarluxMonth(o, s.Count, start)).AddDays(-1);
    const TDateTime end = std::min(real, last);
    out.push_back({start, end, real});
    if (end >= last) break;
    start = end.AddDays(1);
  }
  return out;
}

// Works out what one target line earns and which part of the sale falls to it. Below the minimum
// nothing is earned, but the sold quantity and value are still returned so that the row can show
// them. Of the three terms the first nonzero one decides: fixed amount, then per unit, then
// percent; they are never added together.
TTargetEarning TargetEarning(const TTargetLine& l, bool accumulative) {
  TTargetEarning e{.Commission = 0, .Quantity = l.Q, .Value = l.V, .Counted = l.V};
  if (l.Quantity) {
    if (l.Min > l.Q) return e;
    // An accumulative line takes only its own slice, both bounds included. For bounds 101 to 200 a
    // sale of 150 gives 150 - 101 + 1 = 50, and a sale of 250 gives 100. A line that is not
    // accumulative takes the whole 150, and 0 for 250, because that sale is past its maximum.
    e.Quantity = accumulative ? std::min(l.Q, l.Max) - l.Min + 1 : (l.Q <= l.Max ? l.Q : 0);
    // The value is reduced in proportion to the quantity taken: with Q 150, V 3000 and a slice of
    // 50, Counted is 1000, and 5 percent of it earns 50. The zero test is needed because with a
    // minimum of 0 and nothing sold the slice is still 0 - 0 + 1 = 1, which would lead to a
    // division by zero.
    if (e.Quantity != l.Q) e.Counted = l.Q == 0 ? 0 : l.V * e.Quantity / l.Q;
    if (l.Fixed != 0)
      e.Commission = l.Fixed;
    else if (l.PerUnit != 0)
      e.Commission = l.PerUnit * e.Quantity;
    else if (l.Percent != 0)
      e.Commission = l.Percent / 100 * e.Counted;
    return e;
  }
  if (l.Min > l.V) return e;
  // The same slicing on the value: bounds 1001 to 2000 with V 2500 give 2000 - 1001 + 1 = 1000, so
  // 3 percent earns 30. The per unit term still multiplies by the full quantity, since a value
  // slice has no quantity of its own.
  e.Value = accumulative ? std::min(l.V, l.Max) - l.Min + 1 : (l.V <= l.Max ? l.V : 0);
  e.Counted = e.Value;
  if (l.Fixed != 0)
    e.Commission = l.Fixed;
  else if (l.PerUnit != 0)
    e.Commission = l.PerUnit * l.Q;
  else if (l.Percent != 0)
    e.Commission = l.Percent / 100 * e.Value;
  return e;
}

namespace detail_target_reports {

// One target report run: the subjects, then per subject its measured lines as result rows.
class TTargetReport {
 public:
  // Nothing is copied from the family, the arguments or the output lines, so all three must
  // outlive the object. The result rows are only appended to `out` as SQL text; the reading
  // queries, in contrast, run at once on the session's connection.
  TTargetReport(Tu_session& session, const TTargetFamily& f, const TTargetArgs& a, SqlLines& out)
      : session_(session), f_(f), a_(a), out_(out), acc_(AccFunctions(session)),
        dates_(DateOptionsOf(session.Options())), numbers_(NumberOptionsOf(session.Options())) {}

  void Run() {
    // The dates are copied because the arguments are const and SessionPeriodToDates may replace
    // both ends. Everything after this must use the copies, including the choice of active targets
    // in LoadSubjects.
    TDateTime from = a_.From, to = a_.To;
    if (f_.HasPeriod) SessionPeriodToDates(session_, a_.Period, from, to);
    filters_.From = from;
    filters_.To = to;
    // The filters are the same for every subject, so they are prepared once here, with id lists
    // already in parentheses for use in SQL. A choice left at zero or empty leaves its filter at
    // the default.
    filters_.ItemGroup = a_.ItemGroup;
    filters_.Client = a_.Client;
    filters_.Branch = a_.Branch;
    filters_.VoucherMode = a_.VoucherMode;
    if (!a_.Items.empty()) filters_.Items = IdListInParens(a_.Items);
    if (a_.Store) filters_.Stores = "(" + TDc_StorFunctions::GetCashStorSons(session_, a_.Store) + ")";
    if (a_.Class) {
      const std::string tree =
          Functions(session_).GetBranch(a_.Class, "Material_Class", "Material_Class_ID", "Material_Class_Father");
      filters_.ClassItems = StorFunctions(session_).GetProMAterialClass("(" + tree + ")", true);
    }
    // The members of the chosen group are added to the subjects chosen by hand, and the search
    // before each insertion keeps a subject that is in both from being listed twice. A group
    // without members yields the empty default text and adds nothing.
    IntArray subjects = a_.Subjects;
    if (a_.SubjectGroup) {
      const std::string members =
          session_.Connection()
              .RunSelect(std::string("select group_concat(") + f_.SubjectKey + ") from " + f_.SubjectTable + " where " +
                             f_.SubjectGroup + "=" + std::to_string(a_.SubjectGroup),
                         Variant(""))
              .ToString();
      for (int id : ParseIdList(members))
        if (std::find(subjects.begin(), subjects.end(), id) == subjects.end()) subjects.push_back(id);
    }
    for (const TTargetSubject& s : LoadSubjects(subjects, to)) ProcessSubject(s);
  }

 private:
  std::string Name(const char* suffix) const { return std::string(f_.Prefix) + suffix; }

  // The subject conditions of the subject table, then the chosen subjects on `col`.
  void SubjectConditions(SqlLines& sql, const std::string& col, const IntArray& subjects) const {
    TBc_Functions& fn = Functions(session_);
    if (std::string(f_.Prefix) == "del")
      fn.AddGeneralDelegateCondtions(&sql);
    else if (std::string(f_.Prefix) == "client")
      fn.AddGeneralCLientCondtions(&sql, "client", "client_brid", true);
    else
      fn.AddGeneralDriverCondtions(&sql);
    // The branch condition is added only when a branch was chosen and the session has a branch
    // object to build it.
    if (a_.Branch && session_.Branch())
      session_.Branch()->adbranchConditionForCardToSql(a_.Branch, std::string(f_.SubjectTable) + "." + f_.SubjectBranch,
                                                       &sql, "");
    sql.Add("and " + col + " != 0");
    if (!subjects.empty()) sql.Add("and " + col + " in (" + IntArrayJoin(subjects, ",") + ")");
    // The representatives' own cards also bound the subjects by the user's branch.
    if (std::string(f_.Prefix) == "del") fn.AddGeneralAccCondtions(&sql, false, false, "del_brid", "delegate");
  }

  // Condition that target `t` is in force on day `r`. A missing start or end date is replaced by
  // the day itself, so it always satisfies its side and the target is open at that end. The text
  // starts with " and " and has to follow another condition.
  std::string Active(const std::string& t, TDateTime r) const {
    const std::string R = SqlDateStr(r);
    return " and " + R + " between ifnull(" + t + "." + Name("_target_sdate") + "," + R + ") and ifnull(" + t + "." +
           Name("_target_edate") + "," + R + ")";
  }

  // Finds the subjects with an active target and gathers what each target measures. A target row
  // flagged 'N' holds a group id in its subject column, one flagged 'Y' the id of a single
  // subject, so the two kinds are selected separately and joined by a union.
  std::vector<TTargetSubject> LoadSubjects(const IntArray& subjects, TDateTime to) {
    Tconnection& conn = session_.Connection();
    const TDateTime now = conn.NowServer();
    // Targets are judged on the earlier of today and the end of the report. A report on a past
    // month therefore uses the targets in force at the end of that month, and one reaching into
    // the future uses those of today.
    const TDateTime r = now < to ? now : to;
    const std::string T = Name("_target"), S = f_.SubjectTable, K = std::string(S) + "." + f_.SubjectKey;
    const std::string subjectCol = Name("_id");
    // Every active group target reaches the subjects of its group and of the groups below it.
    SqlLines sql;
    sql.Add("drop temporary table IF EXISTS " + std::string(f_.GroupsTable) + ";");
    sql.Add("create temporary table " + std::string(f_.GroupsTable) + " (OrginGroup int, subgroup int) engine=memory;");
    {
      // This query runs right away, while the script in `sql` is still being written. Each group
      // found is expanded to its tree and becomes one insert per pair: a target on group 5 whose
      // tree is 5 and 8 gives (5,5) and (5,8). The join on subgroup then leads from a subject's
      // own group back to the target.
      auto q = conn.CreateQuery();
      q->SQL().Add("select distinct t." + subjectCol + " from " + T + " t where t." + f_.IsFlag + "='N'" + Active("t", r));
      q->Open();
      for (; !q->Eof(); q->Next()) {
        const int group = q->Fields(0).AsInteger();
        const std::string tree = Functions(session_).GetBranch(group, f_.GroupTree, "ID", f_.GroupParent);
        for (int sub : ParseIdList(tree))
          sql.Add("insert into " + std::string(f_.GroupsTable) + " values (" + std::to_string(group) + "," +
                  std::to_string(sub) + ");");
      }
    }
    const std::string cols = "t.ID as targetid, %s as subject, t." + Name("_target_count") + " as cnt, t." +
                             Name("_target_datetype") + " as dtype, t." + Name("_accumulativePercent") + " as accum, t." +
                             Name("_target_CollectedBills") + " as coll";
    // Both halves of the union must return the same columns in the same order. They differ only in
    // the expression for the subject, which replaces the %s mark.
    auto columns = [&](const std::string& subject) {
      std::string c = cols;
      c.replace(c.find("%s"), 2, subject);
      return c;
    };
    sql.Add("select l.*, d.mat_type, d.mat_id, units.Ut_Mat_ID from (");
    sql.Add("select " + columns(K));
    sql.Add("from " + T + " t inner join " + f_.GroupsTable + " g on (g.OrginGroup=t." + subjectCol + ")");
    sql.Add("inner join " + S + " on (" + S + "." + f_.SubjectGroup + "=g.subgroup)");
    sql.Add("where t." + std::string(f_.IsFlag) + "='N'" + Active("t", r));
    // A subject with an active target of his own is not given his groups' targets.
    sql.Add("and not exists (select 1 from " + T + " o where o." + f_.IsFlag + "='Y' and o." + subjectCol + "=" + K +
            Active("o", r) + ")");
    SubjectConditions(sql, K, subjects);
    sql.Add("union");
    sql.Add("select " + columns("t." + subjectCol));
    sql.Add("from " + T + " t inner join " + S + " on (" + K + "=t." + subjectCol + ")");
    sql.Add("where t." + std::string(f_.IsFlag) + "='Y'" + Active("t", r));
    SubjectConditions(sql, "t." + subjectCol, subjects);
    sql.Add(") as l inner join " + Name("_target_detail") + " d on (d." + Name("_target_id") + "=l.targetid)");
    // mat_id is a unit id only on lines of type 1; on the others it is the id of a class or group.
    // The outer join keeps those lines even when no unit matches.
    sql.Add("left outer join units on (units.Ut_Id=d.mat_id)");
    // The reading loop below starts a new subject whenever the id changes, so the rows of one
    // subject must stand together.
    sql.Add("order by l.subject, l.targetid, d.id");
    auto q = conn.CreateQuery();
    q->SQL().Add(sql.Text());
    q->Open();
    std::vector<TTargetSubject> out;
    TBc_StorFunctions& stor = StorFunctions(session_);
    for (; !q->Eof(); q->Next()) {
      const int subject = q->FieldByName("subject").AsInteger();
      // The length, period type and flags come from the first row of the subject, which is the one
      // with the lowest target id. Later rows, even of another target, only add to the materials,
      // classes and groups.
      if (out.empty() || out.back().Id != subject) {
        TTargetSubject s;
        s.Id = subject;
        s.TargetId = q->FieldByName("targetid").AsInteger();
        s.Count = q->FieldByName("cnt").AsInteger();
        s.DateType = q->FieldByName("dtype").AsInteger();
        s.Accumulative = q->FieldByName("accum").AsString() == "Y";
        s.CollectedBills = q->FieldByName("coll").AsString() == "Y";
        out.push_back(std::move(s));
      }
      TTargetSubject& s = out.back();
      const int id = q->FieldByName("mat_id").AsInteger();
      // A unit line stands for the material the unit belongs to, and is dropped if the unit is not
      // found. Classes are expanded to their tree here, so the measuring step gets a finished
      // list, while groups are passed on by id. Any other type means all materials.
      switch (q->FieldByName("mat_type").AsInteger()) {
        case 1:
          if (!q->FieldByName("Ut_Mat_ID").IsNull()) {
            const std::string item = std::to_string(q->FieldByName("Ut_Mat_ID").AsInteger());
            // Mats is always a complete SQL list: "()" at first, then "(12)", then "(12,15)" by
            // replacing the closing parenthesis. ProcessSubject compares with "()" to tell that no
            // material was named.
            s.Mats = s.Mats == "()" ? "(" + item + ")" : s.Mats.substr(0, s.Mats.size() - 1) + "," + item + ")";
          }
          break;
        case 2: {
          const std::string tree = Functions(session_).GetBranch(id, "Material_Class", "Material_Class_ID",
                                                                 "Material_Class_Father");
          s.Classes.push_back({id, stor.GetClassname(id, false), stor.GetProMAterialClass("(" + tree + ")", true)});
          break;
        }
        case 3:
          s.Groups.push_back(id);
          break;
        default:
          s.AllMat = true;
      }
    }
    return out;
  }

  // Measures one subject and writes his rows. A subject whose target names nothing to measure is
  // left out before any query is run for him, and one whose measurement returns no rows gets no
  // heading either.
  void ProcessSubject(const TTargetSubject& s) {
    if (s.Mats == "()" && s.Classes.empty() && s.Groups.empty() && !s.AllMat) return;
    Tconnection& conn = session_.Connection();
    const std::string id = std::to_string(s.Id);
    // For a supervised family the sales are measured over the list that GetSupDelsList returns,
    // while the card, the currency and the voucher are still looked up by the subject's own id.
    const std::string ids = f_.Supervised ? acc_.GetSupDelsList(s.Id) : id;
    auto data = conn.CreateQuery();
    data->SQL().Add("select " + std::string(f_.SubjectTable) + "." + f_.AccCol + " as acc," +
                    LangName(session_, std::string(f_.SubjectTable) + "." + f_.NameCol,
                             std::string(f_.SubjectTable) + "." + f_.ENameCol, "sname") +
                    ",currency.Cur_id,currency.Cur_Equal from " + f_.SubjectTable + " inner join currency on (currency.Cur_id=" +
                    f_.SubjectTable + "." + f_.CurCol + ") where " + f_.SubjectTable + "." + f_.SubjectKey + "=" + id);
    data->Open();
    // The inner join returns no row when the card or its currency is missing. The subject is then
    // still measured, with account 0, an empty name and a rate of 1.
    const int account = data->Eof() ? 0 : data->FieldByName("acc").AsInteger();
    const std::string name = data->Eof() ? "" : data->FieldByName("sname").AsString();
    const int cur = data->Eof() ? 0 : data->FieldByName("Cur_id").AsInteger();
    const double rate = data->Eof() ? 1 : data->FieldByName("Cur_Equal").AsFloat();
    TDateTime last;
    // In voucher mode the latest voucher of this family's origin on the subject's account is
    // looked up, and its date is handed to the measuring step. Without such a voucher `last` keeps
    // its default value.
    if (a_.VoucherMode) {
      SqlLines v;
      // The parenthesis opened after "where" is closed only by the last Add, so conditions for the
      // voucher belong between the two.
      v.Add("select ifnull(max(Bn_Id),0) from  Acc_Bonds inner join acc_moneymoves on (MM_Bn_ID = Bn_ID) where  ( MM_Acc_Id = " +
            std::to_string(account) + " and Bn_Orgin2=" + std::to_string(f_.VoucherOrigin));
      TDc_AccFunctions::AddPostedBnCondition(&v);
      if (f_.Supervised) v.Add(" and mm_delid=" + id);
      v.Add(" and Bn_OrginId=0)");
      const int64_t voucher = conn.RunSelect(v.Text(), Variant(0)).ToInt64();
      if (voucher) {
        auto d = conn.CreateQuery();
        d->SQL().Add("select mm_Date from acc_moneymoves where MM_Bn_Id=" + std::to_string(voucher));
        d->Open();
        if (!d->Eof()) last = d->Fields(0).AsDateTime();
      }
    }
    // The same list serves the measuring script and Rows: column d of the result is an index into
    // it, so it must not be reordered or filtered between the two.
    const std::vector<TTargetPeriod> periods = BuildTargetPeriods(session_, s, filters_.From, filters_.To);
    SqlLines script;
    BuildTargetAchievement(session_, script, {f_, s, ids, cur, rate, last, periods}, filters_);
    auto q = conn.CreateQuery();
    q->SQL().Add(script.Text());
    q->Open();
    if (q->Eof()) return;
    Rows(*q, s, name, cur, rate, periods);
  }

  // Sums for one period, cleared each time its total row is written.
  struct TTotals {
    double Commission = 0, Quantity = 0, Min = 0, Value = 0, Max = 0;
  };

  // Turns the measured lines into report rows: a heading with the name, then for each period a
  // heading, its lines and a total. It relies on the rows of one period arriving together, because
  // a change of d is what closes one period and opens the next.
  void Rows(TQuery& q, const TTargetSubject& s, const std::string& name, int cur, double rate,
            const std::vector<TTargetPeriod>& periods) {
    // Holds the full end of the last completed period, or "0" if there is none. For 1-7, 8-14 and
    // 15-20 January with a full end on the 21st it is the 14th. Period headings and totals carry
    // it in mat_id, which has no material to name on such rows.
    std::string complete = "0";
    for (const TTargetPeriod& p : periods)
      if (p.RealEnd.DateOnly() == p.To.DateOnly()) complete = Date2Str(dates_, p.RealEnd);
    auto caption = [&](int d) {
      return TermText(226) + " " + Date2Str(dates_, periods[d].From) + " " + TermText(227) + " " +
             Date2Str(dates_, periods[d].To);
    };
    Header(-1, "", name);
    TTotals totals;
    int open = -1;
    bool lastWasTotal = false;
    double previous = 0;
    std::string key;
    // Must run before `open` moves to the next period, because the caption is taken from the
    // period still open.
    auto closeTotal = [&]() {
      Row({.Subject = -3, .MatType = caption(open), .MatId = complete, .TargetType = TermText(1130),
           .Quantity = totals.Quantity, .Min = totals.Min, .Value = totals.Value, .Max = totals.Max,
           .Total = totals.Commission});
      totals = {};
      lastWasTotal = true;
    };
    for (; !q.Eof(); q.Next()) {
      const int d = q.FieldByName("d").AsInteger();
      // A row with d -2 belongs to no period and would be an invalid index into `periods`.
      if (d == -2) continue;
      const std::string rowKey = std::to_string(q.FieldByName("d_index").AsInteger()) + "|" +
                                 q.FieldByName("mat_id").AsString() + "|" + q.FieldByName("o").AsString();
      // `previous` carries the value counted by one line to the next line with the same key. It
      // restarts at zero when the key changes, so that one material's value is never taken off
      // another's.
      if (rowKey != key) {
        previous = 0;
        key = rowKey;
      }
      if (d != open) {
        if (open >= 0) closeTotal();
        open = d;
        // Voucher mode leaves out a period that has not reached its full end. Setting `open` back
        // to -1 makes every further row of that period come through here and be skipped too, and
        // it prevents a total for a period that has no heading.
        if (a_.VoucherMode && periods[d].RealEnd.DateOnly() != periods[d].To.DateOnly()) {
          open = -1;
          continue;
        }
        Header(-2, complete, caption(d));
      }
      const std::string type = q.FieldByName("target_type").AsString();
      const TTargetLine line{.Quantity = type == "1",
                             .Q = q.FieldByName("selled_amt").AsFloat(),
                             .V = q.FieldByName("realv").AsFloat(),
                             .v = q.FieldByName("v").AsFloat(),
                             .Min = q.FieldByName("minimum_target").AsFloat(),
                             .Max = q.FieldByName("maximum_target").AsFloat(),
                             .Fixed = q.FieldByName(f_.DetailTerms[2]).AsFloat(),
                             .PerUnit = q.FieldByName(f_.DetailTerms[1]).AsFloat(),
                             .Percent = q.FieldByName(f_.DetailTerms[0]).AsFloat()};
      // The totals add up what the line was credited with, not the raw sale, so slices of one sale
      // are not counted several times over.
      const TTargetEarning e = TargetEarning(line, s.Accumulative);
      totals.Commission += e.Commission;
      totals.Quantity += e.Quantity;
      totals.Min += line.Min;
      totals.Value += e.Value;
      totals.Max += line.Max;
      std::string sold;
      // Filled only on quantity lines where the value left after the previous line differs from v.
      // With V and v both 3000 and 1000 already counted, 2000 is left and that is the text shown;
      // on the first line nothing has been counted, 3000 equals 3000, and the text stays empty.
      if (line.Quantity && line.V - previous != line.v) sold = Format_price_thousand(numbers_, ftNormal, line.v - previous);
      Row({.Subject = s.Id, .MatType = q.FieldByName("mat_type").AsString(), .MatId = q.FieldByName("mat_id").AsString(),
           .Acc = q.FieldByName("acc_id").AsInteger(), .Cc = q.FieldByName("cc_id").AsInteger(), .Cur = cur,
           .Rate = rate, .TypeId = std::atoi(type.c_str()), .TargetType = TermText(line.Quantity ? 128 : 577),
           .Name = q.FieldByName("Mat_NAme").AsString(), .Code = q.FieldByName("Mat_Code").AsString(),
           .Unit = q.FieldByName("ut_name").AsString(), .Quantity = e.Quantity, .Min = line.Min, .Value = e.Value,
           .Sold = sold, .Max = line.Max, .Percent = line.Percent, .Commission = e.Commission, .Total = e.Commission});
      lastWasTotal = false;
      previous = e.Counted;
    }
    // Totals are otherwise written only when the next period begins, so the last one has to be
    // closed here. If that period was skipped, `open` is -1 and there is nothing to close.
    if (open >= 0 && !lastWasTotal) closeTotal();
  }

  // One row of the result table, with defaults so that headings and totals set only what they
  // need. The designated initialisers used above must follow the order of these members. Subject
  // is the subject's id on a line, and -1, -2 or -3 on the name heading, the period heading and
  // the period total.
  struct TRow {
    int Subject = 0;
    std::string MatType, MatId;
    int Acc = 0, Cc = 0, Cur = 0;
    double Rate = 0;
    int TypeId = 0;
    std::string TargetType, Name, Code, Unit;
    double Quantity = 0, Min = 0, Value = 0;
    std::string Sold;
    double Max = 0, Percent = 0, Commission = 0, Total = 0;
  };
  void Header(int kind, const std::string& matId, const std::string& targetType) {
    Row({.Subject = kind, .MatId = matId, .TargetType = targetType});
  }
  // Appends one complete insert statement. Every column is set, so unused ones hold an empty text
  // or 0 and not null. The texts go through SqlQuotedStr because names of subjects and materials
  // may contain quotes.
  void Row(const TRow& r) {
    const auto& t = f_.ResultTerms;
    out_.Add("insert into " + std::string(f_.ResultTable) + " set " + f_.ResultKey + "=" + std::to_string(r.Subject));
    auto text = [&](const char* col, const std::string& v) { out_.Add(std::string(",") + col + "=" + SqlQuotedStr(v)); };
    auto num = [&](const char* col, double v) { out_.Add(std::string(",") + col + "=" + SqlFloatStr(v)); };
    auto integer = [&](const char* col, int v) { out_.Add(std::string(",") + col + "=" + std::to_string(v)); };
    text("mat_type", r.MatType);
    text("mat_id", r.MatId);
    integer("acc_id", r.Acc);
    integer("cc_id", r.Cc);
    integer("Cur_id", r.Cur);
    num("Cur_Equal", r.Rate);
    integer("target_typeId", r.TypeId);
    text("target_type", r.TargetType);
    text("Mat_NAme", r.Name);
    text("Mat_code", r.Code);
    text("ut_name", r.Unit);
    num("selled_amt", r.Quantity);
    num("minimum_target", r.Min);
    num("realv", r.Value);
    text("selled_value", r.Sold);
    num("maximum_target", r.Max);
    num(t[0], r.Percent);
    num(t[1], r.Commission);
    // On a line this repeats the earning in the column before it. On a total row only this column
    // is filled, so the sum of the period stands apart from the single earnings.
    num(t[2], r.Total);
    out_.Add(";");
  }

  Tu_session& session_;
  const TTargetFamily& f_;
  const TTargetArgs& a_;
  SqlLines& out_;
  TBc_AccFunctions& acc_;
  DateOptions dates_;
  NumberOptions numbers_;
  TTargetFilters filters_;
};

}  // namespace detail_target_reports

// Builds the whole report as one script: create the table, insert the rows, select them, drop the
// table. The order of the calls is the order of the statements, and the script built here is sent
// only by the final Run. A report id that is neither the client's nor the driver's is treated as
// the representatives'.
void GetTargetReport(TQuery& qry, Tu_session& session, int repid, const TTargetArgs& a, TReportOpen open) {
  const TTargetFamily& f = repid == kClientTargetReportId   ? ClientTargets()
                           : repid == kDriverTargetReportId ? DriverTargets()
                                                            : DelegateTargets();
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  const std::string table = f.ResultTable, t0 = f.ResultTerms[0], t1 = f.ResultTerms[1], t2 = f.ResultTerms[2];
  sql.Add("drop temporary table IF EXISTS " + table + ";");
  // The columns are declared: copied from the bill's, the texts would take the TEXT type of its
  // notes, which a MEMORY table refuses.
  sql.Add("create temporary table " + table + " (" + f.ResultKey +
          " int, mat_type varchar(255), mat_id varchar(255), acc_id int, cc_id int, Cur_id int, Cur_Equal double,"
          " target_typeId int, target_type varchar(255), Mat_NAme varchar(255), Mat_code varchar(255),"
          " ut_name varchar(255), selled_amt double, minimum_target double, realv double, selled_value varchar(255),"
          " maximum_target double, " + t0 + " double, " + t1 + " double, " + t2 + " double) engine=memory;");
  detail_target_reports::TTargetReport(session, f, a, sql).Run();
  script.ResultHead();
  sql.Add("select * from " + table);
  script.ResultTail();
  script.DropAfter(table);
  script.Run();
}

namespace detail_target_reports {

const TTargetFamily& FamilyOf(int repid) {
  return repid == kClientTargetReportId ? ClientTargets() : repid == kDriverTargetReportId ? DriverTargets() : DelegateTargets();
}

// The names must match the columns created in GetTargetReport, since the rows come from a plain
// select of that table. selled_value has the same type code as the text columns because it arrives
// as formatted text, not as a number.
void ColumnHeader(const TTargetFamily& f, boost::json::object& dest) {
  AddRefColumns(dest, {f.ResultKey, "mat_type", "mat_id", "acc_id", "cc_id", "Cur_id", "Cur_Equal", "target_typeId"});
  using F = TColFilter;
  AddReportColumns(dest, {
      {"target_type", 4315, 1, true, 5},
      {"Mat_NAme", 4326, 1, true, 5},
      {"Mat_code", 243, 1, false, 100},
      {"ut_name", 501, 1, true, 100},
      {"selled_amt", 4327, 3, true, 5},
      {"realv", 4328, 3, true, 100},
      {"selled_value", 4329, 1, true, 5},
      {"minimum_target", 4316, 3, true, 100},
      {"maximum_target", 4317, 3, true, 100},
  });
  AddReportColumn(dest, {f.ResultTerms[0], f.TermCaptions[0], 3, true, 100, F::Textbox});
  AddReportColumn(dest, {f.ResultTerms[1], f.TermCaptions[1], 3, true, 5, F::Textbox});
  AddReportColumn(dest, {f.ResultTerms[2], f.TermCaptions[2], 3, true, 5, F::Textbox});
}

// Builds the form whose values DoTarget reads back by control name, so a control renamed here must
// be renamed there as well. The blocks for dates and vouchers are lambdas because the driver form
// puts the dates first and the others put them after the branch.
void ParamSearch(Tu_session& session, TJsonHelper& json, const TTargetFamily& f) {
  TReportForm form(session, json);
  form.Category("PageSearchOts", 133);
  auto dates = [&]() {
    form.Group("GroupBox1", 24, 4);
    // The range offered runs from the first day of the current month to now.
    const DateParts today = Now().Date();
    form.Date({.name = "DFrom", .caption = 25, .level = 10, .def = TDateTime::FromDate(today.year, today.month, 1),
               .withCheck = false});
    form.Date({.name = "DTo", .caption = 26, .level = 10, .def = Now()});
    if (f.HasPeriod) form.Period("frm_period", 5);
    form.EndGroup();
  };
  auto bond = [&]() {
    form.Group("GroupBox_Bond", 0, 4);
    std::vector<std::pair<std::string, int>> types;
    AccFunctions(session).GetGeneratBondtype(types);
    TControlItems items;
    for (const auto& [name, id] : types) items.push_back({.ItemName = name, .ItemValue = id});
    form.Combo({.name = "cb_bondtype", .caption = 2378, .level = 100, .items = items, .selected = "0"});
    form.Check({.name = "chkMakeBond", .caption = 474, .level = 100, .def = false});
    form.EndGroup();
  };
  // The account offered comes from the option named by the family; "0" is used when the option is
  // not set.
  const int64_t compAcc = std::atoll(session.Options().GetOption(f.CompAccOption, "0").c_str());
  if (f.RepId == kDriverTargetReportId) dates();
  bond();
  form.Frame({.name = "Frame_Acc1", .caption = f.SubjectCaption, .level = 5, .mandatory = f.SubjectMandatory,
              .tag = f.SubjectTag, .multi = true});
  if (f.HasGroups) form.Frame({.name = "Frame_Groups", .caption = 552, .level = 100, .tag = f.GroupTag, .multi = true});
  form.Frame({.name = "frm_compacc", .caption = f.CompAccCaption, .level = 100, .tag = 0, .multi = true,
              .defaultId = compAcc});
  form.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  if (f.RepId != kDriverTargetReportId) dates();
  form.Category("PageOtherOpts", 143);
  form.Frame({.name = "F_Material", .caption = 52, .level = 100, .tag = 16, .multi = true});
  form.Frame({.name = "F_Class", .caption = 53, .level = 100, .tag = 96, .multi = true});
  form.Frame({.name = "F_Storage", .caption = 185, .level = 100, .tag = 8, .defaultId = 0});
  form.Frame({.name = "F_Client", .caption = 134, .level = 100, .tag = 9, .defaultId = 0});
  form.Category("TabSheet2", f.TabCaption);
  form.MultiFrame({.name = "F_MultiSelect1", .caption = f.SubjectCaption, .level = 100, .tag = f.SubjectTag});
  form.Category("TabSheet3", 502);
  form.MultiFrame({.name = "F_MultiSelect2", .caption = 52, .level = 100, .tag = 16});
}

// Reads the form into the arguments and runs the report. Subjects and materials can each be chosen
// in two places, a frame and a multiple selection page, and SelectedIds is given both names. The
// period 9 for families without a period control is never used, because Run looks at it only when
// HasPeriod is set.
void DoTarget(TReportRun& run, int repid) {
  const TTargetFamily& f = FamilyOf(repid);
  const TReportParams p(run.Session, run.Json);
  const bool voucher = p.Bool("chkMakeBond");
  const TTargetArgs a{
      .Period = f.HasPeriod ? p.Int("frm_period", 0) : 9,
      .From = p.FromDate("DFrom"),
      .To = p.ToDate("DTo"),
      .Subjects = p.SelectedIds("Frame_Acc1", "F_MultiSelect1"),
      .SubjectGroup = p.Int("Frame_Groups"),
      .Items = p.SelectedIds("F_Material", "F_MultiSelect2"),
      .Store = p.Int("F_Storage"),
      .Class = p.Int("F_Class"),
      .ItemGroup = p.Int("frm_itemgroup"),
      .Branch = p.Int("frm_bransh"),
      .Client = p.Int("F_Client"),
      .VoucherMode = voucher,
  };
  // No totals row: every total is a row of its own.
  GetTargetReport(run.Qry, run.Session, repid, a,
                  OpenWithFill(run, HeaderFill(run, repid == kClientTargetReportId   ? &GetClientTargetReportColumnHeader
                                                    : repid == kDriverTargetReportId ? &GetDriverTargetReportColumnHeader
                                                                                     : &GetDelTargetReportColumnHeader)));
}

}  // namespace detail_target_reports

// The column functions have one signature so that DoTarget can pass any of them to HeaderFill.
// Session and JSON helper stay unnamed because the columns depend on the family alone.
void GetDelTargetReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  detail_target_reports::ColumnHeader(DelegateTargets(), dest);
}
void GetClientTargetReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  detail_target_reports::ColumnHeader(ClientTargets(), dest);
}
void GetDriverTargetReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  detail_target_reports::ColumnHeader(DriverTargets(), dest);
}
void GetDelTargetReportParamSearch(Tu_session& session, TJsonHelper& json) {
  detail_target_reports::ParamSearch(session, json, DelegateTargets());
}
void GetClientTargetReportParamSearch(Tu_session& session, TJsonHelper& json) {
  detail_target_reports::ParamSearch(session, json, ClientTargets());
}
void GetDriverTargetReportParamSearch(Tu_session& session, TJsonHelper& json) {
  detail_target_reports::ParamSearch(session, json, DriverTargets());
}
void DoDelTargetReport(TReportRun& run) { detail_target_reports::DoTarget(run, kDelTargetReportId); }
void DoClientTargetReport(TReportRun& run) { detail_target_reports::DoTarget(run, kClientTargetReportId); }
void DoDriverTargetReport(TReportRun& run) { detail_target_reports::DoTarget(run, kDriverTargetReportId); }

}  // namespace quenda
