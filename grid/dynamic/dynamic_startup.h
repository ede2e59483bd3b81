// Hooks the grid's dynamic data, trees and user row data into every grid: the fill steps, the
// rows' reference values and tree and user data parts, the row actions and the tree sort.
// The program calls it once at start-up, after the grid's own start-up.
#pragma once

namespace quenda {

void RegisterGridDynamicData();

}  // namespace quenda
