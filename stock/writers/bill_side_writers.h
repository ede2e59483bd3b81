// Writers of a bill's side rows: restaurant table data, point-of-sale extra money moves,
// delivery record, discounts, hotel operations, and the loyalty points a bill earns. The
// point-of-sale twins write the "pos_" tables; several can hand back their statement instead of
// running it, so that a point-of-sale save runs a whole bill as one script (in the order made).
#pragma once

#include <cstdint>
#include <string>

#include "common/datetime.h"

namespace quenda {

class Tconnection;
class Tu_session;

struct TAddTbRow {
  double Person_num = 0, orcst_person = 0, orcst_tb = 0, opentb_person = 0, section_tax = 0,
         Nomainclasstax = 0, bill_tax = 0, discount_val = 0;
  int64_t garcon_id = 0;
  double bill_taxvatval = 0, bill_taxvatper = 0, Nomainclasstaxval = 0, section_taxval = 0, bill_taxVal = 0;
  TDateTime tb_opendt, tb_Closedt;  // 0 or less: null (on update: left as stored)
  bool havetax = false;
};

// No commit of their own; run as commands (false on a failed statement).
bool insert_add_tb(Tu_session& session, int64_t bill_id, const TAddTbRow& row);
// With JustReturnSQL the statement goes to `sql` and nothing runs.
bool insert_pos_add_tb(Tu_session& session, int64_t bill_id, const TAddTbRow& row, bool JustReturnSQL,
                       std::string& sql);
// Never changes the opening time.
bool update_add_tb(Tu_session& session, int64_t row_id, const TAddTbRow& row);

struct TBillAddMoneyMove {
  int64_t bill_id = 0, acc_id = 0, cc_id = 0;
  double val = 0;
  bool effect_cost = false;
  TDateTime date;
  int64_t racc_id = 0, cur_id = 0;
  double cur_Equal = 1;
  std::string note;
  int64_t origin = 0;
};

void insup_pos_bill_addmmdetails(Tu_session& session, bool AsNew, int64_t id, const TBillAddMoneyMove& row,
                                 bool JustReturnSQL, std::string& sql);
// One extra money move of a bill (its extra accounts and its rounding difference) in
// bill_addmmdetails: Pmode 1 writes a new row, else the row `id` is updated (a new one for id
// 0). Ends with ";commit", which a document transaction holds back. Answers the row id.
int64_t insup_bill_addmmdetails(Tu_session& session, int Pmode, int64_t id, const TBillAddMoneyMove& row,
                                bool effect_vat);

// The header columns of a bill row (tables bill and pos_bill), in the order of the header
// routine; texts as given, flags as Booleans.
struct TBillHeaderRow {
  int Bill_ID = 0, Client_ID = 0, Bill_Type_ID = 0, Bill_No = 0, Bill_Bonds_ID = 0;
  double Total = 0;
  int User_ID = 0;
  bool Is_Active = true;
  TDateTime Create_Date;
  std::string Notes;
  int Bill_Madeen_Acc = 0, Bill_Dean_Acc = 0;
  TDateTime Movement_Date;
  int Operation_Kind = 0;
  bool Is_Audit = false, Pay_Type = true;
  std::string R_ID;
  int Bill_Man_ID = 0, CC_ID = 0;
  double Payment_Val = 0;
  int Cur_Id = 1;
  double Cur_Equal = 1;
  int Client_AccId = 0, Bill_Orgin = 0, Bill_OrginId = 0, TB_ID = 0;
  TDateTime Create_Time, Bill_CheckTime;
  int bill_tid = 0;
  double bill_disc = 0;
  int Del_id = 0;
  double Del_Per = 0;
  int Pos_id = 0;
  std::string bill_prepaidsn;
  int cashtype = 0;
  double cashper = 0, BillAdd = 0;
  int pr_level = 0, bill_brid = 0, bill_resdetid = 0;
  int bill_status = 0;  // -1: the header routine keeps the stored status
  double bill_vatval = 0;
  int bill_vatstat = 0, bill_inscomp_id = 0;
  std::string bill_insCardno;
  int bill_insclass_id = 0;
  double bill_insval = 0;
  int bill_printcount = 0, bill_tobrid = 0, bill_extref1 = 0, bill_extref2 = 0;
  std::string bill_uuid;
  TDateTime bill_cdatetime;  // 0: unknown (the writers put now() or null)
  int alteruid = 0;
  TDateTime alterdatetime;   // 0: null
};

// The header row of a point-of-sale bill: with AllowUpdate an update of row `id` (an insert
// for id 0), without it an insert under `id` (automatic for 0). Ends with ";commit". Answers
// the bill id.
int64_t insup_pos_bill(Tu_session& session, bool AllowUpdate, int64_t id, const TBillHeaderRow& row);

struct THotelOperation {
  int64_t ho_fid = 0, ho_resdetid = 0;
  TDateTime ho_date;
  double ho_value = 0;
  int64_t ho_curid = 0;
  double ho_CurEqual = 1;
  int64_t ho_type = 0, ho_orginid = 0;
  std::string ho_Note;
  double ho_percentage = 0;
  int64_t ho_uId = 0;
  TDateTime ho_create_datetime;
};

// Mode 1 inserts (only a non-zero value), mode 2 updates; -1 when the statement failed, 0 when
// nothing was written.
int64_t insup_hotel_operation(Tu_session& session, int mode, int64_t id, const THotelOperation& row);

struct TBillDelivery {
  int64_t bill_id = 0, DriverId = 0;
  double value = 0;
  TDateTime requestdatetime, Deliverdatetime, Delivereddatetime, Approveddatetime;
  int64_t stat = 0;
  std::string clientaddress, clienttel, clientcountry;
  int64_t DelCompId = 0;
  double DelCompPercent = 0, DelCompFixedValue = 0, DelCompValue = 0;
  std::string DriverPayments;
};

// Mode 1 always writes a new row.
int64_t insup_bill_Delivery(Tconnection& connection, int mode, int64_t id, const TBillDelivery& row);
// The twin: `sql` receives the statement (JustReturnSQL) or the new id as decimal digits.
void insup_pos_bill_Delivery(Tconnection& connection, int mode, int64_t id, const TBillDelivery& row,
                             bool JustReturnSQL, std::string& sql);

struct TBillDiscount {
  int64_t bd_bill_id = 0, bd_bill_details_id = 0;
  double bd_value = 0, bd_percent = 0, bd_gift = 0;
  int64_t bd_orgin = 0, bd_orgin_Id = 0;
};

// Inserts under the given id (0: automatic) or updates it.
int64_t insup_bill_discounts(Tconnection& connection, bool IsUpdate, int64_t id, const TBillDiscount& row);
int64_t insup_pos_bill_discounts(Tconnection& connection, bool IsUpdate, int64_t id, const TBillDiscount& row);

// The points a bill earns or spends by the company's point options, written as one points row.
void AddClientPointsForBill(Tu_session& session, int64_t branch_id, int64_t bill_id, TDateTime date,
                            int64_t client_id, double bill_value, double gift_value, int sign, double points,
                            int origin);

}  // namespace quenda
