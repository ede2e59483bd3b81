// One user-defined field of a card, the values of one record, and what a card index means.
//
// A field is a real column of its card's table, named "CustomField_<n>"; TCustomField holds one
// loaded definition with the select item that reads it. Values are kept in their display form
// (dates in the session's format), one TCustomFieldVal per field, index-parallel to the fields
// of a TCustomFields. Field types: 0 integer, 1 text, 2 date, 3 time, 4 never loaded, 5 several
// choices, 6 one choice, 7 decimal, 8 reference to a record of another card (by search tag).
#pragma once

#include <boost/json/fwd.hpp>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/data_builder_sql.h"
#include "core/types/account_exception.h"

namespace quenda {

class TMarluxGridCol;
class Tconnection;
class Tu_session;

class TCustomField {
 public:
  TCustomField() = default;
  void Clear() { *this = TCustomField(); }

  bool IsCardField() const { return FieldType == 8; }
  // 2 int, 1 string, 4 date, 3 float (types 0, 1/3/5/6, 2 and 7).
  int GetReportFieldType() const;
  // The expression that reads the field's column without NULLs: text types compare with '',
  // numbers with 0; dates and times stay as they are.
  std::string GetIsNullVal(const std::string& aFields) const;
  // The data-builder field type: string for 1, 5, 6; date 2; time 3; float 7; integer else.
  TMarluxDataBuliderSQL::TFieldType MarluxFieldType() const;
  boost::json::object ToJson() const;

  std::string FieldNAme;
  int FieldId = 0;
  std::string FieldCap;
  int FieldType = 0;
  std::string ENumValues, DefVal;
  TMarluxGridCol* ColObj = nullptr;  // the bound grid column, owned by the grid
  std::string QueryFieldCaption, QueryFieldName, QueryField;
  std::string QueryCardField, QueryCardFieldCaption, QueryCardFieldName;
  int GroupId = 0;
  int CustomFields_length = 0;
  bool IsRequired = false, IsUniqe = false;
  int CustomFields_DisplayWidth = 0;
  int CustomFields_SearchTag = 0;
};

class TCustomFieldVal {
 public:
  void Clear() { Value.clear(), Caption.clear(); }
  void SetValues(std::string AValue, std::string ACaption) { Value = std::move(AValue), Caption = std::move(ACaption); }
  void Assign(const TCustomFieldVal& Aval) { *this = Aval; }
  boost::json::object ToJson() const;

  std::string Value;    // display form
  std::string Caption;  // the referenced record's name (type 8 only)
};

class TCustomFields;

// The values of one record; item i belongs to field i of the TCustomFields it was sized from.
class TCustomFieldsVal {
 public:
  explicit TCustomFieldsVal(const TCustomFields* ACustomFields = nullptr);

  int Count() const { return static_cast<int>(items_.size()); }
  TCustomFieldVal& operator[](int i) { return items_.at(static_cast<size_t>(i)); }
  const TCustomFieldVal& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }

  // Adds empty values or drops them from the end.
  void SetLength(int Alength);
  void ClearValues();
  void Assign(const TCustomFieldsVal& ACustomFieldsVal) { items_ = ACustomFieldsVal.items_; }
  // Same count and every value and caption equal.
  bool Compare(const TCustomFieldsVal& ACustomFields) const;
  void SaveToArray(std::vector<std::string>& Arr) const;

 private:
  std::vector<TCustomFieldVal> items_;
};

// Raised by the value checks: besides code and message it names the offending field's column
// (Sender) and carries the caller's SubObject, so that the caller can find its control.
class ECustomFieldException : public EAccountException {
 public:
  ECustomFieldException(const EAccountException& e, std::string ASender, const void* ASubObject)
      : EAccountException(e), Sender(std::move(ASender)), SubObject(ASubObject) {}
  std::string Sender;
  const void* SubObject;
};

// The table of a card: fixed for the system's cards 0-14 and 16, read from `custom_forms` for
// card 15 and the user forms (empty when the stored name is no plain identifier).
std::string GetCustomFieldCardTableName(Tu_session& session, int AId);
std::string CustomFieldCardTable(Tconnection& connection, int AId);
// The table of a system card without asking the database; "" for card 15 and the user forms.
std::string CustomFieldFixedCardTable(int AId);
std::string GetCustomFieldCardKeyField(int AId);
// The column definition of a field type ("" for type 4 and unknown types).
std::string GetCustomFieldColumnType(int type, int length);
bool IsCustomFieldTextType(int type);  // 1, 5, 6

// Cards 11, 12 and 13 share the definitions of cards 2, 7 and 6.
int CustomFieldDefinitionCard(int card);

}  // namespace quenda
