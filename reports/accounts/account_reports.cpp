#include "reports/accounts/account_reports.h"

#include "reports/accounts/acc_balance_report.h"
#include "reports/accounts/bill_collection_report.h"
#include "reports/accounts/clients_balance_report.h"
#include "reports/accounts/collection_rate_report.h"
#include "reports/accounts/daily_report.h"
#include "reports/accounts/paper_notes_report.h"
#include "reports/accounts/rebalance_report.h"
#include "reports/accounts/teacher_report.h"
#include "reports/accounts/vat_statement_report.h"
#include "reports/accounts/voucher_search_report.h"
#include "reports/framework/report_fill.h"

namespace quenda {

void RegisterAccountReports() {
  TReportUnit ledger;
  ledger.Do = DoTeacherReport;
  ledger.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetTeacherReportColumnHeader(s, header, form);
  };
  ledger.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall& call) {
    GetTeacherReportParamSearch(s, form, call.OneValueControls);
  };
  ledger.RtdParams = GetTeacherReportRtdParams;
  RegisterReportUnit(kTeacherReportId, std::move(ledger));

  TReportUnit daily;
  daily.Do = DoDailyReport;
  daily.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper&, const TReportCall&) {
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

  // Paper notes search, clients balances, voucher search, bill collection, VAT statement.
  TReportUnit notes;
  notes.Do = DoFind_PNReport;
  notes.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetFind_PNReportColumnHeader(s, header, form);
  };
  notes.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall& call) {
    GetFind_PNReportParamSearch(s, form, call.OneValueControls);
  };
  notes.RtdParams = GetFind_PNReportRtdParams;
  RegisterReportUnit(kPaperNotesReportId, std::move(notes));
  TReportUnit clients;
  clients.Do = DoClientsBalReport;
  clients.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetClientsBalReportColumnHeader(s, header, form);
  };
  clients.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetClientsBalReportParamSearch(s, form);
  };
  RegisterReportUnit(kClientsBalanceReportId, std::move(clients));
  TReportUnit vouchers;
  vouchers.Do = DoFind_BondReport;
  vouchers.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper&, const TReportCall&) {
    GetFind_BondReportColumnHeader(s, header);
  };
  vouchers.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetFind_BondReportParamSearch(s, form);
  };
  RegisterReportUnit(kVoucherSearchReportId, std::move(vouchers));
  TReportUnit billCollection;
  billCollection.Do = DoBillCollectionReport;
  billCollection.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form,
                                   const TReportCall&) { GetBillCollectionReportColumnHeader(s, header, form); };
  billCollection.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetBillCollectionReportParamSearch(s, form);
  };
  RegisterReportUnit(kBillCollectionReportId, std::move(billCollection));
  TReportUnit vat;
  vat.Do = DoVatStatReport;
  vat.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetVatStatReportColumnHeader(s, header, form, LoadVatRecs(s));
  };
  vat.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) { GetVatStatReportParamSearch(s, form); };
  RegisterReportUnit(kVatStatementReportId, std::move(vat));
}

}  // namespace quenda
