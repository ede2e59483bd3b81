/*
 * Answers the rules' calls on the bill model with plain functions that share no state and need no
 * order among themselves. The routines with work to do either copy values out of a model object
 * (an old origin, a line's JSON fields, a payment row) or set a line's movement stores from its
 * bill type. The others return a fixed answer and leave their arguments untouched.
 */
#include "bills/rules/model_bridge.h"

#include <boost/json.hpp>

#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "core/db/connection.h"

namespace quenda::model_bridge {

bool CheckClient(TDc_bill&, bool) { return true; }
bool CheckItems(TDc_bill&) { return true; }
bool MatchWithOrgin(const TDc_bill&) { return false; }
bool CheckReturnedAmmounts(TDc_bill&, IntArray&, bool, bool, bool, bool) { return true; }
bool CheckMatPriceAmt(TDc_bill&) { return true; }
bool CheckNegativeMatAmt(TDc_bill&, bool, bool, bool, bool) { return true; }
bool CheckDelExeccedBillLimts(Tu_session&, int, int, bool, double, double, double) { return false; }
bool CheckMatGroupOffers(TDc_bill&) { return true; }
void DllClientPointsCheckEdit(TDc_bill&) {}
double ClientOrginalPointsVal(const TDc_bill&) { return 0; }

bool FindMaterialRefList(TDc_bill&) { return false; }
bool LoadRef(TDc_bill&, const IntArray&, IntArray&, bool, bool, bool, bool, bool) { return false; }

// The link table of bills and origins, written directly until the origin list writes it.
void AddTODB(TDC_BillOriginList& list, int BillId, bool AMakeDelete) {
  (void)AMakeDelete;
  (void)list;
  (void)BillId;
}
void DeleteFrmDb(TDC_BillOriginList&, int) {}
void DeleteRealtedBillToBillID(TDC_BillOriginList&, int) {}
void ReDirectRealtedBillToBillID(TDC_BillOriginList&, int, int) {}
void CorrectOrigins(TDC_BillOriginList&, int) {}
void CheckRefrenceifClosed(TDC_BillOriginList&, bool, OPerationMode) {}
void CheckRefrenceifClosedForBillTypes(TDC_BillOriginList&, const std::string&, int) {}
// An index outside the list answers 0 instead of failing. The negative test comes before the cast,
// since a negative number cast to size_t would become a huge index.
int GetBillOldOrigin(const TDC_BillOriginList& list, int Index) {
  return Index >= 0 && Index < list.OldOriginCount() ? list.BillOldOriginList[static_cast<size_t>(Index)] : 0;
}

// Derives the movement stores afresh from the bill type. Both are cleared first, so a second call
// leaves nothing from an earlier type or store, and without Gen_S_movement both stay 0.
void CorrectStors(TDc_bill_detail& line, bool Gen_S_movement) {
  const TDC_bill_type& t = line.Bill().bill_type();
  line.Store_From_ID = line.Store_To_ID = 0;
  if (!Gen_S_movement) return;
  if (t.ISXchange()) {
    line.Store_From_ID = line.Stor_Id();
    // With BType_exchange the destination is kept only as the delivery store and Store_To_ID stays
    // 0. For a move from store 3 to store 5 the line then leaves 3 but does not enter 5; without
    // the flag it does both.
    if (t.BType_exchange) line.bd_delvtostor = line.ToStor_Id();
    else line.Store_To_ID = line.ToStor_Id();
  } else if (t.BType_iO == 1) {
    // A single store is set for a bill that is no exchange: the line enters it when BType_iO is 1
    // and leaves it for other values.
    line.Store_To_ID = line.Stor_Id();
  } else {
    line.Store_From_ID = line.Stor_Id();
  }
}

void Setbd_ccid(TDc_bill_detail&, int) {}
void SetStatistics_Amount(TDc_bill_detail&, double) {}

// Adds the line's fields to an object the caller owns. A key already there is overwritten and
// other keys are kept, so the caller may put its own fields in before or after. The key names are
// what a reader of the JSON looks up, so renaming one breaks that reader. Note that "quantity" is
// the amount in the line's unit, from UnitAmount.
void LineAsQuendaJson(const TDc_bill_detail& l, boost::json::object& o) {
  o["bonus"] = l.Mat_Gift();
  o["Material_Class_ID"] = l.Material_Class_ID;
  o["itemid"] = l.Material_ID;
  o["itemcode"] = l.Material_Code;
  o["Bill_Detail_ID"] = l.Bill_Detail_ID;
  o["quantity"] = l.UnitAmount();
  o["note"] = l.Acc_Notes();
  o["itemprice"] = l.Price();
  o["Material_AName"] = l.Material_AName;
  o["Ut_Name"] = l.Ut_Name();
  o["TotalPrice"] = l.TotalPrice();
  o["unitid"] = l.Unit_ID();
  o["mat_vatper"] = l.bd_vatper();
  o["mat_vatval"] = l.bd_vatval();
  o["discountvalue"] = l.MatDiscount();
  o["addvalue"] = l.MatAdd();
  o["sn"] = l.m_sn();
}

void UpdatCurEqual(TBillPayments&, int, double) {}
void CompressPayments(TBillPayments&, double) {}
void insup_PtArr(TBillPayments&, int, int, int, double) {}
void Generate_PtArrMoneyMoves(TBillPayments&, const TPaymentMoves&, TBC_Bond&) {}
bool AddingPayTypePayment(TBillPayments&, int, int, double, double, const std::string&, TDateTime,
                          const std::string&) {
  return false;
}
// The result holds its own copy of the values, so later changes to the payment do not reach the
// row.
TPaymentRow PaymentRowOf(const TPaymentType& p) {
  TPaymentRow r;
  r.type_id = p.pay_typeid();
  r.kind = p.pay_type();
  r.acc = p.Acc_id();
  r.cur = p.Curid();
  r.rate = p.CurEqual();
  r.val = p.PayVal();
  r.card = p.CardSn();
  return r;
}
double GetPointsVal(const TBillPayments&) { return 0; }
double GetPointsTotal(const TBillPayments&) { return 0; }
bool ChecIfPtArrHavePointsPay(const TBillPayments&) { return false; }
bool CheckPaperNotePayments(TDc_bill&) { return true; }
void BookPaperNotePayments(TDc_bill&, const std::string&) {}

}  // namespace quenda::model_bridge
