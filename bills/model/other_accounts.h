// The extra postings of a bill and of its assembled lines.
//
// TDC_OtherAccounts is one "other account" entry of a bill: an account with a debit (Madean)
// or a credit (Daen), optionally in a currency of its own, with a counter account and a date
// of its own, and with the switches that say whether the amount is spread into item cost and
// whether it counts for VAT (freight, customs, the bill discount and addition of a brief bill
// type, table taxes). TDC_OtherAccountsList is the bill's list of them: it loads itself from
// the bill's additional-accounts table, or from the bill's voucher, and gives the calculation
// its totals. TDC_ProcessAccount(sList) are the postings of one assembled line.
//
// What callers may rely on:
// - An entry never holds a debit and a credit at once; its setters keep the list's running
//   totals, send the entry's event (the entry is the sender) and recalculate the bill.
// - Entries filled with full values (SetOtherAccVal, Add with values) send nothing except
//   through the rate setter; the next CalcTotals brings the totals right.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "bills/model/bill_records.h"

namespace quenda {

class Tu_session;
class TDc_bill;
class TDc_bill_detail;
class TDC_OtherAccountsList;
class TDataSet;
class TQuery;

class TDC_OtherAccounts : public TBillEventSource {
 public:
  TDC_OtherAccounts(Tu_session& session, TDc_bill& Bill);

  int AccId() const { return FAccId; }
  void SetAccId(int v);
  const std::string& AccName() const { return FAccName; }
  double Acc_vatper() const { return FAcc_vatper; }
  double RAcc_vatper() const { return FRAcc_vatper; }
  int Curid() const { return FCurid; }  // 0: the bill's currency
  void SetCurid(int v);
  const std::string& CurName() const { return FCurName; }
  double BasicCurRate() const { return FBasicCurRate; }
  void SetBasicCurRate(double v);
  bool CurisBasic() const { return FCurisBasic; }
  void SetCurisBasic(bool v);
  double CurRate() const { return FCurRate; }  // 0: BasicCurRate
  void SetCurRate(double v);
  int CCid() const { return FCCid; }
  void SetCCid(int v);
  const std::string& CCName() const { return FCCName; }
  double CurEqual() const { return FCurEqual; }  // the amount in the basic currency
  void SetCurEqual(double v);
  int RAccid() const { return FRAccid; }
  void SetRAccid(int v);
  const std::string& RAccName() const { return FRAccName; }
  double Madean() const { return FMadean; }
  void SetMadean(double v) { SetSide(true, v); }
  double Daen() const { return FDaen; }
  void SetDaen(double v) { SetSide(false, v); }
  const std::string& Note() const { return FNote; }
  void SetNote(const std::string& v);
  bool ChangeCost() const { return FChangeCost; }
  void SetChangeCost(bool v);
  bool ChangeVat() const { return FChangeVat; }
  void SetChangeVat(bool v);
  TDateTime MM_Date() const { return FMM_Date; }  // 0: the bill date
  void SetMM_Date(TDateTime v);
  int ClientManipulateId() const { return FClientManipulateId; }
  int RClientManipulateId() const { return FRClientManipulateId; }
  void SetRClientManipulateId(int v) { FRClientManipulateId = v; }
  int acc_alertdirc() const { return Facc_alertdirc; }
  double acc_maxval() const { return Facc_maxval; }
  bool EnabelEvent() const { return FEnabelEvent; }
  void SetEnabelEvent(bool v) { FEnabelEvent = v; }

  // Every value straight into its field; the rate through its setter.
  void SetOtherAccVal(int Fld_AccId, int Fld_Curid, int Fld_CCid, double Fld_BasicCurRate, int Fld_RAccid,
                      bool Fld_CurisBasic, const std::string& Fld_AccName, double Fld_Madean, double Fld_Daen,
                      const std::string& Fld_Note, const std::string& Fld_CurName, double Fld_CurRate,
                      const std::string& Fld_CCName, bool Fld_ChangeCost, bool Fld_ChangeVat,
                      const std::string& Fld_RAccName, TDateTime Fld_MM_Date, int Fld_ClientManipulateId,
                      int Fld_RClientManipulateId, double AAcc_vatper, double ARAcc_vatper, int Fld_acc_alertdirc,
                      double Fld_acc_maxval);
  // A percentage (above 0, at most 100) of the bill as the debit or the credit.
  void SetValByPercent(double PercentVal, bool SetMadean);
  void AdjustCurrencyEqualTODate();
  int ObjectIndex() const;
  int GetCCForMM() const;
  // The signed amount (debit, else minus credit), in the basic currency with ABasic, else in
  // the bill's currency.
  double GetSignedValue(bool ABasic) const;

 private:
  friend class TDC_OtherAccountsList;
  TDC_OtherAccountsList& List() const;
  void Changed(int event_id) const;
  template <class Step>
  void WithRecalc(Step step);
  void RecalcCurEqual();
  // The debit (or credit) amount; a non-zero one clears the other side.
  void SetSide(bool debit, double v);
  // Reads an account: name, VAT percentage, client account and limits; false without a row.
  struct AccountRow;
  bool ReadAccount(int id, AccountRow& row) const;

  Tu_session* Fsession;
  TDc_bill* FBill;
  int FAccId = 0;
  std::string FAccName;
  int FCurid = 0;
  bool FEnabelEvent = true;
  std::string FCurName;
  double FBasicCurRate = 0;
  double FCurEqual = 0;
  bool FCurisBasic = false;
  double FCurRate = 0;
  double FAcc_vatper = 0;
  double FRAcc_vatper = 0;
  int FCCid = 0;
  std::string FCCName;
  int FRAccid = 0;
  std::string FRAccName;
  TDateTime FMM_Date;
  bool FChangeCost = true;
  bool FChangeVat = true;
  std::string FNote;
  double FDaen = 0;
  double FMadean = 0;
  int FClientManipulateId = 0;
  int Facc_alertdirc = 0;  // 0 debit, 1 credit, 2 none
  double Facc_maxval = 0;
  int FRClientManipulateId = 0;
};

class TDC_OtherAccountsList {
 public:
  TDC_OtherAccountsList(Tu_session& session, TDc_bill& Bill);
  virtual ~TDC_OtherAccountsList();
  TDC_OtherAccountsList(const TDC_OtherAccountsList&) = delete;
  TDC_OtherAccountsList& operator=(const TDC_OtherAccountsList&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  TDC_OtherAccounts& GetItem(int Index) const { return *FList.at(static_cast<size_t>(Index)); }
  int IndexOf(const TDC_OtherAccounts* entry) const;
  // A new entry with full values, appended without an event.
  TDC_OtherAccounts& Add(int AccId, int Curid, int CCid, double BasicCurRate, int RAccid, bool CurisBasic,
                         const std::string& AccName, double Madean, double Daen, const std::string& Note,
                         const std::string& Cur, double CurRate, const std::string& CCName, bool ChangeCost,
                         bool ChangeVat, const std::string& RAccName, TDateTime MM_Date, int ClientManipulateId,
                         int RClientManipulateId, double AAcc_vatper, double ARAcc_vatper, int Aacc_alertdirc,
                         double Aacc_maxval);
  // A new empty entry before InsertBefore (when listed) or at the end; event 105 when asked.
  TDC_OtherAccounts& Add(bool ExecuteAddEvent, const TDC_OtherAccounts* InsertBefore);
  void Delete(int Index, bool ExecuteDeleteEvent);
  void Delete(TDC_OtherAccounts* val);
  void Clear(bool ExecuteEvent);
  // The first entry of the account that passes the value, direction (0 any, 1 no credit,
  // 2 no debit) and cost-flag tests; null when none.
  TDC_OtherAccounts* FindOtherAcc(int AccId, double val, int MMdir, bool AMatchVal, bool AMatchEffectCost,
                                  bool aEffectCost) const;
  bool CheckData();
  void LoadOtherAccounts(int ABill_id, const TDataSet& BillQry, bool FillBillOtherAccs, bool JustReload,
                         bool FillFromPOsBill);

  // Used by the bill.
  void FillFromBillType();
  void CalcTotals();
  double GetNonCostValue() const;
  double GetNonVatValue() const;
  bool HasValues() const;
  void AdjustCurrenciesToBillDate();
  void DropEntryCurrencies();
  int CostCentreForMM(int ACCid) const;

  double MadeanTotal() const { return FMadeanTotal; }
  void SetMadeanTotal(double v);
  double DaenTotal() const { return FDaenTotal; }
  void SetDaenTotal(double v);
  double Total() const { return FTotal; }
  void SetTotal(double v);
  bool loadAccDefaultCurrency() const { return FloadAccDefaultCurrency; }
  void SetloadAccDefaultCurrency(bool v) { FloadAccDefaultCurrency = v; }
  bool CalcOtherAcc() const { return FCalcOtherAcc; }

 private:
  struct EntryRow;
  void AddOrMergeEntry(const EntryRow& row);
  // The debit and credit sums; `only` picks the entries whose first addition counts.
  template <class Pick>
  void Sums(Pick only, double& debit, double& credit) const;
  void LoadFromAdditionalAccounts(int ABill_id, const TDataSet& BillQry, bool JustReload, bool FillFromPOsBill,
                                  const std::string& sign);
  void LoadFromVoucher(const TDataSet& BillQry, bool JustReload, const std::string& sign);

  std::vector<std::unique_ptr<TDC_OtherAccounts>> FList;
  TDc_bill* FBill;
  Tu_session* Fsession;
  bool FloadAccDefaultCurrency = false;
  double FMadeanTotal = 0, FDaenTotal = 0, FTotal = 0;
  bool FCalcOtherAcc = false;
};

class TDC_ProcessAccountsList;

class TDC_ProcessAccount {
 public:
  explicit TDC_ProcessAccount(TDC_ProcessAccountsList& AParentProcessAccountList)
      : ParentProcessAccountList(&AParentProcessAccountList) {}
  void SetProAccVal(int Fld_AccId, int fld_Acc_ClientId, const std::string& Fld_AccName, double fld_AccValue,
                    const std::string& fld_AccNote, int fld_CC_ID, const std::string& fld_Acc_ClientName);

  int AccId = 0;
  int Acc_ClientId = 0;
  std::string AccName;
  double AccValue = 0;
  std::string AccNote;
  int CC_ID = 0;
  std::string Acc_ClientName;
  TDC_ProcessAccountsList* ParentProcessAccountList;
};

class TDC_ProcessAccountsList {
 public:
  explicit TDC_ProcessAccountsList(TDc_bill_detail* AParentBill_Detail) : ParentBill_Detail(AParentBill_Detail) {}
  virtual ~TDC_ProcessAccountsList() = default;

  TDC_ProcessAccount& Add(int AccId, int Acc_ClientId, const std::string& AccName, double AccValue,
                          const std::string& AccNote, int CC_ID, const std::string& Acc_ClientName);
  void Assgin(const TDC_ProcessAccountsList& Item);
  void Clear() { FList.clear(); }
  int Count() const { return static_cast<int>(FList.size()); }
  TDC_ProcessAccount& GetItem(int Index) const { return *FList.at(static_cast<size_t>(Index)); }
  void Delete(int Index);
  void Delete(TDC_ProcessAccount* val);
  double Total() const;

  TDc_bill_detail* ParentBill_Detail;

 private:
  std::vector<std::unique_ptr<TDC_ProcessAccount>> FList;
};

}  // namespace quenda
