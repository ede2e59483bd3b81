// TBC_Pos: the business object behind a sales terminal of the restaurant and point-of-sale
// screens. It is a bill in point-of-sale mode holding one bill at a time: the open bill of a
// restaurant table (table mode) or a counter bill (fast food, take-away, delivery). It opens a
// table's bill, takes the edit marks of the bill and the table, saves the bill while the table
// stays open (no number, no voucher), closes it through the bill save (number, voucher,
// journal), saves and deletes counter bills, edits lines under the user's or a supervisor's
// rights, moves and splits tables, and keeps the waiter and delivery rules.
//
// What callers may rely on:
// - Refusals raise EAccountException before anything is written: 1474 a closed bill saved,
//   1475 no table, 1477 a right refused (the supervisor was asked first) or a waiter refused,
//   1478 a closed bill changed, 1479 a printed bill changed without right or confirmation,
//   1480 a management table without notes, 1481 a move to the same table, 1482 a save outside
//   edit mode, 1483 an inactive table, and 1403 from the edit marks of another terminal.
// - A failed bill save answers false: nothing is printed and no station is told.
// - Each save, close, move, split and its undoing is one transaction. One the server gives up to
//   another workstation (a deadlock, a lock wait time-out) runs once more, then is refused with
//   1403 (term 10521); the server's text never reaches the caller. Under the rows' locks an
//   operation checks again that its bill is still the open bill of its table as it read it, and
//   that the other table and bill it changes are as it saw them: 1403 (term 10520) otherwise.
//   A failed operation leaves this object on its bill and table as before.
// - Edit marks of this object (bill 39, table 48) are released when it is destroyed.
// - Line edits change the bill in memory only; the next save writes them. Changes to saved
//   lines, and every price change, are written to the restaurant activity log.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bills/rules/bc_bill.h"
#include "core/types/operation_mode.h"
#include "pos/kitchen/station_notify.h"

namespace boost::json {
class object;
}

namespace quenda {

class TBC_CallBack;
class TBC_Table;
class TPosKitchen;
class TDC_hall;
class TBillMatList;
class TDc_bill_detail;
class TDc_bill_detailsList;
struct TResActivity;

// One item of one part of a split request.
struct tbmat {
  int Mat_Id = 0;
  std::string mat_Name;
  double mat_amount = 0;
  int ut_id = 0;
  std::string ut_name;
  std::string Notes;
  double Price = 0;
  bool IsGift = false;  // the quantity is a gift quantity
};

// One part of a split: its client text (the part's bill notes) and items.
struct TbRec {
  std::string Tb_Client;
  std::vector<tbmat> Tb_MAt;
  std::string Tb_Code;
};

// A split request of one open table bill.
struct TbArr {
  std::vector<TbRec> tblist;
  int Bill_Id = 0;
  int tbid = 0;
  int GarsId = 0;
  std::string tbcode;
  int UserCount = 0;
};

class TBC_Pos : public TBC_bill {
 public:
  TBC_Pos(Tu_session& session, int BType_ID, TRefreshClientsTables ARefreshClientsTables = {},
          TRefreshRefreshKitchens ARefreshRefreshKitchens = {});
  ~TBC_Pos() override;

  // ---- state ---------------------------------------------------------------------------------
  using TBC_bill::Clear;
  using TBC_bill::LoadBill;
  void Clear(bool ASetDefault);
  bool LoadBill(int ABillID);
  bool FastFoodMode() const { return Pos_id == 0 && TB_ID == 0; }
  bool TbMode() const { return TB_ID != 0; }
  bool TableHaveTax() const;
  bool PosHaveTax() const;
  int tb_id() const { return TB_ID; }
  void Settb_id(int Value);
  std::string Sec_Name() const;
  std::string Tb_Code() const;
  bool TableEditMode() const { return FTableEditMode; }
  void SetTableEditMode(bool Value);
  TBC_Table& Tb() const { return *Tb_; }
  TDC_hall& Hall() const { return *Hall_; }
  OPerationMode Mode() const { return Fmode; }
  // The kitchen and table-bill printing of this bill: the snapshot of the lines as last sent
  // to the kitchen, the lines a pass skips, and where tickets and bills are printed.
  TPosKitchen& Kitchen() const { return *FKitchen; }
  TBillMatList& OrginalBillDetailsList() const;
  const std::vector<const TDc_bill_detail*>& SkipPrintList() const;

  // ---- table bills ---------------------------------------------------------------------------
  bool TableLoadBill(int ATbId, int ASpecailBillId, int AAgrsonId);
  bool TableSaveBill(bool APerformKitechPint, bool AddLog);
  bool TableClose(bool& tbDeleted, int AGarsonId, int ASuperVisorId, double RemainVal, const std::string& PrinterName,
                  bool ARetransferDetails);
  TDateTime TableUpdateDAtetime();
  int SetTbBillTId();
  // Draws the bill's number and runs Save in one transaction, so that terminals drawing at once
  // wait for each other; when Save fails or raises the bill keeps the number it had.
  bool SaveWithTbBillTId(const std::function<bool()>& Save);
  bool TableCheckIfClosed() const;
  bool TableCheckIfModifyAble();
  bool TableIsPrinted() const;
  int TableAdd(const std::string& ATbCode, int ASecId, int AGarsonId);

  // ---- counter bills -------------------------------------------------------------------------
  bool PosSaveBill(bool APerformKitechPint);
  bool PosDelBill(bool CheckDelVaildation, const TProcControl& SendToRecycle);

  // ---- lines, payments, JSON -----------------------------------------------------------------
  bool AddMatList(const TBillMatList& ABillMatList);
  void PaymentClear();
  void PaymentAddCash(double Pval, int ACurId, double ACurEqual);
  bool PaymentAddCredit(int APT_id, double Pval, const std::string& ACCardId, TDateTime AExp,
                        const std::string& ACArdHolder);
  void SetPaytype(int APT_id);
  void AsQuendaJson(boost::json::object& AResJson) const;
  bool RemoveResurantDiscountFromOtherAccs();
  static double GetOT_Value(Tu_session& session, TDateTime OT_Date, TDateTime OTD_Time);

  // ---- line edits under supervisor permission ------------------------------------------------
  bool DeleteBillDetailPermission(int& ASuperVisorId);
  bool DecBillDetailAmountPermission(int& ASuperVisorId);
  bool EditBillDetailAmountPermission(int& ASuperVisorId);
  bool EditBillDetailGiftsPermission(int& ASuperVisorId);
  bool EditBillDetailPricePermission(int& ASuperVisorId);
  bool EditBillDetailPriceTotalPermission(int& ASuperVisorId);
  bool EditBillDetailDiscountPermission(int& ASuperVisorId);

  bool DeleteBillDetail(TDc_bill_detail* ABillDetailsId, int ASuperVisorId, bool ACheckPermission);
  bool DeleteBillDetail(int ABillDetailsId, int ASuperVisorId, bool ACheckPermission);
  bool EditBillDetailAmount(TDc_bill_detail* ABillDetailsId, double AAmount, int ASuperVisorId, bool ACheckPermission);
  bool EditBillDetailAmount(int ABillDetailsId, double AAmount, int ASuperVisorId, bool ACheckPermission);
  bool EditBillDetailGifts(TDc_bill_detail* ABillDetailsId, double AGiftAmount, int ASuperVisorId,
                           bool ACheckPermission);
  bool EditBillDetailGifts(int ABillDetailsId, double AGiftAmount, int ASuperVisorId, bool ACheckPermission);
  bool EditBillDetailPrice(TDc_bill_detail* ABillDetailsId, double APrice, int ASuperVisorId, bool ACheckPermission);
  bool EditBillDetailPrice(int ABillDetailsId, double APrice, int ASuperVisorId, bool ACheckPermission);
  bool EditBillDetailPriceTotal(TDc_bill_detail* ABillDetailsId, double ATotal, int ASuperVisorId,
                                bool ACheckPermission);
  bool EditBillDetailDiscount(TDc_bill_detail* ABillDetailsId, double ADiscountVal, int ASuperVisorId,
                              bool ACheckPermission);
  bool EditBillDetailDiscountPercent(TDc_bill_detail* ABillDetailsId, double APercent, int ASuperVisorId,
                                     bool ACheckPermission);
  bool EditBillDetailNote(int ABillDetailsId, const std::string& AAcc_Notes, int ASuperVisorId);

  // ---- table moves and splits ----------------------------------------------------------------
  bool TableMoveToOtherTabel(int ANewTbId, int ASuperVisorId);
  bool TableMoveBillDetailToAnotherBill(TDc_bill_detail* ABillDetail, int ANewBillId, int ANewTbId,
                                        int ASuperVisorId);
  void SplitTbl(TbArr& Arr, int ASuperVisorId);
  bool UndoSplitTbl(int tbid, int GarsId, int ASuperVisorId);
  // Takes the moved line's quantity and then gift quantity off the matching lines (same item,
  // unit and note), from the last one up; lines left with nothing are removed.
  static void ReduceLinesOfItem(TDc_bill_detailsList& list, const TDc_bill_detail& moved);
  // The same over the kitchen snapshot, so that the kitchen prints nothing for a moved line.
  void ReduceSnapshotOfItem(const TDc_bill_detail& moved);

  // ---- waiters and delivery states -----------------------------------------------------------
  static int CheckGarconforTb(Tu_session& session, int cur_tbid);
  int GetGarsonId();
  bool CheckGarsonPermission(int CurTb_State, int AGarsonId, bool DontAskForGarsonIfSame, bool JustCheckMangmentTb);
  static std::string DeliveryStatName(Tu_session& Asession, int AStat);
  static int DeliveryStatColor(Tu_session& Asession, int AStat);
  static bool SetDeliveryStat(Tu_session& Asession, int ABillId, int AStat);
  static bool MakeBillAsDeliverd(Tu_session& Asession, int ABillId, int Driver_ID, TDateTime ADeliveryDateTime,
                                 int AStat, const std::string& ANotes);

  // ---- public fields -------------------------------------------------------------------------
  TRefreshClientsTables RefreshClientsTables;
  TRefreshRefreshKitchens RefreshKitchens;
  bool Isplited = false;
  bool ResetOrderNumber = false;

 private:
  // The stations and kitchens are told of a change (the events, else the callback channel).
  void NotifyStations(int ATbId1, int ATbId2, int ASecId, int ABillID);
  // The bill's "aftersavebill" notice to the tax-authority plug-in, whatever the bill type says.
  void NotifyAfterSave();
  void ApplyTableTaxes();
  // Whether the current table has more than one open bill.
  void ReadIsplited();
  void AdjustConsumption();
  // One activity-log row with the defaults of this bill (uuid, table, waiter, status 2,
  // sales representative) shaped by `shape`.
  void LogActivity(int kind, int supervisor, const std::function<void(TResActivity&)>& shape = {});
  // A row of kind 5 for every line not saved yet (its delivery time cleared).
  void LogNewLines();
  // The right of the table above (fast food, else table or terminal), a supervisor may grant it.
  bool CheckLinePermission(int FastFoodPrivilege, int OtherPrivilege, int& ASuperVisorId);
  bool CheckPrivilegeOrSupervisor(int Privilege, int& ASuperVisorId);
  TDc_bill_detail* LineById(int ABillDetailsId) const;
  // The refusals of TableSaveBill's own (1475, 1482 when InEditMode, 1474, 1480), so that an
  // operation saving several bills can make them before it writes anything.
  void CheckTableSave(bool InEditMode) const;
  // The save of an open table bill and of a closing; only the changing flags differ.
  bool SaveOpenTableBill(bool new_bill);
  std::unique_ptr<TBC_Pos> SecondController() const;
  // The move of this bill to table ANewTbId, read already into `target`: merged into its open
  // bill when that has lines, else moved.
  bool MoveBillToTable(TBC_Table& target, int ANewTbId, int ASuperVisorId);
  // Loads the bill being split again and saves part `i` of the request as its bill: the first
  // part keeps the split bill itself, every later one becomes a new bill of the table.
  bool SaveSplitPart(const TbArr& Arr, int i, int supervisor);
  // Undoing a split: the open bills of the table in id order, read under their locks; the lines
  // of bill `id` taken into bill `kept`, whose header then goes.
  IntArray LockedOpenBills(int tbid) const;
  void JoinSplitBill(int id, int kept);
  TDelBillArgs PosDeleteArgs() const;

  // ---- document transactions (pos_transactions.cpp) ------------------------------------------
  // Runs `work` as one transaction, committed when it answers true; one lost to another
  // workstation is run once more (RunDocumentTransaction). A run that raises or answers false
  // gives the bill back its ids, numbers and stamp, then `undo` puts back what else `work`
  // changed of this controller, so that the next run starts where the first one did.
  bool RunTableTransaction(const std::function<bool()>& work, const std::function<void()>& undo = {});
  // The table rows' locks, taken by every operation that changes which bills a table holds.
  void LockTables(int ATbId1, int ATbId2) const;
  // The ids of the open bills of a table, in id order ("" for a free table).
  std::string OpenBillsOf(int ATbId, bool Locking) const;
  // Under their locks: refuses (1403) a table whose open bills are no longer `ABills`.
  void CheckOpenBillsOf(int ATbId, const std::string& ABills) const;
  // Under the bill's lock: refuses (1403) a bill that is no longer an open bill of that table,
  // or was changed since it was read with `AStamp` ("" when not known).
  void CheckOpenTableBill(int ABillId, int ATbId, const std::string& AStamp) const;
  void CheckOwnOpenBill() const;

  Tu_session* Fsession;
  double FPerDisc = 0;
  double FAddedDiscount = 0;
  std::unique_ptr<TBC_CallBack> FCallBack;
  std::unique_ptr<TStationNotifier> FNotifier;
  std::unique_ptr<TPosKitchen> FKitchen;
  int FOldOperation_Kind = -1;
  bool FTableEditMode = false;
  OPerationMode Fmode = MyInsert;
  std::unique_ptr<TBC_Table> Tb_;
  std::unique_ptr<TDC_hall> Hall_;
};

}  // namespace quenda
