#include "pos/kitchen/station_notify.h"

#include <boost/json.hpp>

#include "core/service/callback.h"

namespace quenda {

namespace {
constexpr long long kTablesChangedMsg = 1;
constexpr long long kKitchensRefreshMsg = 2;

// The client reopens itself after a failed send; when even that fails the change is already
// made, and the stations pick it up on their next refresh.
void Broadcast(TBC_CallBack& client, long long kind, const std::string& text) {
  try {
    client.BroadCastMsg(kind, text);
  } catch (const std::exception&) {
  }
}
}  // namespace

void TStationNotifier::NotifyStations(int ATbId1, int ATbId2, int ASecId, int ABillID) const {
  if (RefreshClientsTables)
    RefreshClientsTables(ATbId1, ATbId2, ASecId);
  else
    TableNotifyRefresh(FCallBack, ATbId1, ATbId2, ASecId);
  if (RefreshKitchens)
    RefreshKitchens();
  else if (FCallBack)
    KitchensNotifyRefresh(FCallBack, ABillID);
}

std::string TStationNotifier::TableNotifyMsg(int ATbId1, int ATbId2, int ASecId) {
  boost::json::object o;
  o["tbid1"] = ATbId1;
  o["tbid2"] = ATbId2;
  o["secid"] = ASecId;
  return boost::json::serialize(o);
}

void TStationNotifier::TableNotifyRefresh(TBC_CallBack* ACallBack, int ATbId1, int ATbId2, int ASecId) {
  if (!ACallBack) return;
  Broadcast(*ACallBack, kTablesChangedMsg, TableNotifyMsg(ATbId1, ATbId2, ASecId));
}

void TStationNotifier::KitchensNotifyRefresh(TBC_CallBack* ACallBack, int ABillID) {
  if (!ACallBack) return;
  boost::json::object o;
  o["billid"] = ABillID;
  Broadcast(*ACallBack, kKitchensRefreshMsg, boost::json::serialize(o));
}

}  // namespace quenda
