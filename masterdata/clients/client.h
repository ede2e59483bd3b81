// TDC_Client: one customer or supplier: a row of `client`, its ledger account in the chart of
// accounts, its client accounts and special prices (loaded on request), its delivery addresses,
// custom-field values and payment condition. TBC_Client adds the figures a client screen shows
// beside the card (balance, how long a client, since the last bill, payment rhythm) and refuses
// a client id that does not exist.
//
// What callers may rely on:
// - CheckData raises EAccountException (1500..1507, 1403) at the first broken rule; SaveData
//   writes the client, its ledger account (made, relinked or moved to the other kind), its
//   client accounts, custom fields and journal entry in one transaction, or nothing.
// - Questions (moving money moves to a new account, changing the kind) go to the dialog
//   callback; without one the answer is no.
// - The access code is a secret of the client: it is neither in the JSON nor in the generic
//   writer's output, and an empty code matches no client.
// - Texts reach SQL quoted, ids as integers.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/json.hpp>

#include <memory>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "masterdata/client_accounts/client_accounts.h"
#include "masterdata/client_accounts/client_special_prices.h"
#include "masterdata/clients/client_payment_condition.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/host_callbacks.h"

namespace quenda {

class SqlLines;
class TDataSet;
class TQuery;
class TQuendaRtti;
class Tu_session;

// The client's plain fields, in two described parts (the describe macros take at most 52
// members each); the generic writer takes them all. The access code is not among them.
struct TClientCardFields {
  int Client_ID = 0;
  std::string Client_Name, Client_F_Name, Client_EName, Client_Address, Client_Job, Client_Status;
  int Client_Num_Child = 0;
  std::string Client_Gender, Client_TEL, Client_Mobile, Client_Blood_Group;
  TDateTime Client_Age;
  std::string Client_SN, Num_Visit;
  int User_ID = 0;
  TDateTime Create_Date;
  bool Is_Active = true;
  int Client_Acc_ID = 0;
  std::string Client_Notes;
  double Client_MaxVal = 0;
  bool IsSuplier = false;
  double Client_DisAcc_Acc = 0;
  int ID_GROUP = 0;
  int pr_type = -1;
  std::string Client_tel2, Client_street, Client_region, Client_city, Client_country, ClientBarcode;
  int per_level = 0;
  std::string ClientTitle, Clientfollowup;
  bool therepaytype = false;
  int dayesnum = 0;
  int paytype = 0;
  double payval = 0;
  std::string Client_fax;
  int client_vatstat = 0;
  std::string Client_website, Client_email;
  int salesman_id = 0;
  int client_pc_type = 0, client_pc_count = 0, client_pc_datetype = 0;
  std::string client_pc_disdayscount, client_pc_disper, client_pc_disval;
};
BOOST_DESCRIBE_STRUCT(TClientCardFields, (),
                        (Client_ID, Client_Name, Client_F_Name, Client_EName, Client_Address, Client_Job,
                      Client_Status, Client_Num_Child, Client_Gender, Client_TEL, Client_Mobile, Client_Blood_Group,
                      Client_Age, Client_SN, Num_Visit, User_ID, Create_Date, Is_Active, Client_Acc_ID,
                      Client_Notes, Client_MaxVal, IsSuplier, Client_DisAcc_Acc, ID_GROUP, pr_type, Client_tel2,
                      Client_street, Client_region, Client_city, Client_country, ClientBarcode, per_level,
                      ClientTitle, Clientfollowup, therepaytype, dayesnum, paytype, payval, Client_fax,
                      client_vatstat, Client_website, Client_email, salesman_id, client_pc_type, client_pc_count,
                      client_pc_datetype, client_pc_disdayscount, client_pc_disper, client_pc_disval))

struct TClientCardMoreFields {
  int client_brid = 0;
  std::string client_uuid;
  int Client_cc_id = 0;
  std::string client_bank, client_bankAccNum, client_bankIBAN, client_bankNote;
  std::string client_taxid;
  int client_StorId = 0;
  double client_CreditLimit = 0;
  std::string Client_Latitude, Client_Longitude;
  int FatherAccId = 0;
  std::string client_zipcode;
  double Acc_Balance = 0;
  std::string Acc_IsFreez = "N";
  std::string client_streetno, client_floor, client_apartment, client_avenue;
  bool AutoGenerateClientAccount = true;
  IntArray client_curlist;
  int Cur_Id = 0;
};
BOOST_DESCRIBE_STRUCT(TClientCardMoreFields, (),
                        (client_brid, client_uuid, Client_cc_id, client_bank, client_bankAccNum, client_bankIBAN,
                      client_bankNote, client_taxid, client_StorId, client_CreditLimit, Client_Latitude,
                      Client_Longitude, FatherAccId, client_zipcode, Acc_Balance, Acc_IsFreez, client_streetno,
                      client_floor, client_apartment, client_avenue, AutoGenerateClientAccount, client_curlist,
                      Cur_Id))

class TDC_Client : public TClientCardFields, public TClientCardMoreFields {
 public:
  TDC_Client(Tu_session& usersession, int Aclientid = 0, bool ALoadManipulateList = false,
             bool ALoadClientSpecialPriceList = false, const TDataSet* ALoadFromQry = nullptr);
  virtual ~TDC_Client();
  TDC_Client(const TDC_Client&) = delete;
  TDC_Client& operator=(const TDC_Client&) = delete;

  void Clear();
  bool CheckData();
  // False when the check is asked for and fails; otherwise true once everything is written.
  bool SaveData(bool CheckDataVaildation);
  // Raises 1430 for a client named by bills; false when its accounts carry money moves.
  bool Delete();
  bool LoadClientByManipulateId(int AManipulateId);
  // Adds the currencies of the ledger account's parent to client_curlist.
  void SetDefaultCurrency();
  int GetDefAccFatherId(bool AIsSuplier) const;
  void SetClassExternalEvents(TDialogMsg DialogMsg) { FDialogMsg = std::move(DialogMsg); }

  // ---- addresses ------------------------------------------------------------------------
  // Street, region, city and country from the address tree when only coordinates are given.
  void UpdateClientAddress();
  // The card's address becomes the bill address among the delivery addresses.
  void AddressToDeliveryAddress();
  // The card's fields take the bill address of the delivery addresses; true when any changed.
  bool DeliveryAddressToAddress();
  bool AddDeliveryAddress(const std::string& aAddress);

  // ---- JSON and form --------------------------------------------------------------------
  void AsQuendaJson(boost::json::object& AResJson) const;
  void FromQuendaJson(const boost::json::object& AResJson);
  boost::json::object ToJson(const TQuendaRtti* ctx = nullptr) const;
  static std::string GetControls(Tu_session& Asession);

  // ---- look-ups -------------------------------------------------------------------------
  static int GetClientIdByEmail(Tu_session& usersession, const std::string& AEmail);
  // 0 for an empty code: a client without a code cannot be reached from outside.
  static int GetClientIdByAccessCode(Tu_session& usersession, const std::string& aAccessCode);
  static int GetClientIdByManipulateId(Tu_session& Session, int AManipulateId);
  static int GetClientVatStat(Tu_session& ASession, int AClientId);
  static void RemoteAcccesDisactive(Tu_session& usersession, int AClientId);

  // ---- statistics (on the read connection; curid -1: the client's currency) ---------------
  void BestItems(int count, int periodid, TQuery& Qry_BItems);
  double TotalSales(int periodid, int curid);
  double LastYearTotalSales(int periodid, int curid);
  double SizeOfClientForTheOthers(int curid, int periodid);
  void TotalSalesChart(int Intervalid, TQuery& qry_total_sales, int curid);

  Tu_session& Session() const { return FUsersession; }

  std::string client_accesscode;  // a secret: never written to JSON
  boost::json::object client_deliveryaddress;
  TCustomFields CLientCustomField;
  TCustomFieldsVal ClientCustomFieldsVal;
  TClientPaymentCondition PaymentCondition;
  std::unique_ptr<TDC_Manipulate_List> Manipulate_List;
  std::unique_ptr<TDC_ClientSpecialPrice_List> ClientSpecialPrice_List;

 protected:
  bool Load(int id, const TDataSet* qry = nullptr);
  int CustomerFromDays();
  int LastBillIntervalDays();
  int PaymentsAvgPeriodDays();

 private:
  bool UsesSameAccForClients() const;
  bool IsExistingClient() const { return Client_ID != 0; }
  bool ShowDialogMsg(const std::string& Msg) const { return FDialogMsg && FDialogMsg(Msg, true); }
  std::string BuildBillAddress();
  void LinkMovesToNewClient();
  void ReadRow(const TDataSet& q);
  void CheckCurrenciesStillFree();
  void WriteClient();
  void FollowAccountChange();
  void FollowKindChange();
  void FollowClientInAccount();
  int StatCurrency(int curid) const { return curid == -1 ? Cur_Id : curid; }
  // The lines that select this client's bills of its kind in a period (both dates 0: all).
  void AddSalesConditions(SqlLines& sql, TDateTime from, TDateTime to, bool OnlyThisClient) const;
  std::string ValueSum(int curid) const;

  Tu_session& FUsersession;
  bool FLoadManipulateList = false;
  bool FLoadClientSpecialPriceList = false;
  int FOldClient_Acc_ID = 0;
  bool FOld_IsSuplier = false;
  TDialogMsg FDialogMsg;

  BOOST_DESCRIBE_CLASS(TDC_Client, (TClientCardFields, TClientCardMoreFields), (), (), ())
};

class TBC_Client : public TDC_Client {
 public:
  // Loads the client of a non-zero id; raises 1200 when there is none.
  explicit TBC_Client(Tu_session& usersession, int Aclientid = 0, bool ALoadManipulateList = false,
                      bool ALoadClientSpecialPriceList = false, const TDataSet* ALoadFromQry = nullptr);

  void LoadClient(int id);
  // The balance of the ledger account in curid at today's rate.
  double GetClientBalance(int curid);

  std::string CurCode();
  std::string CustomerFrom() { return DaysText(CustomerFromDays()); }
  std::string LastBillInterval() { return DaysText(LastBillIntervalDays()); }
  std::string PaymentsAvgPeriod() { return DaysText(PaymentsAvgPeriodDays()); }

  // A day count in years of 360 days, months of 30 and days.
  static std::string DaysToText(int a);

 private:
  static std::string DaysText(int a) { return a == 0 ? std::string() : DaysToText(a); }
};

}  // namespace quenda
