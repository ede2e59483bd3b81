// The ledger balance of an account: the sum of its voucher lines under the caller's filters.
#include <memory>

#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/numbers/rounding.h"

namespace quenda {
namespace {

std::string Num(int64_t v) { return std::to_string(v); }

// The note a line settles: the note of a note voucher (named by the line, else by the voucher's
// origin), or a note saved with the line's own voucher and named by the line. A voucher's notes
// carry that voucher's id, so a bill voucher whose bill id matches some note is never taken
// for one.
void AddLinePaperNoteJoin(SqlLines& sql) {
  sql.Add("left outer join paper_note ON ((acc_bonds.Bn_Orgin2=57 and if(acc_moneymoves.MM_BD_ID<=0,"
          "acc_bonds.Bn_OrginId,acc_moneymoves.MM_BD_ID)=paper_note.pn_id)");
  sql.Add("  or (paper_note.pn_orgin=4 and paper_note.pn_orginid=acc_bonds.Bn_Id"
          " and acc_moneymoves.MM_BD_ID=paper_note.pn_id))");
}

}  // namespace

std::string TDc_AccFunctions::Teacher_BookSql(const TeacherBookParams& p) const {
  const SessionFilters& f = Filters();
  // A rate of 0 would divide by zero: the currency's own rate on the last day stands in.
  const double rate = p.Pr_equal != 0 ? p.Pr_equal : GetCurEqual(p.Pr_Id, p.DTo);
  SqlLines sql;
  sql.Add("SELECT SUM(round(" +
          CorrectMMValForCurrency(p.Pr_Id, rate, "acc_moneymoves.MM_Val", f.UseCurrencyBulletin, "currency_bulletin",
                                  true) +
          "  ," + GetRoundPRiceExtraDigits() + ")) AS Bal ");
  sql.Add("FROM acc_moneymoves");
  sql.Add("INNER JOIN acc_bonds ON (acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id)");
  sql.Add("INNER JOIN acc_account ON (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id)");
  if (f.UseCurrencyBulletin) AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", Num(p.Pr_Id));
  AddBillListFilter(p.BillFilterTbName, &sql);
  if (p.JustGetCollectedPn) AddLinePaperNoteJoin(sql);
  sql.Add("WHERE (1=1)");

  if (p.Acc_ID != 0) {
    const std::string domain = GetAccDomain(p.Acc_ID);
    if (!domain.empty())
      sql.Add(GetAccDomainCondition(domain, true, true));
    else
      sql.Add("and acc_moneymoves.MM_Acc_Id in " + IdListInParens(GetBranchIds({p.Acc_ID}, "acc_account", "Acc_Id",
                                                                                  "Acc_FatherAcc")));
  }
  if (!p.AccList.empty())
    sql.Add("and acc_moneymoves.MM_Acc_Id in " +
            IdListInParens(GetBranchIds(p.AccList, "acc_account", "Acc_Id", "Acc_FatherAcc")));
  if (p.CC != 0) sql.Add("and  acc_moneymoves.MM_CC  in " + Get_CCsons(p.CC));
  if (p.DFrom.Value() != 0) sql.Add("and acc_moneymoves.mm_Date>=" + SqlDateStr(p.DFrom));
  if (p.DTo.Value() != 0) sql.Add("and acc_moneymoves.mm_Date<=" + SqlDateStr(p.DTo));
  if (p.BrId != 0) {
    const IntArray branches =
        p.GetSubBranshers ? GetBranchIds({p.BrId}, "comp_branchs", "br_id", "br_fatherid") : IntArray{p.BrId};
    sql.Add("and acc_bonds.bond_brid in " + IdListInParens(branches));
  }
  if (p.AddBranchConditions && f.BranchId != 0)
    sql.Add("and acc_bonds.bond_brid in " + IdListInParens(f.BranchSeries));
  if (p.CheckPermissions) sql.Add("and acc_bonds.per_level<=" + Num(f.UserLevel));
  if (p.GetPostedBn != p.GetUnPostedBn)
    sql.Add(std::string("and acc_bonds.bn_isposted=") + SqlQuotedStr(p.GetPostedBn ? "Y" : "N"));
  if (p.withoutbondid > 0) sql.Add("and acc_moneymoves.MM_Bn_Id<>" + Num(p.withoutbondid));
  if (p.Client_AccId != 0) sql.Add("and acc_moneymoves.Client_accid=" + Num(p.Client_AccId));
  if (p.Client_Id != 0)
    sql.Add("and acc_moneymoves.Client_accid in (select Client_accId from client_accs where client_id=" +
            Num(p.Client_Id) + ")");
  // A list left open stands for every type of its kind.
  if (p.bn_list || p.BillLst)
    AddAccResourceFilter(p.bn_list.value_or(IntArray{-100}), p.BillLst.value_or(IntArray{-100}), &sql);
  if (p.FinalAcc != 0) sql.Add("and acc_account.Acc_FinalAcc=" + Num(p.FinalAcc));
  if (p.GetSpecificCur) sql.Add("and acc_moneymoves.cur_id=" + Num(p.Pr_Id));
  if (p.AccMovementType == 1) sql.Add("and mm_val>0");
  if (p.AccMovementType == 2) sql.Add("and mm_val<0");
  if (p.AuditBnStat != -1) sql.Add("and acc_moneymoves.mm_audit=" + Num(p.AuditBnStat));
  // A note counts as collected once nothing of it remains; lines without a note stay.
  if (p.JustGetCollectedPn) sql.Add("and (paper_note.pn_id is null or round(paper_note.pn_remainVal,4)=0)");
  FilterBondForSpecialBillAcss(&sql, p.BillAccsType);
  if (p.AGainstAccId != 0) sql.Add("and acc_moneymoves.MM_RAcc_Id=" + Num(p.AGainstAccId));
  if (p.UserId != 0) sql.Add("and acc_bonds.Bn_UserId=" + Num(p.UserId));
  for (const auto& [column, value] : p.BnDetCustomFieldsCondition)
    sql.Add("and acc_moneymoves." + CheckSqlName(column) + "=" + SqlQuotedStr(value));
  return sql.Text();
}

double TDc_AccFunctions::Teacher_BookF(const TeacherBookParams& p) const {
  const std::string sql = Teacher_BookSql(p);
  std::unique_ptr<TQuery> own;
  TQuery* q = p.AQry;
  if (!q) {
    own = Connection()->CreateQuery();
    q = own.get();
  }
  q->close();
  q->SQL().SetText(sql);
  q->Open();
  return q->IsEmpty() ? 0 : q->FieldByName("Bal").AsFloat();
}

}  // namespace quenda
