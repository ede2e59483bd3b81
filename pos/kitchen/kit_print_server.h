// The kitchen print server: a separate program ("KitPrintServer.exe") that prints the queued
// kitchen and bill jobs. This file finds out whether it runs, starts it on this computer and
// asks the server service to start it on the server.
//
// What callers may rely on:
// - A running kitchen print server holds the named guard "QuendaKitchenPrinter" on its
//   computer and registers on the callback channel "QuendaCallack" with host program id 7.
// - Everything that reaches the operating system or the server service goes through one
//   process-wide TKitPrintServerPlatform; tests and other platforms put their own in.
// - CheckKitPrinter returns at once and never reports an error; the other calls pass errors
//   of the server service on.
#pragma once

#include <memory>
#include <string>

namespace quenda {

class Tu_session;

class TKitPrintServerPlatform {
 public:
  virtual ~TKitPrintServerPlatform() = default;
  // True when the named guard exists on this computer; AKeep holds it when it did not.
  virtual bool SingleInstanceMutex(const std::string& AName, bool AKeep);
  // The clients of a callback channel at the server service on host AServer, as JSON text
  // {"items":[{"names":"..."}]}; raises when the service cannot be reached.
  virtual std::string ChannelClients(const std::string& AServer, const std::string& AChannel);
  virtual bool FileExists(const std::string& AFileName);
  // Starts the program without parameters and without waiting.
  virtual void RunInActiveUserSession(const std::string& AFileName);
  virtual void ShellOpen(const std::string& AFileName);
  // The server method that makes sure the kitchen print server runs on the server AHost.
  virtual void CheckAndRunKitPrinter(const std::string& AHost);
};

std::shared_ptr<TKitPrintServerPlatform> KitPrintServerPlatform();
void SetKitPrintServerPlatform(std::shared_ptr<TKitPrintServerPlatform> APlatform);  // null: the default

class TKitPrintServer {
 public:
  static std::string GetKitPrinterAppName() { return "QuendaKitchenPrinter"; }
  static bool CheckIfKitPrintAlreadyRuning(const std::string& AServer, bool RegisterIfNotRuning);
  // False when it already runs here or the file is missing; otherwise started, true.
  static bool ExecuteKitPrintApp(const std::string& AFileName, bool AExecutAsLogenUser);
  // "KitPrintServer.exe" in the session's application files folder, as the logged-on user.
  static bool RunKitPrintApp(const Tu_session& session);
  // Asks the session's server service, on a worker thread of its own, to start the kitchen
  // print server there.
  static void CheckKitPrinter(const Tu_session& session);

  // Set once the first print job was queued in this process: later jobs do not ask again.
  static bool KitPrinterAsked();
  static void SetKitPrinterAsked(bool AValue);
};

}  // namespace quenda
