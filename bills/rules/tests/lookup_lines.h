// Bill lines typed through the bill's item lookup, as a workstation adds them: the tests that
// save bills to read what the writers write share this one way of making lines.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "bills/model/bill_details_list.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_mat_requests.h"

namespace quenda::test {

struct LookupLine {
  int item = 0, unit = 0;
  double amount = 0, price = 0;
  double discount = 0, gift = 0;
  std::string sn;
  TDateTime expiry;
  int color = 0;  // the line's colour, where items carry several
  // The point-of-sale offer that gave the line its discount, as the till hands it in.
  int offer = 0;
  double offer_value = 0, offer_percent = 0;
};

inline void AddLookupLines(TBC_bill& b, Tu_session& s, const std::vector<LookupLine>& lines) {
  TBillMatList requests(s);
  for (const LookupLine& l : lines) {
    TBillMat& r = requests.Add();
    r.Material_ID = l.item;
    r.SetUnit_id(l.unit);
    r.SetMat_WantedAmt(l.amount);
    r.SetPrice(l.price);
    if (l.discount != 0) r.SetMatDiscount(l.discount);
    r.Material_giftAmount = l.gift;
    if (!l.sn.empty()) r.SetM_Sn(l.sn);
    if (l.expiry.Value() != 0) r.SetExpire_Date(l.expiry);
    if (l.color != 0) r.SetColorId(l.color);
    if (l.offer != 0) {
      r.Setbd_pofferid(l.offer);
      r.Setbd_pofferValue(l.offer_value);
      r.Setbd_pofferPercent(l.offer_percent);
    }
  }
  LoadFromBillMatList(b, requests, false);
  if (b.bill_detailsList().Count() != static_cast<int>(lines.size())) throw std::runtime_error("lines not added");
}

}  // namespace quenda::test
