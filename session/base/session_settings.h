// SessionSettings: what a host gives a new session. Where its connections go comes from the
// settings file "config.ini" (the database host and "MPort") unless the host names a server,
// a port or a connection of its own; tests hand over the test server's connection.
#pragma once

#include <optional>
#include <string>

#include "core/db/connection_settings.h"

namespace quenda {

struct SessionSettings {
  int FeatureId = 0;
  // A connection the host hands over: the company and master connections take its host, port,
  // account and character set as they stand (its `database` is ignored: the company connection
  // takes `company_database`, the master connection `master_database`), and ServerDB names its
  // host. Without one the session makes its own on the settings file's database host, for the
  // administrator account (AdministratorAccount()).
  std::optional<ConnectionSettings> server;
  // The port of the session's own connections; -1 means the settings file's "MPort" (3306 when
  // that is no integer).
  int SpecialMySqlPort = -1;
  // The application files folder; empty means the folder of the program file.
  std::string AppDir;
  int HostProgramId = 0;  // 0 is the main desktop program
  // The host wants the report library loaded at login (the report bridge's InitMarluxRep).
  bool LoadDlls = false;
  // The server-service host, which also becomes the database host, and the database host:
  // given, they replace the settings file's (the service host is written back to the file for
  // the main desktop program, the database host never).
  std::string AServerService;
  std::string AServerDB;
  std::string master_database = "account_m";
  // The company database to open at once, without a company row (tests, tools); empty means
  // that ConnectToCompany opens the company named by its row of the master database.
  std::string company_database;
  // The folder of the settings file "config.ini" (with a trailing delimiter); empty means the
  // shared program-data folder.
  std::string settings_folder;
};

}  // namespace quenda
