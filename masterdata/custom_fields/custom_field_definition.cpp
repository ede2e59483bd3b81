/*
 * Keeps one custom-field definition in memory and carries it from the database through its checks
 * into the record writer. SaveData drives the whole path: it takes a named server lock, runs
 * CheckName (which calls the card, type and length checks), asks about a changed type or card,
 * numbers a new column, and only then copies the members into a TCustomFieldRow for
 * insup_custom_fields. The checks read the public members directly, so a caller fills those first,
 * by hand or through Load. StoredInt is the shared way to compare them with what the database
 * holds.
 */
#include "masterdata/custom_fields/custom_field_definition.h"

#include <utility>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/server_lock.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_field.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "stock/writers/custom_field_writer.h"
#include "stock/writers/sync_ids.h"

namespace quenda {

namespace {

// The field types run from 0 to this number, both ends included.
constexpr int kLastFieldType = 8;
constexpr int kNoCardTerm = 10564;
constexpr int kNoTypeTerm = 10565;
constexpr int kTooLongTerm = 10566;

// A text column of `custom_fields` and the most it holds: characters for VARCHAR, bytes for TEXT.
struct TextLimit {
  int64_t length = 0;
  bool in_bytes = false;
};

// Asks the live schema for the limit, so a widened column needs no change here. A VARCHAR(100)
// gives {100, false}; a type whose name contains "text", such as mediumtext, gives its size with
// in_bytes set. A column that is not found gives length 0, which CheckTextsFit takes as no limit.
TextLimit ColumnLimit(Tconnection& c, const std::string& column) {
  TClientDataSet row;
  c.execute_query(
      "select DATA_TYPE, CHARACTER_MAXIMUM_LENGTH from information_schema.columns where table_schema=DATABASE() "
      "and table_name='custom_fields' and column_name=" + SqlQuotedStr(column),
      row);
  if (row.IsEmpty()) return {};
  row.First();
  const std::string type = RowText(row, "DATA_TYPE");
  return {Variant(RowText(row, "CHARACTER_MAXIMUM_LENGTH")).ToInt64(0), type.find("text") != std::string::npos};
}

class TMasterDataCards : public TCustomFieldCards {
 public:
  // Without a connection only the system's fixed cards are known.
  std::string CardTable(int card_id) override { return CustomFieldFixedCardTable(card_id); }
  std::string CardTable(Tconnection& connection, int card_id) override {
    return CustomFieldCardTable(connection, card_id);
  }
  std::string ColumnType(int field_type, int length) override { return GetCustomFieldColumnType(field_type, length); }
};

}  // namespace

// The writer is handed a pointer, so the object is static and outlives this call. Calling again
// registers the same object, which lets SaveData do it on each save.
void RegisterCustomFieldCards() {
  static TMasterDataCards cards;
  SetCustomFieldCards(&cards);
}

// Clear draws a uuid through the session's connection, so the session must be able to give one at
// construction.
TDc_CustomField::TDc_CustomField(Tu_session& session) : Fsession(session) { Clear(); }

void TDc_CustomField::SetClassExternalEvents(TDialogMsgPro DialogMsg, TErrorMsgPro ErrorMsg) {
  FDialogMsg = std::move(DialogMsg);
  FErrorMsg = std::move(ErrorMsg);
}

void TDc_CustomField::Clear() {
  CustomFields_ID = 0;
  CustomFields_Name.clear(), CustomFields_EName.clear(), CustomFields_FieldName.clear();
  CustomFields_ENumValues.clear(), CustomFields_DefVal.clear();
  CustomFields_Index = CustomFields_CardID = CustomFields_Type = CustomFields_GroupId = CustomFields_SearchTag = 0;
  CustomFields_Reciure = CustomFields_Unique = false;
  CustomFields_DisplayWidth = 100;
  CustomFields_length = 256;
  CustomFields_ShowInRep = true;
  // A new definition has its uuid before it is saved. Load replaces it with the stored one when
  // the row exists.
  CustomFields_uuid = NewServerUuid(Fsession.Connection());
}

void TDc_CustomField::Load(int64_t Id) {
  TClientDataSet row;
  Fsession.Connection().execute_query("select * from custom_fields where CustomFields_ID=" + std::to_string(Id), row);
  Clear();
  if (row.IsEmpty()) return;
  row.First();
  CustomFields_ID = RowInt(row, "CustomFields_ID");
  CustomFields_Name = RowText(row, "CustomFields_Name");
  CustomFields_EName = RowText(row, "CustomFields_EName");
  CustomFields_FieldName = RowText(row, "CustomFields_FieldName");
  CustomFields_Index = RowInt(row, "CustomFields_Index");
  CustomFields_CardID = RowInt(row, "CustomFields_CardID");
  CustomFields_Type = RowInt(row, "CustomFields_Type");
  CustomFields_ENumValues = RowText(row, "CustomFields_ENumValues");
  CustomFields_Reciure = RowYes(row, "CustomFields_Reciure");
  CustomFields_Unique = RowYes(row, "CustomFields_Unique");
  CustomFields_DefVal = RowText(row, "CustomFields_DefVal");
  CustomFields_GroupId = RowInt(row, "CustomFields_GroupId");
  // The fallbacks 100 and 256, and true for CustomFields_ShowInRep below, repeat the defaults set
  // by Clear; change them together.
  CustomFields_DisplayWidth = RowInt(row, "CustomFields_DisplayWidth", 100);
  CustomFields_length = RowInt(row, "CustomFields_length", 256);
  CustomFields_SearchTag = RowInt(row, "CustomFields_SearchTag");
  CustomFields_uuid = RowText(row, "CustomFields_uuid");
  CustomFields_ShowInRep = RowYes(row, "CustomFields_ShowInRep", true);
}

// The default is used twice, for the select and for the conversion to a number. Callers that pass
// 0 read it as "no such row", which relies on stored ids never being 0.
int64_t TDc_CustomField::StoredInt(const std::string& sql, int64_t def) {
  return Fsession.Connection().RunSelect(sql, Variant(def)).ToInt64(def);
}

// The cheap test for an empty name comes first and the search for a duplicate last, when the card
// number it filters on is known to be valid.
void TDc_CustomField::CheckName(OPerationMode mode) {
  const std::string name(TrimView(CustomFields_Name));
  if (name.empty()) throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(535), 9001);
  CheckCardAndType();
  CheckTextsFit();
  std::string sql = "select CustomFields_ID from custom_fields where CustomFields_Name=" + SqlQuotedStr(name) +
                    " and CustomFields_CardID=" + std::to_string(CustomFields_CardID);
  // An edited definition would otherwise find its own row and be refused for keeping its name.
  if (mode == Myedit) sql += " and CustomFields_ID!=" + std::to_string(CustomFields_ID);
  if (StoredInt(sql, 0) != 0) throw EAccountException::CreateTerm(2899, 9002);
}

void TDc_CustomField::CheckCardAndType() {
  Tconnection& c = Fsession.Connection();
  const std::string table = CustomFieldCardTable(c, CustomFields_CardID);
  // Two different failures end here: a card number with no table name, and a table name with no
  // such table in this database.
  if (table.empty() || !c.CheckTableIfExists(table))
    throw EAccountException::CreateErrCode(TermText(kNoCardTerm) + ": " + std::to_string(CustomFields_CardID), 9004);
  if (CustomFields_Type < 0 || CustomFields_Type > kLastFieldType)
    throw EAccountException::CreateErrCode(TermText(kNoTypeTerm) + ": " + std::to_string(CustomFields_Type), 9005);
}

void TDc_CustomField::CheckTextsFit() {
  const std::pair<const char*, const std::string*> texts[] = {{"CustomFields_Name", &CustomFields_Name},
                                                              {"CustomFields_EName", &CustomFields_EName},
                                                              {"CustomFields_ENumValues", &CustomFields_ENumValues},
                                                              {"CustomFields_DefVal", &CustomFields_DefVal}};
  for (const auto& [column, text] : texts) {
    const TextLimit limit = ColumnLimit(Fsession.Connection(), column);
    // The unit matters for text outside ASCII: 100 two-byte letters count as 100 against a
    // VARCHAR(100), but as 200 against a TEXT limit.
    const size_t used = limit.in_bytes ? text->size() : Utf8Length(*text);
    // The test for a positive limit comes first, so the cast to unsigned never turns a negative
    // number into a huge one.
    if (limit.length > 0 && used > static_cast<uint64_t>(limit.length))
      throw EAccountException::CreateErrCode(TermText(kTooLongTerm) + " " + column + " (" +
                                                 std::to_string(limit.length) + "): " + QuotedHead(*text),
                                             9006);
  }
}

// Compares with the stored row, not with what Load read, so a change saved meanwhile by another
// station also counts. The column name goes into the SQL unquoted and must be a literal from the
// code.
bool TDc_CustomField::ConfirmChange(const std::string& column, int new_value) {
  const int64_t stored =
      StoredInt("select " + column + " from custom_fields where CustomFields_ID=" + std::to_string(CustomFields_ID), 0);
  if (stored == new_value) return true;
  const std::string msg = TermText(4305) + " " + TermText(3097);
  // Only the answer 1 means yes; any other result makes SaveData return false.
  return (FDialogMsg ? FDialogMsg(msg, 1) : 1) == 1;
}

// Strips the prefix and compares as numbers, because as text "CustomField_9" would rank above
// "CustomField_10". Columns 1 and 3 give 4, so the gap at 2 is not filled, and a card without
// definitions gives 1. The result holds only while the caller keeps the server lock.
void TDc_CustomField::NumberNewColumn() {
  const int64_t next = StoredInt(
      "select ifnull(max(cast(replace(CustomFields_FieldName,'CustomField_','') as UNSIGNED)),0)+1 from "
      "custom_fields where CustomFields_CardID=" + std::to_string(CustomFields_CardID),
      1);
  CustomFields_Index = static_cast<int>(next);
  CustomFields_FieldName = "CustomField_" + std::to_string(next);
}

bool TDc_CustomField::SaveData(OPerationMode mode) {
  // Only type 8 refers to other records, so a tag left from an earlier type is dropped before the
  // row is built.
  if (CustomFields_Type != 8) CustomFields_SearchTag = 0;
  // One definition save at a time: the name check and the next column number must see the
  // definition another station is writing, and its column is made by statements that end any
  // transaction (a row lock would not last).
  const TServerLock in_line(Fsession.Connection(), "custom_fields");
  // Runs before the questions below, so the user is not asked to confirm a definition that fails
  // these checks.
  CheckName(mode);
  // A "no" to the type question ends the save without asking about the card.
  if (mode != MyInsert && (!ConfirmChange("CustomFields_Type", CustomFields_Type) ||
                           !ConfirmChange("CustomFields_CardID", CustomFields_CardID)))
    return false;
  if (mode == MyInsert) NumberNewColumn();
  // Group 0 means no group. The group must belong to the same card, so a definition moved to
  // another card while keeping its old group is refused too.
  if (CustomFields_GroupId != 0 &&
      StoredInt("select CustomFieldsGroups_ID from custom_fields_groups where CustomFieldsGroups_ID=" +
                    std::to_string(CustomFields_GroupId) +
                    " and CustomFieldsGroups_CardID=" + std::to_string(CustomFields_CardID),
                0) == 0)
    throw EAccountException::CreateTerm(4835, 9003);
  if (CustomFields_Type == 8 && CustomFields_SearchTag == 0) throw EAccountException::CreateTerm(4835, 83);

  // Must come before the writer call, which finds the card's table and column type through this
  // registration.
  RegisterCustomFieldCards();
  TCustomFieldRow row;
  row.CustomFields_Name = CustomFields_Name;
  row.CustomFields_EName = CustomFields_EName;
  row.CustomFields_FieldName = CustomFields_FieldName;
  row.CustomFields_Index = CustomFields_Index;
  row.CustomFields_CardID = CustomFields_CardID;
  row.CustomFields_Type = CustomFields_Type;
  row.CustomFields_ENumValues = CustomFields_ENumValues;
  // These two flags are handed over as "Y" or "N" text, unlike CustomFields_ShowInRep, which is
  // assigned as it is.
  row.CustomFields_Reciure = CustomFields_Reciure ? "Y" : "N";
  row.CustomFields_Unique = CustomFields_Unique ? "Y" : "N";
  row.CustomFields_DefVal = CustomFields_DefVal;
  row.CustomFields_GroupId = CustomFields_GroupId;
  row.CustomFields_DisplayWidth = CustomFields_DisplayWidth;
  row.CustomFields_ShowInRep = CustomFields_ShowInRep;
  row.CustomFields_length = CustomFields_length;
  row.CustomFields_SearchTag = CustomFields_SearchTag;
  row.CustomFields_uuid = CustomFields_uuid;
  TCustomFieldWrite how;
  how.ApplyToSiblingCards = true;
  how.AddToPtpLog = true;
  how.TransActionLogUuid = "getnewuuid";
  // Keeping the returned id ties the object to its stored row after an insert, so a later edit
  // addresses that row.
  CustomFields_ID = insup_custom_fields(Fsession, mode != MyInsert, CustomFields_ID, row, how);
  return true;
}

}  // namespace quenda
