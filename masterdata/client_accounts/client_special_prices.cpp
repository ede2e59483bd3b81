#include "masterdata/client_accounts/client_special_prices.h"

#include "core/db/field.h"
#include "core/db/query.h"
#include "masterdata/client_accounts/described_json_p.h"
#include "session/base/row_read.h"
#include "session/base/session.h"

namespace quenda {

TDC_ClientSpecialPrice::TDC_ClientSpecialPrice(Tu_session&) { Clear(); }

void TDC_ClientSpecialPrice::Clear() {
  id = mat_id = unit_id = client_id = group_id = 0;
  price = 0;
}

boost::json::object TDC_ClientSpecialPrice::ToJson(const TQuendaRtti& ctx, unsigned Visibility) const {
  return DescribedToJson(*this, ctx, Visibility);
}

void TDC_ClientSpecialPrice_List::Load(int AClientId, int AGroupId) {
  TQuery q(&Fsession.SlaveConnection());
  q.SQL().Add("select * from clientspecialpr");
  if (AClientId != 0) q.AddWhereToSql("cps_clientid=" + std::to_string(AClientId));
  if (AGroupId != 0) q.AddWhereToSql("cps_groupid=" + std::to_string(AGroupId));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    auto& p = Add(std::make_unique<TDC_ClientSpecialPrice>(Fsession));
    p.id = RowInt(q, "cps_id");
    p.mat_id = RowInt(q, "cps_matid");
    p.unit_id = RowInt(q, "cps_utid");
    p.client_id = RowInt(q, "cps_clientid");
    p.group_id = RowInt(q, "cps_groupid");
    p.price = q.FieldByName("cps_price").AsFloat();
  }
}

}  // namespace quenda
