// The value types and enumerations shared by every class of the grid: data types of columns,
// row kinds, colours, rectangles, icons and the small records the grid keeps. Colours are
// 32-bit values with red in the low byte; $20000000 (clDefault) means "the role's own colour"
// and $1FFFFFFF (clNone) "no colour". An Extended that is NaN is "not set".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "core/types/alignment.h"

namespace quenda {

class TMarluxStringGrid;
class TMarluxGridCell;
class TMarluxGridCol;
class TMarluxGridRow;
class TMarluxGridLegend;
class TMarluxGridChangeFlag;
class TMarluxGridAggregate;
class TMarluxGridErrorCode;
class TMarluxGridActionList;
class TMarluxGridSelectionList;

using TColor = int32_t;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clWhite = 0xFFFFFF;
// System colours carry $FF in the high byte and the system colour number in the low byte.
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clGradientInactiveCaption = static_cast<TColor>(0xFF00001Cu);

inline constexpr double kGridNaN = std::numeric_limits<double>::quiet_NaN();

enum TColDataType {
  dtDefualt, dtString, dtInteger, dtFloat, dtDatetime, dtDate, dtTime, dtPic, dtPickList, dtBoolean,
  dtMultiState, dtMultiSelection
};
enum TGroupRowType {
  grtNormal, grtParent, grtChild, grtLastChild, grtFirstChild, grtGroupHeader, grtGroupFooter, grtDiscardRow
};
enum TGridRowChangeStatus { grcsNoChange, grcsNewRow, grcsChanged };

// Row heights are pixels (-1: hidden) and are kept in 16 bits, one per row.
inline int16_t NarrowRowHeight(int Value) {
  return static_cast<int16_t>(Value < INT16_MIN ? INT16_MIN : (Value > INT16_MAX ? INT16_MAX : Value));
}
enum TEquationOperation {
  eoEqual, eoNotEqual, eoLike, eoNotLike, eoGreater, eoSmaller, eoGreaterEqual, eoSmallerEqual
};
enum TColRoundingMode { crmDisplay, crmValue, crmNoRound };
enum TColSortMode { smNotSorted, smAscending, smDescending };
enum TGridBoolean { gbDefualt, gbTrue, gbFalse };
enum TGridColor { gcBlue, gcRed, gcGreen, gcGray, gcYellow, gcOrange, gcLightBlue, gcLightGreen, gcDefualt };
enum TColProgressSource { cpsCurrentCellValue, cpsCurrentCellValueMinMax, cpsConstValue };
enum TGridAggregateType { atCount, atSum, atAvg, atMin, atMax, atAbsMin, atAbsMax };
enum TGridTextAlignment { gtaParent, gtaLeft, gtaCenter, gtaRight };
enum TGridSecondTextPos {
  stpParent, stpHide, stpTopLeft, stpTopRight, stpBottomLeft, stpBottomRight, stpTopCenter, stpBottomCenter
};
enum TGridFontSize { fsSmall, fsNormal, fsLarge, fsLargest };
enum TCellRemainText { rtNone, rtLeft, rtRight };
enum TColMultiState { msNormal, msOk, msCancel };
enum TGridIconStatus { isNone, isLeft, isRight, isTop };
enum TMarluxPNGSize { size16, size24, size32, size64 };
enum TCellVAlignment { vaTop, vaCenter, vaBotttom };
enum TGridViewType { gvtDetails, gvtPivot, gvtGroup, gvtChart };
enum TSortType { stNormalSort, stGroupSort, stTreeSort, stOrginalSort };
enum TGridEditMode { edUnknown, edCanEdited, edReadonly };
enum TGridRowDeleteMode { drmKeyDelete, drmRangeDelete, drmArrayDelete, drmSingleDelete, drmFixedDelete };
enum TGridRowInsertMode { irmKeyInsert, irmSingleInsert, irmMultiInsert, irmInsertGroupFooter };
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The built-in icon kinds, in their stored order.
enum TMarluxPNGIcon {
  pngNone, pngAdvance, pngApproval, pngAvailableUpdates, pngBookmark2, pngCalendar, pngCancel2, pngCancel,
  pngChecked, pngCheckmark, pngCircledDown2, pngCircledDown, pngCircledLeft2, pngCircledLeft, pngCircledRight2,
  pngCircledRight, pngCircledUp, pngDelete, pngDelete2, pngEdit, pngError, pngHighPriority, pngInfo, pngKey,
  pngLowPriority, pngMediumPriority, pngMenu, pngMinus, pngPlus, pngRedo, pngRefresh, pngReturn, pngSave,
  pngSearch, pngSynchronize, pngTrash, pngUndo, pngUncheckedCheckbox, pngCheckedCheckbox,
  pngIndeterminateCheckbox, pngPrint, pngCafe, pngCookMale, pngCookingPot, pngDelivery, pngInTransit,
  pngRestaurant, pngShipped, pngTruck, pngWaiter, pngUpGreen, pngDownGreen, pngUpRed, pngDownRed, pngBOOKMARK,
  pngPIN, pngSTARFILLED, pngUNPIN2, pngCIRCLED0, pngCIRCLED1, pngCIRCLED2, pngCIRCLED3, pngCIRCLED4,
  pngCIRCLED5, pngCIRCLED6, pngCIRCLED7, pngCIRCLED8, pngCIRCLED9, pngMessage, pngNewMessage, pngDashBoard,
  pngLocation, pngWhatsapp, pngTelegram, pngSMS, pngcopy, pngpaste, pngopenview, pngpowerbi, pngbluecircle,
  pngbluesquere, pngblueheart, pngredcircle, pngredsquere, pngredheart, pnggreencircle, pnggreensquere,
  pnggreenheart
};

enum TGridAdvanceOption {
  gaoAdvanceInputMode, gaoMarkOnChange, gaoGroupOnChange, gaoPasteAsBitmap, gaoUserInputCOl, gaoZoom,
  gaoHotHoverSelection, gaoCutToClipboard, gaoAdvanceReplace, gaoSerilizerRect
};
enum TFrameSpecification {
  fsChart, fsPivot, fsFullScreen, fsSnapButton, fsStatusBar, fsTitleBar, fsSearchBar, fsGroup, fsAggregates,
  fsCustomColumns, fsCloneBtn, fsWorkModeButton, fsCompare, fsCustomInputColumn, fsTablesTreeView,
  fsColumnsTreeView
};

// A small set of enumeration members, kept as bits (the sets the grid stores fit 16 bits).
template <typename E>
class TGridSet {
 public:
  constexpr TGridSet() = default;
  constexpr TGridSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= Bit(m);
  }
  static constexpr TGridSet FromBits(uint32_t bits) {
    TGridSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr void Include(E m) { bits_ |= Bit(m); }
  constexpr void Exclude(E m) { bits_ &= ~Bit(m); }
  constexpr uint32_t Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TGridSet a, TGridSet b) { return a.bits_ == b.bits_; }

 private:
  static constexpr uint32_t Bit(E m) { return 1u << static_cast<unsigned>(m); }
  uint32_t bits_ = 0;
};
using TGridAdvanceOptions = TGridSet<TGridAdvanceOption>;
using TFrameSpecifications = TGridSet<TFrameSpecification>;
inline constexpr TFrameSpecifications kAllFrameSpecifications = TFrameSpecifications::FromBits(0xFFFF);

// A range of cells (inclusive) and a cell position of the grid.
struct TGridRect {
  int Left = -1, Top = -1, Right = -1, Bottom = -1;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};
struct TGridCoord {
  int X = -1, Y = -1;
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};
// A pixel rectangle (Right and Bottom exclusive) and a pixel point.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
struct TPoint {
  int X = 0, Y = 0;
};

// A font as the grid's painting uses it.
struct TGridFont {
  std::string Name = "Tahoma";
  int Size = 8;
  TColor Color = clWindowText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  friend bool operator==(const TGridFont&, const TGridFont&) = default;
};

// The form that holds a grid, as far as the grid's model needs it.
struct TGridForm {
  std::string Name;
  int Tag = 0;
  std::string Caption;
  // The form itself (its window), which tells two forms of one class apart; none off screen.
  const void* Handle = nullptr;
  bool SameForm(const TGridForm& Other) const { return this == &Other || (Handle && Handle == Other.Handle); }
};

// The component that owns a grid (a form, a frame, a host object). Grids created without an
// owner are bare in-memory tables: no save options, change flags or frame class.
class TGridOwner {
 public:
  virtual ~TGridOwner() = default;
};

}  // namespace quenda
