// The accounts, cost centres, branches and currencies the ledger helper tests post on.
#pragma once

#include "helpers/accounts/acc_functions.h"

namespace quenda::test {

// Accounts: 1 (domain "1") with 2 ("1.2") and 3 ("1.3"), 3 with 4 ("1.3.4"); 5 and 11 apart
// ("11" starts like "1" but is no sub-account). Cost centres 1 > 2, and 3. Branches 1 > 2, and
// 3. Currency 2 at 3.75, with a dated rate of 3.5 for January. Voucher types 1 and 2.
inline constexpr const char* kLedgerAccounts = R"(
delete from acc_account; delete from acc_costcenter; delete from comp_branchs; delete from currency;
delete from currency_bulletin; delete from acc_sons; delete from bond_type;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',0,uuid()),(2,'12','Cash',1,'1.2',0,uuid()),(3,'13','Banks',1,'1.3',0,uuid()),(4,'134','Bank A',3,'1.3.4',2,uuid()),
 (5,'5','Revenue',0,'5',0,uuid()),(11,'11','Other',0,'11',0,uuid());
insert into acc_costcenter (CC_Id,CC_Name,cc_Fatherid) values (1,'Main',0),(2,'Sub',1),(3,'Other',0);
insert into comp_branchs (br_id,br_fatherid) values (1,0),(2,1),(3,0);
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into currency_bulletin (cb_curid,cb_Sdate,cb_Edate,cb_CurEqaul) values (2,'2026-01-01','2026-01-31',3.5);
insert into bond_type (bn_typeid,bn_name,Bntype_WorkAsBeginningBn) values (1,'Payment','N'),(2,'Receipt','N');
)";

// Account 1 with its sub-tree in the basic currency, posted vouchers only.
inline TeacherBookParams LedgerBase() {
  TeacherBookParams p;
  p.Acc_ID = 1;
  p.Pr_Id = 1;
  p.Pr_equal = 1;
  return p;
}

}  // namespace quenda::test
