// Tu_session: the session of one user on one company. Nearly every business object receives it
// and reaches everything else through it: the master connection (list of companies), the
// company connection, the optional read-only slave connection, the user, the branch, the
// company record, the typed options, the computer, the languages, the host-application object
// handed to plug-ins and the helper objects of the higher libraries.
//
// What callers may rely on:
// - Construction reads the settings file (SessionSettings::settings_folder): the database host
//   and port of the session's own connections ("ServerDB", else "Server"; "MPort"), the
//   language ("LangId") and the diagnostic code ("TestMode"); hosts may name their own server,
//   port or connection. It makes the master and company connections (closed), the user
//   (nobody), the options (defaults), the computer info, the host-application object and every
//   registered part (session_parts.h); a part nobody registered is null. With
//   SessionSettings::company_database set, the company connection is pointed at that database
//   and OpenCompanyConnection opens it without a company row.
// - ConnectToCompany(CompID) connects the master connection when needed, loads the company row
//   through the company part, opens the company database with its after-connect settings
//   (failures there are swallowed: the company connection stays closed), loads the company's
//   term replacements, reads the slave server option and, on an open company connection,
//   loads the company options (their errors raise). An unknown company raises
//   EAccountException 304 and changes nothing. OnEndUpdatePro runs even when a step before it
//   raises.
// - Without host callbacks the session is headless: ErrorMsg raises EAccountException 1,
//   DialogMsg and DialogMsgAdv answer their default, InputDialoge an empty text, progress
//   calls do nothing.
// - Every live session is in the process-wide TSessionsList from the end of its construction
//   to the start of its destruction. A session belongs to the thread that made it.
// Plug-ins, menus and webhooks come with their own libraries; their slots are here, and
// they join the login through RegisterLoginStep.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/base/host_callbacks.h"
#include "session/base/session_parts.h"
#include "session/base/session_settings.h"

namespace quenda {

class Tconnection;
class TComputerInfo;
class TBC_user;
class TBC_Options;
class TIni_option;
// Parts owned through registered factories (their libraries sit above this one).
class TBC_LanguagesList;
class TBC_Languages;
class TBC_company;
class TBC_branch;
class TBc_Functions;
class TBc_AccFunctions;
class TBc_StorFunctions;
class TQuendaTables;
class TReport;
class TBC_Plugin;
class TBC_MenuItems;
class TEditingList;
class TDc_WebHooks;
class TBc_Ptp;
class TMarluxAccApplication;
struct TSenderApplication;

class Tu_session {
 public:
  explicit Tu_session(const SessionSettings& settings, TSessionPro OnCreatePro = {}, TSessionPro OnDestroyPro = {});
  virtual ~Tu_session();
  Tu_session(const Tu_session&) = delete;
  Tu_session& operator=(const Tu_session&) = delete;

  // ---- connections -------------------------------------------------------------------------
  Tconnection& Connection() const { return *connection_; }    // the company database
  Tconnection& MConnection() const { return *mconnection_; }  // the master database
  // The slave connection when UseSlaveConnection, else the company connection; (re)opened on
  // first use after each new cache generation.
  Tconnection& SlaveConnection();
  bool UseSlaveConnection() const { return use_slave_; }
  void SetUseSlaveConnection(bool on);
  const std::string& SlaveServer() const { return slave_server_; }
  const std::string& MasterDatabase() const { return settings_.master_database; }
  // The database host of the settings ("127.0.0.1" when empty); setting it changes the setting
  // only, not the open connections.
  std::string ServerDB() const;
  void SetServerDB(const std::string& host);
  // The host of the server service: this computer under UseAlternateServer, else the one the
  // settings file names; setting it writes the settings file's "Server" (main program only).
  std::string ServerService() const;
  void SetServerService(const std::string& host);
  unsigned PortDB() const;

  // ---- owned objects -----------------------------------------------------------------------
  TBC_user& user() const { return *user_; }
  TBC_Options& Options() const { return *options_; }
  TIni_option& ini_option() const { return *ini_option_; }  // the settings file and computer settings
  TComputerInfo& ComputerInfo() const { return *computer_info_; }
  TBC_company* company() const { return company_.get(); }
  // The company opened is a replication or report database, not a company of its own.
  bool CompanyIsReportDb() const;
  TBC_branch* Branch() const { return branch_.get(); }
  // The program's languages, loaded when the master connection connects; null while it has
  // not, or when the master database has no language tables.
  TBC_LanguagesList* LanguagesList() const { return languages_list_.get(); }
  TBC_Languages* Languages() const { return languages_; }  // the selected item, or null
  TBc_Functions* Functions() const { return functions_.get(); }
  TBc_AccFunctions* AccFunctions() const { return acc_functions_.get(); }
  TBc_StorFunctions* StorFunctions() const { return stor_functions_.get(); }
  TQuendaTables* QuendaTables() const { return quenda_tables_.get(); }
  TReport* Report() const { return report_.get(); }
  TBC_Plugin* Plugins() const { return plugins_.get(); }
  TBC_MenuItems* Menu() const { return menu_.get(); }
  TEditingList* EditingList() const { return editing_list_.get(); }
  TDc_WebHooks* WebHooks() const { return web_hooks_.get(); }
  TBc_Ptp* Ptp() const { return ptp_.get(); }
  // The host-application object handed to plug-ins and the report library: translation,
  // number and date conversion, options and data requests bound to this session, with its
  // language, company, user and date options.
  TMarluxAccApplication& AccApp() const { return *acc_app_; }
  // Names the suite itself to the plug-in host and the privilege code.
  const TSenderApplication& AccountSenderApp() const { return *sender_app_; }

  // ---- identity ----------------------------------------------------------------------------
  int FeatureId() const { return settings_.FeatureId; }
  int HostProgramId() const { return settings_.HostProgramId; }
  bool LoadDlls() const { return settings_.LoadDlls; }
  // The configured language (the settings' Land_Id); a settings file that names none reads as
  // the first language.
  int lang_id() const;
  // Selects the language at that index of LanguagesList and stores it in the settings (the
  // file's "LangId" for the main program); tells the host-application object and, with a user
  // logged in, rebuilds the table catalogue. An index outside the list changes nothing. Before
  // the list is loaded the value is stored and applied when it loads.
  void Setlang_id(int value);
  // Selects the first language whose code is exactly `code`; none changes nothing.
  void Setlang_Code(const std::string& code);
  // The process-wide number separators (one character); an empty text changes nothing.
  std::string DecimalSeparator() const;
  void SetDecimalSeparator(const std::string& value);
  std::string ThousandSeparator() const;
  void SetThousandSeparator(const std::string& value);
  const std::string& SessionCachId() const { return session_cach_id_; }
  std::string UserPcIP() const;
  std::string UserPcName() const;
  std::string UserPcMac() const;
  bool IsLocalServerDB() const;
  bool IsLocalServerService() const;
  int SessionCountryId() const { return country_id_; }
  void SetSessionCountryId(int id) { country_id_ = id; }
  bool IsNorvi() const { return false; }

  // Set by hosts.
  bool ShowExceptions = false;
  // Diagnostic mode: the settings file's "TestMode" holds this computer's test code.
  bool TestMode = false;
  bool UseAlternateServer = false;
  int CloudId = 0;
  int CloudCountryId = 0;
  std::string CloudPcName, CloudPcId, CloudPcMac;

  // ---- opening -----------------------------------------------------------------------------
  // (Re)connects the master connection, to `Host` when given, and loads the languages.
  void ConnectToAccountM(const std::string& Host = "");
  // Whether serverName holds the master database, making it there from the program's packed
  // file "AccM.pft" (in the application files folder), with the record-lock account, when it
  // does not; false on any failure.
  bool CheckAccountServer(const std::string& serverName);
  bool ConnectToCompany(int CompID, TSessionPro OnStartUpdatePro = {}, TSessionPro OnEndUpdatePro = {},
                        TSessionPro BeforeUpdatePro = {}, TShowProgress ShowUpdateProgress = {},
                        TIncProgress IncUpdateProgress = {}, TCloseProgress CloseUpdateProgress = {});
  // Opens the company connection on its current database and applies the after-connect
  // settings; false (connection closed) on any failure.
  bool OpenCompanyConnection();
  // The after-connect command of the company connection from the branch options
  // "tmp_table_size" and "max_heap_table_size" times ATimes (0 counts as 1); failures keep the
  // previous command.
  void SetDefaultConnectionSettings(int ATimes);
  // Logs a user in on the open company: the login of the user record (its refusals raise
  // EAccountException 600..607), then the user row, the registered login steps (the command
  // tree emptied, branch, options, catalogue, webhooks...), a new cache generation, the
  // host-application object and the report library. False when the login gives no user;
  // nothing else changes then.
  bool authenticate(const std::string& UserName, const std::string& Password, int BranchId);
  // A step of the login that a higher library adds; steps run by ascending `order` after the
  // user row is loaded, with the branch id of the login. Registration is process-wide.
  using LoginStep = void (*)(Tu_session& session, int branch_id);
  static void RegisterLoginStep(int order, LoginStep step);
  // (Re)loads the report library through the report bridge when the host asked for it
  // (SessionSettings::LoadDlls); the last step of a login.
  void InitMarluxRep();
  // A new cache generation: SessionCachId becomes a new uuid of the database, and the reads
  // kept on the company connection are dropped.
  void ClearCach();
  // (Re)builds the table catalogue for the current user, branch and language; nothing while no
  // catalogue library registered how.
  void LoadQuendaTables(bool AWithReset);
  using CatalogueLoader = void (*)(Tu_session& session, bool AWithReset);
  static void SetCatalogueLoader(CatalogueLoader loader);
  // A library above the session fills in what it knows of the host-application object: at
  // creation, once a company is open and at every login. Registration is process-wide.
  enum class AccAppStage { Created, CompanyOpened, LoggedIn };
  using AccAppBinder = void (*)(Tu_session& session, TMarluxAccApplication& app, AccAppStage stage);
  static void RegisterAccAppBinder(AccAppBinder binder);
  // This computer's diagnostic test code for its MAC address text: 32 upper-case hex digits.
  static std::string TestCodeOf(const std::string& mac);
  void logout() {}

  // ---- host callbacks ----------------------------------------------------------------------
  void SetClassExternalEvents(TErrorMsg ErrorMsg, TDialogMsg DialogMsg, TShowProgress ShowProgress,
                              TIncProgress IncProgress, TCloseProgress CloseProgress, TInputDialoge AInputDialoge,
                              TDialogMsgAdv DialogMsgAdv);
  void ErrorMsg(const std::string& Msg);
  bool DialogMsg(const std::string& Msg, bool DefaultResult);
  int DialogMsgAdv(TMsgDlgType MsgType, int buttoncount, int DefaultResult, const std::string& text, bool FoucsOnOk,
                   const std::string& AllowCopyText = "", const std::string& Bt_yesCap = "",
                   const std::string& Bt_NOCap = "", const std::string& Bt_cancelCap = "",
                   std::function<void()> AOnKeyPressPro = {});
  void ShowProgress(const std::string& Text, int TotalParts);
  void IncProgress(bool CloseOnComplete);
  void CloseProgress();
  std::string InputDialoge(const std::string& text, const std::string& defval, char PasswordChar);

  // What ConnectToCompany needs of the company part: load the master row of CompID into the
  // company object (false when there is none) and name its database. Registered by the
  // company library together with its part.
  struct CompanyRowReader {
    bool (*Load)(TBC_company& company, int CompID) = nullptr;
    std::string (*DataBase)(const TBC_company& company) = nullptr;
    // True for a replication or report database (comp_RepDb).
    bool (*ReportDb)(const TBC_company& company) = nullptr;
  };
  static void SetCompanyRowReader(CompanyRowReader reader);

 private:
  void ReadSlaveServerOption();
  void LoadLanguages();
  void MakeConnections();
  void BindAccAppEvents();
  void BindAccAppLogin();
  void RunAccAppBinders(AccAppStage stage);

  SessionSettings settings_;
  std::unique_ptr<TMarluxAccApplication> acc_app_;
  std::unique_ptr<TIni_option> ini_option_;
  TSessionPro on_destroy_;
  TErrorMsg FErrorMsg;
  TDialogMsg FDialogMsg;
  TDialogMsgAdv FDialogMsgAdv;
  TShowProgress FShowProgress;
  TIncProgress FIncProgress;
  TCloseProgress FCloseProgress;
  TInputDialoge FInputDialoge;

  std::unique_ptr<Tconnection> mconnection_;
  std::unique_ptr<Tconnection> connection_;
  std::unique_ptr<Tconnection> slave_connection_;
  bool use_slave_ = false;
  std::string slave_server_, slave_pwd_, slave_id_;
  unsigned slave_port_ = 0;
  std::unique_ptr<TComputerInfo> computer_info_;
  std::unique_ptr<TBC_user> user_;
  std::unique_ptr<TBC_Options> options_;
  std::unique_ptr<TSenderApplication> sender_app_;
  int country_id_ = 0;
  std::string session_cach_id_;
  std::shared_ptr<TBC_LanguagesList> languages_list_;
  TBC_Languages* languages_ = nullptr;

  // Registered parts, made in this order and freed in reverse.
  SessionOwned<TBC_company> company_;
  SessionOwned<TBC_branch> branch_;
  SessionOwned<TBc_Ptp> ptp_;
  SessionOwned<TBc_Functions> functions_;
  SessionOwned<TBc_AccFunctions> acc_functions_;
  SessionOwned<TBc_StorFunctions> stor_functions_;
  SessionOwned<TBC_Plugin> plugins_;
  SessionOwned<TBC_MenuItems> menu_;
  SessionOwned<TEditingList> editing_list_;
  SessionOwned<TReport> report_;
  SessionOwned<TQuendaTables> quenda_tables_;
  SessionOwned<TDc_WebHooks> web_hooks_;
};

// Every live session of the process (not owning).
class TSessionsList {
 public:
  static std::vector<Tu_session*>& Items();
  // True when no session other than ASession has its company connection connected.
  static bool UpdateAccount(const Tu_session* ASession);
  // The same for the master connection.
  static bool UpdateAccount_M(const Tu_session* ASession);
};

}  // namespace quenda
