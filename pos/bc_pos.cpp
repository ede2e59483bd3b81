/*
 * Carries one restaurant or counter bill from opening to closing, over the general bill class and
 * its SaveData and DelBill. A table bill is picked up by TableLoadBill, which sets TB_ID, the
 * table row Tb_ and its Hall_ together; SetTableEditMode(true) has to follow before TableSaveBill,
 * while TableClose enters edit mode itself when needed. Counter bills go straight to PosSaveBill
 * or PosDelBill. Table saves and closes write inside RunTableTransaction, and printing and station
 * notices come after it has succeeded. The kitchen snapshot taken by LoadBill and the operation
 * kind remembered there decide what later saves print and which components they restore.
 */
#include "pos/bc_pos.h"

#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bill_mat_requests.h"
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/service/callback.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/card/card_text.h"
#include "masterdata/taxes/taxes.h"
#include "pos/kitchen/pos_kitchen.h"
#include "pos/pos_sql_p.h"
#include "pos/rest_tables.h"
#include "pos/restaurant_cards.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/extension_settings.h"
#include "admin/extensions/plugin.h"
#include "admin/users/editing_list.h"
#include "stock/writers/cascade_deletes.h"
#include "stock/writers/pos_writers.h"

namespace quenda {

using detail_pos::Int;

namespace detail_bc_pos {

// The editing list tells the two marks apart by these numbers; adding and releasing must use the
// same one, or the mark stays behind and keeps other terminals out.
constexpr int kBillEditMark = 39;
constexpr int kTableEditMark = 48;

// term a + " " + term b, the form most refusals of the controller take.
[[noreturn]] void RefuseTerms(int code, int first, int second) { RefuseCard(code, TermPair(first, second)); }

}  // namespace detail_bc_pos

using detail_bc_pos::RefuseTerms;

TBC_Pos::TBC_Pos(Tu_session& session, int BType_ID, TRefreshClientsTables ARefreshClientsTables,
                 TRefreshRefreshKitchens ARefreshRefreshKitchens)
    : TBC_bill(session, BType_ID, true, {}, !session.Options().AutoPostPosBills),
      RefreshClientsTables(std::move(ARefreshClientsTables)),
      RefreshKitchens(std::move(ARefreshRefreshKitchens)),
      Fsession(&session),
      Tb_(std::make_unique<TBC_Table>(session)),
      Hall_(std::make_unique<TDC_hall>(session)) {
  // The callback channel is opened only for a host that gave no refresh event of its own;
  // otherwise FCallBack stays null.
  if (!RefreshClientsTables) {
    TCallBackIdentity who;
    who.computer_name = session.UserPcName();
    who.user_name = session.user().Login_Name;
    who.cloud_id = std::to_string(session.CloudId);
    // A station without the broker still sells; it only cannot tell the others.
    try {
      FCallBack = std::make_unique<TBC_CallBack>(ServerServiceSettings(&session), who, TBC_CallBack::Handler{}, true);
      FCallBack->CreateDataSnapReciver("QuendaCallack");
    } catch (const std::exception&) {
      FCallBack.reset();
    }
  }
  // The notifier holds a bare pointer to the channel, null when there is none. FCallBack is
  // declared before FNotifier in the class, so it is destroyed after it; keep that order.
  FNotifier = std::make_unique<TStationNotifier>(RefreshClientsTables, RefreshKitchens, FCallBack.get());
  TPosPrintHost host;
  // The place is worked out when the kitchen asks for it, not here, so a ticket follows the table
  // the controller stands on at that moment.
  host.Place = [this] {
    TPosPlace p;
    p.TbMode = TbMode();
    p.TbId = TB_ID;
    p.TbCode = Tb_->TB_Code;
    // A counter bill has no hall: the hall loaded for an earlier table bill is not its kitchen's.
    const bool in_hall = p.TbMode && Hall_->Sec_ID != 0;
    p.SecId = in_hall ? Hall_->Sec_ID : -1;
    p.SecName = in_hall ? Hall_->Sec_Name : std::string();
    return p;
  };
  // A print numbers an open table's bill: its number is stored as the close's is.
  host.SetTbBillTId = [this] {
    SaveWithTbBillTId([] { return true; });
    return bill_tid();
  };
  host.RemoveResurantDiscountFromOtherAccs = [this] { return RemoveResurantDiscountFromOtherAccs(); };
  // Through the controller, which hands on the events as they are now: a host may set them later.
  host.NotifyStations = [this](int a, int b, int c, int d) { NotifyStations(a, b, c, d); };
  FKitchen = std::make_unique<TPosKitchen>(*this, std::move(host));
  // Only the value "1" turns local printing on; a missing entry reads as "0" and leaves both
  // kitchen tickets and table bills to the server.
  const bool local = TIni_option::GetVal("Account", "LocalKitPrint", "0", session.ini_option().GetInitFilePath()) == "1";
  FKitchen->TablePrintKitbyServer = FKitchen->TablePrintBillbyServer = !local;
  AddProcessConsumption = session.Options().Res_AutoConsumption;
  PosMode = true;
}

TBC_Pos::~TBC_Pos() {
  if (TEditingList* list = Fsession->EditingList()) {
    list->Delete(detail_bc_pos::kBillEditMark, this);
    list->Delete(detail_bc_pos::kTableEditMark, this);
  }
}

// ---- state ---------------------------------------------------------------------------------

bool TBC_Pos::TableHaveTax() const { return Hall_->havetax; }
bool TBC_Pos::PosHaveTax() const { return Fsession->Options().FastFoodTax; }
std::string TBC_Pos::Sec_Name() const { return Hall_->Sec_Name; }
std::string TBC_Pos::Tb_Code() const { return Tb_->TB_Code; }
TBillMatList& TBC_Pos::OrginalBillDetailsList() const { return FKitchen->OrginalBillDetailsList(); }
const std::vector<const TDc_bill_detail*>& TBC_Pos::SkipPrintList() const { return FKitchen->SkipPrintList(); }

// The mode is read before anything is cleared, so the base Clear cannot change the answer. Tb_ is
// emptied here as well, which is why a caller that stays on its table has to call Settb_id again
// afterwards.
void TBC_Pos::Clear(bool ASetDefault) {
  const bool fast_food = FastFoodMode();
  ResetOrderNumber = false;
  FPerDisc = FAddedDiscount = 0;
  FOldOperation_Kind = -1;
  FKitchen->Clear();
  Tb_->Clear(false);
  Isplited = false;
  TDc_bill::Clear(ASetDefault, false, false, true);
  if (fast_food && PosHaveTax()) ApplyTableTaxes();
}

// The base load fills TB_ID but not Tb_ or Hall_. Setting TB_ID to 0 first makes Settb_id see a
// change: for a bill of table 7 it goes 7, 0, then Settb_id(7) reads the table row, the hall and
// the split state. The operation kind is remembered last, as AdjustConsumption compares against
// the kind the bill was read with.
bool TBC_Pos::LoadBill(int ABillID) {
  Clear(false);
  const bool loaded = TDc_bill::LoadBill(ABillID, false, false, true, false, true, true, UsePos_bill(), true);
  FKitchen->TakeKitchenSnapshot();  // only later changes reach the kitchen
  const int table = TB_ID;
  TB_ID = 0;
  Settb_id(table);
  FOldOperation_Kind = Operation_Kind();
  return loaded;
}

void TBC_Pos::Settb_id(int Value) {
  // Both ids must match before the load is skipped, since TB_ID can already hold the number while
  // Tb_ is empty or on another table.
  if (Value == TB_ID && Tb_->Tb_ID == Value) return;
  TB_ID = Value;
  Tb_->Load(Value);
  // Tables of one section share the hall, so it is read again only when the section changes.
  if (Tb_->TB_SecID != Hall_->Sec_ID) Hall_->Load(Tb_->TB_SecID);
  ReadIsplited();
}

// Counts the table's bills without a closing time: one open bill gives false, two or more give
// true.
void TBC_Pos::ReadIsplited() {
  const TTableBillTables t = TDC_Rest_tables::Tables(*Fsession);
  Isplited = Fsession->Connection()
                 .RunSelect("select ifnull(count(" + t.add_tb + ".bill_id),0) from " + t.add_tb + " inner join " +
                                t.bill + " on " + t.bill + ".bill_id=" + t.add_tb +
                                ".Bill_id where isnull(tb_Closedt) and  TB_ID=" + Int(TB_ID),
                            Variant(0))
                 .ToInt64() > 1;
}

// The first three configured taxes go, by position, to the three percentages. With two taxes,
// NomainclasstaxPer keeps its value; with none, all three do, and havetax is set all the same.
// Reordering the configured taxes therefore changes which percentage each one feeds.
void TBC_Pos::ApplyTableTaxes() {
  const TTaxes* taxes = Fsession->Options().Taxes();
  double* targets[] = {&AddTbInfo.TaxPer, &AddTbInfo.SectionTaxPer, &AddTbInfo.NomainclasstaxPer};
  for (int i = 0; i < 3 && taxes && i < taxes->Count(); ++i) *targets[i] = (*taxes)[i].tax_percent;
  AddTbInfo.havetax = true;
}

// Finds the charge whose date range and time range both hold the given moment, ends included.
// Seconds are cut to 00, so 18:30:45 is looked up as 18:30:00 and still falls in a range ending at
// 18:30:00. The answer -1 means that no range matched, which keeps it apart from a charge of 0.
double TBC_Pos::GetOT_Value(Tu_session& session, TDateTime OT_Date, TDateTime OTD_Time) {
  auto q = session.Connection().CreateQuery();
  const std::string day = SqlDateStr(OT_Date), time = SqlQuotedStr(FormatDateTime("hh:nn:00", OTD_Time));
  q->SQL().Add("Select ot_detail.OTD_Value ,ot_detail.OTD_FromTime,ot_detail.OTD_ToTime,opentable.OT_FromDate,"
               "opentable.OT_ToDate ");
  q->SQL().Add("From opentable INNER JOIN ot_detail on (opentable.OT_Id = ot_detail.OT_Id)");
  q->SQL().Add("where " + day + ">=OT_FromDate and " + day + "<=OT_ToDate and " + time + ">=OTD_FromTime and " + time +
               "<=OTD_ToTime");
  q->Open();
  return q->IsEmpty() ? -1 : q->FieldByName("OTD_Value").AsFloat();
}

// ---- table bills ---------------------------------------------------------------------------

bool TBC_Pos::TableLoadBill(int ATbId, int ASpecailBillId, int AAgrsonId) {
  if (ATbId == 0) return false;
  Settb_id(ATbId);
  if (!Tb_->TB_IsActive) RefuseTerms(1483, 1787, 593);
  SetClientDiscountInEditMode = true;
  bool already = false;
  int open_bill = 0, open_tid = 0;
  // openTb reports through `already` and `open_bill` whether the table has a bill to go on with;
  // that decides between reading it and preparing a new one in memory.
  TDC_Rest_tables::openTb(*Fsession, ATbId, "getnewuuid", already, open_bill, open_tid, 0, ASpecailBillId, false);
  const TBC_Options& o = Fsession->Options();
  if (already) {
    LoadBill(open_bill);
    // An open bill without lines is treated like a fresh one for its store and branch defaults;
    // one with lines keeps what it was saved with.
    if (bill_detailsList().Count() == 0) {
      SetStorId(bill_type().BType_Def_Store);
      SetDefaultsForBransh(true, true);
    }
  } else {
    // The order matters: the bill type comes from the table's section, so the table must be loaded
    // first, and Clear empties Tb_, so the table is set again before the waiter, tax, hall and
    // management rules below read it.
    Settb_id(ATbId);
    SetBill_Type_ID(TDC_Rest_tables::GetResBillTypeIndex(*Fsession, Tb_->TB_SecID));
    Clear(true);
    Settb_id(ATbId);
    if (AAgrsonId == 0) AddTbInfo.garcon_id = CheckGarconforTb(*Fsession, ATbId);
    AddTbInfo.Person_num = 1;
    SetBill_CheckTime(TDateTime());
    if (TableHaveTax()) ApplyTableTaxes();
    SetOperation_Kind(1);
    const TDateTime now = Fsession->Connection().NowServer();
    const double charge = GetOT_Value(*Fsession, now.DateOnly(), TDateTime(now.TimeOnly()));
    // The -1 for "no matching range" must not reach the bill as a negative charge, so it becomes
    // 0.
    AddTbInfo.opentb_person = charge == -1 ? 0 : charge;
    if (Hall_->sec_ccid != 0) SetCC_ID(Hall_->sec_ccid);
    // A management table may force deferred payment and a fixed client; its client is set after
    // the defaults from Clear, so it replaces them.
    if (Tb_->Tb_ismangment) {
      if (o.MTb_ISLaterBill) Setpay_type(false);
      if (o.MTb_Client != 0) SetClient(o.MTb_Client, 0, true, true);
    }
    // Automatic items are added to new bills only. A management table goes without them when
    // MTb_PrevientAutoMat is set.
    if (!(Tb_->Tb_ismangment && o.MTb_PrevientAutoMat) && !o.tbmatarr_.empty()) {
      TBillMatList auto_items(*Fsession);
      for (const Restbmat_& m : o.tbmatarr_) {
        TBillMat& r = auto_items.Add();
        r.Material_ID = m.m_id;
        r.SetMat_WantedAmt(1);
        r.SetPrice(-1);
      }
      AddMatList(auto_items);
      // The bill was cleared above, so its lines at this point are the automatic items. The skip
      // list keeps their addresses, not copies, so an entry is usable only as long as its line
      // exists.
      if (o.PreventPrintAutoAddItem)
        for (int i = 0; i < bill_detailsList().Count(); ++i)
          FKitchen->SkipPrintList().push_back(&bill_detailsList()[i]);
    }
    CalcBill();
  }
  // A waiter given by the caller replaces the one on the bill, whether it was read or is new. With
  // 0, a read bill keeps its waiter and a new one has the waiter from CheckGarconforTb.
  if (AAgrsonId != 0) AddTbInfo.garcon_id = AAgrsonId;
  SetTableEditMode(false);
  return true;
}

// Takes both marks or neither: if the table's mark is refused, the bill's mark is released and the
// exception goes on with FTableEditMode still false. Asking for the state already held does
// nothing, so marks are not added twice. Without an editing list only the flag changes.
void TBC_Pos::SetTableEditMode(bool Value) {
  if (Value == FTableEditMode) return;
  TEditingList* list = Fsession->EditingList();
  if (Value) {
    if (TB_ID == 0) RefuseTerms(1475, 3019, 1787);
    if (list) {
      // A record not saved yet cannot be held by another terminal.
      if (bill_id != 0) list->Add(detail_bc_pos::kBillEditMark, bill_uuid, this, AddTbInfo.garcon_id);
      if (Tb_->Tb_ID != 0) {
        try {
          list->Add(detail_bc_pos::kTableEditMark, Tb_->tb_uuid, this, AddTbInfo.garcon_id);
        } catch (...) {
          list->Delete(detail_bc_pos::kBillEditMark, bill_uuid);
          throw;
        }
      }
    }
  } else if (list) {
    list->Delete(detail_bc_pos::kBillEditMark, bill_uuid);
    list->Delete(detail_bc_pos::kTableEditMark, Tb_->tb_uuid);
  }
  FTableEditMode = Value;
}

// The movement and creation dates are shifted by HoursShift, so that a night's sales can count to
// one working day, but the returned time is the plain server time. TableClose uses that one as the
// closing stamp.
TDateTime TBC_Pos::TableUpdateDAtetime() {
  const TDateTime now = Fsession->Connection().NowServer();
  const int shift = Fsession->Options().HoursShift;
  SetMovement_Date(ShiftedDateOf(shift, now));
  Create_Date = ShiftedDateOf(shift, now);
  Create_Time = ShiftedTimeOf(shift, now);
  UpdateCreateTime = true;
  return now;
}

int TBC_Pos::SetTbBillTId() {
  // Draws only for a saved bill whose number is 0. A bill numbered by an earlier print keeps that
  // number at its close, and an unsaved bill just gets back the number it holds.
  if (bill_id != 0 && bill_tid() == 0) {
    // The number's lock first, as every save drawing one takes it; the number goes only to the
    // bill this controller read, while it is still open.
    GenerateNewBilltid();
    CheckOwnOpenBill();
    Fsession->Connection().RunCommand("update " + GetBillTb(false) + " set bill_tid=" + Int(bill_tid()) +
                                      " where bill_id=" + Int(bill_id));
  }
  return bill_tid();
}

bool TBC_Pos::SaveWithTbBillTId(const std::function<bool()>& Save) {
  // The number's locking read holds until the commit, after the number is stored.
  return RunTableTransaction([&] {
    SetTbBillTId();
    return Save();
  });
}

// A bill without an id counts as open, whatever its closing time holds.
bool TBC_Pos::TableCheckIfClosed() const { return bill_id != 0 && AddTbInfo.tb_Closedt.Value() != 0; }

// Day 0 of TDateTime is 30 December 1899, so a value holding only a time of day, such as 0.5 for
// noon, falls in 1899 and counts as not printed, just like 0.
bool TBC_Pos::TableIsPrinted() const {
  return Bill_CheckTime().Value() != 0 && Bill_CheckTime().Date().year != 1899;
}

// Answers true or raises, never false, so callers may ignore the result. A printed bill needs both
// the user's right 684 and a yes to the question; the right is tested first, so a user without it
// is not asked.
bool TBC_Pos::TableCheckIfModifyAble() {
  if (TableCheckIfClosed()) RefuseCard(1478, TermText(1787) + "\n\r\n\r" + TermText(6471));
  if (!TableIsPrinted()) return true;
  if (!Fsession->user().Check_privileges(684, false, 0)) RefuseCard(1479, TermText(4140));
  if (!DoDialogMsg(TermPair(4140, 4141), true)) RefuseCard(1479, TermText(4140));
  return true;
}

bool TBC_Pos::SaveOpenTableBill(bool new_bill) {
  const TBC_Options& o = Fsession->Options();
  GroupJustUnSavedItems = true;
  return SaveData(true, true, true, o.Res_SetBillAtTbOPen && new_bill, true, false, false, false, false,
                  TableCheckIfClosed());
}

void TBC_Pos::CheckTableSave(bool InEditMode) const {
  if (TB_ID == 0) RefuseTerms(1475, 3019, 1787);
  if (InEditMode && !FTableEditMode) RefuseCard(1482, TermText(3146));
  if (TableCheckIfClosed()) RefuseTerms(1474, 3019, 165);
  // Notes made only of blanks are trimmed to nothing and refused like empty ones.
  if (Tb_->Tb_ismangment && Fsession->Options().MTb_ForecTbNote && TrimView(Notes()).empty())
    RefuseTerms(1480, 3019, 105);
}

bool TBC_Pos::TableSaveBill(bool APerformKitechPint, bool AddLog) {
  const TBC_Options& o = Fsession->Options();
  CheckTableSave(true);
  TableUpdateDAtetime();
  SetOperation_Kind(1);
  // Has to be read before the save, which gives the bill its id; afterwards a first save could not
  // be told from a later one.
  const bool new_bill = bill_id == 0;
  // With the number at 0 beforehand, any number found after the save must have been drawn by it.
  if (new_bill && !o.Res_SetBillAtTbOPen) Setbill_tid(0);
  AdjustConsumption();
  CheckEditAfterPrintPer(*Fsession, bill_id, TB_ID, GetBillTb(false));
  TableCheckIfModifyAble();
  // The new lines' log rows, the save and the dropping of a number it drew stand or fall together.
  const bool saved = RunTableTransaction([&] {
    // Must come before the save: new lines are recognised by their id of 0, which the save
    // replaces.
    if (AddLog) LogNewLines();
    if (!SaveOpenTableBill(new_bill)) return false;
    // An open table bill stays unnumbered unless Res_SetBillAtTbOPen is set. If the save drew 812,
    // both the object and the row go back to 0, and SetTbBillTId draws a number when the bill is
    // printed or closed.
    if (new_bill && !o.Res_SetBillAtTbOPen && bill_tid() != 0) {
      Setbill_tid(0);
      Fsession->Connection().RunCommand("update " + GetBillTb(false) + " set bill_tid=0 where bill_id=" +
                                        Int(bill_id));
    }
    return true;
  });
  if (!saved) return false;
  if (APerformKitechPint) FKitchen->TablePerformKitechPrint(false);
  NotifyStations(TB_ID, 0, 0, bill_id);
  return true;
}

bool TBC_Pos::TableClose(bool& tbDeleted, int AGarsonId, int ASuperVisorId, double RemainVal,
                         const std::string& PrinterName, bool ARetransferDetails) {
  if (bill_id == 0 || TableCheckIfClosed()) return false;
  const bool entered = !FTableEditMode;
  if (entered) SetTableEditMode(true);
  tbDeleted = false;
  // Leaves edit mode on every way out, exceptions included, but only if this call entered it; a
  // caller already in edit mode stays in it.
  struct LeaveEditMode {
    TBC_Pos* self;
    bool on;
    ~LeaveEditMode() {
      if (on) self->SetTableEditMode(false);
    }
  } leave{this, entered};
  const TDateTime t = TableUpdateDAtetime();
  // Kept aside so that the notices name the closed bill whatever the save or delete does to
  // bill_id.
  const int closed_bill = bill_id;
  const bool with_lines = bill_detailsList().Count() > 0;
  // Only a bill that stays is numbered: one without lines is deleted below.
  if (with_lines) {
    // A close that does not reach the database leaves the table open, as a retry and the
    // screen expect.
    const int old_user = User_ID;
    const TDateTime old_closed = AddTbInfo.tb_Closedt;
    auto reopen = [&] {
      User_ID = old_user;
      AddTbInfo.tb_Closedt = old_closed;
    };
    // The save writes the closing user and time from these fields, so they are set first. From
    // here on TableCheckIfClosed() answers true for this object although the row is still open, so
    // both a false answer and an exception must go through reopen().
    User_ID = Fsession->user().UserID;
    AddTbInfo.tb_Closedt = t;
    try {
      if (!SaveWithTbBillTId([&] {
            // SetTbBillTId makes this check only when it draws a number. A bill already numbered
            // by a print skips it there, so it is needed here too.
            CheckOwnOpenBill();
            return SaveData(false, false, false, true, ARetransferDetails, false, true, true, false, true);
          })) {
        reopen();
        return false;
      }
    } catch (...) {
      reopen();
      throw;
    }
    if (Fsession->Options().PrintTbbillAtClose)
      FKitchen->TablePrintBill(AGarsonId, RemainVal, ASuperVisorId, PrinterName, false, 3, nullptr, 94);
  } else if (!RunTableTransaction([&] {
               CheckOwnOpenBill();  // another station may have given it lines meanwhile
               return DelBill(PosDeleteArgs());
             })) {
    return false;  // the bill stays, and with it the table's guests
  }
  Fmode = MyInsert;
  // A bill without lines was deleted rather than saved, so there is nothing to report to the
  // plug-in.
  if (with_lines) NotifyAfterSave();
  NotifyStations(TB_ID, 0, 0, closed_bill);
  // The close is already committed, so trouble in removing a temporary table must not turn it into
  // a failure: the call still answers true, with tbDeleted false.
  if (Tb_->Tb_Temp && Fsession->Options().AutoDelTempTb) {
    try {
      tbDeleted = DeleteRestaurantTable(*Fsession, Tb_->Tb_ID, AGarsonId, ASuperVisorId);
      if (tbDeleted) NotifyStations(0, 0, Tb_->TB_SecID, closed_bill);
    } catch (const std::exception&) {
      tbDeleted = false;
    }
  }
  return true;
}

int TBC_Pos::TableAdd(const std::string& ATbCode, int ASecId, int AGarsonId) {
  const int id = TBC_hall::AddTable(*Fsession, ASecId, AGarsonId, ATbCode, 0);
  NotifyStations(0, 0, ASecId, 0);
  return id;
}

// ---- counter bills -------------------------------------------------------------------------

bool TBC_Pos::PosSaveBill(bool APerformKitechPint) {
  const TBC_Options& o = Fsession->Options();
  const TDateTime n = Fsession->Connection().NowServer();
  // Two clocks are used below: the shifted one for the bill's dates and check time, the plain
  // server time for bill_cdatetime and for lines that are not deliveries.
  const TDateTime s = ShiftDateTime(o.HoursShift, n);
  bool new_rid = false;
  if (bill_id != 0) {
    Fmode = Myedit;
    CheckAllowBillEdit(true);
  } else {
    Fmode = MyInsert;
    SetCreateTimesNow();
    // Only a new bill gets an order number: it either restarts at 1 or leaves the numbering to the
    // save through new_rid. An edited bill keeps its own.
    if (o.ShowBillOrderNo && (FastFoodMode() || TbMode())) {
      if (ResetOrderNumber) SetR_ID("1");
      else new_rid = true;
    }
    SetMovement_Date(s.DateOnly());
    Create_Date = s.DateOnly();
    Create_Time = TDateTime(s.TimeOnly());
    bill_cdatetime = n;
  }
  SetBill_CheckTime(s);
  AdjustConsumption();
  CheckEditAfterPrintPer(*Fsession, bill_id, TB_ID, GetBillTb(false));
  // For kinds 2 and 3 the lines carry the requested time of the delivery instead of the time of
  // saving. An edit stamps the lines saved earlier again as well.
  const bool delivery = Operation_Kind() == 2 || Operation_Kind() == 3;
  for (int i = 0; i < bill_detailsList().Count(); ++i) {
    TDc_bill_detail& line = bill_detailsList()[i];
    line.Bill_CreateTime = delivery ? DelivryRec.Bdel_requestdatetime : n;
    line.Bill_DelivTime = TDateTime();
  }
  UpdateCreateTime = true;
  if (!SaveData(true, false, true, true, true, false, true, true, new_rid, true)) return false;
  // Cleared only after a successful save, so a retry after a failure still starts the order
  // numbers at 1.
  ResetOrderNumber = false;
  if (APerformKitechPint) FKitchen->TablePerformKitechPrint(false);
  // Runs only once the return itself is saved: each bill it stems from is passed on with state 5
  // and driver id 0.
  if (bill_type().WorkasResturn)
    for (int origin : BillOriginList().BillOriginList)
      MakeBillAsDeliverd(*Fsession, origin, 0, Fsession->Connection().NowServer(), 5, "");
  NotifyAfterSave();
  if (RefreshKitchens) RefreshKitchens();
  return true;
}

// The common settings for deleting a bill; TableClose uses them as they are for an empty bill,
// PosDelBill replaces the validation flag and the recycle control.
TDelBillArgs TBC_Pos::PosDeleteArgs() const {
  TDelBillArgs a;
  a.CheckDelVaildation = true;
  a.JustRelease = false;
  a.ForceDelBill = false;
  a.AddToPtpLog = true;
  a.TransActionLogUuid = "getnewuuid";
  a.DeletePaperNote = true;
  a.DeleteBillHeader = true;
  a.ReCalcCost = false;
  return a;
}

bool TBC_Pos::PosDelBill(bool CheckDelVaildation, const TProcControl& SendToRecycle) {
  TDelBillArgs a = PosDeleteArgs();
  a.CheckDelVaildation = CheckDelVaildation;
  a.SendToRecycle = SendToRecycle;
  const bool deleted = DelBill(a);
  if (deleted) {
    // Works from the kitchen snapshot, not from the bill's lines, and only after the delete
    // succeeded, so a refused delete cancels nothing in the kitchen.
    FKitchen->TablePerformKitechPrint(true);  // the whole snapshot as cancelled
    if (RefreshKitchens) RefreshKitchens();
  }
  return deleted;
}

// ---- consumption components ----------------------------------------------------------------

namespace detail_bc_pos {

// Removes, from the last component to the first, those of the kind the bill's operation does not
// consume: external ones (1) in the hall, internal ones (2) elsewhere.
void DropForeignComponents(TDc_bill_detailsList& list, int kind) {
  // Going backwards keeps the indexes still to visit valid when a component is deleted. `sub` must
  // not be touched after the Delete, hence the continue.
  for (int i = list.Count() - 1; i >= 0; --i) {
    TDc_bill_detail& sub = list[i];
    // With kind 1, components of types 1, 2, 1 leave only the 2; with any other kind they leave
    // the two 1s. A component that stays has its own components tested in the same way.
    if ((sub.ProcessDetType == 1 && kind == 1) || (sub.ProcessDetType == 2 && kind != 1)) {
      list.Delete(&sub, false);
      continue;
    }
    if (sub.ProcessDetails) DropForeignComponents(*sub.ProcessDetails, kind);
  }
}

}  // namespace detail_bc_pos

void TBC_Pos::AdjustConsumption() {
  if (!AddProcessConsumption) return;
  const int kind = Operation_Kind();
  TDc_bill_detailsList& lines = bill_detailsList();
  // The components the former kind did not consume were dropped at an earlier save, so a changed
  // kind needs them back first. A bill read as kind 1 and saved as kind 2 passes true, false here,
  // and the loop at the end then removes the type 2 components. Lines without an id are left to
  // that last loop alone.
  if (bill_id != 0 && kind != FOldOperation_Kind) {
    for (int i = 0; i < lines.Count(); ++i) {
      TDc_bill_detail& line = lines[i];
      if (line.Bill_Detail_ID == 0 || !line.Is_Process) continue;
      line.UpdateProcessDetailsTypes();
      // A line with quantity 0 gets its components as for 1, so they are not added with nothing in
      // them.
      const double amount = line.Amount() != 0 ? line.Amount() : 1;
      line.AddProcessDetails(line.Material_ID, amount, FOldOperation_Kind == 1, FOldOperation_Kind != 1, false);
    }
  }
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i].ProcessDetails) detail_bc_pos::DropForeignComponents(*lines[i].ProcessDetails, kind);
}

// ---- lines, payments, JSON -----------------------------------------------------------------

bool TBC_Pos::AddMatList(const TBillMatList& ABillMatList) {
  LoadFromBillMatList(*this, ABillMatList, true);
  return true;
}

void TBC_Pos::PaymentClear() { banklpayinfo().Clear(false); }

// Currency id 0 stands for the bill's own currency, and then its rate is used too and ACurEqual is
// ignored.
void TBC_Pos::PaymentAddCash(double Pval, int ACurId, double ACurEqual) {
  const int cur = ACurId == 0 ? cur_id() : ACurId;
  const double rate = ACurId == 0 ? Cur_Equal() : ACurEqual;
  const std::string code = Fsession->AccFunctions() ? Fsession->AccFunctions()->GetCurrencyCode(cur) : "";
  banklpayinfo().AddingCashPayment(cur, rate, code, Pval, false, false);
}

bool TBC_Pos::PaymentAddCredit(int APT_id, double Pval, const std::string& ACCardId, TDateTime AExp,
                               const std::string& ACArdHolder) {
  // Success is read from the number of payments: 2 before and 3 after gives true, an unchanged
  // count gives false.
  const int before = banklpayinfo().Count();
  const std::string code = Fsession->AccFunctions() ? Fsession->AccFunctions()->GetCurrencyCode(cur_id()) : "";
  banklpayinfo().AddingPayTypePayment(APT_id, cur_id(), Cur_Equal(), code, Pval, ACCardId, AExp, ACArdHolder);
  return banklpayinfo().Count() > before;
}

// Replaces all payments by a single one over the bill total as it is now. The amount does not
// follow later line changes, so call it when the lines are final.
void TBC_Pos::SetPaytype(int APT_id) {
  PaymentClear();
  PaymentAddCredit(APT_id, BillTotal(), "", TDateTime(), "");
}

void TBC_Pos::AsQuendaJson(boost::json::object& AResJson) const {
  // Whatever the caller had put in the object is dropped, so its own keys must be added after this
  // call.
  AResJson = boost::json::object();
  AResJson["billid"] = bill_id;
  AResJson["receiptid"] = R_ID();
  AResJson["billnb"] = bill_tid();
  AResJson["bill_vatstat"] = static_cast<double>(bill_vatstat());
  AResJson["BillDetailsDiscount"] = BillDetialsDiscount();
  AResJson["orcst_tb"] = AddTbInfo.orcst_tb;
  AResJson["SectionTaxVal"] = AddTbInfo.SectionTaxVal;
  AResJson["TaxValue"] = AddTbInfo.TaxValue;
  AResJson["BillTotal"] = BillTotal();
  AResJson["BillVat"] = BillVat();
  AResJson["BillDetialsTotalAmt"] = BillDetialsTotalAmt();
  AResJson["BillDetialsTotal"] = BillDetialsTotal();
  AResJson["BillDiscount"] = BillDiscount();
  AResJson["Notes"] = Notes();
  boost::json::array lines;
  bill_detailsList().AsQuendaJson(lines);
  AResJson["billdetail"] = std::move(lines);
}

bool TBC_Pos::RemoveResurantDiscountFromOtherAccs() {
  // The percentage goes back first, because setting it may change the discount that the next line
  // reads: if that leaves 25 and the added part is 5, the bill ends at 20. Both fields are then
  // zeroed, so a second call takes nothing off again. A closed bill keeps its discount, and the
  // answer is false either way.
  if (FAddedDiscount != 0 && !TableCheckIfClosed()) {
    SetBillDiscountPercent(FPerDisc);
    SetBillDiscount(BillDiscount() - FAddedDiscount);
    FPerDisc = FAddedDiscount = 0;
  }
  return false;
}

// ---- notices -------------------------------------------------------------------------------

void TBC_Pos::NotifyStations(int ATbId1, int ATbId2, int ASecId, int ABillID) {
  // The events may have been set after construction.
  FNotifier->RefreshClientsTables = RefreshClientsTables;
  FNotifier->RefreshKitchens = RefreshKitchens;
  FNotifier->NotifyStations(ATbId1, ATbId2, ASecId, ABillID);
}

void TBC_Pos::NotifyAfterSave() {
  TBC_Plugin* plugins = Fsession->Plugins();
  if (!plugins) return;
  Variant answer;
  // The answer is not read, so a plug-in that answers with a refusal does not change the result of
  // the save.
  plugins->DllGetDataVar("aftersavebill", 49, DllValues(), answer, -1);
}

void TBC_Pos::LogActivity(int kind, int supervisor, const std::function<void(TResActivity&)>& shape) {
  TResActivity row;
  row.recordtype = kind;
  row.bill_uuid = bill_uuid;
  row.tbid = TB_ID;
  row.userid = Fsession->user().UserID;
  row.garsonid = AddTbInfo.garcon_id;
  row.billstat = 2;
  row.delid = Del_id();
  row.adminid = supervisor;
  // Called after the defaults are set, so it can override any of them, and before the transaction,
  // so a repeated run inserts the same row.
  if (shape) shape(row);
  Tconnection& c = Fsession->Connection();
  RunDocumentTransaction(c, [&] {
    TTransactionScope tx(c);
    insup_Res_ActivityLog(*Fsession, 1, 0, row);
    tx.Commit();
  });
}

void TBC_Pos::LogNewLines() {
  for (int i = 0; i < bill_detailsList().Count(); ++i) {
    TDc_bill_detail& line = bill_detailsList()[i];
    // A saved line was logged when it was new; skipping it keeps later saves of the table from
    // logging it again.
    if (line.Bill_Detail_ID != 0) continue;
    line.Bill_DelivTime = TDateTime();
    LogActivity(5, 0, [&](TResActivity& r) {
      r.matid = line.Material_ID;
      r.oldval = line.Price();
      r.note = line.Acc_Notes();
      r.Qnt = line.Amount();
      r.giftqnt = line.Mat_Gift();
    });
  }
}

// The second controller has its own table, hall and kitchen snapshot, so loading a bill into it
// leaves this one untouched. It shares the session and gets the same events, so its questions and
// messages reach the same screen.
std::unique_ptr<TBC_Pos> TBC_Pos::SecondController() const {
  auto other = std::make_unique<TBC_Pos>(*Fsession, Bill_Type_ID(), RefreshClientsTables, RefreshKitchens);
  other->SetClassExternalEvents(FErrorMsg, FDialogMsg, FBillEvent, FShowProgress, FIncProgress, FCloseProgress,
                                FInputDialoge);
  return other;
}

}  // namespace quenda
