/*
 * Writes one bill line in two steps whose order matters: the stock posting runs first because it
 * yields the cost, then the bill_detail row that stores this cost is built. The row text either
 * runs as an insert that answers the new id or joins the caller's gathered rows. A line object,
 * when given, supplies some of the posting's values and gets the final cost back either way.
 * Values and column list match by position alone, so the two have to change together.
 */
#include "stock/posting/bill_line_writer.h"

#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "session/base/session.h"
#include "stock/posting/bill_line_stock.h"
#include "core/db/row_statement.h"

namespace quenda {

namespace detail_bill_line_writer {

// The section key of the line: the six sections joined by "~", or empty without any.
std::string SectionKey(const std::string (&cols)[6]) {
  // Empty sections keep their place: {"A","","b~c","","",""} gives "A~~bc~~~", with five
  // separators however many are filled. A "~" left inside a section would read as one section
  // more.
  bool any = false;
  for (const std::string& c : cols) any = any || !c.empty();
  if (!any) return std::string();
  std::string key;
  for (int i = 0; i < 6; ++i) {
    std::string part;
    for (char ch : cols[i])
      if (ch != '~') part += ch;
    key += (i ? "~" : "") + part;
  }
  return key;
}

}  // namespace detail_bill_line_writer

int64_t insup_bill_detail(Tu_session& session, const TBillDetailValues& v, TBillLineObject* line) {
  const std::string key = detail_bill_line_writer::SectionKey(v.Mat_col);
  // The zero reaches the posting as well as the row, so free goods lower the average: with 10 in
  // stock at 5, a new gift line of 10 on a type that moves the average gives (5 x 10 + 0 x 10) /
  // 20 = 2.5.
  const double costprice = v.Amount == 0 && v.Mat_Gift != 0 ? 0 : v.costprice;
  // One value serves both the stock key and bd_ccid, so the stored row names the cost centre its
  // balance was posted under.
  const int cc = v.bd_ccid != 0 ? v.bd_ccid : v.cost_centre;
  TBillLineStock posting;
  posting.IsNewBill = v.IsNewBill;
  posting.bill_id = static_cast<int>(v.Bill_ID);
  posting.mat_id = v.Process_Material_ID;
  posting.unit_id = v.Unit_ID;
  posting.ut_equal = v.ut_equal;
  posting.Process_Id = v.Process_Id;
  posting.Amount = v.Amount;
  posting.Mat_Gift = v.Mat_Gift;
  posting.Statistics_Amount = v.Statistics_Amount;
  posting.Store_From_ID = v.Store_From_ID;
  posting.Store_To_ID = v.Store_To_ID;
  for (const std::string& c : v.Mat_col) posting.key.mat_sec.push_back(c);
  posting.key.mat_sn = v.m_sn;
  posting.key.colorid = v.bd_colorid;
  posting.key.sizeid = v.bd_sizeid;
  posting.key.sourceid = v.bd_Sourceid;
  posting.key.percentid = v.bd_percentid;
  posting.key.ccid = cc;
  posting.key.brid = v.bill_brid;
  posting.costprice = costprice;
  // With -1 here or in the rate, the posting selects the value from the bill table, so the bill
  // row has to be written before its lines.
  posting.cur_id = v.bill_cur_id;
  posting.Cur_Equal = v.bill_cur_equal;
  posting.item_cur_id = line ? line->ItemCurId() : 0;
  posting.Movement_Date = v.Movement_Date;
  posting.BType_iO = v.BType_iO;
  posting.WorkasResturn = v.WorkasResturn;
  posting.effect_avg = v.effect_avg;
  posting.Bill_Orgin = line ? line->BillOrigin() : v.Bill_Orgin;
  // A row with a preset id sends its balance updates directly. Without with_balances only the rows
  // are gathered, and the balances still move line by line.
  if (v.Gather && v.Gather->with_balances && v.id == 0) posting.BalanceOut = &v.Gather->balances;
  double cost = static_cast<double>(PostBillLineStock(session, posting));
  // A process line keeps the cost its object already holds; the posting's answer is dropped,
  // though its stock movement stands.
  if (line && line->IsProcess()) cost = line->CostBuyPrice();
  double continuous = v.continuousinv_price;
  if (line && line->MustCalcContinuousInvPrice() && line->ContinuousInvPriceId() == 16) {
    // The stock account books what the line moves: a line that moves the average (a purchase
    // return that changes cost) takes out its own price, any other line the average.
    const bool moves_average = CheckIFBillEffectCost(session, v.BType_iO, v.WorkasResturn) && v.effect_avg;
    line->SetContinuousInvPrice(moves_average ? costprice : cost);
    continuous = line->ContinuousInvPrice();
  }
  // Texts are stored as given: the serial and the sections are the stock key that posted the
  // balance rows, and the reversal finds those rows by the stored values.
  const std::vector<std::string> values = {
      v.id == 0 ? std::string("null") : SqlInt(v.id), SqlInt(v.Bill_ID), SqlInt(v.Process_Material_ID),
      SqlFloat(v.Price), SqlInt(v.User_ID), SqlUntrimmedText(v.Is_Active), SqlDateStr(v.Create_Date),
      SqlUntrimmedText(v.Acc_Notes), SqlUntrimmedText(v.Is_Process), SqlInt(v.Process_Id), SqlFloat(v.Amount),
      SqlInt(v.Store_From_ID), SqlInt(v.Store_To_ID), SqlDateStr(v.Expire_Date), SqlInt(v.Unit_ID),
      SqlFloat(v.Statistics_Amount), SqlFloat(v.Mat_Gift), SqlDateTimeOrNull(v.Bill_CreateTime),
      SqlDateTimeOrNull(v.Bill_DelivTime), SqlUntrimmedText(v.m_sn), SqlFloat(v.m_length), SqlFloat(v.m_width),
      SqlFloat(v.m_height), SqlFloat(v.m_count), SqlInt(v.Matserv_id), SqlFloat(v.MatDiscount), SqlFloat(costprice),
      SqlFloat(cost), SqlInt(v.per_level), SqlInt(v.CalcUt_id), key.empty() ? std::string("null") : SqlUntrimmedText(key),
      SqlFloat(v.MatAdd), SqlUntrimmedText(v.RefId), SqlInt(v.bd_colorid), SqlInt(v.bd_sizeid),
      SqlInt(v.bd_Sourceid), SqlInt(v.bd_percentid), SqlFloat(v.bd_vatper), SqlFloat(v.bd_vatval),
      SqlFloat(v.bd_dicountper), SqlFloat(v.MatDiscount2), SqlFloat(v.bd_dicountper2), SqlFloat(v.bd_insurper),
      SqlFloat(v.bd_insurval), SqlFloat(v.bd_buynewval), SqlInt(cc), SqlInt(v.bd_delvstor), SqlInt(v.bd_delvtostor),
      SqlFloat(continuous), SqlFloat(v.bd_sellprice), SqlUntrimmedText(v.bd_Ref_uuid)};
  std::string row = "( ";
  for (size_t i = 0; i < values.size(); ++i) row += (i ? "," : "") + values[i];
  row += " )";
  // The stock side is done by now and only the row waits. There is no id to hand over yet, so the
  // object gets just its cost; a preset id goes on to the insert below even with Gather.
  if (v.Gather && v.id == 0) {
    v.Gather->rows.push_back(std::move(row));
    if (line) line->SetCostBuyPrice(cost);
    return 0;
  }
  const int64_t id = session.Connection().ExecuteInsert(BillDetailInsertHead() + row, v.id, true);
  if (line) {
    line->SetBillDetailId(id);
    line->SetCostBuyPrice(cost);
  }
  return id;
}

// Ends in VALUES and a blank, so one row or several joined by commas can follow. The first column
// takes null for a new line.
std::string BillDetailInsertHead() {
  return "INSERT INTO bill_detail(Bill_Detail_ID,  Bill_ID, Process_Material_ID, Price, User_ID, Is_Active, Create_Date, "
      "Acc_Notes, Is_Process, Process_Id, Amount, Store_From_ID, Store_To_ID, Expire_Date, Unit_ID, Statistics_Amount, "
      "Mat_Gift, Bill_CreateTime, Bill_DelivTime, m_sn, m_length,m_width,m_height,m_count,Matserv_id,MatDiscount,"
      "costprice,costbuyprice,per_level,CalcUt_id,mat_col,MatAdd,RefId,bd_colorid,bd_sizeid,bd_Sourceid,bd_percentid,"
      "bd_vatper,bd_vatval,bd_dicountper,MatDiscount2,bd_dicountper2,bd_insurper,bd_insurval,bd_buynewval,bd_ccid,"
      "bd_delvstor,bd_delvtostor,continuousinv_price,bd_sellprice,bd_Ref_uuid ) VALUES ";
}

}  // namespace quenda
