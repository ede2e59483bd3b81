#include "common/json_util.h"

#include <boost/json.hpp>
#include <cstdint>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/variant.h"

namespace quenda {

namespace bj = boost::json;

namespace {

std::string AsText(const bj::value& v) {
  switch (v.kind()) {
    case bj::kind::string: return std::string(v.get_string());
    case bj::kind::int64: return std::to_string(v.get_int64());
    case bj::kind::uint64: return std::to_string(v.get_uint64());
    case bj::kind::double_: return FloatToStr(v.get_double());
    case bj::kind::bool_: return v.get_bool() ? "true" : "false";
    case bj::kind::null: return "";
    default: return bj::serialize(v);
  }
}

double AsDouble(const bj::value& v) {
  switch (v.kind()) {
    case bj::kind::int64: return static_cast<double>(v.get_int64());
    case bj::kind::uint64: return static_cast<double>(v.get_uint64());
    case bj::kind::double_: return v.get_double();
    case bj::kind::bool_: return v.get_bool() ? 1 : 0;
    case bj::kind::string: return Variant(NormalizeFloatStr(v.get_string())).ToFloat(0);
    default: return 0;
  }
}

// The value as a 32-bit integer; 0, as for a text that is no number, when it lies outside.
int32_t AsInt(const bj::value& v) {
  int64_t n = 0;
  switch (v.kind()) {
    case bj::kind::int64: n = v.get_int64(); break;
    case bj::kind::uint64: return v.get_uint64() <= INT32_MAX ? static_cast<int32_t>(v.get_uint64()) : 0;
    case bj::kind::string: return StrToIntSafe(v.get_string(), 0);
    default:
      if (!TruncToInt64(AsDouble(v), n)) return 0;
  }
  return n >= INT32_MIN && n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
}

// The text without one pair of enclosing single quotes.
std::string_view Unquoted(std::string_view s) {
  return s.size() >= 2 && s.front() == '\'' && s.back() == '\'' ? s.substr(1, s.size() - 2) : s;
}

template <class Read>
void Get(const JsonObject& obj, std::string_view key, Read read) {
  if (auto* v = obj.if_contains(key)) read(*v);
}

}  // namespace

void JsonGetStr(const JsonObject& obj, std::string_view key, std::string& target) {
  Get(obj, key, [&](const bj::value& v) { target = AsText(v); });
}

void JsonGetWideStr(const JsonObject& obj, std::string_view key, std::string& target) {
  JsonGetStr(obj, key, target);
}

void JsonGetInt(const JsonObject& obj, std::string_view key, int32_t& target) {
  Get(obj, key, [&](const bj::value& v) { target = AsInt(v); });
}

int32_t JsonToInt(const bj::value& value) { return AsInt(value); }

void JsonGetFloat(const JsonObject& obj, std::string_view key, double& target) {
  Get(obj, key, [&](const bj::value& v) { target = AsDouble(v); });
}

void JsonGetDouble(const JsonObject& obj, std::string_view key, double& target) { JsonGetFloat(obj, key, target); }

void JsonGetBool(const JsonObject& obj, std::string_view key, bool& target) {
  Get(obj, key, [&](const bj::value& v) { target = AsInt(v) == 1; });
}

void JsonGetDate(const JsonObject& obj, std::string_view key, TDateTime& target) {
  Get(obj, key, [&](const bj::value& v) { target = SqlStrToDate(Unquoted(AsText(v)), TDateTime()); });
}

void JsonGetTime(const JsonObject& obj, std::string_view key, TDateTime& target) {
  Get(obj, key, [&](const bj::value& v) { target = SqlStrToTime(Unquoted(AsText(v)), TDateTime()); });
}

void JsonPutStr(JsonObject& obj, std::string_view key, std::string_view value) { obj[key] = value; }
void JsonPutInt(JsonObject& obj, std::string_view key, int64_t value) { obj[key] = value; }
void JsonPutFloat(JsonObject& obj, std::string_view key, double value) { obj[key] = value; }
void JsonPutDouble(JsonObject& obj, std::string_view key, double value) { obj[key] = value; }
void JsonPutBool(JsonObject& obj, std::string_view key, bool value) { obj[key] = value ? 1 : 0; }
void JsonPutDate(JsonObject& obj, std::string_view key, TDateTime value) { obj[key] = SqlDateStr(value, true); }
void JsonPutDateTime(JsonObject& obj, std::string_view key, TDateTime value) {
  obj[key] = SqlDateTimeStr(value, true);
}
void JsonPutTime(JsonObject& obj, std::string_view key, TDateTime value) { obj[key] = SqlTimeStr(value, true); }

void JsonPutIdName(JsonObject& obj, std::string_view key, int64_t id, std::string_view name) {
  obj[key] = bj::object{{"id", id}, {"name", name}};
}

}  // namespace quenda
