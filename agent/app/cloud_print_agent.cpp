#include "agent/app/cloud_print_agent.h"

#include <sys/utsname.h>

#include <filesystem>

#include "agent/app/autorun.h"
#include "agent/app/command_handler.h"
#include "agent/app/login_check.h"
#include "agent/app/print_job_status.h"
#include "agent/app/report_library.h"
#include "common/hash.h"
#include "common/secret_box.h"
#include "common/platform/data_folder.h"

namespace quenda {

const char kStopMessage[] = "Please run quenda cloud first!!";
const char kAppName[] = "QuendaCloudPrint";

namespace {

std::string OsName() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

}  // namespace

std::string AgentDataDir() {
  auto dir = GetCommonAppDataDir("{C57FE420-6939-4E16-A1BD-CAA50C9F1884}", true) + "Rivovur/";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::string InstalledReportLibrary() {
  const std::filesystem::path program = ProgramPath();
  if (program.empty()) return {};
  return (program.parent_path() / QUENDA_INSTALLED_LIBRARY_DIR / kReportLibraryFile).lexically_normal().string();
}

TCloudPrintAgent::TCloudPrintAgent(MainThreadQueue& loop, AgentOptions options, AgentUi ui)
    : loop_(loop),
      options_(std::move(options)),
      ui_(std::move(ui)),
      box_(std::make_unique<SecretBox>(options_.data_dir + kKeyFileName)),
      library_(std::make_unique<TReportLibrary>()) {}

TCloudPrintAgent::~TCloudPrintAgent() = default;

bool TCloudPrintAgent::Start(std::string& stop_message) {
  std::string library = options_.data_dir + kReportLibraryFile;
  if (!std::filesystem::exists(library) && !options_.installed_library.empty()) library = options_.installed_library;
  if (!std::filesystem::exists(library)) {
    stop_message = kStopMessage;
    return false;
  }
  settings_ = LoadAgentSettings(options_.data_dir, *box_);
  if (settings_.needs_sealing) Save();
  if (!library_->Load(library)) ui_.log("cannot load the report library: " + library_->LoadError());
  if (!settings_.printcode.empty() && !settings_.printpwd.empty()) {
    auto result = Login(settings_.username, settings_.printpwd, settings_.printcode);
    if (!result.ok) ui_.show_error("Login", result.message);
  }
  return true;
}

LoginResult TCloudPrintAgent::Login(const std::string& username, const std::string& password,
                                    const std::string& printcode) {
  if (auto wrong = CheckLoginFields(username, password, printcode); !wrong.empty()) return {false, wrong, {}};
  if (settings_.broker_host.empty()) return {false, "The address of the command channel's broker is not set.", {}};
  Logout();
  AgentSettings attempt = settings_;
  attempt.username = username;
  attempt.printpwd = password;
  attempt.printcode = printcode;
  auto result = CloudLogin(attempt, options_.version, OsName());
  ui_.log(result.ok ? "logged in to the cloud controller" : "login refused: " + result.message);
  if (!result.ok) return result;
  settings_ = attempt;
  Save();
  OpenChannel(result.reply.ip);
  return result;
}

void TCloudPrintAgent::OpenChannel(const std::string& root) {
  CommandHooks hooks;
  hooks.publish = [this, root](const std::string& payload) {
    if (channel_) channel_->Publish(root, payload);
  };
  hooks.print = [this](const std::string& text) { library_->PrintFromStream(text); };
  hooks.job_status = FindPrintJobStatus;
  hooks.show_error = ui_.show_error;
  hooks.log = ui_.log;
  handler_ = std::make_unique<TCommandHandler>(std::move(hooks), settings_.codepage);

  ChannelSettings c = options_.timings;
  c.host = settings_.broker_host;
  c.port = settings_.broker_port;
  c.user = settings_.broker_user;
  c.password = settings_.broker_password;
  c.ca_file = settings_.broker_ca;
  c.client_id = std::string(kAppName) + "-" + settings_.printcode + "-" + HexText(RandomBytes(4));
  auto log = [this](const std::string& line) {
    ui_.log(line);
    if (ui_.state_changed) ui_.state_changed();
  };
  channel_ = std::make_unique<TCommandChannel>(
      loop_, c, root + settings_.printcode, [this](const std::string& p) { handler_->Handle(p); }, log);
  channel_->Start();
  if (ui_.state_changed) ui_.state_changed();
}

void TCloudPrintAgent::Logout() {
  if (!channel_) return;
  channel_.reset();
  handler_.reset();
  settings_.printpwd.clear();  // no login at the next start
  Save();
  ui_.log("logged out");
  if (ui_.state_changed) ui_.state_changed();
}

bool TCloudPrintAgent::Connected() const { return channel_ && channel_->Connected(); }
bool TCloudPrintAgent::Subscribed() const { return channel_ && channel_->Subscribed(); }

bool TCloudPrintAgent::SetRunOnStartUp(bool on) {
  if (!SetAutorun(kAppName, ProgramPath(), on)) return false;
  settings_.cloudprintstart = on;
  Save();
  return true;
}

void TCloudPrintAgent::Save() {
  try {
    SaveAgentSettings(options_.data_dir, *box_, settings_);
    settings_.needs_sealing = false;
  } catch (const std::exception& e) {
    ui_.show_error("Settings", std::string("The settings cannot be saved: ") + e.what());
  }
}

}  // namespace quenda
