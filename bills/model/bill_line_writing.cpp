/*
 * Copies a bill line, together with values of its bill and bill type, into the flat record the
 * stock line writer takes, and writes the line and its components. WriteBillDetail fills the
 * record and hands it to insup_bill_detail with a LineLink, through which the writer can read and
 * change the live line during the write. It then calls itself for each entry of ProcessDetails. A
 * parent has to be written before its components, because they take their Process_Id from the
 * parent's Bill_Detail_ID.
 */
#include "bills/model/bill_line_writing.h"

#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"

namespace quenda {

namespace detail_bill_line_writing {

// The bill line as the stock line writer sees it.
class LineLink : public TBillLineObject {
 public:
  // Holds references only, so the bill and the line must outlive the link. WriteBillDetail keeps
  // it as a local for the length of one write.
  LineLink(TDc_bill& bill, TDc_bill_detail& line) : bill_(bill), line_(line) {}
  bool IsProcess() const override { return line_.Is_Process; }
  double CostBuyPrice() const override { return line_.costBuyprice; }
  void SetCostBuyPrice(double v) override { line_.costBuyprice = v; }
  void SetBillDetailId(int64_t id) override { line_.Bill_Detail_ID = static_cast<int>(id); }
  double ContinuousInvPrice() const override { return line_.continuousinv_price; }
  void SetContinuousInvPrice(double v) override { line_.setcontinuousinv_price(v); }
  int ItemCurId() const override { return line_.cur_id; }
  int BillOrigin() const override { return bill_.Bill_Orgin; }
  bool MustCalcContinuousInvPrice() const override { return bill_.MustCalcContinuousinv_Price(); }
  int ContinuousInvPriceId() const override { return bill_.Continuousinv_PriceId(); }

 private:
  TDc_bill& bill_;
  TDc_bill_detail& line_;
};

}  // namespace detail_bill_line_writing

// Reads the bill and the line without changing either. Gather is not set here; the caller sets it
// on the returned record.
TBillDetailValues BillDetailValuesOf(const TDc_bill& bill, const TDc_bill_detail& l, bool IsNewBill) {
  const TDC_bill_type& t = bill.bill_type();
  TBillDetailValues v;
  v.IsNewBill = IsNewBill;
  v.id = l.Bill_Detail_ID;
  v.Bill_ID = bill.bill_id;
  v.Process_Material_ID = l.Material_ID;
  v.Price = l.Price();
  v.User_ID = l.User_ID;
  v.Is_Active = l.Is_Active ? "Y" : "N";
  v.Create_Date = l.Create_Date;
  v.Acc_Notes = l.Acc_Notes();
  v.Is_Process = l.Is_Process ? "Y" : "N";
  // A component attached to its parent in memory takes the parent's present row id, since its own
  // Process_Id may predate that row. If a new parent has just been written as row 501, its
  // components get 501 even while their Process_Id is still 0. Without a parent object the line's
  // stored number stands.
  v.Process_Id = l.ProcessParent ? l.ProcessParent->Bill_Detail_ID : l.Process_Id;
  v.Amount = l.Amount();
  v.Mat_Gift = l.Mat_Gift();
  v.Statistics_Amount = l.Statistics_Amount();
  v.Store_From_ID = l.Store_From_ID;
  v.Store_To_ID = l.Store_To_ID;
  v.Expire_Date = l.Expire_Date();
  v.Bill_CreateTime = l.Bill_CreateTime;
  v.Bill_DelivTime = l.Bill_DelivTime;
  v.Unit_ID = l.Unit_ID();
  v.CalcUt_id = l.CalcUt_id();
  v.ut_equal = l.ut_equal();
  v.m_sn = l.m_sn();
  v.m_length = l.m_length();
  v.m_width = l.m_width();
  v.m_height = l.m_height();
  v.m_count = l.m_count();
  v.Matserv_id = l.Mat_serviceId();
  v.MatDiscount = l.MatDiscount();
  v.MatDiscount2 = l.MatDiscount2();
  v.bd_dicountper = l.bd_dicountper();
  v.bd_dicountper2 = l.bd_dicountper2();
  v.MatAdd = l.MatAdd();
  v.costprice = l.costprice();
  v.per_level = bill.per_level();
  // The line counts these columns from 1 and the record from 0, so Mat_col[0] takes Mat_col(1) and
  // Mat_col[5] takes Mat_col(6).
  for (int i = 0; i < 6; ++i) v.Mat_col[i] = l.Mat_col(i + 1);
  v.RefId = l.RefId();
  v.bd_Ref_uuid = l.bd_Ref_uuid();
  v.bd_colorid = l.Colorid();
  v.bd_sizeid = l.Sizeid();
  v.bd_Sourceid = l.Sourceid();
  v.bd_percentid = l.Percentid();
  v.bd_vatper = l.bd_vatper();
  v.bd_vatval = l.bd_vatval();
  v.bd_insurper = l.bd_insurper();
  v.bd_insurval = l.bd_insurval();
  v.bd_buynewval = l.bd_buynewval();
  v.continuousinv_price = l.continuousinv_price;
  v.bd_sellprice = l.bd_sellprice();
  v.bd_ccid = l.bd_ccid();
  // The bill's cost centre, as every reader of the stock key takes it for a line without its own
  // (the voucher decides on its own which side carries it).
  v.cost_centre = bill.CC_ID();
  v.bd_delvstor = l.bd_delvstor;
  v.bd_delvtostor = l.bd_delvtostor;
  v.bill_cur_id = bill.cur_id();
  v.bill_cur_equal = bill.Cur_Equal();
  v.bill_brid = bill.bill_brid();
  v.Movement_Date = bill.Movement_Date();
  v.BType_iO = t.BType_iO;
  v.WorkasResturn = t.WorkasResturn;
  v.effect_avg = t.effect_avg;
  v.Bill_Orgin = bill.Bill_Orgin;
  return v;
}

int64_t WriteBillDetail(TDc_bill& bill, TDc_bill_detail& line, bool IsNewBill, TGatheredLines* Gather) {
  detail_bill_line_writing::LineLink link(bill, line);
  // A snapshot from before the write: what the writer changes through the link shows in the line,
  // not in v.
  TBillDetailValues v = BillDetailValuesOf(bill, line, IsNewBill);
  v.Gather = Gather;
  const int64_t id = insup_bill_detail(bill.Session(), v, &link);
  // Runs after the parent's write so that the parent's row id is already set when each component's
  // values are built. The components' own ids are not returned.
  for (int i = 0; i < line.ProcessDetails->Count(); ++i) WriteBillDetail(bill, line.ProcessDetails->GetItem(i), IsNewBill);
  return id;
}

}  // namespace quenda
