// Document types, accounts and locks of branches.
#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/lang/languages.h"
#include "core/types/account_exception.h"
#include "core/types/arrays.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

const char* const kTypeColumns[] = {"br_bills", "br_bonds", "br_pos", "br_orders", "br_Pn"};

// Whether a list of double-quoted ids names the id.
bool ListNames(const std::string& list, int id) {
  return list.find("\"" + std::to_string(id) + "\"") != std::string::npos;
}

}  // namespace

std::string TDC_Branch::BranchText(int brid, const std::string& column, const std::string& def) {
  return Connection()
      .RunSelect("select " + column + " from comp_branchs where br_id=" + std::to_string(brid), Variant(def))
      .ToString(def);
}

int TDC_Branch::GetDefBranchForType(int kind, int typeId) {
  if (kind < 0 || kind > 4) return br_id;
  const std::string column = kTypeColumns[kind];
  if (ListNames(BranchText(br_id, column, ""), typeId)) return br_id;
  std::string sql = "select br_id from comp_branchs where locate(" + SqlQuotedStr("\"" + std::to_string(typeId) + "\"") +
                    "," + column + ")>0";
  if (br_id != 0) sql += " and br_id in " + br_subbr;
  return static_cast<int>(Connection().RunSelect(sql + " order by br_id limit 1", Variant(int64_t{br_id})).ToInt64(br_id));
}

bool TDC_Branch::CheckIfBranchHaveBillType(int ABrId, int ABTypeId) {
  return ListNames(BranchText(ABrId, "br_bills", ""), ABTypeId);
}

bool TDC_Branch::CheckIfBranchHaveBondType(int ABrId, int ABondTypeId) {
  return ABondTypeId == 0 || ListNames(BranchText(ABrId, "br_bonds", ""), ABondTypeId);
}

bool TDC_Branch::CheckIfBranchHaveStor(int ABrId, int AStorId) {
  return ListNames(BranchText(ABrId, "br_sotre", ""), AStorId);
}

int TDC_Branch::GetFinallAccForBranch(int brid, int kind) {
  static const char* const columns[] = {"br_fmot", "br_fwings", "br_femp"};
  static const char* const codes[] = {"02", "01", "03"};
  if (kind < 0 || kind > 2) return 0;
  if (brid == 0)
    return static_cast<int>(Connection()
                                .RunSelect("select acc_id from acc_account where acc_code=" + SqlQuotedStr(codes[kind]),
                                           Variant(int64_t{0}))
                                .ToInt64());
  if (brid == br_id) return kind == 0 ? br_mot : kind == 1 ? br_wingsid : br_emp;
  return StrToIntSafe(BranchText(brid, columns[kind], "0"), 0);
}

std::string TDC_Branch::Getbrname(int brid) {
  const TBC_Languages* lang = FSession->Languages();
  return BranchText(brid, lang ? lang->GetLangFieldName("br_name", "br_latinname", "", false, false) : "br_name", "");
}

int TDC_Branch::GetBranchCurrentID(int brid) { return StrToIntSafe(BranchText(brid, "br_currentid", "0"), 0); }

bool TBC_branch::CheckIfbranchIsLocked(int Brid) {
  if (!ShowBranch() || !FSession->Options().LockMainBranch) return false;
  return GetBranchSonList(Brid) != std::to_string(Brid);
}

int TBC_branch::GetDefaultCashAccForBranch(int Brid, int ADefault) {
  if (!IsThereBranches()) return ADefault;
  const int acc = StrToIntSafe(BranchText(Brid, "br_cashacc", "0"), 0);
  return acc != 0 ? acc : ADefault;
}

bool TBC_branch::CheckTransActionOverBranch(int Brid) {
  if (!IsThereBranches()) return true;
  if (Brid < 0) throw EAccountException::CreateTerm(61, 1326);
  IntArray tree;
  CommaTextToIntArray(GetBranchSonList(br_id), tree);
  if (CheckIfbranchIsLocked(Brid) || (br_id != 0 && !IntArrayContains(Brid, tree)))
    throw EAccountException::CreateTerm(3125, 1327);
  return true;
}

// The session branch's accounts that replace the company options when not 0.
static void ApplyBranchAccounts(const TDC_Branch& b, TDC_Options& o) {
  const std::pair<int TDC_Branch::*, int CompanyOptionFields::*> pairs[] = {
      {&TDC_Branch::br_SupAcc, &CompanyOptionFields::SupAcc},
      {&TDC_Branch::br_ClientAcc, &CompanyOptionFields::ClientAcc},
      {&TDC_Branch::br_AllClientsAcc, &CompanyOptionFields::AllClientsAcc},
      {&TDC_Branch::br_GiftAccId, &CompanyOptionFields::GiftAccId},
      {&TDC_Branch::br_AGiftAccId, &CompanyOptionFields::AGiftAccId},
      {&TDC_Branch::br_TaxAccId, &CompanyOptionFields::TaxAccId},
      {&TDC_Branch::br_DiscountAccId, &CompanyOptionFields::DefDiscount},
      {&TDC_Branch::br_AgisntPointAcc, &CompanyOptionFields::AgisntPointAcc},
      {&TDC_Branch::br_fastpayDiscount, &CompanyOptionFields::fastpayDiscount},
      {&TDC_Branch::br_CashDiffAcc, &CompanyOptionFields::CashDiffAcc},
  };
  for (const auto& [branch, option] : pairs)
    if (b.*branch != 0) o.*option = b.*branch;
}

void RegisterBranchSessionPart() {
  RegisterSessionPart<TBC_branch>();
  TDC_Options::LoadHooks& hooks = TDC_Options::Hooks();
  hooks.ApplyBranchOverrides = [](Tu_session& s, TDC_Options& o) {
    if (s.Branch()) ApplyBranchAccounts(*s.Branch(), o);
  };
  hooks.BranchSonList = [](Tu_session& s, int id) {
    return s.Branch() ? s.Branch()->GetBranchSonList(id) : std::to_string(id);
  };
}

}  // namespace quenda
