// Paper notes seen from the ledger: the join of a money move with its note, a note's remaining
// value and a note type's name.
#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {

// Builds only the condition, wrapped in parentheses so that it can be combined with others. The
// query using it must join paper_note under that very name. With MM_BD_ID 0 and Bn_OrginId 12 the
// line is tied to note 12; with MM_BD_ID 15 it is tied to note 15.
std::string TDc_AccFunctions::GetPaperJoinwithMMCondition(const std::string& Acc_BondTbl,
                                                          const std::string& acc_moneymovesTbl) {
  // Both names are placed in the text unquoted, so they pass through CheckSqlName first.
  const std::string& bond = CheckSqlName(Acc_BondTbl);
  const std::string& move = CheckSqlName(acc_moneymovesTbl);
  // A note voucher (origin 57) names its note by its origin id unless the line carries one.
  return "( (" + bond + ".Bn_Orgin2=57 or (paper_note.pn_orgin=4)) and if(" + move + ".MM_BD_ID<=0," + bond +
         ".Bn_OrginId," + move + ".MM_BD_ID) = paper_note.pn_id)";
}

// Looks the note up by its number, which is text, and not by pn_id. The value is the stored one,
// without the sign and currency conversion applied in GetAccRemainPaperNoteTbl.
double TDc_AccFunctions::GetPaperNOteRemainValByPnNumber(const std::string& PnNumber) const {
  return Connection()
      ->RunSelect("select pn_remainVal from paper_note where pn_number=" + SqlQuotedStr(PnNumber), Variant(0))
      .ToFloat(0);
}

std::string TDc_AccFunctions::GetPnname(int pnt_id) const {
  const char* name = Filters().LanguageId == 0 ? "pnt_name" : "pnt_ename";
  return NameOf(std::string("select ") + name + " from paper_notetype where pnt_id=" + std::to_string(pnt_id));
}

// Only adds the script to sql and returns the table's name; the caller has to run it before
// reading the table. A zero id or an unset date leaves that bound out.
std::string TDc_AccFunctions::GetAccRemainPaperNoteTbl(SqlLines& sql, int AcciD, int ClientId, int CurId, int BrId,
                                                       double CurEqual, bool groupByClientId, bool GroupByCur,
                                                       TDateTime ToDate) const {
  const SessionFilters& f = Filters();
  const std::string name = "Tbl_TempRemainPnVal";
  // Notes with pn_InOut 0 count as negative, so 100 remaining on such a note enters the sums as
  // -100.
  const std::string signed_val = "round(pn_remainval,4)*if(pn_InOut=0,-1,1)";
  // Value times the note's rate, divided by the wanted rate: 100 at rate 3 becomes 75 in a
  // currency of rate 4. A note already in CurId keeps its value.
  const std::string in_target = CorrectFieldCurrency(signed_val, "paper_note.pn_curid", "paper_note.pn_curequal",
                                                     CurId, CurEqual, false);
  // The note's own currency is also the target here, so the rate cancels out and the value stays
  // as it was.
  const std::string own = CorrectFieldCurrency(signed_val, "paper_note.pn_curid", "paper_note.pn_curequal",
                                               "paper_note.pn_curid", "paper_note.pn_curequal", false);
  MemoryTableHead(sql, name);
  // RemainPnVal changes meaning with GroupByCur. Grouped by currency, it is in each note's own
  // currency and the converted sum moves to CurRemainPnVal. Without that grouping it must be the
  // converted sum, or amounts in different currencies would be added together.
  sql.Add("ifnull(round(sum(" + (GroupByCur ? own : in_target) + "),4),0) as RemainPnVal");
  if (GroupByCur) sql.Add(",ifnull(round(sum(" + in_target + "),4),0) as CurRemainPnVal");
  sql.Add(",pn_fto_accid as accid");
  if (groupByClientId) sql.Add(",pn_ClientId as Client_id");
  if (GroupByCur) sql.Add(",paper_note.pn_curid as Cur_Id");
  sql.Add("FROM");
  sql.Add("  paper_note");
  sql.Add("  INNER JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
  sql.Add("where pn_fto_accid!=0");
  if (AcciD != 0) sql.Add("and pn_fto_accid=" + std::to_string(AcciD));
  if (BrId != 0) sql.Add("and pn_brid=" + std::to_string(BrId));
  if (ClientId != 0) sql.Add("and pn_ClientId=" + std::to_string(ClientId));
  if (ToDate.Value() != 0) sql.Add("And pn_releasedate <= " + SqlDateStr(ToDate));
  // Applied on top of BrId, so a branch outside the session's series yields no rows.
  if (f.BranchId != 0) sql.Add("and pn_brid in " + IdListInParens(f.BranchSeries));
  // Rounded as in the sums, so a remainder of 0.00004 counts as settled.
  sql.Add("and round(pn_remainval,4)!=0");
  // The grouping has to follow the same two flags as the optional columns selected above.
  sql.Add(std::string("group by pn_fto_accid") + (groupByClientId ? ",pn_ClientId" : "") +
          (GroupByCur ? ",paper_note.pn_curid" : ""));
  // Closes the parenthesis opened by MemoryTableHead.
  sql.Add(");");
  return name;
}

// With both groupings off there is one row per account, all in CurId, so the rows can be added.
// AcciD 0 therefore gives the total over the accounts.
double TDc_AccFunctions::GetAccRemainPaperNote(int AcciD, int ClientId, int CurId, int BrId, double CurEqual,
                                               TDateTime ToDate) const {
  SqlLines sql;
  const std::string table = GetAccRemainPaperNoteTbl(sql, AcciD, ClientId, CurId, BrId, CurEqual, false, false, ToDate);
  // The temporary table lives on this connection only: build and read it on the same one.
  Connection()->RunCommand(sql);
  return Connection()->RunSelect("select sum(RemainPnVal) from " + table, Variant(0)).ToFloat(0);
}

}  // namespace quenda
