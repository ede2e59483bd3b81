// The named icons of one grid cell: each has a side of the cell (or none), a built-in icon
// kind, a size and a hint. A cell keeps them in a TMarluxGridCellIcons list, created on first
// use; names compare without regard to case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TMarluxGridCellIcon {
 public:
  std::string Name;
  TGridIconStatus Status = isNone;
  TMarluxPNGIcon IconType = pngNone;
  TMarluxPNGSize Size = size16;
  std::string Hint;

  void Assign(const TMarluxGridCellIcon& Source) { *this = Source; }
  int GetSizeInt() const { return kSizes[Size]; }

 private:
  static constexpr int kSizes[4] = {16, 24, 32, 64};
};

class TMarluxGridCellIcons {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TMarluxGridCellIcon& operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
  const TMarluxGridCellIcon& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
  // Empties the list, then adds a copy of every icon of Source, in its order.
  void Assign(const TMarluxGridCellIcons& Source);
  // The sum of the pixel sizes of the icons at that side.
  int GetWidths(TGridIconStatus Status) const;
  TMarluxGridCellIcon* GetIconByName(const std::string& Name) const;
  TMarluxGridCellIcon& Get_GetOrSetByName(const std::string& Name);
  bool Remove(const std::string& Name);
  bool HintsExsist() const;

 private:
  std::vector<std::unique_ptr<TMarluxGridCellIcon>> items_;
};

}  // namespace quenda
