#include "session/base/session.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "common/numbers.h"
#include "common/platform/computer_info.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/global_procs.h"
#include "core/dump/dump.h"
#include "core/lang/languages_list.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/connection_errors.h"
#include "session/base/ini_option.h"
#include "session/base/row_read.h"
#include "session/base/options.h"
#include "session/base/session_upgrades.h"
#include "session/base/user.h"

namespace quenda {
namespace {

Tu_session::CompanyRowReader& RowReader() {
  static Tu_session::CompanyRowReader reader;
  return reader;
}

std::unique_ptr<Tconnection> NewConnection(const ConnectionSettings& server, const std::string& database) {
  ConnectionSettings s = server;
  s.database = database;
  return std::make_unique<Tconnection>(s);
}

// Sessions come and go on the threads that serve them.
std::mutex& SessionsListLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

Tu_session::Tu_session(const SessionSettings& settings, TSessionPro OnCreatePro, TSessionPro OnDestroyPro)
    : settings_(settings),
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
  ini_option_ = std::make_unique<TIni_option>(*this, settings_.settings_folder);
  // Connections of a session keep the server's time zone.
  SetTimeZoneAlignment(false);
  mconnection_ = NewConnection(settings_.server, settings_.master_database);
  connection_ = NewConnection(settings_.server, settings_.company_database);
  WatchConnectionErrors(*this, *mconnection_);
  WatchConnectionErrors(*this, *connection_);
  computer_info_ = std::make_unique<TComputerInfo>();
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
  if (OnCreatePro) OnCreatePro(*this);
  quenda_tables_ = SessionPartFactory<TQuendaTables>::Make(*this);
  web_hooks_ = SessionPartFactory<TDc_WebHooks>::Make(*this);
  std::lock_guard guard(SessionsListLock());
  TSessionsList::Items().push_back(this);
}

Tu_session::~Tu_session() {
  if (on_destroy_) on_destroy_(*this);
  {
    std::lock_guard guard(SessionsListLock());
    auto& items = TSessionsList::Items();
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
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

// ---- connections ---------------------------------------------------------------------------

std::string Tu_session::ServerDB() const {
  return settings_.server.host.empty() ? std::string("127.0.0.1") : settings_.server.host;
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
    return Tdump::CreateDAtabaseFrmMarluxFile(c, master, nullptr, "MAcc_TreeFile",
                                              ini_option_->ApplicationFilesDir() + "AccM.pft");
  } catch (const std::exception&) {
    return false;
  }
}

std::string Tu_session::ServerService() const {
  return UseAlternateServer ? std::string("127.0.0.1") : ini_option_->ServerService();
}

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
  try {
    languages_list_ = std::make_unique<TBC_LanguagesList>(*mconnection_);
  } catch (const EDatabaseError&) {
    languages_list_.reset();  // a master database without language tables
    return;
  }
  languages_ = languages_list_->GetItem(0);
  Setlang_id(lang_id_);
}

bool Tu_session::ConnectToCompany(int CompID, TSessionPro OnStartUpdatePro, TSessionPro OnEndUpdatePro,
                                  TSessionPro BeforeUpdatePro, TShowProgress ShowUpdateProgress,
                                  TIncProgress IncUpdateProgress, TCloseProgress CloseUpdateProgress) {
  if (!mconnection_->Connected()) ConnectToAccountM();
  const CompanyRowReader& reader = RowReader();
  if (!company_ || !reader.Load || !reader.DataBase)
    throw std::logic_error("ConnectToCompany: no company part registered");
  Setlang_id(lang_id_);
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

// The master option "SlaveServer" holds host ":" port "#" password.
void Tu_session::ReadSlaveServerOption() {
  const std::string value = GetCompanyOption(*mconnection_, "SlaveServer", "");
  SetUseSlaveConnection(!value.empty());
  if (value.empty()) return;
  std::string rest = value;
  if (auto hash = rest.find('#'); hash != std::string::npos) {
    slave_pwd_ = rest.substr(hash + 1);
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
  // The record-lock service runs beside the database server, so "local" follows ServerDB.
  const int id = user_->Authenticate(UserName, Password, UserPcName(), BranchId, lang_id_,
                                     options_->UsePasswordTologin, true, IsLocalServerDB());
  if (id < 1) return false;
  user_->SetUserInfo(id);
  for (const auto& [order, step] : LoginSteps()) step(*this, BranchId);
  ClearCach();
  return true;
}

void Tu_session::ClearCach() {
  connection_->ForgetKeptReads();
  session_cach_id_ = connection_->RunSelect("select uuid()").ToString();
}

// ---- identity ------------------------------------------------------------------------------

void Tu_session::Setlang_id(int value) {
  if (value < 0) return;
  if (!languages_list_) {
    lang_id_ = value;
    return;
  }
  if (value >= languages_list_->Count()) return;
  lang_id_ = value;
  languages_list_->SelectedLangIndex = value;
  languages_ = languages_list_->GetItem(value);
}

std::string Tu_session::UserPcIP() const { return computer_info_->ComputerIp(); }
std::string Tu_session::UserPcName() const { return computer_info_->ComputerName(); }
std::string Tu_session::UserPcMac() const { return computer_info_->MacAddress(); }
bool Tu_session::IsLocalServerDB() const { return computer_info_->IsLocalPc(ServerDB()); }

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
