// TMarluxDataBuliderSQL: the SQL template of one catalogue table, an ordered list of text lines
// that, joined, form the body of the table's database view. Every line of the select list also
// carries a field description (type, caption, relation to other tables), and while a field line
// is added its alias is rewritten so that every view column is named with the prefix "v_":
// ",Cur_Id as Cur_Id" becomes ",Cur_Id as v_Cur_Id", whose view column is v_Cur_Id.
//
// What callers may rely on:
// - Lines keep their declaration order and their field records stay at the same address for
//   the template's life.
// - A field line that yields no name raises EMarluxDataBuilder before anything is added.
// - GetDataField counts select-part lines only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/fwd.hpp>

#include "catalogue/base/data_builder_object.h"

namespace quenda {

class TMarluxDataBuliderTable;

// Options of a template field.
enum TMarluxFieldOption : uint8_t {
  foDefOnSearch,  // shown and searched in the table's lookups
  foSearchByInnerJoin,  // joins to the related table are inner
  foDefOnSearchHidden,  // joined and searched, not shown
  foDenyFilter,
  foDefMainString
};
// A set of options; bit n is option n.
class TMarluxFieldOptions {
 public:
  constexpr TMarluxFieldOptions() = default;
  constexpr TMarluxFieldOptions(std::initializer_list<TMarluxFieldOption> options) {
    for (TMarluxFieldOption o : options) bits_ = static_cast<uint8_t>(bits_ | (1u << o));
  }
  constexpr bool Has(TMarluxFieldOption o) const { return (bits_ >> o) & 1u; }
  constexpr void Include(TMarluxFieldOption o) { bits_ = static_cast<uint8_t>(bits_ | (1u << o)); }
  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool operator==(const TMarluxFieldOptions&) const = default;

 private:
  uint8_t bits_ = 0;
};

class TMarluxDataBuliderSQL {
 public:
  enum TPartType : uint8_t { ptStaticLine, ptSelectPart, ptFromPart, ptJoinPart, ptWherePart, ptOrderPart };
  enum TFieldType : uint8_t {
    ftNone,
    ftPrimaryKey,
    ftKeyForeign,
    ftKeyInnerTree,  // parent id of a self-referencing tree
    ftStringMainField,  // the table's display name
    ftStringField,
    ftIntegerField,
    ftFloatField,
    ftBooleanField,
    ftDateField,
    ftTimeField,
    ftDateTimeField,
    ftOneSelection,
    ftAllGroupsNames,
    ftAllGroupsIDs,
    ftGUIDField
  };
  using TFieldOption = TMarluxFieldOption;
  using enum TMarluxFieldOption;
  using TFieldOptions = TMarluxFieldOptions;
  enum TWhereType : uint8_t { wtMasterKey, wtKeyList, wtTwoDates, wtDate, wtSearchString, wtSearchID };

  struct TSQLField {
    std::string FRelativeKeys;  // comma list of "v_" key columns of the related table
    std::string Name;  // comma list: the view column, then alternative names
    std::string OriginName;  // the expression before " as "
    std::string Caption;
    int32_t RelativeSearchTagID = 0;  // default search of the related table, instead of keys
    TFieldType FieldType = ftNone;
    TFieldOptions FieldOptions;
    TMarluxDataBuliderTable* OwnerTable = nullptr;
    bool IsCurrency = false;
    // For an amount: a view column of the same table or a field domain naming the row's
    // currency id, exchange rate and date.
    std::string RelatedCurrIDField, RelatedEqualField, RelatedCurrDateField;

    // The first entry of Name.
    std::string ViewName() const;
    bool IsSameFieldName(std::string_view AName) const;
    // FRelativeKeys; when empty and a search tag is set, the key column of the catalogue table
    // whose default search that is (kept once found).
    const std::string& RelativeKeys();
  };
  using PSQLField = TSQLField*;

  struct TLine {
    std::string RawString;
    TSQLField Field;  // meaningful for select-part lines
    TPartType PartType = ptStaticLine;
    TWhereType WhereType = wtMasterKey;
    std::string WhereCaption, WhereName, KeyName, RelativeKeys, KeyCaption;
  };

  TMarluxDataBuliderSQL() = default;
  TMarluxDataBuliderSQL(const TMarluxDataBuliderSQL&) = delete;
  TMarluxDataBuliderSQL& operator=(const TMarluxDataBuliderSQL&) = delete;

  // A static line.
  void Add(std::string Line);
  // A select-part field line.
  TSQLField& Add(std::string Line, TFieldType FieldType, std::string FieldCaption, std::string_view AltFieldNames = {});
  // The same with the options set exactly (replacing what the type adds); nothing for "".
  TSQLField* Add(std::string Line, TFieldType FieldType, std::string FieldCaption, TFieldOptions FieldOptions);
  // A where-part line; nothing for "".
  void Add(std::string Line, TWhereType WhereType, std::string WhereCaption, std::string WhereName);
  // An amount; nothing for "".
  TSQLField* AddCurrencyField(std::string Line, std::string FieldCaption, std::string RelatedCurrIDField,
                              std::string RelatedEqualField, std::string RelatedCurrDateField,
                              std::string_view AltFieldNames = {});
  // A foreign key to the table whose key column is "v_" + RelativeFields (a comma list).
  TSQLField& AddForeignKey(std::string Line, std::string FieldCaption, std::string_view RelativeFields,
                           std::string_view FieldName = {}, TFieldOptions FieldOptions = {});
  // A foreign key to the table whose default search has that unique id.
  TSQLField& AddForeignKey(std::string Line, std::string FieldCaption, int32_t SearchTagID,
                           std::string_view FieldName = {}, TFieldOptions FieldOptions = {});
  // A parent-id field that makes no tree companion.
  TSQLField& AddForeignTree(std::string Line, std::string FieldCaption, std::string RelativeFields,
                            std::string_view FieldName = {});

  const std::vector<std::unique_ptr<TLine>>& Lines() const { return lines_; }
  TLine* LastLine() const { return lines_.empty() ? nullptr : lines_.back().get(); }
  int DataFieldsCount() const { return data_fields_count_; }
  // The field of the Index-th (from 0) select-part line; null past the end.
  PSQLField GetDataField(int Index) const;
  TMarluxDataBuliderTable* OwnerTable() const { return owner_table_; }
  void SetOwnerTable(TMarluxDataBuliderTable* Table) { owner_table_ = Table; }

  // {"Lines": [...]}; reading replaces the lines.
  std::string AsJSON() const;
  void SetAsJSON(const std::string& Text);
  boost::json::object ToJsonObject() const;
  void FromJsonObject(const boost::json::object& Json);

 private:
  TLine& Append(std::string Line, TPartType PartType);
  TLine& AddFieldLine(std::string Line, TFieldType FieldType, std::string FieldCaption, std::string_view AltFieldNames);

  std::vector<std::unique_ptr<TLine>> lines_;
  int data_fields_count_ = 0;
  TMarluxDataBuliderTable* owner_table_ = nullptr;
};

}  // namespace quenda
