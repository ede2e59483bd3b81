/*
 * Reduces "(1, 2)" to "1,2" before parsing and rebuilds the SQL list from the parsed numbers,
 * never from the caller's text.
 */
#include "stock/pricing/id_list_text_p.h"

#include <algorithm>

#include "helpers/functions/sql_pieces.h"

namespace quenda::pricing_detail {

IntArray IdsOfListText(std::string text) {
  std::erase_if(text, [](char c) { return c == '(' || c == ')' || c == ' '; });
  return ParseIdList(text);
}

std::string IdListSql(const std::string& text) {
  const IntArray ids = IdsOfListText(text);
  return ids.empty() ? std::string("('')") : IdListInParens(ids);
}

}  // namespace quenda::pricing_detail
