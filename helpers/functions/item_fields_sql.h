// Item columns that grouping and select lists add by the session's options: the section
// columns mat_col1..mat_col6, the line's specification id fields, and the item card's own
// colour, size, source and percent texts for the kinds that are no specification.
//
// Field and table names are checked as plain names (std::invalid_argument otherwise).
#pragma once

#include <string>

namespace quenda {

class SqlLines;
class Tu_session;

// ",mat_col1,...,mat_col6" as one line when item sections are in use and are not handled as
// variable units; nothing otherwise.
void AddMatColFieldsToSql(const Tu_session& session, SqlLines& sql);
// The same line as text, "" without it: for a key list that goes on after the item id.
std::string MatColFieldsText(const Tu_session& session);

// With `MultiSpecification` the field (after "," when `CommaFirst`), added to `sql` when one
// is given; empty and nothing added otherwise.
std::string AddMatColorField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst);
std::string AddMatSizeField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst);
std::string AddMatSourceField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst);
std::string AddMatPercentField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst);

// For each of colour, size, source and percent whose option (ThereISColor ...) is off, one
// select line: the column of `Table` ("material" when empty) as Mcolor, Msize, MSource,
// MPercent, or with `AliasesOnly` just the alias.
void AddMaterialSpecFieldsToSql(const Tu_session& session, SqlLines& sql, bool AliasesOnly,
                                const std::string& Table = "material");

}  // namespace quenda
