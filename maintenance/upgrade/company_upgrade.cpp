/*
 * Picks the connection a company upgrade runs on, hands it with the caller's callbacks to an
 * upgrade object and returns that object's result. The master database's upgrade needs no such
 * choice and goes straight to its own object.
 */
#include "maintenance/upgrade/company_upgrade.h"

#include <memory>

#include "core/db/connection.h"
#include "maintenance/upgrade/account_m_update.h"

namespace quenda {

bool Update_Acocunt(Tconnection* SessionConnection, Tconnection& MasterConnection, const std::string& Comp_DataBase,
                    const std::string& Comp_Name, const UpgradeEnvironment& environment, bool ForceUpdateMarluxFiles,
                    TShowProgress ShowUpdateProgress, TIncProgress IncUpdateProgress,
                    TCloseProgress CloseUpdateProgress, Tu_session* ParentSession) {
  // Declared before `upgrade` so that it is destroyed after it: the upgrade object is built on
  // this connection and must not outlive it.
  std::unique_ptr<Tconnection> own;
  Tconnection* connection = SessionConnection;
  // The null test has to come first, since the other two use the pointer. The database names are
  // compared exactly, so a different letter case also leads to an own connection.
  if (!connection || !connection->GetConnected() || connection->database() != Comp_DataBase) {
    own = std::make_unique<Tconnection>(MasterConnection.server(), MasterConnection.Getport());
    own->AssginConnectionProperty(MasterConnection, false, true);
    own->Setdatabase(Comp_DataBase);
    own->open_connecttion();
    connection = own.get();
  }
  TDC_Account_update upgrade(*connection, Comp_Name, environment);
  upgrade.SetParentSession(ParentSession);
  upgrade.SetClassExternalEvents(std::move(ShowUpdateProgress), std::move(IncUpdateProgress),
                                 std::move(CloseUpdateProgress));
  return upgrade.UpdateProject_Account(ForceUpdateMarluxFiles);
}

void Update_AcocuntM(Tconnection& MConnection, const std::string& ApplicationFilesDir,
                     const std::string& MySqlServiceName, const TServiceAccount& EntityAccount) {
  TDC_Account_m_update(MConnection, MySqlServiceName, EntityAccount).UpdateProject_Account_m(ApplicationFilesDir);
}

}  // namespace quenda
