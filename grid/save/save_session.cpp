/*
 * Keeps one storage connection per login and publishes it, with the user's identity, in the
 * class-wide save options. A login step registered once runs the binding, which first drops
 * whatever the previous login left behind.
 */
#include "grid/save/save_session.h"

#include <memory>
#include <mutex>

#include "core/db/connection.h"
#include "grid/control/grid_startup.h"
#include "grid/save/save_engine.h"
#include "grid/save/save_parts.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

namespace detail_save_session {

// After the grid's own binding (40).
constexpr int kGridStorageLoginStep = 41;

std::unique_ptr<Tconnection>& StorageConnection() {
  static std::unique_ptr<Tconnection> connection;
  return connection;
}

void BindAtLogin(Tu_session& session, int) { BindGridStorageToSession(session); }

}  // namespace detail_save_session

void UnbindGridStorage() {
  // Users of the connection go first: the storages are freed and the options cleared before the
  // connection they refer to is destroyed.
  FreeGridStorages();
  ClearClassSaveOptions();
  detail_save_session::StorageConnection().reset();
}

void BindGridStorageToSession(Tu_session& Session) {
  UnbindGridStorage();
  auto connection = std::make_unique<Tconnection>(Session.Connection().Settings());
  // Connecting comes before any option is set, so an exception here leaves the options cleared.
  connection->Connect();
  TmsClassSaveOptions& o = GridClassSaveOptions();
  o.DBConnection = connection.get();
  o.AppID = Session.HostProgramId();
  o.UserID = Session.user().UserID;
  o.UserGroupID = Session.user().UserTemplateId;
  o.ComputerName = Session.UserPcName();
  // Moving the unique_ptr does not move the connection, so the pointer in the options stays valid.
  detail_save_session::StorageConnection() = std::move(connection);
}

void RegisterGridSaveSessionPart() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterGridSaveParts();
    Tu_session::RegisterLoginStep(detail_save_session::kGridStorageLoginStep, &detail_save_session::BindAtLogin);
  });
}

}  // namespace quenda
