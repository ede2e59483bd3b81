// The accounts that serve as cash, sales and bank accounts, as the dashboard lists them.
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/id_rows.h"

namespace quenda {
namespace {

// Cash: the accounts of the cash payment types and the branches' default cash accounts.
constexpr const char* kCashAccounts =
    "select pt_accid from paytype where pt_type=0 union select br_cashacc from comp_branchs";
// Sales: the credit (goods) accounts of the bill types that sell (out, not a return).
constexpr const char* kSalesAccounts = "select BType_Daen_Acc from bill_type where BType_iO=-1 and WorkasResturn='N'";
constexpr const char* kBankAccounts = "select bank_accid from banks";

}  // namespace

IntArray TDc_AccFunctions::AccountsOfRole(const char* role_ids, IntArray* CurIds) const {
  SqlLines sql{"select acc_account.Acc_Id,acc_account.cur_id from acc_account",
               std::string("where acc_account.Acc_Id in (") + role_ids + ")"};
  AddGeneralAccCondtions(&sql, false);
  sql.Add("order by acc_account.Acc_Id");
  return IdRows(*Connection(), sql.Text(), CurIds);
}

IntArray TDc_AccFunctions::GetCashAccList(IntArray* CurIds) const { return AccountsOfRole(kCashAccounts, CurIds); }
IntArray TDc_AccFunctions::GetSalesAccList(IntArray* CurIds) const { return AccountsOfRole(kSalesAccounts, CurIds); }
IntArray TDc_AccFunctions::GetBanksAccList(IntArray* CurIds) const { return AccountsOfRole(kBankAccounts, CurIds); }

}  // namespace quenda
