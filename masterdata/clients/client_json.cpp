// The client card as JSON and its editing form.
#include "common/json_util.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "stock/forms/form_helpers.h"
#include "masterdata/card/card_json.h"
#include "masterdata/card/card_text.h"
#include "masterdata/clients/client.h"
#include "session/base/session.h"

namespace quenda {

namespace {

using TClientTextKey = std::pair<const char*, std::string TDC_Client::*>;

// Each pair ties a JSON key to a string member. The members belong to the two base structs, and
// pointers to them convert to pointers into TDC_Client, so one table type serves both. The keys
// come out in the order of the pairs.
void PutClientTexts(const TDC_Client& c, boost::json::object& o, std::initializer_list<TClientTextKey> keys) {
  for (const auto& [key, field] : keys) JsonPutStr(o, key, c.*field);
}

// Reads with the same tables PutClientTexts writes with, so a field added to a table enters
// AsQuendaJson and FromQuendaJson together and its key cannot differ between them.
void GetClientTexts(TDC_Client& c, const boost::json::object& o, std::initializer_list<TClientTextKey> keys) {
  for (const auto& [key, field] : keys) JsonGetStr(o, key, c.*field);
}

// The text fields in the order of the JSON, in runs between the other keys.
const std::initializer_list<TClientTextKey> kClientNames = {
    {"Client_Name", &TDC_Client::Client_Name},         {"Client_F_Name", &TDC_Client::Client_F_Name},
    {"Client_EName", &TDC_Client::Client_EName},       {"Client_Address", &TDC_Client::Client_Address},
    {"Client_Job", &TDC_Client::Client_Job},           {"Client_Status", &TDC_Client::Client_Status},
    {"Client_Gender", &TDC_Client::Client_Gender},     {"Client_TEL", &TDC_Client::Client_TEL},
    {"Client_Mobile", &TDC_Client::Client_Mobile},     {"Client_Blood_Group", &TDC_Client::Client_Blood_Group},
    {"Client_SN", &TDC_Client::Client_SN},             {"Num_Visit", &TDC_Client::Num_Visit},
    {"Client_Notes", &TDC_Client::Client_Notes}};
const std::initializer_list<TClientTextKey> kClientPlaces = {
    {"Client_tel2", &TDC_Client::Client_tel2},     {"Client_street", &TDC_Client::Client_street},
    {"Client_region", &TDC_Client::Client_region}, {"Client_city", &TDC_Client::Client_city},
    {"Client_country", &TDC_Client::Client_country}, {"ClientBarcode", &TDC_Client::ClientBarcode}};
const std::initializer_list<TClientTextKey> kClientContacts = {
    {"ClientTitle", &TDC_Client::ClientTitle},     {"Clientfollowup", &TDC_Client::Clientfollowup},
    {"Client_fax", &TDC_Client::Client_fax},       {"Client_website", &TDC_Client::Client_website},
    {"Client_email", &TDC_Client::Client_email}};
const std::initializer_list<TClientTextKey> kClientBank = {
    {"client_bank", &TDC_Client::client_bank},         {"client_bankAccNum", &TDC_Client::client_bankAccNum},
    {"client_bankIBAN", &TDC_Client::client_bankIBAN}, {"client_bankNote", &TDC_Client::client_bankNote}};
const std::initializer_list<TClientTextKey> kClientCoordinates = {
    {"Client_Latitude", &TDC_Client::Client_Latitude}, {"Client_Longitude", &TDC_Client::Client_Longitude}};
const std::initializer_list<TClientTextKey> kClientPostal = {
    {"client_zipcode", &TDC_Client::client_zipcode},     {"client_streetno", &TDC_Client::client_streetno},
    {"client_floor", &TDC_Client::client_floor},         {"client_apartment", &TDC_Client::client_apartment},
    {"client_avenue", &TDC_Client::client_avenue}};

// Each pair is a control name and a term number; the number becomes the label through TermText
// when the form is built. The controls of one call share a single level.
void ClientTextControls(TJsonHelper& json, std::initializer_list<std::pair<const char*, int>> controls, int level) {
  for (const auto& [name, term] : controls) json.AddEditText(name, TermText(term), "", "", true, false, level);
}

}  // namespace

// Writes the card for display and editing. Client_Acc_ID, IsSuplier, the payment condition and the
// delivery addresses are not among the keys, so a reader of this JSON does not learn them here. A
// new key also needs its counterpart in FromQuendaJson if it is to be editable.
void TDC_Client::AsQuendaJson(boost::json::object& AResJson) const {
  const TBc_AccFunctions& acc = *FUsersession.AccFunctions();
  JsonPutInt(AResJson, "Client_ID", Client_ID);
  PutClientTexts(*this, AResJson, kClientNames);
  JsonPutFloat(AResJson, "Client_MaxVal", Client_MaxVal);
  JsonPutFloat(AResJson, "Client_DisAcc_Acc", Client_DisAcc_Acc);
  // The name is looked up at this moment from the id and serves display only: FromQuendaJson reads
  // back the id and no name.
  JsonPutIdName(AResJson, "ID_GROUP", ID_GROUP, acc.GetClientGroup(ID_GROUP));
  JsonPutInt(AResJson, "pr_type", pr_type);
  PutClientTexts(*this, AResJson, kClientPlaces);
  JsonPutInt(AResJson, "per_level", per_level);
  PutClientTexts(*this, AResJson, kClientContacts);
  JsonPutIdName(AResJson, "salesman_id", salesman_id, acc.GetDelName(salesman_id));
  PutClientTexts(*this, AResJson, kClientBank);
  JsonPutFloat(AResJson, "client_CreditLimit", client_CreditLimit);
  PutClientTexts(*this, AResJson, kClientCoordinates);
  JsonPutIdName(AResJson, "FatherAccId", FatherAccId, acc.GetAccName(FatherAccId, true));
  PutClientTexts(*this, AResJson, kClientPostal);
  JsonPutIdName(AResJson, "Client_cc_id", Client_cc_id, acc.Getccname(Client_cc_id));
  JsonPutStr(AResJson, "client_taxid", client_taxid);
  JsonPutInt(AResJson, "client_vatstat", client_vatstat);
  JsonPutIdName(AResJson, "Cur_Id", Cur_Id, acc.GetCurrencyName(Cur_Id));
  // Definitions and values are two parallel lists matched by index. The loop stops at the shorter
  // one: with 5 definitions and 3 loaded values, three keys are written.
  for (int i = 0; i < CLientCustomField.Count() && i < ClientCustomFieldsVal.Count(); ++i)
    JsonPutStr(AResJson, CLientCustomField[i].FieldNAme, ClientCustomFieldsVal[i].Value);
}

// Fills the card without checking or saving it; the rules are applied later by CheckData.
// Client_ID decides what SaveData does next: 0 inserts a client, any other id edits one.
// Client_Acc_ID and IsSuplier are not read and keep the values the object already has.
void TDC_Client::FromQuendaJson(const boost::json::object& AResJson) {
  JsonGetInt(AResJson, "Client_ID", Client_ID);
  GetClientTexts(*this, AResJson, kClientNames);
  JsonGetFloat(AResJson, "Client_MaxVal", Client_MaxVal);
  JsonGetFloat(AResJson, "Client_DisAcc_Acc", Client_DisAcc_Acc);
  JsonGetInt(AResJson, "ID_GROUP", ID_GROUP);
  JsonGetInt(AResJson, "pr_type", pr_type);
  GetClientTexts(*this, AResJson, kClientPlaces);
  JsonGetInt(AResJson, "per_level", per_level);
  GetClientTexts(*this, AResJson, kClientContacts);
  JsonGetInt(AResJson, "salesman_id", salesman_id);
  GetClientTexts(*this, AResJson, kClientBank);
  JsonGetFloat(AResJson, "client_CreditLimit", client_CreditLimit);
  GetClientTexts(*this, AResJson, kClientCoordinates);
  JsonGetInt(AResJson, "FatherAccId", FatherAccId);
  GetClientTexts(*this, AResJson, kClientPostal);
  JsonGetInt(AResJson, "Client_cc_id", Client_cc_id);
  JsonGetStr(AResJson, "client_taxid", client_taxid);
  JsonGetInt(AResJson, "client_vatstat", client_vatstat);
  for (int i = 0; i < CLientCustomField.Count(); ++i) {
    // The values must be as many as the definitions before they are indexed; a card with 4
    // definitions and no values yet would otherwise be read past its end.
    ClientCustomFieldsVal.SetLength(CLientCustomField.Count());
    JsonGetStr(AResJson, CLientCustomField[i].FieldNAme, ClientCustomFieldsVal[i].Value);
  }
  // The currency arrives as the client's only currency; the next save makes it the client's.
  if (AResJson.contains("Cur_Id")) {
    // Cur_Id itself is not set here, because SaveData overwrites it with the front of
    // client_curlist. A 3 gives the list {3}, and the save then sets Cur_Id to 3. A 0 gives {0},
    // which CheckData refuses with 1504.
    int cur = 0;
    JsonGetInt(AResJson, "Cur_Id", cur);
    client_curlist = {cur};
  }
  // The addresses arrive as a text that itself holds JSON. Without the key the present addresses
  // stay; with it they are replaced as a whole. Parsing with an error code does not throw on bad
  // syntax, so a broken text, or a valid one that is no object, such as [1], leaves an empty
  // object.
  if (AResJson.contains("client_deliveryaddress")) {
    std::string text;
    JsonGetStr(AResJson, "client_deliveryaddress", text);
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(text, ec);
    client_deliveryaddress = !ec && v.is_object() ? std::move(v.as_object()) : boost::json::object();
  }
}

// The qualifier is needed: plain ToJson would find this member first, which takes one argument,
// and the call would not compile.
boost::json::object TDC_Client::ToJson(const TQuendaRtti* ctx) const { return quenda::ToJson(*this, ctx); }

// Builds the form without a client, so it holds labels, defaults and choices but no card values.
// Control names equal the keys FromQuendaJson reads; renaming one here alone would lose its input.
std::string TDC_Client::GetControls(Tu_session& Asession) {
  TJsonHelper json;
  json.AddCategorie("maininfo", "", 1);
  json.AddEditText("Client_Name", TermText(535), "", "", true, false, 5, true);
  ClientTextControls(json, {{"Client_F_Name", 295}, {"Client_EName", 69}}, 5);
  json.AddCombo("per_level", TermText(5004), FillPerLevelComboItems(Asession, 0), "0", "", true, 100);

  json.AddCategorie("generalinfo", TermText(288), 1);
  AddSearchFrame(json, Asession, "ID_GROUP", TermText(552), 33, 0, "", -1, "", false, true, 20);
  // Only the first element names std::pair: it fixes the element type of the list, and the bare
  // braces after it are converted to that type.
  for (const auto& [name, term] :
       {std::pair{"client_CreditLimit", 8574}, {"Client_MaxVal", 618}, {"Client_DisAcc_Acc", 3955}})
    json.AddEditFloat(name, TermText(term), 0, "", true, false, 20);
  json.AddCombo("pr_type", TermText(614), FillPriceTypeComboItems(0, Asession), "0", "", true, 20);
  AddSearchFrame(json, Asession, "Client_cc_id", TermText(43), 1, 0, "", -1, "", false, true, 20);
  AddSearchFrame(json, Asession, "salesman_id", TermText(358), 37, 0, "", -1, "", false, true, 20);
  // The form offers a single currency, which FromQuendaJson turns into a one-entry client_curlist.
  AddSearchFrame(json, Asession, "Cur_Id", TermText(135), 21, 0, "", -1, "", false, true, 20);
  ClientTextControls(json, {{"Client_Notes", 70}}, 5);

  json.AddCategorie("contactinfo", TermText(606), 1);
  ClientTextControls(json,
                     {{"Client_TEL", 619}, {"Client_tel2", 620}, {"Client_Mobile", 3570}, {"Client_fax", 621},
                      {"Client_website", 622}, {"Client_email", 164}},
                     5);
  json.AddCategorie("addressinfo", TermText(239), 1);
  ClientTextControls(json,
                     {{"Client_street", 627}, {"Client_region", 625}, {"Client_city", 628}, {"Client_country", 626},
                      {"Client_Address", 624}},
                     5);
  json.AddCategorie("bankinfo", TermText(2482), 1);
  ClientTextControls(json, {{"client_bank", 2641}, {"client_bankAccNum", 2642}}, 10);
  json.AddEditText("client_bankIBAN", "IBAN", "", "", true, false, 10);
  ClientTextControls(json, {{"client_bankNote", 70}}, 10);
  json.AddCategorie("taxinfo", TermText(3745), 1);
  ClientTextControls(json, {{"client_taxid", 1227}}, 10);
  json.AddCombo("client_vatstat", "VAT", TermComboItems({{3755, 1}, {4989, 0}, {3756, 2}, {431, 3}}, 1), "0", "",
                true, 10);
  return json.AsString(false);
}

}  // namespace quenda
