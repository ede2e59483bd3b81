#include "testsupport/mariadb_client.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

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

}  // namespace

double TimeMariadbClient(const std::string& database, const std::string& sql) {
  const DbServer& s = RequireDb();
  TempFile options("/tmp/quenda_client_XXXXXX"), statement("/tmp/quenda_sql_XXXXXX");
  std::ofstream(options.Path()) << "[client]\nuser=" << s.user << "\npassword=" << s.password << "\nhost=" << s.host
                                << "\nport=" << s.port << "\n";
  std::ofstream(statement.Path()) << sql << ";\n";
  const std::string cmd = "mariadb --defaults-extra-file=" + options.Path() + " --batch " + database + " < " +
                          statement.Path() + " > /dev/null";
  const auto start = std::chrono::steady_clock::now();
  const int rc = std::system(cmd.c_str());
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (rc != 0) throw std::runtime_error("the mariadb client failed");
  return secs;
}

}  // namespace quenda::test
