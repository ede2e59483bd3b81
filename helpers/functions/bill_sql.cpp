/*
 * Builds pieces of SQL about bills, either returned as expressions or appended line by line to a
 * caller's SqlLines. The pieces name columns of tables such as bill_type and Storage, which the
 * surrounding query has to join. Only the search for following bills runs a query of its own,
 * through the session's connection.
 */
#include "helpers/functions/bill_sql.h"

#include <stdexcept>

#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

constexpr int kFollowingOrigin = 17;  // bills made from another bill

// "bill." when none is given; a prefix is a plain name followed by one ".".
std::string CheckedPrefix(const std::string& prefix) {
  if (prefix.empty()) return "bill.";
  if (prefix.back() != '.') throw std::invalid_argument("not a table prefix: " + prefix);
  // The name is checked without its dot, but the prefix is returned with it.
  CheckSqlName(prefix.substr(0, prefix.size() - 1));
  return prefix;
}

// The bills of origin 17 that follow a bill of origin `kind`, as a comma list of integers.
std::string FollowingBills(const Tu_session& session, int kind) {
  const std::string ids =
      session.Connection()
          .RunSelect("select group_concat(b1.bill_id)  from bill  inner join bill b1 on  b1.Bill_OrginId=bill.bill_id "
                     "and b1.Bill_Orgin=" + std::to_string(kFollowingOrigin) + " where bill.Bill_Orgin=" +
                     std::to_string(kind))
          .ToString();
  return IntArrayJoin(ParseIdList(ids), ",");
}

}  // namespace

std::string DateToSqlStr(TDateTime date) { return SqlDateStr(date, false); }

std::string GetBillLineDirectionExpr() {
  // A line without any store takes the direction of its bill type. Otherwise the sign depends on
  // the Storage row: for a move from store 3 to store 5, row 3 gives -1 and row 5 gives 1.
  return " if( (Bill_detail.Store_From_ID=0 and Bill_detail.Store_TO_ID=0),BType_iO, "
         "if(Storage.Storage_ID=Bill_detail.Store_From_ID,-1,1)  ) ";
}

std::string GetBillOriginZeroExpr(const std::string& expr, bool Enabled, int OriginKind) {
  if (!Enabled) return expr;
  // Bills of the given origin count as 0 unless their BType_iO is 1; other bills keep the value of
  // expr.
  return "if((Bill_Orgin= " + std::to_string(OriginKind) + ") and (bill_type.BType_iO!= 1),0," + expr + " ) ";
}

std::string GetCostInputBillTypesCondition(const Tu_session& session) {
  const TBC_Options& o = session.Options();
  std::string text = o.ReturnBuyEffectCost
                         ? " (((WorkasResturn='N') and (BType_iO=1)) or  ((WorkasResturn='Y') and (BType_iO=-1))) "
                         : " ((WorkasResturn='N') and (BType_iO=1) ) ";
  // The added brackets keep the condition in one piece when the caller combines it with others.
  if (o.UseContinousInvCost) text = "(" + text + " and (effect_avg='Y') " + ")";
  return text;
}

void AddBillOriginConditionsToSql(const Tu_session& session, SqlLines& Sql, bool IgnorInputBills,
                                  const std::string& TablePrefix, bool AddAnd, int OriginKind, bool IgnorOutputBills,
                                  bool /*IgnorOutput*/) {
  const std::string p = CheckedPrefix(TablePrefix);
  const std::string kind = std::to_string(OriginKind);
  auto group = [&](std::initializer_list<std::string> lines) {
    if (AddAnd) Sql.Add("and ");
    for (const std::string& line : lines) Sql.Add(line);
  };
  // Restricts only bills of the given origin; the "or" lets the others through. With kind 5 and
  // "!=", a bill of origin 5 stays only if its BType_iO is not 1.
  auto keep_of_type = [&](const char* io_test) {
    group({"( ((" + p + "Bill_Orgin= " + kind + ")", std::string("and (bill_type.BType_iO") + io_test + " 1))",
           "or (" + p + "Bill_Orgin!= " + kind + "))"});
  };
  // With both flags no type would be left, so the whole origin is excluded. With neither, nothing
  // is added.
  if (IgnorInputBills && IgnorOutputBills)
    group({"(" + p + "Bill_Orgin!= " + kind + ")"});
  else if (IgnorInputBills)
    keep_of_type("!=");
  else if (IgnorOutputBills)
    keep_of_type("=");
  if (!IgnorOutputBills) return;
  const std::string following = FollowingBills(session, OriginKind);
  // This line brings its own "and" whatever AddAnd says; one of the groups above has then been
  // added before it. An empty list is skipped because "in ()" is not valid in MySQL.
  if (!following.empty()) Sql.Add(" and !(" + p + "Bill_id in (" + following + ")) ");
}

void AddBondOriginBillsTempTableSql(SqlLines& Sql, const std::string& TableName, int BondOrginKind, int AccId) {
  const std::string& t = CheckSqlName(TableName);
  // Without the drop, IF NOT EXISTS would keep a table left from an earlier call on the same
  // connection, with its old rows.
  Sql.Add("drop temporary table   IF  EXISTS  " + t + "  ;");
  Sql.Add("CREATE Temporary TABLE  IF NOT EXISTS " + t + "  ENGINE = MEMORY  AS (");
  // A bill's voucher keeps the bill in Bn_OrginId; Bn_Origin is the voucher's running number.
  Sql.Add("select distinct acc_bonds.Bn_OrginId as bill_id");
  Sql.Add("from acc_bonds");
  Sql.Add("inner join acc_moneymoves on (acc_moneymoves.MM_Bn_Id=acc_bonds.Bn_Id)");
  Sql.Add("where acc_bonds.Bn_Orgin2=" + std::to_string(BondOrginKind) +
          " and acc_moneymoves.MM_Acc_Id=" + std::to_string(AccId));
  Sql.Add(");");
}

void AddNonZeroBalanceConditionToSql(SqlLines& Sql, const std::string& ExtraCondition, const std::string& Table) {
  const std::string& t = CheckSqlName(Table);
  // Opens with "and", so a condition must already stand before it; the outer brackets hold the
  // "or" parts together.
  Sql.Add("and");
  Sql.Add(" (");
  Sql.Add("(" + t + ".acc_madeanBal!=0)");
  Sql.Add("or (" + t + ".acc_daenBal!=0)");
  // The extra condition widens the selection: a row with both balances zero stays if it holds.
  if (!ExtraCondition.empty()) Sql.Add("or (" + ExtraCondition + ")");
  Sql.Add(" )");
}

}  // namespace quenda
