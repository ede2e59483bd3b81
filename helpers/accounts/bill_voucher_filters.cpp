// Conditions that narrow voucher lines to those of bill vouchers (origin 65): by the kind of
// bill account a line posts to, or by a caller's list of bills.
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/sql_names.h"

namespace quenda {
namespace {

constexpr int kBillOrigin = 65;

}  // namespace

void TDc_AccFunctions::FilterBondForSpecialBillAcss(SqlLines& str, int TypeINdex) {
  if (TypeINdex == 0) return;
  str.Add("and Bn_Orgin2=" + std::to_string(kBillOrigin));
  // Bill lines mark their other-account postings -50, and those that change cost and VAT -1.
  switch (TypeINdex) {
    case 1:
      str.Add("and (");
      str.Add("   MM_BD_ID=-50");
      str.Add("  or MM_BD_ID=-1");
      str.Add("     )");
      break;
    case 2: str.Add("and MM_BD_ID=-1"); break;
    case 3: str.Add("and MM_BD_ID=-50"); break;
    default: break;
  }
}

std::string TDc_AccFunctions::AddBillListFilter(const std::string& BillListTbName, SqlLines* CurSql) {
  if (BillListTbName.empty()) return "";
  // The name comes from the caller: a plain identifier only, and quoted.
  const std::string table = QuotedName(BillListTbName);
  const std::string join = " inner join " + table + " on (Bn_Orgin2=" + std::to_string(kBillOrigin) +
                           " and Bn_OrginId=" + table + ".billid )";
  if (CurSql) CurSql->Add(join);
  return join;
}

}  // namespace quenda
