// A bill built from its origin bills: linking and copying origins, returns, limiting the lines
// to what the origins still have open, finding origins, closing by hand, the bills made from
// a bill, and the regroupings of the line list (serial numbers, unavailable items, shortages).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_hooks.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "bills/model/other_accounts.h"
#include "core/db/connection.h"
#include "helpers/functions/sql_pieces.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "session/sync/ptp.h"
#include "admin/extensions/ptp_launcher.h"
#include "helpers/branch/branch.h"
#include "helpers/numbers/rounding.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_bill_references {

// Ties a bill to its origin bills and holds its lines to what those origins still have open.
// LoadRef and LoadReturn register the origins and load their lines; CheckReturnedAmmounts then has
// GetRefReport write the open quantities to the temporary table named here, and matches each line
// against the rows chosen by RemainRowsSql. That table belongs to the session's connection, so
// every step must run on it. FindMaterialRefList uses the same path in check mode to find origins
// for existing lines. The remaining methods list related bills, correct expiry dates and regroup
// the lines.
constexpr const char* kRemainTable = "remainbillamt_TEMP";

// Drops the follow-up engine's temporary tables when the scope ends, whatever happened.
struct RefTempTables {
  Tconnection& c;
  // True when the origins are in pos_bill, the case in which bill_references_TEMP is built and has
  // to be dropped too.
  bool pos_links = false;
  // The destructor may run while another exception is on its way, and one leaving it would end the
  // program, so errors in the drops are swallowed.
  ~RefTempTables() {
    try {
      c.RunCommand("drop temporary table if exists remainbillamt_TEMP");
      if (pos_links) c.RunCommand("drop temporary table if exists bill_references_TEMP");
      DropRefTempTables(c);
    } catch (...) {
    }
  }
};

}  // namespace detail_bill_references

// ---- linking and copying origins -----------------------------------------------------------------

bool TDc_bill::LoadRef(const std::vector<std::string>& RefList, IntArray& RefBillList, bool ALoadRefBill,
                       bool AClearBillDetails, bool JustCheckRef, bool AGetAllOrginBills, bool ALoadFromPOsBill) {
  // Every origin is tested for an approval lock before anything is changed, so a refusal leaves
  // the bill's origins and lines as they were. A mere check, a call that loads no lines and a pos
  // bill skip the test.
  if (!JustCheckRef && ALoadRefBill && !FUsePos_bill) {
    for (const std::string& item : RefList) {
      const std::string uuid = Fsession->StorFunctions()->GetBillUUid(StrToIntSafe(item, 0), "bill");
      std::string message;
      if (BillApprovalLocked(*Fsession, "bill", uuid, BillMode(), "AllowLoadRef", message)) {
        DoErrorMsg(message);
        return false;
      }
    }
  }
  // False is returned here too, as for a locked origin, so a caller cannot read false as a refusal
  // only. RefBillList is not touched on either path.
  if (BillOriginList_->CheckIfOriginMatchList(RefList)) return false;
  // The two guards end in reverse order: calculation is released while events are still suspended.
  TEventSuspension events(*this);
  TCalcSuspension calc(*this);
  BillOriginList_->clearOrgins();
  for (const std::string& item : RefList) BillOriginList_->Add(StrToIntSafe(item, 0));
  // Must be set before CheckReturnedAmmounts, which takes 19 as the sign to read the origins from
  // the pos_ tables.
  if (ALoadFromPOsBill) Bill_Orgin = BillOriginList_->Count() > 0 ? 19 : 0;
  if (BillOriginList_->Count() > 0) {
    if (ALoadRefBill)
      LoadBill(0, true, false, true, true, AClearBillDetails, AClearBillDetails, ALoadFromPOsBill, false);
    // The result is not passed on: LoadRef returns true even if lines were cut or dropped, and
    // RefBillList tells which origins were really used.
    CheckReturnedAmmounts(RefBillList, JustCheckRef, false, true, AGetAllOrginBills);
    if (CorrectExpirDate) CorrectExpdate(true);
  }
  return true;
}

bool TDc_bill::LoadRef(const IntArray& Arr, IntArray& RefBillList, bool ALoadRefBill, bool AClearBillDetails,
                       bool JustCheckRef, bool AGetAllOrginBills, bool ALoadFromPOsBill) {
  std::vector<std::string> list;
  for (int32_t id : Arr) list.push_back(std::to_string(id));
  return LoadRef(list, RefBillList, ALoadRefBill, AClearBillDetails, JustCheckRef, AGetAllOrginBills,
                 ALoadFromPOsBill);
}

// The origin is added after Clear and before the check, which works from the list of origins.
// CheckForRef is false, so the quantities are not limited to the bill's store, and expiry dates
// are compared whatever BType_RefloadLoasdExp says.
void TDc_bill::LoadReturn(int Abill_id, bool aLoadBillPayments) {
  Clear(true, false, false, true);
  BillOriginList_->Add(Abill_id);
  LoadBill(Abill_id, true, false, true, false, true, true, false, aLoadBillPayments);
  IntArray refs;
  CheckReturnedAmmounts(refs, false, false, false, false);
}

// ---- limiting the lines to the open quantities of the origins ---------------------------------------

std::string TDc_bill::RemainRowsSql(const TDc_bill_detail& l, const std::string& previous, bool has_store, bool R,
                                    int IO, bool CheckForRef, bool JustForCheck) const {
  const TBC_Options& o = Fsession->Options();
  const TDC_bill_type& t = *bill_type_;
  std::string s = "select * from " + std::string(detail_bill_references::kRemainTable) + " where ";
  s += "(mid1=" + std::to_string(l.Material_ID) + ") and (ispr1=" + SqlQuotedStr(l.Is_Process ? "Y" : "N", false) +
       ")";
  // Serial number and expiry date are compared only if the report found a store on the origin
  // side, and not when the origin's type uses stock reservation with direction 1.
  const bool with_stock_key = has_store && !(R && IO == 1);
  if (with_stock_key) s += " and (m_sn in (null,''," + SqlQuotedStr(l.m_sn(), true) + "))";
  if (with_stock_key && (t.BType_RefloadLoasdExp || !CheckForRef) && l.Material_HasExpiredDate)
    s += " and  (date(expd)in (" + SqlDateStr(l.Expire_Date().DateOnly()) + "," + SqlDateStr(TDateTime()) + "))";
  // The first form accepts only rows of the line's own store; the grouping form also accepts rows
  // with store 0.
  if (R && t.BType_ref_useorginstor)
    s += " and (delvstor=" + std::to_string(l.Stor_Id()) + " )";
  else if (o.grouprefStor)
    s += " and ((delvstor=" + std::to_string(l.Stor_Id()) + ") or (delvstor=0) )";
  if (!o.MatSecAsVariableut) {
    // Only as many of the six columns are compared as MatSecArr has entries.
    for (int k = 1; k <= 6 && static_cast<int>(MatSecArr.size()) >= k; ++k) {
      const std::string v(TrimView(l.Mat_col(k)));
      s += " and (Mat_Col" + std::to_string(k) + (v.empty() ? " in (null,'')" : "=" + SqlQuotedStr(v, false)) + ")";
    }
  }
  if (o.EnabelMultiItemSpecification) {
    if (o.GroupRefColor) s += " and (bd_colorid=" + std::to_string(l.Colorid()) + ")";
    if (o.GroupRefSize) s += " and (bd_sizeid=" + std::to_string(l.Sizeid()) + ")";
    if (o.GroupRefSource) s += " and (bd_Sourceid=" + std::to_string(l.Sourceid()) + ")";
    if (o.GroupRefPercent) s += " and (bd_percentid=" + std::to_string(l.Percentid()) + ")";
  }
  if (o.grouprefbyDimen && o.ISThereMeasurementUnit) {
    s += " and (m_length=" + SqlFloatStr(l.m_length()) + ")";
    s += " and (m_width=" + SqlFloatStr(l.m_width()) + ")";
    s += " and (m_height=" + SqlFloatStr(l.m_height()) + ")";
  }
  // A check leaves the price out, so a line whose price was changed after loading can still find
  // its origin row.
  if (!JustForCheck && o.GroupRefPrice && t.BType_RefLoadPrice) s += " and (Price=" + SqlFloatStr(l.Price()) + ")";
  if (o.grouprefbyAccnote) {
    std::string notes = l.Acc_Notes();
    notes.erase(std::remove_if(notes.begin(), notes.end(), [](char ch) { return ch == '\r' || ch == '\n'; }),
                notes.end());
    s += " and (trim(replace(Acc_Notes,'\\n',''))=" + SqlQuotedStr(std::string(TrimView(notes)), false) + ")";
  }
  // Rows emptied by earlier lines of the same run drop out here, which keeps two lines from taking
  // the same quantity.
  s += " and subMat>0";
  // The comparison gives 0 for the bill the line was linked to before, so its rows sort first and
  // a repeated run tends to keep the old link. Within that, the highest orgindetid comes first.
  s += " order by bill_uuid!=" + SqlQuotedStr(previous, false) + ",orgindetid desc";
  return s;
}

// Each line takes quantity from its matching rows until it is covered. A line of 10 against rows
// of 6 and 9 becomes a line of 6 and a copy of 4, and the second row keeps 5. With only the row of
// 6, the copy of 4 is left uncovered: a load deletes it, while a check keeps it and returns false.
// A check is not read-only, since it splits lines, rewrites their links and may clear the extra
// accounts.
bool TDc_bill::CheckReturnedAmmounts(IntArray& RefBillList, bool JustForCheck, bool withmsg, bool CheckForRef,
                                     bool AGetAllOrginBills) {
  using detail_bill_references::kRemainTable;
  RefBillList.clear();
  const TDC_bill_type& t = *bill_type_;
  const TBC_Options& o = Fsession->Options();
  const NumberOptions n = NumberOptionsOf(o);
  Tconnection& c = Fsession->Connection();
  const bool pos = Bill_Orgin == 19 || FUsePos_bill;
  const int O = BillOriginList_->GetBillorigin(0);
  bool result = true, all_matched = true;
  TCalcSuspension calc(*this);
  // Declared before the first temporary table is created, so that an exception anywhere below
  // still drops them.
  detail_bill_references::RefTempTables temps{c, pos};

  TRefReportRequest r;
  std::string bill_tb = "bill";
  if (pos) {
    bill_tb = "pos_bill";
    r.BillTable = "pos_bill";
    r.LineTable = "pos_bill_detail";
    r.SubBillTable = FUsePos_bill ? "pos_bill" : "bill";
    r.SubLineTable = FUsePos_bill ? "pos_bill_detail" : "bill_detail";
    r.LinkTable = "bill_references_TEMP";
    // Bills made from a pos bill point to it through Bill_Orgin 19 and Bill_OrginId. This table
    // gives those links the column names billref_orginbillid and billref_subbillid, for the report
    // to read as its LinkTable. It covers the first origin only.
    c.execute_script("drop temporary table IF EXISTS bill_references_TEMP;\n"
                     "CREATE Temporary TABLE  IF NOT EXISTS bill_references_TEMP  ENGINE = MEMORY  AS (\n"
                     "select Bill_OrginId as billref_orginbillid,Bill_ID as billref_subbillid from bill where "
                     "Bill_Orgin=19 and Bill_OrginId=" +
                     std::to_string(O) + "\n);");
  }
  // Only the first origin's type is read, and its two values then govern the matching of all
  // lines.
  auto type_row = c.CreateQuery();
  type_row->SQL().Add("select btype_usestockres,BType_iO from bill_type inner join " + bill_tb + " on (" + bill_tb +
                      ".bill_type_id=bill_type.BType_ID) where bill_id=" + std::to_string(O));
  type_row->Open();
  const bool R = !type_row->IsEmpty() && type_row->FieldByName("btype_usestockres").AsString() == "Y";
  const int IO = type_row->IsEmpty() ? 0 : type_row->FieldByName("BType_iO").AsInteger();

  r.OrginBillIdFilter = BillOriginList_->GetBillOriginAsString(false);
  // The bill's own saved lines must not count as taken, or saving it again would find its
  // quantities used up by itself.
  r.ExcludeSubBillId = bill_id;
  r.CurBrid = Fbill_brid;
  r.KeepAllLines = AGetAllOrginBills;
  r.StoreId = CheckForRef && t.BType_refloadbillstoritem ? FStorId : 0;
  r.GroupByStore = R || o.grouprefStor;
  r.MatchPrice = o.GroupRefPrice;
  r.WithStatisticsAmount = true;
  r.WithRecordGuid = true;
  r.SaveResultToTempTableName = kRemainTable;
  {
    auto engine = c.CreateQuery();
    GetRefReport(*engine, *Fsession, r);
    engine->Execute();
  }
  // An empty table gives the default 0, so no stock key is asked for.
  const bool has_store =
      c.RunSelect(std::string("select orginhasstor from ") + kRemainTable + " limit 1", Variant("0")).ToString() == "1";

  // Handles a line for which nothing is open: a check records the failure and keeps the line, a
  // load removes it.
  auto report = [&](TDc_bill_detail& line) {
    all_matched = false;
    if (JustForCheck) {
      result = false;
      if (withmsg && !ReftransFer) ShowException(BillTerm(*Fsession, 3139), 1311, &line);
    } else {
      bill_detailsList_->Delete(&line, true);
    }
  };
  // Going from the end keeps the positions still to come valid when a line is deleted; the test
  // below covers a list that has shrunk by more than one.
  for (int i = bill_detailsList_->Count() - 1; i >= 0; --i) {
    if (i >= bill_detailsList_->Count()) continue;
    TDc_bill_detail* line = &bill_detailsList_->GetItem(i);
    // The old link is kept only to sort the rows. It is cleared on the line at once, so a line
    // that finds no row does not go on naming an origin.
    const std::string previous = line->bd_Ref_uuid();
    line->Setbd_Ref_uuid("");
    if (line->Material_ID <= 0 || line->ProcessParent) continue;
    auto rows = c.CreateQuery();
    rows->SQL().Add(RemainRowsSql(*line, previous, has_store, R, IO, CheckForRef, JustForCheck));
    rows->Open();
    double N = RoundVal(n, line->TotalAmount());
    double T = 0;
    if (rows->IsEmpty()) {
      report(*line);
      continue;
    }
    double row_count = 0;
    for (; !rows->Eof() && N > 0; rows->Next()) {
      auto F = [&](const char* column) { return rows->FieldByName(column); };
      const std::string key = SqlQuotedStr(F("RecordGuid").AsString(), false);
      // Set before the quantity is compared, so the part split off for this row keeps the link;
      // SplitLineForRow clears it on the copy, which gets its own from the next row.
      line->Setbd_Ref_uuid(F("bill_uuid").AsString());
      IntArrayAdd(F("bill_id").AsInteger(), RefBillList, true);
      if (!JustForCheck && F("subStatistics_Amount").AsFloat() >= 0)
        line->FStatistics_Amount = F("subStatistics_Amount").AsFloat();
      row_count = F("m_count").AsFloat();
      const double sub = F("subMat").AsFloat();
      const double A = BillRound(*Fsession, sub, ftNormal);
      // Both sides are rounded before they are compared, so a tiny remainder from floating point
      // does not cause a split.
      if (A >= BillRound(*Fsession, N, ftNormal)) {
        c.execute_script(std::string("update ") + kRemainTable + " set subMat=subMat-" + SqlFloatStr(N) +
                         " where RecordGuid=" + key);
        T = RoundVal(n, T + N);
        N = 0;
        break;
      }
      // The line is split in a check too, so that a new bill linked at its save takes each origin
      // line by its own line.
      N = RoundVal(n, N - sub);
      // From here on the line variable is the uncovered remainder, and the next row is matched
      // against that.
      line = SplitLineForRow(*line, sub, row_count);
      T = 0;
      c.execute_script(std::string("update ") + kRemainTable + " set subMat=0 where RecordGuid=" + key);
    }
    // T is still 0 when the rows ran out after a split, so this concerns the remainder and not the
    // parts already covered. A line with a total of 0 never enters the loop and ends here as well.
    if (RoundCount(n, T) == 0) {
      report(*line);
      continue;
    }
    // T is in the base unit and is turned into the line's unit: 24 with a ut_equal of 12 gives 2.
    const double U = RoundCount(n, T / NonZeroDivisor(line->ut_equal()));
    if (RoundCount(n, line->UnitTotalAmount()) == U) continue;
    all_matched = false;
    if (JustForCheck) {
      result = false;
      if (withmsg && !ReftransFer) ShowException(BillTerm(*Fsession, 3139), 1311, line);
      continue;
    }
    const double old_unit = line->UnitAmount(), old_count = line->m_count();
    if (line->Mat_Gift() > 0) line->DoSetUnitGift(0);  // no gift is matched against the rows taken
    line->DoSetUnitAmount(U);
    // The count shrinks in proportion: 10 units with a count of 4, cut to 5 units, get a count of
    // 2. The old values are read before the amount is set for this reason; with an old amount of 0
    // the row's count is used.
    if (row_count != 0) line->Setm_count(old_unit != 0 ? line->UnitAmount() * old_count / old_unit : row_count);
  }
  // Where partial loading is not allowed, any quantity left over after all lines have taken theirs
  // fails the check. The sum is right only after the loop, which lowers subMat as it goes.
  if (JustForCheck && !t.BType_RefAllowPartLoad) {
    const double left = c.RunSelect("select round(sum(subMat)," + std::to_string(GetRoundCountDigits(n)) +
                                        ") as x from " + kRemainTable + " ",
                                    Variant(0))
                            .ToFloat();
    if (left > 0) {
      result = false;
      if (withmsg && !ReftransFer) ShowException(BillTerm(*Fsession, 8746), 1371);
    }
  }
  // One line cut, dropped or unmatched is enough to clear the extra accounts, in a check as well
  // as in a load.
  if (!all_matched) OtherAccountsList_->Clear(true);
  return result;
}

// Leaves on the line what the row can cover and returns a copy with the rest, using the row for
// the paid amount first and for the gift after that. An amount of 8 and a gift of 4 against a row
// of 10 leave 8 and 2 on the line, and 0 and 2 on the copy.
TDc_bill_detail* TDc_bill::SplitLineForRow(TDc_bill_detail& line, double row_amount, double row_count) {
  TCalcSuspension calc(*this);
  double Q = line.Amount(), G = line.Mat_Gift(), S = row_amount;
  const double ratio = row_count != 0 ? row_count / NonZeroDivisor(S) : 0;
  // Both quantities are set to 0 before duplicating, so the copy starts empty and the two lines
  // never hold the full quantity twice. Q and G keep the original values for the split.
  line.DoSetUnitAmount(0);
  line.DoSetUnitGift(0);
  TDc_bill_detail* copy = line.duplicate(true);
  const double taken = std::min(Q, S);
  line.DoSetAmount(taken);
  S -= taken;
  Q -= taken;
  if (ratio != 0) line.Setm_count(ratio * taken);
  const double gift = std::min(G, S);
  line.DoSetMat_Gift(gift);
  G -= gift;
  if (!copy) return &line;
  copy->DoSetAmount(Q);
  if (ratio != 0) copy->Setm_count(ratio * Q);
  copy->DoSetMat_Gift(G);
  copy->Setbd_Ref_uuid("");
  return copy;
}

// ---- finding origins and closing by hand ---------------------------------------------------------

bool TDc_bill::FindMaterialRefList() {
  if (BillOriginList_->Count() != 0) return false;
  const std::string oldOrigins = bill_id != 0 ? BillOriginList_->GetBillOldOriginAsString(false) : std::string();
  IntArray found = FindRefBills(*Fsession, *this, "(" + QuotedIdListAsSql(bill_type_->btype_refbills) + ")", oldOrigins);
  if (found.empty()) return false;
  // A type that does not allow several origins takes the first bill found.
  if (!bill_type_->BType_refmultiref) found.resize(1);
  IntArray refs;
  // Runs in check mode, so the lines keep their quantities apart from being split, and refs
  // collects the origins that really supplied something.
  if (!LoadRef(found, refs, true, false, true, true, false)) return false;
  // Some of the bills found supplied nothing. The second call links the bill again with only the
  // used ones; they are copied first because LoadRef refills the list it is given.
  if (found.size() > 1 && refs.size() != found.size()) {
    IntArray again;
    const IntArray used = refs;
    LoadRef(used, again, true, false, true, false, false);
  }
  return true;
}

bool TDc_bill::ChangeBillRefStatus(Tu_session& session, int Abill_id, int NewBillStat) {
  const std::string uuid = session.StorFunctions()->GetBillUUid(Abill_id, "bill");
  // Only status 2 asks for approval; other values are written without that test.
  if (NewBillStat == 2) {
    std::string message;
    if (BillApprovalLocked(session, "bill", uuid, Myedit, "ManualRefClose", message)) {
      session.ErrorMsg(message);
      return false;
    }
  }
  // The status and its journal line go together.
  TTransactionScope tx(session.Connection());
  session.Connection().RunCommand("update bill set bill_status=" + std::to_string(NewBillStat) +
                                  " where bill_id=" + std::to_string(Abill_id));
  if (TBc_Ptp* ptp = session.Ptp())
    ptp->insup_transactions_log(1, 0, Abill_id, uuid, session.user().UserID, session.Connection().NowServer(), 1,
                                session.StorFunctions()->GetBillBillTypeId(Abill_id), Myedit, "getnewuuid");
  tx.Commit();
  return true;
}

// ---- bills made from a bill ---------------------------------------------------------------------------

void TDc_bill::GetSubBillsList(IntArray& BillIdArr, IntArray& BillTIdArr, StrArray& BillTypeNamedArr,
                               bool& HaveBrBill) {
  BillIdArr.clear();
  BillTIdArr.clear();
  BillTypeNamedArr.clear();
  HaveBrBill = false;
  const TDC_bill_type& t = *bill_type_;
  const std::string tb = GetBillTb(false), id = std::to_string(bill_id);
  auto take = [&](TQuery& q) {
    for (; !q.Eof(); q.Next()) {
      BillIdArr.push_back(q.FieldByName("Bill_ID").AsInteger());
      BillTIdArr.push_back(q.FieldByName("bill_tid").AsInteger());
      BillTypeNamedArr.push_back(q.FieldByName("BType_Name").AsString());
    }
  };
  // These three kinds are also the direct source of other bills, which point back through
  // Bill_OrginId with origin kind 11, 12 or 17 and not through bill_references. The three output
  // arrays are filled in step, so one index describes one bill.
  if (t.btype_usestockres || t.BType_workasdiscountbill || t.BType_exchange) {
    auto q = Fsession->Connection().CreateQuery();
    SqlLines& s = q->SQL();
    s.Add(" SELECT  ");
    s.Add("   Bill_ID   ");
    s.Add("   ,bill_tid   ");
    s.Add(LangSelectItem(*Fsession, "BType_Name", "BType_EName", "BType_Name", true));
    s.Add(" FROM ");
    s.Add("   " + tb);
    s.Add("   INNER JOIN bill_type ON (" + tb + ".Bill_Type_ID = bill_type.BType_ID) ");
    s.Add("where ");
    s.Add("((Bill_Orgin=12) ");
    s.Add("and  " + tb + ".Bill_OrginId=" + id + ")");
    s.Add("or ((Bill_Orgin=11) ");
    s.Add("and  " + tb + ".Bill_OrginId=" + id + ")");
    s.Add("or ((Bill_Orgin=17) ");
    s.Add("and  " + tb + ".Bill_OrginId=" + id + ")");
    s.Add("order by Bill_ID");
    q->Open();
    take(*q);
  }
  auto subs = Fsession->Connection().CreateQuery();
  Fsession->StorFunctions()->GetSubBillList(*subs, bill_id, tb, "bill_references");
  // Speaks only for bills linked through bill_references; those found by the first query do not
  // set it.
  HaveBrBill = !subs->IsEmpty();
  take(*subs);
}

IntArray TDc_bill::getstorBillId() const {
  IntArray ids;
  if (bill_id == 0) return ids;
  const std::string tb = GetBillTb(false);
  int own = bill_id;
  // A reservation bill is replaced by the bill made from it with origin kind 11; if there is none,
  // the default keeps its own id.
  if (bill_type_->btype_usestockres)
    own = static_cast<int>(BillSelect(*Fsession,
                                      "select bill_id from " + tb + " where Bill_Orgin=11 and Bill_OrginId=" +
                                          std::to_string(bill_id),
                                      Variant(bill_id))
                               .ToInt64());
  ids.push_back(own);
  // Only the first origin is followed here, and it adds an id only if a bill of kind 11 was made
  // from it.
  if (BillOriginList_->Count() > 0) {
    const int first = static_cast<int>(BillSelect(*Fsession,
                                                  "select bill_id from " + tb + " where Bill_Orgin=11 and Bill_OrginId=" +
                                                      std::to_string(BillOriginList_->GetBillorigin(0)),
                                                  Variant(0))
                                           .ToInt64());
    if (first != 0) ids.push_back(first);
  }
  return ids;
}

// Starts with the bill's own id, which is 0 before the first save, and follows every origin,
// unlike getstorBillId.
IntArray TDc_bill::GetStorExpBillList() const {
  IntArray ids{bill_id};
  for (int32_t origin : BillOriginList_->BillOriginList) {
    const int store_bill = static_cast<int>(
        BillSelect(*Fsession, "select Bill_Id from bill where Bill_Orgin=11 and Bill_OrginId=" + std::to_string(origin),
                   Variant(0))
            .ToInt64());
    if (store_bill > 0) ids.push_back(store_bill);
  }
  return ids;
}

void TDc_bill::CorrectExpdate(bool aNotSetItems) {
  const TDC_bill_type& t = *bill_type_;
  if (!t.BType_Has_Store && !t.btype_usestockres) return;
  IntArray bills;
  bool computed = false;
  for (int i = bill_detailsList_->Count() - 1; i >= 0; --i) {
    if (i >= bill_detailsList_->Count()) continue;
    TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.Material_ID <= 0 || !l.Material_HasExpiredDate || !t.BType_RefloadLoasdExp) continue;
    // With aNotSetItems a date already on the line is kept and only empty ones are filled.
    if (aNotSetItems && l.Expire_Date().Value() != 0) continue;
    // The list takes one query per origin, so it is built at the first line that needs it and then
    // shared by the others.
    if (!computed) {
      bills = GetStorExpBillList();
      computed = true;
    }
    l.CorrectExpdate(false, false, bills);
  }
}

bool TDc_bill::StorTransferred() const {
  for (int i = 0; i < bill_detailsList_->Count(); ++i) {
    const TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.Store_From_ID > 0 || l.Store_To_ID > 0) return true;
  }
  return false;
}

// ---- regroupings ---------------------------------------------------------------------------------------

void TDc_bill::groupMatbySn(bool GroupSn) {
  TCalcSuspension calc(*this);
  IsGroupedBySn = GroupSn;
  TDc_bill_detailsList& list = *bill_detailsList_;
  if (!GroupSn) {
    UngroupSerialLines();
    return;
  }
  auto serial = [&](int i) {
    const TDc_bill_detail& l = list.GetItem(i);
    return l.Material_ID > 0 && !TrimView(l.m_sn()).empty();
  };
  // Defines what may share a group. The net price is part of it because the group line shows one
  // price for all its members.
  auto same = [&](int i, int j) {
    const TDc_bill_detail &a = list.GetItem(i), &b = list.GetItem(j);
    return a.Material_ID == b.Material_ID && a.Stor_Id() == b.Stor_Id() && a.Colorid() == b.Colorid() &&
           a.Sizeid() == b.Sizeid() && a.Sourceid() == b.Sourceid() && a.Percentid() == b.Percentid() &&
           a.NetPrice() == b.NetPrice();
  };
  // Runs found from the last line up: a serial line joins the run, and only a line before it of
  // another item, store, specification or net price closes it (a line of the item without a
  // serial stays out of the group but between its members). Each run is grouped when it
  // closes, so the lines above keep their positions.
  std::vector<int> run;
  for (int i = list.Count() - 1; i >= 0; --i) {
    // Inserting at the front keeps the positions in ascending order, as GroupSerialRun needs: it
    // puts the group at the first of them.
    if (serial(i)) run.insert(run.begin(), i);
    if (i > 0 && same(i - 1, i)) continue;
    // A single serial line is left as it is.
    if (run.size() > 1) GroupSerialRun(run);
    run.clear();
  }
}

void TDc_bill::GroupSerialRun(const std::vector<int>& positions) {
  TDc_bill_detailsList& list = *bill_detailsList_;
  std::vector<TDc_bill_detail*> run;
  // Positions are turned into pointers first, because adding the group and releasing the members
  // shifts them.
  for (int k : positions) run.push_back(&list.GetItem(k));
  TDc_bill_detail& group = *run.front()->duplicate(true);
  list.FList.insert(list.FList.begin() + positions.front(), list.Release(list.IndexOf(&group)));
  group.Fm_sn.clear();
  std::string serials;
  for (size_t k = 0; k < run.size(); ++k) {
    TDc_bill_detail* member = run[k];
    // The group is a duplicate of the first member and already holds its quantities, so adding
    // starts with the second.
    if (k > 0) {
      group.DoSetAmount(group.Amount() + member->Amount());
      group.DoSetMat_Gift(group.Mat_Gift() + member->Mat_Gift());
    }
    serials += member->m_sn() + "-";
    // Ownership passes from the bill's list to the group's SnList. The parent pointer is changed
    // in the same step, and event 43 is sent only once the member is in its new place.
    std::unique_ptr<TDc_bill_detail> taken = list.Release(list.IndexOf(member));
    taken->FParentList = group.SnList.get();
    group.SnList->FList.push_back(std::move(taken));
    DoBillEvent(member, 43);
  }
  // Serials A1 and A2 have become "A1-A2-", and the last dash is removed.
  serials.pop_back();
  group.Fm_sn = serials;
  DoBillEvent(&group, 40);
}

void TDc_bill::UngroupSerialLines() {
  TDc_bill_detailsList& list = *bill_detailsList_;
  // The search starts again after each group, since putting members back and deleting the group
  // changes the positions.
  for (;;) {
    int at = -1;
    for (int i = list.Count() - 1; i >= 0 && at < 0; --i)
      if (list.GetItem(i).SnList->Count() > 0) at = i;
    if (at < 0) return;
    // Stays valid during the inserts below, because the list holds pointers and moves those, not
    // the lines themselves.
    TDc_bill_detail& group = list.GetItem(at);
    while (group.SnList->Count() > 0) {
      std::unique_ptr<TDc_bill_detail> member = group.SnList->Release(group.SnList->Count() - 1);
      member->FParentList = &list;
      TDc_bill_detail* raw = member.get();
      list.FList.insert(list.FList.begin() + at, std::move(member));  // ahead of the ones put back before
      DoBillEvent(raw, 44);
    }
    // Deleted only after its SnList is empty; members still inside would be destroyed with it.
    list.Delete(&group, true);
  }
}

void TDc_bill::DeleteunAvailabeItems() {
  {
    TCalcSuspension calc(*this);
    for (int i = bill_detailsList_->Count() - 1; i >= 0; --i) {
      if (i >= bill_detailsList_->Count()) continue;
      TDc_bill_detail& l = bill_detailsList_->GetItem(i);
      if (l.Material_ID <= 0 || l.Is_Process) continue;
      const double available = l.GetAvilabelAmount();
      // Nothing available removes the line; 6 available for a line of 10 cuts it to 6.
      if (available <= 0) bill_detailsList_->Delete(&l, true);
      else if (available < l.UnitAmount()) l.SetUnitAmount(available);
    }
  }
  // Runs after the block so that calculation is no longer suspended by it, and fills or corrects
  // dates only on the lines that remain.
  CorrectExpdate(false);
}

void TDc_bill::AddNotAvilabeItemsToReqList() {
  for (int i = bill_detailsList_->Count() - 1; i >= 0; --i) {
    TDc_bill_detail& l = bill_detailsList_->GetItem(i);
    if (l.Material_ID <= 0 || l.Is_Process) continue;
    // Negative stock counts as 0: a line of 10 with -3 available requests 10 and not 13.
    const double available = std::max(0.0, l.GetAvilabelAmount());
    if (available < l.UnitTotalAmount()) l.AddToRequiredList(l.UnitTotalAmount() - available);
  }
}

void TDc_bill::Delete(TDc_bill_detail* val, bool) {
  if (!val) return;
  TDc_bill_detail* parent = val->ProcessParent;
  // A line belonging to a process is owned by its parent's ProcessDetails and must be deleted
  // there; the index test sends a line not found in it to the main list.
  if (parent && parent->ProcessDetails->IndexOf(val) >= 0) parent->ProcessDetails->Delete(val, false);
  else bill_detailsList_->Delete(val, false);
}

}  // namespace quenda
