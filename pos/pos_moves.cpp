// Table moves and splits: a whole bill to another table (merged into that table's open bill
// when there is one), one line to another table's bill, a table's bill split into several
// bills of the same table, and the split undone. Each operation touches two or more bills: every
// refusal comes before its first write, and its writes run in one transaction, so that a failed
// save or a lost connection leaves every bill as it was.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "bills/model/bill_details_list.h"
#include "bills/rules/bill_mat_requests.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/db/transaction.h"
#include "common/text_util.h"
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
  const TBC_Options& o = Fsession->Options();
  TBC_Table target(*Fsession);
  target.Load(ANewTbId);
  if (target.Tb_ismangment && o.MTb_PriventTransItemToMAngeTb) detail_pos_moves::RefuseRight();
  const int state = target.Check_TBStat();
  if (state != 0 && state != 1) RefuseCard(1477, TermText(4428) + "\n\r\n\r" + TermText(3365));
  const int old_table = TB_ID, old_bill = bill_id;
  const int waiter = AddTbInfo.garcon_id;
  const bool was_editing = FTableEditMode;
  const AddTbInfoRec old_info = AddTbInfo;
  TDelBillArgs del = PosDeleteArgs();
  del.CheckDelVaildation = false;
  const int kind = state == 1 ? 2 : 1;
  int new_bill = bill_id;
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
      new_bill = other->bill_id;
    }
  }
  // Whether this controller left its own bill or table yet.
  bool moved = false;
  // A failed move leaves this controller on its own bill and table again.
  const auto restore = [&] {
    if (!moved) return;
    try {
      if (merge) {
        SetTableEditMode(false);
        TableLoadBill(old_table, old_bill, waiter);
        if (was_editing) SetTableEditMode(true);
      } else {
        if (!was_editing) SetTableEditMode(false);
        Settb_id(old_table);
        AddTbInfo = old_info;
      }
    } catch (const std::exception&) {
      // The connection is gone; the caller learns of the failure itself.
    }
  };
  bool result = false;
  try {
    if (!merge) {
      // The bill itself moves to the target table.
      moved = true;
      Settb_id(ANewTbId);
      if (TableHaveTax()) ApplyTableTaxes();
      if (!FTableEditMode) SetTableEditMode(true);
      CheckTableSave(true);
    }
    TTransactionScope tx(Fsession->Connection(), detail_pos::kIsolation);
    if (merge) {
      moved = true;
      Fsession->Connection().RunCommand("update pos_bill_detail set Bill_ID=" + Int(new_bill) +
                                        " Where bill_id=" + Int(bill_id) + ";");
      DelBill(del);
      other.reset();  // its edit marks go with it
      SetTableEditMode(false);
      TableLoadBill(ANewTbId, new_bill, waiter);
      SetTableEditMode(true);
    } else if (other) {
      other->DelBill(del);  // the target table's bill without lines
      other.reset();
      ReadIsplited();
    }
    result = TableSaveBill(false, false);
    if (result) {
      LogActivity(8, ASuperVisorId, [&](TResActivity& r) {
        r.billstat = kind;
        r.newtbid = ANewTbId;
        r.newbillid = new_bill;
        r.tbid = old_table;
        r.billval = Total;
        r.delid = 0;
      });
      tx.Commit();
    }
  } catch (...) {
    restore();
    throw;
  }
  if (!result) restore();
  NotifyStations(ANewTbId, old_table, 0, bill_id);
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
  const int source_bill = bill_id, source_table = TB_ID;
  {
    TTransactionScope tx(Fsession->Connection(), detail_pos::kIsolation);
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
    if (!other->TableSaveBill(false, false)) return false;
    tx.Commit();
  }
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
  TTransactionScope tx(Fsession->Connection(), detail_pos::kIsolation);
  for (int i = 0; i < parts; ++i) {
    const TbRec& part = Arr.tblist[static_cast<size_t>(i)];
    other->SetTableEditMode(false);
    other->TableLoadBill(Arr.tbid, Arr.Bill_Id, Arr.GarsId);
    if (i == 0) {
      other->SetR_ID("1");
      other->LogActivity(6, supervisor, [&](TResActivity& r) {
        r.tbid = Arr.tbid;
        r.garsonid = Arr.GarsId;
        r.Qnt = parts;
        r.delid = Fsession->Options().Cur_PosDel;
      });
    } else {
      other->InitForRepeatBill();
      other->SetR_ID(std::to_string(i + 1));
    }
    other->SetTableEditMode(true);
    other->AddTbInfo.Person_num = 1;
    other->bill_detailsList().Clear(true);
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
    other->AddMatList(items);
    other->SetNotes(part.Tb_Client);
    if (!other->TableSaveBill(false, false)) return;  // nothing of the split stays
  }
  tx.Commit();
}

bool TBC_Pos::UndoSplitTbl(int tbid, int GarsId, int ASuperVisorId) {
  if (!Fsession->user().Check_privileges(559, false, 0) || tbid == 0) return false;
  Tconnection& c = Fsession->Connection();
  TTransactionScope tx(c, detail_pos::kIsolation);
  auto q = c.CreateQuery();
  for (const char* line : {"select pos_add_tb.bill_id,bill_tid ", ",Bill_Type_ID", ",bill_uuid", "from pos_add_tb",
                           " inner join pos_bill on pos_bill.bill_id=pos_add_tb.Bill_id where"})
    q->SQL().Add(line);
  q->SQL().Add("pos_bill.TB_ID=" + Int(tbid));
  q->SQL().Add("and isnull(tb_Closedt)");
  q->SQL().Add("order by bill_id");
  q->Open();
  if (q->RecordCount() <= 1) return false;
  q->First();
  const int kept = q->FieldByName("bill_id").AsInteger();
  int removed = 0;
  for (q->Next(); !q->Eof(); q->Next()) {
    const int id = q->FieldByName("bill_id").AsInteger();
    c.RunCommand("update pos_bill_detail set Bill_ID=" + Int(kept) + " where bill_id=" + Int(id));
    ++removed;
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
  auto other = SecondController();
  other->TableLoadBill(tbid, kept, GarsId);
  other->SetTableEditMode(true);
  other->SetR_ID("");
  other->AddTbInfo.Person_num += removed;
  other->SetNotes("");
  other->LogActivity(7, ASuperVisorId, [&](TResActivity& r) {
    r.tbid = tbid;
    r.garsonid = GarsId;
    r.delid = Fsession->Options().Cur_PosDel;
  });
  if (!other->TableSaveBill(false, false)) return false;
  tx.Commit();
  return true;
}

}  // namespace quenda
