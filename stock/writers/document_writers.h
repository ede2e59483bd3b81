// Writers between documents and accounting: item purchase requests (merged per user, item,
// store, branch and specification), client loyalty points, paper-note types and paper
// operation types.
#pragma once

#include <cstdint>
#include <string>

#include "common/datetime.h"

namespace quenda {

class Tu_session;

struct TRequiredMat {
  int64_t mat_id = 0, unit_id = 0, str_id = 0, br_id = 0;
  double amount = 0;
  int64_t colorid = 0, sizeid = 0, sourceid = 0, percentid = 0;
};

// Adds the request to the user's open request of the same item, store (or any), branch (or any)
// and specification; a request of 0 only refreshes the date; a sum below 0 writes nothing.
// Answers the row id, or 0 when nothing but the date (or nothing at all) was written.
int64_t insup_required_mat(Tu_session& session, int Pmode, int64_t id, const TRequiredMat& row);

struct TClientPoints {
  int64_t Client_Id = 0, cp_origin_id = 0, Bill_detail_Id = 0, Material_id = 0;
  double Point_Num = 0;
  int cp_origin = 0;
  int64_t cp_brid = 0;
  TDateTime cp_date;
  std::string cp_uuid;
};

// Rows of origin 4 are journaled (origin 17).
int64_t insup_client_points(Tu_session& session, bool IsUpdate, int64_t id, TClientPoints row,
                            const std::string& TransActionLogUuid = "getnewuuid");

struct TPaperNoteType {
  std::string pnt_name, pnt_ename;
  int64_t pnt_recacc = 0, pnt_payacc = 0;
  std::string pnt_menu, pnt_emenu, pnt_genbn;
  int64_t pnt_type = 0, pnt_comacc = 0, pnt_acomacc = 0, pnt_defcurid = 0, pnt_bntypeid = 0, pnt_defbankid = 0;
  std::string pnt_autocollect;
  int64_t pnt_DefPerlevel = 0;
  std::string pnt_Optypes, Pnt_specialBanklist, Pnt_specialSourceBanklist, pnt_customfields;
};

int64_t insup_paper_notetype(Tu_session& session, int Pmode, int64_t id, const TPaperNoteType& row,
                             const std::string& uuid = "getnewuuid");

struct TPaperOperationType {
  std::string Pnop_name, Pnop_ename;
  int64_t Pnop_direction = 0;
  bool Pnop_InitialOP = false, Pnop_FinalOP = false, Pnop_divisible = false;
  std::string Pnop_AvilabelAfterPnops;
  int64_t Pnop_FAccType = 0, Pnop_FAccId = 0, Pnop_SAccType = 0, Pnop_SAccId = 0;
  bool Pnop_Calccommision = false;
  int64_t Pnop_BnTypeId = 0;
  std::string Pnop_uuid;
};

// Mode 1 or id 0 inserts; the uuid is written only for mode 1.
int64_t insup_paper_operationType(Tu_session& session, int mode, int64_t id, const TPaperOperationType& row);

}  // namespace quenda

namespace quenda {

struct TPaymentCondition {
  int pc_Orgin = 2;  // 2 a bill, 3 a payment condition with its own voucher
  int64_t pc_Orginid = 0;
  double pc_value = 0;
  TDateTime pc_MaturityDate, pc_CreateDate, pc_Date;
  int64_t pc_type = 0, pc_count = 0, pc_datetype = 0;
  std::string pc_disdayscount, pc_disper, pc_disval, pc_note;
  int64_t pc_stat = 0;  // written on insert only
  int64_t pc_Clientid = 0, pc_raccid = 0, pc_ccid = 0, pc_Client_accid = 0, pc_per_level = 0, pc_brid = 0,
          pc_uid = 0, pc_Cur_id = 0;
  double pc_Cur_equal = 1;
  int64_t pc_Bnid = 0, pc_accid = 0;
  std::string pc_uuid;
};

// The voucher a condition of origin 3 books for itself.
struct TPaymentConditionVoucher {
  bool GenerateVoucher = false;
  bool PrivateVoucher = false;  // privacy level 1000, the given serial kept
  std::string bn_uuid = "getnewuuid";
};

// Id 0 finds the document's condition by origin. A document without terms (no count, maturity
// date or client, unless origin 3) loses its stored condition (DeletePaymentCondition) and gets
// 0. Conditions of origin 3 save their voucher when asked (through the voucher layer, see
// voucher_deletes.h; pc_Bnid then names it) and are journaled (origin 12) under the uuid the
// row was written with.
int64_t insup_payment_conditions(Tu_session& session, int64_t id, TPaymentCondition row,
                                 const std::string& TransActionLogUuid = "getnewuuid",
                                 const TPaymentConditionVoucher& voucher = {});
// Whether a condition has terms to store (see above).
bool PaymentConditionHasTerms(const TPaymentCondition& row);

}  // namespace quenda
