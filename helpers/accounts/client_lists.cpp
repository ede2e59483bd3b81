// Clients by group, salesman or list; client and representative group trees; small lookups of
// suppliers, delivery companies and accounts.
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/id_rows.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {

// Each filter left at 0 or empty adds no condition; the others are joined with "and".
// ClientCustomFieldsCondition goes in as it stands, so it has to start with its own "and". With
// GetClientAccId the answer lists account ids, while the filters still test the client.
std::string TDc_AccFunctions::GetClients(int GroupId, int DelId, const std::string& ClientCustomFieldsCondition,
                                         bool AddBow, bool GetClientAccId, int ClientId,
                                         const std::string& ClientList) const {
  SqlLines sql{std::string("select ") + (GetClientAccId ? "Client_Acc_ID" : "Client_ID") + " from client",
               "where Client_ID>0"};
  if (GroupId != 0) sql.Add(" and ID_GROUP in  " + Get_ClientGorupssons(GroupId, true));
  if (!ClientCustomFieldsCondition.empty()) sql.Add(ClientCustomFieldsCondition);
  if (DelId != 0) sql.Add(" and salesman_id =  " + std::to_string(DelId));
  if (ClientId != 0) sql.Add(" and Client_ID=" + std::to_string(ClientId));
  // A list without any integer matches no client.
  if (!ClientList.empty()) {
    // A list such as "x" parses to nothing and becomes (-1), which contradicts Client_ID>0;
    // leaving the condition out would select every client instead.
    const IntArray listed = ParseIdList(ClientList);
    sql.Add(" and Client_ID in " + IdListInParens(listed.empty() ? IntArray{-1} : listed));
  }
  sql.Add("order by Client_ID");
  IntArray ids;
  for (int32_t id : IdRows(*Connection(), sql.Text()))
    if (id > 0) IntArrayAdd(id, ids, true);
  // With no match the plain form is an empty string, while the bracketed form is "(-1)", so that
  // it can still stand after "in" in a statement.
  if (!AddBow) return IntArrayJoin(ids, ",");
  return IdListInParens(ids.empty() ? IntArray{-1} : ids);
}

// Group 0 sets no group filter, so it answers all clients rather than none.
std::string TDc_AccFunctions::Get_ClientIdByGorup(int Gr_ID) const { return GetClients(Gr_ID, 0, "", true); }

std::string TDc_AccFunctions::Get_CustGroupssons(const IntArray& Groups) const {
  return Get_ClientGorupssons(Groups, true);
}

// Group 0 answers an empty string even when WithArc asks for brackets, so a caller has to test for
// it before writing "in" in front of the result.
std::string TDc_AccFunctions::GetDelGroupsSons(int Grpid, bool WithArc) const {
  if (Grpid == 0) return "";
  const std::string list = GetBranch(Grpid, "del_group", "ID", "ID_PARENT");
  return WithArc ? "(" + list + ")" : list;
}

std::string TDc_AccFunctions::GetDelGroupName(int id) const {
  return NameOf("select Group_Name from del_group where ID=" + std::to_string(id));
}

bool TDc_AccFunctions::CheckIFClientHaveSpeicalItems(int ClientId) const {
  // Items without a supplier hold 0 or null: client 0 must not find them.
  if (ClientId <= 0) return false;
  return IntOf("select exists(select 1 from material where Material_SupId=" + std::to_string(ClientId) + ")") != 0;
}

int TDc_AccFunctions::GetDelCompIdAccId(int DelCompId) const {
  return IntOf("select delcomp_accid from delivery_comp where delcomp_id=" + std::to_string(DelCompId));
}

std::string TDc_AccFunctions::getacccode(int AccId) const {
  return NameOf("select acc_code from acc_account where acc_id=" + std::to_string(AccId));
}

}  // namespace quenda
