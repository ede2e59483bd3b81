#include "core/service/entity_client.h"

#include <boost/json.hpp>

#include "common/hash.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/server_account.h"

namespace quenda {

namespace {

// Server lock names are limited to 64 characters: a digest of the record's key. The master
// database is part of the key, since server locks are shared by every database of the server.
std::string LockName(const std::string& master, int comp_id, int record_type, const std::string& record_id) {
  return "quenda_entity_" +
         Md5HexUpper(master + ":" + std::to_string(comp_id) + ":" + std::to_string(record_type) + ":" + record_id);
}

std::string Reply(const char* result, const std::string& value = "") {
  boost::json::object o{{"result", result}};
  if (!value.empty()) o["value"] = value;
  return boost::json::serialize(o);
}

}  // namespace

TQuendaEntityMethodsClient::TQuendaEntityMethodsClient(const TServerServiceSettings& settings) {
  ConnectionSettings cs;
  cs.host = settings.db_host;
  cs.port = settings.db_port;
  cs.user = settings.entity_account.user;
  cs.password = settings.entity_account.password;
  cs.database = settings.master_database;
  // A lock is asked for as a record opens: an unreachable server refuses it within seconds.
  cs.connect_timeout = static_cast<unsigned>((settings.connect_timeout_ms + 999) / 1000);
  master_ = settings.master_database;
  connection_ = std::make_unique<Tconnection>(cs);
}

TQuendaEntityMethodsClient::~TQuendaEntityMethodsClient() = default;

bool TQuendaEntityMethodsClient::CheckConnection() {
  connection_->RunSelect("select 1");
  return true;
}

// The server locks (GET_LOCK and the like) need no right; the table is all the account touches.
void TQuendaEntityMethodsClient::PrepareMaster(Tconnection& admin, const std::string& master,
                                               const TServiceAccount& account) {
  const std::string table = SqlBackquoted(master) + ".entity_locks";
  admin.execute_script(
      "CREATE TABLE IF NOT EXISTS " + table + " (lock_name VARCHAR(64) NOT NULL PRIMARY KEY,"
      " comp_id INT NOT NULL, record_type INT NOT NULL, record_id VARCHAR(255) NOT NULL,"
      " object_id BIGINT NOT NULL, editor_text VARCHAR(255) NOT NULL, holder BIGINT NOT NULL,"
      " KEY (comp_id, record_type, object_id), KEY (comp_id, editor_text)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
  const TServerAccountForm form(admin);
  // An account made before keeps its password: it is the one the installation's stations use.
  admin.execute_script("CREATE USER IF NOT EXISTS " + form.Account(account.user) + form.Identified(account.password));
  admin.execute_script("GRANT SELECT, INSERT, DELETE ON " + table + " TO " + form.Account(account.user));
}

std::string TQuendaEntityMethodsClient::AddEntity(int comp_id, int record_type, int64_t object_id,
                                                  const std::string& editor_text, const std::string& record_id) {
  CheckConnection();
  const std::string name = SqlQuotedStr(LockName(master_, comp_id, record_type, record_id));
  bool ours = connection_->RunSelect("select IS_USED_LOCK(" + name + ") = CONNECTION_ID()", 0).ToInt64() == 1;
  if (!ours && connection_->RunSelect("select GET_LOCK(" + name + ", 0)", 0).ToInt64() != 1) {
    std::string holder =
        connection_->RunSelect("select editor_text from entity_locks where lock_name=" + name, "").ToString();
    return Reply("failure", holder);
  }
  connection_->execute_script("replace into entity_locks set lock_name=" + name + ", comp_id=" +
                              std::to_string(comp_id) + ", record_type=" + std::to_string(record_type) +
                              ", record_id=" + SqlQuotedStr(record_id) + ", object_id=" + std::to_string(object_id) +
                              ", editor_text=" + SqlQuotedStr(editor_text) + ", holder=CONNECTION_ID()");
  return Reply("success");
}

// Releases the locks of this connection that the condition selects.
void TQuendaEntityMethodsClient::Release(const std::string& where) {
  CheckConnection();
  connection_->execute_script(
      "select RELEASE_LOCK(lock_name) from entity_locks where holder=CONNECTION_ID() and " + where +
      " and IS_USED_LOCK(lock_name) = CONNECTION_ID();"
      "delete from entity_locks where holder=CONNECTION_ID() and " + where);
}

void TQuendaEntityMethodsClient::RemoveEntity(int comp_id, int record_type, const std::string& record_id) {
  Release("lock_name=" + SqlQuotedStr(LockName(master_, comp_id, record_type, record_id)));
}

void TQuendaEntityMethodsClient::RemoveEntityByObjectId(int comp_id, int record_type, int64_t object_id) {
  Release("comp_id=" + std::to_string(comp_id) + " and record_type=" + std::to_string(record_type) +
          " and object_id=" + std::to_string(object_id));
}

void TQuendaEntityMethodsClient::RemoveEntityByQuendaExtraData(int comp_id, const std::string& editor_text) {
  Release("comp_id=" + std::to_string(comp_id) + " and editor_text=" + SqlQuotedStr(editor_text));
}

}  // namespace quenda
