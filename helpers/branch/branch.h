// TDC_Branch / TBC_branch: the session's branch (a row of `comp_branchs`) and the branch rules
// that queries and documents apply: the lists of a branch's ancestors and descendants, the
// conditions that keep rows inside the session's branch tree, default and final accounts,
// document types a branch allows, and the locks on posting to a branch.
//
// What callers may rely on:
// - Branch 0 is the main branch; a session on branch 0 is not limited and every condition
//   builder then gives an empty text.
// - Id lists are built from integers read from the database and always hold the branch asked
//   for, first: GetBranchSonList(3) is "3" for a branch without sons, never empty.
// - The condition builders return the text they built. Given a line list they add the text as
//   one line; without one the text comes back with a leading blank, ready to append.
// - Before SetBranshInfo the object is the main branch of a company without branches.
#pragma once

#include <string>
#include <vector>

namespace quenda {

class SqlLines;
class Tconnection;
class Tu_session;

class TDC_Branch {
 public:
  explicit TDC_Branch(Tu_session& Session);
  virtual ~TDC_Branch() = default;

  int br_id = 0;
  int br_fatherid = -1;
  std::string br_code, br_name, br_latinname, br_note;
  // Document types the branch allows: ids in double quotes, comma-separated.
  std::string br_bills, br_bonds, br_pos, br_orders, br_Pn;
  std::string br_sotre;  // the branch's stores, as stored
  std::string br_Class;  // the item classes the branch may use, as stored; empty: all
  int br_cc = 0, br_curid = 0, br_currentid = 0, br_cashacc = 0;
  // Accounts that replace the company's when not 0.
  int br_SupAcc = 0, br_ClientAcc = 0, br_AllClientsAcc = 0, br_GiftAccId = 0, br_AGiftAccId = 0, br_TaxAccId = 0,
      br_DiscountAccId = 0, br_AgisntPointAcc = 0, br_fastpayDiscount = 0, br_CashDiffAcc = 0;
  // Final accounts (balance sheet, profit and loss, trading, employment).
  int br_balancid = 0, br_wingsid = 0, br_mot = 0, br_emp = 0;
  std::string br_subbr;     // "(" the branch and its descendants ")"
  std::string br_Fatherbr;  // "(" the branch and its ancestors ")"
  int br_count = 0;         // the company's branches other than the main branch
  bool Br_HaveSpecialItemVat = false;

  // Loads branch `id` with its lists; false when there is no such row (then the main branch).
  bool SetBranshInfo(int id);

  // "id,son,grandson..." of branch brid, on `Connection` or the session's.
  std::string GetBranchSonList(int brid, Tconnection* Connection = nullptr);
  // "id,father,grandfather..." of branch brid.
  std::string GetBranchFatherList(int brid);

  // Condition + " (" + fieldname + " in " + the session's br_subbr + " " + ExtraCondition + ")".
  std::string addbranchConditionToSql(const std::string& fieldname, SqlLines* Sql, const std::string& ExtraCondition,
                                      const std::string& Condition);
  // The same for branch brid with its son list `subbrlist` (in parentheses).
  std::string Get_SQl_addbranshConditionToSql(int brid, const std::string& subbrlist, const std::string& fieldname,
                                              SqlLines* Sql, const std::string& ExtraCondition,
                                              const std::string& Condition);
  // Condition + " " + fieldname + " in (" + sons of brid + ")".
  std::string addbranchSonsoSql(int brid, const std::string& fieldname, SqlLines* Sql,
                                Tconnection* Connection, const std::string& Condition);
  // "and (" + fieldname + " in " + the branch list + " or " + fieldname + "=0" [+ " " +
  // ExtraCondition] + ")": cards of the branch tree and cards of no branch.
  std::string adbranchConditionForCardToSql(const std::string& fieldname, SqlLines* Sql,
                                            const std::string& ExtraCondition);
  std::string adbranchConditionForCardToSql(int ABrId, const std::string& fieldname, SqlLines* Sql,
                                            const std::string& ExtraCondition);

  // Kinds of document types: 0 bill types, 1 voucher types, 2 points of sale, 3 order types,
  // 4 paper-note types. The session branch when it allows the type, else the first branch of
  // its tree that does, else the session branch.
  int GetDefBranchForType(int kind, int typeId);
  bool CheckIfBranchHaveBillType(int ABrId, int ABTypeId);
  bool CheckIfBranchHaveBondType(int ABrId, int ABondTypeId);  // type 0 always
  bool CheckIfBranchHaveStor(int ABrId, int AStorId);
  // Final account of a branch: kind 0 trading ("02"), 1 profit and loss ("01"), 2 employment
  // ("03"); for branch 0 the account of that code.
  int GetFinallAccForBranch(int brid, int kind);
  int GetBranchCurrentID(int brid);
  // The branch's name in the session language (the Arabic name without a language).
  std::string Getbrname(int brid);
  // True when any branch of the list (integers, comma-separated) has special item VAT rows.
  bool CheckIfZBranchUseSpecailMatVat(const std::string& branchList);

  // "and  " + fieldname + " in (" + the session branch's classes + ") " when the branch limits
  // its item classes; empty on the main branch or without limits.
  std::string AddBranchConditionForClass(const std::string& fieldname, SqlLines* Sql);
  // The branch of hall `SectionId` when it is the session branch or one below it; otherwise
  // the session branch.
  int GetDefSectionBranch(int SectionId);

 protected:
  Tconnection& Connection() const;
  // The text of column `column` of branch brid (the loaded row when it is this branch).
  std::string BranchText(int brid, const std::string& column, const std::string& def);
  Tu_session* FSession;
};

class TBC_branch : public TDC_Branch {
 public:
  explicit TBC_branch(Tu_session& Session) : TDC_Branch(Session) {}

  bool IsThereBranches() const { return br_count > 0; }
  bool ShowBranch() const { return IsThereBranches(); }
  // Branches shown, LockMainBranch set and the branch has sons: documents go to a leaf.
  bool CheckIfbranchIsLocked(int Brid);
  // The branch's cash account, or ADefault when it has none or the company has no branches.
  int GetDefaultCashAccForBranch(int Brid, int ADefault);
  // Raises EAccountException 1326 for no branch (below 0) in a company with branches, 1327 for
  // a locked branch or one outside the session's tree; true otherwise.
  bool CheckTransActionOverBranch(int Brid);
};

// The ids of a stored list of a branch row: comma-separated, quoted or plain, optionally in
// parentheses; items that are no integer are left out.
std::vector<int> BranchIdList(std::string stored);

// Makes every new session own a TBC_branch. Call once at program start (tests: set-up).
void RegisterBranchSessionPart();

}  // namespace quenda
