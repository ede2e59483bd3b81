// Before a voucher is saved: its checks (note, edit lock, branch, custom fields, account limits,
// cost-centre obligation, maximum amount, line notes); when it is inserted: its number.
#include <map>

#include "common/sql_text.h"
#include "common/utf8.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/numbers/id_format.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "vouchers/bond.h"
#include "vouchers/session_access_p.h"
#include "vouchers/voucher_error.h"

namespace quenda {
namespace {

using vouchers_detail::Term;

constexpr size_t kNoteLength = 250;

struct TAccountRules {
  int alertdirc = 2;
  double maxval = 0;
  bool forcecc = false;
  std::string name;
};

std::map<int, TAccountRules> AccountRules(Tu_session& s, const std::string& accounts) {
  auto q = s.Connection().CreateQuery();
  q->SQL().Add("select acc_id,acc_alertdirc,acc_maxval,acc_forcecc ");
  q->SQL().Add(vouchers_detail::LangField(s, "Acc_Name", "Acc_ename", "Acc_Name", true));
  q->SQL().Add("from acc_account where acc_id in (" + accounts + ")");
  q->Open();
  std::map<int, TAccountRules> rules;
  for (; !q->Eof(); q->Next())
    rules[q->FieldByName("acc_id").AsInteger()] = {q->FieldByName("acc_alertdirc").AsInteger(),
                                                  q->FieldByName("acc_maxval").AsFloat(),
                                                  q->FieldByName("acc_forcecc").AsString() == "Y",
                                                  q->FieldByName("Acc_Name").AsString()};
  return rules;
}

std::string NoteTooLong(Tu_session& s) { return Term(s, 105) + " " + Term(s, 9131); }

}  // namespace

namespace {

// Companies made before the lock table existed work without it. Whether it exists is kept on
// the connection: asking costs a round trip on every voucher.
bool HasLockTable(Tconnection& c) {
  TClientDataSet lock_table;
  c.OpenKept("show tables like 'acc_numbering_locks'", {"acc_numbering_locks"}, lock_table);
  return !lock_table.IsEmpty();
}

}  // namespace

std::string VoucherNumberingLock(Tconnection& c) {
  if (!HasLockTable(c)) return "";
  // The balance lock comes with it, first, as every voucher write takes it: a lone paper note
  // numbering its voucher then never holds one while a voucher save holds the other.
  return "select lock_name from acc_numbering_locks where lock_name in ('acc_balances','acc_bonds') "
         "order by lock_name for update;";
}

void LockBalances(Tconnection& c) {
  // Nothing waits for its answer: inside a transaction it rides with the next statement, and is
  // held before that one runs.
  if (HasLockTable(c))
    c.DeferCommand("select lock_name from acc_numbering_locks where lock_name='acc_balances' for update");
}

void LockVoucherNumbering(Tconnection& c) {
  const std::string lock = VoucherNumberingLock(c);
  if (!lock.empty()) c.RunSelect(lock, Variant(""));
}

double TDC_Bond::GetAccTotalInBondCur(int Acc_Id) const {
  double total = 0;
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) {
    const TDc_Acc_moneymoves& line = *Acc_moneymovesList->GetItem(i);
    if (line.MM_Acc_Id() == Acc_Id) total += GetLineValInBondCur(line);
  }
  return total;
}

bool TDC_Bond::CheckData() {
  Tu_session& s = *FSession;
  if (Utf8Length(Bn_Note) > kNoteLength) throw EAccountException(NoteTooLong(s), 1005);
  if (Bn_Id != 0 && LockOnEdit && !FEditMode) throw EAccountException(Term(s, 3146), 1028);
  TBC_branch& branch = vouchers_detail::Branch(s);
  if (bond_brid != branch.br_id && !branch.CheckIfBranchHaveBondType(bond_brid, FBond_Type_ID))
    throw EAccountException(Term(s, 3125), 1327);
  if (!vouchers_detail::CheckFields(s, *BondCustomField, Bn_Id, BondCustomFieldsVal.get())) return false;
  // A voucher is one balanced posting: its debits equal its credits.
  if (vouchers_detail::Fn(s).RoundVal(GetBonddef(), ftNormal) != 0) throw EAccountException(Term(s, 2980), 1007);
  const std::string accounts = Acc_moneymovesList->GetAccList();
  if (accounts.empty()) return true;
  const std::map<int, TAccountRules> rules = AccountRules(s, accounts);
  const TBC_Options& o = s.Options();
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) {
    const TDc_Acc_moneymoves& line = *Acc_moneymovesList->GetItem(i);
    if (line.MM_Acc_Id() <= 0) continue;
    auto found = rules.find(line.MM_Acc_Id());
    if (found == rules.end()) continue;
    const TAccountRules& acc = found->second;
    const double in_voucher = GetAccTotalInBondCur(line.MM_Acc_Id());
    if (o.AuditClientMax && acc.maxval > 0 && acc.alertdirc != 2 &&
        ((in_voucher > 0 && acc.alertdirc == 0) || (in_voucher < 0 && acc.alertdirc == 1))) {
      TeacherBookParams p;
      p.Acc_ID = line.MM_Acc_Id();
      p.Pr_Id = Cur_Id;
      p.Pr_equal = Cur_Equal;
      p.withoutbondid = Bn_Id;
      p.GetSubBranshers = true;
      p.GetPostedBn = true;
      p.CheckPermissions = true;
      const double balance = vouchers_detail::AccFn(s).Teacher_BookF(p) + in_voucher;
      const double sign = acc.alertdirc == 1 ? -1 : 1;
      if (sign * balance > acc.maxval) throw EAccountException(acc.name + " : " + Term(s, 2946), 1333);
    }
    if (acc.forcecc && line.MM_CC() == 0)
      throw EAccountException(acc.name + " : " + Term(s, 3019) + " " + Term(s, 43), 1333);
    if (o.MaxAllowedVal > 0 && (in_voucher * Cur_Equal > o.MaxAllowedVal ||
                                GetLineValInBondCur(line) * Cur_Equal > o.MaxAllowedVal))
      throw EAccountSubException(Term(s, 9472), 1004, &line);
    if (Utf8Length(line.MM_Note()) > kNoteLength) throw EAccountSubException(NoteTooLong(s), 1006, &line);
    vouchers_detail::CheckFields(s, *BnDetailsCustomField, Bn_Id, line.BnDetailsFieldsVal.get(), "MM_Bn_Id", &line);
  }
  return true;
}

int TDC_Bond::GetNewBondId(Tu_session& Session, bool GetBnTid, int Bond_Type_id_Val, int bond_brid_Val,
                           TDateTime BnDate, int ABasicAcc) {
  Tconnection& c = Session.Connection();
  if (!GetBnTid || Bond_Type_id_Val == 0) return static_cast<int>(c.maxindex("acc_bonds", "Bn_Id")) + 1;
  LockVoucherNumbering(c);
  bool per_branch = Session.Options().BondSeriPerBranch;
  const std::shared_ptr<const TDC_bond_type> type = GetCachBondType(Session, Bond_Type_id_Val);
  int64_t prefix = 0;
  const int64_t first =
      GetIdForamt(type->Bntype_idformat, type->bn_startbnid, per_branch, bond_brid_Val, prefix, BnDate);
  const bool per_account = type->Bntype_SeriPerAcc && ABasicAcc != 0;
  SqlLines sql;
  sql.Add("SELECT");
  sql.Add("  max(acc_bonds.Bn_Origin)");
  sql.Add("FROM");
  sql.Add("  acc_bonds");
  if (per_account)
    sql.Add("  inner join acc_moneymoves on (MM_Bn_Id=bn_id) and (IS_Basic='Y')  and (mm_acc_id=" +
            std::to_string(ABasicAcc) + ")");
  sql.Add("where");
  sql.Add("acc_bonds.Bn_Type=1");
  sql.Add("and");
  sql.Add("acc_bonds.Bond_Type_ID=" + std::to_string(Bond_Type_id_Val));
  if (prefix != 0) sql.Add(" and acc_bonds.Bn_Origin like " + SqlQuotedStr(std::to_string(prefix) + "%") + " ");
  if (per_branch) vouchers_detail::Branch(Session).addbranchSonsoSql(bond_brid_Val, "bond_brid", &sql, nullptr, "and");
  // A locking read: inside a save it holds the series until the voucher is committed.
  sql.Add("for update");
  const int64_t last = c.RunSelect(sql.Text(), Variant(0)).ToInt64(0);
  return static_cast<int>(last != 0 ? last + 1 : first);
}

}  // namespace quenda
