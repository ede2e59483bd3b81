// TDC_acc_chart / TBC_acc_chart: one account of the chart of accounts (table acc_account), a
// node of a tree whose codes start with the parent's code. The data class loads an account with
// its son accounts (accounts of type 10 and 11 spread their amounts over them), hands out codes
// and answers the class-level look-ups; the business class writes the account through the
// stored routine acc_insup_account, deletes it through acc_delete_account, re-encodes subtrees,
// passes a privacy level on to the descendants and creates the accounts of cards (clients).
//
// What callers may rely on:
// - insert, update and Delete are each one transaction: the account, its son rows, the
//   re-encoded subtree, the descendants' levels and the journal entry are written whole or not
//   at all. A negative answer of the routines raises EAccountException (codes 400..430) and
//   writes nothing; the account keeps its old id.
// - Questions (re-encoding, passing the level on) go to the dialog callback; without one the
//   answer is no.
// - Ids and codes reach SQL as integers or quoted texts only.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/json/fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/host_callbacks.h"

namespace quenda {

class Tconnection;
class Tu_session;

class TDC_acc_sons {
 public:
  virtual ~TDC_acc_sons() = default;
  int AccSon_Id = 0;
  int Acc_Id = 0;
  std::string Acc_name;
  double Acc_Per = 0;
  int acc_ccid = 0;
  std::string acc_ccname;
  std::string accson_uuid;
  BOOST_DESCRIBE_CLASS(TDC_acc_sons, (), (AccSon_Id, Acc_Id, Acc_name, Acc_Per, acc_ccid, acc_ccname, accson_uuid),
                       (), ())
};

class TBC_acc_sons : public TDC_acc_sons {};

class TDC_acc_chart {
 public:
  explicit TDC_acc_chart(Tu_session& usersession);
  virtual ~TDC_acc_chart();
  TDC_acc_chart(const TDC_acc_chart&) = delete;
  TDC_acc_chart& operator=(const TDC_acc_chart&) = delete;

  // The defaults of a new account; son accounts freed, custom fields at their defaults.
  void Clear();
  // Every field from the row (0 or empty without one); the son accounts of a spread account.
  bool SetAccInfo(int Id);
  // Loads the account whose code is the greatest one below this account's code.
  void Set_prev_acc();
  // -15 for an account of type 14 (never deleted); else the answer of acc_delete_account,
  // journalled when above 0.
  int DeleteAcc(bool AddToPtpLog, const std::string& TransActionLogUuid);

  // The next free code of a child of Pid (-1: a top-level account; "" in an empty chart).
  // Drawn for a write: inside the writer's transaction, after LockCodes.
  static std::string GeneratCode(int Pid, Tconnection& conn);
  // Serialises the sessions that draw or change account codes until the transaction ends (the
  // codes have no unique key, and a draw cannot see another session's uncommitted account).
  // Taken before any balance lock of the same transaction; the transaction reads committed
  // rows, so that what the previous holder wrote is seen.
  static void LockCodes(Tconnection& conn);
  // The isolation of the transactions that draw codes.
  static constexpr const char* kCodesIsolation = "READ COMMITTED";
  static bool CheckIfAccIdExits(int accid, Tconnection& conn);
  static bool check_acc_name_exist(const std::string& accname, Tconnection& conn);
  static int GetAccFatherId(Tu_session& ASession, int AaccId);
  static std::string get_acc_Code(int accid, Tconnection& conn);
  static int get_final_accid(int accid, Tconnection& conn);
  static bool IsinMonyMove(int accid, Tconnection& conn);

  void AsQuendaJson(boost::json::object& AResJson) const;
  void FromQuendaJson(const boost::json::object&) {}

  Tu_session& Session() const { return FUsersession; }

  int Cur_Id = 1;
  int Acc_Id = 0;
  std::string Acc_Code;
  std::string Acc_Name;
  int Acc_FatherAcc = 0;
  int Acc_FinalAcc = 0;
  int Acc_Type = 0;  // 10, 11 spread over sons; 14 never deleted; 2 a client's account
  int Acc_Sons = 0;
  std::string Acc_IsFreez = "N";
  std::string acc_forcecc = "N";
  double Acc_Balance = 0;
  TDateTime Acc_CTime;
  int Acc_UId = 0;
  int Acc_R_ID = 0;
  std::string Acc_ename;
  int Acc_direct = 2;
  int acc_alertdirc = 2;
  double acc_maxval = 0;
  double acc_madeanBal = 0;
  double acc_daenBal = 0;
  double acc_vatper = 0;
  int per_level = 0;
  std::string acc_note;
  int acc_brid = 0;
  std::string acc_uuid = "getnewuuid";
  IntArray acc_curlist;
  TCustomFields accCustomField;
  TCustomFieldsVal acc_CustomFieldsVal;
  std::vector<std::unique_ptr<TDC_acc_sons>> fsons;
  int ACodeLength = 0;  // the siblings' longest code, found when the account is inserted

  // Journals an edit of the account made outside its card, so that the branches learn of it.
  static void JournalEdit(Tu_session& session, int acc_id, const std::string& TransActionLogUuid);

 protected:
  bool IsSpread() const { return Acc_Type == 10 || Acc_Type == 11; }
  // Writes the account, its son rows and the journal entry; the routine's answer (the id, or
  // a negative reason: raised). No transaction of its own.
  int Save(bool IsInsert, bool ManipluateBranch, bool issyncimport, bool CorrectAccBransh, bool AddToPtpLog,
           const std::string& TransActionLogUuid);
  void Journal(OPerationMode mode, bool AddToPtpLog, const std::string& TransActionLogUuid);

 private:
  void LoadSons(int Id);
  std::string AccNameItem() const;
  int RunInsUp(bool IsInsert, bool ManipluateBranch, bool issyncimport, bool CorrectAccBransh);
  bool DropsUsedCurrency() const;

  Tu_session& FUsersession;
};

class TBC_acc_chart : public TDC_acc_chart {
 public:
  using TDC_acc_chart::TDC_acc_chart;

  void SetClassExternalEvents(TDialogMsg DialogMsg) { FDialogMsg = std::move(DialogMsg); }

  int insert(bool OPtion_ReEncodeAccCode, bool ManipluateBranch, bool issyncimport, bool CorrectAccBransh,
             bool AddToPtpLog, const std::string& TransActionLogUuid);
  int update(bool OPtion_ReEncodeAccCode, bool ManipluateBranch, bool issyncimport, bool CorrectAccBransh,
             bool AddToPtpLog, const std::string& TransActionLogUuid);
  // Raises 400 (2880 2881) for an account not stored; a negative answer of the delete routine
  // raises its code; true when deleted.
  bool Delete(bool AddToPtpLog, const std::string& TransActionLogUuid);
  // Renumbers the subtree under the account in the old code order (privilege 667).
  void ReEncodeAcc(int accid);
  // Every descendant with another level takes this account's level.
  void UpdatePerLevelForSons();

  // A new account for a card: the name made unique by appending " 1", the next code under the
  // parent, the parent's final account; Acc_idPram when that id is free. Answers the new id.
  static int Insert_acc_for_card(bool OPtion_ReEncodeAccCode, const std::string& accname, const std::string& acc_ename,
                                 int acc_FatherId, int acctype, const IntArray& CurId, int r_id, int accdirect,
                                 int accAlertDicrect, int Perlevel, Tu_session& UserSession, bool manipulateBranch,
                                 bool IsSyncImport, bool CorrectAccBranch, const std::string& acc_uuidParam,
                                 int Acc_idPram);

  int soncount() const { return static_cast<int>(fsons.size()); }
  TBC_acc_sons& add_son();
  TDC_acc_sons& Get(int index) { return *fsons.at(static_cast<size_t>(index)); }

 private:
  bool Ask(int term) const { return FDialogMsg && FDialogMsg(TermAsk(term), true); }
  static std::string TermAsk(int term);
  void ReEncodeChildren(int parent);
  // Get_Sons answers the account itself when it has none.
  bool HasDescendants() const;

  TDialogMsg FDialogMsg;
};

// Makes the released accounts of deleted clients ordinary accounts of the chart (stock writers).
void RegisterAccountChart();

}  // namespace quenda
