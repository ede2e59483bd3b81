// The point-of-sale save: one SQL script between "START TRANSACTION" and "commit" that the
// server runs at once, with the bill's number, receipt number, uuid and ids in session
// variables. Inside the save's transaction scope the script's own start and commit are held
// back, so the script, the side work before and after it and the follow-on work commit or roll
// back together.
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_insurance.h"
#include "bills/model/bill_origins.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/model/other_accounts.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/bill_save_p.h"
#include "bills/rules/rules_sql_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "stock/posting/bill_side_deletes.h"
#include "stock/writers/bill_side_writers.h"

namespace quenda {

namespace detail_pos_script {

using rules_sql::F;
using rules_sql::I;
using rules_sql::Q;

// A new bill's rows name it through @lastbillid: the writers get this id and it is replaced.
constexpr int64_t kNewBillMark = 987654321987LL;

std::string NameNewBill(std::string sql) {
  const std::string mark = std::to_string(kNewBillMark);
  for (size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark, at))
    sql.replace(at, mark.size(), "@lastbillid");
  return sql;
}

// " ,column = value" pieces after the first.
class SetList {
 public:
  // Keeps a reference to the script text, so that string must outlive the list. Other code may
  // append to the same string between two calls, but must then write its own leading comma.
  explicit SetList(std::string& out) : out_(out) {}
  // The value goes in as raw SQL, so the caller quotes or formats it first. Adding a with 1 and
  // then b with 2 gives " a = 1 ,b = 2".
  void Add(const char* column, const std::string& value) {
    out_ += (first_ ? std::string(" ") : std::string(" ,")) + column + " = " + value;
    first_ = false;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

std::string DateOrNull(TDateTime v) { return v.Value() <= 0 ? std::string("null") : SqlDateTimeStr(v); }

}  // namespace detail_pos_script

// Builds the text without running it. The order matters: numbers and offer locks, then the header,
// whose id the later rows name, then the removal of a stored bill's old rows, then the new ones.
// Building also changes the bill in memory (line stores, cost centres, old amounts, the table's
// opening time). It sets appended when the script writes rows that the caller has to read back.
std::string TBC_bill::PosBillScript(TInsUpState& st, bool& appended) {
  using namespace detail_pos_script;
  Tu_session& s = Session();
  const TBC_Options& o = s.Options();
  const TDC_bill_type& t = bill_type();
  const int user = s.user().UserID;
  const bool stored = st.stored;
  // The side writers take the bill id as a number, yet a new bill has none until the script runs.
  // They get the mark instead, and NameNewBill turns it into @lastbillid.
  const int64_t id_mark = stored ? bill_id : kNewBillMark;
  appended = false;
  std::string sql = " START TRANSACTION ;";
  sql += " set @lastbilltid:=0;";
  sql += " set @lastbillrid:='';";
  // The server makes a new uuid once and keeps it in the variable, so the stored row and the value
  // read back afterwards are the same.
  sql += " set @lastbilluuid:=" + (bill_uuid == "getnewuuid" ? std::string("uuid()") : Q(bill_uuid)) + ";";
  // A stored bill keeps its number and receipt number; only a new one may draw them, each under
  // its own flag. With neither to draw, the type's row is not locked.
  const bool draw_number = !stored && st.new_number;
  const bool draw_receipt = !stored && st.GenerateNewRid;
  // The type's row is held until the transaction ends, so that two workstations never draw
  // the same number.
  const std::string lock = " select BType_ID from bill_type where BType_ID=" + I(Bill_Type_ID()) + " for update;";
  if (draw_number || draw_receipt) sql += lock;
  if (!draw_number) {
    sql += " set @lastbilltid:=" + I(bill_tid()) + ";";
  } else {
    // The variable starts at 1, so it still holds a usable number if the drawing statement assigns
    // nothing.
    sql += " set @lastbilltid:=1;";
    sql += s.StorFunctions()->GetNewPOsBillTIdSql(Bill_Type_ID(), bill_brid(), "@lastbilltid") + " ;";
  }
  if (!draw_receipt) {
    sql += " set @lastbillrid:=" + Q(R_ID()) + ";";
  } else {
    sql += " set @lastbillrid:='1';";
    sql += s.StorFunctions()->GetNewPOsBillRIdSql(Bill_Type_ID(), bill_brid(), "@lastbillrid") + " ;";
  }
  // Limited offers: locked after the number, before the stock; the first used up meanwhile is
  // read back with the bill's id.
  sql += " set @lastusedupoffer:=null;";
  // The assigned subquery leaves the variable null when no offer is used up. The script does not
  // stop on a used-up offer: it runs on, and WritePosBillScript refuses the bill when it reads the
  // variable.
  if (!st.offer_lock.empty()) sql += " " + st.offer_lock + "; set @lastusedupoffer:=(" + st.offer_used_up + ");";

  // Header.
  sql += stored ? " update pos_bill set " : " insert pos_bill set Bill_ID = null,";
  {
    SetList h(sql);
    h.Add("Client_ID", I(Client_ID()));
    h.Add("Bill_Type_ID", I(Bill_Type_ID()));
    h.Add("Total", F(TotalWithInsur()));
    // A stored bill's user is replaced only when UpdateBillUser is set and SetAlterUser is not. A
    // column left out of an update keeps its stored value, which is also how the creation date and
    // time survive an edit.
    if (!stored || (!st.SetAlterUser && UpdateBillUser)) h.Add("User_ID", I(user));
    if (!stored || UpdateCreateTime) h.Add("Create_Date", SqlDateStr(Create_Date));
    h.Add("Notes", Q(Notes()));
    h.Add("Bill_Madeen_Acc", I(st.debit_acc));
    h.Add("Bill_Dean_Acc", I(st.credit_acc));
    h.Add("Movement_Date", SqlDateStr(Movement_Date()));
    h.Add("Operation_Kind", I(Operation_Kind()));
    h.Add("Is_Audit", rules_sql::YN(Is_Audit));
    h.Add("Pay_Type", rules_sql::YN(pay_type()));
    h.Add("R_ID", "@lastbillrid");
    h.Add("cc_id", I(CC_ID()));
    h.Add("Payment_Val", F(Payment_Val()));
    h.Add("Cur_Id", I(cur_id()));
    h.Add("Cur_Equal", F(Cur_Equal()));
    h.Add("Client_AccId", I(Client_ID() != 0 ? ClientManipulateId() : 0));
    h.Add("Bill_Orgin", I(Bill_Orgin));
    h.Add("Bill_OrginId", I(Bill_OrginId));
    h.Add("TB_ID", I(TB_ID));
    if (!stored || UpdateCreateTime) h.Add("Create_Time", SqlTimeStr(Create_Time));
    if (!stored || t.btype_showRdate) h.Add("Bill_CheckTime", SqlDateTimeStr(Bill_CheckTime()));
    h.Add("bill_tid", "@lastbilltid");
    h.Add("bill_disc", F(BillDiscount()));
    h.Add("Del_id", I(Del_id()));
    h.Add("Del_Pers", F(Del_id() != 0 ? Del_Pers() : 0));
    h.Add("Pos_id", I(Pos_id));
    h.Add("per_level", I(per_level()));
    h.Add("BillAdd", F(BillDetialsAdd()));
    if (!stored) sql += " ,bill_cdatetime = now()";
    h.Add("bill_brid", I(bill_brid()));
    h.Add("bill_resdetid", I(bill_resdetid()));
    // A new bill starts at status 0. For a stored one the status is named only with FUpdateStatus,
    // so an ordinary edit does not overwrite a status set elsewhere.
    if (!stored) h.Add("bill_status", "0");
    else if (FUpdateStatus) h.Add("bill_status", I(bill_status));
    h.Add("bill_vatval", F(BillVat()));
    h.Add("bill_vatstat", I(bill_vatstat()));
    h.Add("bill_inscomp_id", I(InsuranceInfo().inscomp_id()));
    h.Add("bill_insCardno", Q(InsuranceInfo().insCardno()));
    h.Add("bill_insclass_id", I(InsuranceInfo().ic_ID()));
    h.Add("bill_insval", F(BillDetialsInsurance()));
    if (!stored) sql += " ,bill_uuid = @lastbilluuid";
    h.Add("bill_tobrid", I(bill_tobrid()));
    h.Add("bill_extref1", I(bill_extref1));
    h.Add("bill_extref2", I(bill_extref2));
    sql += BillCustomField().GetColsSaveSqlString(s, &BillCustomFieldsVal(), true, true, false, ",", false);
  }
  if (stored) sql += " where bill_id=" + I(bill_id);
  sql += " ; ";
  if (stored) {
    sql += " set @lastbillid:=" + I(bill_id) + ";";
  } else {
    // The id has to be taken right after the header's insert, because the inserts of lines and
    // discounts that follow change LAST_INSERT_ID.
    sql += " set @lastbillid:=0;";
    sql += " select @lastbillid:=LAST_INSERT_ID() ;";
  }
  if (stored) {
    // DelBill is asked for its statements instead of running them, so they join this script. They
    // stand after the header's update and before the new lines; placed later they would remove the
    // rows just written. The header itself is kept, as it has already been updated.
    std::vector<std::string> deletes;
    TDelBillArgs d;
    d.CheckDelVaildation = false;
    d.ForceDelBill = true;
    d.DeletePaperNote = true;
    d.DeleteBillHeader = false;
    d.AddToPtpLog = false;
    d.AddToSQl = &deletes;
    DelBill(d);
    for (const std::string& text : deletes) sql += text;
  }
  // The line argument is an SQL expression: "0" for a discount on the whole bill, or the variable
  // holding the id of the line just inserted.
  auto discount_row = [&sql](const std::string& line, double value, double percent, double gift, int offer) {
    sql += " insert pos_bill_discounts set bd_id = null";
    sql += " ,bd_bill_id = @lastbillid";
    sql += " ,bd_bill_details_id = " + line;
    sql += " ,bd_value = " + F(value);
    sql += " ,bd_percent = " + F(percent);
    sql += " ,bd_gift = " + F(gift);
    sql += " ,bd_orgin = " + I(1);
    sql += " ,bd_orgin_Id = " + I(offer);
    sql += " ; ";
  };
  if (OfferId() != 0) discount_row("0", OfferValue(), OfferPercent(), 0, OfferId());

  // Lines.
  TDc_bill_detailsList& lines = bill_detailsList();
  DoShowProgress("", lines.Count());
  // Writes one line, its offer and its stock effect, then calls itself for the line's parts, which
  // is why it is a named std::function.
  std::function<void(TDc_bill_detail&, bool)> add_line = [&](TDc_bill_detail& l, bool sub) {
    // The stores must be set before the insert and the stock updates below, as both read them.
    l.CorrectStors(st.stock_effect);
    // A line without a material writes nothing, and its parts are skipped with it.
    if (l.Material_ID <= 0) return;
    GatherLinePoints(st, l, sub);
    // The line takes the bill's cost centre before the stock update, which may pick the balance
    // row by it.
    if (l.bd_ccid() == 0 && CC_ID() != 0) l.Setbd_ccid(CC_ID());
    std::string spec;
    bool any = false;
    // The six specifications are stored in one column, joined by "~", and a "~" inside a part is
    // dropped so the positions stay readable. "red", empty, "a~b" and three empty parts give
    // "red~~ab~~~"; six empty parts give an empty text rather than five separators.
    for (int k = 1; k <= 6; ++k) any = any || !l.Mat_col(k).empty();
    if (any)
      for (int k = 1; k <= 6; ++k) {
        std::string part;
        for (char ch : l.Mat_col(k))
          if (ch != '~') part += ch;
        spec += (k > 1 ? "~" : "") + part;
      }
    sql += " insert pos_bill_detail set Bill_Detail_ID = null";
    sql += " ,Bill_ID = @lastbillid";
    auto col = [&sql](const char* name, const std::string& v) { sql += std::string(" ,") + name + " = " + v; };
    col("Process_Material_ID", I(l.Material_ID));
    col("Price", F(l.Price()));
    col("User_ID", I(user));
    sql += " ,Create_Date = curdate()";
    col("Acc_Notes", Q(l.Acc_Notes()));
    col("Is_Process", rules_sql::YN(l.Is_Process));
    col("Process_Id", sub ? "@lastprocessid" : "0");
    col("Amount", F(l.Amount()));
    col("Store_From_ID", I(l.Store_From_ID));
    col("Store_To_ID", I(l.Store_To_ID));
    col("Expire_Date", SqlDateStr(l.Expire_Date()));
    col("Unit_ID", I(l.Unit_ID()));
    col("Statistics_Amount", F(l.Statistics_Amount()));
    col("Mat_Gift", F(l.Mat_Gift()));
    col("Bill_CreateTime", DateOrNull(l.Bill_CreateTime));
    col("Bill_DelivTime", DateOrNull(l.Bill_DelivTime));
    col("m_sn", Q(l.m_sn()));
    col("m_length", F(l.m_length()));
    col("m_width", F(l.m_width()));
    col("m_height", F(l.m_height()));
    col("m_count", F(l.m_count()));
    col("Matserv_id", I(l.Mat_serviceId()));
    col("MatDiscount", F(l.MatDiscount()));
    col("costprice", F(l.costprice()));
    col("CalcUt_id", I(l.CalcUt_id()));
    col("mat_col", Q(spec));
    col("MatAdd", F(l.MatAdd()));
    col("RefId", Q(l.RefId()));
    col("bd_colorid", I(l.Colorid()));
    col("bd_sizeid", I(l.Sizeid()));
    col("bd_Sourceid", I(l.Sourceid()));
    col("bd_percentid", I(l.Percentid()));
    col("bd_vatper", F(l.bd_vatper()));
    col("bd_vatval", F(l.bd_vatval()));
    col("bd_dicountper", F(l.bd_dicountper()));
    col("MatDiscount2", F(l.MatDiscount2()));
    col("bd_dicountper2", F(l.bd_dicountper2()));
    col("bd_insurper", F(l.bd_insurper()));
    col("bd_insurval", F(l.bd_insurval()));
    col("bd_buynewval", F(l.bd_buynewval()));
    col("bd_ccid", I(l.bd_ccid() != 0 ? l.bd_ccid() : CC_ID()));
    col("bd_delvstor", I(l.bd_delvstor));
    col("bd_delvtostor", I(l.bd_delvtostor));
    col("bd_sellprice", F(l.bd_sellprice()));
    if (l.BdDetailsFieldsVal)
      sql += BillDetCustomField().GetColsSaveSqlString(s, l.BdDetailsFieldsVal.get(), true, true, false, ",", false);
    sql += " ; ";
    sql += " set @lastbilldetid:=0;";
    sql += " select @lastbilldetid:=LAST_INSERT_ID() ;";
    // This insert changes LAST_INSERT_ID as well, but the line's id is already kept in its own
    // variable.
    if (l.bd_pofferid() != 0)
      discount_row("@lastbilldetid", l.bd_pofferValue(), l.bd_pofferPercent(), l.bd_pofferGift(), l.bd_pofferid());
    // The parts name their parent through a second variable, since the insert of a part overwrites
    // @lastbilldetid.
    if (l.ProcessDetails->Count() > 0) sql += " set @lastprocessid:=@lastbilldetid;";
    // Gifts leave or enter the store like the amount itself: 10 with a gift of 2 moves 12. The
    // "from" store loses that and the "to" store gains it, so a transfer updates both, and a store
    // of 0 is skipped.
    const double moved = l.Mat_Gift() + l.Amount();
    for (const auto& [store, sign] : {std::pair{l.Store_From_ID, "-"}, std::pair{l.Store_To_ID, "+"}}) {
      if (store <= 0) continue;
      sql += " update mat_balancing set mat_posamount=mat_posamount" + std::string(sign) + F(moved) +
             " where mat_id=" + I(l.Material_ID) + " and  storage_id=" + I(store);
      // Balances may be split by specification, serial number, cost centre or branch. The
      // conditions must match the options in force, otherwise the update would change several
      // balance rows of the same material and store.
      if (o.SepeatecostBySpecifications) {
        if (o.ThereISColor) sql += " and  mat_colorid=" + I(l.Colorid());
        if (o.ThereISSize) sql += " and  mat_sizeid=" + I(l.Sizeid());
        if (o.ThereISSource) sql += " and  mat_Sourceid=" + I(l.Sourceid());
        if (o.ThereISPercent) sql += " and  mat_percentid=" + I(l.Percentid());
      }
      if (o.SepeateCostBySn) sql += " and  matbal_sn=" + Q(l.m_sn());
      if (o.SepeatecostByCC) sql += " and  mat_cc=" + I(l.bd_ccid());
      if (o.SepeatecostByBr) sql += " and  mat_brid=" + I(bill_brid());
      sql += ";";
    }
    for (int i = 0; i < l.ProcessDetails->Count(); ++i) add_line(l.ProcessDetails->GetItem(i), true);
    l.OldAmount = l.Amount();
  };
  for (int i = 0; i < lines.Count(); ++i) {
    add_line(lines.GetItem(i), false);
    DoIncProgress(false);
  }
  DoCloseProgress();

  // Payments; the paper notes paid with are booked as notes once the bill has its id.
  const bool notes_booked = BooksPaperNotes(st);
  for (int i = 0; i < banklpayinfo().Count(); ++i) {
    const TPaymentType& p = banklpayinfo()[i];
    if (p.pay_type() == -1 && notes_booked) continue;
    int acc = p.Acc_id();
    // A payment of kind 0 does not use its own account: it goes to the cash account when
    // pay_type() is set, otherwise to the type's debit account for BType_iO -1 and its credit
    // account for other types.
    if (p.pay_type() == 0) acc = pay_type() ? CashAcc() : (t.BType_iO == -1 ? st.type_debit : st.type_credit);
    sql += " insert pos_bill_paymentsdet set bp_id=null";
    sql += " ,bp_bill_id=@lastbillid";
    sql += " ,bp_val=" + F(p.PayVal());
    sql += " ,bp_curid=" + I(p.Curid());
    sql += " ,bp_cur_equal=" + F(p.CurEqual());
    sql += " ,bp_cardSn=" + Q(p.CardSn());
    sql += " ,bp_expdate=" + (p.CardExp().Value() == 0 ? std::string("null") : SqlDateStr(p.CardExp()));
    sql += " ,bp_cardowner=" + Q(p.CardHolder());
    sql += " ,bp_type=" + I(p.pay_typeid());
    sql += " ,bp_per=" + F(p.ChargePer());
    sql += " ,bp_acc_id=" + I(acc);
    sql += " ,bp_limit=" + F(p.ChargeLimit());
    sql += " ;";
  }
  for (int origin : BillOriginList().BillOriginList)
    sql += " insert into pos_bill_references values(null," + I(origin) + ",@lastbillid);";

  // Restaurant table.
  if (AddTbInfo.Addtb_id != 0 || (!t.WorkasResturn && (TB_ID != 0 || AddTbInfo.havetax))) {
    // The old table row is deleted even when nothing is written in its place, so clearing the
    // table, the tax and the garcon on a stored bill removes the row.
    if (stored) {
      sql += "delete from " + GetAddTbTb(false) + " where Bill_id= " + I(bill_id) + ";";
      appended = true;
    }
    if (AddTbInfo.TaxValue != 0 || AddTbInfo.garcon_id != 0 || TB_ID != 0) {
      TAddTbRow row = BillAddTbRow(*this, s.Connection().NowServer());
      AddTbInfo.tb_opendt = row.tb_opendt;
      const double base = BillDetialsTotal() + (t.btype_usettc ? BillVat() : 0);
      // The discount is stored as a percentage of the lines' total, with VAT added when
      // btype_usettc is set. A bill discount of 5 and line discounts of 15 on 200 give 10. A base
      // of 0 is replaced by 1 to avoid dividing by zero.
      row.discount_val = (bill_disc() + BillDetialsDiscount()) * 100 / (base == 0 ? 1 : base);
      std::string text;
      insert_pos_add_tb(s, id_mark, row, true, text);
      sql += NameNewBill(text) + ";";
      appended = true;
    }
  }
  // Extra accounts. A stored bill's lines are written anew, so it is read back after the script
  // for the ids they took.
  if (stored) {
    std::string text;
    DeletePosBillAddMMDetails(s, bill_id, true, text);
    sql += text;
    appended = true;
  }
  // The row is taken by value, so setting its bill id does not touch the caller's. Extra accounts
  // and rounding both go through here, which also ensures that the bill is read back.
  auto add_move = [&](TBillAddMoneyMove row) {
    row.bill_id = id_mark;
    std::string text;
    insup_pos_bill_addmmdetails(s, true, 0, row, true, text);
    sql += NameNewBill(text) + ";";
    appended = true;
  };
  for (int i = 0; i < OtherAccountsList().Count(); ++i) {
    const TDC_OtherAccounts& e = OtherAccountsList().GetItem(i);
    // Only an entry with an account and a net value is written; 50 on both sides cancels out and
    // is left out.
    if (e.AccId() != 0 && e.Madean() - e.Daen() != 0) add_move(BillOtherAccountRow(*this, e));
  }
  if (BillRoundVal() != 0 && t.Bill_DisAcc_Acc != 0) add_move(BillRoundingRow(*this));
  // Delivery.
  if (Operation_Kind() == 2 || Operation_Kind() == 3 || DelivryRec.Bdel_DriverId != 0) {
    CheckDeliveryIfActive();
    TBillDelivery d = BillDeliveryRow(*this);
    d.bill_id = id_mark;
    std::string text;
    // A stored bill's delivery row went with its other rows above: it is written anew.
    insup_pos_bill_Delivery(s.Connection(), 1, DelivryRec.bdel_id, d, true, text);
    sql += NameNewBill(text) + ";";
    appended = true;
  } else if (stored && DelivryRec.bdel_id != 0) {
    std::string text;
    DeletePosBillDelivery(s, bill_id, true, text);
    sql += text;
    appended = true;
  }
  sql += " commit;";
  return sql;
}

// Runs the script, takes over the values the server chose, and then does the work that needs the
// bill's id. A false answer means the bill was refused or got no id, and the follow-on work is not
// started.
bool TBC_bill::WritePosBillScript(TInsUpState& st) {
  Tu_session& s = Session();
  Tconnection& c = s.Connection();
  bool appended = false;
  const std::string script = PosBillScript(st, appended);
  c.execute_script(script);
  auto q = c.CreateQuery();
  // Session variables belong to the connection, so they must be read on the one that ran the
  // script, and before another bill's script sets them again.
  q->SQL().Add(" select @lastbillid,@lastbilltid,@lastbilluuid,@lastbillrid,@lastusedupoffer");
  q->Open();
  bill_id = q->Fields(0).AsInteger();
  Setbill_tid(q->Fields(1).AsInteger());
  bill_uuid = q->Fields(2).AsString();
  SetR_ID(q->Fields(3).AsString());
  // The script has already run to its end here, so its writes exist inside the surrounding
  // transaction. The refusal marks the save as undone and leaves before notes and points are
  // written.
  if (!q->Fields(4).IsNull()) {
    RefuseUsedUpOffer(st, q->Fields(4).AsString());
    return false;
  }
  if (bill_id <= 0) return false;
  // The notes and points name the bill, so they wait until bill_id has been read back.
  WritePaperNotePayments(st);
  if (st.ARetransFerBillPoints) WriteClientPoints(st, 3);
  // Rows of the table, extra accounts or delivery got their ids on the server; loading the bill
  // again brings those ids into memory.
  if (appended) LoadBill(bill_id, false, false, true, false, true, true, false, false);
  return true;
}

}  // namespace quenda
