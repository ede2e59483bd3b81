// TCloudPrintAgent: what the tray program does, without its widgets. At start it checks that
// the report library is in the data folder, reads the settings, loads the library and logs in
// at once when a print code and a password are stored. A login checks the fields, asks the
// cloud controller for the topic root, keeps the login in the settings (password sealed) and
// opens the command channel: commands arrive on root + print code, replies go to the root.
// Everything runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "agent/app/agent_settings.h"
#include "agent/app/cloud_login.h"
#include "agent/app/command_channel.h"

namespace quenda {

class MainThreadQueue;
class SecretBox;
class TCommandHandler;
class TReportLibrary;

extern const char kStopMessage[];  // "Please run quenda cloud first!!"
extern const char kAppName[];      // "QuendaCloudPrint": the single-instance and autorun name

// The data folder: the common application-data folder, "{C57FE420-...}" and "Rivovur/".
std::string AgentDataDir();
// Where an installation puts the report library, relative to the running program.
std::string InstalledReportLibrary();

struct AgentUi {
  std::function<void(const std::string& title, const std::string& text)> show_error;
  std::function<void(const std::string& line)> log;
  std::function<void()> state_changed;  // logged in or out, connected or not
};

struct AgentOptions {
  std::string data_dir;  // ends with '/'
  // The report library an installation ships beside the program: used when the data folder has
  // none of its own. Empty: only the data folder's counts.
  std::string installed_library;
  std::string version = "1.0.0.0";
  ChannelSettings timings;  // only the timing fields are used
};

class TCloudPrintAgent {
 public:
  TCloudPrintAgent(MainThreadQueue& loop, AgentOptions options, AgentUi ui);
  ~TCloudPrintAgent();

  // False, with the message to show, when the program must stop.
  bool Start(std::string& stop_message);
  LoginResult Login(const std::string& username, const std::string& password, const std::string& printcode);
  void Logout();
  bool LoggedIn() const { return channel_ != nullptr; }
  bool Connected() const;
  bool Subscribed() const;
  const AgentSettings& Settings() const { return settings_; }
  const TReportLibrary& ReportLibrary() const { return *library_; }
  // Switches "Run on start up" and remembers it; false when the entry cannot be written.
  bool SetRunOnStartUp(bool on);

 private:
  void OpenChannel(const std::string& root);
  void Save();

  MainThreadQueue& loop_;
  AgentOptions options_;
  AgentUi ui_;
  std::unique_ptr<SecretBox> box_;
  std::unique_ptr<TReportLibrary> library_;
  AgentSettings settings_;
  std::unique_ptr<TCommandHandler> handler_;
  std::unique_ptr<TCommandChannel> channel_;
};

}  // namespace quenda
