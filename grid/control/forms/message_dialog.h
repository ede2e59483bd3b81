// The grid's questions and messages as a Qt message box, for programs whose host gives the grid
// no dialog of its own: Yes, Yes and No, or Yes, No and Cancel, answered with the grid's modal
// results.
#pragma once

namespace quenda {

// Installs the box as the grid's message dialog unless one is set already.
void InstallQtGridMessageDialog();

}  // namespace quenda
