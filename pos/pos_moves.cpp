// Table moves and splits: a whole bill to another table (merged into that table's open bill
// when there is one), one line to another table's bill, a table's bill split into several
// bills of the same table, and the split undone. Each operation touches two or more bills: every
// refusal comes before its first write, and its writes run in one transaction, so that a failed
// save or a lost connection leaves every bill as it was; one lost to another station's locks is
// run again from the stored bills.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "bills/model/bill_details_list.h"
#include "bills/rules/bill_mat_requests.h"
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/db/transaction.h"
#include "common/text_util.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "masterdata/card/card_text.h"
#include "helpers/functions/functions.h"
#include "pos/bc_pos.h"
#include "pos/kitchen/pos_kitchen.h"
#include "pos/pos_sql_p.h"
#include "pos/restaurant_cards.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/writers/pos_writers.h"

namespace quenda {

using detail_pos::Int;

namespace detail_pos_moves {

[[noreturn]] void RefuseRight() { RefuseCard(1477, TermText(2924) + "\n\r\n\r" + TermText(2925)); }

// A split that leaves out some of the bill's quantity, or gives an item another price, is a line
// delete or a price change: it needs the same rights, which a supervisor may grant.
void CheckSplitRights(TBC_Pos& bill, const TbArr& Arr, int& supervisor) {
  using Key = std::tuple<int, int, std::string>;
  struct Held {
    double quantity = 0;
    std::vector<double> prices;
  };
  std::map<Key, Held> held;
  const TDc_bill_detailsList& lines = bill.bill_detailsList();
  for (int i = 0; i < lines.Count(); ++i) {
    const TDc_bill_detail& l = lines[i];
    Held& h = held[Key{l.Material_ID, l.Unit_ID(), l.Acc_Notes()}];
    h.quantity += l.Amount() + l.Mat_Gift();
    h.prices.push_back(l.Price());
  }
  std::map<Key, double> asked;
  bool priced = false;
  for (const TbRec& part : Arr.tblist)
    for (const tbmat& m : part.Tb_MAt) {
      const Key k{m.Mat_Id, m.ut_id, m.Notes};
      asked[k] += m.mat_amount;
      const auto h = held.find(k);
      if (h != held.end() && std::none_of(h->second.prices.begin(), h->second.prices.end(),
                                          [&](double p) { return std::abs(p - m.Price) < 1e-9; }))
        priced = true;
    }
  const TBc_Functions& f = *bill.Session().Functions();
  const bool dropped = std::any_of(held.begin(), held.end(), [&](const auto& h) {
    const auto a = asked.find(h.first);
    return f.RoundCount(a == asked.end() ? 0 : a->second) < f.RoundCount(h.second.quantity);
  });
  if (dropped) bill.DeleteBillDetailPermission(supervisor);
  if (priced) bill.EditBillDetailPricePermission(supervisor);
}

}  // namespace detail_pos_moves

void TBC_Pos::ReduceLinesOfItem(TDc_bill_detailsList& list, const TDc_bill_detail& moved) {
  const TBc_Functions& f = *list.Bill().Session().Functions();
  double a = f.RoundCount(moved.Amount() + moved.Mat_Gift());
  // Copies of the moved line's keys: the moved line itself may be one of the lines removed.
  const int item = moved.Material_ID, unit = moved.Unit_ID();
  const std::string note = moved.Acc_Notes();
  for (int i = list.Count() - 1; i >= 0 && a > 0; --i) {
    TDc_bill_detail& line = list[i];
    if (line.Material_ID != item || line.Unit_ID() != unit || line.Acc_Notes() != note) continue;
    if (f.RoundCount(line.Amount() + line.Mat_Gift()) <= 0) continue;
    const double from_amount = std::min(a, line.Amount());
    line.SetAmount(f.RoundCount(line.Amount() - from_amount));
    a = f.RoundCount(a - from_amount);
    const double from_gift = std::min(a, line.Mat_Gift());
    if (from_gift > 0) {
      line.SetMat_Gift(f.RoundCount(line.Mat_Gift() - from_gift));
      a = f.RoundCount(a - from_gift);
    }
    if (f.RoundCount(line.Amount() + line.Mat_Gift()) <= 0) list.Delete(&line, true);
  }
}

void TBC_Pos::ReduceSnapshotOfItem(const TDc_bill_detail& moved) {
  TBillMatList& snapshot = FKitchen->OrginalBillDetailsList();
  double a = moved.UnitAmount() + moved.UnitGift();
  for (int i = snapshot.Count() - 1; i >= 0 && a > 0; --i) {
    TBillMat& e = snapshot.GetItem(i);
    if (e.Material_ID == moved.Material_ID && e.Unit_id() == moved.Unit_ID() && e.Acc_Notes() == moved.Acc_Notes())
      FKitchen->ConsumeItemQuantity(e, a);
  }
  FKitchen->DropEmptyItems(snapshot);
}

bool TBC_Pos::TableMoveToOtherTabel(int ANewTbId, int ASuperVisorId) {
  CheckPrivilegeOrSupervisor(140, ASuperVisorId);
  if (ANewTbId == TB_ID) RefuseCard(1481, TermText(3354));
  if (!TableCheckIfModifyAble() || ANewTbId == 0) return false;
  TBC_Table target(*Fsession);
  target.Load(ANewTbId);
  // Once the target table was read, the stations hear of the move whatever becomes of it.
  const int old_table = TB_ID;
  bool moved = false;
  try {
    moved = MoveBillToTable(target, ANewTbId, ASuperVisorId);
  } catch (...) {
    NotifyStations(ANewTbId, old_table, 0, bill_id);
    throw;
  }
  NotifyStations(ANewTbId, old_table, 0, bill_id);
  return moved;
}

bool TBC_Pos::MoveBillToTable(TBC_Table& target, int ANewTbId, int ASuperVisorId) {
  const TBC_Options& o = Fsession->Options();
  if (target.Tb_ismangment && o.MTb_PriventTransItemToMAngeTb) detail_pos_moves::RefuseRight();
  const int state = target.Check_TBStat();
  if (state != 0 && state != 1) RefuseCard(1477, TermText(4428) + "\n\r\n\r" + TermText(3365));
  // What the move was decided on, checked again under the locks of its transaction.
  const std::string target_bills = OpenBillsOf(ANewTbId, false);
  const std::string old_stamp = StoredStamp();
  const int old_table = TB_ID, old_bill = bill_id;
  const int waiter = AddTbInfo.garcon_id;
  const bool was_editing = FTableEditMode;
  const AddTbInfoRec old_info = AddTbInfo;
  TDelBillArgs del = PosDeleteArgs();
  del.CheckDelVaildation = false;
  const int kind = state == 1 ? 2 : 1;
  // The target table's open bill, held in edit mode; a merge needs it changeable, as any edit of
  // it would.
  std::unique_ptr<TBC_Pos> other;
  bool merge = false;
  if (state == 1) {
    other = SecondController();
    other->TableLoadBill(ANewTbId, 0, waiter);
    merge = other->bill_detailsList().Count() > 0;
    if (merge) {
      other->SetTableEditMode(true);
      CheckEditAfterPrintPer(*Fsession, other->bill_id, ANewTbId, GetBillTb(false));
      other->TableCheckIfModifyAble();
      other->CheckTableSave(true);
    }
  }
  const int target_bill = other ? other->bill_id : 0;
  const std::string target_stamp = other ? other->StoredStamp() : std::string();
  // The state, the open bills and the loaded bill were read one after the other: a table that
  // changed in between is refused, as it would be under the locks.
  if (target_bills.substr(0, target_bills.find(',')) != (target_bill != 0 ? Int(target_bill) : std::string()))
    throw EAccountException::CreateTerm(kTermDocumentChanged, 1403);
  const int new_bill = merge ? target_bill : bill_id;
  const auto log = [&](TBC_Pos& writer) {
    writer.LogActivity(8, ASuperVisorId, [&](TResActivity& r) {
      r.billstat = kind;
      r.newtbid = ANewTbId;
      r.newbillid = new_bill;
      r.tbid = old_table;
      r.billval = writer.Total;
      r.delid = 0;
    });
  };
  // A move that fails leaves this controller on its own bill and table again.
  const auto back_home = [&] {
    if (merge) return;
    try {
      if (!was_editing) SetTableEditMode(false);
      Settb_id(old_table);
      AddTbInfo = old_info;
    } catch (const std::exception&) {
      // The connection is gone; the caller learns of the failure itself.
    }
  };
  const bool result = RunTableTransaction(
      [&] {
        LockTables(old_table, ANewTbId);
        CheckOpenTableBill(old_bill, old_table, old_stamp);
        CheckOpenBillsOf(ANewTbId, target_bills);
        CheckOpenTableBill(target_bill, ANewTbId, target_stamp);
        if (merge) {
          // The target's controller saves the merged bill; a run after a lost one reads it again.
          Fsession->Connection().RunCommand("update pos_bill_detail set Bill_ID=" + Int(target_bill) +
                                            " Where bill_id=" + Int(bill_id) + ";");
          // The bill as this move left it, checked above under its lock, is the one deleted.
          SetStoredStamp(ReadStoredStamp(bill_id, true));
          DelBill(del);
          other->TableLoadBill(ANewTbId, target_bill, waiter);
          other->SetTableEditMode(true);
          if (!other->TableSaveBill(false, false)) return false;
          log(*other);
          return true;
        }
        // The bill itself moves to the target table.
        Settb_id(ANewTbId);
        if (TableHaveTax()) ApplyTableTaxes();
        if (!FTableEditMode) SetTableEditMode(true);
        CheckTableSave(true);
        if (other) other->DelBill(del);  // the target table's bill without lines
        ReadIsplited();
        if (!TableSaveBill(false, false)) return false;
        log(*this);
        return true;
      },
      back_home);
  other.reset();  // its edit marks go with it
  if (result && merge) {
    SetTableEditMode(false);
    TableLoadBill(ANewTbId, new_bill, waiter);
    SetTableEditMode(true);
  }
  return result;
}

bool TBC_Pos::TableMoveBillDetailToAnotherBill(TDc_bill_detail* ABillDetail, int ANewBillId, int ANewTbId,
                                               int ASuperVisorId) {
  CheckPrivilegeOrSupervisor(485, ASuperVisorId);
  if (ANewTbId == TB_ID) RefuseCard(1481, TermText(3354));
  if (!ABillDetail || !TableCheckIfModifyAble() || ANewBillId == 0 || ABillDetail->ProcessParent) return false;
  const TBC_Options& o = Fsession->Options();
  CheckEditAfterPrintPer(*Fsession, ANewBillId, ANewTbId, GetBillTb(false));
  // The source bill is saved again too.
  CheckEditAfterPrintPer(*Fsession, bill_id, TB_ID, GetBillTb(false));
  const int waiter = AddTbInfo.garcon_id;
  auto other = SecondController();
  other->TableLoadBill(ANewTbId, ANewBillId, waiter);
  other->SetTableEditMode(true);
  if (!other->TableCheckIfModifyAble()) return false;
  std::string asked;
  if (other->Tb().Tb_ismangment) {
    if (o.MTb_PriventTransItemToMAngeTb) detail_pos_moves::RefuseRight();
    if (o.MTb_MtbForecNote4transitems) {
      DoInputDialog(TermText(4132), "", asked, 0);
      if (TrimView(asked).empty()) detail_pos_moves::RefuseRight();
    }
  }
  if (other->TB_ID == 0 || !CheckGarsonPermission(1, waiter, true, false)) return false;
  other->CheckTableSave(true);
  CheckTableSave(false);  // the source is saved by the second controller, in its edit mode
  const int source_bill = bill_id, source_table = TB_ID, target_bill = other->bill_id;
  const std::string source_stamp = StoredStamp(), target_stamp = other->StoredStamp();
  int runs = 0;
  const bool moved = RunTableTransaction([&] {
    LockTables(source_table, ANewTbId);
    CheckOpenTableBill(source_bill, source_table, source_stamp);
    CheckOpenTableBill(target_bill, ANewTbId, target_stamp);
    if (runs++ > 0) {
      // A run after one lost to another station starts again from the stored target bill.
      other->Clear(false);
      other->TableLoadBill(ANewTbId, ANewBillId, waiter);
      other->SetTableEditMode(true);
    }
    TDc_bill_detail& copy = other->bill_detailsList().Copy(*ABillDetail, true);
    copy.Bill_Detail_ID = 0;
    if (!asked.empty()) copy.ModifiersNote = asked;
    if (!other->TableSaveBill(false, false)) return false;
    LogActivity(9, ASuperVisorId, [&](TResActivity& r) {
      r.matid = ABillDetail->Material_ID;
      r.tbid = source_table;
      r.newtbid = ANewTbId;
      r.newbillid = ANewBillId;
      r.billval = ABillDetail->TotalPrice();
      r.oldval = ABillDetail->Price();
      r.Qnt = ABillDetail->Amount();
      r.giftqnt = ABillDetail->Mat_Gift();
    });
    other->Clear(false);
    other->TableLoadBill(source_table, source_bill, waiter);
    other->SetTableEditMode(true);
    ReduceLinesOfItem(other->bill_detailsList(), *ABillDetail);
    return other->TableSaveBill(false, false);
  });
  if (!moved) return false;
  SetStoredStamp(other->StoredStamp());  // this controller shows the bill just saved
  ReduceSnapshotOfItem(*ABillDetail);
  ReduceLinesOfItem(bill_detailsList(), *ABillDetail);
  return true;
}

void TBC_Pos::SplitTbl(TbArr& Arr, int ASuperVisorId) {
  const int parts = static_cast<int>(Arr.tblist.size());
  if (parts <= 1) return;
  auto other = SecondController();
  other->TableLoadBill(Arr.tbid, Arr.Bill_Id, Arr.GarsId);
  int supervisor = ASuperVisorId;
  detail_pos_moves::CheckSplitRights(*other, Arr, supervisor);
  for (const TbRec& part : Arr.tblist) {
    other->SetNotes(part.Tb_Client);  // each part's bill gets its own notes
    other->CheckTableSave(false);
  }
  const int split_bill = other->bill_id;
  const std::string split_stamp = other->StoredStamp();
  // Each part starts from the stored bill, so that a run lost to another station starts anew.
  RunTableTransaction([&] {
    LockTables(Arr.tbid, Arr.tbid);
    CheckOpenTableBill(split_bill, Arr.tbid, split_stamp);
    for (int i = 0; i < parts; ++i)
      if (!other->SaveSplitPart(Arr, i, supervisor)) return false;  // nothing of the split stays
    return true;
  });
}

bool TBC_Pos::SaveSplitPart(const TbArr& Arr, int i, int supervisor) {
  const int parts = static_cast<int>(Arr.tblist.size());
  const TbRec& part = Arr.tblist[static_cast<size_t>(i)];
  SetTableEditMode(false);
  TableLoadBill(Arr.tbid, Arr.Bill_Id, Arr.GarsId);
  if (i == 0) {
    SetR_ID("1");
    LogActivity(6, supervisor, [&](TResActivity& r) {
      r.tbid = Arr.tbid;
      r.garsonid = Arr.GarsId;
      r.Qnt = parts;
      r.delid = Fsession->Options().Cur_PosDel;
    });
  } else {
    InitForRepeatBill();
    SetR_ID(std::to_string(i + 1));
  }
  SetTableEditMode(true);
  AddTbInfo.Person_num = 1;
  bill_detailsList().Clear(true);
  TBillMatList items(*Fsession);
  for (const tbmat& m : part.Tb_MAt) {
    TBillMat& r = items.Add();
    r.Material_ID = m.Mat_Id;
    r.SetUnit_id(m.ut_id);
    r.SetPrice(m.Price);
    r.SetAcc_Notes(m.Notes);
    if (m.IsGift) r.Material_giftAmount = m.mat_amount;
    else r.SetMat_WantedAmt(m.mat_amount);
  }
  AddMatList(items);
  SetNotes(part.Tb_Client);
  return TableSaveBill(false, false);
}

bool TBC_Pos::UndoSplitTbl(int tbid, int GarsId, int ASuperVisorId) {
  if (!Fsession->user().Check_privileges(559, false, 0) || tbid == 0) return false;
  // The table's open bills are read under their locks, again by a run after a lost one.
  return RunTableTransaction([&] {
    LockTables(tbid, tbid);
    const IntArray bills = LockedOpenBills(tbid);
    if (bills.size() <= 1) return false;
    const int kept = bills.front();
    for (size_t i = 1; i < bills.size(); ++i) JoinSplitBill(bills[i], kept);
    auto other = SecondController();
    other->TableLoadBill(tbid, kept, GarsId);
    other->SetTableEditMode(true);
    other->SetR_ID("");
    other->AddTbInfo.Person_num += static_cast<int>(bills.size()) - 1;
    other->SetNotes("");
    other->LogActivity(7, ASuperVisorId, [&](TResActivity& r) {
      r.tbid = tbid;
      r.garsonid = GarsId;
      r.delid = Fsession->Options().Cur_PosDel;
    });
    return other->TableSaveBill(false, false);
  });
}

IntArray TBC_Pos::LockedOpenBills(int tbid) const {
  auto q = Fsession->Connection().CreateQuery();
  for (const char* line : {"select pos_add_tb.bill_id,bill_tid ", ",Bill_Type_ID", ",bill_uuid", "from pos_add_tb",
                           " inner join pos_bill on pos_bill.bill_id=pos_add_tb.Bill_id where"})
    q->SQL().Add(line);
  q->SQL().Add("pos_bill.TB_ID=" + Int(tbid));
  q->SQL().Add("and isnull(tb_Closedt)");
  q->SQL().Add("order by bill_id");
  q->SQL().Add("for update");
  q->Open();
  IntArray bills;
  for (; !q->Eof(); q->Next()) bills.push_back(q->FieldByName("bill_id").AsInteger());
  return bills;
}

void TBC_Pos::JoinSplitBill(int id, int kept) {
  Fsession->Connection().RunCommand("update pos_bill_detail set Bill_ID=" + Int(kept) + " where bill_id=" + Int(id));
  try {
    TBC_bill gone(*Fsession, 0, false, {}, !Fsession->Options().AutoPostPosBills);
    gone.LoadBill(id, false, false, true, false, true, true, gone.UsePos_bill(), true);
    TDelBillArgs del = PosDeleteArgs();
    del.CheckDelVaildation = false;
    del.ForceDelBill = true;
    gone.DelBill(del);
  } catch (const std::exception&) {
    // The lines are already with the kept bill; an empty header left behind harms nothing.
  }
}

}  // namespace quenda
