// A card record's user-defined field values as report variables for printing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quenda {

class TMarluxRepVariables;
class Tu_session;

// One right-aligned variable "CustomFields_<card>_<column>" per definition of the card, captioned
// with the field's caption and holding the column's text of record Id. Nothing when the card has
// no definitions; empty values when the record is missing and AddWhenMissing is set.
void AddCustomFieldsToRepVariables(Tu_session& session, TMarluxRepVariables& variables, int CardId, int64_t Id,
                                   bool AddWhenMissing);
// The same as lines "caption|value".
void AddCustomFieldsToRepVariables(Tu_session& session, std::vector<std::string>& variables, int CardId, int64_t Id,
                                   bool AddWhenMissing);

}  // namespace quenda
