// TBC_bill: the bill business object, the bill model with the rules that decide whether and how
// a bill is stored. Every caller that stores a bill (point of sale, plug-in host, imports,
// cancelling) fills or loads one and calls SaveData: optional grouping of equal lines, the
// validation CheckData, then InsUpBill, which writes the header, lines, stock postings,
// payments, links, the accounting voucher (or, for point-of-sale bills, one SQL script) and the
// follow-on work (generated bills, journal, origin closing, costs), then tells webhooks and
// plug-ins. DelBill removes a bill with everything that hangs on it.
//
// What callers may rely on:
// - One bill, one transaction: a save or a delete writes the bill's own rows, its voucher, its
//   sign-off rows and its follow-on work whole or not at all (a failure rolls all of it back and
//   reaches the caller). Validation writes nothing: the changes a question during CheckData
//   agrees to (payment links of an origin voucher, conformity rows) are made by the save.
// - Refusals go through ShowException: an EAccountException while exceptions are on; with
//   exceptions off a refused check still makes CheckData (and so SaveData) answer false.
// - Bill numbers (bill_tid, point-of-sale numbers and receipt numbers) are drawn by the server
//   inside the save's transaction under a lock of the bill type, so that workstations saving at
//   once never share one.
// - Webhooks of a save or delete are told after the transaction committed.
// - A save or a delete asks each of its questions once, also when its transaction runs a second
//   time after losing its locks: the second run takes the answers of the first. The host's recycle
//   procedure runs in each run, inside the delete's transaction (see TDelBillArgs).
#pragma once

#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/variant.h"
#include "bills/model/bill.h"
#include "core/types/arrays.h"
#include "admin/extensions/plugin.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

class TDc_bill_detail;
class TBC_Bond;
struct TInsUpState;
class TRunAnswers;

// The cash-register hook: asked before a new bill is written; false cancels the save.
using TFuncBoolean = std::function<bool()>;
// A host procedure run before a deleted bill's rows are removed.
using TProcControl = std::function<void()>;
// The cancel question and the progress of a cost recalculation.
using TCheckCancelFunc = std::function<bool()>;

// What DelBill does, with the defaults of a plain delete of a stored bill.
struct TDelBillArgs {
  bool CheckDelVaildation = true;
  // Called inside the delete's transaction before the bill's rows are removed, once in each run
  // of that transaction (a run that lost its locks is rolled back and run again), so that what it
  // writes through the session's connection stays exactly once, with the run that committed.
  // Writes it makes elsewhere are not taken back; in collecting mode it is called once.
  TProcControl SendToRecycle;
  bool JustRelease = false;
  bool ForceDelBill = false;
  int ReDirectRealtedBillToBillID = 0;
  int RedirectReleasedOrgin = 0, RedirectReleasedOrginId = 0;
  bool AddToPtpLog = true;
  std::string TransActionLogUuid = "getnewuuid";
  bool DeletePaperNote = true;
  bool DeleteBillHeader = true;
  bool ReCalcCost = false;
  // Collecting mode: the statements go here instead of being run.
  std::vector<std::string>* AddToSQl = nullptr;
};

class TBC_bill : public TDc_bill {
 public:
  TBC_bill(Tu_session& session, int BType_ID, bool LoadBillDefaults, TShowStorListFunc ShowStorListFunc = {},
           bool AUsePos_bill = false);
  ~TBC_bill() override;

  // ---- fields ------------------------------------------------------------------------------
  bool FUpdateStatus = false;  // an update also writes bill_status
  bool ReCalcCostForExchangeBills = false;
  bool FroceRecalcCost = false;
  bool GroupJustUnSavedItems = false;
  bool CollectVouchersOnEdit = false;
  bool UpdateBillUser = true;
  TFuncBoolean ECRFunc;
  bool SendBillToTax = false;

  // ---- save entry and small rules ----------------------------------------------------------
  bool SaveData(bool CheckDataVaildation, bool GroupSameData, bool SetAlterUser, bool GenerateNewBillTid,
                bool ARetransFerBillDetails, bool ARetransFerBillPoints, bool AGenerateBond, bool ACheckHAveItems,
                bool GenerateNewRid, bool AddToPtp);
  // The value a plug-in asks of the bill; DefVal for an unknown name.
  Variant SetDllVal(const std::string& ValueName, TValueType ValueType, const Variant& DefVal) const;
  TOnGetValue DllValues() const;
  bool CheckIfTbBillEditable();
  bool CheckVaildPaymentCondition();
  bool CheckPtArrValidation();
  static bool CheckIFBillEffectCost(Tu_session& session, int Fld_BtInout, bool Fld_BWorkAsReturn);

  // ---- validation --------------------------------------------------------------------------
  bool CheckData(bool CheckRefAmount, bool AGenerateBond, bool ACheckHAveItems);
  // The credit origin a credit return books against (0 for none).
  int GetReturnCreditOrigin(bool AGenerateBond);

  // ---- writing -----------------------------------------------------------------------------
  bool InsUpBill(bool AddToPtpLog, bool GenerateNewBillTid, bool SetAlterUser, bool RetransFerBillDetails,
                 bool TransferBond, bool TransFerStor, bool ARetransFerBillPoints, bool AGenerateBond,
                 bool GenerateNewRid);
  // The script that saves a point-of-sale bill (without running it), gathering the lines' gift
  // value and points into `st`; `appended` tells whether table, extra-account or delivery
  // statements were added.
  std::string PosBillScript(TInsUpState& st, bool& appended);
  // The statement that updates a stored header (the bill's debit and credit accounts given).
  std::string BillUpdateSql(const TInsUpState& st, bool SetAlterUser) const;
  // The note of paper notes and vouchers made from the bill.
  std::string GetBillDescription() const;

  // ---- deleting ----------------------------------------------------------------------------
  bool DelBill(int ABill_Id);
  bool DelBill(const TDelBillArgs& a);
  bool CheckDelete();
  bool CheckAllowBillDelete(bool ARaiseException);
  bool CheckAllowBillEdit(bool ARaiseException);

  // ---- last year's bills -------------------------------------------------------------------
  static int ImportRefBillFromLastYear(Tu_session& session, int ABillId, bool AUsePos_bill);

  // ---- JSON exchange -----------------------------------------------------------------------
  void AsQuendaJson(boost::json::object& AResJson) const;
  std::string GetAsString() const;
  void FromQuendaJson(const boost::json::object& AResJson, bool AloadDetailsDefaults);
  void SetAsString(const std::string& Value, bool AloadDetailsDefaults);

  // ---- plug-ins ----------------------------------------------------------------------------
  void DllClientPointsGetJson(boost::json::object& AResJson) const;
  void DllClientPointsCheckData();
  void DllClientPointsSaveData();
  bool NotifyTaxAfterSave();
  bool NotifyPluginOnDelete();

  // ---- generated bills ---------------------------------------------------------------------
  void CheckOrderReversation(int Orid, int ordertypeid, bool Fordelete);
  void CheckBillReversation(int ABill_Id, bool AUseBillRes, int ABilltypeid, bool AFordelete,
                            bool AGeneratedBillUseReservation);
  void CheckDiscount(bool Fordelete);
  void MakeExchangeInBill(int OrginId, bool ForDelete, const std::string& AExchangeUUid);
  void UpdateSourceBillPricess(int SourceBillId, int SubBillid, bool UpdateOrginFromSub);

  // ---- costs -------------------------------------------------------------------------------
  static bool RecalBillCostPrice(Tu_session& Session, int Bill_Id, int BillTypeid, int Brid, TDateTime Frmdate,
                                 TDateTime todate, const TCheckCancelFunc& CheckCancelFunc,
                                 const TIncProgress& IncProgressPro, const TShowProgress& SetProgressMax,
                                 const IntArray& MatList);
  // The stored lines of the bill before a save or a delete changed them: their cost keys, the
  // bill's date and type then.
  struct TCostsBefore {
    std::vector<TCostKey> keys;
    TDateTime date;
    int type = 0;
  };
  // With `before` (a stored bill changed) the items and the date its lines had before count
  // too, and only the lines of other bills.
  void CheckCostRecalcing(IntArray MatList, IntArray ABill_List, bool AddToSchedule,
                          const TCostsBefore* before = nullptr);
  static void RecalcMatCost(Tu_session& Session, TDateTime FrmDate, TDateTime todate, const IntArray& MatList,
                            int brid, const TIncProgress& IncProgressPro, const TCheckCancelFunc& CheckCancelFunc,
                            const TShowProgress& SetProgressMax, bool AddToSchedule);

  // ---- follow-on work ----------------------------------------------------------------------
  void EndOfBillInsertUpdateDelete(OPerationMode mode, bool ReCalcCost, bool AddToPtpLog,
                                   const std::string& TransActionLogUuid, const IntArray& BillMatList,
                                   const std::string& AExchangeUUid);

  // ---- later payments ----------------------------------------------------------------------
  // Each is one transaction: what remains to pay is read again under the lock of the bill's
  // voucher inside it, so that stations paying one bill at once never pay more than it owes;
  // a payment above what remains is refused (1381) and leaves nothing.
  int AddBondPayment(int AbondTypeId, double AVal, TDateTime ADate, int ABrid, int ACurId, int ARAcc,
                     double ACurEqual, int Adelid, const std::string& Anote, const std::string& Abond_r_id);
  int AddPaperPayment(int APaperTypeId, TDateTime AMaturityDate, const std::string& APnNumber, double AVal,
                      TDateTime ADate, int ABrid, int ACurId, double ACurEqual, const std::string& ADrawer,
                      int ABankId, int AExportBankId, int Adelid, const std::string& Anote,
                      const std::string& AInternalnumber);

  // ---- cancel, grouping, edit lock ---------------------------------------------------------
  bool CancelBill();
  void GroupSameBillDetails();
  static bool CheckEditAfterPrintPer(Tu_session& Session, int billid, int ATb_Id, const std::string& ATbBill);

  // A sibling object on the same session and kind, with this bill's error and dialog callbacks
  // and its progress forwarded here; made for type `BType_ID`, it starts from that type's
  // defaults (cash or credit, accounts, stores).
  std::unique_ptr<TBC_bill> NewBillLikeThis(int BType_ID = 0) const;

 private:
  friend struct TInsUpState;
  // ShowException that also remembers the refusal for the exceptions-off case.
  void Refuse(const std::string& text, int code) const;
  void RefuseTerm(int term, int code) const;
  // The line-copy hook of generated in-bills.
  static void AssignDeliveryStore(const TDc_bill_detail& from, TDc_bill_detail& to);

  // Save steps.
  bool DoInsUpBill(TInsUpState& st);
  // Locks the stored bill's header row; false (refused) when another station changed the bill
  // since this object read it.
  bool LockStoredBill();
  // False when an offer the bill records has no use left (refused, to be rolled back).
  bool WriteStoredHeader(TInsUpState& st, bool SetAlterUser);
  void WriteNewHeader(TInsUpState& st);
  void WriteLines(TInsUpState& st);
  void WriteLine(TInsUpState& st, TDc_bill_detail& line, bool IsSub);
  // What a written line adds to the gift value and total and to the client points.
  void GatherLinePoints(TInsUpState& st, const TDc_bill_detail& line, bool IsSub) const;
  void WriteBillPoints(TInsUpState& st);
  // The client points of the bill: the client-points plug-in's save when one is installed, else
  // (not for an imported bill) a points row of the bill's value, its gifts and the line points.
  void WriteClientPoints(const TInsUpState& st, int origin);
  // Whether this save turns the paper notes paid with into notes of their own (which then never
  // become payment rows).
  bool BooksPaperNotes(const TInsUpState& st) const;
  void WritePaperNotePayments(TInsUpState& st);
  void WriteSideRecords(TInsUpState& st);
  bool WritePosBillScript(TInsUpState& st);
  // Offer use limits, checked again under the offers' row locks inside the save.
  void PrepareOfferLimits(TInsUpState& st) const;
  // The lock and the count ride with the save's next round trip.
  void AnnounceOfferLimits(const TInsUpState& st) const;
  bool OfferUsesLeft(TInsUpState& st);
  void RefuseUsedUpOffer(TInsUpState& st, const std::string& offer_name);
  void BuildBillVoucher(TInsUpState& st);
  bool RunPendingChanges();
  void CheckNowAndInSave(const std::string& lock, const std::string& text, int code,
                         const std::function<bool()>& broken);
  void RunAfterCommit(TInsUpState& st);

  // Later payments: the bill may take one (a type given, stored, with a client and a voucher),
  // and the amount with its defaults fits what is still open.
  struct TLaterPayment {
    double val;
    int cur;
    double rate;
    int branch;
    TDateTime date;
    double remain = 0;
    bool same_currency = true;
  };
  bool LaterPaymentAllowed(int ATypeId, int ANoTypeCode) const;
  bool LaterPaymentAmount(TLaterPayment& p, int ABranchDocKind, int ATypeId) const;
  bool LaterPaymentStillOpen(const TLaterPayment& p) const;
  // Runs `save` in the payment's own transaction after LaterPaymentStillOpen; true when it
  // was committed.
  bool SaveLaterPayment(const TLaterPayment& p, const std::function<bool()>& save);

  // Notes the stored lines' costs before this save or delete changes them (inside its
  // transaction, under the bill's lock).
  void NoteCostsBefore();
  // After a stored bill was saved again or deleted: every cost key it had or has gets the last
  // cost its lines leave it at, including a key left with no line of it.
  void SetChangedKeysLastCost(OPerationMode mode);
  // Whether the bill only takes goods out at the average, now and (`before`) as it was stored.
  bool LeavesTheAverage(const TCostsBefore* before);
  // Adds the items from `FrmDate` on to the nightly recalculation task, or makes the task.
  static void AddToRecalcTask(Tu_session& Session, TDateTime FrmDate, const IntArray& MatList);

  // Delete steps.
  bool DoDelBill(const TDelBillArgs& a, TRunAnswers& answers, std::vector<std::string>& sql, IntArray& items,
                 bool& order_origin);
  void CollectPosDeletes(std::vector<std::string>& sql) const;

  // Refusals remembered while exceptions are off (reset by CheckData).
  mutable bool FRefused = false;
  // Changes the user agreed to during CheckData, made by the next save.
  std::vector<std::function<void()>> FPendingChanges;
  std::optional<TCostsBefore> FCostsBefore;
};

}  // namespace quenda
