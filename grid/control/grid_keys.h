// What the grid's keyboard and mouse handling speaks: Windows virtual-key codes (the widget
// translates its toolkit's keys into them), the shift state bits, the in-place editor's styles
// and what Enter does next.
#pragma once

#include <cstdint>

namespace quenda {

enum : uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_ESCAPE = 27,
  VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
  VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_ADD = 107, VK_SUBTRACT = 109, VK_F2 = 113
};

// Shift state bits (TShiftState).
enum : uint32_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };

enum TMarluxEditStyle { esSimple, esPickList, esMultiSelect, esEllipsis, esCustomEditor };
enum TGridKeyEnterDoEvent { keDoNextCol, keDoNextRow, keDoNothing };

// The fill-series cursor (a small black plus).
inline constexpr int crSerializer = 99;
inline constexpr int crDefault = 0;
// The sizing cursor over a title's border.
inline constexpr int crHSplit = -14;
// The standard cursors a host may give a cell (TMarluxGridCell::SetCursor), by their numbers.
inline constexpr int crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8,
                     crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                     crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
                     crHelp = -20, crHandPoint = -21, crSizeAll = -22;

}  // namespace quenda
