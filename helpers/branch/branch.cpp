#include "helpers/branch/branch.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/types/arrays.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "session/base/row_read.h"
#include "session/base/session.h"

namespace quenda {
namespace {

std::string Id(int id) { return std::to_string(id); }

// The branch ids that a recursive walk from `brid` gives, in walk order and then by id; the
// depth bound stops a walk through a damaged tree that loops.
std::string WalkList(Tconnection& c, int brid, const std::string& step) {
  const std::string sql =
      "with recursive b(id, d) as (select " + Id(brid) + ", 0 union " + step +
      " where b.d < 64) select group_concat(id order by d, id separator ',') from (select id, min(d) as d from b "
      "group by id) w";
  return c.RunSelect(sql, Variant(Id(brid))).ToString(Id(brid));
}

}  // namespace

TDC_Branch::TDC_Branch(Tu_session& Session) : FSession(&Session) {}

Tconnection& TDC_Branch::Connection() const { return FSession->Connection(); }

bool TDC_Branch::SetBranshInfo(int id) {
  *this = TDC_Branch(*FSession);
  auto q = Connection().CreateQuery();
  q->SQL().Add("select * from comp_branchs where br_id=" + Id(id));
  q->Open();
  br_count = static_cast<int>(Connection().RunSelect("select count(*) from comp_branchs where br_id>0", Variant(int64_t{0})).ToInt64());
  if (q->IsEmpty()) return false;
  br_id = RowInt(*q, "br_id");
  br_fatherid = RowInt(*q, "br_fatherid", -1);
  br_code = RowText(*q, "br_code");
  br_name = RowText(*q, "br_name");
  br_latinname = RowText(*q, "br_latinname");
  br_note = RowText(*q, "br_note");
  br_bills = RowText(*q, "br_bills");
  br_bonds = RowText(*q, "br_bonds");
  br_pos = RowText(*q, "br_pos");
  br_orders = RowText(*q, "br_orders");
  br_Pn = RowText(*q, "br_Pn");
  br_sotre = RowText(*q, "br_sotre");
  br_Class = RowText(*q, "br_Class");
  br_cc = RowInt(*q, "br_cc");
  br_curid = RowInt(*q, "br_curid");
  br_currentid = RowInt(*q, "br_currentid");
  br_cashacc = RowInt(*q, "br_cashacc");
  br_SupAcc = RowInt(*q, "br_SupAcc");
  br_ClientAcc = RowInt(*q, "br_ClientAcc");
  br_AllClientsAcc = RowInt(*q, "br_AllClientsAcc");
  br_GiftAccId = RowInt(*q, "br_GiftAccId");
  br_AGiftAccId = RowInt(*q, "br_AGiftAccId");
  br_TaxAccId = RowInt(*q, "br_TaxAccId");
  br_DiscountAccId = RowInt(*q, "br_DiscountAccId");
  br_AgisntPointAcc = RowInt(*q, "br_AgisntPointAcc");
  br_fastpayDiscount = RowInt(*q, "br_fastpayDiscount");
  br_CashDiffAcc = RowInt(*q, "br_CashDiffAcc");
  br_balancid = RowInt(*q, "br_fbalance");
  br_wingsid = RowInt(*q, "br_fwings");
  br_mot = RowInt(*q, "br_fmot");
  br_emp = RowInt(*q, "br_femp");
  br_subbr = "(" + GetBranchSonList(br_id) + ")";
  br_Fatherbr = "(" + GetBranchFatherList(br_id) + ")";
  Br_HaveSpecialItemVat = CheckIfZBranchUseSpecailMatVat(Id(br_id));
  return true;
}

std::string TDC_Branch::GetBranchSonList(int brid, Tconnection* connection) {
  return WalkList(connection ? *connection : Connection(), brid,
                  "select c.br_id, b.d + 1 from comp_branchs c inner join b on c.br_fatherid = b.id");
}

std::string TDC_Branch::GetBranchFatherList(int brid) {
  return WalkList(Connection(), brid,
                  "select c.br_fatherid, b.d + 1 from comp_branchs c inner join b on c.br_id = b.id "
                  "inner join comp_branchs f on f.br_id = c.br_fatherid");
}

bool TDC_Branch::CheckIfZBranchUseSpecailMatVat(const std::string& branchList) {
  IntArray ids;
  CommaTextToIntArray(branchList, ids);
  if (ids.empty()) return false;
  try {
    return Connection().CheckIfQueryHaveResult(
        {"select brv_ID from branch_matvat where brv_brid in (" + IntsToCommaText(ids) + ") limit 1"});
  } catch (const EDatabaseError&) {
    return false;  // a database before the special VAT table
  }
}

}  // namespace quenda
