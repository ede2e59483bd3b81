#include "testsupport/mariadb_client.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "core/db/session_mode.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda::test {

namespace {

// A file of the temporary folder that is removed with this object.
class TempFile {
 public:
  explicit TempFile(const char* pattern) : path_(pattern) {
    const int fd = mkstemp(path_.data());
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    close(fd);
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The account of a server as a client options file, so that no password reaches a command line.
class OptionsFile : public TempFile {
 public:
  explicit OptionsFile(const DbServer& s) : TempFile("/tmp/quenda_client_XXXXXX") {
    std::ofstream(Path()) << "[client]\nuser=" << s.user << "\npassword=" << s.password << "\nhost=" << s.host
                          << "\nport=" << s.port
                          << "\n[mysql]\ninit-command=SET @quenda_test_fixture=1\n";
  }
};

// The statements as a file, the program's session mode first.
class ScriptFile : public TempFile {
 public:
  explicit ScriptFile(const std::string& script) : TempFile("/tmp/quenda_sql_XXXXXX") {
    std::ofstream(Path()) << kSessionSqlMode << ";\n" << script;
  }
};

// The client in batch mode on `database` with `options`, the script on its standard input.
std::string ClientCommand(const OptionsFile& account, const ScriptFile& script, const std::string& database,
                          const std::string& options) {
  return "mariadb --defaults-extra-file=" + account.Path() + " --batch " + options + " " + database + " < " +
         script.Path();
}

}  // namespace

double TimeMariadbScript(const std::string& database, const std::string& script, const std::string& options,
                         bool errors_allowed) {
  OptionsFile account(RequireDb());
  ScriptFile statements(script);
  const std::string cmd =
      ClientCommand(account, statements, database, options) + " > /dev/null" + (errors_allowed ? " 2>&1" : "");
  const auto start = std::chrono::steady_clock::now();
  const int rc = std::system(cmd.c_str());
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (rc == -1 || (rc != 0 && !errors_allowed)) throw std::runtime_error("the mariadb client failed");
  return secs;
}

double TimeMariadbClient(const std::string& database, const std::string& sql) {
  return TimeMariadbScript(database, sql + ";\n");
}

std::string MariadbClientOutput(const std::string& database, const std::string& sql, double& secs) {
  OptionsFile account(RequireDb());
  ScriptFile statements(sql + ";\n");
  const std::string cmd = ClientCommand(account, statements, database, "--raw --skip-column-names");
  const auto start = std::chrono::steady_clock::now();
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) throw std::runtime_error("the mariadb client did not start");
  std::string text;
  char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  const int rc = pclose(out);
  secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (rc != 0) throw std::runtime_error("the mariadb client failed");
  return text;
}

void SeedReplica(const std::string& database) {
  OptionsFile primary(RequireDb()), replica(RequireReplica());
  RawSql target(RequireReplica(), "");
  target.Exec("STOP SLAVE; RESET SLAVE");
  try {
    target.Exec("DROP DATABASE IF EXISTS `" + database + "`");
  } catch (const std::runtime_error& e) {
    // A trigger file's copy the server left behind stops the drop after the tables went; the
    // copy's load below makes them again in the same folder.
    if (std::string(e.what()).find("Directory not empty") == std::string::npos) throw;
  }
  // --master-data writes the log position of the copy, from which the replica then follows.
  const std::string cmd = "mariadb-dump --defaults-extra-file=" + primary.Path() +
                          " --single-transaction --master-data=1 --routines --databases " + database +
                          " | mariadb --defaults-extra-file=" + replica.Path();
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("copying " + database + " to the replica failed");
  target.Exec("START SLAVE");
}

bool WaitForReplica(double seconds) {
  const std::vector<Row> at = RawSql().Query("SHOW MASTER STATUS");
  if (at.empty() || !at[0].at(0) || !at[0].at(1)) return false;
  const std::string waited =
      RawSql(RequireReplica(), "")
          .Scalar("SELECT MASTER_POS_WAIT('" + *at[0][0] + "', " + *at[0][1] + ", " +
                  std::to_string(static_cast<int>(seconds)) + ")");
  return !waited.empty() && waited != "-1";
}

}  // namespace quenda::test
