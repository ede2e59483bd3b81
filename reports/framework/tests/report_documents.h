// Documents for report tests on a company of their own: the parts that saving bills and
// vouchers needs are registered, and bills and vouchers are saved through their objects, as a
// workstation saves them.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/extensions/register.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/tests/lookup_lines.h"
#include "bills/rules/register.h"
#include "core/types/operation_mode.h"
#include "masterdata/taxes/taxes.h"
#include "vouchers/bc_bond.h"
#include "vouchers/bond_relations.h"
#include "vouchers/voucher_side.h"

namespace quenda::test {

inline void RegisterDocumentParts() {
  RegisterTaxesSessionPart();
  RegisterExtensionSessionParts();
  RegisterVoucherSide();
  RegisterBillRules();
}

// One journal line of a voucher a test saves.
struct MoneyLine {
  int acc = 0;
  double val = 0;
  int client_acc = 0;
  int del = 0;  // the representative the line is booked for
  int cc = 0;
  std::string note;
};

// What a saved voucher is besides its lines.
struct VoucherKind {
  int pays = 0;  // a line with a client account links to this bill's voucher as a payment of it
  int origin2 = 0;
  int type = 0;
  TBnPostType post = BEA_Default;
};

class ReportDocuments {
 public:
  // Type ids repeat between the databases of a test program: the type caches start empty.
  explicit ReportDocuments(Tu_session& session) : s_(session) {
    TDc_bill::ClearCachBillType();
    TDC_Bond::ClearCachBondType();
  }

  // A saved bill type: a cash sale (outgoing) debiting `debit` and crediting `credit`, from
  // store 1 and booking its voucher itself, shaped further by `shape`.
  int BillType(int debit, int credit, const std::function<void(TDC_bill_type&)>& shape = {}) {
    TDC_bill_type t(s_);
    t.Clear();
    t.BType_Name = "type";
    t.BType_iO = -1;
    t.BType_Madeen_Acc = debit;
    t.BType_Daen_Acc = credit;
    t.BType_Def_Store = 1;
    t.BType_Has_Bond = true;
    t.BType_autogeneratebn = true;
    t.IsCashBill = true;
    if (shape) shape(t);
    t.SaveData(MyInsert);
    return t.BType_ID;
  }

  using Line = LookupLine;
  // A bill of `type` dated `date` from `store` (to `to_store` for a transfer), its lines through
  // the bill's item lookup.
  std::unique_ptr<TBC_bill> Bill(int type, TDateTime date, const std::vector<Line>& lines, int store = 1,
                                 int to_store = 0) {
    auto b = std::make_unique<TBC_bill>(s_, type, true, TShowStorListFunc{});
    b->SetMovement_Date(date);
    b->SetStorId(store);
    if (to_store != 0) b->SetToStorId(to_store);
    AddLookupLines(*b, s_, lines);
    return b;
  }
  // Saves a new or stored bill as a workstation does; its id.
  static int Save(TBC_bill& b) {
    if (!b.SaveData(false, false, false, true, true, false, true, true, false, false))
      throw std::runtime_error("bill not saved");
    return b.bill_id;
  }

  // Saves a voucher dated `date`; its id.
  int Voucher(TDateTime date, const std::vector<MoneyLine>& lines, const VoucherKind& k = {}) {
    TBC_Bond b(s_, true);
    b.SetBond_Type_ID(k.type);
    b.Bn_Date = date;
    b.Bn_Orgin2 = k.origin2;
    for (const MoneyLine& l : lines) {
      b.Acc_moneymovesList->Add(l.acc, l.val, l.cc, l.note, 0, b.Cur_Id, b.Cur_Equal, l.client_acc, "N", 0, b.Bn_Date, "", 0,
                                0, l.del, true, 0, 0);
      if (k.pays != 0 && l.client_acc != 0)
        b.SpecialBondRelationList->FillBondRealationForBillPayment(k.pays, b.Cur_Id, b.Cur_Equal, -l.val, l.acc,
                                                                   b.Bn_Date, true);
    }
    b.SaveData(MyInsert, true, true, true, "getnewuuid", false, false, false, k.post, true);
    if (b.Bn_Id <= 0) throw std::runtime_error("voucher not saved");
    return b.Bn_Id;
  }

 private:
  Tu_session& s_;
};

}  // namespace quenda::test
