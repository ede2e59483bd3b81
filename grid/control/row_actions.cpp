// The context actions a grid row offers (filtering, copying, pasting, change flags, group
// calculations, aggregates) and what each does.
#include "grid/control/global_procs.h"
#include "grid/control/grid_clipboard.h"
#include "grid/control/grid_row.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace {

std::string Term(int id) { return TMGGlobalProcs::TranslateLang(id, ""); }

// Answers false for a null column, so callers may pass a lookup result without testing it first.
bool IsNumberCol(const TMarluxGridCol* c) { return c && (c->DataType() == dtInteger || c->DataType() == dtFloat); }

// One row of the aggregate menu: AddRowActions builds an entry from it, and ExecuteRowAction finds
// it again by name when the entry is chosen.
struct AggregateAction {
  const char* name;
  TGridAggregateType type;
  int term;
  // Caption used on a date column; 0 means the aggregate is not offered for dates.
  int date_term;
  const char* key;
};
// The order matters: ExecuteRowAction uses the index of a row here to read kAggregateTitleTerms,
// so a row added or moved here needs the same change there.
constexpr AggregateAction kAggregateActions[] = {
    {"actAggSum", atSum, 6688, 0, "Sum"},
    {"actAggAvg", atAvg, 8530, 0, "Avg"},
    {"actAggMin", atMin, 6687, 8564, "Min"},
    {"actAggMax", atMax, 5988, 8565, "Max"},
};
// The caption term of the aggregate an action adds (the menu terms differ for Sum and Avg).
constexpr int kAggregateTitleTerms[] = {7741, 6689, 6687, 5988};

struct GroupCalcAction {
  const char* name;
  TGroupColCalcType type;
  int term;
};
// Feeds the menu only. ExecuteGroupCalcAction matches names against its own kTypes table, so a new
// calculation has to be entered in both.
constexpr GroupCalcAction kGroupCalcActions[] = {
    {"actGrpSum", gctSum, 6688},   {"actGrpMin", gctMin, 6687},    {"actGrpMax", gctMax, 5988},
    {"actGrpFirst", gctFirst, 6757}, {"actGrpLast", gctLast, 9097},
};

}  // namespace

// Fills the list from the present state of the grid, the row and the current column. Each entry
// carries a name and a callback, and the callback later dispatches on that name, so a name used
// here must match the one tested in ExecuteRowAction or ExecuteGroupCalcAction.
void TMarluxGridRow::AddRowActions(TMarluxGridActionList& Actions) {
  TMarluxStringGrid& g = *grid_;
  TMarluxGridCol* col = g.CurrColObj();
  // Both callbacks hold this row by pointer, so an action can only be run while the row object
  // still exists.
  auto exec = [this](void* s, const std::string& n, TMarluxStringGrid* gr, int c, int r, TMarluxGridRow* ro) {
    ExecuteRowAction(s, n, gr, c, r, ro);
  };
  auto group_exec = [this](void* s, const std::string& n, TMarluxStringGrid* gr, int c, int r, TMarluxGridRow* ro) {
    ExecuteGroupCalcAction(s, n, gr, c, r, ro);
  };
  if (g.OnAddRowActions) g.OnAddRowActions(g, this, Actions);
  if (GridRowActionsHook()) GridRowActionsHook()(this, Actions);
  // Divides entries already in the list, such as those from the event and the hook above, from the
  // built-in ones; an empty list gets no leading separator.
  if (Actions.Count() > 0) Actions.AddSep();
  bool cut = g.CheckAdvanceOptions(gaoCutToClipboard, true);
  // A selection of two or more gets only cut and copy. The return skips everything that works on a
  // single cell or column: filter, paste, change flags and aggregates.
  if (g.SelectionList().Count() >= 2) {
    if (cut) Actions.Add("actCutSelected", Term(5393), exec, "", false, true);
    Actions.Add("actCopySelected", Term(8560), exec, "", false, true);
    Actions.Add("actCopySelectedWithHeader", Term(8561), exec, "", false, true);
    return;
  }
  if (g.CanFilter()) {
    Actions.Add("actQuickFilterEqual", Term(8562), exec, "", false, true);
    if (g.IsFilterd()) Actions.Add("actCancelFilter", Term(8563), exec, "", false, true);
    Actions.AddSep();
  }
  if (cut) Actions.Add("actCutSelected", Term(5393), exec, "", false, true);
  Actions.Add("actCopyCell", Term(1187), exec, "", false, true);
  Actions.Add("actCopyWithHeader", Term(8127), exec, "", false, true);
  bool editable = g.Options.Contains(goEditing) && !g.ReadOnly();
  // Paste needs text on the clipboard, a row that is not read-only itself, an editable grid and
  // the popup option; the row's own ReadOnly is tested apart from the grid's.
  if (GridClipboard().HasText() && !ReadOnly && editable && g.ClipboardOptions.ShowPasteCmdOnPopup) {
    Actions.Add("actPasteCell", Term(1320), exec, "", false, true);
    // Text from elsewhere may go through the paste wizard, which places its columns.
    TGridClipboardPlatform* platform = GridClipboardPlatform();
    if (g.ClipboardOptions.EnableAdvancePaste && platform && !platform->OwnFormat())
      Actions.Add("actPasteAdvance", Term(9962), exec, "", false, true);
  }
  bool mark = g.CheckAdvanceOptions(gaoMarkOnChange), group = g.CheckAdvanceOptions(gaoGroupOnChange);
  // Change flags are offered only where the grid is not editable, while paste needs it editable,
  // so one menu never shows both groups.
  if (!editable && RowType == grtNormal && (mark || group) && col) {
    TMarluxGridChangeFlag* flag = col->ChangeFlagObj();
    // A flag that was not added through this menu yields no entry at all, neither to remove it nor
    // to add a second one to the column.
    if (!flag || flag->IsUserAdded) {
      Actions.AddSep();
      if (flag) {
        Actions.Add("actRemoveChangeFlag", Term(8761), exec, "", false, true);
      } else {
        if (mark) Actions.Add("actAddChangeFlag", Term(8760), exec, "", false, true);
        if (group) Actions.Add("actAddChangeFlagGroup", Term(9095), exec, "", false, true);
      }
    }
  }
  Actions.AddSep();
  TMarluxGridChangeFlag* group_flag = GroupChangeFlag();
  if ((RowType == grtGroupHeader || RowType == grtGroupFooter) && group_flag && col) {
    TGroupColCalcType current = group_flag->GetColCalcType(col);
    std::string title = Term(9096);
    if (IsNumberCol(col))
      for (const auto& a : kGroupCalcActions) Actions.Add(a.name, Term(a.term), group_exec, title, current == a.type, true);
    // Stands outside the number test, so a calculation set on a column of another type can still
    // be taken off.
    if (current != gctNone) Actions.Add("actGrpNone", Term(9098), group_exec, title, false, true);
  }
  if (g.HasParentFrame && GridSettings().GridFrameSpecificationsMask.Contains(fsAggregates) && col) {
    std::string title = Term(2856);
    bool date = col->DataType() == dtDate;
    if (IsNumberCol(col) || date) {
      for (const auto& a : kAggregateActions) {
        // On a date column Sum and Avg have date_term 0 and drop out, which leaves Min with term
        // 8564 and Max with 8565.
        if (date && a.date_term == 0) continue;
        // The check mark shows that the column already has this aggregate; choosing a checked
        // entry removes it again in ExecuteRowAction.
        Actions.Add(a.name, Term(date ? a.date_term : a.term), exec, title, col->AggregateByType(a.type) != nullptr,
                    true);
      }
      if (!col->Aggergates().empty()) Actions.Add("actAggCancelAll", Term(8566), exec, title, false, true);
    }
  }
}

// Runs the action whose name AddRowActions registered. A null AGrid falls back to the row's own
// grid. A name that matches no branch ends in the aggregate loop and changes nothing.
void TMarluxGridRow::ExecuteRowAction(void*, const std::string& ActionName, TMarluxStringGrid* AGrid, int ACol,
                                      int ARow, TMarluxGridRow*) {
  TMarluxStringGrid& g = AGrid ? *AGrid : *grid_;
  TMarluxGridCol* col = g.GetColObject(ACol);
  if (ActionName == "actQuickFilterEqual") {
    g.AddQuickFilter(ACol, ARow, eoEqual);
  } else if (ActionName == "actCancelFilter") {
    g.CancelFilter();
  } else if (ActionName == "actPasteCell") {
    g.PasteClipboard();
  } else if (ActionName == "actPasteAdvance") {
    g.PasteFromClipboard(true);
  } else if (ActionName == "actCopyCell" || ActionName == "actCopySelected") {
    // One cell and a whole selection share this call, because CopyToClipboard takes the grid's
    // current cell when nothing is selected.
    g.SelectionList().CopyToClipboard(false, false);
  } else if (ActionName == "actCopyWithHeader" || ActionName == "actCopySelectedWithHeader") {
    g.SelectionList().CopyToClipboard(true, false);
  } else if (ActionName == "actCutSelected") {
    g.SelectionList().CopyToClipboard(false, true);
  } else if (ActionName == "actAggCancelAll") {
    if (col) {
      // Works on a copy of the list, so that deleting an aggregate cannot disturb the loop that is
      // walking over it.
      std::vector<TMarluxGridAggregate*> aggs = col->Aggergates();
      for (TMarluxGridAggregate* a : aggs) g.DeleteAggregate(a);
    }
  } else if (ActionName == "actAddChangeFlag" || ActionName == "actAddChangeFlagGroup") {
    if (!col) return;
    // The flag is named after its column: a column named Price gets UserAdd_Price.
    TMarluxGridChangeFlag* flag = ActionName == "actAddChangeFlag"
                                      ? g.AddChangeFlag("UserAdd_" + col->Name(), {col}, gcDefualt)
                                      : g.AddGroupChangeFlag("UserAdd_" + col->Name(), {col}, gcDefualt);
    // Without this mark AddRowActions would not offer to remove the flag, and the removal branch
    // below would ignore it.
    if (flag) flag->IsUserAdded = true;
  } else if (ActionName == "actRemoveChangeFlag") {
    TMarluxGridChangeFlag* flag = col ? col->ChangeFlagObj() : nullptr;
    // Tests again what the menu tested, since the flag may have changed between building the menu
    // and the click.
    if (flag && flag->IsUserAdded && g.ChangeFlagList()) {
      g.ChangeFlagList()->Remove(flag);
      g.ReNumberRows(1);
      g.Invalidate();
    }
  } else if (col) {
    for (size_t i = 0; i < std::size(kAggregateActions); ++i) {
      const auto& a = kAggregateActions[i];
      if (ActionName != a.name) continue;
      // Works as a toggle: an aggregate of this type that already exists is deleted, otherwise one
      // is added.
      if (TMarluxGridAggregate* existing = col->AggregateByType(a.type)) {
        g.DeleteAggregate(existing);
      } else {
        // Picks the title of the new aggregate. Min on a date column takes 8564; Avg on a number
        // column has date_term 0 and takes 6689 from the title table, not the menu's 8530.
        int term = col->DataType() == dtDate && a.date_term ? a.date_term : kAggregateTitleTerms[i];
        g.AddAggregate(a.key, Term(term), col, a.type);
      }
    }
  }
}

// Sets the calculation on the group flag of this row; AGrid serves only to find the column, with
// the row's own grid as the fallback for null.
void TMarluxGridRow::ExecuteGroupCalcAction(void*, const std::string& ActionName, TMarluxStringGrid* AGrid, int ACol,
                                            int, TMarluxGridRow*) {
  // Looked up anew at the click, as the row may no longer have a group flag by then.
  TMarluxGridChangeFlag* flag = GroupChangeFlag();
  if (!flag) return;
  TMarluxGridCol* col = (AGrid ? AGrid : grid_)->GetColObject(ACol);
  static const std::pair<const char*, TGroupColCalcType> kTypes[] = {
      {"actGrpSum", gctSum},     {"actGrpAvg", gctAvg},   {"actGrpMin", gctMin},   {"actGrpMax", gctMax},
      {"actGrpFirst", gctFirst}, {"actGrpLast", gctLast}, {"actGrpNone", gctNone},
  };
  // The names in kTypes are distinct, so at most one matches, and an unknown name leaves the flag
  // as it was.
  for (const auto& [name, type] : kTypes)
    if (ActionName == name) flag->SetColCalcType(col, type);
}

}  // namespace quenda
