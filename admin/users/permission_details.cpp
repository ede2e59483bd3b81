#include "admin/users/permission_details.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "session/base/session.h"
#include "admin/users/lang_names_p.h"
#include "admin/users/user_writers.h"

namespace quenda {
namespace {

struct KindTable {
  int kind;
  const char* id_column;
  const char* table;
  const char* name_column;
  const char* latin_name_column;
};

// In the order the type list unites them.
constexpr KindTable kKindTables[] = {
    {1, "BType_ID", "bill_type", "BType_Name", "BType_EName"},
    {2, "bn_typeid", "bond_type", "bn_name", "bn_Ename"},
    {3, "pos.id", "pos", "POS_Name", "POS_EName"},
    {4, "Ortype_Id", "or_type", "Ortype_Name", "Ortype_EName"},
    {5, "pnt_id", "paper_notetype", "pnt_name", "pnt_ename"},
    {6, "Pnop_id", "paper_operationtype", "Pnop_name", "Pnop_ename"},
    {8, "rep_id", "cust_reports", "rep_name", "rep_ename"},
};

TPermission_details::CustomFormsReader& FormsReader() {
  static TPermission_details::CustomFormsReader reader = nullptr;
  return reader;
}

}  // namespace

bool TPermission_detail::GetPerVal(int AIndex) const {
  return AIndex >= 1 && static_cast<size_t>(AIndex) <= permission.size() && permission[AIndex - 1] == '1';
}

void TPermission_detail::SetPerVal(int index, bool Value) {
  if (index < 1) return;
  if (permission.size() < static_cast<size_t>(index)) permission.resize(index, '0');
  permission[index - 1] = Value ? '1' : '0';
}

void TPermission_details::SetCustomFormsReader(CustomFormsReader reader) { FormsReader() = reader; }

TPermission_detail& TPermission_details::Add(int per_type, int per_type_det, const std::string& name) {
  auto item = std::make_unique<TPermission_detail>();
  item->per_type = per_type;
  item->per_type_det = per_type_det;
  item->per_type_Name = name;
  items_.push_back(std::move(item));
  return *items_.back();
}

void TPermission_details::LoadTypes() {
  Clear();
  Tconnection& c = FSession->Connection();
  auto q = c.CreateQuery();
  for (const auto& k : kKindTables) {
    if (!c.CheckTableIfExists(k.table)) continue;
    if (!q->SQL().Text().empty()) q->SQL().Add("union");
    q->SQL().Add(std::string("select ") + k.id_column + " as id," + LangNameColumn(*FSession, k.table, k.name_column, k.latin_name_column, "BType_Name") + "," +
                 std::to_string(k.kind) + " as typeid");
    q->SQL().Add(std::string("from ") + k.table);
  }
  if (!q->SQL().Text().empty()) {
    q->SQL().Add("order by typeid,id");
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
      Add(q->FieldByName("typeid").AsInteger(), q->FieldByName("id").AsInteger(),
          q->FieldByName("BType_Name").AsString());
  }
  if (FormsReader())
    for (const auto& [id, name] : FormsReader()(*FSession)) Add(7, id, name);
}

void TPermission_details::Load(int AUserId) {
  SetDefalutPermissions(false);
  auto q = FSession->Connection().CreateQuery();
  q->SQL().Add("select * from permission_details where user_id=" + std::to_string(AUserId));
  q->Open();
  for (q->First(); !q->Eof(); q->Next())
    if (auto* item = GetItemByType(q->FieldByName("per_type").AsInteger(), q->FieldByName("per_type_det").AsInteger()))
      item->permission = q->FieldByName("permission").AsString();
}

bool TPermission_details::SaveData(OPerationMode, int AUserId) {
  if (AUserId == 1) return true;
  DeleteRecords(AUserId);
  for (const auto& item : items_)
    insert_permission_details(*FSession, AUserId, item->permission, item->per_type, item->per_type_det);
  return true;
}

bool TPermission_details::DeleteRecords(int AUser) {
  return FSession->Connection().RunCommand("delete from permission_details where user_id=" + std::to_string(AUser));
}

TPermission_detail* TPermission_details::GetItemByType(int Aper_type, int Aper_type_det) const {
  for (const auto& item : items_)
    if (item->per_type == Aper_type && item->per_type_det == Aper_type_det) return item.get();
  return nullptr;
}

int TPermission_details::GetTypeCount(int Aper_type) const {
  int n = 0;
  for (const auto& item : items_) n += item->per_type == Aper_type;
  return n;
}

void TPermission_details::SetDefalutPermissions(bool AGrantAll) {
  for (auto& item : items_) item->permission.assign(100, AGrantAll ? '1' : '0');
}

}  // namespace quenda
