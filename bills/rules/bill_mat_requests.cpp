#include "bills/rules/bill_mat_requests.h"

#include <memory>
#include <mutex>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"

namespace quenda {

namespace detail_bill_mat_requests {

std::mutex& LookupLock() {
  static std::mutex m;
  return m;
}
TBillItemLookup& Lookup() {
  static TBillItemLookup lookup;
  return lookup;
}

// A line of the item in the request's unit with the request's values.
void AddPlainLine(TBC_bill& bill, const TBillMat& r, bool defaults) {
  using rules_sql::I;
  Tconnection& c = bill.Session().Connection();
  auto q = c.CreateQuery();
  q->SQL().Add("select Material_Class_ID, Material_code, Material_aname, Material_ename, Ut_Id, Ut_Equal, ut_name "
               "from material inner join units on Ut_Mat_ID=Material_id where Material_id=" +
               I(r.Material_ID) + (r.Unit_id != 0 ? " and Ut_Id=" + I(r.Unit_id) : std::string()) +
               " order by Ut_Id limit 1");
  q->Open();
  if (q->IsEmpty()) return;
  TDc_bill_detailsList& list = bill.bill_detailsList();
  std::unique_ptr<TDc_bill_detail> made(list.CreateBillDetail());
  made->Material_ID = r.Material_ID;
  made->Material_Class_ID = q->FieldByName("Material_Class_ID").AsInteger();
  made->Material_Code = q->FieldByName("Material_code").AsString();
  made->Material_AName = q->FieldByName("Material_aname").AsString();
  made->Material_EName = q->FieldByName("Material_ename").AsString();
  made->SetUnit(q->FieldByName("Ut_Id").AsInteger(), q->FieldByName("Ut_Equal").AsFloat(),
                q->FieldByName("ut_name").AsString());
  TDc_bill_detail& l = list.Add(made.release(), true, nullptr);
  l.SetUnitAmount(r.Mat_WantedAmt);
  if (r.Material_giftAmount != 0) l.SetUnitGift(r.Material_giftAmount);
  if (r.Price >= 0) l.SetPrice(r.Price);
  else if (defaults) l.SetDefaultPrice(false);
  if (!r.Acc_Notes.empty()) l.SetAcc_Notes(r.Acc_Notes);
  if (r.HasVatPer) l.Setbd_vatper(r.mat_vatper);
  if (r.MatDiscount != 0) l.SetMatDiscount(r.MatDiscount);
  if (r.MatAdd != 0) l.SetMatAdd(r.MatAdd);
  if (r.Stor_Id != 0 || r.ToStor_Id != 0)
    l.SetOwnStores(r.Stor_Id != 0 ? r.Stor_Id : l.OwnStor_Id(), "", r.ToStor_Id != 0 ? r.ToStor_Id : l.OwnToStor_Id(),
                   "");
  if (r.bd_ccid != 0) l.Setbd_ccid(r.bd_ccid);
  if (!r.RefId.empty()) l.SetRefId(r.RefId);
  if (r.bd_pofferid != 0) l.SetPosOffer(r.bd_pofferid, r.bd_pofferValue, r.bd_pofferPercent, r.bd_pofferGift);
  if (r.bd_delvstor != 0) l.bd_delvstor = r.bd_delvstor;
  for (int k = 0; k < 6; ++k)
    if (!r.Mat_col[k].empty()) l.SetMat_col(k + 1, r.Mat_col[k]);
  if (r.Statistics_Amount >= 0) l.SetStatistics_Amount(r.Statistics_Amount);
}

}  // namespace detail_bill_mat_requests

void SetBillItemLookup(TBillItemLookup lookup) {
  std::lock_guard lock(detail_bill_mat_requests::LookupLock());
  detail_bill_mat_requests::Lookup() = std::move(lookup);
}

void LoadFromBillMatList(TBC_bill& bill, const TBillMatList& requests, bool FillItemsDefaluts) {
  TBillItemLookup lookup;
  {
    std::lock_guard lock(detail_bill_mat_requests::LookupLock());
    lookup = detail_bill_mat_requests::Lookup();
  }
  if (lookup) {
    lookup(bill, requests, FillItemsDefaluts);
    return;
  }
  for (const TBillMat& r : requests) detail_bill_mat_requests::AddPlainLine(bill, r, FillItemsDefaluts);
}

}  // namespace quenda
