// TDc_Functions: the session's general SQL helper. Business code and reports call it to add
// the visibility conditions of the session user and branch to their statements, to pick item
// units, to name the origin of vouchers, and for a few database look-ups (uuids, ids of
// synchronised tables, tree lists).
//
// Condition builders answer their text and, when given a line list, add it there as one line
// (the parts of one builder joined by line breaks). Every id that reaches SQL is an integer
// rendered here; column and table names are the caller's program text. The exact text of the
// conditions is relied on by callers that compare and splice it.
//
// TBc_Functions adds the helpers that need no database.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "core/types/float_type.h"
#include "helpers/functions/session_filters.h"
#include "session/base/host_callbacks.h"

namespace quenda {

class SqlLines;
class TDataSet;
class TCurrency;
class Tconnection;
class Tu_session;

class TDc_Functions {
 public:
  // `filters` and `connection` are borrowed and must outlive this object; builders that need
  // no database work without a connection.
  TDc_Functions(Tconnection* connection, const SessionFilters& filters);
  // Bound to a session: its company connection, and filters read from its user, branch and
  // options afresh on every call, so that a new login or branch counts at once.
  explicit TDc_Functions(Tu_session& session);
  virtual ~TDc_Functions() = default;
  TDc_Functions(const TDc_Functions&) = delete;
  TDc_Functions& operator=(const TDc_Functions&) = delete;

  const SessionFilters& Filters() const;
  Tconnection* Connection() const { return connection_; }

  // Card visibility of the user and branch.
  std::string AddGeneralAccCondtions(SqlLines* Sql, bool FilterDisActiveItems, bool AddPerLevelCondition = true,
                                     const std::string& BrField = "acc_brid",
                                     const std::string& Tbname = "acc_account") const;
  std::string AddGeneralBranchCondtions(SqlLines* Sql, bool FilterBranches,
                                        const std::string& Tbname = "comp_branchs") const;
  std::string AddGeneralCCCondtions(SqlLines* Sql, const std::string& Tbname = "acc_costcenter",
                                    bool AddPerLevelCondition = true) const;
  std::string AddGeneralClassCondtions(SqlLines* sql, const std::string& sqlfieldname = "material_class.Material_Class_ID",
                                       bool AddPerLevelCondition = true) const;
  std::string AddGeneralCLientCondtions(SqlLines* Sql, const std::string& Tbname = "client",
                                        const std::string& BrField = "client_brid",
                                        bool AddPerLevelCondition = true) const;
  std::string AddGeneralCurrencyCondtions(SqlLines* sql, bool AddPerLevelCondition = true) const;
  std::string AddGeneralDelegateCondtions(SqlLines* Sql) const;
  std::string AddGeneralDriverCondtions(SqlLines* Sql) const;
  std::string AddGeneralMatCondtions(SqlLines* sql, bool FilterDisActiveItems,
                                     const std::string& sqlfieldname = "material.Material_id",
                                     bool AddPerLevelCondition = true) const;
  std::string AddGeneralPayTypeCondtions(SqlLines* Sql, bool aJustActive) const;
  std::string AddGeneralStorCondtions(SqlLines* Sql, const std::string& Tbname = "storage",
                                      const std::string& fieldname = "Storage_ID", bool AddPerLevelCondition = true,
                                      int Brid = 0) const;
  std::string AddGeneralUserCondtions(SqlLines* Sql) const;
  std::string AddGeneralClientPointsCondtions(SqlLines* Sql) const;
  std::string AddGeneralBillDetailsCondtions(SqlLines* Sql, const std::string& LineTable = "bill_detail") const;
  // The card condition of a branch field: the session branch's series or 0; empty without a
  // session branch.
  std::string CardBranchCondition(const std::string& field) const;

  // Document types allowed to the branch and the user.
  std::string AddBranshBill(SqlLines* sql, const std::string& Sqlfieldname = "bill_type.BType_ID",
                            bool addUserPermissions = true, bool GetRefBillType = false) const;
  std::string AddBranshBn(SqlLines* sql) const;
  std::string AddBranshOrder(SqlLines* sql, bool AddUserPermissions = true) const;
  std::string AddBranshPn(SqlLines* sql, const std::string& pnt_idField, bool AddUserPer = true) const;
  std::string AddBranshPos(SqlLines* sql, bool AddPosSpecifiyFilter) const;
  std::string Get_SQl_BranshBill(SqlLines* sql, const IntArray& BranchBills, const std::optional<IntArray>& UserBills,
                                 int CurBranchId, const std::string& Sqlfieldname, bool addUserPermissions) const;
  // Vouchers of bills of the bill types and manual vouchers of the voucher types; a list not given
  // (nullopt or empty) leaves its kind out, and with neither only the other kinds stay.
  std::string AddAccResourceFilter(const std::optional<IntArray>& BnTypes, const std::optional<IntArray>& BillTypes,
                                   SqlLines* Sql, const std::string& ABondTb = "acc_bonds") const;

  // Units.
  static std::string Get_SQl_FirstUnitCondition(const std::string& table);
  static std::string Get_SQl_SpecialUnitOrder(SqlLines* Sql, int UnitOrder, const std::string& table = "units",
                                              bool AddAnd = false);

  // Items and bills.
  std::string AddPricetoSql(int PriceIndex, const std::string& PriceName, bool addas, bool ACheckPricePrivilage,
                            const std::string& aReultFieldName = "") const;
  static std::string GetInputBillTypesCondition();
  // ORDER BY keys that rank the bill lines of one day by what they do to the cost: purchases
  // and purchase returns that move the average, then purchases that move it, other purchases,
  // neutral movements and, unless AOmitLast, sales; lines of no such kind come last. Each key is
  // descending unless AAscending; APrefix qualifies the columns with "bill_type.".
  static std::string GetBillTypeCostDirectionExpr(bool APrefix, bool AAscending, bool AOmitLast);
  // The same order as one text that sorts ascending as a day's lines are costed: "latest first"
  // orders by it descending.
  static std::string GetBillTypeCostDirectionRank(bool APrefix);
  static std::string GetBillItemUnitValueExpr(const std::string& E, int UserLevel, bool IgnorPricePrivilage,
                                              bool CountGift, const std::string& LineTable = "Bill_detail",
                                              const std::string& UnitTable = "", bool RowTotal = false);

  // The statement listing payment types: type 1 only when asked, the session's payment-type
  // conditions, one type when PayTypeId is above 0, and without the client-points type unless
  // KeepPointsType.
  void BuildPayTypeListSql(SqlLines& sql, bool JustType1, int PayTypeId, bool KeepPointsType) const;

  // Vouchers.
  std::string GetBnOrginName(SqlLines* sql, bool AddComma, const std::string& AsNAme,
                             const std::string& GeneralBnName = "", bool AddPN = false,
                             const std::string& ABondTb = "acc_bonds") const;
  static std::string GetBondNoteSQl(bool GetBillNote, const std::string& ABondTb = "acc_bonds",
                                    const std::string& ALineTb = "acc_moneymoves");

  // Database look-ups.
  std::string GetNewUuid(bool AGenerateFrmDb) const;
  std::string GetGuidByid(const std::string& table, const std::string& guidField, int64_t id,
                          const std::string& idField) const;
  // The next id of a table kept in step between branches; 0 without synchronisation.
  void GetIdForMultiBranches(int64_t& id, bool ManipluateBranch, const std::string& Fieldname,
                             const std::string& tablename, bool newindex) const;
  // The node and all nodes below it in a tree table, as a comma list. Walked here level by
  // level rather than by the suite's routine acc_GetBranch, which this schema does not carry.
  std::string GetBranch(int64_t GF, const std::string& TB, const std::string& ID, const std::string& Fthr) const;
  IntArray GetBranchIds(const IntArray& roots, const std::string& TB, const std::string& ID,
                        const std::string& Fthr) const;
  // The tree walk with typed bounds instead of SQL text: nodes below the root must hold every
  // (column, value) of `Equal`; and nodes whose `GroupFld` holds `GroupValue` also reach the
  // members that `GroupTbl` lists under them (`GroupFatherFld` -> `GroupIdFld`). Columns are
  // identifiers, values integers.
  struct TBranchBounds {
    std::vector<std::pair<std::string, int64_t>> Equal;
    std::string GroupFld;
    int64_t GroupValue = 0;
    std::string GroupTbl, GroupFatherFld, GroupIdFld;
  };
  std::string GetBranch(int64_t GF, const std::string& TB, const std::string& ID, const std::string& Fthr,
                        const TBranchBounds& bounds) const;
  // The roots and every node below them, level by level. `children` gives the statement that
  // lists the children of a parenthesised id list (one id column; a group_concat is taken).
  IntArray ExpandTree(const IntArray& roots, const std::function<std::string(const std::string&)>& children) const;
  // The record and its ancestors, nearest first (stops at 0, a missing row or a cycle).
  IntArray GetFatherChain(int64_t id, const std::string& IdField, const std::string& FatherField,
                          const std::string& table) const;
  // True when node S lies in the subtree of node GF; by the same walk as GetBranch, not by the
  // suite's routine acc_id_is_in_fatherlist, which this schema does not carry either.
  bool IsInBranch(int64_t S, int64_t GF, const std::string& PrimaryField, const std::string& SecondaryField,
                  const std::string& TableName) const;
  // Adds the select items ",<id> as IdField" and ",<name> as NameField" that show each record
  // of the tree table as its ancestor at level ALevel (1 = top; records above that level stay
  // themselves), as a CASE built from the table's rows now; level 0 keeps the records.
  void GetSpecificLevelOfFatherSQL(SqlLines& Sql, int ALevel, const std::string& IdField,
                                   const std::string& FatherField, const std::string& NameField,
                                   const std::string& ENameField, const std::string& TbName) const;
  // The ancestor of `id` at tree level `wanted` (1 = top); `own` gets the record's level.
  int64_t GetSpecificLevelOFSon(const std::string& IdField, const std::string& FatherField, const std::string& table,
                                int64_t id, int wanted, int& own) const;

  // Checks and values.
  bool CheckReadOnlymod(bool ACheckClosedFile) const;
  bool CheckInUpCard(int ATableId) const;
  bool CompareVal(double a, double b, bool AUseExtended) const;
  double RoundVal(double value, Floattype kind) const;
  double RoundVal(double value, bool AUseExtended) const;
  double RoundVal(double value) const { return RoundVal(value, ftExtendRound); }
  double RoundCount(double value) const { return RoundVal(value, ftAmount); }
  int GetRoundPriceDigits() const;
  int GetRoundCountDigits() const;
  std::string GetRoundPRiceExtraDigits() const;

  // ---- amounts in words ----------------------------------------------------------------------
  // The currency whose names reports write amounts in words with (0: the basic currency) and
  // the code shown beside them.
  int LastTafkitCurid = 0;
  std::string LastTafkitCurCode;
  // The amount in words with the names of currency `CurId` (0 or -1: the basic currency).
  std::string GetCurTafkit(int CurId, double value, bool AddCurrencyName = true, bool FracInWords = true) const;
  // The same in the report's currency `LastTafkitCurid`, in the form reports call it.
  void GetTafkitForRep(double value, std::string& text, bool AddCurrencyName, bool FracInWords) const;

  // The program version that last upgraded the company (the option Quendaversion); empty
  // without a session.
  std::string DisplayVersion() const;

 protected:
  Tu_session* BoundSession() const { return session_; }

 private:
  TCurrency TafkitCurrency(int CurId) const;
  std::string DocTypeConditions(const std::string& field, const IntArray& branch_list,
                                const std::optional<IntArray>& user_list, bool with_user,
                                const std::string& none_suffix) const;

  Tconnection* connection_;
  const SessionFilters* filters_;
  mutable SessionFilters own_filters_;  // the session's, when bound to one
  Tu_session* session_ = nullptr;
};

class TBc_Functions : public TDc_Functions {
 public:
  using TDc_Functions::TDc_Functions;

  // The VAT of a value: the percentage of it, or with tax included, of its net part.
  double GetVatForItem(bool TaxIncluded, double VatPer, double Value) const;
  // "=", "!=", ">", ">=", "<", "<=" for 0 to 5; empty otherwise.
  static std::string GetOPeration(int operation);

  // With the option UseHijriDate, the date and date-time fields of the data set show their
  // values in the Hijri calendar, in the session's formats.
  void SetHijriField(TDataSet& DataSet) const;

  // The date check of a document before saving (see transaction_date.h), with the session's
  // options (the bill or the voucher flags by `BillTransaction`) and the server's day. Without
  // a session only the file period and lock date of no options apply.
  bool CheckTransactionDate(TDateTime ADate, bool IsEdit, TDateTime AOrginalDate, const TDialogMsg& Dialog,
                            int ErrCode, bool BillTransaction) const;

  // ---- session services ---------------------------------------------------------------------
  // Reports an exception: shown as "Exception:" and a line break before the text through the
  // session's ErrorMsg when ShowExceptions or TestMode is set (types 0 and 1, host programs 0,
  // 2 and 3), and written to the exception log (exception_log.h) when critical, of type 3, or
  // when the settings file asks for it. Without a session it is only logged when critical or
  // of type 3.
  void AddException(const std::string& text, int ExceptionType, bool Critical) const;
  // The file of the attachments folder or the item-pictures folder of the options: the folder,
  // "/" and the name. A name that could leave the folder (absolute, a drive, or a ".." part)
  // raises std::invalid_argument.
  std::string GetAttachamentFolder(const std::string& FileName) const;
  std::string GetPicturesFolder(const std::string& FileName) const;
  // The point-of-sale cash account of this computer or user when their point-of-sale settings
  // apply and name one; otherwise `DefaultAcc`.
  int GetspecialCashID(int DefaultAcc) const;
  // Asks the program's other running instances to refresh (kind 5: a scheduled task changed),
  // through the callback channel the start-up registers (SetInstancesRefresh).
  void RefreshHotBackup(int MsgKind) const;
};

}  // namespace quenda
