// The small types a bill shares with its parts and its host: the base of every object that
// can send a bill event, the host callbacks, the restaurant-table and delivery records held by
// value, and the records of line modifiers and item-group offers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/account_exception.h"
#include "core/types/arrays.h"
#include "session/base/host_callbacks.h"

namespace quenda {

class TDc_bill;
class TDc_bill_detail;

// What a bill event names as its sender: a line, an extra-account row, a line error. The
// header itself sends with a null sender. Hosts tell them apart with dynamic_cast.
class TBillEventSource {
 public:
  virtual ~TBillEventSource() = default;
};

// A business refusal of a bill check: the account exception with the line (or other object)
// it concerns; null for the bill itself.
class EBillCheckException : public EAccountException {
 public:
  EBillCheckException(std::string message, int err_code, const TBillEventSource* sender)
      : EAccountException(std::move(message), err_code), Sender(sender) {}
  const TBillEventSource* Sender;
};

// The change event of a bill: the sender (null for the header) and the event id.
using TClassEvent = std::function<void(const TBillEventSource* Sender, int EventId)>;
// Lets the user pick a store for a line: the bill, the line, whether to set the source store,
// whether to match serial numbers and a store name to try; true when a store was chosen.
using TShowStorListFunc = std::function<bool(TDc_bill& Bill, TDc_bill_detail& Line, bool SetFromStor,
                                             bool CheckSn, const std::string& TryStorName)>;
// Called for every line that Assgin copies.
using TOnAssginBdetPro = std::function<void(const TDc_bill_detail& AFrom, TDc_bill_detail& ATo)>;

// The restaurant-table record of a bill (table add_tb or pos_add_tb); all zero when emptied.
struct AddTbInfoRec {
  int Addtb_id = 0;
  double SectionTaxVal = 0, TaxValue = 0;
  double SectionTaxPer = 0, TaxPer = 0;
  double bill_taxvatval = 0, bill_taxvatper = 0;
  int Person_num = 0;
  double orcst_person = 0, orcst_tb = 0, opentb_person = 0;
  double NomainclasstaxPer = 0, NomainclasstaxVal = 0;
  double discount_val = 0;
  int garcon_id = 0;
  bool havetax = false;
  TDateTime tb_Closedt, tb_opendt;  // 0 = not closed / not opened
};
inline void EmptyAddTbInfoRec(AddTbInfoRec& r) { r = AddTbInfoRec(); }

// The delivery record of a delivery bill (table bill_Delivery or pos_bill_Delivery).
struct TDelivryRec {
  int bdel_id = 0;
  int Bdel_DriverId = 0;
  double Bdel_value = 0;
  TDateTime Bdel_requestdatetime, Bdel_Deliverdatetime, Bdel_Delivereddatetime, Bdel_Approveddatetime;
  int Bdel_stat = 0;  // 7: delivery does not apply to the bill
  int clientId = 0;
  std::string Bdel_clientaddress, Bdel_clienttel, Bdel_clientcountry;
  int Bdel_DelCompId = 0;
  double Bdel_DelCompPercent = 0, Bdel_DelCompValue = 0, Bdel_DelCompFixedValue = 0;
  std::string Bdel_DriverPayments;
};
inline void EmptyDelivryReco(TDelivryRec& r) { r = TDelivryRec(); }

struct TModifierRec {
  int Modifier_id = 0;
  int ModifierQuestion_id = 0;  // 0 = none
};
using TModifiersArr = std::vector<TModifierRec>;

// An item-group offer that may give gifts to a line.
struct TAvilableOffer {
  IntArray AllowGiftMatList;
  double OfferGiftAmount = 0;
  int OfferGoupId = 0;
  double Ut_Equal = 0;
};
using TAvilableOffersArr = std::vector<TAvilableOffer>;

}  // namespace quenda
