// TDC_Options / TBC_Options: every company, branch, computer and user option of a session as a
// typed field, so business code reads `Options().UseHijriDate` instead of querying option tables.
//
// What callers may rely on:
// - Fields hold their documented defaults (false, 0, empty unless noted) until a load.
// - LoadCompanyOptions fills the company options from the one row of the stored procedure
//   `acc_getoptions` (options_fields.h) and the derived values (number formats from the branch
//   options, accounting-year dates, existence flags, item list, menu shortcuts). Booleans are
//   true exactly for the text "1"; a null integer is 0 and a null text empty. A missing
//   procedure or column raises EDatabaseError. Password options are kept protected in the
//   table and revealed only in their fields; a value stored in clear is taken unchanged.
// - TBC_Options::loadoption loads everything of one login: the computer settings, the company
//   options, the branch overrides, the user's options, the effective point-of-sale settings
//   (`Cur_`), the shortcut keys and the mobile-device options.
// - The option store (GetOption_Account ...) quotes every key, value and table name; database
//   and table names are accepted only as plain identifiers.
// - What only higher libraries know (taxes, barcode groups, allowed bill types, payment types,
//   branch values, privileges, printers) comes through LoadHooks; a hook nobody set leaves its
//   value at the default.
//
// Adding a company option: declare the field in options_fields.h, add its column to
// options_columns.cpp and its name to options_json.cpp.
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
    std::function<void(Tu_session&)> LoadBarcodeSections;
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
  };
  static LoadHooks& Hooks();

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
  // Every field under its own name (dates as day numbers), passwords left out.
  boost::json::object AsJson() const;

  // ---- records and lists --------------------------------------------------------------------
  Restbmat tbmatarr_;
  std::vector<TMenusShortCuts> MenusShortCuts;
  std::vector<TPaymentShortCust> PaymentsShortCusts;

  // ---- derived values ----------------------------------------------------------------------
  bool UseStorLimit = false, Show_Zero_After_POint = false, comma_thousand = false, TherIsSpecialMatCC = false,
       TherIsDelegate = false, ThereGroupPosConditionDiscount = false, ThereMatPosConditionDiscount = false,
       TherePosTotalDiscount = false, ThereISColor = false, ThereISSize = false, ThereISSource = false,
       ThereISPercent = false, EnableTranactionLog = false, IsThereCC = false, IsThereMatSeciotns = false,
       IsThereProcessDetails = false, UseContinousInvCost = false, HaveClientAddress = false,
       HaveClientCountry = false, HaveClientCity = false, HaveClientStreet = false, HaveClientRegion = false,
       IsThereDelivary = false;
  int COUNT_AFTER_COMMA_COUNT = 2;  // quantity decimals (branch option "comma_count")
  int COUNT_AFTER_COMMA_PRICE = 2;  // price decimals (branch option "comma_price")
  int RoundLimit = 3;
  int CloseCashBillId = 0, CloseCashBondId = 0, ResStockId = 0, HOtelLaterRoomAcc = 0;
  std::string Format_price_thousand, Format_count_thousand, Format_Extended_thousand,
      Format_Currency_thousand, Format_NoRound_thousand;
  std::string DefPrinterName, Res_ItemsFont, ReadyOrderFooter;
  TDateTime AccFileStartDate, AccFileEndDate, AccFileLockDate;  // lock date 0 when none

  // ---- user options (loaded with the login) ------------------------------------------------
  int User_screenSaver = 0, User_ShowDown = 0;  // milliseconds
  int User_FindMatSortType = 0;
  std::string User_FindMatBy;
  int User_FindMatSearchType = 0;
  double MaxposDiscount = 0, MaxposDiscount2 = 0, MaxAllowedVal = 0;  // whole values
  bool User_HaveSellLimit = false;
  int User_HaveSellLimitIndex = 0;
  double User_LimitMargin = 0;
  bool User_RestrictTransActions = false, User_PreventZeroSales = false, User_PreventNegSal = false,
       User_PreventBillWhenthereMatu = false;
  int User_RestrictTransActionsHoursPeriod = 0, User_AllowedBillPrintCount = 0, User_AllowedBnPrintCount = 0;
  bool User_LockTbAfterPrint = false, User_HideOtherUsersBills = false;
  std::string User_PosClasses, User_PosStor, User_TbSections, User_Paytypes;  // comma-separated ids
  int User_PosCash = 0, User_DiffCashAcc = 0, User_ReturnBill = 0, User_PosCashClose = 0, User_PosCostCenter = 0,
      User_PosFastFood = 0, User_PosRes = 0, User_PosPos = 0, User_PosDel = 0, User_PosCustGrp = 0,
      User_BranchId = 0, User_OrderType = 0;
  std::string User_Use_PosProperty;  // "1": the user's point-of-sale settings apply
  bool User_UseGarsonPwd = false;

  // The effective point-of-sale settings of this user on this computer.
  std::string Cur_PosClasses, Cur_PosStor, Cur_TbSections, Cur_Paytypes;  // id lists
  int Cur_PosCash = 0, Cur_PosDiffCashAcc = 0, Cur_PosReturnBill = 0, Cur_PosCashClose = 0, Cur_PosCostCenter = 0,
      Cur_PosFastFood = 0, Cur_PosRes = 0, Cur_Pospos = 0, Cur_PosDel = 0, Cur_PosCustGrp = 0, Cur_BranchId = 0,
      Cur_OrderType = 0;
  std::string Cur_Use_PosProperty;  // "1": point-of-sale settings of the user or computer apply
  std::vector<int> Cur_BranchSonsArr;

  // Shortcut keys of the user (0: none).
  TShortCut ShortCust_Key_Post = 0, ShortCust_Key_Delete = 0, ShortCust_Key_Edit = 0, ShortCust_Key_Print = 0,
            ShortCust_Key_Cancel = 0, ShortCust_Key_Post_Append = 0, ShortCust_Key_SavePrint = 0,
            ShortCust_Key_First = 0, ShortCust_Key_Last = 0, ShortCust_Key_Next = 0, ShortCust_Key_Prior = 0,
            ShortCust_Key_Search = 0, ShortCust_Key_Repeat = 0, ShortCust_Key_calc = 0,
            ShortCust_Key_Preview = 0, ShortCust_Key_RepaetFrm = 0, ShortCust_Key_LastFrm = 0,
            ShortCust_Key_opencash = 0, ShortCust_Key_NewForm = 0, ShortCust_Key_ChangeBill = 0,
            ShortCust_Key_ShowShortCust = 0, ShortCust_Key_ActiveShortCust = 0;
  bool Permission_ShowAccBalance = false;
  std::string Pocket_GpsUser, Pocket_GpsPwd, Pocket_GpsGuid;

  // ---- report switches and values kept for hosts --------------------------------------------
  bool ReportsAddAlias = false;
  bool ReportsRoundResults = true;
  std::string APIDate_Format;
  bool UseResSotck = false;
  int TryCount = 0;
  bool UsePasswordTologin = false;
  std::string LastLoginParam;
  TShortCut ShortCust_Key_Close = 0;

 protected:
  Tconnection& CompanyConnection();
  Tu_session& FSession;

 private:
  void ReadCompanyRow(bool ReLoadOptions);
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
