// bench upgrade: builds a company database through the upgrade engine (the base schema, the
// packaged stored routines, every registered step), noting each statement the engine sends,
// then sends the same statements through the mariadb command-line client (in the program's
// session mode) into the same database made empty again, in the same run. The ratio is engine /
// client. The test suite runs the first tenth of the steps.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/script.h"
#include "core/files/script_file.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/account_update.h"
#include "testsupport/bench_size.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/scratch_db.h"

namespace fs = std::filesystem;
using namespace quenda;

namespace {

using Clock = std::chrono::steady_clock;

// A delimiter no statement of the upgrade holds, so that the client takes each one whole.
constexpr const char* kDelimiter = "~~quenda~~";

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The packaged files the upgrade runs, made from the schema folder's sources.
void WritePackagedFiles(const fs::path& dir) {
  SaveScriptFile((dir / "accspro.dll").string(), "Acc_StoredProcedures", 1, SchemaFileText(kCompanyRoutines));
  SaveScriptFile((dir / "Perm.dll").string(), "Acc_UserPermissions", 1, "");
}

double Engine(const std::string& db, const fs::path& files, std::vector<std::string>& statements) {
  ConnectionSettings settings = ConnectionSettings::FromEnvironment();
  settings.database = db;
  Tconnection connection(settings);
  connection.get_my_connection()->SetOnStatement([&](std::string_view sql) { statements.emplace_back(sql); });
  UpgradeEnvironment environment;
  environment.ApplicationFilesDir = files.string() + "/";
  auto start = Clock::now();
  TSqlScript(*connection.get_my_connection()).Execute(SchemaFileText(kCompanyBaseSchema));
  // The test suite runs the first tenth of the steps.
  const auto& all = TDC_Account_update::Registry();
  const std::vector<TDC_Account_update::Step> steps(all.begin(),
                                                    all.begin() + test::BenchSize(all.size(), all.size() / 10));
  if (!TDC_Account_update(connection, "bench", environment).UpdateProject_Account(true, steps))
    throw std::runtime_error("the upgrade did not complete");
  double secs = Seconds(start);
  connection.get_my_connection()->SetOnStatement(nullptr);
  return secs;
}

// The statements through the client, in the program's session mode; like the engine, it goes on
// past a statement that fails (a step's own probe).
double Client(const std::string& db, const std::vector<std::string>& statements) {
  std::string script = "DELIMITER " + std::string(kDelimiter) + "\n";
  for (const auto& s : statements) {
    if (s.find(kDelimiter) != std::string::npos) throw std::runtime_error("a statement holds the delimiter");
    script += s + "\n" + kDelimiter + "\n";
  }
  return test::TimeMariadbScript(db, script, "--force", true);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("bench_upgrade." + std::to_string(::getpid()));
  try {
    fs::create_directories(dir);
    WritePackagedFiles(dir);
    std::string db = test::ScratchDatabase("company");
    std::vector<std::string> statements;
    double ours = Engine(db, dir, statements);
    test::RawSql check(db);
    const std::string tables = check.Scalar(
        "select count(*) from information_schema.tables where table_schema = database()");
    db = test::ScratchDatabase("company");  // the same name, empty again
    double client = Client(db, statements);
    const std::string client_tables = test::RawSql(db).Scalar(
        "select count(*) from information_schema.tables where table_schema = database()");
    test::DropScratchDatabases();
    fs::remove_all(dir);
    std::printf("statements %zu, tables %s (client: %s)\n", statements.size(), tables.c_str(), client_tables.c_str());
    std::printf("upgrade engine %.2f s, mariadb client %.2f s\n", ours, client);
    std::printf("bench upgrade ratio %.2f\n", ours / client);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_upgrade: %s\n", e.what());
    test::DropScratchDatabases();
    fs::remove_all(dir);
    return 1;
  }
}
