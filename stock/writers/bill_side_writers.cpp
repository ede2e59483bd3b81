#include "stock/writers/bill_side_writers.h"


#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/writers/document_writers.h"
#include "core/db/row_statement.h"

namespace quenda {

namespace {

std::string AddTbInsertSql(const char* table, int64_t bill_id, const TAddTbRow& r) {
  const std::string s = " , ";
  return std::string("INSERT INTO ") + table +
         "(Addtb_id,Bill_id,Person_num,orcst_person,orcst_tb,opentb_person,section_tax,Nomainclasstax,bill_tax,"
         "discount_val,garcon_id,bill_taxvatval,bill_taxvatper,Nomainclasstaxval,section_taxval,bill_taxVal,"
         "tb_opendt,tb_Closedt,havetax) VALUES ( NULL , " +
         SqlInt(bill_id) + s + SqlFloat(r.Person_num) + s + SqlFloat(r.orcst_person) + s + SqlFloat(r.orcst_tb) + s +
         SqlFloat(r.opentb_person) + s + SqlFloat(r.section_tax) + s + SqlFloat(r.Nomainclasstax) + s +
         SqlFloat(r.bill_tax) + s + SqlFloat(r.discount_val) + s + SqlInt(r.garcon_id) + " , " +
         SqlFloat(r.bill_taxvatval) + " ," + SqlFloat(r.bill_taxvatper) + " ," + SqlFloat(r.Nomainclasstaxval) + " ," +
         SqlFloat(r.section_taxval) + " ," + SqlFloat(r.bill_taxVal) + " ," + SqlDateTimeOrNull(r.tb_opendt) + "," +
         SqlDateTimeOrNull(r.tb_Closedt) + "," + SqlYN(r.havetax) + " )";
}

}  // namespace

bool insert_add_tb(Tu_session& session, int64_t bill_id, const TAddTbRow& row) {
  return session.Connection().RunCommand(AddTbInsertSql("add_tb", bill_id, row));
}

bool insert_pos_add_tb(Tu_session& session, int64_t bill_id, const TAddTbRow& row, bool JustReturnSQL,
                       std::string& sql) {
  sql = AddTbInsertSql("pos_add_tb", bill_id, row);
  return JustReturnSQL || session.Connection().RunCommand(sql);
}

bool update_add_tb(Tu_session& session, int64_t row_id, const TAddTbRow& r) {
  std::string sql = "update  add_tb set   Person_num=" + SqlFloat(r.Person_num);
  const std::pair<const char*, double> rest[] = {
      {"orcst_person", r.orcst_person},   {"orcst_tb", r.orcst_tb},     {"opentb_person", r.opentb_person},
      {"section_tax", r.section_tax},     {"Nomainclasstax", r.Nomainclasstax}, {"bill_tax", r.bill_tax},
      {"discount_val", r.discount_val},   {"garcon_id", static_cast<double>(r.garcon_id)},
      {"bill_taxvatval", r.bill_taxvatval}, {"bill_taxvatper", r.bill_taxvatper},
      {"Nomainclasstaxval", r.Nomainclasstaxval}, {"section_taxval", r.section_taxval},
      {"bill_taxVal", r.bill_taxVal}};
  for (const auto& [column, value] : rest) sql += std::string(" ,  ") + column + "=" + SqlFloat(value);
  sql += "  ,havetax=" + SqlYN(r.havetax);
  if (r.tb_Closedt.Value() > 0) sql += ",tb_Closedt=" + SqlDateTimeStr(r.tb_Closedt);
  sql += " where Addtb_id = " + SqlInt(row_id);
  return session.Connection().RunCommand(sql);
}

// The money-move columns both twins write; the flags are the letter in double quotes.
static void SetBillMoneyMoveColumns(TRowStatement& st, const TBillAddMoneyMove& r, const bool* effect_vat) {
  auto flag = [](bool on) { return std::string(on ? "\"Y\"" : "\"N\""); };
  st.SetInt("bamm_bill_id", r.bill_id)
      .SetInt("bamm_acc_id", r.acc_id)
      .SetInt("bamm_cc_id", r.cc_id)
      .SetFloat("bamm_val", r.val)
      .Set("bamm_effect_cost", flag(r.effect_cost));
  if (effect_vat) st.Set("bamm_effect_vat", flag(*effect_vat));
  st.Set("bamm_date", SqlDateTimeStr(r.date))
      .SetInt("bamm_racc_id", r.racc_id)
      .SetInt("bamm_cur_id", r.cur_id)
      .SetFloat("bamm_cur_Equal", r.cur_Equal)
      .SetText("bamm_note", r.note)
      .SetInt("bamm_origin", r.origin);
}

void insup_pos_bill_addmmdetails(Tu_session& session, bool AsNew, int64_t id, const TBillAddMoneyMove& r,
                                 bool JustReturnSQL, std::string& sql) {
  TRowStatement st = AsNew || id == 0 ? TRowStatement::Insert("pos_bill_addmmdetails", "bamm_id")
                                      : TRowStatement::Update("pos_bill_addmmdetails", "bamm_id", id);
  SetBillMoneyMoveColumns(st, r, nullptr);
  sql = st.Text(" ;");
  if (!JustReturnSQL) session.Connection().RunCommand(sql);
}

int64_t insup_bill_addmmdetails(Tu_session& session, int Pmode, int64_t id, const TBillAddMoneyMove& r,
                                bool effect_vat) {
  if (Pmode == 1) id = 0;
  TRowStatement st = TRowStatement::ForId("bill_addmmdetails", "bamm_id", id);
  SetBillMoneyMoveColumns(st, r, &effect_vat);
  return st.Run(session.Connection());
}

int64_t insup_pos_bill(Tu_session& session, bool AllowUpdate, int64_t id, const TBillHeaderRow& r) {
  const bool update = AllowUpdate && id != 0;
  TRowStatement st = update ? TRowStatement::Update("pos_bill", "Bill_ID", id)
                            : TRowStatement::Insert("pos_bill", "Bill_ID", AllowUpdate ? 0 : id);
  st.SetInt("Client_ID", r.Client_ID)
      .SetInt("Bill_Type_ID", r.Bill_Type_ID)
      .SetInt("Bill_No", r.Bill_No)
      .SetInt("Bill_Bonds_ID", r.Bill_Bonds_ID)
      .SetFloat("Total", r.Total)
      .SetInt("User_ID", r.User_ID)
      .Set("Is_Active", SqlYN(r.Is_Active))
      .Set("Create_Date", SqlDateStr(r.Create_Date))
      .SetText("Notes", r.Notes)
      .SetInt("Bill_Madeen_Acc", r.Bill_Madeen_Acc)
      .SetInt("Bill_Dean_Acc", r.Bill_Dean_Acc)
      .Set("Movement_Date", SqlDateStr(r.Movement_Date))
      .SetInt("Operation_Kind", r.Operation_Kind)
      .Set("Is_Audit", SqlYN(r.Is_Audit))
      .Set("Pay_Type", SqlYN(r.Pay_Type))
      .SetText("R_ID", r.R_ID)
      .SetInt("Bill_Man_ID", r.Bill_Man_ID)
      .SetInt("cc_id", r.CC_ID)
      .SetFloat("Payment_Val", r.Payment_Val)
      .SetInt("Cur_Id", r.Cur_Id)
      .SetFloat("Cur_Equal", r.Cur_Equal)
      .SetInt("Client_AccId", r.Client_AccId)
      .SetInt("Bill_Orgin", r.Bill_Orgin)
      .SetInt("Bill_OrginId", r.Bill_OrginId)
      .SetInt("TB_ID", r.TB_ID)
      .Set("Create_Time", SqlTimeStr(r.Create_Time))
      .Set("Bill_CheckTime", SqlDateTimeStr(r.Bill_CheckTime))
      .SetInt("bill_tid", r.bill_tid)
      .SetFloat("bill_disc", r.bill_disc)
      .SetInt("Del_id", r.Del_id)
      .SetFloat("Del_Pers", r.Del_Per)
      .SetInt("Pos_id", r.Pos_id)
      .SetInt("per_level", r.pr_level)
      .SetText("bill_prepaidsn", r.bill_prepaidsn)
      .SetInt("cashtype", r.cashtype)
      .SetFloat("cashper", r.cashper)
      .SetFloat("BillAdd", r.BillAdd)
      .Set("bill_cdatetime", r.bill_cdatetime.Value() == 0 ? "now()" : SqlDateTimeStr(r.bill_cdatetime))
      .SetInt("bill_brid", r.bill_brid)
      .SetInt("alteruid", r.alteruid)
      .Set("alterdatetime", r.alterdatetime.Value() == 0 ? "null" : SqlDateTimeStr(r.alterdatetime))
      .SetInt("bill_resdetid", r.bill_resdetid)
      .SetInt("bill_status", r.bill_status)
      .SetFloat("bill_vatval", r.bill_vatval)
      .SetInt("bill_vatstat", r.bill_vatstat)
      .SetInt("bill_inscomp_id", r.bill_inscomp_id)
      .SetText("bill_insCardno", r.bill_insCardno)
      .SetInt("bill_insclass_id", r.bill_insclass_id)
      .SetFloat("bill_insval", r.bill_insval)
      .SetInt("bill_printcount", r.bill_printcount)
      .Set("bill_uuid", r.bill_uuid == kGetNewUuid ? std::string("uuid()") : SqlUntrimmedText(r.bill_uuid))
      .SetInt("bill_tobrid", r.bill_tobrid)
      .SetInt("bill_extref1", r.bill_extref1)
      .SetInt("bill_extref2", r.bill_extref2);
  return session.Connection().ExecuteInsert(st.Text(), id, true);
}

int64_t insup_hotel_operation(Tu_session& session, int mode, int64_t id, const THotelOperation& r) {
  const std::string values[] = {SqlInt(r.ho_fid),        SqlInt(r.ho_resdetid),  SqlDateStr(r.ho_date),
                                SqlFloat(r.ho_value),    SqlInt(r.ho_curid),     SqlFloat(r.ho_CurEqual),
                                SqlInt(r.ho_type),       SqlInt(r.ho_orginid),   SqlText(r.ho_Note),
                                SqlFloat(r.ho_percentage), SqlInt(r.ho_uId),     SqlDateTimeStr(r.ho_create_datetime)};
  static const char* const kColumns[] = {"ho_fid",     "ho_resdetid", "ho_date",    "ho_value",
                                         "ho_curid",   "ho_CurEqual", "ho_type",    "ho_orginid",
                                         "ho_Note",    "ho_percentage", "ho_uId",   "ho_create_datetime"};
  Tconnection& c = session.Connection();
  try {
    if (mode == 1) {
      if (r.ho_value == 0) return 0;
      std::string sql =
          "insert into hotel_operation( ho_id,ho_fid,ho_resdetid,ho_date,ho_value,ho_curid,ho_CurEqual,ho_type,"
          "ho_orginid,ho_Note,ho_percentage,ho_uId,ho_create_datetime) values (" +
          (id == 0 ? std::string("null") : SqlInt(id));
      for (const std::string& v : values) sql += "," + v;
      return c.ExecuteInsert(sql + ")", id, true);
    }
    if (mode != 2) return 0;
    std::string sql = "Update  hotel_operation Set ";
    for (size_t i = 0; i < 12; ++i) sql += std::string(i ? "," : "") + kColumns[i] + "=" + values[i];
    return c.ExecuteInsert(sql + " Where ho_id = " + SqlInt(id), id, true);
  } catch (const std::exception&) {
    return -1;
  }
}

namespace {

TRowStatement DeliveryStatement(const char* table, int mode, int64_t id, const TBillDelivery& r, bool twin) {
  TRowStatement st = mode == 1 || id == 0 ? TRowStatement::Insert(table, "bdel_id")
                                          : TRowStatement::Update(table, "bdel_id", id);
  st.SetInt("bdel_Billid", r.bill_id)
      .SetInt("Bdel_DriverId", r.DriverId)
      .SetFloat("Bdel_value", r.value)
      .Set("Bdel_requestdatetime", SqlDateTimeOrNull(r.requestdatetime))
      .Set("Bdel_Deliverdatetime", SqlDateTimeOrNull(r.Deliverdatetime))
      .Set("Bdel_Delivereddatetime", SqlDateTimeOrNull(r.Delivereddatetime))
      .Set("Bdel_Approveddatetime", SqlDateTimeOrNull(r.Approveddatetime))
      .SetInt("Bdel_stat", r.stat)
      .Set("Bdel_clientaddress", r.clientaddress.empty() ? "null" : SqlText(r.clientaddress));
  if (twin) {
    st.SetText("Bdel_clienttel", r.clienttel).SetText("Bdel_clientcountry", r.clientcountry);
  } else {
    st.SetText("Bdel_clientcountry", r.clientcountry).SetText("Bdel_clienttel", r.clienttel);
  }
  st.SetInt("Bdel_DelCompId", r.DelCompId)
      .SetFloat("Bdel_DelCompPercent", r.DelCompPercent)
      .SetFloat("Bdel_DelCompFixedValue", r.DelCompFixedValue)
      .SetFloat("Bdel_DelCompValue", r.DelCompValue)
      .Set("Bdel_DriverPayments", r.DriverPayments.empty() ? "null" : SqlText(r.DriverPayments));
  return st;
}

TRowStatement DiscountStatement(const char* table, bool IsUpdate, int64_t id, const TBillDiscount& r) {
  TRowStatement st = IsUpdate ? TRowStatement::Update(table, "bd_id", id) : TRowStatement::Insert(table, "bd_id", id);
  st.SetInt("bd_bill_id", r.bd_bill_id)
      .SetInt("bd_bill_details_id", r.bd_bill_details_id)
      .SetFloat("bd_value", r.bd_value)
      .SetFloat("bd_percent", r.bd_percent)
      .SetFloat("bd_gift", r.bd_gift)
      .SetInt("bd_orgin", r.bd_orgin)
      .SetInt("bd_orgin_Id", r.bd_orgin_Id);
  return st;
}

}  // namespace

int64_t insup_bill_Delivery(Tconnection& connection, int mode, int64_t id, const TBillDelivery& row) {
  return DeliveryStatement("bill_Delivery", mode, id, row, false).Run(connection);
}

void insup_pos_bill_Delivery(Tconnection& connection, int mode, int64_t id, const TBillDelivery& row,
                             bool JustReturnSQL, std::string& sql) {
  const TRowStatement st = DeliveryStatement("pos_bill_Delivery", mode, id, row, true);
  sql = JustReturnSQL ? st.Text() : SqlInt(st.Run(connection));
}

int64_t insup_bill_discounts(Tconnection& connection, bool IsUpdate, int64_t id, const TBillDiscount& row) {
  return DiscountStatement("bill_discounts", IsUpdate, id, row).Run(connection);
}

int64_t insup_pos_bill_discounts(Tconnection& connection, bool IsUpdate, int64_t id, const TBillDiscount& row) {
  return DiscountStatement("pos_bill_discounts", IsUpdate, id, row).Run(connection);
}

void AddClientPointsForBill(Tu_session& session, int64_t branch_id, int64_t bill_id, TDateTime date,
                            int64_t client_id, double bill_value, double gift_value, int sign, double points,
                            int origin) {
  if (client_id == 0) return;
  // The point options live in the company options row the session loaded, not in a_options.
  const TBC_Options& o = session.Options();
  const double per_bill = o.pointperofbill;
  if (o.GroupPointasPerOfBill && per_bill != 0 && bill_value != 0) points -= per_bill * bill_value * sign;
  if (o.SpendPointasPerOfBill && per_bill != 0 && gift_value != 0) points += o.PointPerOfGift * gift_value * sign;
  if (points == 0) return;
  TClientPoints row;
  row.Client_Id = client_id;
  row.cp_origin_id = bill_id;
  row.Point_Num = points;
  row.cp_origin = origin;
  row.cp_brid = branch_id;
  row.cp_date = date;
  insup_client_points(session, false, 0, row, "getnewuuid");
}

}  // namespace quenda
