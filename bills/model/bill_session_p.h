// Small session services the bill model shares across its files: term texts, two-language
// select items and the quoted id lists that bill types store.
#pragma once

#include <string>

#include "common/variant.h"
#include "core/types/float_type.h"

namespace quenda {

class Tu_session;

// The term's text in the session's language (the placeholder without languages).
std::string BillTerm(Tu_session& session, int term_id);
// The select item of a two-language name (leading "," with `comma`, " as alias").
std::string LangSelectItem(Tu_session& session, const std::string& arabic, const std::string& latin,
                           const std::string& alias, bool comma);
// The expression of a two-language name, without an alias.
std::string LangColumn(Tu_session& session, const std::string& arabic, const std::string& latin);
// A stored list of ids in double quotes ("\"3\",\"5\"") as an SQL list of integers ("3,5");
// items that are no integer are left out, and an empty list gives "-1" so that the IN list
// stays valid and matches nothing.
std::string QuotedIdListAsSql(const std::string& quoted_list);
// Half away from zero to the digits the options give the number kind (price decimals,
// extended price decimals, quantity decimals).
double BillRound(Tu_session& session, double value, Floattype kind);
// A quantity rounded half away from zero to the quantity decimals of the options.
double BillRoundCount(Tu_session& session, double value);
// Stores a value that differs from the field; true when it did.
template <class T>
bool StoreIfChanged(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
// The first value of a select, through the connection of the session.
Variant BillSelect(Tu_session& session, const std::string& sql, const Variant& def);

}  // namespace quenda
