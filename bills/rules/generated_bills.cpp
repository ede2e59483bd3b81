// Bills generated from other bills and kept in line with them: the stock reservation of a
// customer order or a bill, the discount bill of a bill, the exchange in-bill of an exchange,
// and the prices an origin bill takes from the bill made from it. Generated bills are written
// without validation, inside the transaction of the save or delete that caused them.
#include <cmath>
#include <exception>

#include "common/numbers.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_type.h"
#include "bills/model/other_accounts.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_mat_requests.h"
#include "bills/rules/ref_follow_up.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

using rules_sql::I;

namespace detail_generated_bills {

// These values are stored in Bill_Orgin, with the source's id in Bill_OrginId, and that pair is
// how a later save finds the bill generated earlier. With a changed number the stored bills would
// no longer be found, and the next save would make a second one beside them.
constexpr int kOrderReservation = 9;
constexpr int kBillReservation = 11;
constexpr int kDiscountBill = 12;
constexpr int kExchangeInBill = 17;

// Returns 0 when no row matches, which callers read as nothing generated yet. The column name goes
// into the SQL as it comes, so it has to stay a literal from the code.
int GeneratedBillOf(Tconnection& c, const char* id_column, int kind, int source) {
  return rules_sql::ToInt(c.RunSelect(std::string("select ") + id_column + " from bill where Bill_Orgin=" + I(kind) +
                                          " and Bill_OrginId=" + I(source),
                                      0));
}

// Half away from zero to three decimals.
double Round3(double v) { return RoundToDigit(v, -3, 2); }

// Runs `body`; afterwards, also when it fails, deletes the existing generated bill unless the
// body produced lines (or `keep` says so).
template <class Body>
void KeepOrDelete(TBC_bill& owner, int existing, Body body) {
  // A body that returns true has written the bill, and it stays. A body that returns false says
  // that no generated bill should exist, so a plain early return in a body deletes the existing
  // one rather than leaving it alone. A body that throws has the existing bill deleted before the
  // exception goes on.
  bool produced = false;
  try {
    produced = body();
  } catch (...) {
    if (existing != 0) owner.DelBill(existing);
    throw;
  }
  if (!produced && existing != 0) owner.DelBill(existing);
}

// The dimensions, service, calculation unit and item sections a request row carries.
void ReadRequestShape(const TQuery& rows, TBillMat& r) {
  r.Setm_length(rows.FieldByName("m_length").AsFloat());
  r.Setm_width(rows.FieldByName("m_width").AsFloat());
  r.Setm_height(rows.FieldByName("m_height").AsFloat());
  r.Setm_count(rows.FieldByName("m_count").AsFloat());
  r.SetMat_serviceId(static_cast<int>(rows.FieldByName("Matserv_id").AsInteger()));
  r.SetCalcUt_Id(static_cast<int>(rows.FieldByName("CalcUt_id").AsInteger()));
  // Reads Mat_Col1 to Mat_Col6. Both reservation methods share this reader, so both of their
  // queries must deliver these columns under the same names.
  for (int k = 1; k <= 6; ++k) r.SetMat_col(k, rows.FieldByName("Mat_Col" + std::to_string(k)).AsString());
}

}  // namespace detail_generated_bills

// Keeps one reservation bill per order. Each call works it out again from the rows
// CheckIsOrderISClosed delivers instead of adjusting it by a difference, so repeated calls do not
// add up.
void TBC_bill::CheckOrderReversation(int Orid, int ordertypeid, bool Fordelete) {
  using namespace detail_generated_bills;
  if (UsePos_bill()) return;
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  const int existing = GeneratedBillOf(c, "bill_id", kOrderReservation, Orid);
  // Removal needs only the link from the generated bill, so it comes before the order type is
  // looked up and does not depend on the order row still being there.
  if (Fordelete) {
    if (existing != 0) DelBill(existing);
    return;
  }
  if (ordertypeid == 0)
    ordertypeid = rules_sql::ToInt(c.RunSelect("select Order_Type from cust_or where Or_ID=" + I(Orid), 0));
  if (ordertypeid == 0) return;
  KeepOrDelete(*this, existing, [&] {
    auto type = c.CreateQuery();
    type->SQL().Add("select");
    type->SQL().Add("or_useres,or_resstorid,or_resbilltypeid,Ortype_IO");
    type->SQL().Add("from or_type where Ortype_Id=" + I(ordertypeid));
    type->Open();
    if (type->IsEmpty() || type->FieldByName("or_useres").AsString() != "Y") return false;
    const int res_store = type->FieldByName("or_resstorid").AsInteger();
    const int res_type = type->FieldByName("or_resbilltypeid").AsInteger();
    // A type without a reservation store or bill type, or with Ortype_IO -1, reserves nothing.
    // Returning false also removes a reservation made while the type was set up differently.
    if (res_store == 0 || res_type == 0 || type->FieldByName("Ortype_IO").AsInteger() == -1) return false;
    auto rows = c.CreateQuery();
    s.StorFunctions()->CheckIsOrderISClosed(Orid, *rows, false, true);
    if (rows->IsEmpty()) return false;
    std::unique_ptr<TBC_bill> res = NewBillLikeThis(res_type);
    // The existing bill is loaded before the header is set, so the values assigned below replace
    // what it held.
    if (existing != 0) res->LoadBill(existing, false, false, false, false, false, true, false, false);
    res->ReftransFer = true;
    res->SetToStorId(res_store);
    rows->First();
    res->SetClient(rows->FieldByName("Client_ID").AsInteger(), rows->FieldByName("Client_accid").AsInteger(), true,
                   true);
    res->SetMovement_Date(rows->FieldByName("Movement_Date").AsDateTime());
    res->Create_Time = rows->FieldByName("Movement_Date").AsDateTime();
    const int order_store = rows->FieldByName("or_storageid").AsInteger();
    // The order's store becomes the source unless it is the reservation store itself. With
    // reservation store 7, an order on store 3 moves stock from 3 to 7, while an order on store 7
    // leaves the source res already had. That one may still equal the destination, hence the test
    // that follows.
    if (order_store != 0 && order_store != res_store) res->SetStorId(order_store);
    if (res->StorId() == res->ToStorId()) {
      DoErrorMsg(TermText(4689));
      return false;
    }
    TBillMatList requests(s);
    for (; !rows->Eof(); rows->Next()) {
      if (rows->FieldByName("prid").AsInteger() != 0) continue;
      const int unit = rows->FieldByName("Unit_ID").AsInteger();
      // Converts the remaining amount into the row's unit: 30 with a unit factor of 12 gives 2.5,
      // and 10 with a factor of 3 gives 3.333. Rounding comes before the test, so a remainder that
      // rounds to 0.000 makes no line.
      const double qty =
          Round3(rows->FieldByName("subMat").AsFloat() / NonZeroDivisor(s.StorFunctions()->GetUtEqual(unit)));
      if (qty <= 0) continue;
      TBillMat& r = requests.Add();
      r.Material_ID = static_cast<int>(rows->FieldByName("mid1").AsInteger());
      r.SetUnit_id(unit);
      r.SetMat_WantedAmt(qty);
      r.SetPrice(s.Functions()->RoundCount(rows->FieldByName("Price").AsFloat()));
      r.SetMatAdd(rows->FieldByName("MatAdd").AsFloat());
      r.SetMatDiscount(rows->FieldByName("MatDiscount").AsFloat());
      r.SetRefId(rows->FieldByName("RefId").AsString());
      ReadRequestShape(*rows, r);
      r.SetColorId(static_cast<int>(rows->FieldByName("or_colorid").AsInteger()));
      r.SetSizeId(static_cast<int>(rows->FieldByName("or_sizeid").AsInteger()));
      r.SetSourceId(static_cast<int>(rows->FieldByName("or_Sourceid").AsInteger()));
      r.SetPercentId(static_cast<int>(rows->FieldByName("or_percentid").AsInteger()));
    }
    LoadFromBillMatList(*res, requests, false);
    // With no request left there is nothing to reserve, and false lets KeepOrDelete remove the
    // earlier bill.
    if (requests.Count() == 0) return false;
    res->Bill_Orgin = kOrderReservation;
    res->Bill_OrginId = Orid;
    res->InsUpBill(true, true, true, true, false, false, false, true, false);
    return true;
  });
}

// The bill handled need not be the one this object holds: the follow-on work calls this for the
// saved bill and for each of its origins. Everything about the source is therefore read from the
// database by ABill_Id, and this object serves to create, delete and report.
void TBC_bill::CheckBillReversation(int ABill_Id, bool AUseBillRes, int ABilltypeid, bool AFordelete,
                                    bool AGeneratedBillUseReservation) {
  using namespace detail_generated_bills;
  if (!AUseBillRes || UsePos_bill()) return;
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  const int existing = GeneratedBillOf(c, "Bill_Id", kBillReservation, ABill_Id);
  KeepOrDelete(*this, existing, [&] {
    // Deleting is expressed as producing nothing; KeepOrDelete then removes the existing
    // reservation.
    if (AFordelete) return false;
    int type_id = ABilltypeid;
    if (type_id == 0)
      type_id = rules_sql::ToInt(c.RunSelect("select Bill_Type_ID from bill where Bill_Id=" + I(ABill_Id), 0));
    if (type_id == 0) return false;
    auto type = c.CreateQuery();
    type->SQL().Add("select");
    type->SQL().Add("btype_usestockres,btype_stockresbtypeid,btype_stockresfrmstor,btype_stockrestostor");
    type->SQL().Add(",BType_iO");
    type->SQL().Add("from bill_type where BType_ID=" + I(type_id));
    type->Open();
    if (type->IsEmpty()) return false;
    const int res_type = type->FieldByName("btype_stockresbtypeid").AsInteger();
    const int from_store = type->FieldByName("btype_stockresfrmstor").AsInteger();
    const int to_store = type->FieldByName("btype_stockrestostor").AsInteger();
    const int source_io = type->FieldByName("BType_iO").AsInteger();
    // A missing destination store is accepted as long as BType_iO is not 0; with 0 both stores
    // must be set.
    if (type->FieldByName("btype_usestockres").AsString() != "Y" || res_type == 0 || from_store == 0 ||
        (to_store == 0 && source_io == 0))
      return false;
    auto rows = c.CreateQuery();
    TBillRemainRequest request;
    request.bill_id = ABill_Id;
    // In the follow-on work the flag is true only for the origins of a newly inserted bill whose
    // type uses stock reservation; delivery stores are matched in its other calls.
    request.match_delivery_store = !AGeneratedBillUseReservation;
    if (!QueryBillRemainLines(s, request, *rows) || rows->IsEmpty()) return false;
    std::unique_ptr<TBC_bill> res = NewBillLikeThis(res_type);
    res->ReftransFer = true;
    res->CheckPermissions = false;
    if (existing != 0) res->LoadBill(existing, false, false, false, false, false, true, false, false);
    // The header comes from the first row. The loop further down does not rewind, so whatever is
    // added in between must leave the cursor here, or lines would be lost.
    rows->First();
    res->Setbill_brid(rows->FieldByName("orginbill_brid").AsInteger());
    res->SetToStorId(to_store);
    res->SetClient(rows->FieldByName("orginclientid").AsInteger(), rows->FieldByName("orginClient_AccId").AsInteger(),
                   true, true);
    res->SetMovement_Date(rows->FieldByName("Movement_Date").AsDateTime());
    res->Create_Time = rows->FieldByName("Movement_Date").AsDateTime();
    res->SetStorId(from_store);
    res->Setcur_id(rows->FieldByName("orgincurid").AsInteger());
    res->SetCur_Equal(rows->FieldByName("orgincurequal").AsFloat());
    res->SetNotes(rows->FieldByName("Notes").AsString());
    res->SetR_ID(rows->FieldByName("R_ID").AsString());
    res->Bill_Orgin = kBillReservation;
    res->Bill_OrginId = ABill_Id;
    if (BillCustomField().HasCustomFields())
      res->BillCustomField().FillCustomFieldsArrayFrmQry(s, res->BillCustomFieldsVal(), *rows, false, false);
    if (res->StorId() == res->ToStorId()) {
      DoErrorMsg(TermText(4704));
      return false;
    }
    const int res_io = res->bill_type().BType_iO;
    TBillMatList requests(s);
    for (; !rows->Eof(); rows->Next()) {
      const double qty = s.Functions()->RoundCount(rows->FieldByName("subMat").AsFloat() /
                                                   NonZeroDivisor(rows->FieldByName("orginutequal").AsFloat()));
      if (qty == 0) continue;
      TBillMat& r = requests.Add();
      const int delv = static_cast<int>(rows->FieldByName("delvstor").AsInteger());
      // For a source type with BType_iO -1 the delivery store is the store the line is taken from,
      // with from_store standing in when it is 0. For other types it is only noted on the line as
      // its delivery store.
      if (source_io == -1) r.SetStor_Id(delv != 0 ? delv : from_store);
      else r.bd_delvstor = delv;
      r.SetColorId(static_cast<int>(rows->FieldByName("bd_colorid").AsInteger()));
      r.SetSizeId(static_cast<int>(rows->FieldByName("bd_sizeid").AsInteger()));
      r.SetSourceId(static_cast<int>(rows->FieldByName("bd_Sourceid").AsInteger()));
      r.SetPercentId(static_cast<int>(rows->FieldByName("bd_percentid").AsInteger()));
      r.Material_ID = static_cast<int>(rows->FieldByName("mid1").AsInteger());
      r.SetUnit_id(static_cast<int>(rows->FieldByName("orginutid").AsInteger()));
      r.SetMat_WantedAmt(qty);
      const double statistics = rows->FieldByName("subStatistics_Amount").AsFloat();
      // A negative value is not carried over, so the request keeps its own default.
      if (statistics >= 0) r.SetStatistics_Amount(statistics);
      // Only a reservation type with BType_iO 1 gets a price from cost, scaled to the line's unit:
      // a cost of 2.5 with a unit factor of 12 gives 30. Other types are passed -1 instead of a
      // price.
      r.SetPrice(res_io == 1 ? s.Functions()->RoundCount(rows->FieldByName("orgincost").AsFloat() *
                                                          rows->FieldByName("orginUtEqual").AsFloat())
                             : -1);
      r.SetRefId(rows->FieldByName("orginRefId").AsString());
      ReadRequestShape(*rows, r);
      r.SetExpire_Date(rows->FieldByName("expd").AsDateTime());
      r.SetM_Sn(rows->FieldByName("m_sn").AsString());
      if (res->bill_type().BType_refloadcc) r.Setbd_ccid(static_cast<int>(rows->FieldByName("CC_Id").AsInteger()));
    }
    LoadFromBillMatList(*res, requests, false);
    if (requests.Count() == 0) return false;
    res->InsUpBill(true, true, true, true, false, false, false, true, false);
    return true;
  });
}

// The discount bill is a copy of this bill under another bill type, found again through its origin
// link. KeepOrDelete is not used here, so a plain return leaves an existing discount bill in
// place.
void TBC_bill::CheckDiscount(bool Fordelete) {
  using namespace detail_generated_bills;
  if (!bill_type().BType_workasdiscountbill) return;
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  const int existing = GeneratedBillOf(c, "bill_id", kDiscountBill, bill_id);
  if (Fordelete) {
    if (existing != 0) DelBill(existing);
    return;
  }
  int type_id = Bill_Type_ID();
  if (type_id == 0) {
    type_id = rules_sql::ToInt(c.RunSelect("select Bill_Type_ID from bill where Bill_ID=" + I(bill_id), 0));
    if (type_id == 0) return;
    // The type found is also set on this object, not just used locally.
    SetBill_Type_ID(type_id);
  }
  auto type = c.CreateQuery();
  type->SQL().Add("select");
  type->SQL().Add("BType_discountbilltypeid,BType_workasdiscountbill");
  type->SQL().Add(",BType_iO");
  type->SQL().Add("from bill_type where BType_ID=" + I(type_id));
  type->Open();
  if (type->IsEmpty()) {
    if (existing != 0) DelBill(existing);
    return;
  }
  const int discount_type = type->FieldByName("BType_discountbilltypeid").AsInteger();
  // The settings are read from bill_type again rather than from the loaded type. The bill's row
  // must exist, because its stored content is what gets copied below.
  if (type->FieldByName("BType_workasdiscountbill").AsString() != "Y" || discount_type == 0 ||
      rules_sql::ToInt(c.RunSelect("select bill_id from bill   where  bill_id  =" + I(bill_id), 0)) == 0)
    return;
  std::unique_ptr<TBC_bill> d = NewBillLikeThis(discount_type);
  d->ReftransFer = true;
  // The earlier discount bill is loaded first and this bill second. The order matters: the lines
  // left in d must be this bill's, and they are then turned into new lines.
  d->LoadBill(existing, false, false, true, false, true, true, false, false);
  d->LoadBill(bill_id, true, true, false, false, true, true, false, false);
  // The lines read are this bill's rows: written as the discount bill's own, not over them.
  for (int i = 0; i < d->bill_detailsList().Count(); ++i) d->bill_detailsList().GetItem(i).InitAsNewLine();
  d->SetMovement_Date(Movement_Date());
  if (d->BillDetialsTotalAmt() <= 0) return;
  d->Bill_Orgin = kDiscountBill;
  d->Bill_OrginId = bill_id;
  d->InsUpBill(true, true, true, true, false, false, false, true, false);
}

// OrginId only serves to find and link the in-bill. Header and lines are copied from this object,
// so it must already hold the bill with that id. Like the reservations, the in-bill is brought up
// to date on each save and removed on deletion.
void TBC_bill::MakeExchangeInBill(int OrginId, bool ForDelete, const std::string& AExchangeUUid) {
  using namespace detail_generated_bills;
  const TDC_bill_type& t = bill_type();
  if (!t.BType_exchange) return;
  Tu_session& s = Session();
  const int existing = GeneratedBillOf(s.Connection(), "Bill_Id", kExchangeInBill, OrginId);
  if (ForDelete) {
    if (existing != 0) DelBill(existing);
    return;
  }
  // Made for its own type, a new in-bill books on that type's accounts as a cash or credit bill.
  std::unique_ptr<TBC_bill> in = NewBillLikeThis(t.BType_inbillid);
  in->CheckPermissions = false;
  in->ReftransFer = true;
  // A given uuid is used only for a new in-bill; an existing one keeps the uuid it was loaded
  // with.
  if (existing != 0) in->LoadBill(existing, false, false, true, false, true, true, false, false);
  else if (!AExchangeUUid.empty()) in->bill_uuid = AExchangeUUid;
  in->SetCC_ID(CC_ID());
  in->SetDel_id(Del_id());
  // The in-bill is the receiving side: it belongs to the destination branch when the exchange is
  // shown there, and its store is this bill's destination store.
  in->Setbill_brid(ShowToBranch() ? bill_tobrid() : bill_brid());
  in->SetMovement_Date(Movement_Date());
  in->SetStorId(ToStorId());
  in->Setcur_id(cur_id());
  in->SetCur_Equal(Cur_Equal());
  in->SetR_ID(R_ID());
  in->SetNotes(Notes());
  if (ShowToBranch() && in->bill_type().BType_Has_Bond && s.Branch()) {
    // The receiving branch books against the account of the sending branch, hence this bill's
    // branch and not the in-bill's. When that branch has no such account, the client stays as it
    // was.
    const int client = s.Branch()->GetBranchCurrentID(bill_brid());
    if (client != 0) {
      in->SetClient(client, 0, true, true);
      in->Setpay_type(false);
    }
  }
  TDc_bill_detailsList& lines = in->bill_detailsList();
  // Lines loaded from an earlier in-bill are thrown away, since all of them are made again from
  // this bill; without this they would be there twice after an edit.
  lines.Clear(true);
  for (int i = 0; i < bill_detailsList().Count(); ++i) {
    const TDc_bill_detail& src = bill_detailsList().GetItem(i);
    std::unique_ptr<TDc_bill_detail> copy(lines.CreateBillDetail());
    copy->Assgin(src, &TBC_bill::AssignDeliveryStore);
    const double qty = src.UnitTotalAmount();
    // The price is the cost per unit, with VAT spread over the quantity if the type uses
    // btype_usettc: cost 4, quantity 10 and VAT 6 give (40 + 6) / 10 = 4.6. Discounts and
    // additions are then set to 0, so that those of the source line do not change this price.
    copy->SetPrice((src.costprice() * qty + (t.btype_usettc ? src.bd_vatval() : 0)) / NonZeroDivisor(qty));
    copy->SetMatDiscount(0);
    copy->SetMatDiscount2(0);
    copy->SetMatAdd(0);
    // The list takes over ownership of the line here.
    lines.Add(copy.release(), false, nullptr);
  }
  in->Bill_Orgin = kExchangeInBill;
  in->Bill_OrginId = OrginId;
  in->CalcBill();
  if (ReCalcCostForExchangeBills) in->FroceRecalcCost = true;
  const bool transfer_store = bill_detailsList().Count() > 0 && bill_detailsList().GetItem(0).Store_From_ID != 0;
  in->InsUpBill(true, true, true, true, Bill_Bonds_ID != 0, transfer_store, false, true, false);
}

// Carries prices between a bill and the one made from it, in the direction UpdateOrginFromSub
// says: true writes to the origin's lines, false to those of the sub bill. The SQL is collected
// first and run in one go, then the changed bill is loaded, recalculated and saved so that its
// totals follow the new prices.
void TBC_bill::UpdateSourceBillPricess(int SourceBillId, int SubBillid, bool UpdateOrginFromSub) {
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  auto rows = c.CreateQuery();
  TSourcePriceRequest request;
  request.source_bill_id = SourceBillId;
  request.sub_bill_id = SubBillid;
  request.branch_id = s.Branch() ? s.Branch()->br_id : 0;
  if (!QuerySourcePriceRows(s, request, *rows)) return;
  std::vector<std::string> statements;
  std::string rewritten;
  int target = 0;
  const TBc_Functions& f = *s.Functions();
  // Detail-id lists come from the engine; only their integers reach SQL.
  auto id_list = [](const std::string& text) {
    IntArray ids;
    CommaTextToIntArray(text, ids);
    return IntArrayJoin(ids, ",");
  };
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const std::string origin_lines = id_list(rows->FieldByName("orginbdlist").AsString());
    const std::string sub_lines = id_list(rows->FieldByName("bdlist").AsString());
    double p;
    std::string list;
    if (UpdateOrginFromSub) {
      // The origin takes a price only from a row that names origin lines and has a submitted
      // amount; the others are left to the closing statement.
      if (origin_lines.empty() || rows->FieldByName("submittedAmt").AsFloat() == 0) continue;
      p = rows->FieldByName("SubCost").AsFloat();
      // Bills in different currencies are converted through their rates: a cost of 100 at sub rate
      // 3 becomes 150 for an origin at rate 2. With equal currency ids the cost is taken
      // unrounded, even if the two rates differ.
      if (rows->FieldByName("orginCurId").AsInteger() != rows->FieldByName("SubCurId").AsInteger())
        p = f.RoundVal(p * rows->FieldByName("SubCurEqual").AsFloat() /
                           NonZeroDivisor(rows->FieldByName("orginCurEqual").AsFloat()),
                       ftNormal);
      target = SourceBillId;
      list = origin_lines;
    } else {
      if (sub_lines.empty()) continue;
      p = rows->FieldByName("orginCost").AsFloat();
      if (rows->FieldByName("orginCurId").AsInteger() != rows->FieldByName("SubCurId").AsInteger())
        p = f.RoundVal(p * rows->FieldByName("orginCurEqual").AsFloat() /
                           NonZeroDivisor(rows->FieldByName("SubCurEqual").AsFloat()),
                       ftNormal);
      target = SubBillid;
      list = sub_lines;
    }
    const std::string price = FloatToStr(p);
    const std::string head = UpdateOrginFromSub
                                 ? "update bill_detail inner join units on unit_id=ut_id set Price=( if((Mat_Gift=0) or (Amount=0),"
                                 : "update bill_detail inner join units on unit_id=ut_id  set Price=( if((Mat_Gift=0) or (Amount=0),";
    // The database finishes the price for each line. Gift quantity raises it: price 10, amount 8
    // and gift 2 give 10 * (10 / 8) = 12.5, and a unit factor of 12 makes that 150. The test for
    // amount 0 avoids a division by zero.
    statements.push_back(head + price + "," + price + "*((Amount+Mat_Gift) / Amount) ))  * ut_equal" +
                         " ,MatDiscount=0,MatAdd=0,bd_dicountper=0,MatDiscount2=0,bd_dicountper2=0" +
                         (UpdateOrginFromSub ? " where Bill_Detail_ID in ( " + list + ")"
                                             : " where Bill_Detail_ID in (  " + list + " )") +
                         ";");
    rewritten += list + ",";
  }
  if (statements.empty()) return;
  if (target != 0 && !rewritten.empty()) {
    // The loop leaves a comma at the end, and a list such as "5,8," is not valid inside in ( ).
    // Lines of the target bill that no row named get their own cost as price. The target depends
    // only on the direction, so it is the same for all rows.
    rewritten.pop_back();
    statements.push_back(
        "update bill_detail inner join units on unit_id=ut_id  set Price=costprice ,MatDiscount=0,MatAdd=0,"
        "bd_dicountper=0,MatDiscount2=0,bd_dicountper2=0 where (!(Bill_Detail_ID in (  " +
        rewritten + " )))" + " and bill_id=" + I(target) + ";");
  }
  statements.push_back("commit;");
  std::unique_ptr<TBC_bill> b = NewBillLikeThis();
  b->ReftransFer = true;
  // With this plugin present, the target is loaded and tested before the script runs, so a refused
  // edit leaves its prices untouched. The object is then cleared for the load below.
  if (s.Plugins() && s.Plugins()->CHeckIfPluginExits(49)) {
    b->LoadBill(target, false, false, true, false, true, true, false, false);
    if (!b->CheckAllowBillEdit(false)) return;
    b->Clear(false, false, false, true);
  }
  std::string script;
  for (const std::string& text : statements) script += text;
  c.execute_script(script);
  // Loaded only after the script has run, as the recalculation has to start from the new prices;
  // saving a bill loaded earlier would bring the old ones back.
  b->LoadBill(target, false, false, true, false, true, true, false, false);
  b->OtherAccountsList().Clear(false);
  b->CalcBill();
  b->InsUpBill(true, true, true, true, false, false, false, true, false);
}

}  // namespace quenda
