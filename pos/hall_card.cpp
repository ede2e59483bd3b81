#include <boost/json.hpp>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "masterdata/card/card_text.h"
#include "pos/pos_sql_p.h"
#include "pos/pos_json_p.h"
#include "pos/restaurant_cards.h"
#include "pos/restaurant_cards_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/picture_blob.h"
#include "stock/writers/pos_writers.h"

namespace quenda {

namespace detail_hall_card {
constexpr int kHallCardTable = 17;
}  // namespace detail_hall_card

using detail_pos::Int;

TDC_HallCard::TDC_HallCard(Tu_session& session) : TDc_Card(session) { TDC_HallCard::Clear(false); }

void TDC_HallCard::Clear(bool /*SetDefaults*/) {
  Sec_ID = 0;
  Sec_Name.clear();
  Sec_Notes.clear();
  Is_active = true;
  Create_date = TDateTime();
  User_id = 0;
  havetax = true;
  sec_brid = Session().Branch() ? Session().Branch()->br_id : 0;
  sec_ccid = 0;
  sec_billtypeid = 0;
  sec_desgin.clear();
}

bool TDC_HallCard::Load(int Id) {
  auto q = Session().Connection().CreateQuery();
  q->SQL().Add("select section.* ");
  q->SQL().Add("from section where Sec_ID=" + Int(Id));
  q->Open();
  if (q->IsEmpty()) {
    Clear(true);
    return false;
  }
  Sec_ID = q->FieldByName("Sec_ID").AsInteger();
  Sec_Name = q->FieldByName("Sec_Name").AsString();
  Sec_Notes = q->FieldByName("Sec_Notes").AsString();
  Is_active = q->FieldByName("Is_active").AsString() == "Y";
  Create_date = q->FieldByName("Create_date").AsDateTime();
  User_id = q->FieldByName("User_id").AsInteger();
  havetax = q->FieldByName("havetax").AsString() == "Y";
  sec_brid = q->FieldByName("sec_brid").AsInteger();
  sec_ccid = q->FieldByName("sec_ccid").AsInteger();
  sec_billtypeid = q->FieldByName("sec_billtypeid").AsInteger();
  // Only a JPEG is a drawing of the hall.
  const std::string pic = q->FieldByName("sec_desgin").AsString();
  sec_desgin = pic.size() > 2 && static_cast<unsigned char>(pic[0]) == 0xFF &&
                       static_cast<unsigned char>(pic[1]) == 0xD8
                   ? pic
                   : std::string();
  return true;
}

bool TDC_HallCard::CheckData(OPerationMode /*mode*/) {
  CheckFileOpen();
  if (TrimView(Sec_Name).empty()) RefuseCard(16401, TermPair(2880, 261));
  std::string sql = "Select Sec_ID from section Where Sec_Name = " + SqlQuotedStr(Sec_Name);
  if (Sec_ID != 0) sql += " and Sec_ID!=" + Int(Sec_ID);
  if (Session().Connection().RunSelect(sql, Variant(0)).ToInt64() != 0)
    RefuseCard(16402, TermText(2899) + " (" + TermText(261) + ")");
  CheckCardTable(detail_hall_card::kHallCardTable);
  return true;
}

bool TDC_HallCard::SaveData(OPerationMode mode, bool ACheckData, bool /*AddToPtpLog*/,
                            const std::string& /*TransActionLogUuid*/) {
  // Before the checks, so that they see the name as it is stored: "a-b" meets a stored "a b".
  std::replace(Sec_Name.begin(), Sec_Name.end(), '-', ' ');
  const bool insert = mode == MyInsert || Sec_ID == 0;
  Tconnection& c = Session().Connection();
  std::string sql = insert ? "insert section set Sec_ID=null," : "update section set ";
  sql += " Sec_Name=" + SqlQuotedStr(Sec_Name) + " ,Sec_Notes=" + SqlQuotedStr(Sec_Notes) +
         " ,Is_active=" + SqlQuotedStr(YN(Is_active));
  if (insert) {
    if (Create_date.Value() == 0) Create_date = c.NowServer();
    if (User_id == 0) User_id = Session().user().UserID;
    sql += " ,Create_date=" + SqlDateStr(Create_date);
  }
  sql += " ,User_id=" + Int(User_id) + " ,havetax=" + SqlQuotedStr(YN(havetax)) + " ,sec_brid=" + Int(sec_brid) +
         " ,sec_ccid=" + Int(sec_ccid) + " ,sec_billtypeid=" + Int(sec_billtypeid) + " ,sec_desgin=null";
  if (!insert) sql += " where  Sec_ID=" + Int(Sec_ID);
  int64_t id = 0;
  SaveCard(mode, ACheckData, "section", [&] {
    id = c.ExecuteInsert(sql, insert ? 0 : Sec_ID);
    SavePictureToBlob(Session(), sec_desgin, "section", id, "sec_desgin", "Sec_ID");
    return id != 0;
  });
  Sec_ID = static_cast<int>(id);
  return Sec_ID != 0;
}

bool TDC_HallCard::Delete(bool /*ACheckData*/, bool /*AddToPtpLog*/, const std::string& /*TransActionLogUuid*/,
                          const TProcControl& /*SendToRecycle*/) {
  if (Session().Connection().RunSelect("select TB_SecID from tb where TB_SecID =" + Int(Sec_ID) + " limit 1",
                                       Variant(0)).ToInt64() != 0)
    RefuseCard(16403, TermText(4740));
  return DeleteCard(detail_hall_card::kHallCardTable, [&] {
    Session().Connection().RunCommand("delete from section where Sec_ID =" + Int(Sec_ID));
    return 1;
  });
}

void TDC_HallCard::AsQuendaJson(boost::json::object& o) const {
  Tu_session& s = Session();
  o["Sec_ID"] = Sec_ID;
  o["Sec_Name"] = Sec_Name;
  o["Sec_Notes"] = Sec_Notes;
  o["Is_active"] = Is_active ? 1 : 0;
  o["havetax"] = havetax ? 1 : 0;
  o["sec_brid"] = {{"id", sec_brid}, {"name", s.Branch() ? s.Branch()->Getbrname(sec_brid) : std::string()}};
  o["sec_ccid"] = {{"id", sec_ccid}, {"name", s.AccFunctions() ? s.AccFunctions()->Getccname(sec_ccid) : ""}};
  o["sec_billtypeid"] = {{"id", sec_billtypeid},
                         {"name", s.StorFunctions()->LookupName("GetBtypeName", sec_billtypeid)}};
}

void TDC_HallCard::FromQuendaJson(const boost::json::object& o) {
  using namespace detail_pos_json;
  ReadText(o, "Sec_Name", Sec_Name);
  ReadText(o, "Sec_Notes", Sec_Notes);
  ReadFlag(o, "Is_active", Is_active);
  ReadFlag(o, "havetax", havetax);
  ReadInt(o, "sec_brid", sec_brid);
  ReadInt(o, "sec_ccid", sec_ccid);
  ReadInt(o, "sec_billtypeid", sec_billtypeid);
}

namespace detail_hall_card {
void AddHallControls(TJsonHelper& json, Tu_session& s) {
  json.AddEditText("Sec_Name", TermText(261), "", "", true, false, 5, true);
  AddSearchFrame(json, s, "sec_billtypeid", TermText(264), 18, 0, "", -1, "", false, true, 5);
  AddSearchFrame(json, s, "sec_ccid", TermText(43), 1, 0, "", -1, "", false, true, 5);
  const int br = s.Branch() ? s.Branch()->br_id : 0;
  AddBranchSearchFrame(s, json, "sec_brid", TermText(61), s.Branch() ? s.Branch()->Getbrname(br) : "", br, "", 100);
  json.AddCheckBox("Is_active", TermText(2426), true, true, 5);
  json.AddCheckBox("havetax", TermText(262), true, true, 5);
}
}  // namespace detail_hall_card

std::string TDC_HallCard::GetControls(Tu_session& Asession) {
  TJsonHelper json;
  json.AddCategorie("main", "", 1);
  detail_hall_card::AddHallControls(json, Asession);
  return json.AsString(false);
}

// ---- a hall with its tables ------------------------------------------------------------------

TBC_hall::TBC_hall(Tu_session& session) : TDC_hall(session) {}
TBC_hall::~TBC_hall() = default;

void TBC_hall::Add(std::unique_ptr<TBC_Table> Value) {
  Value->ParentHall = this;
  FList.push_back(std::move(Value));
}

void TBC_hall::Delete(int index) {
  if (index >= 0 && index < Count()) FList.erase(FList.begin() + index);
}

void TBC_hall::Delete(const TBC_Table* val) {
  auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& t) { return t.get() == val; });
  if (it != FList.end()) FList.erase(it);
}

void TBC_hall::ClearTables() { FList.clear(); }

TBC_Table* TBC_hall::TableByCode(const std::string& tbcode) const {
  for (const auto& t : FList)
    if (t->TB_Code == tbcode) return t.get();
  return nullptr;
}

TBC_Table* TBC_hall::TableByID(int tbid) const {
  for (const auto& t : FList)
    if (t->Tb_ID == tbid) return t.get();
  return nullptr;
}

// The hall and its tables are one card: a table refused half way leaves none of them written, and
// every object gets back the id it had, so that saving again inserts what is not stored.
bool TBC_hall::SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  const int hall_id = Sec_ID;
  std::vector<std::pair<int, int>> table_ids;
  for (const auto& t : FList) table_ids.emplace_back(t->Tb_ID, t->TB_SecID);
  const auto restore = [&] {
    Sec_ID = hall_id;
    for (size_t i = 0; i < FList.size(); ++i) std::tie(FList[i]->Tb_ID, FList[i]->TB_SecID) = table_ids[i];
  };
  Tconnection& c = Session().Connection();
  try {
    RunDocumentTransaction(c, [&] {
      restore();
      TTransactionScope tx(c);
      TDC_hall::SaveData(mode, ACheckData, AddToPtpLog, TransActionLogUuid);
      for (const auto& t : FList) {
        t->TB_SecID = Sec_ID;
        t->SaveData(t->Tb_ID <= 0 ? MyInsert : Myedit, true, true, "getnewuuid");
      }
      tx.Commit();
    });
  } catch (...) {
    restore();
    throw;
  }
  return true;
}

void TBC_hall::SaveTblsIndex() {
  // The hall's positions are one layout, stored all together or not at all; the load that gave
  // them goes on without them (the next one gives them again).
  RunOptionalPart(Session().Connection(), [&] {
    for (const auto& t : FList) t->SaveTbIndex();
  });
}

void TBC_hall::AsQuendaJson(boost::json::object& AResJson) const {
  TDC_hall::AsQuendaJson(AResJson);
  // The list is written as stored, not as held: a fresh load of the hall's tables.
  TBC_hall fresh(Session());
  fresh.Sec_ID = Sec_ID;
  fresh.LoadTables();
  boost::json::array list;
  for (int i = 0; i < fresh.Count(); ++i) {
    boost::json::object t;
    fresh.GetItem(i).AsQuendaJson(t);
    list.push_back(std::move(t));
  }
  AResJson["tablelist"] = std::move(list);
}

void TBC_hall::FromQuendaJson(const boost::json::object& AResJson) {
  TDC_hall::FromQuendaJson(AResJson);
  ClearTables();
  const boost::json::value* list = AResJson.if_contains("tablelist");
  if (!list || !list->is_array()) return;
  for (const boost::json::value& e : list->as_array()) {
    if (!e.is_object()) continue;
    auto t = std::make_unique<TBC_Table>(Session());
    int id = 0;
    detail_pos_json::ReadInt(e.as_object(), "Tb_ID", id);
    if (id != 0) t->Load(id);
    t->FromQuendaJson(e.as_object());
    Add(std::move(t));
  }
}

std::string TBC_hall::GetControls(Tu_session& Asession) {
  TJsonHelper json;
  json.AddCategorie("main", "", 1);
  detail_hall_card::AddHallControls(json, Asession);
  json.OpenGroup("tablelist", "", 9);
  detail_pos_cards::AddTableControls(json, Asession, false);
  json.CloseGroup();
  return json.AsString(false);
}

int TBC_hall::AddTable(Tu_session& Session, int SecId, int GarsonId, const std::string& Tb_Code, int ASuperVisorId) {
  Tconnection& c = Session.Connection();
  const std::string code = SqlQuotedStr(Tb_Code);
  if (c.RunSelect("select TB_ID from tb where TB_IsActive='Y' and TB_Code=" + code + " and TB_SecID=" + Int(SecId),
                  Variant(0)).ToInt64() != 0)
    RefuseCard(1471, TermText(2899));
  if (Tb_Code.empty()) return 0;
  // The table and its activity row go together.
  TTransactionScope tx(c);
  int id = static_cast<int>(c.RunSelect("select TB_ID from tb where TB_IsActive='N' and Tb_Temp=0 and TB_Code=" +
                                            code + " and TB_SecID=" + Int(SecId),
                                        Variant(0)).ToInt64());
  if (id != 0) {
    c.RunCommand("update tb set TB_IsActive='Y' where TB_ID=" + Int(id));
  } else {
    TDC_TableCard t(Session);
    t.TB_Code = Tb_Code;
    t.TB_SecID = SecId;
    t.Tb_Temp = true;
    t.SaveData(MyInsert, true, true, "getnewuuid");
    id = t.Tb_ID;
  }
  TResActivity row;
  row.recordtype = 10;
  row.tbid = id;
  row.userid = Session.user().UserID;
  row.garsonid = GarsonId;
  row.billstat = 1;
  row.delid = Session.Options().Cur_PosDel;
  row.adminid = ASuperVisorId;
  insup_Res_ActivityLog(Session, 1, 0, row);
  tx.Commit();
  return id;
}

}  // namespace quenda
