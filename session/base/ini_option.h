// TIni_option: the settings of one installation on one computer, behind one object with two
// stores: the settings file "config.ini" (section "Account") in the shared program-data folder,
// and this computer's settings in the company database (`controls_options`, keyed by the MAC
// address).
//
// What callers may rely on:
// - The file is read once, at construction; a missing or unreadable file gives the defaults.
//   The computer settings are read by LoadDbSettings (at every login).
// - Writing a property stores the value and writes it through to its store at once, but only
//   when it differs from the stored one. File values are written only for the main desktop
//   program (host program id 0) without an alternate server; other hosts change memory only.
//   A folder that cannot be written raises std::runtime_error to the writer.
// - `Last_User` is read from the database at every read.
// - The dial-up password is kept in the file sealed with this computer's key; a value found in
//   clear is read unchanged. Password options of the company database are sealed with the
//   option key (OptionSecrets), whose file the value "OptionKeyFile" may name so that the
//   workstations of one company share it.
// - The passwords of the server-service accounts are the file's values "DataCollectorPassword",
//   "EntityPassword" and "MiscUserPassword", sealed as the dial-up password; where the file
//   has none the built-in ones (TServerServiceSettings) stand.
// - Its JSON form (ToJson) carries every setting of both stores under its property name, the
//   dial-up password empty; the server-service passwords and the administrator's are no
//   properties and are not in it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/db/connection_settings.h"

namespace quenda {

class SecretBox;
class Tu_session;
struct TServerServiceSettings;
struct TServiceAccount;

// This computer's settings kept in the company database; see TIni_option.
struct IniComputerFields {
  std::string FPosClasses, FPosStor, FTbSections, FPaytypes, FUse_PosProperty = "0";
  int FPosCash = 0, FPosDiffCashAcc = 0, FPosReturnBill = 0, FPosCashClose = 0, FPosCostCenter = 0,
      FPosFastFood = 0, FPosRes = 0, FPospos = 0, FPosDel = 0, FPosCustGrp = 0;
  bool FLaterPayForFastFood = false;
  int FLaterOrderClientid = 0, FBranchId = 0, FOrderType = 0;
  std::string FLast_User, FBlackCells_0, FAutoPrintBill = "1", FKetHieght = "200", FCD_Header, FCD_Flash,
      FCD_PicDir, FCD_Footer, FCD_Logo, Fpos_Logo;
  bool FCD_Enalble = false, FSyncNotification = false;
  std::string FRoll_Cash_Header, FRoll_Cash_Footer;
};

class TIni_option {
 public:
  // ini_file_path: a folder with a trailing delimiter, or empty for the shared program-data
  // folder. Loads the file.
  explicit TIni_option(Tu_session& ASession, const std::string& ini_file_path = "");
  ~TIni_option();
  TIni_option(const TIni_option&) = delete;
  TIni_option& operator=(const TIni_option&) = delete;

  void LoadSettings();
  void LoadDbSettings();
  void SaveDbSettings();

  const std::string& GetInitFilePath() const { return fini_path; }
  // The folder of the settings file, with a trailing delimiter.
  std::string GetInitFileDir() const;
  // The shared program-data folder, with a trailing delimiter.
  static std::string GetProgramTempDir();
  // The shared program-data folder, after copying the program's "config.ini" there when it
  // holds none (an existing file is never overwritten).
  std::string GetPcDataDir() const;
  // One value of any section of any settings file; an empty path is the shared "config.ini".
  static std::string GetVal(const std::string& ASection, const std::string& AIdent, const std::string& AVal,
                            const std::string& AIni_Path = "");
  static void SaveVal(const std::string& ASection, const std::string& AIdent, const std::string& AVal,
                      const std::string& AIni_Path = "");

  // Seals the password options of the company database.
  const SecretBox& OptionSecrets() const { return *option_secrets_; }

  // The settings as a JSON object text: ApplicationFilesDir, the file's values and the computer
  // settings (Last_User read now), texts, numbers and Booleans as they are, CON_PASSWORD empty.
  std::string ToJson();

  // Sets in `settings` the passwords of the server-service accounts that this file holds.
  void ApplyServiceAccounts(TServerServiceSettings& settings) const;
  // The record-lock account with the password this file gives it.
  TServiceAccount EntityAccount() const;
  // The same from the shared "config.ini", read now (for callers without a session).
  static void ReadServiceAccounts(TServerServiceSettings& settings);
  // The server's administrator account of a settings file: "AdminUser" and "AdminPassword"
  // (sealed with config.key like CON_PASSWORD, or in clear); an empty user when it names none.
  static DbAccount ReadAdministratorAccount(const std::string& ini_path);
  // Stores one of those passwords ("EntityPassword", ...) sealed.
  void SetServicePassword(const std::string& ident, const std::string& password);

  // ---- settings file ------------------------------------------------------------------------
  const std::string& ApplicationFilesDir() const { return FApplicationFilesDir; }
  void SetApplicationFilesDir(const std::string& v) { FApplicationFilesDir = v; }
  const std::string& ServerService() const { return FServerService; }
  void SetServerService(const std::string& v) { SaveIniValue(FServerService, v, "Server", v); }
  // The database host; ServerService when none is set. Never written to the file.
  const std::string& ServerDB() const { return FServerDB.empty() ? FServerService : FServerDB; }
  void SetServerDB(const std::string& v) { FServerDB = v; }
  const std::string& ServerList() const { return FServerList; }
  void SetServerList(const std::string& v) { SaveIniValue(FServerList, v, "ServerList", v); }
  bool AddExceptionToLog() const { return FAddExcepToLog; }
  const std::string& TestCode() const { return FTestCode; }
  const std::string& IsLocked() const { return FIsLocked; }
  void SetIsLocked(const std::string& v) { SaveIniValue(FIsLocked, v, "CD_Cover", v); }
  bool ThereUpdate() const { return FThereUpdate; }
  void SetThereUpdate(bool v) { SaveIniValue(FThereUpdate, v, "update_checked", v ? "1" : "0"); }
  bool ResLocalKitPrint() const { return FResLocalKitPrint; }
  bool PriceCheckerShowUnits() const { return FPriceCheckerShowUnits; }
  int PriceCheckerCurId() const { return FPriceCheckerCurId; }
  const std::string& CompanyName() const { return FCompanyName; }
  void SetCompanyName(const std::string& v) { SaveIniValue(FCompanyName, v, "CompanyName", v); }
  const std::string& EMail() const { return FEMail; }
  void SetEMail(const std::string& v) { SaveIniValue(FEMail, v, "E-Mail", v); }
  const std::string& PathProgram() const { return FPathProgram; }
  void SetPathProgram(const std::string& v) { SaveIniValue(FPathProgram, v, "PathProgram", v); }
  const std::string& PathStart() const { return FPathStart; }
  void SetPathStart(const std::string& v) { SaveIniValue(FPathStart, v, "PathStart", v); }
  const std::string& MySQLPath() const { return FMySQLPath; }
  void SetMySQLPath(const std::string& v) { SaveIniValue(FMySQLPath, v, "MySQLPath", v); }
  const std::string& Security() const { return FSecurity; }
  void SetSecurity(const std::string& v) { SaveIniValue(FSecurity, v, "Security", v); }
  const std::string& CON_NAME() const { return FCON_NAME; }
  void SetCON_NAME(const std::string& v) { SaveIniValue(FCON_NAME, v, "CON_NAME", v); }
  const std::string& CON_USERNAME() const { return FCON_USERNAME; }
  void SetCON_USERNAME(const std::string& v) { SaveIniValue(FCON_USERNAME, v, "CON_USERNAME", v); }
  const std::string& CON_PASSWORD() const { return FCON_PASSWORD; }
  void SetCON_PASSWORD(const std::string& v);
  const std::string& CON_Proxy() const { return FCON_Proxy; }
  void SetCON_Proxy(const std::string& v) { SaveIniValue(FCON_Proxy, v, "CON_Proxy", v); }
  int CON_Port() const { return FCON_Port; }
  void SetCON_Port(int v) { SaveIniValue(FCON_Port, v, "CON_Port", std::to_string(v)); }
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& v) { SaveIniValue(FFontName, v, "FontName", v); }
  int FontSize() const { return FFontSize; }
  void SetFontSize(int v) { SaveIniValue(FFontSize, v, "FontSize", std::to_string(v)); }
  bool ShowLangSelect() const { return FShowLangSelect; }
  void SetShowLangSelect(bool v) { SaveIniValue(FShowLangSelect, v, "ShowSelectLang", v ? "0" : "1"); }
  int LastSelectCompId() const { return FLastSelectCompId; }
  void SetLastSelectCompId(int v) { SaveIniValue(FLastSelectCompId, v, "LastSelectComp", std::to_string(v)); }
  int Land_Id() const { return FLand_Id; }
  void SetLand_Id(int v) { SaveIniValue(FLand_Id, v, "LangId", std::to_string(v)); }
  const std::string& Theme() const { return FTheme; }
  void SetTheme(const std::string& v) { SaveIniValue(FTheme, v, "Theme", v); }
  int GridsColor() const { return FGridsColor; }
  void SetGridsColor(int v) { SaveIniValue(FGridsColor, v, "GridsColor", std::to_string(v)); }
  const std::string& MysqlCOM_Port() const { return FMysqlCOM_Port; }
  void SetMysqlCOM_Port(const std::string& v) { SaveIniValue(FMysqlCOM_Port, v, "MPort", v); }
  const std::string& PcCompanies() const { return FPcCompanies; }
  void SetPcCompanies(const std::string& v) { SaveIniValue(FPcCompanies, v, "Pc_Companies", v); }
  const std::string& MySqlServiceName() const { return FMySqlServiceName; }
  void SetMySqlServiceName(const std::string& v) { SaveIniValue(FMySqlServiceName, v, "MServiceName", v); }
  // The workstation's ANSI code page, in which the Windows peers of the report bridge (LAN print
  // servers, the remote-desktop companion) read and write their texts ("codepage").
  const std::string& CodePage() const { return FCodePage; }

  // ---- computer settings (company database) -------------------------------------------------
  const std::string& PosClasses() const { return fc_.FPosClasses; }
  void SetPosClasses(const std::string& v) { SaveDbValue(&IniComputerFields::FPosClasses, v); }
  const std::string& PosStor() const { return fc_.FPosStor; }
  void SetPosStor(const std::string& v) { SaveDbValue(&IniComputerFields::FPosStor, v); }
  const std::string& TbSections() const { return fc_.FTbSections; }
  void SetTbSections(const std::string& v) { SaveDbValue(&IniComputerFields::FTbSections, v); }
  const std::string& Paytypes() const { return fc_.FPaytypes; }
  void SetPaytypes(const std::string& v) { SaveDbValue(&IniComputerFields::FPaytypes, v); }
  const std::string& Use_PosProperty() const { return fc_.FUse_PosProperty; }
  void SetUse_PosProperty(const std::string& v) { SaveDbValue(&IniComputerFields::FUse_PosProperty, v); }
  int PosCash() const { return fc_.FPosCash; }
  void SetPosCash(int v) { SaveDbValue(&IniComputerFields::FPosCash, v); }
  int PosDiffCashAcc() const { return fc_.FPosDiffCashAcc; }
  void SetPosDiffCashAcc(int v) { SaveDbValue(&IniComputerFields::FPosDiffCashAcc, v); }
  int PosReturnBill() const { return fc_.FPosReturnBill; }
  void SetPosReturnBill(int v) { SaveDbValue(&IniComputerFields::FPosReturnBill, v); }
  int PosCashClose() const { return fc_.FPosCashClose; }
  void SetPosCashClose(int v) { SaveDbValue(&IniComputerFields::FPosCashClose, v); }
  int PosCostCenter() const { return fc_.FPosCostCenter; }
  void SetPosCostCenter(int v) { SaveDbValue(&IniComputerFields::FPosCostCenter, v); }
  int PosFastFood() const { return fc_.FPosFastFood; }
  void SetPosFastFood(int v) { SaveDbValue(&IniComputerFields::FPosFastFood, v); }
  int PosRes() const { return fc_.FPosRes; }
  void SetPosRes(int v) { SaveDbValue(&IniComputerFields::FPosRes, v); }
  int Pospos() const { return fc_.FPospos; }
  void SetPospos(int v) { SaveDbValue(&IniComputerFields::FPospos, v); }
  int PosDel() const { return fc_.FPosDel; }
  void SetPosDel(int v) { SaveDbValue(&IniComputerFields::FPosDel, v); }
  int PosCustGrp() const { return fc_.FPosCustGrp; }
  void SetPosCustGrp(int v) { SaveDbValue(&IniComputerFields::FPosCustGrp, v); }
  bool LaterPayForFastFood() const { return fc_.FLaterPayForFastFood; }
  void SetLaterPayForFastFood(bool v) { SaveDbValue(&IniComputerFields::FLaterPayForFastFood, v); }
  int LaterOrderClientid() const { return fc_.FLaterOrderClientid; }
  void SetLaterOrderClientid(int v) { SaveDbValue(&IniComputerFields::FLaterOrderClientid, v); }
  int BranchId() const { return fc_.FBranchId; }
  void SetBranchId(int v) { SaveDbValue(&IniComputerFields::FBranchId, v); }
  int OrderType() const { return fc_.FOrderType; }
  void SetOrderType(int v) { SaveDbValue(&IniComputerFields::FOrderType, v); }
  std::string Last_User();  // read from the database at every read
  void SetLast_User(const std::string& v) { SaveDbValue(&IniComputerFields::FLast_User, v); }
  const std::string& BlackCells_0() const { return fc_.FBlackCells_0; }
  void SetBlackCells_0(const std::string& v) { SaveDbValue(&IniComputerFields::FBlackCells_0, v); }
  const std::string& AutoPrintBill() const { return fc_.FAutoPrintBill; }
  void SetAutoPrintBill(const std::string& v) { SaveDbValue(&IniComputerFields::FAutoPrintBill, v); }
  const std::string& KetHieght() const { return fc_.FKetHieght; }
  void SetKetHieght(const std::string& v) { SaveDbValue(&IniComputerFields::FKetHieght, v); }
  const std::string& CD_Header() const { return fc_.FCD_Header; }
  void SetCD_Header(const std::string& v) { SaveDbValue(&IniComputerFields::FCD_Header, v); }
  const std::string& CD_Flash() const { return fc_.FCD_Flash; }
  void SetCD_Flash(const std::string& v) { SaveDbValue(&IniComputerFields::FCD_Flash, v); }
  const std::string& CD_PicDir() const { return fc_.FCD_PicDir; }
  void SetCD_PicDir(const std::string& v) { SaveDbValue(&IniComputerFields::FCD_PicDir, v); }
  const std::string& CD_Footer() const { return fc_.FCD_Footer; }
  void SetCD_Footer(const std::string& v) { SaveDbValue(&IniComputerFields::FCD_Footer, v); }
  const std::string& CD_Logo() const { return fc_.FCD_Logo; }
  void SetCD_Logo(const std::string& v) { SaveDbValue(&IniComputerFields::FCD_Logo, v); }
  const std::string& pos_Logo() const { return fc_.Fpos_Logo; }
  void Setpos_Logo(const std::string& v) { SaveDbValue(&IniComputerFields::Fpos_Logo, v); }
  bool CD_Enalble() const { return fc_.FCD_Enalble; }
  void SetCD_Enalble(bool v) { SaveDbValue(&IniComputerFields::FCD_Enalble, v); }
  bool SyncNotification() const { return fc_.FSyncNotification; }
  void SetSyncNotification(bool v) { SaveDbValue(&IniComputerFields::FSyncNotification, v); }
  const std::string& Roll_Cash_Header() const { return fc_.FRoll_Cash_Header; }
  void SetRoll_Cash_Header(const std::string& v) { SaveDbValue(&IniComputerFields::FRoll_Cash_Header, v); }
  const std::string& Roll_Cash_Footer() const { return fc_.FRoll_Cash_Footer; }
  void SetRoll_Cash_Footer(const std::string& v) { SaveDbValue(&IniComputerFields::FRoll_Cash_Footer, v); }

 private:
  template <class T>
  void SaveIniValue(T& field, const T& value, const char* ident, const std::string& text) {
    if (field == value) return;
    field = value;
    WriteFileValue(ident, text);
  }
  bool WritesFile() const;
  void WriteFileValue(const char* ident, const std::string& text);
  template <class T>
  void SaveDbValue(T IniComputerFields::*field, const T& value);
  void WriteDbValue(const void* field, const std::string& text);
  std::string ReadDbValue(int control_id, const std::string& def);

  Tu_session& FParentSession;
  std::string fini_path;
  std::unique_ptr<SecretBox> secrets_, option_secrets_;
  std::map<std::string, std::string> service_passwords_;  // by value name, the file's only
  std::string FApplicationFilesDir, FServerService, FServerDB, FServerList, FIsLocked, FTheme, FTestCode;
  bool FAddExcepToLog = false, FThereUpdate = false, FResLocalKitPrint = false, FPriceCheckerShowUnits = false;
  int FGridsColor = -1, FLand_Id = -1, FPriceCheckerCurId = 0;
  std::string FCompanyName, FEMail, FPathProgram, FPathStart, FMySQLPath, FSecurity, FPcCompanies,
      FMySqlServiceName, FCON_NAME, FCON_USERNAME, FCON_Proxy, FFontName, FCON_PASSWORD, FMysqlCOM_Port, FCodePage;
  int FCON_Port = 0, FFontSize = 0, FLastSelectCompId = 0;
  bool FShowLangSelect = true;
  IniComputerFields fc_;
};

}  // namespace quenda
