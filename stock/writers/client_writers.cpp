/*
 * Writes a client's card and the client_accs row that links the client to an account.
 * ClientColumns turns the card into one list of column names and SQL literals, and both the insert
 * and the update are built from it, so the two cannot drift apart. Some fields have a marker value
 * that makes the update leave the stored column alone, while the insert writes the whole list.
 * insup_Client settles the id, runs the statement and, when asked, hands the resulting id to
 * insup_client_accs.
 */
#include "stock/writers/client_writers.h"

#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/types/term_text.h"
#include "session/base/session.h"
#include "core/db/row_statement.h"
#include "stock/writers/sync_ids.h"

namespace quenda {

namespace {

// The literal goes into the statement as it stands, so a new column has to get it from one of the
// Sql helpers.
struct TClientColumn {
  const char* name;
  std::string literal;
  bool marked;  // holds its marker: left out of an update
};

// Carriage returns go first and the empty test follows, so a text made of them alone also becomes
// "{}".
std::string DeliveryAddress(std::string text) {
  std::erase(text, '\r');
  return text.empty() ? "{}" : text;
}

// Every written column in the order of the insert's column list (client_uuid apart).
std::vector<TClientColumn> ClientColumns(const TClientRow& r) {
  // The marker differs by column. Client_Acc_ID -1 keeps the stored account on update, but pr_type
  // is marked by -2, so -1 is written there. Without a marker argument the default INT64_MIN
  // applies, and an ordinary value such as 0 is written.
  const auto i = [](const char* n, int64_t v, int64_t marker = INT64_MIN) {
    return TClientColumn{n, SqlInt(v), v == marker};
  };
  const auto f = [](const char* n, double v, bool marked = false) { return TClientColumn{n, SqlFloat(v), marked}; };
  // The marker text counts only where markable is set; elsewhere it would be stored as plain text.
  // An empty text is no marker and overwrites the stored one.
  const auto t = [](const char* n, const std::string& v, bool markable = false) {
    return TClientColumn{n, SqlText(v), markable && v == kClientTextMarker};
  };
  // Dates have no marker, so an update writes Client_Age and Create_Date too; the caller must fill
  // in the stored values to keep them.
  const auto d = [](const char* n, TDateTime v) { return TClientColumn{n, SqlDateStr(v), false}; };
  // client_deliveryaddress is built by hand because its marker is compared with the text as given,
  // while its literal comes from the cleaned text.
  return {t("Client_Name", r.Client_Name), t("Client_F_Name", r.Client_F_Name), t("Client_EName", r.Client_EName),
          t("Client_Address", r.Client_Address), t("Client_Job", r.Client_Job), t("Client_Status", r.Client_Status),
          i("Client_Num_Child", r.Client_Num_Child), t("Client_Gender", r.Client_Gender),
          t("Client_TEL", r.Client_TEL), t("Client_Mobile", r.Client_Mobile),
          t("Client_Blood_Group", r.Client_Blood_Group), d("Client_Age", r.Client_Age), t("Client_SN", r.Client_SN),
          t("Num_Visit", r.Num_Visit), i("User_ID", r.User_ID), d("Create_Date", r.Create_Date),
          t("Is_Active", r.Is_Active), i("Client_Acc_ID", r.Client_Acc_ID, -1), t("Client_Notes", r.Client_Notes),
          f("Client_MaxVal", r.Client_MaxVal, r.Client_MaxVal == -1), t("IsSuplier", r.IsSuplier, true),
          i("Cur_Id", r.Cur_Id), f("Client_DisAcc_Acc", r.Client_DisAcc_Acc), i("ID_GROUP", r.ID_GROUP),
          i("pr_type", r.pr_type, -2), t("Client_tel2", r.Client_tel2), t("Client_street", r.Client_street),
          t("Client_region", r.Client_region), t("Client_city", r.Client_city), t("Client_country", r.Client_country),
          t("ClientBarcode", r.ClientBarcode), i("per_level", r.per_level, -1), t("ClientTitle", r.ClientTitle),
          t("Clientfollowup", r.Clientfollowup), t("therepaytype", r.therepaytype, true),
          i("dayesnum", r.dayesnum, -1), i("paytype", r.paytype, -1), f("payval", r.payval, r.payval == -1),
          t("Client_fax", r.Client_fax), t("Client_website", r.Client_website), t("Client_email", r.Client_email),
          i("salesman_id", r.salesman_id), i("client_pc_type", r.client_pc_type, -1),
          i("client_pc_count", r.client_pc_count, -1), i("client_pc_datetype", r.client_pc_datetype, -1),
          t("client_pc_disdayscount", r.client_pc_disdayscount, true), t("client_pc_disper", r.client_pc_disper, true),
          t("client_pc_disval", r.client_pc_disval, true), i("client_brid", r.client_brid, -1),
          i("Client_cc_id", r.Client_cc_id), t("client_bank", r.client_bank, true),
          t("client_bankAccNum", r.client_bankAccNum, true), t("client_bankIBAN", r.client_bankIBAN, true),
          t("client_bankNote", r.client_bankNote, true),
          f("client_CreditLimit", r.client_CreditLimit, r.client_CreditLimit == -1),
          i("client_StorId", r.client_StorId, -1), t("Client_Latitude", r.Client_Latitude, true),
          t("Client_Longitude", r.Client_Longitude, true),
          t("client_pc_AllowPaperNote", r.client_pc_AllowPaperNote, true),
          i("client_pc_PaperNoteDayslimit", r.client_pc_PaperNoteDayslimit, -1),
          i("client_vatstat", r.client_vatstat, -1), t("client_curlist", r.client_curlist, true),
          t("client_taxid", r.client_taxid, true),
          {"client_deliveryaddress", SqlText(DeliveryAddress(r.client_deliveryaddress)),
           r.client_deliveryaddress == kClientTextMarker},
          t("client_zipcode", r.client_zipcode, true), t("client_streetno", r.client_streetno, true),
          t("client_floor", r.client_floor, true), t("client_apartment", r.client_apartment, true),
          t("client_avenue", r.client_avenue, true), t("client_accesscode", r.client_accesscode, true)};
}

std::string ClientInsertSql(int64_t id, const TClientRow& r, const std::string& uuid) {
  // Id 0 becomes null, which leaves the number to the database; id 25 is written as 25.
  std::string names = "Client_ID", values = id == 0 ? "null" : SqlInt(id);
  // Names and values grow in the same pass, which keeps their positions matched; client_uuid then
  // closes both lists. The marked flag is not looked at here.
  for (const TClientColumn& c : ClientColumns(r)) {
    names += std::string(",") + c.name;
    values += "," + c.literal;
  }
  return "INSERT INTO Client (" + names + ",client_uuid) VALUES ( " + values + "," + SqlUuid(uuid) + ")";
}

std::string ClientUpdateSql(int64_t id, const TClientRow& r) {
  TRowStatement st = TRowStatement::Update("client", "Client_ID", id);
  // With payval -1 and dayesnum 30 the update sets dayesnum and leaves payval as stored.
  // client_uuid is not in the list, so an update does not touch it.
  for (const TClientColumn& c : ClientColumns(r)) st.SetIf(!c.marked, c.name, c.literal);
  return st.Text("");
}

}  // namespace

int64_t insup_Client(Tu_session& session, int Pmode, int64_t id, const TClientRow& row, const std::string& uuid,
                     bool ManipluateBranch, bool WriteAccountLink) {
  // Any Pmode other than 1 is an update of the given id.
  const bool insert = Pmode == 1;
  if (insert) {
    id = SynchronisedInsertId(session, id, ManipluateBranch, "Client_ID", "Client",
                              "select Client_ID from client where Client_ID=");
  }
  const std::string sql = insert ? ClientInsertSql(id, row, uuid) : ClientUpdateSql(id, row);
  // Both kinds of statement run through this call, and its answer replaces the id: a client
  // inserted with id 0 has its number only from here on.
  id = session.Connection().ExecuteInsert(sql, id, true);
  if (WriteAccountLink) {
    const bool supplier = row.IsSuplier == "Y";
    // Comes after the card because the link needs the final client id. Link id 0 means a new row
    // on insert and a lookup by client on update. An IsSuplier other than "Y" is linked as a
    // client.
    insup_client_accs(session, Pmode, 0, id, row.Client_Acc_ID, TermText(supplier ? 3291 : 1421), supplier);
  }
  return id;
}

int64_t insup_client_accs(Tu_session& session, int Pmode, int64_t id, int64_t client_id, int64_t acc_id,
                          const std::string& acc_type, bool IsSuplier, const std::string& uuid) {
  const bool insert = Pmode == 1;
  if (insert) {
    id = SynchronisedInsertId(session, id, true, "Client_accId", "client_accs",
                              "select Client_accId from client_accs where Client_accId=");
  } else if (id == 0) {
    // An update without a link id finds the row by client. The query sets no order, so for a
    // client with several links the caller should pass the id of the one it means.
    id = session.Connection()
             .RunSelect("select Client_accId from client_accs where client_id= " + SqlInt(client_id), Variant(0))
             .AsInt64();
  }
  TRowStatement st = insert ? TRowStatement::Insert("client_accs", "Client_accId", id)
                            : TRowStatement::Update("client_accs", "Client_accId", id);
  // Both modes set the same columns and no markers apply here, so the caller has to give final
  // values on an update as well.
  st.SetInt("Client_Id", client_id)
      .SetInt("Acc_Id", acc_id)
      .SetText("Client_acc_Type", acc_type)
      .Set("IsSuplier", IsSuplier ? "\"Y\"" : "\"N\"")
      .SetUuid("client_accs_uuid", uuid);
  return st.Run(session.Connection());
}

}  // namespace quenda
