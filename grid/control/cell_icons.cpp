/*
 * Searches, copies and edits one cell's icon list by walking it in insertion order. GetIconByName
 * is the lookup behind Get_GetOrSetByName, so a name already present is reused and a new icon is
 * appended only when none matches. Each icon is its own heap object, so a returned pointer
 * survives growth of the vector, until Remove or Assign frees that icon.
 */
#include "grid/control/cell_icons.h"

#include "common/text_util.h"

namespace quenda {

void TMarluxGridCellIcons::Assign(const TMarluxGridCellIcons& Source) {
  // Without this test, clearing items_ would also empty Source before anything is copied.
  if (&Source == this) return;
  items_.clear();
  for (const auto& icon : Source.items_) items_.push_back(std::make_unique<TMarluxGridCellIcon>(*icon));
}

int TMarluxGridCellIcons::GetWidths(TGridIconStatus Status) const {
  int sum = 0;
  for (const auto& icon : items_)
    if (icon->Status == Status) sum += icon->GetSizeInt();
  return sum;
}

TMarluxGridCellIcon* TMarluxGridCellIcons::GetIconByName(const std::string& Name) const {
  for (const auto& icon : items_)
    if (SameText(icon->Name, Name)) return icon.get();
  return nullptr;
}

TMarluxGridCellIcon& TMarluxGridCellIcons::Get_GetOrSetByName(const std::string& Name) {
  if (TMarluxGridCellIcon* icon = GetIconByName(Name)) return *icon;
  items_.push_back(std::make_unique<TMarluxGridCellIcon>());
  items_.back()->Name = Name;
  return *items_.back();
}

bool TMarluxGridCellIcons::Remove(const std::string& Name) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (SameText((*it)->Name, Name)) {
      items_.erase(it);
      return true;
    }
  return false;
}

bool TMarluxGridCellIcons::HintsExsist() const {
  for (const auto& icon : items_)
    if (!icon->Hint.empty()) return true;
  return false;
}

}  // namespace quenda
