// What the activity-log and discount units share.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

class SqlLines;
class TReportForm;
class TReportParams;
class Tu_session;

// Registration of the log and discount units with the report frame.
void RegisterRestaurantLogReports();
void RegisterPosActivityLogReports();

namespace pos_log {

// A value converted into the chosen currency: the bill's rate, divided by the bill's rate when
// the bill is in that currency, else by the rate-history row joined for the bill's date, else by
// `rate` (the currency's rate now).
std::string InCurrency(const std::string& value, const std::string& curId, const std::string& curRate, int currency,
                       double rate);
// The rate of a currency now; 1 for the basic currency (ids up to 1).
double RateNow(Tu_session& session, int currency);
// The same conversion on the bill table's columns, with NULL read as currency 1 at rate 1.
std::string InCurrencyOrBasic(const std::string& value, const std::string& bill, int currency, double rate);

// A bill-number edit: a number truncated toward zero.
int WholeNumber(const TReportParams& p, const std::string& name);

// The group "GroupBox1" with the two dates (checked, enabled) and the period combo.
void DateGroup(TReportForm& f, double fromDefault, double toDefault, int dateLevel);
// The group "RzPanel3" with the two bill-number edits.
void BillTidGroup(TReportForm& f, int level);

// " ,user_permissions.Name as User " and " ,user_permissions2.Name as admin ".
void AddUserNames(SqlLines& sql);
// ",ifnull(<branch name>, <no branch caption>) as <alias>".
std::string BranchNameOrNone(const Tu_session& session, const std::string& alias);
// The bill-type privilege: "if( (bill_type.per_level<=<level> ),<table>.total,0 )".
std::string BillTotal(const Tu_session& session, const std::string& table);

// The page "PageSourcesOptions" with the check list "Frm_Bills" of the bill types whose stock goes
// out (outgoing bills that are no return, incoming ones that work as a return), all checked, and
// the page "TabOtherOptions" with the bill-number edits.
void SalesBillTypePages(TReportForm& f);
// "if( bill_type.BType_iO=-1,1,-1)": the sign that shows outgoing lines as positive.
inline constexpr const char* kOutgoingSign = "if( bill_type.BType_iO=-1,1,-1)";
// "  AND(<table>.Bill_Type_ID in <list>)", with ('') for an empty list: nothing chosen, no rows.
void AddChosenBillTypes(SqlLines& sql, const std::string& table, const std::string& list);

// The bill filters of the discount reports; 0 is no filter.
struct TPosBillFilters {
  TDateTime From, To;
  int FrmBillTid = 0, ToBillTid = 0, Pos = 0, User = 0;
};
// The rate-history join of `currency` on the bill's date and the client, branch and till joins.
void AddPosBillJoins(SqlLines& sql, const std::string& bill, int currency);
// One condition line for each filter that is set.
void AddPosBillFilters(SqlLines& sql, const std::string& bill, const TPosBillFilters& f);
// The period, bill-number, till, user and date controls read into the filters.
void ReadPosBillFilters(const TReportParams& p, TPosBillFilters& f, int& period);

}  // namespace pos_log
}  // namespace quenda
