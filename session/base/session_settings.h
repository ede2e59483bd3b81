// SessionSettings: where a session's connections go. Hosts fill them from their settings file;
// tests fill them from the test server. Nothing here is built into the program but the
// documented defaults.
#pragma once

#include <string>

#include "core/db/connection_settings.h"

namespace quenda {

struct SessionSettings {
  // Host, port, account and character set of the company and master connections; its
  // `database` is ignored (the company connection takes `company_database`, the master
  // connection `master_database`).
  ConnectionSettings server;
  std::string master_database = "account_m";
  // The company database to open at once, without a company row (tests, tools); empty means
  // that ConnectToCompany opens the company named by its row of the master database.
  std::string company_database;
  int FeatureId = 0;
  int HostProgramId = 0;  // 0 is the main desktop program
  // The host wants the report library loaded at login (the report bridge's InitMarluxRep).
  bool LoadDlls = false;
  // The folder of the settings file "config.ini" (with a trailing delimiter); empty means the
  // shared program-data folder.
  std::string settings_folder;
};

}  // namespace quenda
