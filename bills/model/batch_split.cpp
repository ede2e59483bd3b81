/*
 * Stock is never read from a stored balance here: one query adds up the bill lines of an item, and
 * a loop turns its rows into batches. Amount_Divider asks Material_Amount_In_Part for those
 * batches, which come back already sorted by SortMy_int_Array, subtracts what earlier lines of the
 * document took, and then hands out the requested quantity in that order. The order of the list
 * therefore decides which batch is used first. Nothing is written to the database, and the batch
 * list is a local copy that the steps may change freely.
 */
#include "bills/model/batch_split.h"

#include <cmath>

#include "agent/common/numbers.h"
#include "agent/common/sql_text.h"
#include "bills/model/bill_session_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

// An exchange sort: each place is compared with every later one and swapped at once, so after pass
// i the entry at i is final.
void SortMy_int_Array(TMatDividArr& b) {
  for (size_t i = 0; i < b.size(); ++i)
    for (size_t j = i + 1; j < b.size(); ++j) {
      // Floor drops the time of day, so two batches expiring on the same day tie here and the
      // serial decides.
      const double di = std::floor(b[i].Expire_Date.Value()), dj = std::floor(b[j].Expire_Date.Value());
      const bool earlier = dj < di;
      // Serials compare as numbers, so "9" goes before "10"; one that is not a number counts as 0.
      // An empty serial at place i is never swapped away within its day.
      const bool lower_serial =
          dj == di && !b[i].m_Sn.empty() && StrToIntSafe(b[j].m_Sn, 0) < StrToIntSafe(b[i].m_Sn, 0);
      if (earlier || lower_serial) std::swap(b[i], b[j]);
    }
}

TMatDividArr Material_Amount_In_Part(Tu_session& session, int Mat_ID, bool Expire, TDateTime UpDate, int brid,
                                     int SpecialStorId, const IntArray& ExceptBills, bool HasSn, const std::string& Sn,
                                     int ReservationStorId) {
  const TBC_Options& o = session.Options();
  auto q = session.Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("select process_material_id");
  s.Add("     ,Storage.Storage_ID");
  s.Add("     ,Storage.storage_code");
  s.Add(LangSelectItem(session, "Storage_Name", "Storage_EName", "Storage_Name", true));
  // A line leaving the store counts negative and one entering it positive, gift quantity included.
  s.Add("     ,round(sum(if(Bill_detail.Store_From_ID=Storage.Storage_ID,(Amount+Mat_Gift)*-1,"
        "if(Bill_detail.Store_TO_ID=Storage.Storage_ID,Amount+Mat_Gift,0))),3) as Mat_Amount");
  s.Add("        ,Bill_Detail.Is_Process");
  s.Add("        ,Bill_Detail.Expire_Date");
  s.Add("        ,Bill_Detail.m_sn");
  if (o.SetSnPriceFromBuyBills) {
    const std::string d = session.Functions()->GetRoundPRiceExtraDigits();
    // GROUP_CONCAT skips nulls and lists the newest line first, so SUBSTRING_INDEX picks the
    // latest price. Both prices look only at lines that enter a store and have a nonzero
    // bd_sellprice. The first two letters of the expression choose the column alias.
    for (const char* value : {"bd_sellprice / ut_equal", "bill_detail.Price / ut_equal"})
      s.Add(std::string(",cast(SUBSTRING_INDEX(GROUP_CONCAT( if(Bill_detail.Store_TO_ID!=0 and bd_sellprice!=0,") +
            value + ",null)  order by Movement_Date desc,bill.bill_id desc,Bill_Detail_ID  desc) ,',',1)as DECIMAL(40," +
            d + ")) as " + (value[0] == 'b' && value[1] == 'd' ? "sellprice" : "buyprice"));
  }
  s.Add("FROM");
  s.Add("    Storage,");
  s.Add("    Bill_detail");
  s.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  s.Add("    INNER JOIN units ON (units.ut_id = Bill_detail.unit_id)");
  s.Add("WHERE");
  // A transfer line matches two Storage rows: moving 4 from store 1 to store 2 gives -4 in store 1
  // and +4 in store 2.
  s.Add("((Bill_detail.Store_From_ID=Storage.Storage_ID) or (Bill_detail.Store_TO_ID=Storage.Storage_ID))");
  if (o.DEF_HASManf) s.Add("And bill_detail.process_id=0");
  // UpDate limits the bills only when batches are by store; with Expire, bills of every date
  // count.
  if (!Expire) s.Add(" and (Bill.Movement_Date <= " + SqlDateStr(UpDate) + ") ");
  if (!ExceptBills.empty()) s.Add("and not (bill.bill_id in (" + IntsToCommaText(ExceptBills) + "))");
  session.Functions()->AddGeneralStorCondtions(&s, "storage", "Storage_ID");
  if (TBC_branch* b = session.Branch()) {
    b->addbranchSonsoSql(brid, "bill_brid", &s, &session.Connection(), "and");
    b->addbranchConditionToSql("bill_brid", &s, "", "and");
  }
  if (!Sn.empty()) s.Add("and Bill_Detail.m_sn=" + SqlQuotedStr(Sn, false));
  if (SpecialStorId != 0) s.Add("And Storage.Storage_ID= " + std::to_string(SpecialStorId));
  if (ReservationStorId != 0) s.Add("And Storage.Storage_ID!= " + std::to_string(ReservationStorId));
  if (brid != 0) s.Add("And bill.bill_brid= " + std::to_string(brid));
  if (Mat_ID != 0) s.Add("and bill_detail.process_material_id=" + std::to_string(Mat_ID));
  if (Expire) {
    s.Add(std::string("GROUP BY Bill_detail.expire_Date, Storage.Storage_ID, process_material_id") +
          (HasSn ? ",m_sn" : ""));
    s.Add("ORDER BY process_material_id,Bill_Detail.Is_Process,Storage.Storage_ID,Bill.Movement_Date,Bill.bill_id,"
          "Bill_detail.bill_detail_id");
  } else {
    s.Add("GROUP BY process_material_id, Storage.Storage_ID");
    s.Add("ORDER BY Storage.Storage_ID");
  }
  q->Open();
  TMatDividArr batches;
  double running = 0;
  // An empty result has no row to read a store from, hence the test.
  int store = q->IsEmpty() ? 0 : q->FieldByName("Storage_ID").AsInteger();
  for (; !q->Eof(); q->Next()) {
    const double amount = q->FieldByName("Mat_Amount").AsFloat();
    if (amount == 0) continue;
    const int row_store = q->FieldByName("Storage_ID").AsInteger();
    // A deficit in one store must not reduce the stock of the next.
    if (row_store != store) {
      running = 0;
      store = row_store;
    }
    // Without serials, a deficit is carried into the next batch of the store: rows of -3 and 5
    // give no batch and then one of 2. With serials each row stands alone, since one serial cannot
    // cover another.
    running = HasSn ? amount : running + amount;
    if (running <= 0) continue;
    Mat_Amt b;
    b.Storage_ID = row_store;
    b.Storage_Name = q->FieldByName("Storage_Name").AsString();
    b.Storage_Code = q->FieldByName("storage_code").AsString();
    b.Material_ID = q->FieldByName("process_material_id").AsInteger();
    b.Material_Amount = RoundToDigit(running, -6, 2);
    b.Mat_Exp = Expire;
    b.m_Sn = q->FieldByName("m_sn").AsString();
    b.Expire_Date = q->FieldByName("Expire_Date").AsDateTime();
    // These columns are in the select only under the same option, so both tests must stay alike.
    if (o.SetSnPriceFromBuyBills) {
      b.Mat_Price = q->FieldByName("sellprice").AsFloat();
      b.MatBuyPrice = q->FieldByName("buyprice").AsFloat();
    }
    batches.push_back(b);
    running = 0;
  }
  SortMy_int_Array(batches);
  return batches;
}

TMatDividArr Amount_Divider(Tu_session& session, const TAmountDividerArgs& a) {
  TMatDividArr result;
  const std::string serial = a.JustSn && a.HasSn ? a.CurMatSn : std::string();
  TMatDividArr batches = Material_Amount_In_Part(session, a.Mat_ID, a.Expire, a.Update, a.brid, a.SpecialStorId,
                                                 a.ExceptBills, a.HasSn, serial, 0);
  // Each given part is taken from the first batch with the same store, expiry and, with HasSn,
  // serial. The batch may fall to zero or below; the split further down skips it then.
  for (const Mat_Amt& given : a.MAtAr)
    for (Mat_Amt& b : batches)
      if (b.Storage_ID == given.Storage_ID && b.Expire_Date == given.Expire_Date && (!a.HasSn || b.m_Sn == given.m_Sn)) {
        b.Material_Amount -= given.Material_Amount;
        break;
      }
  double amount = a.Amount;
  // Both sides are brought to whole units: with UtEqual 12, a batch of 30 offers trunc(2.5) * 12 =
  // 24. The UtEqual test also guards the division.
  if (a.UtEqual > 0 && session.Options().PreventCommaForQty) {
    amount = RoundToDigit(amount / a.UtEqual, 0, 2) * a.UtEqual;
    for (Mat_Amt& b : batches) b.Material_Amount = std::trunc(b.Material_Amount / a.UtEqual) * a.UtEqual;
  }
  if (a.CheckIfamountAvilable) {
    auto preferred = [&](const Mat_Amt& b) {
      return b.Storage_ID == a.Store_ID && (!a.HasSn || b.m_Sn == a.CurMatSn) &&
             (a.CurMatExp.Value() == 0 || b.Expire_Date == a.CurMatExp);
    };
    // One preferred batch that covers the whole quantity is returned alone, at its full
    // Material_Amount and not cut to the request.
    for (const Mat_Amt& b : batches)
      if (preferred(b) && b.Material_Amount >= amount) return {b};
    // No single batch was enough, so the preferred ones move to the front in their own order: A,
    // P1, B, P2 becomes P1, P2, A, B.
    if (a.HasSn || a.CurMatExp.Value() != 0) {
      size_t front = 0;
      for (size_t i = 0; i < batches.size(); ++i)
        if (preferred(batches[i])) {
          // Copied first, because the erase destroys the element. The insert place is never beyond
          // i, so entries not yet visited keep their index.
          Mat_Amt moved = batches[i];
          batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(i));
          batches.insert(batches.begin() + static_cast<std::ptrdiff_t>(front++), moved);
        }
    }
  }
  for (const Mat_Amt& b : batches) {
    if (amount <= 0) break;
    if ((a.Store_ID != 0 && b.Storage_ID != a.Store_ID) || b.Material_Amount <= 0) continue;
    Mat_Amt part = b;
    // A request of 10 over batches of 4 and 8 gives parts of 4 and 6.
    if (part.Material_Amount > amount) part.Material_Amount = amount;
    amount -= part.Material_Amount;
    result.push_back(part);
  }
  // A request of 15 over batches of 4 and 8 leaves 3, which goes into this last part. Without
  // AmDiv the parts just add up to less than was asked.
  if (a.AmDiv && amount > 0) {
    Mat_Amt shortage;
    shortage.Storage_ID = -1;
    shortage.Material_Amount = amount;
    result.push_back(shortage);
  }
  return result;
}

}  // namespace quenda
