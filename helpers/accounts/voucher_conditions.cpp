// Voucher conditions and lists: posting state, vouchers of listed bills, bill-voucher lines
// by kind, opening and general voucher types, hand-made payment relations.
#include <memory>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/id_rows.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

// Origin of vouchers made from bills, and the detail codes of two of their lines.
constexpr int kBillOrigin = 65;
constexpr int kClientLineCode = -1;
constexpr int kPointsLineCode = -50;

// ABondTb must be the name or alias under which the voucher table stands in the caller's
// statement. The text begins with "and", so it has to follow a condition already there.
std::string PostingCondition(SqlLines* Sql, const std::string& ABondTb, const char* state) {
  return EmitCondition(Sql, " and (" + ABondTb + ".bn_isposted=" + SqlQuotedStr(state) + ")");
}

std::string Code(int code) { return std::to_string(code); }

}  // namespace

std::string TDc_AccFunctions::AddPostedBnCondition(SqlLines* Sql, const std::string& ABondTb) {
  return PostingCondition(Sql, ABondTb, "Y");
}

std::string TDc_AccFunctions::AddUnPostedBnCondition(SqlLines* Sql, const std::string& ABondTb) {
  return PostingCondition(Sql, ABondTb, "N");
}

std::string TDc_AccFunctions::AddBillListFilter(const std::string& BillListTbName, SqlLines* CurSql) {
  // No list means no filter: CurSql stays untouched.
  if (BillListTbName.empty()) return "";
  // The name is used as an identifier twice below, so it is checked before any text is built, and
  // a name that is not plain throws.
  const std::string& t = CheckSqlName(BillListTbName);
  // The inner join itself does the filtering, dropping vouchers whose bill is not listed. The
  // origin has to be tested too, because Bn_OrginId of another kind of voucher can equal a bill's
  // id.
  return EmitCondition(CurSql, " inner join " + t + " on (Bn_Orgin2=" + Code(kBillOrigin) + " and Bn_OrginId=" + t +
                                   ".billid )");
}

// Kind 0 sets no condition. Any other value limits the lines to bill vouchers, and 1, 2 and 3
// narrow them further by detail code; a value such as 4 adds nothing more.
std::string TDc_AccFunctions::FilterBondForSpecialBillAcss(SqlLines* str, int TypeINdex) {
  if (TypeINdex == 0) return "";
  SqlLines lines{"and Bn_Orgin2=" + Code(kBillOrigin)};
  if (TypeINdex == 1) {
    // The brackets are needed because "and" binds tighter than "or": without them a line with code
    // -1 would pass whatever its voucher's origin.
    lines.Add("and (");
    lines.Add("   MM_BD_ID=" + Code(kPointsLineCode));
    lines.Add("  or MM_BD_ID=" + Code(kClientLineCode));
    lines.Add("     )");
  }
  if (TypeINdex == 2) lines.Add("and MM_BD_ID=" + Code(kClientLineCode));
  if (TypeINdex == 3) lines.Add("and MM_BD_ID=" + Code(kPointsLineCode));
  return EmitCondition(str, lines.Text());
}

std::string TDc_AccFunctions::GetBeginningBondtypesList() const {
  // The flags are tried in this order and the first that yields ids wins, so general types are
  // returned only when no opening type exists. With opening type 2 and general types 1 and 4 the
  // result is "2", and "1,4" once type 2 loses its flag.
  for (const char* flag : {"Bntype_WorkAsBeginningBn", "WorkAsGeneralBn"}) {
    const IntArray ids = IdRows(*Connection(), std::string("select bn_typeid from bond_type where ") + flag + "=" +
                                                   SqlQuotedStr("Y") + " order by bn_typeid");
    if (!ids.empty()) return IntArrayJoin(ids, ",");
  }
  return "";
}

void TDc_AccFunctions::GetGeneratBondtype(std::vector<std::pair<std::string, int>>& list) const {
  list.clear();
  const char* name = Filters().LanguageId == 0 ? "bn_name" : "bn_Ename";
  SqlLines sql{std::string("select bn_typeid,") + name + " from bond_type", "where WorkAsGeneralBn=" + SqlQuotedStr("Y")};
  // The branch limit goes between the where line, which it continues, and the order.
  AddBranshBn(&sql);
  sql.Add("order by bn_typeid");
  const std::unique_ptr<TQuery> q = Connection()->CreateQuery();
  q->SQL().Add(sql.Text());
  q->Open();
  // The query gives the id first and the name second, while the pairs hold the name first.
  for (; !q->Eof(); q->Next()) list.emplace_back(q->Fields(1).AsString(), q->Fields(0).AsInteger());
  // Added even when no type was found, so the list is never empty and its last entry has id 0.
  list.emplace_back(TermText(99), 0);
}

bool TDc_AccFunctions::CheckIfThereIsPaymentOverBn(int BnId) const {
  const std::string id = std::to_string(BnId);
  // The voucher may stand on either side of the relation. The brackets keep the test of br_autorec
  // in force for both sides, so automatic relations do not count.
  return IntOf("select exists(select 1 from bond_relations where (br_fbn_id=" + id + " or br_sbn_id=" + id +
               ") and br_autorec=" + SqlQuotedStr("N") + ")") != 0;
}

}  // namespace quenda
