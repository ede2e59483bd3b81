// The six files an installation ships in its application files folder, made by the build from
// the schema texts of this folder: the master database file "AccM.pft" and the general company
// template "SrAcc.pft" (packed "DM8" files whose main stream makes the base tables; the upgrade
// brings them up to the program's level), and the script files ("HC7") the upgrades run: the
// company's stored routines "accspro.dll" and permission list "Perm.dll", the master's
// "HtmlTemplate.dll" and "DashBoardTemplate.dll".
#pragma once

#include <string>
#include <vector>

namespace quenda {

// The names of the files, in the order they are written.
const std::vector<std::string>& PackagedFileNames();

// The version "accspro.dll" carries: the "-- #version" line that opens the routines' text.
int CompanyRoutinesVersion();

// Writes every file into `dir` (ending with a separator), replacing what is there.
void WritePackagedFiles(const std::string& dir);

}  // namespace quenda
