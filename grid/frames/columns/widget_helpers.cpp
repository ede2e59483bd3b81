/*
 * Keeps standard exceptions from icon loading away from the widgets that ask for icons, and finds
 * the widget behind a grid.
 */
#include <QAbstractScrollArea>

#include "grid/control/forms/icons.h"
#include "grid/control/string_grid.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/columns/widget_helpers_p.h"

namespace quenda {

void TryMonoImage(QObject* Sender, const std::string& Name, int Size) {
  try {
    TSVGIconsList::SetMonoImage(Sender, Name, Size);
  } catch (const std::exception&) {
    // Icons are decoration: a program without its images file still works.
  }
}

void TryColorImage(QObject* Sender, const std::string& Name, int Size) {
  try {
    TSVGIconsList::SetColorImage(Sender, Name, Size);
  } catch (const std::exception&) {
  }
}

// The result is null when the grid has no view or its view is not a TMarluxGridWidget.
QWidget* GridViewWidget(TMarluxStringGrid& Grid) { return dynamic_cast<TMarluxGridWidget*>(Grid.View); }

}  // namespace quenda
