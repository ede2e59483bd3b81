#include "pos/pos_sql_p.h"
#include "pos/rest_tables.h"

#include "common/sql_text.h"
#include "bills/model/bill.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/document_transaction.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/db/transaction.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/bill_side_writers.h"

namespace quenda {

using detail_pos::Int;

TTableBillTables TDC_Rest_tables::Tables(Tu_session& session, bool AlwaysPos) {
  if (AlwaysPos) return {"pos_bill", "pos_add_tb", "pos_bill_detail"};
  const TBc_StorFunctions& s = *session.StorFunctions();
  return {s.GetPOsBilltblName(true), s.GetPOsAddTbName(true), s.GetPOsBillDettblName(true)};
}

void TDC_Rest_tables::GetActiveTblSql(Tu_session& session, SqlLines& Sql, int hall_id, int TbId) {
  const TTableBillTables t = Tables(session);
  const std::string& b = t.bill;
  Sql.Add("SELECT");
  Sql.Add(b + ".Bill_ID," + b + ".Create_time," + b + ".Bill_CheckTime," + t.add_tb + ".tb_opendt," + b +
          ".bill_tid," + b + ".tb_id");
  Sql.Add(" ,Count(*) as SplitCount");
  Sql.Add(",tb.TB_Code");
  Sql.Add("," + b + ".total," + b + ".Bill_CheckTime as CheckTime,User_Name," + b + ".client_id," + b + ".Create_Date");
  Sql.Add("FROM " + b);
  Sql.Add(" inner join " + t.add_tb + " on " + t.add_tb + ".bill_id=" + b + ".bill_id");
  Sql.Add(" inner join tb on tb.tb_id=" + b + ".tb_id");
  Sql.Add(" inner join user_permissions on " + b + ".User_ID=user_permissions.User_Permissions_ID");
  Sql.Add("where isnull(tb_Closedt)");
  if (hall_id != 0) Sql.Add(" and tb.TB_SecID=" + Int(hall_id));
  if (TbId != 0) Sql.Add("and tb.tb_id=" + Int(TbId));
  Sql.Add("group by tb.tb_id");
}

bool TDC_Rest_tables::get_active_tables(Tu_session& session, TClientDataSet& dt, int hall_id) {
  SqlLines sql;
  GetActiveTblSql(session, sql, hall_id, 0);
  return session.Connection().execute_query(sql, dt);
}

bool TDC_Rest_tables::get_Empty_tables(Tu_session& session, TClientDataSet& dt, int hall_id) {
  SqlLines active;
  GetActiveTblSql(session, active, hall_id, 0);
  SqlLines sql;
  sql.Add("drop temporary table IF EXISTS restb_TEMP;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS restb_TEMP  ENGINE = MEMORY  AS (");
  for (const std::string& line : active.Lines()) sql.Add(line);
  sql.Add(");");
  sql.Add("select tb.tb_id,tb.tb_code,restb_TEMP.bill_id from tb left join restb_TEMP on restb_TEMP.tb_id=tb.tb_id");
  sql.Add("where tb.TB_SecID=" + Int(hall_id));
  sql.Add(" having isnull(bill_id)");
  return session.Connection().execute_query(sql, dt);
}

void TDC_Rest_tables::GetTblStat(SqlLines& Sql, int TbId) {
  Sql.Add("SELECT");
  Sql.Add("TB_Status");
  Sql.Add("FROM");
  Sql.Add("TB");
  Sql.Add("where");
  Sql.Add("Tb_Id=" + Int(TbId));
}

void TDC_Rest_tables::GetTBReservInfo(Tu_session& session, SqlLines& Sql, int TbId) {
  const TDateTime now = session.Connection().NowServer();
  const TDateTime t = now.AddDays(-session.Options().Res_CancelResMin / 1440.0);
  Sql.Add("SELECT *");
  Sql.Add("FROM reserve");
  Sql.Add("WHERE");
  Sql.Add("  (TB_SEC_ID = " + Int(TbId) + ") AND");
  Sql.Add("  (reserve.Is_Section = 0)and");
  Sql.Add("  (DATE_ADD(TIMESTAMP(Reserve_Date,Reserve_Time), INTERVAL -3 HOUR) < " + SqlDateTimeStr(now) + " ) and");
  Sql.Add("  (Reserve_Date >= " + SqlDateStr(t) + ") and");
  Sql.Add("  (Reserve_Time >= (if(Reserve_Date=" + SqlDateStr(t) + "," + SqlTimeStr(t) + ",Reserve_Time)))");
  Sql.Add("Order by reserve_ID ");
  Sql.Add("Limit 1");
}

void TDC_Rest_tables::GetTblInfoSql(Tu_session& session, SqlLines& Sql, int BillId) {
  const std::string d = Tables(session).detail;
  Sql.Add("SELECT");
  Sql.Add(d + ".Bill_CreateTime,");
  Sql.Add(d + ".Bill_DelivTime");
  Sql.Add("FROM " + d);
  Sql.Add("where");
  Sql.Add("bill_id=" + Int(BillId));
  Sql.Add("order by Bill_CreateTime desc");
  Sql.Add("limit 1");
}

bool TDC_Rest_tables::Check_TableBillIfClosed(Tu_session& session, int Bill_id) {
  return session.Connection()
             .RunSelect("select Bill_Bonds_ID from " + Tables(session).bill + " where bill_id=" + Int(Bill_id),
                        Variant(0))
             .ToInt64() != 0;
}

std::string TDC_Rest_tables::GetSplitedTblBillIDSql(Tu_session& session, int ATbId) {
  const TTableBillTables t = Tables(session);
  SqlLines sql;
  // The rows' numbers by a window rather than a user variable counted in the select list: the
  // servers evaluate such a variable in an order of their own, not necessarily the rows' order.
  sql.Add("select " + t.bill + ".bill_id,bill_tid,row_number() over (order by " + t.bill + ".bill_id) as intvar");
  sql.Add(",if (locate('-',notes) >0,right(notes,char_length(notes)- locate('-',notes) ),R_ID)  as billclient");
  sql.Add(",!((year(Bill_CheckTime)=1899) or isnull(Bill_CheckTime)) as IsPrinted ");
  sql.Add("from " + t.bill + " inner join " + t.add_tb + " on " + t.add_tb + ".bill_id=" + t.bill + ".bill_id");
  sql.Add("where " + t.bill + ".TB_ID=" + Int(ATbId) + " and isnull(tb_Closedt) order by bill_id");
  return sql.Text();
}

int TDC_Rest_tables::GetTbCCID(Tu_session& session, int ATypeCCId) {
  const TBC_Options& o = session.Options();
  return o.Cur_Use_PosProperty == "1" ? o.Cur_PosCostCenter : ATypeCCId;
}

int TDC_Rest_tables::GetResBillTypeIndex(Tu_session& session, int SectionID) {
  Tconnection& c = session.Connection();
  const TBC_Options& o = session.Options();
  int type = static_cast<int>(
      c.RunSelect("select sec_billtypeid from section where Sec_ID=" + Int(SectionID), Variant(0)).ToInt64());
  if (type == 0) type = o.Cur_Use_PosProperty == "1" ? o.Cur_PosRes : o.ResOptions.NormalBill;
  const TResOptions& r = o.ResOptions;
  if (r.FromAdv_Time.Value() != 0 && r.ToAdv_Time.Value() != 0) {
    // Whole seconds: a time of day read back from the server carries no fraction of them.
    const auto secs = [](double day_fraction) { return static_cast<long>(day_fraction * 86400.0 + 0.5); };
    const long now = secs(c.NowServer().TimeOnly());
    if (now >= secs(r.FromAdv_Time.TimeOnly()) && now <= secs(r.ToAdv_Time.TimeOnly())) type = r.AdvBill;
  }
  return type;
}

bool TDC_Rest_tables::openTb(Tu_session& session, int TbId, const std::string& ABill_uuid, bool& AlreadyOPend,
                             int& bill_id, int& Bill_tid, int BilltypeId, int ASpecialBillId,
                             bool AOPenBillIfNotExits) {
  AlreadyOPend = false;
  bill_id = 0;
  Bill_tid = 0;
  const TTableBillTables t = Tables(session);
  std::string sql = "select " + t.bill + ".Bill_ID,bill_tid from " + t.bill + " inner join " + t.add_tb + " on " +
                    t.add_tb + ".bill_id=" + t.bill + ".bill_id where isnull(tb_Closedt) and tb_id=" + Int(TbId) + " ";
  if (ASpecialBillId != 0) sql += " and " + t.bill + ".bill_id=" + Int(ASpecialBillId);
  sql += " order by " + t.bill + ".bill_id";
  auto q = session.Connection().CreateQuery();
  q->SQL().Add(sql);
  q->Open();
  if (!q->IsEmpty()) {
    AlreadyOPend = true;
    bill_id = q->FieldByName("Bill_ID").AsInteger();
    Bill_tid = q->FieldByName("bill_tid").AsInteger();
    return true;
  }
  if (!AOPenBillIfNotExits) return false;
  q->close();
  q->SQL().Clear();
  q->SQL().Add("select TB_Code,Sec_Name,Sec_ID,per_level");
  q->SQL().Add("from tb inner join section on (tb.TB_SecID=section.Sec_ID)");
  q->SQL().Add("where tb.TB_ID=" + Int(TbId));
  q->Open();
  if (q->IsEmpty()) return false;
  std::string btid, rid;
  InsertTbBill(session, ABill_uuid, btid, Bill_tid, bill_id, q->FieldByName("TB_Code").AsString(),
               q->FieldByName("Sec_Name").AsString(), TbId, q->FieldByName("per_level").AsInteger(),
               q->FieldByName("Sec_ID").AsInteger(), BilltypeId, -1, TDateTime(), TDateTime(), TDateTime(),
               TDateTime(), TDateTime(), TDateTime(), rid);
  return bill_id != 0;
}

void TDC_Rest_tables::InsertTbBill(Tu_session& session, const std::string& ABill_uuid, std::string& Btid,
                                   int& bill_tid, int& B_ID, const std::string& tbcode, const std::string& SecName,
                                   int tbid, int PriLevel, int TbSecId, int SpecialBillTypeID, int SpecialPreLeval,
                                   TDateTime Create_Date, TDateTime Movement_Date, TDateTime Create_Time,
                                   TDateTime Bill_CheckTime, TDateTime bill_cdatetime, TDateTime alterdatetime,
                                   std::string& Fld_R_ID) {
  if (B_ID != 0) return;
  Tconnection& c = session.Connection();
  const TBC_Options& o = session.Options();
  const TDateTime now = c.NowServer();
  // The header and the clearing of its number stand or fall together; a run lost to another
  // station writes them again.
  int id = 0, number = 0;
  TBillHeaderRow v;
  RunDocumentTransaction(c, [&] {
    TTransactionScope tx(c, detail_pos::kIsolation);
    const int type = SpecialBillTypeID != 0 ? SpecialBillTypeID : GetResBillTypeIndex(session, TbSecId);
    Btid = std::to_string(type);
    int level = SpecialPreLeval;
    if (level == -1) level = type == o.ResOptions.NormalBill ? PriLevel : o.ResOptions.AdvPerLevel;
    auto q = c.CreateQuery();
    q->SQL().Add("select");
    q->SQL().Add("BType_startbillid");
    q->SQL().Add(",BType_Madeen_Acc");
    q->SQL().Add(",BType_Daen_Acc");
    q->SQL().Add(",DefBillPerlevel,BType_Defcc");
    q->SQL().Add("from bill_type");
    q->SQL().Add("where Btype_ID=" + Int(type));
    q->Open();
    bill_tid = 0;
    const TDateTime shifted = ShiftDateTime(o.HoursShift, now);
    v = TBillHeaderRow();
    v.Bill_Type_ID = type;
    v.User_ID = session.user().UserID;
    v.Is_Active = true;
    v.Create_Date = Create_Date.Value() == 0 ? shifted.DateOnly() : Create_Date;
    v.Movement_Date = Movement_Date.Value() == 0 ? shifted.DateOnly() : Movement_Date;
    v.Create_Time = Create_Time.Value() == 0 ? TDateTime(shifted.TimeOnly()) : Create_Time;
    v.Notes = TermText(2936) + " " + tbcode + " " + SecName;
    v.Bill_Madeen_Acc = TDc_bill::GetBillMadeanAcc(session, -1, q->FieldByName("BType_Madeen_Acc").AsInteger(),
                                                   session.Branch() ? session.Branch()->br_id : 0);
    v.Bill_Dean_Acc = q->FieldByName("BType_Daen_Acc").AsInteger();
    v.Operation_Kind = 1;
    v.Pay_Type = true;
    v.R_ID = Fld_R_ID;
    v.CC_ID = GetTbCCID(session, q->FieldByName("BType_Defcc").AsInteger());
    v.TB_ID = tbid;
    v.Bill_CheckTime = Bill_CheckTime;
    v.pr_level = level;
    v.bill_brid = session.Branch() ? session.Branch()->GetDefSectionBranch(TbSecId) : 0;
    v.bill_uuid = ABill_uuid;
    v.bill_cdatetime = bill_cdatetime;
    v.alterdatetime = alterdatetime;
    // Both bill families number the header after the highest id of their own table.
    v.Bill_No = static_cast<int>(c.maxindex(Tables(session).bill, "Bill_ID") + 1);
    if (o.AutoPostPosBills) {
      id = TDc_bill::insert_bill(session, MyInsert, v, false, false, false, false);
      number = v.bill_tid;
    } else {
      id = static_cast<int>(insup_pos_bill(session, false, 0, v));
    }
    if (!o.Res_SetBillAtTbOPen) {
      c.execute_script("update " + Tables(session).bill + " set bill_tid=0 where bill_id=" + Int(id));
      number = 0;  // the caller must not show a number the bill no longer carries
    }
    tx.Commit();
  });
  // Answered only once stored: a failed header leaves the caller without a bill.
  B_ID = id;
  bill_tid = number;
  if (o.AutoPostPosBills) Fld_R_ID = v.R_ID;
}

}  // namespace quenda
