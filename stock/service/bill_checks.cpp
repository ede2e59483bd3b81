// Bill, order and point-of-sale numbers and checks.
#include <algorithm>
#include <stdexcept>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
int64_t Int(const Variant& v) { return v.ToInt64(); }

// "name:=" for a user variable; only plain names may become part of the statement.
std::string VariablePrefix(const std::string& name) {
  // An empty name gives no prefix, so the callers' select just returns its number. A name such as
  // "@t" gives "@t:=", which also leaves the number in that variable.
  if (name.empty()) return "";
  // The name goes into the statement unquoted, so every character is tested. The lambda takes
  // unsigned char because std::isalnum is undefined for negative char values.
  const bool plain = std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '@';
  });
  if (!plain) throw std::invalid_argument("not a variable name: " + name);
  return name + ":=";
}

// The callers paste the result straight after a condition, so the joining word has to come along
// with it. Without a branch object the text is empty and the statement runs with no condition on
// the branch.
std::string BranchSons(Tu_session& s, int brid, const std::string& field, const std::string& word) {
  TBC_branch* b = s.Branch();
  return b ? b->addbranchSonsoSql(brid, field, nullptr, nullptr, word) : std::string();
}
}  // namespace

// A closed bill or bond is reported by the exception, not by the result: each normal return is
// true. ACheckOPtion decides whether the CheckCashClose option may switch the check off; with
// false the check runs even when the option is off.
bool TDc_StorFunctions::CheckCashClose(bool AIsPosBill, int CurBill_Id, int CurBond, bool ACheckOPtion) const {
  const TBC_Options& o = Options();
  if (!o.CheckCashClose && ACheckOPtion) return true;
  if (CurBill_Id != 0) {
    // The closing id itself counts as closed: with CloseCashBillId 500, bill 500 is refused and
    // 501 passes. The comparison is made only for the kind of bill that AutoPostPosBills selects:
    // AIsPosBill false when the option is on, true when it is off. Once a bill id is given,
    // CurBond is not looked at.
    if (AIsPosBill == !o.AutoPostPosBills && CurBill_Id <= o.CloseCashBillId)
      throw EAccountException::CreateTerm(4661, 1367);
  } else if (CurBond != 0 && CurBond <= o.CloseCashBondId) {
    throw EAccountException::CreateTerm(4661, 1367);
  }
  return true;
}

// Cost centre 0 means none and is answered without a query. With the option on, a centre is locked
// as soon as its cc_Sons is not 0.
bool TDc_StorFunctions::CheckIfCcIsLocked(int Ccid) const {
  if (!Options().LockMainCC || Ccid == 0) return false;
  return Int(Connection().RunSelect("select cc_Sons from acc_costcenter where CC_Id=" + std::to_string(Ccid), 0)) != 0;
}

// The id that comes back serves only as a sign that a conformity row exists; which of several rows
// it belongs to does not matter.
bool TDc_StorFunctions::CheckIFBillMatsConfermity(int ABllId) const {
  return Int(Connection().RunSelect("select Mc_id from material_conformity where bill_id=" + std::to_string(ABllId), 0)) > 0;
}

// Removes all conformity rows of the bill in one statement; a bill without any is no error. It
// starts no transaction of its own, so it belongs to whichever one the caller has open.
void TDc_StorFunctions::DeleteBillMatsConfirmity(int Abill_id) const {
  Connection().RunCommand("delete from  material_conformity where bill_id= " + std::to_string(Abill_id) + " ");
}

int TDc_StorFunctions::GetLastPosPOstedBill() const {
  return static_cast<int>(Int(Connection().RunSelect(" select max(pbp_endbillid) from pos_bill_post", 0)));
}

// ATbBill becomes the table name, so one method serves each bill table that has the bill_uuid and
// Bill_ID columns. Bill 0 gives empty text without a query.
std::string TDc_StorFunctions::GetBillUUid(int Bill_id, const std::string& ATbBill) const {
  if (Bill_id == 0) return "";
  return Connection()
      .RunSelect("select bill_uuid from " + ATbBill + " where Bill_ID=" + std::to_string(Bill_id), "")
      .ToString();
}

int TDc_StorFunctions::GetBillBillTypeId(int Bill_id) const {
  if (Bill_id == 0) return 0;
  // A missing bill reads as 0.
  return static_cast<int>(
      Connection().RunSelect("select Bill_Type_ID from bill where Bill_ID=" + std::to_string(Bill_id), "").ToInt64(0));
}

// Only builds the text; GetNewPOsBillTId runs it. With 41 as the highest bill_tid of the type and
// branch the select gives 42. Over no rows max() is NULL, and NULL+1 would stay NULL, so ifnull
// turns that case into 1. Bills at per_level 1000 are left out and do not push the number up.
std::string TDc_StorFunctions::GetNewPOsBillTIdSql(int ATypeID, int ABrID, const std::string& VariableName) const {
  return " select  " + VariablePrefix(VariableName) + "ifnull(max(bill_tid),0)+1 from pos_bill where bill_type_id=" +
         std::to_string(ATypeID) + BranchSons(ParentSession(), ABrID, "bill_brid", "and") + " and per_level!=" + "1000";
}

// Counts on from the newest bill after the last end_billid in tb_close, not from a maximum, so the
// order by and limit decide which R_ID is used. The cast makes a number of it: "17" gives 18, and
// NULL gives 1. When there is no bill after that point the select returns no row at all, so a
// named variable is not assigned either.
std::string TDc_StorFunctions::GetNewPOsBillRIdSql(int ATypeID, int ABrID, const std::string& VariableName) const {
  return " select  " + VariablePrefix(VariableName) +
         "ifnull((cast(R_ID as UNSIGNED)),0)+1 from pos_bill where bill_type_id=" + std::to_string(ATypeID) +
         BranchSons(ParentSession(), ABrID, "bill_brid", "and") +
         " and bill_id> (select  ifnull(max(end_billid),0) from tb_close) " + " order by bill_id desc limit 1";
}

int TDc_StorFunctions::GetNewPOsBillTId(int ATypeID, int ABrID) const {
  // Inside a save the locking read makes a second workstation wait until the save that took this
  // number commits, so two saves never get the same number. Outside one (a new bill showing the
  // number it will likely get) it must lock nothing: a locking read on its own still waits for the
  // other stations' saves, and may be the one the server gives up when they deadlock.
  const bool saving = Connection().get_my_connection()->Transaction().depth > 0;
  // The lock clause can simply be appended because the built statement ends with its where
  // conditions; an order by or limit added there would have to stay in front of it. The empty name
  // leaves out the variable.
  return static_cast<int>(
      Int(Connection().RunSelect(GetNewPOsBillTIdSql(ATypeID, ABrID, "") + (saving ? " for update" : ""), 0)));
}

// The database puts the label together, and the same row fills the two output parameters.
// Bill_type receives BType_iO of the bill's type, not the id of the type.
std::string TDc_StorFunctions::GetBillN(int Bill_Id, int& Bill_type, bool WithClientInfo, int& bond_id,
                                        bool ABills_UsePOsBills) const {
  // Only the table name changes between the two cases, so both tables must offer each column used
  // below.
  const std::string T = ABills_UsePOsBills ? GetPOsBilltblName(true) : "Bill";
  const std::string btype = LangField("BType_Name", "BType_EName", "", false, false);
  // Cleared before the query so that an unknown bill leaves 0 in both, together with the empty
  // label.
  Bill_type = 0;
  bond_id = 0;
  auto q = Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("SELECT");
  s.Add("  " + T + ".Bill_ID,");
  // The label with client data shows bill_tid. The short one prefers r_id and falls back to
  // bill_tid when r_id is empty. Both take the same place in the select list, which the reads by
  // position below rely on.
  if (WithClientInfo)
    s.Add("  concat(" + btype + ",space(1)," + SqlQuotedStr(Term(3764)) + ",client_accs.Client_acc_Type,space(1)," +
          LangField("Client_Name", "Client_EName", "", false, false) + ",space(1)," + SqlQuotedStr(":") + "," + T +
          ".bill_tid) as " + SqlQuotedStr(Term(165)) + " ,");
  else
    s.Add("  concat(" + btype + ",space(1)," + SqlQuotedStr(":") + ",if(" + T + ".r_id=''," + T + ".bill_tid," + T +
          ".r_id)) as " + SqlQuotedStr(Term(165)) + " ,");
  s.Add("  " + T + ".movement_date,");
  s.Add("  BType_iO");
  s.Add(",Bill_Bonds_ID");
  s.Add("FROM");
  s.Add("  " + T);
  s.Add("  INNER JOIN bill_type ON (bill_type.BType_ID = " + T + ".Bill_Type_ID)");
  // Inner joins: with client data wanted, a bill whose client account or client is missing gives
  // no row, and so an empty label.
  if (WithClientInfo) {
    s.Add("  INNER JOIN client_accs ON (" + T + ".Client_accid = client_accs.Client_accId)");
    s.Add("  INNER JOIN client ON (client_accs.Client_Id = client.Client_ID)");
  }
  s.Add("where");
  s.Add(" (" + T + ".Bill_ID =" + std::to_string(Bill_Id) + ") ");
  q->Open();
  if (q->IsEmpty()) return "";
  // Positions follow the select list: 0 id, 1 label, 2 date, 3 BType_iO. The label is read by
  // position because its column name is a translated term that changes with the language.
  Bill_type = q->Fields(3).AsInteger();
  bond_id = q->FieldByName("Bill_Bonds_ID").AsInteger();
  return q->Fields(1).AsString();
}

// A line counts when at least one of its two stores is set: 3 and 0 add up to 3 and match, 0 and 0
// do not. One such line settles the answer, hence the limit.
bool TDc_StorFunctions::CheckIFBillHasStorMoves(int billid, bool AUserPosRefrence) const {
  return Int(Connection().RunSelect("select Bill_Detail_ID from " + GetPOsBillDettblName(AUserPosRefrence) +
                                        " where Bill_ID=" + std::to_string(billid) +
                                        " and ((Store_From_ID+Store_To_ID)>0) limit 1",
                                    0)) > 0;
}

// The flag belongs to the bill type, so the bill is joined to it. "N" is the fallback handed to
// RunSelect, and anything other than exactly "Y" reads as false.
bool TDc_StorFunctions::CheckIFReturnBill(int billid) const {
  return Connection()
             .RunSelect("select WorkasResturn from bill inner join bill_type on btype_id=bill_type_id where bill_id=" +
                            std::to_string(billid),
                        "N")
             .ToString() == "Y";
}

// Both conditions must hold for the same bill type; one type with continuous inventory and another
// with a bond do not count.
bool TDc_StorFunctions::CheckIfTThereIsBillTypeUseConInv() const {
  return Int(Connection().RunSelect(
             "select BType_ID from bill_type where (BType_continuousinv='Y') and (BType_Has_Bond=1) limit 1", 0)) != 0;
}

bool TDc_StorFunctions::CheckIfThereExpireDate() const {
  return Int(Connection().RunSelect("select Material_id from material where Material_expired_Date='Y' limit 1", 0)) != 0;
}

// Collects figures about both clients in one union and adds them up; a sum above 0 means the
// prices must be worked out again. Both clients are looked at, since leaving a special price
// matters as much as gaining one.
bool TDc_StorFunctions::CheckIfBillMustRePriceForNewClient(const IntArray& MatList, const IntArray&, int OldClientId,
                                                           int NewCLientId) const {
  // The empty list must leave here, because it would give "in ()" further down, which the server
  // refuses.
  if (OldClientId == NewCLientId || MatList.empty()) return false;
  const std::string items = IntArrayJoin(MatList, ",");
  const std::string o = std::to_string(OldClientId), n = std::to_string(NewCLientId);
  auto q = Connection().CreateQuery();
  SqlLines& s = q->SQL();
  // The variables carry the clients' groups into the select below. For a client that does not
  // exist the variable is NULL, and a comparison with NULL is not true, so no group row matches.
  // The cps_groupid!=0 tests keep clients in group 0 from matching rows that have no group.
  s.Add("set @oldclientgrp=(select ID_GROUP from client where client_id=" + o + " limit 1);");
  s.Add("set @newclientgrp=(select ID_GROUP from client where client_id=" + n + " limit 1);");
  s.Add("select ifnull(sum(paytype),0) from (");
  // This row names the column that the outer sum reads and lets each later part start with
  // "union", whichever of them are added.
  s.Add("select 0 as paytype ");
  // The +1 makes pr_type 0 count. With pr_type -1 for the old client and 2 for the new one the
  // figures are 0 and 3, so the sum is 3 and the answer true.
  for (int id : {OldClientId, NewCLientId})
    if (id != 0) s.Add("union select pr_type+1 from client where Client_ID=" + std::to_string(id));
  if (OldClientId != 0)
    s.Add("union select cps_id from clientspecialpr where ((cps_clientid=" + o +
          ") or ((cps_groupid!=0) and cps_groupid=@oldclientgrp)) and cps_matid in (" + items + ")");
  if (NewCLientId != 0)
    s.Add("union select cps_id from clientspecialpr where ((cps_clientid=" + n +
          ") or ((cps_groupid!=0) and cps_groupid=@newclientgrp)) and cps_matid in (" + items + ")");
  s.Add(") as x");
  q->Open();
  // A sum without group by always returns one row, so no test for an empty result is needed. Union
  // drops equal figures, which does no harm as only "above 0" is asked.
  return q->Fields(0).AsFloat() > 0;
}

// Measures how deep bill types refer to one another through btype_refbills, trying each type as
// the start and keeping the largest depth.
int TDc_StorFunctions::GetRefMaxListLength() const {
  struct PType {
    int PTypeId;
    // PRefList holds the types this one names. PUsedList is used only while this type is the start
    // of a walk, and records the types entered during it.
    IntArray PRefList, PUsedList;
  };
  std::vector<PType> types;
  auto q = Connection().CreateQuery();
  q->SQL().Add("select btype_id,btype_refbills from bill_type  order by btype_id");
  q->Open();
  IntArray ids;
  // All ids are gathered in a first pass because a type may name one that comes later in the
  // order. Names of types that do not exist can then be dropped in the second pass.
  for (; !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsInteger());
  q->First();
  for (; !q->Eof(); q->Next()) {
    PType t{q->Fields(0).AsInteger(), {}, {}};
    std::string refs = q->Fields(1).AsString();
    // The list may be stored with quotes: "3","5" becomes 3,5 before it is split.
    std::erase(refs, '"');
    IntArray listed;
    CommaTextToIntArray(refs, listed);
    for (int r : listed)
      if (!refs.empty() && IntArrayContains(r, ids)) t.PRefList.push_back(r);
    types.push_back(std::move(t));
  }
  // Hands out pointers into the vector, so types must not grow once the walk has begun.
  auto find = [&](int id) -> PType* {
    for (auto& t : types)
      if (t.PTypeId == id) return &t;
    return nullptr;
  };
  // Every type is entered at most once per starting type, so reference cycles end.
  std::function<int(int, int)> depth = [&](int p, int q_) {
    // p stays the starting type throughout the recursion and owns the used list; q_ is the type
    // reached so far. The walk goes from q_ to the types that name it.
    PType* start = find(p);
    if (!start) return 0;
    int best = 0;
    for (auto& i : types) {
      if (i.PTypeId == q_ || !IntArrayContains(q_, i.PRefList) || IntArrayContains(i.PTypeId, start->PUsedList)) continue;
      // Must be entered before the recursion, or two types naming each other would call back and
      // forth without end.
      start->PUsedList.push_back(i.PTypeId);
      best = std::max(best, depth(p, i.PTypeId) + 1);
    }
    return best;
  };
  // The result is at least 1, even with no types or no references. If type 2 names 1 and type 3
  // names 2, the walk from 1 takes two steps and the result is 2.
  int r = 1;
  for (int t : ids) r = std::max(r, depth(t, t));
  return r;
}

// The query returns the id itself only for an active driver, and the comparison turns that into
// yes or no. As the fallback is 0, driver id 0 passes when no such row exists.
bool TDc_StorFunctions::CheckDriver(int ADriverId) const {
  return Int(Connection().RunSelect(
             "select driver_id from driver where driver_IsActive='Y' and driver_id=" + std::to_string(ADriverId), 0)) ==
         ADriverId;
}

}  // namespace quenda

namespace quenda {

// A garcon_brid of 0 is accepted for each branch asked about. The brackets hold the "or" part
// together; without them it would escape the test on garcon_ID and match other rows.
bool TDc_StorFunctions::CheckGarsonBranchAccess(int GrasonId, int BrId) const {
  return Int(Connection().RunSelect("select garcon_ID from garcon where garcon_ID=" + std::to_string(GrasonId) +
                                        " and ( garcon_brid=" + "0" + " " +
                                        BranchSons(ParentSession(), BrId, "garcon_brid", "or") + ") ",
                                    0)) == GrasonId;
}

int TDc_StorFunctions::GetNewOrderId(int OrTypeId) const {
  return static_cast<int>(Connection().maxindex("cust_or", "Or_tID", "Order_Type", OrTypeId)) + 1;
}

// Unlike GetBillN, this leaves or_type and or_Hint untouched when nothing is found, so callers
// should set them beforehand. The inner joins mean that an order without its type, account or
// client also gives an empty label.
std::string TDc_StorFunctions::GetOrderN(int Or_Id, int& or_type, std::string& or_Hint) const {
  auto q = Connection().CreateQuery();
  q->SQL() = SqlLines{
      "SELECT",
      "  cust_or.Or_ID",
      " ,concat(" + LangField("Ortype_Name", "Ortype_EName", "", false, false) + " ," + SqlQuotedStr("", true) +
          " ,client_accs.Client_acc_Type,space(1)," + LangField("Client_Name", "Client_EName", "", false, false) +
          ",space(1)," + SqlQuotedStr(Term(249) + " ", true) + ",cust_or.Order_id) as \"الطلبية\"",
      ",cust_or.Order_Type",
      " ,or_type.ortype_io",
      "FROM",
      "  cust_or",
      "inner join or_type on (or_type.ortype_id=cust_or.Order_Type)",
      "  INNER JOIN client_accs ON (cust_or.Client_accid = client_accs.Client_accId)",
      "  INNER JOIN client ON (client_accs.Client_Id = client.Client_ID)",
      "where",
      " (cust_or.Or_ID =" + std::to_string(Or_Id) + ") "};
  q->Open();
  if (q->IsEmpty()) return "";
  // Positions follow the select list: 0 id, 1 label, 2 Order_Type, 3 ortype_io, which goes to
  // or_Hint.
  or_type = q->Fields(2).AsInteger();
  or_Hint = q->Fields(3).AsString();
  return q->Fields(1).AsString();
}

// Works like CheckIfBillMustRePriceForNewClient, but asks about discounts. An empty MatList ends
// it even when classes are given.
bool TDc_StorFunctions::CheckIfBillMustReDiscountForNewClient(const IntArray& MatList, const IntArray& MatClassList,
                                                              int OldClientId, int NewCLientId) const {
  if (OldClientId == NewCLientId || MatList.empty()) return false;
  const std::string items = IntArrayJoin(MatList, ",");
  // An empty "in ()" is refused by the server: no class list matches no class.
  const std::string classes = MatClassList.empty() ? "-1" : IntArrayJoin(MatClassList, ",");
  auto q = Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("set @oldclientgrp=(select ID_GROUP from client where client_id=" + std::to_string(OldClientId) + " limit 1);");
  s.Add("set @newclientgrp=(select ID_GROUP from client where client_id=" + std::to_string(NewCLientId) + " limit 1);");
  s.Add("select ifnull(sum(paytype),0) from (");
  s.Add("select 0 as paytype ");
  for (int id : {OldClientId, NewCLientId})
    if (id != 0) s.Add("union select Client_DisAcc_Acc from client where Client_ID=" + std::to_string(id));
  // MatType tells what MatId means: 1 a material, 2 a class. Without that test a discount for
  // class 7 would also hit material 7.
  for (int id : {OldClientId, NewCLientId})
    if (id != 0)
      s.Add("union select id from clientdiscount where ClientId=" + std::to_string(id) + " and ((MatId in (" + items +
            ") and MatType=1) or (MatId in (" + classes + ") and MatType=2)  )");
  s.Add(") as x");
  q->Open();
  return q->Fields(0).AsFloat() > 0;
}

}  // namespace quenda
