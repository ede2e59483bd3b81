// Account, cost-centre and client-group trees.
#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

std::string MaybeArc(const std::string& list, bool WithArc) { return WithArc ? "(" + list + ")" : list; }

// The elements of `all` that are not in `roots`.
IntArray Below(const IntArray& all, const IntArray& roots) {
  IntArray out;
  for (int32_t id : all)
    if (!IntArrayContains(id, roots)) out.push_back(id);
  return out;
}

}  // namespace

// Expands the tree through two kinds of link, the father column of acc_account and the extra pairs
// in acc_sons. With frmupdate the user's level does not limit the father links.
IntArray TDc_AccFunctions::Get_Sons(const IntArray& Accs, bool frmupdate) const {
  const std::string level =
      frmupdate ? "" : " and acc_account.per_level<=" + std::to_string(Filters().UserLevel);
  const IntArray all = ExpandTree(Accs, [&](const std::string& in) {
    return "select Acc_Id from acc_account where Acc_FatherAcc in " + in + level +
           " union select acc_sons.Acc_Id from acc_sons where acc_sons.Acc_FId in " + in;
  });
  // The starting accounts are taken out again, and come back only when nothing else was found. The
  // fallback is for the list as a whole: a lone leaf 7 gives 7, but 3 and 7 with 5 below 3 give
  // just 5.
  IntArray sons = Below(all, Accs);
  return sons.empty() ? Accs : sons;
}

IntArray TDc_AccFunctions::Get_Sons(int Acc_ID, bool frmupdate) const {
  // The empty list for account 0 is what makes Get_Accsons answer an empty text.
  if (Acc_ID == 0) return {};
  return Get_Sons(IntArray{Acc_ID}, frmupdate);
}

std::string TDc_AccFunctions::Get_Accsons(int ACC_ID, bool WithArc, bool AddFatherAcc) const {
  IntArray ids = Get_Sons(ACC_ID, false);
  if (ids.empty()) return "";
  // An account without sons is already in the list through the fallback of Get_Sons, so the check
  // keeps it from appearing twice.
  if (AddFatherAcc && !IntArrayContains(ACC_ID, ids)) ids.insert(ids.begin(), ACC_ID);
  return MaybeArc(IntArrayJoin(ids, ","), WithArc);
}

IntArray TDc_AccFunctions::Get_AccFathers(int Acc_ID, bool WithItSelf) const {
  IntArray chain = GetFatherChain(Acc_ID, "Acc_Id", "Acc_FatherAcc", "acc_account");
  // The chain starts with the account itself, so dropping the first element leaves the ancestors;
  // an empty chain has nothing to erase.
  if (!WithItSelf && !chain.empty()) chain.erase(chain.begin());
  return chain;
}

// The chain counts the account as well as its ancestors, so its length is the level. This follows
// Acc_FatherAcc, whereas GetAccountLevel counts the parts of acc_domain.
int TDc_AccFunctions::GetSonLevelFOrAccount(int Acc_ID) const {
  return static_cast<int>(GetFatherChain(Acc_ID, "Acc_Id", "Acc_FatherAcc", "acc_account").size());
}

int TDc_AccFunctions::GetSpecificLevelOFAccSon(int SonAcc_ID, int wanted_level, int& OrginaccLevel) const {
  return static_cast<int>(
      GetSpecificLevelOFSon("Acc_Id", "Acc_FatherAcc", "acc_account", SonAcc_ID, wanted_level, OrginaccLevel));
}

std::string TDc_AccFunctions::GetAccDomainCondition(const std::string& AccDomainVal, bool AddQuoted, bool AddAnd,
                                                    const std::string& AccTble) {
  // Without quoting the value is a column of the caller's statement.
  const std::string v = AddQuoted ? SqlQuotedStr(AccDomainVal) : CheckQualifiedSqlName(AccDomainVal);
  // The dot before the wildcard keeps the match on whole parts: 1.2 takes 1.2 and 1.2.5 but not
  // 1.20. The outer parentheses hold the OR together when the text is joined to other conditions.
  return std::string(AddAnd ? " and" : "") + " ((" + AccTble + ".acc_domain  = " + v + " ) OR (" + AccTble +
         ".acc_domain   like concat(" + v + ",'.','%')))";
}

std::string TDc_AccFunctions::GetAccountLevel(const std::string& AccTbl) {
  // Doubling each dot lengthens the text by the number of dots. For 1.4.7 that is 7-5+1=3, and a
  // domain without dots gives 1.
  return "(length(replace(" + AccTbl + ".acc_domain,'.','..'))-length(" + AccTbl + ".acc_domain)+1)";
}

std::string TDc_AccFunctions::GetAccDomainTblForAccList(SqlLines& sql, const IntArray& accList) {
  if (accList.empty()) return "";
  const std::string ids = IdListInParens(accList);
  sql.Add("drop temporary table if exists AccList_TEMP2;");
  sql.Add("create temporary table AccList_TEMP2 ENGINE=MEMORY as (select Acc_Id as acc_id,acc_domain from acc_account"
          " where (Acc_Id in " + ids + ") or (Acc_FatherAcc in " + ids + "));");
  // A second copy of the domains is needed because MySQL cannot refer to a temporary table twice
  // in one query, and the final insert compares the list with itself. The key serves its equality
  // lookup.
  sql.Add("drop temporary table if exists AccList_TEMP3;");
  sql.Add("create temporary table AccList_TEMP3 (key (acc_domain)) ENGINE=MEMORY as (select acc_domain from AccList_TEMP2);");
  sql.Add("drop temporary table if exists AccList_TEMP;");
  // With 1.2 and its child 1.2.5 collected, the insert that fills this table cuts the child at
  // depth 2, finds 1.2 and leaves the child out. 1.2 stays unless 1 is collected too.
  sql.Add("create temporary table AccList_TEMP (acc_id int not null, acc_domain varchar(255) not null default '',"
          " primary key (acc_id)) ENGINE=MEMORY;");
  // Only the top-most domains: a domain below another listed one adds nothing. A domain's
  // ancestors are its cuts after each dot, looked up by equality: a LIKE on each listed domain
  // would compare every listed account with every other.
  sql.Add("insert into AccList_TEMP select t.acc_id,t.acc_domain from AccList_TEMP2 t where not exists (select 1 from"
          " (select distinct " + GetAccountLevel("acc_account") + " as AccDepth from acc_account) depths"
          " inner join AccList_TEMP3 p on p.acc_domain=substring_index(t.acc_domain,'.',depths.AccDepth)"
          " where depths.AccDepth<" + GetAccountLevel("t") + ");");
  // Only the helper tables go; AccList_TEMP remains for the caller's statements until the next use
  // of this method replaces it.
  sql.Add("drop temporary table if exists AccList_TEMP2;");
  sql.Add("drop temporary table if exists AccList_TEMP3;");
  return "AccList_TEMP";
}

std::string TDc_AccFunctions::GetAccDomain(int Acc_ID) const {
  return NameOf("select acc_domain from acc_account where Acc_Id=" + std::to_string(Acc_ID));
}

std::string TDc_AccFunctions::Get_FinallAccSonsList(int Acc_ID) const {
  if (Acc_ID == 0) return "()";
  // Each round treats the accounts just found as the final accounts of the next one. Unlike
  // Get_Sons, the starting account is not removed from the result.
  const IntArray ids = ExpandTree({Acc_ID}, [](const std::string& in) {
    return "select Acc_Id from acc_account where Acc_Type=1 and Acc_FinalAcc in " + in +
           " and Acc_FinalAcc<>Acc_FatherAcc";
  });
  return IdListInParens(ids);
}

std::string TDc_AccFunctions::Get_CCsons(int CC_ID) const {
  if (CC_ID == 0) return "";
  // The parentheses are part of the answer here, while the client-group methods add them only on
  // request.
  return "(" + GetBranch(CC_ID, "acc_costcenter", "CC_Id", "cc_Fatherid") + ")";
}

std::string TDc_AccFunctions::Get_ClientGorupssons(const IntArray& Groups, bool WithArc) const {
  if (Groups.empty()) return "";
  return MaybeArc(IntArrayJoin(GetBranchIds(Groups, "cust_group", "ID", "ID_PARENT"), ","), WithArc);
}

std::string TDc_AccFunctions::Get_ClientGorupssons(int GroupId, bool WithArc) const {
  if (GroupId == 0) return "";
  return Get_ClientGorupssons(IntArray{GroupId}, WithArc);
}

std::string TDc_AccFunctions::Get_ClientGorupsFatherList(int GroupId) const {
  return GetFatherList(GroupId, "ID", "cust_group", "ID_PARENT");
}

std::string TDc_AccFunctions::GetSeriesList(const IntArray& ids, const std::string& IdField,
                                            const std::string& FatherField, const std::string& table) const {
  // GetBranchIds takes the table first, this method takes it last. All are strings, so the
  // compiler would not notice a swap.
  return IntArrayJoin(GetBranchIds(ids, table, IdField, FatherField), ",");
}

std::string TDc_AccFunctions::GetFatherList(int id, const std::string& IdField, const std::string& table,
                                            const std::string& FatherField) const {
  // The order differs here too: the table comes before the father field in this method and after
  // it in GetFatherChain. The list starts with the id itself, then its ancestors.
  return IntArrayJoin(GetFatherChain(id, IdField, FatherField, table), ",");
}

}  // namespace quenda
