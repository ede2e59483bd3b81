/*
 * Turns the custom-field values of one record into caption and value pairs for a printed report.
 * ReadFields does the database work in two steps: it reads the card's definitions, then selects
 * exactly those columns from the card's own table for the one record. Both public overloads call
 * it and differ only in where they put the result, so their order and their handling of missing
 * records are the same.
 */
#include "masterdata/custom_fields/custom_field_rep_variables.h"


#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/json/rep_variables.h"
#include "masterdata/custom_fields/value_forms_p.h"
#include "masterdata/custom_fields/custom_field.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"

namespace quenda {

namespace {

struct TRepField {
  std::string column, caption, value;
  int card = 0;
};

// The card's definitions with the values of record Id; empty when there is nothing to add.
std::vector<TRepField> ReadFields(Tu_session& session, int CardId, int64_t Id, bool AddWhenMissing) {
  Tconnection& c = session.Connection();
  TClientDataSet defs;
  c.execute_query(SqlLines{"SELECT  ", "CustomFields_FieldName",
                           CustomFieldCaptionItem(session),
                           ",CustomFields_CardID", "FROM custom_fields",
                           "where CustomFields_CardID=" + std::to_string(CardId), "order by CustomFields_Index"},
                  defs);
  std::vector<TRepField> fields;
  // The order of CustomFields_Index set by the query carries through to the report variables.
  for (defs.First(); !defs.Eof(); defs.Next()) {
    TRepField f{RowText(defs, "CustomFields_FieldName"), RowText(defs, "CustomFields_Name"), "",
                RowInt(defs, "CustomFields_CardID")};
    // Column names reach the select below as identifiers.
    if (IsPlainName(f.column)) fields.push_back(f);
  }
  const std::string table = GetCustomFieldCardTableName(session, CardId);
  // Without columns or a table there is no select to build, so this result is empty even when
  // AddWhenMissing is set.
  if (fields.empty() || table.empty()) return {};
  const std::string key = GetCustomFieldCardKeyField(CardId);
  SqlLines sql{"select", key};
  // The key is selected first, so each column can bring its own leading comma.
  for (const auto& f : fields) sql.Add("," + f.column);
  sql.Add("from " + table);
  sql.Add("where " + key + "=" + std::to_string(Id));
  TClientDataSet row;
  c.execute_query(sql, row);
  // The values are still the empty strings set above, so a missing record can print as blank
  // fields.
  if (row.IsEmpty()) return AddWhenMissing ? fields : std::vector<TRepField>{};
  row.First();
  for (auto& f : fields) f.value = RowText(row, f.column);
  return fields;
}

}  // namespace

void AddCustomFieldsToRepVariables(Tu_session& session, TMarluxRepVariables& variables, int CardId, int64_t Id,
                                   bool AddWhenMissing) {
  // Column CustomField_2 of card 3 becomes "CustomFields_3_CustomField_2"; the card number keeps
  // equal column names of different cards apart.
  for (const auto& f : ReadFields(session, CardId, Id, AddWhenMissing))
    variables.AddVar("CustomFields_" + std::to_string(f.card) + "_" + f.column, f.caption, f.value, dsNone, 0,
                     taRightJustify);
}

void AddCustomFieldsToRepVariables(Tu_session& session, std::vector<std::string>& variables, int CardId, int64_t Id,
                                   bool AddWhenMissing) {
  for (const auto& f : ReadFields(session, CardId, Id, AddWhenMissing)) variables.push_back(f.caption + "|" + f.value);
}

}  // namespace quenda
