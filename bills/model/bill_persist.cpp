// The bill's tables, its visible number, the header row written through the stored routines,
// renumbering, and small reads and updates of stored bills.
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_client.h"
#include "bills/model/bill_hooks.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "core/db/row_version.h"
#include "core/db/transaction.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/numbers/id_format.h"
#include "helpers/numbers/rounding.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/plugin.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/document_versions.h"

namespace quenda {

namespace detail_bill_persist {

std::string YN(bool v) { return SqlQuotedStr(v ? "Y" : "N"); }
std::string Flag(bool v) { return v ? "1" : "0"; }
std::string Num(double v) { return SqlFloatStr(v); }

TBC_branch* SessionBranch(Tu_session& s) { return s.Branch(); }

}  // namespace detail_bill_persist

using namespace detail_bill_persist;

// ---- table names ----------------------------------------------------------------------------------

std::string TDc_bill::GetBillTb(bool ForRef) const {
  if (FUsePos_bill) return "pos_bill";
  return ForRef ? Fsession->StorFunctions()->GetPOsBilltblName(true) : "Bill";
}

std::string TDc_bill::GetBillDetTb(bool AFillFromPOsBill) const {
  if (FUsePos_bill) return "pos_bill_detail";
  return AFillFromPOsBill ? Fsession->StorFunctions()->GetPOsBillDettblName(true) : "Bill_detail";
}

std::string TDc_bill::GetBillDiscountsTbName(bool AFillFromPOsBill) const {
  if (FUsePos_bill) return "pos_bill_discounts";
  return AFillFromPOsBill ? Fsession->StorFunctions()->GetPOsBillDiscountstblName(true) : "bill_discounts";
}

std::string TDc_bill::GetPaymentDettblName(bool AFillFromPOsBill) const {
  if (FUsePos_bill) return "pos_bill_paymentsdet";
  return AFillFromPOsBill ? Fsession->StorFunctions()->GetPOsPaymentDettblName(true) : "bill_paymentsdet";
}

std::string TDc_bill::GetBillDeliveryTb(bool ForRef) const {
  if (FUsePos_bill) return "pos_bill_Delivery";
  return ForRef ? Fsession->StorFunctions()->GetPosBillDeliveryTbName(true) : "bill_Delivery";
}

std::string TDc_bill::GetBillMMdetailsTb(bool ForRef) const {
  if (FUsePos_bill) return "pos_bill_addmmdetails";
  return ForRef ? Fsession->StorFunctions()->GetPosBillMMdetailsTbName(true) : "bill_addmmdetails";
}

std::string TDc_bill::GetAddTbTb(bool ForRef) const {
  if (FUsePos_bill) return "pos_add_tb";
  return ForRef ? Fsession->StorFunctions()->GetPOsAddTbName(true) : "add_tb";
}

// ---- numbering ------------------------------------------------------------------------------------

int64_t TDc_bill::BillIDFormat(Tu_session& session, int Btypeid, TDateTime BillDate, int64_t& FormatedDate, int ABrId,
                               bool& ASeriesPerBr) {
  FormatedDate = 0;
  std::shared_ptr<const TDC_bill_type> t = GetCachBillType(session, Btypeid);
  if (!t || t->BType_ID == 0) return 1;
  return GetIdForamt(t->BType_idformat, t->BType_startbillid, ASeriesPerBr, ABrId, FormatedDate, BillDate);
}

std::string TDc_bill::GetBillNewIDCall(Tu_session& session, int Btypeid, int64_t base, int brid, bool Is_billid,
                                       bool GetNewRid, TDateTime UptoDate, bool per_branch, int64_t FormatedDate) {
  const TBC_branch* b = SessionBranch(session);
  const TBC_Options& o = session.Options();
  std::string call = "call acc_GetBillNewID( ";
  call += std::to_string(Btypeid) + "," + std::to_string(base) + "," + std::to_string(brid) + ",";
  call += std::to_string(b ? b->br_id : 0) + "," + SqlQuotedStr(b ? b->br_subbr : std::string(), true) + ",";
  call += Flag(Is_billid) + "," + Flag(GetNewRid) + ",";
  call += (UptoDate.Value() == 0 ? std::string("null") : SqlDateStr(UptoDate, true)) + ",";
  call += Flag(o.UseBillId) + "," + Flag(o.BillSeriPerBranch || per_branch) + ",";
  call += std::to_string(FormatedDate) + ",@res);";
  return call;
}

std::string TDc_bill::GetBillNewID(Tu_session& session, int Btypeid, int, TDateTime BillDate, bool BillSeriPerBranch,
                                   int brid, bool Is_billid, bool GetNewRid, TDateTime UptoDate, bool AUsePos_bill) {
  int64_t base = 0, formated = 0;
  bool per_branch = BillSeriPerBranch;
  if (!Is_billid) base = BillIDFormat(session, Btypeid, BillDate, formated, brid, per_branch);
  if (AUsePos_bill) {
    const std::string text = std::to_string(session.StorFunctions()->GetNewPOsBillTId(Btypeid, brid));
    return base != 0 && text == "1" ? std::to_string(base) : text;
  }
  TClientDataSet data;
  session.Connection().execute_query(
      std::vector<std::string>{"set @res='';",
                               GetBillNewIDCall(session, Btypeid, base, brid, Is_billid, GetNewRid, UptoDate,
                                                per_branch, formated),
                               "select @res;"},
      data);
  return data.IsEmpty() ? std::string() : data.Fields(0).AsString();
}

int TDc_bill::GenerateNewBilltid() {
  const std::string text = GetBillNewID(*Fsession, bill_type_->BType_ID, bill_type_->BType_startbillid, FMovement_Date,
                                        bill_type_->BType_BillSeriPerBranch, Fbill_brid, false, false, TDateTime(),
                                        FUsePos_bill);
  Setbill_tid(StrToIntSafe(text, 0));
  return FBill_tid;
}

bool TDc_bill::checkIfBillTIdAvilable(Tu_session& session, int par_Bill_Type_ID, int par_Bill_tid, int par_Bill_brid,
                                      int par_bill_id) {
  const Variant v = BillSelect(session,
                               "select bill_id from bill where Bill_Type_ID=" + std::to_string(par_Bill_Type_ID) +
                                   " and bill_tid=" + std::to_string(par_Bill_tid) +
                                   " and bill_brid=" + std::to_string(par_Bill_brid) +
                                   " and bill_id!=" + std::to_string(par_bill_id),
                               Variant(0));
  return v.ToInt64() == 0;
}

bool TDc_bill::IsPurchaceBill(int Inout, bool WorkasReturn) {
  return (Inout == 1 && !WorkasReturn) || (Inout == -1 && WorkasReturn);
}

bool TDc_bill::CheckRIDForBillISRepeated(Tu_session& session, const std::string& Rid, int BillId, int clientId,
                                         int Inout, bool WorkAsRturn) {
  if (TrimView(Rid).empty()) return false;
  const bool purchase = IsPurchaceBill(Inout, WorkAsRturn);
  if (purchase && clientId == 0) return false;
  std::string sql = "select Bill_ID from  bill    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)   "
                    "where R_ID=" +
                    SqlQuotedStr(Rid) + " and bill_id!=" + std::to_string(BillId);
  const std::string inputs = TDc_Functions::GetInputBillTypesCondition();
  if (purchase) sql += " and Client_ID=" + std::to_string(clientId) + " and " + inputs + " limit 1";
  else sql += " and not (" + inputs + ") " + " limit 1";
  return BillSelect(session, sql, Variant(0)).ToInt64() != 0;
}

// ---- the header row ---------------------------------------------------------------------------------

std::string TDc_bill::InsertBillCall(Tu_session& session, OPerationMode Pmode, const TBillHeaderValues& v,
                                     bool fld_GenerateNewBillTid, bool UseSameBillTid, bool GenerateNewRid,
                                     int64_t base, int64_t FormatedDate, bool per_branch) {
  const TBC_branch* b = SessionBranch(session);
  const TBC_Options& o = session.Options();
  auto I = [](int64_t x) { return std::to_string(x); };
  auto Q = [](const std::string& t) { return SqlQuotedStr(t, true); };
  auto DT = [](TDateTime t) { return t.Value() == 0 ? std::string("null") : SqlDateTimeStr(t, true); };
  const std::vector<std::string> values = {
      Flag(Pmode == MyInsert), I(v.Bill_ID), I(v.Client_ID), I(v.Bill_Type_ID), I(v.Bill_No), I(v.Bill_Bonds_ID),
      Num(v.Total), I(v.User_ID), YN(v.Is_Active), SqlDateStr(v.Create_Date, true), Q(v.Notes),
      I(v.Bill_Madeen_Acc), I(v.Bill_Dean_Acc), SqlDateStr(v.Movement_Date, true), I(v.Operation_Kind),
      YN(v.Is_Audit), YN(v.Pay_Type), Q(v.R_ID), I(v.Bill_Man_ID), I(v.CC_ID), Num(v.Payment_Val), I(v.Cur_Id),
      Num(v.Cur_Equal), I(v.Client_AccId), I(v.Bill_Orgin), I(v.Bill_OrginId), I(v.TB_ID),
      SqlTimeStr(v.Create_Time, true), SqlDateTimeStr(v.Bill_CheckTime, true), I(v.bill_tid), Num(v.bill_disc),
      I(v.Del_id), Num(v.Del_Per), I(v.Pos_id), I(v.pr_level), Q(v.bill_prepaidsn), I(v.cashtype), Num(v.cashper),
      Num(v.BillAdd), DT(v.bill_cdatetime), I(v.bill_brid), I(v.alteruid), DT(v.alterdatetime),
      I(v.bill_resdetid), v.bill_status == -1 ? std::string("null") : I(v.bill_status), Num(v.bill_vatval),
      I(v.bill_vatstat), I(v.bill_inscomp_id), Q(v.bill_insCardno), I(v.bill_insclass_id), Num(v.bill_insval),
      I(v.bill_printcount), Q(v.bill_uuid), I(v.bill_tobrid), I(v.bill_extref1), I(v.bill_extref2),
      Flag(fld_GenerateNewBillTid), Flag(o.ReleaseBillIds), I(b ? b->br_id : 0), Q(b ? b->br_subbr : ""),
      Flag(o.UseBillId), Flag(per_branch), Flag(UseSameBillTid), I(base), I(FormatedDate), Flag(GenerateNewRid)};
  std::string call = "call acc_insup_bill( ";
  for (size_t i = 0; i < values.size(); ++i) call += (i ? "," : "") + values[i];
  return call + ",@resbillid,@resbilltid,@resrid);";
}

int TDc_bill::insert_bill(Tu_session& session, OPerationMode Pmode, TBillHeaderValues& v, bool fld_GenerateNewBillTid,
                          bool UseSameBillTid, bool AddSignIn, bool GenerateNewRid) {
  bool per_branch = session.Options().BillSeriPerBranch;
  int64_t formated = 0;
  const int64_t base = BillIDFormat(session, v.Bill_Type_ID, v.Movement_Date, formated, v.bill_brid, per_branch);
  // Reads the save announced ride with the header's round trip.
  std::string call = InsertBillCall(session, Pmode, v, fld_GenerateNewBillTid, UseSameBillTid, GenerateNewRid, base,
                                    formated, per_branch);
  call.pop_back();  // the batch separates its statements itself
  const auto answers = session.Connection().OpenTogether({"select @resbillid,@resbilltid,@resrid"},
                                                         {"set @resbillid=0", "set @resbilltid=0", call});
  TQuery& data = *answers[0];
  const int id = static_cast<int>(data.Fields(0).AsLargeInt());
  v.bill_tid = static_cast<int>(data.Fields(1).AsLargeInt());
  v.R_ID = data.Fields(2).AsString();
  if (Pmode == MyInsert || AddSignIn) {
    TDocSignInStart start;
    start.branch = v.bill_brid;
    start.sign_type = 3;
    start.sign_type_id = v.Bill_Type_ID;
    start.origin_id = id;
    start.origin_number = v.bill_tid;
    start.user_order = 1;
    start.date = v.Movement_Date;
    start.time = v.Create_Time;
    start.level = v.pr_level;
    StartDocSignIn(session, start);
  }
  return id;
}

TBillHeaderValues TDc_bill::HeaderValues() const {
  TBillHeaderValues v;
  v.Bill_ID = bill_id;
  v.Client_ID = Client_ID();
  v.Bill_Type_ID = Bill_Type_ID();
  v.Bill_No = Bill_No;
  v.Bill_Bonds_ID = Bill_Bonds_ID;
  v.Total = FBillTotal;
  v.User_ID = User_ID;
  v.Is_Active = Is_Active;
  v.Create_Date = Create_Date;
  v.Notes = FNotes;
  v.Bill_Madeen_Acc = Bill_Madeen_Acc;
  v.Bill_Dean_Acc = Bill_Dean_Acc;
  v.Movement_Date = FMovement_Date;
  v.Operation_Kind = FOperation_Kind;
  v.Is_Audit = Is_Audit;
  v.Pay_Type = Fpay_type;
  v.R_ID = FR_ID;
  v.Bill_Man_ID = Bill_Man_ID;
  v.CC_ID = Fcc_id;
  v.Payment_Val = FPayment_Val;
  v.Cur_Id = FCur_Id;
  v.Cur_Equal = FCur_Equal;
  v.Client_AccId = ClientManipulateId();
  v.Bill_Orgin = Bill_Orgin;
  v.Bill_OrginId = Bill_OrginId;
  v.TB_ID = TB_ID;
  v.Create_Time = Create_Time;
  v.Bill_CheckTime = FBill_CheckTime;
  v.bill_tid = FBill_tid;
  v.bill_disc = Fbill_disc;
  v.Del_id = FDel_id;
  v.Del_Per = FDel_Pers;
  v.Pos_id = Pos_id;
  v.bill_prepaidsn = bill_prepaidsn;
  v.cashtype = cashtype;
  v.cashper = cashper;
  v.BillAdd = FBillAdd;
  v.pr_level = Fper_level;
  v.bill_brid = Fbill_brid;
  v.bill_resdetid = Fbill_resdetid;
  v.bill_status = bill_status;
  v.bill_vatval = FBillVat;
  v.bill_vatstat = Fbill_vatstat;
  v.bill_inscomp_id = bill_inscomp_id;
  v.bill_insCardno = bill_insCardno;
  v.bill_insclass_id = bill_insclass_id;
  v.bill_insval = bill_insval;
  v.bill_printcount = bill_printcount;
  v.bill_tobrid = Fbill_tobrid;
  v.bill_extref1 = bill_extref1;
  v.bill_extref2 = bill_extref2;
  v.bill_uuid = bill_uuid;
  v.bill_cdatetime = bill_cdatetime;
  v.alteruid = alteruid;
  v.alterdatetime = alterdatetime;
  return v;
}

void TDc_bill::Set_Bill_Variables(const TBillHeaderValues& v) {
  FClient->SetClient(v.Client_ID, v.Client_AccId);
  Setbill_tid(v.bill_tid);
  Setbill_disc(v.bill_disc);
  SetBillVat(v.bill_vatval);
  bill_id = v.Bill_ID;
  Bill_No = v.Bill_No;
  Bill_Bonds_ID = v.Bill_Bonds_ID;
  Total = v.Total;
  User_ID = v.User_ID;
  Is_Active = v.Is_Active;
  Create_Date = v.Create_Date;
  FNotes = v.Notes;
  Bill_Madeen_Acc = v.Bill_Madeen_Acc;
  Bill_Dean_Acc = v.Bill_Dean_Acc;
  FMovement_Date = v.Movement_Date;
  FOperation_Kind = v.Operation_Kind;
  Is_Audit = v.Is_Audit;
  Fpay_type = v.Pay_Type;
  FR_ID = v.R_ID;
  Bill_Man_ID = v.Bill_Man_ID;
  Fcc_id = v.CC_ID;
  FPayment_Val = v.Payment_Val;
  FCur_Id = v.Cur_Id;
  FCur_Equal = v.Cur_Equal;
  Bill_Orgin = v.Bill_Orgin;
  Bill_OrginId = v.Bill_OrginId;
  TB_ID = v.TB_ID;
  Create_Time = v.Create_Time;
  FBill_CheckTime = v.Bill_CheckTime;
  FDel_id = v.Del_id;
  FDel_Pers = v.Del_Per;
  Pos_id = v.Pos_id;
  Fper_level = v.pr_level;
  bill_prepaidsn = v.bill_prepaidsn;
  cashtype = v.cashtype;
  cashper = v.cashper;
  bill_cdatetime = v.bill_cdatetime;
  Fbill_brid = v.bill_brid;
  alteruid = v.alteruid;
  alterdatetime = v.alterdatetime;
  Fbill_resdetid = v.bill_resdetid;
  bill_status = v.bill_status;
  Fbill_vatstat = v.bill_vatstat;
  bill_inscomp_id = v.bill_inscomp_id;
  bill_insCardno = v.bill_insCardno;
  bill_insclass_id = v.bill_insclass_id;
  bill_insval = v.bill_insval;
  bill_printcount = v.bill_printcount;
  bill_uuid = v.bill_uuid;
  Fbill_tobrid = v.bill_tobrid;
  bill_extref1 = v.bill_extref1;
  bill_extref2 = v.bill_extref2;
}

// ---- renumbering, print count, voucher and payment state ----------------------------------------

void TDc_bill::ResortBills(Tu_session& Asession, const std::string& BillTypes, TDateTime Frmdate, TDateTime Todate,
                           bool ReSortRid) {
  if (TrimView(BillTypes).empty()) return;
  if (const TBC_Plugin* plugins = Asession.Plugins(); plugins && plugins->CHeckIfPluginExits(49)) return;
  const TDateTime lock = Asession.Options().AccFileLockDate;
  // No start date starts before the lock date too: locked bills keep their numbers.
  if (lock.Value() != 0 && static_cast<int64_t>(Frmdate.Value()) <= static_cast<int64_t>(lock.Value()))
    Frmdate = TDateTime(static_cast<double>(static_cast<int64_t>(lock.Value()) + 1));
  // The type list reaches SQL only as integers: "-100" means every type.
  const bool all_types = TrimView(BillTypes) == "-100";
  const std::string types = "(" + IntsToCommaText(ParseIdList(BillTypes)) + ")";
  auto date_lit = [](TDateTime d) { return SqlDateStr(d, true); };
  Tconnection& c = Asession.Connection();
  if (ReSortRid) {
    auto closings = c.CreateQuery();
    closings->SQL().Add("select start_billid,end_billid from tb_close where start_billid>-1");
    if (Frmdate.Value() != 0) closings->SQL().Add("AND(close_date >= " + date_lit(Frmdate) + ")");
    if (Todate.Value() != 0) closings->SQL().Add("AND(close_date <= " + date_lit(Todate) + ")");
    closings->Open();
    for (; !closings->Eof(); closings->Next()) {
      auto bills = c.CreateQuery();
      SqlLines& s = bills->SQL();
      s.Add("select bill_id from  bill");
      s.Add("where bill_id>0 ");
      if (!all_types) s.Add("and (Bill_Type_ID in " + types + ") ");
      s.Add(" and Bill_id>=" + std::to_string(closings->FieldByName("start_billid").AsLargeInt()));
      s.Add(" and Bill_id<=" + std::to_string(closings->FieldByName("end_billid").AsLargeInt()));
      s.Add(" and per_level!=1000");
      s.Add("order by bill_id");
      bills->Open();
      SqlLines updates;
      for (int n = 1; !bills->Eof(); bills->Next(), ++n)
        updates.Add("update bill set bill_tid=" + std::to_string(n) +
                    " where bill_id=" + std::to_string(bills->FieldByName("bill_id").AsLargeInt()) + " ;");
      if (updates.Count() > 0) c.RunCommand(updates);
    }
    return;
  }
  auto groups = c.CreateQuery();
  groups->SQL().Add("select BType_ID,btype_billnumberingtype,BType_BillSeriPerBranch from  bill_type");
  groups->SQL().Add("where BType_ID>0 ");
  if (!all_types) groups->SQL().Add("and (BType_ID in " + types + ") ");
  groups->SQL().Add("group by if(btype_billnumberingtype='',btype_id,btype_billnumberingtype)");
  groups->Open();
  std::string clear = "update bill set bill_tid=null where Bill_Type_ID!=0\n";
  if (!all_types) clear += " AND (Bill_Type_ID in " + types + ")\n";
  if (Frmdate.Value() != 0) clear += "AND(Movement_Date >= " + date_lit(Frmdate) + ")\n";
  if (Todate.Value() != 0) clear += "AND(Movement_Date <= " + date_lit(Todate) + ")\n";
  clear += " and per_level!=1000\n";
  c.RunCommand(clear);
  for (; !groups->Eof(); groups->Next()) {
    const int type = groups->FieldByName("BType_ID").AsInteger();
    const std::string group = groups->FieldByName("btype_billnumberingtype").AsString();
    const std::string list = "(" + QuotedIdListAsSql(group.empty() ? "\"" + std::to_string(type) + "\"" : group) + ")";
    const bool per_branch = groups->FieldByName("BType_BillSeriPerBranch").AsString() == "Y";
    auto bills = c.CreateQuery();
    SqlLines& s = bills->SQL();
    s.Add("select bill_id,Movement_Date,per_level,bill_brid from bill where Bill_Type_ID in  " + list);
    if (Frmdate.Value() != 0) s.Add("AND(Movement_Date >= " + date_lit(Frmdate) + ")");
    if (Todate.Value() != 0) s.Add("AND(Movement_Date <= " + date_lit(Todate) + ")");
    s.Add(" and per_level!=1000");
    s.Add(" order by Movement_Date,bill_id,bill_tid,time(bill_cdatetime)");
    bills->Open();
    for (; !bills->Eof(); bills->Next()) {
      const std::string n =
          GetBillNewID(Asession, type, 0, bills->FieldByName("Movement_Date").AsDateTime(), per_branch,
                       bills->FieldByName("bill_brid").AsInteger(), false, false, Todate, false);
      c.RunCommand("update bill set bill_tid=" + std::to_string(StrToIntSafe(n, 0)) +
                   " where bill_id=" + std::to_string(bills->FieldByName("bill_id").AsLargeInt()) + " ;");
    }
  }
}

void TDc_bill::IncBillPrintedCount(Tu_session& session, int ABillID, int APrintedCount, const std::string& ATbBill) {
  if (ABillID == 0) return;
  session.Connection().RunCommand("update " + CheckSqlName(ATbBill) + " set bill_printcount=bill_printcount+" +
                                  std::to_string(APrintedCount) + " where bill_id= " + std::to_string(ABillID));
}

std::vector<std::string> TDc_bill::StoredStampSql(int BillId, bool Locking) const {
  // The versions of the bill and of its voucher, which any write of any of their rows moves.
  return BillStampSql(FUsePos_bill, BillId, Locking);
}

std::string TDc_bill::ReadStoredStamp(int BillId, bool Locking) const {
  if (BillId == 0) return {};
  return ReadStamp(Fsession->Connection(), StoredStampSql(BillId, Locking));
}

bool TDc_bill::CommitOwnChange(TTransactionScope& tx, const std::function<bool()>& write) {
  const bool current = !FStoredStamp.empty() && ReadStoredStamp(bill_id, true) == FStoredStamp;
  if (!write()) return false;
  if (current) FStoredStamp = tx.CommitAfterRead(StoredStampSql(bill_id, false));
  else tx.Commit();
  return true;
}

int TDc_bill::GetBillBondId(int ABillId) const {
  return static_cast<int>(
      BillSelect(*Fsession, "select Bill_Bonds_ID from " + GetBillTb(false) + " where bill_id=" + std::to_string(ABillId),
                 Variant(0))
          .ToInt64());
}

int TDc_bill::GetBillStat(Tu_session& session, int ABillID, double& ATotalPymentVal, bool& AIsTherePayment,
                          int& ALastPaymentId, bool IncludeAutoLinkedRecords) {
  const std::string digits = GetRoundPriceDigitsText(NumberOptionsOf(session.Options()));
  const std::string total = session.StorFunctions()->CorrectBilltotalPrivilage(true, false, false, false, "bill");
  auto q = session.Connection().CreateQuery();
  SqlLines& s = q->SQL();
  for (const char* line : {"select ", "   x.total", ",", "  case x.pay_type", "when 'Y' then", "  x.total",
                           "when 'N' then", " (pval+payment_val) ", "end as pval", ",case x.pay_type", "when 'Y' then",
                           "  1", "when 'N' then"})
    s.Add(line);
  s.Add("round( x.total-(pval+payment_val) ," + digits + ") <=0 ");
  for (const char* line : {"end as ispaid", ", (pval=0) as thereispayments", ", lastbn as LastPaymentId", "from",
                           "(  ", "", "select",
                           " ifnull(abs(sum(round((ifnull(bond_relations.br_value,0) *  ifnull(bond_relations.br_Cur_equal,1)) ",
                           "/ if(br_Cur_id=bill.cur_id ,ifnull(bond_relations.br_Cur_equal,1),currency.cur_equal )"})
    s.Add(line);
  s.Add("," + digits + "))),0) ");
  for (const char* line : {"", "  as pval,", "payment_val,"}) s.Add(line);
  s.Add(total + " ,");
  // The total column of the stock object reads bill_type.per_level, hence the join of the type.
  for (const char* line : {"Pay_Type", ",max(if(br_fbn_id=bill.Bill_Bonds_ID,br_sbn_id,br_fbn_id)) as lastbn",
                           "FROM `bill`", "inner join currency on (currency.cur_id=bill.cur_id)",
                           "inner join bill_type on (bill_type.BType_ID=bill.Bill_Type_ID)"})
    s.Add(line);
  s.Add(std::string("left outer  join bond_relations on  (((bond_relations.br_fbn_id=bill.Bill_Bonds_ID) or  "
                    "(bond_relations.br_sbn_id=bill.Bill_Bonds_ID) ) ") +
        (IncludeAutoLinkedRecords ? "" : " and (bond_relations.br_autorec='N') ") + ")");
  s.Add("");
  s.Add("");
  s.Add("where bill_id=" + std::to_string(ABillID));
  s.Add("group by bill_id");
  s.Add(") as x");
  q->Open();
  if (q->IsEmpty()) {
    ATotalPymentVal = 0;
    AIsTherePayment = false;
    ALastPaymentId = 0;
    return 1;
  }
  ATotalPymentVal = BillRound(session, q->FieldByName("pval").AsFloat(), ftExtendRound);
  AIsTherePayment = q->FieldByName("thereispayments").AsInteger() != 1;
  ALastPaymentId = AIsTherePayment ? q->FieldByName("LastPaymentId").AsInteger() : 0;
  return q->FieldByName("ispaid").AsInteger();
}

}  // namespace quenda
