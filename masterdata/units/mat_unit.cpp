/*
 * Fills, copies and prices a single unit of measure. The readers fetch a row of units by id or by
 * default mark, or take one from a query the caller holds, and pass it to FillFromRow, which
 * multiplies each price by the 0 or 1 that CheckPrice gives. The price properties go another way
 * and ask the stock pricing for a cost price of a given kind. Both ways consult the owning card
 * when there is one.
 */
#include <boost/json.hpp>

#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/card/card_json.h"
#include "masterdata/units/mat_units.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

TDC_mat_unit::TDC_mat_unit(Tu_session& session, const TUnitOwner* mat) : fmaterial(mat), FSession(&session) {
  Clear();
}

void TDC_mat_unit::Clear() {
  Ut_Id = Ut_Mat_ID = Ut_Def = UT_count = UT_order = 0;
  Ut_Equal = Ut_Sell_Price = Ut_BuyPrice = Ut_HG_Price = Ut_G_Price = Ut_Dis_Price = Ut_Exp_Price = 0;
  Ut_Name.clear();
  ut_barcode.clear();
  ut_uuid.clear();
}

// The whole object is assigned and three members are then put back, so a field added to the class
// later is carried over without a change here.
void TDC_mat_unit::Assgin(const TDC_mat_unit& Source) {
  const int order = UT_order;
  const TUnitOwner* owner = fmaterial;
  Tu_session* session = FSession;
  *this = Source;
  UT_order = order;
  fmaterial = owner;
  FSession = session;
}

void TDC_mat_unit::getallunit_bymaterial(int matId, Tconnection& conn, TQuery& tq) {
  tq.close();
  tq.SetConnection(&conn);
  tq.SQL().Clear();
  tq.SQL().Add("select * from units where Ut_Mat_ID=" + std::to_string(matId) + " order by ut_id");
  tq.Open();
}

void TDC_mat_unit::getunit_byid(int unitId, const TQuery* LoadFrmQuery) {
  // unitId plays no part when a row is given; the query must already stand on the wanted row.
  if (LoadFrmQuery) return FillFromRow(*LoadFrmQuery, "UT_order");
  TQuery q(&FSession->Connection());
  q.SQL().Add("select * from units where Ut_Id=" + std::to_string(unitId));
  q.Open();
  if (!q.Eof()) FillFromRow(q, "UT_order");
}

void TDC_mat_unit::getdefaultunit_bymaterial(int matId, int ut_type) {
  // Another ut_type leaves the list empty, which the server refuses.
  const char* marks = ut_type == 1 ? "1,3" : ut_type == 2 ? "2,3" : ut_type == 3 ? "1" : "";
  TQuery q(&FSession->Connection());
  q.SQL().Add("select * from units where Ut_Mat_ID=" + std::to_string(matId) + " and Ut_Def in (" + marks + ")");
  q.Open();
  // When no row matches, the fields keep their former values, so Ut_Id 0 means "not found" only on
  // a new or cleared object.
  if (!q.Eof()) FillFromRow(q, "ut_order");
}

void TDC_mat_unit::FillFromRow(const TQuery& q, const char* order_column) {
  Ut_Id = q.FieldByName("Ut_Id").AsInteger();
  Ut_Name = q.FieldByName("Ut_Name").AsString();
  Ut_Equal = q.FieldByName("Ut_Equal").AsFloat();
  Ut_Mat_ID = q.FieldByName("Ut_Mat_ID").AsInteger();
  Ut_Def = q.FieldByName("Ut_Def").AsInteger();
  ut_barcode = q.FieldByName("ut_barcode").AsString();
  UT_count = q.FieldByName("UT_count").AsInteger();
  ut_uuid = q.FieldByName("ut_uuid").AsString();
  UT_order = q.FieldByName(order_column).AsInteger();
  // Without privilege 435 a stored buying price of 7 becomes 7 * 0 = 0. The pairs of price and
  // privilege have to match the table in KeepUnseenPrices, which puts the hidden prices back on
  // save.
  Ut_Sell_Price = q.FieldByName("Ut_Sell_Price").AsFloat() * CheckPrice(436);
  Ut_BuyPrice = q.FieldByName("Ut_BuyPrice").AsFloat() * CheckPrice(435);
  Ut_HG_Price = q.FieldByName("Ut_HG_Price").AsFloat() * CheckPrice(437);
  Ut_G_Price = q.FieldByName("Ut_G_Price").AsFloat() * CheckPrice(438);
  Ut_Dis_Price = q.FieldByName("Ut_Dis_Price").AsFloat() * CheckPrice(590);
  Ut_Exp_Price = q.FieldByName("Ut_Exp_Price").AsFloat() * CheckPrice(589);
}

int TDC_mat_unit::CheckPrice(int PrivilegeId) const {
  // Without an owning card the privileges decide.
  if (fmaterial && !fmaterial->CheckPricePrivilege()) return 1;
  return FSession->user().Check_privileges(PrivilegeId) ? 1 : 0;
}

double TDC_mat_unit::PriceOfKind(int kind) const {
  // The owner's item id wins over the one read from the row. Without an owner the currency is
  // passed as 0.
  const int item = fmaterial ? fmaterial->MaterialId() : Ut_Mat_ID;
  const int currency = fmaterial ? fmaterial->CurrencyId() : 0;
  const double rate = FSession->AccFunctions()->GetCurrencyEqual(currency, TDateTime(0));
  TPriceLookup more;
  more.SecondaryPrtype = -1;
  more.GetCostPrice = true;
  return static_cast<double>(TDc_StorPricing(*FSession).GetMatPriceWithPS(kind, item, Ut_Id, currency, rate, false, 0, more));
}

// The quenda:: prefix is needed: inside the class a bare ToJson would find this member and not the
// free function.
boost::json::object TDC_mat_unit::ToJson(const TQuendaRtti* ctx) const { return quenda::ToJson(*this, ctx); }

}  // namespace quenda
