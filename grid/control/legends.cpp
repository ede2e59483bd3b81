/*
 * Chooses how cells and rows look by testing values against ordered conditions and rows against
 * expressions. A grid's legends own their conditions and an optional expression object; GetStyle
 * merges the first condition that holds into the legend's own look, and LegendByExperVal picks the
 * first legend whose expression is above zero for a row. Order of creation is therefore priority
 * in both searches. Columns are remembered by name, so that ReRelateColsWithLegends can bind them
 * again.
 */
#include "grid/control/legends.h"

#include <algorithm>

#include "common/text_util.h"
#include "grid/control/exper_obj.h"
#include "grid/control/filters.h"
#include "grid/control/grid_colors.h"
#include "grid/control/string_grid.h"

namespace quenda {


// The font is copied from the grid, so a later change of the grid's font does not reach this
// condition.
TMarluxGridCondation::TMarluxGridCondation(TMarluxStringGrid* Owner) : Font(Owner->Font) {}

bool TMarluxGridCondation::IsTrue(const Variant& Value) const {
  return GridEquationTest(EquationOperation, EquationValue, Value);
}

// Each condition has its own allocation, so the returned reference survives further New calls and
// ends with Clear.
TMarluxGridCondation& TMarluxGridCondations::New(const std::string& Name) {
  list_.push_back(std::make_unique<TMarluxGridCondation>(grid_));
  list_.back()->Name = Name;
  return *list_.back();
}

TMarluxGridCondation& TMarluxGridCondations::New(const std::string& Name, const std::string& Caption,
                                                 TEquationOperation Operation, const Variant& Value, TColor Color,
                                                 TColor FontColor, TGridBoolean IsBold) {
  TMarluxGridCondation& c = New(Name);
  c.Caption = Caption;
  c.EquationOperation = Operation;
  c.EquationValue = Value;
  c.Color = Color;
  c.Font.Color = FontColor;
  c.FontBold = IsBold;
  return c;
}

TMarluxGridCondation* TMarluxGridCondations::GetCondation(const Variant& Value) const {
  for (const auto& c : list_)
    if (c->IsTrue(Value)) return c.get();
  return nullptr;
}

// ---- legend ---------------------------------------------------------------------------------

TMarluxGridLegend::TMarluxGridLegend(TMarluxStringGrid* Owner) : Font(Owner->Font), grid_(Owner), condations_(Owner) {}
// Defined here because destroying exper_ needs the full TMarluxGridExperObj type, which the header
// only declares.
TMarluxGridLegend::~TMarluxGridLegend() = default;

TColor TMarluxGridLegend::Color() const { return StyleColor(color_); }

// Compares with the stored colour, not with what Color() returns under the active style.
void TMarluxGridLegend::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  grid_->Invalidate();
}

void TMarluxGridLegend::SetFoucsedColor(TColor Value) {
  if (Value == foucsed_color_) return;
  foucsed_color_ = Value;
  grid_->Invalidate();
}

std::string TMarluxGridLegend::ExperStr() const { return exper_ ? exper_->Exper() : ""; }

// The expression object is created on first use and then kept, even if the text is later emptied.
void TMarluxGridLegend::SetExperStr(const std::string& Value) {
  if (!exper_) exper_ = std::make_unique<TMarluxGridExperObj>(grid_);
  exper_->SetExper(Value);
}

// Every field of style_ is refilled first, so nothing remains from the condition that matched the
// previous value.
TMarluxGridCellsStyle& TMarluxGridLegend::GetStyle(const Variant& Value) {
  style_.Font = Font;
  style_.Color = color_;
  style_.FoucsedColor = foucsed_color_;
  style_.FontBold = Font.Bold ? gbTrue : gbDefualt;
  TMarluxGridCondation* c = condations_.GetCondation(Value);
  if (!c) return style_;
  // In a condition clDefault means "keep the legend's colour". Any other value replaces it, clNone
  // included.
  if (c->Font.Color != clDefault) style_.Font.Color = c->Font.Color;
  if (c->Color != clDefault) style_.Color = c->Color;
  if (c->FoucsedColor != clDefault) style_.FoucsedColor = c->FoucsedColor;
  style_.FontBold = c->FontBold;
  return style_;
}

bool TMarluxGridLegend::IsExperTrue(int ARow) const { return exper_ && exper_->CalcExper(ARow) > 0; }

void TMarluxGridLegend::AddReleatedCol(const std::string& ColName) {
  if (ColName.empty() || std::find(releated_cols_.begin(), releated_cols_.end(), ColName) != releated_cols_.end()) return;
  releated_cols_.push_back(ColName);
}

// Loops over a copy of the names, so the loop stays valid even if SetLegend leads to
// AddReleatedCol on this legend. Names without a column are passed over but stay recorded.
void TMarluxGridLegend::ReRelateColsWithLegends() {
  for (const std::string& name : std::vector<std::string>(releated_cols_))
    if (TMarluxGridCol* col = grid_->ColByName(name)) col->SetLegend(this);
}

// Writes the fields directly, so nothing is repainted or bound here; the copied names take effect
// with ReRelateColsWithLegends.
void TMarluxGridLegend::Assign(const TMarluxGridLegend& Source) {
  color_ = Source.Color();
  Font = Source.Font;
  foucsed_color_ = Source.foucsed_color_;
  releated_cols_ = Source.releated_cols_;
}

// ---- legends --------------------------------------------------------------------------------

TMarluxGridLegend& TMarluxGridLegends::New(const std::string& Name) {
  list_.push_back(std::make_unique<TMarluxGridLegend>(grid_));
  list_.back()->Name = Name;
  return *list_.back();
}

TMarluxGridLegend& TMarluxGridLegends::New(const std::string& Name, const std::string& Caption, TColor Color,
                                           TColor FontColor, bool IsBold) {
  TMarluxGridLegend& l = New(Name);
  l.Caption = Caption;
  l.SetColor(Color);
  // Equal colours would make the text invisible: clRed on clRed is stored as clDefault.
  l.Font.Color = FontColor == Color ? clDefault : FontColor;
  l.Font.Bold = IsBold;
  return l;
}

// Letter case is ignored. New does not check for duplicates, so of two equal names the older
// legend is found.
TMarluxGridLegend* TMarluxGridLegends::LegendByName(const std::string& Name) const {
  for (const auto& l : list_)
    if (SameText(l->Name, Name)) return l.get();
  return nullptr;
}

TMarluxGridLegend* TMarluxGridLegends::LegendByExperVal(int ARow) const {
  for (const auto& l : list_)
    if (l->IsExperTrue(ARow)) return l.get();
  return nullptr;
}

void TMarluxGridLegends::ReRelateColsWithLegends() {
  for (const auto& l : list_) l->ReRelateColsWithLegends();
}

void TMarluxGridLegends::Assign(const TMarluxGridLegends& Source) {
  // Assigning to itself would grow list_ while the loop walks it, which invalidates the iterators.
  if (&Source == this) return;
  for (const auto& l : Source.list_) New(l->Name).Assign(*l);
}

// Legends without an expression have a null ExperObj and are passed over.
bool TMarluxGridLegends::ExpersUseCol(const TMarluxGridCol* Col) const {
  for (const auto& l : list_)
    if (l->ExperObj() && l->ExperObj()->VarCols().IsContain(Col)) return true;
  return false;
}

}  // namespace quenda
