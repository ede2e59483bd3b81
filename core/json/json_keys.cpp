/*
 * Finds, sets and removes members of a JSON object without regard to the case of their names, and
 * converts member values to plain C++ types. PutKey and EnsureArray build on FindKey, so a member
 * keeps the spelling it was first stored under. The conversions accept the pointer FindKey
 * returns, and a null pointer gives the caller's default. References and pointers into an object
 * should not be kept across adding or removing members, which can move the others.
 */
#include "core/json/json_keys.h"

#include <boost/json/serialize.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/numbers.h"
#include "common/variant.h"

namespace quenda::json {

namespace bj = boost::json;

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative values, which a plain char above 127 may have; hence the
    // casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// An exact match wins over one that differs in case; failing that, the first match in the object's
// order is taken. A miss costs a scan of all members.
const bj::value* FindKey(const bj::object& o, std::string_view key) {
  if (auto* v = o.if_contains(key)) return v;  // the usual case: the spelling we wrote
  for (const auto& kv : o) {
    if (SameText(kv.key(), key)) return &kv.value();
  }
  return nullptr;
}

bj::value* FindKey(bj::object& o, std::string_view key) {
  return const_cast<bj::value*>(FindKey(static_cast<const bj::object&>(o), key));
}

// Overwrites in place: putting "hidden" into an object that has "HIDDEN" changes that member and
// leaves its name alone.
bj::value& PutKey(bj::object& o, std::string_view key, bj::value v) {
  if (bj::value* old = FindKey(o, key)) {
    *old = std::move(v);
    return *old;
  }
  return o.emplace(key, std::move(v)).first->value();
}

void EraseKey(bj::object& o, std::string_view key) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (SameText(it->key(), key)) {
      // Erasing invalidates the iterator, so the loop must end here. The last member may take the
      // freed place, changing the order.
      o.erase(it);
      return;
    }
  }
}

bj::array& EnsureArray(bj::object& o, std::string_view key) {
  bj::value* v = FindKey(o, key);
  // A member of another kind, such as a text or null, is overwritten and its value lost.
  if (!v || !v->is_array()) v = &PutKey(o, key, bj::array());
  return v->as_array();
}

namespace {

// Blanks around the number are allowed, anything else left over is not: " 12.5 " gives 12.5,
// "12abc" fails. `out` counts only when true is returned.
bool ParseNumber(std::string_view s, double& out) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars reads "nan" and "inf" too: no numbers for a form or a report.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

int64_t Truncated(double d, int64_t def) {
  int64_t n = def;
  return TruncToInt64(d, n) ? n : def;
}

}  // namespace

// Fractions are cut, not rounded: 12.7 and the text "12.7" both give 12. Null, arrays and objects
// give `def`.
int64_t ToInt(const bj::value* v, int64_t def) {
  if (!v) return def;
  switch (v->kind()) {
    case bj::kind::int64: return v->get_int64();
    // A larger value does not fit into int64_t.
    case bj::kind::uint64: return v->get_uint64() <= INT64_MAX ? static_cast<int64_t>(v->get_uint64()) : def;
    case bj::kind::double_: return Truncated(v->get_double(), def);
    case bj::kind::bool_: return v->get_bool() ? 1 : 0;
    case bj::kind::string: {
      double d;
      return ParseNumber(v->get_string(), d) ? Truncated(d, def) : def;
    }
    default: return def;
  }
}

double ToFloat(const bj::value* v, double def) {
  if (!v) return def;
  switch (v->kind()) {
    case bj::kind::int64: return static_cast<double>(v->get_int64());
    case bj::kind::uint64: return static_cast<double>(v->get_uint64());
    case bj::kind::double_: return v->get_double();
    case bj::kind::bool_: return v->get_bool() ? 1 : 0;
    case bj::kind::string: {
      double d;
      return ParseNumber(v->get_string(), d) ? d : def;
    }
    default: return def;
  }
}

bool ToBool(const bj::value* v, bool def) {
  if (!v) return def;
  switch (v->kind()) {
    case bj::kind::bool_: return v->get_bool();
    case bj::kind::int64: return v->get_int64() != 0;
    case bj::kind::uint64: return v->get_uint64() != 0;
    case bj::kind::double_: return v->get_double() != 0;
    case bj::kind::string: {
      std::string_view s = v->get_string();
      if (SameText(s, "true") || s == "1" || SameText(s, "Y")) return true;
      // An empty text means false, not `def`; a text in neither list, such as "maybe", gives
      // `def`.
      if (SameText(s, "false") || s == "0" || SameText(s, "N") || s.empty()) return false;
      return def;
    }
    default: return def;
  }
}

std::string ToText(const bj::value* v, const std::string& def) {
  if (!v) return def;
  switch (v->kind()) {
    case bj::kind::string: return std::string(v->get_string());
    case bj::kind::int64: return std::to_string(v->get_int64());
    case bj::kind::uint64: return std::to_string(v->get_uint64());
    case bj::kind::bool_: return v->get_bool() ? "true" : "false";
    case bj::kind::double_: return FloatToStr(v->get_double());
    // A JSON null is present but empty, so it gives "" where a missing member gives `def`.
    case bj::kind::null: return "";
    default: return bj::serialize(*v);
  }
}

}  // namespace quenda::json
