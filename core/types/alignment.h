// Horizontal alignment of a text in its cell or report column; shared by the grid and the
// report variables, which both store it by these names.
#pragma once

namespace quenda {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

}  // namespace quenda
