// Searches of clients, their accounts and groups: names and telephones at once, or full text.
#include "catalogue/lookup/find_p.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"

namespace quenda::lookup {
namespace detail_tags_clients {

// For example, 0.00000005 becomes 0 and 12.34567 becomes 12.3457; the "if" leaves negative
// balances alone, and only the rounding touches them.
constexpr const char* kClientBalance = "round(if( (acc_balance>0) and  (acc_balance<0.0000001),0,acc_balance),4)";

// Gives one row for each client_accs row, and a client without such a row is not found at all. The
// balance comes from the account in Client_Acc_ID, so the rows of one client all show the same
// figure.
void AddClientAccountJoins(TFindBuilder& b) {
  b.Add(" FROM ");
  b.Add("   client ");
  b.Add("   inner join client_accs on (client_accs.client_id=client.client_id)");
  b.Add("   INNER JOIN `acc_account` ON (`acc_account`.`Acc_Id`=client.Client_Acc_ID)");
}

void AddAddressItems(TFindBuilder& b) {
  // The mobile number is preferred; the telephone stands in when the mobile is an empty string.
  b.Add(",if(Client_Mobile='',Client_TEL,Client_Mobile) as Client_TEL");
  // The trim removes the separators that empty parts leave at either end, so a client with only
  // the city Rome shows "Rome". Separators between two filled parts remain, even if parts between
  // them are empty.
  b.Add(",trim(both ' - ' from concat(Client_city,' - ',Client_street,' - ',Client_region,' - ',Client_Address)) as  "
        "Client_Address");
}

void AddGroupLine(TFindBuilder& b, int group) {
  // Group 0 means no limit. No brackets are written after "in", so the list must come back with
  // its own.
  if (group != 0) b.Add("and client.ID_GROUP in " + b.AccFunctions().Get_ClientGorupssons(group, true));
}

// The point-of-sale client group of the options, then the caller's group.
void AddClientGroups(TFindBuilder& b, int group) {
  // Both limits are joined by "and", so the caller's group can narrow the point-of-sale group but
  // never widen it.
  AddGroupLine(b, b.Options().Cur_PosCustGrp);
  AddGroupLine(b, group);
}

void HideBalanceAsClients(TFindBuilder& b, const std::string& column) {
  if (!b.Options().Permission_ShowAccBalance || b.Options().UseSameAccForClients) b.Hide(column);
}

void AddressCaptions(TFindBuilder& b, bool with_address) {
  // The two columns exist only if AddAddressItems ran, so callers must pass the same flag that
  // decided that call.
  if (!with_address) return;
  b.Caption("Client_TEL", 2654);
  b.Caption("Client_Address", 239);
}

// Finds clients by id or by text and returns a row for each of their accounts, repeated for each
// currency when FShowClientCur is set. The captions and hidden columns go by column name, so they
// do not depend on the order of the select list.
void STag_Clients(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("Client_ID", "Client_Name", "", "acc_balance");
  b.Add(" SELECT  ");
  b.Add(" client.Client_ID ");
  b.Add(",currency.Cur_id");
  b.AddName("Client_Name", "Client_EName", "Client_Name");
  b.Add(",client_accs.client_acc_type ");
  b.Add(",currency.Cur_Code");
  b.Add(std::string(",") + kClientBalance + " as acc_balance ");
  b.Add(",client_accs.Acc_ID ");
  b.Add(",client_accs.client_accid");
  b.Add(",Client.Client_DisAcc_Acc");
  b.Add(",Client.pr_type");
  if (p.FGetClientAddress) AddAddressItems(b);
  AddClientAccountJoins(b);
  // With the flag, a client whose client_curlist is "1,3" appears once for currency 1 and once for
  // 3. As this is an inner join, a client whose list matches no currency drops out. Without the
  // flag the client's own Cur_Id gives a single row.
  if (p.FShowClientCur)
    b.Add("inner join currency on  (FIND_IN_SET(currency.Cur_id,client_curlist)>0 )");
  else
    b.Add("inner join currency on  (currency.Cur_id=client.Cur_Id )");
  // A condition that is always true, so that each optional one below can simply start with "and".
  b.Add(" WHERE True");
  // A given id replaces the text condition altogether; the activity, level, group and account
  // conditions below still apply to it.
  if (p.FID != 0) {
    b.Add("and client.Client_ID=" + std::to_string(p.FID));
  } else if (b.HasText()) {
    b.Add("and");
    b.OpenSelectedIdsCondition();
    b.Add("  (");
    // Match type 1 uses the full-text line. Otherwise names, barcode and telephones are joined
    // with spaces and compared with the pattern as one string, so a NULL in any of them makes that
    // comparison fail for the client.
    if (b.MatchType() == 1) {
      b.Add(b.ClientFullTextLine());
    } else {
      b.Add("   (concat(client.Client_Name, space(1),client.Client_EName,space(1),client.client_f_name ,space(1),"
            "ClientBarcode,space(1),Client_TEL,space(1),Client_Mobile,space(1),Client_tel2)) like " + b.Pattern());
      // A typed 25 also finds client 25 by exact id. The "or" stays inside the bracket opened
      // above, so it cannot bypass the limits that follow.
      if (auto id = b.TextAsInteger(); id && *id > 0) b.Add("  or  (client.Client_ID=" + std::to_string(*id) + ") ");
    }
    b.Add("  )");
    b.CloseSelectedIdsCondition("client.Client_ID");
  }
  b.Add(" and  (client.Is_Active = 'Y') ");
  b.Add(" and acc_isfreez = \"N\"");
  b.Add("AND client.per_level <= " + b.LevelText());
  if (p.Fjustactiveclients) b.Add("and acc_account.Acc_IsFreez= 'N' ");
  // Set only one of these two flags: both together ask for IsSuplier to be 'N' and 'Y' at once,
  // and no row can match.
  if (p.FJustClients) b.Add("and client.IsSuplier= 'N' ");
  if (p.FJustSup) b.Add("and client.IsSuplier= 'Y' ");
  AddClientGroups(b, p.FClientGroup);
  if (!p.FClientList.empty()) b.Add("AND client.Client_ID in (" + IdText(p.FClientList) + ") ");
  b.Functions().AddGeneralAccCondtions(&b.Sql(), false, true, "acc_brid", "acc_account");
  b.Add("order by");
  b.AddSelectedIdsOrder("client.client_ID");
  if (b.HasText())
    b.AddExactOrder({"client_Name", "client.client_ID", "client.client_EName", "client.ClientBarcode"});
  else
    b.Add("client.client_ID");
  b.ExecuteSearch({"Client_Name"});
  for (const char* hidden : {"Cur_id", "Client_ID", "Acc_ID", "client_accid", "Client_DisAcc_Acc", "pr_type"})
    b.Hide(hidden);
  b.Caption("Client_ID", 3613);
  b.Caption("Client_Name", 220, 150);
  b.Caption("client_acc_type", 607, 40);
  b.Caption("Cur_Code", 1640, 40);
  // Without the client's currency list there is a single currency for each client, and its code is
  // not shown.
  if (!p.FShowClientCur) b.Hide("Cur_Code");
  b.Caption("acc_balance", 82, 40);
  HideBalanceAsClients(b, "acc_balance");
  AddressCaptions(b, p.FGetClientAddress);
}

// Like STag_Clients, but without currencies and with a list of groups instead of a single one.
void STag_ClientsByGroups(TFindBuilder& b) {
  b.Begin("client_ID", "Client_Name", "", "acc_balance");
  b.Add(" SELECT  ");
  b.Add("   client.client_ID ");
  b.AddName("Client_Name", "Client_EName", "Client_Name");
  b.Add(" ,client_accs.client_acc_type ");
  b.Add(std::string(" ,") + kClientBalance + " as acc_balance");
  b.Add(",client_accs.Acc_ID ");
  b.Add(",client_accs.client_accid");
  AddClientAccountJoins(b);
  b.Add(" WHERE True");
  // In the pattern form the client id is part of the joined string, so a number is matched by the
  // pattern along with names and telephones, not by the separate exact test of STag_Clients.
  b.AddTextCondition(b.MatchType() == 1 ? b.ClientFullTextLine()
                                         : "   (concat(client.Client_Name, space(1),client.Client_EName,space(1),"
                                           "client.client_f_name ,space(1),client.client_id,space(1),ClientBarcode,"
                                           "space(1),Client_TEL,space(1),Client_Mobile,space(1),Client_tel2)) like " +
                                               b.Pattern(),
                     "client.Client_ID");
  b.Add(" and  (client.Is_Active = 'Y') ");
  b.Add("AND client.per_level <= " + b.LevelText());
  if (!b.P.FClientGoupList.empty())
    b.Add("and client.ID_GROUP in " + b.AccFunctions().Get_ClientGorupssons(b.P.FClientGoupList, true));
  b.Functions().AddGeneralAccCondtions(&b.Sql(), false, true, "acc_brid", "acc_account");
  b.Add("order by");
  b.AddSelectedIdsOrder("client.client_ID");
  if (b.HasText()) {
    // The three comparisons form one true-or-false key, and "desc" puts rows with an exact name or
    // id first. The bracket opened here closes just before "desc".
    b.Add("((client_Name =" + b.QText() + ")");
    b.Add("or");
    b.Add("(client_eName =" + b.QText() + ")");
    b.Add("or");
    b.Add("(client.client_ID =  " + b.QText() + ")) desc");
  } else {
    b.Add("client.client_ID");
  }
  b.ExecuteSearch({"Client_Name"});
  // Captions go by position here: id, name, account kind and balance are columns 0 to 3, and the
  // account ids hidden below are 4 and 5.
  b.Caption(0, 537, 25);
  b.Caption(1, 535, 150);
  b.Caption(2, 607, 40);
  b.Caption(3, 82, 100);
  HideBalanceAsClients(b, "acc_balance");
  b.Hide({4, 5});
}

// Lists the client accounts of the clients tied to one ledger account, FClient_Acc_id. That
// condition is always written, so the id must be set first.
void STag_ClientAccounts(TFindBuilder& b) {
  const TFindParams& p = b.P;
  b.Begin("client_accid", "Client_Name", "", "acc_balance");
  b.Add("SELECT");
  b.Add("  Client_accs.client_accid");
  b.Add(",salesman_id");
  b.Add(",currency.Cur_id");
  b.AddName("Client_Name", "Client_EName", "Client_Name");
  b.Add(", client_accs.client_acc_type  ");
  b.Add(",currency.Cur_Code");
  b.Add(", if( (acc_balance>0) and  (acc_balance<0.0000001),0,acc_balance) as acc_balance ");
  b.Add(",client.client_id");
  b.Add("FROM ");
  b.Add("client_accs ");
  b.Add("inner  join client on (client_accs.client_id=client.client_id)");
  b.Add("INNER JOIN `acc_account` ON (`acc_account`.`Acc_id`=client.Client_Acc_ID)");
  if (p.FClient_ShowClientCur) {
    // An outer join, so a client whose list matches no currency still appears, with empty currency
    // columns.
    b.Add("left outer join currency on  (FIND_IN_SET(currency.Cur_id,client_curlist)>0 )");
    // This line continues the ON clause and must stay before WHERE. There it only limits which
    // currency is joined; as a WHERE condition it would remove the clients that lack that
    // currency.
    if (p.FClient_CurID != 0) b.Add("and currency.Cur_id=" + std::to_string(p.FClient_CurID));
  } else {
    b.Add("left outer join currency on  (currency.Cur_id=client.Cur_Id )");
  }
  b.Add(" WHERE True");
  b.AddTextCondition(b.ClientFullTextLine(), "client.Client_ID");
  b.Add("And");
  b.Add("client.Client_Acc_ID= " + std::to_string(p.FClient_Acc_id));
  if (p.FClient_SpeicalClientAccId != 0)
    b.Add("and client_accs.client_accid= " + std::to_string(p.FClient_SpeicalClientAccId) + " ");
  b.Add("and client.per_level<= " + b.LevelText() + " ");
  b.Functions().AddGeneralAccCondtions(&b.Sql(), false, true, "acc_brid", "acc_account");
  b.ExecuteSearch();
  // The hidden columns 0 to 2 are client_accid, salesman_id and Cur_id; the visible ones start
  // with the name at 3, and client_id at 7 is hidden last.
  b.Hide({0, 1, 2});
  b.Caption(3, 220, 150);
  b.Caption(4, 607, 40);
  b.Caption(5, 135, 40);
  if (!p.FClient_ShowClientCur) b.Hide({5});
  b.Caption(6, 82, 65);
  b.Hide({7});
}

void STag_ClientByBarcode(TFindBuilder& b) {
  const TFindParams& p = b.P;
  // A card or barcode reader starts its text with one of these characters.
  std::string barcode = b.Text();
  // At most one leading character is removed: "%12345" becomes "12345". The barcode is compared
  // with "=", so a marker left in place would make the match fail.
  if (!barcode.empty() && (barcode[0] == '%' || barcode[0] == '^' || barcode[0] == '?')) barcode.erase(0, 1);
  b.Begin("Client_ID", "Client_Name", "", "acc_balance");
  b.Add(" SELECT  ");
  b.Add("   client.Client_ID , ");
  b.Add("   concat(" + b.NameExpr("Client_Name", "Client_EName") + ", ");
  // Client_F_Name is added only when it says something: "Cafe" with "North" shows "Cafe - North",
  // while an empty value or "-" leaves just "Cafe".
  b.Add("             if((client.client_f_name = '') or (client.client_f_name = '-') ,");
  b.Add("              space(0), ");
  b.Add("              concat(' - ',client.Client_F_Name)) ) AS Client_Name, ");
  b.Add("   client_accs.client_acc_type  ");
  b.Add(", if( (acc_balance>0) and  (acc_balance<0.0000001),0,acc_balance) AS acc_balance");
  b.Add(",client_accs.Acc_ID ");
  b.Add(",client_accs.client_accid");
  b.Add(",Client.Client_DisAcc_Acc");
  // The optional address columns stand before pr_type, which is therefore column 7 without them
  // and 9 with them. For that reason pr_type is hidden by name below, while the fixed columns 4 to
  // 6 are hidden by index.
  if (p.FClientByCode_GetClientAddress) AddAddressItems(b);
  b.Add(",Client.pr_type");
  AddClientAccountJoins(b);
  b.Add(" WHERE ");
  b.Add("( ");
  b.Add("   client.ClientBarcode= " + b.Q(barcode));
  // Stops an empty input from matching every client that has no barcode.
  b.Add(" and  client.ClientBarcode!=''  ");
  b.Add(") ");
  b.Add("and Client.per_level<= " + b.LevelText() + " ");
  if (p.FClientByCode_JustClients) b.Add("and client.IsSuplier= 'N' ");
  AddClientGroups(b, p.FClientByCode_ClientGroup);
  // The first flag carries the caller's wish for active clients only, where STag_Clients always
  // passes false and writes its own acc_isfreez test.
  b.Functions().AddGeneralAccCondtions(&b.Sql(), p.FClientByCode_justactiveclients, true, "acc_brid",
                                       "acc_account");
  b.ExecuteSearch();
  b.Caption(0, 3613, 35);
  b.Caption(1, 220, 150);
  b.Caption(2, 607, 50);
  b.Caption(3, 82, 65);
  HideBalanceAsClients(b, "acc_balance");
  b.Hide({4, 5, 6});
  b.Hide("pr_type");
  AddressCaptions(b, p.FClientByCode_GetClientAddress);
}

void STag_ClientGroups(TFindBuilder& b) {
  b.Begin("ID", "grpname", "", "");
  b.Add("SELECT ");
  b.Add("  cust_group.ID,");
  b.Add("  CONCAT(group_code,' - ',group_name) as grpname");
  b.Add("FROM");
  b.Add("  cust_group");
  b.Add("WHERE");
  b.Add("CONCAT(group_code,' - ',group_name) LIKE " + b.Pattern());
  // Leaves out the given group with everything below it, so that it cannot be placed under itself;
  // 0 leaves out nothing.
  if (b.P.FExceptGroupId != 0)
    b.Add("and (not(ID in (" + b.Functions().GetBranch(b.P.FExceptGroupId, "cust_group", "ID", "ID_PARENT") + ")))");
  // A filled list restricts the offer to exactly those groups; their subgroups are not added.
  if (!b.P.FGruopList.empty()) b.Add("and cust_group.ID in (" + IdText(b.P.FGruopList) + ")");
  b.ExecuteSearch();
  b.HideIdShowName(552, 255);
}

void STag_ClientEmails(TFindBuilder& b) {
  b.Begin("Client_ID", "Client_email", "Client_Name", "");
  b.Add(" SELECT  ");
  b.Add(" client.Client_ID ");
  b.AddName("Client_Name", "Client_EName", "Client_Name");
  b.Add(",client.Client_email ");
  b.Add(" FROM ");
  b.Add("   client ");
  b.Add(" WHERE True");
  // The column list must agree with a FULLTEXT index on client: InnoDB refuses a MATCH whose
  // columns differ from the index. Adding a searched column here therefore needs a change to the
  // index as well.
  b.AddTextCondition("  MATCH(Client_Name,Client_EName,client_f_name,ClientBarcode,Client_TEL,Client_Mobile,"
                     "Client_tel2,Client_email) AGAINST  (" + b.FullText() + " IN BOOLEAN mode)",
                     "client.Client_ID");
  b.Add("AND client.per_level <= " + b.LevelText());
  // Drops addresses that are empty or only spaces, and NULL ones too, since a comparison with NULL
  // is not true.
  b.Add("AND trim(Client_email)!='' ");
  b.AddExactOrderOr({"client_Name", "client.Client_email", "client.client_EName", "client.ClientBarcode"}, "");
  b.ExecuteSearch();
  b.HideIdShowName(134, 65);
  b.Caption(2, 879, 200);
}

}  // namespace detail_tags_clients

void AddClientTags(TTagTable& table) {
  using namespace detail_tags_clients;
  // Adds the client searches under their tag numbers, keeping the entries already in the table.
  table.insert(table.end(), {{5, STag_Clients},
                             {9, STag_ClientsByGroups},
                             {22, STag_ClientAccounts},
                             {30, STag_ClientByBarcode},
                             {33, STag_ClientGroups},
                             {112, STag_ClientEmails}});
}

}  // namespace quenda::lookup
