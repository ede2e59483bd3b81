// The arguments of the ledger balance (TDc_AccFunctions::Teacher_BookF), by name. Every
// filter is off at its default, so a caller sets only what it bounds. Id lists are integers;
// std::nullopt stands for "all" (the callers' marker text of one double quote).
//
// Bid with fact, GrpByBransh and GrpByFinallAccList are accepted and change nothing: every
// caller passes them switched off, so no meaning is known for them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class TQuery;

struct TeacherBookParams {
  int Acc_ID = 0;             // the account with its sub-tree; 0 = no account bound
  int CC = 0;                 // the cost centre with its sub-centres; 0 = all
  TDateTime DFrom, DTo;       // a zero date leaves that end open
  int Pr_Id = 1;              // the currency of the result
  double Pr_equal = 0;        // its rate; 0 = the currency's rate on DTo (today when open)
  int Bid = -1;               // no effect (see above)
  int fact = 0;               // no effect (see above)
  int Client_AccId = 0;       // only lines of this client account
  std::optional<IntArray> bn_list;  // voucher types (bill vouchers by their bill type below)
  std::optional<IntArray> BillLst;  // bill types of bill vouchers
  int FinalAcc = 0;           // only accounts of this final account
  int withoutbondid = 0;      // leave this voucher out
  bool GetSpecificCur = false;  // only lines in the result currency
  int BrId = 0;               // vouchers of this branch
  bool GetSubBranshers = false;  // with its sub-branches
  // Only vouchers made from the bills whose ids the table's column billid lists; the name must
  // be a plain identifier.
  std::string BillFilterTbName;
  int AccMovementType = 0;    // 1 debit lines only, 2 credit lines only
  int AuditBnStat = -1;       // -1 all lines, else only lines of this audit state
  // Lines tied to a paper note count only once the note is collected (nothing of it remains).
  bool JustGetCollectedPn = false;
  bool AddBranchConditions = false;  // within the session's branches
  bool GetPostedBn = true, GetUnPostedBn = false;
  IntArray AccList;           // further accounts, each with its sub-tree
  int AGainstAccId = 0;       // only lines against this account
  int BillAccsType = 0;       // 0 all; else lines of bill vouchers of that bill-account kind
  int UserId = 0;             // only vouchers of this user
  bool CheckPermissions = false;  // within the user's privacy level
  int Client_Id = 0;          // only lines of the accounts of this client
  // Voucher-line columns and the values they must hold (names are checked, values quoted).
  std::vector<std::pair<std::string, std::string>> BnDetCustomFieldsCondition;
  bool GrpByBransh = false;   // no effect (see above)
  IntArray GrpByFinallAccList;  // no effect (see above)
  TQuery* AQry = nullptr;     // runs on this query when given
};

}  // namespace quenda
