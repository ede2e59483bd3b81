/*
 * Translates the two small numbers that custom fields are built on, the field type and the card
 * index, into SQL and reporting terms, and holds the values of one record. A field type selects
 * the column definition, the expression that reads it without NULLs and the type codes for reports
 * and the data builder. A card index selects table and key column, from a fixed list where
 * possible and otherwise from the database. A new field type has to be added to each of the type
 * switches.
 */
#include "masterdata/custom_fields/custom_field.h"

#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"

namespace quenda {

namespace {

// The position in the list below is the card index, so entries must not be reordered or removed.
struct TCardTable {
  const char* table;
  const char* key;
};

// Cards 0-16; card 15 keeps its key here but takes its table from `custom_forms`.
constexpr TCardTable kCards[] = {
    {"material", "Material_id"},          {"client", "Client_ID"},
    {"bill", "Bill_ID"},                  {"acc_bonds", "Bn_id"},
    {"hot_client", "hot_client_id"},      {"hot_res", "res_id"},
    {"acc_moneymoves", "MM_Id"},          {"bill_detail", "Bill_Detail_ID"},
    {"material_class", "Material_Class_ID"}, {"industry_details", "ID"},
    {"industry_details_making", "ID"},    {"pos_bill", "Bill_ID"},
    {"pos_bill_detail", "Bill_Detail_ID"}, {"acc_collation_det", "acold_id"},
    {"paper_note", "pn_id"},              {"", "Acc_Id"},
    {"assets", "Ass_Id"}};
constexpr int kCardCount = static_cast<int>(std::size(kCards));

}  // namespace

// Type 8 takes the default and is reported as a string, although its column holds an integer.
int TCustomField::GetReportFieldType() const {
  switch (FieldType) {
    case 0: return 2;
    case 2: return 4;
    case 7: return 3;
    default: return 1;
  }
}

// For a column CustomField_3, type 7 gives ifnull(CustomField_3,0). Dates and times have no
// neutral value here, so a caller must still expect NULL from them.
std::string TCustomField::GetIsNullVal(const std::string& aFields) const {
  if (IsCustomFieldTextType(FieldType)) return "ifnull(" + aFields + "," + SqlQuotedStr("") + ")";
  if (FieldType == 2 || FieldType == 3) return aFields;
  return "ifnull(" + aFields + ",0)";
}

// Types 0 and 8 reach the default, matching their INT columns.
TMarluxDataBuliderSQL::TFieldType TCustomField::MarluxFieldType() const {
  switch (FieldType) {
    case 1:
    case 5:
    case 6: return TMarluxDataBuliderSQL::ftStringField;
    case 2: return TMarluxDataBuliderSQL::ftDateField;
    case 3: return TMarluxDataBuliderSQL::ftTimeField;
    case 7: return TMarluxDataBuliderSQL::ftFloatField;
    default: return TMarluxDataBuliderSQL::ftIntegerField;
  }
}

// ColObj is left out, since it is a pointer that means nothing outside the process. The keys
// repeat the member names with their spelling.
boost::json::object TCustomField::ToJson() const {
  return {{"FieldNAme", FieldNAme},
          {"FieldId", FieldId},
          {"FieldCap", FieldCap},
          {"FieldType", FieldType},
          {"ENumValues", ENumValues},
          {"DefVal", DefVal},
          {"QueryFieldCaption", QueryFieldCaption},
          {"QueryFieldName", QueryFieldName},
          {"QueryField", QueryField},
          {"QueryCardField", QueryCardField},
          {"QueryCardFieldCaption", QueryCardFieldCaption},
          {"QueryCardFieldName", QueryCardFieldName},
          {"GroupId", GroupId},
          {"CustomFields_length", CustomFields_length},
          {"IsRequired", IsRequired},
          {"IsUniqe", IsUniqe},
          {"CustomFields_DisplayWidth", CustomFields_DisplayWidth},
          {"CustomFields_SearchTag", CustomFields_SearchTag}};
}

boost::json::object TCustomFieldVal::ToJson() const { return {{"Value", Value}, {"Caption", Caption}}; }

TCustomFieldsVal::TCustomFieldsVal(const TCustomFields* ACustomFields) {
  if (ACustomFields != nullptr) SetLength(ACustomFields->Count());
}

// A negative length counts as 0; cast to size_t unchecked, it would ask for an enormous vector.
void TCustomFieldsVal::SetLength(int Alength) { items_.resize(static_cast<size_t>(std::max(Alength, 0))); }

void TCustomFieldsVal::ClearValues() {
  for (auto& v : items_) v.Clear();
}

// Compares display text exactly, so 1 and 1.0 count as different. The size test must come first
// because the loop indexes both lists.
bool TCustomFieldsVal::Compare(const TCustomFieldsVal& other) const {
  if (items_.size() != other.items_.size()) return false;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Value != other.items_[i].Value || items_[i].Caption != other.items_[i].Caption) return false;
  return true;
}

// Captions are dropped; entry i still belongs to field i.
void TCustomFieldsVal::SaveToArray(std::vector<std::string>& Arr) const {
  Arr.clear();
  for (const auto& v : items_) Arr.push_back(v.Value);
}

std::string GetCustomFieldCardTableName(Tu_session& session, int AId) {
  return CustomFieldCardTable(session.Connection(), AId);
}

std::string CustomFieldFixedCardTable(int AId) {
  return AId >= 0 && AId < kCardCount ? kCards[AId].table : "";
}

std::string CustomFieldCardTable(Tconnection& connection, int AId) {
  // Card 15 is excluded because its fixed entry has an empty table name. It goes to the query
  // below, as does an index outside the list, such as 17.
  if (AId >= 0 && AId < kCardCount && AId != 15) return kCards[AId].table;
  const std::string name =
      connection
          .RunSelect("select fm_tbname from custom_forms where fm_id=" + std::to_string(AId), Variant(""))
          .ToString();
  // The stored name becomes an identifier of generated SQL.
  return IsPlainName(name) ? name : std::string();
}

// Card 15 does not need the database here, unlike for its table: its key is fixed as Acc_Id.
std::string GetCustomFieldCardKeyField(int AId) {
  return AId >= 0 && AId < kCardCount ? kCards[AId].key : "tbl_id";
}

// The length matters for type 1 alone: 40 gives VARCHAR(40), while types 5 and 6 have fixed
// widths. Type 7 defaults to 0, the other types to NULL.
std::string GetCustomFieldColumnType(int type, int length) {
  switch (type) {
    case 0:
    case 8: return "INT(11) DEFAULT NULL";
    case 1: return "VARCHAR(" + std::to_string(length) + ")" + " DEFAULT NULL";
    case 2: return "DATE DEFAULT NULL";
    case 3: return "TIME DEFAULT NULL";
    case 5: return "VARCHAR(512) DEFAULT NULL";
    case 6: return "VARCHAR(250) DEFAULT NULL";
    case 7: return "decimal(40,16) DEFAULT 0";
    default: return "";
  }
}

bool IsCustomFieldTextType(int type) { return type == 1 || type == 5 || type == 6; }

// Only the definitions are shared. Card 11 uses those of bill, but its values live in pos_bill, so
// table and key must be looked up with the original index.
int CustomFieldDefinitionCard(int card) {
  switch (card) {
    case 11: return 2;
    case 12: return 7;
    case 13: return 6;
    default: return card;
  }
}

}  // namespace quenda
