// The live state of a table and the loading of a hall's tables for the point-of-sale screen.
#include <cmath>
#include <cstdio>
#include <set>

#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/card/card_text.h"
#include "pos/pos_sql_p.h"
#include "pos/rest_tables.h"
#include "pos/restaurant_cards.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

using detail_pos::Int;

namespace detail_table_state {
// A bill counts as printed only once its check time holds a real moment: null, a zero value and
// any date in 1899 all read as not printed.
bool Printed(const TField& f) { return !f.IsNull() && f.AsDateTime().Date().year != 1899 && f.AsDateTime().Value() != 0; }
}  // namespace detail_table_state

TDC_Table::TDC_Table(Tu_session& session) : TDC_TableCard(session) { ClearState(); }

void TDC_Table::Clear(bool SetDefaults) {
  TDC_TableCard::Clear(SetDefaults);
  ClearState();
}

// Only this resets the cell and grid position. Check_TBStat calls ClearBillFacts instead, so the
// Sg_CellId that LoadTables sets just before the check survives it.
void TDC_Table::ClearState() {
  Sg_CellId = 0;
  Tb_GridIndex = 0;
  ClearBillFacts();
}

void TDC_Table::ClearBillFacts() {
  TB_Ctime = TB_CDate = TB_OrdrTime = TB_OrderDevTime = TDateTime();
  TB_ISPrintBill = TB_Isgetorder = TB_HaveOrder = Tb_IsSplited = false;
  TB_BillId = TB_Bill_tid = 0;
  Tb_Total = 0;
  Tb_GarsonId = 0;
  Tb_GarsonName.clear();
  Tb_ClientsCount = 0;
  Tb_ClientName.clear();
}

// Returns and stores 1 for a table with an active bill, 2 when GetTblStat gives 2, 3 when
// reservation info is found, otherwise 0. A passed dataset must already stand on this table's
// bill, or be empty if it has none; with null the method runs its own query. A table without an id
// returns 0 before any field is touched.
int TDC_Table::Check_TBStat(const TDataSet* AQry) {
  using detail_pos::Int;
  if (Tb_ID == 0) return 0;
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  std::unique_ptr<TQuery> own;
  if (!AQry) {
    // `own` keeps the query alive until the method returns, since AQry only borrows it.
    own = c.CreateQuery();
    TDC_Rest_tables::GetActiveTblSql(s, own->SQL(), 0, Tb_ID);
    own->Open();
    AQry = own.get();
  }
  // A table checked again shows only what its bill holds now: a closed bill leaves nothing,
  // a printed one no order times of an earlier check.
  ClearBillFacts();
  int state = 0;
  if (AQry->IsEmpty()) {
    SqlLines stat;
    TDC_Rest_tables::GetTblStat(stat, Tb_ID);
    // Status 2 takes precedence over a reservation, which is looked up only when the status is
    // something else.
    if (c.RunSelect(stat.Text(), Variant(0)).ToInt64() == 2) {
      state = 2;
    } else {
      auto r = c.CreateQuery();
      TDC_Rest_tables::GetTBReservInfo(s, r->SQL(), Tb_ID);
      r->Open();
      state = r->IsEmpty() ? 0 : 3;
    }
    TB_Status = state;
    return state;
  }
  state = 1;
  TB_BillId = AQry->FieldByName("Bill_ID").AsInteger();
  Tb_Total = AQry->FieldByName("Total").AsFloat();
  TB_Bill_tid = AQry->FieldByName("bill_tid").AsInteger();
  const TDateTime opened = AQry->FieldByName("tb_opendt").AsDateTime();
  // The opening moment is stored in two halves, time here and day below; GetTbelOPenDAtetime joins
  // them again.
  TB_Ctime = TDateTime(opened.TimeOnly());
  TB_CDate = opened.DateOnly();
  Tb_IsSplited = AQry->FieldByName("SplitCount").AsInteger() > 1;
  const int client = AQry->FieldByName("client_id").AsInteger();
  Tb_ClientName = client >= 1 && s.AccFunctions() ? s.AccFunctions()->GetClientName(client) : std::string();
  const std::string link = TDC_Rest_tables::Tables(s).add_tb;
  auto g = c.CreateQuery();
  // LangNameItem has to bring its own leading comma, and the name has to come back as garcon_Name,
  // the field read below. The inner join gives no row when the bill has no matching waiter, and
  // then the guest count is 0 as well.
  g->SQL().Add("select Person_num,garcon.garcon_ID" + LangNameItem(s, "garcon_Name", "garcon_EName", "garcon_Name", true) +
               " from garcon inner join " + link + " on (garcon.garcon_ID = " + link + ".garcon_id) where bill_id=  " +
               Int(TB_BillId));
  g->Open();
  Tb_GarsonId = g->IsEmpty() ? 0 : g->FieldByName("garcon_ID").AsInteger();
  Tb_GarsonName = g->IsEmpty() ? std::string() : g->FieldByName("garcon_Name").AsString();
  Tb_ClientsCount = g->IsEmpty() ? 0 : g->FieldByName("Person_num").AsInteger();
  TB_ISPrintBill = detail_table_state::Printed(AQry->FieldByName("Bill_CheckTime"));
  // For a printed bill the order lookup is skipped, so its order flags and times stay cleared.
  if (!TB_ISPrintBill) {
    auto l = c.CreateQuery();
    TDC_Rest_tables::GetTblInfoSql(s, l->SQL(), TB_BillId);
    l->Open();
    TB_Isgetorder = !l->IsEmpty();
    if (TB_Isgetorder) {
      TB_OrdrTime = l->FieldByName("Bill_CreateTime").AsDateTime();
      const TField deliv = l->FieldByName("Bill_DelivTime");
      // Only the first row is read: without a delivery time the order is still outstanding,
      // otherwise the delivery time is kept.
      TB_HaveOrder = deliv.IsNull();
      if (!deliv.IsNull()) TB_OrderDevTime = deliv.AsDateTime();
    }
  }
  TB_Status = state;
  return state;
}

TDateTime TDC_Table::GetTbelOPenDAtetime() const {
  // The floor drops any time of day left in TB_CDate, so it cannot be added twice: day 45000 and
  // time 0.75 give 45000.75, which is 18:00 that day.
  return TDateTime(std::floor(TB_CDate.Value()) + TB_Ctime.TimeOnly());
}

std::string TDC_Table::Usagetime() const {
  const TDateTime opened = GetTbelOPenDAtetime();
  if (opened.Value() <= 0) return "";
  // A day has 1440 minutes. The small addend keeps a difference that rounding left just under a
  // whole minute from losing that minute. Hours do not wrap at a day: 1500 minutes give "25:00".
  const long minutes = static_cast<long>(std::floor((Now().Value() - opened.Value()) * 1440.0 + 1e-7));
  char text[32];
  std::snprintf(text, sizeof text, "%.2ld:%.2ld", minutes / 60, minutes % 60);
  return text;
}

// Compares times of day only, so the result stays below 24 hours however long the table has been
// open. Opened at 23:50 and now 00:10: H=-23, M=-40, after the borrow H=-24, M=20, after the wrap
// 0:20.
void TDC_Table::CalcTimeDiff(int& H, int& M) {
  Tconnection& c = Session().Connection();
  const TDateTime now = ShiftDateTime(Session().Options().HoursShift, c.NowServer());
  const TimeParts a = TDateTime(now.TimeOnly()).Time(), b = TB_Ctime.Time();
  H = a.hour - b.hour;
  M = a.minute - b.minute;
  // Borrow the hour before wrapping the day, or the same hour a day ago would give -1.
  if (M < 0) {
    H -= 1;
    M += 60;
  }
  if (H < 0) H += 24;
}

// Builds and opens the query for the hall's active tables that the user's level admits. The two
// unnamed flags have no effect here; LoadTables applies them once each table's bill is known.
void TDC_hall::GetHallTable(TQuery& Qry, bool ThereIsGarsonCustomTb, int SpecialGarson, bool /*Justopenedtb*/,
                            bool /*JustEmptyTb*/) {
  using detail_pos::Int;
  const bool by_waiter = ThereIsGarsonCustomTb && SpecialGarson != 0;
  SqlLines& sql = Qry.SQL();
  Qry.close();
  sql.Clear();
  sql.Add("SELECT ");
  sql.Add("  tb.*");
  sql.Add("FROM");
  sql.Add("  tb");
  // The outer join keeps tables that have no row in garcontbs, so the Tb_Temp=1 branch of the
  // condition below can still admit them.
  if (by_waiter) sql.Add("    left outer Join garcontbs on (garcontbs.TB_Id = tb.TB_Id) ");
  sql.Add("WHERE");
  sql.Add("  (tb.TB_SecID =" + Int(Sec_ID) + ")");
  sql.Add("and");
  sql.Add("  (TB_IsActive='Y')");
  sql.Add("and");
  sql.Add("   per_level<=" + Int(Session().user().per_level));
  if (by_waiter) sql.Add("and ((garcontbs.Garcon_Id=" + Int(SpecialGarson) + ") or (Tb_Temp=1))");
  // The comparison sorts as 0 or 1, which puts tables without a place (-1) last. LoadTables relies
  // on this order when it moves clashing places up.
  sql.Add("order by (tb_index=-1),tb_index,TB_ID");
  Qry.Open();
  Qry.First();
}

void TBC_hall::LoadTables(bool ThereIsGarsonCustomTb, int SpecialGarson, bool Justopenedtb, bool JustEmptyTb) {
  ClearTables();
  MaxTableIndex = 0;
  int r = -1;
  Tconnection& c = Session().Connection();
  auto tables = c.CreateQuery();
  GetHallTable(*tables, ThereIsGarsonCustomTb, SpecialGarson, Justopenedtb, JustEmptyTb);
  auto bills = c.CreateQuery();
  // One query fetches the active bills of the whole hall; the loop then filters it per table
  // instead of asking the database each time.
  TDC_Rest_tables::GetActiveTblSql(Session(), bills->SQL(), Sec_ID, 0);
  bills->Open();
  int row = 0;
  for (tables->First(); !tables->Eof(); tables->Next()) {
    // Counts tables that are left out further down too, so the Sg_CellId values of the kept tables
    // may have gaps.
    ++row;
    auto t = std::make_unique<TBC_Table>(Session());
    t->Load(0, tables.get());
    int i = t->tb_index;
    // Places must rise strictly, so a repeated one moves behind its predecessor: 0, 2, 2, 3
    // becomes 0, 2, 3, 4.
    if (i != -1 && r != -1 && r >= i) i = r + 1;
    r = i;
    t->tb_index = i;
    t->Sg_CellId = row;
    t->ParentHall = this;
    bills->SetFilter("tb_id=" + std::to_string(t->Tb_ID));
    bills->SetFiltered(true);
    bills->First();
    t->Check_TBStat(bills.get());
    const bool has_bill = t->TB_BillId != 0;
    // For a single waiter only tables with somebody else's bill drop out; tables without a bill
    // stay.
    if (SpecialGarson != 0 && has_bill && t->Tb_GarsonId != SpecialGarson) continue;
    if (Justopenedtb && !has_bill) continue;
    if (JustEmptyTb && has_bill) continue;
    Add(std::move(t));
  }
  std::set<int> used;
  for (int k = 0; k < Count(); ++k)
    if (GetItem(k).tb_index != -1) used.insert(GetItem(k).tb_index);
  bool assigned = false;
  for (int k = 0; k < Count(); ++k) {
    TBC_Table& t = GetItem(k);
    if (t.tb_index != -1) continue;
    // Each unplaced table takes the lowest free place: with 0, 1 and 3 used, the first gets 2 and
    // the next 4.
    int free_index = 0;
    while (used.count(free_index)) ++free_index;
    t.tb_index = free_index;
    used.insert(free_index);
    assigned = true;
  }
  for (int k = 0; k < Count(); ++k) MaxTableIndex = std::max(MaxTableIndex, GetItem(k).tb_index);
  // Places are written back only if a table without one has just received it.
  if (assigned) SaveTblsIndex();
}

}  // namespace quenda
