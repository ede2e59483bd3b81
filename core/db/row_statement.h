// TRowStatement builds the one statement of a record writer: "insert T set id = null," or
// "update T set", the column assignments in the caller's order, on insert the row's uuid, on
// update " where id = N", and the terminator " ;commit". Run() hands it to
// Tconnection::ExecuteInsert and answers the row id (the new id after an insert with an
// automatic id, else the given id).
//
// The literal helpers are the only way values enter the statement: integers and floats in the
// program's own number format, texts through SqlQuotedStr, dates through the date formatters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace quenda {

class Tconnection;

// The uuid argument that asks the server for a new uuid.
inline constexpr std::string_view kGetNewUuid = "getnewuuid";

std::string SqlInt(int64_t value);
// Up to 15 significant digits, "." as separator, no thousands separators; exponent form for
// very small or large values (1E-7).
std::string SqlFloat(double value);
std::string SqlText(std::string_view text);           // trimmed and quoted
std::string SqlUntrimmedText(std::string_view text);  // quoted as given
std::string SqlYN(bool value);                        // 'Y' or 'N'
std::string SqlDateOrNull(TDateTime value);            // null for a date of 0 or less
std::string SqlDateTimeOrNull(TDateTime value);        // null for a date-time of 0 or less
// True for an empty uuid or "getnewuuid".
bool IsNewUuid(std::string_view uuid);
// "uuid()" for a new uuid, else the quoted uuid.
std::string SqlUuid(std::string_view uuid);

class TRowStatement {
 public:
  // An insert under `id` (the word null for 0, so the server numbers the row).
  static TRowStatement Insert(std::string_view table, std::string_view id_column, int64_t id = 0);
  static TRowStatement Update(std::string_view table, std::string_view id_column, int64_t id);
  // Insert for id 0, update otherwise.
  static TRowStatement ForId(std::string_view table, std::string_view id_column, int64_t id);

  bool IsInsert() const { return insert_; }
  int64_t Id() const { return id_; }

  // Appends " column = literal" (the first) or " ,column = literal".
  TRowStatement& Set(std::string_view column, const std::string& literal);
  TRowStatement& SetIf(bool write, std::string_view column, const std::string& literal);
  TRowStatement& SetInt(std::string_view column, int64_t value) { return Set(column, SqlInt(value)); }
  TRowStatement& SetFloat(std::string_view column, double value) { return Set(column, SqlFloat(value)); }
  TRowStatement& SetText(std::string_view column, std::string_view value) { return Set(column, SqlText(value)); }
  TRowStatement& SetYN(std::string_view column, bool value) { return Set(column, SqlYN(value)); }
  // Integer and float columns left out when they hold the writer's marker value.
  TRowStatement& SetIntUnless(std::string_view column, int64_t value, int64_t marker) {
    return SetIf(value != marker, column, SqlInt(value));
  }
  TRowStatement& SetFloatUnless(std::string_view column, double value, double marker) {
    return SetIf(value != marker, column, SqlFloat(value));
  }
  TRowStatement& SetTextUnless(std::string_view column, std::string_view value, std::string_view marker) {
    return SetIf(value != marker, column, SqlText(value));
  }
  // The row's uuid, written on insert only.
  TRowStatement& SetUuid(std::string_view column, std::string_view uuid);
  // A ready piece appended after a blank (prepared column assignments).
  TRowStatement& Append(std::string_view piece);

  // The whole statement; `terminator` follows the update tail.
  std::string Text(std::string_view terminator = " ;commit") const;
  // Runs through ExecuteInsert; PrValue 0 only for an insert with an automatic id.
  int64_t Run(Tconnection& connection) const;

 private:
  TRowStatement(bool insert, std::string head, std::string id_column, int64_t id);
  bool insert_;
  std::string text_;
  std::string id_column_;
  int64_t id_;
  bool first_ = true;
};

}  // namespace quenda
