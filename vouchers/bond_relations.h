// Voucher relations: the links (table `bond_relations`) between a paying voucher and a voucher
// being paid on one account, for an amount in a currency, and what follows from them: the open
// items of an account with their remaining values, the pairing of open items, the payments of
// a voucher, and the fast-payment discounts that a payment within a payment condition's early
// tier earns (a discount voucher of origin 63).
//
// What callers may rely on:
// - Remaining values are computed from the stored lines and relations when asked; an amount of
//   0 or less never makes a relation, and a relation edited to 0 is deleted.
// - AddPAymentToBond links at most what remains of the paid voucher, read under that voucher's
//   row lock: inside a save (a read-committed transaction) sessions paying one voucher at once
//   never link more than its value between them.
// - MAkeRelations reads the remaining values again under the paired vouchers' row locks (taken
//   by id, after the balances lock), so sessions pairing the same items at once never link
//   more than remains; it runs in its own transaction when the caller has none, run once more
//   when it loses to another workstation's locks (RunDocumentTransaction).
// - A discount voucher is saved at once unless a voucher list is given to collect it.
// - Every query runs on the session's connection inside the caller's transaction, if any; the
//   temporary tables used are dropped without ending that transaction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/operation_mode.h"
#include "vouchers/bond.h"

namespace quenda {

class Tu_session;

enum TBondReleationType { BRT_Madean, BRT_Daen };
enum TAccBalanceType { ABT_Both, ABT_NOtZero, ABT_Zero };

// One open item, payment or relation to make.
class TDC_BondReleationsRecord {
 public:
  bool IsSelected = false;
  int Bn_ID = 0;
  double Bn_OrginalRemainVal = 0;
  int Bn_CurID = 0;
  double Bn_CurEqual = 0;
  int Bn_orgin2 = 0;
  int Bn_typeId = 0;
  std::string Bn_type;
  TDateTime Bn_Date;
  double Bn_OrginVal = 0;
  double Bn_PaymentVal = 0;
  double Bn_RemainVal = 0;
  std::string Bn_Note;
  std::string Bn_Rid;
  int Bn_AccId = 0;
  int Bn_Client_accId = 0;
  int Bn_OrginId = 0;
  bool CheckPaymentdiscount = false;
  bool AutoLinke = false;
};

class TDC_BondReleationsList {
 public:
  explicit TDC_BondReleationsList(Tu_session& session) : Fsession(&session) {}

  int Count() const { return static_cast<int>(FList.size()); }
  TDC_BondReleationsRecord* GetItem(int Index) const { return FList.at(static_cast<size_t>(Index)).get(); }
  TDC_BondReleationsRecord* Add(bool IsSelected, int Bn_ID, double Bn_OrginalRemainVal, int Bn_CurID,
                                double Bn_CurEqual, int Bn_orgin2, int Bn_OrginId, int Bn_typeId,
                                const std::string& Bn_type, TDateTime Bn_Date, double Bn_OrginVal,
                                double Bn_PaymentVal, double Bn_RemainVal, const std::string& Bn_Rid,
                                const std::string& Bn_Note, int Bn_AccId, int Bn_Client_accId,
                                bool CheckPaymentdiscount, bool AutoLinke);
  void Delete(int index);
  void Delete(const TDC_BondReleationsRecord* val);
  void Clear() { FList.clear(); }
  // Adds the relation that links a payment of `val` to the voucher of bill `bill_id` (nothing
  // for a value of 0 or a bill that does not exist).
  void FillBondRealationForBillPayment(int bill_id, int CurId, double CurEqual, double val, int Accid,
                                       TDateTime bn_date, bool Fld_CheckPaymentdiscount);

 private:
  Tu_session* Fsession;
  std::vector<std::unique_ptr<TDC_BondReleationsRecord>> FList;
};

class TDC_BondReleations {
 public:
  explicit TDC_BondReleations(Tu_session& session);

  // Fills BillList (items of the side asked for) and PaymentList (the other side) with the
  // vouchers on the account; nothing for account 0.
  void GetRelatedBond(int Acc_ID, int Client_accId, int CurId, double CurEqaul, TBondReleationType BondReleationType,
                      int RAcc_ID, int CC_ID, int Brid, bool NoteContain, const std::string& Notes,
                      TDateTime FrmDate, TDateTime ToDate, const std::string& SpeicalBnlist,
                      const std::string& AExceptBnList, const std::string& BntypeList,
                      const std::string& BillTypeList, TAccBalanceType AccBalanceType,
                      const std::string& OrderBySpecialBnList);
  // Pairs the selected (or all) open items, oldest first; true when a relation was made.
  bool MAkeRelations(bool RelateAllRecords, bool AutoLink, bool CheckPaymentdiscount, TDC_BondList* ABondList);
  void GetBondPayments(int bn_id);

  static std::string GetRelatedBnList(Tu_session& Session, int Bn_Id);
  static double GetRemainValOfbond(Tu_session& Session, int bn_id, int acc_id, int cur_id, double CurEqual,
                                   TDateTime MM_Date);
  static bool AddPAymentToBond(Tu_session& Session, int Fbn_id, int Sbn_id, int Accid, int Client_accId, int CurId,
                               double CurEqual, double val, double sbnval, TDateTime fbndate, TDateTime sbndate,
                               bool Fld_CheckPaymentdiscount, const std::string& Fld_AutoRecord,
                               TDC_BondList* ABondList);
  static int insup_bond_relations(Tu_session& Session, int Pmode, int fld_br_id, int fld_br_fbn_id, int fld_br_sbn_id,
                                  double& fld_br_value, int fld_br_accid, int fld_br_Client_accid, int fld_br_Cur_id,
                                  double fld_br_Cur_equal, const std::string& fld_br_autorec, double fld_Sbn_Val,
                                  double fld_SecondBn_RemainVal, TDateTime fld_Fbn_date, TDateTime fld_Sbn_date,
                                  bool Fld_CheckPaymentdiscount, double& DiscountVal, TDC_BondList* ABondList);

  // ---- fast-payment discounts -------------------------------------------------------------
  static double CheckPaymentConditionDiscount(Tu_session& Session, int Fbnid, int Sbnid, double Sbn_Val,
                                              int Fld_Cur_id, double Fld_Cur_Equal, double SecondBn_RemainVal,
                                              double& SharedVal, TDateTime Fbn_date, TDateTime Sbn_date,
                                              int fld_accid, int fld_Client_accId, bool ABuildDiscountBn,
                                              TDC_BondList* ABondList);
  static void SaveDiscountBOnd(TDC_Bond& ABond);
  static double GetBondTOtalCashDiscount(Tu_session& Session, int ABnId, TDateTime ADate);
  static bool CheckAllowReturnBill(Tu_session& Session, int ABillId, int CurId, double CurEqual, double val,
                                   int Accid, TDateTime ABillIdDAte, int AReturnBillBondId);

  TDC_BondReleationsList BillList;
  TDC_BondReleationsList PaymentList;
  TDC_BondReleationsList BondPaymentList;
  bool AddToPtp = false;

 private:
  // Locks the vouchers MAkeRelations would pair and lowers their remaining values to what is
  // left now.
  void LockAndReadRemainders(bool RelateAllRecords);
  // One run of MAkeRelations' transaction.
  bool PairItems(bool RelateAllRecords, bool AutoLink, bool CheckPaymentdiscount, TDC_BondList* ABondList);

  Tu_session* Fsession;
  int FAccId = 0;
  int FClient_accId = 0;
  int FCurId = 1;
  double FCurEqaul = 1;
  TBondReleationType FBondReleationType = BRT_Madean;
};

}  // namespace quenda
