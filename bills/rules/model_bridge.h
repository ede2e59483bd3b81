// The parts of the bill model the rules call that the model is still growing (payments and
// their journal lines, origin links, the checks of lines, clients and stock, reference loads,
// line JSON, the reference follow-up engine). Each routine here is the one call the rules make;
// where the model does not offer it yet the routine does the least that keeps a save whole
// (nothing written, a check that passes).
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "agent/common/datetime.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;
class Tconnection;
class TQuery;
class TDc_bill;
class TDc_bill_detail;
class TBillPayments;
class TPaymentType;
class TDC_BillOriginList;
class TBC_Bond;

namespace model_bridge {

// ---- checks of the bill --------------------------------------------------------------------
bool CheckClient(TDc_bill& bill, bool RaiseException);
bool CheckItems(TDc_bill& bill);
bool MatchWithOrgin(const TDc_bill& bill);
bool CheckReturnedAmmounts(TDc_bill& bill, IntArray& RefBillList, bool JustForCheck, bool withmsg, bool CheckForRef,
                           bool AGetAllOrginBills);
bool CheckMatPriceAmt(TDc_bill& bill);
bool CheckNegativeMatAmt(TDc_bill& bill, bool CheckResturantLimit, bool CheckSn, bool CheckLimitExceed,
                         bool ACheckResutrantLimit);
bool CheckDelExeccedBillLimts(Tu_session& session, int DelId, int ExceptBillId, bool ISLaterBill, double BillVal,
                              double BillPaymentVal, double CurEqual);
bool CheckMatGroupOffers(TDc_bill& bill);
void DllClientPointsCheckEdit(TDc_bill& bill);
double ClientOrginalPointsVal(const TDc_bill& bill);

// ---- origins and references ----------------------------------------------------------------
bool FindMaterialRefList(TDc_bill& bill);
bool LoadRef(TDc_bill& bill, const IntArray& ids, IntArray& RefBillList, bool ALoadRefBill, bool AClearBillDetails,
             bool JustCheckRef, bool AGetAllOrginBills, bool ALoadFromPOsBill);
void AddTODB(TDC_BillOriginList& list, int BillId, bool AMakeDelete);
void DeleteFrmDb(TDC_BillOriginList& list, int BillId);
void DeleteRealtedBillToBillID(TDC_BillOriginList& list, int BillId);
void ReDirectRealtedBillToBillID(TDC_BillOriginList& list, int FrmBillId, int toBill);
void CorrectOrigins(TDC_BillOriginList& list, int BillId);
void CheckRefrenceifClosed(TDC_BillOriginList& list, bool WithUpdate, OPerationMode mode);
void CheckRefrenceifClosedForBillTypes(TDC_BillOriginList& list, const std::string& Btype, int bill_id);
int GetBillOldOrigin(const TDC_BillOriginList& list, int Index);

// ---- lines -----------------------------------------------------------------------------------
// The line's stores for the stock effect (movement stores only with Gen_S_movement).
void CorrectStors(TDc_bill_detail& line, bool Gen_S_movement);
void Setbd_ccid(TDc_bill_detail& line, int ccid);
void SetStatistics_Amount(TDc_bill_detail& line, double v);
void LineAsQuendaJson(const TDc_bill_detail& line, boost::json::object& out);

// ---- payments ----------------------------------------------------------------------------------
// What the payment journal lines need of the bill and its voucher.
struct TPaymentMoves {
  int INoutBill = -1;
  int CCid = 0;
  bool cost4client = false;
  TDateTime BillDate;
  std::string Bill_rid;
  int PackageAcc = 0;
  int Bill_PreLevel = 0;
  int CashAccid = 0;
  int ClientAccId = 0;
  bool IsCash = false;
};
void UpdatCurEqual(TBillPayments& p, int CurId, double CurEqual);
void CompressPayments(TBillPayments& p, double BillTotal);
void insup_PtArr(TBillPayments& p, int Pmode, int BillId, int CurId, double CurEqual);
void Generate_PtArrMoneyMoves(TBillPayments& p, const TPaymentMoves& a, TBC_Bond& bond);
bool AddingPayTypePayment(TBillPayments& p, int APT_id, int CurId, double CurEqual, double Pval,
                          const std::string& CardId, TDateTime Exp, const std::string& CardHolder);
// One payment as its row stores it.
struct TPaymentRow {
  int type_id = 0, kind = 0, acc = 0, cur = 0;
  double val = 0, rate = 0, charge_per = 0, charge_limit = 0;
  std::string card, holder;
  TDateTime exp;
};
TPaymentRow PaymentRowOf(const TPaymentType& p);
double GetPointsVal(const TBillPayments& p);
double GetPointsTotal(const TBillPayments& p);
bool ChecIfPtArrHavePointsPay(const TBillPayments& p);
bool CheckPaperNotePayments(TDc_bill& bill);
// Turns the paper-note payments of a sale into paper notes (their note text given).
void BookPaperNotePayments(TDc_bill& bill, const std::string& note);

}  // namespace model_bridge
}  // namespace quenda
