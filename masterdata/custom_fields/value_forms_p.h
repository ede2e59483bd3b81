// The text, typed and SQL forms of one custom-field value, by field type, with the session's
// date format and number separators.
#pragma once

#include <string>

#include "common/variant.h"

namespace quenda {

class Tu_session;

// The typed value of a display text (0 or date 0 for a text that does not convert).
Variant CustomValueOfText(Tu_session& session, int type, const std::string& text);
// The display text of a typed value.
std::string CustomValueText(Tu_session& session, int type, const Variant& value);
// The SQL literal of a display text.
std::string CustomValueSql(Tu_session& session, int type, const std::string& text);
// The display form of 1 January 1900: the "no date yet" of a required date field.
std::string CustomNoDateText(Tu_session& session);
// ",<caption item>": the definition's caption in the session's language, as CustomFields_Name.
std::string CustomFieldCaptionItem(Tu_session& session);
// A comma list of ids rewritten as integers (an item that is none becomes 0); "" for none.
std::string IntegerList(const std::string& text);
// The general number form with "." as decimal separator.
std::string SqlNumber(double value);

}  // namespace quenda
