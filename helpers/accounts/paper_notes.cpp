// Paper notes seen from the ledger: the join of a money move with its note, a note's remaining
// value and a note type's name.
#include "agent/common/sql_text.h"
#include "agent/common/variant.h"
#include "core/db/connection.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {

std::string TDc_AccFunctions::GetPaperJoinwithMMCondition(const std::string& Acc_BondTbl,
                                                          const std::string& acc_moneymovesTbl) {
  const std::string& bond = CheckSqlName(Acc_BondTbl);
  const std::string& move = CheckSqlName(acc_moneymovesTbl);
  // A note voucher (origin 57) names its note by its origin id unless the line carries one.
  return "( (" + bond + ".Bn_Orgin2=57 or (paper_note.pn_orgin=4)) and if(" + move + ".MM_BD_ID<=0," + bond +
         ".Bn_OrginId," + move + ".MM_BD_ID) = paper_note.pn_id)";
}

double TDc_AccFunctions::GetPaperNOteRemainValByPnNumber(const std::string& PnNumber) const {
  return Connection()
      ->RunSelect("select pn_remainVal from paper_note where pn_number=" + SqlQuotedStr(PnNumber), Variant(0))
      .ToFloat(0);
}

std::string TDc_AccFunctions::GetPnname(int pnt_id) const {
  const char* name = Filters().LanguageId == 0 ? "pnt_name" : "pnt_ename";
  return NameOf(std::string("select ") + name + " from paper_notetype where pnt_id=" + std::to_string(pnt_id));
}

}  // namespace quenda
