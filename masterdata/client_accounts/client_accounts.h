// The client accounts of a client (rows of `client_accs`, "manipulate" accounts): the links
// between a client and ledger accounts that bills, money moves and statements refer to. Rows
// come into being with the client (its record writer) and change with the client card; this
// unit only reads them.
//
// TDC_Manipulate_List::Load appends to what the list holds: load twice without Clear and every
// row is there twice. A client id of 0 loads the rows of every client.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/json/fwd.hpp>
#include <string>

#include "masterdata/client_accounts/owned_list.h"

namespace quenda {

class TQuendaRtti;

class TDC_Manipulate {
 public:
  explicit TDC_Manipulate(Tu_session& session);

  int id = 0;         // Client_accId
  int client_id = 0;  // Client_Id
  int acc_id = 0;     // Acc_Id
  std::string Manipulate_Name;  // Client_acc_Type
  bool IsSuplier = false;
  std::string client_accs_uuid;

  // Zero ids, no name, a customer's account, a new uuid.
  void Clear();
  // The public fields by their names; Visibility 0 takes the context's own.
  boost::json::object ToJson(const TQuendaRtti& ctx, unsigned Visibility = 0) const;

 private:
  Tu_session& Fsession;

  BOOST_DESCRIBE_CLASS(TDC_Manipulate, (), (id, client_id, acc_id, Manipulate_Name, IsSuplier, client_accs_uuid),
                       (), ())
};

class TDC_Manipulate_List : public TOwnedList<TDC_Manipulate> {
 public:
  using TOwnedList::TOwnedList;
  // Appends the rows of the client (every client for 0) in the order the server gives them,
  // read on the session's main connection.
  void Load(int AClientId);
};

}  // namespace quenda
