// The newest voucher line per account (client account, client, currency) and the lists of
// paper-note types and operations.
#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/numbers/rounding.h"

namespace quenda {
namespace {

// The sign and bill condition of a line kind.
void AddMoveKind(SqlLines& sql, int kind) {
  // Indexed by kind. Kinds 1 and 2 test the sign alone, 3 and 4 also leave bill vouchers out, and
  // 5 and 6 keep only those: kind 3 gives "<0" with "!=65", kind 5 gives ">0" with "=65".
  static const char* const kSign[] = {"", ">0", "<0", "<0", ">0", ">0", "<0"};
  // Guards the array index as well: any other kind adds no condition.
  if (kind < 1 || kind > 6) return;
  sql.Add(std::string("and acc_moneymoves.MM_Val") + kSign[kind]);
  if (kind >= 3) sql.Add(std::string("and acc_bonds.Bn_Orgin2") + (kind <= 4 ? "!=" : "=") + std::to_string(65));
}

}  // namespace

// Leaves the bracket after AS open: the caller adds the select list and the rest, then closes it
// with ");". The drop comes first because IF NOT EXISTS would otherwise keep an older table and
// its rows.
void TDc_AccFunctions::MemoryTableHead(SqlLines& sql, const std::string& name) {
  sql.Add("drop temporary table IF  EXISTS  " + name + "  ;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS " + name + "  ENGINE = MEMORY  AS (");
  sql.Add("SELECT");
}

// Only writes the statements into `sql`, without running them, and answers the table name for the
// caller's next select.
std::string TDc_AccFunctions::GetLastAccMoveTbl(SqlLines& sql, int AccMtype, int CurAccId, TDateTime FrmDate,
                                                TDateTime todate, int Cur_id, double CurEqual,
                                                int SpecialClientAccsId, int Ccid, bool GroupByAcc,
                                                bool GroupByClientAccId, bool GroupByCur, const std::string& tblName,
                                                bool GroupByClientId) const {
  const SessionFilters& f = Filters();
  const std::string& name = CheckSqlName(tblName);
  // Grouped by currency, each line's target is its own currency, so amounts of different
  // currencies are not mixed; otherwise all lines go into Cur_id at CurEqual.
  const std::string value =
      GroupByCur ? CorrectMMValForCurrency("acc_moneymoves.Cur_id", "acc_moneymoves.cur_Equal", "acc_moneymoves.MM_Val",
                                           f.UseCurrencyBulletin, "currency_bulletin", true)
                 : CorrectMMValForCurrency(Cur_id, CurEqual, "acc_moneymoves.MM_Val", f.UseCurrencyBulletin,
                                           "currency_bulletin", true);
  MemoryTableHead(sql, name);
  sql.Add("  max(acc_moneymoves.mm_Date) as mDate");
  // Takes the newest value without a second read of the table: the values are joined newest first,
  // mm_id deciding within one date, and the text before the first comma is kept. Lines of 120.5
  // and then 80 give "80,120.5", so 80. The server's length limit on GROUP_CONCAT cuts the tail,
  // not this first value.
  sql.Add(",ifnull(cast(SUBSTRING_INDEX(GROUP_CONCAT(");
  sql.Add("   round(" + value + "," + std::to_string(GetRoundPriceDigits()) + ") ");
  sql.Add(" order by mm_Date desc,mm_id  desc) ,',',1)as DECIMAL(40," + GetRoundPRiceExtraDigits() +
          ")),0) as  mm_Val");
  sql.Add(",MM_Acc_Id");
  sql.Add(",acc_moneymoves.Client_accid");
  if (GroupByClientId) sql.Add(",Client_id");
  if (GroupByCur) sql.Add(",acc_moneymoves.Cur_Id");
  sql.Add("FROM");
  sql.Add("  acc_moneymoves");
  sql.Add("  INNER JOIN acc_bonds ON (acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id)");
  // The value expression above names currency_bulletin, so the join must be made under the same
  // option and for the same target currency.
  if (f.UseCurrencyBulletin)
    AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", GroupByCur ? "acc_moneymoves.Cur_Id" : std::to_string(Cur_id));
  // As an inner join it also drops lines whose client account has no row in client_accs.
  if (GroupByClientId) sql.Add("  inner join client_accs ON (client_accs.Client_accId=acc_moneymoves.Client_AccId) ");
  sql.Add("where");
  sql.Add("  acc_moneymoves.MM_Acc_Id!=0");
  if (CurAccId != 0) sql.Add("and  acc_moneymoves.MM_Acc_Id=" + std::to_string(CurAccId));
  if (FrmDate.Value() != 0) sql.Add("and  acc_moneymoves.MM_Date>=" + SqlDateStr(FrmDate));
  if (todate.Value() != 0) sql.Add("and  acc_moneymoves.MM_Date<=" + SqlDateStr(todate));
  if (SpecialClientAccsId != 0) sql.Add("and  acc_moneymoves.Client_accid=" + std::to_string(SpecialClientAccsId));
  if (Ccid != 0) sql.Add("and  acc_moneymoves.MM_CC  in " + Get_CCsons(Ccid));
  AddMoveKind(sql, AccMtype);
  StrArray groups;
  if (GroupByAcc) groups.push_back("MM_Acc_Id");
  if (GroupByClientAccId) groups.push_back("acc_moneymoves.Client_accid");
  if (GroupByClientId) groups.push_back("Client_id");
  if (GroupByCur) groups.push_back("acc_moneymoves.Cur_Id");
  // Without any grouping the aggregates run over all selected lines and give a single row.
  if (!groups.empty()) sql.Add("group by " + StrArrayJoin(groups, ",", false));
  sql.Add(");");
  return name;
}

// Refills and opens the caller's query, closing it before its text changes. Type -1 is left out,
// and an empty SpecialIds sets no limit. Both languages deliver the name as pnt_name, so readers
// of the query need not know which one is in use.
void TDc_AccFunctions::GePaperNoteList(TQuery& Qry, const IntArray& SpecialIds) const {
  Qry.close();
  SqlLines& sql = Qry.SQL();
  sql.Clear();
  sql.Add(std::string("Select pnt_id , ") + (Filters().LanguageId == 0 ? "pnt_name" : "pnt_ename as pnt_name") +
          ",pnt_recacc,pnt_payacc From paper_notetype where (pnt_id!=-1) ");
  AddBranshPn(&sql, "paper_notetype.pnt_id");
  if (!SpecialIds.empty()) sql.Add(" and pnt_id in " + IdListInParens(SpecialIds));
  Qry.Open();
}

void TDc_AccFunctions::GePaperOperationsList(TQuery& Qry, bool AddNOtCollect) const {
  Qry.close();
  SqlLines& sql = Qry.SQL();
  sql.Clear();
  const std::string name = Filters().LanguageId == 0 ? "Pnop_name" : "Pnop_ename as Pnop_name";
  // The extra row has id 0. The order by at the end covers the whole union, so this row is sorted
  // by its id together with the stored operations.
  if (AddNOtCollect) sql.Add("SELECT 0 as Pnop_id  ," + SqlQuotedStr(TermText(2668)) + " as Pnop_name union  ");
  sql.Add("SELECT Pnop_id  ," + name + " FROM paper_operationType order by Pnop_id");
  Qry.Open();
}

}  // namespace quenda
