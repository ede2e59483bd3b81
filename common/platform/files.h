// Listing the files of a folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// Appends the full path of each entry of `folder` whose extension equals `ext` (case-insensitive;
// a leading "." is added when missing; empty for every extension) and whose name contains
// `contains` (case-insensitive; empty for every name). With `recursive` a sub-folder is searched
// instead of listed; without it a sub-folder is listed like a file. Entries of one folder come in
// name order; nothing is added when the folder does not exist.
void ListFiles(const std::string& folder, std::vector<std::string>& list, std::string_view ext, bool recursive,
               std::string_view contains);

}  // namespace quenda
