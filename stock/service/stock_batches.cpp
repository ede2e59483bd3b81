// Stock batches of an item and splitting a quantity over them.
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// What is still to be split: below this a request counts as met.
constexpr double kBatchEpsilon = 1e-9;

// The expiry is compared with its time of day, unlike the sort, which looks at the day. The serial
// counts just when batches are split by it; otherwise m_Sn comes from a group of mixed lines and
// says nothing about the batch.
bool SameBatch(const Mat_Amt& a, const Mat_Amt& b, bool HasSn) {
  return a.Storage_ID == b.Storage_ID && a.Expire_Date.Value() == b.Expire_Date.Value() &&
         (!HasSn || a.m_Sn == b.m_Sn);
}

// The batches that a preferred store, serial and expiry name.
bool PreferredBatch(const Mat_Amt& b, int Store_ID, bool HasSn, const std::string& CurMatSn, TDateTime CurMatExp) {
  return b.Storage_ID == Store_ID && (!HasSn || b.m_Sn == CurMatSn) &&
         (CurMatExp.Value() == 0 || b.Expire_Date.Value() == CurMatExp.Value());
}

}  // namespace

// The statement nets the movements per group, then the loop turns the rows into batches, carrying
// a store's shortage into its following rows. Amount_Divider relies on the result being sorted and
// holding positive amounts.
TMatDividArr TDc_StorFunctions::Material_Amount_In_Part(int Mat_ID, bool Expire, TDateTime UpDate, int brid,
                                                        int SpecialStorId, const IntArray& ExceptBills, bool HasSn,
                                                        const std::string& Sn, int ReservationStorId) const {
  const TBC_Options& o = Options();
  auto q = Connection().CreateQuery();
  SqlLines& sql = q->SQL();
  sql.Add("select process_material_id");
  sql.Add("     ,Storage.Storage_ID");
  sql.Add("     ,Storage.storage_code");
  sql.Add(LangField("Storage_Name", "Storage_EName", "Storage_Name", true));
  // Storage is joined to a line once for each store it touches, so a transfer of 5 counts -5 in
  // the store it leaves and 5 in the one it enters. Gifts move stock like paid quantities.
  sql.Add("     ,round(sum((Amount+Mat_Gift)*(if(Bill_detail.Store_TO_ID=Storage.Storage_ID,1,0)"
          "-if(Bill_detail.Store_From_ID=Storage.Storage_ID,1,0))),3) as Mat_Amount");
  sql.Add("        ,Bill_Detail.Is_Process");
  sql.Add("        ,Bill_Detail.Expire_Date");
  sql.Add("        ,Bill_Detail.m_sn");
  if (o.SetSnPriceFromBuyBills) {
    const std::string digits = Functions().GetRoundPRiceExtraDigits();
    // Picks the latest price without a subquery: the group's prices are joined newest first and
    // the text before the first comma is kept. Unsuitable lines give null, which GROUP_CONCAT
    // skips. Dividing by ut_equal gives the base unit price, so 12 for a unit of 6 becomes 2.
    for (const auto& [column, alias] : {std::pair<const char*, const char*>{"bd_sellprice", "sellprice"},
                                        std::pair<const char*, const char*>{"bill_detail.Price", "buyprice"}})
      sql.Add(std::string(",cast(SUBSTRING_INDEX(GROUP_CONCAT( if(Bill_detail.Store_TO_ID!=0 and bd_sellprice!=0,") +
              column + " / ut_equal,null) " +
              " order by Movement_Date desc,bill.bill_id desc,Bill_Detail_ID  desc) ,',',1)as DECIMAL(40," + digits +
              ")) as " + alias);
  }
  sql.Add("FROM");
  sql.Add("    Storage,");
  sql.Add("    Bill_detail");
  sql.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  sql.Add("    INNER JOIN units ON (units.ut_id = Bill_detail.unit_id)");
  sql.Add("WHERE");
  sql.Add("((Bill_detail.Store_From_ID=Storage.Storage_ID) or (Bill_detail.Store_TO_ID=Storage.Storage_ID))");
  if (o.DEF_HASManf) sql.Add("And bill_detail.process_id=0");
  if (!Expire) sql.Add(" and (Bill.Movement_Date <= " + SqlDateStr(UpDate) + ") ");
  // An empty list has to be left out, since "in ()" is not valid in MySQL.
  if (!ExceptBills.empty()) sql.Add("and not (bill.bill_id in (" + IntArrayJoin(ExceptBills, ",") + "))");
  Functions().AddGeneralStorCondtions(&sql, "storage", "Storage_ID");
  if (TBC_branch* branch = ParentSession().Branch()) {
    if (brid != 0) branch->addbranchSonsoSql(brid, "bill_brid", &sql, nullptr, "and");
    branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
  }
  if (!Sn.empty()) sql.Add("and Bill_Detail.m_sn=" + SqlQuotedStr(Sn));
  if (SpecialStorId != 0) sql.Add("And Storage.Storage_ID= " + std::to_string(SpecialStorId));
  if (ReservationStorId != 0) sql.Add("And Storage.Storage_ID!= " + std::to_string(ReservationStorId));
  if (brid != 0) sql.Add("And bill.bill_brid= " + std::to_string(brid));
  if (Mat_ID != 0) sql.Add("and bill_detail.process_material_id=" + std::to_string(Mat_ID));
  if (Expire) {
    // The serial joins the grouping when asked for, so that each serial becomes a row of its own.
    sql.Add("GROUP BY Bill_detail.expire_Date, Storage.Storage_ID, process_material_id" +
            std::string(HasSn ? ",m_sn" : ""));
    sql.Add("ORDER BY process_material_id,Bill_Detail.Is_Process,Storage.Storage_ID,Bill.Movement_Date,Bill.bill_id,"
            "Bill_detail.bill_detail_id");
  } else {
    sql.Add("GROUP BY process_material_id, Storage.Storage_ID");
    sql.Add("ORDER BY Storage.Storage_ID");
  }
  q->Open();

  TMatDividArr batches;
  double running = 0;
  int store = q->IsEmpty() ? 0 : q->FieldByName("Storage_ID").AsInteger();
  for (q->First(); !q->Eof(); q->Next()) {
    const double amount = q->FieldByName("Mat_Amount").AsFloat();
    if (amount == 0) continue;
    const int row_store = q->FieldByName("Storage_ID").AsInteger();
    // The carry belongs to one store, so a shortage in one store does not reduce the stock of the
    // next.
    if (row_store != store) running = 0, store = row_store;
    // Without serials, rows of -3, 5 and 4 give batches of 2 and 4: the -3 is carried into the 5,
    // and running starts again at 0 after each batch. With serials each row stands alone, because
    // one serial cannot cover the shortage of another.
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
    if (o.SetSnPriceFromBuyBills) {
      b.Mat_Price = q->FieldByName("sellprice").AsFloat();
      b.MatBuyPrice = q->FieldByName("buyprice").AsFloat();
    }
    batches.push_back(std::move(b));
    running = 0;
  }
  // With no batches the upper index is -1 and the sort does nothing.
  SortMy_int_Array(batches, static_cast<int>(batches.size()) - 1);
  return batches;
}

// Compares each place with the later ones and swaps when the later batch belongs first. The upper
// bound is inclusive, so it must stay below the size.
void TDc_StorFunctions::SortMy_int_Array(TMatDividArr& batches, int high) {
  auto day = [](const Mat_Amt& b) { return std::floor(b.Expire_Date.Value()); };
  for (int i = 0; i <= high; ++i)
    for (int j = i + 1; j <= high; ++j) {
      Mat_Amt& a = batches[static_cast<size_t>(i)];
      Mat_Amt& b = batches[static_cast<size_t>(j)];
      // Within one day the serials decide, read as numbers so that "9" comes before "10". A batch
      // without a serial in the earlier place is not moved for this reason.
      if (day(b) < day(a) ||
          (day(b) == day(a) && !a.m_Sn.empty() && StrToIntSafe(b.m_Sn, 0) < StrToIntSafe(a.m_Sn, 0)))
        std::swap(a, b);
    }
}

// Works in fixed steps: load the batches, take off what earlier lines used, round to whole units,
// look for one preferred batch that suffices, then take from the batches in order. Asking for 10
// from batches of 4, 3 and 8 gives 4, 3 and 3.
TMatDividArr TDc_StorFunctions::Amount_Divider(int Mat_ID, int Store_ID, double Amount, bool Expire, bool HasSn,
                                               TDateTime Update, double UtEqual, const TMatDividArr& MAtAr,
                                               bool /*Ispro*/, bool AmDiv, int brid, int SpecialStorId,
                                               const IntArray& ExceptBills, const std::string& CurMatSn,
                                               TDateTime CurMatExp, bool CheckIfamountAvilable, bool JustSn) const {
  TMatDividArr parts;
  TMatDividArr batches = Material_Amount_In_Part(Mat_ID, Expire, Update, brid, SpecialStorId, ExceptBills, HasSn,
                                                 JustSn && HasSn ? CurMatSn : std::string(), 0);
  // What earlier lines of the document took is no longer there.
  for (const Mat_Amt& given : MAtAr) {
    // A given part without a matching batch is ignored, such as a shortage part with store -1. The
    // subtraction may leave zero or less, which the loop below skips.
    const auto b = std::find_if(batches.begin(), batches.end(),
                                [&](const Mat_Amt& x) { return SameBatch(x, given, HasSn); });
    if (b != batches.end()) b->Material_Amount -= given.Material_Amount;
  }
  // Goods that sell in whole units must not be split inside one. A batch of 30 with a unit of 12
  // offers 24, since truncation drops the open unit. This has to follow the subtraction above, and
  // the test for UtEqual above 0 prevents a division by zero.
  if (UtEqual > 0 && Options().PreventCommaForQty) {
    Amount = RoundToDigit(Amount / UtEqual, 0, 2) * UtEqual;
    for (Mat_Amt& b : batches) b.Material_Amount = static_cast<double>(TruncValue(b.Material_Amount / UtEqual)) * UtEqual;
  }
  if (CheckIfamountAvilable) {
    auto preferred = [&](const Mat_Amt& b) { return PreferredBatch(b, Store_ID, HasSn, CurMatSn, CurMatExp); };
    // A single batch that covers the request avoids a split, so it is returned at once, with
    // Material_Amount still being what the batch holds.
    for (const Mat_Amt& b : batches)
      if (preferred(b) && b.Material_Amount >= Amount) return {b};
    // No single batch was enough, so the preferred ones move to the front. The stable form keeps
    // the expiry order within both groups.
    if (HasSn || CurMatExp.Value() != 0) std::stable_partition(batches.begin(), batches.end(), preferred);
  }
  for (const Mat_Amt& b : batches) {
    if (Amount <= kBatchEpsilon) break;
    // The store filter works here and not in the query, so the batches loaded may span several
    // stores.
    if ((Store_ID != 0 && b.Storage_ID != Store_ID) || b.Material_Amount <= 0) continue;
    Mat_Amt part = b;
    part.Material_Amount = std::min(part.Material_Amount, Amount);
    Amount -= part.Material_Amount;
    parts.push_back(std::move(part));
  }
  // Lets the caller see what is lacking: asking for 10 with 7 in stock adds a last part of 3.
  // Without AmDiv the parts simply add up to less than the request.
  if (AmDiv && Amount > kBatchEpsilon) {
    Mat_Amt shortage;
    shortage.Storage_ID = -1;
    shortage.Material_Amount = Amount;
    parts.push_back(std::move(shortage));
  }
  return parts;
}

}  // namespace quenda
