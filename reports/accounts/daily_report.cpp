/*
 * Defines the columns and the search form of a voucher-line listing, then runs it by turning the
 * submitted form into arguments for GetTeacherBookReport. The control names tie the parts
 * together: DoDailyReport reads some of them itself and leaves the others to
 * ReadTeacherSharedArgs. No SQL is written here, so the rows come from that shared builder and the
 * totals from TeacherReportFill.
 */
#include "reports/accounts/daily_report.h"

#include <boost/json.hpp>

#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "reports/accounts/account_pieces.h"
#include "reports/accounts/teacher_report.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace {
// The cards whose custom fields become extra columns; the header walks them in this order, after
// the fixed columns.
constexpr int kDailyBondCard = 3, kDailyBondLineCard = 6;
}  // namespace

void GetDailyReportColumnHeader(Tu_session& session, boost::json::object& header) {
  using F = TColFilter;
  // These ids travel with the row without a caption or width of their own, unlike the list below.
  AddRefColumns(header, {"Bn_ID", "bond_type_id", "MM_Acc_Id", "Bn_Type"});
  // Each entry starts with the field name and the term number of its caption. Only cur_equal goes
  // on to name a field type, ftCurrency.
  AddReportColumns(header, {
      {"Bn_Origin", 151, 2, true, 30},
      {"bn_series", 2993, 2, false, 100, F::Untyped},
      {"bn_orginname", 251, 1, true, 100, F::Checked},
      {"Bill_RId", 107, 1, true, 100, F::None},
      {"Acc_Code", 243, 1, false, 100, F::Untyped},
      {"acnc", 1338, 1, true, 5},
      {"CC_Name", 43, 1, true, 100, F::Checked},
      {"mm_Date", 24, 4, true, 100, F::None},
      {"madean", 79, 3, true, 5},
      {"daen", 81, 3, true, 5},
      {"bal", 82, 3, true, 5},
      {"orginalval", 529, 3, false, 100, F::Untyped},
      {"Cur_Code", 135, 1, false, 100, F::Untyped},
      {"cur_equal", 276, 3, false, 100, F::Untyped, true, ftCurrency},
      {"MM_Note", 70, 1, true, 5},
      {"RAccName", 1304, 1, false, 100, F::Untyped},
      {"User", 60, 1, false, 100, F::Untyped},
  });
  for (int card : {kDailyBondCard, kDailyBondLineCard})
    AddCustomFieldColumns(session, header, card, "center", true, false);
}

void GetDailyReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "frm_acc", .caption = 1338, .level = 5, .tag = 23});
  f.Frame({.name = "frm_cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 5);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  f.Int({.name = "edt_bntid", .caption = 151, .def = 0});
  f.Text({.name = "edt_bnRid", .caption = 107});
  f.Group("RzPanel8", 0, 3);
  f.Int({.name = "edt_FrmBnTid", .caption = 2843, .def = 0});
  f.Int({.name = "edt_TobnTid", .caption = 2842, .def = 0});
  f.EndGroup();
  f.Group("RzPanel_grouprep_ledger2", 0, 2);
  f.Combo({.name = "cb_notestate", .caption = 70, .items = TermItems({{153, 0}, {4882, 1}})});
  f.Text({.name = "ENote"});
  f.EndGroup();
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
  f.Category("PageOther", 3526);
  f.Group("GroupBox1", 24, 4);
  // Both bounds start at the current moment, so the form opens on today and not on the whole
  // accounting period.
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = Now()});
  f.Date({.name = "DTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Group("group_ratetype", 0, 4);
  f.Combo({.name = "cb_order", .caption = 486, .items = TermItems({{106, 0}, {1338, 1}})});
  f.Combo({.name = "Cb_RateType", .caption = 8158, .items = TermItems({{8160, 0}, {8159, 1}}, 0)});
  f.EndGroup();
  f.Group("Grp_BillId", 0, 4);
  f.Check({.name = "Ch_showPastBal", .caption = 1334, .def = false});
  f.EndGroup();
  AddVoucherCustomFieldPages(f);
}

void DoDailyReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  // The journal is the ledger with its per-account options off, always in date order.
  TTeacherBookArgs a = ReadTeacherSharedArgs(p);
  // A chosen account replaces the whole list, so 120 gives Accounts = {120}. Zero means none was
  // chosen and leaves the list as ReadTeacherSharedArgs returned it.
  if (const int acc = p.Int("frm_acc")) a.Accounts = {acc};
  a.OriginFrom = p.Int("edt_FrmBnTid");
  a.OriginTo = p.Int("edt_ToBnTid");
  // The journal selects no audited sums, so it shows no audit totals whatever the client sets.
  GetTeacherBookReport(run.Qry, run.Session, a, OpenWithFill(run, TeacherReportFill(run, false)));
}

}  // namespace quenda
