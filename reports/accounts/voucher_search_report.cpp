/*
 * Builds, describes and runs the voucher search as one SQL statement over vouchers joined to their
 * ledger lines, and lends the same report to the voucher module as its list. DoFind_BondReport
 * reads the request into TVoucherSearchArgs, makes the header when a result object is wanted and
 * passes the statement on with a fill for the rows. Control names in the form are the keys read
 * there, and column names in the header are field names of the SELECT, so each pair must change
 * together. TVoucherListReport goes through TBC_Report instead, which prepares the form before it
 * searches.
 */
#include "reports/accounts/voucher_search_report.h"

#include <boost/json.hpp>
#include <string>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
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
#include "reports/framework/report.h"
#include "stock/forms/form_helpers.h"
#include "vouchers/bond_hooks.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_voucher_search {

// The number shown and searched: the series of a general manual voucher, else Bn_Origin.
const char* const kNumber =
    "  if((Bn_Type=1) and (Bn_Orgin2!=65) and (Bond_Type_ID = 0 ) ,bn_series,acc_bonds.Bn_Origin) ";

}  // namespace detail_voucher_search

// Vouchers are matched line by line: the join on acc_moneymoves gives one row per ledger line, the
// conditions test these rows, and the grouping at the end folds the matching ones into one row per
// voucher. A voucher without ledger lines is therefore not found.
void GetFind_BondReport(TQuery& qry, Tu_session& session, const TVoucherSearchArgs& args, TReportOpen open) {
  using detail_voucher_search::kNumber;
  TVoucherSearchArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  // Has to run before the date conditions are written, because a chosen period replaces the dates;
  // hence the copy of the arguments.
  SessionPeriodToDates(session, a.Period, a.From, a.To);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("SELECT ");
  sql.Add("  user_permissions.Name,");
  sql.Add(std::string(kNumber) + "  as Bn_Origin,");
  for (const char* line : {"  acc_bonds.Bn_Date,", "  acc_bonds.Bn_CTime,", "  mm_r_id as bond_r_id,",
                           "  acc_bonds.Bn_Type,", "  acc_bonds.Bond_Type_ID,", "  acc_bonds.Bn_Note,", "  acc_bonds.Bn_ID"})
    sql.Add(line);
  acc.GetBnOrginName(&sql, true, "bn_orginname", "", true);
  sql.Add(",ifnull(" + SqlFieldExpression(LangName(session, "comp_branchs.br_name", "comp_branchs.br_latinname", "n")) +
          "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  sql.Add("  ,currency.Cur_Code");
  sql.Add("  ,acc_bonds.Cur_Equal");
  sql.Add("  ,round(bn_total," + acc.GetRoundPRiceExtraDigits() + ") as bntotal");
  sql.Add("FROM");
  sql.Add("  acc_bonds");
  sql.Add("  INNER JOIN user_permissions ON (acc_bonds.Bn_UserId = user_permissions.User_Permissions_ID)");
  sql.Add("  INNER JOIN acc_moneymoves ON (acc_bonds.Bn_Id = acc_moneymoves.MM_Bn_Id)");
  sql.Add(" inner join currency on (currency.cur_id=acc_bonds.cur_id)");
  // The joined rates are known as currency_bulletin, the name also given to
  // CorrectMMValForCurrency below; the two must stay the same.
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", "acc_bonds.cur_id", "currency_bulletin");
  // The origin test stands in the join and not in WHERE, so vouchers of other origins stay in the
  // list with null note fields.
  sql.Add("  left outer join paper_note ON (acc_bonds.Bn_Orgin2=57 and acc_moneymoves.MM_BD_ID= paper_note.pn_id)");
  sql.Add("  left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
  sql.Add("  left outer join  comp_branchs on (acc_bonds.bond_brid=comp_branchs.br_id)");
  sql.Add("WHERE ");
  sql.Add("Bn_ID>0 ");
  if (a.From.Value() > 0) sql.Add("And bn_Date >= " + SqlDateStr(a.From));
  if (a.To.Value() > 0) sql.Add("And bn_Date <= " + SqlDateStr(a.To));
  // Blanks around the reference are dropped, and an empty text or 0 sets no condition. The
  // reference is that of a ledger line, so one matching line finds the voucher.
  if (const std::string ref(TrimView(a.Reference)); !ref.empty() && ref != "0")
    sql.Add("And mm_r_id= " + SqlQuotedStr(ref) + " ");
  // The same expression as in the SELECT, so a voucher is found by the number the list shows for
  // it.
  if (a.Number) sql.Add(std::string("And ") + kNumber + "= " + std::to_string(a.Number) + " ");
  // Both bounds test one line at a time, after its value is brought to the currency of the
  // voucher. With bounds 100 and 200, a voucher with lines of 50 and 150 is found by the second
  // line; one with lines of 50 and 300 is not found.
  const std::string value = TDc_AccFunctions::CorrectMMValForCurrency(
      "acc_bonds.cur_id", "acc_bonds.cur_equal", "MM_Val", true, "currency_bulletin", true, "acc_moneymoves.cur_equal",
      "acc_moneymoves.cur_id");
  if (a.ValueFrom != 0) sql.Add("And " + value + ">= " + SqlFloatStr(a.ValueFrom) + " ");
  if (a.ValueTo != 0) sql.Add("And " + value + "<= " + SqlFloatStr(a.ValueTo) + " ");
  if (!a.Note.empty()) sql.Add(NoteLikeCondition("Bn_Note", a.Note, a.NoteMissing));
  sql.Add("And acc_bonds.per_level <= " + std::to_string(session.user().per_level) + " ");
  if (a.User) sql.Add("And acc_bonds.Bn_UserId = " + std::to_string(a.User) + " ");
  Functions(session).AddAccResourceFilter(a.VoucherTypes, a.BillTypes, &sql);
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  // The text is added as it stands, so it has to bring its own leading And.
  if (!a.CustomFieldConditions.empty()) sql.Add(a.CustomFieldConditions);
  sql.Add("group by Bn_Id");
  sql.Add("ORDER BY Bn_Origin,Bn_ID");  // vouchers of one number in the order made
  script.ResultTail();
  script.Run();
}

void GetFind_BondReportColumnHeader(Tu_session& session, bj::object& header) {
  AddRefColumns(header, {"Bn_ID", "Bond_Type_ID"});
  using F = TColFilter;
  AddReportColumns(header, {
      {"bn_orginname", 251, 1, true, 5, F::Checked},
      {"Bn_Origin", 151, 2, true, 5},
      {"bond_r_id", 107, 1, true, 100},
      {"Cur_Code", 135, 1, false, 20},
      {"Cur_Equal", 276, 3, false, 20},
      {"Bn_Date", 24, 4, true, 5, F::None},
      {"Bn_CTime", 2995, 1, true, 20, F::None},
      {"bntotal", 3037, 3, true, 5},
      {"Name", 60, 1, true, 20, F::None},
      {"br_name", 61, 1, false, 100, F::Checked, ShowBranches(session)},
      {"Bn_Note", 70, 1, true, 10},
  });
}

void GetFind_BondReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Text({.name = "edt_bnRid", .caption = 107, .def = std::string()});
  f.Int({.name = "edt_bntid", .caption = 151, .def = 0});
  f.Group("GroupBox3", 0, 3);
  f.Float({.name = "edt_frmVal", .caption = 179, .level = 30, .def = 0.0});
  f.Float({.name = "edt_toval", .caption = 180, .level = 30, .def = 0.0});
  f.EndGroup();
  NoteFilterGroup(f);
  f.Category("PageOther", 3526);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = Now()});
  f.Date({.name = "DTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
  f.Category("PageCustomFieldsSearch", 194);
  f.CustomFields(3, "Bond");
}

void DoFind_BondReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TVoucherSearchArgs a;
  a.BillTypes = p.Ids("Frm_Bills");
  a.VoucherTypes = p.Ids("Frm_bn");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.User = p.Int("frm_users");
  a.Branch = p.Int("frm_bransh");
  a.Reference = p.Text("edt_bnRid", "0");
  a.Number = p.Int("edt_bntid");
  a.ValueFrom = p.Float("edt_frmVal");
  a.ValueTo = p.Float("edt_toval");
  a.Note = p.Text("ENote");
  a.NoteMissing = p.Int("cb_notestate") != 0;
  a.Period = p.Int("frm_period", 0);
  a.CustomFieldConditions = p.CustomFieldConditions("PageCustomFieldsSearch");
  bj::object header;
  if (run.res) GetFind_BondReportColumnHeader(run.Session, header);
  GetFind_BondReport(run.Qry, run.Session, a, OpenWithFill(run, TReportFill(run, std::move(header))));
}

namespace {

// The voucher list of clients: report 302 with its special-visible controls and the form of
// controls level 100.
class TVoucherListReport : public TBondListReport {
 public:
  std::string ListColumnHeader(Tu_session& session, int columns_level) override {
    // The controls level is fixed at 100 while the columns level comes from the caller; ListSearch
    // below uses 10 for the latter.
    TBC_Report report(session, kVoucherSearchReportId, true, 100, columns_level);
    report.get_column_header();
    return bj::serialize(report.ColHeader);
  }

  // The order matters: get_param_search first builds the controls in report.json, then
  // ApplyControlsJson puts the caller's values into them, and only then does the search read them.
  // The rows are left under DATA in result, and their count is returned, or 0 when there is no
  // such array.
  int ListSearch(Tu_session& session, const bj::object& controls, bj::object& result) override {
    TBC_Report report(session, kVoucherSearchReportId, true, 100, 10);
    report.get_param_search(false, true, false);
    ApplyControlsJson(report.json, bj::serialize(controls));
    auto q = session.Connection().CreateQuery();
    report.DoSearch(*q, &result, nullptr, nullptr, nullptr, nullptr, false, true);
    const bj::value* rows = result.if_contains("DATA");
    return rows != nullptr && rows->is_array() ? static_cast<int>(rows->get_array().size()) : 0;
  }
};

}  // namespace

void RegisterVoucherListReport() {
  // Static, so that the pointer handed over stays valid after this function returns.
  static TVoucherListReport report;
  SetBondListReport(&report);
}

}  // namespace quenda
