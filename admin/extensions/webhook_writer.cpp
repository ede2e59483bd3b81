#include "admin/extensions/webhook_writer.h"

#include "core/db/row_statement.h"

namespace quenda {

int64_t insup_webhook(Tconnection& connection, bool IsUpdate, int64_t id, const TWebhookRow& r) {
  TRowStatement st = IsUpdate ? TRowStatement::Update("webhook", "wh_id", id) : TRowStatement::Insert("webhook", "wh_id", id);
  st.SetText("wh_name", r.wh_name)
      .SetInt("wh_event", r.wh_event)
      .SetInt("wh_class", r.wh_class)
      .SetText("wh_url", r.wh_url)
      .SetText("wh_username", r.wh_username)
      .SetText("wh_pwd", r.wh_pwd)
      .SetUuid("wh_uuid", r.wh_uuid);
  return st.Run(connection);
}

}  // namespace quenda
