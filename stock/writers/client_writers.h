// Writers of the client card: the client row and its client-account links. Clients and links
// are synchronised between branches, so their inserts take ids through sync_ids.h.
//
// On update, markers leave a column as stored: -1 for the marked integer and float columns,
// -2 for pr_type and a text of one double-quote character for the marked texts. An insert
// writes every column.
#pragma once

#include <cstdint>
#include <string>

#include "common/datetime.h"

namespace quenda {

class Tu_session;

// The text marker of the client writer.
inline constexpr const char* kClientTextMarker = "\"";

struct TClientRow {
  std::string Client_Name, Client_F_Name, Client_EName, Client_Address, Client_Job, Client_Status;
  int64_t Client_Num_Child = 0;
  std::string Client_Gender, Client_TEL, Client_Mobile, Client_Blood_Group;
  TDateTime Client_Age;  // the birth date
  std::string Client_SN, Num_Visit;
  int64_t User_ID = 0;
  TDateTime Create_Date;
  std::string Is_Active = "Y";
  int64_t Client_Acc_ID = -1;  // marker -1
  std::string Client_Notes;
  double Client_MaxVal = -1;          // marker -1
  std::string IsSuplier = kClientTextMarker, client_taxid = kClientTextMarker;
  int64_t Cur_Id = 0;
  double Client_DisAcc_Acc = 0;
  int64_t ID_GROUP = 0, pr_type = -2;  // marker -2
  std::string Client_tel2, Client_street, Client_region, Client_city, Client_country, ClientBarcode;
  int64_t per_level = -1;  // marker -1
  std::string ClientTitle, Clientfollowup, therepaytype = kClientTextMarker;
  int64_t dayesnum = -1, paytype = -1;  // marker -1
  double payval = -1;                   // marker -1
  std::string Client_fax, Client_website, Client_email;
  int64_t salesman_id = 0;
  int64_t client_pc_type = -1, client_pc_count = -1, client_pc_datetype = -1;  // marker -1
  std::string client_pc_disdayscount = kClientTextMarker, client_pc_disper = kClientTextMarker,
              client_pc_disval = kClientTextMarker;
  int64_t client_brid = -1;  // marker -1
  int64_t Client_cc_id = 0;
  std::string client_bank = kClientTextMarker, client_bankAccNum = kClientTextMarker,
              client_bankIBAN = kClientTextMarker, client_bankNote = kClientTextMarker;
  double client_CreditLimit = -1;  // marker -1
  int64_t client_StorId = -1;      // marker -1
  std::string Client_Latitude = kClientTextMarker, Client_Longitude = kClientTextMarker,
              client_pc_AllowPaperNote = kClientTextMarker;
  int64_t client_pc_PaperNoteDayslimit = -1, client_vatstat = -1;  // marker -1
  std::string client_curlist = kClientTextMarker;
  std::string client_deliveryaddress = kClientTextMarker;  // a JSON text; empty is stored "{}"
  std::string client_zipcode = kClientTextMarker, client_streetno = kClientTextMarker,
              client_floor = kClientTextMarker, client_apartment = kClientTextMarker,
              client_avenue = kClientTextMarker, client_accesscode = kClientTextMarker;
};

// Pmode 1 inserts (id by the multi-branch rule), other modes update. With WriteAccountLink the
// client's account link follows (account type text by term 3291 for suppliers, else 1421).
int64_t insup_Client(Tu_session& session, int Pmode, int64_t id, const TClientRow& row,
                     const std::string& uuid = "getnewuuid", bool ManipluateBranch = true,
                     bool WriteAccountLink = false);

// Pmode 1 inserts; other modes update the link, found by client when id is 0.
int64_t insup_client_accs(Tu_session& session, int Pmode, int64_t id, int64_t client_id, int64_t acc_id,
                          const std::string& acc_type, bool IsSuplier, const std::string& uuid = "getnewuuid");

}  // namespace quenda
