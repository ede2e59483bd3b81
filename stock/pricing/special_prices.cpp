// Client, delivery-company and branch prices that override a price kind, and branch VAT.
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

namespace {

// The stored price of `column` (in the item's price currency) in the bill's price currency.
std::string SpecialPriceColumn(const std::string& column, int Mprid, double MprEqual, int Pr_Id, double Pr_Equal) {
  // The stored price is brought to the base currency and then divided by the rate of the wanted
  // one: 10 with MprEqual 3 and Pr_Equal 1.5 gives 20. When both currency ids are equal it is
  // divided by MprEqual again and stays 10, whatever Pr_Equal says.
  const std::string meq = SqlFloatStr(MprEqual);
  return "  round(((" + column + "*" + meq + ") / if(" + std::to_string(Mprid) + "=" + std::to_string(Pr_Id) + "," +
         meq + "," + SqlFloatStr(Pr_Equal) + ")),4) as " + column;
}

// The first row's converted price of `table`, else `def`; `where` holds the condition lines.
long double FirstPrice(Tconnection& connection, const std::string& column, const std::string& table,
                       std::initializer_list<std::string> where, long double def) {
  // The lines of where are added unchanged, so they bring their own "and" and may end with an
  // order by, which decides the row that counts as first.
  SqlLines sql{"SELECT", column, "FROM", "  " + table, "where"};
  for (const std::string& line : where) sql.Add(line);
  return connection.RunSelect(sql.Text(), Variant(static_cast<double>(def))).ToFloat(static_cast<double>(def));
}

}  // namespace

// The branch price, or DefVal without one, serves as the default for the client search, so a price
// for the client or its group wins over the branch price.
long double TDc_StorPricing::CheckclientspecialPr(int Mid, int utid, int Mprid, double MprEqual, int ClinetId,
                                                  long double DefVal, int Pr_Id, double Pr_Equal, int Pr_type,
                                                  int Brid) const {
  long double result = GetBranshSpecialPrice(Brid, Pr_type, Pr_Id, utid, Pr_Equal, DefVal);
  if (ClinetId == 0) return result;
  const std::string client = std::to_string(ClinetId);
  // The variable lives on the connection, so this must run before the search and on the same
  // connection. An unknown client sets it to null, and then no group row matches.
  Connection().RunCommand("set @clientgrp=(select ID_GROUP from client where client_id=" + client + " limit 1);");
  // The client's own row sorts before the group rows, which have cps_clientid 0. The test
  // cps_groupid!=0 keeps a client whose group is 0 from matching rows that have no group.
  return FirstPrice(Connection(), SpecialPriceColumn("cps_price", Mprid, MprEqual, Pr_Id, Pr_Equal), "clientspecialpr",
                    {"  cps_matid=" + std::to_string(Mid), "and", "  cps_utid=" + std::to_string(utid), "and",
                     " ((cps_clientid=" + client + ") or ((cps_groupid!=0) and cps_groupid=@clientgrp))",
                     " order by cps_clientid=0"},
                    result);
}

long double TDc_StorPricing::CheckDelCompspecialPr(int utid, int Mprid, double MprEqual, int DelCompId,
                                                   long double DefVal, int Pr_Id, double Pr_Equal) const {
  if (DelCompId == 0) return DefVal;
  return FirstPrice(Connection(), SpecialPriceColumn("dcsp_price", Mprid, MprEqual, Pr_Id, Pr_Equal),
                    "deliverycompspecialpr",
                    {"  dcsp_utid=" + std::to_string(utid), "and", " (dcsp_delcompid=" + std::to_string(DelCompId) + ") "},
                    DefVal);
}

// The three results keep the caller's values when VAT is off, there is no branch, or the branch
// has no special VAT. Past those tests they are always overwritten.
void TDc_StorPricing::GetBranshSpecialVat(int Brid, int Material_ID, int MatCurID, int BillCurId,
                                          double MAtCurEqual, double BillCurEqual, bool& mat_usevatper,
                                          long double& mat_vatper, long double& VAtVal) const {
  TBC_branch* branch = session_->Branch();
  if (!Options().EnableVat || !branch) return;
  if (Brid == 0) Brid = branch->br_id;
  if (Brid == 0) return;
  const std::string list = BranchFatherList(Brid);
  // For the session's own branch a ready flag answers; another branch is looked up through its
  // list of father branches.
  const bool special =
      Brid == branch->br_id ? branch->Br_HaveSpecialItemVat : branch->CheckIfZBranchUseSpecailMatVat(list);
  if (!special) return;
  // Set before the read, so an item without a row ends with a VAT of 0 per cent and not with the
  // caller's values.
  mat_usevatper = true;
  mat_vatper = 0;
  VAtVal = 0;
  const std::string meq = SqlFloatStr(MAtCurEqual);
  TQuery q(&Connection());
  // The branch's own row sorts first, then the others from the highest id down; just the first row
  // is used.
  q.SQL() = SqlLines{"select",
                     "brv_vatper,brv_vatval",
                     ",round(((brv_vatval*" + meq + ") / if(" + std::to_string(MatCurID) + "=" +
                         std::to_string(BillCurId) + "," + meq + "," + SqlFloatStr(BillCurEqual) + ")),4) as VatVal",
                     "from branch_matvat",
                     "where brv_matid=" + std::to_string(Material_ID),
                     " and brv_brid in " + list,
                     " order by brv_brid!=" + std::to_string(Brid),
                     ",brv_brid desc"};
  q.Open();
  if (q.IsEmpty()) return;
  const double per = q.FieldByName("brv_vatper").AsFloat();
  // A percentage that rounds to 0 means a fixed amount: brv_vatper 15 gives true and 15, while 0
  // with brv_vatval 2 gives false and 2.
  if (Functions().RoundVal(per, ftNormal) != 0) {
    mat_vatper = per;
  } else {
    mat_usevatper = false;
    // In this mode mat_vatper holds an amount in the item's currency, so it must be read together
    // with mat_usevatper; VAtVal has the same amount in the bill's currency.
    mat_vatper = q.FieldByName("brv_vatval").AsFloat();
  }
  VAtVal = q.FieldByName("VatVal").AsFloat();
}

}  // namespace quenda
