// TDC_Ptp: the branch-synchronisation settings of a session and the writers of the change
// journal `transactions_log` that the synchronisation program reads to send documents and cards
// to the other branch servers.
//
// What callers may rely on:
// - After Create every setting is empty; GetPtpOptions loads them from the company options
//   "ptp_enabled" ("1" is on) and "ptp_syncid" (this server's sync card) and that card's row of
//   `sync`; database errors raise.
// - Journaling is on when synchronisation is enabled and this server has a sync card
//   (JournalingOn). While it is off every writer writes nothing and answers 0.
// - Journal types are the operation plus one (insert 1, edit 2, delete 3).
// - A journal uuid "getnewuuid" or empty becomes a new uuid of the server.
#pragma once

#include <cstdint>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

// Table codes written to tran_orgin. Items, accounts, clients... are written by their own
// writers with their codes; these are the codes of the writers here.
enum TPtpOrigin : int {
  PtpOriginBill = 1,
  PtpOriginBond = 2,
  PtpOriginOrder = 3,
  PtpOriginPaperNote = 4,
  PtpOriginPosBill = 8,
  PtpOriginPaymentCondition = 12,
};

class TDC_Ptp {
 public:
  explicit TDC_Ptp(Tu_session& SenderSession);
  virtual ~TDC_Ptp() = default;

  // ---- settings ----------------------------------------------------------------------------
  bool PtpEnabled = false;
  int SyncId = 0;
  bool HaveSync = false;          // this server has a sync card (id above 0)
  bool ISMainSyncServer = false;  // sync card 1
  std::string Expbills, Expbn, Exporders, Exppr, Exppn;  // exported type ids, comma texts
  std::string ImpTbls = "-";                             // imported card tables; "-" none given
  bool ExportServerInfo = false;
  bool HaveImportByBranchFilter = false;
  IntArray SyncPluginArr;
  Tu_session& FSenderSession;

  void Clear();
  void GetPtpOptions();
  bool JournalingOn() const { return PtpEnabled && HaveSync; }

  // ---- journal -----------------------------------------------------------------------------
  int64_t insup_transactions_log(int Pmode, int64_t fld_trlg_id, int64_t fld_tran_id, const std::string& fld_tran_uuid,
                                 int fld_tran_user_id, TDateTime fld_tran_datetime, int fld_tran_orgin,
                                 int fld_tran_orgin_type, OPerationMode fld_tran_type,
                                 const std::string& fld_trlg_uuid);
  int64_t AddBillToTransactions_log(OPerationMode Amode, int ABill_Orgin, int64_t ABill_id,
                                    const std::string& ABill_uuid, int ABillType_id, const std::string& fld_trlg_uuid,
                                    bool IsPos);
  int64_t AddBnToTransactions_log(OPerationMode Amode, int ABn_orgin, int ABn_orgin2, int64_t ABn_id,
                                  const std::string& ABn_uuid, int ABn_typeid, const std::string& fld_trlg_uuid);
  // Journals each voucher as an edit; a voucher made from a document journals that document.
  void AddBnArrToTransactions_log(const IntArray& ABn_ids);
  int64_t AddPaperToTransactions_log(OPerationMode Amode, int Apn_orgin, int64_t Apn_id, const std::string& Apn_uuid,
                                     int Apapertype, const std::string& fld_trlg_uuid);
  int64_t AddPaymentCondtionToTransactions_log(OPerationMode Amode, int64_t Apc_id, const std::string& fld_trlg_uuid,
                                               const std::string& Apc_uuid);

  // ---- questions ---------------------------------------------------------------------------
  // Raises EAccountException 1405 when the synchronisation program has already sent the
  // document (a journal row of that origin and id that it marked sent, tran_isactive 'N').
  bool CheckTrasferdEditPer(int64_t ATransId, int ATransType);
  bool CheckRunSync();
  std::string GetMainServer();

 private:
  int64_t Journal(OPerationMode mode, int64_t id, const std::string& uuid, int origin, int origin_type,
                  const std::string& trlg_uuid);
};

}  // namespace quenda
