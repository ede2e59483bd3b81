/*
 * Keeps the links between a bill and the bills it was made from, as id lists in memory and as rows
 * of a references table, and marks origin bills closed or open. Fillbill_origins loads the stored
 * links into the current and the old list alike; Add changes only the current one and AddTODB
 * stores it. CheckRefrenceifClosed looks at both lists, so an origin dropped during an edit is
 * examined again too. The closed state is judged by a reference report run in the database and
 * ends up in bill_status.
 */
#include "bills/model/bill_origins.h"

#include <boost/json.hpp>

#include <algorithm>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "bills/model/bill_hooks.h"
#include "bills/model/bill_session_p.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "core/lang/languages.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_bill_origins {

// Collects the first column of every row as 32-bit ids; a query without rows gives an empty list.
IntArray ColumnOf(Tu_session& s, const std::string& sql) {
  TClientDataSet data;
  s.Connection().execute_query(sql, data);
  IntArray ids;
  for (data.First(); !data.Eof(); data.Next()) ids.push_back(static_cast<int32_t>(data.Fields(0).AsLargeInt()));
  return ids;
}

// Ids 3 and 7 give 3,7 or, quoted, "3","7". An empty list gives an empty string, which is not
// valid inside an SQL in (...), so callers building one must check the list first.
std::string JoinIds(const IntArray& ids, bool quoted) {
  std::string out;
  for (int32_t id : ids) {
    if (!out.empty()) out += ",";
    out += quoted ? "\"" + std::to_string(id) + "\"" : std::to_string(id);
  }
  return out;
}

// An index out of range answers 0, which Add never accepts as an origin.
int At(const IntArray& ids, int index) { return index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : 0; }

}  // namespace detail_bill_origins

using detail_bill_origins::ColumnOf;
using detail_bill_origins::JoinIds;

// A POS bill uses the POS table whatever the argument says. For other bills the argument counts
// only when the session has its store functions; otherwise the ordinary table is used.
std::string TDC_BillOriginList::GetReferencesTbName(bool AUsePosReference) const {
  if (FUsePos_bill) return "pos_bill_references";
  if (AUsePosReference && Fsession->StorFunctions()) return Fsession->StorFunctions()->GetPOsReferenceDettblName(true);
  return "bill_references";
}

void TDC_BillOriginList::Fillbill_origins(int bill_id, bool AUserPosRefrence) {
  BillOriginList = ColumnOf(*Fsession, "select billref_orginbillid from " + GetReferencesTbName(AUserPosRefrence) +
                                           " where billref_subbillid=" + std::to_string(bill_id));
  // The old list is the stored state from before any edit. CorrectOrigins and
  // CheckRefrenceifClosed rely on it to recognise a bill that already had origins.
  BillOldOriginList = BillOriginList;
}

void TDC_BillOriginList::Fillbill_Subs(int bill_id) {
  BillSubList = ColumnOf(*Fsession, "select billref_subbillid from bill_references where billref_orginbillid=" +
                                        std::to_string(bill_id));
}

void TDC_BillOriginList::Add(int Value) {
  if (Value != 0) IntArrayAdd(Value, BillOriginList, true);
}

int TDC_BillOriginList::GetBillorigin(int Index) const { return detail_bill_origins::At(BillOriginList, Index); }
int TDC_BillOriginList::GetBillOldOrigin(int Index) const { return detail_bill_origins::At(BillOldOriginList, Index); }

bool TDC_BillOriginList::CheckIfOriginMatchList(const std::vector<std::string>& List) const {
  if (List.size() != BillOriginList.size()) return false;
  // With the sizes equal, each item is looked up in the origins, so order does not matter: "7","3"
  // matches origins 3 and 7. Text that is not a number is looked up as 0.
  return std::all_of(List.begin(), List.end(),
                     [&](const std::string& item) { return GetOriginIndex(StrToIntSafe(item, 0)) >= 0; });
}

std::string TDC_BillOriginList::GetBillOriginAsString(bool WithQuoted) const { return JoinIds(BillOriginList, WithQuoted); }

std::string TDC_BillOriginList::GetBillOldOriginAsString(bool WithQuoted) const {
  return JoinIds(BillOldOriginList, WithQuoted);
}

// Gives one line for each origin, the type's name and the bill's number, with a query for each. An
// origin that is not found leaves its line empty.
std::string TDC_BillOriginList::GetBillOriginAsCap() const {
  std::string out;
  const std::string name = LangColumn(*Fsession, "BType_Name", "BType_EName");
  for (size_t i = 0; i < BillOriginList.size(); ++i) {
    if (i > 0) out += "\n";
    out += BillSelect(*Fsession,
                      "select concat(" + name + " ,': ',bill.bill_tid) from bill " +
                          " inner join bill_type on (bill_type.BType_ID=bill.Bill_Type_ID) where Bill_ID=" +
                          std::to_string(BillOriginList[i]),
                      Variant(""))
               .ToString();
  }
  return out;
}

// ---- links ------------------------------------------------------------------------------------

void TDC_BillOriginList::DeleteFrmDb(int BillId) {
  // Removes the links in which this bill is the derived one. DeleteRealtedBillToBillID removes
  // those in which it is the origin.
  Fsession->Connection().RunCommand("delete from " + GetReferencesTbName(false) +
                                    " where billref_subbillid=" + std::to_string(BillId));
}

void TDC_BillOriginList::DeleteRealtedBillToBillID(int BillId) {
  Fsession->Connection().RunCommand("delete from  " + GetReferencesTbName(false) +
                                    "  where billref_orginbillid=" + std::to_string(BillId));
}

// Moves the derived bills of one origin over to another. If bills 9 and 10 hang on origin 5 and 9
// also hangs on 8, redirecting 5 to 8 deletes the link 5-9 and turns 5-10 into 8-10.
void TDC_BillOriginList::ReDirectRealtedBillToBillID(int FrmBillId, int toBill) {
  const std::string T = GetReferencesTbName(false), F = std::to_string(FrmBillId), To = std::to_string(toBill);
  Tconnection& c = Fsession->Connection();
  for (int32_t sub : ColumnOf(*Fsession, "select billref_subbillid from " + T + " where billref_orginbillid=" + F)) {
    const std::string S = std::to_string(sub);
    const int64_t existing = c.RunSelect("select billref_id from " + T + " where billref_orginbillid=" + To +
                                             " and billref_subbillid=" + S,
                                         Variant(0))
                                 .ToInt64();
    // The derived bill is already linked to the target, so updating the old row would give the
    // same link twice; the old row is deleted instead.
    if (existing != 0)
      c.RunCommand("delete from  " + T + "  where billref_orginbillid=" + F + " and billref_subbillid=" + S);
    else
      c.RunCommand("update " + T + " set  billref_orginbillid=" + To + " where billref_orginbillid=" + F +
                   " and billref_subbillid=" + S);
  }
}

// Without AMakeDelete the links are added to those already stored. With it and an empty list, the
// bill is left without links in the table that was cleared.
void TDC_BillOriginList::AddTODB(int BillId, bool AMakeDelete) {
  if (AMakeDelete) DeleteFrmDb(BillId);
  if (BillOriginList.empty()) return;
  std::string script;
  // The insert names no columns, so the values must follow the table's column order: null, origin,
  // derived bill. Origins 3 and 7 for bill 20 give (null,3,20) and (null,7,20), sent as one
  // script.
  for (int32_t origin : BillOriginList)
    script += "insert into bill_references values(null," + std::to_string(origin) + "," + std::to_string(BillId) + "); ";
  Fsession->Connection().RunCommand(script);
}

// ---- series and closing ------------------------------------------------------------------------

void TDC_BillOriginList::CorrectOrigins(int BillId) {
  if (!FBringRefSeries || BillOriginList.empty()) return;
  std::string sql =
      "SELECT bill_references.billref_orginbillid as refbillid\nFROM `bill_references`\n"
      "inner join `bill_references` br2 on (br2.billref_subbillid=bill_references.billref_subbillid)\n"
      "  where  br2.billref_orginbillid in (" +
      GetBillOriginAsString(false) + ") \n";
  // When the bill already had origins, its own stored links are left out. Otherwise a bill stored
  // with 3 and 4 and now cut down to 3 would get 4 back through its old rows.
  if (OldOriginCount() > 0) sql += "and bill_references.billref_subbillid!=" + std::to_string(BillId) + "\n";
  sql += "group by bill_references.billref_orginbillid";
  for (int32_t id : ColumnOf(*Fsession, sql)) Add(id);
}

// Origins count as closed when the reference report for them comes back without rows. The filter
// may name one id or several separated by commas, which are then judged together.
bool TDC_BillOriginList::IsOriginClosed(const std::string& origins, OPerationMode mode) const {
  Tconnection& c = Fsession->Connection();
  // Drops the report's temporary tables on every exit. It is declared before the query and so
  // destroyed after it, and a failed drop is swallowed because a destructor must not throw.
  struct DropTemps {
    Tconnection& c;
    ~DropTemps() {
      try {
        DropRefTempTables(c);
      } catch (...) {
      }
    }
  } drop{c};
  TRefReportRequest r;
  r.OrginBillIdFilter = origins;
  r.CurBrid = Fsession->Branch() ? Fsession->Branch()->br_id : 0;
  r.MatchPrice = Fsession->Options().GroupRefPrice;
  auto q = c.CreateQuery();
  GetRefReport(*q, *Fsession, r);
  q->Open();
  bool closed = q->IsEmpty();
  // On a delete, an empty report alone is not enough: tblsubbills must also hold rows for the
  // origins to count as closed.
  if (closed && mode == MyDel) closed = c.RunSelect("select count(*) from tblsubbills", Variant(0)).ToInt64() > 0;
  return closed;
}

void TDC_BillOriginList::UpdateClosed(const IntArray& origins, bool WithUpdate, OPerationMode mode) const {
  // In series mode the origins are judged as one group and share the result: 3 and 7 are checked
  // as "3,7" and both get the same status. Otherwise each origin is judged and marked by itself.
  if (FBringRefSeries) {
    const bool closed = IsOriginClosed(JoinIds(origins, false), mode);
    if (!WithUpdate) return;
    for (int32_t id : origins)
      Fsession->Connection().RunCommand("update bill set bill_status=" + std::string(closed ? "1" : "0") +
                                        " where bill_id=" + std::to_string(id));
    return;
  }
  if (!WithUpdate) return;
  for (int32_t id : origins) {
    const bool closed = IsOriginClosed(std::to_string(id), mode);
    Fsession->Connection().RunCommand("update bill set bill_status=" + std::string(closed ? "1" : "0") +
                                      " where bill_id=" + std::to_string(id));
  }
}

void TDC_BillOriginList::CheckRefrenceifClosed(bool WithUpdate, OPerationMode mode) {
  if (BillOldOriginList.empty() && BillOriginList.empty()) return;
  // An edit checks both lists, so an origin removed from the bill is marked anew as well. A delete
  // looks only at the old list and an insert only at the current one.
  if ((mode == Myedit || mode == MyDel) && !BillOldOriginList.empty()) UpdateClosed(BillOldOriginList, WithUpdate, mode);
  if ((mode == MyInsert || mode == Myedit) && !BillOriginList.empty()) UpdateClosed(BillOriginList, WithUpdate, mode);
}

void TDC_BillOriginList::CheckRefrenceifClosedForBillTypes(const std::string& Btype, TDateTime Sdate, TDateTime EDate,
                                                           int bill_id, bool Withprogress, bool JustClosed) {
  SqlLines s;
  s.Add("Select billref_subbillid from  bill_references ");
  s.Add("inner join bill on bill_id=billref_orginbillid");
  s.Add("where bill.bill_id>0");
  // The callers' list is program text; it reaches SQL only as the integers in it.
  if (Btype != "\"") {
    std::string ids = Btype;
    // Parentheses are taken off so that lists written as (3,5) and as 3,5 are read alike.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](char ch) { return ch == '(' || ch == ')'; }), ids.end());
    s.Add(" and Bill_Type_ID in (" + QuotedIdListAsSql(ids) + ")");
  }
  // A zero date leaves that end of the period open.
  if (Sdate.Value() > 0) s.Add("AND(Movement_Date >= " + SqlDateStr(Sdate) + ")");
  if (EDate.Value() > 0) s.Add("AND(Movement_Date <= " + SqlDateStr(EDate) + ")");
  if (bill_id != 0) s.Add("and bill.bill_id=" + std::to_string(bill_id));
  // Applies only to the choice of derived bills; the check below then writes 0 or 1 to all origins
  // of each chosen bill.
  if (JustClosed) s.Add("and bill_status!=2");
  // Grouped so that a derived bill with several matching origins is handled once.
  s.Add("group by billref_subbillid order by billref_subbillid");
  const IntArray subs = ColumnOf(*Fsession, s.Text());
  // Closes the progress display even when a check in the loop throws.
  struct ProgressBack {
    Tu_session& s;
    bool on;
    ~ProgressBack() {
      if (on) s.CloseProgress();
    }
  } back{*Fsession, Withprogress};
  if (Withprogress) Fsession->ShowProgress(BillTerm(*Fsession, 1199), static_cast<int>(subs.size()));
  TDC_BillOriginList each(*Fsession);
  for (int32_t sub : subs) {
    // The same object serves every derived bill, so it is emptied before each one to carry nothing
    // over.
    each.clearAll();
    each.Fillbill_origins(sub, false);
    each.CheckRefrenceifClosed(true, Myedit);
    if (Withprogress) Fsession->IncProgress(false);
  }
}

boost::json::object TDC_BillOriginList::ToJson() const {
  auto ids = [](const IntArray& a) {
    boost::json::array out;
    for (int32_t id : a) out.push_back(id);
    return out;
  };
  return {{"BillOriginList", ids(BillOriginList)}, {"BillSubList", ids(BillSubList)},
          {"BillOldOriginList", ids(BillOldOriginList)}};
}

}  // namespace quenda
