// The special prices of clients (rows of `clientspecialpr`): an item's price per unit fixed for
// one client (group 0) or for a client group (client 0), in the item's price currency. The
// price lookups of documents read the table themselves; this unit loads the rows for the
// client card.
//
// TDC_ClientSpecialPrice_List::Load appends; a client id and a group id given together select
// the rows that carry both.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/json/fwd.hpp>

#include "masterdata/client_accounts/owned_list.h"

namespace quenda {

class TQuendaRtti;

class TDC_ClientSpecialPrice {
 public:
  explicit TDC_ClientSpecialPrice(Tu_session& session);

  int id = 0;         // cps_id
  int mat_id = 0;     // cps_matid
  int unit_id = 0;    // cps_utid
  int client_id = 0;  // cps_clientid
  int group_id = 0;   // cps_groupid
  double price = 0;   // cps_price

  void Clear();
  // The public fields by their names; Visibility 0 takes the context's own.
  boost::json::object ToJson(const TQuendaRtti& ctx, unsigned Visibility = 0) const;

  BOOST_DESCRIBE_CLASS(TDC_ClientSpecialPrice, (), (id, mat_id, unit_id, client_id, group_id, price), (), ())
};

class TDC_ClientSpecialPrice_List : public TOwnedList<TDC_ClientSpecialPrice> {
 public:
  using TOwnedList::TOwnedList;
  // Appends the prices of the client and/or group (0 leaves that condition out), read on the
  // session's read connection.
  void Load(int AClientId, int AGroupId);
};

}  // namespace quenda
