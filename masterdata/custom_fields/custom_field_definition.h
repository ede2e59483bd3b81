// TDc_CustomField: one definition of `custom_fields`, as its editor loads, checks and saves it.
//
// Saving writes the definition through the custom-field record writer, which also adds or
// changes the column "CustomField_<n>" in the card's table and writes the same definition for
// the sibling cards (bills -> point-of-sale bills, bill lines -> production and point-of-sale
// lines, voucher lines -> collation lines). A new definition takes the next free column number
// of its card. Changing the type or the card of a stored definition asks the user first
// (through DialogMsg; without one the answer is yes); a "no" leaves the stored row unchanged.
// The card must exist with its table, the type must be one of the field types, and every text
// must fit its column whole: a definition from outside (a plug-in) is refused, never cut.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

class TDc_CustomField {
 public:
  using TDialogMsgPro = std::function<int(const std::string& Msg, int DefaultResult)>;
  using TErrorMsgPro = std::function<void(const std::string& Msg)>;

  explicit TDc_CustomField(Tu_session& session);

  void Clear();
  // An unknown id clears the object.
  void Load(int64_t Id);
  // False only when the user declines a confirmation; errors raise EAccountException (9001 no
  // name, 9002 name used on the card, 9003 unknown group, 83 reference without search tag,
  // 9004 no such card, 9005 no such field type, 9006 a text longer than its column), all of
  // them before anything is written.
  bool SaveData(OPerationMode mode);
  void SetClassExternalEvents(TDialogMsgPro DialogMsg, TErrorMsgPro ErrorMsg);

  int64_t CustomFields_ID = 0;
  std::string CustomFields_Name, CustomFields_EName;
  std::string CustomFields_FieldName;
  int CustomFields_Index = 0;
  int CustomFields_CardID = 0;
  int CustomFields_Type = 0;
  std::string CustomFields_ENumValues;
  bool CustomFields_Reciure = false, CustomFields_Unique = false;
  std::string CustomFields_DefVal;
  int CustomFields_GroupId = 0, CustomFields_DisplayWidth = 100, CustomFields_length = 256,
      CustomFields_SearchTag = 0;
  std::string CustomFields_uuid;
  bool CustomFields_ShowInRep = true;

 private:
  void CheckName(OPerationMode mode);
  void CheckCardAndType();
  void CheckTextsFit();
  bool ConfirmChange(const std::string& column, int new_value);
  void NumberNewColumn();
  int64_t StoredInt(const std::string& sql, int64_t def);

  Tu_session& Fsession;
  TDialogMsgPro FDialogMsg;
  TErrorMsgPro FErrorMsg;
};

// Lets the record writer find each card's table and column types; done by SaveData, and by
// whoever writes definitions through the writer directly.
void RegisterCustomFieldCards();

}  // namespace quenda
