#include "session/base/ini_option.h"

#include <boost/json.hpp>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <variant>

#include "common/code_page.h"
#include "common/ini_file.h"
#include "common/numbers.h"
#include "common/platform/data_folder.h"
#include "common/secret_box.h"
#include "core/db/transaction.h"
#include "core/service/service_settings.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

constexpr char kSection[] = "Account";
constexpr char kFileName[] = "config.ini";
constexpr char kDataSubFolder[] = "{C57FE420-6939-4E16-A1BD-CAA50C9F1884}";
// Defaults of a plain installation; the file overrides them.
constexpr char kDefaultPathProgram[] = "/opt/quenda/";
constexpr char kDefaultPathStart[] = "/usr/share/applications/";
constexpr char kDefaultSecurity[] = "00000000";

using F = IniComputerFields;

// One computer setting: its control id, field, default and property name, in the order of
// loading and saving.
struct ComputerSetting {
  int id;
  std::variant<std::string F::*, int F::*, bool F::*> field;
  const char* def;
  const char* name;
};

std::span<const ComputerSetting> ComputerSettings() {
  static const ComputerSetting settings[] = {
      {4061, &F::FPosClasses, "", "PosClasses"},
      {4062, &F::FPosStor, "", "PosStor"},
      {4063, &F::FTbSections, "", "TbSections"},
      {4064, &F::FPaytypes, "", "Paytypes"},
      {4065, &F::FUse_PosProperty, "0", "Use_PosProperty"},
      {4066, &F::FPosCash, "0", "PosCash"},
      {4095, &F::FPosDiffCashAcc, "0", "PosDiffCashAcc"},
      {4096, &F::FPosReturnBill, "0", "PosReturnBill"},
      {4067, &F::FPosCashClose, "0", "PosCashClose"},
      {4068, &F::FPosCostCenter, "0", "PosCostCenter"},
      {4069, &F::FPosFastFood, "0", "PosFastFood"},
      {4070, &F::FPosRes, "0", "PosRes"},
      {4071, &F::FPospos, "0", "Pospos"},
      {4072, &F::FPosDel, "0", "PosDel"},
      {4073, &F::FPosCustGrp, "0", "PosCustGrp"},
      {4075, &F::FLaterPayForFastFood, "0", "LaterPayForFastFood"},
      {4076, &F::FLaterOrderClientid, "0", "LaterOrderClientid"},
      {4077, &F::FBranchId, "0", "BranchId"},
      {4092, &F::FOrderType, "0", "OrderType"},
      {4078, &F::FLast_User, "", "Last_User"},
      {4079, &F::FBlackCells_0, "", "BlackCells_0"},
      {4080, &F::FAutoPrintBill, "1", "AutoPrintBill"},
      {4081, &F::FKetHieght, "200", "KetHieght"},
      {4082, &F::FCD_Header, "", "CD_Header"},
      {4083, &F::FCD_Flash, "", "CD_Flash"},
      {4084, &F::FCD_PicDir, "", "CD_PicDir"},
      {4085, &F::FCD_Footer, "", "CD_Footer"},
      {4086, &F::FCD_Logo, "", "CD_Logo"},
      {4087, &F::Fpos_Logo, "", "pos_Logo"},
      {4088, &F::FCD_Enalble, "0", "CD_Enalble"},
      {4091, &F::FSyncNotification, "0", "SyncNotification"},
      {4089, &F::FRoll_Cash_Header, "", "Roll_Cash_Header"},
      {4090, &F::FRoll_Cash_Footer, "", "Roll_Cash_Footer"},
  };
  return settings;
}

const ComputerSetting& SettingOf(const void* field, const F& fields) {
  for (const ComputerSetting& s : ComputerSettings()) {
    const void* p = std::visit([&](auto m) -> const void* { return &(fields.*m); }, s.field);
    if (p == field) return s;
  }
  throw std::logic_error("not a computer setting");
}

std::string AsText(const std::string& v) { return v; }
std::string AsText(int v) { return std::to_string(v); }
std::string AsText(bool v) { return v ? "1" : "0"; }

void FromText(std::string& field, const std::string& text) { field = text; }
void FromText(int& field, const std::string& text) { field = StrToIntSafe(text, 0); }
void FromText(bool& field, const std::string& text) { field = text == "1"; }

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string() + "/";
}

// A secret of the file: a sealed value opened with the key beside it, a clear one unchanged.
std::string OpenSecret(const SecretBox& box, const std::string& text) {
  return SecretBox::IsProtected(text) ? box.Unprotect(text).value_or("") : text;
}

// The server-service accounts whose passwords the file may set, by value name.
struct ServicePassword {
  const char* ident;
  TServiceAccount TServerServiceSettings::*account;
};
constexpr ServicePassword kServicePasswords[] = {
    {"DataCollectorPassword", &TServerServiceSettings::channel_account},
    {"EntityPassword", &TServerServiceSettings::entity_account},
    {"MiscUserPassword", &TServerServiceSettings::misc_account}};

std::map<std::string, std::string> ReadServicePasswords(const IniFile& ini, const SecretBox& box) {
  std::map<std::string, std::string> found;
  for (const ServicePassword& p : kServicePasswords)
    if (ini.ValueExists(kSection, p.ident)) found[p.ident] = OpenSecret(box, ini.ReadString(kSection, p.ident, ""));
  return found;
}

void ApplyServicePasswords(const std::map<std::string, std::string>& found, TServerServiceSettings& settings) {
  for (const ServicePassword& p : kServicePasswords)
    if (const auto it = found.find(p.ident); it != found.end()) (settings.*p.account).password = it->second;
}

std::string SharedIniPath() { return TIni_option::GetProgramTempDir() + kFileName; }

}  // namespace

TIni_option::TIni_option(Tu_session& ASession, const std::string& ini_file_path)
    : FParentSession(ASession),
      fini_path((ini_file_path.empty() ? GetProgramTempDir() : ini_file_path) + kFileName),
      secrets_(std::make_unique<SecretBox>(FolderOf(fini_path) + "config.key")) {
  LoadSettings();
}

TIni_option::~TIni_option() = default;

std::string TIni_option::GetInitFileDir() const { return FolderOf(fini_path); }

std::string TIni_option::GetProgramTempDir() { return GetCommonAppDataDir(kDataSubFolder, true); }

void TIni_option::LoadSettings() {
  const IniFile ini(fini_path);
  auto text = [&](const char* ident, const std::string& def) { return ini.ReadString(kSection, ident, def); };
  auto flag = [&](const char* ident) { return text(ident, "0") == "1"; };
  FServerService = text("Server", "-987654321");
  FServerDB = text("ServerDB", "");
  FServerList = text("ServerList", "");
  FAddExcepToLog = text("AddExcepToLog", "") == "addexptolog";
  FTestCode = text("TestMode", "");
  FIsLocked = text("CD_Cover", "");
  FThereUpdate = flag("update_checked");
  FResLocalKitPrint = flag("LocalKitPrint");
  FPriceCheckerShowUnits = flag("PriceCheckerShowUnits");
  FPriceCheckerCurId = StrToIntSafe(text("PriceCheckerCurId", "0"), 0);
  FCompanyName = text("CompanyName", "Marlux");
  FEMail = text("E-Mail", "");
  FPathProgram = text("PathProgram", kDefaultPathProgram);
  FPathStart = text("PathStart", kDefaultPathStart);
  FMySQLPath = text("MySQLPath", kDefaultPathProgram);
  FSecurity = text("Security", kDefaultSecurity);
  FCON_NAME = text("CON_NAME", "");
  FCON_USERNAME = text("CON_USERNAME", "");
  FCON_PASSWORD = OpenSecret(*secrets_, text("CON_PASSWORD", "0"));
  FCON_Proxy = text("CON_Proxy", "");
  FCON_Port = StrToIntSafe(text("CON_Port", "0"), 0);
  FFontName = text("FontName", "Tahoma");
  FFontSize = StrToIntSafe(text("FontSize", "0"), 0);
  FShowLangSelect = text("ShowSelectLang", "0") == "0";
  FLastSelectCompId = StrToIntSafe(text("LastSelectComp", "0"), 0);
  FLand_Id = StrToIntSafe(text("LangId", "-1"), 0);
  FTheme = text("Theme", "");
  FGridsColor = StrToIntSafe(text("GridsColor", "-1"), -1);
  FMysqlCOM_Port = text("MPort", "3308");
  FPcCompanies = text("Pc_Companies", "");
  FCodePage = text("codepage", kDefaultAnsiCodePage);
  FMySqlServiceName = text("MServiceName", "MySQL41");
  const std::string key_file = text("OptionKeyFile", "");
  option_secrets_ = std::make_unique<SecretBox>(key_file.empty() ? FolderOf(fini_path) + "options.key" : key_file);
  service_passwords_ = ReadServicePasswords(ini, *secrets_);
}

DbAccount TIni_option::ReadAdministratorAccount(const std::string& ini_path) {
  const IniFile ini(ini_path);
  DbAccount account;
  account.user = ini.ReadString(kSection, "AdminUser", "");
  if (!account.user.empty())
    account.password = OpenSecret(SecretBox(FolderOf(ini_path) + "config.key"), ini.ReadString(kSection, "AdminPassword", ""));
  return account;
}

void TIni_option::ApplyServiceAccounts(TServerServiceSettings& settings) const {
  ApplyServicePasswords(service_passwords_, settings);
}

TServiceAccount TIni_option::EntityAccount() const {
  TServerServiceSettings settings;
  ApplyServiceAccounts(settings);
  return settings.entity_account;
}

void TIni_option::ReadServiceAccounts(TServerServiceSettings& settings) {
  const std::string path = SharedIniPath();
  ApplyServicePasswords(ReadServicePasswords(IniFile(path), SecretBox(FolderOf(path) + "config.key")), settings);
}

void TIni_option::SetServicePassword(const std::string& ident, const std::string& password) {
  bool known = false;
  for (const ServicePassword& p : kServicePasswords) known = known || ident == p.ident;
  if (!known) throw std::invalid_argument("not a server-service password: " + ident);
  service_passwords_[ident] = password;
  if (WritesFile()) SaveVal(kSection, ident, secrets_->Protect(password), fini_path);
}

void TIni_option::SetCON_PASSWORD(const std::string& v) {
  if (FCON_PASSWORD == v) return;
  FCON_PASSWORD = v;
  if (WritesFile()) SaveVal(kSection, "CON_PASSWORD", secrets_->Protect(v), fini_path);
}

// Other hosts, and a session on an alternate server, change their own values only.
bool TIni_option::WritesFile() const {
  return FParentSession.HostProgramId() == 0 && !FParentSession.UseAlternateServer;
}

void TIni_option::WriteFileValue(const char* ident, const std::string& text) {
  if (WritesFile()) SaveVal(kSection, ident, text, fini_path);
}

std::string TIni_option::GetVal(const std::string& ASection, const std::string& AIdent, const std::string& AVal,
                                const std::string& AIni_Path) {
  return IniFile(AIni_Path.empty() ? SharedIniPath() : AIni_Path).ReadString(ASection, AIdent, AVal);
}

void TIni_option::SaveVal(const std::string& ASection, const std::string& AIdent, const std::string& AVal,
                          const std::string& AIni_Path) {
  IniFile ini(AIni_Path.empty() ? SharedIniPath() : AIni_Path);
  ini.WriteString(ASection, AIdent, AVal);
  ini.UpdateFile();
}

std::string TIni_option::GetPcDataDir() const {
  const std::string dir = GetProgramTempDir();
  std::error_code ec;
  if (!std::filesystem::exists(dir + kFileName, ec))
    std::filesystem::copy_file(FApplicationFilesDir + kFileName, dir + kFileName,
                               std::filesystem::copy_options::skip_existing, ec);
  return dir;
}

// ---- computer settings ---------------------------------------------------------------------

std::string TIni_option::ReadDbValue(int control_id, const std::string& def) {
  return FParentSession.Options().ReadComputerOption(&FParentSession.Connection(), control_id, def);
}

void TIni_option::LoadDbSettings() {
  for (const ComputerSetting& s : ComputerSettings())
    std::visit([&](auto m) { FromText(fc_.*m, ReadDbValue(s.id, s.def)); }, s.field);
  fc_.FLast_User.clear();
}

void TIni_option::SaveDbSettings() {
  // The computer's settings are one form: stored all together or not at all.
  TTransactionScope tx(FParentSession.Connection());
  for (const ComputerSetting& s : ComputerSettings()) {
    if (s.id == 4078) Last_User();
    std::visit([&](auto m) { WriteDbValue(&(fc_.*m), AsText(fc_.*m)); }, s.field);
  }
  tx.Commit();
}

std::string TIni_option::ToJson() {
  boost::json::object o{
      {"ApplicationFilesDir", FApplicationFilesDir}, {"ServerService", FServerService}, {"ServerDB", ServerDB()},
      {"ServerList", FServerList}, {"AddExceptionToLog", FAddExcepToLog}, {"IsLocked", FIsLocked},
      {"ThereUpdate", FThereUpdate}, {"ResLocalKitPrint", FResLocalKitPrint},
      {"PriceCheckerShowUnits", FPriceCheckerShowUnits}, {"PriceCheckerCurId", FPriceCheckerCurId},
      {"CompanyName", FCompanyName}, {"EMail", FEMail}, {"PathProgram", FPathProgram}, {"PathStart", FPathStart},
      {"MySQLPath", FMySQLPath}, {"Security", FSecurity}, {"CON_NAME", FCON_NAME}, {"CON_USERNAME", FCON_USERNAME},
      // The dial-up password is kept sealed in the file only: a JSON form may be shown or stored.
      {"CON_PASSWORD", ""}, {"CON_Proxy", FCON_Proxy}, {"CON_Port", FCON_Port}, {"FontName", FFontName},
      {"FontSize", FFontSize}, {"ShowLangSelect", FShowLangSelect}, {"LastSelectCompId", FLastSelectCompId},
      {"Land_Id", FLand_Id}, {"Theme", FTheme}, {"GridsColor", FGridsColor}, {"MysqlCOM_Port", FMysqlCOM_Port},
      {"PcCompanies", FPcCompanies}, {"MySqlServiceName", FMySqlServiceName}};
  Last_User();
  for (const ComputerSetting& s : ComputerSettings()) std::visit([&](auto m) { o[s.name] = fc_.*m; }, s.field);
  return boost::json::serialize(o);
}

std::string TIni_option::Last_User() {
  fc_.FLast_User = ReadDbValue(4078, "");
  return fc_.FLast_User;
}

template <class T>
void TIni_option::SaveDbValue(T IniComputerFields::*field, const T& value) {
  if (fc_.*field == value) return;
  fc_.*field = value;
  WriteDbValue(&(fc_.*field), AsText(value));
}
template void TIni_option::SaveDbValue(std::string IniComputerFields::*, const std::string&);
template void TIni_option::SaveDbValue(int IniComputerFields::*, const int&);
template void TIni_option::SaveDbValue(bool IniComputerFields::*, const bool&);

void TIni_option::WriteDbValue(const void* field, const std::string& text) {
  FParentSession.Options().WriteComputerOption(&FParentSession.Connection(), SettingOf(field, fc_).id, text);
}

}  // namespace quenda
