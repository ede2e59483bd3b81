// TMarluxGridCell: the object behind one cell of a grid. It does not hold the cell's text (the
// grid's store does); it carries what the store cannot: appearance, change tracking against the
// value the cell had before the user changed it, icons and error codes, named values, and typed
// access (AsInteger, AsFloat, AsDate, ...) that converts between the stored text and values. The
// same conversion, run the other way on every write (GetValueByType), normalises what a user or
// a program writes by the column's data type.
//
// Cells are made on first use by their column with the grid's cell class and handed out with
// Col and Row set to the current position. To keep a large grid small, a cell holds only its
// position and change state; everything else lives in a part created on the first write of a
// value that differs from the defaults, so reading an untouched property costs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/variant.h"
#include "grid/control/grid_types.h"

namespace quenda {

class TMarluxGridCellIcon;
class TMarluxGridCellIcons;
class TMarluxGridCellSubObject;
class TGridStrings;
struct TGridBitmap;

// The name of the icon that shows a cell's first error code and the cell's own icon.
inline constexpr const char* kCellStaticIcon = "Cell_StaticIcon1";

class TMarluxGridCell {
 public:
  TMarluxGridCell(TMarluxStringGrid* Owner, int ACol, int ARow);
  virtual ~TMarluxGridCell();
  TMarluxGridCell(const TMarluxGridCell&) = delete;
  TMarluxGridCell& operator=(const TMarluxGridCell&) = delete;

  TMarluxStringGrid& Grid() const { return *grid_; }
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetPosition(int ACol, int ARow) {
    col_ = ACol;
    row_ = ARow;
  }
  TMarluxGridCol* ColObj() const;
  TMarluxGridRow* RowObj() const;

  // ---- virtual slots ---------------------------------------------------------------------
  virtual void AssignStyle(const TMarluxGridCell* Source);
  // The text to store for a written text, by the column's data type (see the class comment).
  virtual std::string GetValueByType(const std::string& Value, const std::string& OldValue, bool UserInput);
  // What a program's write stores in a number, date or time column when the conversion needs
  // nothing but the column and the text; none for other types and texts.
  static std::optional<std::string> ProgramTypedText(const TMarluxGridCol& Col, const std::string& Value);
  virtual void CopyFromCell(TMarluxGridCell& SrcCell);
  virtual bool IsEmpty();
  virtual void RefreshErrorCell();
  virtual bool IsErrorCell() const;

  // ---- typed access ----------------------------------------------------------------------
  std::string AsString() const;
  void SetAsString(const std::string& Value);
  int AsInteger() const;
  void SetAsInteger(int Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  double GetAsFloatDef(double Default) const;
  TDateTime AsDate() const;
  void SetAsDate(TDateTime Value);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime Value);
  TDateTime AsTime() const;
  void SetAsTime(TDateTime Value);
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  int AsPickList() const;
  void SetAsPickList(int Value);
  TColMultiState AsMultiState() const;
  void SetAsMultiState(TColMultiState Value);
  std::string AsMultiSelection() const;
  void SetAsMultiSelection(const std::string& Value);
  // The text as the grid shows it (row numbers, permission texts, group values, formats).
  std::string DisplayValue();
  // Writes the text into the store without conversion or events.
  void SetDisplayValue(const std::string& Value);
  // The text by the column's type; with Raw the stored text.
  std::string GetTextByColType(bool Raw);

  void ToggleBoolean(bool UserChange);
  void ToggleMultiState(bool UserChange);
  bool IsEqual(double AVal) const;
  bool IsEqual(const std::string& AVal) const;
  bool IsEqual(TDateTime AVal) const;
  bool IsEqual(int AVal) const;
  double GetPrivFloatValue(double DefVal) const;
  // Writes the original text back as a user edit and forgets the record.
  void ResetCell();
  // Computes typed arithmetic ("2+3*4") of a number cell; leaves the text unchanged otherwise.
  // Evaluated here rather than by a select on the grid's database connection: the same figure
  // without a round trip, typed text never reaches the server, and so a grid without a
  // connection computes too.
  void EvalExpressionText(const std::string& Text, std::string& Result) const;

  // ---- change tracking ---------------------------------------------------------------------
  bool Changed() const { return flags_ & kChanged; }
  // "~" when no original is recorded; a record is dropped while the row is not changed.
  std::string OrginalValue();
  std::string OrginalValueAsDisplay();
  // The text of the last accepted write ("~" before the first one).
  std::string LastVal() const;
  bool LastValEquals(const std::string& Value) const;
  void SetLastVal(const std::string& Value);
  std::string PriorVal() const;
  void SetPriorVal(const std::string& Value);
  bool IsCurrUserChanged() const { return flags_ & kCurrUserChanged; }
  void SetIsCurrUserChanged(bool Value) { SetFlag(kCurrUserChanged, Value); }

  // ---- appearance and free slots -------------------------------------------------------------
  const std::string& SecondText() const;
  void SetSecondText(const std::string& Value);
  bool TextWider() const;
  void SetTextWider(bool Value);
  TAlignment TextWiderSide() const;
  void SetTextWiderSide(TAlignment Value);
  int MinHeight() const;
  void SetMinHeight(int Value);
  TCellRemainText CellRemainText() const;
  void SetCellRemainText(TCellRemainText Value);
  TColor Color() const;
  void SetColor(TColor Value);
  TColor FontColor() const;
  void SetFontColor(TColor Value);
  TGridFontSize FontSize() const;
  void SetFontSize(TGridFontSize Value);
  const std::string& VirutalVal() const;
  void SetVirutalVal(const std::string& Value);
  double VirutalFloatVal() const;
  void SetVirutalFloatVal(double Value);
  TGridTextAlignment TextAlign() const;
  void SetTextAlign(TGridTextAlignment Value);  // stores and repaints
  TGridSecondTextPos SecondTextPos() const;
  void SetSecondTextPos(TGridSecondTextPos Value);
  // The cell's own position unless it is stpParent, then the column's.
  TGridSecondTextPos GetSecoundTextPos() const;
  int TextMargin() const;
  void SetTextMargin(int Value);
  int Cursor() const;
  void SetCursor(int Value);
  bool FontBold() const;
  void SetFontBold(bool Value);
  bool FontUnderLine() const;
  void SetFontUnderLine(bool Value);
  TColor GradientBottomLineColor1() const;
  void SetGradientBottomLineColor1(TColor Value);
  TColor GradientBottomLineColor2() const;
  void SetGradientBottomLineColor2(TColor Value);
  const std::string& TempStr() const;
  void SetTempStr(const std::string& Value);
  // A pick list for this cell only (not owned), used instead of the column's.
  TGridStrings* CustomPickList() const;
  void SetCustomPickList(TGridStrings* Value);
  double ProgressValue() const;
  void SetProgressValue(double Value);
  TGridBitmap* Picture() const;
  TGridBitmap& PictureForWrite();
  void FreePicture();
  Variant GetCollectionValue(const std::string& KeyName, const Variant& Default) const;
  void SetCollectionValue(const std::string& KeyName, const Variant& Default, const Variant& Value);
  // The tree-structure data of the cell, made on first read by the registered factory.
  TMarluxGridCellSubObject* TreeStructSubObject();
  TRect GetCellRectClient() const;
  TRect GetCellRectScreen() const;

  // ---- icons and error codes -----------------------------------------------------------------
  TMarluxGridCellIcons* Icons() const;
  TMarluxGridCellIcon* GetCellIcon(const std::string& IconName) const;
  void AddCellIcon(const std::string& IconName, TGridIconStatus AStatus, TMarluxPNGIcon AType, TMarluxPNGSize ASize,
                   const std::string& AHint);
  TGridIconStatus GetCellIconStatus(const std::string& IconName) const;
  TMarluxPNGIcon GetCellIconType(const std::string& IconName) const;
  TMarluxPNGSize GetCellIconSize(const std::string& IconName) const;
  std::string GetCellIconHint(const std::string& IconName) const;
  void SetCellIconStatus(const std::string& IconName, TGridIconStatus Value);
  void SetCellIconType(const std::string& IconName, TMarluxPNGIcon Value);
  void SetCellIconSize(const std::string& IconName, TMarluxPNGSize Value);
  void SetCellIconHint(const std::string& IconName, const std::string& Value);
  void ClearCellIcon(const std::string& IconName);
  // The static icon's properties.
  TGridIconStatus IconStatus() const { return GetCellIconStatus(kCellStaticIcon); }
  void SetIconStatus(TGridIconStatus Value) { SetCellIconStatus(kCellStaticIcon, Value); }
  TMarluxPNGIcon IconType() const { return GetCellIconType(kCellStaticIcon); }
  void SetIconType(TMarluxPNGIcon Value) { SetCellIconType(kCellStaticIcon, Value); }
  TMarluxPNGSize IconSize() const { return GetCellIconSize(kCellStaticIcon); }
  void SetIconSize(TMarluxPNGSize Value) { SetCellIconSize(kCellStaticIcon, Value); }
  std::string IconHint() const { return GetCellIconHint(kCellStaticIcon); }
  void SetIconHint(const std::string& Value) { SetCellIconHint(kCellStaticIcon, Value); }
  void ClearIcon() { ClearCellIcon(kCellStaticIcon); }
  void SetErrorIcon(const std::string& AStr, TMarluxPNGSize Size);
  // The room the icons take at one side (plus 3 pixels of spacing when any; the painter adds
  // the tree indentation at the side the text starts).
  int IconsWidth(TGridIconStatus Side) const;

  void AddErrorCode(int ACode, int FlashTimeOut = 0);
  void RemoveErrorCode(int ACode);
  void ClearAllErrors();
  bool IsErrorCodeExists(int ACode) const;
  std::vector<int> ErrorCodesList() const;

  // Repaint: at the next paint; Redraw: now.
  void Repaint() const;
  void Redraw() const;

  // The data behind every property but the position and change state.
  struct Extra;
  struct History;

 protected:
  Extra& X();
  History& H();
  const Extra* XOrNull() const { return x_.get(); }

 private:
  friend class TMarluxStringGrid;
  friend class TMarluxGridCol;
  enum : uint8_t {
    kChanged = 1,
    kCurrUserChanged = 2,
    kLastValOwn = 4,     // LastVal is kept in Extra (else it is the stored text)
    kLastValTilde = 8,   // LastVal is "~"
    kPriorValOwn = 16,   // PriorVal is kept in Extra (else "~")
    kOriginalOwn = 32,   // an original value is recorded in Extra (else "~")
    kPooled = 64,        // allocated from the grid's cell pool
  };
  void SetFlag(uint8_t f, bool on) { flags_ = on ? (flags_ | f) : (flags_ & ~f); }
  // The grid's store now holds the last accepted text.
  void SetLastValIsStored() { flags_ &= ~(kLastValOwn | kLastValTilde); }
  // The state after a first program write made while the cell had no object yet.
  void SetWrittenState();
  void TakeLastValAsPrior();
  void ClearOriginal();
  void StoreRawIfLastValIsStored(const std::string& stored);
  TColDataType DataType() const;
  void WriteUser(const std::string& Text, bool UserChange);
  void ApplyChangeTracking(const std::string& Work, const std::string& OldValue, bool user);

  TMarluxStringGrid* grid_;
  int col_, row_;
  uint8_t flags_ = kLastValTilde;
  std::unique_ptr<Extra> x_;
  std::unique_ptr<History> h_;
};

using TMarluxGridCellClass = std::function<TMarluxGridCell*(TMarluxStringGrid* Owner, int ACol, int ARow)>;
// Makes a cell's tree-structure data on first read (the tree view registers it; unset: none).
std::function<std::unique_ptr<TMarluxGridCellSubObject>(TMarluxGridCell*)>& GridCellTreeStructFactory();

}  // namespace quenda
