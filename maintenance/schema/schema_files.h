// The SQL texts that give a new database its base shape: the tables of a company database and
// of the master database before their first upgrade step, and the stored routines of a company
// database. Callers get the whole text of one file and run it statement by statement
// (SplitSqlScript); the texts are compiled into the program.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

inline constexpr std::string_view kCompanyBaseSchema = "company_base.sql";
inline constexpr std::string_view kMasterBaseSchema = "master_base.sql";
inline constexpr std::string_view kCompanyRoutines = "company_routines.sql";

// The text of one of the files above; throws std::runtime_error for another name.
std::string SchemaFileText(std::string_view file_name);

}  // namespace quenda
