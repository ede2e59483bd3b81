#include "pos/kitchen/kit_print_server.h"

#include <atomic>
#include <boost/json.hpp>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/numbers.h"
#include "common/platform/process.h"
#include "common/platform/single_instance.h"
#include "core/service/callback.h"
#include "core/service/misc_functions.h"
#include "session/base/ini_option.h"
#include "session/base/session.h"
#include "admin/extensions/extension_settings.h"

namespace quenda {

namespace detail_kit_print_server {

constexpr int kKitPrintHostProgram = 7;
constexpr char kKitPrintChannel[] = "QuendaCallack";
constexpr char kKitPrintProgram[] = "KitPrintServer.exe";

std::mutex& PlatformMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<TKitPrintServerPlatform>& PlatformSlot() {
  static std::shared_ptr<TKitPrintServerPlatform> slot = std::make_shared<TKitPrintServerPlatform>();
  return slot;
}
std::atomic<bool>& AskedFlag() {
  static std::atomic<bool> asked{false};
  return asked;
}

// The installation's server-service settings, aimed at the service on `host`.
TServerServiceSettings ServiceAt(const std::string& host) {
  TServerServiceSettings settings = ServerServiceSettings();
  settings.broker_host = host;
  settings.connect_timeout_ms = 3000;
  return settings;
}

bool AnswerHasKitPrinter(const std::string& answer) {
  const boost::json::value parsed = boost::json::parse(answer);
  const boost::json::object* o = parsed.if_object();
  const boost::json::value* items = o ? o->if_contains("items") : nullptr;
  if (!items || !items->is_array()) return false;
  for (const auto& item : items->get_array()) {
    if (!item.is_object()) continue;
    if (StrToIntSafe(TBC_CallBack::GetCallBackDetInfo(item.get_object(), 5), 0) == kKitPrintHostProgram) return true;
  }
  return false;
}

}  // namespace detail_kit_print_server

namespace kps = detail_kit_print_server;

// ---- the default platform --------------------------------------------------------------------

bool TKitPrintServerPlatform::SingleInstanceMutex(const std::string& AName, bool AKeep) {
  return quenda::SingleInstanceMutex(AName, AKeep);
}

std::string TKitPrintServerPlatform::ChannelClients(const std::string& AServer, const std::string& AChannel) {
  return TCallbackhelperClient(kps::ServiceAt(AServer)).ChannelClients(AChannel);
}

bool TKitPrintServerPlatform::FileExists(const std::string& AFileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(AFileName, ec);
}

void TKitPrintServerPlatform::RunInActiveUserSession(const std::string& AFileName) {
  quenda::RunInActiveUserSession(AFileName, "", false);
}

void TKitPrintServerPlatform::ShellOpen(const std::string& AFileName) { quenda::ShellOpen(AFileName, ""); }

void TKitPrintServerPlatform::CheckAndRunKitPrinter(const std::string& AHost) {
  TMiscfunctionsClient(kps::ServiceAt(AHost)).CheckAndRunKitPrinter();
}

std::shared_ptr<TKitPrintServerPlatform> KitPrintServerPlatform() {
  std::lock_guard lock(kps::PlatformMutex());
  return kps::PlatformSlot();
}

void SetKitPrintServerPlatform(std::shared_ptr<TKitPrintServerPlatform> APlatform) {
  std::lock_guard lock(kps::PlatformMutex());
  kps::PlatformSlot() = APlatform ? std::move(APlatform) : std::make_shared<TKitPrintServerPlatform>();
}

// ---- TKitPrintServer -------------------------------------------------------------------------

bool TKitPrintServer::CheckIfKitPrintAlreadyRuning(const std::string& AServer, bool RegisterIfNotRuning) {
  const auto platform = KitPrintServerPlatform();
  if (platform->SingleInstanceMutex(GetKitPrinterAppName(), RegisterIfNotRuning)) return true;
  return kps::AnswerHasKitPrinter(platform->ChannelClients(AServer, kps::kKitPrintChannel));
}

bool TKitPrintServer::ExecuteKitPrintApp(const std::string& AFileName, bool AExecutAsLogenUser) {
  const auto platform = KitPrintServerPlatform();
  if (!platform->FileExists(AFileName)) return false;
  if (CheckIfKitPrintAlreadyRuning("127.0.0.1", false)) return false;
  if (AExecutAsLogenUser)
    platform->RunInActiveUserSession(AFileName);
  else
    platform->ShellOpen(AFileName);
  return true;
}

bool TKitPrintServer::RunKitPrintApp(const Tu_session& session) {
  return ExecuteKitPrintApp(session.ini_option().ApplicationFilesDir() + kps::kKitPrintProgram, true);
}

void TKitPrintServer::CheckKitPrinter(const Tu_session& session) {
  // Read before the worker starts: the worker must not depend on the caller's objects.
  std::string host = session.ServerService();
  auto platform = KitPrintServerPlatform();
  std::thread([host = std::move(host), platform = std::move(platform)] {
    try {
      platform->CheckAndRunKitPrinter(host);
    } catch (...) {
    }
  }).detach();
}

bool TKitPrintServer::KitPrinterAsked() { return kps::AskedFlag().load(); }
void TKitPrintServer::SetKitPrinterAsked(bool AValue) { kps::AskedFlag().store(AValue); }

}  // namespace quenda
