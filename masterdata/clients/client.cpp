// The client card: creating, clearing, loading, the look-ups by e-mail, access code and
// client account, and the addresses.
#include "masterdata/clients/client.h"

#include "common/comma_text.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/float_type.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/addresses/address.h"
#include "masterdata/card/card_text.h"
#include "session/base/options.h"
#include "session/base/row_read.h"
#include "session/base/session.h"

namespace quenda {

namespace {

constexpr int kClientsCard = 1;

double ClientRowNumber(const TDataSet& q, const char* column) {
  const int i = q.FindField(column);
  return i < 0 ? 0 : q.Fields(i).AsFloat();
}

TDateTime ClientRowDate(const TDataSet& q, const char* column) {
  const int i = q.FindField(column);
  return i < 0 || q.Fields(i).IsNull() ? TDateTime() : q.Fields(i).AsDateTime();
}

boost::json::object ParsedAddresses(const std::string& text) {
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(text, ec);
  return !ec && v.is_object() ? std::move(v.as_object()) : boost::json::object();
}

}  // namespace

TDC_Client::TDC_Client(Tu_session& usersession, int Aclientid, bool ALoadManipulateList,
                       bool ALoadClientSpecialPriceList, const TDataSet* ALoadFromQry)
    : CLientCustomField(0),
      ClientCustomFieldsVal(nullptr),
      FUsersession(usersession),
      FLoadManipulateList(ALoadManipulateList),
      FLoadClientSpecialPriceList(ALoadClientSpecialPriceList) {
  CLientCustomField.GetCustomFieldForCard(usersession, kClientsCard);
  ClientCustomFieldsVal.SetLength(CLientCustomField.Count());
  if (ALoadManipulateList) Manipulate_List = std::make_unique<TDC_Manipulate_List>(usersession);
  if (ALoadClientSpecialPriceList) ClientSpecialPrice_List = std::make_unique<TDC_ClientSpecialPrice_List>(usersession);
  Clear();
  if (Aclientid != 0) Load(Aclientid, ALoadFromQry);
}

TDC_Client::~TDC_Client() = default;

bool TDC_Client::UsesSameAccForClients() const { return FUsersession.Options().UseSameAccForClients && !IsSuplier; }

void TDC_Client::Clear() {
  Client_ID = 0;
  for (std::string* text :
       {&Client_Name, &Client_F_Name, &Client_EName, &Client_Address, &Client_Job, &Client_Status, &Client_Gender,
        &Client_TEL, &Client_Mobile, &Client_Blood_Group, &Client_SN, &Num_Visit, &Client_Notes, &Client_tel2,
        &Client_street, &Client_region, &Client_city, &Client_country, &ClientBarcode, &ClientTitle,
        &Clientfollowup, &Client_fax, &Client_website, &Client_email, &client_pc_disdayscount, &client_pc_disper,
        &client_pc_disval, &client_bank, &client_bankAccNum, &client_bankIBAN, &client_bankNote, &client_taxid,
        &Client_Latitude, &Client_Longitude, &client_zipcode, &client_streetno, &client_floor, &client_apartment,
        &client_avenue, &client_accesscode})
    text->clear();
  Client_Num_Child = User_ID = ID_GROUP = per_level = dayesnum = paytype = client_vatstat = salesman_id = 0;
  client_pc_type = client_pc_count = client_pc_datetype = client_brid = Client_cc_id = client_StorId = 0;
  FatherAccId = FOldClient_Acc_ID = 0;
  Client_Age = TDateTime();
  Client_MaxVal = Client_DisAcc_Acc = payval = client_CreditLimit = Acc_Balance = 0;
  Create_Date = Now();
  Is_Active = true;
  IsSuplier = therepaytype = FOld_IsSuplier = false;
  Cur_Id = FUsersession.AccFunctions()->GetBasicCurrencyId();
  pr_type = -1;
  client_uuid = FUsersession.Functions()->GetNewUuid(false);
  client_deliveryaddress = boost::json::object();
  Acc_IsFreez = "N";
  client_curlist.clear();
  PaymentCondition.Clear();
  CLientCustomField.SetCustomFieldsDefaluts(FUsersession, ClientCustomFieldsVal, false);
  AutoGenerateClientAccount = !UsesSameAccForClients();
  Client_Acc_ID = UsesSameAccForClients() ? FUsersession.Options().AllClientsAcc : 0;
  if (Manipulate_List) Manipulate_List->Clear();
  if (ClientSpecialPrice_List) ClientSpecialPrice_List->Clear();
}

bool TDC_Client::Load(int id, const TDataSet* qry) {
  std::unique_ptr<TQuery> own;
  if (qry == nullptr) {
    own = std::make_unique<TQuery>(&FUsersession.Connection());
    own->SQL().Add("select * from client where Client_ID=" + std::to_string(id) + " limit 1");
    own->Open();
    if (own->IsEmpty()) return false;
    qry = own.get();
  } else if (qry->Eof() && qry->Bof()) {
    return false;
  }
  ReadRow(*qry);
  TDC_acc_chart account(FUsersession);
  account.SetAccInfo(Client_Acc_ID);
  FatherAccId = account.Acc_FatherAcc;
  Acc_Balance = FUsersession.Functions()->RoundVal(account.Acc_Balance, ftNormal);
  Acc_IsFreez = account.Acc_IsFreez;
  FOldClient_Acc_ID = Client_Acc_ID;
  FOld_IsSuplier = IsSuplier;
  CLientCustomField.FillCustomFieldsArrayFrmQry(FUsersession, ClientCustomFieldsVal, *qry, false, true);
  PaymentCondition.SetPaymentConditionVal(client_pc_type, client_pc_count, client_pc_datetype, client_pc_disdayscount,
                                          client_pc_disper, client_pc_disval,
                                          RowYes(*qry, "client_pc_AllowPaperNote"),
                                          RowInt(*qry, "client_pc_PaperNoteDayslimit"));
  // Loading again replaces what the lists held.
  if (Manipulate_List) {
    Manipulate_List->Clear();
    Manipulate_List->Load(Client_ID);
  }
  if (ClientSpecialPrice_List) {
    ClientSpecialPrice_List->Clear();
    ClientSpecialPrice_List->Load(Client_ID, 0);
  }
  return true;
}

void TDC_Client::ReadRow(const TDataSet& q) {
  Client_ID = RowInt(q, "Client_ID");
  Client_Name = RowText(q, "Client_Name");
  Client_F_Name = RowText(q, "Client_F_Name");
  Client_EName = RowText(q, "Client_EName");
  Client_Address = RowText(q, "Client_Address");
  Client_Job = RowText(q, "Client_Job");
  Client_Status = RowText(q, "Client_Status");
  Client_Num_Child = RowInt(q, "Client_Num_Child");
  Client_Gender = RowText(q, "Client_Gender");
  Client_TEL = RowText(q, "Client_TEL");
  Client_Mobile = RowText(q, "Client_Mobile");
  Client_Blood_Group = RowText(q, "Client_Blood_Group");
  Client_Age = ClientRowDate(q, "Client_Age");
  Client_SN = RowText(q, "Client_SN");
  Num_Visit = RowText(q, "Num_Visit");
  User_ID = RowInt(q, "User_ID");
  Create_Date = ClientRowDate(q, "Create_Date");
  Is_Active = RowYes(q, "Is_Active");
  Client_Acc_ID = RowInt(q, "Client_Acc_ID");
  Client_Notes = RowText(q, "Client_Notes");
  Client_MaxVal = ClientRowNumber(q, "Client_MaxVal");
  IsSuplier = RowYes(q, "IsSuplier");
  Cur_Id = RowInt(q, "Cur_Id");
  Client_DisAcc_Acc = ClientRowNumber(q, "Client_DisAcc_Acc");
  ID_GROUP = RowInt(q, "ID_GROUP");
  pr_type = RowInt(q, "pr_type");
  Client_tel2 = RowText(q, "Client_tel2");
  Client_street = RowText(q, "Client_street");
  Client_region = RowText(q, "Client_region");
  Client_city = RowText(q, "Client_city");
  Client_country = RowText(q, "Client_country");
  ClientBarcode = RowText(q, "ClientBarcode");
  per_level = RowInt(q, "per_level");
  ClientTitle = RowText(q, "ClientTitle");
  Clientfollowup = RowText(q, "Clientfollowup");
  therepaytype = RowYes(q, "therepaytype");
  dayesnum = RowInt(q, "dayesnum");
  paytype = RowInt(q, "paytype");
  payval = ClientRowNumber(q, "payval");
  Client_fax = RowText(q, "Client_fax");
  client_vatstat = RowInt(q, "client_vatstat");
  Client_website = RowText(q, "Client_website");
  Client_email = RowText(q, "Client_email");
  salesman_id = RowInt(q, "salesman_id");
  client_pc_type = RowInt(q, "client_pc_type");
  client_pc_count = RowInt(q, "client_pc_count");
  client_pc_datetype = RowInt(q, "client_pc_datetype");
  client_pc_disdayscount = RowText(q, "client_pc_disdayscount");
  client_pc_disper = RowText(q, "client_pc_disper");
  client_pc_disval = RowText(q, "client_pc_disval");
  client_brid = RowInt(q, "client_brid");
  client_uuid = RowText(q, "client_uuid");
  Client_cc_id = RowInt(q, "Client_cc_id");
  client_bank = RowText(q, "client_bank");
  client_bankAccNum = RowText(q, "client_bankAccNum");
  client_bankIBAN = RowText(q, "client_bankIBAN");
  client_bankNote = RowText(q, "client_bankNote");
  client_taxid = RowText(q, "client_taxid");
  client_StorId = RowInt(q, "client_StorId");
  client_CreditLimit = ClientRowNumber(q, "client_CreditLimit");
  Client_Latitude = RowText(q, "Client_Latitude");
  Client_Longitude = RowText(q, "Client_Longitude");
  client_zipcode = RowText(q, "client_zipcode");
  client_streetno = RowText(q, "client_streetno");
  client_floor = RowText(q, "client_floor");
  client_apartment = RowText(q, "client_apartment");
  client_avenue = RowText(q, "client_avenue");
  client_accesscode = RowText(q, "client_accesscode");
  client_deliveryaddress = ParsedAddresses(RowText(q, "client_deliveryaddress"));
  SplitToIntArray(RowText(q, "client_curlist"), ",", client_curlist, true, true);
}

bool TDC_Client::LoadClientByManipulateId(int AManipulateId) {
  const int id = GetClientIdByManipulateId(FUsersession, AManipulateId);
  return id != 0 && Load(id);
}

void TDC_Client::SetDefaultCurrency() {
  if (Client_Acc_ID != 0 && FatherAccId != 0) FUsersession.AccFunctions()->GetAccCurList(FatherAccId, client_curlist);
}

int TDC_Client::GetDefAccFatherId(bool AIsSuplier) const {
  return AIsSuplier ? FUsersession.Options().SupAcc : FUsersession.Options().ClientAcc;
}

// ---- look-ups ------------------------------------------------------------------------------

int TDC_Client::GetClientIdByEmail(Tu_session& usersession, const std::string& AEmail) {
  if (AEmail.empty()) return 0;
  return static_cast<int>(usersession.SlaveConnection()
                              .RunSelect("select Client_ID from client where Client_email=" + SqlQuotedStr(AEmail),
                                         Variant(0))
                              .ToInt64());
}

int TDC_Client::GetClientIdByAccessCode(Tu_session& usersession, const std::string& aAccessCode) {
  if (TrimView(aAccessCode).empty()) return 0;
  return static_cast<int>(
      usersession.SlaveConnection()
          .RunSelect("select Client_ID from client where client_accesscode<>'' and client_accesscode=" +
                         SqlQuotedStr(aAccessCode),
                     Variant(0))
          .ToInt64());
}

int TDC_Client::GetClientIdByManipulateId(Tu_session& Session, int AManipulateId) {
  return static_cast<int>(Session.Connection()
                              .RunSelect("select Client_Id from client_accs where client_accid=" +
                                             std::to_string(AManipulateId),
                                         Variant(0))
                              .ToInt64());
}

int TDC_Client::GetClientVatStat(Tu_session& ASession, int AClientId) {
  if (!ASession.Options().EnableVat) return 0;
  return static_cast<int>(
      ASession.Connection()
          .RunSelect("select client_vatstat from client where Client_ID=" + std::to_string(AClientId), Variant(0))
          .ToInt64());
}

void TDC_Client::RemoteAcccesDisactive(Tu_session& usersession, int AClientId) {
  usersession.Connection().RunCommand("update client set client_accesscode='' where Client_ID=" +
                                      std::to_string(AClientId));
}

// ---- addresses -----------------------------------------------------------------------------

void TDC_Client::UpdateClientAddress() {
  if (!Client_street.empty() || !Client_region.empty() || !Client_city.empty() || !Client_country.empty()) return;
  if (Client_Latitude.empty() || Client_Longitude.empty()) return;
  TDC_Address::CoordinatesToAddress(FUsersession, Client_Latitude, Client_Longitude, Client_country, Client_city,
                                    Client_street, Client_region);
}

std::string TDC_Client::BuildBillAddress() {
  StrArray fields;
  TDC_Address::GetAddressItems(FUsersession, FUsersession.Options().AddressFormat, fields);
  const std::string text = TDC_Address::GetAddressAsString(
      Client_TEL, Client_Mobile, client_zipcode, client_taxid, Client_city, Client_region, client_avenue,
      Client_street, client_streetno, Client_country, client_floor, client_apartment, Client_Address, fields);
  if (text == "{}") return "";
  boost::json::object address = ParsedAddresses(text);
  address["latitude"] = Client_Latitude;
  address["longitude"] = Client_Longitude;
  address["billaddress"] = 1;
  return boost::json::serialize(address);
}

void TDC_Client::AddressToDeliveryAddress() {
  const std::string bill = BuildBillAddress();
  if (bill.empty()) return;
  StrArray fields;
  TDC_Address::GetAddressItems(FUsersession, FUsersession.Options().AddressFormat, fields);
  client_deliveryaddress = ParsedAddresses(TDC_Address::AddBillAddressToDeliveryAddresses(
      FUsersession, bill, boost::json::serialize(client_deliveryaddress), fields));
}

bool TDC_Client::DeliveryAddressToAddress() {
  const std::string bill = TDC_Address::GetBillAddressFromDeliveryAddresses(FUsersession, client_deliveryaddress, true);
  if (bill.empty()) return false;
  const boost::json::object address = ParsedAddresses(bill);
  StrArray fields;
  TDC_Address::GetAddressItems(FUsersession, FUsersession.Options().AddressFormat, fields);
  fields.push_back("latitude");
  fields.push_back("longitude");
  const std::pair<std::string*, const char*> pairs[] = {
      {&Client_TEL, "phone"},           {&Client_Mobile, "mobile"},       {&client_zipcode, "postcode"},
      {&client_taxid, "taxnumber"},     {&Client_city, "city"},           {&Client_region, "region"},
      {&client_avenue, "avenue"},       {&Client_street, "street"},       {&client_streetno, "streetnumber"},
      {&Client_country, "country"},     {&client_floor, "floor"},         {&client_apartment, "apartment"},
      {&Client_Address, "details"},     {&Client_Latitude, "latitude"},   {&Client_Longitude, "longitude"}};
  bool changed = false;
  for (const auto& [field, key] : pairs) {
    if (!StrArrayContains(fields, key)) continue;
    std::string value;
    if (const boost::json::value* v = address.if_contains(key); v && v->is_string()) value = v->as_string().c_str();
    if (*field != value) {
      *field = value;
      changed = true;
    }
  }
  return changed;
}

bool TDC_Client::AddDeliveryAddress(const std::string& aAddress) {
  return TDC_Address::AddDeliveryAddress(FUsersession, client_deliveryaddress, aAddress);
}

}  // namespace quenda
