// The JSON form of a bill: written for webhooks and plug-ins (computed totals and names
// included), read to build a bill from outside (only what a caller may set; the item lookup
// completes the lines). Values from outside that name a user or an account pass the same right
// checks as the session's own user.
#include <boost/json.hpp>

#include "bills/model/bill_client.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_insurance.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/model/payment_condition.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_mat_requests.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/types/account_exception.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/taxes/taxes.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_bill_json {

// Null when the key is absent. The pointer leads into the object and holds only as long as that
// object lives unchanged.
const bj::value* Member(const bj::object& o, const char* key) { return o.if_contains(key); }
// Tells a missing member from one sent as 0 or empty. A member sent as null counts as present, so
// a null note clears the note.
bool Has(const bj::object& o, const char* key) { return o.contains(key); }

// Missing members, null and texts give 0: the string "12.5" is not converted. Callers for whom
// absent and 0 differ have to ask Has first.
double Num(const bj::object& o, const char* key) {
  const bj::value* v = Member(o, key);
  if (!v) return 0;
  if (v->is_double()) return v->as_double();
  if (v->is_int64()) return static_cast<double>(v->as_int64());
  if (v->is_uint64()) return static_cast<double>(v->as_uint64());
  if (v->is_bool()) return v->as_bool() ? 1 : 0;
  return 0;
}
// Ids and counts are integers: a fraction or a text is no id.
int Int(const bj::object& o, const char* key) {
  const bj::value* v = Member(o, key);
  if (!v) return 0;
  if (v->is_int64()) return static_cast<int>(v->as_int64());
  if (v->is_uint64()) return static_cast<int>(v->as_uint64());
  if (v->is_double()) return static_cast<int>(v->as_double());
  if (v->is_bool()) return v->as_bool() ? 1 : 0;
  return 0;
}
// Integers and fractions are accepted as text, so a receipt sent as 15 reads as "15". Null,
// booleans, arrays and objects give an empty string.
std::string Str(const bj::object& o, const char* key) {
  const bj::value* v = Member(o, key);
  if (!v) return "";
  if (v->is_string()) return std::string(v->as_string());
  if (v->is_int64()) return std::to_string(v->as_int64());
  if (v->is_double()) return FloatToStr(v->as_double());
  return "";
}
// A date (and time) from integer members; 0 when they form no valid date or time.
TDateTime Stamp(const bj::object& o, const char* y, const char* m, const char* d, const char* h = nullptr,
                const char* n = nullptr) {
  // Missing members read as 0, so a date without its year, month or day counts as not given, while
  // a missing hour or minute just means 0. Callers test Value() against 0 to see whether a date
  // was sent.
  const int year = Int(o, y), month = Int(o, m), day = Int(o, d);
  const int hour = h ? Int(o, h) : 0, minute = n ? Int(o, n) : 0;
  if (!TDateTime::IsValidDate(year, month, day) || !TDateTime::IsValidTime(hour, minute, 0)) return TDateTime();
  return TDateTime::FromDateTime(year, month, day, hour, minute, 0);
}

// The acting user of a bill read from outside may add bills of its type, as the session's user
// must; the account must be one that user may use.
void CheckOutsideUser(Tu_session& s, int user_id, int bill_type) {
  // Works on a separate user object, so the session's user is not changed. If the id cannot be
  // loaded, UserID does not match it and the bill is refused. Both privileges are needed, not one
  // of them.
  TBC_user user(s);
  user.SetUserInfo(user_id);
  if (user.UserID != user_id || !user.Check_user_privileges_spec(1, bill_type, 1) ||
      !user.Check_user_privileges_spec(1, bill_type, 2))
    throw EAccountException::CreateTerm(2924, 1403);
}
void CheckOutsideAccount(Tu_session& s, int user_id, int acc_id) {
  // With no user id the session's own user is the one judged.
  TBC_user user(s);
  if (user_id > 0) user.SetUserInfo(user_id);
  const TDC_user& acting = user_id > 0 ? static_cast<const TDC_user&>(user) : s.user();
  // The account must exist, and that holds for administrators too. An id that is not found gives
  // the default 0, which differs from the positive id asked for.
  if (rules_sql::ToInt(s.Connection().RunSelect("select Acc_Id from acc_account where Acc_Id=" + rules_sql::I(acc_id),
                                                0)) != acc_id)
    throw EAccountException::CreateTerm(2924, 1403);
  // An empty list means no restriction, as does being an administrator. With a list of "3,8"
  // account 8 passes and account 5 is refused.
  if (acting.Perm_AccCard.empty() || acting.IsAdmin()) return;
  IntArray allowed;
  CommaTextToIntArray(acting.Perm_AccCard, allowed);
  if (!IntArrayContains(acc_id, allowed)) throw EAccountException::CreateTerm(2924, 1403);
}

}  // namespace detail_bill_json

// Replaces whatever AResJson held. The keys are only partly those FromQuendaJson reads: origins
// are written as referencelist beside billdata, but read from BillOriginList inside it, and totals
// and names are written without being read back.
void TBC_bill::AsQuendaJson(bj::object& AResJson) const {
  Tu_session& s = Session();
  AResJson = bj::object();
  bj::object data;
  // Joins the day of the movement with the time of day of creation, so a bill created at 14:30 and
  // booked to another day shows that other day at 14:30.
  const TDateTime stamp(Movement_Date().DateOnly().Value() + bill_cdatetime.TimeOnly());
  const DateParts d = stamp.Date();
  const TimeParts tm = stamp.Time();
  data["billid"] = bill_id;
  data["billtype"] = Bill_Type_ID();
  data["billtypename"] = bill_type().Display_Name;
  data["customerid"] = Client_ID();
  data["customername"] = ClientName();
  data["customerManipulateid"] = ClientManipulateId();
  data["branchid"] = bill_brid();
  data["note"] = Notes();
  data["receiptid"] = R_ID();
  data["billnb"] = bill_tid();
  data["iscash"] = pay_type() ? 1 : 0;
  data["currencyid"] = cur_id();
  data["warehouseid"] = StorId();
  data["destination_warehouseid"] = ToStorId();
  data["currencyrate"] = Cur_Equal();
  data["discountamount"] = BillDiscount();
  data["salesmanid"] = Del_id();
  data["dateYear"] = d.year;
  data["dateMonth"] = d.month;
  data["dateDay"] = d.day;
  data["dateHour"] = tm.hour;
  data["dateMinute"] = tm.minute;
  data["dateSecond"] = tm.second;
  // The single quotes are part of the value, so a reader of the JSON gets them too.
  data["rdate"] = "'" + FormatDateTime("yyyy-mm-dd", Bill_CheckTime()) + "'";
  data["billguid"] = bill_uuid;
  data["billdetialstotal"] = BillDetialsTotal();
  data["billtotal"] = BillTotal();
  data["billvatstat"] = bill_vatstat();
  data["billvat"] = BillVat();
  data["billtotalb4vat"] = BillTotalB4Vat();
  data["billdetialsdiscount"] = BillDetialsDiscount();
  data["billdetialsadd"] = BillDetialsAdd();
  // Pairs the first three configured taxes with the bill's three tax sums by position: the second
  // tax gives tax2id and tax2. With fewer taxes the remaining members are left out.
  if (const TTaxes* taxes = s.Options().Taxes()) {
    const double values[] = {AddTbInfo.TaxValue, AddTbInfo.SectionTaxVal, AddTbInfo.NomainclasstaxVal};
    for (int i = 0; i < 3 && i < taxes->Count(); ++i) {
      const std::string n = std::to_string(i + 1);
      data["tax" + n + "id"] = (*taxes)[i].tax_id;
      data["tax" + n] = values[i];
    }
  }
  data["billdiscountpercent"] = BillDiscountPercent();
  data["billdiscount"] = BillDiscount();
  data["billaddpercent"] = BillAddPercent();
  data["billadd"] = BillAdd();
  // Custom fields are written last under their own names, so a field named like one of the members
  // above, say note, replaces it.
  const TCustomFields& fields = BillCustomField();
  for (int i = 0; i < fields.Count(); ++i)
    data[fields[i].FieldNAme] = fields.GetCustomFieldsVal(s, i, &BillCustomFieldsVal()).ToString();
  AResJson["billdata"] = std::move(data);
  bj::array lines;
  bill_detailsList().AsQuendaJson(lines);
  AResJson["billdetaildata"] = std::move(lines);
  const TDC_bill_type& t = bill_type();
  // This billtype is an object beside billdata, while the one inside billdata is the type's id. If
  // both tax flags are set, ttc wins.
  AResJson["billtype"] = bj::object{{"io", t.BType_iO},
                                    {"isreturn", t.WorkasResturn ? 1 : 0},
                                    {"taxtype", t.btype_usettc ? "ttc" : (t.btype_usevat ? "vat" : "none")}};
  bj::array refs;
  for (int id : BillOriginList().BillOriginList) refs.push_back(bj::object{{"referenceid", id}});
  AResJson["referencelist"] = std::move(refs);
}

std::string TBC_bill::GetAsString() const {
  bj::object o;
  AsQuendaJson(o);
  return bj::serialize(o);
}

// Malformed text throws in the parser before the bill is touched. Valid JSON that is not an object
// is passed on as an empty one, which clears the bill and loads nothing.
void TBC_bill::SetAsString(const std::string& Value, bool AloadDetailsDefaults) {
  const bj::value v = bj::parse(Value);
  FromQuendaJson(v.is_object() ? v.as_object() : bj::object(), AloadDetailsDefaults);
}

// Builds the bill in a fixed order: origins, header, delivery and payments, then the lines. Later
// steps read what earlier ones set, such as the payment type and the currency. The right checks
// throw in the middle of this, so after an exception the object is only partly filled and must not
// be saved.
void TBC_bill::FromQuendaJson(const bj::object& root, bool AloadDetailsDefaults) {
  using namespace detail_bill_json;
  Tu_session& s = Session();
  // Comes before the document is looked at, so one that lacks a required part leaves an emptied
  // bill, without an error.
  Clear(true, false, false, true);
  // billtype only has to be present. Its value is not read here: the bill keeps the type the
  // object already has, and the right check below uses that one.
  const bj::value* data_v = root.if_contains("billdata");
  if (!data_v || !data_v->is_object() || !root.contains("billdetaildata") || !data_v->as_object().contains("billtype"))
    return;
  const bj::object& data = data_v->as_object();
  // Only integer entries count; others are passed over. If none remain, the bill is built from the
  // document alone.
  IntArray origins;
  if (const bj::value* list = data.if_contains("BillOriginList"); list && list->is_array())
    for (const bj::value& v : list->as_array())
      if (v.is_int64()) origins.push_back(static_cast<int32_t>(v.as_int64()));
  const bool loaded_origins = !origins.empty();
  // Brings the content of the origins into this bill. Their lines serve below as templates for the
  // requested ones and are removed again afterwards; header values sent in the document replace
  // those taken over here.
  if (loaded_origins) {
    IntArray referenced;
    LoadRef(origins, referenced, true, true, false, false, false);
  }
  // Switched off while the header is filled and the requests are built. It is restored just before
  // the lines are loaded, and only if there were origins; otherwise it stays off.
  const bool kept_reftransfer = ReftransFer;
  ReftransFer = false;

  if (Has(data, "ordertype")) SetOperation_Kind(Int(data, "ordertype"));
  // 0 means that no other user was named, and the bill's user is then left alone.
  const int user = Int(data, "userid");
  if (user > 0) {
    CheckOutsideUser(s, user, Bill_Type_ID());
    User_ID = user;
    UpdateBillUser = false;
  }
  if (Has(data, "insuranceclassid"))
    InsuranceInfo().Fill_InsuranceInfoRec(Int(data, "insuranceclassid"), 0, 0, "", "", Str(data, "insuranceccard"), 0,
                                          0);
  // Checked once up front, against the named user if there is one, because the account is used in
  // two later places: as the cash account and in the first payment.
  const int cash = Int(data, "cashaccid");
  if (cash > 0) CheckOutsideAccount(s, user, cash);
  if (Has(data, "customerid")) SetClient(Int(data, "customerid"), Int(data, "customerManipulateid"), true, true);
  if (Has(data, "branchid")) Setbill_brid(Int(data, "branchid"));
  const TCustomFields& fields = BillCustomField();
  for (int i = 0; i < fields.Count(); ++i)
    if (Has(data, fields[i].FieldNAme.c_str()))
      fields.SetCustomFieldsVal(s, i, BillCustomFieldsVal(), Str(data, fields[i].FieldNAme.c_str()));
  if (Has(data, "note")) SetNotes(Str(data, "note"));
  if (Has(data, "driver_id")) DelivryRec.Bdel_DriverId = Int(data, "driver_id");
  if (Has(data, "bil_cc_id")) SetCC_ID(Int(data, "bil_cc_id"));
  if (Has(data, "receiptid")) SetR_ID(Str(data, "receiptid"));
  if (Has(data, "iscash")) Setpay_type(Int(data, "iscash") == 1);
  // Has to follow the payment type, since the account is taken only for a cash bill.
  if (cash > 0 && pay_type()) SetCashAcc(cash);
  // A missing or invalid date falls back to the current moment. One value feeds both the creation
  // time and the movement date, so the two cannot drift apart.
  const TDateTime made = Stamp(data, "dateYear", "dateMonth", "dateDay", "dateHour", "dateMinute");
  const TDateTime when = made.Value() != 0 ? made : Now();
  bill_cdatetime = when;
  SetMovement_Date(when);
  // Unlike the bill's date, the check time and the due date have no fallback: if not validly sent,
  // the value already there stays.
  if (const TDateTime check =
          Stamp(data, "CheckTimeYear", "CheckTimeMonth", "CheckTimeDay", "CheckTimeHour", "CheckTimeMinute");
      check.Value() != 0)
    SetBill_CheckTime(check);
  if (const TDateTime due = Stamp(data, "dueYear", "dueMonth", "dueDay"); due.Value() != 0)
    PaymentCondition().MaturityDate = due;
  if (Has(data, "discountamount")) SetBillDiscount(Num(data, "discountamount"));
  if (Has(data, "salesmanid")) SetDel_id(Int(data, "salesmanid"));
  if (Has(data, "warehouseid")) SetStorId(Int(data, "warehouseid"));
  if (Has(data, "currencyid")) Setcur_id(Int(data, "currencyid"));
  // Set after the currency, so that a rate sent by the caller has the last word.
  if (Has(data, "currencyrate")) SetCur_Equal(Num(data, "currencyrate"));
  if (Has(data, "destination_warehouseid")) SetToStorId(Int(data, "destination_warehouseid"));
  if (Has(data, "billvatstat")) Setbill_vatstat(Int(data, "billvatstat"));
  if (Has(data, "payment")) SetPayment_Val(Num(data, "payment"));
  if (cash > 0 && banklpayinfo().Count() > 0) banklpayinfo()[0].SetAcc_id(cash);

  // If a delivery object is sent it decides the whole record: its driver replaces driver_id from
  // billdata, and a member it leaves out becomes 0 or empty.
  if (const bj::value* del = root.if_contains("delivery"); del && del->is_object()) {
    const bj::object& o = del->as_object();
    DelivryRec.Bdel_DriverId = Int(o, "driverid");
    DelivryRec.Bdel_DelCompId = Int(o, "drivercompid");
    DelivryRec.Bdel_value = Num(o, "deliveryfees");
    DelivryRec.clientId = Int(o, "clientid");
    DelivryRec.Bdel_requestdatetime = Stamp(o, "requestyear", "requestmonth", "requestday", "requesthour",
                                            "requestminute");
    DelivryRec.Bdel_clientaddress = Str(o, "clientaddress");
    DelivryRec.Bdel_clienttel = Str(o, "clienttel");
  }
  if (const bj::value* pays = root.if_contains("paymentsdetails"); pays && pays->is_array())
    for (const bj::value& pv : pays->as_array()) {
      if (!pv.is_object()) continue;
      const bj::object& p = pv.as_object();
      // A payment without a currency takes the bill's currency and rate, which is why both are set
      // earlier. One that names its currency takes the rate from the same entry.
      const int cur = Int(p, "currencyid");
      banklpayinfo().AddingPayTypePayment(Int(p, "paymenttypeid"), cur != 0 ? cur : cur_id(),
                                          cur != 0 ? Num(p, "currencyrate") : Cur_Equal(), "", Num(p, "paymentvalue"),
                                          Str(p, "cardid"), Stamp(p, "CardExpYear", "CardExpMonth", "CardExptDay"),
                                          Str(p, "cardholder"));
    }

  TBillMatList requests(s);
  // Pointers to the lines that came from the origins. They hold as long as no line is deleted, so
  // the loop below only changes these lines and gathers its results in requests.
  std::vector<TDc_bill_detail*> templates;
  for (int i = 0; i < bill_detailsList().Count(); ++i) templates.push_back(&bill_detailsList().GetItem(i));
  const bj::value* lines_v = root.if_contains("billdetaildata");
  if (lines_v && lines_v->is_array())
    for (const bj::value& lv : lines_v->as_array()) {
      if (!lv.is_object()) continue;
      const bj::object& l = lv.as_object();
      TBillMat& r = requests.Add();
      r.Material_ID = Int(l, "itemid");
      r.SetMat_WantedAmt(Num(l, "quantity"));
      TDc_bill_detail* tpl = nullptr;
      // Picks the first origin line of the item that still has something left. What a request uses
      // is taken off that line, so a second request for the same item moves on to the next line
      // once the first is used up.
      if (loaded_origins) {
        TDc_bill_detail* last = nullptr;
        for (TDc_bill_detail* t : templates) {
          if (t->Material_ID != r.Material_ID) continue;
          last = t;
          if (t->TotalAmount() > 0) {
            tpl = t;
            break;
          }
        }
        if (tpl) {
          const TBc_Functions& f = *s.Functions();
          const double want = r.Mat_WantedAmt();
          // Takes the wanted quantity first from the amount, then from the gift. With amount 10
          // and gift 2, a want of 4 leaves amount 6 and gift 2; a want of 11 leaves amount 0 and
          // gift 1; from 12 on both are 0. An excess is not carried over to another line.
          if (want >= tpl->UnitAmount()) {
            const double rest = f.RoundCount(want - tpl->UnitAmount());
            tpl->SetAmount_DB(0);
            const double gift = tpl->UnitGift();
            tpl->SetMat_Gift_DB(rest >= gift ? 0 : tpl->CalcUnitVal(f.RoundCount(gift - rest)));
          } else {
            tpl->SetAmount_DB(tpl->CalcUnitVal(f.RoundCount(tpl->UnitAmount() - want)));
          }
        } else {
          // When the item's lines are used up, the last one still supplies price, notes and the
          // other defaults, but nothing more is deducted. It stays null if the origins do not have
          // the item.
          tpl = last;
        }
      }
      // Most fields follow one rule: the value sent, else that of the origin line, else a neutral
      // one. Has decides, so a price sent as 0 stays 0, while -1 marks that no price is known.
      r.SetPrice(Has(l, "itemprice") ? Num(l, "itemprice") : (tpl ? tpl->Price() : -1));
      r.SetAcc_Notes(Has(l, "note") ? Str(l, "note") : (tpl ? tpl->Acc_Notes() : ""));
      r.mat_vatper = Has(l, "mat_vatper") ? Num(l, "mat_vatper") : (tpl ? tpl->bd_vatper() : 0);
      r.SetMatDiscount(Has(l, "discountvalue") ? Num(l, "discountvalue") : (tpl ? tpl->MatDiscount() : 0));
      r.SetMatAdd(Has(l, "addvalue") ? Num(l, "addvalue") : (tpl ? tpl->MatAdd() : 0));
      // Percentage and unit are not taken from the origin line: left out, they become 0.
      r.Setbd_insurper(Num(l, "insurancepercent"));
      r.SetUnit_id(Int(l, "unitid"));
      r.SetM_Sn(Has(l, "sn") ? Str(l, "sn") : (tpl ? tpl->m_sn() : ""));
      // Reads the gift after the deduction above, so in the example with a want of 11 the line
      // gets 1 and not 2.
      r.Material_giftAmount = Has(l, "bonus") ? Num(l, "bonus") : (tpl ? tpl->UnitGift() : 0);
      r.SetStor_Id(Has(l, "StorId") ? Int(l, "StorId") : (tpl ? tpl->OwnStor_Id() : 0));
      r.SetToStor_Id(Has(l, "ToStorId") ? Int(l, "ToStorId") : (tpl ? tpl->OwnToStor_Id() : 0));
      r.Setbd_ccid(Has(l, "cc_id") ? Int(l, "cc_id") : (tpl ? tpl->bd_ccid() : 0));
      r.SetColorId(Has(l, "ColorId") ? Int(l, "ColorId") : (tpl ? tpl->Colorid() : 0));
      r.SetSizeId(Has(l, "SizeId") ? Int(l, "SizeId") : (tpl ? tpl->Sizeid() : 0));
      r.SetSourceId(Has(l, "SourceId") ? Int(l, "SourceId") : (tpl ? tpl->Sourceid() : 0));
      r.SetPercentId(Has(l, "PercentId") ? Int(l, "PercentId") : (tpl ? tpl->Percentid() : 0));
      // The four offer values move as a group. Once an offer id is sent, parts left out become 0
      // instead of being mixed with the origin line's offer.
      if (Has(l, "OfferId")) {
        r.Setbd_pofferid(Int(l, "OfferId"));
        r.Setbd_pofferValue(Num(l, "OfferValue"));
        r.Setbd_pofferPercent(Num(l, "OfferPercent"));
        r.Setbd_pofferGift(Num(l, "OfferGift"));
      } else if (tpl) {
        r.Setbd_pofferid(tpl->bd_pofferid());
        r.Setbd_pofferValue(tpl->bd_pofferValue());
        r.Setbd_pofferPercent(tpl->bd_pofferPercent());
        r.Setbd_pofferGift(tpl->bd_pofferGift());
      }
      // All three parts are needed; with one missing, the origin line's date is used if there is
      // such a line.
      if (Has(l, "exp_day") && Has(l, "exp_month") && Has(l, "exp_year"))
        r.SetExpire_Date(Stamp(l, "exp_year", "exp_month", "exp_day"));
      else if (tpl)
        r.SetExpire_Date(tpl->Expire_Date());
      const TCustomFields& line_fields = BillDetCustomField();
      if (line_fields.HasCustomFields()) {
        // Sized and filled with the defaults first, so that fields the caller did not send still
        // hold a value.
        r.BdDetailsFieldsVal->SetLength(line_fields.Count());
        line_fields.SetCustomFieldsDefaluts(s, *r.BdDetailsFieldsVal, false);
        for (int i = 0; i < line_fields.Count(); ++i)
          if (Has(l, line_fields[i].FieldNAme.c_str()))
            line_fields.SetFieldVal(i, Str(l, line_fields[i].FieldNAme.c_str()), "", *r.BdDetailsFieldsVal);
      }
    }
  if (loaded_origins) {
    // The origin lines have done their part: what was needed is copied into requests. They go
    // before the new lines are loaded, or the bill would hold both. The pointers in templates are
    // not to be used after this.
    for (TDc_bill_detail* t : templates) bill_detailsList().Delete(t, false);
    ReftransFer = kept_reftransfer;
  }
  // Without requests nothing is loaded, and the bill ends up without lines.
  if (requests.Count() > 0) LoadFromBillMatList(*this, requests, AloadDetailsDefaults);
  // Has to come last because it works on the finished lines, and matters only for a bill that
  // refers to origins.
  if (loaded_origins) {
    IntArray referenced;
    CheckReturnedAmmounts(referenced, true, false, true, false);
  }
}

}  // namespace quenda
