// TDC_PaperNote: one cheque or promissory note (a row of `paper_note`) that the company
// receives (pn_InOut 0) or issues (1), of a paper-note type. Saving a note can book its own
// voucher (origin 57) or add its lines to a voucher being saved; operations on the note are
// vouchers of origin 75 whose lines carry the note's id in MM_BD_ID, and UpdatePaperStat
// recomputes from them the note's remaining value and state. TBC_PaperNote adds a load that
// fails with a business error, the one-call issue of a paid note and the print variables.
//
// What callers may rely on:
// - A new note (pn_id 0) after Clear is dated now on the server, in the basic currency, of the
//   session user, with a new uuid from the server.
// - CheckData raises EAccountException (2001..2008, 1402, 1326/1327 and the custom-field codes)
//   or answers false for a refused date, branch or period; SaveData writes nothing then.
// - SaveData is one transaction; a new note's number (pn_tid) is drawn in it under the lock of
//   its type's row, so that sessions saving notes of one type at once never share a number.
// - State: 1 for a cash note; 0 without operations, or when the last operation has direction -1
//   while value remains; else the id of the last operation type.
#pragma once

#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "session/base/host_callbacks.h"
#include "stock/writers/voucher_deletes.h"
#include "vouchers/paper_note_type.h"

namespace quenda {

class Tu_session;
class TCustomFields;
class TCustomFieldsVal;
class TDC_Bond;
class TMarluxRepVariables;

// One counter-account of a note's voucher.
class TPaperAcc {
 public:
  void Clear() { *this = TPaperAcc(); }
  boost::json::object ToJson() const;

  int Acc_Id = 0;
  int CC_Id = 0;
  double Acc_Val = 0;  // never negative
  std::string Acc_Note;
};

class TPaperAccs {
 public:
  explicit TPaperAccs(Tu_session& session) : Fsession(&session) {}
  void Clear() { FList.clear(); }
  int Count() const { return static_cast<int>(FList.size()); }
  const TPaperAcc& operator[](int i) const { return *FList.at(static_cast<size_t>(i)); }
  void AddRecord(int AAcc_Id, int ACC_Id, double AAcc_Val, const std::string& AAcc_Note);
  // The counter-accounts of voucher pn_bnid, kept only when it has more than one.
  bool LoadPaperAccs(int pn_InOut, int pn_bnid);

 private:
  Tu_session* Fsession;
  std::vector<std::unique_ptr<TPaperAcc>> FList;
};

using TPaperRecycleProc = std::function<void()>;

class TDC_PaperNote {
 public:
  explicit TDC_PaperNote(Tu_session& usersession);
  virtual ~TDC_PaperNote();
  TDC_PaperNote(const TDC_PaperNote&) = delete;
  TDC_PaperNote& operator=(const TDC_PaperNote&) = delete;

  Tu_session& Session() const { return FUsersession; }

  void Clear();
  bool LoadPaperData(int id);
  bool LoadPaperByPnNummber(const std::string& AVal);
  void LoadCustomFieldsType();
  bool CheckData();
  // AAddDetToBnId: the voucher that receives the note's lines instead of the note's own one.
  bool SaveData(bool CheckDataVaildation, int ABondSeries, TDC_Bond* AAddDetToBnId, bool AUpdateBondHeader,
                bool ASaveBond, const TPaperAccs* AMultiAccs_Arr, bool AGenerateToAccMoneyMoves,
                bool AOnlyGererateBond, bool UpdateBnOrginId, bool AddEndOfPnInsertUpdateDelete);
  // Deletes the note with its vouchers in one transaction. SendToRecycle is called inside it
  // before the rows are removed, once in each run (a run that lost its locks is rolled back and
  // run again), so that what it writes through the session's connection stays exactly once.
  // A note loaded on its own is saved or deleted only over what was loaded: another station's
  // save, operation or delete since refuses both (1403); a note no longer stored is not deleted
  // (false).
  bool DeletePaperNot(const TPaperRecycleProc& SendToRecycle, bool ForecDelete, bool AddToPtpLog,
                      const std::string& TransActionLogUuid, bool withprogress, bool DeletePaperBond);
  // A note that its group or voucher loaded is checked with that document.
  void ForgetStoredStamp() { FStoredStamp.clear(); }
  int getdefaccid() const;
  bool HaveOPerations() const { return pn_stat != 0 && !pn_iscache; }
  int GetNewPn_Tid() const;
  static int GetNewPn_Tid(Tu_session& ASession, int Apn_type);
  // Inside a transaction: holds the numbers of notes and groups of the type until it ends.
  static void LockTypeNumbers(Tu_session& ASession, int Apn_type);
  void SetClassExternalEvents(TErrorMsg ErrorMsg, TDialogMsg DialogMsg, TShowProgress ShowProgress,
                              TIncProgress IncProgress, TCloseProgress CloseProgress);
  // Replaces the uuid only for callers that know the guard word.
  void SetPn_uuid(const std::string& APn_uuid, const std::string& APwd);
  const std::string& pn_uuid() const { return Fpn_uuid; }
  int PaperTypeId() const;
  void SetPaperTypeId(int Value);

  static void DeletePaperClientPoints(Tu_session& Session, int APn_Id);
  static int GetCashPaperCashAcc(Tu_session& Session, int ABankId);
  static bool CheckISPaperBond(int BnOrgin);
  static void UpdatePaperStat(Tu_session& Session, int pn_id);
  static void ResortPaper(Tu_session& Session, TDateTime Frmdate, TDateTime Todate);

  void AsQuendaJson(boost::json::object& AResJson) const;
  void FromQuendaJson(const boost::json::object& AResJson);
  boost::json::object ToJson() const;

  int pn_id = 0;
  int pn_tid = 0;
  std::string pn_number;
  TDateTime pn_releasedate;
  TDateTime pn_MaturityDate;
  int pn_InOut = 0;
  int pn_fto_accid = 0;
  int pn_fto_ccid = 0;
  int pn_accid = 0;
  int pn_ccid = 0;
  double pn_value = 0;
  int pn_curid = 0;
  double pn_curequal = 0;
  std::string pn_note;
  int pn_prelevel = 0;
  int pn_uid = 0;
  int pn_brid = 0;
  TDateTime pn_Cdatetime;
  int pb_bnid = 0;
  int pn_stat = 0;
  int pn_orgin = 0;
  int pn_orginid = 0;
  double pn_ComValue = 0;
  double pn_remainVal = 0;
  std::string pnt_enternalnum;
  int pnt_bankid = 0;
  std::string pn_payee;
  int pnt_exporterbankid = 0;
  int pn_delid = 0;
  std::string pn_drawer;
  std::string pn_drawee;
  bool pn_iscache = false;
  bool pn_FPOnly = false;
  bool pn_DueDate = false;
  bool pn_CO = false;
  int pn_ClientId = 0;
  int pn_Client_accid = 0;
  int pn_mseries = 0;
  std::string Pn_Sn;
  std::unique_ptr<TBC_PaperNoteType> PaperNoteType;
  std::unique_ptr<TCustomFieldsVal> PaperCustomFieldsVal;
  std::unique_ptr<TCustomFields> paperCustomField;

 protected:
  TPaperNoteDeleteEvents FEvents;  // the host's callbacks
  TDateTime FApn_releasedate;
  // Set while a new note's number is made from the notes stored: drawn again inside the save,
  // after its type's lock.
  std::function<std::string()> FDrawNumber;

 private:
  // One try of SaveData's transaction.
  void WriteNote(bool CheckDataVaildation, int ABondSeries, TDC_Bond* AAddDetToBnId, bool AUpdateBondHeader,
                 bool ASaveBond, const TPaperAccs* AMultiAccs_Arr, bool AGenerateToAccMoneyMoves,
                 bool AOnlyGererateBond, bool UpdateBnOrginId, bool AddEndOfPnInsertUpdateDelete);

  // The version of the stored note, which any write of its row moves; empty when it is not
  // stored.
  std::vector<std::string> StoredStampSql(int id, bool Locking) const;
  std::string ReadStoredStamp(int id, bool Locking) const;

  std::string Fpn_uuid;
  std::string FStoredStamp;
  Tu_session& FUsersession;
};

class TBC_PaperNote : public TDC_PaperNote {
 public:
  using TDC_PaperNote::TDC_PaperNote;

  // Loads the note; EAccountException 2000 when there is no such note.
  void LoadPaper(int id);
  // Fills and saves a paid note of type AVoucherTypeId for a document.
  bool AddVoucher(int AVoucherTypeId, double AValue, int AccId, int ABranchId, int ACurId, double ACurEqaul,
                  int AOrgin, int AOrginid, int AClientId, const std::string& APaper_Numer, int ccid);
  // The group "PaperNoteInfo" of print variables, into the report-variable tree or, as plain
  // lines ("||" + caption, then "caption|value"), into a list.
  void AddPrintPaperInfo(TMarluxRepVariables& str) const;
  void AddPrintPaperInfo(std::vector<std::string>& str) const;

 private:
  std::vector<std::pair<std::string, std::string>> PrintVariables(std::vector<std::string>* names) const;
};

}  // namespace quenda
