/*
 * Loads the company options of a session and works out the values that no column holds. The stored
 * row is read column by column, and after certain columns a step runs that queries other tables or
 * combines fields already read, so the position of a column decides what its step can see. Number
 * formats, the stock-limit flag and taxes are settled before the row, and refused texts are
 * emptied after it. Small helpers turn database errors on optional tables into defaults, while
 * errors on the row itself reach the caller. Work that belongs to higher libraries goes through a
 * shared set of hooks, which are tested before they are called.
 */
#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/secret_box.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/options_columns_p.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// The footer of a ready-order monitor when the company set none.
constexpr char kDefaultMonitorFooter[] = "Quenda";

// "#,###,##0." or "0." followed by one character per decimal: "0" when zeros show, else "#".
std::string BuildNumberFormat(int digits, bool thousands, bool zeros) {
  // Without decimals the format has no point at all, which Update_Global_option tests for. Three
  // digits with thousands and zeros give "#,###,##0.000"; two digits with neither give "0.##".
  if (digits <= 0) return thousands ? "#,###,##0" : "0";
  return std::string(thousands ? "#,###,##0." : "0.") + std::string(static_cast<size_t>(digits), zeros ? '0' : '#');
}

// The options of a database that an upgrade has not reached yet read as missing.
std::string OptionOrDefault(Tconnection& c, const std::string& key, const std::string& def, const std::string& table) {
  // Only database errors become the default; other exceptions pass through. A stored null comes
  // back as empty text, not as the default, so callers that need a number convert with a fallback
  // of their own.
  try {
    return TDC_Options::GetOption_Account(key, def, c, table);
  } catch (const EDatabaseError&) {
    return def;
  }
}

// True when the select gives a row whose first value differs from `def`; a table that the
// database does not have yet counts as empty.
bool Exists(Tconnection& c, const std::string& select, int64_t def = 0) {
  try {
    // The default doubles as the "no row" mark, so a row whose first value equals it counts as
    // absent. With the default 0, a first id of 0 reads as nothing there; callers for which id 0
    // is a real row pass -1.
    return !(c.RunSelect(select, Variant(def)) == Variant(def));
  } catch (const EDatabaseError&) {
    return false;
  }
}

// A result of 0 can mean that there is no row or that the select failed; callers cannot tell these
// apart.
int SelectInt(Tconnection& c, const std::string& select) {
  try {
    return static_cast<int>(c.RunSelect(select, Variant(int64_t{0})).ToInt64(0));
  } catch (const EDatabaseError&) {
    return 0;
  }
}

TDateTime StartOfThisYear() { return TDateTime::FromDate(Today().Date().year, 1, 1); }

}  // namespace

// The session is held by reference and must outlive this object.
TDC_Options::TDC_Options(Tu_session& SenderSession)
    : FSession(SenderSession), taxes_(SessionPartFactory<TTaxes>::Make(SenderSession)) {}

TDC_Options::LoadHooks& TDC_Options::Hooks() {
  // One set of hooks serves every session in the process. It is created at the first call, so a
  // library may register its hooks during start-up regardless of initialisation order.
  static LoadHooks hooks;
  return hooks;
}

std::string TDC_Options::ProtectOptionSecret(const std::string& plain) const {
  return FSession.ini_option().OptionSecrets().Protect(plain);
}

std::string TDC_Options::RevealOptionSecret(const std::string& stored) const {
  if (!SecretBox::IsProtected(stored)) return stored;
  return FSession.ini_option().OptionSecrets().Unprotect(stored).value_or("");
}

// The flags are cleared first so that a reload does not carry over their earlier values. The
// LoadTaxes hook runs before the row is read, so it still sees the row's fields as they were
// before this load. DropRefusedTexts has to come last because it works on the texts the row has
// just stored.
void TDC_Options::LoadCompanyOptions(bool ReLoadOptions) {
  Marlux_ImportServerCards = SyncRetransferdBills = Marlux_DeleteClassItems = false;
  Marlux_ReleaseOrgin = Marlux_ReleaseOrginBonds = ReleaseUnitsRate = false;
  GetStorMatLimitOption();
  Update_Global_option();
  LoadTaxes();
  ReadCompanyRow(ReLoadOptions);
  DropRefusedTexts();
}

void TDC_Options::ReadCompanyRow(bool ReLoadOptions) {
  auto q = CompanyConnection().CreateQuery();
  q->SQL().Add(std::string("call acc_getoptions(") + (ReLoadOptions ? "1" : "0") + ")");
  q->Open();
  // Storing and deriving alternate: a step sees its own column and those before it in their new
  // state, and later ones still in their old state. The row stays open while the steps run selects
  // of their own on the same connection.
  for (const OptionColumn& c : CompanyOptionColumns()) {
    c.read(*this, q->FieldByName(c.column));
    RunStepAfter(c.column);
  }
}

// The derived values that the loader computes at fixed points of the row, where later columns
// depend on them. The composite-barcode groups are the stock service's: it loads them again at
// their first use in each cache generation, so every login reads them afresh.
void TDC_Options::RunStepAfter(std::string_view column) {
  // Steps are tied to columns by exact name. If a column is renamed or dropped in options_list.def
  // without a change here, its step no longer runs and no error reports it.
  Tconnection& c = CompanyConnection();
  if (column == "GV_OPtion_DateFormat") {
    Res_ItemsFont = OptionOrDefault(c, "resItemfont", "\"Tahoma\", 8, [], [clBlack]", "a_options");
  } else if (column == "GV_OPtion_DataCollectorBaudRate") {
    GetFileDatesOption();
    GetMatCCOption();
    GetIsTherDel();
  } else if (column == "GV_Option_BackUpConfirm") {
    DefPrinterName = ReadComputerOption(&c, 19, "");
    // The printer name has just been read again, so the index found for the former name is
    // discarded; GetDefPrinterIndex looks it up at the next call.
    FDefPrinterIndex = -2;
  } else if (column == "GV_Option_PosAskB4Print") {
    GetPosDiscountOptions();
  } else if (column == "GV_OPtion_ShowItemRelatedSpec") {
    UseMatCosePrForVal = true;
    // Needs EnabelMultiItemSpecification in its final state, and provides the flags that later
    // columns with the WhenItemSpecs conversion test.
    LoadItemSpecOptions();
    LoadEnableTranactionLog();
  } else if (column == "GV_OPtion_CashDiffAcc") {
    LoadLastCashCloseIds();
    LoadBillTypeCach();
  } else if (column == "GV_OPtion_ResFooter") {
    ReadyOrderFooter = OptionOrDefault(c, "monitorfooter", kDefaultMonitorFooter, "a_options");
  } else if (column == "GV_OPtion_AddressFormat") {
    HOtelLaterRoomAcc = StrToIntSafe(OptionOrDefault(c, "Hotel_roomacc", "0", "a_options"), 0);
  } else if (column == "GV_OPtion_PreventPrintAutoAddItem") {
    LoadItemList();
  } else if (column == "GV_OPtion_TaxModuleEnabled") {
    // Country 82 forces the flag on whatever it held before; for other countries it keeps its
    // value.
    if (FSession.SessionCountryId() == 82) LockTransAction = true;
    LoadMenuShortCuts();
  } else if (column == "GV_CurrencyCode") {
    // These checks need no further column after this point. CheckUseContinousInvCost reads
    // MatchCostwithConinv, so that field must be settled by now.
    CheckIfthereIsCc();
    CheckIftherematSections();
    CheckIfThereProcessDetails();
    CheckUseContinousInvCost();
    GetClientAddressOPtion();
    CheckIfthereIsDelivary();
  }
}

// "tbmat" lists items, each followed by two characters that do not matter here.
void TDC_Options::LoadItemList() {
  tbmatarr_.clear();
  for (const std::string& item : CommaTextItems(OptionOrDefault(CompanyConnection(), "tbmat", "0", "a_options"))) {
    // The last two characters are cut off and the rest is read as the id: "345xy" gives 345. Items
    // of two characters or fewer give 0 and are dropped, so the default "0" yields an empty list.
    const int id = item.size() > 2 ? StrToIntSafe(item.substr(0, item.size() - 2), 0) : 0;
    if (id > 0) tbmatarr_.push_back({id});
  }
}

void TDC_Options::LoadMenuShortCuts() {
  auto q = CompanyConnection().CreateQuery();
  q->SQL().Add("select * from shortcuts where (shortcut_user = " + std::to_string(FSession.user().UserID) + ")");
  q->Open();
  // The list is sized from RecordCount and then filled by index, so the count must cover the rows
  // the loop visits. Unlike the option reads, this select lets a database error through.
  MenusShortCuts.assign(q->RecordCount(), {});
  size_t i = 0;
  for (q->First(); !q->Eof(); q->Next(), ++i) {
    TMenusShortCuts& s = MenusShortCuts[i];
    s.ShortCutText = q->FieldByName("ShortCut_Text").AsString();
    // The key code is derived from the stored text, so the text is the value to change when a
    // shortcut changes.
    s.ShortCut = TextToShortCut(s.ShortCutText);
    s.MenuName = q->FieldByName("ShortCut_ParamStr").AsString();
    s.Param1 = q->FieldByName("ShortCut_Param1").AsInteger();
    s.Param2 = q->FieldByName("ShortCut_Param2").AsFloat();
    s.Param3 = q->FieldByName("ShortCut_Param3").AsFloat();
    s.Param4 = q->FieldByName("ShortCut_Param4").AsInteger();
    s.ShortCutType = q->FieldByName("ShortCut_type").AsInteger();
    s.Descrip = q->FieldByName("ShortCut_Descrip").AsString();
  }
}

void TDC_Options::Update_Global_option() {
  Tconnection& c = CompanyConnection();
  auto branch_option = [&](const char* key, const char* def) {
    return OptionOrDefault(c, key, def, "branch_a_options");
  };
  // The fallback 2 applies twice: when the option is missing and when its text is not a number.
  COUNT_AFTER_COMMA_COUNT = TextToInt(branch_option("comma_count", "2"), 2);
  COUNT_AFTER_COMMA_PRICE = TextToInt(branch_option("comma_price", "2"), 2);
  Show_Zero_After_POint = branch_option("showroundzero", "0") == "1";
  const int larger = std::max(COUNT_AFTER_COMMA_COUNT, COUNT_AFTER_COMMA_PRICE);
  // One digit more than the larger decimal count: counts of 2 and 3 give 4. When both are 0 the
  // limit is 3, not 1.
  RoundLimit = larger == 0 ? 3 : larger + 1;
  comma_thousand = branch_option("thousand_comma", "0") == "1";
  Format_price_thousand = BuildNumberFormat(COUNT_AFTER_COMMA_PRICE, comma_thousand, Show_Zero_After_POint);
  Format_count_thousand = BuildNumberFormat(COUNT_AFTER_COMMA_COUNT, comma_thousand, Show_Zero_After_POint);
  Format_Extended_thousand.clear();
  Format_Currency_thousand.clear();
  // Starts as the price format and gains six optional decimals if that format has a point: "0.00"
  // becomes "0.00######", showing up to eight decimals. A format without decimals such as "0"
  // stays as it is, since the suffix would otherwise follow the integer part.
  Format_NoRound_thousand = Format_price_thousand;
  // A format's decimal point is "." whatever the process separator, which may be ",", the
  // thousands mark of these formats.
  if (Format_price_thousand.find('.') != std::string::npos) Format_NoRound_thousand += "######";
}

void TDC_Options::LoadTaxes() {
  if (Hooks().LoadTaxes) Hooks().LoadTaxes(FSession);
}

void TDC_Options::GetFileDatesOption() {
  Tconnection& c = CompanyConnection();
  const TDateTime y = StartOfThisYear();
  AccFileStartDate = SqlStrToDate(OptionOrDefault(c, "accSyear", SqlDateStr(y, false), "a_options"), y);
  // The default end follows from the stored start, not from the calendar year, so the start must
  // be read first. A start of 1 January 2023 gives 31 December 2023.
  const TDateTime end = AccFileStartDate.AddDays(364);
  AccFileEndDate = SqlStrToDate(OptionOrDefault(c, "accEyear", SqlDateStr(end, false), "a_options"), end);
  try {
    Variant v = c.RunSelect("select max(acper_esdate) from acc_periods where acc_locked='Y' ", Variant(int64_t{0}));
    // A number can only be the default 0 passed to the select, not a date, so it yields the empty
    // date. Text that is no date ends the same way, as does a failed select.
    AccFileLockDate = v.IsNumber() ? TDateTime() : SqlStrToDate(v.ToString(), TDateTime());
  } catch (const EDatabaseError&) {
    AccFileLockDate = TDateTime();
  }
}

TDateTime TDC_Options::GetLastBackupDate() {
  const TDateTime y = StartOfThisYear();
  // Without a stored date the answer is 1 January of the current year, not an empty date.
  return SqlStrToDate(OptionOrDefault(CompanyConnection(), "bdate", SqlDateStr(y, false), "a_options"), y);
}

int TDC_Options::GetDefPrinterIndex() {
  // The lookup is put off until someone asks and then kept. While no hook is set, -2 is returned
  // and the next call tries again.
  if (FDefPrinterIndex == -2 && Hooks().PrinterIndex) FDefPrinterIndex = Hooks().PrinterIndex(FSession, DefPrinterName);
  return FDefPrinterIndex;
}

void TDC_Options::GetMatCCOption() {
  TherIsSpecialMatCC = Exists(CompanyConnection(), "select mat_cc from mat_account where mat_cc>0 limit 1");
}

void TDC_Options::GetIsTherDel() {
  TherIsDelegate = Exists(CompanyConnection(), "select del_ID from delegate  limit 1");
}

void TDC_Options::GetPosDiscountOptions() {
  Tconnection& c = CompanyConnection();
  auto condition = [&](int type) {
    return Exists(c, "select pcd_id from pos_conditionDiscount where  rec_type=" + std::to_string(type) + " limit 1");
  };
  ThereGroupPosConditionDiscount = condition(1);
  ThereMatPosConditionDiscount = condition(0);
  // A missing start or end date leaves the offer open on that side, and both boundary days count.
  // The result reflects the database's current date at load time and does not change by itself
  // when an offer begins or ends later.
  TherePosTotalDiscount = Exists(c,
                                 "select poffer_id from pos_offers where  poffer_typeid=0"
                                 " and ((poffer_sdate<=CurDate()) or (isnull(poffer_sdate))) "
                                 " and ((poffer_edate>=CurDate()) or (isnull(poffer_edate))) "
                                 "  limit 1");
}

void TDC_Options::LoadItemSpecOptions() {
  // The position in this array is the msd_sectionid that is queried, so 0 is colour and 3 is
  // percent; reordering the entries would swap the flags. With EnabelMultiItemSpecification off,
  // the selects are skipped and the four flags become false.
  bool* flags[] = {&ThereISColor, &ThereISSize, &ThereISSource, &ThereISPercent};
  for (int n = 0; n < 4; ++n)
    *flags[n] = EnabelMultiItemSpecification &&
                Exists(CompanyConnection(),
                       "select msd_id from mat_specdef where msd_sectionid=" + std::to_string(n) + " limit 1");
}

void TDC_Options::LoadEnableTranactionLog() { EnableTranactionLog = true; }

void TDC_Options::LoadLastCashCloseIds() {
  CloseCashBillId = SelectInt(CompanyConnection(), "select max(end_billid) from tb_close");
  CloseCashBondId = SelectInt(CompanyConnection(), "select max(close_bond_id) from tb_close");
}

void TDC_Options::LoadBillTypeCach() {
  // The hook's text is appended straight after the where condition, so it has to be empty or
  // continue that condition, for example with "and".
  const std::string allowed = Hooks().AllowedBillTypeCondition ? Hooks().AllowedBillTypeCondition(FSession) : "";
  ResStockId = SelectInt(CompanyConnection(),
                         "select btype_stockrestostor from bill_type where btype_stockrestostor!=0 " + allowed);
}

void TDC_Options::CheckIfthereIsCc() {
  IsThereCC = Exists(CompanyConnection(), "select CC_Id from acc_costcenter limit 1");
}

void TDC_Options::CheckIftherematSections() {
  // The default -1 lets a section with id 0 count as present.
  IsThereMatSeciotns = Exists(CompanyConnection(), "select Mat_SecId from mat_sections limit 1", -1);
}

void TDC_Options::CheckIfThereProcessDetails() {
  IsThereProcessDetails =
      Exists(CompanyConnection(), "select Process_Details_ID from process_details limit 1", -1);
}

void TDC_Options::CheckUseContinousInvCost() {
  // The hook, and whatever query it makes, is reached only when MatchCostwithConinv is on; without
  // a hook the result is false.
  UseContinousInvCost = MatchCostwithConinv && Hooks().BillTypeUsesContinuousInventory &&
                        Hooks().BillTypeUsesContinuousInventory(FSession);
}

void TDC_Options::GetClientAddressOPtion() {
  auto kind = [&](int type) {
    return Exists(CompanyConnection(),
                  "select ca_id from client_address where ca_type=" + std::to_string(type) + " limit 1");
  };
  HaveClientCountry = kind(0);
  HaveClientCity = kind(1);
  HaveClientStreet = kind(3);
  // Type 2 is the region and type 3 the street, so the numbers do not follow the order of these
  // lines.
  HaveClientRegion = kind(2);
  HaveClientAddress = HaveClientCountry || HaveClientCity || HaveClientStreet || HaveClientRegion;
}

void TDC_Options::CheckIfthereIsDelivary() {
  // An address stored as '{}' counts as empty, just like null, so only a delivery with real
  // address content sets the flag.
  IsThereDelivary = Exists(CompanyConnection(),
                           "select bdel_id from bill_delivery where !isnull(Bdel_clientaddress) and "
                           "(Bdel_clientaddress<>'{}') limit 1");
}

void TDC_Options::GetStorMatLimitOption() {
  UseStorLimit = Exists(CompanyConnection(), "select ml_id from mat_limits limit 1");
}

}  // namespace quenda
