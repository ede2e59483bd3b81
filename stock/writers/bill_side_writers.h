// Writers of a bill's side rows: restaurant table data, point-of-sale extra money moves,
// delivery record, discounts, hotel operations, and the loyalty points a bill earns. The
// point-of-sale twins write the "pos_" tables; several can hand back their statement instead of
// running it, so that a point-of-sale save runs a whole bill as one script (in the order made).
#pragma once

#include <cstdint>
#include <string>

#include "agent/common/datetime.h"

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
