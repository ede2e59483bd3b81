// TQuendaTables: the suite's own catalogue ("Acc"), one per session. It declares the company's
// card tables (items, units, classes, stores, accounts, currencies, clients, representatives,
// cost centres, branches, users, bill and voucher types ...) with their key and name columns,
// and the id rules of two of them: currency 0 is refused, and a new currency or branch defaults
// to the session's basic currency and branch.
//
// What callers may rely on: the tables are declared when the catalogue is made; every default
// reference names records with one statement on the session's company connection.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/data_builder_tables.h"

namespace quenda {

class Tu_session;

class TQuendaTables : public TMarluxDataBuliderTables {
 public:
  explicit TQuendaTables(Tu_session& ParentSession);

  Tu_session& Session() const { return *session_; }
  // The name of record Value for the reference with unique id ATableId; "" for 0, an unknown
  // reference or no row.
  std::string GetSearchTagName(int32_t ATableId, int Value);

  std::string NameColumnSql(const std::string& ArabicColumn, const std::string& LatinColumn) const override;

 protected:
  void DeclareTables() override;

 private:
  Tu_session* session_;
};

// Makes every new session own a TQuendaTables and lets the account helpers name records
// through it. Call once at program start (tests: set-up).
void RegisterQuendaTablesSessionPart();

}  // namespace quenda
