// The writer of webhook definitions, beside the webhook card that saves through it.
#pragma once

#include <cstdint>
#include <string>

namespace quenda {

class Tconnection;

struct TWebhookRow {
  std::string wh_name;
  int64_t wh_event = 0, wh_class = 0;
  std::string wh_url, wh_username, wh_pwd, wh_uuid;
};

// Inserts under the given id (0: automatic) or updates it.
int64_t insup_webhook(Tconnection& connection, bool IsUpdate, int64_t id, const TWebhookRow& row);

}  // namespace quenda
