// TServerServiceSettings: where the server-service layer of this system runs and as whom.
// Record locks live in the master database of the company server; callback channels run
// over the MQTT broker. The accounts keep the names and default passwords of the suite's
// server-service accounts; an installation sets its own passwords in its settings file
// (TIni_option::ApplyServiceAccounts). The record-lock account is one the program makes on the
// database server (TQuendaEntityMethodsClient::PrepareMaster); tests set the broker's.
#pragma once

#include <string>

namespace quenda {

struct TServiceAccount {
  std::string user;
  std::string password;
};

struct TServerServiceSettings {
  // The MQTT broker of the callback channels (TLS, verified against ca_file).
  std::string broker_host = "localhost";
  unsigned broker_port = 8883;
  std::string ca_file;
  TServiceAccount channel_account{"datacollector", "7tPwQz$%e"};
  // The miscellaneous server functions (starting the kitchen print server); its password is
  // the installation's.
  TServiceAccount misc_account{"miscuser", ""};
  int connect_timeout_ms = 3000;

  // The database server holding the record locks, and its master database; its connection
  // gives up after `connect_timeout_ms`, as the service's own connection does.
  std::string db_host = "127.0.0.1";
  unsigned db_port = 3306;
  std::string master_database = "account_m";
  TServiceAccount entity_account{"entity", "8n?hbvkE2w6"};
};

}  // namespace quenda
