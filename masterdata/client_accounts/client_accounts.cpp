#include "masterdata/client_accounts/client_accounts.h"

#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "masterdata/client_accounts/described_json_p.h"
#include "session/base/row_read.h"
#include "session/base/session.h"

namespace quenda {

TDC_Manipulate::TDC_Manipulate(Tu_session& session) : Fsession(session) { Clear(); }

void TDC_Manipulate::Clear() {
  id = client_id = acc_id = 0;
  Manipulate_Name.clear();
  IsSuplier = false;
  client_accs_uuid = Fsession.Functions()->GetNewUuid(false);
}

boost::json::object TDC_Manipulate::ToJson(const TQuendaRtti& ctx, unsigned Visibility) const {
  return DescribedToJson(*this, ctx, Visibility);
}

void TDC_Manipulate_List::Load(int AClientId) {
  TQuery q(&Fsession.Connection());
  q.SQL().Add("select * from client_accs");
  if (AClientId != 0) q.AddWhereToSql("Client_Id=" + std::to_string(AClientId));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    auto& m = Add(std::make_unique<TDC_Manipulate>(Fsession));
    m.id = RowInt(q, "Client_accId");
    m.client_id = RowInt(q, "Client_Id");
    m.acc_id = RowInt(q, "Acc_Id");
    m.Manipulate_Name = RowText(q, "Client_acc_Type");
    m.IsSuplier = RowYes(q, "IsSuplier");
    m.client_accs_uuid = RowText(q, "client_accs_uuid");
  }
}

}  // namespace quenda
