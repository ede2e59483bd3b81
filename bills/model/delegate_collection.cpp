/*
 * Builds and opens the SQL that sums the money movements of a delegate. In the plain form the
 * movements are selected and, unless a total is asked for, grouped by voucher. When a range has a
 * day count, that same select fills Matbal_TEMP, and a second select joins it to the settlements
 * of the vouchers and sorts the amounts into the ranges. The account, currency and branch helpers
 * append their parts to the same text, so the order of the calls is the order of the clauses.
 */
#include "bills/model/delegate_collection.h"

#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

// Decides the form of the report: one range with a nonzero dcp_daycount is enough for the split
// form, while an empty list gives the plain one.
bool CheckRangsHaveDayCount(const TCollectDayRangArr& ranges) {
  for (const TCollectDayRang& r : ranges)
    if (r.dcp_daycount != 0) return true;
  return false;
}

bool CheckRangsHaveCC(const TCollectDayRangArr& ranges) {
  for (const TCollectDayRang& r : ranges)
    if (r.dcp_ccid != 0) return true;
  return false;
}

namespace detail_delegate_collection {

// Days by which the settling voucher's date lies before the movement (0 without one or later).
constexpr const char* kSettleDays =
    "DATEDIFF(mm_date,if(ifnull(bn_date,mm_date)>mm_date,mm_date,ifnull(bn_date,mm_date)))";

}  // namespace detail_delegate_collection

void DoDelCollReport(TQuery& qry, Tu_session& session, const TDelCollArgs& a) {
  using detail_delegate_collection::kSettleDays;
  const bool split = CheckRangsHaveDayCount(a.Ranges);
  const bool by_cc = CheckRangsHaveCC(a.Ranges);
  const TBc_AccFunctions& acc = *session.AccFunctions();
  const TDc_Functions& fn = *session.Functions();
  Tconnection& c = session.Connection();
  const double rate = acc.GetCurEqual(a.CurId, Now());
  const std::string dels = acc.GetSupDelsList(a.DelId);
  const int del_acc = acc.GetDelIdAccId(a.DelId);
  const std::string level = std::to_string(session.user().per_level);
  TDateTime settled;
  // The last settlement is the voucher with the greatest id, not the latest date, among those of
  // origin 61 on the delegate's own account. If there is none, voucher 0 is looked up, with date 0
  // as the fallback.
  if (a.SinceLastSettlement) {
    const int64_t last =
        c.RunSelect("select ifnull(max(Bn_Id),0) from  Acc_Bonds inner join acc_moneymoves on (MM_Bn_ID = Bn_ID) where "
                    " MM_Acc_Id = " + std::to_string(del_acc) + " and Bn_Orgin2=61 " +
                        TDc_AccFunctions::AddPostedBnCondition(nullptr) + " and Bn_OrginId=0",
                    Variant(0))
            .ToInt64();
    settled = c.RunSelect("select mm_Date from acc_moneymoves where MM_Bn_Id=" + std::to_string(last), Variant(0))
                  .AsDateTime();
  }
  const std::string D = fn.GetRoundPRiceExtraDigits();
  const std::string V = TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true, "currency_bulletin",
                                                                  false, "acc_moneymoves.cur_equal",
                                                                  "acc_moneymoves.cur_id");
  qry.close();
  SqlLines& s = qry.SQL();
  s.Clear();
  if (split) {
    // A run that failed before its closing drop leaves the table on the connection, and IF NOT
    // EXISTS would then keep its old rows, so the drop comes first.
    s.Add("drop temporary table IF EXISTS Matbal_TEMP;");
    s.Add("CREATE Temporary TABLE  IF NOT EXISTS Matbal_TEMP  ENGINE = MEMORY  AS (");
  }
  s.Add("SELECT ");
  // The movements change sign here. MM_Val is the whole, DelCommPer the part from origin 61 and
  // DelCommVal the rest: converted values of -30 from such a voucher and -100 from others give
  // 130, 30 and 100.
  s.Add("  sum(round(" + V + "," + D + ")*-1) as MM_Val,");
  s.Add("  sum(if(Bn_Orgin2=61,1,0)*round(" + V + "," + D + ")*-1) as DelCommPer,");
  s.Add("  sum(if(Bn_Orgin2=61,0,1)*round(" + V + "," + D + ")*-1) as DelCommVal,");
  for (const char* line : {"  max(MM_CC) as ccid,", "  acc_moneymoves.MM_Val as MM_ValOrgin,", "  acc_moneymoves.Cur_Id,",
                           "  acc_moneymoves.Cur_Equal,", "  acc_bonds.Bn_Id,", "  acc_bonds.Bn_Type,",
                           "  if(acc_bonds.Bn_Orgin2 = 65,(select bill.bill_tid from bill where bill_id=Bn_OrginId),"
                           "Bn_Origin) as Bn_Origin,",
                           "  ifnull(if(acc_bonds.Bn_Orgin2 = 65,(select Client_ID from bill where bill_id=Bn_OrginId),"
                           "(select Client_ID from client where Client_Acc_ID=MM_Acc_Id limit 1)),0) as clientid,",
                           "  acc_moneymoves.mm_r_id as Bill_RId,", "  acc_moneymoves.mm_Date,", "Bn_Origin as Bn_Origin2,",
                           "  acc_bonds.Bn_Note,", "  acc_bonds.Bn_CTime,", "  acc_bonds.Bn_UserId,"})
    s.Add(line);
  if (auto name = ShowingAccNameExpression(session.Options(), AccountNameTables::AccountAndLine))
    s.Add(*name + " as acnc,");
  fn.GetBnOrginName(&s, false, "bn_orginname");
  for (const char* line : {", bond_type_id   ", ", Bn_Orgin2   ", ", acc_moneymoves.mm_id   ",
                           ", acc_moneymoves.mm_acc_id   ", "FROM",
                           "  Acc_Bonds inner join acc_moneymoves on (MM_Bn_ID = Bn_ID)",
                           "  inner join acc_account on (acc_account.acc_id=acc_moneymoves.MM_Acc_Id)",
                           "  left outer join paper_note ON (acc_bonds.Bn_Orgin2=57 and acc_moneymoves.MM_BD_ID= "
                           "paper_note.pn_id)",
                           "  left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id"})
    s.Add(line);
  TDc_AccFunctions::AddCurrBulletinjoin(&s, "acc_moneymoves.mm_Date", std::to_string(a.CurId), "Currency_Bulletin");
  s.Add("WHERE ");
  s.Add(" Acc_Bonds.bn_id!=0");
  s.Add(" and acc_bonds.Bn_Orgin2!=66");
  // Both tests are needed: Bn_OrginId refers to a bill when the origin is 65, so a voucher of
  // another origin with the same number stays in.
  if (a.ExceptBillId != 0)
    s.Add(" and !((acc_bonds.Bn_Orgin2 = 65) and (Bn_OrginId=" + std::to_string(a.ExceptBillId) + "))");
  if (a.DateTo.Value() != 0) s.Add("and mm_Date <= " + SqlDateStr(a.DateTo));
  if (a.DateFrom.Value() != 0) s.Add(" And mm_Date >= " + SqlDateStr(a.DateFrom));
  s.Add("And acc_moneymoves.per_level<= " + level);
  s.Add("And Acc_Bonds.per_level<= " + level);
  fn.AddGeneralAccCondtions(&s, false, true, "acc_brid", "acc_account");
  TDc_AccFunctions::AddPostedBnCondition(&s);
  if (a.SinceLastSettlement) s.Add(" And mm_Date > " + SqlDateStr(settled));
  // The outer brackets keep the "or" from bypassing the conditions before it. Its second half
  // brings in the settlement vouchers on the delegate's own account, which need not carry one of
  // the delegate ids.
  s.Add("AND ((acc_moneymoves.mm_delid in (" + dels + ")) or ");
  s.Add("( MM_Acc_Id = " + std::to_string(del_acc));
  s.Add("and Bn_Orgin2=61");
  s.Add("and Bn_OrginId=0))");
  TDc_AccFunctions::CorrectCurrency(a.CurId, &s);
  if (a.AddBranchCondition && session.Branch()) session.Branch()->addbranchConditionToSql("bond_brid", &s, "", "and");
  // Without grouping the sums collapse into one row. The split form groups by voucher even for a
  // total, as the second select joins settlements to single vouchers.
  if (!a.TotalOnly || split) {
    s.Add("group by MM_Acc_Id ");
    s.Add(",Bn_Id");
  }
  s.Add(std::string("ORDER BY ") + (by_cc ? "ccid," : "") + "mm_Date,Bn_Id,mm_id");
  if (split) {
    const std::string W = TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "br_value*-1", true,
                                                                    "currency_bulletin", false, "bnr.br_Cur_equal",
                                                                    "bnr.br_Cur_id");
    s.Add(");");
    s.Add("select ");
    // A settled voucher counts with the value of its settlements, in their own currency; one
    // without a settlement keeps its staged value. br_value is negated when the expression is
    // built and again here, so 40 counts as 40.
    s.Add("  sum(ifnull(round(" + W + "," + D + ")*-1,Matbal_TEMP.MM_Val)) as MM_Val,");
    s.Add("  sum(ifnull(if(Matbal_TEMP.Bn_Orgin2=61,0,1)*round(" + W + "," + D + ")*-1,Matbal_TEMP.DelCommVal)) "
          "as DelCommVal,");
    for (const char* line : {"  ifnull(bnr.br_value*-1,Matbal_TEMP.MM_ValOrgin) as MM_ValOrgin,",
                             "  ifnull(bnr.br_Cur_id,Matbal_TEMP.Cur_Id) as  Cur_Id,",
                             "  ifnull(bnr.br_Cur_equal,Matbal_TEMP.Cur_Equal) as Cur_Equal,", "  Matbal_TEMP.*"})
      s.Add(line);
    s.Add(std::string(" ,") + kSettleDays + " as Daycount");
    s.Add(",Case ");
    // Both ends belong to a range. With ranges 0 to 30 and 31 to 60 that report 30 and 60, a gap
    // of 15 days gives 30, 45 gives 60 and 90 gives -1.
    for (const TCollectDayRang& r : a.Ranges)
      s.Add(std::string("when (") + kSettleDays + " >= " + std::to_string(r.frmdaycount) + ")" + " and  (" +
            kSettleDays + " <=" + std::to_string(r.todaycount) + ")" + " then " + std::to_string(r.dcp_daycount));
    s.Add("else -1");
    s.Add("end as dcp_daycount");
    s.Add("  from Matbal_TEMP");
    TDc_AccFunctions::AddCurrBulletinjoin(&s, "Matbal_TEMP.mm_Date", std::to_string(a.CurId), "Currency_Bulletin");
    // Relations are read in both directions, since a voucher may stand on either side. The account
    // must match too, and vouchers of origin 65 are kept from matching, so they retain their full
    // value.
    for (const char* line :
         {"  Left outer join ",
          "  (select br_id,br_fbn_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal,br_autorec from bond_relations",
          "  union all select br_id,br_sbn_id,br_fbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal,br_autorec from "
          "bond_relations) as bnr",
          "   on (bnr.br_fbn_id=Matbal_TEMP.bn_id and bnr.br_accid=Matbal_TEMP.mm_acc_id) and Bn_Orgin2!=65",
          " left outer join acc_bonds on acc_bonds.bn_id =bnr.br_sbn_id"})
      s.Add(line);
    // The columns of the staged table are named with it: the settling voucher has the same names.
    s.Add("group by Matbal_TEMP.MM_Acc_Id ");
    // A total gives one row per account; otherwise a voucher has a separate row for each
    // settlement and range.
    if (!a.TotalOnly) s.Add(",Matbal_TEMP.Bn_Id,br_id,dcp_daycount");
    s.Add(std::string("ORDER BY ") + (by_cc ? "ccid," : "") + "Matbal_TEMP.mm_Date,Matbal_TEMP.Bn_Id,Matbal_TEMP.mm_id");
  }
  qry.Open();
  if (split) c.RunCommand("drop temporary table IF EXISTS Matbal_TEMP;");
}

}  // namespace quenda
