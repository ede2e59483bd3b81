#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "masterdata/card/card_text.h"
#include "pos/pos_sql_p.h"
#include "pos/pos_json_p.h"
#include "pos/restaurant_cards.h"
#include "pos/restaurant_cards_p.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/cascade_deletes.h"

namespace quenda {

using detail_pos::Int;

TDC_TableCard::TDC_TableCard(Tu_session& session) : TDc_Card(session) { TDC_TableCard::Clear(false); }

void TDC_TableCard::Clear(bool /*SetDefaults*/) {
  Tb_ID = 0;
  TB_Code.clear();
  TB_Status = 0;
  TB_IsActive = true;
  TB_Notes.clear();
  TB_CHNum = 0;
  per_level = 0;
  Tb_Temp = false;
  Tb_ismangment = false;
  tb_index = 0;
  tb_uuid = Session().Functions()->GetNewUuid(false);
}

bool TDC_TableCard::Load(int Id, const TDataSet* AQry) {
  Clear(false);
  std::unique_ptr<TQuery> own;
  const TDataSet* row = AQry;
  if (!row) {
    if (Id == 0) return false;
    own = Session().Connection().CreateQuery();
    own->SQL().Add("select * from tb where tb_id=" + Int(Id));
    own->Open();
    row = own.get();
  }
  if (row->IsEmpty()) return false;
  Tb_ID = row->FieldByName("TB_ID").AsInteger();
  TB_Code = row->FieldByName("TB_Code").AsString();
  TB_SecID = row->FieldByName("TB_SecID").AsInteger();
  TB_Status = row->FieldByName("TB_Status").AsInteger();
  TB_IsActive = row->FieldByName("TB_IsActive").AsString() == "Y";
  TB_Notes = row->FieldByName("TB_Notes").AsString();
  TB_CHNum = row->FieldByName("TB_ChNum").AsInteger();
  per_level = row->FieldByName("per_level").AsInteger();
  Tb_Temp = row->FieldByName("Tb_Temp").AsInteger() == 1;
  Tb_ismangment = row->FieldByName("Tb_ismangment").AsInteger() == 1;
  tb_index = row->FieldByName("tb_index").AsInteger();
  tb_uuid = row->FieldByName("tb_uuid").AsString();
  return true;
}

bool TDC_TableCard::CheckData(OPerationMode /*mode*/) {
  CheckFileOpen();
  if (TrimView(TB_Code).empty()) RefuseCard(16410, TermPair(2880, 535));
  if (TB_SecID == 0) RefuseCard(16411, TermPair(2880, 3064));
  std::string sql = "Select TB_ID from tb Where TB_Code = " + SqlQuotedStr(TB_Code) + " and TB_SecID=" +
                    Int(TB_SecID) + " and TB_IsActive='Y'";
  if (Tb_ID != 0) sql += " and TB_ID!=" + Int(Tb_ID);
  if (Session().Connection().RunSelect(sql, Variant(0)).ToInt64() != 0)
    RefuseCard(16412, TermText(2899) + " (" + TermText(535) + ")");
  return true;
}

bool TDC_TableCard::SaveData(OPerationMode mode, bool ACheckData, bool /*AddToPtpLog*/,
                             const std::string& /*TransActionLogUuid*/) {
  const bool update = mode != MyInsert && Tb_ID != 0;
  std::string uuid = tb_uuid;
  if (!update && (uuid.empty() || uuid == "getnewuuid")) uuid = Session().Functions()->GetNewUuid(false);
  std::string sql = update ? "update tb set " : "insert tb set TB_ID=null,";
  sql += " TB_Code = " + SqlQuotedStr(TB_Code) + ",TB_SecID = " + Int(TB_SecID) + ",TB_Status = " + Int(TB_Status) +
         ",TB_IsActive = " + SqlQuotedStr(YN(TB_IsActive)) + ",TB_Notes = " + SqlQuotedStr(TB_Notes) +
         ",TB_ChNum = " + Int(TB_CHNum) + ",per_level = " + Int(per_level) + ",Tb_Temp = " + (Tb_Temp ? "1" : "0") +
         ",Tb_ismangment = " + (Tb_ismangment ? "1" : "0") + ",tb_index= " + Int(tb_index);
  if (update) sql += " where  TB_ID=" + Int(Tb_ID);
  else sql += ",tb_uuid = " + SqlQuotedStr(uuid);
  int64_t id = 0;
  SaveCard(mode, ACheckData, "tb", [&] {
    id = Session().Connection().ExecuteInsert(sql, update ? Tb_ID : 0);
    return id != 0;
  });
  Tb_ID = static_cast<int>(id);
  tb_uuid = uuid;
  return Tb_ID != 0;
}

bool TDC_TableCard::Delete(bool /*ACheckData*/, bool /*AddToPtpLog*/, const std::string& /*TransActionLogUuid*/,
                           const TProcControl& /*SendToRecycle*/) {
  // The cascade refuses an open table and only deactivates one that has bills.
  DeleteRestaurantTable(Session(), Tb_ID, 0, 0);
  Clear(false);
  return true;
}

bool TDC_TableCard::DisableTable() {
  if (Tb_ID == 0) return false;
  if (TB_Status == 1 || TB_Status == 3) RefuseCard(16413, TermText(3066));
  TB_Status = 2;
  SaveData(Myedit, true, true, "getnewuuid");
  return true;
}

bool TDC_TableCard::EnableTable() {
  if (Tb_ID == 0) return false;
  if (TB_Status == 2) {
    TB_Status = 0;
    SaveData(Myedit, true, true, "getnewuuid");
  }
  return true;
}

void TDC_TableCard::SaveTbIndex() {
  Session().Connection().RunCommand("update tb set tb_index=" + Int(tb_index) + " where TB_ID=" + Int(Tb_ID));
}

void TDC_TableCard::AsQuendaJson(boost::json::object& AResJson) const {
  AResJson["Tb_ID"] = Tb_ID;
  AResJson["TB_Code"] = TB_Code;
  AResJson["TB_SecID"] = {{"id", TB_SecID},
                          {"name", Session().StorFunctions()->LookupName("GetTbSectionName", TB_SecID)}};
  AResJson["TB_IsActive"] = TB_IsActive ? 1 : 0;
  AResJson["TB_Notes"] = TB_Notes;
  AResJson["TB_CHNum"] = TB_CHNum;
  AResJson["per_level"] = per_level;
  AResJson["Tb_ismangment"] = Tb_ismangment ? 1 : 0;
  AResJson["tb_uuid"] = tb_uuid;
}

void TDC_TableCard::FromQuendaJson(const boost::json::object& o) {
  using namespace detail_pos_json;
  ReadText(o, "TB_Code", TB_Code);
  ReadInt(o, "TB_SecID", TB_SecID);
  ReadFlag(o, "TB_IsActive", TB_IsActive);
  ReadText(o, "TB_Notes", TB_Notes);
  ReadInt(o, "TB_CHNum", TB_CHNum);
  ReadInt(o, "per_level", per_level);
  ReadFlag(o, "Tb_ismangment", Tb_ismangment);
}

void detail_pos_cards::AddTableControls(TJsonHelper& json, Tu_session& session, bool with_hall) {
  json.AddEditText("TB_Code", TermText(257), "", "", true, false, 5, true);
  if (with_hall) AddSearchFrame(json, session, "TB_SecID", TermText(256), 70, 0, "", -1, "", false, true, 5, "", true);
  json.AddEditInteger("TB_CHNum", TermText(260), 0, "", true, false, 5);
  json.AddCheckBox("Tb_ismangment", TermText(259), false, true, 5);
  json.AddCombo("per_level", TermText(5004), FillPerLevelComboItems(session, 0), with_hall ? "" : "0", "", true, 100);
  json.AddEditText("TB_Notes", TermText(70), "", "", true, false, 5);
  json.AddCheckBox("TB_IsActive", TermText(2426), true, true, 5);
}

std::string TDC_TableCard::GetControls(Tu_session& Asession) {
  TJsonHelper json;
  json.AddCategorie("main", "", 1);
  detail_pos_cards::AddTableControls(json, Asession, true);
  return json.AsString(false);
}

}  // namespace quenda
