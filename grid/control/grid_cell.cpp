/*
 * Keeps one grid cell: it turns a written text into the form its column stores, reads it back as
 * typed values or display text, and holds the cell's change history, look, icons and error codes.
 * The text itself stays in the grid, so typed getters and setters go through the grid;
 * GetValueByType converts texts on the way in, GetTextByColType and DisplayValue on the way out.
 * History and appearance sit in two records made on first need by H() and X(), so readers must
 * check a flag or the pointer first. flags_ says which history texts count. Error codes become
 * visible as an icon through RefreshErrorCell.
 */
#include "grid/control/grid_cell.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/comma_text.h"
#include "grid/control/grid_bitmap.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "grid/control/cell_icons.h"
#include "grid/control/change_flags.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_object.h"
#include "grid/control/grid_strings.h"
#include "grid/control/string_grid.h"
#include "helpers/equation/expression.h"
#include "helpers/numbers/number_text.h"

namespace quenda {

// The texts of the change history, kept apart from the appearance so that a cell written twice
// costs three strings and not the whole appearance record.
struct TMarluxGridCell::History {
  // Each string counts only while its own flag is set in flags_ (kLastValOwn, kPriorValOwn,
  // kOriginalOwn). Without the flag it may hold an outdated text and must not be read.
  std::string last_val, prior_val, original;
};

// The initial values here are also what a cell without this record answers, through CellDefaults.
// Changing one changes the look of every cell that never had anything set.
struct TMarluxGridCell::Extra {
  std::string second_text;
  bool text_wider = false;
  TAlignment text_wider_side = taLeftJustify;
  int min_height = 0;
  TCellRemainText remain = rtNone;
  TColor color = clDefault, font_color = clDefault;
  TGridFontSize font_size = fsNormal;
  std::string virtual_val;
  // NaN means that no number is set. Zero is a real value, and DisplayValue shows it.
  double virtual_float = kGridNaN;
  TGridTextAlignment text_align = gtaParent;
  TGridSecondTextPos second_pos = stpParent;
  int text_margin = 0, cursor = 0;
  bool bold = false, underline = false;
  TColor grad1 = clDefault, grad2 = clDefault;
  std::string temp_str;
  // Borrowed: the cell never deletes the list, so it must live as long as the cell may read it.
  TGridStrings* custom_pick = nullptr;
  double progress = 0;
  std::unique_ptr<TGridBitmap> picture;
  std::map<std::string, Variant> values;
  std::unique_ptr<TMarluxGridCellIcons> icons;
  // In the order added and without duplicates. The first one decides the icon of the cell.
  std::vector<int> errors;
  std::unique_ptr<TMarluxGridCellSubObject> tree;
};

namespace {

// One shared constant record lets the getters answer for a cell that has no Extra, without
// allocating one just to read it.
const TMarluxGridCell::Extra& CellDefaults() {
  static const TMarluxGridCell::Extra defaults;
  return defaults;
}

std::string RemoveAll(std::string text, const std::string& part) {
  // An empty part would be found at every position and erase nothing, so the loop below would
  // never end.
  if (part.empty()) return text;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  return text;
}

std::string ReplaceChars(std::string text, std::string_view chars, char with) {
  for (char& c : text)
    if (chars.find(c) != std::string_view::npos) c = with;
  return text;
}

// Multi-selection texts: values to item texts and texts to values, both comma-joined.
std::string SelectionValuesToTexts(const TGridStrings& list, const std::string& values) {
  std::string out;
  std::vector<std::string> parts;
  SplitToStrArray(values, ",", parts, true, false);
  for (const std::string& part : parts) {
    // INT32_MIN marks a part that is not a number. Such parts drop out, as do values the list does
    // not know, so a text made only of item names gives an empty result; GetValueByType takes that
    // as the sign to try the names instead.
    int v = TMGGlobalProcs::StrToInt(part, INT32_MIN);
    if (v == INT32_MIN) continue;
    int i = IndexOfValueObject(list, v);
    if (i >= 0) out = AddCommaItem(out, list.Strings(i));
  }
  return out;
}

std::string SelectionTextsToValues(const TGridStrings& list, const std::string& texts) {
  std::string out;
  std::vector<std::string> parts;
  SplitToStrArray(texts, ",", parts, true, false);
  for (const std::string& part : parts) {
    // Parts are trimmed and then compared exactly. The first matching item wins when a text occurs
    // twice in the list, and a part without a match is left out.
    std::string t(TrimView(part));
    for (int i = 0; i < list.Count(); ++i)
      if (list.Strings(i) == t) {
        out = AddCommaItem(out, std::to_string(ValueOfObject(list.Objects(i))));
        break;
      }
  }
  return out;
}

// Guards EvalExpressionText: a letter or a comma makes it false. An empty text would pass, so the
// caller rules that out itself.
bool OnlyArithmetic(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '(' || c == ')' || c == '+' || c == '-' ||
           c == '*' || c == '/';
  });
}

}  // namespace

TMarluxGridCell::TMarluxGridCell(TMarluxStringGrid* Owner, int ACol, int ARow) : grid_(Owner), col_(ACol), row_(ARow) {
  // A null owner is refused at once because the methods use grid_ without checking it.
  if (!Owner) EStringGrid::RaiseExp(kOwnerMustBeGrid);
}

// Defined here, where History and Extra are complete types; the unique pointers need that to
// delete them.
TMarluxGridCell::~TMarluxGridCell() = default;

// For writing. Readers use h_ directly, which works because a flag ending in Own is set only after
// this has made the record.
TMarluxGridCell::History& TMarluxGridCell::H() {
  if (!h_) h_ = std::make_unique<History>();
  return *h_;
}

// With both last-value flags cleared, LastVal() answers the grid's raw text again, so the last
// value equals what the cell now holds.
void TMarluxGridCell::SetWrittenState() { flags_ = (flags_ & ~(kLastValOwn | kLastValTilde)) | kCurrUserChanged; }

// For writing only, since the call allocates the record. Readers test x_ and fall back to the
// defaults.
TMarluxGridCell::Extra& TMarluxGridCell::X() {
  if (!x_) x_ = std::make_unique<Extra>();
  return *x_;
}

TMarluxGridCol* TMarluxGridCell::ColObj() const { return grid_->GetColObject(col_); }
TMarluxGridRow* TMarluxGridCell::RowObj() const { return grid_->GetRowObject(row_); }

TColDataType TMarluxGridCell::DataType() const {
  TMarluxGridCol* c = ColObj();
  return c ? c->DataType() : dtDefualt;
}

// ---- change state ---------------------------------------------------------------------------

std::string TMarluxGridCell::LastVal() const {
  // The last value has three states: the mark "~" held as a flag, a text of its own in History,
  // or, with neither flag, whatever raw text the grid holds now.
  if (flags_ & kLastValTilde) return "~";
  if (flags_ & kLastValOwn) return h_->last_val;
  return grid_->RawText(col_, row_);
}

// Checks the states in the same order as LastVal, so it answers the same as comparing LastVal()
// with Value, but without copying the text held in History. The two must be changed together.
bool TMarluxGridCell::LastValEquals(const std::string& Value) const {
  if (flags_ & kLastValTilde) return Value == "~";
  if (flags_ & kLastValOwn) return h_->last_val == Value;
  return grid_->RawText(col_, row_) == Value;
}

void TMarluxGridCell::SetLastVal(const std::string& Value) {
  // The mark "~" is kept as a flag, so it needs no History record. The two flags exclude each
  // other, which is why each branch clears the other one.
  if (Value == "~") {
    flags_ = (flags_ | kLastValTilde) & ~kLastValOwn;
    return;
  }
  H().last_val = Value;
  flags_ = (flags_ | kLastValOwn) & ~kLastValTilde;
}

// While neither flag is set, the last value follows the grid's raw text. This pins the given text,
// so that a later change of the raw text no longer moves the last value. A value already pinned is
// left alone.
void TMarluxGridCell::StoreRawIfLastValIsStored(const std::string& stored) {
  if (flags_ & (kLastValOwn | kLastValTilde)) return;
  H().last_val = stored;
  flags_ |= kLastValOwn;
}

std::string TMarluxGridCell::PriorVal() const { return (flags_ & kPriorValOwn) ? h_->prior_val : "~"; }

void TMarluxGridCell::TakeLastValAsPrior() {
  // Clearing the flag is all that SetPriorVal("~") would do, since PriorVal answers "~" without
  // it.
  if (flags_ & kLastValTilde) flags_ &= ~kPriorValOwn;
  else SetPriorVal(LastVal());
}

void TMarluxGridCell::SetPriorVal(const std::string& Value) {
  if (Value == "~") {
    flags_ &= ~kPriorValOwn;
    return;
  }
  H().prior_val = Value;
  flags_ |= kPriorValOwn;
}

// Only the original goes; the record stays because the last and prior values may still live in it.
void TMarluxGridCell::ClearOriginal() {
  flags_ &= ~kOriginalOwn;
  if (h_) h_->original.clear();
}

// Not a plain getter: once the row no longer counts as changed, the kept original is outdated, and
// it is dropped here on the first read. "~" means that there is none.
std::string TMarluxGridCell::OrginalValue() {
  if (!(flags_ & kOriginalOwn)) return "~";
  TMarluxGridRow* row = RowObj();
  if (row && !row->Changed()) {
    ClearOriginal();
    return "~";
  }
  return h_->original;
}

std::string TMarluxGridCell::OrginalValueAsDisplay() {
  std::string v = OrginalValue();
  TMarluxGridCol* col = ColObj();
  if (col)
    if (const std::string* shown = col->CoverValue(v)) return *shown;
  return v;
}

// Follows user writes only. The first one marks the cell changed and keeps the old text; a later
// one that brings the original back undoes both. For example, old text "5" and input "7" set the
// flag and keep "5"; input "5" then clears the flag and the kept text. The row's status is not set
// back here.
void TMarluxGridCell::ApplyChangeTracking(const std::string& Work, const std::string& OldValue, bool user) {
  if (!user) return;
  TMarluxGridRow* row = RowObj();
  if (!Changed()) {
    SetFlag(kChanged, true);
    if (!(flags_ & kOriginalOwn) && row && row->GridRowChangeStatus != grcsNewRow) {
      // An empty row without a status that gets its first input becomes a new row. No original is
      // kept then, so in such a cell no later text clears the changed flag here.
      if (!row->IsEmpty(true) || row->GridRowChangeStatus != grcsNoChange) {
        H().original = OldValue;
        flags_ |= kOriginalOwn;
        row->GridRowChangeStatus = grcsChanged;
      } else {
        row->GridRowChangeStatus = grcsNewRow;
      }
    }
  } else if ((flags_ & kOriginalOwn) && Work == h_->original) {
    SetFlag(kChanged, false);
    ClearOriginal();
  }
}

namespace detail_grid_cell {

// The typed conversions of written texts that depend only on the column and the text. A user's
// number is kept within the column's limits.
std::string FloatText(const TMarluxGridCol& col, const std::string& work, bool clamp, const std::string& unchanged) {
  // An unreadable text counts as 0. With crmDisplay the text is stored in the wider ftExtendRound
  // form (or ftCurrency), and the column's own FloatType is applied when it is displayed; with
  // crmValue the column's format goes into the stored text itself. Any other mode answers
  // `unchanged`.
  double v = TMGGlobalProcs::StrToFloat(work, 0);
  if (clamp) v = col.ClampToLimits(v);
  if (col.RoundingMode == crmDisplay)
    return TMGGlobalProcs::FloatToStr(col.FloatType == ftCurrency ? ftCurrency : ftExtendRound, v);
  if (col.RoundingMode == crmValue) return TMGGlobalProcs::FloatToStr(col.FloatType, v);
  return unchanged;
}

std::string IntegerText(const TMarluxGridCol& col, const std::string& work, bool user) {
  if (!user) return std::to_string(TMGGlobalProcs::StrToInt(work, 0));
  // A user's text is read as a float, brought within the limits and then cut toward zero: 7.9
  // gives 7 and -7.9 gives -7, as long as the limits allow them.
  double v = col.ClampToLimits(TMGGlobalProcs::StrToFloat(work, 0));
  return std::to_string(static_cast<int64_t>(std::trunc(v)));
}

std::string TimeText(std::string work) {
  // Three or more characters without a separator are split after the second: "1230" becomes
  // "12:30" and "123" becomes "12:3". Anything past the fourth character is dropped. "12" is too
  // short and stays, while "12.30" already has a separator and only has it replaced.
  if (Utf8Length(work) >= 3 && work.find_first_of(". ,:") == std::string::npos)
    work = Utf8Copy(work, 1, 2) + ":" + Utf8Copy(work, 3, 2);
  return ReplaceChars(work, " .,", ':');
}

std::string DateSeparators(const std::string& work) {
  return ReplaceChars(work, ".,-/\\ ", GridProgramOptions().GridFormatSettings.DateSeparator);
}

}  // namespace detail_grid_cell

// The conversion for a program's text when no cell is needed. nullopt means that the column and
// the text do not settle it: a float handler is set, the date is incomplete, or the type is not
// handled here. Cover values, prefix and suffix are not looked at. The results must stay in step
// with the branches of GetValueByType for texts that are not a user's.
std::optional<std::string> TMarluxGridCell::ProgramTypedText(const TMarluxGridCol& Col, const std::string& Value) {
  switch (Col.DataType()) {
    case dtFloat:
      if (Col.Grid().OnSetFloatValue) return std::nullopt;
      // A blank text stays blank; without the test it would be read as the default 0 and stored as
      // a number.
      return TrimView(Value).empty() ? Value : detail_grid_cell::FloatText(Col, Value, false, Value);
    case dtInteger: return TrimView(Value).empty() ? Value : detail_grid_cell::IntegerText(Col, Value, false);
    case dtTime: return detail_grid_cell::TimeText(Value);
    case dtDate: {
      // A day alone (or day and month) is completed from the old date: that needs the cell.
      std::string text = detail_grid_cell::DateSeparators(Value);
      size_t len = Utf8Length(text);
      if (len == 1 || len == 2) return std::nullopt;
      return text;
    }
    default: return std::nullopt;
  }
}

// ---- conversion of written texts --------------------------------------------------------------

std::string TMarluxGridCell::GetValueByType(const std::string& Value, const std::string& OldValue, bool UserInput) {
  // Texts of the fixed rows return before the change tracking and conversion, exactly as written.
  if (row_ < grid_->FixedRows()) return Value;
  TMarluxGridCol* col = ColObj();
  if (!col) return Value;
  TColDataType type = col->DataType();
  bool user = UserInput || grid_->IsUserUpdateing();
  // The common case, a program's text kept as it is, without copies.
  if (!user && (type == dtDefualt || type == dtString || type == dtDatetime || type == dtPic || type == dtBoolean ||
                type == dtMultiState) &&
      !col->HasCoverValues() && col->SuffixText.empty() && col->PrefixText.empty() && !grid_->OnGetCellGetValByType)
    return Value;
  // `result` is what will be stored and `work` is the text being interpreted. A type without a
  // case in the switch below keeps `result`, the text as written.
  std::string result = Value;
  std::string work = Value;
  bool from_map = false;
  // A shown text from the column's cover map is turned back into its stored value first. from_map
  // then keeps a float from being clamped, since the value came from the column's own map.
  if (const std::string* stored = col->CoverValueInvert(Value)) {
    work = *stored;
    from_map = true;
  }
  // Done before any number is read: with the suffix " kg", the text "12 kg" is interpreted as
  // "12".
  if (!col->SuffixText.empty() || !col->PrefixText.empty()) work = RemoveAll(RemoveAll(work, col->SuffixText), col->PrefixText);
  // Runs before the handler and the type conversion, so it compares the stripped text and not the
  // converted result.
  ApplyChangeTracking(work, OldValue, user);
  if (grid_->OnGetCellGetValByType) {
    std::string nv = result;
    bool handled = false;
    grid_->OnGetCellGetValByType(*grid_, this, col->DataType(), UserInput, OldValue, nv, handled);
    work = nv;
    // A handler that sets `handled` has the last word. Otherwise its text still goes through the
    // conversion for the type.
    if (handled) return nv;
  }
  switch (col->DataType()) {
    case dtFloat: {
      if (TrimView(work).empty()) break;
      // The handler takes the place of FloatText, so neither limits nor rounding are applied to
      // what it answers.
      if (grid_->OnSetFloatValue) {
        std::string out = work;
        grid_->OnSetFloatValue(this, work, out);
        result = out;
        break;
      }
      result = detail_grid_cell::FloatText(*col, work, user && !from_map, result);
      break;
    }
    case dtInteger:
      if (!TrimView(work).empty()) result = detail_grid_cell::IntegerText(*col, work, user);
      break;
    case dtTime: result = detail_grid_cell::TimeText(work); break;
    case dtDate: {
      work = detail_grid_cell::DateSeparators(work);
      size_t len = Utf8Length(work);
      if (len == 1 || len == 2) {
        // The typed day is put into the month of the old date: with 15 March 2024 in the cell, "7"
        // gives 7 March 2024. An old date in 1900 or earlier counts as none, and today supplies
        // the month and year.
        TDateTime base = TMGGlobalProcs::StrToDate(OldValue, TDateTime(0));
        if (user) base = TDateTime(col->ClampToLimits(base.Value()));
        if (base.Date().year <= 1900) base = Today();
        DateParts d = base.Date();
        int day = TMGGlobalProcs::StrToInt(work, 1);
        // A day the month does not have leaves the base date as it is: "31" over 10 April stays 10
        // April.
        if (TDateTime::IsValidDate(d.year, d.month, day)) base = TDateTime::FromDate(d.year, d.month, day);
        result = TMGGlobalProcs::DateToStr(base);
      } else {
        result = work;
      }
      break;
    }
    case dtPickList: {
      work = std::string(TrimView(work));
      TGridStrings* list = CustomPickList();
      if (!list) list = &col->PickList();
      // With no items there is nothing to check against, so the text is kept as written.
      if (list->Empty()) break;
      // The first item's object tells the kind of list: nonzero means that the items carry values.
      // With "Low" = 10 and "High" = 20, both "20" and "High" store "High", while "30" matches
      // nothing and stores an empty text.
      if (list->Objects(0) != 0) {
        int value = TMGGlobalProcs::StrToInt(work, INT32_MIN);
        if (value == INT32_MIN) value = static_cast<int>(ValueObjectOfText(*list, work));
        int i = IndexOfValueObject(*list, value);
        result = i >= 0 ? list->Strings(i) : "";
      } else {
        int pos = TMGGlobalProcs::StrToInt(work, -1);
        // In a plain list a number is an index only if it is not an item itself. With the items
        // "2", "4", "6", the text "2" stays "2", but "1" becomes "4". What is still not in the
        // list afterwards is stored as empty.
        if (pos >= 0 && pos < list->Count() && list->IndexOf(work) < 0) work = list->Strings(pos);
        result = list->IndexOf(work) >= 0 ? std::string(TrimView(work)) : "";
      }
      break;
    }
    case dtMultiSelection: {
      const TGridStrings& list = col->PickList();
      // The text is first read as values. Only if none of them is known is it read as item texts;
      // the way to values and back then drops the texts that the list lacks.
      result = SelectionValuesToTexts(list, work);
      if (result.empty()) result = SelectionValuesToTexts(list, SelectionTextsToValues(list, work));
      break;
    }
    default: break;
  }
  return result;
}

// ---- typed access ----------------------------------------------------------------------------

std::string TMarluxGridCell::AsString() const { return grid_->GetCells(col_, row_); }
void TMarluxGridCell::SetAsString(const std::string& Value) { grid_->SetCells(col_, row_, Value); }

int TMarluxGridCell::AsInteger() const {
  int v = 0;
  TMarluxGridCol* col = ColObj();
  // If the column can supply the number itself, the text is not read. Otherwise an unreadable text
  // counts as 0.
  if (col && col->GetIntValue(row_, v)) return v;
  return TMGGlobalProcs::StrToInt(AsString(), 0);
}

void TMarluxGridCell::SetAsInteger(int Value) { grid_->SetIntegerCell(col_, row_, Value); }

double TMarluxGridCell::GetAsFloatDef(double Default) const {
  std::string text = AsString();
  double v = TMGGlobalProcs::StrToFloat(text, Default);
  // The handler sees the text together with the number read from it, or the default, and may
  // replace that number.
  if (grid_->OnGetFloatValue) grid_->OnGetFloatValue(const_cast<TMarluxGridCell*>(this), text, v);
  return v;
}

double TMarluxGridCell::AsFloat() const { return GetAsFloatDef(0); }

void TMarluxGridCell::SetAsFloat(double Value) { grid_->SetFloatCell(col_, row_, Value); }

TDateTime TMarluxGridCell::AsDate() const {
  std::string text = AsString();
  // An unreadable text answers -1 here but 0 in AsDateTime.
  TDateTime v = TMGGlobalProcs::StrToDate(text, TDateTime(-1));
  if (grid_->OnGetDateValue) grid_->OnGetDateValue(const_cast<TMarluxGridCell*>(this), text, v);
  return v;
}

void TMarluxGridCell::SetAsDate(TDateTime Value) { grid_->SetDateCell(col_, row_, Value); }

// Day and time are read apart and then added. For a day with 18:00 behind it, the part before the
// first space gives the whole number and the time gives 0.75. Subtracting the floor keeps the time
// within 0 to 1 even for a negative value.
TDateTime TMarluxGridCell::AsDateTime() const {
  std::string text = AsString();
  // The day comes from the date part of a "date time" text too.
  std::string_view day_text = TrimView(text);
  day_text = day_text.substr(0, day_text.find(' '));
  TDateTime d = TMGGlobalProcs::StrToDate(std::string(day_text), TDateTime(0));
  if (grid_->OnGetDateValue) grid_->OnGetDateValue(const_cast<TMarluxGridCell*>(this), text, d);
  double time = GridStrToDateTime(text, TDateTime(0)).Value();
  return TDateTime(std::trunc(d.Value()) + (time - std::floor(time)));
}

void TMarluxGridCell::SetAsDateTime(TDateTime Value) {
  std::string day = TMGGlobalProcs::DateToStr(TDateTime(std::trunc(Value.Value())));
  if (grid_->OnSetDateValue) grid_->OnSetDateValue(this, day, day);
  // The single space matters: AsDateTime takes everything before the first space as the day.
  SetAsString(day + " " + GridTimeToStr(TDateTime(Value.TimeOnly())));
}

TDateTime TMarluxGridCell::AsTime() const { return GridStrToDateTime(AsString(), TDateTime(0)); }

void TMarluxGridCell::SetAsTime(TDateTime Value) {
  SetAsString(FormatDateTime(grid_->DisplayFormat.TimeFormat, Value));
}

bool TMarluxGridCell::AsBoolean() const {
  TMarluxGridCol* col = ColObj();
  return col && AsString() == col->BooleanTrueText;
}

void TMarluxGridCell::SetAsBoolean(bool Value) { grid_->SetBooleanCell(col_, row_, Value); }

// Answers the item's value if the list carries values, otherwise the index, with -1 for a text not
// in the list. A missing column or an empty list gives 0.
int TMarluxGridCell::AsPickList() const {
  TMarluxGridCol* col = ColObj();
  if (!col) return 0;
  const TGridStrings& list = CustomPickList() ? *CustomPickList() : col->PickList();
  if (list.Empty()) return 0;
  std::string text = AsString();
  if (list.Objects(0) != 0) return static_cast<int>(ValueObjectOfText(list, text));
  for (int i = 0; i < list.Count(); ++i)
    if (list.Strings(i) == text) return i;
  return -1;
}

// Takes Value in the sense AsPickList answers it, as an item's value or as an index. One that
// matches nothing empties the cell, while a missing column or an empty list leaves it untouched.
void TMarluxGridCell::SetAsPickList(int Value) {
  TMarluxGridCol* col = ColObj();
  if (!col) return;
  const TGridStrings& list = CustomPickList() ? *CustomPickList() : col->PickList();
  if (list.Empty()) return;
  if (list.Objects(0) != 0) {
    int i = IndexOfValueObject(list, Value);
    SetAsString(i >= 0 ? list.Strings(i) : "");
    return;
  }
  std::string text = Value >= 0 && Value < list.Count() ? std::string(TrimView(list.Strings(Value))) : "";
  SetAsString(!text.empty() && list.IndexOf(text) >= 0 ? text : "");
}

TColMultiState TMarluxGridCell::AsMultiState() const {
  TMarluxGridCol* col = ColObj();
  if (!col) return msNormal;
  std::string text = AsString();
  const TGridStrings& s = col->MultiStateStrings();
  // The position in the list is cast to the state, so the strings must stand in the order of
  // TColMultiState. Entries after the third are ignored.
  for (int i = 0; i < s.Count() && i < 3; ++i)
    if (s.Strings(i) == text) return static_cast<TColMultiState>(i);
  return msNormal;
}

void TMarluxGridCell::SetAsMultiState(TColMultiState Value) {
  TMarluxGridCol* col = ColObj();
  if (col && Value < col->MultiStateStrings().Count()) SetAsString(col->MultiStateStrings().Strings(Value));
}

std::string TMarluxGridCell::AsMultiSelection() const {
  TMarluxGridCol* col = ColObj();
  if (!col) return {};
  const TGridStrings& list = col->PickList();
  std::string text = AsString();
  // The column's GetMultiSelectionAsString decides what the answer holds: the values of the chosen
  // items, or their texts.
  if (!col->GetMultiSelectionAsString) return SelectionTextsToValues(list, text);
  TGridStrings parts;
  std::vector<std::string> items;
  SplitToStrArray(text, ",", items, true, false);
  for (const std::string& p : items) {
    std::string t(TrimView(p));
    for (int i = 0; i < list.Count(); ++i)
      if (list.Strings(i) == t) {
        parts.Add(t);
        break;
      }
  }
  return parts.CommaText();
}

void TMarluxGridCell::SetAsMultiSelection(const std::string& Value) {
  TMarluxGridCol* col = ColObj();
  if (!col) return;
  if (col->GetMultiSelectionAsString) {
    std::string t = Value;
    // The cell holds its items joined by plain commas, which AsMultiSelection splits again, so
    // quote marks around items are taken off first.
    std::erase(t, '"');
    SetAsString(t);
  } else {
    SetAsString(SelectionValuesToTexts(col->PickList(), Value));
  }
}

std::string TMarluxGridCell::GetTextByColType(bool Raw) {
  std::string s = AsString();
  if (Raw || row_ < grid_->FixedRows()) return s;
  TMarluxGridCol* col = ColObj();
  if (!col) return s;
  // A cover value is final: it gets no number or date format, no prefix and no suffix.
  if (const std::string* shown = col->CoverValue(s)) return *shown;
  // The column's setting wins, and gbDefualt leaves it to the grid. When true, a zero number or a
  // zero time is shown; otherwise it appears as an empty text.
  bool blank = col->ShowBlankValue == gbTrue || (col->ShowBlankValue == gbDefualt && grid_->ShowBlankValue);
  std::string text;
  switch (col->DataType()) {
    case dtInteger:
    case dtFloat: {
      if (s.empty()) break;
      double v = AsFloat();
      if (v == 0 && !blank) break;
      if (col->DataType() == dtInteger) {
        std::string f = col->DisplayFormat();
        text = f.empty() ? TMGGlobalProcs::FloatToStr(ftNormal, v) : FormatFloat(f, v);
      } else {
        // A column that does not round shows the wider ftExtendRound form instead of its own float
        // type.
        text = TMGGlobalProcs::FloatToStr(col->RoundingMode == crmNoRound ? ftExtendRound : col->FloatType, v);
      }
      break;
    }
    case dtDatetime: text = AsDateTime().Value() > 10 ? s : ""; break;
    case dtDate: {
      TDateTime d = AsDate();
      // A day count of 100 or less is taken as no date and shown as empty, which also covers the
      // -1 that AsDate answers for an unreadable text.
      if (d.Value() > 100) {
        text = TMGGlobalProcs::DateToStr(d);
        if (grid_->OnSetDateValue) grid_->OnSetDateValue(this, s, text);
      }
      break;
    }
    case dtTime: {
      TDateTime t = AsTime();
      if (t.Value() > 0 || blank) text = FormatDateTime(grid_->DisplayFormat.TimeFormat, t);
      break;
    }
    default: text = s;
  }
  // Only a text that shows something gets its suffix and prefix, so an empty cell does not display
  // a lone unit.
  if (!TrimView(col->SuffixText).empty() && !TrimView(text).empty()) text += col->SuffixText;
  if (!TrimView(col->PrefixText).empty() && !TrimView(text).empty()) text = col->PrefixText + text;
  return text;
}

// The first source that applies wins: the raw text in fixed rows, the row number, the text for
// missing permission, the virtual text and number, and last the cell's own formatted text.
std::string TMarluxGridCell::DisplayValue() {
  if (row_ < grid_->FixedRows()) return AsString();
  TMarluxGridCol* col = ColObj();
  TMarluxGridRow* row = RowObj();
  if (col_ == grid_->RowNumCol() && row && row->VisibleNum > 0) return std::to_string(row->VisibleNum);
  bool no_permission = false;
  std::string text;
  if (col && !col->ShowPermisson) {
    text = col->NoPermissonStr;
    no_permission = true;
  }
  // Checked after the column, so the row's text replaces the column's when both lack permission.
  if (row && !row->ShowPermisson()) {
    text = row->NoPermissonStr();
    no_permission = true;
  }
  if (no_permission && !text.empty()) return text;
  if (row) {
    // These calls must come before the virtual values are read below, so that whatever they change
    // in them is shown at once.
    if (row->RowType == grtGroupFooter) row->CalcGroupFooter();
    if ((row->RowType == grtGroupFooter || row->RowType == grtGroupHeader) && row->GroupChangeFlag() &&
        row->GroupChangeFlag()->CabinetGroup)
      row->GroupChangeFlagTitle();
  }
  double vf = VirutalFloatVal();
  if (std::isnan(vf)) return !VirutalVal().empty() ? VirutalVal() : GetTextByColType(false);
  std::string number = TMGGlobalProcs::FloatToStr(ftNormal, vf);
  // A virtual text and number are shown together: "Sum" and 12 give "Sum: 12".
  return VirutalVal().empty() ? number : VirutalVal() + ": " + number;
}

void TMarluxGridCell::SetDisplayValue(const std::string& Value) {
  // With virtual data, writes made while the controls are disabled are dropped.
  if (grid_->VirtualData() && grid_->DisableControl()) return;
  // Goes to the grid's StoreWrite and not through SetCells, the way SetAsString takes.
  grid_->StoreWrite(col_, row_, Value);
  if (grid_->VirtualData() && grid_->AutoRefresh()) {
    grid_->InvalidateCell(col_, row_);
    // The editor covers the current cell only, so it needs refreshing just when that is this cell.
    if (grid_->View && grid_->Col() == col_ && grid_->Row() == row_) grid_->View->InvalidateEditor();
  }
}

void TMarluxGridCell::WriteUser(const std::string& Text, bool UserChange) {
  if (!UserChange) {
    SetAsString(Text);
    return;
  }
  grid_->BeginUpdate(true);
  try {
    SetAsString(Text);
  } catch (...) {
    // The update must be closed on failure as well, or the grid would stay inside it after the
    // exception.
    grid_->EndUpdate();
    throw;
  }
  grid_->EndUpdate();
}

void TMarluxGridCell::ToggleBoolean(bool UserChange) {
  TMarluxGridCol* col = ColObj();
  if (col) WriteUser(AsBoolean() ? col->BooleanFalseText : col->BooleanTrueText, UserChange);
}

void TMarluxGridCell::ToggleMultiState(bool UserChange) {
  TColMultiState s = AsMultiState();
  TMarluxGridCol* col = ColObj();
  // There is nothing to swap in the normal state. AsMultiState also answers it for a text it does
  // not know, so toggling never overwrites such a text.
  if (s == msNormal || !col) return;
  WriteUser(col->MultiStateStrings().Strings(s == msOk ? msCancel : msOk), UserChange);
}

bool TMarluxGridCell::IsEqual(double AVal) const {
  double v = AsFloat();
  // The allowed difference grows with the size of the numbers: 1e-12 up to 1, and 1e-6 at a
  // million. This lets 0.1 + 0.2 equal 0.3. NaN equals nothing.
  return std::fabs(v - AVal) <= 1e-12 * std::max({1.0, std::fabs(v), std::fabs(AVal)});
}

bool TMarluxGridCell::IsEqual(const std::string& AVal) const {
  std::string s = AsString();
  if (s.empty() || AVal.empty()) return s.empty() && AVal.empty();
  return SameText(s, AVal);
}

bool TMarluxGridCell::IsEqual(TDateTime AVal) const { return AsDate() == AVal; }
bool TMarluxGridCell::IsEqual(int AVal) const { return AsInteger() == AVal; }

bool TMarluxGridCell::IsEmpty() {
  switch (DataType()) {
    case dtDatetime:
    case dtDate:
    case dtTime: return AsDateTime().Value() <= 0;
    case dtInteger:
    case dtFloat: return TrimView(AsString()) == "0";
    default: return AsString().empty();
  }
}

// DefVal is answered only if there is no such row or it has no cell object. A cell that is found
// but holds no number gives what AsFloat reads, which is 0 unless a handler replaces it.
double TMarluxGridCell::GetPrivFloatValue(double DefVal) const {
  int r = grid_->GetPrivVisibleRow(row_, 255);
  TMarluxGridCell* prev = r >= 0 ? grid_->GetCellObj(col_, r) : nullptr;
  return prev ? prev->AsFloat() : DefVal;
}

void TMarluxGridCell::ResetCell() {
  if (!(flags_ & kOriginalOwn)) return;
  grid_->SetCol(col_);
  grid_->SetRow(row_);
  // Copied first, because a user write that restores the original makes ApplyChangeTracking clear
  // h_->original while the text is still in use.
  std::string v = h_->original;
  grid_->ChangeCell(col_, row_, true, v);
  ClearOriginal();
  SetFlag(kChanged, false);
}

void TMarluxGridCell::EvalExpressionText(const std::string& Text, std::string& Result) const {
  // Result starts as the text itself, so every early return and failure keeps what was typed. Only
  // arithmetic is replaced: "(2+3)*4" becomes "20", while "12" has no operator and stays.
  Result = Text;
  std::string_view t = TrimView(Text);
  if (t.empty() || Text.find_first_of("+-*/") == std::string::npos || grid_->EditorUpdateCount > 0) return;
  if (!OnlyArithmetic(Text)) return;
  try {
    Result = FloatToStr(Expression::Compile(t).Evaluate());
  } catch (const ExpressionError& e) {
    // Recognised by the start of the message, so the wording in the expression code must not
    // change alone. Other errors, such as an unfinished "2+", keep the text.
    if (std::string_view(e.what()).starts_with("Division by zero")) Result = "0";
  }
}

void TMarluxGridCell::CopyFromCell(TMarluxGridCell& SrcCell) { SetAsString(SrcCell.AsString()); }

void TMarluxGridCell::AssignStyle(const TMarluxGridCell* Source) {
  if (!Source) {
    // A new cell has no Extra, so copying from it sets the style back to the defaults. The inner
    // call has a source and does not recurse further.
    TMarluxGridCell fresh(grid_, col_, row_);
    AssignStyle(&fresh);
    return;
  }
  const Extra& s = Source->x_ ? *Source->x_ : CellDefaults();
  // With no record on either side both already show the defaults, and nothing needs allocating.
  if (!x_ && !Source->x_) return;
  Extra& d = X();
  // Only part of the record is taken over. Error codes, collection values, progress and the tree
  // object stay this cell's own.
  d.second_text = s.second_text;
  d.color = s.color;
  d.font_color = s.font_color;
  d.font_size = s.font_size;
  d.virtual_val = s.virtual_val;
  d.virtual_float = s.virtual_float;
  d.text_align = s.text_align;
  d.text_margin = s.text_margin;
  d.cursor = s.cursor;
  d.bold = s.bold;
  d.underline = s.underline;
  d.grad1 = s.grad1;
  d.grad2 = s.grad2;
  d.picture.reset();
  if (Source->x_) Source->x_->picture.reset();
  if (s.icons) {
    // The icons are copied into a set of this cell's own, because each cell owns and deletes its
    // set.
    if (!d.icons) d.icons = std::make_unique<TMarluxGridCellIcons>();
    d.icons->Assign(*s.icons);
  } else {
    d.icons.reset();
  }
  // The source's list is not taken over; the cell goes back to the column's pick list.
  d.custom_pick = nullptr;
}

// ---- appearance --------------------------------------------------------------------------------

#define QUENDA_CELL_PROPERTY(Type, Getter, Setter, field)                 \
  Type TMarluxGridCell::Getter() const { return x_ ? x_->field : CellDefaults().field; } \
  void TMarluxGridCell::Setter(Type Value) { X().field = Value; }

// The getters made here never allocate, but each setter creates the record even when it writes a
// default. None of these setters repaints, so the caller has to ask for that.
QUENDA_CELL_PROPERTY(bool, TextWider, SetTextWider, text_wider)
QUENDA_CELL_PROPERTY(TAlignment, TextWiderSide, SetTextWiderSide, text_wider_side)
QUENDA_CELL_PROPERTY(int, MinHeight, SetMinHeight, min_height)
QUENDA_CELL_PROPERTY(TCellRemainText, CellRemainText, SetCellRemainText, remain)
QUENDA_CELL_PROPERTY(TColor, Color, SetColor, color)
QUENDA_CELL_PROPERTY(TColor, FontColor, SetFontColor, font_color)
QUENDA_CELL_PROPERTY(TGridFontSize, FontSize, SetFontSize, font_size)
QUENDA_CELL_PROPERTY(double, VirutalFloatVal, SetVirutalFloatVal, virtual_float)
QUENDA_CELL_PROPERTY(TGridSecondTextPos, SecondTextPos, SetSecondTextPos, second_pos)
QUENDA_CELL_PROPERTY(int, TextMargin, SetTextMargin, text_margin)
QUENDA_CELL_PROPERTY(int, Cursor, SetCursor, cursor)
QUENDA_CELL_PROPERTY(bool, FontBold, SetFontBold, bold)
QUENDA_CELL_PROPERTY(bool, FontUnderLine, SetFontUnderLine, underline)
QUENDA_CELL_PROPERTY(TColor, GradientBottomLineColor1, SetGradientBottomLineColor1, grad1)
QUENDA_CELL_PROPERTY(TColor, GradientBottomLineColor2, SetGradientBottomLineColor2, grad2)
QUENDA_CELL_PROPERTY(TGridStrings*, CustomPickList, SetCustomPickList, custom_pick)
QUENDA_CELL_PROPERTY(double, ProgressValue, SetProgressValue, progress)
#undef QUENDA_CELL_PROPERTY

const std::string& TMarluxGridCell::SecondText() const { return x_ ? x_->second_text : CellDefaults().second_text; }
const std::string& TMarluxGridCell::VirutalVal() const { return x_ ? x_->virtual_val : CellDefaults().virtual_val; }
void TMarluxGridCell::SetVirutalVal(const std::string& Value) {
  // Clearing the text of a cell without a record changes nothing, so none is made for it.
  if (x_ || !Value.empty()) X().virtual_val = Value;
}
const std::string& TMarluxGridCell::TempStr() const { return x_ ? x_->temp_str : CellDefaults().temp_str; }
void TMarluxGridCell::SetTempStr(const std::string& Value) { X().temp_str = Value; }
TGridTextAlignment TMarluxGridCell::TextAlign() const { return x_ ? x_->text_align : gtaParent; }

void TMarluxGridCell::SetTextAlign(TGridTextAlignment Value) {
  X().text_align = Value;
  Repaint();
}

TGridSecondTextPos TMarluxGridCell::GetSecoundTextPos() const {
  TGridSecondTextPos own = SecondTextPos();
  // stpParent leaves the choice to the column; without a column the second text stays hidden.
  if (own != stpParent) return own;
  TMarluxGridCol* col = ColObj();
  return col ? col->SecondTextPos : stpHide;
}

void TMarluxGridCell::SetSecondText(const std::string& Value) {
  if (Value == SecondText()) return;
  TMarluxGridCol* col = ColObj();
  // The first second text in a column that hides them switches the display on for the whole
  // column, so the other cells that follow the column are affected too.
  if (col && col->SecondTextPos == stpHide && SecondText().empty()) {
    col->SecondTextPos = stpBottomRight;
    col->SetSecoundTextWarped(true);
  }
  X().second_text = Value;
  Repaint();
}

TGridBitmap* TMarluxGridCell::Picture() const { return x_ ? x_->picture.get() : nullptr; }

TGridBitmap& TMarluxGridCell::PictureForWrite() {
  // X() in the test creates the record, which is why x_ can be used directly afterwards.
  if (!X().picture) x_->picture = std::make_unique<TGridBitmap>();
  return *x_->picture;
}

void TMarluxGridCell::FreePicture() {
  if (x_) x_->picture.reset();
}

Variant TMarluxGridCell::GetCollectionValue(const std::string& KeyName, const Variant& Default) const {
  if (!x_) return Default;
  auto it = x_->values.find(KeyName);
  return it == x_->values.end() ? Default : it->second;
}

// The middle argument plays no part: a value equal to the default is stored like any other.
void TMarluxGridCell::SetCollectionValue(const std::string& KeyName, const Variant&, const Variant& Value) {
  X().values[KeyName] = Value;
}

std::function<std::unique_ptr<TMarluxGridCellSubObject>(TMarluxGridCell*)>& GridCellTreeStructFactory() {
  // Built on the first call, so another source file can register its factory during static
  // initialisation, whatever the order.
  static std::function<std::unique_ptr<TMarluxGridCellSubObject>(TMarluxGridCell*)> factory;
  return factory;
}

TMarluxGridCellSubObject* TMarluxGridCell::TreeStructSubObject() {
  // Made on first request and then owned by the cell. Without a registered factory the answer is
  // null, and no record is allocated for it.
  if ((!x_ || !x_->tree) && GridCellTreeStructFactory()) X().tree = GridCellTreeStructFactory()(this);
  return x_ ? x_->tree.get() : nullptr;
}

TRect TMarluxGridCell::GetCellRectClient() const { return grid_->CellRect(col_, row_); }

TRect TMarluxGridCell::GetCellRectScreen() const { return grid_->CellRectScreen(col_, row_); }

void TMarluxGridCell::Repaint() const { grid_->InvalidateCell(col_, row_); }

void TMarluxGridCell::Redraw() const {
  if (grid_->View) grid_->View->RedrawCell(col_, row_);
}

// ---- icons -----------------------------------------------------------------------------------

TMarluxGridCellIcons* TMarluxGridCell::Icons() const { return x_ ? x_->icons.get() : nullptr; }

TMarluxGridCellIcon* TMarluxGridCell::GetCellIcon(const std::string& IconName) const {
  return Icons() ? Icons()->GetIconByName(IconName) : nullptr;
}

void TMarluxGridCell::AddCellIcon(const std::string& IconName, TGridIconStatus AStatus, TMarluxPNGIcon AType,
                                  TMarluxPNGSize ASize, const std::string& AHint) {
  if (!X().icons) x_->icons = std::make_unique<TMarluxGridCellIcons>();
  // Icons are found by name, so adding one under a name already in use overwrites it and does not
  // put a second beside it.
  TMarluxGridCellIcon& icon = x_->icons->Get_GetOrSetByName(IconName);
  icon.Status = AStatus;
  icon.IconType = AType;
  icon.Size = ASize;
  icon.Hint = AHint;
  Repaint();
}

TGridIconStatus TMarluxGridCell::GetCellIconStatus(const std::string& IconName) const {
  auto* i = GetCellIcon(IconName);
  return i ? i->Status : isNone;
}
TMarluxPNGIcon TMarluxGridCell::GetCellIconType(const std::string& IconName) const {
  auto* i = GetCellIcon(IconName);
  return i ? i->IconType : pngCancel;
}
TMarluxPNGSize TMarluxGridCell::GetCellIconSize(const std::string& IconName) const {
  auto* i = GetCellIcon(IconName);
  return i ? i->Size : size16;
}
std::string TMarluxGridCell::GetCellIconHint(const std::string& IconName) const {
  auto* i = GetCellIcon(IconName);
  return i ? i->Hint : "";
}

namespace {
// Changes one member of the named icon, creating the icon if it is missing. Unlike AddCellIcon, it
// repaints only if the value really differs.
template <typename T, typename Member>
void SetIconField(TMarluxGridCell& cell, std::unique_ptr<TMarluxGridCellIcons>& icons, const std::string& name,
                  Member member, const T& value) {
  if (!icons) icons = std::make_unique<TMarluxGridCellIcons>();
  TMarluxGridCellIcon& icon = icons->Get_GetOrSetByName(name);
  if (icon.*member == value) return;
  icon.*member = value;
  cell.Repaint();
}
}  // namespace

void TMarluxGridCell::SetCellIconStatus(const std::string& IconName, TGridIconStatus Value) {
  SetIconField(*this, X().icons, IconName, &TMarluxGridCellIcon::Status, Value);
}
void TMarluxGridCell::SetCellIconType(const std::string& IconName, TMarluxPNGIcon Value) {
  SetIconField(*this, X().icons, IconName, &TMarluxGridCellIcon::IconType, Value);
}
void TMarluxGridCell::SetCellIconSize(const std::string& IconName, TMarluxPNGSize Value) {
  SetIconField(*this, X().icons, IconName, &TMarluxGridCellIcon::Size, Value);
}
void TMarluxGridCell::SetCellIconHint(const std::string& IconName, const std::string& Value) {
  SetIconField(*this, X().icons, IconName, &TMarluxGridCellIcon::Hint, Value);
}

void TMarluxGridCell::ClearCellIcon(const std::string& IconName) {
  if (Icons() && Icons()->Remove(IconName)) Repaint();
}

void TMarluxGridCell::SetErrorIcon(const std::string& AStr, TMarluxPNGSize Size) {
  // Uses the same icon name as RefreshErrorCell, so a later change of the error codes replaces or
  // removes this icon.
  AddCellIcon(kCellStaticIcon, isLeft, pngError, Size, AStr);
}

int TMarluxGridCell::IconsWidth(TGridIconStatus Side) const {
  int w = Icons() ? Icons()->GetWidths(Side) : 0;
  // The gap of 3 is added only where there are icons: a width of 16 becomes 19, but 0 stays 0.
  if (w > 0) w += 3;
  return w;
}

// ---- error codes -------------------------------------------------------------------------------

bool TMarluxGridCell::IsErrorCodeExists(int ACode) const {
  return x_ && std::find(x_->errors.begin(), x_->errors.end(), ACode) != x_->errors.end();
}

std::vector<int> TMarluxGridCell::ErrorCodesList() const { return x_ ? x_->errors : std::vector<int>{}; }

void TMarluxGridCell::AddErrorCode(int ACode, int FlashTimeOut) {
  // A code already present is ignored completely: no handler runs and the hint does not flash
  // again.
  if (IsErrorCodeExists(ACode)) return;
  X().errors.push_back(ACode);
  // The row keeps track of cells and not of codes, so it is told only about the first one.
  // RemoveErrorCode does the reverse when the last one goes.
  if (x_->errors.size() == 1)
    if (TMarluxGridRow* row = RowObj()) row->AddErrorCell(ColObj());
  if (grid_->OnSetErrorCell) grid_->OnSetErrorCell(*grid_, this, grid_->GetErrorCode(ACode));
  RefreshErrorCell();
  if (FlashTimeOut > 0) grid_->EGrid().DoShowCellIconHint(this, FlashTimeOut);
}

void TMarluxGridCell::RemoveErrorCode(int ACode) {
  if (!x_ || x_->errors.empty()) return;
  auto it = std::find(x_->errors.begin(), x_->errors.end(), ACode);
  if (it != x_->errors.end()) x_->errors.erase(it);
  // The row drops this column only once no code is left; until then the cell still counts as an
  // error cell.
  if (x_->errors.empty())
    if (TMarluxGridRow* row = RowObj()) row->RemoveErrorCell(ColObj());
  if (grid_->OnUnSetErrorCell) grid_->OnUnSetErrorCell(*grid_, this, grid_->GetErrorCode(ACode));
  RefreshErrorCell();
}

// Removes the codes one at a time through RemoveErrorCode, so that the row, the handler and the
// icon follow. Each turn erases the front code, which ends the loop unless a handler keeps adding
// new ones.
void TMarluxGridCell::ClearAllErrors() {
  while (x_ && !x_->errors.empty()) RemoveErrorCode(x_->errors.front());
}

bool TMarluxGridCell::IsErrorCell() const { return x_ && !x_->errors.empty(); }

void TMarluxGridCell::RefreshErrorCell() {
  if (!IsErrorCell()) {
    ClearCellIcon(kCellStaticIcon);
    return;
  }
  // The oldest code is the one shown: with 4 and then 9 the icon is that of 4, and once 4 is
  // removed, that of 9.
  TMarluxGridErrorCode* code = grid_->GetErrorCode(x_->errors.front());
  // AddCellIcon overwrites every field, so the present size is read and passed back in; without an
  // icon yet that is size16. A code the grid does not know gets the information icon and an empty
  // hint.
  if (code)
    AddCellIcon(kCellStaticIcon, isLeft, code->Icon, GetCellIconSize(kCellStaticIcon), code->Title);
  else
    AddCellIcon(kCellStaticIcon, isLeft, pngInfo, GetCellIconSize(kCellStaticIcon), "");
}

}  // namespace quenda
