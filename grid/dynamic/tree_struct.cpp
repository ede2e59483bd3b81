/*
 * Shows a grid as a tree by adding group rows to the grid itself, linking each data row to its
 * group through the row's tree sub-object and sorting on an order path such as "1,2,0". Groups
 * come from the shown texts of chosen columns (BuildTreeByCols) or from a catalogue table
 * (AddTreeRows); both create the group rows first, then run AssignRowsToGroups to hang data rows
 * and totals on them, and sort last. The group rows are listed per grid, and taking the tree down
 * sorts them away and cuts them off the end. A fill can free listed rows or columns, so rows are
 * checked against the live ones and columns are found again by name.
 */
#include "grid/dynamic/tree_struct.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <unordered_set>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "catalogue/data_builder_query.h"
#include "catalogue/data_builder_tables.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_icons.h"
#include "grid/control/string_grid.h"
#include "grid/dynamic/dynamic_data_procs.h"

namespace quenda {

namespace detail_tree_struct {

constexpr const char* kTreeStructKind = "TreeStruct";
// Pixels per tree level. GetTextOffset also takes this much for a group's icon, so the text of a
// group row starts one step further in than its indent.
constexpr int kIndent = 16;
// Level colours as red-green-blue.
constexpr uint32_t kLevelRgb[] = {0x7986CB, 0x42A5F5, 0x4CAF50, 0x8D6E63, 0x607D8B, 0xBA68C8, 0xFFC107};

// Folds case one byte at a time, so letters of several bytes are not folded. A text that is the
// start of a longer one comes first, which puts a group "1" ahead of its rows "1,0". The comma
// sorts below the digits, so everything under "1," ends before "10" begins.
int CompareNoCaseText(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i])), cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The first column that shows: captions of group rows go there, as written (whatever the
// column's type).
int CaptionCol(TMarluxStringGrid& g) { return g.GetFirstVisibleCol(0, g.FixedCols()); }

// The row objects the grid holds now: a fill or a delete may have freed rows a tree still lists.
using TLiveRows = std::unordered_set<const TMarluxGridRow*>;
// Holds addresses for comparison only. The set is out of date as soon as rows are added or
// removed, so it is taken afresh for each operation.
TLiveRows LiveRows(TMarluxStringGrid& g) {
  TLiveRows live;
  for (int r = 0; r < g.RowCount(); ++r) live.insert(g.GetRowObject(r));
  return live;
}

// Goes down only into sub-groups that are marked open: a sub-group the user closed comes back into
// view itself, but its rows stay hidden.
void ShowSubRows(TMarluxGridRow* Group, const TLiveRows& Live) {
  for (TMarluxGridRow* sub : RowTreeStruct(*Group).SubRowsList) {
    // The lookup has to come before anything on the row is touched, since the pointer may belong
    // to a freed row.
    if (!Live.count(sub)) continue;
    sub->SetVisible(true);
    TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*sub);
    if (ts.IsGroupRow && ts.UserOpenStatus) ShowSubRows(sub, Live);
  }
}

// Goes through sub-groups whether open or closed and leaves their UserOpenStatus alone, so that
// ShowSubRows can later restore each one as it was.
void HideSubRows(TMarluxGridRow* Group, const TLiveRows& Live) {
  for (TMarluxGridRow* sub : RowTreeStruct(*Group).SubRowsList) {
    if (!Live.count(sub)) continue;
    sub->SetVisible(false);
    if (RowTreeStruct(*sub).IsGroupRow) HideSubRows(sub, Live);
  }
}

void ExpandGroup(TMarluxGridRow* Group, const TLiveRows& Live) {
  RowTreeStruct(*Group).UserOpenStatus = true;
  ShowSubRows(Group, Live);
}

void CollapseGroup(TMarluxGridRow* Group, const TLiveRows& Live) {
  RowTreeStruct(*Group).UserOpenStatus = false;
  HideSubRows(Group, Live);
}

// Drops the group rows the grid no longer holds from its tree list; answers the live rows. A
// new row may sit where a freed one was, so a listed row must still be a group row as well.
TLiveRows PruneTreeRows(TMarluxStringGrid& g) {
  TLiveRows live = LiveRows(g);
  TMarluxGridRowList& list = TMG_DynamicTreeStruc::TreeStructRowsList(g);
  // Runs backwards so that a deletion does not shift the entries still to be checked. The live
  // test stands first because the second one reads the row.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (!live.count(list[i]) || !RowTreeStruct(*list[i]).IsGroupRow) list.Delete(i);
  return live;
}

// Builds the path from the father's, which must be up to date already, then goes down. A group
// with OrderID 2 at the top gets "2", its data rows "2,0" and its first sub-group "2,1". It must
// not be run on the unknown group, whose path "z" would turn into a number.
void RebuildOrderStr(TMarluxGridRow* Row) {
  TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*Row);
  std::string own = ts.IsGroupRow ? std::to_string(ts.OrderID) : "0";
  ts.OrderStr = ts.FatherRow ? RowTreeStruct(*ts.FatherRow).OrderStr + "," + own : own;
  for (TMarluxGridRow* sub : ts.SubRowsList) RebuildOrderStr(sub);
}

// Digits and commas only: the ids of a group list as they reach SQL.
std::string IntegerList(const std::string& Text) {
  std::string out;
  for (char c : Text)
    if ((c >= '0' && c <= '9') || c == ',') out += c;
  return out;
}

}  // namespace detail_tree_struct

using namespace detail_tree_struct;

// BuildColGroups also uses this text as the value to group by, so a blank cell and a cell holding
// exactly this text land in one group.
std::string UnknownTreeGroup() { return TMGGlobalProcs::TranslateLang(10001, "غير معروف"); }

// Levels past either end of the table take the nearest colour. The red and blue bytes are swapped
// for TColor: 0x7986CB becomes 0xCB8679.
TColor TreeLevelColor(int Level) {
  int n = static_cast<int>(std::size(kLevelRgb));
  uint32_t rgb = kLevelRgb[std::clamp(Level, 0, n - 1)];
  return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// A missing sub-object and one of another type both come out of the cast as null and raise, so
// callers use the reference without a check.
TMarluxGridTreeStructRowSubObject& RowTreeStruct(TMarluxGridRow& Row) {
  auto* sub = dynamic_cast<TMarluxGridTreeStructRowSubObject*>(Row.SubObject(kTreeStructKind));
  if (!sub) EStringGrid::RaiseExp("Row tree structure is not registered");
  return *sub;
}

// Drops links without touching the rows they point to, and leaves the row marked open.
void TMarluxGridTreeStructRowSubObject::Reset() {
  SubRowsList.Clear();
  FIconRect = {};
  CurrGroupID = FatherGroupID = TreeLevel = OrderID = 0;
  CurrGroupName.clear();
  FatherGroupName.clear();
  IsGroupRow = IsUnknownGroup = false;
  FatherRow = nullptr;
  OrderStr.clear();
  OrignOrderStr.clear();
  UserOpenStatus = true;
  ReleatedGroup = nullptr;
}

// The list belongs to the grid's data procs rather than to one tree structure, so the static
// methods reach it from the grid alone. Fathers stand in it before their sub-groups.
TMarluxGridRowList& TMG_DynamicTreeStruc::TreeStructRowsList(TMarluxStringGrid& AGrid) {
  return TMG_DynamicDataProcs::GetDataProcs(AGrid).TreeStructRowsList;
}

// ---- key values and groups ---------------------------------------------------------------------

void TMG_DynamicTreeStruc::TRefKeyValueList::Sort() {
  // Descending by key, the order SearchByKey depends on. The sort is stable, so among equal keys
  // the one read first is the one found.
  std::stable_sort(Items.begin(), Items.end(), [](const TRefKeyValue& l, const TRefKeyValue& r) { return l.Key > r.Key; });
}

// Needs Sort to have run. With keys 9, 7, 3 a search for 7 stops at 7, while a search for 5 stops
// at 3, does not match and gives null. The answer points into Items and is good until the list
// changes.
const TMG_DynamicTreeStruc::TRefKeyValue* TMG_DynamicTreeStruc::TRefKeyValueList::SearchByKey(int Key) const {
  auto it = std::lower_bound(Items.begin(), Items.end(), Key, [](const TRefKeyValue& e, int k) { return e.Key > k; });
  return it != Items.end() && it->Key == Key ? &*it : nullptr;
}

std::string TMG_DynamicTreeStruc::TRefKeyValueList::GetKeysAsListStr() const {
  std::string out;
  for (const TRefKeyValue& e : Items) out += (out.empty() ? "" : ",") + std::to_string(e.Key);
  return out;
}

// Merges the id lists of the entries without repeats: "1,2" and "1,3" give "1,2,3". The ids are
// ordered as text, so "10" stands before "2"; that does no harm in FIND_IN_SET, which only asks
// whether an id is present.
std::string TMG_DynamicTreeStruc::TRefKeyValueList::GetGroupIDsAsListStr() const {
  std::set<std::string> ids;
  for (const TRefKeyValue& e : Items) {
    size_t start = 0;
    // The start may equal the length once, after a trailing comma; the empty piece found there is
    // skipped.
    while (start <= e.GroupIDs.size()) {
      size_t at = e.GroupIDs.find(',', start);
      std::string id = e.GroupIDs.substr(start, at == std::string::npos ? std::string::npos : at - start);
      if (!id.empty()) ids.insert(id);
      if (at == std::string::npos) break;
      start = at + 1;
    }
  }
  std::string out;
  for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
  return out;
}

// Counts the groups beneath this one but not the group itself, so callers add 1.
int TMG_DynamicTreeStruc::TRefGroup::TotalCount() const {
  int n = 0;
  for (const auto& s : Sons) n += 1 + s->TotalCount();
  return n;
}

// ---- the structure ---------------------------------------------------------------------------------

TMG_DynamicTreeStruc::TMG_DynamicTreeStruc(TMarluxStringGrid* AGrid, bool AutoDestroy)
    : TMarluxGridObject(AGrid, AutoDestroy) {}

TMG_DynamicTreeStruc* TMG_DynamicTreeStruc::GetGridTreeStruct(TMarluxStringGrid& AGrid) {
  for (TMarluxGridObject* o : AGrid.ReleatedObjects())
    if (auto* s = dynamic_cast<TMG_DynamicTreeStruc*>(o)) return s;
  return nullptr;
}

// Answers the column's level counted from 0, or -1 if it is not a grouping column. CancelTree
// keeps the column list, so a level can still be answered while no tree is shown; DoCancelTree
// empties it.
int TMG_DynamicTreeStruc::IsColUsedByTree(TMarluxGridCol* ACol) {
  if (!ACol) return -1;
  TMG_DynamicTreeStruc* s = GetGridTreeStruct(ACol->Grid());
  if (!s) return -1;
  auto it = std::find(s->FTreeCols.begin(), s->FTreeCols.end(), ACol);
  return it == s->FTreeCols.end() ? -1 : static_cast<int>(it - s->FTreeCols.begin());
}

// Must be called for a father before its sub-groups, because the order of the calls is the order
// of the list. Read-only keeps users from typing over the totals.
void TMG_DynamicTreeStruc::SetUpGroupRow(TMarluxGridRow* Row, int Level) {
  TreeStructRowsList(Grid()).Add(Row);
  Row->SetColor(TreeLevelColor(Level));
  Row->ReadOnly = true;
}

// Has to run before AssignRowsToGroups, which sums exactly these columns. They are collected anew
// for each build, since the columns may have been replaced.
void TMG_DynamicTreeStruc::CollectFloatCols() {
  FFloatColList.clear();
  TMarluxStringGrid& g = Grid();
  for (int c = 0; c < g.ColCount(); ++c)
    if (TMarluxGridCol* col = g.GetColObject(c); col && col->IsDataCol() && col->DataType() == dtFloat)
      FFloatColList.push_back(col);
}

// Creates the group on first need and then hands out the same row, so a tree in which every row
// finds a group has no unknown group.
TMarluxGridRow* TMG_DynamicTreeStruc::GetUnknownGroupRow() {
  if (FUnknownGroupRow) return FUnknownGroupRow;
  // Always a new row: an empty data row taken over would lose its place in the tree.
  TMarluxStringGrid& g = Grid();
  // This adds a row while AssignRowsToGroups is still looping. The loop reads LastDataRow each
  // time, so it reaches the new row and passes over it as a group row.
  g.SetRowCount(g.RowCount() + 1);
  FUnknownGroupRow = g.GetRowObject(g.LastDataRow());
  g.StoreWrite(CaptionCol(g), g.LastDataRow(), UnknownTreeGroup());
  TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*FUnknownGroupRow);
  ts.IsGroupRow = true;
  ts.IsUnknownGroup = true;
  ts.CurrGroupID = -1;
  ts.CurrGroupName = UnknownTreeGroup();
  // A letter sorts after any digit, so this group follows the numbered ones and its rows, at
  // "z,0", follow it.
  ts.OrderStr = ts.OrignOrderStr = "z";
  ts.TreeLevel = 0;
  SetUpGroupRow(FUnknownGroupRow, 0);
  return FUnknownGroupRow;
}

// Gives each data row a father, level, order path and share in the totals. In a tree by a table
// the row's reference value is looked up among the loaded keys; in a tree by columns
// BuildColGroups has already noted the group. The group rows must exist by now, and rows left
// without one go to the unknown group.
void TMG_DynamicTreeStruc::AssignRowsToGroups() {
  TMarluxStringGrid& g = Grid();
  FRefKeyValueList.Sort();
  TMarluxGridRow* previous = nullptr;
  const TMarluxGridRowList& groups = TreeStructRowsList(g);
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) {
    TMarluxGridRow* row = g.GetRowObject(r);
    TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*row);
    if (ts.IsGroupRow) continue;
    ts.SubRowsList.Clear();
    TMarluxGridRow* group = nullptr;
    if (by_table_) {
      const TRefKeyValue* e = FRef ? FRefKeyValueList.SearchByKey(RowReferances(*row).GetRefValue(FRef->RefName)) : nullptr;
      // 0 stands for "no group": the key was not found, and the row ends up under the unknown
      // group.
      ts.CurrGroupID = e ? e->Value : 0;
      ts.CurrGroupName = e ? e->ValueStr : std::string();
      // Neighbouring rows of one group reuse the last answer instead of searching the group rows
      // again. For bills with groups 2, none, 2 the third row searches afresh, because the row
      // before it went to the unknown group.
      if (previous && !RowTreeStruct(*previous).IsUnknownGroup && RowTreeStruct(*previous).CurrGroupID == ts.CurrGroupID) {
        group = previous;
      } else if (ts.CurrGroupID != 0) {
        for (TMarluxGridRow* gr : groups)
          if (!RowTreeStruct(*gr).IsUnknownGroup && RowTreeStruct(*gr).CurrGroupID == ts.CurrGroupID) group = gr;
      }
    } else if (auto* grp = static_cast<TRefGroup*>(ts.ReleatedGroup)) {
      group = grp->ReleatedRow;
    }
    // Data rows of one group share the same path, so this number decides between them and keeps
    // them in the order they had before the tree.
    ts.OrderID = r;
    if (!group) group = GetUnknownGroupRow();
    previous = group;
    TMarluxGridTreeStructRowSubObject& gts = RowTreeStruct(*group);
    gts.SubRowsList.Add(row);
    ts.FatherRow = group;
    ts.OrderStr = gts.OrderStr + ",0";
    ts.OrignOrderStr = gts.OrignOrderStr + ",0";
    ts.TreeLevel = gts.TreeLevel + 1;
    // The totals climb through FatherRow, so this has to follow the linking above.
    for (TMarluxGridCol* col : FFloatColList)
      AddToGroupTotals(col, row, g.GetFloatCellDef(col->ColIndex(), r, 0), 0);
  }
}

// Adds the difference to each group above the row rather than summing again. A change from 2 to 5
// adds 3, taking a sub-group from 2 to 5 and its father from 3 to 6. A row that fails the column's
// sum condition adds 0.
void TMG_DynamicTreeStruc::AddToGroupTotals(TMarluxGridCol* ACol, TMarluxGridRow* Row, double NewValue,
                                            double OldValue) {
  TMarluxStringGrid& g = ACol->Grid();
  double diff = ACol->CheckSumCondtion(Row->Row()) ? NewValue - OldValue : 0;
  for (TMarluxGridRow* f = RowTreeStruct(*Row).FatherRow; f; f = RowTreeStruct(*f).FatherRow) {
    int c = ACol->ColIndex(), r = f->Row();
    g.SetFloatCell(c, r, g.GetFloatCellDef(c, r, 0) + diff);
  }
}

// Keeps the totals in step with a changed cell; texts that are not numbers count as 0. Group rows
// are left out because their figures are already sums. IsShowByTree is off during a build, so
// totals written then do not pass this test.
void TMG_DynamicTreeStruc::SyncCellValue(TMarluxGridCol* ACol, int ARow, const std::string& OldValue,
                                         const std::string& NewValue) {
  if (!ACol || ACol->DataType() != dtFloat || !ACol->Grid().IsShowByTree) return;
  TMarluxGridRow* row = ACol->Grid().GetRowObject(ARow);
  if (!row || RowTreeStruct(*row).IsGroupRow) return;
  AddToGroupTotals(ACol, row, TMGGlobalProcs::StrToFloat(NewValue, 0), TMGGlobalProcs::StrToFloat(OldValue, 0));
}

// The group rows were added at the end of the grid; this sort moves them above their rows, so
// every order path must be set before it.
void TMG_DynamicTreeStruc::FinishTreeRows() {
  TMarluxStringGrid& g = Grid();
  g.DoSort(stTreeSort);
  for (TMarluxGridRow* row : TreeStructRowsList(g)) row->SetHeight(static_cast<int>(1.5 * g.DefaultRowHeight));
}

// Cuts the group rows off by lowering the row count, which takes rows from the end. The sort back
// to the original order therefore has to come first. With 1 fixed row, 3 data rows and 3 group
// rows, 7 becomes 4; at least one data row is kept.
void TMG_DynamicTreeStruc::RemoveTreeRows() {
  TMarluxStringGrid& g = Grid();
  // Without this, group rows that a fill has already freed would still be counted, and as many
  // data rows would be cut in their place.
  PruneTreeRows(g);
  TMarluxGridRowList& list = TreeStructRowsList(g);
  g.IsShowByTree = false;
  g.DoSort(stOrginalSort);
  g.SetRowCount(std::max(g.FixedRows() + 1, g.RowCount() - list.Count()));
  list.Clear();
  // The row is gone with the cut, and GetUnknownGroupRow would otherwise hand out the old pointer.
  FUnknownGroupRow = nullptr;
}

// ---- tree by columns -------------------------------------------------------------------------------

void TMG_DynamicTreeStruc::BuildColGroups() {
  // Walks the grouping columns from left to right for each row, finding or adding a group at each
  // level. KeyID counts from 1 within one father and so repeats across fathers; OrderGroupIDs is
  // the full path. For rows A/x, a/y and B/x the paths are "1,1", "1,2" and "2,1", and the first
  // spelling, "A", names the group.
  TMarluxStringGrid& g = Grid();
  FGroupsList.clear();
  const std::string unknown = UnknownTreeGroup();
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) {
    TRefGroupList* level = &FGroupsList;
    TRefGroup* parent = nullptr;
    for (TMarluxGridCol* col : FTreeCols) {
      std::string text = g.GetDisplayCell(col->ColIndex(), r);
      // Blank cells form an ordinary group under this text. It is not flagged IsUnknownGroup, so
      // it stands where it was first met instead of last.
      if (IsBlank(text)) text = unknown;
      TRefGroup* found = nullptr;
      for (auto& grp : *level)
        if (CompareNoCaseText(grp->Value, text) == 0) found = grp.get();
      if (!found) {
        auto grp = std::make_unique<TRefGroup>();
        grp->Parent = parent;
        grp->KeyID = static_cast<int>(level->size()) + 1;
        grp->Value = text;
        grp->TreeLevel = parent ? parent->TreeLevel + 1 : 0;
        grp->FatherKeyID = parent ? parent->KeyID : 0;
        grp->FatherValue = parent ? parent->Value : std::string();
        grp->OrderGroupIDs = (parent ? parent->OrderGroupIDs + "," : std::string()) + std::to_string(grp->KeyID);
        found = grp.get();
        level->push_back(std::move(grp));
      }
      parent = found;
      // The pointer stays good while the lists grow, because each group is held by its own
      // unique_ptr.
      level = &found->Sons;
    }
    TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*g.GetRowObject(r));
    // Clears the links of an earlier tree, so it must come before the new group is noted.
    ts.Reset();
    ts.ReleatedGroup = parent;
    ts.TreeLevel = parent ? parent->TreeLevel + 1 : 0;
    ts.OrderStr = parent ? parent->OrderGroupIDs : std::string();
  }
}

// Fills in what both kinds of tree share; father, level and order are left to the caller. The
// father's id stored here is what CreateTableGroupRows compares when it places later groups.
TMarluxGridRow* TMG_DynamicTreeStruc::StartGroupRow(int ARow, const TRefGroup& Group, int CaptionCol) {
  TMarluxGridRow* row = Grid().GetRowObject(ARow);
  Grid().StoreWrite(CaptionCol, ARow, Group.Value);
  TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*row);
  ts.IsGroupRow = true;
  ts.CurrGroupID = Group.KeyID;
  ts.CurrGroupName = Group.Value;
  ts.FatherGroupID = Group.FatherKeyID;
  ts.FatherGroupName = Group.FatherValue;
  return row;
}

// Empties the list without removing rows, so a tree by columns that is still shown must be
// cancelled first. The rows are added in one go: A with x and y, and B with x, need 3 + 2 = 5.
void TMG_DynamicTreeStruc::CreateColGroupRows() {
  TMarluxStringGrid& g = Grid();
  TMarluxGridRowList& list = TreeStructRowsList(g);
  list.Clear();
  int total = 0;
  for (const auto& grp : FGroupsList) total += 1 + grp->TotalCount();
  int next = g.RowCount();
  g.SetRowCount(next + total);
  int caption_col = CaptionCol(g);
  // Writes a group before its sub-groups, so the father's path is ready when theirs are built and
  // the list keeps fathers first.
  std::function<void(TRefGroup&, TMarluxGridRow*)> write = [&](TRefGroup& grp, TMarluxGridRow* father) {
    TMarluxGridRow* row = StartGroupRow(next++, grp, caption_col);
    TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*row);
    ts.FatherRow = father;
    ts.TreeLevel = grp.TreeLevel;
    ts.OrderID = grp.KeyID;
    ts.OrignOrderStr = grp.OrderGroupIDs;
    ts.OrderStr = (father ? RowTreeStruct(*father).OrderStr + "," : std::string()) + std::to_string(ts.OrderID);
    if (father) RowTreeStruct(*father).SubRowsList.Add(row);
    SetUpGroupRow(row, grp.TreeLevel);
    grp.ReleatedRow = row;
    for (auto& son : grp.Sons) write(*son, row);
  };
  for (auto& grp : FGroupsList) write(*grp, nullptr);
}

void TMG_DynamicTreeStruc::BuildTreeByCols(bool AutoCloseGroups) {
  TMarluxStringGrid& g = Grid();
  if (FTreeCols.empty()) return;
  by_table_ = false;
  FUnknownGroupRow = nullptr;
  g.InUpdate(true, [&] {
    BuildColGroups();
    CollectFloatCols();
    // Hidden first, so that the group captions go to a column that stays in view.
    for (TMarluxGridCol* col : FTreeCols) {
      // Marks the columns that the tree itself hides. CancelTree shows just these again, and a
      // column that was hidden beforehand stays hidden.
      if (!col->Hidden()) col->IsShownByTree = true;
      col->SetHidden(true);
    }
    CreateColGroupRows();
    AssignRowsToGroups();
    g.IsShowByTree = true;
  });
  FinishTreeRows();
  if (AutoCloseGroups) DoCloseAllTree(g);
}

void TMG_DynamicTreeStruc::DoTreeByCols(TMarluxStringGrid& AGrid, const std::vector<TMarluxGridCol*>& Cols,
                                        bool AutoCloseGroups) {
  TMG_DynamicTreeStruc* s = GetGridTreeStruct(AGrid);
  // The old tree goes before SetTreeCols, because CancelTree uses the stored names to find which
  // columns to show again.
  if (s && AGrid.IsShowByTree) s->CancelTree();
  if (!s) s = new TMG_DynamicTreeStruc(&AGrid, true);  // the grid owns it
  s->SetTreeCols(Cols);
  s->BuildTreeByCols(AutoCloseGroups);
}

// Switches one column in or out. A new one goes to the end and becomes the deepest level: k2 and
// then k1 gives k2 at level 0 and k1 at level 1. Taking out the last one leaves no tree and an
// empty column list.
void TMG_DynamicTreeStruc::DoAddRemoveColToTree(TMarluxStringGrid& AGrid, TMarluxGridCol* ACol, bool AutoCloseGroups) {
  TMG_DynamicTreeStruc* s = GetGridTreeStruct(AGrid);
  if (!s) return DoTreeByCols(AGrid, {ACol}, AutoCloseGroups);
  s->CancelTree();
  std::vector<TMarluxGridCol*> cols = s->FTreeCols;
  auto it = std::find(cols.begin(), cols.end(), ACol);
  if (it == cols.end()) cols.push_back(ACol);
  else cols.erase(it);
  s->SetTreeCols(cols);
  if (!cols.empty()) s->BuildTreeByCols(AutoCloseGroups);
}

// Puts the tree back after a fill or after the columns were rebuilt, with its groups closed. Names
// that match no column now are skipped but remembered, so such a column joins again at a later
// call if it returns.
void TMG_DynamicTreeStruc::DoTreeByLastCols(TMarluxStringGrid& AGrid) {
  TMG_DynamicTreeStruc* s = GetGridTreeStruct(AGrid);
  if (!s) return;
  if (AGrid.IsShowByTree) s->CancelTree();
  s->ResolveTreeCols();
  if (s->FTreeCols.empty()) return;
  s->BuildTreeByCols(true);
}

// The names are kept beside the pointers because the pointers do not outlive the columns.
void TMG_DynamicTreeStruc::SetTreeCols(const std::vector<TMarluxGridCol*>& Cols) {
  FTreeCols = Cols;
  FCol = Cols.empty() ? nullptr : Cols.front();
  tree_col_names_.clear();
  for (TMarluxGridCol* col : Cols) tree_col_names_.push_back(col->Name());
}

void TMG_DynamicTreeStruc::ResolveTreeCols() {
  FTreeCols.clear();
  for (const std::string& name : tree_col_names_)
    if (TMarluxGridCol* col = Grid().ColByName(name)) FTreeCols.push_back(col);
  FCol = FTreeCols.empty() ? nullptr : FTreeCols.front();
}

// Takes the tree down but keeps its columns, so that DoTreeByLastCols can build it again.
void TMG_DynamicTreeStruc::CancelTree() {
  TMarluxStringGrid& g = Grid();
  if (!g.IsShowByTree) return;
  // Must come before any column is touched, as the pointers held may be to columns that no longer
  // exist.
  ResolveTreeCols();
  TLiveRows live = PruneTreeRows(g);
  g.InUpdate(true, [&] {
    for (TMarluxGridCol* col : FTreeCols)
      if (col->IsShownByTree) {
        col->IsShownByTree = false;
        col->SetHidden(false);
      }
    for (TMarluxGridRow* row : TreeStructRowsList(g)) {
      // Rows inside closed groups are hidden; opening every group brings them back into view
      // before the group rows go.
      ExpandGroup(row, live);
      row->SetHeight(g.DefaultRowHeight);
    }
  });
  RemoveTreeRows();
}

// Also forgets the columns, so a later DoTreeByLastCols builds nothing.
void TMG_DynamicTreeStruc::DoCancelTree(TMarluxStringGrid& AGrid) {
  if (TMG_DynamicTreeStruc* s = GetGridTreeStruct(AGrid)) {
    s->CancelTree();
    s->SetTreeCols({});
  }
}

namespace detail_tree_struct {

// Every group of the grid's tree, sub-groups before their parents, inside one update.
void ForEachGroupDeepestFirst(TMarluxStringGrid& AGrid, void (*Step)(TMarluxGridRow*, const TLiveRows&)) {
  if (!AGrid.IsShowByTree) return;
  TLiveRows live = PruneTreeRows(AGrid);
  TMarluxGridRowList& list = TMG_DynamicTreeStruc::TreeStructRowsList(AGrid);
  AGrid.StartInitlize();
  AGrid.InUpdate(true, [&] {
    // Fathers stand first in the list, so walking it backwards reaches sub-groups first. When
    // opening, they are already marked open by the time ShowSubRows comes down from their father.
    for (int i = list.Count() - 1; i >= 0; --i) Step(list[i], live);
  });
  AGrid.EndInitlize();
}

}  // namespace detail_tree_struct

// Opening or closing the whole tree overwrites each group's own state, so groups the user had
// closed singly are not remembered.
void TMG_DynamicTreeStruc::DoOpenAllTree(TMarluxStringGrid& AGrid) { ForEachGroupDeepestFirst(AGrid, ExpandGroup); }
void TMG_DynamicTreeStruc::DoCloseAllTree(TMarluxStringGrid& AGrid) { ForEachGroupDeepestFirst(AGrid, CollapseGroup); }

// ---- tree by a table -----------------------------------------------------------------------------------

std::pair<TMarluxDataBuliderQuery::TSelectTable*, TMarluxDataBuliderQuery::TSelectTable*> AddTreeNodeChain(
    TMarluxDataBuliderQuery& Query, const TMarluxDataBuliderTreeNode* Node, const std::vector<std::string>& Shown) {
  // Joins the tables from the topmost node down to Node and answers the first and the last, which
  // are the same table if Node has no parent. For groups reached through client, client is the top
  // and its v_ID_GROUP links the group table. The inner joins leave out records without a match,
  // so their rows find no key and go to the unknown group.
  std::vector<const TMarluxDataBuliderTreeNode*> chain;
  for (const TMarluxDataBuliderTreeNode* n = Node; n; n = n->ParentNode) chain.insert(chain.begin(), n);
  TMarluxDataBuliderQuery::TSelectTable* top =
      Query.AddSelectFields(chain.front()->Table->Name(), chain.size() == 1 ? Shown : std::vector<std::string>{});
  TMarluxDataBuliderQuery::TSelectTable* last = top;
  for (size_t i = 1; i < chain.size(); ++i)
    last = Query.AddSelectFields(chain[i]->Table->Name(), i + 1 == chain.size() ? Shown : std::vector<std::string>{},
                                 TMarluxDataBuliderQuery::jtInnerJoin, last, chain[i]->ParentField);
  return {top, last};
}

// Maps each reference value found in the grid to its group: a client 7 in group 2, itself under
// group 1, gives key 7, value 2 and group ids "1,2".
void TMG_DynamicTreeStruc::LoadRefKeyValues(TMarluxDataBuliderTreeNode* Node) {
  FRef = Node->Ref;
  FRefKeyValueList.Items.clear();
  std::string keys = FRef ? FRef->UniqueValuesStrList() : std::string();
  // With no values there is nothing to ask, and no connection is needed. The list stays empty and
  // every data row goes to the unknown group.
  if (keys.empty()) return;
  Tconnection* conn = Grid().GetMyConnection();
  if (!conn) EStringGrid::RaiseExp("MySQL Connection is requird");
  TMarluxDataBuliderTable* table = Node->Table;
  table->AssertMainStringField();
  const std::vector<std::string> shown{table->MainStringField()->ViewName(), table->AllGroupsIDsField()->ViewName()};
  TMarluxDataBuliderQuery q(*conn, *table->Parent());
  auto [top, last] = AddTreeNodeChain(q, Node, shown);
  q.AddWhereByKeysList(keys);
  TQuery data(conn);
  q.BuildSQLStrings(&data.SQL());
  data.Open();
  int key = data.FindField(top->KeyFieldName), value = data.FindField(last->KeyFieldName);
  int text = data.FindField(q.GetFieldSQLName(table, shown[0])), ids = data.FindField(q.GetFieldSQLName(table, shown[1]));
  for (data.First(); !data.Eof(); data.Next())
    FRefKeyValueList.Items.push_back({data.Fields(key).AsInteger(), data.Fields(value).AsInteger(),
                                      text >= 0 ? data.Fields(text).AsString() : std::string(),
                                      ids >= 0 ? data.Fields(ids).AsString() : std::string()});
}

// Reads the groups in use together with the groups above them, as a flat list.
void TMG_DynamicTreeStruc::LoadTableGroups(TMarluxDataBuliderTreeNode* Node) {
  FGroupsList.clear();
  if (!Node || FRefKeyValueList.Items.empty()) return;
  Tconnection* conn = Grid().GetMyConnection();
  if (!conn) EStringGrid::RaiseExp("MySQL Connection is requird");
  TMarluxDataBuliderTable* t = Node->Table;
  t->AssertKeyMasterField();
  const std::string key = t->KeyMasterField()->ViewName();
  TQuery q(conn);
  SqlLines& sql = q.SQL();
  sql.Add("select");
  sql.Add("   " + key);
  // The order of these fields fixes the indexes 1 to 4 read below; the key is field 0.
  for (auto* f : {t->MainStringField(), t->UnDirectGroupIDField(), t->UnDirectGroupNameField(), t->AllGroupsOrderIDsField()})
    sql.Add("   ," + f->ViewName());
  sql.Add("from");
  sql.Add(t->DBViewName());
  sql.Add("where");
  // The ids come from the database; they are kept to digits and quoted all the same.
  sql.Add("   (FIND_IN_SET(" + key + ", " + SqlQuotedStr(IntegerList(FRefKeyValueList.GetGroupIDsAsListStr())) + " )>0)");
  // CreateTableGroupRows looks for a father only along the chain of the group just before, so it
  // depends on this order to bring fathers ahead of their sub-groups.
  sql.Add("order by");
  sql.Add("   " + t->AllGroupsOrderIDsField()->ViewName());
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    auto grp = std::make_unique<TRefGroup>();
    grp->KeyID = q.Fields(0).AsInteger();
    grp->Value = q.Fields(1).AsString();
    // 0 marks a group at the top level.
    grp->FatherKeyID = q.Fields(2).IsNull() ? 0 : q.Fields(2).AsInteger();
    grp->FatherValue = q.Fields(3).AsString();
    grp->OrderGroupIDs = q.Fields(4).AsString();
    FGroupsList.push_back(std::move(grp));
  }
}

void TMG_DynamicTreeStruc::CreateTableGroupRows() {
  TMarluxStringGrid& g = Grid();
  TMarluxGridRowList& list = TreeStructRowsList(g);
  list.Clear();
  int first = g.RowCount();
  g.SetRowCount(first + static_cast<int>(FGroupsList.size()));
  int caption_col = CaptionCol(g);
  TMarluxGridRow* previous = nullptr;
  for (size_t i = 0; i < FGroupsList.size(); ++i) {
    TRefGroup& grp = *FGroupsList[i];
    TMarluxGridRow* row = StartGroupRow(first + static_cast<int>(i), grp, caption_col);
    TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*row);
    TMarluxGridRow* father = nullptr;
    int level = 0;
    // Climbs from the group placed last. If some group on the way has the same father id, the new
    // one is its sibling; if its own id is the father id, the new one goes beneath it. After Top
    // (1) and Sub (2, father 1), another group with father 1 matches Sub and is placed under Top.
    // A group that finds no match stays at level 0.
    for (TMarluxGridRow* p = previous; grp.FatherKeyID != 0 && p; p = RowTreeStruct(*p).FatherRow) {
      TMarluxGridTreeStructRowSubObject& pts = RowTreeStruct(*p);
      if (grp.FatherKeyID == pts.FatherGroupID) {
        father = pts.FatherRow;
        level = pts.TreeLevel;
        break;
      }
      if (grp.FatherKeyID == pts.CurrGroupID) {
        father = p;
        level = pts.TreeLevel + 1;
        break;
      }
    }
    ts.FatherRow = father;
    ts.TreeLevel = level;
    if (father) RowTreeStruct(*father).SubRowsList.Add(row);
    // One more than the highest number among the siblings so far, so they count 1, 2, 3 without
    // gaps, which MoveOrderTreeStrctRow relies on. The new row is not in the list yet and does not
    // count itself.
    int order = 0;
    for (TMarluxGridRow* other : list) {
      TMarluxGridTreeStructRowSubObject& ots = RowTreeStruct(*other);
      if (ots.TreeLevel == level && ots.FatherRow == father) order = std::max(order, ots.OrderID);
    }
    ts.OrderID = order + 1;
    // The path from the database is kept as it came; OrderStr is numbered here and is the one that
    // moving a group changes.
    ts.OrignOrderStr = grp.OrderGroupIDs;
    ts.OrderStr = (father ? RowTreeStruct(*father).OrderStr + "," : std::string()) + std::to_string(ts.OrderID);
    SetUpGroupRow(row, level);
    previous = row;
  }
}

void TMG_DynamicTreeStruc::AddTreeRows(TMarluxDataBuliderTreeNode* ATable) {
  TMarluxStringGrid& g = Grid();
  if (!ATable) {
    RemoveTreeRows();
    return;
  }
  by_table_ = true;
  FUnknownGroupRow = nullptr;
  try {
    g.InUpdate(true, [&] {
      g.IsShowByTree = false;
      // Both queries run before a row is added, so a query that fails leaves the row count as it
      // was.
      LoadRefKeyValues(ATable);
      LoadTableGroups(ATable);
      CollectFloatCols();
      CreateTableGroupRows();
      AssignRowsToGroups();
      g.IsShowByTree = true;
    });
  } catch (...) {
    g.DoSort(stTreeSort);
    throw;
  }
  FinishTreeRows();
}

// ---- rows --------------------------------------------------------------------------------------------

void TMG_DynamicTreeStruc::OpenTreeStrctRow(TMarluxGridRow* RowObj) {
  if (!RowObj || !RowTreeStruct(*RowObj).IsGroupRow) return;
  TLiveRows live = PruneTreeRows(RowObj->Grid());
  RowObj->Grid().InUpdate(true, [&] { ExpandGroup(RowObj, live); });
}

// Hides again what lies under closed groups after something else has made those rows visible. The
// open and closed marks do not change.
void TMG_DynamicTreeStruc::RefoldClosedGroups(TMarluxStringGrid& AGrid) {
  if (!AGrid.IsShowByTree) return;
  TLiveRows live = PruneTreeRows(AGrid);
  for (TMarluxGridRow* group : TreeStructRowsList(AGrid))
    if (!RowTreeStruct(*group).UserOpenStatus) HideSubRows(group, live);
}

void TMG_DynamicTreeStruc::CloseTreeStrctRow(TMarluxGridRow* RowObj) {
  if (!RowObj) return;
  TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*RowObj);
  // A data row stands for the group it lies in.
  TMarluxGridRow* group = ts.IsGroupRow ? RowObj : ts.FatherRow;
  if (!group) return;
  TMarluxStringGrid& g = RowObj->Grid();
  TLiveRows live = PruneTreeRows(g);
  if (!live.count(group)) return;
  g.InUpdate(true, [&] { CollapseGroup(group, live); });
  // The current row may have been one of those just hidden, so the selection moves to the group.
  g.SetRow(group->Row());
}

// Swaps the group with its sibling one number away. With A 1, B 2, C 3, moving A down looks for 2
// and gives B 1, A 2. If no sibling has that number, as when the last one is moved down, nothing
// changes.
void TMG_DynamicTreeStruc::MoveOrderTreeStrctRow(TMarluxGridRow* RowObj, bool MoveUp) {
  if (!RowObj) return;
  TMarluxGridTreeStructRowSubObject& rts = RowTreeStruct(*RowObj);
  TMarluxGridRow* group = rts.IsGroupRow ? RowObj : rts.FatherRow;
  if (!group) return;
  TMarluxGridTreeStructRowSubObject& gts = RowTreeStruct(*group);
  if (gts.IsUnknownGroup || (MoveUp && gts.OrderID == 1)) return;
  int target = gts.OrderID + (MoveUp ? -1 : 1);
  TMarluxStringGrid& g = group->Grid();
  PruneTreeRows(g);
  for (TMarluxGridRow* other : TreeStructRowsList(g)) {
    TMarluxGridTreeStructRowSubObject& ots = RowTreeStruct(*other);
    if (other == group || ots.IsUnknownGroup || ots.FatherRow != gts.FatherRow || ots.TreeLevel != gts.TreeLevel ||
        ots.OrderID != target)
      continue;
    std::swap(ots.OrderID, gts.OrderID);
    // Every path beneath the two groups begins with the swapped numbers, so both branches are
    // rebuilt before the sort.
    RebuildOrderStr(group);
    RebuildOrderStr(other);
    g.DoSort(stTreeSort);
    return;
  }
}

void TMG_DynamicTreeStruc::DoClickTreeIcon(TMarluxStringGrid& AGrid, int ACol, int ARow, int MouseX, int MouseY) {
  TMarluxGridRow* row = AGrid.GetRowObject(ARow);
  if (!row || !RowTreeStruct(*row).IsGroupRow) return;
  TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*row);
  const int x = MouseX;  // the icon's rectangle is kept as drawn, mirrored already
  // Set when the row is drawn. While it is still empty no point lies inside it, so a click does
  // nothing.
  const TRect& r = ts.FIconRect;
  if (x < r.Left || x >= r.Right || MouseY < r.Top || MouseY >= r.Bottom) return;
  if (ts.UserOpenStatus) CloseTreeStrctRow(row);
  else OpenTreeStrctRow(row);
}

// Discarded rows go last. The others follow their paths, "1", "1,0", "1,1", "2", "z", so rows
// directly under a group come before its sub-groups. Equal paths are decided by OrderID.
bool TMG_DynamicTreeStruc::TreeSortLess(const TMarluxGridRow* A, const TMarluxGridRow* B) {
  bool da = A->RowType == grtDiscardRow, db = B->RowType == grtDiscardRow;
  if (da != db) return db;
  auto& ta = RowTreeStruct(const_cast<TMarluxGridRow&>(*A));
  auto& tb = RowTreeStruct(const_cast<TMarluxGridRow&>(*B));
  if (int c = CompareNoCaseText(ta.OrderStr, tb.OrderStr)) return c < 0;
  return ta.OrderID < tb.OrderID;
}

// ---- drawing ------------------------------------------------------------------------------------------

// The indent runs from the side the grid is read from: the right edge in a right-to-left grid,
// whose cells stand mirrored on the canvas.
void TMG_DynamicTreeStruc::ResolveIdentWhenTree(TMarluxGridRow* RowObj, int ARow, int ACol, TRect& ARect) {
  if (!RowObj || !RowObj->Grid().IsShowByTree || ACol != CaptionCol(RowObj->Grid())) return;
  const int indent = kIndent * RowTreeStruct(*RowObj).TreeLevel;
  if (RowObj->Grid().RightToLeft)
    ARect.Right -= indent;
  else
    ARect.Left += indent;
}

// Room for the icon alone; the indent of the level is not part of it, as ResolveIdentWhenTree
// takes that off the rectangle.
int TMG_DynamicTreeStruc::GetTextOffset(TMarluxStringGrid& AGrid, int ACol, int ARow) {
  TMarluxGridRow* row = AGrid.GetRowObject(ARow);
  if (!row || !AGrid.IsShowByTree || ACol != CaptionCol(AGrid)) return 0;
  return RowTreeStruct(*row).IsGroupRow ? kIndent : 0;
}

void TMG_DynamicTreeStruc::DrawIdentWhenTree(TMarluxGridRow* RowObj, int ARow, int ACol, const TRect& CellRect,
                                             const TRect& CellIdentRect, TGridCanvas& ACanvas) {
  if (!RowObj || !RowObj->Grid().IsShowByTree || ACol != CaptionCol(RowObj->Grid())) return;
  TMarluxGridTreeStructRowSubObject& ts = RowTreeStruct(*RowObj);
  const bool rtl = RowObj->Grid().RightToLeft;
  // From the start of the cell in reading order, Offset pixels in, Width wide.
  auto part = [rtl](const TRect& R, int Offset, int Width) {
    // For a rectangle from 0 to 200, offset 16 and width 15 give 16 to 31 read from the left and
    // 169 to 184 read from the right.
    return rtl ? TRect{R.Right - Offset - Width, R.Top, R.Right - Offset, R.Bottom}
               : TRect{R.Left + Offset, R.Top, R.Left + Offset + Width, R.Bottom};
  };
  // One bar for each level above the row, in that level's colour; 15 pixels out of 16 leave a gap
  // between bars.
  for (int n = 0; n < ts.TreeLevel; ++n) ACanvas.FillRect(part(CellRect, n * kIndent, 15), TreeLevelColor(n));
  if (!ts.IsGroupRow) return;
  if (const TGridBitmap* icon = GridIcon(ts.UserOpenStatus ? pngCircledDown2 : pngCircledRight2, 16)) {
    TRect at = part(CellIdentRect, 3, 16);
    at.Top = CellIdentRect.Top + (CellIdentRect.Height() - 16) / 2;
    at.Bottom = at.Top + 16;
    ACanvas.DrawBitmap(at, *icon);
  }
  // The click area is wider than the icon and as high as the cell. It is set even if no icon could
  // be had, so the group can still be opened and closed.
  ts.FIconRect = part(CellIdentRect, 0, 25);
}

// ---- tables a tree can be shown by ---------------------------------------------------------------------

void TMarluxGridDataBuliderTreeNodeList::FillFromGridDataProc(TMarluxStringGrid& AGrid) {
  // Frees the nodes of an earlier fill, so pointers taken from Items before this call are no
  // longer good.
  Items.clear();
  for (TMG_DynamicData::TReferance* ref : TMG_DynamicDataProcs::GetDataProcs(AGrid).UsedReferances())
    if (TMarluxDataBuliderTable* table = GetRefDataBuilderTable(ref)) AddTableNodes(table, ref, "", 0, "", nullptr);
}

void TMarluxGridDataBuliderTreeNodeList::AddTableNodes(TMarluxDataBuliderTable* Table, TMG_DynamicData::TReferance* Ref,
                                                       const std::string& Field, int Depth, const std::string& Caption,
                                                       TMarluxDataBuliderTreeNode* Parent) {
  // Foreign keys can lead back to a table already passed; this limit, depths 0 to 5, is what ends
  // the recursion.
  if (Depth > 5) return;
  std::string caption = Caption.empty() ? Table->Caption() : Caption;
  TMarluxDataBuliderTreeNode* node = nullptr;
  // A node is made only once it is needed: for a table with a tree table, or at the first foreign
  // key that leads to a known table. Other tables get none.
  auto make_node = [&] {
    auto n = std::make_unique<TMarluxDataBuliderTreeNode>();
    n->Table = Table;
    n->ParentNode = Parent;
    n->Ref = Ref;
    n->Caption = caption;
    n->ParentField = Field;
    node = n.get();
    Items.push_back(std::move(n));
  };
  if (Table->HaveTreeTable()) {
    make_node();
    if (Caption.empty()) node->Caption = Table->AllGroupsNameField()->Caption;
  }
  for (int i = 0; i < Table->DataFieldsCount(); ++i) {
    TMarluxDataBuliderTable::PSQLField f = Table->GetDataField(i);
    if (!f || f->FieldType != TMarluxDataBuliderSQL::ftKeyForeign) continue;
    TMarluxDataBuliderTable* target = Table->Parent()->GetForeignTable(*f);
    if (!target) continue;
    // The node must exist before the call below, which takes it as parent; parents thus stand
    // before their children in Items. The pointer stays good as Items grows, since Items holds the
    // nodes by unique_ptr.
    if (!node) make_node();
    AddTableNodes(target, Ref, f->ViewName(), Depth + 1, Caption.empty() ? f->Caption : Caption + " - " + f->Caption,
                  node);
  }
}

}  // namespace quenda
