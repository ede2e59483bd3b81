// TBillClient: the client of a bill with what pricing, discounts, limits, points and the
// client area need, read in one query when the client is set. The bill's client properties
// read its fields.
//
// What callers may rely on: a client that the query does not return (none, hidden by the
// user's privilege level, or without the asked client account) leaves the object cleared.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

namespace quenda {

class Tu_session;
class TDc_bill;

class TBillClient {
 public:
  TBillClient(Tu_session& session, TDc_bill& ABill) : Fsession(&session), FBill(&ABill) { Clear(); }
  virtual ~TBillClient() = default;

  void Clear();
  // Nothing for the same client and client account; 0 or less leaves the client cleared.
  void SetClient(int CId, int CManipulateId);
  bool HaveClientsArea() const { return !client_accesscode.empty(); }

  // Every field by name (the JSON of the client as the bill writes it).
  boost::json::object ToJson() const;

  int clientId = 0;
  std::string ClientName;
  int ClientAccId = 0;
  double ClientDisAcc_Acc = 0;  // the client's discount percentage
  bool HaveDisAcc = false;
  int ClientPrType = 0;
  int client_vatstat = 0;
  std::string client_accesscode;
  bool HaveSpecialPriceId = false;
  int ClientManipulateId = 0;
  std::string CLientManipulateCap;
  double Client_MaxVal = 0;
  double client_CreditLimit = 0;
  int cur_id = 0;
  double Cur_Equal = 0;
  int salesman_id = 0;
  int client_StorId = 0;
  int Client_cc_id = 0;
  std::string ClientGroupList;
  int ID_GROUP = 0;
  bool ShowJustClientItems = false;
  double CurClientpoints = 0;
  // The client's points as stored now, without those of this bill.
  double StoredPoints(int CId) const;

 private:
  void ReadClient(int CId, int CManipulateId);
  Tu_session* Fsession;
  TDc_bill* FBill;
};

}  // namespace quenda
