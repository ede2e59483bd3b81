// Waiters of table bills (on duty by shift, identified by password, only the bill's waiter works
// on an open table) and the delivery states of delivery orders.
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "masterdata/card/card_text.h"
#include "pos/bc_pos.h"
#include "pos/pos_sql_p.h"
#include "pos/restaurant_cards.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

using detail_pos::Int;

namespace detail_pos_waiters {

struct TDeliveryState {
  int state, term, colour;
};
// Colours are Windows colour values: red in the low byte.
constexpr TDeliveryState kDeliveryStates[] = {{0, 3727, 4227327},  {1, 3903, 16168292}, {2, 9139, 16777215},
                                              {3, 5999, 8701825},  {5, 3989, 7795199},  {6, 9400, 7727068},
                                              {8, 9678, 11082945}};

const TDeliveryState* FindDeliveryState(int state) {
  for (const TDeliveryState& s : kDeliveryStates)
    if (s.state == state) return &s;
  return nullptr;
}

// Loads a delivery bill, lets `change` set its delivery record and saves it with its voucher.
bool ChangeDeliveryBill(Tu_session& session, int bill_id, bool retransfer_lines,
                        const std::function<void(TBC_bill&)>& change) {
  if (bill_id <= 0) return false;
  TBC_bill bill(session, 0, false, {}, !session.Options().AutoPostPosBills);
  bill.LoadBill(bill_id, false, false, true, false, true, true, bill.UsePos_bill(), true);
  change(bill);
  bill.SaveData(false, false, false, false, retransfer_lines, false, true, false, false, true);
  return true;
}

}  // namespace detail_pos_waiters

int TBC_Pos::CheckGarconforTb(Tu_session& session, int cur_tbid) {
  SqlLines sql{"SELECT Garcon_Id,S_Time,E_Time,start_Time,end_Time,TIME_TO_SEC(curtime()) FROM",
               "(",
               "SELECT",
               "TIME_TO_SEC(garcon.`start_Time`) AS S_Time,",
               "TIME_TO_SEC(garcon.`end_Time`) AS E_Time,",
               "start_Time,",
               "end_Time,",
               "garcontbs.Garcon_Id",
               "FROM",
               "`garcon`",
               " inner join garcontbs on (garcontbs.Garcon_Id=garcon.Garcon_Id)",
               "where",
               "garcontbs.TB_Id=" + Int(cur_tbid),
               "",
               ") AS TEMP_123456789",
               "WHERE",
               "if(E_Time<=S_Time,TIME_TO_SEC(curtime()) <= E_Time OR TIME_TO_SEC(curtime()) >= S_Time ,true)",
               "AND",
               "if(E_Time>S_Time,TIME_TO_SEC(curtime()) BETWEEN S_Time AND E_Time ,true)",
               "order by Garcon_Id desc",
               "limit 1"};
  return static_cast<int>(session.Connection().RunSelect(sql.Text(), Variant(0)).ToInt64());
}

int TBC_Pos::GetGarsonId() {
  std::string answer;
  DoInputDialog(TermText(2908), "", answer, '*');
  if (answer.empty()) return 0;
  return static_cast<int>(
      Fsession->Connection()
          .RunSelect("select garcon_ID from garcon where Is_Active='Y' and garcon_pwd=" + SqlQuotedStr(answer),
                     Variant(0))
          .ToInt64());
}

bool TBC_Pos::CheckGarsonPermission(int CurTb_State, int AGarsonId, bool /*DontAskForGarsonIfSame*/,
                                    bool JustCheckMangmentTb) {
  const TBC_Options& o = Fsession->Options();
  if (Tb().Tb_ismangment && !o.MTb_Pwd.empty()) {
    std::string answer;
    DoInputDialog(TermText(839), "", answer, '*');
    if (answer != o.MTb_Pwd) RefuseCard(1477, TermText(3384));
  }
  if (JustCheckMangmentTb) return true;
  if (!o.User_UseGarsonPwd || (Fsession->user().IsAdmin() && CurTb_State == 1)) return true;
  int waiter = AGarsonId;
  if (CurTb_State == 1 ? waiter != AddTbInfo.garcon_id : waiter == 0) waiter = GetGarsonId();
  if (waiter == 0) RefuseCard(1477, TermText(3384));
  if (CurTb_State == 0) return true;
  if (AddTbInfo.garcon_id == 0) {
    AddTbInfo.garcon_id = waiter;
    return true;
  }
  if (AddTbInfo.garcon_id == waiter) return true;
  RefuseCard(1477, TermText(3384));
}

std::string TBC_Pos::DeliveryStatName(Tu_session& /*Asession*/, int AStat) {
  const auto* s = detail_pos_waiters::FindDeliveryState(AStat);
  return s ? TermText(s->term) : std::string();
}

int TBC_Pos::DeliveryStatColor(Tu_session& /*Asession*/, int AStat) {
  const auto* s = detail_pos_waiters::FindDeliveryState(AStat);
  return s ? s->colour : 0;
}

bool TBC_Pos::SetDeliveryStat(Tu_session& Asession, int ABillId, int AStat) {
  return detail_pos_waiters::ChangeDeliveryBill(Asession, ABillId, false, [&](TBC_bill& b) {
    b.DelivryRec.Bdel_stat = AStat;
    if (AStat == 3 && b.DelivryRec.Bdel_Approveddatetime.Value() == 0)
      b.DelivryRec.Bdel_Approveddatetime = Asession.Connection().NowServer();
  });
}

bool TBC_Pos::MakeBillAsDeliverd(Tu_session& Asession, int ABillId, int Driver_ID, TDateTime ADeliveryDateTime,
                                 int AStat, const std::string& ANotes) {
  const bool retransfer = Asession.Options().TraferDeliveronDel && AStat == 5;
  return detail_pos_waiters::ChangeDeliveryBill(Asession, ABillId, retransfer, [&](TBC_bill& b) {
    b.DelivryRec.Bdel_stat = AStat;
    const TDateTime t = ADeliveryDateTime.Value() == 0 ? Asession.Connection().NowServer() : ADeliveryDateTime;
    b.DelivryRec.Bdel_Delivereddatetime = t;
    if (Driver_ID == 0) b.DelivryRec.Bdel_Deliverdatetime = t;
    b.UpdateBillUser = false;
    if (!ANotes.empty()) b.SetNotes(b.Notes().empty() ? ANotes : b.Notes() + " " + ANotes);
  });
}

}  // namespace quenda
