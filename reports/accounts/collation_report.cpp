/*
 * Builds the plan-against-actual list in two passes over one work table. The first pass stores the
 * matching plan lines, reads them back, asks the account helper for the posted movement behind
 * each line, and writes amount, remainder and percent into the stored rows. The second pass, on
 * the same query object, can roll the rows up to an account level and hands the result to the
 * caller's fill. The passes depend on that order and on sharing a connection, which is why the
 * request handler switches threading off.
 */
#include "reports/accounts/collation_report.h"

#include <boost/json.hpp>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/ledger_params.h"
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

namespace detail_collation {

constexpr int kPlanLineCard = 13, kVoucherLineCard = 6;
const char* const kWorkTable = "TempTbl_TEMP";

std::string Number(double v) { return SqlFloatStr(v); }

// Expects the joins to be finished except the account-list join, which goes in first; the where
// clause follows at once, so no join may be added after this call. A filter of 0 adds no
// condition. The test acol_id!=0 gives the optional parts a clause to continue with AND.
void AddCollationWhere(Tu_session& session, SqlLines& sql, const TCollationArgs& a, const std::string& accTable) {
  AddAccListJoin(sql, accTable);
  sql.Add("where acol_id!=0");
  if (a.CostCentre) sql.Add("AND acold_ccid in " + AccFunctions(session).Get_CCsons(a.CostCentre));
  if (a.Period) sql.Add("AND acold_acperid = " + std::to_string(a.Period));
  if (a.Plan) sql.Add("AND acc_collation.acol_id = " + std::to_string(a.Plan));
  AddBranchConditions(session, sql, "acc_collation_det.acold_brid", a.Branch);
  sql.Add("And acc_collation.per_level<= " + std::to_string(session.user().per_level));
  if (!a.CustomFieldConditions.empty()) sql.Add(a.CustomFieldConditions);
}

// The plan-line fields the report selects.
void LoadPlanFields(Tu_session& session, TCustomFields& plan) {
  // Shared by the field matching and the roll-up, so both see the same fields and captions. The
  // captions serve as column names in the work table.
  plan.GetCustomFieldForCard(session, kPlanLineCard, nullptr, -1, false, "-", -1, "custom_fields", "", "", true, true);
}

// The plan-line report fields matched to the voucher-line fields of the same name: (voucher-line
// column, the plan line's column).
using FieldPairs = std::vector<std::pair<std::string, std::string>>;
FieldPairs MatchedFields(Tu_session& session) {
  TCustomFields plan, lines;
  LoadPlanFields(session, plan);
  FieldPairs out;
  // Without plan fields the pair list stays empty and the actual values are not narrowed by custom
  // fields.
  if (!plan.HasCustomFields()) return out;
  lines.GetCustomFieldForCard(session, kVoucherLineCard);
  // A plan field with no voucher-line field of the same name is skipped: it does not restrict the
  // actual value.
  for (int i = 0; i < plan.Count(); ++i)
    if (lines.GetFieldIndex(plan[i].FieldNAme) >= 0) out.emplace_back(plan[i].FieldNAme, plan[i].QueryFieldCaption);
  return out;
}

// The actual value of one plan line: its side of the posted movement of its account, cost
// centre, branch and period, in its currency, of the voucher lines whose fields hold the line's
// values.
double ActualValue(Tu_session& session, const TQuery& q, const FieldPairs& fields) {
  // Reads the current row of q, so the cursor must stand on the line being valued. planColumn is
  // the caption under which the plan field was selected.
  TeacherBookParams p;
  for (const auto& [column, planColumn] : fields)
    p.BnDetCustomFieldsCondition.emplace_back(column, q.FieldByName(planColumn).AsString());
  p.Acc_ID = q.FieldByName("acold_accid").AsInteger();
  // The ids were selected with ifnull(...,0), so a line without a cost centre passes 0 here.
  p.CC = q.FieldByName("acold_ccid").AsInteger();
  // A line without a period has no date bound.
  if (!q.FieldByName("acper_sdate").IsNull()) p.DFrom = q.FieldByName("acper_sdate").AsDateTime();
  if (!q.FieldByName("acper_esdate").IsNull()) p.DTo = q.FieldByName("acper_esdate").AsDateTime();
  // The line's own currency and rate go along, so that the result can be set against val without
  // another conversion.
  p.Pr_Id = q.FieldByName("cur_id").AsInteger();
  p.Pr_equal = q.FieldByName("cur_Equal").AsFloat();
  p.BrId = q.FieldByName("acold_brid").AsInteger();
  p.GetSubBranshers = true;
  p.AddBranchConditions = true;
  p.CheckPermissions = true;
  p.GetPostedBn = true;
  p.GetUnPostedBn = false;
  // The same sign test labels acper_Type in the select, and the two must agree: an acold_Mval of
  // 500 asks for side 1, an acold_Mval of 0 for side 2.
  p.AccMovementType = q.FieldByName("acold_Mval").AsFloat() > 0 ? 1 : 2;
  // The side was chosen above, so the sign is dropped and the plan is compared by size.
  return std::fabs(AccFunctions(session).Teacher_BookF(p));
}

}  // namespace detail_collation

void Getcollation_searchReport(TQuery& qry, Tu_session& session, const TCollationArgs& a, TReportOpen open) {
  using namespace detail_collation;
  const std::string work = kWorkTable;
  // Lists the plan lines first, on the caller's thread and connection: the actual values are
  // written into the work table before the result is read.
  TReportScript lines(qry, TReportOpen{});
  SqlLines& sql = lines.SQL();
  // Account 0 becomes an empty list, which means no account filter. The returned table name can be
  // empty, hence the checks before it is used for the drop.
  const std::string accTable =
      TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Account ? IntArray{a.Account} : IntArray{});
  AddMemoryTableHead(sql, work);
  sql.Add("Select");
  // The line's running number, in the order the lines are listed.
  sql.Add(" row_number() over (order by acc_collation.acol_id,acc_collation_det.acold_id) as id");
  sql.Add(",acol_id");
  sql.Add(", " + LangName(session, "acol_name", "acol_ename", "acol_name"));
  sql.Add(", " + LangName(session, "acper_name", "acper_ename", "acper_name"));
  sql.Add(", " + LangName(session, "br_name", "br_latinname", "br_name"));
  sql.Add(", " + LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  // The level change regroups by this account id.
  sql.Add(",ifnull(acc_collation_det.acold_accid,0) as Acc_ID");
  Functions(session).GetSpecificLevelOfFatherSQL(sql, a.CCLevel, "CC_ID", "cc_Fatherid", "CC_Name", "CC_eName",
                                                 "acc_costcenter");
  for (const char* line : {", acc_collation_det.acold_Mval", ", acc_collation_det.acold_Dval",
                           ", (acc_collation_det.acold_Mval +  acc_collation_det.acold_Dval) as val ",
                           ", acc_collation_det.acold_note", ", currency.cur_id", ", currency.cur_Equal",
                           ", currency.cur_Code", ", acc_periods.acper_sdate", ", acc_periods.acper_esdate",
                           ",ifnull(acold_ccid,0) as acold_ccid", ",ifnull(acold_accid,0) as acold_accid",
                           ",ifnull(acold_acperid,0) as acold_acperid", ",ifnull(acold_brid,0) as acold_brid",
                           ",ifnull(acc_account.acc_code,'') as acc_code"})
    sql.Add(line);
  std::string customJoin, captions;
  TCustomFields::AddCustomFieldsToQuery(session, sql, customJoin, captions, kPlanLineCard);
  sql.Add(",if(acold_Mval>0," + SqlQuotedStr(TermText(79)) + "," + SqlQuotedStr(TermText(81)) + ") as acper_Type");
  // Multiplying by 0 gives the three result columns the numeric type of Acc_Balance. A bare 0
  // would create integer columns, and the updates below would lose their decimals.
  sql.Add(",    Acc_Balance*0 as acper_Val");
  sql.Add(",    Acc_Balance*0 as acper_Sub");
  sql.Add(",    Acc_Balance*0 as acper_Percent");
  sql.Add(",    acc_account.acc_domain");
  // The inner join on currency drops a plan without detail lines, because its acold_curid is null.
  // The left joins keep lines that lack an account, cost centre, branch or period.
  for (const char* line :
       {"from ", "acc_collation ", "left outer join acc_collation_det on (acc_collation_det.acold_acolid=acc_collation.acol_id) ",
        "left outer join acc_account on (acc_account.Acc_Id=acc_collation_det.acold_accid) ",
        "left outer join acc_costcenter on (acc_costcenter.CC_Id=acc_collation_det.acold_ccid) ",
        "left outer join comp_branchs on (comp_branchs.br_id=acc_collation_det.acold_brid) ",
        "left outer join acc_periods on (acc_periods.acper_id=acc_collation_det.acold_acperid) ",
        "inner join currency on currency.cur_id=acc_collation_det.acold_curid"})
    sql.Add(line);
  if (!customJoin.empty()) sql.Add(customJoin);
  AddCollationWhere(session, sql, a, accTable);
  sql.Add(")  ;");
  // Reads the stored lines back; their id ties each row read to the update written for it.
  sql.Add("select * from " + work + " order by id");
  qry.Open();

  // Matched once before the loop, since the pairs do not depend on the line.
  const FieldPairs fields = MatchedFields(session);
  // Updates are collected in the loop and sent after it, so the table does not change while its
  // rows are being read.
  SqlLines updates;
  for (qry.First(); !qry.Eof(); qry.Next()) {
    // A line planned at 1000 with 250 posted gets acper_Val 250, acper_Sub 1000-250=750 and
    // acper_Percent 25000/1000=25.
    const double actual = ActualValue(session, qry, fields);
    const std::string v = Number(actual);
    // A line planned at 0 shows 0 % rather than failing the division.
    updates.Add("update " + work + " set acper_Val=" + v + ",acper_Sub=val-" + v + ",acper_Percent=if(val=0,0," +
                Number(actual * 100) + "/ val)" + " where id=" + std::to_string(qry.FieldByName("id").AsLargeInt()) +
                ";");
  }
  // Runs on the session's connection, which must see the work table that qry created. With no plan
  // lines there is nothing to send.
  if (updates.Count() > 0) session.Connection().RunCommand(updates);

  // From here qry is reused for the final result. The caller's open goes to this script and not to
  // the first one, so its fill meets finished rows.
  TReportScript script(qry, std::move(open));
  SqlLines& out = script.SQL();
  const bool regroup = a.AccLevel > 0;
  if (regroup) {
    StrArray shown = {"acol_name", "CC_Name", "br_name", "acper_name", "acper_Type", "cur_code", "acold_note"};
    // Rows merge when cost centre, period, branch, currency, side and custom fields agree, so
    // amounts in different currencies or on opposite sides are not added together.
    StrArray groups = {"cc_id", "acold_acperid", "acold_brid", "cur_id", "acper_Type"};
    TCustomFields plan;
    LoadPlanFields(session, plan);
    for (int i = 0; i < plan.Count(); ++i) {
      shown.push_back(plan[i].QueryFieldCaption);
      groups.push_back(plan[i].QueryFieldCaption);
    }
    shown.push_back("acper_Percent");
    TDc_AccFunctions::ChangeAccountQueryToSpecialLevel(out, shown, {"val", "acper_Val", "acper_Sub"}, groups, work,
                                                       "Acc_Name", "Acc_ID", a.AccLevel, false, true, "Acc_code");
    // Percentages cannot be added up, so the percent is worked out again from the sums: 250 of
    // 1000 and 1500 of 3000 give 1750*100/4000=43.75.
    out.Add("update  " + work + " set acper_Percent= if(val=0,0,acper_Val * 100 / val);");
  }
  script.ResultHead();
  out.Add("select * from " + work + "  ");
  // The running id is not among the columns carried through the roll-up, so rolled-up rows are
  // sorted by what they show.
  out.Add(regroup ? "order by Acc_code,acper_name,CC_Name,br_name,cur_code,acper_Type" : "order by id");
  script.ResultTail();
  if (!accTable.empty()) script.DropAfter(accTable);
  script.DropAfter(work);
  script.Run();
}

void Getcollation_searchReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper&) {
  // The names are the columns of the final select; an alias renamed in the query has to be renamed
  // here as well.
  AddReportColumns(header, {
      {"acol_name", 1905, 1, true, 5},
      {"Acc_Name", 1338, 1, true, 5},
      {"Acc_code", 243, 1, false, 100},
      {"CC_Name", 43, 1},
      {"br_name", 61, 1},
      {"acper_name", 130, 1},
      {"acper_Type", 251, 1},
      {"cur_code", 135, 1},
      {"val", 4298, 3, true, 20},
      {"acper_Val", 4299, 3, true, 20},
      {"acper_Sub", 102, 3, true, 5},
      {"acper_Percent", 544, 3},
      {"acold_note", 105, 1},
  });
  AddCustomFieldColumns(session, header, detail_collation::kPlanLineCard, "center", true, true);
}

void Getcollation_searchReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "frm_collation", .caption = 1905, .level = 5, .tag = 104, .multi = true});
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 5, .tag = 23, .defaultId = 0});
  f.Frame({.name = "Frm_Cc", .caption = 1327, .tag = 163, .defaultId = 0});
  f.Frame({.name = "frm_Period", .caption = 130, .level = 5, .tag = 103, .multi = true});
  f.Group("GroupBox3", 0, 6);
  f.Check({.name = "ch_enableacctreelevel", .caption = 1365, .def = false});
  f.Int({.name = "Edit_Level", .level = 1, .def = 1});
  f.EndGroup();
  f.Group("Grp_CCLevel", 0, 6);
  f.Check({.name = "Ch_CCTreeLeve", .caption = 2492, .def = false});
  f.Int({.name = "edt_CCLevel", .def = 1});
  f.EndGroup();
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Category("PageCustomFieldsSearch", 194);
  f.CustomFields(detail_collation::kPlanLineCard);
}

void Docollation_searchReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TCollationArgs a;
  a.Account = p.Int("Frame_Acc1");
  a.CostCentre = p.Int("Frm_Cc");
  a.Period = p.Int("frm_Period");
  a.Plan = p.Int("frm_collation");
  a.Branch = p.Int("frm_bransh");
  a.CustomFieldConditions = p.CustomFieldConditions("PageCustomFieldsSearch");
  // A level counts when its box is ticked. Unticked gives 0, which for the account level skips the
  // roll-up; ticked without a number gives level 1.
  a.AccLevel = p.Bool("ch_enableacctreelevel") ? p.Int("Edit_Level", 1) : 0;
  a.CCLevel = p.Bool("Ch_CCTreeLeve") ? p.Int("edt_CCLevel", 1) : 0;
  TReportOpen open = OpenWithFill(run, HeaderFill(run, Getcollation_searchReportColumnHeader));
  open.RunThreaded = false;  // the plan lines were read on the caller's connection
  Getcollation_searchReport(run.Qry, run.Session, a, std::move(open));
}

}  // namespace quenda
