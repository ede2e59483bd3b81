// The client card's rules, its save with the ledger account and client accounts that follow
// the client, and its delete.
#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/transaction.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/card/card_text.h"
#include "masterdata/clients/client.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/writers/cascade_deletes.h"
#include "stock/writers/client_writers.h"
#include "stock/writers/journal.h"

namespace quenda {

namespace {

std::string ClientNum(int value) { return std::to_string(value); }

// Another client than `id` answers the select (the id column is first).
bool OtherClient(Tconnection& c, const std::string& sql) { return c.RunSelect(sql, Variant(-1)).ToInt64() != -1; }

}  // namespace

// Besides checking, this fills in a missing parent account, may take over the shared account and
// may set the shared-account option, so it is not a pure test. It relies on Cur_Id being set
// already; SaveData does that just before and calls this under the names lock.
bool TDC_Client::CheckData() {
  Tu_session& s = FUsersession;
  Tconnection& c = s.Connection();
  const TBC_Options& o = s.Options();
  // The only path that returns false instead of raising. No id or option has been changed by then,
  // so SaveData can simply leave.
  if (!CLientCustomField.CheckCustomFieldsData(s, Client_ID, &ClientCustomFieldsVal)) return false;
  if (TrimView(Client_Name).empty()) RefuseCard(1500, TermText(3290));
  const std::string id = ClientNum(Client_ID);
  // Names count as repeated only together with the barcode: two clients with equal names pass with
  // barcodes 12 and 13, but are refused when both barcodes are empty. For a new client the id is
  // 0, so the exclusion of its own row removes nobody.
  if (!o.AllowRepeatClientName &&
      OtherClient(c, "select Client_ID from Client where (Client_Name=" + SqlQuotedStr(Client_Name, true) +
                         ") and (Client_F_Name=" + SqlQuotedStr(Client_F_Name, true) + ")" +
                         " and ClientBarcode=" + SqlQuotedStr(ClientBarcode, true) + " and Client_ID<> " + id))
    RefuseCard(1500, TermText(2899) + " (" + Client_Name + ")");
  // A barcode must be unique even where repeated names are allowed; clients without one are not
  // compared.
  if (!ClientBarcode.empty() &&
      OtherClient(c, "select Client_ID from Client where ClientBarcode=" + SqlQuotedStr(ClientBarcode, true) +
                         " and Client_ID<> " + id))
    RefuseCard(1505, TermText(2899));
  // Where names may not repeat, a mobile number belongs to one client. Where they may, the number
  // is refused only if the other client also has the same name, so two differently named clients
  // can share a phone.
  if (!Client_Mobile.empty() &&
      OtherClient(c, "select Client_ID from Client where Client_Mobile=" + SqlQuotedStr(Client_Mobile, true) +
                         (o.AllowRepeatClientName ? " and Client_Name=" + SqlQuotedStr(Client_Name, true) : "") +
                         " and Client_ID<> " + id))
    RefuseCard(1506, TermText(2899));
  // The shared account is taken only when no account is to be made and none was chosen. If that
  // option is still 0, Client_Acc_ID stays 0 and a later check refuses the card.
  if (FatherAccId == 0) {
    FatherAccId = GetDefAccFatherId(IsSuplier);
    if (!AutoGenerateClientAccount && UsesSameAccForClients() && Client_Acc_ID == 0) Client_Acc_ID = o.AllClientsAcc;
  }
  if (FatherAccId == 0) RefuseCard(1501, TermPair(2880, 3297));
  // Exactly 100 still passes.
  if (Client_DisAcc_Acc > 100) RefuseCard(1502, TermText(3298));
  // The limit holds only for paytype 0 with therepaytype set: a payval of 150 is refused there but
  // passes with paytype 1.
  if (payval > 100 && paytype == 0 && therepaytype) RefuseCard(1503, TermText(3299));
  if (Cur_Id == 0) RefuseCard(1504, TermPair(2880, 76));
  // Adding a supplier needs the supplier right; so does turning a customer into one, which
  // would otherwise add a supplier without it. Editing a supplier does not.
  if (IsSuplier && (!IsExistingClient() || !FOld_IsSuplier) && !s.user().Check_privileges(1025))
    RefuseCard(1403, TermText(2924));
  // The rules below concern only new clients. An existing one needs its account even if
  // AutoGenerateClientAccount is set, since SaveData makes accounts only for new clients.
  if (IsExistingClient()) {
    if (Client_Acc_ID == 0) RefuseCard(1507, TermPair(2880, 3301));
    if (o.lockClientOtherCur) CheckCurrenciesStillFree();
    return true;
  }
  if (UsesSameAccForClients() && !AutoGenerateClientAccount && o.AllClientsAcc == 0 && Client_Acc_ID != 0) {
    // Another station may have named it since this one logged in; the client saves run one at
    // a time under the names lock, so the stored option read here is the one that holds.
    const int stored = StrToIntSafe(s.Options().GetOption("DEF_clientsAcc", "0", "a_options"), 0);
    // If another station has stored 7 meanwhile, nothing is written and this session takes over 7;
    // only a stored 0 is replaced by this client's account.
    if (stored == 0) s.Options().SaveOption("DEF_clientsAcc", std::to_string(Client_Acc_ID));
    s.Options().AllClientsAcc = stored != 0 ? stored : Client_Acc_ID;
  }
  // With AutoGenerateClientAccount a 0 is fine here, because SaveData makes the account
  // afterwards.
  if (!AutoGenerateClientAccount && Client_Acc_ID == 0) RefuseCard(1507, TermText(3248));
  return true;
}

// A currency the client no longer lists must not carry money moves of its client accounts.
void TDC_Client::CheckCurrenciesStillFree() {
  Tconnection& c = FUsersession.Connection();
  IntArray stored, accounts;
  SplitToIntArray(
      c.RunSelect("select client_curlist from client where client_id=" + ClientNum(Client_ID), Variant("")).ToString(),
      ",", stored, true, false);
  // The client accounts are read once, and only when a currency was really dropped. With stored
  // currencies 1,2,3 and a card listing 1 and 3, only 2 is looked up.
  bool read = false;
  for (int cur : stored) {
    if (IntArrayContains(cur, client_curlist)) continue;
    if (!read) {
      SplitToIntArray(c.RunSelect("select group_concat(Client_accId) from client_accs where Client_Id=" +
                                      ClientNum(Client_ID),
                                  Variant(""))
                          .ToString(),
                      ",", accounts, true, false);
      read = true;
    }
    // Without client accounts there can be no moves on them, and an empty "in ()" would not be
    // valid SQL.
    if (accounts.empty()) return;
    if (c.RunSelect("select MM_Id from acc_moneymoves where Cur_Id=" + ClientNum(cur) + " and Client_accid in (" +
                        IntsToCommaText(accounts) + ") limit 1",
                    Variant(0))
            .ToInt64() != 0)
      RefuseCard(1504, TermText(2919));
  }
}

// The steps depend on each other: the account must exist before the client row that stores it, and
// the client's id must exist before custom fields, the account's back link and the journal can use
// it.
bool TDC_Client::SaveData(bool CheckDataVaildation) {
  Tu_session& s = FUsersession;
  // An empty list falls back to the basic currency, and the first entry is the client's main one.
  // This comes before CheckData, which refuses a Cur_Id of 0.
  if (client_curlist.empty()) client_curlist.push_back(s.AccFunctions()->GetBasicCurrencyId());
  Cur_Id = client_curlist.front();
  // These three values can change before the commit; they are kept so that the catch block can put
  // them back.
  const int old_id = Client_ID, old_account = Client_Acc_ID, old_shared = s.Options().AllClientsAcc;
  const bool existed = IsExistingClient();
  try {
    // a new account's code is drawn inside, and the name checks see every client saved before
    // (both read committed rows)
    TNamesScope scope(s.Connection(), "client");
    if (CheckDataVaildation && !CheckData()) return false;
    // Missing address parts are filled in first, so that the bill address copied from the card has
    // them too; WriteClient then stores both.
    UpdateClientAddress();
    AddressToDeliveryAddress();
    FollowAccountChange();
    FollowKindChange();
    if (!existed && AutoGenerateClientAccount && Client_Acc_ID == 0) {
      const int direction = IsSuplier ? 1 : 0;
      Client_Acc_ID = TBC_acc_chart::Insert_acc_for_card(s.Options().ReEncodeAccCode, Client_Name, Client_EName,
                                                          FatherAccId, 2, client_curlist, 0, direction, direction,
                                                          per_level, s, true, false, true, "getnewuuid", 0);
    }
    // Must run before WriteClient: it compares the account's name with the client name still
    // stored in the row.
    FollowClientInAccount();
    WriteClient();
    CLientCustomField.SaveRecord(s, Client_ID, &ClientCustomFieldsVal);
    if (!existed) {
      // A new client's id is known only since WriteClient, so the account gets its link to the
      // client here.
      s.Connection().RunCommand("update acc_account set Acc_Type=2,acc_r_id=" + ClientNum(Client_ID) +
                                " where acc_id=" + ClientNum(Client_Acc_ID));
      TDC_acc_chart::JournalEdit(s, Client_Acc_ID, "getnewuuid");
      LinkMovesToNewClient();
    }
    LogClientTransaction(s, Client_ID, existed ? Myedit : MyInsert, "getnewuuid", true);
    scope.Commit();
  } catch (...) {
    // A rollback restores the database but not the object. If a failed insert left its new id
    // here, the next try would edit a row that does not exist.
    Client_ID = old_id;
    Client_Acc_ID = old_account;
    s.Options().AllClientsAcc = old_shared;
    throw;
  }
  // The next save compares with what is now stored; with the old values it would carry out the
  // same move or kind change again.
  FOldClient_Acc_ID = Client_Acc_ID;
  FOld_IsSuplier = IsSuplier;
  return true;
}

// The client moved to another ledger account: its client accounts follow unless its money moves
// must stay and the user says no.
void TDC_Client::FollowAccountChange() {
  Tu_session& s = FUsersession;
  if (!IsExistingClient() || Client_Acc_ID == FOldClient_Acc_ID) return;
  // The user is asked only if there are money moves. A no skips this step alone, and the client
  // accounts stay on the old account while the save goes on.
  if (s.AccFunctions()->IsClientinMonyMove(Client_ID) && !ShowDialogMsg(TermText(3292))) return;
  s.Connection().RunCommand("update client_accs set acc_id=" + ClientNum(Client_Acc_ID) +
                            " where client_id=" + ClientNum(Client_ID));
  // Comes after the update above, so this client's accounts have already left the old ledger
  // account when it is released.
  ReleaseClientAccount(s, FOldClient_Acc_ID, true);
  // A shared account serves many clients, so it must not take this one's id, level and currencies.
  if (UsesSameAccForClients()) return;
  TBC_acc_chart acc(s);
  if (!acc.SetAccInfo(Client_Acc_ID)) return;
  acc.Acc_R_ID = Client_ID;
  acc.per_level = per_level;
  acc.acc_curlist = client_curlist;
  acc.update(false, false, false, false, true, "getnewuuid");
}

// A customer became a supplier (or back) on the same account: the account may move under the
// other kind's parent, and the client accounts change kind in every case.
void TDC_Client::FollowKindChange() {
  Tu_session& s = FUsersession;
  if (!IsExistingClient() || Client_Acc_ID != FOldClient_Acc_ID || IsSuplier == FOld_IsSuplier) return;
  // A shared account is not moved, and the question is then not even asked.
  if (!UsesSameAccForClients() && ShowDialogMsg(TermText(3293))) {
    TBC_acc_chart acc(s);
    if (acc.SetAccInfo(Client_Acc_ID)) {
      acc.Acc_FatherAcc = GetDefAccFatherId(IsSuplier);
      // The lock comes before the code is drawn, so that two stations cannot draw the same one.
      // The new parent is set first because the code is generated under it.
      TDC_acc_chart::LockCodes(s.Connection());
      acc.Acc_Code = TDC_acc_chart::GeneratCode(acc.Acc_FatherAcc, s.Connection());
      acc.Acc_R_ID = Client_ID;
      acc.per_level = per_level;
      acc.acc_curlist = client_curlist;
      acc.update(false, false, false, false, true, "getnewuuid");
    }
  }
  const auto kind_text = [](bool supplier) { return SqlQuotedStr(TermText(supplier ? 3291 : 1421)); };
  Tconnection& c = s.Connection();
  // Both updates match the old kind as well as the client, so rows that carry another value keep
  // it.
  c.RunCommand("update client_accs set IsSuplier = " + SqlQuotedStr(YN(IsSuplier)) + " where IsSuplier=" +
               SqlQuotedStr(YN(FOld_IsSuplier)) + " and Client_Id=" + ClientNum(Client_ID));
  c.RunCommand("update client_accs set Client_acc_Type = " + kind_text(IsSuplier) + " where Client_acc_Type=" +
               kind_text(FOld_IsSuplier) + " and Client_Id=" + ClientNum(Client_ID));
}

// An existing client's own account follows its level, kind, currencies and name.
void TDC_Client::FollowClientInAccount() {
  Tu_session& s = FUsersession;
  // A new client is skipped because its account is made or linked in SaveData itself.
  if (!IsExistingClient() || s.Options().UseSameAccForClients || Client_Acc_ID <= 0) return;
  TBC_acc_chart acc(s);
  if (!acc.SetAccInfo(Client_Acc_ID)) return;
  acc.per_level = per_level;
  acc.Acc_direct = acc.acc_alertdirc = IsSuplier ? 1 : 0;
  acc.Acc_Type = 2;
  acc.acc_curlist = client_curlist;
  IntArrayDistinct(acc.acc_curlist);
  const std::string stored = s.Connection()
                                 .RunSelect("select Client_Name from client where client_id=" + ClientNum(Client_ID),
                                            Variant(""))
                                 .ToString();
  // If the account name contains the old client name, the whole name is replaced: with stored name
  // "Ali", the account "Ali Trading" becomes just the new client name, while "Debtors" stays. The
  // empty test matters because an empty text is found in every string.
  if (!stored.empty() && acc.Acc_Name.find(stored) != std::string::npos) acc.Acc_Name = TrimView(Client_Name);
  acc.update(false, false, false, false, true, "getnewuuid");
}

void TDC_Client::WriteClient() {
  Tu_session& s = FUsersession;
  TClientRow r;
  r.Client_Name = Client_Name, r.Client_F_Name = Client_F_Name, r.Client_EName = Client_EName;
  r.Client_Address = Client_Address;
  r.Client_Job = r.Client_Status = r.Client_Gender = r.Client_Blood_Group = r.Client_SN = r.Num_Visit = "";
  r.Client_Num_Child = 0;
  r.Client_Age = Now();
  r.Client_TEL = Client_TEL, r.Client_Mobile = Client_Mobile;
  r.User_ID = s.user().UserID;
  r.Create_Date = Now();
  r.Is_Active = "Y";
  r.Client_Acc_ID = Client_Acc_ID;
  r.Client_Notes = Client_Notes;
  r.Client_MaxVal = Client_MaxVal;
  r.IsSuplier = YN(IsSuplier);
  r.client_taxid = client_taxid;
  r.Cur_Id = Cur_Id;
  r.Client_DisAcc_Acc = Client_DisAcc_Acc;
  r.ID_GROUP = ID_GROUP;
  r.pr_type = pr_type;
  r.Client_tel2 = Client_tel2, r.Client_street = Client_street, r.Client_region = Client_region;
  r.Client_city = Client_city, r.Client_country = Client_country, r.ClientBarcode = ClientBarcode;
  r.per_level = per_level;
  r.ClientTitle = ClientTitle, r.Clientfollowup = Clientfollowup;
  r.therepaytype = YN(therepaytype);
  r.dayesnum = dayesnum, r.paytype = paytype, r.payval = payval;
  r.Client_fax = Client_fax, r.Client_website = Client_website, r.Client_email = Client_email;
  r.salesman_id = salesman_id;
  // The payment condition comes from PaymentCondition, not from the card's own client_pc_* fields.
  r.client_pc_type = PaymentCondition.pc_type;
  r.client_pc_count = PaymentCondition.pc_count;
  r.client_pc_datetype = PaymentCondition.pc_datetype;
  r.client_pc_disdayscount = PaymentCondition.pc_daycount;
  r.client_pc_disper = PaymentCondition.pc_disper;
  r.client_pc_disval = PaymentCondition.pc_disval;
  r.client_pc_AllowPaperNote = YN(PaymentCondition.pc_AllowPaperNote);
  r.client_pc_PaperNoteDayslimit = PaymentCondition.Pc_PaperNoteDayslimit;
  // The branch is derived from the ledger account, so Client_Acc_ID must be final by now.
  r.client_brid = s.AccFunctions()->GetAccBranch(Client_Acc_ID);
  r.Client_cc_id = Client_cc_id;
  r.client_bank = client_bank, r.client_bankAccNum = client_bankAccNum;
  r.client_bankIBAN = client_bankIBAN, r.client_bankNote = client_bankNote;
  r.client_CreditLimit = client_CreditLimit;
  r.client_StorId = client_StorId;
  r.Client_Latitude = Client_Latitude, r.Client_Longitude = Client_Longitude;
  r.client_vatstat = client_vatstat;
  // Stored as comma text, which CheckCurrenciesStillFree splits again on a later save.
  r.client_curlist = IntsToCommaText(client_curlist);
  r.client_deliveryaddress = boost::json::serialize(client_deliveryaddress);
  r.client_zipcode = client_zipcode, r.client_streetno = client_streetno, r.client_floor = client_floor;
  r.client_apartment = client_apartment, r.client_avenue = client_avenue;
  r.client_accesscode = client_accesscode;
  // Taken before the call, because the assignment below turns a new client into an existing one.
  const bool existed = IsExistingClient();
  Client_ID = static_cast<int>(insup_Client(s, existed ? 2 : 1, Client_ID, r, client_uuid, true, !existed));
}

// A new client on an account that no other client holds takes over the account's money moves
// and bills.
void TDC_Client::LinkMovesToNewClient() {
  // On a shared account the moves belong to several clients and cannot be given to one.
  if (UsesSameAccForClients()) return;
  Tconnection& c = FUsersession.Connection();
  const std::string acc = ClientNum(Client_Acc_ID), id = ClientNum(Client_ID);
  if (c.RunSelect("select Client_ID from client where Client_Acc_ID=" + acc + " and Client_ID!=" + id + " limit 1",
                  Variant(0))
          .ToInt64() != 0)
    return;
  // The client account with the lowest id receives the moves; WriteClient must have run, as the
  // search goes by the new Client_ID.
  const std::string link =
      std::to_string(c.RunSelect("select Client_accId from client_accs where Client_Id=" + id +
                                     " order by Client_accId limit 1",
                                 Variant(0))
                         .ToInt64());
  // A bill counts if the account stands on either side. For account 50, client 9 and client
  // account 31, moves on 50 get 31, and bills with 50 on either side get 31 and client 9.
  const std::string bills = " where Bill_Madeen_Acc=" + acc + " or Bill_Dean_Acc= " + acc;
  c.RunCommand(std::vector<std::string>{"update acc_moneymoves set Client_accid=" + link + " where MM_Acc_Id=" + acc +
                                            ";",
                                        "update bill set Client_AccId=" + link + bills + ";",
                                        "update bill set Client_ID=" + id + bills + ";"});
}

bool TDC_Client::Delete() {
  bool deleted = false;
  {
    TTransactionScope scope(FUsersession.Connection());
    // The card asks no one: a client whose accounts have journal lines is kept (false), as a
    // declined question keeps it, rather than detached from its lines unasked.
    deleted = DeleteClient(FUsersession, Client_ID, "getnewuuid", [](const std::string&, bool) { return false; });
    scope.Commit();
  }
  // The card is emptied only after the commit, so a failed delete leaves it as it was.
  if (deleted) Clear();
  return deleted;
}

}  // namespace quenda
