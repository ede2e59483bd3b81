// Shared by the table and hall cards.
#pragma once

namespace quenda {
class TJsonHelper;
class Tu_session;
namespace detail_pos_cards {
// The table card's controls; the hall form repeats them without the hall lookup and with the
// level "0" preselected.
void AddTableControls(TJsonHelper& json, Tu_session& session, bool with_hall);
}  // namespace detail_pos_cards
}  // namespace quenda
