// Small pieces the account report units share: the currency lookup and the type-list combos of
// their forms, reading a voucher- or bill-type list, and the key lists of GROUP BY and ORDER BY.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class SqlLines;
class TCustomFields;
class TReportForm;
class TReportParams;
class Tu_session;

// The report currency lookup "Frm_Currency" with the basic currency as default.
void CurrencyFrame(TReportForm& f, int level);
// The bill-type and voucher-type lists "Frm_Bills" and "Frm_bn", every type checked.
void TypeListCombos(TReportForm& f);

// The ids of a type list control; nullopt (the list not given) when none is chosen.
std::optional<IntArray> TypeListParam(const TReportParams& p, const char* name);
// "<head> k1,k2,..." for the keys given; "" for none.
std::string KeyList(const char* head, const std::vector<std::string>& keys);

// The usual date range of a report form: group `group` holding "DFrom", "DTo" at `dateLevel`
// and the period combo "frm_period".
void DateRangeGroup(TReportForm& f, const char* group, int dateLevel);
// A date whose check box starts cleared: no bound until the user ticks it.
void ClearedDate(TReportForm& f, const char* name, int caption, int level, TDateTime def);

// The inner join of the account-list table on the account's domain; nothing without a table.
void AddAccListJoin(SqlLines& sql, const std::string& accTable);
// Joins acc_account as `alias` to each row of `rowTable` (which has acc_domain) once for the
// row's own account and once for every account above it.
void AddAncestorsJoin(SqlLines& sql, const std::string& rowTable, const std::string& alias);
// Leaf-account scope of the dormant-account and ageing reports.
// The join on the account-list table (when named), "where acc_account.acc_id>0", one
// "acc_account.Acc_Id in <list>" per client-account list given, then leaf accounts that are not
// final accounts.
void AddLeafAccountConditions(SqlLines& sql, const std::string& accTable, const std::vector<std::string>& accLists);
// The MEMORY table "BillList_TEMP" of the bills holding one of the items (and, with a store, a
// line into or out of that store); its name, or "" for no items and no store (nothing written).
std::string AddItemBillList(SqlLines& sql, const IntArray& items, int store = 0);
// The extra id the client set on a lookup (a client's sub-account); 0 when it set none (a
// lookup without one answers its search tag).
int LookupExtraId(const TReportParams& p, const char* name);

// The balance kinds an account report keeps, "ch_ViewAccs" (all checked): item 0 credit
// balances (term 1325), 1 debit balances (term 1326), 2 zero balances (term 1698); and which of
// them are checked. Every report that offers the combo reads its items alike.
void BalanceKindsCombo(TReportForm& f);
void BalanceKindsParam(const TReportParams& p, bool& credit, bool& debit, bool& zero);

// The note filter of the voucher and bill searches: its form group and its condition.
// "cb_notestate" (0 the note contains the text, 1 it does not) and "ENote" in their group.
void NoteFilterGroup(TReportForm& f);
// " and ( [not](<column>  LIKE '%text%'))", an empty note lacking every text; "" for no text.
std::string NoteLikeCondition(const std::string& column, const std::string& text, bool missing);

// The account types a report without chosen accounts sums: leaf accounts that are not final,
// closing or opening accounts (types 1, 10, 11).
void AddLeafAccountTypeLines(SqlLines& sql);
// The moves of the date range and of the user's level (the move's and its voucher's).
void AddMoveDateLevelLines(Tu_session& session, SqlLines& sql, TDateTime from, TDateTime to);

// The report fields of a card's custom fields, as report statements select them, and the aliases
// they are selected under.
void LoadReportFields(Tu_session& session, TCustomFields& fields, int card);
StrArray FieldAliases(const TCustomFields& fields);
// The item section names in section order.
StrArray SectionNames(Tu_session& session);

}  // namespace quenda
