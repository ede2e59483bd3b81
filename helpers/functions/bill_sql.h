// SQL pieces that stock and account reports splice into their statements: how a bill line
// moves a store, which bills are reservations to leave out, which bill types feed the cost,
// the bills behind the vouchers of an account, and accounts with a stored balance.
//
// Callers compare and splice the exact text, line breaks included, so each piece keeps its
// spelling. Numbers are rendered here; table names and prefixes are checked as plain names
// (std::invalid_argument otherwise); an "extra condition" is the caller's program text.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

class SqlLines;
class Tu_session;

// The date as "yyyy-mm-dd", without quotes (callers quote it with SqlQuotedStr).
std::string DateToSqlStr(TDateTime date);

// The direction of a bill line for the joined store row: -1 when the line leaves the store,
// 1 when it enters it, the bill type's direction when the line names no store.
std::string GetBillLineDirectionExpr();

// With `Enabled`, `expr` counts 0 on lines of bills of origin `OriginKind` whose type is not
// an input type; otherwise `expr` as it is.
std::string GetBillOriginZeroExpr(const std::string& expr, bool Enabled, int OriginKind);

// The bill types whose lines bring cost in (purchases; with ReturnBuyEffectCost also sale
// returns); with UseContinousInvCost only those that affect the average.
std::string GetCostInputBillTypesCondition(const Tu_session& session);

// Leaves reservation bills of origin `OriginKind` out: with both flags all of them; with
// `IgnorInputBills` alone those of input type, with `IgnorOutputBills` alone the others. With
// `IgnorOutputBills` the bills of origin 17 made from such bills are left out as well (read
// from the company database). `TablePrefix` defaults to "bill."; `AddAnd` puts a line "and "
// before each group. `IgnorOutput` is accepted for the callers' sake and not read.
void AddBillOriginConditionsToSql(const Tu_session& session, SqlLines& Sql, bool IgnorInputBills,
                                  const std::string& TablePrefix, bool AddAnd, int OriginKind, bool IgnorOutputBills,
                                  bool IgnorOutput = false);

// The statements that (re)build the MEMORY temporary table `TableName` of the bills
// (column bill_id) whose vouchers of origin kind `BondOrginKind` move account `AccId`.
void AddBondOriginBillsTempTableSql(SqlLines& Sql, const std::string& TableName, int BondOrginKind, int AccId);

// "and" + accounts of `Table` whose stored debit or credit balance is not 0, or that meet
// `ExtraCondition` when one is given.
void AddNonZeroBalanceConditionToSql(SqlLines& Sql, const std::string& ExtraCondition, const std::string& Table);

}  // namespace quenda
