// Parameter lines as the packed formats store them: each line followed by CR LF, the way a
// string list saves its text. Reading accepts LF alone too, and a last line without a break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenda {

std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace quenda
