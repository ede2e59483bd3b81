// Operations on paper notes: collecting a cheque, handing it on, returning it... Each operation
// is of an operation type (TDC_OperationType, a row of `paper_operationType`) and is booked as
// a voucher of origin 75 whose lines move value of the note between two accounts; the note's
// remaining value and state follow from those vouchers (TDC_PaperNote::UpdatePaperStat).
// TDC_GetPaper is one operation on one note: it loads the note, takes accounts, value,
// currency and commission from the operation type and the note, lets the caller adjust them,
// checks them and saves the voucher.
//
// What callers may rely on: refusals are EAccountException (1296 a note that is missing or above
// the user's level, 1302..1310 the operation, 1460..1462 the operation type); nothing is written
// before Save's checks pass. Save is one transaction: it checks the note's remaining value as
// stored at that moment, under the note's row lock, and numbers its voucher inside it, so that
// stations working on one note at once never collect it twice nor share a voucher number.
#pragma once

#include <memory>
#include <string>

#include "common/datetime.h"
#include "session/base/host_callbacks.h"

namespace quenda {

class Tu_session;

class TDC_OperationType {
 public:
  explicit TDC_OperationType(Tu_session& Session);

  int Pnop_id() const { return FPnop_id; }
  void Clear();
  bool loadRecord(int id);
  bool CheckData();
  bool SaveData();
  bool deleteReocrd();

  std::string Pnop_name;
  std::string Pnop_ename;
  std::string Pnop_DisplayName;
  int Pnop_direction = 0;
  bool Pnop_InitialOP = true;
  bool Pnop_FinalOP = true;
  bool Pnop_divisible = false;
  std::string Pnop_AvilabelAfterPnops;
  int Pnop_FAccId = 0;
  int Pnop_FAccType = 0;
  int Pnop_SAccId = 0;
  int Pnop_SAccType = 0;
  bool Pnop_Calccommision = false;
  int Pnop_BnTypeId = 0;

 protected:
  Tu_session& FSession;

 private:
  int FPnop_id = 0;
  std::string FPnop_uuid;
};

class TDC_GetPaper {
 public:
  // Loads note Apn_id (or the open note numbered Apn_number) and prepares operation AoptypeId;
  // AAddDetToBnId names a voucher that receives the lines instead of a new one.
  TDC_GetPaper(Tu_session& session, int Apn_id, int AoptypeId, int AAddDetToBnId, const std::string& Apn_number);
  ~TDC_GetPaper();

  double CalcRemain() const;
  double PnRemain() const;
  bool CheckVaildData();
  std::string GetOPname() const;
  bool Save();
  void SetClassExternalEvents(TDialogMsg DialogMsg) { FDialogMsg = std::move(DialogMsg); }

  // ---- properties --------------------------------------------------------------------------
  void SetAccID(int v) { (FIsRec ? FMadeanAcc : FDaenAcc) = v; }
  void SetCcId(int v) { (FIsRec ? FDaenCC : FMadeanCC) = v; }
  int MadeanAcc() const { return FMadeanAcc; }
  void SetMadeanAcc(int v) { FMadeanAcc = v; }
  int DaenAcc() const { return FDaenAcc; }
  void SetDaenAcc(int v) { FDaenAcc = v; }
  int ClientAccId() const { return FIsRec ? FMadeanClientAccId : FDaenClientAccId; }
  void SetClientAccId(int v) { (FIsRec ? FMadeanClientAccId : FDaenClientAccId) = v; }
  int DaenClientAccId() const { return FDaenClientAccId; }
  void SetDaenClientAccId(int v) { FDaenClientAccId = v; }
  int MadeanClientAccId() const { return FMadeanClientAccId; }
  void SetMadeanClientAccId(int v) { FMadeanClientAccId = v; }
  TDateTime MaturityDate() const { return FMaturityDate; }
  void SetMaturityDate(TDateTime v) { FMaturityDate = v; }
  int MadeanCC() const { return FMadeanCC; }
  void SetMadeanCC(int v) { FMadeanCC = v; }
  int DaenCC() const { return FDaenCC; }
  void SetDaenCC(int v) { FDaenCC = v; }
  double PaymentVal() const { return FPaymentVal; }
  void SetPaymentVal(double v) {
    if (FCanChangePayment) FPaymentVal = v;
  }
  int Cur_id() const { return FCur_id; }
  void SetCur_id(int v) { FCur_id = v; }
  double Cur_Equal() const { return FCur_Equal; }
  void SetCur_Equal(double v) { FCur_Equal = v; }
  bool CanChangePayment() const { return FCanChangePayment; }
  double CommVal() const { return FCommVal; }
  void SetCommVal(double v);
  int CommAcc() const { return FCommAcc; }
  void SetCommAcc(int v) { FCommAcc = v; }
  int CommRAcc() const { return FCommRAcc; }
  void SetCommRAcc(int v) { FCommRAcc = v; }
  const std::string& Pn_OPNote() const { return FPn_OPNote; }
  void SetPn_OPNote(const std::string& v) { FPn_OPNote = v; }
  int Bill_id() const { return FBill_id; }
  void SetBill_id(int v) { FBill_id = v; }
  int LastInsertedBN() const { return FLastInsertedBN; }
  const std::string& pnt_name() const { return Fpnt_name; }
  const std::string& Pn_number() const { return FPn_number; }
  int pn_id() const { return Fpn_id; }
  int pnt_id() const { return Fpnt_id; }

 private:
  void LoadPaperNote();
  void LockPaperNote();
  bool SaveOnce();
  double RemainFor(double value, double remain) const;
  void PrepareOperation();
  int LastNoteAccount() const;
  int FirstAccount(int type, int& client_acc) const;
  int SecondAccount(int type, int& client_acc) const;

  Tu_session& FSession;
  std::unique_ptr<TDC_OperationType> Foptype;
  int Fpn_id = 0, Fpn_prelevel = 0, FAddDetToBnId = 0, Fpn_tid = 0, Fpnt_id = 0;
  double Fpn_remainVal = 0, Fpn_ComValue = 0;
  int Fpn_curid = 0;
  double Fpn_curequal = 0;
  int Fpnt_comacc = 0, Fpnt_acomacc = 0;
  bool FIsRec = false;
  int Fpn_fto_accid = 0, Fpn_Client_accid = 0, Fpn_accid = 0, Fpn_brid = 0, Fpnt_bankid = 0;
  std::string Fpnt_name, FPn_number, Fpn_note, FPn_OPNote;
  int Fpn_stat = 0, Fpn_delid = 0;
  bool FCanChangePayment = true;
  int FMadeanAcc = 0, FDaenAcc = 0, FDaenClientAccId = 0, FMadeanClientAccId = 0;
  TDateTime FMaturityDate;
  int FMadeanCC = 0, FDaenCC = 0;
  double FPaymentVal = 0;
  int FCur_id = 0;
  double FCur_Equal = 0;
  double FCommVal = 0;
  int FCommAcc = 0, FCommRAcc = 0;
  int FLastInsertedBN = 0;
  int FBill_id = 0;
  TDialogMsg FDialogMsg;
};

}  // namespace quenda
