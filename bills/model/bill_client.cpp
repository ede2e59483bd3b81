/*
 * Loads a bill's client from the database into plain fields and hands them out as JSON. SetClient
 * drives it: it clears the old client, then reads the new one with a joined query plus small
 * follow-up lookups for special prices, groups and points. The bill is consulted for its type, its
 * id and whether points are wanted, and if they are, its calculation is held back until the fields
 * are filled. A read that finds nothing leaves the cleared state, so clientId 0 tells callers
 * there is no client.
 */
#include "bills/model/bill_client.h"

#include <boost/json.hpp>

#include <string>

#include "bills/model/bill.h"
#include "bills/model/bill_session_p.h"
#include "bills/model/bill_type.h"
#include "bills/model/calc_suspension_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

// The constructor and SetClient both rely on this to empty the object. A field added to the class
// has to be reset here, or it would keep the previous client's value when a read finds no row.
void TBillClient::Clear() {
  clientId = 0;
  ClientName.clear();
  ClientAccId = 0;
  ClientDisAcc_Acc = 0;
  HaveDisAcc = false;
  ClientPrType = 0;
  client_vatstat = 0;
  client_accesscode.clear();
  HaveSpecialPriceId = false;
  ClientManipulateId = 0;
  CLientManipulateCap.clear();
  Client_MaxVal = 0;
  client_CreditLimit = 0;
  cur_id = 0;
  Cur_Equal = 0;
  salesman_id = 0;
  client_StorId = 0;
  Client_cc_id = 0;
  ClientGroupList.clear();
  ID_GROUP = 0;
  ShowJustClientItems = false;
  CurClientpoints = 0;
}

void TBillClient::SetClient(int CId, int CManipulateId) {
  // After a read ClientManipulateId holds the account of the row found, and the comparison is made
  // with that: if client 7 was loaded with account 31, asking for 7 and 31 again returns at once.
  if (CId == clientId && CManipulateId == ClientManipulateId) return;
  // Done before the id is checked, so that a call with 0 removes the current client.
  Clear();
  if (CId <= 0) return;
  // The bill's calculation uses the client's points, so only a bill that wants them needs the
  // suspension around the read.
  if (!FBill->GetClientPoints) return ReadClient(CId, CManipulateId);
  // On the stack: the closing calculation may raise, and must reach the caller.
  TCalcSuspension suspended(*FBill);
  ReadClient(CId, CManipulateId);
}

void TBillClient::ReadClient(int CId, int CManipulateId) {
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("  SELECT  ");
  s.Add(LangSelectItem(*Fsession, "Client_Name", "Client_EName", "Client_Name", false));
  s.Add("    ,client.Client_F_Name, ");
  s.Add("    client.Client_Acc_Id, ");
  s.Add("    client.pr_type ");
  // This column is selected only when an account is asked for, so the read of client_acc_type
  // further down has to depend on the same condition.
  if (CManipulateId != 0) s.Add(",client_accs.client_acc_type ");
  for (const char* line : {",Client.Client_DisAcc_Acc", ",client_accid", ",client.Cur_Id ", ",currency.Cur_Equal ",
                           ",Client_MaxVal", ",salesman_id", ",Client_cc_id", ",ID_GROUP", ",client_CreditLimit",
                           ",client_StorId", ",client_vatstat,client_accesscode", "  FROM ", "    client ",
                           "inner join client_accs on (client_accs.client_id=client.client_id)",
                           "INNER JOIN currency ON (client.Cur_Id = currency.Cur_id)", "  WHERE "})
    s.Add(line);
  s.Add("    (client.Client_ID = " + std::to_string(CId) + ") ");
  // A client of level 3 is not found by a user of level 2. The inner joins also require a client
  // account and a known currency.
  s.Add(" and Client.per_level <= " + std::to_string(Fsession->user().per_level));
  if (CManipulateId != 0) s.Add("And Client_accid= " + std::to_string(CManipulateId));
  q->Open();
  // Without CManipulateId the join can yield a row per client account, and the fields come from
  // the first one.
  if (q->IsEmpty()) return;
  auto F = [&](const char* column) { return q->FieldByName(column); };
  clientId = CId;
  ClientName = F("Client_Name").AsString();
  ClientAccId = F("Client_Acc_Id").AsInteger();
  ClientDisAcc_Acc = F("Client_DisAcc_Acc").AsFloat();
  HaveDisAcc = ClientDisAcc_Acc != 0;
  ClientPrType = F("pr_type").AsInteger();
  client_vatstat = F("client_vatstat").AsInteger();
  client_accesscode = F("client_accesscode").AsString();
  // The default of 0 stands for a client with no special price row, which makes the flag false.
  HaveSpecialPriceId =
      BillSelect(*Fsession, "select cps_id from clientspecialpr where cps_clientid=" + std::to_string(CId), Variant(0))
          .ToInt64() != 0;
  ClientManipulateId = F("client_accid").AsInteger();
  CLientManipulateCap = CManipulateId != 0 ? F("client_acc_type").AsString() : std::string();
  Client_MaxVal = F("Client_MaxVal").AsFloat();
  client_CreditLimit = F("client_CreditLimit").AsFloat();
  cur_id = F("Cur_Id").AsInteger();
  Cur_Equal = F("Cur_Equal").AsFloat();
  salesman_id = F("salesman_id").AsInteger();
  client_StorId = F("client_StorId").AsInteger();
  Client_cc_id = F("Client_cc_id").AsInteger();
  ID_GROUP = F("ID_GROUP").AsInteger();
  // Without these functions the group list stays empty. The restriction to the client's own items
  // is looked up for buy bills only and is false for the rest.
  if (const TBc_AccFunctions* acc = Fsession->AccFunctions()) {
    ClientGroupList = acc->Get_ClientGorupsFatherList(ID_GROUP);
    if (FBill->bill_type().IsBuy()) ShowJustClientItems = acc->CheckIFClientHaveSpeicalItems(CId);
  }
  if (FBill->GetClientPoints) CurClientpoints = StoredPoints(CId);
}

// Leaves out rows that have both this bill's id and origin 0; rows of another origin with the same
// id still count. With 120 points stored, 20 of them from this bill, the result is 100, and
// CalcBill adds the bill's current points to that.
double TBillClient::StoredPoints(int CId) const {
  return BillSelect(*Fsession,
                    "select sum(client_points.Point_Num) FROM client_points where client_points.client_id=" +
                        std::to_string(CId) + " and not (client_points.`cp_origin_id`=" +
                        std::to_string(FBill->bill_id) + " and cp_origin=0)",
                    Variant(0))
      .ToFloat();
}

// The list is kept by hand, so a new field must be added here as well as in Clear and ReadClient.
boost::json::object TBillClient::ToJson() const {
  return {{"clientId", clientId},
          {"ClientName", ClientName},
          {"ClientAccId", ClientAccId},
          {"ClientDisAcc_Acc", ClientDisAcc_Acc},
          {"HaveDisAcc", HaveDisAcc},
          {"ClientPrType", ClientPrType},
          {"client_vatstat", client_vatstat},
          {"client_accesscode", client_accesscode},
          {"HaveSpecialPriceId", HaveSpecialPriceId},
          {"ClientManipulateId", ClientManipulateId},
          {"CLientManipulateCap", CLientManipulateCap},
          {"Client_MaxVal", Client_MaxVal},
          {"client_CreditLimit", client_CreditLimit},
          {"cur_id", cur_id},
          {"Cur_Equal", Cur_Equal},
          {"salesman_id", salesman_id},
          {"client_StorId", client_StorId},
          {"Client_cc_id", Client_cc_id},
          {"ClientGroupList", ClientGroupList},
          {"ID_GROUP", ID_GROUP},
          {"ShowJustClientItems", ShowJustClientItems},
          {"CurClientpoints", CurClientpoints}};
}

}  // namespace quenda
