// The controller's document transactions and the checks they make under their locks. Every
// write of a table operation (a save, a close, a move, a split and its undoing) runs in one
// transaction that another workstation may make the server give up (a deadlock, a lock wait
// time-out); it is then run once more from the state the controller had before it, and what
// the operation checked before it started (the table's open bills, its own bill and the other
// bills it touches) is checked again under the rows' locks, so that a second run never acts on
// a table another station changed meanwhile.
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "bills/rules/bill_snapshot.h"
#include "pos/bc_pos.h"
#include "pos/pos_sql_p.h"

namespace quenda {

using detail_pos::Int;

bool TBC_Pos::RunTableTransaction(const std::function<bool()>& work, const std::function<void()>& undo) {
  Tconnection& c = Fsession->Connection();
  TBillSaveSnapshot snapshot(*this);
  const auto give_back = [&] {
    snapshot.Restore();
    if (undo) undo();
  };
  bool done = false;
  RunDocumentTransaction(c, [&] {
    try {
      TTransactionScope tx(c, detail_pos::kIsolation);
      done = work();
      if (done) tx.Commit();
    } catch (...) {
      give_back();
      throw;
    }
    if (!done) give_back();
  });
  return done;
}

void TBC_Pos::LockTables(int ATbId1, int ATbId2) const {
  // By id, so that two stations moving bills between the same two tables wait for each other.
  Fsession->Connection().RunSelect("select TB_ID from tb where TB_ID in (" + Int(ATbId1) + "," + Int(ATbId2) +
                                       ") order by TB_ID for update",
                                   Variant(0));
}

std::string TBC_Pos::OpenBillsOf(int ATbId, bool Locking) const {
  const std::string b = GetBillTb(false), a = GetAddTbTb(false);
  return Fsession->Connection()
      .RunSelect("select group_concat(" + b + ".bill_id order by " + b + ".bill_id) from " + b + " inner join " + a +
                     " on " + a + ".bill_id=" + b + ".bill_id where isnull(tb_Closedt) and " + b + ".TB_ID=" +
                     Int(ATbId) + (Locking ? " for update" : ""),
                 Variant(std::string()))
      .ToString();
}

void TBC_Pos::CheckOpenBillsOf(int ATbId, const std::string& ABills) const {
  if (OpenBillsOf(ATbId, true) != ABills) throw EAccountException::CreateTerm(kTermDocumentChanged, 1403);
}

void TBC_Pos::CheckOpenTableBill(int ABillId, int ATbId, const std::string& AStamp) const {
  if (ABillId == 0) return;
  const std::string stamp = ReadStoredStamp(ABillId, true);
  const std::string b = GetBillTb(false), a = GetAddTbTb(false);
  const bool open = Fsession->Connection()
                        .RunSelect("select count(*) from " + b + " inner join " + a + " on " + a + ".bill_id=" + b +
                                       ".bill_id where isnull(tb_Closedt) and " + b + ".bill_id=" + Int(ABillId) +
                                       " and " + b + ".TB_ID=" + Int(ATbId),
                                   Variant(0))
                        .ToInt64() != 0;
  if (!open || (!AStamp.empty() && stamp != AStamp)) throw EAccountException::CreateTerm(kTermDocumentChanged, 1403);
}

void TBC_Pos::CheckOwnOpenBill() const { CheckOpenTableBill(bill_id, TB_ID, StoredStamp()); }

}  // namespace quenda
