// The recently used commands of the tree, kept as user option 4055.
#include <algorithm>

#include "common/comma_text.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/menus/menu.h"

namespace quenda {

namespace {
constexpr int kHistoryOption = 4055;
constexpr size_t kHistoryLimit = 10;
}  // namespace

// Newest entries are at the back, and the eleventh pushes out the first. An entry already listed
// keeps its place instead of moving to the back.
void TDC_MenuItems::AddHistory(TDC_Menu* Item) {
  if (!Item || IsHistoryItemExists(Item)) return;
  FHistoryList.push_back(Item);
  if (FHistoryList.size() > kHistoryLimit) FHistoryList.erase(FHistoryList.begin());
}

void TDC_MenuItems::AddHistory(int MenuId) { AddHistory(ItemById(MenuId)); }

bool TDC_MenuItems::IsHistoryItemExists(const TDC_Menu* Item) const {
  return std::find(FHistoryList.begin(), FHistoryList.end(), Item) != FHistoryList.end();
}

void TDC_MenuItems::SAveHistory() {
  std::string text;
  // Stores menu ids from oldest to newest, such as 35003,39012, because pointers mean nothing in
  // the next session.
  for (const TDC_Menu* m : FHistoryList) text += (text.empty() ? "" : ",") + std::to_string(m->MenuId);
  FParentSession->Options().WriteUserOption(kHistoryOption, text, 0, "User_options");
}

// Needs a built tree: ids that ItemById does not find are dropped by AddHistory, so commands the
// user no longer has disappear from the list.
void TDC_MenuItems::LoadHistory() {
  const std::string text = FParentSession->Options().ReadUserOption(kHistoryOption, "", 0, "User_options");
  std::vector<int32_t> ids;
  SplitToIntArray(text, ",", ids, true, false);
  FHistoryList.clear();
  for (int32_t id : ids) AddHistory(id);
}

}  // namespace quenda
