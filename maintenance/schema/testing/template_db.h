// Ready company and master databases for tests. The first test program that asks builds one
// template of each per test server (base schema and stored routines) under a name derived from
// the schema texts, holding a server lock so that programs running in parallel build it once;
// every later request clones the template into a new scratch database, which is much quicker
// than building a database from its scripts. Callers may rely on getting a database of their
// own that is dropped when the program ends, and on templates never being changed by clones.
#pragma once

#include <string>

namespace quenda::test {

// A new scratch database copied from the company template.
std::string CompanyDatabase(const std::string& tag = "company");
// A new scratch database copied from the master template.
std::string MasterDatabase(const std::string& tag = "master");

// The names of the templates (built on first use).
std::string CompanyTemplate();
std::string MasterTemplate();

// Copies the tables, rows and stored routines of database `from` into the existing, empty
// database `to`.
void CloneDatabase(const std::string& from, const std::string& to);

}  // namespace quenda::test
