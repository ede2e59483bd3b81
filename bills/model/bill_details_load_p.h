// The line query of the line loader, shared with the tests that read its text.
#pragma once

namespace quenda {

class Tu_session;
class TDc_bill;
class TQuery;

struct TBillLineQueryArgs {
  int BillId = 0;
  bool JustReload = false, FillNewBuyPrice = false, FillForRefrence = false, LoadNetPrice = false, ForPos = false;
};

// A reference load of a type that does not take prices: lines come at price 0 to be repriced.
bool LineQueryZeroPrices(const TDc_bill& bill, const TBillLineQueryArgs& a);

// Replaces the query's text by the line query of the stored bill `a.BillId` for `bill`.
void BuildBillLineQuery(Tu_session& s, TDc_bill& bill, const TBillLineQueryArgs& a, TQuery& q);

}  // namespace quenda
