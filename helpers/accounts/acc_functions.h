// TDc_AccFunctions: the session's account helper. It walks the account, cost-centre and
// client-group trees, names accounts and currencies, writes the SQL that converts amounts
// between currencies (optionally through the dated rate history, currency_bulletin), and
// computes the ledger balance of an account (Teacher_BookF).
//
// Tree lists are read level by level and hold integers only. SQL expressions keep the text
// their callers compare and splice; the target currency and rate are either literals rendered
// here or column names of the caller's statement.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"
#include "helpers/accounts/cur_rec.h"
#include "helpers/accounts/ledger_params.h"
#include "helpers/functions/functions.h"

namespace quenda {

class SqlLines;
class TQuery;
class Tu_session;

class TDc_AccFunctions : public TDc_Functions {
 public:
  using TDc_Functions::TDc_Functions;

  // ---- account tree ------------------------------------------------------------------------
  // The account's descendants within the user's level (the account itself when it has none).
  std::string Get_Accsons(int ACC_ID, bool WithArc, bool AddFatherAcc) const;
  IntArray Get_Sons(int Acc_ID, bool frmupdate) const;
  IntArray Get_Sons(const IntArray& Accs, bool frmupdate) const;
  // The account and its ancestors (following Acc_FatherAcc), nearest first.
  IntArray Get_AccFathers(int Acc_ID, bool WithItSelf) const;
  int GetSonLevelFOrAccount(int Acc_ID) const;  // 1 for an account without father
  int GetSpecificLevelOFAccSon(int SonAcc_ID, int wanted_level, int& OrginaccLevel) const;
  // The account (or a domain column, with AddQuoted clear) and its sub-tree by acc_domain.
  static std::string GetAccDomainCondition(const std::string& AccDomainVal, bool AddQuoted, bool AddAnd,
                                           const std::string& AccTble = "acc_account");
  static std::string GetAccountLevel(const std::string& AccTbl = "acc_account");
  // Adds the statements of the MEMORY table "AccList_TEMP" (top-most acc_domain of the listed
  // accounts and their children) and answers its name; nothing and "" for no ids.
  static std::string GetAccDomainTblForAccList(SqlLines& sql, const IntArray& accList);
  std::string GetAccDomain(int Acc_ID) const;
  // "(" the final account and the final accounts (type 1) below it, level by level, whose
  // final account is in the list and differs from their father ")"; "()" for account 0.
  std::string Get_FinallAccSonsList(int Acc_ID) const;
  // The level of the account under the final account (1 for its top-most account); 0 when
  // the account does not belong to it.
  int GetSunLevelForSpecificFinalAcc(int Acc_ID, int FinalAcc) const;
  // Adds the statements that replace the rows of the work table TempTblName (account id,
  // name and optional code in the columns AccId, AccName, AccCode) by rows of the accounts of
  // tree level WantedLevel (accounts above that level stay themselves): per new account (or
  // per row's account without GroyResultsByNewAcc) and group-by field, the result fields and
  // the sums of the sum fields. ShowOrginAccs keeps the rows of the deeper accounts as well.
  // Nothing for a level of 0; names that are not plain identifiers are refused.
  static void ChangeAccountQueryToSpecialLevel(SqlLines& sql, const StrArray& ResulFields, const StrArray& SumFields,
                                               const StrArray& GroupByFields, const std::string& TempTblName,
                                               const std::string& AccName, const std::string& AccId, int WantedLevel,
                                               bool ShowOrginAccs, bool GroyResultsByNewAcc,
                                               const std::string& AccCode);
  // Adds the statements of the MEMORY table `TblName`: every column of acc_account plus
  // `FinalAccLevel` (the level of each account under its own final account), keyed by Acc_Id.
  // Answers the table name; a name that is not a plain identifier is refused.
  static std::string GetAccAccountTblWithFinalAccLevel(SqlLines& sql,
                                                       const std::string& TblName = "TblAccAccountWithFLevel");

  // ---- cost centres, client groups, series -------------------------------------------------
  std::string Get_CCsons(int CC_ID) const;  // "(" ids ")"; "" for 0
  std::string Get_ClientGorupssons(int GroupId, bool WithArc) const;
  std::string Get_ClientGorupssons(const IntArray& Groups, bool WithArc) const;
  std::string Get_ClientGorupsFatherList(int GroupId) const;
  std::string GetSeriesList(const IntArray& ids, const std::string& IdField, const std::string& FatherField,
                            const std::string& table) const;
  std::string GetFatherList(int id, const std::string& IdField, const std::string& table,
                            const std::string& FatherField) const;

  // ---- names and properties ----------------------------------------------------------------
  std::string GetAccName(int id, bool JustaccName) const;
  std::string Getccname(int id) const;
  std::string GetCurrencyName(int id) const;
  std::string GetCurrencyCode(int id) const;
  std::string GetClientName(int id) const;
  std::string GetClientGroup(int id) const;
  std::string GetDelName(int id) const;
  // The name of record AId for the search-tag reference with unique id ASearchId; "" when the
  // reference or the row is unknown, or when no table catalogue installed its reader.
  std::string GetSearchIdName(int AId, int ASearchId) const;
  // The table catalogue's library (above this one) installs how it names records.
  using TSearchIdNameReader = std::string (*)(Tu_session& session, int AId, int ASearchId);
  static void SetSearchIdNameReader(TSearchIdNameReader reader);
  int GetClientAccid(int Client_id) const;
  int GetClientManipulateId(int Clientid, int Acc_Id) const;
  bool IsClientinMonyMove(int Client_id) const;
  int GetDelIdAccId(int Del_id) const;
  double GetDelPercent(int Del_id) const;
  // The representative's commission percentage for the item (a row of the item first, then
  // one of its class); `found` tells whether such a row exists.
  double GetDelMatPer(int MatId, int DelId, int MatClassId, bool& found) const;
  // The representative's cost centre; 0 when none.
  int GetDelCC(int Del_id) const;
  // The representative followed by those he supervises, and theirs for supervisors among them.
  std::string GetSupDelsList(int Del_id) const;
  // Adds the account's currency list to the array, repeats skipped.
  void GetAccCurList(int id, IntArray& list) const;
  int GetAccBranch(int accid) const;
  bool CheckIFAccForClient(int accid) const;
  // The account may be used in the currency: its own currency, one of its currency list, or
  // any currency for an account of no client.
  bool CheckClientCurrencyValidation(int accid, int CurId) const;
  double GetAccVatPer(int accid) const;
  bool GetCurrencyIsBasic(int CurId) const;
  // Opens the query on one currency: Cur_Name, Cur_Code, the rate on the date as Cur_Equal,
  // Cur_id and IsBasic.
  void GetCurrencyInfo(TQuery& Qry, int CurId, TDateTime CurDate) const;
  // The names of the final accounts with the codes "00", "01", "02" and "03".
  std::string BalanceSheetName() const;
  std::string WingAndLostName() const;
  std::string MotagaraName() const;
  std::string EmployeementName() const;

  // ---- currencies --------------------------------------------------------------------------
  double GetCurEqual(int CurId, TDateTime CurDate) const;
  // 1 for currency 1; for date 0 the currency's own rate, else GetCurEqual on the date.
  double GetCurrencyEqual(int CurId, TDateTime CurDate) const;
  static double CalcCurVal(double AVal, int AValCurId, double AValCurEqual, int AWantedCurId, double AWantedCurEqual);
  static double CorrectCurEqual(double rate) { return rate; }
  static std::string GetCurrBulletinEqual(const std::string& Cur_Equal);
  // The left join of the rate history valid on the date (a column, or a date: 0 = today).
  static std::string AddCurrBulletinjoin(SqlLines* sql, const std::string& Date_Field, const std::string& Fld_CurId,
                                         const std::string& Currency_BulletinTbl = "currency_bulletin");
  static std::string AddCurrBulletinjoin(SqlLines* sql, TDateTime Date, const std::string& Fld_CurId,
                                         const std::string& Currency_BulletinTbl = "currency_bulletin");
  // A value column converted from its row's currency into a currency and rate (literals) ...
  static std::string CorrectFieldCurrency(const std::string& ValFld, const std::string& CurIdFld,
                                          const std::string& CurEqualFld, int CurIdVal, double CurEqual,
                                          bool CheckCurrencyBulletin, const std::string& CurBullTbl = "");
  // ... or into the currency and rate of columns.
  static std::string CorrectFieldCurrency(const std::string& ValFld, const std::string& CurIdFld,
                                          const std::string& CurEqualFld, const std::string& CurIdRefFld,
                                          const std::string& CurEqualRefFld, bool CheckCurrencyBulletin,
                                          const std::string& CurBullTbl = "");
  // The same for a money-move value; with CheckCurFixBn lines of currency-difference vouchers
  // (origin 56) count 0 unless the target is the basic currency 1.
  static std::string CorrectMMValForCurrency(int CurId, double CurEqual, const std::string& MM_ValFld,
                                             bool CheckCurrencyBulletin, const std::string& CurBullTbl,
                                             bool CheckCurFixBn, const std::string& MM_Cur_Eqaul = "acc_moneymoves.cur_equal",
                                             const std::string& MM_Cur_id = "acc_moneymoves.cur_id");
  static std::string CorrectMMValForCurrency(const std::string& CurFld, const std::string& CurEqualFld,
                                             const std::string& MM_ValFld, bool CheckCurrencyBulletin,
                                             const std::string& CurBullTbl, bool CheckCurFixBn,
                                             const std::string& MM_Cur_Eqaul = "acc_moneymoves.cur_equal",
                                             const std::string& MM_Cur_id = "acc_moneymoves.cur_id");
  // For a currency other than 1, leaves out currency-difference vouchers.
  static std::string CorrectCurrency(int CurId, SqlLines* sql, const std::string& ABondTb = "acc_bonds");
  static std::string AddPostedBnCondition(SqlLines* Sql, const std::string& ABondTb = "acc_bonds");

  // Adds the statements of the MEMORY table `tblName` holding, per group, the date and value
  // of the newest voucher line (AccMtype: 1 debit, 2 credit, 3/4 credit/debit outside bills,
  // 5/6 debit/credit of bills; 0 all). Answers the table name.
  std::string GetLastAccMoveTbl(SqlLines& sql, int AccMtype, int CurAccId, TDateTime FrmDate, TDateTime todate,
                                int Cur_id, double CurEqual, int SpecialClientAccsId, int Ccid, bool GroupByAcc,
                                bool GroupByClientAccId, bool GroupByCur, const std::string& tblName,
                                bool GroupByClientId) const;
  // Opens the query on the paper-note types the session may use (only `SpecialIds` when given).
  void GePaperNoteList(TQuery& Qry, const IntArray& SpecialIds) const;
  // Opens the query on the paper-note operations by id, after an entry 0 "not collected" when
  // asked.
  void GePaperOperationsList(TQuery& Qry, bool AddNOtCollect) const;

  // ---- paper notes ---------------------------------------------------------------------------
  // The join condition of a money move with its paper note (table names must be identifiers).
  static std::string GetPaperJoinwithMMCondition(const std::string& Acc_BondTbl = "acc_bonds",
                                                 const std::string& acc_moneymovesTbl = "acc_moneymoves");
  // The remaining value of the note with that number; 0 when there is none.
  double GetPaperNOteRemainValByPnNumber(const std::string& PnNumber) const;
  // The paper-note type's name in the session's language.
  std::string GetPnname(int pnt_id) const;
  // Adds the statements of the MEMORY table of remaining (uncollected) note values per account
  // (client, currency as grouped); received notes count negative. 0 / a zero date: unbounded.
  std::string GetAccRemainPaperNoteTbl(SqlLines& Qry, int AcciD, int ClientId, int CurId, int BrId, double CurEqual,
                                       bool groupByClientId, bool GroupByCur, TDateTime ToDate) const;
  double GetAccRemainPaperNote(int AcciD, int ClientId, int CurId, int BrId, double CurEqual,
                               TDateTime ToDate) const;

  // ---- ledger ------------------------------------------------------------------------------
  // The balance (debit positive) of the lines that pass every filter, converted into Pr_Id.
  double Teacher_BookF(const TeacherBookParams& p) const;
  // The statement Teacher_BookF runs.
  std::string Teacher_BookSql(const TeacherBookParams& p) const;

  // ---- client discount ---------------------------------------------------------------------
  // The client's discount percentage from the discount classes by its totals in the basic
  // currency.
  double GetClientDisCountByClasses(int Client_id, int Acc_id, int Cient_AccId, TDateTime CurDate, int CurBond,
                                    int CurBill, double CurClientPOints) const;

 private:
  // The drop/create lines of a session MEMORY table filled by the SELECT that follows.
  static void MemoryTableHead(SqlLines& sql, const std::string& name);
  std::string NameOf(const std::string& sql) const;
  std::string FinalAccName(const char* code) const;
  int IntOf(const std::string& sql) const;

 public:
  // ---- clients and groups ------------------------------------------------------------------
  // The ids of the clients (their Client_Acc_ID with GetClientAccId; clients without an
  // account are left out) that pass every bound given: the group with its sub-groups, the
  // salesman, one client, a comma list of clients. As a comma list, or with AddBow "(" list ")"
  // and "(-1)" when no client matches. A bound of 0 (or "") is no bound.
  std::string GetClients(int GroupId, int DelId,
                         // A condition on the `client` table as the custom-field condition
                         // builder writes it: program text, never text of a request. Appended
                         // as it is.
                         const std::string& ClientCustomFieldsCondition, bool AddBow, bool GetClientAccId = false,
                         int ClientId = 0,
                         // A comma text of client ids; read as integers.
                         const std::string& ClientList = "") const;
  // "(" the clients of the group and its sub-groups ")", "(-1)" when there are none.
  std::string Get_ClientIdByGorup(int Gr_ID) const;
  // "(" the groups and every group below them ")".
  std::string Get_CustGroupssons(const IntArray& Groups) const;
  // The representatives' group and its descendants (del_group); "" for 0.
  std::string GetDelGroupsSons(int Grpid, bool WithArc) const;
  std::string GetDelGroupName(int id) const;
  // The supplier has items of its own (material.Material_SupId); false for no client.
  bool CheckIFClientHaveSpeicalItems(int ClientId) const;
  // The account of a delivery company; 0 when none.
  int GetDelCompIdAccId(int DelCompId) const;
  // The account's code; "" when there is no such account.
  std::string getacccode(int AccId) const;

  // ---- accounts by role --------------------------------------------------------------------
  // The accounts the user may see that serve as cash (of the cash payment types), sales (of
  // the sale bill types) and bank accounts (of the banks), by id; `CurIds`, when given,
  // receives each account's currency at the same index.
  IntArray GetCashAccList(IntArray* CurIds = nullptr) const;
  IntArray GetSalesAccList(IntArray* CurIds = nullptr) const;
  IntArray GetBanksAccList(IntArray* CurIds = nullptr) const;

  // ---- vouchers ----------------------------------------------------------------------------
  // Unposted vouchers only; the counterpart of AddPostedBnCondition.
  static std::string AddUnPostedBnCondition(SqlLines* Sql, const std::string& ABondTb = "acc_bonds");
  // The join that keeps vouchers made from the bills listed in the table (column billid);
  // nothing for no table. The name must be an identifier.
  static std::string AddBillListFilter(const std::string& BillListTbName, SqlLines* CurSql);
  // Lines of bill vouchers by kind: 0 adds nothing; else vouchers of bills only, and for kind
  // 1 their lines of detail code -50 or -1, 2 of code -1, 3 of code -50.
  static std::string FilterBondForSpecialBillAcss(SqlLines* str, int TypeINdex);
  // The reference rate, or the dated bulletin rate (of the table's alias) falling back to it.
  static std::string CorrectFieldCurEqual(const std::string& CurEqualRefFld, bool CheckCurrencyBulletin,
                                          const std::string& CurBullTbl = "");
  // The comma list of the opening voucher types, else of the general ones; "" for neither.
  std::string GetBeginningBondtypesList() const;
  // Replaces the list by the general voucher types the session may use (name, id), then the
  // entry of term 99 with value 0.
  void GetGeneratBondtype(std::vector<std::pair<std::string, int>>& list) const;
  // The voucher has payment relations made by hand.
  bool CheckIfThereIsPaymentOverBn(int BnId) const;

 private:
  // The visible accounts among the ids the select gives, with their currencies.
  IntArray AccountsOfRole(const char* role_ids, IntArray* CurIds) const;
};

class TBc_AccFunctions : public TDc_AccFunctions {
 public:
  using TDc_AccFunctions::TDc_AccFunctions;
  // In a company with branches the session branch's currency (the main branch, 0, included)
  // when it has one; else the currency option; 1 when neither is above 0.
  int GetBasicCurrencyId() const;

  // Editing or deleting a document: with the user option that restricts transactions, its
  // creation time (an empty one becomes the server's time) must lie within the allowed hours,
  // else EAccountException 1403 (term 4679). Then answers whether the document's date is after
  // the lock date.
  bool CheckEditPermissionByPeriod(TDateTime& CreationTime, OPerationMode mode, TDateTime TransDate) const;
};

}  // namespace quenda
