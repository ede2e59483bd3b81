// Documents saved as the programs save them, for the account report tests: vouchers through the
// voucher object, bill types and bills through the bill rules, notes and their operations through
// the paper-note objects. Master data (accounts, clients, items, stores) stays the tests' own rows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"

namespace quenda {
class Tu_session;
class TBC_bill;
class TBC_Bond;
class TDC_bill_type;
}  // namespace quenda

namespace quenda::test {

// Store 1 and item class 1, which have no cards: the bills of the tests go out of store 1.
inline constexpr const char* kStoreAndClass = R"(
insert into storage (Storage_ID,Storage_Name,Storage_father_ID,storage_uuid) values (1,'main',0,uuid());
insert into material_class (Material_Class_ID,Material_Class_Name,per_level,material_class_uuid) values (1,'goods',0,uuid());
)";

// Registers what saving bills, vouchers and notes calls on (extensions, voucher side, bill rules).
void RegisterDocumentSaves();

// One journal line: account, value in its currency, client account, note, currency and rate,
// the line's salesman, its VAT rate, cost centre and reference.
struct Posting {
  int acc = 0;
  double val = 0;
  int ca = 0;
  std::string note = "";
  int cur = 1;
  double rate = 1;
  int del = 0;
  double vatper = 0;
  int cc = 0;
  std::string rid = "";
};

// A general voucher (or one of voucher type `type`) dated `date` with the header note `note`,
// shaped further by `shape` before it is saved; its id. With `pays`, its client lines are
// payments picked against that bill.
int SaveVoucher(Tu_session& s, TDateTime date, const std::vector<Posting>& lines, bool posted = true, int type = 0,
                int pays = 0, const std::string& note = "", const std::function<void(TBC_Bond&)>& shape = {});

// A bill type going out (io -1) or coming in (1) that books its voucher by itself on `debit` and
// `credit`, cash by default and without stock, shaped further by `shape`; its id.
int SaveBillType(Tu_session& s, const std::string& name, int io, int debit, int credit,
                 const std::function<void(TDC_bill_type&)>& shape = {});

// One bill line: item (in its unit of the same id), quantity and price.
struct BillLine {
  int item = 0;
  double amount = 0;
  double price = 0;
};

// A new bill of `type` dated `date` from store 1 with `lines`, ready to be shaped and saved.
std::unique_ptr<TBC_bill> NewBill(Tu_session& s, int type, TDateTime date, const std::vector<BillLine>& lines);
// Saves a bill as the bill form does (checked, with its voucher); false when refused.
bool SaveBill(TBC_bill& b);
// Saves a bill of `type` on credit to client `client` (client account `ca`) dated `date`, due on
// `due` when given, shaped further by `shape`; its id (0 when refused).
int SaveCreditBill(Tu_session& s, int type, TDateTime date, int client, int ca, const std::vector<BillLine>& lines,
                   TDateTime due = {}, const std::function<void(TBC_bill&)>& shape = {});

// A note numbered `number` of `value` from or to client `client` (account `acc`, client account
// `ca`) of note type `type`, released on `date`, due on `due` (else 30 days later), received
// (in_out 0) or paid (1), in currency `cur` at `rate`, with its drawer, bank and payee.
struct NoteSpec {
  std::string number;
  int type = 0;
  int acc = 0;
  int client = 0;
  int ca = 0;
  double value = 0;
  TDateTime date;
  int salesman = 0;
  TDateTime due = {};
  int in_out = 0;
  int cur = 1;
  double rate = 1;
  std::string drawer = "";
  int bank = 0;
  std::string payee = "";
};
// Saves `notes` each with its own voucher; as one group (one series number) when `group`. The
// notes' ids.
std::vector<int> SaveNotes(Tu_session& s, const std::vector<NoteSpec>& notes, bool group = false);
// A divisible operation named `name` that moves a note to account `to_acc`; its id.
int NoteOperation(Tu_session& s, const std::string& name, int to_acc);
// A note type that receives into `acc` and, when `pay_acc` is given, pays from it, with the
// operations `ops` ("1,2"); its id.
int NoteType(Tu_session& s, const std::string& name, int acc, const std::string& ops, int pay_acc = 0);
// A note type that receives into account `acc`, with one divisible operation that moves a note
// to account `to_acc`; the type's id, the operation's in `op`.
int NoteTypeWithCollection(Tu_session& s, const std::string& name, int acc, int to_acc, int& op);
// Collects `value` of note `pn` by operation `op` on `date`.
void CollectNote(Tu_session& s, int pn, int op, double value, TDateTime date);

}  // namespace quenda::test
