// The statements a restore sends for what TDumpParser read of a dump: written here whole, names
// quoted and values written by us (QuoteIdent, AppendQuotedText), for a session whose sql_mode
// has no ANSI_QUOTES or NO_BACKSLASH_ESCAPES and whose character set is one TDumpParser takes
// for the texts of a dump. The table definition holds what was read, in one order.
#pragma once

#include <string>

#include "core/dump/dump_parse.h"

namespace quenda {

void AppendDumpLiteral(std::string& out, const TDumpLiteral& literal);
std::string DumpTableSql(const TDumpTable& table);
std::string DumpDropSql(const TDumpDrop& drop);
std::string DumpRowsSql(const TDumpRows& rows);
// The same, taking the rows' own text where they were written anew.
std::string DumpRowsSql(TDumpRows&& rows);
// The statement of any of them.
std::string DumpStatementSql(const TDumpStatement& statement);

}  // namespace quenda
