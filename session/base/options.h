// TDC_Options / TBC_Options: every company, branch, computer and user option of a session as a
// typed field, so business code reads `Options().UseHijriDate` instead of querying option tables.
//
// What callers may rely on:
// - Fields hold their documented defaults (false, 0, empty unless noted) until a load.
// - LoadCompanyOptions fills the company options from the one row of the stored procedure
//   `acc_getoptions` (options_list.def) and the derived values (number formats from the branch
//   options, accounting-year dates, existence flags, item list, menu shortcuts). Booleans are
//   true exactly for the text "1"; a null integer is 0 and a null text empty. A missing
//   procedure or column raises EDatabaseError. Password options are kept protected in the
//   table and revealed only in their fields; a value stored in clear is taken unchanged.
// - TBC_Options::loadoption loads everything of one login: the computer settings, the company
//   options, the branch overrides, the user's options, the effective point-of-sale settings
//   (`Cur_`), the shortcut keys and the mobile-device options.
// - The option store (GetOption_Account ...) quotes every key, value and table name; database
//   and table names are accepted only as plain identifiers.
// - The stored texts that name SQL are kept only as what they are for: `showingAccName` as an
//   expression of its own small language (account_name_item.h), `LastYearFile` as the company's
//   link to its previous year in the master (LastYearDatabase). The option save refuses anything
//   else (1460); a row that holds it anyway is emptied at load, with a line in the log.
// - What only higher libraries know (taxes, barcode groups, allowed bill types, payment types,
//   branch values, privileges, printers) comes through LoadHooks; a hook nobody set leaves its
//   value at the default.
//
// Adding an option: one line in options_list.def gives the field, its column and its JSON key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/variant.h"
#include "session/base/options_fields.h"
#include "session/base/session_parts.h"
#include "session/base/shortcut_text.h"

namespace boost::json {
class object;
}

namespace quenda {

class Tconnection;
class TDataSet;
class TQuery;
class Tu_session;
class TTaxes;

struct Restbmat_ {
  int m_id = 0;  // an item id
};
using Restbmat = std::vector<Restbmat_>;

struct TMenusShortCuts {
  TShortCut ShortCut = 0;
  std::string ShortCutText;
  int ShortCutType = 0;
  std::string MenuName;
  std::string Descrip;
  int Param1 = 0;
  int Param4 = 0;
  double Param2 = 0;
  double Param3 = 0;
};

struct TPaymentShortCust {
  TShortCut ShortCut = 0;
  int PtId = 0;  // payment type id
};

class TDC_Options : public CompanyOptionFields {
 public:
  explicit TDC_Options(Tu_session& SenderSession);
  virtual ~TDC_Options() = default;

  // What the loaders need of libraries above the session; each library sets its own members
  // (`TDC_Options::Hooks().LoadTaxes = ...`) when it registers its session part.
  struct LoadHooks {
    std::function<void(Tu_session&)> LoadTaxes;
    // The allowed-bill-type condition appended to a bill_type select (with user permissions,
    // without reference bill types).
    std::function<std::string(Tu_session&)> AllowedBillTypeCondition;
    std::function<bool(Tu_session&)> BillTypeUsesContinuousInventory;
    std::function<int(Tu_session&, const std::string& printer)> PrinterIndex;
    // The session branch's values that replace company options when not 0.
    std::function<void(Tu_session&, TDC_Options&)> ApplyBranchOverrides;
    // Comma text of the branch and all its sub-branches.
    std::function<std::string(Tu_session&, int branch_id)> BranchSonList;
    // Opens the payment types (rows with "pt_id" and "pt_shortcut"), without cash and points
    // types, on the given query of the company connection.
    std::function<void(Tu_session&, TQuery&)> PaymentTypes;
    std::function<void(Tu_session&)> LoadPtpOptions;
    // A line of the program's log; unset, the line goes to the standard error stream.
    std::function<void(Tu_session&, const std::string& line)> LogLine;
  };
  static LoadHooks& Hooks();
  // A line of the program's log, for the session's program.
  static void WriteLogLine(Tu_session& session, const std::string& line);

  // ---- option store: class functions, any connection --------------------------------------
  // The option `FieldKey` of table `tbname` ("a_options", "branch_a_options",
  // "temp_a_options"), read through acc_GetOption (in database ADatabase when given);
  // DefaultValue when the option is missing, empty for a stored null.
  static std::string GetOption_Account(const std::string& FieldKey, const std::string& DefaultValue,
                                       Tconnection& Connection, const std::string& tbname,
                                       const std::string& ADatabase = "");
  static void SaveOption_account(Tconnection& Connection, const std::string& FieldKey,
                                 const std::string& FieldValue, const std::string& tbname);
  static bool DeleteOption_Account(const std::string& FieldKey, Tconnection& Connection,
                                   const std::string& tbname, const std::string& ADatabase = "");
  // A computer setting of computer AComputerName on Connection; the reader swallows errors
  // (empty text), the writer raises and writes a new row only for a non-empty value.
  static std::string ReadComputerOption_Account(Tconnection& Connection, int Control_ID, const std::string& Default,
                                                const std::string& AComputerName);
  static void WriteComputerOption_Account(Tconnection& Connection, int Control_ID, const std::string& Value,
                                          const std::string& AComputerName);

  // ---- option store on the session's company connection -----------------------------------
  std::string GetOption(const std::string& FieldKey, const std::string& DefaultValue,
                        const std::string& tbname = "a_options");
  // Refuses (EAccountException 1460, nothing saved) a value its readers would not take: a
  // `showingAccName` that does not parse (account_name_item.h); a `LastYearFile` that is no
  // other company of the master (term 10592), or whose company the session's user may not open
  // with the settings right (privilege 70, here and there: term 10613). A saved `LastYearFile`
  // of the company's options becomes its link in the master (table company_year_files); an
  // empty one drops the link.
  void SaveOption(const std::string& FieldKey, const std::string& FieldValue,
                  const std::string& tbname = "a_options");
  std::string AccGetOption(const std::string& FieldKey, const std::string& DefaultValue, bool BranchOption);
  void AccSaveOption(const Variant& FieldKey, const Variant& FieldValue, bool BranchOption);

  // Computer settings ("controls_options") of a computer: AComputerName, or this computer's MAC
  // address when empty. Reading swallows errors (empty text); a new setting with an empty value
  // is not written. No connection means the company connection.
  std::string ReadComputerOption(Tconnection* Connectin, int Control_ID, const std::string& Default,
                                 const std::string& AComputerName = "");
  void WriteComputerOption(Tconnection* Connectin, int Control_ID, const std::string& Value,
                           const std::string& AComputerName = "");
  // User settings ("User_options" or "branch_user_options") of user CUserId (0: the logged-in
  // user). The table name must be a plain name.
  std::string ReadUserOption(int Control_ID, const std::string& Default, int CUserId = 0,
                             const std::string& Tbname = "User_options");
  void WriteUserOption(int Control_ID, const std::string& Value, int CUserId = 0,
                       const std::string& Tbname = "User_options", Tconnection* SqlConnection = nullptr);
  // Mobile-device options ("tbl_pocket_options"), keyed by the lower-case code.
  static void SavePocketOption(Tconnection& connection, const Variant& FieldKey, const Variant& FieldValue);
  std::string get_pocketoptions(int op_code, const std::string& Defval);

  // A password option as it is stored: sealed with the installation's option key.
  std::string ProtectOptionSecret(const std::string& plain) const;
  // The plain password of a stored value: unchanged when stored in clear, empty when sealed
  // under another key.
  std::string RevealOptionSecret(const std::string& stored) const;

  // ---- company options and derived values ---------------------------------------------------
  void LoadCompanyOptions(bool ReLoadOptions);
  void GetStorMatLimitOption();
  void Update_Global_option();  // number decimals and display formats (branch options)
  void LoadTaxes();
  // The tax definitions of the login (made by the library that registers them, else null).
  TTaxes* Taxes() const { return taxes_.get(); }
  void GetFileDatesOption();    // accounting-year start, end and lock date
  void GetMatCCOption();
  void GetIsTherDel();
  void GetPosDiscountOptions();
  void LoadItemSpecOptions();   // ThereISColor ... ThereISPercent
  void LoadEnableTranactionLog();
  void LoadLastCashCloseIds();
  void LoadBillTypeCach();
  void CheckIfthereIsCc();
  void CheckIftherematSections();
  void CheckIfThereProcessDetails();
  void CheckUseContinousInvCost();
  void GetClientAddressOPtion();
  void CheckIfthereIsDelivary();
  TDateTime GetLastBackupDate();
  int GetDefPrinterIndex();
  bool WorkasDelivary() const { return Cur_OrderType == 2; }
  bool HavePocketGPSSubscription() const { return !Pocket_GpsUser.empty() && !Pocket_GpsPwd.empty(); }
  bool HaveDriverGPSSubscription() const { return !DriverGpsUserName.empty() && !DriverGpsPWD.empty(); }
  bool HaveMapSubscription() const { return HavePocketGPSSubscription() || HaveDriverGPSSubscription(); }
  // The database `LastYearFile` names, when the master links it to this company as its previous
  // year (table company_year_files, written by the option save), else empty; a name it does not
  // link is not used and leaves a line in the log. Every reader of the previous year's database
  // takes its name from here.
  std::string LastYearDatabase() const;
  // Drops the master's link of company database `company_database` to its previous year (a
  // restore, which empties the option, calls it).
  static void DropLastYearLink(Tconnection& master, const std::string& company_database);
  // The right to the company options window, which a link to a previous year needs in both.
  static constexpr int kSettingsPrivilege = 70;
  // Every field under its own name (dates as day numbers), passwords left out.
  boost::json::object AsJson() const;

  // ---- records and lists --------------------------------------------------------------------
  Restbmat tbmatarr_;
  std::vector<TMenusShortCuts> MenusShortCuts;
  std::vector<TPaymentShortCust> PaymentsShortCusts;
  std::vector<int> Cur_BranchSonsArr;  // the effective branch and its sub-branches

  // The values no column fills: derived values, user options, the effective point-of-sale
  // settings, shortcut keys and report switches (options_list.def).
#define QUENDA_FIELD(type, name, initial, conversion) type name = initial;
#include "session/base/options_list.def"

 protected:
  Tconnection& CompanyConnection();
  Tu_session& FSession;

 private:
  void ReadCompanyRow(bool ReLoadOptions);
  // Empties the stored texts of the row that their readers would not take, each with a log line.
  void DropRefusedTexts();
  void CheckOptionValue(const std::string& FieldKey, const std::string& FieldValue) const;
  bool IsListedYearFile(const std::string& database) const;
  bool IsOtherCompany(const std::string& database) const;
  bool MayChangeSettingsOf(const std::string& database) const;
  void RecordLastYearLink(const std::string& FieldValue);
  void LogLine(const std::string& line) const;
  void RunStepAfter(std::string_view column);
  void LoadItemList();
  void LoadMenuShortCuts();
  int FDefPrinterIndex = -2;  // -2: not looked up since the last load
  SessionOwned<TTaxes> taxes_;
};

class TBC_Options : public TDC_Options {
 public:
  explicit TBC_Options(Tu_session& SenderSession) : TDC_Options(SenderSession) {}

  // Everything of one login, in order: computer settings, company options, branch overrides,
  // user options, synchronisation settings, payment shortcuts. ReLoadOptions goes to
  // acc_getoptions.
  void loadoption(bool ReLoadOptions);
  void LoadBranchOPtions();
  void loadUserOPtion();
  void LoadUserShortCuts();
  void LoadPaymentsShortCust();
  void LoadPocketOPtions();
  std::string GetPocketGpsUser() { return get_pocketoptions(42, ""); }
  std::string GetPocketGpsPwd() { return get_pocketoptions(43, ""); }
  std::string GetPocketGpsGuid() { return get_pocketoptions(45, ""); }

 private:
  void ResetCurPosOptions();
  void ReadUserOptions();
  void ApplyComputerPosOptions(bool WithCash);
  void ExpandPosClasses();
};

}  // namespace quenda
