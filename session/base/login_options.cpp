/*
 * Loads the session's options in layers: database settings, company, branch, then the user and the
 * workstation. Two static tables tie control ids to member pointers, and the loops in
 * ReadUserOptions and LoadUserShortCuts read each entry through ReadUserOption and store it in its
 * field. The User_ fields hold what was read for the user, while the Cur_ fields hold the
 * point-of-sale values in force and are rebuilt on each load. loadoption fixes the order, because
 * later steps read what earlier ones left in the shared option object.
 */
#include <span>
#include <variant>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "core/app/marlux_application.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/global_procs.h"
#include "core/db/query.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {
namespace {

using Opts = TDC_Options;

// How a stored text becomes a value: Plain reads int and double fields as whole numbers, Minutes
// multiplies an int by 60000, and Number parses a double with its decimals. Bool and string fields
// ignore it.
enum class UserConversion { Plain, Minutes, Number };

// One user option: control id, field, default ("" when none), conversion and table.
struct UserOption {
  int id;
  // The member's type picks the Convert overload, so a further field type needs both an
  // alternative here and an overload of its own.
  std::variant<int Opts::*, double Opts::*, bool Opts::*, std::string Opts::*> field;
  const char* def;
  UserConversion conversion = UserConversion::Plain;
  const char* table = "branch_user_options";
};

constexpr char kUserTable[] = "User_options";

// Defaults are texts and pass through the same Convert as stored values, so "" in a bool field
// means false.
std::span<const UserOption> UserOptions() {
  using U = UserConversion;
  // The array must stay static: the returned span does not own the entries and would dangle over a
  // local one.
  static const UserOption options[] = {
      {104, &Opts::User_screenSaver, "0", U::Minutes},
      {105, &Opts::User_ShowDown, "0", U::Minutes},
      {4030, &Opts::User_FindMatSortType, "", U::Plain, kUserTable},
      {4058, &Opts::User_FindMatBy, "", U::Plain, kUserTable},
      {2001, &Opts::User_FindMatSearchType, "0", U::Plain, kUserTable},
      {121, &Opts::MaxposDiscount, "0"},
      {4041, &Opts::MaxposDiscount2, "0"},
      {4097, &Opts::MaxAllowedVal, "0"},
      {2013, &Opts::User_HaveSellLimit, ""},
      {2014, &Opts::User_HaveSellLimitIndex, ""},
      {2015, &Opts::User_LimitMargin, "", U::Number},
      {2020, &Opts::User_RestrictTransActions, ""},
      {4040, &Opts::User_PreventZeroSales, ""},
      {4025, &Opts::User_PreventNegSal, ""},
      {4059, &Opts::User_PreventBillWhenthereMatu, ""},
      {2021, &Opts::User_RestrictTransActionsHoursPeriod, "24"},
      {4038, &Opts::User_AllowedBillPrintCount, "0"},
      {4039, &Opts::User_AllowedBnPrintCount, "0"},
      {2022, &Opts::User_LockTbAfterPrint, ""},
      {4036, &Opts::User_HideOtherUsersBills, ""},
      {96, &Opts::User_PosClasses, ""},
      {4032, &Opts::User_PosStor, ""},
      {97, &Opts::User_TbSections, ""},
      {4052, &Opts::User_Paytypes, ""},
      {98, &Opts::User_PosCash, "0"},
      {4095, &Opts::User_DiffCashAcc, "0"},
      {4096, &Opts::User_ReturnBill, "0"},
      {99, &Opts::User_PosCashClose, "0"},
      {100, &Opts::User_PosCostCenter, "0"},
      {101, &Opts::User_PosFastFood, "0"},
      {102, &Opts::User_PosRes, "0"},
      {2018, &Opts::User_PosPos, "0"},
      {4037, &Opts::User_PosDel, "0"},
      {4046, &Opts::User_PosCustGrp, "0"},
      {4053, &Opts::User_BranchId, "0"},
      {103, &Opts::User_Use_PosProperty, "0"},
      {4092, &Opts::User_OrderType, "-1"},
      {4042, &Opts::User_UseGarsonPwd, "0"},
  };
  return options;
}

struct ShortCutOption {
  int id;
  TShortCut Opts::*field;
  const char* def;
};

// The defaults pair "next" with PgUp and "first" with Ctrl+PgDn, as the keyboards of the
// installed base know them.
std::span<const ShortCutOption> ShortCutOptions() {
  static const ShortCutOption options[] = {
      {59, &Opts::ShortCust_Key_Post, "F7"},
      {57, &Opts::ShortCust_Key_Delete, "F4"},
      {61, &Opts::ShortCust_Key_Edit, "F5"},
      {62, &Opts::ShortCust_Key_Print, "F10"},
      {58, &Opts::ShortCust_Key_Cancel, "F8"},
      {60, &Opts::ShortCust_Key_Post_Append, "F6"},
      {4044, &Opts::ShortCust_Key_SavePrint, ""},
      {66, &Opts::ShortCust_Key_First, "Ctrl+PgDn"},
      {65, &Opts::ShortCust_Key_Last, "Ctrl+PgUp"},
      {63, &Opts::ShortCust_Key_Next, "PgUp"},
      {64, &Opts::ShortCust_Key_Prior, "PgDn"},
      {67, &Opts::ShortCust_Key_Search, "F3"},
      {78, &Opts::ShortCust_Key_Repeat, "F11"},
      {69, &Opts::ShortCust_Key_calc, "F12"},
      {87, &Opts::ShortCust_Key_Preview, "F9"},
      {88, &Opts::ShortCust_Key_RepaetFrm, "Ctrl+R"},
      {4056, &Opts::ShortCust_Key_LastFrm, "F2"},
      {106, &Opts::ShortCust_Key_opencash, "Ctrl+O"},
      {2002, &Opts::ShortCust_Key_NewForm, "Ctrl+N"},
      {2003, &Opts::ShortCust_Key_ChangeBill, "Ctrl+D"},
      {4028, &Opts::ShortCust_Key_ShowShortCust, "Ctrl+F2"},
      {4029, &Opts::ShortCust_Key_ActiveShortCust, "Alt+F2"},
  };
  return options;
}

// Text that cannot be read falls back to 0. With Minutes, "5" is stored as 5 * 60000 = 300000.
void Convert(int& field, const std::string& text, UserConversion c) {
  field = StrToIntSafe(text, 0) * (c == UserConversion::Minutes ? 60000 : 1);
}
// Without Number the text is read as a whole number even though the field is a double.
void Convert(double& field, const std::string& text, UserConversion c) {
  field = c == UserConversion::Number ? TextToFloat(NormalizeFloatStr(text), 0) : StrToIntSafe(text, 0);
}
// Exactly "1" is true; "", "0" and "true" all give false.
void Convert(bool& field, const std::string& text, UserConversion) { field = text == "1"; }
void Convert(std::string& field, const std::string& text, UserConversion) { field = text; }

// A workstation or user value that is set replaces the effective one.
void TakeText(std::string& target, const std::string& value) {
  if (!value.empty()) target = value;
}
// 0 counts as "not set", so it cannot clear an id: a target of 7 stays 7 for value 0 and becomes 3
// for value 3.
void TakeId(int& target, int value) {
  if (value != 0) target = value;
}

}  // namespace

// LoadDbSettings comes before loadUserOPtion, which reads ini_option for the workstation's values.
// The company and branch steps must also precede it: ResetCurPosOptions copies CashDiffAcc,
// FastFoodBillType and FastFoodReturnBillType into Cur_ fields, and a change made to them
// afterwards would not show there.
void TBC_Options::loadoption(bool ReLoadOptions) {
  FSession.ini_option().LoadDbSettings();
  Permission_ShowAccBalance = FSession.user().Check_privileges(371, false, 0);
  LoadCompanyOptions(ReLoadOptions);
  LoadBranchOPtions();
  loadUserOPtion();
  if (Hooks().LoadPtpOptions) Hooks().LoadPtpOptions(FSession);
  // Plug-ins and the report library format dates through the host object.
  TMarluxAccApplication& app = FSession.AccApp();
  // Copied only after the loading steps above, so that the host object gets the values they
  // settled on.
  app.ProgramOptions.HijriDate = UseHijriDate;
  app.ProgramOptions.DateFormat = Date_Format;
  LoadPaymentsShortCust();
}

// With no hook installed this step does nothing and the company values stand.
void TBC_Options::LoadBranchOPtions() {
  if (Hooks().ApplyBranchOverrides) Hooks().ApplyBranchOverrides(FSession, *this);
}

// Builds the Cur_ fields from the reset values, the user's settings if User_Use_PosProperty is
// "1", and the workstation's. Say the user has cash box 7 and cost center 2, and an enabled
// workstation has 3 and 5: with the user's settings on, the result is cash box 7 and cost center
// 5; with them off, it is 3 and 5.
void TBC_Options::loadUserOPtion() {
  ResetCurPosOptions();
  ReadUserOptions();
  if (User_Use_PosProperty != "1") {
    ApplyComputerPosOptions(true);
  } else {
    Cur_PosClasses = User_PosClasses;
    Cur_PosStor = User_PosStor;
    Cur_TbSections = User_TbSections;
    Cur_Paytypes = User_Paytypes;
    Cur_PosCash = User_PosCash;
    Cur_PosCashClose = User_PosCashClose;
    Cur_PosCostCenter = User_PosCostCenter;
    Cur_PosFastFood = User_PosFastFood;
    Cur_PosRes = User_PosRes;
    Cur_Pospos = User_PosPos;
    Cur_PosDel = User_PosDel;
    Cur_PosCustGrp = User_PosCustGrp;
    Cur_BranchId = User_BranchId;
    Cur_OrderType = User_OrderType;
    Cur_Use_PosProperty = User_Use_PosProperty;
    // A user id of 0 keeps the company-wide value that ResetCurPosOptions put here; a plain copy
    // would erase it.
    TakeId(Cur_PosDiffCashAcc, User_DiffCashAcc);
    TakeId(Cur_PosReturnBill, User_ReturnBill);
    ApplyComputerPosOptions(false);
  }
  // Runs after the user and workstation layers, since either may have replaced the class list.
  ExpandPosClasses();
  // For a branch id of 0 the list stays empty, as the reset left it.
  if (Cur_BranchId > 0 && Hooks().BranchSonList)
    SplitToIntArray(Hooks().BranchSonList(FSession, Cur_BranchId), ",", Cur_BranchSonsArr, true, false);
  LoadUserShortCuts();
  LoadPocketOPtions();
}

// Clears what an earlier load left, so that values of a previous user or workstation setup cannot
// survive a reload. The two cash and bill fallbacks and the fast food type start from the
// company-wide options instead of 0.
void TBC_Options::ResetCurPosOptions() {
  Cur_PosClasses.clear();
  Cur_PosStor.clear();
  Cur_TbSections.clear();
  Cur_Paytypes.clear();
  Cur_PosCash = Cur_PosCashClose = Cur_PosCostCenter = Cur_PosRes = Cur_Pospos = Cur_PosDel = Cur_PosCustGrp =
      Cur_BranchId = 0;
  Cur_PosDiffCashAcc = CashDiffAcc;
  Cur_PosReturnBill = FastFoodReturnBillType;
  Cur_PosFastFood = FastFoodBillType;
  Cur_Use_PosProperty = "0";
  Cur_OrderType = -1;
  Cur_BranchSonsArr.clear();
}

void TBC_Options::ReadUserOptions() {
  for (const UserOption& u : UserOptions()) {
    const std::string text = ReadUserOption(u.id, u.def, 0, u.table);
    // Each variant alternative is a member pointer; applying it to this yields a typed reference,
    // which selects the Convert overload.
    std::visit([&](auto m) { Convert(this->*m, text, u.conversion); }, u.field);
  }
}

// The workstation's own point-of-sale settings win over the user's, except for the cash box,
// the cash difference account and the cash-close account, which it gives only when the user
// has no settings of his own (WithCash).
void TBC_Options::ApplyComputerPosOptions(bool WithCash) {
  const TIni_option& pc = FSession.ini_option();
  // A workstation that is not switched on leaves all the Cur_ fields as they are,
  // Cur_Use_PosProperty included.
  if (pc.Use_PosProperty() != "1") return;
  TakeText(Cur_PosClasses, pc.PosClasses());
  TakeText(Cur_PosStor, pc.PosStor());
  TakeText(Cur_TbSections, pc.TbSections());
  TakeText(Cur_Paytypes, pc.Paytypes());
  if (WithCash) {
    TakeId(Cur_PosCash, pc.PosCash());
    TakeId(Cur_PosDiffCashAcc, pc.PosDiffCashAcc());
    TakeId(Cur_PosCashClose, pc.PosCashClose());
  }
  TakeId(Cur_PosCostCenter, pc.PosCostCenter());
  TakeId(Cur_PosReturnBill, pc.PosReturnBill());
  TakeId(Cur_PosFastFood, pc.PosFastFood());
  TakeId(Cur_PosRes, pc.PosRes());
  TakeId(Cur_Pospos, pc.Pospos());
  TakeId(Cur_PosDel, pc.PosDel());
  TakeId(Cur_PosCustGrp, pc.PosCustGrp());
  TakeId(Cur_BranchId, pc.BranchId());
  // TakeId does not fit here: "not set" is -1 for order types, and a 0 must be taken over.
  if (pc.OrderType() != -1) Cur_OrderType = pc.OrderType();
  Cur_Use_PosProperty = pc.Use_PosProperty();
}

// The listed item classes followed by all their sub-classes; a list without a class is kept.
void TBC_Options::ExpandPosClasses() {
  // An empty result leaves Cur_PosClasses as it was.
  const std::string ids =
      GetItemClassBranchIds(CompanyConnection(), Cur_PosClasses, "Material_Class", "Material_Class_ID",
                            "Material_Class_Father");
  if (!ids.empty()) Cur_PosClasses = ids;
}

void TBC_Options::LoadUserShortCuts() {
  for (const ShortCutOption& s : ShortCutOptions())
    this->*s.field = TextToShortCut(ReadUserOption(s.id, s.def, 0, "branch_user_options"));
}

void TBC_Options::LoadPaymentsShortCust() {
  // Clearing first keeps a reload from adding the same keys twice, and leaves an empty list when
  // there is no hook.
  PaymentsShortCusts.clear();
  if (!Hooks().PaymentTypes) return;
  auto q = CompanyConnection().CreateQuery();
  Hooks().PaymentTypes(FSession, *q);
  // The hook is expected to open the query; if it leaves it closed, there are no rows to walk.
  if (!q->Active()) return;
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string text = q->FieldByName("pt_shortcut").AsString();
    if (!text.empty()) PaymentsShortCusts.push_back({TextToShortCut(text), q->FieldByName("pt_id").AsInteger()});
  }
}

void TBC_Options::LoadPocketOPtions() {
  Pocket_GpsUser = GetPocketGpsUser();
  Pocket_GpsPwd = GetPocketGpsPwd();
  Pocket_GpsGuid = GetPocketGpsGuid();
}

}  // namespace quenda
