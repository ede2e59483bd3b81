// Internals of company steps 459 to 560: each file of the range hands its rows to the range's
// list, and the few small verbs these steps repeat.
#pragma once

#include <string>

#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda {
class TDataSet;
}

namespace quenda::company_steps::r459 {

// Rows of one file of the range, in ascending id order; Steps459To560 merges them.
Steps SchemaRows459();  // simple column and table steps up to 499
Steps SchemaRows500();  // simple column and table steps from 500
Steps DataRows();       // steps that convert stored data or option values
Steps AssetRows();      // the fixed-asset conversion
Steps FileRows();       // steps that edit files of this computer

// "Alter table T add index(C);": an index the server names after the column.
void AddPlainIndex(TDC_Account_update& u, const std::string& table, const std::string& column);
// Adds a uuid column (varchar(50) NOT NULL default '') without filling it.
void AddBlankUuidColumn(TDC_Account_update& u, const std::string& table, const std::string& column);
// Gives every row of the table a new uuid in that column.
void FillUuid(TDC_Account_update& u, const std::string& table, const std::string& column);
// The CREATE TABLE of a table of user settings (User_options and its branch copy).
std::string UserOptionsTable(const std::string& name);
// Branch options (table branch_a_options).
void SaveBranchOption(TDC_Account_update& u, const std::string& key, const std::string& value);
// Reads a company option and saves the same value under the same name as a branch option.
void CopyOptionToBranch(TDC_Account_update& u, const std::string& key, const std::string& def = "");

// Pure parts of the conversions, open to tests.
// The shortcut a task button moved from a point of sale's task list gets from its number.
std::string TaskShortcut(int task);
// The stored equation of a calculation unit row of the old layout (flags, factors, operators).
std::string CalcUnitEquation(const TDataSet& unit);
// A privilege string with privilege 674 inserted and granted.
std::string GrantPrivilege674(const std::string& privileges);
// The configuration file named in a service command line after defaults-file="...".
std::string DefaultsFileOf(const std::string& command_line);
// Sets max_allowed_packet=64M in the server configuration file: the first line naming the key
// is replaced, else the line is appended. A missing file or a file error changes nothing.
void RaisePacketLimit(const std::string& path);

}  // namespace quenda::company_steps::r459
