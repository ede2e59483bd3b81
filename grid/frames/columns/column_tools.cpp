#include "grid/frames/columns/column_tools.h"

#include <QAbstractButton>
#include <QPointer>
#include <memory>

#include "grid/control/grid_object.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/frames/columns/col_search_editor.h"
#include "grid/frames/columns/column_popup.h"
#include "grid/frames/columns/column_snap.h"
#include "grid/frames/columns/picker_editors.h"
#include "grid/frames/columns/widget_helpers_p.h"

namespace quenda {

namespace detail_column_tools {

// The popup and chooser of one grid, freed with the grid.
class TGridColumnTools : public TMarluxGridObject {
 public:
  explicit TGridColumnTools(TMarluxStringGrid* Grid) : TMarluxGridObject(Grid, true) {}
  ~TGridColumnTools() override {
    delete popup_;
    delete snap_;
  }
  static TGridColumnTools& Of(TMarluxStringGrid& Grid) {
    for (TMarluxGridObject* o : Grid.ReleatedObjects())
      if (auto* tools = dynamic_cast<TGridColumnTools*>(o)) return *tools;
    return *new TGridColumnTools(&Grid);
  }
  TMGColumnPopup& Popup() {
    if (!popup_) popup_ = new TMGColumnPopup(Parent());
    return *popup_;
  }
  TMGColumnSnap& Snap() {
    if (!snap_) snap_ = new TMGColumnSnap(Parent());
    return *snap_;
  }

 private:
  QWidget* Parent() { return GridViewWidget(Grid()) ? GridViewWidget(Grid())->window() : nullptr; }
  // Guarded: a parent window that goes first takes its children with it.
  QPointer<TMGColumnPopup> popup_;
  QPointer<TMGColumnSnap> snap_;
};

}  // namespace detail_column_tools

using detail_column_tools::TGridColumnTools;

void GridColumnToolsStartup() {
  auto& editors = GridCustomEditorClasses();
  editors["TMG_InplaceEditor_ColSearch"] = [] { return new TMG_InplaceEditor_ColSearch(); };
  editors["TMG_DatePickerEditor"] = [] { return new TMG_DatePickerEditor(); };
  editors["TMG_TimePickerEditor"] = [] { return new TMG_TimePickerEditor(); };
  GridSettings().GridDateEditorClass = "TMG_DatePickerEditor";
  GridSettings().GridTimeEditorClass = "TMG_TimePickerEditor";
  GridColumnPopupHook() = [](TMarluxGridCol* Col) {
    if (Col) ColumnPopupOf(Col->Grid()).ShowColPopup(Col);
  };
}

TMGColumnPopup& ColumnPopupOf(TMarluxStringGrid& Grid) { return TGridColumnTools::Of(Grid).Popup(); }

TMGColumnSnap& ColumnSnapOf(TMarluxStringGrid& Grid) { return TGridColumnTools::Of(Grid).Snap(); }

void SetColSnapControl(TMarluxStringGrid& Grid, QAbstractButton* Control) {
  // The link object carries the connection: setting the control again replaces only it.
  static const char* const kLinkName = "quenda_col_snap_link";
  delete Control->findChild<QObject*>(kLinkName, Qt::FindDirectChildrenOnly);
  auto* link = new QObject(Control);
  link->setObjectName(kLinkName);
  // A tool button takes no focus: the grid leaves its cell as if it lost the focus, so that a
  // typed text is committed and the editor closed before the chooser changes the columns.
  QObject::connect(Control, &QAbstractButton::clicked, link, [&Grid, Control] {
    if (Grid.View && Grid.View->EditorMode()) {
      Grid.DoExit();
      Grid.View->HideEditor();
    }
    ColumnSnapOf(Grid).ShowColSnap(&Grid, Control);
  });
}

}  // namespace quenda
