// TDC_Options / TBC_Options: every company, branch and user option of a session as a typed
// field, so business code reads `Options().UseHijriDate` instead of querying option tables.
//
// What callers may rely on:
// - Fields hold their documented defaults (false, 0, empty unless noted) until a load.
// - LoadCompanyOptions fills the company options from the one row of the stored procedure
//   `acc_getoptions` and then the derived values (number formats from the branch options, the
//   accounting-year dates, existence flags). Booleans are true exactly for the text "1"; a null
//   integer is 0 and a null text empty. A missing row or procedure raises EDatabaseError.
// - The option store (GetOption_Account ...) quotes every key, value and table name; database
//   and table names are accepted only as plain identifiers.
//
// Adding an option: declare the field here and add one line to the column table in
// options_columns.cpp (or a derived step in options_load.cpp); nothing else changes.
#pragma once

#include <string>

#include "agent/common/datetime.h"
#include "agent/common/variant.h"

namespace quenda {

class Tconnection;
class Tu_session;

class TDC_Options {
 public:
  explicit TDC_Options(Tu_session& SenderSession);
  virtual ~TDC_Options() = default;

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

  // ---- loaders -----------------------------------------------------------------------------
  void LoadCompanyOptions(bool ReLoadOptions);
  void Update_Global_option();  // number decimals and display formats (branch options)
  void GetFileDatesOption();    // accounting-year start, end and lock date
  void LoadItemSpecOptions();   // ThereISColor ... ThereISPercent
  void CheckIfthereIsCc();
  void CheckIftherematSections();
  void GetStorMatLimitOption();
  TDateTime GetLastBackupDate();

  // ---- company options of the acc_getoptions row -------------------------------------------
  std::string Date_Format;  // the session's date format; empty for the program's default
  std::string TimeFormat;
  std::string Quendaversion;
  std::string CompName, EsntialCurName, CurrencyCode;
  std::string MPIcPath, AttachmentsFolder, LastYearFile;
  int CashId = 0, CurId = 0, CashAccId = 0, TaxAccId = 0, CashDiffAcc = 0;
  int GiftAccId = 0, AGiftAccId = 0, SupAcc = 0, ClientAcc = 0, AllClientsAcc = 0, AgisntPointAcc = 0;
  int DefDiscount = 0, fastpayDiscount = 0, HoursShift = 0;
  int PointExpiration = 0;  // days; the stored number truncated
  int ClientPointpaytype = 0;
  bool UseHijriDate = false;
  bool roundafet_comma = false;
  bool IsClosedFile = false;
  bool EnabelMultiAccCurreny = false, SeperateAccsbyCur = false;
  bool ReleaseBransh = false, BillSeriPerBranch = false, BondSeriPerBranch = false;
  bool EnabelMultiItemSpecification = false, MatSecAsVariableut = false;
  bool SAveMPicInDB = false, EnableVat = false, EnableBillDbDiscount = false;
  bool SeperateMatCostForStor = false, FixCostDurSameDay = false, MatchCostwithConinv = false;
  bool SepeateCostBySn = false, SepeatecostBySpecifications = false, SepeatecostByCC = false,
       SepeatecostByBr = false, UseMatCurForCost = false;
  bool ReturnBuyEffectCost = false;
  bool LockMainStor = false, LockMainCC = false, LockMainClass = false, LockMainBranch = false;
  bool AutoPostPosBills = false, CheckCashClose = false;
  bool LockTransAction = false, TaxModuleEnabled = false;
  bool ShowItemSpecInItemSearch = false;  // "1" and some specification kind in use
  // Read by the stock service's SQL fragments.
  bool User_HideOtherUsersBills = false, UseContinousInvCost = false, PosEnableMultiItemBarcode = false,
       UseSnForMatSearch = false, Res_AskFastFoodKind = false, DEF_HASManf = false;
  int BillcostPrIndex = 0;  // the price kind of bill cost prices; 12 is FIFO
  int CloseCashBillId = 0, CloseCashBondId = 0;  // last bill and voucher of the closed cash period

  // ---- derived values ----------------------------------------------------------------------
  int COUNT_AFTER_COMMA_COUNT = 2;  // quantity decimals (branch option "comma_count")
  int COUNT_AFTER_COMMA_PRICE = 2;  // price decimals (branch option "comma_price")
  int RoundLimit = 3;
  bool Show_Zero_After_POint = false, comma_thousand = false;
  std::string Format_price_thousand, Format_count_thousand, Format_Extended_thousand,
      Format_Currency_thousand, Format_NoRound_thousand;
  TDateTime AccFileStartDate, AccFileEndDate, AccFileLockDate;  // lock date 0 when none
  bool ThereISColor = false, ThereISSize = false, ThereISSource = false, ThereISPercent = false;
  bool IsThereCC = false, IsThereMatSeciotns = false, UseStorLimit = false;

  // ---- user and point-of-sale options (loaded with the login) -------------------------------
  bool User_RestrictTransActions = false;
  // The effective point-of-sale settings of this user on this computer.
  std::string Cur_PosClasses, Cur_PosStor, Cur_TbSections, Cur_Paytypes;  // id lists as stored
  std::string Cur_Use_PosProperty;  // "1": the point of sale's own stores and payment types apply
  int Cur_Pospos = 0;               // the point of sale; 0 for none
  int Cur_PosCash = 0, Cur_PosCostCenter = 0, Cur_BranchId = 0, Cur_OrderType = 0;
  int Cur_PosDel = 0;  // the point of sale's representative; 0 for none

  // ---- report switches and values kept for hosts --------------------------------------------
  bool ReportsAddAlias = false;
  bool ReportsRoundResults = true;
  bool UsePasswordTologin = false;

 protected:
  Tconnection& CompanyConnection();
  Tu_session& FSession;

 private:
  void ReadCompanyRow(bool ReLoadOptions);
};

class TBC_Options : public TDC_Options {
 public:
  explicit TBC_Options(Tu_session& SenderSession) : TDC_Options(SenderSession) {}
};

}  // namespace quenda
