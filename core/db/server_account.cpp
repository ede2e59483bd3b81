#include "core/db/server_account.h"

#include "common/sql_text.h"
#include "core/db/connection.h"

namespace quenda {

namespace {

bool IsMariaDb(const std::string& version) { return version.find("MariaDB") != std::string::npos; }

}  // namespace

TServerAccountForm::TServerAccountForm(Tconnection& admin) {
  host_ = admin.RunSelect("SELECT SUBSTRING_INDEX(USER(), '@', -1)", Variant(std::string("localhost"))).ToString();
  version_ = admin.RunSelect("SELECT VERSION()", Variant(std::string())).ToString();
  native_password_ = !IsMariaDb(version_) &&
                     admin.RunSelect("SELECT COUNT(*) FROM information_schema.PLUGINS WHERE PLUGIN_NAME = "
                                     "'mysql_native_password' AND PLUGIN_STATUS = 'ACTIVE'",
                                     Variant(0))
                             .ToInt64() > 0;
}

std::string TServerAccountForm::Account(const std::string& user) const {
  return SqlQuotedStr(user) + "@" + SqlQuotedStr(host_);
}

std::string TServerAccountForm::Identified(const std::string& password) const {
  return Identified(version_, native_password_, password);
}

std::string TServerAccountForm::Identified(const std::string& server_version, bool native_password,
                                           const std::string& password) {
  const bool native = !IsMariaDb(server_version) && native_password;
  return std::string(" IDENTIFIED ") + (native ? "WITH mysql_native_password " : "") + "BY " + SqlQuotedStr(password);
}

}  // namespace quenda
