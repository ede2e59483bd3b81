// Typed reading and writing of JSON object members. A getter changes its target only when the
// key is present, so callers preset defaults; it converts between texts and numbers the lenient
// way the peers' JSON needs (an id may arrive as "12"). Booleans travel as the integers 1 and 0,
// dates and times as their quoted SQL literals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace boost::json {
class object;
class value;
}

namespace quenda {

using JsonObject = boost::json::object;

void JsonGetStr(const JsonObject& obj, std::string_view key, std::string& target);
void JsonGetWideStr(const JsonObject& obj, std::string_view key, std::string& target);
// A value that is no 32-bit integer once truncated (a text that is no number, 1E50) reads as 0.
void JsonGetInt(const JsonObject& obj, std::string_view key, int32_t& target);
// One value (an element of an id array) read as JsonGetInt reads a member.
int32_t JsonToInt(const boost::json::value& value);
void JsonGetFloat(const JsonObject& obj, std::string_view key, double& target);
void JsonGetDouble(const JsonObject& obj, std::string_view key, double& target);
// True exactly when the value read as an integer is 1.
void JsonGetBool(const JsonObject& obj, std::string_view key, bool& target);
// "yyyy-mm-dd" and "hh:mm:ss" read by fixed positions, 0 when they do not convert; the single
// quotes that JsonPutDate and JsonPutTime write are taken off first.
void JsonGetDate(const JsonObject& obj, std::string_view key, TDateTime& target);
void JsonGetTime(const JsonObject& obj, std::string_view key, TDateTime& target);

void JsonPutStr(JsonObject& obj, std::string_view key, std::string_view value);
void JsonPutInt(JsonObject& obj, std::string_view key, int64_t value);
void JsonPutFloat(JsonObject& obj, std::string_view key, double value);
void JsonPutDouble(JsonObject& obj, std::string_view key, double value);
void JsonPutBool(JsonObject& obj, std::string_view key, bool value);  // 1 or 0
// The quoted SQL literals: "'yyyy-mm-dd'", "'yyyy-mm-dd hh:nn:ss'", "'hh:mm:ss'".
void JsonPutDate(JsonObject& obj, std::string_view key, TDateTime value);
void JsonPutDateTime(JsonObject& obj, std::string_view key, TDateTime value);
void JsonPutTime(JsonObject& obj, std::string_view key, TDateTime value);
// Puts the new object {"id": id, "name": name} under the key.
void JsonPutIdName(JsonObject& obj, std::string_view key, int64_t id, std::string_view name);

}  // namespace quenda
