// TActivities: the process-wide list of window activities (a window id with its name), so that
// a window can be found by its id. Ids may repeat; a lookup answers the earliest. The list owns
// its items: Clear frees them, so references taken before are no longer valid.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quenda {

class TActivity {
 public:
  TActivity(int windows_id, std::string windows_name) : Windows_id(windows_id), Windows_name(std::move(windows_name)) {}
  int Windows_id = 0;
  std::string Windows_name;
  int32_t Perms = 0;
};

class TActivities {
 public:
  void AddItem(int AWindows_id, const std::string& AWindows_name);
  // The first item with that id, or null.
  TActivity* GetActivityByWindowsId(int AWindowsId) const;
  void Clear() { items_.clear(); }
  size_t Count() const { return items_.size(); }

  // The program's one list, empty at start.
  static TActivities& Global();

 private:
  std::vector<std::unique_ptr<TActivity>> items_;
};

}  // namespace quenda
