/*
 * Appends activities to a list and finds them by a linear scan from the front; Global builds its
 * list on the first call.
 */
#include "stock/service/activities.h"

namespace quenda {

void TActivities::AddItem(int AWindows_id, const std::string& AWindows_name) {
  items_.push_back(std::make_unique<TActivity>(AWindows_id, AWindows_name));
}

TActivity* TActivities::GetActivityByWindowsId(int AWindowsId) const {
  for (const auto& item : items_)
    if (item->Windows_id == AWindowsId) return item.get();
  return nullptr;
}

TActivities& TActivities::Global() {
  static TActivities list;
  return list;
}

}  // namespace quenda
