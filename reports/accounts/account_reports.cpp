/*
 * Fills one TReportUnit per account or client report and hands it to RegisterReportUnit under the
 * report's id. A unit holds the function that runs the report, the one that describes its columns
 * and the one that builds its search form. The report functions take different parameters, so
 * small lambdas fit them to the common signatures. Nothing here opens a session or runs a query;
 * that happens when the stored functions are called.
 */
#include "reports/accounts/account_reports.h"

#include "reports/accounts/acc_statics_report.h"
#include "reports/accounts/accs_ages_report.h"
#include "reports/accounts/accs_cross_branches_report.h"
#include "reports/accounts/acc_balance_report.h"
#include "reports/accounts/acc_comparison_report.h"
#include "reports/accounts/bill_collection_report.h"
#include "reports/accounts/clients_balance_report.h"
#include "reports/accounts/collation_report.h"
#include "reports/accounts/collection_rate_report.h"
#include "reports/accounts/customer_statement_report.h"
#include "reports/accounts/daily_report.h"
#include "reports/accounts/paper_notes_report.h"
#include "reports/accounts/payment_condition_report.h"
#include "reports/accounts/rebalance_report.h"
#include "reports/accounts/static_accs_report.h"
#include "reports/accounts/teacher_report.h"
#include "reports/accounts/vat_statement_report.h"
#include "reports/accounts/voucher_search_report.h"
#include "reports/framework/report_fill.h"

namespace quenda {

void RegisterAccountReports() {
  TReportUnit ledger;
  ledger.Do = DoTeacherReport;
  // The lambda receives the full set of arguments and passes on those the report function takes.
  // Here the call details are dropped, as this column header does not depend on them.
  ledger.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetTeacherReportColumnHeader(s, header, form);
  };
  ledger.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall& call) {
    // The form of this report depends on how it was called, so OneValueControls is passed through.
    // This is why the unit is filled by hand and not by the `unit` helper below, which drops the
    // call.
    GetTeacherReportParamSearch(s, form, call.OneValueControls);
  };
  ledger.RtdParams = GetTeacherReportRtdParams;
  // The unit is moved away here, so its members have to be set before this line. The same holds
  // for the other units registered with std::move.
  RegisterReportUnit(kTeacherReportId, std::move(ledger));

  TReportUnit daily;
  daily.Do = DoDailyReport;
  daily.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper&, const TReportCall&) {
    // The daily report has the same columns whatever the form holds, so its header function gets
    // the session alone.
    GetDailyReportColumnHeader(s, header);
  };
  daily.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) { GetDailyReportParamSearch(s, form); };
  RegisterReportUnit(kDailyReportId, std::move(daily));

  TReportUnit balances;
  balances.Do = DoAccBalanceReport;
  balances.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetAccBalanceReportColumnHeader(s, header, form);
  };
  balances.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetAccBalanceReportParamSearch(s, form);
  };
  RegisterReportUnit(kAccBalanceReportId, std::move(balances));

  TReportUnit trial;
  trial.Do = DoReBalanceReport;
  trial.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetReBalanceReportColumnHeader(s, header, form);
  };
  trial.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetReBalanceReportParamSearch(s, form);
  };
  RegisterReportUnit(kReBalanceReportId, std::move(trial));

  TReportUnit collection;
  collection.Do = DoAccCollectionRateReport;
  collection.ColumnHeader = [](Tu_session&, boost::json::object& header, TJsonHelper&, const TReportCall&) {
    GetAccCollectionRateReportColumnHeader(header);
  };
  collection.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetAccCollectionRateReportParamSearch(s, form);
  };
  RegisterReportUnit(kCollectionRateReportId, std::move(collection));

  // Dormant accounts, account comparison, payment conditions and account ageing.
  const auto unit = [](auto doReport, auto header, auto form) {
    // Builds the plain kind of unit, whose header and form functions need nothing from the call.
    // RtdParams keeps its default, so a report that needs it must set it on the returned unit.
    TReportUnit u;
    u.Do = doReport;
    // `header` is captured by value because the stored function lives on after this helper has
    // returned; a reference to the parameter would dangle. The form function below is captured in
    // the same way.
    u.ColumnHeader = [header](Tu_session& s, boost::json::object& h, TJsonHelper& f, const TReportCall&) {
      header(s, h, f);
    };
    u.ParamSearch = [form](Tu_session& s, TJsonHelper& f, const TReportCall&) { form(s, f); };
    return u;
  };
  RegisterReportUnit(kStaticAccsReportId,
                     unit(DoStaticAccsReport, [](Tu_session&, boost::json::object& h, TJsonHelper&) {
                       // These columns need neither session nor form, but the helper calls its
                       // header function with three arguments, so a wrapper drops them.
                       GetStaticAccsReportColumnHeader(h);
                     }, GetStaticAccsReportParamSearch));
  // The cross table brings its own columns: no column header.
  TReportUnit cross;
  cross.Do = DoAccsCrossBranchesReport;
  // ColumnHeader stays unset on this unit. The `unit` helper sets both functions, so it does not
  // fit here.
  cross.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetAccsCrossBranchesReportParamSearch(s, form);
  };
  RegisterReportUnit(kAccsCrossBranchesReportId, std::move(cross));
  RegisterReportUnit(kAccComparisonReportId, unit(DoAccComparisonReport, GetAccComparisonReportColumnHeader,
                                                  GetAccComparisonReportParamSearch));
  RegisterReportUnit(kPaymentConditionReportId, unit(DoPaymentConditionReport, GetPaymentConditionReportColumnHeader,
                                                     GetPaymentConditionReportParamSearch));
  RegisterReportUnit(kAccsAgesReportId,
                     unit(DoAccsAgesReport, GetAccsAgesReportColumnHeader, GetAccsAgesReportParamSearch));

  // Paper notes search, clients balances, voucher search, bill collection, VAT statement.
  TReportUnit notes = unit(DoFind_PNReport, GetFind_PNReportColumnHeader,
                           [](Tu_session& s, TJsonHelper& f) { GetFind_PNReportParamSearch(s, f, false); });
  // Replaces the form function the helper has just set. The helper's version could only pass a
  // fixed false, while this one passes the caller's OneValueControls.
  notes.ParamSearch = [](Tu_session& s, TJsonHelper& f, const TReportCall& call) {
    GetFind_PNReportParamSearch(s, f, call.OneValueControls);
  };
  notes.RtdParams = GetFind_PNReportRtdParams;
  RegisterReportUnit(kPaperNotesReportId, std::move(notes));
  RegisterReportUnit(kClientsBalanceReportId,
                     unit(DoClientsBalReport, GetClientsBalReportColumnHeader, GetClientsBalReportParamSearch));
  RegisterReportUnit(kVoucherSearchReportId,
                     unit(DoFind_BondReport, [](Tu_session& s, boost::json::object& h, TJsonHelper&) {
                       GetFind_BondReportColumnHeader(s, h);
                     }, GetFind_BondReportParamSearch));
  RegisterVoucherListReport();
  RegisterReportUnit(kBillCollectionReportId, unit(DoBillCollectionReport, GetBillCollectionReportColumnHeader,
                                                   GetBillCollectionReportParamSearch));
  RegisterReportUnit(kVatStatementReportId,
                     unit(DoVatStatReport, [](Tu_session& s, boost::json::object& h, TJsonHelper& f) {
                       // The VAT records are loaded when a header is asked for, with that call's
                       // session. Loading them outside the lambda would fix the columns at
                       // start-up, when there is no session to read from.
                       GetVatStatReportColumnHeader(s, h, f, LoadVatRecs(s));
                     }, GetVatStatReportParamSearch));

  // Customer statement, account statistics, plan against actual.
  RegisterReportUnit(kCustomerStatementReportId, unit(DoCustomerStatmentReport, GetCustomerStatmentReportColumnHeader,
                                                      GetCustomerStatmentReportParamSearch));
  RegisterReportUnit(kAccStaticsReportId,
                     unit(DoAccStaticsReport, GetAccStaticsReportColumnHeader, GetAccStaticsReportParamSearch));
  // The three functions go in the order run, header, form. The helper's parameters are untyped, so
  // a swapped pair shows up as a compile error inside the helper and not on this line.
  RegisterReportUnit(kCollationReportId, unit(Docollation_searchReport, Getcollation_searchReportColumnHeader,
                                              Getcollation_searchReportParamSearch));
}

}  // namespace quenda
