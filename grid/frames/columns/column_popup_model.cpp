/*
 * Holds what the column drop-down shows and turns the user's choices into the column's filters and
 * the grid's sorting. Bind takes a column and Prepare derives the button and page settings, the
 * value list and the custom conditions from it; BuildTree then arranges the values as nodes. The
 * list owns the values and the nodes point into it, so the list must outlive the tree. Ticking a
 * node writes through to its value's IsFilterd, and Apply reads that flag and the edit groups to
 * write the column's filters anew.
 */
#include "grid/frames/columns/column_popup_model.h"

#include <algorithm>
#include <cmath>

#include "grid/control/aggregates.h"
#include "grid/control/filters.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_cell.h"
#include "grid/control/string_grid.h"
#include "grid/frames/columns/columns_text.h"

namespace quenda {

namespace detail_column_popup {

bool IsNumericType(TColDataType t) { return t == dtInteger || t == dtFloat; }
// dtInteger up to dtTime: the types with an order.
bool IsOrderedType(TColDataType t) { return t >= dtInteger && t <= dtTime; }

// A tag without an item gets 9, the image that also stands for no operator.
int OperImage(int Tag) {
  for (const auto& item : TMGColumnPopupModel::OperItems())
    if (item.Tag == Tag) return item.Image;
  return 9;
}

// Gives the value in the form the filter stores it, with dates and times as plain numbers.
// SameTypedValue reads the same field for each type; the two must change together, or ticks would
// not be found again after Apply.
Variant TypedValue(TColDataType t, const TMGColumnPopupModel::TQuickFilterVal& v) {
  switch (t) {
    case dtInteger: return Variant(v.IntVal);
    case dtFloat: return Variant(v.FloatVal);
    case dtDate: return Variant(v.DateVal.Value());
    case dtTime: return Variant(v.TimeVal.Value());
    default: return Variant(v.StringVal);
  }
}

bool SameTypedValue(TColDataType t, const TMGColumnPopupModel::TQuickFilterVal& v, const Variant& f) {
  switch (t) {
    case dtInteger: return v.IntVal == f.AsInt();
    case dtFloat: return v.FloatVal == f.AsFloat();
    case dtDate: return v.DateVal.Value() == f.AsFloat();
    case dtTime: return v.TimeVal.Value() == f.AsFloat();
    default: return v.StringVal == f.AsString();
  }
}

// A partly ticked node does not count itself, but the search goes on into its children and finds
// the ticked one there.
bool AnyChecked(const std::vector<std::unique_ptr<TMGColumnPopupModel::TFilterTreeNode>>& Nodes) {
  return std::any_of(Nodes.begin(), Nodes.end(), [](const auto& n) {
    return n->State == TMGColumnPopupModel::nsChecked || AnyChecked(n->Children);
  });
}

}  // namespace detail_column_popup

using namespace detail_column_popup;

bool IsPopupTextType(TColDataType t) {
  return t == dtDefualt || t == dtString || t == dtPickList || t == dtMultiSelection;
}

// The returned pointer stays good while more values are added or the list is sorted, because each
// value is allocated on its own. Clear ends it.
TMGColumnPopupModel::TQuickFilterVal* TMGColumnPopupModel::TQuickFilterList::AddVal(const std::string& Text) {
  list_.push_back(std::make_unique<TQuickFilterVal>());
  list_.back()->Text = Text;
  return list_.back().get();
}

// Compares whole days, so 45000.25 and 45000.75 count as equal and the stable sort leaves them in
// the order they were added.
void TMGColumnPopupModel::TQuickFilterList::SortByDate() {
  std::stable_sort(list_.begin(), list_.end(), [](const auto& l, const auto& r) {
    return std::trunc(l->DateVal.Value()) < std::trunc(r->DateVal.Value());
  });
}

// The child keeps a plain pointer to this node, so a node must not be moved once it has children.
// The trees hold nodes by unique_ptr, which keeps their addresses fixed as the vectors grow.
TMGColumnPopupModel::TFilterTreeNode& TMGColumnPopupModel::TFilterTreeNode::AddChild(const std::string& Text) {
  Children.push_back(std::make_unique<TFilterTreeNode>());
  Children.back()->Caption = Text;
  Children.back()->Parent = this;
  return *Children.back();
}

// Image 9 and Oper -1 together mean that no operator is chosen.
void TMGColumnPopupModel::TNumricFilterEditGroup::Clear() {
  Image = 9;
  Text.clear();
  EditEnabled = false;
  Oper = -1;
}

// Each item joins an object name, the operator used as its tag, and an image. The name must also
// appear in CaptionTerms to get a caption, and the image must have a sign in the popup's OperSign.
const std::array<TMGColumnPopupModel::TOperItem, 9>& TMGColumnPopupModel::OperItems() {
  static const std::array<TOperItem, 9> items{{{"mnuOperTypeNone", -1, 9},
                                               {"mnuOperTypeEqual", eoEqual, 0},
                                               {"mnuOperTypeNotEqual", eoNotEqual, 1},
                                               {"mnuOperTypeLarger", eoGreater, 2},
                                               {"mnuOperTypeLargerEqual", eoGreaterEqual, 3},
                                               {"mnuOperTypeSmaller", eoSmaller, 4},
                                               {"mnuOperTypeSmallerEqual", eoSmallerEqual, 5},
                                               {"mnuOperTypeContain", eoLike, 6},
                                               {"mnuOperTypeNotContain", eoNotLike, 7}}};
  return items;
}

const std::vector<std::pair<const char*, int>>& TMGColumnPopupModel::CaptionTerms() {
  static const std::vector<std::pair<const char*, int>> terms{
      {"btnCancelSort", 8712},        {"btnClearFilter", 8563},         {"Label2", 25},
      {"Label3", 26},                 {"Label1", 174},                  {"edtTextOper1", 1709},
      {"edtFilterSearch", 482},       {"btnApplyFilter", 496},          {"btnCancel", 91},
      {"lblStats_Count", 6743},       {"lblStats_Total", 3037},         {"lblStats_Avg", 6689},
      {"lblStats_Max", 5988},         {"lblStats_Min", 6687},           {"btnCopyStats", 1187},
      {"mnuOperTypeNone", 1709},      {"mnuOperTypeEqual", 507},        {"mnuOperTypeNotEqual", 4886},
      {"mnuOperTypeLarger", 4970},    {"mnuOperTypeLargerEqual", 4888}, {"mnuOperTypeSmaller", 4972},
      {"mnuOperTypeSmallerEqual", 4890}, {"mnuOperTypeContain", 6856},  {"mnuOperTypeNotContain", 6857},
      {"mnuOperAnd", 3361},           {"N9", 8571}};
  return terms;
}

// A null column only unbinds and empties the tree and the list. Apply, ClearFilter, Sort and
// CalcStatistics use the column or grid without a check, so they need a bound one. The tree goes
// first because its nodes point at the list's values.
void TMGColumnPopupModel::Bind(TMarluxGridCol* ACol) {
  col_ = ACol;
  grid_ = ACol ? &ACol->Grid() : nullptr;
  tree_.clear();
  list_.Clear();
  if (col_) Prepare();
}

void TMGColumnPopupModel::Prepare() {
  TColDataType t = col_->DataType();
  bool sorted = grid_->SortedCol() == col_;
  CancelSortVisible = sorted;
  SortAscImage = IsOrderedType(t) ? 2 : 0;
  SortDesImage = IsOrderedType(t) ? 3 : 1;
  SortAscDown = sorted && col_->SortMode == smAscending;
  SortDesDown = sorted && col_->SortMode == smDescending;
  StatisticsVisible = IsNumericType(t);

  FCustomFilterEnabled = FQuickFilterEnabled = true;
  // -1 marks the column's smallest and largest date as not yet read; LoadCustomFilters tests for
  // it.
  FDateMinVal = FDateMaxVal = TDateTime(-1);
  ClearFilterVisible = !col_->FilterList().Empty();
  ClearFilterCaption = Term(8570) + " \"" + col_->Title() + " \"";
  // A date column's tree is grouped by year and month and takes no search text.
  SearchVisible = t != dtDate && t != dtTime;
  CustomPage = IsNumericType(t) ? cpNumeric : t == dtDate ? cpDate : cpText;
  tree_.clear();
  FillValueList();
  LoadCustomFilters();
}

// The operators not named here, that is equal, not equal and none, are offered for every type.
// Without a column the type counts as dtDefualt.
bool TMGColumnPopupModel::OperVisible(int Tag) const {
  TColDataType t = col_ ? col_->DataType() : dtDefualt;
  switch (Tag) {
    case eoGreater:
    case eoGreaterEqual:
    case eoSmaller:
    case eoSmallerEqual: return IsOrderedType(t);
    case eoLike:
    case eoNotLike: return t == dtDefualt || t == dtString;
    default: return true;
  }
}

// Makes one entry for each distinct text of the column, plus one for the empty value, and ticks
// those that the column's quick filters name.
void TMGColumnPopupModel::FillValueList() {
  list_.Clear();
  TColDataType t = col_->DataType();
  TMarluxGridColValues& values = col_->Values();
  for (int i = 0; i < values.Count(); ++i) {
    TMarluxGridStringVal* v = values.GetVal(i);
    TQuickFilterVal* q = list_.AddVal(v->Value);
    // The typed value comes from the first row that holds this text. If there is no row or no
    // cell, the entry stays in the list with its typed fields untouched.
    TMarluxGridCell* cell = v->RowsList.Count() > 0 ? col_->GetCellObject(v->RowsList[0]->Row()) : nullptr;
    if (!cell) continue;
    switch (t) {
      case dtInteger: q->IntVal = cell->AsInteger(); break;
      case dtFloat: q->FloatVal = cell->AsFloat(); break;
      case dtDate: q->DateVal = cell->AsDate(); break;
      case dtTime: q->TimeVal = cell->AsTime(); break;
      default: q->StringVal = cell->AsString(); break;
    }
  }
  list_.AddVal("");  // the empty value
  if (t == dtDate) list_.SortByDate();
  TMarluxGridFilterList& filters = col_->FilterList();
  for (int f = 0; f < filters.Count(); ++f) {
    const TMarluxGridFilterObj& obj = filters.Get(f);
    if (!obj.IsQuickFilter()) continue;
    // One filter ticks at most one entry, and entries already ticked are passed over. If "1.0" and
    // "1.00" are both in a float column and the filters hold 1 twice, the first filter ticks one
    // text and the second the other.
    for (int i = 0; i < list_.Count(); ++i)
      if (!list_[i].IsFilterd && SameTypedValue(t, list_[i], obj.FilterValue)) {
        list_[i].IsFilterd = true;
        break;
      }
  }
}

void TMGColumnPopupModel::BuildTree(const std::string& SearchText) {
  if (col_ && col_->DataType() == dtDate) BuildDateTree();
  else BuildValueTree(SearchText);
}

// With a search text, matching values go under one search node. Ticked values that do not match
// stay at the top level, so that an active choice remains in view, and the rest are left out. With
// Anna, Bob and Carl, Carl ticked and "an" searched, the search node holds Anna, Carl stands
// beside it and Bob is missing.
void TMGColumnPopupModel::BuildValueTree(const std::string& SearchText) {
  tree_.clear();
  std::string search = Trimmed(SearchText);
  TFilterTreeNode* search_node = nullptr;
  if (!search.empty()) {
    tree_.push_back(std::make_unique<TFilterTreeNode>());
    search_node = tree_.back().get();
    search_node->Caption = Term(2697) + " : " + search;
  }
  for (int i = 0; i < list_.Count(); ++i) {
    TQuickFilterVal& v = list_[i];
    bool match = !search.empty() && ContainsIgnoringCase(v.Text, search);
    if (!search.empty() && !match && !v.IsFilterd) continue;
    TFilterTreeNode* node;
    if (match) {
      node = &search_node->AddChild(v.Text);
    } else {
      tree_.push_back(std::make_unique<TFilterTreeNode>());
      node = tree_.back().get();
      node->Caption = v.Text;
    }
    node->FilterObj = &v;
    node->FilterObjIdx = i;
    node->State = v.IsFilterd ? nsChecked : nsUnchecked;
  }
  if (search_node) {
    search_node->Expanded = true;
    RecalcState(*search_node);
    // RecalcState leaves a node without children as it is, so a search with no match gets its
    // state here.
    if (search_node->Children.empty()) search_node->State = nsUnchecked;
  }
}

// Builds year, month and day levels. Years and months are made when first met, so they come out in
// date order only because FillValueList has sorted the list. Each value gets its own day node: two
// values on one day with different times give two nodes with the same caption.
void TMGColumnPopupModel::BuildDateTree() {
  tree_.clear();
  auto month_name = [this](int m) { return LongMonthName ? LongMonthName(m) : std::to_string(m); };
  for (int i = 0; i < list_.Count(); ++i) {
    TQuickFilterVal& v = list_[i];
    DateParts d = v.DateVal.Date();
    auto year_it = std::find_if(tree_.begin(), tree_.end(), [&](const auto& n) { return n->AYear == d.year; });
    TFilterTreeNode* year;
    if (year_it == tree_.end()) {
      tree_.push_back(std::make_unique<TFilterTreeNode>());
      year = tree_.back().get();
      year->Caption = std::to_string(d.year);
      year->AYear = d.year;
    } else {
      year = year_it->get();
    }
    auto month_it = std::find_if(year->Children.begin(), year->Children.end(),
                                 [&](const auto& n) { return n->AMonth == d.month; });
    TFilterTreeNode* month;
    if (month_it == year->Children.end()) {
      month = &year->AddChild(month_name(d.month));
      month->AYear = d.year;
      month->AMonth = d.month;
    } else {
      month = month_it->get();
    }
    TFilterTreeNode& day = month->AddChild(std::to_string(d.day));
    day.FilterObj = &v;
    day.FilterObjIdx = i;
    day.ADay = d.day;
    // Set only after the day hangs in the tree, because the call also works out the state of its
    // month and year.
    SetNodeState(day, v.IsFilterd ? nsChecked : nsUnchecked);
  }
}

// Looks at the direct children only, so lower levels must be right first. If both days of January
// are ticked and the one of February is not, the months are nsChecked and nsUnchecked, and the
// year becomes nsPartly.
void TMGColumnPopupModel::RecalcState(TFilterTreeNode& Node) {
  if (Node.Children.empty()) return;
  bool all = true, any = false;
  for (const auto& c : Node.Children) {
    all = all && c->State == nsChecked;
    any = any || c->State == nsChecked || c->State == nsPartly;
  }
  Node.State = all ? nsChecked : any ? nsPartly : nsUnchecked;
}

// Passes the state down to the leaves, where it is kept, and works out each parent from its
// children. State is meant to be nsChecked or nsUnchecked, since nsPartly is a result and not a
// choice.
void TMGColumnPopupModel::SetNodeState(TFilterTreeNode& Node, int State) {
  if (Node.Children.empty()) {
    Node.State = State;
  } else {
    for (auto& c : Node.Children) SetNodeState(*c, State);
    RecalcState(Node);
  }
  // This flag, not the node, is what Apply reads and what survives when a new search rebuilds the
  // tree.
  if (Node.FilterObj) Node.FilterObj->IsFilterd = State == nsChecked;
  for (TFilterTreeNode* p = Node.Parent; p; p = p->Parent) RecalcState(*p);
}

// A partly ticked node becomes fully ticked, as a click on a partly ticked Qt check box does.
void TMGColumnPopupModel::ToggleNode(TFilterTreeNode& Node) {
  SetNodeState(Node, Node.State == nsChecked ? nsUnchecked : nsChecked);
}

bool TMGColumnPopupModel::AnyNodeChecked() const { return AnyChecked(tree_); }

// Starts from empty groups and fills them from the filters that are not quick filters. A text or
// numeric column has one place for a custom condition, so if there are several the last one is
// shown.
void TMGColumnPopupModel::LoadCustomFilters() {
  NumricFilterEditGroup1.Clear();
  NumricFilterEditGroup2.Clear();
  TextFilterEditGroup.Clear();
  DateFromChecked = DateToChecked = false;
  ChooseAndOr(0);
  TColDataType t = col_->DataType();
  auto load = [](TNumricFilterEditGroup& g, const Variant& value, TEquationOperation oper) {
    g.EditEnabled = true;
    g.Text = value.AsString();
    g.Oper = oper;
    g.Image = OperImage(oper);
  };
  TMarluxGridFilterList& filters = col_->FilterList();
  for (int f = 0; f < filters.Count(); ++f) {
    const TMarluxGridFilterObj& obj = filters.Get(f);
    if (obj.IsQuickFilter()) continue;
    if (IsPopupTextType(t)) {
      load(TextFilterEditGroup, obj.FilterValue, obj.Oper);
    } else if (IsNumericType(t)) {
      load(NumricFilterEditGroup1, obj.FilterValue, obj.Oper);
      // Without a second condition, group 2 keeps the state from Clear and so shows no operator.
      if (obj.ApplySecVal) {
        load(NumricFilterEditGroup2, obj.SecFilterValue, obj.SecOper);
        AndOrTag = obj.SecIsOr ? 1 : 0;
        AndOrCaption = Term(obj.SecIsOr ? 8571 : 3361);
      }
    }
  }
  if (t == dtDate) {
    // With a date column, both ends of the range start at the column's own smallest and largest
    // value.
    if (FDateMinVal.Value() == -1) FDateMinVal = TDateTime(col_->MinValue());
    if (FDateMaxVal.Value() == -1) FDateMaxVal = TDateTime(col_->MaxValue());
    DateFrom = FDateMinVal;
    DateTo = FDateMaxVal;
  }
}

// Choosing -1 empties the text, puts a hint in its place and locks the edit. Any other operator
// leaves the text alone, so switching from eoGreater to eoSmaller keeps the number typed.
void TMGColumnPopupModel::ChooseOperator(TNumricFilterEditGroup& Group, int Tag) {
  Group.Image = OperImage(Tag);
  Group.EditEnabled = Tag != -1;
  if (Tag == -1) {
    Group.Text.clear();
    Group.TextHint = Term(7937);
  } else {
    Group.TextHint.clear();
  }
  Group.Oper = Tag;
}

void TMGColumnPopupModel::ChooseAndOr(int Tag) {
  AndOrTag = Tag;
  AndOrCaption = Tag == 1 ? Term(8571) : Term(3361);
}

// Acts only while no operator is set, so an operator loaded from an existing filter is kept.
void TMGColumnPopupModel::DefaultTextOperator() {
  if (col_ && IsPopupTextType(col_->DataType()) && TextFilterEditGroup.Oper == -1)
    ChooseOperator(TextFilterEditGroup, eoLike);
}

bool TMGColumnPopupModel::CustomFilterSet() const {
  TColDataType t = col_ ? col_->DataType() : dtDefualt;
  // The first numeric condition decides alone: AddCustomFilter drops the second when the first has
  // no operator.
  if (IsNumericType(t)) return NumricFilterEditGroup1.Oper != -1;
  if (t == dtDate) return DateFromChecked || DateToChecked;
  return TextFilterEditGroup.Oper != -1;
}

bool TMGColumnPopupModel::ApplyEnabled() const {
  return (FQuickFilterEnabled && CustomFilterSet()) || (FCustomFilterEnabled && AnyNodeChecked());
}

// Replaces all of the column's filters. The ticks are read from the value list, so they count
// whether or not the present search shows them. AddValue's last argument is true for these and
// false for the custom conditions. The grid is refreshed once, after all filters are in place.
void TMGColumnPopupModel::Apply() {
  TColDataType t = col_->DataType();
  TMarluxGridFilterList& filters = col_->FilterList();
  filters.Clear();
  for (int i = 0; i < list_.Count(); ++i)
    if (list_[i].IsFilterd) filters.AddValue(TypedValue(t, list_[i]), eoEqual, true);
  AddCustomFilter();
  grid_->RefreshFilter();
  Close();
}

void TMGColumnPopupModel::AddCustomFilter() {
  TColDataType t = col_->DataType();
  TMarluxGridFilterList& filters = col_->FilterList();
  auto oper = [](const TNumricFilterEditGroup& g) { return static_cast<TEquationOperation>(g.Oper); };
  if (IsPopupTextType(t)) {
    std::string text = Trimmed(TextFilterEditGroup.Text);
    // Blanks around the text are cut off, and an empty text adds no filter even when an operator
    // is chosen. Opening a text column and applying at once therefore does not filter by an empty
    // word.
    if (TextFilterEditGroup.Oper != -1 && !text.empty()) filters.AddValue(Variant(text), oper(TextFilterEditGroup), false);
  } else if (IsNumericType(t)) {
    if (NumricFilterEditGroup1.Oper == -1) return;
    TMarluxGridFilterObj* f = filters.AddValue(Variant(TMGGlobalProcs::StrToFloat(NumricFilterEditGroup1.Text, 0)),
                                               oper(NumricFilterEditGroup1), false);
    // Both conditions go into one filter object. "Greater than 10 and at most 20" becomes Oper
    // eoGreater with 10, SecOper eoSmallerEqual with 20, and SecIsOr false.
    if (NumricFilterEditGroup2.Oper != -1) {
      f->ApplySecVal = true;
      f->SecIsOr = AndOrTag == 1;
      f->SecOper = oper(NumricFilterEditGroup2);
      f->SecFilterValue = Variant(TMGGlobalProcs::StrToFloat(NumricFilterEditGroup2.Text, 0));
    }
  } else if (t == dtDate) {
    double from = DateFrom.DateOnly().Value(), to = DateTo.DateOnly().Value();
    // Both boxes ticked give one filter object whose two conditions must both hold; one box alone
    // gives a single open-ended condition.
    if (DateFromChecked && DateToChecked) {
      TMarluxGridFilterObj* f = filters.AddValue(Variant(from), eoGreaterEqual, false);
      f->ApplySecVal = true;
      f->SecIsOr = false;
      f->SecOper = eoSmallerEqual;
      f->SecFilterValue = Variant(to);
    } else if (DateFromChecked) {
      filters.AddValue(Variant(from), eoGreaterEqual, false);
    } else if (DateToChecked) {
      filters.AddValue(Variant(to), eoSmallerEqual, false);
    }
  }
}

void TMGColumnPopupModel::ClearFilter() {
  col_->CancelFilter();
  grid_->RefreshFilter();
  Close();
}

void TMGColumnPopupModel::CancelSort() {
  grid_->CancelSort();
  Close();
}

// The mode is written before the column is handed to the grid, so the grid meets the new direction
// when it takes the column over.
void TMGColumnPopupModel::Sort(TColSortMode Mode) {
  col_->SortMode = Mode;
  grid_->SetSortedCol(col_);
  Close();
}

void TMGColumnPopupModel::CalcStatistics() {
  StatsFieldName = col_->Title();
  for (auto& s : Stats) s.First = s.Second = 0;
  TMarluxGridCol::Statistics s = col_->GetStatistics();
  // The order must match Stats, and with it the labels of the statistics page, because the three
  // are matched by position.
  std::array<std::pair<double, double>, 5> figures{{{s.CountFilterd, s.CountAll},
                                                     {s.TotalFilterd, s.TotalAll},
                                                     {s.AvgFilterd, s.AvgAll},
                                                     {s.MaxFilterd, s.MaxAll},
                                                     {s.MinFilterd, s.MinAll}}};
  bool filtered = grid_->IsFilterd();
  for (size_t i = 0; i < Stats.size(); ++i) {
    // If 4 of 10 rows pass the filter, the count line gets First 4 and Second 10. Without a filter
    // First is 10 and Second keeps the 0 set above.
    Stats[i].First = filtered ? figures[i].first : figures[i].second;
    if (filtered) Stats[i].Second = figures[i].second;
  }
  FMaxValRow = s.NearstMaxRow;
  // Despite its name, this holds a row, like FMaxValRow.
  FMinValCol = s.NearstMinRow;
}

std::string TMGColumnPopupModel::StatValueText(double Value) { return TMGGlobalProcs::FloatToStr(ftNormal, Value); }

// Gives the field name and then a line per figure, with tabs between its name and two numbers and
// "\r" between lines. CalcStatistics must have run for the column, since the name and numbers are
// taken as it left them.
std::string TMGColumnPopupModel::StatisticsText() const {
  std::string text = StatsFieldName;
  for (const TStatRow& row : Stats)
    text += "\r" + Term(row.Term) + "\t" + StatValueText(row.First) + "\t" + StatValueText(row.Second);
  return text;
}

// The row is combined with the bound column, so the focus lands on the cell itself before the
// drop-down closes.
void TMGColumnPopupModel::GoToRow(int ARow) {
  grid_->FocusCell(col_->ColIndex(), ARow);
  Close();
}

}  // namespace quenda
