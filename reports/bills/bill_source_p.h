// Pieces the bill list and the bill lines reports share.
#pragma once

#include <string>

namespace quenda {

class SqlLines;
class Tu_session;

// The five tables of a bill source: bills, lines, payment lines, table service, delivery.
// Source 1 reads the point-of-sale tables (the ordinary ones when those bills are posted).
struct TBillSourceTables {
  std::string B, D, P, T, V;
};
TBillSourceTables BillSourceTables(Tu_session& session, int source);

// The ids of the bills whose vouchers have a journal line on the account, comma separated;
// "-1" for none.
std::string AccountBillIds(Tu_session& session, int account);

// Lines of the store (from or to), from the store, to the store (or delivered to it); 0 adds
// no condition.
void AddLineStoreConditions(SqlLines& sql, const std::string& lineTable, int store, int fromStore, int toStore);


}  // namespace quenda
