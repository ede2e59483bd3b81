// TQuendaTables: the suite's own catalogue ("Acc"), one per session. At login it declares the
// company's tables (items, units, classes, stores, accounts, currencies, clients, groups,
// representatives, waiters, drivers, restaurant sections and tables, delivery companies, item
// specifications, cost centres, bill types, bills, bill references, branches, users,
// permission templates, voucher types, vouchers, paper-note types, paper notes, bill lines and
// journal lines), then one table per custom form, with the custom fields of each card as
// further columns, and makes their views under the key "<user>_<branch>_<language>". It names
// the currency tables of currency conversion, refuses currency 0, gives default ids for
// currencies and branches, and declares the approval processes of bills and vouchers.
//
// What callers may rely on:
// - A session's catalogue is empty until LoadQuendaTables (the login runs it).
// - Views see what the session's user may see in the session's branch and language.
// - A custom form or custom field whose table or column name is not a plain name is left out
//   of the views, with the reason logged; it never reaches SQL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/data_builder_tables.h"

namespace quenda {

class Tu_session;

// A custom field of a card as the views need it.
struct TCatalogueCustomField {
  std::string QueryFieldName;  // the select column: "<table>.<column>"
  std::string FieldName;  // the column, the view column's alias
  std::string Caption;
  int32_t SearchTag = 0;  // unique id of the search that fills it
  bool IsCardField = false;  // holds the key of another card's record
  TMarluxDataBuliderSQL::TFieldType FieldType = TMarluxDataBuliderSQL::ftNone;
};

// A user form whose table enters the catalogue.
struct TCatalogueCustomForm {
  int fm_id = 0;
  std::string fm_tbname, Display_Name;
  bool fm_iscard = false;
  std::string field_id, field_name, field_ename, field_OriginId, fm_fathername, field_uuid;
  std::string Conditions;  // the form's visibility conditions as SQL text
};

// How the catalogue learns the custom fields and forms, which live in a higher library.
struct TQuendaTablesSources {
  std::function<std::vector<TCatalogueCustomField>(Tu_session& session, int CardId)> CustomFields;
  std::function<std::vector<TCatalogueCustomForm>(Tu_session& session)> CustomForms;
};
// Registered once at program start; without it the views hold no custom columns or forms.
void SetQuendaTablesSources(TQuendaTablesSources Sources);

class TQuendaTables : public TMarluxDataBuliderTables {
 public:
  explicit TQuendaTables(Tu_session& ParentSession);

  Tu_session& Session() const { return *session_; }
  // "<user id>_<branch id>_<language id>" of the session.
  std::string SessionKey() const;
  // (Re)builds the catalogue for the session's key, after a reset when asked.
  void LoadQuendaTables(bool AWithReset);
  // The name of record Value for the reference with unique id ATableId; "" for 0, an unknown
  // reference or no row.
  std::string GetSearchTagName(int32_t ATableId, int Value);

 protected:
  void DeclareTables() override;

 private:
  friend class TQuendaDeclarer;
  Tu_session* session_;
};

// Makes every new session own a TQuendaTables, builds it at login and when the language changes,
// and lets the account helpers name records through it. Call once at program start (tests: set-up).
void RegisterQuendaTablesSessionPart();

}  // namespace quenda
