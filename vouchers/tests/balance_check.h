// What tests compare the accounts' stored balances with: the sums of the posted journal lines
// of each account and of its sub-tree (by the dotted path acc_domain), in the basic currency
// (the line's value times its rate), worked out here
// independently of the routines that keep the figures.
#pragma once

#include <cstdio>
#include <string>

#include "core/db/connection.h"

namespace quenda::test {

// "" when every account's figures equal its journal; else "id: debit stored/journal, credit
// stored/journal, balance" for each account that differs.
inline std::string BalanceDrift(Tconnection& c) {
  return c
      .RunSelect(
          "select group_concat(concat(a.Acc_Id,': ',round(a.acc_madeanBal,4),'/',round(ifnull(s.md,0),4),', ',"
          "round(a.acc_daenBal,4),'/',round(ifnull(s.dn,0),4),', ',round(a.Acc_Balance,4)) order by a.Acc_Id "
          "separator '; ') from acc_account a left join ("
          " select anc.Acc_Id as id, sum(if(m.MM_Val>0,m.MM_Val*m.cur_equal,0)) as md,"
          " sum(if(m.MM_Val<0,m.MM_Val*m.cur_equal,0)) as dn"
          " from acc_account anc inner join acc_account leaf on (leaf.Acc_Id=anc.Acc_Id or (anc.acc_domain<>'' and"
          "  leaf.acc_domain like concat(anc.acc_domain,'.%')))"
          " inner join acc_moneymoves m on m.MM_Acc_Id=leaf.Acc_Id"
          " inner join acc_bonds b on b.Bn_Id=m.MM_Bn_Id and b.bn_isposted='Y'"
          " group by anc.Acc_Id) s on s.id=a.Acc_Id "
          "where abs(a.acc_madeanBal-ifnull(s.md,0))>0.000001 or abs(a.acc_daenBal-ifnull(s.dn,0))>0.000001 "
          "or abs(a.Acc_Balance-a.acc_madeanBal-a.acc_daenBal)>0.000001",
          Variant(std::string()))
      .ToString();
}

// The stored debit, credit and balance of one account as "debit credit balance", each to four
// places without trailing zeros.
inline std::string StoredBalance(Tconnection& c, int acc_id) {
  std::string out;
  for (const char* column : {"acc_madeanBal", "acc_daenBal", "Acc_Balance"}) {
    const double v = c.RunSelect(std::string("select round(") + column + ",4) from acc_account where Acc_Id=" +
                                     std::to_string(acc_id),
                                 Variant(0.0))
                         .AsFloat();
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v == 0 ? 0.0 : v);
    out += (out.empty() ? "" : " ") + std::string(text);
  }
  return out;
}

}  // namespace quenda::test
