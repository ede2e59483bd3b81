// Documents for report tests on a company of their own: the parts that saving bills and
// vouchers needs are registered, and items, clients, bills and vouchers are saved through their
// cards and objects, as a workstation saves them. Tests that name their bills by number may give a
// bill its number, as an import of numbered bills does.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/extensions/register.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"
#include "bills/model/payment_condition.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/tests/lookup_lines.h"
#include "bills/rules/register.h"
#include "core/db/connection.h"
#include "core/types/operation_mode.h"
#include "masterdata/clients/client.h"
#include "masterdata/costcentres/cost_centre.h"
#include "masterdata/currency/bc_currency.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/items/material.h"
#include "masterdata/taxes/taxes.h"
#include "session/base/options.h"
#include "session/base/session.h"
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
  int branch = 0;
  int series = 0;  // a general voucher's series number, as an import of numbered vouchers gives it
  int number = 0;  // a typed voucher's number, given the same way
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
  // Puts bill `b` on credit to client `client` (client account `ca`), due on `due` when given: its
  // payment condition is saved with it.
  static void OnCredit(TBC_bill& b, int client, int ca, TDateTime due = {}) {
    b.Setpay_type(false);
    b.SetClient(client, ca, false, false);
    if (due.Value() == 0) return;
    b.PaymentCondition().SetPaymentConditionVal(2, static_cast<int>(due.Value() - b.Movement_Date().Value()), 0, "",
                                                "", "", true, 0);
    b.CalcMaturityDate();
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
    b.bond_brid = k.branch;
    b.bn_series = k.series;
    b.Bn_Origin = k.number;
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

// One unit of an item card: its name, base units in it, prices, barcode and default mark.
struct UnitCard {
  std::string name;
  double equal = 1;
  double sell = 0, buy = 0;
  std::string barcode;
  int def = 3;
};

// Defines the text field `name` on the cards of `card` (0 items, 1 clients, 2 bills), as its
// editor saves it; no document fills it.
inline void SaveTextField(Tu_session& s, const std::string& name, int card) {
  TDc_CustomField field(s);
  field.CustomFields_Name = field.CustomFields_EName = name;
  field.CustomFields_CardID = card;
  field.CustomFields_Type = 1;
  if (!field.SaveData(MyInsert)) throw std::runtime_error("field " + name + " not saved");
}

// An item card of class `cls` with `units` (the first one the base unit), shaped further by
// `shape`; its id.
inline int SaveItem(Tu_session& s, const std::string& code, const std::string& name, int cls,
                    const std::vector<UnitCard>& units, const std::function<void(TDC_material&)>& shape = {}) {
  TDC_material m(s);
  m.Clear(false);
  m.Material_code = code;
  m.Material_aname = name;
  m.Material_Class_ID = cls;
  m.Material_Class_List = {cls};
  m.Cur_Id = 1;
  int order = 0;
  for (const UnitCard& u : units)
    m.Funits.AddItem(0, u.name, u.equal, u.sell, u.buy, 0, 0, 0, 0, u.def, u.barcode, "", ++order);
  if (shape) shape(m);
  if (!m.SaveData(MyInsert, true, false, "")) throw std::runtime_error("item " + code + " not saved");
  return m.Material_id;
}

// A currency saved through the currency card at `rate` to the basic currency; its id.
inline int SaveCurrency(Tu_session& s, const std::string& code, const std::string& name, double rate) {
  TBC_currency c(s.Connection(), &s);
  c.Clear();
  c.Cur_Code = code;
  c.Cur_Name = name;
  c.Cur_Equal = rate;
  c.IsBasic = "N";
  return c.Save();
}

// The id of unit `order` (1 the base unit) of `item`.
inline int UnitOf(Tu_session& s, int item, int order) {
  return static_cast<int>(s.Connection()
                              .RunSelect("select Ut_Id from units where Ut_Mat_ID=" + std::to_string(item) +
                                             " and UT_order=" + std::to_string(order),
                                         Variant(0))
                              .ToInt64());
}

// A top-level cost centre saved through its card under `code`; its id.
inline int SaveCostCentre(Tu_session& s, const std::string& name, const std::string& code) {
  TDC_cc cc(s);
  cc.Clear(true);
  cc.CC_Name = name;
  cc.cc_Code = code;
  if (!cc.SaveData(MyInsert, true)) throw std::runtime_error("cost centre " + name + " not saved");
  return cc.CC_Id;
}

// A client card named `name` whose account opens under the customers' account `parent`; its id.
inline int SaveClient(Tu_session& s, const std::string& name, int parent) {
  s.Options().ClientAcc = parent;
  TDC_Client c(s);
  c.Client_Name = name;
  if (!c.SaveData(true)) throw std::runtime_error("client " + name + " not saved");
  return c.Client_ID;
}

// Saves a new bill under number `tid`; its id.
inline int SaveNumbered(TBC_bill& b, int tid) {
  b.Setbill_tid(tid);
  if (!b.SaveData(false, false, false, false, true, false, true, true, false, false))
    throw std::runtime_error("bill " + std::to_string(tid) + " not saved");
  return b.bill_id;
}

// A bill type named `name` of direction `io` that moves stock, books no voucher and sets neither
// the average cost nor the last purchase price unless `shape` says so; its id.
inline int StockBillType(ReportDocuments& docs, const std::string& name, int io,
                         const std::function<void(TDC_bill_type&)>& shape = {}) {
  return docs.BillType(0, 0, [&](TDC_bill_type& t) {
    t.BType_Name = name;
    t.BType_iO = io;
    t.BType_Has_Bond = false;
    t.BType_autogeneratebn = false;
    t.effect_avg = t.effectlastpr = false;
    if (shape) shape(t);
  });
}

}  // namespace quenda::test
