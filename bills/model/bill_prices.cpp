// The default price of an item on a bill line, the default discount of an item for a client,
// the client's discount from the discount classes, and the small tests on how a bill costs its
// items and whether lines load at net prices.
#include <string>

#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/numbers/rounding.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/fifo_list.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_bill_prices {

// The price of a serial-numbered item from its last purchase, with the margin of the options.
double SnPrice(Tu_session& session, const TDc_bill::TItemPriceArgs& a) {
  const TBC_Options& o = session.Options();
  const int k = a.Prtype;
  const bool sell_kind =
      k == 1 || k == 2 || k == 3 || k == 7 || k == 10 || k == 11 || k == 15 || k == 17 || k == 18 || k == 22;
  // Zero means that no serial price applies, and GetDefaultItemPriceForBill then goes on to the
  // standard price. One of the two options, a kind from the list above and a serial number are all
  // needed.
  if (!(o.UseSnBuyPrice || o.SetSnPriceFromBuyBills) || !sell_kind || a.Sn.empty()) return 0;
  TStockKey key;
  key.mat_sn = a.Sn;
  key.colorid = a.AcolorId;
  key.sizeid = a.ASizeId;
  key.sourceid = a.ASourceId;
  key.percentid = a.APercentId;
  key.ccid = a.CC_id;
  TDc_StorPricing pricing(session);
  double p = static_cast<double>(pricing.GetMatLastPrice(4, a.MatId, a.unitId, a.Curid, a.CurEqual, key, TDateTime(),
                                                         a.BranshId, 0, 0, false, true,
                                                         o.SetSnPriceFromBuyBills ? "bd_sellprice" : "", true,
                                                         nullptr));
  // The margin is a percentage added to the last price: 200 with a margin of 10 becomes 220 before
  // rounding.
  if (o.SnPriceMargin != 0) p = BillRound(session, p + p * o.SnPriceMargin / 100, ftNormal);
  return p;
}

// The standard unit price of a kind, or -1 for a kind the pricing service computes.
double StandardPrice(const TDc_bill::TItemPriceArgs& a) {
  // The fields read here must be loaded already, by the caller or by the query in
  // GetDefaultItemPriceForBill. Kind 7, for instance, has no field, so it gives -1 and is priced
  // by GetMatPriceWithPS.
  switch (a.Prtype) {
    case 0: return a.MBuyPr;
    case 1: return a.MSellPr;
    case 2: return a.MHGPr;
    case 3: return a.MGPR;
    case 17: return a.MExpPr;
    case 18: return a.MDisPR;
    default: return -1;
  }
}

}  // namespace detail_bill_prices

// The price passes through fixed stages: load the item's prices if needed, try the serial price,
// else take the standard or computed price and apply the special prices, then take out VAT and
// round. A nonzero serial price skips the special prices of client and delivery company but not
// the VAT stage. The work is done on a copy, so the caller does not get the loaded values back.
double TDc_bill::GetDefaultItemPriceForBill(Tu_session& session, const TItemPriceArgs& in) {
  TItemPriceArgs a = in;
  const TDc_Functions& f = *session.Functions();
  // A currency id of 0 is the sign that the caller has not loaded the item. A service is read in
  // any case, because four of its prices come from mat_service and not from the unit.
  if (a.matCurid == 0 || a.MatServiceId != 0) {
    const std::string digits = GetRoundPRiceExtraDigits(NumberOptionsOf(session.Options()));
    // Builds one price column in three layers: the filter of AddPricetoSql with the privilege
    // flag, the conversion to the bill's currency, then rounding. The alias is the same for unit
    // and service columns, so the fields can be read below without a second case split.
    auto price_column = [&](int kind, const std::string& column, const std::string& alias) {
      const std::string filtered = f.AddPricetoSql(kind, column, false, a.ACheckPricePrivilage);
      return ",round(" +
             TDc_AccFunctions::CorrectFieldCurrency(filtered, "currency.cur_id", "currency.Cur_Equal", a.Curid,
                                                    a.CurEqual, false, "") +
             "," + digits + ") as " + alias;
    };
    const bool service = a.MatServiceId != 0;
    auto q = session.Connection().CreateQuery();
    SqlLines& s = q->SQL();
    s.Add(" Select");
    s.Add(" material.Cur_Id");
    s.Add(",currency.Cur_Equal");
    s.Add(price_column(0, service ? "Matserv_Buyprice" : "Ut_BuyPrice", "Ut_BuyPrice"));
    s.Add(price_column(1, service ? "Matserv_sellprcie" : "Ut_Sell_Price", "Ut_Sell_Price"));
    s.Add(price_column(2, service ? "Matserv_hg_price" : "Ut_HG_Price", "Ut_HG_Price"));
    s.Add(price_column(3, service ? "Matserv_g_price" : "Ut_G_Price", "Ut_G_Price"));
    // Kinds 17 and 18 have no service column here, so a service takes them from the unit.
    s.Add(price_column(17, "Ut_Exp_Price", "Ut_Exp_Price"));
    s.Add(price_column(18, "Ut_Dis_Price", "Ut_Dis_Price"));
    s.Add(",Material.mat_vatper");
    s.Add(",Material.mat_usevatper");
    s.Add(",round(" +
          TDc_AccFunctions::CorrectFieldCurrency("mat_vatper", "currency.cur_id", "currency.Cur_Equal", a.Curid,
                                                 a.CurEqual, false, "") +
          "," + digits + ") as VatVal");
    s.Add(",Units.Ut_Equal");
    s.Add("FROM Material");
    s.Add("INNER JOIN Units ON Units.Ut_Mat_ID = Material.Material_ID");
    s.Add("INNER JOIN currency ON material.Cur_Id = currency.Cur_id");
    if (service) s.Add("INNER JOIN mat_service ON mat_service.Matserv_id = " + std::to_string(a.MatServiceId));
    s.Add("where");
    s.Add(" Material.Material_ID=" + std::to_string(a.MatId));
    s.Add(" and  Units.ut_id=" + std::to_string(a.unitId));
    q->Open();
    // The joins are inner, so a missing unit, currency or service row gives no result at all. The
    // arguments then keep what the caller passed and pricing goes on with those values.
    if (!q->IsEmpty()) {
      a.matCurid = q->FieldByName("Cur_Id").AsInteger();
      a.MatCurEqual = q->FieldByName("Cur_Equal").AsFloat();
      a.MBuyPr = q->FieldByName("Ut_BuyPrice").AsFloat();
      a.MSellPr = q->FieldByName("Ut_Sell_Price").AsFloat();
      a.MHGPr = q->FieldByName("Ut_HG_Price").AsFloat();
      a.MGPR = q->FieldByName("Ut_G_Price").AsFloat();
      a.MExpPr = q->FieldByName("Ut_Exp_Price").AsFloat();
      a.MDisPR = q->FieldByName("Ut_Dis_Price").AsFloat();
      a.UseVatPercent = q->FieldByName("mat_usevatper").AsString() == "Y";
      a.VatPer = q->FieldByName("mat_vatper").AsFloat();
      a.MatVatFixedVal = q->FieldByName("VatVal").AsFloat();
      a.UtEQual = q->FieldByName("Ut_Equal").AsFloat();
    }
  }
  double p = detail_bill_prices::SnPrice(session, a);
  if (p == 0) {
    p = detail_bill_prices::StandardPrice(a);
    TDc_StorPricing pricing(session);
    // A negative value is StandardPrice's sign for a kind it does not hold. Such kinds need the
    // whole stock key, the store and the client, which is why the lookup record is filled only
    // here.
    if (p < 0) {
      TPriceLookup more;
      more.key.colorid = a.AcolorId;
      more.key.sizeid = a.ASizeId;
      more.key.sourceid = a.ASourceId;
      more.key.percentid = a.APercentId;
      more.key.ccid = a.CC_id;
      more.key.mat_sn = a.Sn;
      more.StorId = a.Str_Id;
      more.ClientId = a.clientId;
      more.SecondaryPrtype = a.BillPrType;
      more.GetCostPrice = true;
      // The privilege flag is passed negated, while AddPricetoSql above takes it as it is; keep
      // the two senses apart when changing either call.
      p = static_cast<double>(
          pricing.GetMatPriceWithPS(a.Prtype, a.MatId, a.unitId, a.Curid, a.CurEqual, !a.ACheckPricePrivilage,
                                    a.BranshId, more));
    }
    // Each special-price check receives the price found so far and its result replaces it. The
    // delivery company comes second and so starts from the client's price; swapping the two could
    // change the outcome. Both need the item's currency and rate, which the query above supplies
    // when the caller did not.
    p = static_cast<double>(pricing.CheckclientspecialPr(a.MatId, a.unitId, a.matCurid, a.MatCurEqual, a.clientId, p,
                                                         a.Curid, a.CurEqual, a.Prtype, a.BranshId));
    if (a.ADelCompId != 0)
      p = static_cast<double>(pricing.CheckDelCompspecialPr(a.unitId, a.matCurid, a.MatCurEqual, a.ADelCompId, p,
                                                            a.Curid, a.CurEqual));
  }
  // The VAT value for a quantity of 1 is taken out of the price: a price of 115 with a VAT value
  // of 15 leaves 100. A VAT value above the price, say 8 on a price of 5, ends at 0 and not at -3.
  if (a.UserTTc && a.VatIndex != 0) {
    const double v = GetVatValForTTCMat(session, a.UseVatPercent, p, a.VatPer, a.MatVatFixedVal, 1, a.UtEQual);
    p = BillRound(session, p - v, ftNormal);
    if (p < 0) p = 0;
  }
  return BillRound(session, p, ftNormal);
}

// The item's own row (mattype 1) wins even when its value is 0; the row of its class (mattype 2)
// is read only when the item has none. With neither row, or without an item or client, the
// discount is 0.
double TDc_bill::GetClientMatDiscount(Tu_session& session, int MatId, int clientId, int MatClassId) {
  if (MatId == 0 || clientId == 0) return 0;
  auto query = [&](int id, int type) {
    auto q = session.Connection().CreateQuery();
    SqlLines& s = q->SQL();
    s.Add("SELECT");
    s.Add("  `clientdiscount`.`DiscountVal`");
    s.Add("FROM");
    s.Add("  `clientdiscount`");
    s.Add("where");
    s.Add("  (`clientdiscount`.`matid` = " + std::to_string(id) + ") and");
    s.Add("  (`clientdiscount`.`mattype` = " + std::to_string(type) + ")");
    s.Add(" and (`clientdiscount`.`clientid` = " + std::to_string(clientId) + ")");
    q->Open();
    return q;
  };
  auto item = query(MatId, 1);
  if (!item->IsEmpty()) return item->FieldByName("DiscountVal").AsFloat();
  // The class is looked up only now, when the item has no row of its own, and only if the caller
  // did not pass it.
  if (MatClassId == 0 && session.StorFunctions()) MatClassId = session.StorFunctions()->GetMatClassID(MatId);
  auto cls = query(MatClassId, 2);
  return cls->IsEmpty() ? 0 : cls->FieldByName("DiscountVal").AsFloat();
}

// DiscPeriority sets the order. With 1 the client's discounts are tried first and the item's only
// if the value is still 0; with any other value the item's come first and the client's follow when
// no record was found. A nonzero InitVal passes through unchanged in both orders, with
// IsFixedDiscount false.
double TDc_bill::GetMatDiscountforbill(Tu_session& session, int mid, int clientId, double ClientDiscount, int posid,
                                       int ABrId, int Prtype, int BillCurId, double BillCurEqual, double MatUtEqual,
                                       int MatClassId, bool& IsFixedDiscount, double InitVal) {
  IsFixedDiscount = false;
  double d = InitVal;
  bool found_record = false;
  auto apply_client = [&] {
    // The client's discount for this item or class goes before the general ClientDiscount, which
    // counts only while the value is still 0.
    if (d == 0 && clientId != 0) d = GetClientMatDiscount(session, mid, clientId, MatClassId);
    if (d == 0 && ClientDiscount != 0) d = ClientDiscount;
  };
  const int priority = session.Options().DiscPeriority;
  if (priority == 1) apply_client();
  if (d == 0) {
    int discount_id = 0;
    d = static_cast<double>(TDc_StorPricing(session).GetMatDiscount(mid, posid, ABrId, Prtype, discount_id, BillCurId,
                                                                     BillCurEqual, IsFixedDiscount, MatUtEqual));
    // The id and not the value shows that a record exists. With a priority other than 1, a record
    // of 0 percent therefore still keeps the client's discount from being applied.
    found_record = discount_id != 0;
  }
  if (!found_record && priority != 1) apply_client();
  return d;
}

void TDc_bill::LoadClientClassDiscount() {
  const TDC_bill_type& t = *bill_type_;
  const bool sale_side = t.BType_iO == -1 || (t.BType_iO == 1 && t.WorkasResturn);
  // A discount already on the client is kept, so a second call changes nothing until
  // ClientDisAcc_Acc is back at 0.
  if (!sale_side || FClient->clientId == 0 || FClient->ClientDisAcc_Acc != 0) return;
  const TBc_AccFunctions* acc = Fsession->AccFunctions();
  if (!acc) return;
  // The client's accounts, the bill date and CurClientpoints all go into the class search, so they
  // must be set before this call.
  FClient->ClientDisAcc_Acc =
      acc->GetClientDisCountByClasses(FClient->clientId, FClient->ClientAccId, FClient->ClientManipulateId,
                                      FMovement_Date, Bill_Bonds_ID, bill_id, FClient->CurClientpoints);
}

// ---- how a bill costs its items ----------------------------------------------------------------------

bool TDc_bill::CheckIfBillCostIsFifo(Tu_session& session, int Inpout, bool WorkAsRetrunBill, bool) {
  // Purchases and their returns are left out even when the option has index 12.
  return session.Options().BillcostPrIndex == 12 &&
         !TDC_bill_type::CheckIFBillTypeIsBuyORReturnBuy(Inpout, WorkAsRetrunBill, false, false);
}

bool TDc_bill::CheckIfBillMustCalcContinuousinv_Price(Tu_session& session, int Inpout, bool WorkAsRetrunBill,
                                                      bool BilltypeEffectAvg, bool Bill_HaveContinousInv,
                                                      bool Gen_Bond) {
  return CheckIfBillCostIsFifo(session, Inpout, WorkAsRetrunBill, BilltypeEffectAvg) ||
         CheckIfBillhaveContinuousinv(Bill_HaveContinousInv, Gen_Bond);
}

// The price kind of the bill type counts only when its continuous inventory applies; otherwise the
// general option decides, which is 12 for a FIFO bill.
int TDc_bill::GetContinuousinv_PriceId(Tu_session& session, int, bool, bool, bool Bill_HaveContinousInv, bool Gen_Bond,
                                       int Bill_ContinousInv_PrId) {
  return CheckIfBillhaveContinuousinv(Bill_HaveContinousInv, Gen_Bond) ? Bill_ContinousInv_PrId
                                                                      : session.Options().BillcostPrIndex;
}

bool TDc_bill::MustCalcContinuousinv_Price() const {
  const TDC_bill_type& t = *bill_type_;
  return CheckIfBillMustCalcContinuousinv_Price(*Fsession, t.BType_iO, t.WorkasResturn, t.effect_avg,
                                                t.BType_continuousinv, t.BType_continuousinv);
}

// Takes its inputs from the same bill type fields as MustCalcContinuousinv_Price, so that the
// decision to calculate and the price kind used for it agree.
int TDc_bill::Continuousinv_PriceId() const {
  const TDC_bill_type& t = *bill_type_;
  return GetContinuousinv_PriceId(*Fsession, t.BType_iO, t.WorkasResturn, t.effect_avg, t.BType_continuousinv,
                                  t.BType_continuousinv, t.BType_CostPrType);
}

// Searches for a counterexample: a type with continuous inventory and a price kind other than 16.
// Finding none gives the default 0 and so true, which is also the answer when no type has
// continuous inventory.
bool TDc_bill::CheckIfAllTTypeUseActualMedBuyPriceCost(Tu_session& session) {
  return BillSelect(session, "select BType_ID from bill_type where BType_continuousinv='Y' and BType_CostPrType<>16 limit 1",
                    Variant(0))
             .ToInt64() == 0;
}

bool TDc_bill::CheckIfTThereIsBillTypeUseRdate(Tu_session& session) {
  return BillSelect(session, "select BType_ID from bill_type where btype_showRdate='Y' limit 1", Variant(0)).ToInt64() !=
         0;
}

// Two separate grounds: a return being loaded while the option asks for net prices, or a fill from
// a reference, where the type must both load prices and want them net.
bool TDc_bill::CheckLoadNetPrice(bool JustLoad, bool FillForRefrence) const {
  const TDC_bill_type& t = *bill_type_;
  return (JustLoad && t.WorkasResturn && Fsession->Options().LoadReturnsInNetPrice) ||
         (FillForRefrence && t.BType_RefloadNetPrice && t.BType_RefLoadPrice);
}

}  // namespace quenda
