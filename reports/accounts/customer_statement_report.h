// The customer statement (report 63): the movements of one client's account in a period, each
// with a running balance in the report currency, merged in one ordered list with the client's
// cash bills that never reached the account, the item lines and the discount and addition net
// of the bills met, an opening-balance row, and running balances per currency and in each
// movement's own currency.
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kCustomerStatementReportId = 63;

// A non-basic currency of the statement; its position in the list is the suffix of its columns.
struct TStatementCurrency {
  int Cur_Id = 0;
  std::string Cur_Code;
  double Cur_Equal = 1;
};
using TStatementCurrencies = std::vector<TStatementCurrency>;

// The non-basic currencies by id.
TStatementCurrencies GetStatmentCurrencies(Tu_session& session);

struct TCustomerStatementArgs {
  int CurId = 0;
  TDateTime From, To;  // 0: no bound
  int Period = 0;      // 9 keeps the dates
  int Acc = 0, Client = 0, SubAcc = 0;
  int CostCentre = 0, Branch = 0, BondBound = 0, Delegate = 0;
  int Audit = -1;  // -1 any, else the audit state
  bool Posted = false, Unposted = false;
  std::string Note;
  int NoteState = 0;  // 1: the note lacks the text
  std::optional<IntArray> BondTypes;
  std::optional<IntArray> BillTypes;  // cash bills: none when empty
  int RateType = 0;                   // 1: every line at its own stored rate
  int Order = 0;                      // 1: newest first
  TStatementCurrencies Currencies;    // option 1 only
  // Items 1 to 13 of "cb_show_options".
  std::set<int> Options;
  bool Has(int option) const { return Options.count(option) != 0; }
};

void GetCustomerStatmentReport(TQuery& qry, Tu_session& session, const TCustomerStatementArgs& args,
                               TReportOpen open);
void GetCustomerStatmentReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetCustomerStatmentReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoCustomerStatmentReport(TReportRun& run);

}  // namespace quenda
