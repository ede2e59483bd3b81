// SQL lines for item sections (the "~"-separated mat_col of a line) and item specifications
// (colour, size, source, percent). They need no session: the caller passes the option flags.
#pragma once

#include <array>
#include <string>

namespace quenda {

class SqlLines;

// One condition line per non-blank section (index 0 = section 1); nothing when sections are
// quantities. Values are quoted, or with IsFieldNAmeVal taken as column names (checked).
void AddMatColConditionsToSql(SqlLines& sql, bool SectionsAreQuantities, const std::array<std::string, 6>& sections,
                              bool AddIFNull, bool IsFieldNAmeVal, const std::string& LineTable);
// The group-by columns of the specifications: colour, size, source, percent.
void AddMatSpecGroupFieldsToSql(bool Enabled, SqlLines& sql, const std::string& ColorField, bool CommaFirst,
                                const std::string& PercentField, const std::string& SourceField,
                                const std::string& SizeField);
// "and field = id" for colour, size, source and percent; a kind is left out while no earlier
// line was added and its id is 0.
void AddMatSpecIdConditionsToSql(bool Enabled, SqlLines& sql, int ColorId, const std::string& PercentField,
                                 const std::string& SourceField, const std::string& SizeField,
                                 const std::string& ColorField, int PercentId, int SourceId, int SizeId);

// The left joins of the specification table for one kind (0 colour, 1 size, 2 source,
// 3 percent) or all four (-1) on the given line columns; nothing when disabled.
void AddMatSpecJoinsToSql(bool Enabled, SqlLines& sql, const std::string& ColorField, const std::string& SizeField,
                          const std::string& SourceField, const std::string& PercentField, int Kind);
// The result columns of one kind or all four: Mcolor/Mcolorid, Msize/Msizeid, MSource/MSourceid,
// MPercent/MPercentid, each line with a leading comma; empty text and 0 when disabled.
void AddMatSpecSelectFieldsToSql(bool Enabled, int LanguageId, SqlLines& sql, int Kind);

}  // namespace quenda
