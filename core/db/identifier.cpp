/*
 * Decides whether a text is a plain SQL name or column list and throws, quoting the text, when it
 * is not. Both public checks end in one character test per name part, after surrounding spaces and
 * backquotes are peeled off. Callers get no cleaned copy back.
 */
#include "core/db/identifier_p.h"

#include <cctype>
#include <string>

#include "core/db/db_error.h"

namespace quenda {

namespace {

bool Plain(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

bool IsPart(std::string_view p) {
  // A lone backquote is too short to be stripped and fails the character test; an empty pair is
  // refused as empty.
  if (p.size() >= 2 && p.front() == '`' && p.back() == '`') p = p.substr(1, p.size() - 2);
  if (p.empty()) return false;
  for (char c : p)
    if (!Plain(c)) return false;
  return true;
}

bool IsName(std::string_view n) {
  size_t dot = n.find('.');
  if (dot == std::string_view::npos) return IsPart(n);
  // The split is at the first dot, so "a.b.c" leaves "b.c", whose dot is refused.
  return IsPart(n.substr(0, dot)) && IsPart(n.substr(dot + 1));
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Refuse(std::string_view what) {
  throw EDatabaseError(0, "Not a plain SQL name: \"" + std::string(what) + "\"");
}

// "col", "col(10)", "col desc", "col(10) asc".
bool IsIndexColumn(std::string_view item) {
  item = TrimSpaces(item);
  // The order is cut off before the length: "name(10) desc" becomes "name(10)", then "name".
  size_t blank = item.find(' ');
  if (blank != std::string_view::npos) {
    std::string order(TrimSpaces(item.substr(blank)));
    for (char& c : order) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (order != "asc" && order != "desc") return false;
    item = item.substr(0, blank);
  }
  size_t paren = item.find('(');
  if (paren != std::string_view::npos) {
    std::string_view len = item.substr(paren + 1);
    // For "col()" len is just ")", so an empty length is refused.
    if (len.size() < 2 || len.back() != ')') return false;
    for (char c : len.substr(0, len.size() - 1))
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    item = item.substr(0, paren);
  }
  return IsPart(item);
}

}  // namespace

void RequireIdentifier(std::string_view name) {
  if (!IsName(TrimSpaces(name))) Refuse(name);
}

void RequireColumnList(std::string_view list) {
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string_view item = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // An empty list or a trailing comma gives an empty item, which is refused here.
    if (!IsIndexColumn(item)) Refuse(list);
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

}  // namespace quenda
