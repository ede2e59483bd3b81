// The writer of user-defined field definitions. Besides the definition row it makes the field's
// column exist in its card's table, through the card catalogue that master data registers
// (which table a card keeps its rows in and the column type of a field type), and it can write
// the same definition for the sibling cards (bill lines 7 -> 9, 10, 12; bills 2 -> 11; voucher
// lines 6 -> 13).
#pragma once

#include <cstdint>
#include <string>

namespace quenda {

class Tconnection;
class Tu_session;

class TCustomFieldCards {
 public:
  virtual ~TCustomFieldCards() = default;
  // The table that holds the rows of the card; empty for an unknown card.
  virtual std::string CardTable(int card_id) = 0;
  // The same where the answer is stored in the database the field is written to.
  virtual std::string CardTable(Tconnection& connection, int card_id) { return CardTable(card_id); }
  virtual std::string ColumnType(int field_type, int length) = 0;
};
// Process-wide; none (the default) leaves the card tables as they are.
void SetCustomFieldCards(TCustomFieldCards* cards);

struct TCustomFieldRow {
  std::string CustomFields_Name, CustomFields_EName, CustomFields_FieldName;
  int64_t CustomFields_Index = 0, CustomFields_CardID = 0, CustomFields_Type = 0;
  std::string CustomFields_ENumValues, CustomFields_Reciure, CustomFields_Unique, CustomFields_DefVal;
  int64_t CustomFields_GroupId = 0, CustomFields_DisplayWidth = 0;
  bool CustomFields_ShowInRep = false;
  int64_t CustomFields_length = 256;  // kept within 256..10000 (above 10000: 9999)
  int64_t CustomFields_SearchTag = 0;
  std::string CustomFields_uuid;
};

struct TCustomFieldWrite {
  bool ApplyToSiblingCards = false;
  bool JustIndex = false;  // only the position changes
  bool AddToPtpLog = false;
  std::string TransActionLogUuid = "getnewuuid";
};

// A field name that is not a plain identifier raises EAccountException before anything is written.
// The columns (of the card and its sibling cards) are made first, as changing a table commits on
// its own; the definition rows and journal lines then go in one transaction.
int64_t insup_custom_fields(Tu_session& session, bool IsUpdate, int64_t id, TCustomFieldRow row,
                            const TCustomFieldWrite& how = {});
// The same on `connection`; the journal is written only when a session is given (a schema
// upgrade may run on a connection no session owns).
int64_t insup_custom_fields(Tconnection& connection, Tu_session* session, bool IsUpdate, int64_t id,
                            TCustomFieldRow row, const TCustomFieldWrite& how = {});

}  // namespace quenda
