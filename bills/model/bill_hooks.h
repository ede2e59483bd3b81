// What the bill model needs of the layers above it, registered by them at start-up: whether an
// approval process has started for a record (table catalogue) and the start of a new bill's
// sign-off chain (bill rules). Without a registration no approval has started and no sign-off
// is started.
#pragma once

#include <functional>
#include <string>

#include "agent/common/datetime.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

// True when an approval process has started for the record; may fill the message.
using TBillApprovalCheck = std::function<bool(Tu_session& session, const std::string& table, const std::string& uuid,
                                              OPerationMode mode, std::string& message)>;
void SetBillApprovalCheck(TBillApprovalCheck check);
bool BillApprovalStarted(Tu_session& session, const std::string& table, const std::string& uuid, OPerationMode mode,
                         std::string& message);

// The first sign-off row of a document: branch, sign kind (3 a bill), type, document id and
// number, user order, date, time and privilege level.
struct TDocSignInStart {
  int branch = 0, sign_type = 0, sign_type_id = 0, origin_id = 0, origin_number = 0, user_order = 1;
  TDateTime date, time;
  int level = 0;
};
using TDocSignInStarter = std::function<void(Tu_session& session, const TDocSignInStart& start)>;
void SetDocSignInStarter(TDocSignInStarter starter);
void StartDocSignIn(Tu_session& session, const TDocSignInStart& start);

}  // namespace quenda
