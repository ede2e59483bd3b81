// Posting accounts of an item: its own row, then its class, then the store.
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/branch/branch.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

namespace {

struct AccountColumn {
  const char* column;
  const char* alias;
  int Tmat_accs::*field;
};

constexpr AccountColumn kAccountColumns[] = {
    {"mat_acc_mat", "matacc", &Tmat_accs::m_acc},           {"mat_acc_disc", "matdis", &Tmat_accs::m_dic},
    {"mat_acc_disc2", "matdis2", &Tmat_accs::m_dic2},       {"mat_acc_add", "matadd", &Tmat_accs::m_add},
    {"mat_acc_gift", "matgift", &Tmat_accs::m_gift},        {"mat_acc_add_gift", "mataddgift", &Tmat_accs::m_addgift},
    {"mat_acc_Cost", "matcost", &Tmat_accs::m_acccost},     {"mat_acc_Storage", "accsotrage", &Tmat_accs::m_accstor},
    {"mat_cc", "matcc", &Tmat_accs::m_cc},                  {"mat_acc_sup", "matsup", &Tmat_accs::m_sup_acc},
    {"mat_acc_vat", "matvat", &Tmat_accs::m_vat},
};

std::string Level(const std::string& prefix, int id, int recordtype) {
  return prefix + "(mat_id=" + std::to_string(id) + ") and (recordtype=" + std::to_string(recordtype) + ") )";
}

}  // namespace

Tmat_accs TDc_StorPricing::Get_Mat_Allaccount(int Mat_id, int StorId, int bill_type, int BranchID) const {
  const int classId = static_cast<int>(
      Connection()
          .RunSelect("select Material_Class_ID from material where Material_id=" + std::to_string(Mat_id),
                     Variant(int64_t{0}))
          .ToInt64());
  TQuery q(&Connection());
  SqlLines& sql = q.SQL();
  sql.Add("select ");
  for (size_t i = 0; i < std::size(kAccountColumns); ++i) {
    const AccountColumn& a = kAccountColumns[i];
    sql.Add(std::string(i ? "," : "") + "IF(" + a.column + "=0,-1," + a.column + ")      as " + a.alias);
  }
  sql.Add("FROM mat_account");
  sql.Add("where");
  sql.Add("(");
  sql.Add(Level("  ( ", Mat_id, 0));
  sql.Add(Level("   or ( ", classId, 1));
  sql.Add(Level("   or ( ", StorId, 2));
  sql.Add(")");
  sql.Add("and mat_bill_type_id=" + std::to_string(bill_type));
  if (TBC_branch* branch = session_->Branch()) branch->adbranchConditionForCardToSql(BranchID, "mat_brid", &sql, "");
  sql.Add("order by recordtype,mat_brid=" + std::to_string(BranchID) + " desc");
  q.Open();
  Tmat_accs result;
  // Each account comes from the first row that sets it: item before class before store.
  for (q.First(); !q.Eof(); q.Next())
    for (const AccountColumn& a : kAccountColumns)
      if (result.*a.field == -1) result.*a.field = static_cast<int>(q.FieldByName(a.alias).AsInteger());
  return result;
}

}  // namespace quenda
