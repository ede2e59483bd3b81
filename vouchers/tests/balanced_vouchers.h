// A voucher is one balanced posting: the voucher and bill test programs check after every test
// that each stored voucher's lines sum to 0 in the local currency, so that an unbalanced
// voucher saved by any path fails the run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/db/connection.h"

namespace quenda::test {

inline void ExpectEveryVoucherBalances(Tconnection& c) {
  const std::string unbalanced =
      c.RunSelect("select group_concat(concat('voucher ',x.MM_Bn_Id,' (origin ',ifnull(Bn_Orgin2,'?'),') off by ',"
                  "x.off) separator '; ') from (select MM_Bn_Id,round(sum(MM_Val*Cur_Equal),2) as off "
                  "from acc_moneymoves group by MM_Bn_Id having off<>0) as x left join acc_bonds on Bn_Id=x.MM_Bn_Id",
                  Variant(""))
          .ToString();
  EXPECT_EQ(unbalanced, "") << "stored vouchers whose debits and credits differ";
}

}  // namespace quenda::test
