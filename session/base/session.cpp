#include "session/base/session.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "common/hash.h"
#include "common/numbers.h"
#include "common/platform/computer_info.h"
#include "common/platform/data_folder.h"
#include "common/secret_box.h"
#include "common/sql_text.h"
#include "core/app/marlux_application.h"
#include "core/db/connection.h"
#include "core/db/global_procs.h"
#include "core/dump/dump.h"
#include "core/lang/languages_list.h"
#include "core/service/entity_client.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/connection_errors.h"
#include "session/base/ini_option.h"
#include "session/base/row_read.h"
#include "session/base/options.h"
#include "session/base/report_bridge.h"
#include "session/base/session_upgrades.h"
#include "session/base/user.h"

namespace quenda {
namespace {

Tu_session::CompanyRowReader& RowReader() {
  static Tu_session::CompanyRowReader reader;
  return reader;
}

// A handed-over connection as it stands, or the session's own on the settings' host and port.
std::unique_ptr<Tconnection> NewConnection(const std::optional<ConnectionSettings>& given, const std::string& host,
                                           unsigned port, const std::string& database) {
  if (given) {
    ConnectionSettings s = *given;
    s.database = database;
    return std::make_unique<Tconnection>(s);
  }
  auto c = std::make_unique<Tconnection>(host, port);
  c->Setdatabase(database);
  return c;
}

std::vector<Tu_session::AccAppBinder>& AccAppBinders() {
  static std::vector<Tu_session::AccAppBinder> binders;
  return binders;
}

Tu_session::CatalogueLoader& CatalogueLoaderSlot() {
  static Tu_session::CatalogueLoader loader = nullptr;
  return loader;
}

// The fixed parts of the diagnostic test code.
constexpr const char* kTestCodeParts[] = {"qd", "rvkm", "zt", "w"};

std::string WithDelimiter(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Sessions come and go on the threads that serve them.
std::mutex& SessionsListLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

Tu_session::Tu_session(const SessionSettings& settings, TSessionPro OnCreatePro, TSessionPro OnDestroyPro)
    : settings_(settings),
      acc_app_(std::make_unique<TMarluxAccApplication>()),
      on_destroy_(std::move(OnDestroyPro)),
      company_(NullPart<TBC_company>()),
      branch_(NullPart<TBC_branch>()),
      ptp_(NullPart<TBc_Ptp>()),
      functions_(NullPart<TBc_Functions>()),
      acc_functions_(NullPart<TBc_AccFunctions>()),
      stor_functions_(NullPart<TBc_StorFunctions>()),
      plugins_(NullPart<TBC_Plugin>()),
      menu_(NullPart<TBC_MenuItems>()),
      editing_list_(NullPart<TEditingList>()),
      report_(NullPart<TReport>()),
      quenda_tables_(NullPart<TQuendaTables>()),
      web_hooks_(NullPart<TDc_WebHooks>()) {
  // Connections of a session keep the server's time zone.
  SetTimeZoneAlignment(false);
  ini_option_ = std::make_unique<TIni_option>(*this, settings_.settings_folder);
  if (!settings_.AServerService.empty()) {
    ini_option_->SetServerService(settings_.AServerService);
    ini_option_->SetServerDB(settings_.AServerService);
  }
  if (!settings_.AServerDB.empty()) ini_option_->SetServerDB(settings_.AServerDB);
  // Connections made by host and port (the master check, restores, year files) log in so.
  if (DbAccount admin = TIni_option::ReadAdministratorAccount(ini_option_->GetInitFilePath()); !admin.user.empty())
    SetAdministratorAccount(admin);
  MakeConnections();
  computer_info_ = std::make_unique<TComputerInfo>();
  ini_option_->SetApplicationFilesDir(settings_.AppDir.empty() ? GetApplicationFilesDir()
                                                                : WithDelimiter(settings_.AppDir));
  const std::string& code = ini_option_->TestCode();
  TestMode = !code.empty() && code == TestCodeOf(computer_info_->MacAddress());
  user_ = std::make_unique<TBC_user>(*this);
  options_ = std::make_unique<TBC_Options>(*this);
  company_ = SessionPartFactory<TBC_company>::Make(*this);
  branch_ = SessionPartFactory<TBC_branch>::Make(*this);
  ptp_ = SessionPartFactory<TBc_Ptp>::Make(*this);
  functions_ = SessionPartFactory<TBc_Functions>::Make(*this);
  acc_functions_ = SessionPartFactory<TBc_AccFunctions>::Make(*this);
  stor_functions_ = SessionPartFactory<TBc_StorFunctions>::Make(*this);
  plugins_ = SessionPartFactory<TBC_Plugin>::Make(*this);
  menu_ = SessionPartFactory<TBC_MenuItems>::Make(*this);
  editing_list_ = SessionPartFactory<TEditingList>::Make(*this);
  report_ = SessionPartFactory<TReport>::Make(*this);
  BindAccAppEvents();
  sender_app_ = std::make_unique<TSenderApplication>();
  sender_app_->AppName = "Quenda";
  sender_app_->AppId = 0;
  sender_app_->PermissionTable = "user_privileges";
  sender_app_->AppNameID = 280;
  if (OnCreatePro) OnCreatePro(*this);
  quenda_tables_ = SessionPartFactory<TQuendaTables>::Make(*this);
  web_hooks_ = SessionPartFactory<TDc_WebHooks>::Make(*this);
  std::lock_guard guard(SessionsListLock());
  TSessionsList::Items().push_back(this);
  // The session's application object is the process's: the upgrade's version checks and
  // plug-ins see a host application whenever a session lives.
  SetAccApp(acc_app_.get());
}

// Both connections go to the settings' database host (the service host when it names none) on
// the host's port or "MPort", unless the host handed over a connection of its own.
void Tu_session::MakeConnections() {
  if (settings_.server) ini_option_->SetServerDB(settings_.server->host);
  const int port = settings_.SpecialMySqlPort == -1 ? StrToIntSafe(ini_option_->MysqlCOM_Port(), 3306)
                                                    : settings_.SpecialMySqlPort;
  const std::string host = ini_option_->ServerDB();
  mconnection_ = NewConnection(settings_.server, host, static_cast<unsigned>(port), settings_.master_database);
  connection_ = NewConnection(settings_.server, host, static_cast<unsigned>(port), settings_.company_database);
  WatchConnectionErrors(*this, *mconnection_);
  WatchConnectionErrors(*this, *connection_);
}

std::string Tu_session::TestCodeOf(const std::string& mac) {
  const std::string head = mac.substr(0, 3);
  const std::string middle = mac.size() > 2 ? mac.substr(2, 5) : std::string();
  return Md5HexUpper(std::string(kTestCodeParts[0]) + head + kTestCodeParts[1] + mac + kTestCodeParts[2] + middle +
                     kTestCodeParts[3]);
}

Tu_session::~Tu_session() {
  if (on_destroy_) on_destroy_(*this);
  {
    std::lock_guard guard(SessionsListLock());
    auto& items = TSessionsList::Items();
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    // The process keeps the object of the newest session still alive.
    if (quenda::AccApp() == acc_app_.get()) SetAccApp(items.empty() ? nullptr : &items.back()->AccApp());
  }
  // Parts go first (members in reverse order), while the connections they use still exist.
  web_hooks_.reset();
  quenda_tables_.reset();
  report_.reset();
  editing_list_.reset();
  menu_.reset();
  plugins_.reset();
  stor_functions_.reset();
  acc_functions_.reset();
  functions_.reset();
  ptp_.reset();
  branch_.reset();
  company_.reset();
}

void Tu_session::SetCompanyRowReader(CompanyRowReader reader) { RowReader() = reader; }

bool Tu_session::CompanyIsReportDb() const {
  const CompanyRowReader& reader = RowReader();
  return company_ && reader.ReportDb && reader.ReportDb(*company_);
}

// ---- connections ---------------------------------------------------------------------------

std::string Tu_session::ServerDB() const {
  const std::string& host = ini_option_->ServerDB();
  return host.empty() ? std::string("127.0.0.1") : host;
}

void Tu_session::SetServerDB(const std::string& host) {
  if (host != ini_option_->ServerDB()) ini_option_->SetServerDB(host);
}

bool Tu_session::CheckAccountServer(const std::string& serverName) {
  try {
    Tconnection c(serverName, mconnection_->Getport());
    c.AssginConnectionProperty(*mconnection_, false, false);
    c.Setserver(serverName);
    c.Setdatabase("mysql");
    c.open_connecttion();
    const std::string& master = settings_.master_database;
    if (!c.RunSelect("show databases like " + SqlQuotedStr(master)).IsNull()) return true;
    if (!Tdump::CreateDAtabaseFrmMarluxFile(c, master, nullptr, "MAcc_TreeFile",
                                            ini_option_->ApplicationFilesDir() + "AccM.pft"))
      return false;
    // The record locks log in as an account of their own, which nothing else makes.
    TQuendaEntityMethodsClient::PrepareMaster(c, master, ini_option_->EntityAccount());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string Tu_session::ServerService() const {
  return UseAlternateServer ? std::string("127.0.0.1") : ini_option_->ServerService();
}

void Tu_session::SetServerService(const std::string& host) { ini_option_->SetServerService(host); }

unsigned Tu_session::PortDB() const { return connection_->Getport(); }

void Tu_session::SetUseSlaveConnection(bool on) {
  use_slave_ = on;
  if (!on) slave_connection_.reset();
}

Tconnection& Tu_session::SlaveConnection() {
  if (!use_slave_) return *connection_;
  if (slave_connection_ && slave_id_ != session_cach_id_) slave_connection_.reset();
  if (!slave_connection_) {
    ConnectionSettings s = connection_->Settings();
    s.user = "slave";
    s.host = slave_server_;
    s.socket.clear();
    if (slave_port_ != 0) s.port = slave_port_;
    if (!slave_pwd_.empty()) s.password = slave_pwd_;
    auto slave = std::make_unique<Tconnection>(s);
    slave->SetAfterConnectCommand(connection_->AfterConnectCommand());
    WatchConnectionErrors(*this, *slave);
    slave->open_connecttion();
    slave_connection_ = std::move(slave);
    slave_id_ = session_cach_id_;
  }
  return *slave_connection_;
}

void Tu_session::ConnectToAccountM(const std::string& Host) {
  mconnection_->Close_connecttion();
  if (!Host.empty()) mconnection_->Setserver(Host);
  mconnection_->Connect();
  LoadLanguages();
  const SessionUpgrades& upgrades = RegisteredSessionUpgrades();
  if (upgrades.Master && TSessionsList::UpdateAccount_M(this)) upgrades.Master(*this);
}

void Tu_session::LoadLanguages() {
  languages_ = nullptr;
  TMarluxAccApplication& app = *acc_app_;
  app.FTranslateByString = nullptr;
  app.FTTranslateByTag = nullptr;
  app.FTTranslateByStringTag = nullptr;
  try {
    languages_list_ = std::make_shared<TBC_LanguagesList>(*mconnection_, ini_option_->ApplicationFilesDir());
  } catch (const EDatabaseError&) {
    languages_list_.reset();  // a master database without language tables
    return;
  }
  const TBC_LanguagesList* list = languages_list_.get();
  app.FTranslateByString = [list](const std::string& text) { return list->TranslateLangByString(text); };
  app.FTTranslateByTag = [list](int tag, bool check) { return list->TranslateLang(tag, check); };
  app.FTTranslateByStringTag = [list](const std::string& tag) { return list->TranslateByStringTag(tag); };
  languages_ = languages_list_->GetItem(0);
  Setlang_id(ini_option_->Land_Id());
  // The program's messages (TermText) read from the languages of the first session that has
  // them, in the language it selects, also after it goes.
  TBC_LanguagesList::InstallSharedTermTranslator(languages_list_, true);
}

bool Tu_session::ConnectToCompany(int CompID, TSessionPro OnStartUpdatePro, TSessionPro OnEndUpdatePro,
                                  TSessionPro BeforeUpdatePro, TShowProgress ShowUpdateProgress,
                                  TIncProgress IncUpdateProgress, TCloseProgress CloseUpdateProgress) {
  if (!mconnection_->Connected()) ConnectToAccountM();
  const CompanyRowReader& reader = RowReader();
  if (!company_ || !reader.Load || !reader.DataBase)
    throw std::logic_error("ConnectToCompany: no company part registered");
  Setlang_id(ini_option_->Land_Id());
  if (!reader.Load(*company_, CompID)) throw EAccountException::CreateTerm(8146, 304);
  connection_->Setdatabase(reader.DataBase(*company_));
  connection_->Setserver(mconnection_->server());
  OpenCompanyConnection();
  bool result = true;
  try {
    if (BeforeUpdatePro) BeforeUpdatePro(*this);
    if (languages_ && connection_->Connected()) languages_->LoadTermsArr(*connection_);
    if (OnStartUpdatePro) OnStartUpdatePro(*this);
    if (RegisteredSessionUpgrades().Company && TSessionsList::UpdateAccount(this))
      result = RegisteredSessionUpgrades().Company(*this, ShowUpdateProgress, IncUpdateProgress, CloseUpdateProgress);
  } catch (...) {
    if (OnEndUpdatePro) OnEndUpdatePro(*this);
    throw;
  }
  if (OnEndUpdatePro) OnEndUpdatePro(*this);
  ReadSlaveServerOption();
  RunAccAppBinders(AccAppStage::CompanyOpened);
  if (connection_->Connected()) options_->LoadCompanyOptions(false);
  return result;
}

bool Tu_session::OpenCompanyConnection() {
  try {
    connection_->open_connecttion();
    SetDefaultConnectionSettings(1);
    return true;
  } catch (const std::exception&) {
    connection_->Close_connecttion();
    return false;
  }
}

void Tu_session::SetDefaultConnectionSettings(int ATimes) {
  if (ATimes == 0) ATimes = 1;
  auto read_size = [&](const std::string& key) {
    const double def = 414572800;
    try {
      std::string text = TDC_Options::GetOption_Account(key, "414572800", *connection_, "branch_a_options");
      return TextToFloat(text, def);
    } catch (const std::exception&) {
      return def;
    }
  };
  try {
    const auto tmp = static_cast<int64_t>(read_size("tmp_table_size") * ATimes);
    const auto heap = static_cast<int64_t>(read_size("max_heap_table_size") * ATimes);
    connection_->SetAfterConnectCommand("SET @@group_concat_max_len = 5000000;set session tmp_table_size = " +
                                        std::to_string(tmp) + ";set session max_heap_table_size = " +
                                        std::to_string(heap) + ";");
  } catch (const std::exception&) {
  }
}

// The master option "SlaveServer" holds host ":" port "#" password, the password sealed with
// the option key that the company's workstations share (one in clear is used as it stands).
void Tu_session::ReadSlaveServerOption() {
  const std::string value = GetCompanyOption(*mconnection_, "SlaveServer", "");
  SetUseSlaveConnection(!value.empty());
  slave_server_.clear();
  slave_pwd_.clear();
  slave_port_ = 0;
  if (value.empty()) return;
  std::string rest = value;
  if (auto hash = rest.find('#'); hash != std::string::npos) {
    slave_pwd_ = rest.substr(hash + 1);
    if (SecretBox::IsProtected(slave_pwd_)) slave_pwd_ = ini_option_->OptionSecrets().Unprotect(slave_pwd_).value_or("");
    rest.resize(hash);
  }
  auto colon = rest.find(':');
  slave_server_ = rest.substr(0, colon);
  slave_port_ = colon == std::string::npos ? 0 : static_cast<unsigned>(StrToIntSafe(rest.substr(colon + 1), 0));
}

namespace {
// The options are the session's own: they load after the user and branch steps (order 10)
// and before the table catalogue and webhooks, which read them.
void LoadOptionsStep(Tu_session& session, int) { session.Options().loadoption(false); }

std::vector<std::pair<int, Tu_session::LoginStep>>& LoginSteps() {
  static std::vector<std::pair<int, Tu_session::LoginStep>> steps{{20, &LoadOptionsStep}};
  return steps;
}
}  // namespace

void Tu_session::RegisterLoginStep(int order, LoginStep step) {
  auto& steps = LoginSteps();
  for (const auto& s : steps)
    if (s.second == step) return;
  steps.emplace_back(order, step);
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool Tu_session::authenticate(const std::string& UserName, const std::string& Password, int BranchId) {
  const int id = user_->Authenticate(UserName, Password, UserPcName(), BranchId, lang_id(),
                                     options_->UsePasswordTologin, true, IsLocalServerService());
  if (id < 1) return false;
  user_->SetUserInfo(id);
  for (const auto& [order, step] : LoginSteps()) step(*this, BranchId);
  ClearCach();
  BindAccAppLogin();
  InitMarluxRep();
  return true;
}

// Last of a login: the library sees the logged-in user, branch, options and host object.
void Tu_session::InitMarluxRep() {
  if (!settings_.LoadDlls || !report_) return;
  report_->DestroyProviders();
  report_->InitMarluxRep();
}

// What the host-application object learns of the login; the libraries above add the branch,
// the backup password and the plug-ins' data requests.
void Tu_session::BindAccAppLogin() {
  TMarluxAccApplication& app = *acc_app_;
  app.User_Info.UserID = user_->UserID;
  app.User_Info.UserTemplateId = user_->UserTemplateId;
  app.User_Info.UserName = user_->UserName();
  app.User_Info.password = user_->Password;
  app.User_Info.PermLevel = user_->per_level;
  app.User_Info.IsAdmin = user_->IsAdmin();
  app.Connection = connection_.get();
  TBC_Options* options = options_.get();
  app.FAccSaveOption = [options](const std::string& name, const std::string& value, bool branch) {
    options->AccSaveOption(Variant(name), Variant(value), branch);
  };
  app.FAccGetOption = [options](const std::string& name, const std::string& def, bool branch) {
    return options->AccGetOption(name, def, branch);
  };
  RunAccAppBinders(AccAppStage::LoggedIn);
}

// The host-application object's computer facts; the libraries above bind its number and date
// conversions.
void Tu_session::BindAccAppEvents() {
  TMarluxAccApplication& app = *acc_app_;
  // The shared program-data folder, unless the host keeps its settings file in a folder of its own.
  const std::string folder = ini_option_->GetInitFileDir();
  app.ComputerIniFile = folder + "MarluxExtention.ini";
  app.TempDir = folder;
  app.ComputerName = computer_info_->ComputerName();
  RunAccAppBinders(AccAppStage::Created);
}

void Tu_session::RunAccAppBinders(AccAppStage stage) {
  for (AccAppBinder binder : AccAppBinders()) binder(*this, *acc_app_, stage);
}

void Tu_session::RegisterAccAppBinder(AccAppBinder binder) {
  auto& binders = AccAppBinders();
  if (std::find(binders.begin(), binders.end(), binder) == binders.end()) binders.push_back(binder);
}

void Tu_session::LoadQuendaTables(bool AWithReset) {
  if (CatalogueLoaderSlot()) CatalogueLoaderSlot()(*this, AWithReset);
}

void Tu_session::SetCatalogueLoader(CatalogueLoader loader) { CatalogueLoaderSlot() = loader; }

void Tu_session::ClearCach() {
  connection_->ForgetKeptReads();
  session_cach_id_ = connection_->RunSelect("select uuid()").ToString();
}

// ---- identity ------------------------------------------------------------------------------

int Tu_session::lang_id() const { return std::max(ini_option_->Land_Id(), 0); }

void Tu_session::Setlang_id(int value) {
  if (value < 0) return;
  if (!languages_list_) {
    ini_option_->SetLand_Id(value);
    return;
  }
  if (value >= languages_list_->Count()) return;
  TBC_Languages* language = languages_list_->GetItem(value);
  acc_app_->Lang_Id = value;
  acc_app_->RTL_Layout = language->RTL_Layout();
  if (value == ini_option_->Land_Id() && value == languages_list_->SelectedLangIndex) return;
  ini_option_->SetLand_Id(value);
  languages_list_->SelectedLangIndex = value;
  languages_ = language;
  if (user_->UserID > 0) LoadQuendaTables(false);
}

void Tu_session::Setlang_Code(const std::string& code) {
  if (!languages_list_) return;
  for (int i = 0; i < languages_list_->Count(); ++i)
    if (languages_list_->GetItem(i)->lang_Code == code) return Setlang_id(i);
}

std::string Tu_session::DecimalSeparator() const { return std::string(1, FormatSettings().DecimalSeparator); }
std::string Tu_session::ThousandSeparator() const { return std::string(1, FormatSettings().ThousandSeparator); }

void Tu_session::SetDecimalSeparator(const std::string& value) {
  if (value.empty()) return;
  TFormatSettings f = FormatSettings();
  f.DecimalSeparator = value[0];
  SetFormatSettings(f);
}

void Tu_session::SetThousandSeparator(const std::string& value) {
  if (value.empty()) return;
  TFormatSettings f = FormatSettings();
  f.ThousandSeparator = value[0];
  SetFormatSettings(f);
}

std::string Tu_session::UserPcIP() const { return computer_info_->ComputerIp(); }
std::string Tu_session::UserPcName() const { return computer_info_->ComputerName(); }
std::string Tu_session::UserPcMac() const { return computer_info_->MacAddress(); }
bool Tu_session::IsLocalServerDB() const { return computer_info_->IsLocalPc(ServerDB()); }
bool Tu_session::IsLocalServerService() const { return computer_info_->IsLocalPc(ServerService()); }

// ---- host callbacks ------------------------------------------------------------------------

void Tu_session::SetClassExternalEvents(TErrorMsg ErrorMsg, TDialogMsg DialogMsg, TShowProgress ShowProgress,
                                        TIncProgress IncProgress, TCloseProgress CloseProgress,
                                        TInputDialoge AInputDialoge, TDialogMsgAdv DialogMsgAdv) {
  FErrorMsg = std::move(ErrorMsg);
  FDialogMsg = std::move(DialogMsg);
  FShowProgress = std::move(ShowProgress);
  FIncProgress = std::move(IncProgress);
  FCloseProgress = std::move(CloseProgress);
  FInputDialoge = std::move(AInputDialoge);
  FDialogMsgAdv = std::move(DialogMsgAdv);
}

void Tu_session::ErrorMsg(const std::string& Msg) {
  if (!FErrorMsg) throw EAccountException::CreateErrCode(Msg, 1);
  FErrorMsg(Msg);
}

bool Tu_session::DialogMsg(const std::string& Msg, bool DefaultResult) {
  return FDialogMsg ? FDialogMsg(Msg, true) : DefaultResult;
}

int Tu_session::DialogMsgAdv(TMsgDlgType MsgType, int buttoncount, int DefaultResult, const std::string& text,
                             bool FoucsOnOk, const std::string& AllowCopyText, const std::string& Bt_yesCap,
                             const std::string& Bt_NOCap, const std::string& Bt_cancelCap,
                             std::function<void()> AOnKeyPressPro) {
  if (!FDialogMsgAdv) return DefaultResult;
  return FDialogMsgAdv(MsgType, buttoncount, text, FoucsOnOk, AllowCopyText, Bt_yesCap, Bt_NOCap, Bt_cancelCap,
                       std::move(AOnKeyPressPro));
}

void Tu_session::ShowProgress(const std::string& Text, int TotalParts) {
  if (FShowProgress) FShowProgress(Text, TotalParts);
}
void Tu_session::IncProgress(bool CloseOnComplete) {
  if (FIncProgress) FIncProgress(CloseOnComplete);
}
void Tu_session::CloseProgress() {
  if (FCloseProgress) FCloseProgress();
}
std::string Tu_session::InputDialoge(const std::string& text, const std::string& defval, char PasswordChar) {
  return FInputDialoge ? FInputDialoge(text, defval, PasswordChar) : std::string();
}

// ---- sessions list -------------------------------------------------------------------------

std::vector<Tu_session*>& TSessionsList::Items() {
  static std::vector<Tu_session*> items;
  return items;
}

namespace {
template <class Pick>
bool NoOtherConnected(const Tu_session* ASession, Pick pick) {
  std::lock_guard guard(SessionsListLock());
  for (const Tu_session* s : TSessionsList::Items())
    if (s != ASession && pick(*s).Connected()) return false;
  return true;
}
}  // namespace

bool TSessionsList::UpdateAccount(const Tu_session* ASession) {
  return NoOtherConnected(ASession, [](const Tu_session& s) -> Tconnection& { return s.Connection(); });
}
bool TSessionsList::UpdateAccount_M(const Tu_session* ASession) {
  return NoOtherConnected(ASession, [](const Tu_session& s) -> Tconnection& { return s.MConnection(); });
}

}  // namespace quenda
