// Ready company and master databases for tests. The first test program that asks builds one
// template of each per test server the way an installation makes a database: from the packaged
// template file the build made, then the upgrade with every registered step and the build's
// packaged script files. The template's name is derived from those sources and the registries,
// and a server lock makes programs running in parallel build it once. Every request then clones
// the template into a new scratch database, which is much quicker than building one.
// Callers may rely on getting a database of their own that is dropped when the program ends,
// and on templates never being changed by clones.
#pragma once

#include <string>

namespace quenda::test {

// The table of the company template that holds the server errors its upgrade swallowed (one
// row each); clones leave it out, as they leave out every table named "zz_...".
inline constexpr const char* kUpgradeErrorsTable = "zz_upgrade_errors";

// A new scratch database copied from the company template.
std::string CompanyDatabase(const std::string& tag = "company");
// A new scratch database copied from the master template.
std::string MasterDatabase(const std::string& tag = "master");

// The names of the templates (built on first use).
std::string CompanyTemplate();
std::string MasterTemplate();

// Copies the packaged files the build made into `dir` (ending with a separator): the master and
// company template files, the company's stored routines and permission list, the master's two
// template files.
void WritePackagedFiles(const std::string& dir);

// Copies the tables, rows, stored routines and triggers of database `from` into the existing, empty
// database `to`.
void CloneDatabase(const std::string& from, const std::string& to);

}  // namespace quenda::test
