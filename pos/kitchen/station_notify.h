// Telling the other sales terminals and the kitchen screens that a table or a kitchen order
// changed. A controller with a user interface passes its two events; one without (behind a
// web or service call) broadcasts on the server service's callback channel instead:
//   1  tables changed,   text {"tbid1":..,"tbid2":..,"secid":..}  (0 where not concerned)
//   2  kitchens refresh, text {"billid":..}
// A failed broadcast is the channel client's business (it reopens itself); notifying never
// raises because of it.
#pragma once

#include <functional>
#include <string>

namespace quenda {

class TBC_CallBack;

using TRefreshClientsTables = std::function<void(int ATbId1, int ATbId2, int ASecId)>;
using TRefreshRefreshKitchens = std::function<void()>;

class TStationNotifier {
 public:
  // CallBack: the controller's own channel client (null when it was given a table event).
  TStationNotifier(TRefreshClientsTables RefreshClientsTables, TRefreshRefreshKitchens RefreshKitchens,
                   TBC_CallBack* CallBack)
      : RefreshClientsTables(std::move(RefreshClientsTables)),
        RefreshKitchens(std::move(RefreshKitchens)),
        FCallBack(CallBack) {}

  // The tables through the table event or the channel, then the kitchens through the
  // kitchen event or, when the controller has a channel client, the channel.
  void NotifyStations(int ATbId1, int ATbId2, int ASecId, int ABillID) const;

  static std::string TableNotifyMsg(int ATbId1, int ATbId2, int ASecId);
  static void TableNotifyRefresh(TBC_CallBack* ACallBack, int ATbId1, int ATbId2, int ASecId);
  static void KitchensNotifyRefresh(TBC_CallBack* ACallBack, int ABillID);

  TRefreshClientsTables RefreshClientsTables;
  TRefreshRefreshKitchens RefreshKitchens;
  TBC_CallBack* CallBack() const { return FCallBack; }

 private:
  TBC_CallBack* FCallBack;
};

}  // namespace quenda
