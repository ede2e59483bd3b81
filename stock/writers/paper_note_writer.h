// The writer of paper notes (cheques, promissory notes). The note's accounting voucher belongs
// to the voucher layer above this library, which registers how a note's voucher is built and
// saved or deleted; the writer decides when, keeps the link pb_bnid and journals the note.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/datetime.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

struct TPaperNote {
  int64_t pn_type = 0, pn_tid = 0;
  std::string pn_number;
  TDateTime pn_releasedate, pn_MaturityDate;  // a maturity date of 0 is stored null
  int64_t pn_InOut = 0, pn_fto_accid = 0, pn_fto_ccid = 0, pn_accid = 0, pn_ccid = 0;
  double pn_value = 0;
  int64_t pn_curid = 0;
  double pn_curequal = 1;
  std::string pn_note;
  int64_t pn_prelevel = 0, pn_uid = 0, pn_brid = 0;
  TDateTime pn_Cdatetime;
  int64_t pb_bnid = 0;  // insert only; an update reads the stored link
  int64_t pn_stat = 0, pn_orgin = 0, pn_orginid = 0;  // insert only
  double pn_ComValue = 0, pn_remainVal = 0;            // insert only
  std::string pnt_enternalnum;
  int64_t pnt_bankid = 0;
  std::string pn_payee;
  int64_t pnt_exporterbankid = 0, Bond_Type_ID = 0, pn_delid = 0;
  std::string pn_drawer, pn_drawee;
  std::string pn_uuid;  // insert only
  std::string Pn_Sn;
  bool pn_iscache = false, pn_FPOnly = false, pn_DueDate = false, pn_CO = false;
  int64_t pn_ClientId = 0, pn_Client_accid = 0, pn_mseries = 0;
};

// What the voucher layer needs besides the row to build a note's voucher (the voucher to add
// the note's lines to, the counter-accounts, the flags of the build); that layer derives from
// it, and the writer only hands it on.
class TPaperNoteVoucherArgs {
 public:
  virtual ~TPaperNoteVoucherArgs() = default;
};

struct TPaperNoteWrite {
  bool MakeVoucher = false;  // never for origin -1
  bool JustVoucher = false;  // only the voucher, not the row
  bool AddToPtpLog = true;
  std::string TransActionLogUuid = "getnewuuid";
  const TPaperNoteVoucherArgs* VoucherArgs = nullptr;
};

// The voucher layer's part: build (and, as its arguments ask, save) the voucher of a note,
// answering the voucher id to record in pb_bnid, or nothing when the note is not to be linked
// now; and delete a voucher.
class TPaperNoteVouchers {
 public:
  virtual ~TPaperNoteVouchers() = default;
  virtual std::optional<int64_t> SaveVoucher(Tu_session& session, OPerationMode mode, int64_t note_id,
                                             const TPaperNote& note, const TPaperNoteWrite& how) = 0;
  virtual void DeleteVoucher(Tu_session& session, int64_t voucher_id) = 0;
};
// Process-wide; none (the default) builds no vouchers.
void SetPaperNoteVouchers(TPaperNoteVouchers* vouchers);

// Answers the note id (0 when nothing was written). Editing a note that has a voucher without
// MakeVoucher deletes the voucher.
int64_t insup_paper_note(Tu_session& session, OPerationMode mode, int64_t id, const TPaperNote& note,
                         const TPaperNoteWrite& how = {});

// Journals a paper-note change (origin 4) when AddToPtpLog is set.
void LogPaperNoteTransaction(Tu_session& session, OPerationMode mode, int64_t id, const std::string& uuid,
                             int64_t paper_type, int64_t origin, bool AddToPtpLog, const std::string& TransActionLogUuid);

// Unlinks the notes still made from a document that goes (a cheque already collected cannot go
// with it: its collection is money that moved) so that none points at a row no longer there.
void DetachPaperNotesFromOrigin(Tu_session& session, int origin_kind, int64_t origin_id, bool AddToPtpLog);

}  // namespace quenda
