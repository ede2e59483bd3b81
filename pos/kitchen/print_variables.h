// The client block and the payments table that a table bill or a kitchen ticket carries to
// the report library.
//
// What callers may rely on:
// - The client block is the group "ClientInfo" with the client's contact data, account,
//   sales agent, tax number (only with option EnableVat), custom fields, balance (only when
//   asked) and the four attachment picture references. Without a client, or with OnlyName
//   (a report being designed), every value is empty except the name and the number given.
// - The line form writes the same entries as "caption|value" lines under a "||" title line,
//   without the attachments.
// - A client id that has no row adds nothing.
#pragma once

#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/json/rep_records.h"

namespace quenda {

class Tu_session;
class TMarluxRepVariables;
class TBillPayments;

struct TClientInfoArgs {
  int ClientId = 0;
  bool OnlyName = false;
  std::string Name;
  int ClientAccId = 0;
  bool ShowBalance = false;
  int CurId = 1;
  double CurEqual = 1;
  int BillId = 0;
  TDateTime ToDate;
  bool CloseParent = true;
};

void AddClientInfoToReport(Tu_session& Session, const TClientInfoArgs& a, TMarluxRepVariables& Variables);
void AddClientInfoToReport(Tu_session& Session, const TClientInfoArgs& a, std::vector<std::string>& Lines);

// Appends the payments table; with no payment and AddCashWhenEmpty the table shows one cash
// payment of PaymentVal in the bill currency.
void AddBillPaymentsToReport(Tu_session& Session, const TBillPayments& Payments, bool AddCashWhenEmpty,
                             bool AlwaysAddTable, TReportTables& Tables, const std::string& CurCode,
                             double BillCurEqual, int BillCurId, double PaymentVal);
// Appends the table of the payments when there is one, or always with AlwaysAddTable.
void AddPaymentsTableToReport(Tu_session& Session, const TBillPayments& Payments, TReportTables& Tables,
                              bool AlwaysAddTable);

}  // namespace quenda
